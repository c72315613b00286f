/// \file The service hub's members for modules, versions and display views.
#include "ZevaBaseDb/ZevaDbApp.h"

#include "ZevaBaseDb/ZevaDbAppBase.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "kvrx/KorvAppInfo.h"
#include "kvrx/KvRxDictionary.h"
#include "kvwin/modules.h"
#include "kvwin/registry.h"
#include "qelbase/QelDisplayViews.h"
#include "qelbase/QelHostHooks.h"
#include "qelbase/QelResMgr.h"
#include "kvdb/KvDbDictionary.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qeldisplay/QelDispRepRegistration.h"

QzArray<CString> ZevaDbApp::mLoadedUiModules;
JnDbDwgManager* ZevaDbApp::mpDwgManager = nullptr;

namespace {

CString& helpPathStore() {
    static CString path;
    return path;
}

bool isLoadedUi(const wchar_t* name) {
    const QzArray<CString>& list = ZevaDbApp::loadedUiModules();
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (std::wcscmp(list.GetAt(i).GetString(), name) == 0) return true;
    return false;
}

const wchar_t* const kModelViewClasses[] = {L"QelDbDispRep2dSection",
                                            L"QelDbDispRepAnchorEntToNode",
                                            L"QelDbDispRepClipVolResult",
                                            L"QelDbDispRepDisplayTheme",
                                            L"QelDbDispRepEntRef",
                                            L"QelDbDispRepEditInPlaceProfile",
                                            L"QelDbDispRepLayoutGrid2d",
                                            L"QelDbDispRepLayoutGrid3d",
                                            L"QelDbDispRepMaskBlockRef",
                                            L"QelDbDispRepMaterial",
                                            L"QelDbDispRepSlice",
                                            L"QelDbDispRepPolygonModel",
                                            L"QelDbDispRepAnchorBubToGridMdl",
                                            L"QelDbDispRepBdgElevLineModel",
                                            L"QelDbDispRepBdgSectionLineModel",
                                            L"QelDbDispRepCeilingGridModel",
                                            L"QelDbDispRepClipVolModel",
                                            L"QelDbDispRepColumnGridModel",
                                            L"QelDbDispRepCurtainWallLayoutModel",
                                            L"QelDbDispRepCurtainWallUnitModel",
                                            L"QelDbDispRepDoorModel",
                                            L"QelDbDispRepMvBlockRefModel",
                                            L"QelDbDispRepOpeningModel",
                                            L"QelDbDispRepRailingModel",
                                            L"QelDbDispRepSpaceModel",
                                            L"QelDbDispRepStairModel",
                                            L"QelDbDispRepWindowAssemblyModel",
                                            L"QelDbDispRepWindowModel",
                                            L"QelDbDispRepClipVolResSubDiv",
                                            L"QelDbDispRepBdgSectionSubDiv"};

const wchar_t* const kPlanViewClasses[] = {L"QelDbDispRep2dSection",
                                           L"QelDbDispRepAnchorEntToNode",
                                           L"QelDbDispRepClipVolResult",
                                           L"QelDbDispRepDisplayTheme",
                                           L"QelDbDispRepEntRef",
                                           L"QelDbDispRepEditInPlaceProfile",
                                           L"QelDbDispRepLayoutCurve",
                                           L"QelDbDispRepLayoutGrid2d",
                                           L"QelDbDispRepLayoutGrid3d",
                                           L"QelDbDispRepMaskBlockRef",
                                           L"QelDbDispRepMaterial",
                                           L"QelDbDispRepMvBlockRef",
                                           L"QelDbDispRepScheduleTable",
                                           L"QelDbDispRepSlice",
                                           L"QelDbDispRepPolygonModel",
                                           L"QelDbDispRepAnchorBubToGrid",
                                           L"QelDbDispRepClipVolPlan",
                                           L"QelDbDispRepDimGroupPlan50",
                                           L"QelDbDispRepBdgElevLinePlan50",
                                           L"QelDbDispRepBdgSectionLinePlan50",
                                           L"QelDbDispRepCeilingGridPlan50",
                                           L"QelDbDispRepColumnGridPlan50",
                                           L"QelDbDispRepCurtainWallLayoutPlan50",
                                           L"QelDbDispRepCurtainWallUnitPlan50",
                                           L"QelDbDispRepDoorPlan50",
                                           L"QelDbDispRepMassGroupPlan50",
                                           L"QelDbDispRepMvBlockRefPlan50",
                                           L"QelDbDispRepRailingPlan50",
                                           L"QelDbDispRepSpacePlan50",
                                           L"QelDbDispRepStairPlan50",
                                           L"QelDbDispRepWindowPlan50",
                                           L"QelDbDispRepWindowAssemblyPlan50",
                                           L"QelDbDispRepZonePlan50",
                                           L"QelDbDispRepWindowAssemblySillPlan",
                                           L"QelDbDispRepOpeningSillPlan",
                                           L"QelDbDispRepWindowSillPlan",
                                           L"QelDbDispRepClipVolResSubDiv",
                                           L"QelDbDispRepBdgSectionSubDiv",
                                           L"QelDbDispRepDoorThresholdPlan",
                                           L"QelDbDispRepDoorThresholdSymbolPlan"};

const wchar_t* const kElevationViewClasses[] = {L"QelDbDispRepAnchorEntToNode",
                                                L"QelDbDispRepClipVolResult",
                                                L"QelDbDispRepDisplayTheme",
                                                L"QelDbDispRepEntRef",
                                                L"QelDbDispRepLayoutCurve",
                                                L"QelDbDispRepLayoutGrid2d",
                                                L"QelDbDispRepLayoutGrid3d",
                                                L"QelDbDispRepMaskBlockRef",
                                                L"QelDbDispRepMaterial",
                                                L"QelDbDispRepScheduleTable",
                                                L"QelDbDispRepSlice",
                                                L"QelDbDispRepPolygonModel",
                                                L"QelDbDispRepAnchorBubToGridMdl",
                                                L"QelDbDispRepBdgElevLineModel",
                                                L"QelDbDispRepBdgSectionLineModel",
                                                L"QelDbDispRepCeilingGridModel",
                                                L"QelDbDispRepClipVolModel",
                                                L"QelDbDispRepColumnGridModel",
                                                L"QelDbDispRepCurtainWallLayoutModel",
                                                L"QelDbDispRepCurtainWallUnitModel",
                                                L"QelDbDispRepDoorModel",
                                                L"QelDbDispRepMvBlockRefModel",
                                                L"QelDbDispRepOpeningModel",
                                                L"QelDbDispRepRailingModel",
                                                L"QelDbDispRepSpaceModel",
                                                L"QelDbDispRepStairModel",
                                                L"QelDbDispRepWindowAssemblyModel",
                                                L"QelDbDispRepWindowModel",
                                                L"QelDbDispRepClipVolResSubDiv",
                                                L"QelDbDispRepBdgSectionSubDiv"};

template <size_t N>
void addHostClasses(QzArray<KvRxClass*>& list, const wchar_t* const (&names)[N]) {
    KvRxDictionary* classes = kvrxClassDictionary();
    for (const wchar_t* name : names) {
        KvRxClass* cls = dynamic_cast<KvRxClass*>(classes->at(name));
        if (cls != nullptr && !list.contains(cls)) list.Add(cls);
    }
}

void registerList(const QzArray<KvRxClass*>& list, const CString& viewName) {
    // The list holds found classes only, and one registered twice stays once: nothing to report.
    for (INT_PTR i = 0; i < list.GetSize(); ++i) (void)qel::registerViewClass(viewName.GetString(), list.GetAt(i));
}

void unregisterList(const QzArray<KvRxClass*>& list, const CString& viewName) {
    // A class that was never registered under the view (eKeyAbsent) is as good as removed.
    for (INT_PTR i = 0; i < list.GetSize(); ++i) (void)qel::unregisterViewClass(viewName.GetString(), list.GetAt(i));
}

// The names of the three views, from the module's string resources.
struct ViewNames {
    QelRmCString model, plan, elevation;
    ViewNames() {
        model.loadString(L"ZevaBaseDb", 8238);
        plan.loadString(L"ZevaBaseDb", 8234);
        elevation.loadString(L"ZevaBaseDb", 8237);
    }
};

} // namespace

