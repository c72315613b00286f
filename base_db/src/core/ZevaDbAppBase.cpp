/// \file The framework module's application object: start-up, per-drawing work
/// and the table of class-defining modules.
#include "ZevaBaseDb/ZevaDbAppBase.h"
#include "ZevaBaseDb/ZevaDbGDIStream.h"
#include "ZevaBaseDb/ZevaDbReactor.h"

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDbModule.h"
#include "kvbase/transcript.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbRx.h"
#include "kvrx/KorvAppInfo.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxDynamicLinker.h"
#include "kvwin/modules.h"
#include "kvwin/registry.h"
#include "qelbase/QelResMgr.h"
#include "../storage/ZevaDbStorageDwg.h"

KV_DEFINE_MEMBERS(ZevaDbAppBase, QelAppMox)

namespace {

struct ClassGroup {
    const wchar_t* module;
    std::initializer_list<const wchar_t*> classes;
};

// Which module defines which class of the system, so that the host can load
// the right module when a drawing holds an object of that class.
const ClassGroup kClassDefiningModules[] = {
    {L"ZevaUtilDb", {L"ZevaDbDetailMarker", L"ZevaDbMText", L"ZevaDbSymLine", L"ZevaDbSymLineStyle"}},
    {L"ZevaGaebExportDb", {L"ZevaDbExtMaterialStyle", L"ZevaDbExtMatSelection"}},
    {L"ZevaPlanesDb", {L"ZevaDbPlanesManager"}},
    {L"ZevaPrioritiesDb",
     {L"ZevaDbRelManager", L"ZevaDbDispRepDoorPlan", L"ZevaDbDispRepMassElemModel", L"ZevaDbDispRepMassElemPlan",
      L"ZevaDbDispRepMemberModel", L"ZevaDbDispRepMemberPlan", L"ZevaDbDispRepOpening", L"ZevaDbDispRepRoofModel",
      L"ZevaDbDispRepRoofPlan", L"ZevaDbDispRepRoofSlabModel", L"ZevaDbDispRepRoofSlabPlan", L"ZevaDbDispRepSlabModel",
      L"ZevaDbDispRepSlabPlan", L"ZevaDbDispRepWallModel", L"ZevaDbDispRepWallPlan", L"ZevaDbDispRepWindowAssemblyPlan",
      L"ZevaDbDispRepWindowPlan"}},
    {L"ZevaQuantitiesDb",
     {L"ZevaDbAreaRoom",
      L"ZevaDbRoomGroup",
      L"ZevaDbFloorArea",
      L"ZevaDbVB",
      L"ZevaDbQuantityId",
      L"ZevaDbAreaRoomStyle",
      L"ZevaDbAreaRoomGroupStyle",
      L"ZevaDbAreaFloorStyle",
      L"ZevaDbDispRepAreaRoom",
      L"ZevaDbDispRepAreaRoomGroup",
      L"ZevaDbDispRepAreaFloor",
      L"ZevaDbDispRepVB",
      L"ZevaDbDispRepQuantityId",
      L"ZevaDbDispRepVolumeRoomModel",
      L"ZevaDbDispRepVolumeRoomPlan",
      L"ZevaDbQntCalculation",
      L"ZevaDbBuildPartsRange",
      L"ZevaDbRoomRange",
      L"ZevaDbSelection",
      L"ZevaDbAreasGroupingManager",
      L"ZevaDbGlobalAreasRecord",
      L"ZevaDbSurfaceIdRecord"}},
    {L"ZevaRoofDb",
     {L"ZevaDbDormer", L"ZevaDbRoofWindow", L"ZevaDbDispRepDormer", L"ZevaDbDispRepRoofWindowModel",
      L"ZevaDbDispRepRoofWindowPlan", L"ZevaDbDispRepRoofWindowSection"}},
    {L"ZevaShadowDb", {L"ZevaDbShadowStyle"}},
    {L"ZevaMigratorDb", {L"ZevaDbVars", L"ZevaDbMessageManager"}},
};

} // namespace

ZevaDbAppBase::ZevaDbAppBase()
    : ZevaDbModuleApp(L"ZevaBaseDb", zevaBaseDbInstance(), zeva::baseDbExtensionModule(),
                      QelSystemTools::createLanguage(L"de-DE")) {}

