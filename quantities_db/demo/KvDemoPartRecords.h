#pragma once
// The main job's sample command PARTRECORDS: the quantity record of every building part of
// the model space that a kind below knows, under a flag word with every bit set. Each kind
// is one entry of kPartKinds (KvDemoPartRecords.cpp) with its printer in a file of its own.
#include <cstdint>
#include <memory>

#include "kvbase/ErrorStatus.h"

class KvDbEntity;
class KvRxClass;
class QzQuantitiesData;

namespace kvdemoparts {

/// Every bit of flag word 1: every value a record can hold.
constexpr uint64_t kAllBits = ~0ull;

/// One kind of building part: its host class, and what prints its record (the entity is
/// open for read; the printer points the kind's adapter at it and prints what it answers).
struct PartKind {
    const wchar_t* name;
    KvRxClass* (*hostClass)();
    void (*print)(KvDbEntity* entity);
    /// The adapter's body cache, switched on for the run and cleared afterwards.
    void (*setBodyCache)(bool active, bool clear);
};

/// "  name text" and "  name 0.000" lines.
void printText(const wchar_t* field, const wchar_t* text);
void printReal(const wchar_t* field, double value);
/// The fields of the common record base: style name, description, notes.
void printBase(const QzQuantitiesData& record);

/// "  no record (status)".
void printNoRecord(Korv::ErrorStatus es);

/// Points the adapter at the entity and asks for its record under every bit, without a
/// refurbishment filter. The record is owned by the answer; `record` is null (and a "no
/// record" line printed) when the adapter fails or answers another kind of record.
template <class Record, class Adapter>
std::unique_ptr<QzQuantitiesData> askRecord(Adapter* adapter, KvDbEntity* entity, const Record*& record) {
    adapter->setObject(entity);
    QzQuantitiesData* data = nullptr;
    const Korv::ErrorStatus es = adapter->getQuantities(kAllBits, kAllBits, data, true, {});
    adapter->setObject(nullptr);
    std::unique_ptr<QzQuantitiesData> owned(data);
    record = es == Korv::eOk ? dynamic_cast<const Record*>(data) : nullptr;
    if (record == nullptr) printNoRecord(es);
    return owned;
}

// The kinds' printers.
extern const PartKind kSlabKind;
extern const PartKind kWallKind;
extern const PartKind kRoofKind;
extern const PartKind kRoofSlabKind;

} // namespace kvdemoparts
