/// \file The window plug-in's application object: start, stop and what it registers.
#include "ZevaWindowUi/ZevaUiAppWindow.h"

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaBaseUi/ZevaUiApp.h"
#include "ZevaBaseUi/ZevaUiAppBase.h"
#include "ZevaWindowUi/JnUiCmdWindow.h"
#include "ZevaWindowUiModule.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxDynamicLinker.h"

KV_DEFINE_MEMBERS(ZevaUiAppWindow, QelAppPvx)

namespace {
const wchar_t* const kWindowModuleName = L"ZevaWindowUi";
} // namespace

// The language object of the base is a temporary: the base keeps only its tag.
ZevaUiAppWindow::ZevaUiAppWindow()
    : QelAppPvx(kWindowModuleName, zevaWindowUiInstance(), zeva::window::extensionModule(), QelLanguage(L"de-DE").tag(),
                nullptr) {}

ZevaUiAppWindow::~ZevaUiAppWindow() = default;

KvRx::AppRetCode ZevaUiAppWindow::initApp() {
    if (KvRxDynamicLinker* linker = KvRxDynamicLinker::cast(kvrxSysRegistry()->at(L"DynamicLinker")))
        linker->registerModule(appPacket());
    ZevaDbApp::registerAppLoader(
        zevaWindowUiInstance(), kWindowModuleName,
        static_cast<KorvApp::LoadReasons>(KorvApp::kOnKorvexStartup | KorvApp::kOnCommandInvocation));
    ZevaUiApp::addUiApplicationInstance(this, CString(kWindowModuleName));

    CString helpFile = ZevaDbApp::helpPath();
    helpFile += QzUiUtils::getHelpFileNameUtilities().GetString();
    setHelpFile(helpFile.GetString(), helpFile.GetString());
    return QelAppPvx::initApp();
}

KvRx::AppRetCode ZevaUiAppWindow::exitApp() {
    ZevaUiApp::removeUiApplicationInstance(this);
    return QelAppPvx::exitApp();
}

KvRx::AppRetCode ZevaUiAppWindow::initDwg() { return QelAppPvx::initDwg(); }

KvRx::AppRetCode ZevaUiAppWindow::exitDwg() { return QelAppPvx::exitDwg(); }

void ZevaUiAppWindow::getRegistryInfo(QelRmCString& group, KorvApp::LoadReasons& reasons) {
    group = L"Trelvo Extensions";
    reasons = static_cast<KorvApp::LoadReasons>(KorvApp::kOnKorvexStartup | KorvApp::kOnCommandInvocation |
                                                KorvApp::kOnLoadRequest);
}

void ZevaUiAppWindow::getRequiredModules(QelRmCStringArray& names) {
    ZevaUiAppBase::addFrameworkModules(names);
    for (const wchar_t* name : {L"ZevaWindowDb", L"ZevaBaseUi", L"ZevaPrioritiesUi", L"ZevaPlanesUi"}) names.Add(name);
}

Korv::ErrorStatus ZevaUiAppWindow::registerServices() { return QelAppPvx::registerServices(); }

void ZevaUiAppWindow::unRegisterServices() { QelAppPvx::unRegisterServices(); }

Korv::ErrorStatus ZevaUiAppWindow::createCmdObject() { return registerCmdObject(new JnUiCmdWindow()); }

ZevaIfDormex* zeva::window::getRoofService() { return ::queryIfDormex(); }
