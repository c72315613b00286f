// Sample module: the command OBJECTKINDS shows the database framework's object
// cache, material texts and layer standard at work on the current drawing. It
// prints how many objects of each building-part kind the cache collects, the
// material text of every wall, and the layer a new wall would take from its
// layer key (the style catalogue's layer key styles imported first).
#include "KvDemoCommands.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvrx/KvRxApp.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"

namespace {

void printWallMaterial(const KvDbObjectId& id) {
    QzDbMaterialManager& materials = QzDbMaterialManager::instance();
    QelDbWall* wall = nullptr;
    if (kvdbOpenObject(wall, id, KvDb::kForRead) != Korv::eOk) return;
    CString text;
    QelDbStyle* style = nullptr;
    Korv::ErrorStatus es = Korv::eOk;
    if (kvdbOpenObject(style, wall->styleId(), KvDb::kForRead) == Korv::eOk) {
        es = materials.getMaterialText(wall, style, text, false);
        style->close();
    } else {
        // A wall without a style has its own component materials.
        QelRmCStringArray names, mats;
        es = materials.getMaterial(wall, names, mats);
        for (INT_PTR i = 0; i < mats.GetSize(); ++i) text += (i ? L", " : L"") + mats[i];
    }
    kvutPrintf(L"Wall h:%s material: %s%s\n", id.handle().ascii().c_str(),
               text.IsEmpty() ? L"(none)" : text.GetString(), es == Korv::eOk ? L"" : L" (not readable)");
    wall->close();
}

void objectKinds() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (!db) {
        kvutPrintf(L"OBJECTKINDS: no drawing.\n");
        return;
    }
    QzDbDefinesManager& kinds = QzDbDefinesManager::instance();
    QzDbCacheManager& cache = QzDbCacheManager::instance();
    cache.setActive(true, true);
    KvArray<KvDbObjectId> walls;
    for (int kind : {QzDbDefinesManager::kWall, QzDbDefinesManager::kOpening, QzDbDefinesManager::kSlab,
                     QzDbDefinesManager::kRoof}) {
        KvArray<KvDbObjectId> ids;
        cache.getObjectsOfType(kinds.objectClass(kind), true, true, true, true, false, ids);
        kvutPrintf(L"Kind %d (%s, code %d): %d\n", kind, kinds.objectDbName(kind), kinds.objectDbCode(kind),
                   ids.length());
        if (kind == QzDbDefinesManager::kWall) walls = ids;
    }
    for (int i = 0; i < walls.length(); ++i) printWallMaterial(walls[i]);
    cache.setActive(false, true);

    QzDbLayerManager_& layers = QzDbLayerManager_::instance();
    Korv::ErrorStatus es = layers.importLayerKeyStyles(true);
    if (es != Korv::eOk) kvutPrintf(L"Layer key styles not imported (%s).\n", Korv::korvErrorStatusText(es));
    QelDbWall newWall;
    CString key;
    if (!layers.getLayerKeyFor(&newWall, key)) key = L"";
    QzDbLayerName layer(key.GetString(), false, true);
    kvutPrintf(L"A new wall: key %s, layer %s%s\n", key.GetString(), layer.layerName().c_str(),
               layer.found() ? L"" : L" (key not in the standard: current layer)");
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) {
        Korv::ErrorStatus es = KvEdCommandStack::instance().addCommand(L"KVDEMOOBJ", L"OBJECTKINDS", L"OBJECTKINDS",
                                                                       KvEd::kModal, &objectKinds);
        if (es == Korv::eOk) es = kvdemo::addPreviewCommand();
        if (es == Korv::eOk) es = kvdemo::addOverrideCommand();
        if (es == Korv::eOk) es = kvdemo::addRevealCommand();
        if (es != Korv::eOk) return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)KvEdCommandStack::instance().removeGroup(L"KVDEMOOBJ"); // a group already gone is as good as removed
    }
    return KvRx::kRetOK;
}
