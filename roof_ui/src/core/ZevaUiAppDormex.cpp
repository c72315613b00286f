/// \file The roof plug-in's application object: start, stop, per drawing and
/// what it registers.
#include "ZevaRoofUi/ZevaUiAppDormex.h"

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaBaseUi/ZevaUiApp.h"
#include "ZevaBaseUi/ZevaUiAppBase.h"
#include "ZevaRoofDb/ZevaDbVarsRoof.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include "ZevaRoofUi/JnUiOPMRidgeHeight.h"
#include "ZevaRoofUi/QzUiDormexReactor.h"
#include "ZevaRoofUi/ZevaUiRwGrips.h"
#include "ZevaRoofUiModule.h"
#include "kvcore/KvEdSysVars.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxDynamicLinker.h"
#include "qelbase/QelDynamicPropertyRegistry.h"

KV_DEFINE_MEMBERS(ZevaUiAppDormex, QelAppPvx)

namespace {
const wchar_t* const kRoofUiModuleName = L"ZevaRoofUi";
// The palette property extends the host roof class, named as the palette knows it.
const wchar_t* const kRoofClassName = L"QelDbRoof";
constexpr long kRidgeHeightFlags = 5;

JnUiOPMRidgeHeight* gRidgeHeight = nullptr;

// The surface variables are 16-bit: the current value is read for its type, then overwritten.
void setSurftab(const wchar_t* name, short value) {
    resbuf rb = {};
    (void)kvedGetVar(name, &rb);
    rb.restype = RTSHORT;
    rb.resval.rint = value;
    (void)kvedSetVar(name, &rb);
}

short surftabOrDefault(long value, short fallback) {
    return value >= 2 && value <= 32767 ? static_cast<short>(value) : fallback;
}
} // namespace

void zeva::roofui::surftabsFromSettings(short& surftab1, short& surftab2) {
    long path = 18;
    long profile = 24;
    QzUiUtils::initSurftabsFromReg(path, profile);
    surftab1 = surftabOrDefault(path, 18);
    surftab2 = surftabOrDefault(profile, 24);
}

void zeva::roofui::setSurftabs(short surftab1, short surftab2) {
    setSurftab(L"surftab1", surftab1);
    setSurftab(L"surftab2", surftab2);
}

// The language object of the base is a temporary: the base keeps only its tag.
ZevaUiAppDormex::ZevaUiAppDormex()
    : QelAppPvx(kRoofUiModuleName, zevaRoofUiInstance(), zeva::roofui::extensionModule(), QelLanguage(L"de-DE").tag(),
                nullptr) {}

ZevaUiAppDormex::~ZevaUiAppDormex() = default;

KvRx::AppRetCode ZevaUiAppDormex::initApp() {
    if (KvRxDynamicLinker* linker = KvRxDynamicLinker::cast(kvrxSysRegistry()->at(L"DynamicLinker")))
        linker->registerModule(appPacket());
    ZevaDbApp::registerAppLoader(
        zevaRoofUiInstance(), kRoofUiModuleName,
        static_cast<KorvApp::LoadReasons>(KorvApp::kOnKorvexStartup | KorvApp::kOnCommandInvocation));
    ZevaUiApp::addUiApplicationInstance(this, CString(kRoofUiModuleName));

    CString helpFile = ZevaDbApp::helpPath();
    helpFile += QzUiUtils::getHelpFileNameRoof().GetString();
    setHelpFile(helpFile.GetString(), helpFile.GetString());

    if (QelDynamicPropertyRegistry* registry = QelDynamicPropertyRegistry::get(true)) {
        if (gRidgeHeight == nullptr) gRidgeHeight = new JnUiOPMRidgeHeight();
        if (!registry->addProperty(kRoofClassName, gRidgeHeight, kRidgeHeightFlags)) {
            gRidgeHeight->Release();
            gRidgeHeight = nullptr;
        }
    }

    mpReactor = new QzUiDormexReactor();
    ZevaUiApp::registerEditorReactor(mpReactor);
    return QelAppPvx::initApp();
}

