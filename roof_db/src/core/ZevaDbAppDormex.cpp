/// \file The application object: construction, start-up, class, service and view
/// registration, and shutdown.
#include "ZevaRoofDb/ZevaDbAppDormex.h"

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaDbRx.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "ZevaRoofDb/ZevaDbVarsRoof.h"
#include "ZevaRoofDb/ZevaIfDormexRwImp.h"
#include "ZevaRoofDb/ZevaRoofClasses.h"
#include "core/ZevaRoofDbModule.h"
#include "kvrx/KorvAppInfo.h"
#include "kvrx/KvRxDictionary.h"
#include "qelarch/QelDbRoof.h"
#include "qelbase/QelDisplayViews.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDispRepRegistration.h"

ZEVA_DEFINE_RX(ZevaDbAppDormex, zr::registerNoCtor(L"ZevaDbAppDormex", L"QelAppMox"))

namespace {

// The legacy names in registration order: "KEMU_Jn" + the class name without "Zeva".
#define ROW(X, PARENT)                                                                                                 \
    { L## #X, PARENT, true, &Zeva##X::pseudoConstructor }
const zeva::LegacyClassRow kLegacyRows[ZevaDbAppDormex::kLegacyClassCount] = {
    ROW(DbAnchorDormerToComplexRoof, L"QelDbAnchorToRef"),
    ROW(DbAnchorDormerToRoof, L"QelDbAnchorToRef"),
    ROW(DbAnchorDormerToRoofSlab, L"QelDbAnchorToRef"),
    ROW(DbAnchorRoofToDormer, L"QelDbAnchorEntToLayoutCell"),
    ROW(DbAnchorWallToDormer, L"QelDbAnchorEntToLayoutNode"),
    ROW(DbAnchorWindowToRoof, L"QelDbAnchorToRef"),
    ROW(DbDispRepRoofWindowModel, L"QelDbDispRep"),
    ROW(DbDispRepRoofWindowPlan, L"QelDbDispRep"),
    ROW(DbDispRepRoofWindowSection, L"QelDbDispRep"),
    ROW(DbDormer, L"QelDbLayoutGrid2d"),
    ROW(DbDispPropsDormer, L"QelDbDispProps"),
    ROW(DbDispRepDormer, L"QelDbDispRep"),
    ROW(DbDispRepDormerModel, L"KEMU_JnDbDispRepDormer"),
    ROW(DbRoofWindow, L"QelDbGeo"),
    ROW(DbDispPropsRoofWindow, L"QelDbDispPropsWindow"),
    ROW(DbDispPropsRoofWindowSection, L"QelDbDispPropsWindow"),
};
#undef ROW

// The class objects the table found, one per row (see LegacyClassTable).
KvRxClass* gLegacyClassCache[std::size(kLegacyRows)] = {};

zeva::LegacyClassTable& legacyTable() {
    static zeva::LegacyClassTable table(L"KEMU_Jn", kLegacyRows, gLegacyClassCache);
    return table;
}

#define CLS(CLASS_NAME) ZEVA_CLASS_ROW(CLASS_NAME)
// The module's classes in registration order; the service class follows them. They are
// removed children before parents, in the order zeva::classRemovalOrder derives from the
// table (the settings class, the first row, last).
const zeva::ClassRow kClasses[] = {
    CLS(ZevaDbVarsRoof),
    CLS(ZevaDbDispPropsRoofWindow),
    CLS(ZevaDbDispPropsRoofWindowSection),
    CLS(ZevaDbDispRepRoofWindowModel),
    CLS(ZevaDbDispRepRoofWindowPlan),
    CLS(ZevaDbDispRepRoofWindowSection),
    CLS(ZevaDbAnchorWindowToRoof),
    CLS(ZevaDispRepTDataDormer),
    CLS(ZevaDispRepTDataDormerModel),
    CLS(ZevaDbDispPropsDormer),
    CLS(ZevaDbDispRepDormer),
    CLS(ZevaDbDispRepDormerModel),
    CLS(ZevaDbAnchorDormerToComplexRoof),
    CLS(ZevaDbAnchorDormerToRoof),
    CLS(ZevaDbAnchorDormerToRoofSlab),
    CLS(ZevaDbAnchorRoofToDormer),
    CLS(ZevaDbAnchorWallToDormer),
};
#undef CLS

// The three view lists of the framework's view sets: model, plan, elevation.
void viewLists(QzArray<KvRxClass*>& model, QzArray<KvRxClass*>& plan, QzArray<KvRxClass*>& elevation) {
    model.Add(ZevaDbDispRepRoofWindowModel::desc());
    model.Add(ZevaDbDispRepDormerModel::desc());
    plan.Add(ZevaDbDispRepRoofWindowPlan::desc());
    plan.Add(ZevaDbDispRepDormer::desc());
    elevation.Add(ZevaDbDispRepRoofWindowModel::desc());
    elevation.Add(ZevaDbDispRepDormerModel::desc());
}

// The representation classes with the display system: the section representation is held by
// every drawing but shown by no default set (the section sets get it when a drawing starts).
void registerDispRepClasses(bool on) {
    struct Rep {
        KvRxClass* rep;
        KvRxClass* object;
        qeldisplay::ViewType view;
        bool inDefaultSet;
        unsigned viewText; // the representation goes by the name of its view (model, plan, section)
    };
    const Rep reps[] = {
        {ZevaDbDispRepRoofWindowPlan::desc(), ZevaDbRoofWindow::desc(), qeldisplay::kPlanView, true, 8223},
        {ZevaDbDispRepDormer::desc(), ZevaDbDormer::desc(), qeldisplay::kPlanView, true, 8223},
        {ZevaDbDispRepRoofWindowSection::desc(), ZevaDbRoofWindow::desc(), qeldisplay::kModelView, false, 8021},
        {ZevaDbDispRepRoofWindowModel::desc(), ZevaDbRoofWindow::desc(), qeldisplay::kModelView, true, 8224},
        {ZevaDbDispRepDormerModel::desc(), ZevaDbDormer::desc(), qeldisplay::kModelView, true, 8224},
    };
    for (const Rep& r : reps) {
        if (r.rep == nullptr || r.object == nullptr) continue;
        qeldisplay::setStandardDisplayName(r.rep, on ? zr::moduleText(r.viewText).c_str() : nullptr);
        if (!on) qeldisplay::unregisterDispRepClass(r.rep);
        else if (r.inDefaultSet) qeldisplay::registerDispRepClass(r.rep, r.object, r.view);
        else qeldisplay::registerDispRepClassOutsideSets(r.rep, r.object, r.view);
    }
}

} // namespace

namespace {

// A host roof's or roof slab's body loses the openings of the dormers and roof windows standing
// on it, the ones the take-off takes off (whatever their refurbishment state).
void cutHostRoofOpenings(const QelDbGeo& roof, double thickness, Volumod::Body& body) {
    ZevaIfDormex* service = queryIfDormex();
    if (service == nullptr || body.isNull()) return;
    QzArray<Volumod::Body*> bodies;
    bodies.Add(&body);
    service->subtractOpeningBodies(&roof, thickness, bodies, true, QzArray<unsigned short>());
}

} // namespace

std::wstring ZevaDbAppDormex::legacyName(int row) { return legacyTable().name(row); }

ZevaDbAppDormex::ZevaDbAppDormex() : ZevaDbModuleApp(zr::kModuleName, zr::moduleInstance(), zr::extensionModule()) {}

ZevaDbAppDormex::~ZevaDbAppDormex() {
    // The service is ours whatever happened to the settings class meanwhile.
    delete mService;
    mService = nullptr;
}

KvRx::AppRetCode ZevaDbAppDormex::initApp() {
    registerDbModule();
    // The classes exist before the service is attached, whichever order the dispatcher used
    // (both registrations are idempotent).
    ZevaIfDormex::rxInit();
    ZevaDbVarsRoof::rxInit();
    if (mService == nullptr) mService = new ZevaIfDormexRwImp;
    attachService(ZevaDbVarsRoof::desc(), ZevaIfDormex::desc(), mService);
    qelarch::setRoofOpeningCutter(&cutHostRoofOpenings);
    return QelAppMox::initApp();
}

KvRx::AppRetCode ZevaDbAppDormex::exitApp() {
    qelarch::setRoofOpeningCutter(nullptr);
    detachService(ZevaDbVarsRoof::desc(), ZevaIfDormex::desc(), mService);
    delete mService;
    mService = nullptr;
    return QelAppMox::exitApp();
}

void ZevaDbAppDormex::getRequiredModules(QelRmCStringArray& modules) {
    for (const wchar_t* name : {L"QelBase80", L"QelBaseEx80", L"QelArchBase80", L"QelSchedule80", L"ZevaBaseDb",
                                L"ZevaPrioritiesDb", L"ZevaPlanesDb"})
        modules.Add(name);
}

void ZevaDbAppDormex::registerClasses() {
    QelAppMox::registerClasses();
    zeva::registerClassRows(kClasses);
    ZevaIfDormex::rxInit();
    legacyTable().registerAll();
    kvrxBuildClassHierarchy();
}

void ZevaDbAppDormex::unRegisterModuleClasses() {
    legacyTable().unRegisterAll();
    if (KvRxClass* service = ZevaIfDormex::desc()) deleteKvRxClass(service);
    zeva::unregisterClassRows(kClasses);
}

Korv::ErrorStatus ZevaDbAppDormex::registerServices() {
    // Schedules do not offer the legacy names; a registry that cannot be written does not stop the load.
    QzArray<CString> filtered;
    filtered.Add(legacyName(13).c_str()); // "KEMU_JnDbRoofWindow"
    filtered.Add(legacyName(9).c_str());  // "KEMU_JnDbDormer"
    ZevaDbApp::unregisterFromScheduleServices(filtered);
    return ZevaDbModuleApp::registerServices();
}

void ZevaDbAppDormex::registerViews() {
    registerDispRepClasses(true);
    // Registered without a view-set name; the answers are not examined.
    for (KvRxClass* cls :
         {ZevaDbDispRepRoofWindowPlan::desc(), ZevaDbDispRepDormer::desc(), ZevaDbDispRepRoofWindowSection::desc(),
          ZevaDbDispRepRoofWindowModel::desc(), ZevaDbDispRepDormerModel::desc()})
        (void)qel::registerViewClass(L"", cls);
    QzArray<KvRxClass*> model, plan, elevation;
    viewLists(model, plan, elevation);
    ZevaDbApp::registerViews(model, plan, elevation);
}

void ZevaDbAppDormex::unRegisterViews() {
    for (KvRxClass* cls :
         {ZevaDbDispRepRoofWindowModel::desc(), ZevaDbDispRepDormerModel::desc(),
          ZevaDbDispRepRoofWindowSection::desc(), ZevaDbDispRepRoofWindowPlan::desc(), ZevaDbDispRepDormer::desc()})
        (void)qel::unregisterViewClass(L"", cls);
    QzArray<KvRxClass*> model, plan, elevation;
    viewLists(model, plan, elevation);
    ZevaDbApp::unRegisterViews(model, plan, elevation);
    registerDispRepClasses(false);
}
