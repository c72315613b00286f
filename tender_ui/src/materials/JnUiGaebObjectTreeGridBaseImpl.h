#pragma once
// The members of the object trees' base, instantiated once per grid in the grid's source.
#include "GaebObjectTreeCells.h"
#include "ZevaGaebExportUi/JnUiGaebObjectTreeGridBase.h"
#include "ZevaGaebExportUi/JnUiGaebPropSheet.h"

template <class Model, class Grid>
zeva::gaebui::ObjectTreeItem JnUiGaebObjectTreeGridBase<Model, Grid>::itemOfNode(QzTreeGridNode* node) {
    return static_cast<Grid*>(this)->treeItemOf(node);
}

template <class Model, class Grid>
void JnUiGaebObjectTreeGridBase<Model, Grid>::fillGrid() {
    const zeva::gaebui::ObjectTreeScheme scheme(Grid::kTickLevel, Grid::kMaterialLevel);
    scheme.fill(*this, [this](QzTreeGridNode* n) { return itemOfNode(n); });
}

template <class Model, class Grid>
void JnUiGaebObjectTreeGridBase<Model, Grid>::readGrid(CDataExchange* pDX) {
    const zeva::gaebui::ObjectTreeScheme scheme(Grid::kTickLevel, Grid::kMaterialLevel);
    if (scheme.read(*this, [this](QzTreeGridNode* n) { return itemOfNode(n); })) return;
    this->invalidFormatMessage(pDX);
    pDX->Fail();
}

template <class Model, class Grid>
int JnUiGaebObjectTreeGridBase<Model, Grid>::updateTree(bool redraw) {
    const int result = QzUiTreeGridCtrl::updateTree(redraw);
    fillGrid();
    return result;
}

template <class Model, class Grid>
void JnUiGaebObjectTreeGridBase<Model, Grid>::expandToSelected() {
    const zeva::gaebui::ObjectTreeScheme scheme(Grid::kTickLevel, Grid::kMaterialLevel);
    scheme.expandTicked(*this, mRememberedRows, [this](QzTreeGridNode* n) { return itemOfNode(n); });
}

template <class Model, class Grid>
void JnUiGaebObjectTreeGridBase<Model, Grid>::expandRemembered() {
    zeva::gaebui::ObjectTreeScheme::reexpand(*this, mRememberedRows);
}

template <class Model, class Grid>
template <class Show>
void JnUiGaebObjectTreeGridBase<Model, Grid>::withSheetHidden(Show&& show) {
    QzUiCompositeProperty* page = this->getContainer();
    auto* sheet = dynamic_cast<JnUiGaebPropSheet*>(page != nullptr ? page->getContainer() : nullptr);
    if (sheet == nullptr) return;
    sheet->displayDialog(false);
    show();
    sheet->displayDialog(true);
}
