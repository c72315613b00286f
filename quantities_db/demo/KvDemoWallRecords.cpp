// PARTRECORDS for walls: the wall adapter's quantity record with its plies.
#include "KvDemoPartRecords.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbEntity.h"
#include "qelarch/QelDbWall.h"

namespace {

Korv::ErrorStatus wallRecord(KvDbEntity* entity, QzQuantitiesData*& record) {
    ZevaIfWall* adapter = ZevaIfWall::instance();
    adapter->setObject(entity);
    return adapter->getQuantities(kvdemoparts::kAllBits, kvdemoparts::kAllBits, record, true, {});
}

void printWall(const QzQuantitiesData& data) {
    const auto* r = dynamic_cast<const QzQntWallData*>(&data);
    if (r == nullptr) return;
    kvutPrintf(L"  style [%s] material [%s]\n", r->styleName.GetString(), r->material.GetString());
    kvutPrintf(L"  area %.4f volume %.4f length %.4f width %.4f height %.4f reveals %.4f/%.4f\n", r->area, r->volume,
               r->length, r->width, r->height, r->innerReveals, r->outerReveals);
    for (INT_PTR i = 0; i < r->plies.GetSize(); ++i) {
        const QzQntWallPlyData& p = r->plies[i];
        kvutPrintf(L"  ply %d [%s] [%s] width %.4f volume %.4f\n", p.index, p.componentName.GetString(),
                   p.material.GetString(), p.width, p.volume);
        kvutPrintf(L"    areas left %.4f middle %.4f right %.4f front %.4f/%.4f\n", p.areaSideA, p.area, p.areaSideB,
                   p.frontAreaStart, p.frontAreaEnd);
        kvutPrintf(L"    lengths left %.4f middle %.4f right %.4f heights %.4f/%.4f/%.4f\n", p.lengthSideA, p.length,
                   p.lengthSideB, p.heightSideA, p.height, p.heightSideB);
    }
}

KvRxClass* wallClass() { return QelDbWall::desc(); }

void wallCache(bool active, bool clear) { ZevaIfWall::instance()->setBodyCacheActive(active, clear); }

} // namespace

namespace kvdemoparts {
const PartKind kWallKind = {L"Wall", &wallClass, &wallRecord, &printWall, &wallCache};
} // namespace kvdemoparts
