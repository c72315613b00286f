/// \file The application object: construction, start-up, class and service registration, the
/// per-drawing work and shutdown.
#include "ZevaWindowDb/ZevaDbAppWindow.h"

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaDbRx.h"
#include "ZevaBaseDb/ZevaIfWindow.h"
#include "ZevaWindowDb/ZevaDbVarsWindow.h"
#include "ZevaWindowDb/ZevaIfWindowImp.h"
#include "core/ZevaWindowDbModule.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvrx/KorvAppInfo.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxDynamicLinker.h"

ZEVA_DEFINE_RX(ZevaDbAppWindow, zw::registerNoCtor(L"ZevaDbAppWindow", L"QelAppMox"))

namespace {
KvDbDatabase* workingDrawing() {
    return kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
}
} // namespace

ZevaDbAppWindow::ZevaDbAppWindow()
    : QelAppMox(zw::kModuleName, zw::moduleInstance(), zw::extensionModule(),
                ZevaDbApp::resourceDllName(zw::kModuleName, zw::moduleInstance())) {}

ZevaDbAppWindow::~ZevaDbAppWindow() {
    // The service is ours whatever happened to the settings class meanwhile.
    delete mService;
    mService = nullptr;
}

KvRx::AppRetCode ZevaDbAppWindow::initApp() {
    if (KvRxDynamicLinker* linker = KvRxDynamicLinker::cast(kvrxSysRegistry()->at(L"DynamicLinker")))
        linker->registerModule(appPacket());
    ZevaDbApp::registerAppLoader(zw::moduleInstance(), zw::kModuleName, KorvApp::kOnProxyDetection);
    ZevaDbApp::addDbApplicationInstance(this, zw::kModuleName);
    // The classes exist before the service is attached, whichever order the dispatcher used
    // (both registrations are idempotent).
    ZevaIfWindow::rxInit();
    ZevaDbVarsWindow::rxInit();
    // A service that cannot be made ends the start with the allocation's exception, as in the
    // other modules' starts: a null service is never attached.
    if (mService == nullptr) mService = new ZevaIfWindowImp;
    // What the attachment replaces belongs to whoever attached it.
    if (KvRxClass* vars = ZevaDbVarsWindow::desc()) (void)vars->addX(ZevaIfWindow::desc(), mService);
    return QelAppMox::initApp();
}

KvRx::AppRetCode ZevaDbAppWindow::exitApp() {
    if (KvRxClass* vars = ZevaDbVarsWindow::desc()) {
        if (vars->getX(ZevaIfWindow::desc()) == mService) (void)vars->delX(ZevaIfWindow::desc());
    }
    delete mService;
    mService = nullptr;
    return QelAppMox::exitApp();
}

void ZevaDbAppWindow::getRegistryInfo(QelRmCString& group, KorvApp::LoadReasons& reasons) {
    group = L"Trelvo Extensions";
    reasons = static_cast<KorvApp::LoadReasons>(KorvApp::kOnProxyDetection | KorvApp::kOnLoadRequest);
}

void ZevaDbAppWindow::getRequiredModules(QelRmCStringArray& modules) {
    for (const wchar_t* name : {L"QelBase80", L"QelBaseEx80", L"QelArchBase80", L"QelSchedule80", L"ZevaBaseDb",
                                L"ZevaPrioritiesDb", L"ZevaPlanesDb"})
        modules.Add(name);
}

void ZevaDbAppWindow::registerClasses() {
    QelAppMox::registerClasses();
    ZevaDbVarsWindow::rxInit();
    ZevaIfWindow::rxInit();
    kvrxBuildClassHierarchy();
}

void ZevaDbAppWindow::unRegisterClasses() {
    if (KvRxClass* service = ZevaIfWindow::desc()) deleteKvRxClass(service);
    ZevaDbVarsWindow::rxUninit();
    zeva::dropModuleClassesFromDisplayTree(moduleInstance());
    QelAppMox::unRegisterClasses();
}

Korv::ErrorStatus ZevaDbAppWindow::registerServices() {
    if (Korv::ErrorStatus es = QelAppMox::registerServices(); es != Korv::eOk) return es;
    return registerAppServices();
}

void ZevaDbAppWindow::unRegisterServices() {
    QelAppMox::unRegisterServices();
    unRegisterAppServices();
}

KvRx::AppRetCode ZevaDbAppWindow::initDwg() {
    if (ZevaDbVarsWindow* vars = ZevaDbVarsWindow::get(KvDb::kForRead)) vars->close();
    ZevaDbVarsWindow::migrateFromOldVars(workingDrawing());
    return QelAppMox::initDwg();
}

KvRx::AppRetCode ZevaDbAppWindow::exitDwg() { return QelAppMox::exitDwg(); }

KvRx::AppRetCode ZevaDbAppWindow::saveDwg() {
    zeva::stampBuild<ZevaDbVarsWindow>(workingDrawing());
    return QelAppMox::saveDwg();
}
