// PARTRECORDS for roofs and roof slabs: the roof adapter's records (roof slabs with plies).
#include "KvDemoPartRecords.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaIfRoof.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbEntity.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"

namespace {

using kvdemoparts::printReal;
using kvdemoparts::printText;

Korv::ErrorStatus roofRecord(KvDbEntity* entity, QzQuantitiesData*& record) {
    ZevaIfRoof* adapter = ZevaIfRoof::instance();
    adapter->setObject(entity);
    return adapter->getQuantities(kvdemoparts::kAllBits, kvdemoparts::kAllBits, record, true, {});
}

void printRoof(const QzQuantitiesData& data) {
    const auto* r = dynamic_cast<const QzQntRoofData*>(&data);
    if (r == nullptr) return;
    kvdemoparts::printBase(*r);
    printText(L"material", r->material);
    kvutPrintf(L"  shape %d\n", r->shape);
    printReal(L"angle", r->angle);
    for (INT_PTR i = 0; i < r->angles.GetSize(); ++i) kvutPrintf(L"  angles[%d] %.3f\n", static_cast<int>(i), r->angles[i]);
    printReal(L"exteriorSurface", r->exteriorSurface);
    printReal(L"interiorSurface", r->interiorSurface);
    printReal(L"extension", r->extension);
    printReal(L"gableExtension", r->gableExtension);
    printReal(L"eaveLength", r->eaveLength);
    printReal(L"gableLength", r->gableLength);
    printReal(L"ridgeLength", r->ridgeLength);
    printReal(L"hipRafterLength", r->hipRafterLength);
    printReal(L"valleyLength", r->valleyLength);
    printReal(L"ridgeHeight", r->ridgeHeight);
    printReal(L"elevation", r->elevation);
    printReal(L"thickness", r->thickness);
    printReal(L"volume", r->volume);
}

void printRoofSlab(const QzQuantitiesData& data) {
    const auto* r = dynamic_cast<const QzQntRoofSlabData*>(&data);
    if (r == nullptr) return;
    kvdemoparts::printBase(*r);
    printText(L"material", r->material);
    printReal(L"thickness", r->thickness);
    printReal(L"angle", r->angle);
    printReal(L"elevation", r->elevation);
    printReal(L"ridgeHeight", r->ridgeHeight);
    printReal(L"extension", r->extension);
    printReal(L"area", r->area);
    printReal(L"exteriorSurface", r->exteriorSurface);
    printReal(L"interiorSurface", r->interiorSurface);
    printReal(L"sideArea", r->sideArea);
    printReal(L"circumference", r->circumference);
    printReal(L"volume", r->volume);
    for (INT_PTR i = 0; i < r->plies.GetSize(); ++i) {
        const QzQntRoofSlabPlyData& p = r->plies[i];
        kvutPrintf(L"  ply %d \"%s\" (%s): thickness %.3f, volume %.3f, surface %.3f, sideArea %.3f, "
                   L"exterior %.3f, interior %.3f\n",
                   p.index, static_cast<const wchar_t*>(p.componentName), static_cast<const wchar_t*>(p.material),
                   p.thickness, p.volume, p.surface, p.sideArea, p.exteriorSurface, p.interiorSurface);
    }
}

KvRxClass* roofClass() { return QelDbRoof::desc(); }
KvRxClass* roofSlabClass() { return QelDbRoofSlab::desc(); }

void roofCache(bool active, bool clear) { ZevaIfRoof::instance()->setBodyCacheActive(active, clear); }
// The roof adapter's cache serves both kinds; the roof kind switches it.
void noCache(bool, bool) {}

} // namespace

namespace kvdemoparts {
const PartKind kRoofKind = {L"Roof", &roofClass, &roofRecord, &printRoof, &roofCache};
const PartKind kRoofSlabKind = {L"RoofSlab", &roofSlabClass, &roofRecord, &printRoofSlab, &noCache};
} // namespace kvdemoparts
