/// \file The module's calculation manager until the take-off's calculations arrive.
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"

#include <memory>

namespace {
struct OwnManager : JnDbQntCalculationManager {};
std::unique_ptr<JnDbQntCalculationManager> gOwn;  // deleted when the module unloads
JnDbQntCalculationManager* gInstalled = nullptr;
} // namespace

JnDbQntCalculationManager::~JnDbQntCalculationManager() = default;

JnDbQntCalculationManager* JnDbQntCalculationManager::instance() {
    if (gInstalled != nullptr) return gInstalled;
    if (!gOwn) gOwn = std::make_unique<OwnManager>();
    return gOwn.get();
}

void JnDbQntCalculationManager::setInstance(JnDbQntCalculationManager* manager) { gInstalled = manager; }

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
// Without the refurbishment service (absent until its module arrives) nothing is filtered.
Korv::ErrorStatus JnDbQntCalculationManager::filterHostIdsByRefurbishState(bool, KvDbObjectIdArray&) {
    return Korv::eOk;
}
Korv::ErrorStatus JnDbQntCalculationManager::filterHostIdsByRefurbishSettings(bool, KvDbObjectIdArray&) {
    return Korv::eOk;
}
Korv::ErrorStatus JnDbQntCalculationManager::filterHostIdsAndTypesByRefurbishState(const QzArray<short>&,
                                                                                  KvDbObjectIdArray&) {
    return Korv::eOk;
}
