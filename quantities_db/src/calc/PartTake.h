#pragma once
/// \file The walk the per-type calculators share: each object a calculator takes is
/// measured by its rule, recorded and removed from the run's lists; the others stay,
/// in their order, for a later calculator.
#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <new>

#include "ZevaBaseDb/QzProgressMeter.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"
#include "kvdb/KvDbEntity.h"

namespace zq::calc {

/// How one kind of object is measured: its entity type code, its description and the
/// record (status 0 with a record, or a failing status and none).
struct PartRule {
    /// `workCode` takes the entity type code.
    static constexpr short kWorkCodeOfType = SHRT_MIN;
    /// No work positions for this kind.
    static constexpr short kNoWorkCode = -1;

    QzQntEntityType typeCode = QzQntEntityType::kNone;
    short workCode = kWorkCodeOfType;
    std::function<CString(KvDbEntity*)> describe;
    std::function<Korv::ErrorStatus(KvDbEntity*, const QzDbObjectId&, QzQuantitiesData*&)> measure;
    /// Gives the entity record its quantities; null: a copy of the record.
    std::function<void(QzQntEntityData&, const QzQuantitiesData&)> store;
};

/// The loop of the calculators. `ruleFor` picks the rule of an object (null: not this
/// calculator's); every object measured leaves both lists, the others keep their
/// order. A record that cannot be allocated (std::bad_alloc) ends the walk with 6; the
/// objects before it stay measured. The lists are compacted as the walk goes: the same result as removing each
/// object where it stands, without moving the rest of a long list once per object.
[[nodiscard]] inline Korv::ErrorStatus takeObjects(JnDbQntCalculationManagerImp& manager,
                                                   JnDbQntCalculationManagerImp::EntityList& entities,
                                                   QzArray<QzDbObjectId>& ids, const uint64_t& word1,
                                                   const uint64_t& word2, QzArray<QzQntEntityData>& records,
                                                   const std::function<const PartRule*(KvDbEntity*)>& ruleFor) {
    const INT_PTR count = std::min(entities.GetSize(), ids.GetSize());
    INT_PTR kept = 0;
    Korv::ErrorStatus status = Korv::eOk;
    INT_PTR i = 0;
    for (; i < count; ++i) {
        KvDbEntity* entity = entities[i];
        const PartRule* rule = entity != nullptr ? ruleFor(entity) : nullptr;
        bool taken = false;
        if (rule != nullptr) {
            try {
                if (QzProgressMeter* meter = manager.currentProgressMeter()) meter->step(1);
                // A fresh record per object: nothing of the object before carries over.
                QzQntEntityData entityRecord;
                entityRecord.setType(rule->typeCode);
                entityRecord.setDescription(rule->describe(entity));
                entityRecord.setEntityId(ids[i]);
                QzQuantitiesData* raw = nullptr;
                const Korv::ErrorStatus es = rule->measure(entity, ids[i], raw);
                std::unique_ptr<QzQuantitiesData> record(raw);
                if (es == Korv::eOk && record != nullptr) {
                    (void)manager.fillCommonFields(entity, word1, word2, record.get(),
                                                   ids[i]); // always eOk for an entity and a record
                    const short workCode = rule->workCode == PartRule::kWorkCodeOfType
                                               ? static_cast<short>(zq::filedNumber(rule->typeCode))
                                               : rule->workCode;
                    if (workCode != PartRule::kNoWorkCode)
                        (void)manager.calculatePlyQuantities(workCode, record.get()); // always eOk
                    if (rule->store) rule->store(entityRecord, *record);
                    else entityRecord.setQuantities(record.get());
                    records.Add(entityRecord);
                    taken = true;
                }
            } catch (const std::bad_alloc&) {
                // A record that cannot be allocated ends the walk: the objects handled so far
                // stay handled, this one and the rest stay in the lists.
                status = Korv::eNotCreated;
                break;
            }
        }
        if (!taken) {
            if (kept != i) {
                entities[kept] = entities[i];
                ids[kept] = ids[i];
            }
            ++kept;
        }
    }
    // The objects after a stopped walk keep their places behind the ones kept.
    for (; i < count; ++i) {
        if (kept != i) {
            entities[kept] = entities[i];
            ids[kept] = ids[i];
        }
        ++kept;
    }
    // Entries beyond the shorter list's end (lists that are not parallel) stay as they are.
    auto closeGap = [count, kept](auto& list) {
        const INT_PTR size = list.GetSize();
        for (INT_PTR j = count; j < size; ++j) list[kept + (j - count)] = list[j];
        list.SetSize(kept + (size - count));
    };
    closeGap(entities);
    closeGap(ids);
    return status;
}

} // namespace zq::calc
