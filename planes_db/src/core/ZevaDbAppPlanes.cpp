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
#include "kvrx/KvRxDynamicLinker.h"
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

} // namespace

ZevaDbAppPlanes::ZevaDbAppPlanes()
    : QelAppMox(zpl::kModuleName, zpl::moduleInstance(), zpl::extensionModule(),
                ZevaDbApp::resourceDllName(zpl::kModuleName, zpl::moduleInstance())) {}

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
    if (KvRxDynamicLinker* linker = KvRxDynamicLinker::cast(kvrxSysRegistry()->at(L"DynamicLinker")))
        linker->registerModule(appPacket());
    ZevaDbApp::registerAppLoader(zpl::moduleInstance(), zpl::kModuleName, KorvApp::kOnProxyDetection);
    ZevaDbApp::addDbApplicationInstance(this, zpl::kModuleName);
    // The classes exist before the service is attached, whichever order the dispatcher used
    // (both registrations are idempotent).
    ZevaIfPlanes::rxInit();
    ZevaDbVarsPlanes::rxInit();
    // A service that cannot be made ends the start with the allocation's exception, as in the
    // other modules' starts: a null service is never attached.
    if (mService == nullptr) mService = new ZevaIfPlanesImp;
    if (KvRxClass* vars = ZevaDbVarsPlanes::desc()) (void)vars->addX(ZevaIfPlanes::desc(), mService);
    return QelAppMox::initApp();
}

KvRx::AppRetCode ZevaDbAppPlanes::exitApp() {
    if (KvRxClass* vars = ZevaDbVarsPlanes::desc()) {
        if (vars->getX(ZevaIfPlanes::desc()) == mService) (void)vars->delX(ZevaIfPlanes::desc());
    }
    delete mService;
    mService = nullptr;
    return QelAppMox::exitApp();
}

void ZevaDbAppPlanes::getRegistryInfo(QelRmCString& group, KorvApp::LoadReasons& reasons) {
    group = L"Trelvo Extensions";
    reasons = static_cast<KorvApp::LoadReasons>(KorvApp::kOnProxyDetection | KorvApp::kOnLoadRequest);
}

void ZevaDbAppPlanes::getRequiredModules(QelRmCStringArray& modules) {
    for (const wchar_t* name :
         {L"QelBase80", L"QelBaseEx80", L"QelArchBase80", L"QelSchedule80", L"ZevaBaseDb", L"ZevaPrioritiesDb"})
        modules.Add(name);
}

void ZevaDbAppPlanes::registerClasses() {
    QelAppMox::registerClasses();
    ZevaDbVarsPlanes::rxInit();
    ZevaDbPlanesManager::rxInit();
    ZevaIfPlanes::rxInit();
    legacyClasses().registerAll();
    kvrxBuildClassHierarchy();
}

void ZevaDbAppPlanes::unRegisterClasses() {
    legacyClasses().unRegisterAll();
    if (KvRxClass* service = ZevaIfPlanes::desc()) deleteKvRxClass(service);
    ZevaDbPlanesManager::rxUninit();
    ZevaDbVarsPlanes::rxUninit();
    zeva::dropModuleClassesFromDisplayTree(moduleInstance());
    QelAppMox::unRegisterClasses();
}

Korv::ErrorStatus ZevaDbAppPlanes::registerServices() {
    if (Korv::ErrorStatus es = QelAppMox::registerServices(); es != Korv::eOk) return es;
    return registerAppServices();
}

void ZevaDbAppPlanes::unRegisterServices() {
    QelAppMox::unRegisterServices();
    unRegisterAppServices();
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
