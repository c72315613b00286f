#pragma once
/// \file The room-material model of the applied-materials page as a tree: room
/// descriptions, rooms, quantity types, object types, styles, objects, sub-areas and the
/// materials on each sub-area. Columns and editing are those of the building-part
/// materials grid; the context menu shows rooms and objects and detects rooms' objects.
#include "ZevaBaseUi/QzUiTreeGridProperty.h"
#include "ZevaGaebExportDb/JnDbDataRMM.h"
#include "ZevaGaebExportDb/JnDbDataRMMObject.h"
#include "ZevaGaebExportDb/JnDbDataRMMObjectType.h"
#include "ZevaGaebExportDb/JnDbDataRMMQuantityType.h"
#include "ZevaGaebExportDb/JnDbDataRMMRoom.h"
#include "ZevaGaebExportDb/JnDbDataRMMStyle.h"
#include "ZevaGaebExportUi/GaebMaterialColumns.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiGaebObjectMaterialsRmmTreeGrid : public QzUiTreeGridProperty<JnDbDataRMM> {
public:
    enum Command : UINT { kShowSelectedObjects = 12, kRedetectRoomObjects = 13 };
    enum Level {
        kDescriptionLevel = 0,
        kRoomLevel,
        kQuantityTypeLevel,
        kObjectTypeLevel,
        kStyleLevel,
        kObjectLevel,
        kSubAreaLevel,
        kMaterialLevel
    };

    explicit JnUiGaebObjectMaterialsRmmTreeGrid(unsigned id);

    void initColumns();
    bool quantityMode() const { return mQuantityMode; }
    const zeva::gaebui::MaterialColumns& columns() const { return mColumns; }

    /// The items on the way to a row and the flags its cells follow.
    struct Row {
        int level = -1;
        JnDbDataRMMRoomDescription* description = nullptr;
        JnDbDataRMMRoom* room = nullptr;
        JnDbDataRMMQuantityType* quantityType = nullptr;
        JnDbDataRMMObjectType* objectType = nullptr;
        JnDbDataRMMStyle* style = nullptr;
        JnDbDataRMMObject* object = nullptr;
        int objectIndex = -1;
        JnDbDataRMMSubArea* subArea = nullptr;
        JnDbExtCatalogData* material = nullptr;
        /// The item of levels 0 to 6.
        JnDbDataRMMItem* item = nullptr;
        bool inherited = false, hasMaterials = false, overridden = false, otherDrawing = false, editable = false;
    };
    Row rowOf(QzTreeGridNode* node);

    void fillGrid() override;
    void readGrid(CDataExchange* pDX) override;
    bool afterEndInPlaceEdit(const QzCellID& cell, UINT key) override;
    void getComboBoxItems(CStringArray& items) const override;
    void callButtonDialog(CWnd* editor) override;
    bool beforeExpandCollapseTreeItem(const QzCellID&, unsigned) override { return true; }
    bool afterExpandCollapseTreeItem(const QzCellID& cell, unsigned action, bool restoring) override;

    void resetRowMaterials(QzTreeGridNode* node, JnDbDataRMM& model);
    bool hasSelectedRoom();
    bool canShowSelectedObjects();
    void showSelectedObjects();
    /// Marks the selected rooms (or all) to be detected and lets the model read their objects.
    void redetectRoomObjects(bool selectedOnly);
    void OnRedetectRoomObjects() { redetectRoomObjects(true); }
    void updatePageButtons();

    void OnContextMenu(CWnd* window, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point);

protected:
    unsigned getTreeNodeChildCount(QzTreeGridNode* node) override;
    DECLARE_MESSAGE_MAP()

private:
    QzArray<int> selectedRows(bool includeCurrent) const;
    QzArray<int> multiRangeNodes() const;
    void reportChange();
    CWnd* sheetWindow() const;
    bool editDescription(const Row& focus);

    bool mQuantityMode = false;
    zeva::gaebui::MaterialColumns mColumns;
};