void ZevaDbApp::addDbApplicationInstance(QelAppMox* app, const CString& moduleName) {
    ZevaDbAppBase* base = ZevaDbAppBase::getApp();
    if (base == nullptr) return;
    base->dbApplications().Add(app);
    base->dbModuleNames().Add(moduleName);
}

void ZevaDbApp::registerAppLoader(HINSTANCE module, const wchar_t* name, KorvApp::LoadReasons reasons) {
    KorvAppInfo info;
    info.setAppName(name);
    wchar_t fileName[1024] = {0};
    if (GetModuleFileNameW(module, fileName, 1024) > 0) info.setModuleName(fileName);
    info.setAppDesc(name);
    info.setLoadReason(static_cast<KorvApp::LoadReasons>(reasons | KorvApp::kOnLoadRequest));
    (void)info.writeToRegistry();
}

void ZevaDbApp::setLoadedUiModules(const QzArray<CString>& names) { mLoadedUiModules = names; }

bool ZevaDbApp::isLoadedAreasUi() { return isLoadedUi(L"ZevaAreasUi"); }
bool ZevaDbApp::isLoadedD2UtilitiesUi() { return isLoadedUi(L"ZevaUtilUi"); }
bool ZevaDbApp::isLoadedGaebExportUi() { return isLoadedUi(L"ZevaGaebExportUi"); }
bool ZevaDbApp::isLoadedPlanesUi() { return isLoadedUi(L"ZevaPlanesUi"); }
bool ZevaDbApp::isLoadedPrioritiesUi() { return isLoadedUi(L"ZevaPrioritiesUi"); }
bool ZevaDbApp::isLoadedQuantitiesUi() { return isLoadedUi(L"ZevaQuantitiesUi"); }
bool ZevaDbApp::isLoadedDormexUi() { return isLoadedUi(L"ZevaRoofUi"); }
bool ZevaDbApp::isLoadedShadowUi() { return isLoadedUi(L"ZevaShadowUi"); }
bool ZevaDbApp::isLoadedWindowUi() { return isLoadedUi(L"ZevaWindowUi"); }