ZevaDbAppBase::~ZevaDbAppBase() {
    mDbApplications.RemoveAll();
    mDbModuleNames.RemoveAll();
}

KvRx::AppRetCode ZevaDbAppBase::initApp() {
    registerWithHost();

    QelRmCString banner;
    banner.loadString(L"ZevaBaseDb", 1002);
    kvutPrintf(banner.GetString(), ZevaDbApp::get_QZ_VERSION(), ZevaDbApp::get_QZ_BUILD_NUMBER());
    if (QelAppSettings* store = settings()) {
        store->writeString(L"General", L"Version", ZevaDbApp::get_QZ_REG_VERSION());
        store->writeString(L"General", L"Build", ZevaDbApp::get_QZ_BUILD_NUMBER());
    }

    // The migrator converts settings of earlier releases; whether it loads is not
    // tested here, its users find it by name or go on without it.
    CString migrator = L"ZevaMigratorDb";
    migrator += L".mox";
    if (GetModuleHandleW(migrator.GetString()) == nullptr) {
        if (KvRxDynamicLinker* linker = KvRxDynamicLinker::cast(kvrxSysRegistry()->at(L"DynamicLinker")))
            linker->loadModule(migrator.GetString(), false, false);
    }

    writeClassDefiningModules();
    return QelAppMox::initApp();
}

KvRx::AppRetCode ZevaDbAppBase::exitApp() { return QelAppMox::exitApp(); }

KvRx::AppRetCode ZevaDbAppBase::initDwg() {
    // ---- per-drawing set-up of the drawing database ----
    // For a drawing that is not a future drawing (ZevaDbApp::isFutureDrawing of
    // the working drawing) the extended-data application name is registered
    // (QzDbUtils::registerQZApp) and the summary stamp added here. A future
    // drawing only gets the base operation below.
    zeva::storageInitDwg();
    // ---- end of per-drawing set-up ----
    return QelAppMox::initDwg();
}

KvRx::AppRetCode ZevaDbAppBase::exitDwg() { return QelAppMox::exitDwg(); }

void ZevaDbAppBase::getRequiredModules(QelRmCStringArray& names) {
    names.Add(L"QelBase80");
    names.Add(L"QelBaseEx80");
    names.Add(L"QelArchBase80");
    names.Add(L"QelSchedule80");
}

void ZevaDbAppBase::registerClasses() {
    QelAppMox::registerClasses();
    // ---- run-time classes of this module ----
    ZevaDbGDIStream::rxInit();
    ZevaDbReactor::rxInit();
    // ---- end of run-time classes ----
    kvrxBuildClassHierarchy();
}

void ZevaDbAppBase::unRegisterModuleClasses() {
    // ---- run-time classes of this module, reverse order ----
    ZevaDbReactor::rxUninit();
    ZevaDbGDIStream::rxUninit();
    // ---- end of run-time classes ----
}

void ZevaDbAppBase::unRegisterServices() {
    unRegisterAppServices();
    QelAppMox::unRegisterServices();
}

void ZevaDbAppBase::writeClassDefiningModules() {
    CString keyPath = QzRegistry_::get_key_QZ_KORVEX_VERSION_PATH();
    keyPath += L"\\RedirectedAppnames";
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath.GetString(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
    HKEY sub = nullptr;
    if (RegOpenKeyExW(key, L"ZevaBaseDb", 0, KEY_ALL_ACCESS, &sub) != ERROR_SUCCESS &&
        RegCreateKeyExW(key, L"ZevaBaseDb", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &sub,
                        nullptr) != ERROR_SUCCESS) {
        RegCloseKey(key);
        return;
    }
    for (const ClassGroup& group : kClassDefiningModules) {
        for (const wchar_t* cls : group.classes) {
            // An existing value stays, whatever module it names: an administrator may have changed it.
            if (RegQueryValueExW(sub, cls, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) continue;
            DWORD bytes = static_cast<DWORD>((std::wcslen(group.module) + 1) * sizeof(wchar_t));
            RegSetValueExW(sub, cls, 0, REG_SZ, reinterpret_cast<const BYTE*>(group.module), bytes);
        }
    }
    RegCloseKey(sub);
    RegCloseKey(key);
}
