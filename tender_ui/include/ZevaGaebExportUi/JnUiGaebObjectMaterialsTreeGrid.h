#pragma once
/// \file The materials of one object type of a selection, as a tree of its styles, their
/// objects, the objects' components and the materials on each component. The override
/// check switches rows between the materials the styles give (automatic) and materials
/// taken over by hand; the data of hand-edited materials is edited in place, through
/// the description and formula dialogs and drop-down lists. In quantity mode (a page
/// embedded in a quantities sheet) the grid also shows each material's quantity and
/// total, and objects without materials show the style entry's materials as inherited.
#include "ZevaBaseUi/QzUiTreeGridProperty.h"
#include "ZevaGaebExportUi/GaebMaterialColumns.h"
#include "ZevaGaebExportDb/JnDbSelectionDataObjectType.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiGaebObjectMaterialsTreeGrid : public QzUiTreeGridProperty<JnDbSelectionDataObjectType> {
public:
    enum Command : UINT { kShowSelectedObjects = 12 };
    enum Level { kStyleLevel = 0, kObjectLevel, kComponentLevel, kMaterialLevel };

    explicit JnUiGaebObjectMaterialsTreeGrid(unsigned id);

    /// Chooses the layout (with quantity and total in quantity mode) and the titles.
    void initColumns();
    bool quantityMode() const { return mQuantityMode; }

    /// Column indexes of the current layout (-1: absent).
    const zeva::gaebui::MaterialColumns& columns() const { return mColumns; }

    /// What a row stands for and the flags the cells follow.
    struct Row {
        int level = -1;
        JnDbSelectionDataStyle* style = nullptr;
        JnDbSelectionDataObject* object = nullptr;
        int objectIndex = -1;
        JnDbSelectionDataComponent* component = nullptr;
        JnDbExtCatalogData* material = nullptr;
        bool inherited = false;
        bool hasMaterials = false;
        bool overridden = false;
        bool otherDrawing = false;
        /// An own material of the working drawing, taken over by hand.
        bool editable = false;
    };
    Row rowOf(QzTreeGridNode* node);

    void fillGrid() override;
    /// Takes the focus cell's value into every selected editable material.
    void readGrid(CDataExchange* pDX) override;
    bool afterEndInPlaceEdit(const QzCellID& cell, UINT key) override;
    void getComboBoxItems(CStringArray& items) const override;
    void callButtonDialog(CWnd* editor) override;
    bool beforeExpandCollapseTreeItem(const QzCellID&, unsigned) override { return true; }
    bool afterExpandCollapseTreeItem(const QzCellID& cell, unsigned action, bool restoring) override;

    /// Gives the materials below a row back to the material styles.
    void resetRowMaterials(QzTreeGridNode* node, JnDbSelectionDataObjectType& objectType);

    bool canShowSelectedObjects();
    void showSelectedObjects();
    /// Enables the page's currency button (1046) and show-objects button (1044).
    void updatePageButtons();

    void OnContextMenu(CWnd* window, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point);

protected:
    unsigned getTreeNodeChildCount(QzTreeGridNode* node) override;
    DECLARE_MESSAGE_MAP()

private:
    QzArray<int> selectedRows(bool includeCurrent) const;
    // Rows of the multi-cell selection that have a node, as node positions.
    QzArray<int> multiRangeNodes() const;
    void reportChange();
    CWnd* sheetWindow() const;
    bool editDescription(const Row& focus);

    bool mQuantityMode = false;
    zeva::gaebui::MaterialColumns mColumns;
};
