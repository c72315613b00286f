// Sample command of the main job: BPRECORDS points the building-part adapters at every
// such object in the drawing's model space and prints the quantity record each fills with
// every bit of the flag word set.
#include <memory>

#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaIfRoof.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"

namespace {

constexpr uint64_t kAllBits = ~uint64_t{0};

void printRoof(const QzQntRoofData& r) {
    kvutPrintf(L"Roof: shape %d, angle %.2f, thickness %.3f, elevation %.3f, ridge height %.3f\n", r.shape, r.angle,
               r.thickness, r.elevation, r.ridgeHeight);
    kvutPrintf(L"  interior %.3f, exterior %.3f, volume %.3f, extension %.3f, gable extension %.3f\n",
               r.interiorSurface, r.exteriorSurface, r.volume, r.extension, r.gableExtension);
    kvutPrintf(L"  eaves %.3f, gables %.3f, ridges %.3f, hips %.3f, valleys %.3f\n", r.eaveLength, r.gableLength,
               r.ridgeLength, r.hipRafterLength, r.valleyLength);
}

void printRoofSlab(const QzQntRoofSlabData& r) {
    kvutPrintf(L"Roof slab \"%s\": area %.3f, interior %.3f, exterior %.3f, side %.3f, volume %.3f, thickness %.3f, "
               L"angle %.2f, circumference %.3f\n",
               static_cast<const wchar_t*>(r.styleName), r.area, r.interiorSurface, r.exteriorSurface, r.sideArea,
               r.volume, r.thickness, r.angle, r.circumference);
    for (INT_PTR k = 0; k < r.plies.GetSize(); ++k) {
        const QzQntRoofSlabPlyData& p = r.plies[k];
        kvutPrintf(L"  ply %d \"%s\": thickness %.3f, volume %.3f, surface %.3f, side %.3f\n", p.index,
                   static_cast<const wchar_t*>(p.componentName), p.thickness, p.volume, p.surface, p.sideArea);
    }
}

// The roof adapter's record of a roof or roof slab open for read (false: another kind).
bool printRoofRecord(KvDbObject* object) {
    if (QelDbRoof::cast(object) == nullptr && QelDbRoofSlab::cast(object) == nullptr) return false;
    ZevaIfRoof* adapter = ZevaIfRoof::instance();
    adapter->setObject(object);
    QzQuantitiesData* made = nullptr;
    const Korv::ErrorStatus es = adapter->getQuantities(kAllBits, 0, made, true, QzArray<unsigned short>());
    adapter->setObject(nullptr);
    const std::unique_ptr<QzQuantitiesData> record(made);
    if (es != Korv::eOk) {
        kvutPrintf(L"Roof record refused (%d)\n", static_cast<int>(es));
    } else if (const auto* roof = dynamic_cast<const QzQntRoofData*>(record.get())) {
        printRoof(*roof);
    } else if (const auto* slab = dynamic_cast<const QzQntRoofSlabData*>(record.get())) {
        printRoofSlab(*slab);
    }
    return true;
}

} // namespace

void kvDemoBuildingPartRecords() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbBlockTableRecord* ms = nullptr;
    if (db == nullptr || kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) {
        kvutPrintf(L"BPRECORDS: no drawing.\n");
        return;
    }
    const KvDbObjectIdArray ids = ms->entityIds();
    ms->close();
    ZevaIfRoof::instance()->setBodyCacheActive(true, true);
    for (int i = 0; i < ids.length(); ++i) {
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        (void)printRoofRecord(object);
        object->close();
    }
    ZevaIfRoof::instance()->setBodyCacheActive(false, true);
}