const CString& ZevaDbApp::helpPath() {
    CString& path = helpPathStore();
    if (path.IsEmpty()) {
        CString moduleName = L"ZevaBaseDb";
        moduleName += L".mox";
        wchar_t fileName[1024] = {0};
        // Without the framework module the handle is null and the host program's file is taken.
        GetModuleFileNameW(GetModuleHandleW(moduleName.GetString()), fileName, 1024);
        CString text = fileName;
        int cut = text.ReverseFind(L'\\');
        if (cut >= 0) text = text.Left(cut);
        cut = text.ReverseFind(L'\\');
        if (cut >= 0) text = text.Left(cut + 1);
        text += L"Help\\";
        path = text;
    }
    return path;
}

const wchar_t* ZevaDbApp::resourceDllName(const wchar_t* moduleName, HINSTANCE module) {
    CString baseModule = L"ZevaBaseDb";
    baseModule += L".mox";
    HMODULE found = GetModuleHandleW(baseModule.GetString());
    wchar_t fileName[1024] = {0};
    GetModuleFileNameW(found ? found : module, fileName, 1024);
    CString folder = fileName;
    int cut = folder.ReverseFind(L'\\');
    if (cut >= 0) folder = folder.Left(cut + 1);
    QelSystemTools::findResourceModule(moduleName, folder.GetString(), L"ZevaBaseDb",
                                       QelSystemTools::createLanguage(L"de-DE"));
    return L"ZevaBaseDb";
}

bool ZevaDbApp::isFutureDrawing(KvDbDatabase* database) {
    if (database == nullptr) return false;
    return qel::isFutureDrawing(database);
}

void ZevaDbApp::registerViews(QzArray<KvRxClass*>& modelList, QzArray<KvRxClass*>& planList,
                              QzArray<KvRxClass*>& elevationList) {
    const ViewNames views;
    addHostClasses(modelList, kModelViewClasses);
    registerList(modelList, views.model);
    addHostClasses(planList, kPlanViewClasses);
    registerList(planList, views.plan);
    addHostClasses(elevationList, kElevationViewClasses);
    registerList(elevationList, views.elevation);
}

