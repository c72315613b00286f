/// \file The calculators of structural members (columns, beams and braces), of the
/// objects built from mass elements and mass groups (dormer and composite roofs, plain
/// mass elements, volume bodies, breakthroughs) and of stairs and railings. Each takes
/// the objects of exactly its host class that pass its tests, lets the building part's
/// adapter make the record and leaves an object the adapter cannot measure in the lists.
#include "core/ZevaQntSupportFiles.h"
#include "AdapterAsk.h"
#include "PartTake.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaQuantitiesDb/JnDbPropSetsManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/ZevaIfFreeform.h"
#include "ZevaQuantitiesDb/ZevaIfRailing.h"
#include "ZevaQuantitiesDb/ZevaIfStair.h"
#include "ZevaQuantitiesDb/ZevaIfStructure.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbRailing.h"
#include "qelarch/QelDbStair.h"

using zq::calc::askAdapter;
using zq::calc::PartRule;
using zq::calc::takeObjects;

namespace {

constexpr unsigned kSubAreaText = 2003;
constexpr unsigned kColumnText = 8026, kBeamText = 8027, kRoofText = 8058, kMassElementText = 8059,
                   kMassGroupText = 8139, kRailingText = 8203, kStairText = 8204, kNewBreakThroughText = 8253,
                   kClosedBreakThroughText = 8254;
// Word-1 bit that asks the freeform adapter for a roof's volume.
constexpr uint64_t kRoofVolumeBit = 0x40;

// The single sub-area of a member or a roof: text 2003, the given kind, type 2, a copy of the record.
QzQntSubAreaData ownSubArea(const CString& name, int subEntity, const QzQuantitiesData& record) {
    QzQntSubAreaData sub;
    sub.setName(name);
    sub.setSubEntity(subEntity);
    sub.setType(2);
    sub.setQuantities(&record);
    return sub;
}

// Members carry their record both in the entity record and in their one sub-area.
std::function<void(QzQntEntityData&, const QzQuantitiesData&)> memberStore(int subEntity) {
    const CString name = qnt::moduleCString(kSubAreaText);
    return [name, subEntity](QzQntEntityData& entity, const QzQuantitiesData& record) {
        QzArray<QzQntSubAreaData> subs;
        subs.Add(ownSubArea(name, subEntity, record));
        entity.setQuantities(&record);
        entity.setSubAreaArray(subs);
    };
}

// Roofs carry it only in their sub-area, as slabs and host roofs do.
std::function<void(QzQntEntityData&, const QzQuantitiesData&)> roofStore() {
    const CString name = qnt::moduleCString(kSubAreaText);
    return [name](QzQntEntityData& entity, const QzQuantitiesData& record) {
        QzArray<QzQntSubAreaData> subs;
        subs.Add(ownSubArea(name, zeva::kSubAreaRoof, record));
        entity.setQuantities(nullptr);
        entity.setSubAreaArray(subs);
    };
}

PartRule fixedRule(QzQntEntityType typeCode, short workCode, unsigned textId) {
    PartRule rule;
    rule.typeCode = typeCode;
    rule.workCode = workCode;
    const CString text = qnt::moduleCString(textId);
    rule.describe = [text](KvDbEntity*) { return text; };
    return rule;
}

} // namespace

// ---- structural members ---------------------------------------------------------------

namespace {
// Columns (member type 1) or beams (any other type). An exception of the adapter counts
// as a failure of the one member, for columns as for beams: one faulty member must not
// end the whole take-off.
Korv::ErrorStatus takeMembers(JnDbQntCalculationManagerImp& manager, ZevaIfStructure* adapter, bool columns,
                              JnDbQntCalculationManagerImp::EntityList& entities, QzArray<QzDbObjectId>& ids,
                              const uint64_t& word1, const uint64_t& word2, QzArray<QzQntEntityData>& records,
                              bool handPicked, const JnDbQntCalculationManagerImp::Classifications& classifications) {
    if (adapter == nullptr) return Korv::eNotApplicable;
    KvRxClass* memberClass = QelsDbMember::desc();
    if (memberClass == nullptr) return JnDbQntCalculationManagerImp::kHostClassMissing;
    const JnDbQntCalculationManagerImp::Classifications selected = classifications;
    PartRule rule = fixedRule(columns ? QzQntEntityType::kColumn : QzQntEntityType::kBeam, PartRule::kNoWorkCode,
                              columns ? kColumnText : kBeamText);
    rule.measure = [&](KvDbEntity* e, const QzDbObjectId& id, QzQuantitiesData*& record) {
        adapter->setObject(e);
        return askAdapter([&] { return adapter->getQuantities(word1, word2, record, id, true, handPicked, selected); },
                          record);
    };
    rule.store = memberStore(columns ? zeva::kSubAreaColumn : zeva::kSubAreaBeam);
    // The beams' tops look at the slabs, which the take-off does not change: listed once.
    struct SlabRun {
        ZevaIfStructure* adapter;
        ~SlabRun() { adapter->keepSlabsForRun(false); }
    } slabRun{adapter};
    adapter->keepSlabsForRun(true);
    return takeObjects(manager, entities, ids, word1, word2, records, [&](KvDbEntity* e) -> const PartRule* {
        if (e->isA() != memberClass) return nullptr;
        const bool column = static_cast<QelsDbMember*>(e)->memberType() == 1;
        return column == columns ? &rule : nullptr;
    });
}
} // namespace

