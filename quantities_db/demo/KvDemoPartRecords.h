#pragma once
// The main job's sample command PARTRECORDS: the quantity record of every building part of
// the model space that a kind below knows, under flag words with every bit set and no
// refurbishment filter. Each kind is one entry of kPartKinds (KvDemoPartRecords.cpp) with
// its adapter call and printer in a file of its own.
#include <cstdint>

#include "kvbase/ErrorStatus.h"

class KvDbEntity;
class KvRxClass;
class QzQuantitiesData;

namespace kvdemoparts {

/// Every bit of the flag words: every value a record can hold.
constexpr uint64_t kAllBits = ~0ull;

/// One kind of building part.
struct PartKind {
    const wchar_t* name;
    KvRxClass* (*hostClass)();
    /// Points the kind's adapter at the entity (open for read) and asks for its record.
    Korv::ErrorStatus (*record)(KvDbEntity* entity, QzQuantitiesData*& record);
    /// Prints the fields of a record the kind's adapter made.
    void (*print)(const QzQuantitiesData& record);
    /// The adapter's body cache, switched on for the run and cleared afterwards.
    void (*setBodyCache)(bool active, bool clear);
};

/// "  name text" and "  name 0.000" lines.
void printText(const wchar_t* field, const wchar_t* text);
void printReal(const wchar_t* field, double value);
/// The fields of the common record base: style name, description, notes.
void printBase(const QzQuantitiesData& record);

extern const PartKind kWallKind;   // KvDemoWallRecords.cpp
extern const PartKind kSlabKind;   // KvDemoSlabRecords.cpp
extern const PartKind kRoofKind;   // KvDemoRoofRecords.cpp
extern const PartKind kRoofSlabKind;

} // namespace kvdemoparts
