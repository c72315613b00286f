/// \file The application object: construction, start-up with the geometry library, class and
/// service registration, the per-drawing settings and shutdown.
#include "ZevaBaseDb/ZevaDbRx.h"
#include "ZevaBaseDb/ZevaDbSettingsSupport.h"
#include "ZevaShadowDb/ZevaDbAppShadow.h"

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfShadow.h"
#include "ZevaShadowDb/ZevaDbShadowStyle.h"
#include "ZevaShadowDb/ZevaDbVarsShadow.h"
#include "ZevaShadowDb/ZevaDictShadowStyle.h"
#include "ZevaShadowDb/ZevaIfShadowImp.h"
#include "ZevaShadowDb/ZevaShadowMathLibrary.h"
#include "core/ZevaShadowDbModule.h"
#include "kvrx/KorvAppInfo.h"
#include "kvrx/KvRxDictionary.h"

ZEVA_DEFINE_RX(ZevaDbAppShadow, zs::registerNoCtor(L"ZevaDbAppShadow", L"QelAppMox"))

namespace {

// Styles of the earlier product load as current shadow styles.
const zeva::LegacyClassRow kLegacyRows[] = {
    {L"DbShadowStyle", L"QelDbDictRecord", true, &ZevaDbShadowStyle::pseudoConstructor},
};

// The class objects the table found, one per row (see LegacyClassTable).
KvRxClass* gLegacyClassCache[std::size(kLegacyRows)] = {};

zeva::LegacyClassTable& legacyTable() {
    static zeva::LegacyClassTable table(L"KEMU_Jn", kLegacyRows, gLegacyClassCache);
    return table;
}

// The module's classes in registration order; the service class follows them. They are
// removed children before parents, in the order zeva::classRemovalOrder derives from the table.
const zeva::ClassRow kClasses[] = {
    ZEVA_CLASS_ROW(ZevaDbVarsShadow),
    ZEVA_CLASS_ROW(ZevaDbShadowStyle),
    ZEVA_CLASS_ROW(ZevaDictShadowStyle),
};

} // namespace

ZevaDbAppShadow::ZevaDbAppShadow() : ZevaDbModuleApp(zs::kModuleName, zs::moduleInstance(), zs::extensionModule()) {}

ZevaDbAppShadow::~ZevaDbAppShadow() {
    delete mService;
    mService = nullptr;
}

KvRx::AppRetCode ZevaDbAppShadow::initApp() {
    registerDbModule();
    // The classes exist before the service is attached, whichever order the dispatcher used.
    ZevaIfShadow::rxInit();
    ZevaDbVarsShadow::rxInit(nullptr);
    if (mService == nullptr) mService = new ZevaIfShadowImp;
    attachService(ZevaDbVarsShadow::desc(), ZevaIfShadow::desc(), mService);
    zs::loadShadowMath(appFolder());
    return QelAppMox::initApp();
}

KvRx::AppRetCode ZevaDbAppShadow::exitApp() {
    detachService(ZevaDbVarsShadow::desc(), ZevaIfShadow::desc(), mService);
    delete mService;
    mService = nullptr;
    zs::freeShadowMath();
    return QelAppMox::exitApp();
}

KvRx::AppRetCode ZevaDbAppShadow::initDwg() {
    if (ZevaDbVarsShadow* vars = ZevaDbVarsShadow::get(KvDb::kForRead)) vars->close();
    ZevaDbVarsShadow::migrateFromOldVars(zs::workingDrawing());
    return QelAppMox::initDwg();
}

KvRx::AppRetCode ZevaDbAppShadow::exitDwg() {
    // A drawing that goes is forgotten, so that a new drawing at the same address is migrated again.
    if (ZevaDbVarsShadow::lastMigratedSerial() == zeva::serialOf(zs::workingDrawing()))
        ZevaDbVarsShadow::migrateVars(nullptr);
    return QelAppMox::exitDwg();
}

KvRx::AppRetCode ZevaDbAppShadow::saveDwg() {
    zeva::stampBuild<ZevaDbVarsShadow>(zs::workingDrawing());
    return QelAppMox::saveDwg();
}

void ZevaDbAppShadow::getRequiredModules(QelRmCStringArray& modules) {
    for (const wchar_t* name : {L"QelBase80", L"QelBaseEx80", L"QelArchBase80", L"QelSchedule80", L"ZevaBaseDb",
                                L"ZevaPrioritiesDb", L"ZevaPlanesDb"})
        modules.Add(name);
}

void ZevaDbAppShadow::registerClasses() {
    QelAppMox::registerClasses();
    zeva::registerClassRows(kClasses);
    ZevaIfShadow::rxInit();
    legacyTable().registerAll();
    kvrxBuildClassHierarchy();
}

void ZevaDbAppShadow::unRegisterModuleClasses() {
    legacyTable().unRegisterAll();
    if (KvRxClass* service = ZevaIfShadow::desc()) deleteKvRxClass(service);
    zeva::unregisterClassRows(kClasses);
}
