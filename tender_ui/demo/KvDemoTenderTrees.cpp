// Test-driver module of the main job for the tender sheet's trees: GAEBAPPLIEDTREE prints
// the walls of the drawing as the applied-materials page's object-materials grid shows them,
// fully expanded: per row its level, text, override state, price and currency.
#include "ZevaGaebExportDb/JnDbDataCacheObjects.h"
#include "ZevaGaebExportDb/JnDbSelectionData_.h"
#include "ZevaGaebExportDb/QzDbObjectIdManager.h"
#include "ZevaGaebExportUi/JnUiGaebObjectMaterialsTreeGrid.h"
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

void appliedTree() {
    JnDbDataCacheObject::setGetName(true);  // the object rows show the objects' names
    QzDbObjectIdManager::instance().resetIds();
    QzDbObjectIdManager::instance().initObjectIds(nullptr);
    JnDbSelectionData_ tree;
    tree.setSelectionDataType(0);
    tree.init(nullptr, nullptr);
    (void)tree.calculateChildNumber(true);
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

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    KvEdCommandStack& commands = KvEdCommandStack::instance();
    if (msg == KvRx::kInitAppMsg) {
        if (commands.addCommand(L"KVDEMOTENDERTREES", L"GAEBAPPLIEDTREE", L"GAEBAPPLIEDTREE", KvEd::kModal,
                                &appliedTree) != Korv::eOk)
            return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)commands.removeGroup(L"KVDEMOTENDERTREES");
    }
    return KvRx::kRetOK;
}
