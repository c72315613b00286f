#pragma once
// The members of the material trees' base, instantiated once per grid in the grid's source.
#include "GaebObjectTreeCells.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"
#include "ZevaGaebExportUi/JnUiGaebMatFormDialog.h"
#include "ZevaGaebExportUi/JnUiGaebMaterialTreeGridBase.h"

template <class Model, class Grid>
void JnUiGaebMaterialTreeGridBase<Model, Grid>::fillGrid() {
    if (zeva::gaebui::gridHiddenByView(*this)) return;
    if (this->nodeCount() == 0) (void)this->expandTreeNode(-1, false);
    const int n = this->nodeCount();
    (void)this->setFixedRowCount(1);
    this->setRowCount(n + 1, true);
    (void)this->setFixedColumnCount(2);
    this->setFixedColumn3D(true);
    this->setColumnCount(static_cast<int>(mColumns.titles.GetSize()), true);
    zeva::gaebui::writeMaterialTitles(*this, mColumns);
    for (int i = 0; i < n; ++i) {
        const auto r = grid().rowOf(this->node(i));
        if (r.level < 0) continue;
        zeva::gaebui::MaterialRowCells cells;
        cells.material = r.level == Grid::kMaterialLevel;
        cells.hasMaterials = r.hasMaterials;
        cells.overridden = r.overridden;
        cells.otherDrawing = r.otherDrawing;
        cells.inherited = r.inherited;
        cells.editable = r.editable;
        grid().cellsOf(r, cells);
        if (cells.material) materialCellsOf(r, cells);
        zeva::gaebui::writeMaterialRow(*this, i + 1, mColumns, cells);
    }
}

// In quantity mode a material without a formula shows the quantity it holds; a formula is
// worked out for a drawing object only.
template <class Model, class Grid>
template <class Row>
void JnUiGaebMaterialTreeGridBase<Model, Grid>::materialCellsOf(const Row& r, zeva::gaebui::MaterialRowCells& cells) {
    const JnDbExtCatalogData* m = r.material;
    cells.m = m;
    cells.objectKind = r.object->getType();
    if (!mQuantityMode) return;
    if (m->getFormula().IsEmpty()) cells.quantity = m->getQuantity();
    else if (cells.objectKind == Grid::kDrawingObject) cells.quantity = grid().formulaQuantity(r);
}

template <class Model, class Grid>
QzArray<int> JnUiGaebMaterialTreeGridBase<Model, Grid>::multiRangeNodes() const {
    QzArray<int> nodes;
    const QzMultiCellRange range = this->selectedMultiCellRange();
    for (INT_PTR i = 0; i < range.GetSize(); ++i)
        if (range[i] > 0 && this->node(range[i] - this->fixedRows()) != nullptr)
            nodes.Add(range[i] - this->fixedRows());
    return nodes;
}

template <class Model, class Grid>
CWnd* JnUiGaebMaterialTreeGridBase<Model, Grid>::sheetWindow() const {
    for (QzUiCompositeProperty* c = this->getContainer(); c != nullptr; c = c->getContainer())
        if (auto* sheet = dynamic_cast<QzUiPropertySheet*>(c)) return sheet->GetSafeHwnd() != nullptr ? sheet : nullptr;
    return nullptr;
}

template <class Model, class Grid>
void JnUiGaebMaterialTreeGridBase<Model, Grid>::reportChange() {
    if (QzUiCompositeProperty* container = this->getContainer()) container->childWasChanged(this, 1);
}

template <class Model, class Grid>
void JnUiGaebMaterialTreeGridBase<Model, Grid>::showSelectedObjects() {
    QzUiPropertySheet* sheet = nullptr;
    for (QzUiCompositeProperty* c = this->getContainer(); c != nullptr && sheet == nullptr; c = c->getContainer())
        sheet = dynamic_cast<QzUiPropertySheet*>(c);
    if (sheet != nullptr) sheet->displayDialog(false);
    KvDbObjectIdArray ids;
    const QzArray<int> nodes = multiRangeNodes();
    for (INT_PTR i = 0; i < nodes.GetSize(); ++i) grid().appendShownIds(grid().rowOf(this->node(nodes[i])), ids);
    JnUiGaebDialogManager::instance()->showObjects(ids);
    if (sheet != nullptr) sheet->displayDialog(true);
}

