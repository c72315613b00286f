// PARTRECORDS for walls: the wall adapter's quantity record with its plies.
#include <memory>

#include "KvDemoPartRecords.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbEntity.h"
#include "qelarch/QelDbWall.h"

namespace {

void printWall(KvDbEntity* entity) {
    const QzQntWallData* record = nullptr;
    const auto owned = kvdemoparts::askRecord(ZevaIfWall::instance(), entity, record);
    if (record == nullptr) return;
    kvdemoparts::printBase(*record);
    kvdemoparts::printText(L"material", record->material);
    kvdemoparts::printReal(L"area", record->area);
    kvdemoparts::printReal(L"volume", record->volume);
    kvdemoparts::printReal(L"length", record->length);
    kvdemoparts::printReal(L"width", record->width);
    kvdemoparts::printReal(L"height", record->height);
    kvdemoparts::printReal(L"innerRevealArea", record->innerReveals);
    kvdemoparts::printReal(L"outerRevealArea", record->outerReveals);
    for (INT_PTR i = 0; i < record->plies.GetSize(); ++i) {
        const QzQntWallPlyData& p = record->plies[i];
        kvutPrintf(L"  ply %d \"%s\" (%s): width %.3f, volume %.3f\n", p.index,
                   static_cast<const wchar_t*>(p.componentName), static_cast<const wchar_t*>(p.material), p.width,
                   p.volume);
        kvutPrintf(L"    areas left %.3f, middle %.3f, right %.3f, front %.3f / %.3f\n", p.areaSideA, p.area,
                   p.areaSideB, p.frontAreaStart, p.frontAreaEnd);
        kvutPrintf(L"    lengths left %.3f, middle %.3f, right %.3f; heights %.3f / %.3f / %.3f\n", p.lengthSideA,
                   p.length, p.lengthSideB, p.heightSideA, p.height, p.heightSideB);
    }
}

KvRxClass* wallClass() { return QelDbWall::desc(); }

void wallCache(bool active, bool clear) { ZevaIfWall::instance()->setBodyCacheActive(active, clear); }

} // namespace

namespace kvdemoparts {
const PartKind kWallKind = {L"Wall", &wallClass, &printWall, &wallCache};
} // namespace kvdemoparts
