/// \file The framework module's application object: start-up, per-drawing set-up
/// of the layer standard, and shut-down.
#include "ZevaBaseUi/ZevaUiAppBase.h"

#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseUi/JnUiCmdBase.h"
#include "ZevaBaseUi/JnUiDwgManager.h"
#include "ZevaBaseUi/JnUiReactors.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaBaseUiModule.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdDisplay.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxDynamicLinker.h"
#include "mfcx/module.h"
#include "qelbase/QelDbVarsDwgSetup.h"

KV_DEFINE_MEMBERS(ZevaUiAppBase, QelAppPvx)

namespace {

const wchar_t* const kModuleName = L"ZevaBaseUi";

} // namespace

ZevaUiAppBase::ZevaUiAppBase()
    : QelAppPvx(kModuleName, zevaBaseUiInstance(), zeva::baseUiExtensionModule(), L"de-DE", nullptr) {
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

    ZevaDbApp::registerAppLoader(
        zevaBaseUiInstance(), kModuleName,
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

// The catalogue's layer key styles come into the drawing (those it has keep
// theirs); a drawing the system's layer standard is meant for gets it as its
// layer key style.
void ZevaUiAppBase::setUpLayerStandard(KvDbDatabase* working, QzRegistry_& reg) {
    QzDbLayerManager_& layers = QzDbLayerManager_::instance();
    // Without a readable catalogue there is nothing to copy; the standard is still set.
    (void)layers.importLayerKeyStyles(true);
    if (!layers.useSystemLayerKeyStyle()) return;
    CString standard;
    if (!reg.getString(L"Layer standard", standard) || standard.IsEmpty()) {
        standard = layers.getLayerStandardName().c_str();
        if (standard.IsEmpty()) standard = L"AIA(256)";
        reg.setString(L"Layer standard", standard.GetString());
    }
    QelDbVarsDwgSetup* setup = nullptr;
    if (working == nullptr || QelDbVarsDwgSetup::open(working, setup, KvDb::kForRead, true) != Korv::eOk) return;
    // A drawing that has the standard already is left as it is.
    const bool same = setup->layerKeyStyleName() == standard.GetString();
    if (!same && setup->upgradeOpen() == Korv::eOk) (void)setup->setLayerKeyStyleName(standard.GetString());
    setup->close();
}

KvRx::AppRetCode ZevaUiAppBase::initDwg() {
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    if (ZevaDbApp::isFutureDrawing(working)) return QelAppPvx::initDwg();
    {
        QzRegistry_ reg(CString(L"General"), KvDb::kForWrite, CString(L"GENERAL"), false);
        // Read with the default and written back, so that all three exist afterwards.
        for (const wchar_t* name :
             {L"Layer ImportQZStyle", L"Layer ImportQZKeysToDefStyle", L"Layer SetQZStyleCurrent"}) {
            bool value = true;
            reg.getBool(name, value, CString(L"1"));
            reg.setBool(name, value);
        }
        bool importLayers = false;
        reg.getBool(L"Layer ImportQZStyle", importLayers, CString(L"0"));
        if (importLayers) setUpLayerStandard(working, reg);
        installDwgManager();
        bool importStyles = true;
        reg.getBool(L"Style ImportCustomStyles", importStyles, CString(L"1"));
        // Only a drawing just made from a template still carries the template's name.
        const std::wstring name = working ? working->filename() : std::wstring();
        if (importStyles && name.size() >= 3 && name.compare(name.size() - 3, 3, L"dwt") == 0) {
            ZevaDbApp::pushSuppressNotification(true);
            zeva::ui::importCatalogStyles(working);
            ZevaDbApp::popSuppressNotification();
        }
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
    addFrameworkModules(names);
}

void ZevaUiAppBase::addFrameworkModules(QelRmCStringArray& names) {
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

void ZevaUiAppBase::dispatchModify(const KvDbObjectIdArray& ids) {
    if (ids.isEmpty()) return;
    KvRxClass* cls = QzDbUtils::getClass(ids[0]);
    if (cls == nullptr) return;
    auto named = [cls](const wchar_t* name) {
        KvRxClass* c = kvrxFindKvRxClass(name);
        return c != nullptr && c == cls;
    };
    const wchar_t* module = nullptr;
    if (named(L"QelDbWindowAssembly") || named(L"QelsDbMember")) module = L"ZevaWindowUi";
    if (named(L"QelDbMassGroup") || named(L"ZevaDbAreaRoom") || named(L"ZevaDbRoomGroup") ||
        named(L"ZevaDbFloorArea") || named(L"ZevaDbVB"))
        module = L"ZevaAreasUi";
    if (named(L"ZevaDbDormer") || named(L"ZevaDbRoofWindow")) module = L"ZevaRoofUi";
    if (module == nullptr) return;
    for (INT_PTR i = 0; i < mUiApplications.GetSize(); ++i) {
        if (mUiModuleNames.GetAt(i).CompareNoCase(module) != 0) continue;
        QelAppPvx* app = mUiApplications.GetAt(i);
        if (app == nullptr || app->cmdObjects().empty()) return;
        int result = 0;
        (void)app->cmdObjects().front()->modifyObjects(cls, ids, false, result); // its answer is not used
        return;
    }
}
