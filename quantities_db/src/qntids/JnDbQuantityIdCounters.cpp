/// \file The drawing's two number counters, the label text style and the label scale.
#include "core/UndoPause.h"
#include "ZevaQuantitiesDb/JnDbQuantityIdManager.h"

#include <set>

#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelUnit.h"

namespace {

// Takes the counter's number (0 counts as 1) and stores the next one.
template <class Get, class Set>
Korv::ErrorStatus takeNumber(KvDbDatabase* database, unsigned& number, unsigned highest, Get get, Set set) {
    if (database == nullptr) return Korv::eNoDrawing;
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead, database);
    if (vars == nullptr) return Korv::eNothingThere;
    number = get(vars);
    vars->close();
    if (number == 0) number = 1;
    vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite, database);
    if (vars == nullptr) return Korv::eNothingThere;
    set(vars, number < highest ? number + 1 : 1u);
    vars->close();
    ZevaDbVarsAreasQuantities::migrateToOldVars(database);
    return Korv::eOk;
}

} // namespace

Korv::ErrorStatus JnDbQuantityIdManagerImp::allocateQuantityId(KvDbDatabase* database, unsigned& number) {
    return takeNumber(
        database, number, maxQuantityId(), [](ZevaDbVarsAreasQuantities* v) { return v->quantityId(); },
        [](ZevaDbVarsAreasQuantities* v, unsigned next) { v->setQuantityId(next); });
}

Korv::ErrorStatus JnDbQuantityIdManagerImp::allocateInternalQuantityId(KvDbDatabase* database, unsigned& number) {
    return takeNumber(
        database, number, maxQuantityId(), [](ZevaDbVarsAreasQuantities* v) { return v->intQntId(); },
        [](ZevaDbVarsAreasQuantities* v, unsigned next) { v->setIntQntId(next); });
}

Korv::ErrorStatus JnDbQuantityIdManagerImp::releaseQuantityId(KvDbDatabase* database) {
    if (database == nullptr) return Korv::eNoDrawing;
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead, database);
    if (vars == nullptr) return Korv::eNothingThere;
    const unsigned counter = vars->quantityId();
    vars->close();
    // 0 (a fresh drawing) has nothing to give back either.
    if (counter >= maxQuantityId() || counter == 0) return Korv::eOk;
    vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite, database);
    if (vars == nullptr) return Korv::eNothingThere;
    vars->setQuantityId(counter - 1);
    vars->close();
    ZevaDbVarsAreasQuantities::migrateToOldVars(database);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQuantityIdManagerImp::ensureTextStyle() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Korv::eNoDrawing;
    const zq::UndoPause pause(db);
    KvDbTextStyleTable* table = nullptr;
    Korv::ErrorStatus es = db->getTextStyleTable(table, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    const CString name = textStyleName();
    if (!table->has(name)) {
        es = table->upgradeOpen();
        if (es == Korv::eOk) {
            auto* record = new KvDbTextStyleTableRecord;
            es = record->setName(name);
            if (es == Korv::eOk) es = record->setFileName(fontFileName());
            if (es == Korv::eOk) record->setTextSize(defaultTextSize());
            if (es == Korv::eOk) es = table->add(record);
            if (es == Korv::eOk) record->close();
            else delete record;
        }
    }
    table->close();
    return es;
}

KvDbObjectId JnDbQuantityIdManagerImp::textStyleId() {
    KvDbObjectId id;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return id;
    KvDbTextStyleTable* table = nullptr;
    if (db->getTextStyleTable(table, KvDb::kForRead) != Korv::eOk) return id;
    if (table->getAt(textStyleName(), id) != Korv::eOk) id = KvDbObjectId();
    table->close();
    return id;
}

double JnDbQuantityIdManagerImp::labelScale() {
    const KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return 1.0;
    const int unit = QelUnit::linearUnitOf(db);
    if (unit == QelUnit::kMeter) return 1.0;
    const double perMeter = QelUnit::unitsPerMeter(unit);
    return perMeter > 0.0 ? perMeter : 1.0;
}

// ---- the number set of one renumbering run ------------------------------------------

struct JnRBTree::Impl {
    std::set<unsigned> numbers;
};

JnRBTree::JnRBTree() : mImpl(new Impl) {}
JnRBTree::~JnRBTree() = default;

int JnRBTree::insert(unsigned number) {
    try {
        return mImpl->numbers.insert(number).second ? 0 : 2;
    } catch (...) {
        return 1;
    }
}

size_t JnRBTree::size() const { return mImpl->numbers.size(); }
