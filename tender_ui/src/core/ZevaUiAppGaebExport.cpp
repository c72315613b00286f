/// \file The tender plug-in's application object: start, stop and what it registers.
#include "ZevaGaebExportUi/ZevaUiAppGaebExport.h"

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaBaseDb/ZevaIfGaebExport.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaBaseUi/ZevaUiApp.h"
#include "ZevaBaseUi/ZevaUiAppBase.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportUi/JnUiCmdGaebExport.h"
#include "ZevaGaebExportUi/JnUiOPMExternalMaterials.h"
#include "ZevaGaebExportUi/QzUiGaebExportReactor.h"
#include "ZevaGaebExportUi/ZevaIfUiGaeDbUiInterface.h"
#include "ZevaGaebExportUiModule.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxDynamicLinker.h"

KV_DEFINE_MEMBERS(ZevaUiAppGaebExport, QelAppPvx)

namespace {
const wchar_t* const kGaebUiModuleName = L"ZevaGaebExportUi";
} // namespace

ZevaIfGaebExport* queryIfGaebExport() { return zevaQueryService<ZevaIfGaebExport>(L"ZevaDbVarsGaebExport"); }
ZevaIfAreas* queryIfAreas() { return zevaQueryService<ZevaIfAreas>(L"ZevaDbVarsAreasQuantities"); }

// The language object of the base is a temporary: the base keeps only its tag.
ZevaUiAppGaebExport::ZevaUiAppGaebExport()
    : QelAppPvx(kGaebUiModuleName, zevaGaebExportUiInstance(), zeva::gaebui::extensionModule(),
                QelLanguage(L"de-DE").tag(), nullptr) {}

ZevaUiAppGaebExport::~ZevaUiAppGaebExport() = default;

KvRx::AppRetCode ZevaUiAppGaebExport::initApp() {
    if (KvRxDynamicLinker* linker = KvRxDynamicLinker::cast(kvrxSysRegistry()->at(L"DynamicLinker")))
        linker->registerModule(appPacket());
    ZevaDbApp::registerAppLoader(
        zevaGaebExportUiInstance(), kGaebUiModuleName,
        static_cast<KorvApp::LoadReasons>(KorvApp::kOnKorvexStartup | KorvApp::kOnCommandInvocation));
    ZevaUiApp::addUiApplicationInstance(this, CString(kGaebUiModuleName));

    CString helpFile = ZevaDbApp::helpPath();
    helpFile += QzUiUtils::getHelpFileNameAreasQuantitiesGaeb().GetString();
    setHelpFile(helpFile.GetString(), helpFile.GetString());

    if (ZevaIfGaebExport* service = queryIfGaebExport()) service->setUiInterface(new ZevaIfUiGaeDbUiInterface());

    JnUiOPMExternalMaterials::registerEntry();

    // Its reactor released the catalogue connectors when a host quit; a host started again in
    // this process, with the tender libraries still loaded, loads the plug-in anew.
    JnDbExtCatalogsManager::instance().makeExtCatalogs();
    mpReactor = new QzUiGaebExportReactor();
    ZevaUiApp::registerDocumentReactor(mpReactor);
    ZevaUiApp::registerEditorReactor(mpReactor);
    return QelAppPvx::initApp();
}

KvRx::AppRetCode ZevaUiAppGaebExport::exitApp() {
    // The hub's lists only hold the reactor: it leaves them before it is deleted, so
    // that no event reaches it afterwards.
    if (mpReactor != nullptr) {
        ZevaUiApp::unregisterEditorReactor(mpReactor);
        ZevaUiApp::unregisterDocumentReactor(mpReactor);
        delete mpReactor;
        mpReactor = nullptr;
    }
    JnUiOPMExternalMaterials::removeEntry();
    if (ZevaIfGaebExport* service = queryIfGaebExport()) service->setUiInterface(nullptr);
    ZevaUiApp::removeUiApplicationInstance(this);
    return QelAppPvx::exitApp();
}

KvRx::AppRetCode ZevaUiAppGaebExport::initDwg() { return QelAppPvx::initDwg(); }

KvRx::AppRetCode ZevaUiAppGaebExport::exitDwg() { return QelAppPvx::exitDwg(); }

void ZevaUiAppGaebExport::getRegistryInfo(QelRmCString& group, KorvApp::LoadReasons& reasons) {
    group = L"Trelvo Extensions";
    reasons = static_cast<KorvApp::LoadReasons>(KorvApp::kOnKorvexStartup | KorvApp::kOnCommandInvocation |
                                                KorvApp::kOnLoadRequest);
}

void ZevaUiAppGaebExport::getRequiredModules(QelRmCStringArray& names) {
    ZevaUiAppBase::addFrameworkModules(names);
    for (const wchar_t* name : {L"ZevaGaebExportDb", L"ZevaBaseUi", L"ZevaPrioritiesUi", L"ZevaPlanesUi"})
        names.Add(name);
}

Korv::ErrorStatus ZevaUiAppGaebExport::registerServices() { return QelAppPvx::registerServices(); }

void ZevaUiAppGaebExport::unRegisterServices() { QelAppPvx::unRegisterServices(); }

Korv::ErrorStatus ZevaUiAppGaebExport::createCmdObject() { return registerCmdObject(new JnUiCmdGaebExport()); }
