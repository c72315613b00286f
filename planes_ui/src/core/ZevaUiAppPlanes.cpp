/// \file The planes plug-in's application object: start, stop, per drawing and the point
/// monitors of the beam and brace commands.
#include "ZevaPlanesUi/ZevaUiAppPlanes.h"

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaBaseUi/ZevaUiApp.h"
#include "ZevaBaseUi/ZevaUiAppBase.h"
#include "ZevaPlanesDb/ZevaDbPlanesManager.h"
#include "ZevaPlanesDb/ZevaDbVarsPlanes.h"
#include "ZevaPlanesUi/JnUiCmdPlanes.h"
#include "ZevaPlanesUi/JnUiOPMManager.h"
#include "ZevaPlanesUi/JnUiOPMProperties.h"
#include "ZevaPlanesUi/JnUiPlanesPointMonitor.h"
#include "ZevaPlanesUi/QzUiPlanesReactor.h"
#include "ZevaPlanesUiModule.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdDisplay.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxDynamicLinker.h"

KV_DEFINE_MEMBERS(ZevaUiAppPlanes, QelAppPvx)

namespace {
const wchar_t* const kPlanesUiModuleName = L"ZevaPlanesUi";

// The default elevation `name` of "Ref_Planes\Dialog" in drawing units.
double defaultElevation(const wchar_t* name, const wchar_t* fallback) {
    QzRegistry_ settings(L"Ref_Planes\\Dialog", KvDb::kForRead, L"REF_PLANES", true);
    double value = 0.0;
    settings.getDouble(name, value, fallback);
    return value;
}
} // namespace

// The language object of the base is a temporary: the base keeps only its tag.
ZevaUiAppPlanes::ZevaUiAppPlanes()
    : QelAppPvx(kPlanesUiModuleName, zevaPlanesUiInstance(), zeva::planes::extensionModule(),
                QelLanguage(L"de-DE").tag(), nullptr) {}

ZevaUiAppPlanes::~ZevaUiAppPlanes() = default;

KvRx::AppRetCode ZevaUiAppPlanes::initApp() {
    if (KvRxDynamicLinker* linker = KvRxDynamicLinker::cast(kvrxSysRegistry()->at(L"DynamicLinker")))
        linker->registerModule(appPacket());
    ZevaDbApp::registerAppLoader(
        zevaPlanesUiInstance(), kPlanesUiModuleName,
        static_cast<KorvApp::LoadReasons>(KorvApp::kOnKorvexStartup | KorvApp::kOnCommandInvocation));
    ZevaUiApp::addUiApplicationInstance(this, CString(kPlanesUiModuleName));

    CString helpFile = ZevaDbApp::helpPath();
    helpFile += QzUiUtils::getHelpFileNameBase().GetString();
    setHelpFile(helpFile.GetString(), helpFile.GetString());

    mpReactor = new QzUiPlanesReactor();
    ZevaUiApp::registerDocumentReactor(mpReactor);
    ZevaUiApp::registerEditorReactor(mpReactor);

    // The panes of the documents open already, with the status bars shown while they are added.
    const bool barsShown = kvedDrawingStatusBarsVisible();
    kvedShowDrawingStatusBars(true);
    for (KvApDocument* doc : KvApDocManager::instance().documents()) JnUiOPMManager::instance()->addPane(doc);
    kvedShowDrawingStatusBars(barsShown);
    zeva::planes::registerPaletteEntries();
    return QelAppPvx::initApp();
}

KvRx::AppRetCode ZevaUiAppPlanes::exitApp() {
    // The hub's lists only hold the reactor: it is taken out before it goes.
    if (mpReactor != nullptr) {
        ZevaUiApp::unregisterDocumentReactor(mpReactor);
        ZevaUiApp::unregisterEditorReactor(mpReactor);
        delete mpReactor;
        mpReactor = nullptr;
    }
    // A beam command still running would leave its monitor with the host after the module goes.
    KvEdInputPointManager* points = kvcore::curInputPointManager();
    for (auto& entry : mMonitors) {
        if (points != nullptr) (void)points->removePointMonitor(entry.second);
        delete entry.second;
    }
    mMonitors.clear();
    zeva::planes::removePaletteEntries();
    JnUiOPMManager::release();
    ZevaUiApp::removeUiApplicationInstance(this);
    return QelAppPvx::exitApp();
}

