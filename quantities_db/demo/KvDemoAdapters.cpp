// Sample command of the main job: QNTADAPTERS points the building-part adapters at every
// such object of the current drawing with all flags of the take-off's first word set and
// prints each record's fields. Walls are measured by the wall adapter with its body cache
// on, as a calculation run does.
#include <cstdint>

#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbWall.h"

namespace {

constexpr uint64_t kAllFlags = ~uint64_t(0);

void printWall(const QzQntWallData& r) {
    kvutPrintf(L"  style [%s] material [%s]\n", r.styleName.GetString(), r.material.GetString());
    kvutPrintf(L"  area %.4f volume %.4f length %.4f width %.4f height %.4f reveals %.4f/%.4f\n", r.area, r.volume,
               r.length, r.width, r.height, r.innerReveals, r.outerReveals);
    for (INT_PTR i = 0; i < r.plies.GetSize(); ++i) {
        const QzQntWallPlyData& p = r.plies[i];
        kvutPrintf(L"  ply %d [%s] [%s] width %.4f volume %.4f\n", p.index, p.componentName.GetString(),
                   p.material.GetString(), p.width, p.volume);
        kvutPrintf(L"    areas left %.4f middle %.4f right %.4f front %.4f/%.4f\n", p.areaSideA, p.area, p.areaSideB,
                   p.frontAreaStart, p.frontAreaEnd);
        kvutPrintf(L"    lengths left %.4f middle %.4f right %.4f heights %.4f/%.4f/%.4f\n", p.lengthSideA, p.length,
                   p.lengthSideB, p.heightSideA, p.height, p.heightSideB);
    }
}

void adapterRecords() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbBlockTableRecord* ms = nullptr;
    if (db == nullptr || kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) {
        kvutPrintf(L"QNTADAPTERS: no drawing.\n");
        return;
    }
    const KvDbObjectIdArray ids = ms->entityIds();
    ms->close();
    ZevaIfWall* walls = ZevaIfWall::instance();
    walls->setBodyCacheActive(true, true);
    for (int i = 0; i < ids.length(); ++i) {
        QelDbWall* wall = nullptr;
        if (kvdbOpenObject(wall, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        walls->setObject(wall);
        QzQuantitiesData* record = nullptr;
        const Korv::ErrorStatus es = walls->getQuantities(kAllFlags, kAllFlags, record, true, QzArray<uint16_t>());
        kvutPrintf(L"Wall h:%s status %d\n", ids[i].handle().ascii().c_str(), static_cast<int>(es));
        if (const auto* w = dynamic_cast<const QzQntWallData*>(record)) printWall(*w);
        delete record;
        wall->close();
    }
    walls->setObject(nullptr);
    walls->setBodyCacheActive(false, true);
}

} // namespace

void kvDemoAdapterRecords() { adapterRecords(); }
