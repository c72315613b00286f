/// \file The calculation service's single object (the most derived class of the chain, or what
/// an installed factory makes), its factory hook and the stand-in's answers.
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationStandIn.h"

#include <map>

#include "ZevaBaseDb/ZevaIfGaebExport.h"
#include "ZevaBaseDb/ZevaIfMembers.h"
#include "ZevaQuantitiesDb/QzQntWorkPositions.h"
#include "ZevaQuantitiesDb/ZevaDbQntCalculation.h"

namespace {

JnDbQntCalculationManager::Factory& factory() {
    static JnDbQntCalculationManager::Factory f;
    return f;
}

std::map<int, JnDbQntCalculationManager::Factory>& chainFactories() {
    static std::map<int, JnDbQntCalculationManager::Factory> f;
    return f;
}

std::unique_ptr<JnDbQntCalculationManager>& holder() {
    static std::unique_ptr<JnDbQntCalculationManager> h;
    return h;
}

} // namespace

JnDbQntCalculationManager::~JnDbQntCalculationManager() = default;

JnDbQntCalculationStandIn::JnDbQntCalculationStandIn() = default;
JnDbQntCalculationStandIn::~JnDbQntCalculationStandIn() = default;

JnDbQntCalculationManager& JnDbQntCalculationManager::instance() {
    std::unique_ptr<JnDbQntCalculationManager>& h = holder();
    if (!h && factory()) h = factory()();
    if (!h && !chainFactories().empty()) h = chainFactories().rbegin()->second();
    if (!h) h = std::make_unique<JnDbQntCalculationStandIn>();
    return *h;
}

void JnDbQntCalculationManager::setFactory(Factory f) {
    factory() = std::move(f);
    holder().reset();
}

void JnDbQntCalculationManager::installChainFactory(int depth, Factory f) {
    if (f) chainFactories()[depth] = std::move(f);
    else chainFactories().erase(depth);
    holder().reset();
}

void JnDbQntCalculationStandIn::calculateWorkPositionValues(int, QzQuantitiesData* record) {
    if (record == nullptr) return;
    zq::fillWorkPositionValues(*record, zevaQueryService<ZevaIfGaebExport>(L"ZevaDbVarsGaebExport"));
}