template <class Model, class Grid>
void JnUiGaebMaterialTreeGridBase<Model, Grid>::updatePageButtons() {
    QzUiCompositeProperty* page = this->getContainer();
    if (page == nullptr) return;
    auto enable = [page](unsigned id, bool on) {
        auto* button = dynamic_cast<QzUiButton*>(page->getProperty(id));
        if (button != nullptr && button->GetSafeHwnd() != nullptr) button->EnableWindow(on ? TRUE : FALSE);
    };
    constexpr unsigned kPageCurrencyButton = 1046, kPageShowButton = 1044;
    enable(kPageCurrencyButton, grid().hasTopRows());
    enable(kPageShowButton, grid().canShowSelectedObjects());
}

template <class Model, class Grid>
void JnUiGaebMaterialTreeGridBase<Model, Grid>::OnLButtonUp(UINT flags, CPoint point) {
    QzUiTreeGridCtrl::OnLButtonUp(flags, point);
    updatePageButtons();
}

// ---- editing

template <class Model, class Grid>
void JnUiGaebMaterialTreeGridBase<Model, Grid>::resetRowMaterials(QzTreeGridNode* node, Model& model) {
    if (node == nullptr) return;
    QzArray<int> path;
    path.Add(node->indexInParent);
    for (QzTreeGridNode* up = node->parent;
         up != nullptr && up->level >= 0 && path.GetSize() < Grid::kMaterialLevel + 1; up = up->parent)
        path.Add(up->indexInParent);
    JnDbMatToEquivalentMatsPairs pairs;
    JnDbExtMaterialStyleManager::instance().updateExternalMaterials(path, model, pairs);
    zeva::gaebui::settleEquivalents(pairs);
}

template <class Model, class Grid>
bool JnUiGaebMaterialTreeGridBase<Model, Grid>::afterEndInPlaceEdit(const QzCellID& cell, UINT key) {
    if (cell.row < 1) return false;
    if (cell.col == mColumns.override_) {
        const bool takeOver = this->itemImage(cell) == zeva::gaebui::kAutomaticImage;
        CWnd* parent = sheetWindow();
        bool confirmed = false;
        const QzArray<int> rows = this->selectedRows(true);
        for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
            QzTreeGridNode* n = this->node(rows[i]);
            const auto r = grid().rowOf(n);
            if (r.level < 0) continue;
            if (r.level == Grid::kMaterialLevel && (r.inherited || r.otherDrawing)) continue;
            const JnDbTreeItem* item = grid().itemOfRow(r);
            if (item != nullptr && item->getChildNumber() == 0) continue;
            if (takeOver) {
                grid().takeOver(r);
            } else {
                if (!confirmed) {
                    if (!JnUiGaebDialogManager::instance()->confirmChange(parent != nullptr ? parent->GetSafeHwnd()
                                                                                            : nullptr))
                        break;
                    confirmed = true;
                }
                resetRowMaterials(n, this->getVal());
            }
            grid().settleOverride(r);
        }
    } else if (cell.col == mColumns.description &&
               grid().rowOf(this->nodeOfRow(cell.row)).level == Grid::kMaterialLevel) {
        return editDescription(grid().rowOf(this->nodeOfRow(cell.row)));
    }
    if (!QzUiTreeGridProperty<Model>::afterEndInPlaceEdit(cell, key)) return false;
    if (cell.col > mColumns.tree) reportChange();
    return true;
}

template <class Model, class Grid>
template <class Row>
bool JnUiGaebMaterialTreeGridBase<Model, Grid>::editDescription(const Row& focus) {
    const QzCellID cell = this->currentCell();
    const bool shown =
        zeva::gaebui::editDescription(this->GetParent(), *focus.material, focus.editable, [this](const CString& text) {
            const QzArray<int> rows = this->selectedRows(true);
            for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
                const auto r = grid().rowOf(this->node(rows[i]));
                if (r.level == Grid::kMaterialLevel && r.editable && r.material->getDescription() != text)
                    r.material->setDescription(text);
            }
            reportChange();
        });
    (void)QzUiTreeGridProperty<Model>::afterEndInPlaceEdit(cell, 0);
    if (!shown) return false;
    fillGrid();
    if (this->GetSafeHwnd() != nullptr)
        this->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return true;
}

