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

// The quantity number counter of a drawing while number runs are held for it: read at
// the first number, stored when the last run goes.
struct HeldCounter {
    KvDbDatabase* db = nullptr;
    int runs = 0;
    bool read = false;
    unsigned counter = 0; ///< the value the drawing's counter has
    bool changed = false;
};

HeldCounter& heldCounter() {
    static HeldCounter held;
    return held;
}

// The held counter of the drawing, read from it the first time; null when none is held.
HeldCounter* heldFor(KvDbDatabase* database) {
    HeldCounter& held = heldCounter();
    if (database == nullptr || held.runs == 0 || held.db != database) return nullptr;
    if (!held.read) {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead, database);
        if (vars == nullptr) return nullptr;
        held.counter = vars->quantityId();
        vars->close();
        held.read = true;
    }
    return &held;
}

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

JnDbQuantityNumberRun::JnDbQuantityNumberRun(KvDbDatabase* database) {
    HeldCounter& held = heldCounter();
    if (held.runs == 0) held = HeldCounter{database, 0, false, 0, false};
    ++held.runs;
}

JnDbQuantityNumberRun::~JnDbQuantityNumberRun() {
    HeldCounter& held = heldCounter();
    if (--held.runs > 0 || !held.changed) return;
    held.changed = false;
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite, held.db);
    if (vars == nullptr) return;
    vars->setQuantityId(held.counter);
    vars->close();
    ZevaDbVarsAreasQuantities::migrateToOldVars(held.db);
}

Korv::ErrorStatus JnDbQuantityIdManagerImp::allocateQuantityId(KvDbDatabase* database, unsigned& number) {
    if (HeldCounter* held = heldFor(database)) {
        number = held->counter == 0 ? 1u : held->counter;
        held->counter = number < maxQuantityId() ? number + 1 : 1u;
        held->changed = true;
        return Korv::eOk;
    }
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
    if (HeldCounter* held = heldFor(database)) {
        if (held->counter < maxQuantityId() && held->counter != 0) {
            --held->counter;
            held->changed = true;
        }
        return Korv::eOk;
    }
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
