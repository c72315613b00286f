#pragma once
/// \file The grid of the current drawing's floor plans on the gross and
/// construction floor-area pages: row number, story, name, the sign column when
/// asked for, description, area and category. Story, name, sign, description
/// and category are edited in place; the area is shown only and never read back.
/// Inserting a row picks floor plans in the drawing; the context menu assigns
/// one story to all selected rows.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorData.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiFloorAreaGrid : public QzUiGridProperty<QzArray<JnDbFloorPlanAreaDwgData>> {
public:
    JnUiFloorAreaGrid(unsigned int id, int signColumn);
    ~JnUiFloorAreaGrid() override;

    bool hasSignColumn() const { return mSignColumn != 0; }
    /// The column of a field; -1 for the sign without the sign column.
    enum Field { kStory, kName, kSign, kDescription, kArea, kCategory };
    int columnOf(Field field) const;
    /// The story each row had when it was first shown (same index as the list).
    const QzArray<CString>& rowStories() const { return mRowStories; }

    void updateGridFromValue() override;
    void updateValueFromGrid(CDataExchange* pDX) override;
    /// Stores the current cell; false, with its message, for a refused value.
    bool storeCell(CDataExchange* pDX);
    bool afterInsertRowCol(const QzCellID& cell) override;
    bool afterDeleteRowCol(const QzCellID& cell) override;
    void getComboBoxItems(CStringArray& items) const override;

    /// The row menu, with one item per distinct story of the selected rows
    /// (ids 10 + index) when they lie on more than one story.
    void OnContextMenu(CWnd* window, CPoint point);
    /// Assigns story `id` - 10 of the last menu to all selected rows.
    void OnStoryCommand(UINT id);
    /// After a click: the page's show button follows the selection of one whole
    /// row whose plan is stored in the floor area.
    void OnLButtonUp(UINT flags, CPoint point);
    /// The distinct stories of the last context menu, ascending.
    const QzArray<CString>& menuStories() const { return mMenuStories; }

private:
    bool computedMode() const;
    int collectionType() const;
    CString areaText(double area) const;

    int mSignColumn;
    QzArray<CString> mRowStories;
    QzArray<CString> mMenuStories;
    double mLengthPrecision = 0.01, mAreaPrecision = 0.01, mVolumePrecision = 0.01;
    short mRoundingType = 0;

    DECLARE_MESSAGE_MAP()
};
