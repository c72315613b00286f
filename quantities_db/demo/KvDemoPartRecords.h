#pragma once
// The main job's sample command PARTRECORDS: the quantity record of every building part of
// the model space that a kind below knows, under a flag word with every bit set. Each kind
// is one entry of kPartKinds (KvDemoPartRecords.cpp) with its printer in a file of its own.
#include <cstdint>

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

// The kinds' printers.
extern const PartKind kSlabKind;

} // namespace kvdemoparts