KvRx::AppRetCode ZevaUiAppPlanes::initDwg() {
    if (!ZevaDbVarsPlanes::getIsAProxy()) {
        KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
        (void)ZevaDbPlanesManager::attach(db);
        ZevaDbPlanesManager* manager = nullptr;
        if (ZevaDbPlanesManager::open(manager, KvDb::kForWrite, db) == Korv::eOk) {
            if (manager->planeCount() == 0) {
                ZevaDbPlanesManager::JnRefPlane plane;
                plane.elevation = defaultElevation(L"BottomElevation", L"0");
                manager->addPlane(plane);
                plane.elevation = defaultElevation(L"TopElevation", L"3000");
                manager->addPlane(plane);
                manager->setTop(manager->planeAt(1).id);
                manager->setBottom(manager->planeAt(0).id);
            }
            manager->startMonitoring();
            manager->close();
        }
        // A document whose creation the plug-in did not hear of gets its pane here.
        if (KvApDocument* doc = KvApDocManager::instance().curDocument()) {
            JnUiOPMManager::instance()->addPane(doc);
            JnUiOPMManager::instance()->updatePane(doc);
        }
    }
    return QelAppPvx::initDwg();
}

KvRx::AppRetCode ZevaUiAppPlanes::exitDwg() {
    ZevaDbPlanesManager* manager = nullptr;
    if (!ZevaDbVarsPlanes::getIsAProxy() &&
        ZevaDbPlanesManager::open(manager, KvDb::kForRead, kvdbHostApplicationServices()->workingDatabase()) ==
            Korv::eOk) {
        manager->stopMonitoring();
        manager->close();
    }
    return QelAppPvx::exitDwg();
}

void ZevaUiAppPlanes::getRegistryInfo(QelRmCString& group, KorvApp::LoadReasons& reasons) {
    group = L"Trelvo Extensions";
    reasons = static_cast<KorvApp::LoadReasons>(KorvApp::kOnKorvexStartup | KorvApp::kOnCommandInvocation |
                                                KorvApp::kOnLoadRequest);
}

void ZevaUiAppPlanes::getRequiredModules(QelRmCStringArray& names) {
    ZevaUiAppBase::addFrameworkModules(names);
    for (const wchar_t* name : {L"ZevaPlanesDb", L"ZevaBaseUi"}) names.Add(name);
}

Korv::ErrorStatus ZevaUiAppPlanes::registerServices() { return QelAppPvx::registerServices(); }

void ZevaUiAppPlanes::unRegisterServices() { QelAppPvx::unRegisterServices(); }

Korv::ErrorStatus ZevaUiAppPlanes::createCmdObject() { return registerCmdObject(new JnUiCmdPlanes()); }

void ZevaUiAppPlanes::attachPointMonitor() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (mMonitors.count(db) != 0) return;
    KvEdInputPointManager* points = kvcore::curInputPointManager();
    if (points == nullptr) return;
    auto* monitor = new JnUiPlanesPointMonitor();
    if (points->addPointMonitor(monitor) == Korv::eOk) mMonitors[db] = monitor;
    else delete monitor;
}

void ZevaUiAppPlanes::detachPointMonitor() {
    auto it = mMonitors.find(kvdbHostApplicationServices()->workingDatabase());
    if (it == mMonitors.end()) return;
    JnUiPlanesPointMonitor* monitor = it->second;
    mMonitors.erase(it);
    if (KvEdInputPointManager* points = kvcore::curInputPointManager()) (void)points->removePointMonitor(monitor);
    delete monitor;
}
