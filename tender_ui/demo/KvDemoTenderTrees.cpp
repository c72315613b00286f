// Test-driver module of the main job for the tender sheet's trees: GAEBAPPLIEDTREE prints
// the walls of the drawing as the applied-materials page's object-materials grid shows them,
// fully expanded: per row its level, text, override state, price and currency.
// GAEBOBJECTSTREE prints the apply page's building-part tree of the drawing fully expanded,
// ticks the component "Mauerwerk" of the first object of the style "Aussenwand" and prints
// the rows again, then marks the ticked materials for removal (in memory only) and prints
// them once more: per row its level, text, tick and text colour.
// GAEBSHEET drives the outside-catalogues sheet on the drawing: on the material-style page
// the first position of the style "Mauerwerk" gets the price 100 and then the currency CHF;
// on the object-selection-style page the style "Aussenwände" (made first when missing)
// gets the object type of walls and the style "Aussenwand" ticked and is saved; on the
// apply page the materials of "Mauerwerk" are assigned to the four outer walls of the style
// "Aussenwand" and applied, then assigned once more (the conflict dialog answered OK) and applied; the apply page and
// the applied-materials page are written as C:\out\tender-objects.png and tender-grid.png. GAEBSELSTYLE prints the
// ticked object types and styles of the selection style "Aussenwände".
#include "ZevaGaebExportDb/JnDbDataCacheObjects.h"
#include "ZevaGaebExportDb/JnDbSelectionData_.h"
#include "ZevaGaebExportDb/QzDbObjectIdManager.h"
#include "ZevaGaebExportUi/JnUiGaebObjectMaterialsTreeGrid.h"
#include "ZevaGaebExportUi/JnUiGaebObjectsTreeGrid.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiGroupCheckComboBox.h"
#include "ZevaGaebExportDb/JnDbExtMatSelectionManager.h"
#include "ZevaGaebExportUi/JnUiCmdGaebExport.h"
#include "ZevaGaebExportUi/JnUiGaebMatStyleGrid.h"
#include "ZevaGaebExportUi/JnUiGaebMaterialsTreeGrid.h"
#include "ZevaGaebExportUi/JnUiGaebObjSelStyleGrid.h"
#include "ZevaGaebExportUi/JnUiGaebPages.h"
#include "ZevaGaebExportUi/JnUiGaebPropSheet.h"
#include "kvui/UiDriver.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvrx/KvRxApp.h"

