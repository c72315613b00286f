// The main job's sample command PARTTAKEOFF (module KvDemoPartRecords): the building-part
// take-off of the working drawing by the standard selection, every record printed with
// its sub-areas (kind, sub-entity, subtraction, piece count with the quantity numbers,
// VOB flags) and the net area and volume, then the totals.
#include "KvDemoPartRecords.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"

namespace {

void printFlags(const wchar_t* field, const QzArray<bool>& flags) {
    kvutPrintf(L" %s [", field);
    for (INT_PTR i = 0; i < flags.GetSize(); ++i) kvutPrintf(i == 0 ? L"%d" : L" %d", flags[i] ? 1 : 0);
    kvutPrintf(L"]");
}

// Net area and volume of the part kinds whose record carries them.
bool netValues(const QzQuantitiesData* record, double& area, double& volume) {
    if (auto* wall = dynamic_cast<const QzQntWallData*>(record)) {
        area = wall->area, volume = wall->volume;
        return true;
    }
    if (auto* part = dynamic_cast<const QzQntStructureData*>(record)) {
        area = part->area, volume = part->volume;
        return true;
    }
    if (auto* roof = dynamic_cast<const QzQntRoofData*>(record)) {
        area = roof->exteriorSurface, volume = roof->volume;
        return true;
    }
    return false;
}

void printSubArea(INT_PTR index, const QzQntSubAreaData& sub) {
    const QzQuantitiesData* q = sub.quantities();
    const INT_PTR numbers = q != nullptr ? q->mainIds.GetSize() : 0;
    const INT_PTR pieces = sub.type() == 3 ? 1 : (numbers == 0 && sub.type() == 2 ? 1 : numbers);
    kvutPrintf(L"  sub %d \"%s\" kind %d entity %d %s, %d piece(s) [", static_cast<int>(index),
               static_cast<const wchar_t*>(sub.name()), sub.type(), sub.subEntity(),
               sub.subtract() ? L"subtracted" : L"added", static_cast<int>(pieces));
    for (INT_PTR i = 0; i < numbers; ++i) kvutPrintf(i == 0 ? L"%u" : L" %u", q->mainIds[i]);
    kvutPrintf(L"];");
    printFlags(L"VOB area", sub.vobAreaArray());
    printFlags(L"VOB volume", sub.vobVolumeArray());
    kvutPrintf(L"\n");
    // What a slab's sub-area stands for: a wall's contact with the slab per wall ply, or the
    // record of the slab, its hole or the column through it.
    if (auto* slab = dynamic_cast<const QzQntSlabData*>(q)) {
        if (slab->wallPlys.plies.GetSize() > 0) {
            for (INT_PTR k = 0; k < slab->wallPlys.plies.GetSize(); ++k) {
                const QzQntSlabPlyWallPlyData& p = slab->wallPlys.plies[k];
                kvutPrintf(L"    wall ply %d: side A %.4f, area %.4f, side B %.4f, volume %.6f, length %.4f, width %.4f\n",
                           static_cast<int>(k), p.areaSideA, p.area, p.areaSideB, p.volume, p.length, p.width);
            }
        } else {
            kvutPrintf(L"    area %.4f, volume %.6f, side area %.4f, circumference %.4f, thickness %.4f\n", slab->area,
                       slab->volume, slab->sideArea, slab->circumference, slab->thickness);
        }
    }
}

void partTakeOff() {
    QzArray<QzQntEntityData> records;
    const Korv::ErrorStatus es = JnDbQntCalculationManager::instance().collectEntitiesByStandardSelection(records);
    if (es != Korv::eOk) {
        kvutPrintf(L"PARTTAKEOFF: the take-off failed (%d)\n", static_cast<int>(es));
        return;
    }
    double totalArea = 0, totalVolume = 0;
    for (INT_PTR r = 0; r < records.GetSize(); ++r) {
        const QzQntEntityData& e = records[r];
        const QzQuantitiesData* q = e.quantities();
        kvutPrintf(L"record %d: type %d \"%s\" h:%s story \"%s\"\n", static_cast<int>(r), e.type(),
                   static_cast<const wchar_t*>(e.description()), e.entityId().getId().handle().ascii().c_str(),
                   q != nullptr ? static_cast<const wchar_t*>(q->story) : L"");
        for (INT_PTR s = 0; s < e.subAreaArray().GetSize(); ++s) printSubArea(s, e.subAreaArray()[s]);
        double area = 0, volume = 0;
        if (netValues(q, area, volume)) {
            kvutPrintf(L"  net area %.4f, volume %.6f\n", area, volume);
            totalArea += area;
            totalVolume += volume;
        }
    }
    kvutPrintf(L"PARTTAKEOFF: %d record(s), net area %.4f, volume %.6f\n", static_cast<int>(records.GetSize()),
               totalArea, totalVolume);
}

} // namespace

namespace kvdemoparts {
bool registerPartTakeOff() {
    return KvEdCommandStack::instance().addCommand(L"KVDEMOPARTS", L"PARTTAKEOFF", L"PARTTAKEOFF", KvEd::kModal,
                                                   &partTakeOff) == Korv::eOk;
}
} // namespace kvdemoparts
