/// \file The application object: construction, start-up, class and service
/// registration and shutdown.
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/QzGeContour2dEng.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaDbRx.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaIfAreasImp.h"
#include "ZevaQuantitiesDb/ZevaLegacyClasses.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "ZevaQuantitiesDbModule.h"
#include "kvrx/KorvAppInfo.h"
#include "kvrx/KvRxDictionary.h"
#include "groups/ZevaQntAreaMessages.h"
#include "qelbase/QelObjRelGraph.h"
#include "qelbase/QelQuery.h"
#include "ZevaQntXRefPair.h"

ZQ_DEFINE_RX(ZevaDbAppQuantities, zq::registerNoCtor(L"ZevaDbAppQuantities", L"QelAppMox"))

namespace {

#define ROW(CLASS_NAME) ZEVA_CLASS_ROW(CLASS_NAME)

// The module's own classes in registration order (row numbers 1 to 56); they are removed
// children before parents, in the order zeva::classRemovalOrder derives from the table.
const zeva::ClassRow kClasses[56] = {
    ROW(ZevaDbVarsAreasQuantities),
    ROW(ZevaDbAnchorQuantityIdToGeo),
    ROW(ZevaDbAnchorQuantityIdToBlock),
    ROW(ZevaDispRepTDataQuantityId),
    ROW(ZevaDbDispRepQuantityId),
    ROW(ZevaDbSelection),
    ROW(ZevaDictSelection),
    ROW(ZevaDbBuildPartsRange),
    ROW(ZevaDictBuildPartsRange),
    ROW(ZevaDbRoomRange),
    ROW(ZevaDictRoomRange),
    ROW(ZevaQntObject),
    ROW(ZevaQntEntity),
    ROW(ZevaQntSubArea),
    ROW(ZevaQntSubEntity),
    ROW(ZevaQntRoom),
    ROW(ZevaQntRoomSelection),
    ROW(ZevaDbQntCalculation),
    ROW(ZevaDbQntBpCalculation),
    ROW(ZevaDbQntRoomCalculation),
    ROW(ZevaDictQntBpCalculation),
    ROW(ZevaDictRoomCalculation),
    ROW(ZevaDbGlobalAreasRecord),
    ROW(ZevaDbAreasGroupingManager),
    ROW(ZevaDispRepTDataAreaRoom),
    ROW(ZevaDbDispPropsAreaRoom),
    ROW(ZevaDbDispRepAreaRoom),
    ROW(ZevaDbDispRepAreaRoomMin),
    ROW(ZevaDbDispRepAreaRoomSketch),
    ROW(ZevaDbAreaRoomStyle),
    ROW(ZevaDictAreaRoomStyle),
    ROW(ZevaDispRepTDataAreaRoomGroup),
    ROW(ZevaDbDispPropsRoomGroup),
    ROW(ZevaDbDispRepAreaRoomGroup),
    ROW(ZevaDbDispRepAreaRoomGroupMin),
    ROW(ZevaDbDispRepAreaRoomGroupSketch),
    ROW(ZevaDbAreaRoomGroupStyle),
    ROW(ZevaDictAreaRoomGroupStyle),
    ROW(ZevaDispRepTDataAreaFloor),
    ROW(ZevaDbDispPropsAreaFloor),
    ROW(ZevaDbDispRepAreaFloor),
    ROW(ZevaDbDispRepAreaFloorMin),
    ROW(ZevaDbDispRepAreaFloorSketch),
    ROW(ZevaDbAreaFloorStyle),
    ROW(ZevaDictAreaFloorStyle),
    ROW(ZevaDbDispRepVB),
    ROW(ZevaDbDispRepVolumeRoomPlan),
    ROW(ZevaDbDispRepVolumeRoomPlanMin),
    ROW(ZevaDbDispRepVolumeRoomModel),
    ROW(ZevaDbSurfaceIdRecord),
    ROW(ZevaDbAnchorSurfaceIdToRoom),
    ROW(ZevaDbDispRepSurfaceId),
    ROW(ZevaDbDispField),
    ROW(ZevaDbDispFieldText),
    ROW(ZevaDbAnchorEnt),
    ROW(ZevaGeSegment2d),
};
#undef ROW


} // namespace

