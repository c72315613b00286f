/// \file The areas plug-in's application object: start, stop and what it registers.
#include "ZevaAreasUi/ZevaUiAppAreas.h"

#include "ZevaAreasUi/JnUiCmdAreas.h"
#include "ZevaAreasUi/QzUiAreasReactor.h"
#include "ZevaAreasUiModule.h"
#include "ZevaBaseDb/QzDbTmpFileManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaBaseUi/ZevaUiApp.h"
#include "ZevaBaseUi/ZevaUiAppBase.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxDynamicLinker.h"

KV_DEFINE_MEMBERS(ZevaUiAppAreas, QelAppPvx)

namespace {
const wchar_t* const kAreasModuleName = L"ZevaAreasUi";
} // namespace

// The language object of the base is a temporary: the base keeps only its tag.
ZevaUiAppAreas::ZevaUiAppAreas()
    : QelAppPvx(kAreasModuleName, zevaAreasUiInstance(), zeva::areas::extensionModule(), QelLanguage(L"de-DE").tag(),
                nullptr) {}

ZevaUiAppAreas::~ZevaUiAppAreas() {
    // A plug-in detached without exitApp must not leave its collector with the room manager.
    if (mDetectorHandedOver) JnDbAreaRoomManager::instance().setBoundaryDetector(nullptr);
}

KvRx::AppRetCode ZevaUiAppAreas::initApp() {
    if (KvRxDynamicLinker* linker = KvRxDynamicLinker::cast(kvrxSysRegistry()->at(L"DynamicLinker")))
        linker->registerModule(appPacket());
    ZevaDbApp::registerAppLoader(
        zevaAreasUiInstance(), kAreasModuleName,
        static_cast<KorvApp::LoadReasons>(KorvApp::kOnKorvexStartup | KorvApp::kOnCommandInvocation));
    ZevaUiApp::addUiApplicationInstance(this, CString(kAreasModuleName));

    CString helpFile = ZevaDbApp::helpPath();
    helpFile += QzUiUtils::getHelpFileNameAreasQuantitiesGaeb().GetString();
    setHelpFile(helpFile.GetString(), helpFile.GetString());

    mpReactor = new QzUiAreasReactor();
    ZevaUiApp::registerDocumentReactor(mpReactor);
    ZevaUiApp::registerEditorReactor(mpReactor);

    JnDbAreaRoomManager::instance().setBoundaryDetector(&mCollector);
    mDetectorHandedOver = true;
    QzDbTmpFileManager::instance().removeAllTmpFiles();
    return QelAppPvx::initApp();
}

KvRx::AppRetCode ZevaUiAppAreas::exitApp() {
    // The hub and the room manager would otherwise go on calling what this
    // plug-in deletes (the reactor now, the collector at detach).
    if (mpReactor != nullptr) {
        ZevaUiApp::unregisterEditorReactor(mpReactor);
        ZevaUiApp::unregisterDocumentReactor(mpReactor);
        delete mpReactor;
        mpReactor = nullptr;
    }
    if (mDetectorHandedOver) JnDbAreaRoomManager::instance().setBoundaryDetector(nullptr);
    mDetectorHandedOver = false;
    ZevaUiApp::removeUiApplicationInstance(this);
    QzDbTmpFileManager::instance().removeAllTmpFiles();
    return QelAppPvx::exitApp();
}

KvRx::AppRetCode ZevaUiAppAreas::initDwg() { return QelAppPvx::initDwg(); }

KvRx::AppRetCode ZevaUiAppAreas::exitDwg() { return QelAppPvx::exitDwg(); }

void ZevaUiAppAreas::getRegistryInfo(QelRmCString& group, KorvApp::LoadReasons& reasons) {
    group = L"Trelvo Extensions";
    reasons = static_cast<KorvApp::LoadReasons>(KorvApp::kOnKorvexStartup | KorvApp::kOnCommandInvocation |
                                                KorvApp::kOnLoadRequest);
}

void ZevaUiAppAreas::getRequiredModules(QelRmCStringArray& names) {
    QelAppPvx::getRequiredModules(names);
    ZevaUiAppBase::addFrameworkModules(names);
    for (const wchar_t* name :
         {L"ZevaQuantitiesDb", L"ZevaBaseUi", L"ZevaPrioritiesUi", L"ZevaPlanesUi", L"QelRoomBookDb", L"QelRoomBookUi"})
        names.Add(name);
}

void ZevaUiAppAreas::registerClasses() {
    QelAppPvx::registerClasses();
    ZevaUiRoofLinesCollector::rxInit();
    kvrxBuildClassHierarchy();
}

void ZevaUiAppAreas::unRegisterClasses() {
    ZevaUiRoofLinesCollector::rxUninit();
    QelAppPvx::unRegisterClasses();
}

Korv::ErrorStatus ZevaUiAppAreas::registerServices() { return QelAppPvx::registerServices(); }

void ZevaUiAppAreas::unRegisterServices() { QelAppPvx::unRegisterServices(); }

Korv::ErrorStatus ZevaUiAppAreas::createCmdObject() { return registerCmdObject(new JnUiCmdAreas()); }
