// PARTRECORDS for curtain walls and window assemblies: the grid-assembly adapter's record
// (a curtain wall's or another assembly's) with its length, height, area and circumference.
#include <memory>

#include "KvDemoPartRecords.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/ZevaIfAssembly.h"
#include "kvdb/KvDbEntity.h"
#include "qelarch/QelDbMembers.h"

namespace {

void printAssembly(KvDbEntity* entity) {
    const QzQntAssemblyData* record = nullptr;
    const auto owned = kvdemoparts::askRecordWith(ZevaIfAssembly::instance(), entity, record);
    if (record != nullptr) kvdemoparts::printAssemblyRecord(*record);
}

KvRxClass* assemblyClass() { return QelDbGridAssembly::desc(); }

} // namespace

namespace kvdemoparts {

void printAssemblyRecord(const QzQntAssemblyData& assembly) {
    const QzQntAssemblyData* record = &assembly;
    kvdemoparts::printText(L"record", dynamic_cast<const QzQntCurtainWallData*>(record) != nullptr ? L"curtain wall"
                                                                                                   : L"assembly");
    kvdemoparts::printReal(L"length", record->width);
    kvdemoparts::printReal(L"height", record->height);
    kvdemoparts::printReal(L"area", record->area, 4);
    kvdemoparts::printReal(L"circumference", record->circumference);
}

const PartKind kAssemblyKind = {L"Curtain wall", &assemblyClass, &printAssembly, nullptr};
} // namespace kvdemoparts
