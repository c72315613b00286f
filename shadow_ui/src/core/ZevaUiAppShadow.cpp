/// \file The shadow plug-in's application object: start, stop and what it registers, and its
/// resource texts and messages.
#include "ZevaShadowUi/ZevaUiAppShadow.h"

#include "ZevaShadowUi/JnUiCmdShadow.h"

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaBaseUi/ZevaUiApp.h"
#include "ZevaBaseUi/ZevaUiAppBase.h"
#include "core/ZevaShadowUiModule.h"
#include "kvcore/KvEdFrame.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxDynamicLinker.h"
#include "kvwin/user.h"
#include "mfcx/CWnd.h"
#include "qelbase/QelResMgr.h"

KV_DEFINE_MEMBERS(ZevaUiAppShadow, QelAppPvx)

using zeva::shadowui::kModuleName;

CString zeva::shadowui::text(unsigned id) {
    std::wstring text;
    QelResMgr::loadString(kModuleName, id, text);
    return CString(text.c_str());
}

int zeva::shadowui::messageBox(unsigned id, unsigned type, HWND owner) {
    if (owner == nullptr) {
        CWnd* frame = kvedGetKorvFrame();
        owner = frame != nullptr ? frame->GetSafeHwnd() : nullptr;
    }
    return ::MessageBoxW(owner, text(id).GetString(), L"Korvex", type);
}

// The language object of the base is a temporary: the base keeps only its tag.
ZevaUiAppShadow::ZevaUiAppShadow()
    : QelAppPvx(kModuleName, zevaShadowUiInstance(), zeva::shadowui::extensionModule(), QelLanguage(L"de-DE").tag(),
                nullptr) {}
ZevaUiAppShadow::~ZevaUiAppShadow() = default;

KvRx::AppRetCode ZevaUiAppShadow::initApp() {
    if (KvRxDynamicLinker* linker = KvRxDynamicLinker::cast(kvrxSysRegistry()->at(L"DynamicLinker")))
        linker->registerModule(appPacket());
    ZevaDbApp::registerAppLoader(
        zevaShadowUiInstance(), kModuleName,
        static_cast<KorvApp::LoadReasons>(KorvApp::kOnKorvexStartup | KorvApp::kOnCommandInvocation));
    ZevaUiApp::addUiApplicationInstance(this, CString(kModuleName));
    CString helpFile = ZevaDbApp::helpPath();
    helpFile += QzUiUtils::getHelpFileNameUtilities().GetString();
    setHelpFile(helpFile.GetString(), helpFile.GetString());
    return QelAppPvx::initApp();
}

KvRx::AppRetCode ZevaUiAppShadow::exitApp() {
    ZevaUiApp::removeUiApplicationInstance(this);
    return QelAppPvx::exitApp();
}

KvRx::AppRetCode ZevaUiAppShadow::initDwg() { return QelAppPvx::initDwg(); }

KvRx::AppRetCode ZevaUiAppShadow::exitDwg() { return QelAppPvx::exitDwg(); }

void ZevaUiAppShadow::getRegistryInfo(QelRmCString& group, KorvApp::LoadReasons& reasons) {
    group = L"Trelvo Extensions";
    reasons = static_cast<KorvApp::LoadReasons>(KorvApp::kOnKorvexStartup | KorvApp::kOnCommandInvocation |
                                                KorvApp::kOnLoadRequest);
}

void ZevaUiAppShadow::getRequiredModules(QelRmCStringArray& names) {
    ZevaUiAppBase::addFrameworkModules(names);
    for (const wchar_t* name : {L"ZevaShadowDb", L"ZevaBaseUi", L"ZevaPrioritiesUi", L"ZevaPlanesUi"}) names.Add(name);
}

Korv::ErrorStatus ZevaUiAppShadow::registerServices() { return QelAppPvx::registerServices(); }
void ZevaUiAppShadow::unRegisterServices() { QelAppPvx::unRegisterServices(); }

Korv::ErrorStatus ZevaUiAppShadow::createCmdObject() { return registerCmdObject(new JnUiCmdShadow()); }
