// Test-driver module of the main job for the drawing utilities: UTILFOREIGN cleans the working
// drawing as the import dialog would with "one Z level", "move to 0", "join with 0.01",
// "2 decimals" and "delete proxies", saving the proxy-free copy under the path asked for. It
// then lists the model space's polylines and reads the copy back, printing its proxies and
// its "LUNITS" and "LUPREC".
#include <memory>

#include "ZevaBaseDb/QzProgressMeter.h"
#include "ZevaUtilDb/JnDbImportAlienDwgManager.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbProxy.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KvRxApp.h"
#include "qelbase/QelAppServices.h"

namespace {

// Prints the model space's lightweight polylines; answers the number of proxies there.
int listModelSpace(KvDbDatabase* db, bool print) {
    KvDbBlockTableRecord* ms = nullptr;
    if (kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return 0;
    int proxies = 0;
    for (const KvDbObjectId& id : ms->entityIds()) {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, id, KvDb::kForRead) != Korv::eOk) continue;
        if (KvDbProxyEntity::cast(e) != nullptr) ++proxies;
        if (auto* poly = KvDbPolyline::cast(e); poly != nullptr && print) {
            CString line;
            line.Format(L"polyline %s, elevation %.2f:", poly->isClosed() ? L"closed" : L"open", poly->elevation());
            for (unsigned i = 0; i < poly->numVerts(); ++i) {
                KvGePoint2d p;
                if (poly->getPointAt(i, p) != Korv::eOk) continue;
                CString point;
                point.Format(L" (%.2f,%.2f)", p.x, p.y);
                line += point;
            }
            kvutPrintf(L"%s\n", line.GetString());
        }
        e->close();
    }
    ms->close();
    return proxies;
}

void utilForeign() {
    wchar_t copyPath[512] = {0};
    if (kvedGetString(1, L"\nSave the proxy-free copy as: ", copyPath, 512) != RTNORM) return;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return;
    JnDbImportData data;
    data.doCreateZ = 1;
    data.doMoveZ = 1;
    data.moveZValue = 0;
    data.doConnect = 1;
    data.connectValue = 0.01;
    data.doDigitsAfter = 1;
    data.digitsAfterValue = 2;
    data.doDeleteProxy = 1;
    data.cleanCopyFileName = copyPath;
    QzProgressMeter meter;
    JnDbImportAlienDwgManager& manager = JnDbImportAlienDwgManager::instance();
    manager.m_progressMeter = &meter;
    manager.setImportData(data);
    manager.processDwg();
    manager.m_progressMeter = nullptr;
    (void)listModelSpace(db, true);

    KvDbDatabase* copy = nullptr;
    bool reject = false;
    if (!QelAppServices::readDrawing(copyPath, copy, reject, 64)) {
        kvutPrintf(L"UTILFOREIGN: the copy %s does not open.\n", copyPath);
        return;
    }
    std::unique_ptr<KvDbDatabase> owned(copy);
    kvutPrintf(L"copy %s: %d proxies, LUNITS %d, LUPREC %d (source %d, %d)\n", copyPath, listModelSpace(copy, false),
               copy->lunits(), copy->luprec(), db->lunits(), db->luprec());
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    KvEdCommandStack& commands = KvEdCommandStack::instance();
    if (msg == KvRx::kInitAppMsg) {
        if (commands.addCommand(L"KVDEMOUTILITIES", L"UTILFOREIGN", L"UTILFOREIGN", KvEd::kModal, &utilForeign) !=
            Korv::eOk)
            return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)commands.removeGroup(L"KVDEMOUTILITIES");
    }
    return KvRx::kRetOK;
}