ZevaDbAppQuantities::ZevaDbAppQuantities()
    : ZevaDbModuleApp(moduleNameText(), zq::moduleInstance(), zq::extensionModule()) {
    for (CString& prefix : mPrefixes) prefix = L"@";
}

ZevaDbAppQuantities::~ZevaDbAppQuantities() {
    // The service is ours whatever happened to the settings class meanwhile.
    delete mAreasService;
    mAreasService = nullptr;
}

KvRx::AppRetCode ZevaDbAppQuantities::initApp() {
    registerDbModule();

    // The classes exist before the service is attached, whichever order the
    // dispatcher used (both registrations are idempotent).
    ZevaIfAreas::rxInit();
    ZevaDbVarsAreasQuantities::rxInit();
    if (mAreasService == nullptr) mAreasService = new ZevaIfAreasImp;
    QzGeContourEng::initContourEng(true);
    QzGeContour2dEng::initContour2dEng(true);
    attachService(ZevaDbVarsAreasQuantities::desc(), ZevaIfAreas::desc(), mAreasService);
    // Area rooms hear of changes of their bounding objects through the
    // relation graph and queue themselves for recalculation.
    QelObjRelGraph::setRelationMessage(ZevaDbAreaRoom::desc(), &ZevaDbAreaRoom::relationMessage);
    zq::watchAreaObjectMessages(true);
    zq::watchXRefResolves(true);
    return QelAppMox::initApp();
}

KvRx::AppRetCode ZevaDbAppQuantities::exitApp() {
    zq::watchXRefResolves(false);
    QelObjRelGraph::setRelationMessage(ZevaDbAreaRoom::desc(), nullptr);
    zq::watchAreaObjectMessages(false);
    detachService(ZevaDbVarsAreasQuantities::desc(), ZevaIfAreas::desc(), mAreasService);
    delete mAreasService;
    mAreasService = nullptr;
    QzGeContour2dEng::initContour2dEng(false);
    QzGeContourEng::initContourEng(false);
    return QelAppMox::exitApp();
}

void ZevaDbAppQuantities::getRequiredModules(QelRmCStringArray& modules) {
    for (const wchar_t* name : {L"QelBase80", L"QelBaseEx80", L"QelArchBase80", L"QelSchedule80", L"ZevaBaseDb",
                                L"ZevaPrioritiesDb", L"ZevaPlanesDb", L"QelSpaceExDb", L"QelRoomBookDb"})
        modules.Add(name);
}

void ZevaDbAppQuantities::registerClasses() {
    QelAppMox::registerClasses();
    zeva::registerClassRows(kClasses);
    ZevaIfAreas::rxInit();
    zq::registerLegacyClasses();
    kvrxBuildClassHierarchy();
}

void ZevaDbAppQuantities::unRegisterModuleClasses() {
    zq::unRegisterLegacyClasses();
    if (KvRxClass* service = ZevaIfAreas::desc()) deleteKvRxClass(service);
    zeva::unregisterClassRows(kClasses);
}

Korv::ErrorStatus ZevaDbAppQuantities::registerServices() {
    QzArray<CString> filtered;
    zq::scheduleFilterNames(filtered);
    ZevaDbApp::unregisterFromScheduleServices(filtered);
    if (Korv::ErrorStatus es = QelAppMox::registerServices(); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = registerAppServices(); es != Korv::eOk) return es;
    if (QelQueryRegistry* queries = QelQueryRegistry::instance()) {
        for (KvRxClass* query : {ZevaDbAreaRoomQuery::desc(), ZevaDbRoomGroupQuery::desc()}) {
            if (query == nullptr) return Korv::eKeyOrClassMissing;
            Korv::ErrorStatus es = queries->registerQuery(query);
            if (es != Korv::eOk && es != Korv::eDuplicateKey) return es;
        }
    }
    return Korv::eOk;
}

void ZevaDbAppQuantities::unRegisterServices() {
    if (QelQueryRegistry* queries = QelQueryRegistry::instance()) {
        for (KvRxClass* query : {ZevaDbAreaRoomQuery::desc(), ZevaDbRoomGroupQuery::desc()})
            if (query != nullptr) (void)queries->unregisterQuery(query);
    }
    unRegisterAppServices();
    QelAppMox::unRegisterServices();
}
