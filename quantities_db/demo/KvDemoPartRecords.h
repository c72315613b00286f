#pragma once
// The main job's sample command PARTRECORDS: the quantity record of every building part of
// the model space that a kind below knows, under a flag word with every bit set. Each kind
// is one entry of kPartKinds (KvDemoPartRecords.cpp) with its printer in a file of its own.
#include <cstdint>
#include <memory>
#include <utility>

#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "kvbase/ErrorStatus.h"

class KvDbEntity;
class QzAttrLeaf;
class KvRxClass;

namespace kvdemoparts {

/// Every bit of flag word 1: every value a record can hold.
constexpr uint64_t kAllBits = ~0ull;

/// One kind of building part: its host class, and what prints its record (the entity is
/// open for read; the printer points the kind's adapter at it and prints what it answers).
struct PartKind {
    const wchar_t* name;
    KvRxClass* (*hostClass)();
    void (*print)(KvDbEntity* entity);
    /// The adapter's body cache, switched on for the run and cleared afterwards; null for
    /// an adapter without one.
    void (*setBodyCache)(bool active, bool clear);
};

/// "  name text", "  name 0.000" (or as many decimals as asked) and "  name [0.0000, ...]" lines.
void printText(const wchar_t* field, const wchar_t* text);
void printReal(const wchar_t* field, double value, int decimals = 3);
void printList(const wchar_t* field, const QzArray<double>& values);
/// The fields of the common record base: style name, description, notes.
void printBase(const QzQuantitiesData& record);

/// "  no record (status)".
void printNoRecord(Korv::ErrorStatus es);

/// Points the adapter at the entity and asks for its record under every bit; `rest` are the
/// adapter's own further arguments of getQuantities. The record is owned by the answer;
/// `record` is null (and a "no record" line printed) when the adapter fails or answers
/// another kind of record.
template <class Record, class Adapter, class... Rest>
std::unique_ptr<QzQuantitiesData> askRecordWith(Adapter* adapter, KvDbEntity* entity, const Record*& record,
                                                Rest&&... rest) {
    adapter->setObject(entity);
    QzQuantitiesData* data = nullptr;
    const Korv::ErrorStatus es = adapter->getQuantities(kAllBits, kAllBits, data, std::forward<Rest>(rest)...);
    adapter->setObject(nullptr);
    std::unique_ptr<QzQuantitiesData> owned(data);
    record = es == Korv::eOk ? dynamic_cast<const Record*>(data) : nullptr;
    if (record == nullptr) printNoRecord(es);
    return owned;
}

/// askRecordWith for the adapters that take a refurbishment filter: without one.
template <class Record, class Adapter>
std::unique_ptr<QzQuantitiesData> askRecord(Adapter* adapter, KvDbEntity* entity, const Record*& record) {
    return askRecordWith(adapter, entity, record, true, QzArray<uint16_t>());
}

/// Registers the sample command QNTOUTPUT (KvDemoQntOutput.cpp) in the same group.
bool registerQuantityOutput();
/// Registers QNTOUTPUTTREES (KvDemoQntOutputTrees.cpp): the tree of every building-part
/// type of the take-off and the room-surface trees.
bool registerQuantityOutputTrees();
/// Prints a node or cell and, below it, its children: key, VARIANT type and value, one
/// line each, indented by depth.
void printAttrTree(const QzAttrLeaf& leaf, int depth);
/// Registers PARTTAKEOFF, the take-off of the working drawing by the standard selection
/// (and PARTPRIORITIES with it), and PARTCALCSTORE / PARTCALCRUN, a stored calculation with
/// edits and its re-run.
bool registerPartTakeOff();
/// Registers PARTPRIORITIES: a stand-in for the priorities module switched on or off.
bool registerPartPriorities();
/// Registers FILLINGROWS: the take-off's rows of openings, windows, doors and assemblies.
bool registerFillingRows();
/// PARTS2D: the 2D elements, blocks and multi-view blocks of the model space (KvDemo2dElements.cpp).
bool registerParts2d();

/// The values of a filling record (openings, windows, doors) and of an assembly record.
void printFillingRecord(const QzQntFilingData& record);
void printAssemblyRecord(const QzQntAssemblyData& record);

// The kinds' printers.
extern const PartKind kSlabKind;
extern const PartKind kWallKind;
extern const PartKind kRoofKind;
extern const PartKind kRoofSlabKind;
extern const PartKind kOpeningKind;
extern const PartKind kWindowKind;
extern const PartKind kDoorKind;
extern const PartKind kAssemblyKind;
extern const PartKind kMassElementKind;
extern const PartKind kMassGroupKind;
extern const PartKind kMemberKind;
extern const PartKind kStairKind;
extern const PartKind kRailingKind;
extern const PartKind kMvBlockKind;

} // namespace kvdemoparts
