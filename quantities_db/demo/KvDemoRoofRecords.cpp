// PARTRECORDS for roofs and roof slabs: the roof adapter's roof record (lines, slopes,
// areas, volume, shape) and roof-slab record with its plies.
#include <memory>

#include "KvDemoPartRecords.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaIfRoof.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbEntity.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"

namespace {

void printRoof(KvDbEntity* entity) {
    const QzQntRoofData* r = nullptr;
    const auto owned = kvdemoparts::askRecord(ZevaIfRoof::instance(), entity, r);
    if (r == nullptr) return;
    kvutPrintf(L"  shape %d\n", r->shape);
    kvdemoparts::printText(L"material", r->material);
    kvdemoparts::printReal(L"angle", r->angle);
    kvdemoparts::printReal(L"thickness", r->thickness);
    kvdemoparts::printReal(L"elevation", r->elevation);
    kvdemoparts::printReal(L"ridgeHeight", r->ridgeHeight);
    kvdemoparts::printReal(L"extension", r->extension);
    kvdemoparts::printReal(L"gableExtension", r->gableExtension);
    kvdemoparts::printReal(L"interiorArea", r->interiorSurface);
    kvdemoparts::printReal(L"exteriorArea", r->exteriorSurface);
    kvdemoparts::printReal(L"volume", r->volume);
    kvdemoparts::printReal(L"eaveLength", r->eaveLength);
    kvdemoparts::printReal(L"gableLength", r->gableLength);
    kvdemoparts::printReal(L"ridgeLength", r->ridgeLength);
    kvdemoparts::printReal(L"hipRafterLength", r->hipRafterLength);
    kvdemoparts::printReal(L"valleyLength", r->valleyLength);
}

void printRoofSlab(KvDbEntity* entity) {
    const QzQntRoofSlabData* r = nullptr;
    const auto owned = kvdemoparts::askRecord(ZevaIfRoof::instance(), entity, r);
    if (r == nullptr) return;
    kvdemoparts::printBase(*r);
    kvdemoparts::printText(L"material", r->material);
    kvdemoparts::printReal(L"thickness", r->thickness);
    kvdemoparts::printReal(L"angle", r->angle);
    kvdemoparts::printReal(L"elevation", r->elevation);
    kvdemoparts::printReal(L"ridgeHeight", r->ridgeHeight);
    kvdemoparts::printReal(L"area", r->area);
    kvdemoparts::printReal(L"interiorArea", r->interiorSurface);
    kvdemoparts::printReal(L"exteriorArea", r->exteriorSurface);
    kvdemoparts::printReal(L"sideArea", r->sideArea);
    kvdemoparts::printReal(L"circumference", r->circumference);
    kvdemoparts::printReal(L"volume", r->volume);
    for (INT_PTR i = 0; i < r->plies.GetSize(); ++i) {
        const QzQntRoofSlabPlyData& ply = r->plies[i];
        kvutPrintf(L"  ply %d \"%s\" (%s): thickness %.3f, volume %.3f, surface %.3f, sideArea %.3f, "
                   L"circumference %.3f\n",
                   ply.index, static_cast<const wchar_t*>(ply.componentName), static_cast<const wchar_t*>(ply.material),
                   ply.thickness, ply.volume, ply.surface, ply.sideArea, ply.circumference);
    }
}

KvRxClass* roofClass() { return QelDbRoof::desc(); }
KvRxClass* roofSlabClass() { return QelDbRoofSlab::desc(); }

void roofCache(bool active, bool clear) { ZevaIfRoof::instance()->setBodyCacheActive(active, clear); }

} // namespace

namespace kvdemoparts {
const PartKind kRoofKind = {L"Roof", &roofClass, &printRoof, &roofCache};
const PartKind kRoofSlabKind = {L"Roof slab", &roofSlabClass, &printRoofSlab, &roofCache};
} // namespace kvdemoparts
