#pragma once
/// \file The room-material model of the applied-materials page as a tree: room
/// descriptions, rooms, quantity types, object types, styles, objects, sub-areas and the
/// materials on each sub-area. Columns and editing are those of the building-part
/// materials grid; the context menu shows rooms and objects and detects rooms' objects.
#include "ZevaGaebExportUi/GaebRoomTreeLevels.h"
#include "ZevaGaebExportUi/JnUiGaebMaterialTreeGridBase.h"
#include "kvbase/export.h"

class JnUiGaebMatFormDialog;

class KV_EXPORT JnUiGaebObjectMaterialsRmmTreeGrid
    : public JnUiGaebMaterialTreeGridBase<JnDbDataRMM, JnUiGaebObjectMaterialsRmmTreeGrid>,
      public GaebRoomTreeLevels {
public:
    enum Command : UINT { kShowSelectedObjects = 12, kRedetectRoomObjects = 13 };

    explicit JnUiGaebObjectMaterialsRmmTreeGrid(unsigned id);

    void initColumns();

    /// The items on the way to a row and the flags its cells follow.
    struct Row : GaebRoomTreeItems {
        int level = -1;
        int objectIndex = -1;
        /// The item of levels 0 to 6.
        JnDbDataRMMItem* item = nullptr;
        bool inherited = false, hasMaterials = false, overridden = false, otherDrawing = false, editable = false;
    };
    Row rowOf(QzTreeGridNode* node);

    bool hasSelectedRoom();
    bool canShowSelectedObjects();
    /// Marks the selected rooms (or all) to be detected and lets the model read their objects.
    void redetectRoomObjects(bool selectedOnly);
    void OnRedetectRoomObjects() { redetectRoomObjects(true); }

    void OnContextMenu(CWnd* window, CPoint point) override;

protected:
    unsigned getTreeNodeChildCount(QzTreeGridNode* node) override;
    DECLARE_MESSAGE_MAP()

private:
    using Base = JnUiGaebMaterialTreeGridBase<JnDbDataRMM, JnUiGaebObjectMaterialsRmmTreeGrid>;
    friend Base;
    void cellsOf(const Row& row, zeva::gaebui::MaterialRowCells& cells);
    double formulaQuantity(const Row& row);
    const JnDbTreeItem* itemOfRow(const Row& row) const { return row.item; }
    void takeOver(const Row& row);
    void settleOverride(const Row& row);
    void appendShownIds(const Row& row, KvDbObjectIdArray& ids);
    bool hasTopRows() { return getVal().children.GetSize() > 0; }
    /// The room-model items of the rows the formula dialog edits, a row's own or (for an
    /// inherited material) its style entry's.
    struct FormulaScope {
        QzArray<JnDbDataRMMSubArea*> areas;
        QzArray<JnDbDataRMMObject*> objects;
        QzArray<JnDbDataRMMStyle*> styles;
        QzArray<JnDbDataRMMObjectType*> types;
        QzArray<JnDbDataRMMQuantityType*> quantities;
        QzArray<JnDbDataRMMRoom*> rooms;
        QzArray<JnDbDataRMMRoomDescription*> descriptions;
        void add(const Row& row);
        void applyTo(JnUiGaebMatFormDialog& dialog, JnDbDataRMM& model);
    };
};
