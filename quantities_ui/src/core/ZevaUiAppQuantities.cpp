/// \file The quantities plug-in's application object: start, stop, per drawing
/// and what it registers.
#include "ZevaQuantitiesUi/ZevaUiAppQuantities.h"
#include "ZevaQuantitiesUi/ZevaUiOpenGLStream.h"

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaBaseUi/ZevaUiApp.h"
#include "ZevaBaseUi/ZevaUiAppBase.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "ZevaQuantitiesUi/QzUiQuantitiesReactor.h"
#include "ZevaQuantitiesUiModule.h"
#include "kvcore/KvEdSysVars.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxDynamicLinker.h"

KV_DEFINE_MEMBERS(ZevaUiAppQuantities, QelAppPvx)

namespace {
const wchar_t* const kQuantitiesModuleName = L"ZevaQuantitiesUi";

JnDbQntCalculationManagerImp* calculationManagerImp() {
    return dynamic_cast<JnDbQntCalculationManagerImp*>(&JnDbQntCalculationManager::instance());
}
} // namespace

// The language object of the base is a temporary: the base keeps only its tag.
ZevaUiAppQuantities::ZevaUiAppQuantities()
    : QelAppPvx(kQuantitiesModuleName, zevaQuantitiesUiInstance(), zeva::quantities::extensionModule(),
                QelLanguage(L"de-DE").tag(), nullptr) {}

ZevaUiAppQuantities::~ZevaUiAppQuantities() {
    // A plug-in detached without exitApp must not leave its meter with the calculation manager.
    JnDbQntCalculationManager& manager = JnDbQntCalculationManager::instance();
    if (manager.progressMeter() == &mProgressBar) manager.setProgressMeter(nullptr);
}

KvRx::AppRetCode ZevaUiAppQuantities::initApp() {
    if (KvRxDynamicLinker* linker = KvRxDynamicLinker::cast(kvrxSysRegistry()->at(L"DynamicLinker")))
        linker->registerModule(appPacket());
    ZevaDbApp::registerAppLoader(
        zevaQuantitiesUiInstance(), kQuantitiesModuleName,
        static_cast<KorvApp::LoadReasons>(KorvApp::kOnKorvexStartup | KorvApp::kOnCommandInvocation));
    ZevaUiApp::addUiApplicationInstance(this, CString(kQuantitiesModuleName));

    CString helpFile = ZevaDbApp::helpPath();
    helpFile += QzUiUtils::getHelpFileNameAreasQuantitiesGaeb().GetString();
    setHelpFile(helpFile.GetString(), helpFile.GetString());

    mpReactor = new QzUiQuantitiesReactor();
    ZevaUiApp::registerDocumentReactor(mpReactor);
    ZevaUiApp::registerEditorReactor(mpReactor);

    JnDbQntCalculationManager::instance().setProgressMeter(&mProgressBar);
    return QelAppPvx::initApp();
}

KvRx::AppRetCode ZevaUiAppQuantities::exitApp() {
    // The hub would otherwise go on calling the reactor deleted here.
    if (mpReactor != nullptr) {
        ZevaUiApp::unregisterEditorReactor(mpReactor);
        ZevaUiApp::unregisterDocumentReactor(mpReactor);
        delete mpReactor;
        mpReactor = nullptr;
    }
    JnDbQntCalculationManager::instance().setProgressMeter(nullptr);
    // The detail-component manager stays the framework's: the calculation
    // manager only lets go of it, so a second load finds it alive.
    if (JnDbQntCalculationManagerImp* imp = calculationManagerImp()) imp->adoptHelperObject(nullptr);
    ZevaUiApp::removeUiApplicationInstance(this);
    return QelAppPvx::exitApp();
}

KvRx::AppRetCode ZevaUiAppQuantities::initDwg() {
    if (!ZevaDbVarsAreasQuantities::getIsAProxy()) {
        resbuf rb = {};
        if (kvedGetVar(L"DWGNAME", &rb) == RTNORM && rb.restype == RTSTR && rb.resval.rstring != nullptr) {
            JnDbAreaStoryManager::instance().setDwgName(rb.resval.rstring);
            kvutDelString(rb.resval.rstring);
        }
        if (JnDbQntCalculationManagerImp* imp = calculationManagerImp())
            if (ZevaUiApp::getDtlCompManager() != nullptr) imp->adoptHelperObject(ZevaUiApp::getDtlCompManager());
    }
    return QelAppPvx::initDwg();
}

KvRx::AppRetCode ZevaUiAppQuantities::exitDwg() { return QelAppPvx::exitDwg(); }

void ZevaUiAppQuantities::getRegistryInfo(QelRmCString& group, KorvApp::LoadReasons& reasons) {
    group = L"Trelvo Extensions";
    reasons = static_cast<KorvApp::LoadReasons>(KorvApp::kOnKorvexStartup | KorvApp::kOnCommandInvocation |
                                                KorvApp::kOnLoadRequest);
}

void ZevaUiAppQuantities::getRequiredModules(QelRmCStringArray& names) {
    QelAppPvx::getRequiredModules(names);
    ZevaUiAppBase::addFrameworkModules(names);
    for (const wchar_t* name : {L"ZevaQuantitiesDb", L"ZevaBaseUi", L"ZevaPrioritiesUi", L"ZevaPlanesUi"})
        names.Add(name);
}

void ZevaUiAppQuantities::registerClasses() {
    QelAppPvx::registerClasses();
    ZevaUiOpenGLStream::rxInit();
    kvrxBuildClassHierarchy();
}

void ZevaUiAppQuantities::unRegisterClasses() {
    ZevaUiOpenGLStream::rxUninit();
    QelAppPvx::unRegisterClasses();
}

Korv::ErrorStatus ZevaUiAppQuantities::registerServices() { return QelAppPvx::registerServices(); }

void ZevaUiAppQuantities::unRegisterServices() { QelAppPvx::unRegisterServices(); }

Korv::ErrorStatus ZevaUiAppQuantities::createCmdObject() { return registerCmdObject(new JnUiCmdQuantities()); }