namespace {
// The drawing's display set of the name; when it has none, a copy of the drawing's default set
// of the view (`like`, "Plan" or "Model") is filed under the name, or an empty set when the
// drawing lacks that one too. Null id when that fails.
KvDbObjectId viewSet(KvDbDatabase* db, const CString& name, const wchar_t* like) {
    KvDbObjectId id = QelDispRepManager::getDisplaySet(db, name.GetString());
    if (!id.isNull()) return id;
    if (QelDispRepManager::cloneDictRecord(db, L"QEL_DISP_REP_SETS", like, name.GetString(), id) == Korv::eOk)
        return id;
    KvDbDictionary* nod = nullptr;
    if (db->getNamedObjectsDictionary(nod, KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
    KvDbObject* obj = nullptr;
    const Korv::ErrorStatus es = nod->getAt(L"QEL_DISP_REP_SETS", obj, KvDb::kForWrite);
    nod->close();
    if (es != Korv::eOk) return KvDbObjectId();
    auto* sets = KvDbDictionary::cast(obj);
    auto* set = new QelDbDispRepSet;
    if (sets == nullptr || set->setName(name.GetString()) != Korv::eOk ||
        sets->setAt(name.GetString(), set, id) != Korv::eOk) {
        delete set;
        obj->close();
        return KvDbObjectId();
    }
    set->close();
    obj->close();
    return id;
}
} // namespace

void ZevaDbApp::fillViewSets(KvDbDatabase* db) {
    // A drawing without display system is left as it is (it gets every registered class with
    // its default display system).
    KvDbDictionary* nod = nullptr;
    if (db == nullptr || db->getNamedObjectsDictionary(nod, KvDb::kForRead) != Korv::eOk) return;
    const bool hasDisplaySystem = nod->has(L"QEL_DISP_REP_CONFIGURATIONS");
    nod->close();
    if (!hasDisplaySystem || QelDispRepManager::addRegisteredDispReps(db) != Korv::eOk) return;
    const ViewNames views;
    const std::pair<const QelRmCString*, const wchar_t*> viewsAndSets[] = {
        {&views.model, L"Model"}, {&views.plan, L"Plan"}, {&views.elevation, L"Model"}};
    for (const auto& [name, like] : viewsAndSets) {
        const std::vector<KvRxClass*> classes = qel::viewClasses(name->GetString());
        if (name->IsEmpty() || classes.empty()) continue;
        const KvDbObjectId setId = viewSet(db, *name, like);
        QelDbDispRepSet* set = nullptr;
        if (setId.isNull() || kvdbOpenObject(set, setId, KvDb::kForWrite) != Korv::eOk) continue;
        for (KvRxClass* cls : classes) {
            const KvDbObjectId rep = QelDispRepManager::getDispRep(db, cls);
            if (!rep.isNull() && !set->isDisplayed(rep)) (void)set->addDispRep(rep);
        }
        set->close();
    }
}

void ZevaDbApp::unRegisterViews(QzArray<KvRxClass*>& modelList, QzArray<KvRxClass*>& planList,
                                QzArray<KvRxClass*>& elevationList) {
    const ViewNames views;
    unregisterList(modelList, views.model);
    unregisterList(planList, views.plan);
    unregisterList(elevationList, views.elevation);
}

void ZevaDbApp::unregisterFromScheduleServices(const QzArray<CString>& classNames) {
    CString keyPath = QzRegistry_::get_key_QZ_KORVEX_VERSION_PATH();
    keyPath += L"\\QEL\\";
    keyPath += L"8.2";
    keyPath += L"\\";
    keyPath += L"QelBase80";
    keyPath += L"\\Unwanted Class Filter";
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath.GetString(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
    for (INT_PTR i = 0; i < classNames.GetSize(); ++i) {
        HKEY sub = nullptr;
        const wchar_t* name = classNames.GetAt(i).GetString();
        if (RegOpenKeyExW(key, name, 0, KEY_ALL_ACCESS, &sub) == ERROR_SUCCESS ||
            RegCreateKeyExW(key, name, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &sub, nullptr) ==
                ERROR_SUCCESS)
            RegCloseKey(sub);
    }
    RegCloseKey(key);
}
