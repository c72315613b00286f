/// \file The application object: construction, start-up, class registration, the per-drawing
/// work and shutdown.
#include "ZevaPlanesDb/ZevaDbAppPlanes.h"

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaDbRx.h"
#include "ZevaBaseDb/ZevaIfPlanes.h"
#include "ZevaPlanesDb/ZevaDbPlanesManager.h"
#include "ZevaPlanesDb/ZevaDbVarsPlanes.h"
#include "ZevaPlanesDb/ZevaIfPlanesImp.h"
#include "core/ZevaPlanesDbModule.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvrx/KorvAppInfo.h"
#include "kvrx/KvRxDictionary.h"
#include "kvwin/modules.h"

ZEVA_DEFINE_RX(ZevaDbAppPlanes, zpl::registerNoCtor(L"ZevaDbAppPlanes", L"QelAppMox"))

namespace {

KvDbDatabase* workingDrawing() {
    return kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
}

// A manager filed under the earlier class name loads as a current one.
const zeva::LegacyClassRow kLegacyRows[] = {
    {L"JnDbPlanesManager", L"QelDbDictRecord", true, &ZevaDbPlanesManager::pseudoConstructor},
};
// The class objects the table found, one per row (see LegacyClassTable).
KvRxClass* gLegacyClassCache[std::size(kLegacyRows)] = {};

zeva::LegacyClassTable& legacyClasses() {
    static zeva::LegacyClassTable table(L"KEMU_", kLegacyRows, gLegacyClassCache);
    return table;
}

// The module's classes in registration order; the service class follows them. They are
// removed children before parents, in the order zeva::classRemovalOrder derives from the table.
const zeva::ClassRow kClasses[] = {
    ZEVA_CLASS_ROW(ZevaDbVarsPlanes),
    ZEVA_CLASS_ROW(ZevaDbPlanesManager),
};

} // namespace

ZevaDbAppPlanes::ZevaDbAppPlanes() : ZevaDbModuleApp(zpl::kModuleName, zpl::moduleInstance(), zpl::extensionModule()) {}

ZevaDbAppPlanes::~ZevaDbAppPlanes() {
    // The service is ours whatever happened to the settings class meanwhile.
    delete mService;
    mService = nullptr;
}

KvRxClass* ZevaDbAppPlanes::legacyManagerClass() { return legacyClasses().cls(0); }

KvRx::AppRetCode ZevaDbAppPlanes::initApp() {
    // Every drawing the planes plug-in prepares gets objects of the module's classes (settings,
    // planes manager); they outlive the module's stop, so its code stays mapped.
    (void)kvwin::pinModule(zpl::moduleInstance());
    registerDbModule();
    // The classes exist before the service is attached, whichever order the dispatcher used
    // (both registrations are idempotent).
    ZevaIfPlanes::rxInit();
    ZevaDbVarsPlanes::rxInit();
    // A service that cannot be made ends the start with the allocation's exception, as in the
    // other modules' starts: a null service is never attached.
    if (mService == nullptr) mService = new ZevaIfPlanesImp;
    attachService(ZevaDbVarsPlanes::desc(), ZevaIfPlanes::desc(), mService);
    return QelAppMox::initApp();
}

KvRx::AppRetCode ZevaDbAppPlanes::exitApp() {
    detachService(ZevaDbVarsPlanes::desc(), ZevaIfPlanes::desc(), mService);
    delete mService;
    mService = nullptr;
    return QelAppMox::exitApp();
}

void ZevaDbAppPlanes::getRequiredModules(QelRmCStringArray& modules) {
    for (const wchar_t* name :
         {L"QelBase80", L"QelBaseEx80", L"QelArchBase80", L"QelSchedule80", L"ZevaBaseDb", L"ZevaPrioritiesDb"})
        modules.Add(name);
}

void ZevaDbAppPlanes::registerClasses() {
    QelAppMox::registerClasses();
    zeva::registerClassRows(kClasses);
    ZevaIfPlanes::rxInit();
    legacyClasses().registerAll();
    kvrxBuildClassHierarchy();
}

void ZevaDbAppPlanes::unRegisterModuleClasses() {
    legacyClasses().unRegisterAll();
    if (KvRxClass* service = ZevaIfPlanes::desc()) deleteKvRxClass(service);
    zeva::unregisterClassRows(kClasses);
}

KvRx::AppRetCode ZevaDbAppPlanes::initDwg() {
    if (ZevaDbVarsPlanes* vars = ZevaDbVarsPlanes::get(KvDb::kForRead)) vars->close();
    KvDbDatabase* db = workingDrawing();
    ZevaDbVarsPlanes::migrateFromOldVars(db);
    if (ZevaDbVarsPlanes::getIsAProxy()) return QelAppMox::initDwg();
    if (db == nullptr) return KvRx::kRetOK;
    ZevaDbPlanesManager* manager = nullptr;
    if (ZevaDbPlanesManager::open(manager, KvDb::kForWrite, db) == Korv::eOk) {
        manager->onInitDwg();
        manager->startMonitoring();
        manager->close();
    }
    return QelAppMox::initDwg();
}

KvRx::AppRetCode ZevaDbAppPlanes::exitDwg() {
    KvDbDatabase* db = workingDrawing();
    ZevaDbPlanesManager* manager = nullptr;
    if (db != nullptr && !ZevaDbVarsPlanes::getIsAProxy() &&
        ZevaDbPlanesManager::open(manager, KvDb::kForRead, db) == Korv::eOk) {
        manager->stopMonitoring();
        manager->close();
    }
    return QelAppMox::exitDwg();
}

KvRx::AppRetCode ZevaDbAppPlanes::saveDwg() {
    zeva::stampBuild<ZevaDbVarsPlanes>(workingDrawing());
    return QelAppMox::saveDwg();
}