KvRx::AppRetCode ZevaUiAppDormex::exitApp() {
    // The hub would otherwise go on calling the reactor deleted here.
    if (mpReactor != nullptr) {
        ZevaUiApp::unregisterEditorReactor(mpReactor);
        delete mpReactor;
        mpReactor = nullptr;
    }
    if (QelDynamicPropertyRegistry* registry = QelDynamicPropertyRegistry::get(false))
        (void)registry->removeProperty(kRoofClassName, JnUiOPMRidgeHeight::kDispId);
    if (gRidgeHeight != nullptr) gRidgeHeight->Release();
    gRidgeHeight = nullptr;
    ZevaUiApp::removeUiApplicationInstance(this);
    return QelAppPvx::exitApp();
}

KvRx::AppRetCode ZevaUiAppDormex::initDwg() {
    if (!ZevaDbVarsRoof::getIsAProxy()) {
        if (ZevaIfDormex* service = queryIfDormex()) {
            service->setBodyCacheDisabled(false);
            service->clearBodyCaches();
        }
        short surftab1 = 18;
        short surftab2 = 24;
        zeva::roofui::surftabsFromSettings(surftab1, surftab2);
        setSurftab(L"surftab1", surftab1);
        setSurftab(L"surftab2", surftab2);
    }
    return QelAppPvx::initDwg();
}

KvRx::AppRetCode ZevaUiAppDormex::exitDwg() {
    if (!ZevaDbVarsRoof::getIsAProxy())
        if (ZevaIfDormex* service = queryIfDormex()) service->clearBodyCaches();
    return QelAppPvx::exitDwg();
}

void ZevaUiAppDormex::getRegistryInfo(QelRmCString& group, KorvApp::LoadReasons& reasons) {
    group = L"Trelvo Extensions";
    reasons = static_cast<KorvApp::LoadReasons>(KorvApp::kOnKorvexStartup | KorvApp::kOnCommandInvocation |
                                                KorvApp::kOnLoadRequest);
}

void ZevaUiAppDormex::getRequiredModules(QelRmCStringArray& names) {
    QelAppPvx::getRequiredModules(names);
    ZevaUiAppBase::addFrameworkModules(names);
    for (const wchar_t* name : {L"ZevaRoofDb", L"ZevaBaseUi", L"ZevaPrioritiesUi", L"ZevaPlanesUi"}) names.Add(name);
}

void ZevaUiAppDormex::registerClasses() {
    QelAppPvx::registerClasses();
    (void)QelGripFactoryRegistry::get(true); // makes "QelGrip" known as the parent
    ZevaUiRwGripLocation::rxInit();
    ZevaUiRwGripTrigger::rxInit();
    ZevaUiRwGripStrechWidth::rxInit();
    ZevaUiRwGripStrechHeight::rxInit();
    kvrxBuildClassHierarchy();
}

void ZevaUiAppDormex::unRegisterClasses() {
    ZevaUiRwGripLocation::rxUninit();
    ZevaUiRwGripTrigger::rxUninit();
    ZevaUiRwGripStrechWidth::rxUninit();
    ZevaUiRwGripStrechHeight::rxUninit();
    QelAppPvx::unRegisterClasses();
}

Korv::ErrorStatus ZevaUiAppDormex::registerServices() {
    if (QelGripFactoryRegistry* grips = QelGripFactoryRegistry::get(true)) {
        const Korv::ErrorStatus es = grips->registerFactory(new JnUiRwGripFactory());
        if (es != Korv::eOk) return es;
    }
    return QelAppPvx::registerServices();
}

void ZevaUiAppDormex::unRegisterServices() {
    if (QelGripFactoryRegistry* grips = QelGripFactoryRegistry::get(false))
        (void)grips->removeFactories(kRoofUiModuleName);
    QelAppPvx::unRegisterServices();
}

Korv::ErrorStatus ZevaUiAppDormex::createCmdObject() { return registerCmdObject(new JnUiCmdDormex()); }
