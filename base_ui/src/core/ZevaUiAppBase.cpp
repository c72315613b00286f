/// \file The framework module's application object: start-up, per-drawing set-up
/// of the layer standard, and shut-down.
#include "ZevaBaseUi/ZevaUiAppBase.h"

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/JnUiCmdBase.h"
#include "ZevaBaseUi/JnUiDwgManager.h"
#include "ZevaBaseUi/JnUiReactors.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaBaseUiModule.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdDisplay.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxDynamicLinker.h"
#include "mfcx/module.h"

KV_DEFINE_MEMBERS(ZevaUiAppBase, QelAppPvx)

namespace {

const wchar_t* const kModuleName = L"ZevaBaseUi";

} // namespace

ZevaUiAppBase::ZevaUiAppBase() : QelAppPvx(kModuleName, zevaBaseUiInstance(), zeva::baseUiExtensionModule(), L"de-DE", nullptr) {
    AfxEnableControlContainer();
}

ZevaUiAppBase::~ZevaUiAppBase() {
    mUiApplications.RemoveAll();
    mUiModuleNames.RemoveAll();
}

void ZevaUiAppBase::installDwgManager() {
    if (ZevaDbApp::getDwgManager() != nullptr) return;
    mpOwnDwgManager = new JnUiDwgManager();
    ZevaDbApp::setDwgManager(mpOwnDwgManager);
}

KvRx::AppRetCode ZevaUiAppBase::initApp() {
    if (KvRxDynamicLinker* linker = KvRxDynamicLinker::cast(kvrxSysRegistry()->at(L"DynamicLinker")))
        linker->registerModule(appPacket());

    ZevaDbApp::registerAppLoader(zevaBaseUiInstance(), kModuleName,
                                 static_cast<KorvApp::LoadReasons>(KorvApp::kOnKorvexStartup | KorvApp::kOnCommandInvocation));

    QelRmCString banner;
    banner.loadString(kModuleName, 10102);
    kvutPrintf(banner.GetString(), ZevaDbApp::get_QZ_VERSION(), ZevaDbApp::get_QZ_BUILD_NUMBER());
    if (QelAppSettings* store = settings()) {
        store->writeString(L"General", L"Version", ZevaDbApp::get_QZ_REG_VERSION());
        store->writeString(L"General", L"Build", ZevaDbApp::get_QZ_BUILD_NUMBER());
    }

    installDwgManager();

    if (mpEditorReactor == nullptr) mpEditorReactor = new JnUiEditorReactor();
    if (mpDocMgrReactor == nullptr) mpDocMgrReactor = new JnUiDocMgrReactor();

    CString helpFile = ZevaDbApp::helpPath();
    helpFile += QzUiUtils::getHelpFileNameBase().GetString();
    setHelpFile(helpFile.GetString(), helpFile.GetString());
    kvedSetFunHelp(L"ZevaHelp", helpFile.GetString(), L"", 0);

    return QelAppPvx::initApp();
}

KvRx::AppRetCode ZevaUiAppBase::exitApp() {
    delete mpDocMgrReactor;
    mpDocMgrReactor = nullptr;
    delete mpEditorReactor;
    mpEditorReactor = nullptr;
    // Only the manager this object made is deleted: another one installed in its
    // place belongs to whoever installed it (and the interface cannot delete it).
    if (mpOwnDwgManager != nullptr) {
        if (ZevaDbApp::getDwgManager() == mpOwnDwgManager) ZevaDbApp::setDwgManager(nullptr);
        delete mpOwnDwgManager;
        mpOwnDwgManager = nullptr;
    }
    return QelAppPvx::exitApp();
}

KvRx::AppRetCode ZevaUiAppBase::initDwg() {
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    if (ZevaDbApp::isFutureDrawing(working)) return QelAppPvx::initDwg();
    {
        QzRegistry_ reg(CString(L"General"), KvDb::kForWrite, CString(L"GENERAL"), false);
        // Read with the default and written back, so that all three exist afterwards.
        for (const wchar_t* name : {L"Layer ImportQZStyle", L"Layer ImportQZKeysToDefStyle", L"Layer SetQZStyleCurrent"}) {
            bool value = true;
            reg.getBool(name, value, CString(L"1"));
            reg.setBool(name, value);
        }
        // The catalogue's layer key styles and the drawing's layer standard are not
        // imported yet: that would change every drawing opened while the framework runs.
        installDwgManager();
    }
    return QelAppPvx::initDwg();
}

KvRx::AppRetCode ZevaUiAppBase::exitDwg() { return QelAppPvx::exitDwg(); }

void ZevaUiAppBase::getRegistryInfo(QelRmCString& group, KorvApp::LoadReasons& reasons) {
    QelAppPvx::getRegistryInfo(group, reasons);
    group = L"Trelvo Extensions";
    reasons = static_cast<KorvApp::LoadReasons>(KorvApp::kOnKorvexStartup | KorvApp::kOnCommandInvocation |
                                                KorvApp::kOnLoadRequest);
}

void ZevaUiAppBase::getRequiredModules(QelRmCStringArray& names) {
    QelAppPvx::getRequiredModules(names);
    names.Add(L"ZevaBaseDb");
    names.Add(L"QelBase80");
    names.Add(L"QelCore80");
    if (KvRxService::cast(kvrxServiceDictionary()->at(L"QelGuiBase80")) != nullptr) names.Add(L"QelGuiBase80");
}

void ZevaUiAppBase::registerClasses() { QelAppPvx::registerClasses(); }

void ZevaUiAppBase::unRegisterClasses() { QelAppPvx::unRegisterClasses(); }

// The user-interface level of the framework runs the database level first.
Korv::ErrorStatus ZevaUiAppBase::registerServices() { return QelAppPvx::registerServices(); }

void ZevaUiAppBase::unRegisterServices() { QelAppPvx::unRegisterServices(); }

Korv::ErrorStatus ZevaUiAppBase::createCmdObject() { return registerCmdObject(new JnUiCmdBase()); }
