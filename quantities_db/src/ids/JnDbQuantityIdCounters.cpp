/// \file The drawing's two number counters and giving an object its quantity number.
#include "ZevaQuantitiesDb/JnDbQuantityIdManager.h"

#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbObject.h"

namespace {

// Takes the counter's number (0 counts as 1) and stores the next one.
template <class Get, class Set>
Korv::ErrorStatus takeNumber(KvDbDatabase* database, unsigned int& number, Get get, Set set) {
    if (database == nullptr) return Korv::eNoDrawing;
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead, database);
    if (vars == nullptr) return Korv::eNothingThere;
    number = get(vars);
    vars->close();
    if (number == 0) number = 1;
    vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite, database);
    if (vars == nullptr) return Korv::eNothingThere;
    set(vars, number < JnDbQuantityIdManager::maxQuantityId() ? number + 1 : 1u);
    vars->close();
    ZevaDbVarsAreasQuantities::migrateToOldVars(database);
    return Korv::eOk;
}

} // namespace

Korv::ErrorStatus JnDbQuantityIdManager::allocateQuantityId(KvDbDatabase* database, unsigned int& number) {
    return takeNumber(
        database, number, [](ZevaDbVarsAreasQuantities* v) { return v->quantityId(); },
        [](ZevaDbVarsAreasQuantities* v, unsigned int next) { v->setQuantityId(next); });
}

Korv::ErrorStatus JnDbQuantityIdManager::allocateInternalQuantityId(KvDbDatabase* database, unsigned int& number) {
    return takeNumber(
        database, number, [](ZevaDbVarsAreasQuantities* v) { return v->intQntId(); },
        [](ZevaDbVarsAreasQuantities* v, unsigned int next) { v->setIntQntId(next); });
}

Korv::ErrorStatus JnDbQuantityIdManager::releaseQuantityId(KvDbDatabase* database) {
    if (database == nullptr) return Korv::eNoDrawing;
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead, database);
    if (vars == nullptr) return Korv::eNothingThere;
    const unsigned int counter = vars->quantityId();
    vars->close();
    if (counter >= maxQuantityId() || counter == 0) return Korv::eOk;
    vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite, database);
    if (vars == nullptr) return Korv::eNothingThere;
    vars->setQuantityId(counter - 1);
    vars->close();
    ZevaDbVarsAreasQuantities::migrateToOldVars(database);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQuantityIdManager::createQuantityId(KvDbObject* object, const QzDbObjectId& id,
                                                          bool forceNewNumber) {
    if (object == nullptr) return Korv::eNothingThere;
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    if (working == nullptr) return Korv::eNoDrawing;
    unsigned int number = 0;
    if (!forceNewNumber && readQuantityIdXRecord(object, id, number) == Korv::eOk) return kAlreadyNumbered;
    if (Korv::ErrorStatus es = allocateQuantityId(working, number); es != Korv::eOk) return es;
    // The number goes into the object's extension dictionary: open it for write
    // for the store when the caller holds it for read.
    const bool upgraded = !object->isWriteEnabled() && object->upgradeOpen() == Korv::eOk;
    Korv::ErrorStatus es = object->isWriteEnabled() ? writeQuantityIdXRecord(object, id, number) : Korv::eNeedsWriteOpen;
    if (upgraded) (void)object->downgradeOpen();
    if (es != Korv::eOk) (void)releaseQuantityId(working);
    return es;
}

Korv::ErrorStatus JnDbQuantityIdManager::updateAllQuantityIds() { return Korv::eOk; }
