// Test-driver module of the main job for the tender sheet's trees: GAEBAPPLIEDTREE prints
// the walls of the drawing as the applied-materials page's object-materials grid shows them,
// fully expanded: per row its level, text, override state, price and currency.
// GAEBOBJECTSTREE prints the apply page's building-part tree of the drawing fully expanded,
// ticks the component "Mauerwerk" of the first object of the style "Aussenwand" and prints
// the rows again, then marks the ticked materials for removal (in memory only) and prints
// them once more: per row its level, text, tick and text colour.
#include "ZevaGaebExportDb/JnDbDataCacheObjects.h"
#include "ZevaGaebExportDb/JnDbSelectionData_.h"
#include "ZevaGaebExportDb/QzDbObjectIdManager.h"
#include "ZevaGaebExportUi/JnUiGaebObjectMaterialsTreeGrid.h"
#include "ZevaGaebExportUi/JnUiGaebObjectsTreeGrid.h"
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
                              : (state & QzUiGridCtrl::cellChecked) != 0 ? L"ticked"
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

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    KvEdCommandStack& commands = KvEdCommandStack::instance();
    if (msg == KvRx::kInitAppMsg) {
        if (commands.addCommand(L"KVDEMOTENDERTREES", L"GAEBAPPLIEDTREE", L"GAEBAPPLIEDTREE", KvEd::kModal,
                                &appliedTree) != Korv::eOk ||
            commands.addCommand(L"KVDEMOTENDERTREES", L"GAEBOBJECTSTREE", L"GAEBOBJECTSTREE", KvEd::kModal,
                                &objectsTree) != Korv::eOk)
            return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)commands.removeGroup(L"KVDEMOTENDERTREES");
    }
    return KvRx::kRetOK;
}