template <class Model, class Grid>
void JnUiGaebMaterialTreeGridBase<Model, Grid>::readGrid(CDataExchange* pDX) {
    const QzCellID focus = this->currentCell();
    if (focus.row < 1 || focus.col == mColumns.formula || focus.col == mColumns.description) return;
    const QzArray<int> rows = this->selectedRows(true);
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        const auto r = grid().rowOf(this->node(rows[i]));
        if (r.level != Grid::kMaterialLevel || !r.editable) continue;
        switch (zeva::gaebui::applyFocusValue(*this, mColumns, focus, mQuantityMode, *r.material)) {
        case zeva::gaebui::CellInput::kApplied: break;
        case zeva::gaebui::CellInput::kBadFormat: this->failFormat(pDX);
        case zeva::gaebui::CellInput::kNegative:
            this->noNegativeMessage(pDX);
            pDX->Fail();
            break;
        case zeva::gaebui::CellInput::kEmptyName: {
            CWnd* sheet = sheetWindow();
            JnUiGaebDialogManager::instance()->warnEmptyEntry(sheet != nullptr ? sheet->GetSafeHwnd() : nullptr);
            pDX->Fail();
            break;
        }
        case zeva::gaebui::CellInput::kNoRate: {
            CWnd* sheet = sheetWindow();
            CString message;
            message.Format(zeva::gaebui::text(4068).GetString(), r.material->getCurrency().GetString(),
                           this->itemText(focus).Left(3).GetString());
            ::MessageBoxW(sheet != nullptr ? sheet->GetSafeHwnd() : nullptr, message.GetString(),
                          zeva::gaebui::baseUiText(10611).GetString(), MB_OK | MB_ICONWARNING);
            pDX->Fail();
            break;
        }
        }
    }
}

template <class Model, class Grid>
void JnUiGaebMaterialTreeGridBase<Model, Grid>::getComboBoxItems(CStringArray& items) const {
    const QzCellID focus = this->currentCell();
    auto& self = const_cast<JnUiGaebMaterialTreeGridBase&>(*this);
    const auto r = self.grid().rowOf(this->nodeOfRow(focus.row));
    if (r.level != Grid::kMaterialLevel || r.inherited) return;
    zeva::gaebui::materialComboItems(mColumns, focus.col, JnDbExtCatalogData(*r.material), items);
}

template <class Model, class Grid>
void JnUiGaebMaterialTreeGridBase<Model, Grid>::callButtonDialog(CWnd*) {
    const QzCellID focus = this->currentCell();
    const auto focusRow = grid().rowOf(this->nodeOfRow(focus.row));
    if (focus.col != mColumns.formula || focusRow.level != Grid::kMaterialLevel) {
        if (focus.col > mColumns.tree) reportChange();
        return;
    }
    CWnd* parent = this->GetParent();
    if (parent == nullptr) return;
    QzArray<JnDbExtCatalogData*> targets;
    QzArray<JnDbExtCatalogDataGroup> copies;
    typename Grid::FormulaScope scope;
    const QzArray<int> rows = this->selectedRows(true);
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        const auto r = grid().rowOf(this->node(rows[i]));
        if (r.level != Grid::kMaterialLevel) continue;
        targets.Add(r.material);
        JnDbExtCatalogDataGroup copy;
        copy = *r.material;
        copy.setType(JnDbExtCatalogDataGroup::kPosition);
        copy.setState(r.editable ? 1 : 0);
        copies.Add(copy);
        scope.add(r);
    }
    const bool formulaFixed = !focusRow.editable;
    const bool parametersFixed = focusRow.otherDrawing;
    JnUiGaebMatFormDialog dialog(parent);
    dialog.setMaterials(copies, formulaFixed, parametersFixed);
    scope.applyTo(dialog, this->getVal());
    if (dialog.DoModal() != IDOK) return;
    QzArray<JnDbExtCatalogDataGroup> edited;
    dialog.getMaterials(edited);
    for (INT_PTR i = 0; i < targets.GetSize() && i < edited.GetSize(); ++i) {
        if (!formulaFixed && edited[i].getState() == 1 && edited[i].getFormula() != targets[i]->getFormula())
            targets[i]->setFormula(edited[i].getFormula());
        if (!parametersFixed && edited[i].getFormParams() != targets[i]->getFormParams())
            targets[i]->setFormParams(edited[i].getFormParams());
    }
    fillGrid();
    reportChange();
}
