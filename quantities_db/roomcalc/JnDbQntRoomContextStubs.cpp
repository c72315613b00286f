/// \file Stand-ins of the room context preparation until it is built: the context is
/// not prepared (2), no objects are collected and no body record is found.
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"

Korv::ErrorStatus JnDbQntRoomCalculationManager::prepareRoomContext(const QzDbObjectId&) {
    return Korv::eNotApplicable;
}
Korv::ErrorStatus JnDbQntRoomCalculationManager::collectObjectsAtRoom(KvRxClass* cls, QzArray<QzDbObjectId>& out,
                                                                     int, bool) {
    if (cls == nullptr) return Korv::eNothingThere;
    out.RemoveAll();
    return Korv::eOk;
}
Korv::ErrorStatus JnDbQntRoomCalculationManager::collectColumnsAtRoom(const ZevaDbAreaRoom* room,
                                                                     QzArray<QzDbObjectId>& out, bool, bool) {
    if (room == nullptr) return Korv::eNothingThere;
    out.RemoveAll();
    return Korv::eOk;
}
Korv::ErrorStatus JnDbQntRoomCalculationManager::classifySlabs() { return Korv::eOk; }
Korv::ErrorStatus JnDbQntRoomCalculationManager::selectBoundingSlabs(int) { return Korv::eOk; }
void JnDbQntRoomCalculationManager::giveColumnSegmentsToWall(QelGeProfile&, const KvDbObjectId&, const KvDbHandle&,
                                                             const QzArray<KvDbHandle>&, const QzDbObjectId&) {}
JnDbQntRoomCalculationManager::JnBodyRecord* JnDbQntRoomCalculationManager::getBoundingBodyRecord(const QzDbObjectId&,
                                                                                                  bool) {
    return nullptr;
}
bool JnDbQntRoomCalculationManager::isColumnId(const KvDbObjectId&) { return false; }