namespace {

constexpr int kWalls = 41;

const wchar_t* stateOf(int image) {
    switch (image) {
    case zeva::gaebui::kOverriddenImage: return L"by hand";
    case zeva::gaebui::kAutomaticImage: return L"automatic";
    case zeva::gaebui::kOtherDrawingImage: return L"other drawing";
    case zeva::gaebui::kInheritedImage: return L"inherited";
    default: return L"-";
    }
}

// The building-part tree of the current drawing; the object rows show the objects' names
// until the caller switches the names off again.
void drawingTree(JnDbSelectionData_& tree) {
    JnDbDataCacheObject::setGetName(true);
    QzDbObjectIdManager::instance().resetIds();
    QzDbObjectIdManager::instance().initObjectIds(nullptr);
    tree.setSelectionDataType(0);
    tree.init(nullptr, nullptr);
    (void)tree.calculateChildNumber(true);
}

void appliedTree() {
    JnDbSelectionData_ tree;
    drawingTree(tree);
    for (INT_PTR t = 0; t < tree.objectTypeArray.GetSize(); ++t) {
        if (tree.objectTypeArray[t].getType() != kWalls) continue;
        JnUiGaebObjectMaterialsTreeGrid grid(1033);
        grid.setVal(tree.objectTypeArray[t]);
        // Sets the override marks the grid shows; whether any is set is not needed here.
        (void)grid.getVal().checkAndSetOverride();
        grid.fillGrid();
        (void)grid.expandAll();
        grid.fillGrid();
        const zeva::gaebui::MaterialColumns& c = grid.columns();
        kvutPrintf(L"applied materials of %s: %d row(s)\n", static_cast<const wchar_t*>(grid.getVal().getName()),
                   grid.rows() - 1);
        for (int row = 1; row < grid.rows(); ++row) {
            const QzTreeGridNode* node = grid.nodeOfRow(row);
            const bool material = node != nullptr && node->level == JnUiGaebObjectMaterialsTreeGrid::kMaterialLevel;
            const CString text = material ? grid.itemText(QzCellID(row, c.name)) : grid.itemText(QzCellID(row, c.tree));
            kvutPrintf(L"  %d %s | %s | %s %s\n", node != nullptr ? node->level : -1, static_cast<const wchar_t*>(text),
                       stateOf(grid.itemImage(QzCellID(row, c.override_))),
                       static_cast<const wchar_t*>(grid.itemText(QzCellID(row, c.price))),
                       static_cast<const wchar_t*>(grid.itemText(QzCellID(row, c.currency))));
        }
        JnDbDataCacheObject::setGetName(false);
        return;
    }
    JnDbDataCacheObject::setGetName(false);
    kvutPrintf(L"applied materials: no wall carries a material\n");
}

void printObjectRows(JnUiGaebObjectsTreeGrid& grid, const wchar_t* heading) {
    kvutPrintf(L"building-part tree, %s: %d row(s)\n", heading, grid.rows() - 1);
    for (int row = 1; row < grid.rows(); ++row) {
        const QzTreeGridNode* node = grid.nodeOfRow(row);
        const QzCellID cell(row, 0);
        const UINT state = grid.itemState(cell);
        const wchar_t* tick = (state & QzUiGridCtrl::cellNoCheckBox) != 0 ? L"-"
                              : (state & QzUiGridCtrl::cellChecked) != 0  ? L"ticked"
                                                                          : L"unticked";
        kvutPrintf(L"  %d %s | %s | 0x%06X\n", node != nullptr ? node->level : -1,
                   static_cast<const wchar_t*>(grid.itemText(cell)), tick,
                   static_cast<unsigned>(grid.itemFgColour(cell)));
    }
}

void objectsTree() {
    JnDbSelectionData_ tree;
    drawingTree(tree);
    JnUiGaebObjectsTreeGrid grid(1018);
    grid.setVal(tree);
    grid.fillGrid();
    (void)grid.expandAll();
    printObjectRows(grid, L"expanded");
    JnDbSelectionDataComponent* picked = nullptr;
    for (INT_PTR t = 0; t < grid.getVal().objectTypeArray.GetSize() && picked == nullptr; ++t) {
        JnDbSelectionDataObjectType& type = grid.getVal().objectTypeArray[t];
        for (INT_PTR s = 0; s < type.styleArray.GetSize() && picked == nullptr; ++s) {
            JnDbSelectionDataStyle& style = type.styleArray[s];
            if (style.getName() != L"Aussenwand") continue;
            // The first drawing object, not the style entry.
            for (INT_PTR o = 0; o < style.objectArray.GetSize() && picked == nullptr; ++o) {
                if (style.objectArray[o].getType() != JnDbSelectionDataObject::kObjectEntry) continue;
                for (INT_PTR c = 0; c < style.objectArray[o].componentArray.GetSize(); ++c)
                    if (style.objectArray[o].componentArray[c].getName() == L"Mauerwerk") {
                        picked = &style.objectArray[o].componentArray[c];
                        break;
                    }
            }
        }
    }
    JnDbDataCacheObject::setGetName(false);
    if (picked == nullptr) {
        kvutPrintf(L"building-part tree: no object of the style Aussenwand has the component Mauerwerk\n");
        return;
    }
    picked->setStatus(JnDbExtCatalogDataStatus::kSelected, true, true);
    grid.fillGrid();
    printObjectRows(grid, L"Mauerwerk ticked");
    // Marking moves the tick of each ticked material to the removal mark.
    grid.deleteMarked();
    printObjectRows(grid, L"ticked materials marked for removal");
}

// Types `text` into a cell as the user does and lets the grid take it; false when refused.
template <class Grid>
bool typeInto(Grid& grid, int row, int col, const CString& text) {
    grid.setSelectedRange(row, 0, row, col);
    const QzCellID cell(row, col);
    (void)grid.setItemText(cell, text);
    (void)grid.setCurrentCell(cell);
    CDataExchange dx(nullptr, TRUE);
    try {
        grid.readGrid(&dx);
    } catch (CUserException&) {
        return false;
    }
    return true;
}

template <class Grid>
void expandFully(Grid& grid) {
    grid.fillGrid();
    (void)grid.expandAll();
    grid.fillGrid();
}

const wchar_t* const kSelectionStyleName = L"Aussenwände";

// The first position of the style "Mauerwerk": price 100, then the currency CHF.
void editMaterialStyle(JnUiGaebMatStylePage& page) {
    if (!page.rescanStyles() || !page.loadStyle(L"Mauerwerk", false) || page.grid() == nullptr) {
        kvutPrintf(L"material-style page: no style Mauerwerk\n");
        return;
    }
    JnUiGaebMatStyleGrid& grid = *page.grid();
    expandFully(grid);
    for (int row = 1; row < grid.rows(); ++row) {
        const CString name = grid.itemText(QzCellID(row, JnUiGaebMatStyleGrid::kName));
        if (name.IsEmpty() || grid.getNodeData(grid.nodeOfRow(row)) == nullptr ||
            grid.getNodeData(grid.nodeOfRow(row))->getType() != JnDbExtCatalogDataGroup::kPosition)
            continue;
        const bool priced = typeInto(grid, row, JnUiGaebMatStyleGrid::kPrice, L"100");
        kvutPrintf(L"material style Mauerwerk, %s: %s %s\n", name.GetString(),
                   grid.itemText(QzCellID(row, JnUiGaebMatStyleGrid::kPrice)).GetString(),
                   grid.itemText(QzCellID(row, JnUiGaebMatStyleGrid::kCurrency)).GetString());
        const bool converted = typeInto(grid, row, JnUiGaebMatStyleGrid::kCurrency, L"CHF Schweizer Franken");
        const JnDbExtCatalogDataGroup* node = grid.getNodeData(grid.nodeOfRow(row));
        kvutPrintf(L"material style Mauerwerk, %s after EUR -> CHF: %.2f %s (typed: %d %d)\n", name.GetString(),
                   node != nullptr ? node->getPrice() : -1.0, node != nullptr ? node->getCurrency().GetString() : L"-",
                   priced ? 1 : 0, converted ? 1 : 0);
        break;
    }
    page.setModified(true);
    kvutPrintf(L"material style saved: %s\n", page.saveStyle().GetString());
}

// The selection style "Aussenwände" with the object type of walls and the style "Aussenwand".
void editSelectionStyle(JnUiGaebObjSelStylePage& page) {
    if (!page.rescanStyles() || !page.loadStyle(kSelectionStyleName) || page.grid() == nullptr) {
        kvutPrintf(L"selection-style page: no style %s\n", kSelectionStyleName);
        return;
    }
    JnUiGaebObjSelStyleGrid& grid = *page.grid();
    expandFully(grid);
    for (const bool styleRow : {false, true}) {
        for (int row = 1; row < grid.rows(); ++row) {
            const JnUiGaebObjSelStyleGrid::Row r = grid.rowOf(grid.nodeOfRow(row));
            if (!r.styleBranch || r.objectType == nullptr || r.objectType->getType() != kWalls) continue;
            if (styleRow != (r.style != nullptr)) continue;
            if (styleRow && r.style->getName() != L"Aussenwand") continue;
            const QzCellID cell(row, JnUiGaebObjSelStyleGrid::kCriterion);
            grid.setSelectedRange(row, 0, row, JnUiGaebObjSelStyleGrid::kValue);
            (void)grid.setItemState(cell, grid.itemState(cell) | QzUiGridCtrl::cellChecked);
            (void)grid.setCurrentCell(cell);
            CDataExchange dx(nullptr, TRUE);
            grid.readGrid(&dx);
            break;
        }
    }
    page.setModified(true);
    kvutPrintf(L"selection style saved: %s\n", page.saveStyle().GetString());
}

// Ticks the style "Mauerwerk" in the check list, all its materials and the four outer walls,
// then assigns and applies, twice (the conflict dialog of the second answered OK).
void assignMaterials(kvui::DialogDriver& d, JnUiGaebApplyPage& page) {
    auto* list = dynamic_cast<QzUiGroupCheckComboBox*>(page.getProperty(JnUiGaebApplyPage::kStyleList));
    auto* materials = dynamic_cast<JnUiGaebMaterialsTreeGrid*>(page.getProperty(JnUiGaebApplyPage::kMaterials));
    auto* objects = dynamic_cast<JnUiGaebObjectsTreeGrid*>(page.getProperty(JnUiGaebApplyPage::kObjects));
    if (list == nullptr || materials == nullptr || objects == nullptr) return;
    bool listed = false;
    for (int i = 0; i < list->GetCount(); ++i)
        if (!list->isHeader(i) && list->GetText(i) == L"Mauerwerk") {
            (void)list->SetCheck(i, true, true, true);
            listed = true;
        }
    if (!listed) kvutPrintf(L"apply page: the style list holds no Mauerwerk\n");
    page.childWasChanged(list, 0);
    // Twice: the first assignment gives the walls the style's materials; the second, after
    // the tree was read again from the drawing, meets them there and asks.
    for (int round = 1; round <= 2; ++round) {
        if (round == 2) (void)page.refresh();
        materials->getVal().setStatus(JnDbExtCatalogDataStatus::kSelected, true, true);
        expandFully(*materials);
        int walls = 0, carried = 0;
        for (INT_PTR t = 0; t < objects->getVal().objectTypeArray.GetSize(); ++t) {
            JnDbSelectionDataObjectType& type = objects->getVal().objectTypeArray[t];
            if (type.getType() != kWalls) continue;
            for (INT_PTR s = 0; s < type.styleArray.GetSize(); ++s) {
                if (type.styleArray[s].getName() != L"Aussenwand") continue;
                for (INT_PTR o = 0; o < type.styleArray[s].objectArray.GetSize(); ++o) {
                    JnDbSelectionDataObject& object = type.styleArray[s].objectArray[o];
                    // The house's first four walls are its outer walls.
                    if (object.getType() != JnDbSelectionDataObject::kObjectEntry || walls == 4) continue;
                    object.setStatus(JnDbExtCatalogDataStatus::kSelected, true, true);
                    ++walls;
                    for (INT_PTR c = 0; c < object.componentArray.GetSize(); ++c)
                        carried += static_cast<int>(object.componentArray[c].materialArray.GetSize());
                }
            }
        }
        expandFully(*objects);
        kvutPrintf(L"apply page, assignment %d: the materials of Mauerwerk ticked, the four walls carry %d "
                   L"material(s)\n",
                   round, carried);
        int conflicts = 0;
        kvui::UiDriver::instance().expectDialog({L"ZevaGaebExportUi", 10008}, [&conflicts](kvui::DialogDriver& c) {
            ++conflicts;
            c.ok();
        });
        d.click(JnUiGaebApplyPage::kAssign);
        if (conflicts == 0) kvui::UiDriver::instance().clearHandlers();
        kvutPrintf(L"apply page, assignment %d: to %d wall(s), conflict dialog answered %d time(s), %s\n", round, walls,
                   conflicts, page.isDirty() ? L"not yet applied" : L"nothing assigned");
        d.click(JnUiGaebApplyPage::kApply);
        kvutPrintf(L"apply page, assignment %d: %s\n", round,
                   page.isDirty() ? L"not applied" : L"applied to the drawing");
    }
}

void tenderSheet() {
    JnDbExtMatSelectionManager& selections = JnDbExtMatSelectionManager::instance();
    JnDbExtMatSelectionData existing;
    KvDbObjectIdArray manual;
    if (selections.getStyleData(kSelectionStyleName, existing, manual) != Korv::eOk) {
        JnDbExtMatSelectionData style;
        style.setStyleName(kSelectionStyleName);
        style.setDescription(L"Außenwände");
        if (selections.applyStyleData(style) != Korv::eOk) kvutPrintf(L"selection style not made\n");
    }
    kvui::UiDriver::instance().expectDialog({L"ZevaGaebExportUi", 1013}, [](kvui::DialogDriver& d) {
        auto* sheet = dynamic_cast<JnUiGaebPropSheet*>(CWnd::FromHandlePermanent(d.window()));
        if (sheet == nullptr) {
            d.cancel();
            return;
        }
        if (d.page(1))
            if (auto* page = dynamic_cast<JnUiGaebMatStylePage*>(sheet->GetActivePage())) editMaterialStyle(*page);
        if (d.page(2))
            if (auto* page = dynamic_cast<JnUiGaebObjSelStylePage*>(sheet->GetActivePage())) editSelectionStyle(*page);
        if (d.page(3))
            if (auto* page = dynamic_cast<JnUiGaebApplyPage*>(sheet->GetActivePage())) {
                assignMaterials(d, *page);
                (void)d.snapshot("C:\\out\\tender-objects.png");
            }
        if (d.page(4)) {
            if (auto* page = dynamic_cast<JnUiGaebAppliedMaterialsPage*>(sheet->GetActivePage()))
                if (auto* grid = dynamic_cast<JnUiGaebObjectMaterialsTreeGrid*>(
                        page->getProperty(JnUiGaebAppliedMaterialsPage::kObjectsGrid)))
                    expandFully(*grid);
            (void)d.snapshot("C:\\out\\tender-grid.png");
        }
        d.ok();
    });
    JnUiCmdGaebExport::externalCatalogs();
}

// The stored style marked on a tree fresh from the drawing, as the selection-style page shows it.
void selectionStyle() {
    JnDbExtMatSelectionData stored, style;
    stored.getStyleSelection().setSelectionDataType(kSelectionStyles);
    style.getStyleSelection().setSelectionDataType(kSelectionStyles);
    KvDbObjectIdArray manual;
    if (JnDbExtMatSelectionManager::instance().getStyleData(kSelectionStyleName, stored, manual) != Korv::eOk) {
        kvutPrintf(L"selection style %s: not in the drawing\n", kSelectionStyleName);
        return;
    }
    style.init();
    (void)style.markForSelection(stored);
    style.setStyleName(stored.getStyleName());
    style.setDescription(stored.getDescription());
    kvutPrintf(L"selection style %s (%s):\n", style.getStyleName().GetString(), style.getDescription().GetString());
    const JnDbSelectionData_& types = style.getStyleSelection();
    for (INT_PTR t = 0; t < types.objectTypeArray.GetSize(); ++t) {
        const JnDbSelectionDataObjectType& type = types.objectTypeArray[t];
        if (!type.getStatus().isModified(JnDbExtCatalogDataStatus::kSelected)) continue;
        kvutPrintf(L"  object type %s ticked\n", type.getName().GetString());
        for (INT_PTR s = 0; s < type.styleArray.GetSize(); ++s)
            if (type.styleArray[s].getStatus().isModified(JnDbExtCatalogDataStatus::kSelected))
                kvutPrintf(L"    style %s ticked\n", type.styleArray[s].getName().GetString());
    }
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    KvEdCommandStack& commands = KvEdCommandStack::instance();
    if (msg == KvRx::kInitAppMsg) {
        if (commands.addCommand(L"KVDEMOTENDERTREES", L"GAEBAPPLIEDTREE", L"GAEBAPPLIEDTREE", KvEd::kModal,
                                &appliedTree) != Korv::eOk ||
            commands.addCommand(L"KVDEMOTENDERTREES", L"GAEBOBJECTSTREE", L"GAEBOBJECTSTREE", KvEd::kModal,
                                &objectsTree) != Korv::eOk ||
            commands.addCommand(L"KVDEMOTENDERTREES", L"GAEBSHEET", L"GAEBSHEET", KvEd::kModal, &tenderSheet) !=
                Korv::eOk ||
            commands.addCommand(L"KVDEMOTENDERTREES", L"GAEBSELSTYLE", L"GAEBSELSTYLE", KvEd::kModal,
                                &selectionStyle) != Korv::eOk)
            return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)commands.removeGroup(L"KVDEMOTENDERTREES");
    }
    return KvRx::kRetOK;
}