Korv::ErrorStatus JnDbQntCalculationStandIn::markAreaChangingFlag(const KvDbObjectId& id, bool wall, bool slab) {
    ZevaDbQntRoomCalculation* calc = nullptr;
    if (Korv::ErrorStatus es = ZevaDbQntRoomCalculation::open(calc, id, KvDb::kForWrite); es != Korv::eOk) return es;
    calc->markAreaChangingFlag(wall, slab);
    calc->close();
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntCalculationStandIn::getAllRoomsSelected(const KvDbObjectId& id, bool& all) {
    ZevaDbQntRoomCalculation* calc = nullptr;
    if (Korv::ErrorStatus es = ZevaDbQntRoomCalculation::open(calc, id, KvDb::kForRead); es != Korv::eOk) return es;
    all = calc->allRoomsSelected();
    calc->close();
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntCalculationStandIn::outputPropertySets(const QzQuantitiesData*, QzAttrNode*) {
    return Korv::eBadInput;
}
Korv::ErrorStatus JnDbQntCalculationStandIn::outputRoomObject(const JnDbQntRoomCalculationData&, int, QzAttrNode*) {
    return Korv::eBadInput;
}
Korv::ErrorStatus JnDbQntCalculationStandIn::outputEntityQuantities(const QzArray<QzQntEntityData>&,
                                                                    const QzQntEntityType*, QzAttrNode*, bool*) {
    return Korv::eBadInput;
}
Korv::ErrorStatus JnDbQntCalculationStandIn::reservedOperation1() { return Korv::eNotImplemented; }
Korv::ErrorStatus JnDbQntCalculationStandIn::reservedOperation2() { return Korv::eNotImplemented; }
Korv::ErrorStatus JnDbQntCalculationStandIn::reservedOperation3() { return Korv::eNotImplemented; }
Korv::ErrorStatus JnDbQntCalculationStandIn::activateBodyCaches() { return Korv::eNotImplemented; }
Korv::ErrorStatus JnDbQntCalculationStandIn::deactivateBodyCaches() { return Korv::eNotImplemented; }
Korv::ErrorStatus JnDbQntCalculationStandIn::activateRoomBodyCaches() { return Korv::eNotImplemented; }
Korv::ErrorStatus JnDbQntCalculationStandIn::deactivateRoomBodyCaches() { return Korv::eNotImplemented; }
Korv::ErrorStatus JnDbQntCalculationStandIn::calculatePlyQuantities(short, QzQuantitiesData*) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationStandIn::collectEntitiesByStandardSelection(QzArray<QzQntEntityData>&) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationStandIn::collectEntitiesOfCalculation(const KvDbObjectId&,
                                                                          QzArray<QzQntEntityData>&) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationStandIn::collectRoomsOfCalculation(const KvDbObjectId&,
                                                                       JnDbQntRoomCalculationData&) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationStandIn::calculateRooms(const KvDbObjectIdArray&, QzArray<QzRoomQntData>&,
                                                            const CString&) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationStandIn::getWallAreaBelowHeight(const QzQntEntityData&, double, double&) {
    return Korv::eNotImplemented;
}
// The refurbishment filters: JnDbQntCalculationFilters.cpp.

// ---- operations the calculation chain builds
Korv::ErrorStatus JnDbQntCalculationStandIn::createRoomCalculation(JnDbQntRoomCalculationData&,
                                                                   ZevaDbQntRoomCalculation*& calculation) {
    calculation = nullptr;
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationStandIn::getRoomCalculationData(const KvDbObjectId&, JnDbQntRoomCalculationData&) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationStandIn::getBpCalculationData(JnDbQntBpCalculationData&) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationStandIn::getRoomBoundarySegments(const QzDbObjectId&, QelGeProfile*) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationStandIn::getRoomBoundaryLengthAlongObject(const QelGeProfile&, const KvDbEntity*,
                                                                              const QzDbObjectId&, bool&, double&,
                                                                              double&) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationStandIn::updateBpCalculationEntities(const KvDbObjectId&,
                                                                         const QzArray<QzQntEntityData>&) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationStandIn::applyRoomCalculationData(ZevaDbQntRoomCalculation*,
                                                                      JnDbQntRoomCalculationData&) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationStandIn::getBpCalculationEntities(const KvDbObjectId&, JnDbQntBpCalculationData&) {
    return Korv::eNotImplemented;
}
bool JnDbQntCalculationStandIn::saveRoomCalculation(JnDbQntRoomCalculationData&) { return false; }
Korv::ErrorStatus JnDbQntCalculationStandIn::saveBpCalculation(JnDbQntBpCalculationData&) {
    return Korv::eNotImplemented;
}
int JnDbQntCalculationStandIn::calculateEntityQuantities(QzQntEntityData&) { return Korv::eNotImplemented; }
Korv::ErrorStatus JnDbQntCalculationStandIn::createRoomSubEntityData(const QzDbObjectId&, QzQntSubEntityData&,
                                                                     QzArray<int>) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationStandIn::createRoomSubAreaData(QzQntSubAreaData&, QzArray<int>, bool) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationStandIn::sumSubAreaVobAreas(QzQntEntityData&) { return Korv::eNotImplemented; }
Korv::ErrorStatus JnDbQntCalculationStandIn::getRoomGroupFloorFinishes(const KvDbObjectId&, QzArray<CString>&) {
    return Korv::eNotImplemented;
}
void JnDbQntCalculationStandIn::adoptHelperObject(JnDbDtlCompManager*) {}
bool JnDbQntCalculationStandIn::matchesRefurbishClassification(const ZevaDbAreaRoom*, bool) { return false; }
bool JnDbQntCalculationStandIn::getRoomSurfacesForFloorFinish(const KvDbObject*, bool, const CString&) { return false; }
Korv::ErrorStatus JnDbQntCalculationStandIn::filterIdsByRefurbishState(bool, QzArray<QzDbObjectId>&) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationStandIn::filterIdsAndTypesByRefurbishState(const QzArray<uint16_t>&,
                                                                               QzArray<QzDbObjectId>&) {
    return Korv::eNotImplemented;
}
