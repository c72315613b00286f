/// \file The application object: start-up, classes, services, per-drawing work, shutdown.
#include "ZevaGaebExportDb/ZevaDbAppGaebExport.h"

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaDbRx.h"
#include "ZevaBaseDb/ZevaIfGaebExport.h"
#include "ZevaGaebExportDb/JnDbPropertySetManager.h"
#include "ZevaGaebExportDb/QzDbObjectIdManager.h"
#include "ZevaGaebExportDb/ZevaDbExtMatSelection.h"
#include "ZevaGaebExportDb/ZevaDbExtMaterialStyle.h"
#include "ZevaGaebExportDb/ZevaDbGaeReactor.h"
#include "ZevaGaebExportDb/ZevaDbVarsGaebExport.h"
#include "ZevaGaebExportDb/ZevaDictExtMaterialStyle.h"
#include "ZevaGaebExportDb/ZevaIfGaebExportImp.h"
#include "ZevaGaebExportDbModule.h"
#include "kvcore/KvApDocManager.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvrx/KorvAppInfo.h"
#include "kvrx/KvRxDictionary.h"

ZG_DEFINE_NOCTOR(ZevaDbAppGaebExport, L"QelAppMox")

ZevaDbGaeReactor* ZevaDbAppGaebExport::mpDatabaseReactor = nullptr;

namespace {

#define ROW(CLASS_NAME) ZEVA_CLASS_ROW(CLASS_NAME)
// The module's classes in registration order (the service class and the legacy names follow).
const zeva::ClassRow kClasses[6] = {ROW(ZevaDbVarsGaebExport),    ROW(ZevaDbExtMaterialStyle),
                                    ROW(ZevaDbExtMatSelection),   ROW(ZevaDictExtMaterialStyle),
                                    ROW(ZevaDictExtMatSelection), ROW(ZevaDbGaeReactor)};
#undef ROW

// Whether this module registered the service class (another module may have).
bool gServiceClassOwned = false;

} // namespace

ZevaDbAppGaebExport::ZevaDbAppGaebExport()
    : ZevaDbModuleApp(moduleNameText(), zg::moduleInstance(), zg::extensionModule()) {}

ZevaDbAppGaebExport::~ZevaDbAppGaebExport() {
    delete mService;
    mService = nullptr;
}

KvRx::AppRetCode ZevaDbAppGaebExport::initApp() {
    registerDbModule();
    ZevaIfGaebExport::rxInit();
    ZevaDbVarsGaebExport::rxInit();
    if (mService == nullptr) mService = new ZevaIfGaebExportImp;
    attachService(ZevaDbVarsGaebExport::desc(), ZevaIfGaebExport::desc(), mService);
    if (mpDatabaseReactor == nullptr) mpDatabaseReactor = new ZevaDbGaeReactor;
    return QelAppMox::initApp();
}

KvRx::AppRetCode ZevaDbAppGaebExport::exitApp() {
    if (mpDatabaseReactor != nullptr) {
        // Removed from every drawing it was added to before it goes.
        mpDatabaseReactor->detachFromAll();
        delete mpDatabaseReactor;
        mpDatabaseReactor = nullptr;
    }
    detachService(ZevaDbVarsGaebExport::desc(), ZevaIfGaebExport::desc(), mService);
    delete mService;
    mService = nullptr;
    return QelAppMox::exitApp();
}

void ZevaDbAppGaebExport::getRequiredModules(QelRmCStringArray& modules) {
    for (const wchar_t* name : {L"QelBase80", L"QelBaseEx80", L"QelArchBase80", L"QelSchedule80", L"ZevaBaseDb",
                                L"ZevaPrioritiesDb", L"ZevaPlanesDb", L"ZevaQuantitiesDb"})
        modules.Add(name);
}

void ZevaDbAppGaebExport::registerClasses() {
    QelAppMox::registerClasses();
    zeva::registerClassRows(kClasses);
    if (ZevaIfGaebExport::desc() == nullptr) {
        ZevaIfGaebExport::rxInit();
        gServiceClassOwned = true;
    }
    zg::registerLegacyClass(0);
    zg::registerLegacyClass(1);
    kvrxBuildClassHierarchy();
}

void ZevaDbAppGaebExport::unRegisterModuleClasses() {
    zg::unRegisterLegacyClass(1);
    zg::unRegisterLegacyClass(0);
    if (gServiceClassOwned) {
        if (KvRxClass* service = ZevaIfGaebExport::desc()) deleteKvRxClass(service);
        gServiceClassOwned = false;
    }
    zeva::unregisterClassRows(kClasses);
}

KvRx::AppRetCode ZevaDbAppGaebExport::initDwg() {
    KvDbDatabase* db = zg::workingDrawing();
    if (ZevaDbVarsGaebExport* vars = ZevaDbVarsGaebExport::get(KvDb::kForRead, db)) vars->close();
    ZevaDbVarsGaebExport::migrateFromOldVars(db);
    if (!ZevaDbVarsGaebExport::getIsAProxy()) {
        QzDbObjectIdManager::instance().resetIds();
        if (db != nullptr && mpDatabaseReactor != nullptr) mpDatabaseReactor->attachTo(db);
        JnDbPropertySetManager::instance().cleanMaterialDefinitionCache();
        (void)JnDbPropertySetManager::instance().updateMaterialWPSource();
    }
    return QelAppMox::initDwg();
}

KvRx::AppRetCode ZevaDbAppGaebExport::exitDwg() {
    KvDbDatabase* db = zg::workingDrawing();
    // The next drawing is migrated on its first style read, whatever address it gets.
    ZevaDbVarsGaebExport::migrateVars(nullptr);
    if (mpDatabaseReactor != nullptr && !ZevaDbVarsGaebExport::getIsAProxy()) {
        mpDatabaseReactor->removeEntriesOfDatabase(db);
        // The drawing goes: the reactor must not stay on it.
        mpDatabaseReactor->detachFrom(db);
    }
    return QelAppMox::exitDwg();
}

KvRx::AppRetCode ZevaDbAppGaebExport::saveDwg() {
    KvDbDatabase* db = zg::workingDrawing();
    if (db != nullptr) {
        KvApDocument* doc = kvDocManager() ? kvDocManager()->document(db) : nullptr;
        const bool locked = doc != nullptr && kvDocManager()->lockDocument(doc) == Korv::eOk;
        try {
            if (ZevaDbVarsGaebExport* vars = ZevaDbVarsGaebExport::get(KvDb::kForWrite, db)) {
                try {
                    vars->setBuild();
                    vars->close();
                } catch (...) {
                    (void)vars->cancel();
                }
            }
        } catch (...) {
            // A settings object that cannot be had does not stop the save.
        }
        if (locked) (void)kvDocManager()->unlockDocument(doc);
    }
    return QelAppMox::saveDwg();
}
