#pragma once
/// \file The applied-materials page's material trees (building parts and rooms) over their
/// model: the column layout and quantity mode, the cells of every row, the values typed
/// into hand-edited materials, the override switch that takes materials over by hand or
/// gives them back to the material styles, the description and formula dialogs, the
/// drop-down lists, the objects shown in the drawing and the page's buttons. `Grid` gives
/// each node's row (`rowOf`, with level, style, object, material and the flags the cells
/// follow) and what differs by model: the tree cells of a row (`cellsOf`), the item of a
/// row above the materials (`itemOfRow`), taking a row over (`takeOver`), settling the
/// override marks (`settleOverride`), the ids a row shows (`appendShownIds`), whether the
/// model has rows (`hasTopRows`), the formula dialog's scope (`FormulaScope`), the kind of a
/// drawing object (`kDrawingObject`) and the quantity a material's formula gives for the
/// row's object (`formulaQuantity`).
#include "ZevaGaebExportUi/GaebMaterialColumns.h"
#include "ZevaGaebExportUi/JnUiGaebTreeGridBase.h"
#include "kvbase/export.h"

class JnDbTreeItem;
namespace zeva::gaebui {
struct MaterialRowCells;
}

template <class Model, class Grid>
class KV_EXPORT JnUiGaebMaterialTreeGridBase : public JnUiGaebTreeGridBase<Model> {
public:
    bool quantityMode() const { return mQuantityMode; }
    /// Column indexes of the current layout (-1: absent).
    const zeva::gaebui::MaterialColumns& columns() const { return mColumns; }

    void fillGrid() override;
    /// Takes the focus cell's value into every selected editable material.
    void readGrid(CDataExchange* pDX) override;
    bool afterEndInPlaceEdit(const QzCellID& cell, UINT key) override;
    void getComboBoxItems(CStringArray& items) const override;
    void callButtonDialog(CWnd* editor) override;

    /// Gives the materials below a row back to the material styles.
    void resetRowMaterials(QzTreeGridNode* node, Model& model);
    void showSelectedObjects();
    /// Enables the page's currency button (1046) and show-objects button (1044).
    void updatePageButtons();
    void OnLButtonUp(UINT flags, CPoint point);

protected:
    explicit JnUiGaebMaterialTreeGridBase(unsigned id) : JnUiGaebTreeGridBase<Model>(id, 3, false) {}

    // Rows of the multi-cell selection that have a node, as node positions.
    QzArray<int> multiRangeNodes() const;
    void reportChange();
    CWnd* sheetWindow() const;

    bool mQuantityMode = false;
    zeva::gaebui::MaterialColumns mColumns;

private:
    Grid& grid() { return static_cast<Grid&>(*this); }
    template <class Row>
    bool editDescription(const Row& focus);
    template <class Row>
    void materialCellsOf(const Row& row, zeva::gaebui::MaterialRowCells& cells);
};
