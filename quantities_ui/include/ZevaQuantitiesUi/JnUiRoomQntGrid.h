#pragma once
/// \file The result grid of the room quantities sheet: the sub-entity records
/// of one room and one room-object kind (walls 5066, floors 5067, ceilings
/// 5068, circumference 5069, furnishing 5070), a column set per kind, the
/// kind's total, column widths kept per header text, and the edits of
/// descriptions, surfaces, signs and sub-areas with the context menu.
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiRoomQntGrid : public QzUiGridProperty<QzArray<QzQntSubEntityData>> {
public:
    /// The command of the context menu that assigns materials to the selected rows.
    static constexpr UINT kAssignMaterials = 2003;

    explicit JnUiRoomQntGrid(unsigned id);
    ~JnUiRoomQntGrid() override;

    /// Stores the kind and empties the grid to its header row.
    void setRoomObjKind(int kind);
    int roomObjKind() const { return mRoomObjKind; }
    /// 8, 8, 7, 7, 4 for the kinds 5066 to 5070, 1 for any other.
    int columnCountOfKind() const;
    void fillHeader();
    void fillRow(int index, const QzQntSubEntityData& record);
    /// The grid from the bound list; saves the column widths when the kind
    /// repeats the one before the last filling, then restores them.
    void updateGridFromValue() override;
    /// The current cell's text into the record's description (column 1) or surface (2).
    void updateValueFromGrid(CDataExchange* dx) override;
    /// The total of the shown kind in the drawing's export unit; records without
    /// quantities are passed over.
    double total();

    /// "3 ,7 ,12": each number followed by " ," except the last.
    static CString formatIdList(const QzArray<unsigned int>& ids);
    /// Texts 1877, 1878, 1879 for calculation types 1 to 3, else empty.
    static CString calculationTypeText(int type);

    void saveColumnSizesToReg(UINT id, const CString& section) override;
    void restoreColumnSizesFromReg(UINT id, const CString& section) override;

    // ---- editing
    bool afterEndInPlaceEdit(const QzCellID& cell, UINT key) override;
    bool afterInsertRowCol(const QzCellID& cell) override;
    bool afterDeleteRowCol(const QzCellID& cell) override;
    void getComboBoxItems(CStringArray& items) const override;
    void callButtonDialog(CWnd* editor) override;

    /// The names whose check is set, in list order, joined by "," alone.
    static CString joinMaterials(const QzArray<CString>& names, const QzArray<bool>& checks);
    /// One check per name: set when the name is one of the surface's ","-pieces.
    static QzArray<bool> materialChecks(const CString& surface, const QzArray<CString>& names);
    /// Gives the record the surface and its sub-areas too: the first one, and
    /// every further one of type 1 (beams and slabs left out on request).
    static void propagateSurface(QzQntSubEntityData& record, const CString& surface, bool excludeBeamsAndSlabs);
    /// The material names offered (text 10596 of "ZevaBaseUi" alone when none).
    static QzArray<CString> materialNames();
    /// The standard surface names filed into the drawing's area-room records, then
    /// every record name in natural order: the items of a surface cell.
    static void surfaceMaterialItems(CStringArray& items);
    /// The material dialog over `current`'s names; on OK the names chosen, joined,
    /// become the only item of the cell's combo `editor` (may be null). false on Cancel.
    static bool chooseMaterials(const CString& current, CWnd* parent, CWnd* editor, CString& chosen);
    /// A slab of the host: its sub-areas keep their own surface.
    static bool isSlabObject(const QzDbObjectId& id);
    /// Gives the text to the records from `firstMenuRow` to `lastMenuRow` that exist.
    void assignMaterials(const CString& surface);

    /// Height at the foot of the wall surfaces left out (drawing units).
    double heightOffset = 0.01;
    /// Records of the first and last row selected when the context menu last opened.
    int firstMenuRow = 0, lastMenuRow = 0;

    void OnLButtonUp(UINT flags, CPoint point);
    void OnContextMenu(CWnd* window, CPoint point);
    void OnAssignMaterials();

protected:
    DECLARE_MESSAGE_MAP()

private:
    bool walls() const { return mRoomObjKind == 5066; }
    bool openSubAreas(QzQntSubEntityData& record);

    int mRoomObjKind = 0;
    int mLastRoomObjKind = 1, mPreviousRoomObjKind = 1;
    double mLengthPrecision = 0.01, mAreaPrecision = 0.01, mVolumePrecision = 0.01;
    CString mColumnSizeKey;
};