Korv::ErrorStatus JnDbQntCalculationManagerImp::calculateColumnQuantities(
    EntityList& entities, QzArray<QzDbObjectId>& ids, uint64_t& word1, uint64_t& word2,
    QzArray<QzQntEntityData>& records, bool explicitParts, const Classifications& classifications) {
    return takeMembers(*this, structureAdapter, true, entities, ids, word1, word2, records, explicitParts,
                       classifications);
}

Korv::ErrorStatus
JnDbQntCalculationManagerImp::calculateBeamQuantities(EntityList& entities, QzArray<QzDbObjectId>& ids, uint64_t& word1,
                                                      uint64_t& word2, QzArray<QzQntEntityData>& records,
                                                      bool explicitParts, const Classifications& classifications) {
    return takeMembers(*this, structureAdapter, false, entities, ids, word1, word2, records, explicitParts,
                       classifications);
}

// ---- mass elements and groups ------------------------------------------------------------

namespace {
// The freeform adapter's record of a mass element under the given words.
PartRule freeformRule(ZevaIfFreeform* adapter, QzQntEntityType typeCode, short workCode, unsigned textId,
                      uint64_t word1, const uint64_t& word2, bool handPicked,
                      const JnDbQntCalculationManagerImp::Classifications& selected) {
    PartRule rule = fixedRule(typeCode, workCode, textId);
    rule.measure = [adapter, word1, &word2, handPicked, &selected](KvDbEntity*, const QzDbObjectId&,
                                                                   QzQuantitiesData*& record) {
        // The object was set by the test that chose the rule.
        return askAdapter(
            [&] {
                return adapter->getQuantities(word1, word2, record, true, handPicked,
                                              JnDbQntCalculationManagerImp::Classifications(selected));
            },
            record);
    };
    return rule;
}

bool isComplexRoof(KvDbEntity* e) {
    return QzDbDefinesManager::isComplexRoof(static_cast<QelDbMassElem*>(e), false, true, true);
}
} // namespace

