/// \file The calculation service's single object (the most derived class of the chain, or what
/// an installed factory makes), its factory hook and the interface's default answers.
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"

#include <map>

#include "ZevaBaseDb/ZevaIfGaebExport.h"
#include "ZevaBaseDb/ZevaIfMembers.h"
#include "ZevaQuantitiesDb/QzQntWorkPositions.h"
#include "ZevaQuantitiesDb/ZevaDbQntCalculation.h"

namespace {

// Answers when nothing of the chain is installed.
struct StandInCalculationManager : JnDbQntCalculationManager {};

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

JnDbQntCalculationManager& JnDbQntCalculationManager::instance() {
    std::unique_ptr<JnDbQntCalculationManager>& h = holder();
    if (!h && factory()) h = factory()();
    if (!h && !chainFactories().empty()) h = chainFactories().rbegin()->second();
    if (!h) h = std::make_unique<StandInCalculationManager>();
    return *h;
}

void JnDbQntCalculationManager::setFactory(Factory f) {
    factory() = std::move(f);
    holder().reset();
}

void JnDbQntCalculationManager::installChainFactory(int depth, Factory f) {
    if (f)
        chainFactories()[depth] = std::move(f);
    else
        chainFactories().erase(depth);
    holder().reset();
}

void JnDbQntCalculationManager::calculateWorkPositionValues(int, QzQuantitiesData* record) {
    if (record == nullptr) return;
    zq::fillWorkPositionValues(*record, zevaQueryService<ZevaIfGaebExport>(L"ZevaDbVarsGaebExport"));
}

Korv::ErrorStatus JnDbQntCalculationManager::markAreaChangingFlag(const KvDbObjectId& id, bool wall, bool slab) {
    ZevaDbQntRoomCalculation* calc = nullptr;
    if (Korv::ErrorStatus es = ZevaDbQntRoomCalculation::open(calc, id, KvDb::kForWrite); es != Korv::eOk) return es;
    calc->markAreaChangingFlag(wall, slab);
    calc->close();
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntCalculationManager::getAllRoomsSelected(const KvDbObjectId& id, bool& all) {
    ZevaDbQntRoomCalculation* calc = nullptr;
    if (Korv::ErrorStatus es = ZevaDbQntRoomCalculation::open(calc, id, KvDb::kForRead); es != Korv::eOk) return es;
    all = calc->allRoomsSelected();
    calc->close();
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntCalculationManager::outputPropertySets(const QzQuantitiesData*, QzAttrNode*) {
    return Korv::eBadInput;
}
Korv::ErrorStatus JnDbQntCalculationManager::outputRoomObject(const JnDbQntRoomCalculationData&, int, QzAttrNode*) {
    return Korv::eBadInput;
}
Korv::ErrorStatus JnDbQntCalculationManager::outputEntityQuantities(const QzArray<QzQntEntityData>&, const int*,
                                                                    QzAttrNode*, bool*) {
    return Korv::eBadInput;
}
Korv::ErrorStatus JnDbQntCalculationManager::reservedOperation1() { return Korv::eNotImplemented; }
Korv::ErrorStatus JnDbQntCalculationManager::reservedOperation2() { return Korv::eNotImplemented; }
Korv::ErrorStatus JnDbQntCalculationManager::reservedOperation3() { return Korv::eNotImplemented; }
Korv::ErrorStatus JnDbQntCalculationManager::activateBodyCaches() { return Korv::eNotImplemented; }
Korv::ErrorStatus JnDbQntCalculationManager::deactivateBodyCaches() { return Korv::eNotImplemented; }
Korv::ErrorStatus JnDbQntCalculationManager::activateRoomBodyCaches() { return Korv::eNotImplemented; }
Korv::ErrorStatus JnDbQntCalculationManager::deactivateRoomBodyCaches() { return Korv::eNotImplemented; }
Korv::ErrorStatus JnDbQntCalculationManager::calculatePlyQuantities(short, QzQuantitiesData*) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationManager::collectEntitiesByStandardSelection(QzArray<QzQntEntityData>&) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationManager::collectEntitiesOfCalculation(const KvDbObjectId&,
                                                                         QzArray<QzQntEntityData>&) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationManager::collectRoomsOfCalculation(const KvDbObjectId&,
                                                                      JnDbQntRoomCalculationData&) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationManager::calculateRooms(const KvDbObjectIdArray&, QzArray<QzRoomQntData>&,
                                                           const CString&) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationManager::getWallAreaBelowHeight(const QzQntEntityData&, double, double&) {
    return Korv::eNotImplemented;
}
// The refurbishment filters: JnDbQntCalculationFilters.cpp.

// ---- operations the calculation chain builds
Korv::ErrorStatus JnDbQntCalculationManager::createRoomCalculation(JnDbQntRoomCalculationData&,
                                                                  ZevaDbQntRoomCalculation*& calculation) {
    calculation = nullptr;
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationManager::getRoomCalculationData(const KvDbObjectId&, JnDbQntRoomCalculationData&) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationManager::getBpCalculationData(JnDbQntBpCalculationData&) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationManager::getRoomBoundarySegments(const QzDbObjectId&, QelGeProfile*) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationManager::getRoomBoundaryLengthAlongObject(const QelGeProfile&, const KvDbEntity*,
                                                                             const QzDbObjectId&, bool&, double&,
                                                                             double&) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationManager::updateBpCalculationEntities(const KvDbObjectId&,
                                                                        const QzArray<QzQntEntityData>&) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationManager::applyRoomCalculationData(ZevaDbQntRoomCalculation*,
                                                                     JnDbQntRoomCalculationData&) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationManager::getBpCalculationEntities(const KvDbObjectId&, JnDbQntBpCalculationData&) {
    return Korv::eNotImplemented;
}
bool JnDbQntCalculationManager::saveRoomCalculation(JnDbQntRoomCalculationData&) { return false; }
Korv::ErrorStatus JnDbQntCalculationManager::saveBpCalculation(JnDbQntBpCalculationData&) {
    return Korv::eNotImplemented;
}
int JnDbQntCalculationManager::calculateEntityQuantities(QzQntEntityData&) { return Korv::eNotImplemented; }
Korv::ErrorStatus JnDbQntCalculationManager::createRoomSubEntityData(const QzDbObjectId&, QzQntSubEntityData&,
                                                                    QzArray<int>) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationManager::createRoomSubAreaData(QzQntSubAreaData&, QzArray<int>, bool) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationManager::sumSubAreaVobAreas(QzQntEntityData&) { return Korv::eNotImplemented; }
Korv::ErrorStatus JnDbQntCalculationManager::getRoomGroupFloorFinishes(const KvDbObjectId&, QzArray<CString>&) {
    return Korv::eNotImplemented;
}
void JnDbQntCalculationManager::adoptHelperObject(JnDbDtlCompManager*) {}
bool JnDbQntCalculationManager::matchesRefurbishClassification(const ZevaDbAreaRoom*, bool) { return false; }
bool JnDbQntCalculationManager::getRoomSurfacesForFloorFinish(const KvDbObject*, bool, const CString&) {
    return false;
}
Korv::ErrorStatus JnDbQntCalculationManager::filterIdsByRefurbishState(bool, QzArray<QzDbObjectId>&) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationManager::filterIdsAndTypesByRefurbishState(const QzArray<uint16_t>&,
                                                                              QzArray<QzDbObjectId>&) {
    return Korv::eNotImplemented;
}
