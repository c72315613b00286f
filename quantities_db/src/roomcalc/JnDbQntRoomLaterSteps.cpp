/// \file Operations of the room calculation whose steps are not built yet: stored room
/// calculations, the measuring of bounding objects, the naming of room objects, the
/// room records and the room-group tests. Each answers 2 (nothing done) and leaves its
/// outputs as they were.
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"

Korv::ErrorStatus JnDbQntRoomCalculationManager::createRoomCalculation(const CString&, KvDbObjectId&) {
    return Korv::eNotApplicable;
}
Korv::ErrorStatus JnDbQntRoomCalculationManager::getRoomCalculationData(const KvDbObjectId&,
                                                                       JnDbQntRoomCalculationData&) {
    return Korv::eNotApplicable;
}
Korv::ErrorStatus JnDbQntRoomCalculationManager::applyRoomCalculationData(const KvDbObjectId&,
                                                                         JnDbQntRoomCalculationData&) {
    return Korv::eNotApplicable;
}
Korv::ErrorStatus JnDbQntRoomCalculationManager::saveRoomCalculation(const KvDbObjectId&,
                                                                    JnDbQntRoomCalculationData&) {
    return Korv::eNotApplicable;
}
Korv::ErrorStatus JnDbQntRoomCalculationManager::getWallAreaAboveHeight(const QzQntEntityData&, double, double&) {
    return Korv::eNotApplicable;
}
Korv::ErrorStatus JnDbQntRoomCalculationManager::createRoomSubEntityData(const QzDbObjectId&, const QzDbObjectId&,
                                                                        QzQntSubEntityData&) {
    return Korv::eNotApplicable;
}
Korv::ErrorStatus JnDbQntRoomCalculationManager::createRoomSubAreaData(const QzDbObjectId&, QzQntSubAreaData&) {
    return Korv::eNotApplicable;
}
Korv::ErrorStatus JnDbQntRoomCalculationManager::sumSubAreaVobAreas(QzQntSubEntityData&) {
    return Korv::eNotApplicable;
}
Korv::ErrorStatus JnDbQntRoomCalculationManager::markRoomsOfRoomGroup(const KvDbObjectId&,
                                                                     JnDbQntRoomCalculationData&) {
    return Korv::eNotApplicable;
}
bool JnDbQntRoomCalculationManager::roomGroupMatchesRefurbishClassification(const KvDbObjectId&, bool) {
    return false;
}
Korv::ErrorStatus JnDbQntRoomCalculationManager::numberRoomSubAreaNames(QzQntSubEntityData&) {
    return Korv::eNotApplicable;
}
Korv::ErrorStatus JnDbQntRoomCalculationManager::numberRoomEntityDescriptions(QzArray<QzQntSubEntityData>&,
                                                                             QzArray<int>&) {
    return Korv::eNotApplicable;
}
Korv::ErrorStatus JnDbQntRoomCalculationManager::calculateRoomWallContact(const QzDbObjectId&, double&) {
    return Korv::eNotApplicable;
}
Korv::ErrorStatus JnDbQntRoomCalculationManager::calculateBoundingObject(QzQntSubEntityData&, const QelGeProfile&,
                                                                        const QzDbObjectId&, bool) {
    return Korv::eNotApplicable;
}
Korv::ErrorStatus JnDbQntRoomCalculationManager::readSubEntityData(const ZevaQntSubEntity&, QzQntSubEntityData&) {
    return Korv::eNotApplicable;
}