Korv::ErrorStatus JnDbQntCalculationManagerImp::calculateDormerRoofQuantities(
    EntityList& entities, QzArray<QzDbObjectId>& ids, uint64_t& word1, uint64_t& word2,
    QzArray<QzQntEntityData>& records, bool explicitParts, const Classifications& classifications) {
    KvRxClass* massClass = QelDbMassElem::desc();
    if (freeformAdapter == nullptr || roofService == nullptr || massClass == nullptr) return Korv::eNotApplicable;
    const Classifications selected = classifications;
    // A dormer roof's volume is wanted exactly when the roof range does not ask for it.
    PartRule rule = freeformRule(freeformAdapter, QzQntEntityType::kRoof, 6, kRoofText, word1 ^ kRoofVolumeBit, word2,
                                 explicitParts, selected);
    rule.store = roofStore();
    return takeObjects(*this, entities, ids, word1, word2, records, [&](KvDbEntity* e) -> const PartRule* {
        if (e->isA() != massClass || !isComplexRoof(e)) return nullptr;
        freeformAdapter->setObject(e);
        return roofService->isDormerRoof(e) ? &rule : nullptr;
    });
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::calculateCompositeRoofQuantities(
    EntityList& entities, QzArray<QzDbObjectId>& ids, uint64_t& word1, uint64_t& word2,
    QzArray<QzQntEntityData>& records, bool explicitParts, const Classifications& classifications) {
    KvRxClass* massClass = QelDbMassElem::desc();
    if (freeformAdapter == nullptr || massClass == nullptr) return Korv::eNotApplicable;
    const Classifications selected = classifications;
    PartRule rule =
        freeformRule(freeformAdapter, QzQntEntityType::kRoof, 7, kRoofText, word1, word2, explicitParts, selected);
    rule.store = roofStore();
    return takeObjects(*this, entities, ids, word1, word2, records, [&](KvDbEntity* e) -> const PartRule* {
        if (e->isA() != massClass || !isComplexRoof(e)) return nullptr;
        freeformAdapter->setObject(e);
        return roofService == nullptr || !roofService->isDormerRoof(e) ? &rule : nullptr;
    });
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::calculateMassElementQuantities(
    EntityList& entities, QzArray<QzDbObjectId>& ids, uint64_t& word1, uint64_t& word2,
    QzArray<QzQntEntityData>& records, bool explicitParts, const Classifications& classifications) {
    KvRxClass* massClass = QelDbMassElem::desc();
    if (freeformAdapter == nullptr || massClass == nullptr) return Korv::eNotApplicable;
    const Classifications selected = classifications;
    const PartRule rule = freeformRule(freeformAdapter, QzQntEntityType::kMassElement, 8, kMassElementText, word1,
                                       word2, explicitParts, selected);
    return takeObjects(*this, entities, ids, word1, word2, records, [&](KvDbEntity* e) -> const PartRule* {
        if (e->isA() != massClass || isComplexRoof(e) || QzDbDefinesManager::isBreakThrough(e)) return nullptr;
        freeformAdapter->setObject(e);
        return roofService != nullptr && roofService->isDormerRoof(e) ? nullptr : &rule;
    });
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::calculateMassGroupQuantities(EntityList& entities,
                                                                             QzArray<QzDbObjectId>& ids,
                                                                             uint64_t& word1, uint64_t& word2,
                                                                             QzArray<QzQntEntityData>& records) {
    KvRxClass* groupClass = QelDbMassGroup::desc();
    if (freeformAdapter == nullptr || groupClass == nullptr) return Korv::eNotApplicable;
    PartRule rule = fixedRule(QzQntEntityType::kMassGroup, 15, kMassGroupText);
    // Volume bodies are measured whole: no state filter and no classifications.
    rule.measure = [this, &word1, &word2](KvDbEntity* e, const QzDbObjectId&, QzQuantitiesData*& record) {
        freeformAdapter->setObject(e);
        return askAdapter(
            [&] { return freeformAdapter->getQuantities(word1, word2, record, false, false, Classifications()); },
            record);
    };
    return takeObjects(*this, entities, ids, word1, word2, records,
                       [&](KvDbEntity* e) { return e->isA() == groupClass ? &rule : nullptr; });
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::calculateBreakThroughQuantities(EntityList& entities,
                                                                                QzArray<QzDbObjectId>& ids,
                                                                                uint64_t& word1, uint64_t& word2,
                                                                                QzArray<QzQntEntityData>& records,
                                                                                QzRangeBpType rangeType) {
    KvRxClass* massClass = QelDbMassElem::desc();
    if (freeformAdapter == nullptr || massClass == nullptr) return Korv::eNotApplicable;
    if (rangeType != QzRangeBpType::kNewBreakThrough && rangeType != QzRangeBpType::kClosedBreakThrough)
        return Korv::eBadInput;
    const bool newOnes = rangeType == QzRangeBpType::kNewBreakThrough;
    PartRule rule = fixedRule(newOnes ? QzQntEntityType::kNewBreakThrough : QzQntEntityType::kClosedBreakThrough,
                              newOnes ? 24 : 25, newOnes ? kNewBreakThroughText : kClosedBreakThroughText);
    rule.measure = [this, &word1, &word2](KvDbEntity*, const QzDbObjectId&, QzQuantitiesData*& record) {
        return askAdapter([&] { return freeformAdapter->getBreakThroughQuantities(word1, word2, record); }, record);
    };
    return takeObjects(*this, entities, ids, word1, word2, records, [&](KvDbEntity* e) -> const PartRule* {
        if (e->isA() != massClass) return nullptr;
        freeformAdapter->setObject(e);
        const bool kind =
            newOnes ? QzDbDefinesManager::isNewBreakThrough(e) : QzDbDefinesManager::isClosedBreakThrough(e);
        return kind ? &rule : nullptr;
    });
}

// ---- stairs and railings ------------------------------------------------------------------

Korv::ErrorStatus JnDbQntCalculationManagerImp::calculateStairQuantities(EntityList& entities,
                                                                         QzArray<QzDbObjectId>& ids, uint64_t& word1,
                                                                         uint64_t& word2,
                                                                         QzArray<QzQntEntityData>& records) {
    KvRxClass* stairClass = QelDbStair::desc();
    if (stairAdapter == nullptr || stairClass == nullptr) return Korv::eNotApplicable;
    PartRule rule = fixedRule(QzQntEntityType::kStair, 23, kStairText);
    rule.measure = [this, &word1, &word2](KvDbEntity* e, const QzDbObjectId&, QzQuantitiesData*& record) {
        stairAdapter->setObject(e);
        return askAdapter([&] { return stairAdapter->getQuantities(word1, word2, record); }, record);
    };
    return takeObjects(*this, entities, ids, word1, word2, records,
                       [&](KvDbEntity* e) { return e->isA() == stairClass ? &rule : nullptr; });
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::calculateRailingQuantities(EntityList& entities,
                                                                           QzArray<QzDbObjectId>& ids, uint64_t& word1,
                                                                           uint64_t& word2,
                                                                           QzArray<QzQntEntityData>& records) {
    KvRxClass* railingClass = QelDbRailing::desc();
    if (railingAdapter == nullptr || railingClass == nullptr) return Korv::eNotApplicable;
    PartRule rule = fixedRule(QzQntEntityType::kRailing, 22, kRailingText);
    rule.measure = [this, &word1, &word2](KvDbEntity* e, const QzDbObjectId&, QzQuantitiesData*& record) {
        railingAdapter->setObject(e);
        return askAdapter([&] { return railingAdapter->getQuantities(word1, word2, record); }, record);
    };
    return takeObjects(*this, entities, ids, word1, word2, records,
                       [&](KvDbEntity* e) { return e->isA() == railingClass ? &rule : nullptr; });
}
