/// \file The application object: construction, start-up, class, service and view registration,
/// and shutdown.
#include "ZevaPrioritiesDb/ZevaDbAppPriorities.h"

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaDbRx.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaPrioritiesDb/ZevaDbEngines.h"
#include "ZevaPrioritiesDb/ZevaDbVarsPriorities.h"
#include "ZevaPrioritiesDb/ZevaIfPrioritiesImp.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "core/ZevaPrioritiesDbModule.h"
#include "kvrx/KorvAppInfo.h"
#include "kvrx/KvRxDictionary.h"
#include "kvwin/modules.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qeldisplay/QelDispRepRegistration.h"

ZEVA_DEFINE_RX(ZevaDbAppPriorities, zp::registerNoCtor(L"ZevaDbAppPriorities", L"QelAppMox"))

namespace {

// The legacy names in registration order: "KEMU_Jn" + the class name without "Zeva".
#define ROW(X, PARENT)                                                                                                 \
    { L## #X, PARENT, true, &Zeva##X::pseudoConstructor }
const zeva::LegacyClassRow kLegacyRows[ZevaDbAppPriorities::kLegacyClassCount] = {
    ROW(DbDispPropsGermanRoofPlan, L"QelDbDispProps"),
    ROW(DbDispPropsMassElemPlanX, L"QelDbDispPropsMassElem"),
    ROW(DbDispPropsRoof, L"QelDbDispPropsRoof"),
    ROW(DbDispPropsRoofSlabPlan, L"QelDbDispPropsRoofSlabPlan"),
    ROW(DbDispRepDoorPlan, L"QelDbDispRepDoorPlan"),
    ROW(DbDispRepMassElemModel, L"QelDbDispRepMassElemModel"),
    ROW(DbDispRepMassElemPlan, L"QelDbDispRepMassElemSchem"),
    ROW(DbDispRepMassElemPlanX, L"KEMU_JnDbDispRepMassElemPlan"),
    ROW(DbDispRepMemberModel, L"QelsDbDispRepMemberModel"),
    ROW(DbDispRepMemberPlan, L"QelsDbDispRepMemberPlan"),
    ROW(DbDispRepOpening, L"QelDbDispRepOpening"),
    ROW(DbDispRepRoofModel, L"QelDbDispRepRoofModel"),
    ROW(DbDispRepRoofPlan, L"QelDbDispRepRoof"),
    ROW(DbDispRepRoofSlabModel, L"QelDbDispRepRoofSlabModel"),
    ROW(DbDispRepRoofSlabPlan, L"QelDbDispRepRoofSlabPlan"),
    ROW(DbDispRepSlabModel, L"QelDbDispRepSlabModel"),
    ROW(DbDispRepSlabPlan, L"QelDbDispRepSlabPlan"),
    ROW(DbDispRepWallModel, L"QelDbDispRepWallModel"),
    ROW(DbDispRepWallPlan, L"QelDbDispRepWallPlan"),
    ROW(DbDispRepWindowAssemblyPlan, L"QelDbDispRepWindowAssemblyPlan"),
    ROW(DbDispRepWindowPlan, L"QelDbDispRepWindowPlan"),
    ROW(DbRelManager, L"QelDbDictRecord"),
};
#undef ROW

// The class objects the table found, one per row (see LegacyClassTable).
KvRxClass* gLegacyClassCache[std::size(kLegacyRows)] = {};

zeva::LegacyClassTable& legacyTable() {
    static zeva::LegacyClassTable table(L"KEMU_Jn", kLegacyRows, gLegacyClassCache);
    return table;
}

#define CLS(CLASS_NAME) ZEVA_CLASS_ROW(CLASS_NAME)
// The module's classes in registration order (the settings class first, with its own rxInit);
// they are removed children before parents, in the order zeva::classRemovalOrder derives from
// the table, and the settings class after them.
const zeva::ClassRow kClasses[] = {
    CLS(ZevaDbRelManager),
    CLS(ZevaDbElevManager),
    CLS(ZevaDbDispRepWallModel),
    CLS(ZevaDbDispRepMassElemModel),
    CLS(ZevaDbDispRepRoofModel),
    CLS(ZevaDbDispRepRoofSlabModel),
    CLS(ZevaDbDispRepMemberModel),
    CLS(ZevaDbDispRepSlabModel),
    CLS(ZevaDispRepTDataMassElem),
    CLS(ZevaDispRepTDataMassElemX),
    CLS(ZevaDispRepTDataWallPlan),
    CLS(ZevaDispRepTDataRoofPlan),
    CLS(ZevaDispRepTDataRoofSlabPlan),
    CLS(ZevaDbDispRepSlabPlan),
    CLS(ZevaDbDispPropsMassElemPlanX),
    CLS(ZevaDbDispRepMassElemPlan),
    CLS(ZevaDbDispRepMassElemPlanX),
    CLS(ZevaDbDispRepMemberPlan),
    CLS(ZevaDbDispRepWallPlan),
    CLS(ZevaDbDispPropsGermanRoofPlan),
    CLS(ZevaDbDispPropsRoof),
    CLS(ZevaDbDispRepRoofPlan),
    CLS(ZevaDbDispRepWindowPlan),
    CLS(ZevaDbDispRepDoorPlan),
    CLS(ZevaDbDispRepOpening),
    CLS(ZevaDbDispRepWindowAssemblyPlan),
    CLS(ZevaDbDispPropsRoofSlabPlan),
    CLS(ZevaDbDispRepRoofSlabPlan),
    CLS(ZevaDbStreamExtent),
    CLS(ZevaDbStreamPriorityModelKvGi),
    CLS(ZevaDbStreamForward),
    CLS(ZevaDbStreamPriorityModel),
    CLS(ZevaDbStreamPriorityPlan),
};
#undef CLS

// The representation classes with the display system: which object class each draws.
struct RepRow {
    KvRxClass* (*rep)();
    const wchar_t* objectClass;
    qeldisplay::ViewType view;
};
const RepRow kRepRows[] = {
    {&ZevaDbDispRepWallModel::desc, L"QelDbWall", qeldisplay::kModelView},
    {&ZevaDbDispRepMassElemModel::desc, L"QelDbMassElem", qeldisplay::kModelView},
    {&ZevaDbDispRepRoofModel::desc, L"QelDbRoof", qeldisplay::kModelView},
    {&ZevaDbDispRepRoofSlabModel::desc, L"QelDbRoofSlab", qeldisplay::kModelView},
    {&ZevaDbDispRepMemberModel::desc, L"QelsDbMember", qeldisplay::kModelView},
    {&ZevaDbDispRepSlabModel::desc, L"QelDbSlab", qeldisplay::kModelView},
    {&ZevaDbDispRepSlabPlan::desc, L"QelDbSlab", qeldisplay::kPlanView},
    {&ZevaDbDispRepMemberPlan::desc, L"QelsDbMember", qeldisplay::kPlanView},
    {&ZevaDbDispRepMassElemPlan::desc, L"QelDbMassElem", qeldisplay::kPlanView},
    {&ZevaDbDispRepMassElemPlanX::desc, L"QelDbMassElem", qeldisplay::kPlanView},
    {&ZevaDbDispRepWallPlan::desc, L"QelDbWall", qeldisplay::kPlanView},
    {&ZevaDbDispRepWindowPlan::desc, L"QelDbWindow", qeldisplay::kPlanView},
    {&ZevaDbDispRepDoorPlan::desc, L"QelDbDoor", qeldisplay::kPlanView},
    {&ZevaDbDispRepOpening::desc, L"QelDbOpening", qeldisplay::kPlanView},
    {&ZevaDbDispRepWindowAssemblyPlan::desc, L"QelDbWindowAssembly", qeldisplay::kPlanView},
    {&ZevaDbDispRepRoofPlan::desc, L"QelDbRoof", qeldisplay::kPlanView},
    {&ZevaDbDispRepRoofSlabPlan::desc, L"QelDbRoofSlab", qeldisplay::kPlanView},
};

} // namespace

std::wstring ZevaDbAppPriorities::legacyName(int row) { return legacyTable().name(row); }

ZevaDbAppPriorities::ZevaDbAppPriorities()
    : ZevaDbModuleApp(zp::kModuleName, zp::moduleInstance(), zp::extensionModule()) {}

ZevaDbAppPriorities::~ZevaDbAppPriorities() {
    delete mService;
    mService = nullptr;
}

KvRx::AppRetCode ZevaDbAppPriorities::initApp() {
    // Every drawing that opens gets objects of the module's classes (settings, engines,
    // representations); they outlive the module's stop, so its code stays mapped.
    (void)kvwin::pinModule(zp::moduleInstance());
    registerDbModule();
    // The classes exist before the service is attached, whichever order the dispatcher used.
    ZevaIfPriorities::rxInit();
    ZevaDbVarsPriorities::rxInit(nullptr);
    if (mService == nullptr) mService = new ZevaIfPrioritiesImp;
    attachService(ZevaDbVarsPriorities::desc(), ZevaIfPriorities::desc(), mService);
    ZevaDbRelManager::startTimer();
    ZevaDbElevManager::startTimer();
    return QelAppMox::initApp();
}

KvRx::AppRetCode ZevaDbAppPriorities::exitApp() {
    ZevaDbRelManager::stopTimer();
    ZevaDbElevManager::stopTimer();
    detachService(ZevaDbVarsPriorities::desc(), ZevaIfPriorities::desc(), mService);
    zp::forgetService();
    delete mService;
    mService = nullptr;
    return QelAppMox::exitApp();
}

void ZevaDbAppPriorities::getRequiredModules(QelRmCStringArray& modules) {
    for (const wchar_t* name : {L"QelBase80", L"QelBaseEx80", L"QelArchBase80", L"QelSchedule80", L"ZevaBaseDb"})
        modules.Add(name);
}

void ZevaDbAppPriorities::registerClasses() {
    QelAppMox::registerClasses();
    ZevaDbVarsPriorities::rxInit(nullptr);
    zeva::registerClassRows(kClasses);
    ZevaIfPriorities::rxInit();
    legacyTable().registerAll();
    kvrxBuildClassHierarchy();
}

void ZevaDbAppPriorities::unRegisterModuleClasses() {
    legacyTable().unRegisterAll();
    if (KvRxClass* service = ZevaIfPriorities::desc()) deleteKvRxClass(service);
    zeva::unregisterClassRows(kClasses);
    ZevaDbVarsPriorities::rxUninit();
}

void ZevaDbAppPriorities::viewLists(QzArray<KvRxClass*>& model, QzArray<KvRxClass*>& plan, QzArray<KvRxClass*>& side) {
    for (KvRxClass* cls :
         {ZevaDbDispRepWallModel::desc(), ZevaDbDispRepMassElemModel::desc(), ZevaDbDispRepRoofModel::desc(),
          ZevaDbDispRepRoofSlabModel::desc(), ZevaDbDispRepMemberModel::desc(), ZevaDbDispRepSlabModel::desc()}) {
        model.Add(cls);
        side.Add(cls);
    }
    for (KvRxClass* cls :
         {ZevaDbDispRepSlabPlan::desc(), ZevaDbDispRepMemberPlan::desc(), ZevaDbDispRepMassElemPlanX::desc(),
          ZevaDbDispRepWallPlan::desc(), ZevaDbDispRepWindowPlan::desc(), ZevaDbDispRepDoorPlan::desc(),
          ZevaDbDispRepOpening::desc(), ZevaDbDispRepWindowAssemblyPlan::desc(), ZevaDbDispRepRoofPlan::desc(),
          ZevaDbDispRepRoofSlabPlan::desc()})
        plan.Add(cls);
}

void ZevaDbAppPriorities::registerViews() {
    // Every drawing holds the module's representations; the view sets decide where they show.
    for (const RepRow& row : kRepRows) {
        KvRxClass* rep = row.rep();
        KvRxClass* object = kvrxFindKvRxClass(row.objectClass);
        if (rep != nullptr && object != nullptr) qeldisplay::registerDispRepClassOutsideSets(rep, object, row.view);
    }
    QzArray<KvRxClass*> model, plan, side;
    viewLists(model, plan, side);
    ZevaDbApp::registerViews(model, plan, side);
}

void ZevaDbAppPriorities::unRegisterViews() {
    QzArray<KvRxClass*> model, plan, side;
    viewLists(model, plan, side);
    ZevaDbApp::unRegisterViews(model, plan, side);
    for (const RepRow& row : kRepRows)
        if (KvRxClass* rep = row.rep()) qeldisplay::unregisterDispRepClass(rep);
}
