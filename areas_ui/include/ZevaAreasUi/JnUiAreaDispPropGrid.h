#pragma once
/// \file The grid of the area display pages: one row per display component of
/// the bound display properties (stamp fields, field texts, hatches), one
/// column per property: visibility, order number, layer, colour, font, text
/// height, width factor, text type, alignment and, with the hatch columns,
/// pattern, scale and angle. Cells that do not apply to a row's component show
/// "-". The grid edits the component data in place, one cell at a time.
#include "ZevaAreasUi/JnUiAreaDispPropsGridUsedComp.h"
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "kvbase/export.h"

class QzDispCompData;

class KV_EXPORT JnUiAreaDispPropGrid : public QzUiGridProperty<QzDbPropsDataPtr> {
public:
    enum Column : int {
        colLabel = 0,
        colVisible,
        colOrder,
        colLayer,
        colColor,
        colFont,
        colHeight,
        colWidth,
        colType,
        colAlignment,
        colPattern,
        colScale,
        colAngle
    };

    JnUiAreaDispPropGrid(unsigned int id, bool hatchColumns);
    ~JnUiAreaDispPropGrid() override;

    /// The rows: row r (1-based) shows entry r - 1.
    void setUsedComponents(const QzArray<JnUiAreaDispPropsGridUsedComp>& used);
    const QzArray<JnUiAreaDispPropsGridUsedComp>& usedComponents() const { return mUsed; }
    int collectionType() const { return mCollectionType; }

    /// Whether column `col` applies to the component (hatches: 0, 1, 3, 4, 10-12;
    /// field texts: 0-9; other fields: 0, 1, 3, 4).
    static bool isCellEditable(const QzDispCompData* comp, int col);
    /// The font entries of the font column: TrueType faces as "<face>.ttf", faces
    /// with a shape font of their name as that ".shx" file, the other shape
    /// fonts of the host folder in alphabetical position. Rebuilt by every grid.
    static const QzArray<CString>& fontList();
    /// Rebuilds the font list from the given faces and shape-font files
    /// (file names with extension, in find order).
    static void buildFontList(const QzArray<CString>& trueTypeFaces, const QzArray<CString>& shxFiles);

    /// The data index of the component a row shows (rows from 1), with the
    /// components the DIN 277 (2016) collection leaves out skipped; -1 for none.
    int64_t componentIndexOfRow(int row) const;
    void fillRow(int row);
    /// The rows whose order cell can be edited.
    int numberedRowCount() const;
    /// The field that has order `newOrder` takes `oldOrder`; true when equal or
    /// when the last such field was written back.
    bool swapFieldOrder(unsigned short newOrder, unsigned short oldOrder, QzDbPropsData* data);
    /// Whether the alignment of value 5 may be chosen in that row (or, with
    /// `writing`, be written back).
    bool allowsAlignment5(int row, bool writing) const;
    /// Stores the current cell; false (with its message) for a refused value.
    bool storeCell(CDataExchange* pDX);

    void getComboBoxItems(CStringArray& items) const override;
    void getCheckBoxData(CString& text, int& image) const override;
    void callButtonDialog(CWnd* editor) override;
    void updateValueFromGrid(CDataExchange* pDX) override;
    void updateGridFromValue() override;

private:
    void setCellNotEditable(int row, int col);
    // The container's kind: 1 room page, 2 floor-area page, 3 sub-area dialog, 0 other.
    int containerKind() const;

    QzArray<JnUiAreaDispPropsGridUsedComp> mUsed;
    int mCollectionType = 0;
};
