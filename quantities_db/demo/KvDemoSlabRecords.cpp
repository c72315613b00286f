// PARTRECORDS for slabs: the slab adapter's quantity record with its plies.
#include <memory>

#include "KvDemoPartRecords.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaIfSlab.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbEntity.h"
#include "qelarch/QelDbSlab.h"

namespace {

void printSlab(KvDbEntity* entity) {
    ZevaIfSlab* adapter = ZevaIfSlab::instance();
    adapter->setObject(entity);
    QzQuantitiesData* data = nullptr;
    const Korv::ErrorStatus es = adapter->getQuantities(kvdemoparts::kAllBits, kvdemoparts::kAllBits, data, true, {});
    std::unique_ptr<QzQuantitiesData> owned(data);
    const auto* record = dynamic_cast<const QzQntSlabData*>(data);
    if (es != Korv::eOk || record == nullptr) {
        kvutPrintf(L"  no record (%d)\n", static_cast<int>(es));
        return;
    }
    kvdemoparts::printBase(*record);
    kvdemoparts::printText(L"material", record->material);
    kvdemoparts::printReal(L"thickness", record->thickness);
    kvdemoparts::printReal(L"area", record->area);
    kvdemoparts::printReal(L"sideArea", record->sideArea);
    kvdemoparts::printReal(L"circumference", record->circumference);
    kvdemoparts::printReal(L"volume", record->volume);
    for (INT_PTR i = 0; i < record->plies.GetSize(); ++i) {
        const QzQntSlabPlyData& ply = record->plies[i];
        kvutPrintf(L"  ply %d \"%s\" (%s): thickness %.3f, volume %.3f, surface %.3f, sideArea %.3f, "
                   L"circumference %.3f\n",
                   ply.index, static_cast<const wchar_t*>(ply.componentName), static_cast<const wchar_t*>(ply.material),
                   ply.thickness, ply.volume, ply.surface, ply.sideArea, ply.circumference);
    }
}

KvRxClass* slabClass() { return QelDbSlab::desc(); }

void slabCache(bool active, bool clear) { ZevaIfSlab::instance()->setBodyCacheActive(active, clear); }

} // namespace

namespace kvdemoparts {
const PartKind kSlabKind = {L"Slab", &slabClass, &printSlab, &slabCache};
} // namespace kvdemoparts
