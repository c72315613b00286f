/// \file The priorities plug-in's application object: start and stop.
#include "ZevaPrioritiesUi/ZevaUiAppPriorities.h"

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzProgressBar.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaBaseUi/ZevaUiApp.h"
#include "ZevaBaseUi/ZevaUiAppBase.h"
#include "ZevaPrioritiesDb/ZevaDbEngines.h"
#include "ZevaPrioritiesUi/JnUiCmdPriorities.h"
#include "ZevaPrioritiesUi/JnUiOPMPriorities.h"
#include "ZevaPrioritiesUi/JnUiPrioritiesManagers.h"
#include "ZevaPrioritiesUi/QzUiPrioritiesReactor.h"
#include "ZevaPrioritiesUiModule.h"
#include "kvcore/KvEdMessageFilter.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxDynamicLinker.h"
#include "qelbase/QelRmCString.h"

KV_DEFINE_MEMBERS(ZevaUiAppPriorities, QelAppPvx)

namespace {
const wchar_t* const kPrioritiesUiModuleName = L"ZevaPrioritiesUi";
} // namespace

CString zeva::priorities::text(unsigned id) {
    QelRmCString s;
    s.loadString(kPrioritiesUiModuleName, id);
    return CString(s.GetString());
}

// The language object of the base is a temporary: the base keeps only its tag.
ZevaUiAppPriorities::ZevaUiAppPriorities()
    : QelAppPvx(kPrioritiesUiModuleName, zevaPrioritiesUiInstance(), zeva::priorities::extensionModule(),
                QelLanguage(L"de-DE").tag(), nullptr) {}

ZevaUiAppPriorities::~ZevaUiAppPriorities() = default;

KvRx::AppRetCode ZevaUiAppPriorities::initApp() {
    if (KvRxDynamicLinker* linker = KvRxDynamicLinker::cast(kvrxSysRegistry()->at(L"DynamicLinker")))
        linker->registerModule(appPacket());
    ZevaDbApp::registerAppLoader(
        zevaPrioritiesUiInstance(), kPrioritiesUiModuleName,
        static_cast<KorvApp::LoadReasons>(KorvApp::kOnKorvexStartup | KorvApp::kOnCommandInvocation));
    ZevaUiApp::addUiApplicationInstance(this, CString(kPrioritiesUiModuleName));

    CString helpFile = ZevaDbApp::helpPath();
    helpFile += QzUiUtils::getHelpFileNameBase().GetString();
    setHelpFile(helpFile.GetString(), helpFile.GetString());

    mpDtlComp = new JnUiDtlCompManagerImp();
    ZevaUiApp::setDtlCompManager(mpDtlComp);
    mpRcp = new JnUiRcpManagerImp();
    ZevaUiApp::setRcpManager(mpRcp);

    zeva::priorities::setSlabJustificationState(3);
    (void)kvedRegisterFilterWinMsg(&zeva::priorities::filterKeyMessage);
    zeva::priorities::registerPaletteEntries();

    mpProgress = new QzProgressBar();
    ZevaDbRelManager::registerProgressMeter(mpProgress);

    mpReactor = new QzUiPrioritiesReactor();
    ZevaUiApp::registerEditorReactor(mpReactor);

    // While the plug-in is loaded its reactor does the engines' work at the end of commands.
    ZevaDbRelManager::stopTimer();
    ZevaDbElevManager::stopTimer();
    return QelAppPvx::initApp();
}

KvRx::AppRetCode ZevaUiAppPriorities::exitApp() {
    QzProgressMeter* meter = ZevaDbRelManager::unregisterProgressMeter();
    // Only our own meter is ours to delete; another module may have registered its own since.
    if (meter != nullptr && meter != mpProgress) ZevaDbRelManager::registerProgressMeter(meter);
    delete mpProgress;
    mpProgress = nullptr;

    // The hub would otherwise go on calling the reactor deleted here.
    if (mpReactor != nullptr) {
        ZevaUiApp::unregisterEditorReactor(mpReactor);
        delete mpReactor;
        mpReactor = nullptr;
    }
    ZevaDbRelManager::startTimer();
    ZevaDbElevManager::startTimer();

    zeva::priorities::removePaletteEntries();
    (void)kvedRemoveFilterWinMsg(&zeva::priorities::filterKeyMessage);

    // The managers have one owner, this plug-in: the slots are emptied before they go, so no
    // borrower reaches them afterwards.
    if (ZevaUiApp::getDtlCompManager() == mpDtlComp) ZevaUiApp::setDtlCompManager(nullptr);
    if (ZevaUiApp::getRcpManager() == mpRcp) ZevaUiApp::setRcpManager(nullptr);
    delete mpDtlComp;
    mpDtlComp = nullptr;
    delete mpRcp;
    mpRcp = nullptr;

    ZevaUiApp::removeUiApplicationInstance(this);
    return QelAppPvx::exitApp();
}

KvRx::AppRetCode ZevaUiAppPriorities::initDwg() { return QelAppPvx::initDwg(); }

KvRx::AppRetCode ZevaUiAppPriorities::exitDwg() { return QelAppPvx::exitDwg(); }

void ZevaUiAppPriorities::getRegistryInfo(QelRmCString& group, KorvApp::LoadReasons& reasons) {
    group = L"Trelvo Extensions";
    reasons = static_cast<KorvApp::LoadReasons>(KorvApp::kOnKorvexStartup | KorvApp::kOnCommandInvocation |
                                                KorvApp::kOnLoadRequest);
}

void ZevaUiAppPriorities::getRequiredModules(QelRmCStringArray& names) {
    ZevaUiAppBase::addFrameworkModules(names);
    for (const wchar_t* name : {L"ZevaPrioritiesDb", L"ZevaBaseUi"}) names.Add(name);
}

// The framework's registration includes the architecture framework's for the application.
Korv::ErrorStatus ZevaUiAppPriorities::registerServices() { return QelAppPvx::registerServices(); }

void ZevaUiAppPriorities::unRegisterServices() { QelAppPvx::unRegisterServices(); }

Korv::ErrorStatus ZevaUiAppPriorities::createCmdObject() { return registerCmdObject(new JnUiCmdPriorities()); }
