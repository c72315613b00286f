#pragma once
// The members of the object trees' base, instantiated once per grid in the grid's source.
#include "GaebObjectTreeCells.h"
#include "ZevaGaebExportUi/JnUiGaebObjectTreeGridBase.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebApplyPage.h"
#include "ZevaGaebExportUi/JnUiGaebPropSheet.h"

#include <tuple>

// The item of the node's own level names the row; a material row also carries the material.
template <class Model, class Grid>
zeva::gaebui::ObjectTreeItem JnUiGaebObjectTreeGridBase<Model, Grid>::itemOfNode(QzTreeGridNode* node) {
    const auto items = grid().itemsOf(node);
    zeva::gaebui::ObjectTreeItem found;
    auto take = [&found](auto* item) {
        if (item == nullptr) return;
        found.item = item;
        found.name = &item->getName();
    };
    std::apply(
        [&](auto*... chain) {
            int level = 0;
            ((level++ == items.level ? take(chain) : void()), ...);
        },
        items.chain());
    if (items.level == Grid::kMaterialLevel) found.material = items.material;
    return found;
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

template <class Model, class Grid>
void JnUiGaebObjectTreeGridBase<Model, Grid>::markApplyPageDirty() {
    if (auto* page = dynamic_cast<JnUiGaebApplyPage*>(this->getContainer())) page->setDirty(true);
}

template <class Model, class Grid>
void JnUiGaebObjectTreeGridBase<Model, Grid>::appendMaterialItems(CMenu& menu, const QzArray<int>& rows,
                                                                  bool styleEntries, bool drawingObjects) {
    const auto first = grid().itemsOf(this->node(rows[0]));
    const bool oneMaterial = rows.GetSize() == 1 && first.level == Grid::kMaterialLevel && first.material != nullptr;
    const UINT* command = Grid::kMaterialMenu;
    using zeva::gaebui::menuFlags;
    using zeva::gaebui::text;
    menu.AppendMenu(menuFlags(oneMaterial), command[0], text(5310));
    menu.AppendMenu(MF_STRING, command[1], text(5311));
    menu.AppendMenu(MF_STRING, command[2], text(5312));
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(menuFlags(styleEntries), command[3], text(5362));
    menu.AppendMenu(menuFlags(styleEntries), command[4], text(5363));
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(menuFlags(drawingObjects), command[5], text(5364));
    menu.AppendMenu(menuFlags(drawingObjects), command[6], text(5365));
}

template <class Model, class Grid>
void JnUiGaebObjectTreeGridBase<Model, Grid>::tickSelectedMaterials() {
    const QzArray<int> rows = this->selectedRows();
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        const auto items = grid().itemsOf(this->node(rows[i]));
        if (items.level == Grid::kMaterialLevel && items.material != nullptr)
            items.material->setStatus(JnDbExtCatalogDataStatus::kSelected, true, false);
    }
}

template <class Model, class Grid>
template <class Apply>
void JnUiGaebObjectTreeGridBase<Model, Grid>::forSelectedStyleEntries(Apply&& apply) {
    const QzArray<int> rows = this->selectedRows();
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        QzTreeGridNode* n = this->node(rows[i]);
        const auto items = grid().itemsOf(n);
        if (items.level != Grid::kObjectLevel || items.object == nullptr || n->indexInParent != 0 ||
            items.object->getType() != Grid::kStyleEntry)
            continue;
        apply(Grid::objectsOf(*items.style));
    }
}

template <class Model, class Grid>
template <class Apply>
void JnUiGaebObjectTreeGridBase<Model, Grid>::forSelectedObjectsOfEntryStyles(Apply&& apply) {
    const QzArray<int> rows = this->selectedRows();
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        const auto items = grid().itemsOf(this->node(rows[i]));
        if (items.level != Grid::kObjectLevel || items.object == nullptr) continue;
        auto& objects = Grid::objectsOf(*items.style);
        if (objects.GetSize() == 0 || objects[0].getType() != Grid::kStyleEntry ||
            items.object->getType() != Grid::kDrawingObject)
            continue;
        apply(*items.object, objects[0]);
    }
}
