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

ZEVA_DEFINE_RX(ZevaDbAppWindow, zw::registerNoCtor(L"ZevaDbAppWindow", L"QelAppMox"))

namespace {
KvDbDatabase* workingDrawing() {
    return kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
}

// The module's classes in registration order; the service class follows them. They are
// removed children before parents, in the order zeva::classRemovalOrder derives from the table.
const zeva::ClassRow kClasses[] = {
    ZEVA_CLASS_ROW(ZevaDbVarsWindow),
};
} // namespace

ZevaDbAppWindow::ZevaDbAppWindow() : ZevaDbModuleApp(zw::kModuleName, zw::moduleInstance(), zw::extensionModule()) {}

ZevaDbAppWindow::~ZevaDbAppWindow() {
    // The service is ours whatever happened to the settings class meanwhile.
    delete mService;
    mService = nullptr;
}

KvRx::AppRetCode ZevaDbAppWindow::initApp() {
    registerDbModule();
    // The classes exist before the service is attached, whichever order the dispatcher used
    // (both registrations are idempotent).
    ZevaIfWindow::rxInit();
    ZevaDbVarsWindow::rxInit();
    // A service that cannot be made ends the start with the allocation's exception, as in the
    // other modules' starts: a null service is never attached.
    if (mService == nullptr) mService = new ZevaIfWindowImp;
    attachService(ZevaDbVarsWindow::desc(), ZevaIfWindow::desc(), mService);
    return QelAppMox::initApp();
}

KvRx::AppRetCode ZevaDbAppWindow::exitApp() {
    detachService(ZevaDbVarsWindow::desc(), ZevaIfWindow::desc(), mService);
    delete mService;
    mService = nullptr;
    return QelAppMox::exitApp();
}

void ZevaDbAppWindow::getRequiredModules(QelRmCStringArray& modules) {
    for (const wchar_t* name : {L"QelBase80", L"QelBaseEx80", L"QelArchBase80", L"QelSchedule80", L"ZevaBaseDb",
                                L"ZevaPrioritiesDb", L"ZevaPlanesDb"})
        modules.Add(name);
}

void ZevaDbAppWindow::registerClasses() {
    QelAppMox::registerClasses();
    zeva::registerClassRows(kClasses);
    ZevaIfWindow::rxInit();
    kvrxBuildClassHierarchy();
}

void ZevaDbAppWindow::unRegisterModuleClasses() {
    if (KvRxClass* service = ZevaIfWindow::desc()) deleteKvRxClass(service);
    zeva::unregisterClassRows(kClasses);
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
