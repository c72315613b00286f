/// \file The positions of slabs and roof slabs: ply sections, the whole object, totals, and
/// the ply parts and shares that the take-off found.
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebBillOutput.h"
#include "ZevaQuantitiesDb/QzQntData.h"

#include <algorithm>
#include <cmath>

double JnUiGaebBillOutput::plyEdge(unsigned shortText, double value, unsigned unit) {
    const CString& name = itemText(shortText);
    if (!mSummaryRecord) {
        mSectionEdges.add(name, JnUiGaebRoomTotals::written(value, unitFactor(itemText(unit))), value);
        return value;
    }
    // The take-off's ply record measures the outer outline's rim alone; where its parts add up
    // to more, the holes' rims and sides are edges of the ply too, and it states them as printed.
    // A ply whose parts add up to its own figure (no hole, or none written) keeps it.
    const auto own = mSectionEdges.own.find(name);
    if (own == mSectionEdges.own.end() || std::abs(own->second - value) <= 1e-7 * std::max(1.0, std::abs(value)))
        return value;
    return mSectionEdges.printed.at(name);
}

void JnUiGaebBillOutput::writeSlabItems(const QzQntSubAreaData& subArea) {
    const auto* slab = dynamic_cast<const QzQntSlabData*>(subArea.quantities());
    if (slab == nullptr) return;
    const unsigned int word = optionWord1(QzQntEntityType::kSlab);
    const double m = itemMultiplier(subArea);
    const double pieces = static_cast<double>(slab->mainIds.GetSize());
    if (subArea.connected()) {
        if (plyIndex >= 0 && plyIndex < slab->plies.GetSize()) {
            const QzQntSlabPlyData& p = slab->plies[plyIndex];
            // A part of the ply (a hole of the outline) says how it counts, so that the ply's sum
            // adds it as printed; the ply's own sum record carries no such line.
            const CString areaNote =
                mSummaryRecord ? CString() : itemNote(subArea.vobAreaArray(), plyIndex, subArea.subtract());
            const CString volumeNote =
                mSummaryRecord ? CString() : itemNote(subArea.vobVolumeArray(), plyIndex, subArea.subtract());
            writeItemRows({{0x4000, 5033, plyEdge(5033, p.circumference * m, 5329), 5329, nullptr},
                           {0x2000, 5050, plyEdge(5050, p.sideArea * m, 5330), 5330, nullptr},
                           {0x80000000u, 5049, p.surface * m, 5330, mSummaryRecord ? nullptr : &areaNote},
                           {0x40, 5022, p.volume * m, 5331, mSummaryRecord ? nullptr : &volumeNote},
                           {0, 5026, pieces, 5332, nullptr}},
                          word);
            return;
        }
        writeItemRows({{0x4000, 5033, slab->circumference * m, 5329, nullptr},
                       {0x2000, 5050, slab->sideArea * m, 5330, nullptr},
                       {0x80000000u, 5049, slab->area * m, 5330, nullptr},
                       {0x40, 5022, slab->volume * m, 5331, nullptr},
                       {0, 5026, pieces, 5332, nullptr}},
                      word);
        if (auto* total = dynamic_cast<QzQntSlabData*>(groupTotal))
            addToGroupTotal({{&total->circumference, slab->circumference * m, 5329},
                             {&total->sideArea, slab->sideArea * m, 5330},
                             {&total->area, slab->area * m, 5330},
                             {&total->volume, slab->volume * m, 5331}},
                            *slab);
        return;
    }
    const int code = subArea.subEntity();
    const int vobIndex = code == zeva::kSubAreaSlab ? plyIndex : 0;
    const CString areaNote = itemNote(subArea.vobAreaArray(), vobIndex, subArea.subtract());
    const CString volumeNote = itemNote(subArea.vobVolumeArray(), vobIndex, subArea.subtract());
    if (code == zeva::kSubAreaSlab && plyIndex >= 0 && plyIndex < slab->plies.GetSize()) {
        const QzQntSlabPlyData& p = slab->plies[plyIndex];
        writeItemRows({{0x200000, 5056, p.thickness, 5329, nullptr},
                       {0x4000, 5033, plyEdge(5033, p.circumference * m, 5329), 5329, nullptr},
                       {0x2000, 5050, plyEdge(5050, p.sideArea * m, 5330), 5330, nullptr},
                       {0x80000000u, 5049, p.surface * m, 5330, &areaNote},
                       {0x40, 5022, p.volume * m, 5331, &volumeNote},
                       {0, 5026, m, 5332, nullptr}},
                      word);
    } else if (code == zeva::kSubAreaNone) {
        writeItemRows({{0x80000000u, 5049, slab->area, 5330, &areaNote},
                       {0x40, 5022, slab->volume, 5331, &volumeNote},
                       {0, 5026, 1.0, 5332, nullptr}},
                      word);
    }
}

void JnUiGaebBillOutput::writeRoofSlabItems(const QzQntSubAreaData& subArea) {
    const auto* roofSlab = dynamic_cast<const QzQntRoofSlabData*>(subArea.quantities());
    if (roofSlab == nullptr) return;
    const unsigned int word = optionWord1(QzQntEntityType::kRoofSlab);
    const double m = itemMultiplier(subArea);
    const double pieces = static_cast<double>(roofSlab->mainIds.GetSize());
    if (subArea.connected()) {
        if (plyIndex >= 0 && plyIndex < roofSlab->plies.GetSize()) {
            const QzQntRoofSlabPlyData& p = roofSlab->plies[plyIndex];
            // As a slab's: a part of the ply says how it counts, its sum record does not.
            const CString areaNote =
                mSummaryRecord ? CString() : itemNote(subArea.vobAreaArray(), plyIndex, subArea.subtract());
            const CString volumeNote =
                mSummaryRecord ? CString() : itemNote(subArea.vobVolumeArray(), plyIndex, subArea.subtract());
            const CString* area = mSummaryRecord ? nullptr : &areaNote;
            writeItemRows({{0x4000, 5033, plyEdge(5033, p.circumference * m, 5329), 5329, nullptr},
                           {0x2000, 5050, plyEdge(5050, p.sideArea * m, 5330), 5330, nullptr},
                           {0x80000000u, 5049, p.surface * m, 5330, area},
                           {0x20, 5061, p.exteriorSurface * m, 5330, area},
                           {0x10, 5062, p.interiorSurface * m, 5330, area},
                           {0x40, 5022, p.volume * m, 5331, mSummaryRecord ? nullptr : &volumeNote},
                           {0, 5026, pieces, 5332, nullptr}},
                          word);
            return;
        }
        const QzQntRoofSlabData& r = *roofSlab;
        writeItemRows({{0x4000, 5033, r.circumference * m, 5329, nullptr},
                       {0x2000, 5050, r.sideArea * m, 5330, nullptr},
                       {0x80000000u, 5049, r.area * m, 5330, nullptr},
                       {0x20, 5061, r.exteriorSurface * m, 5330, nullptr},
                       {0x10, 5062, r.interiorSurface * m, 5330, nullptr},
                       {0x40, 5022, r.volume * m, 5331, nullptr},
                       {0, 5026, pieces, 5332, nullptr}},
                      word);
        if (auto* total = dynamic_cast<QzQntRoofSlabData*>(groupTotal))
            addToGroupTotal({{&total->circumference, r.circumference * m, 5329},
                             {&total->sideArea, r.sideArea * m, 5330},
                             {&total->area, r.area * m, 5330},
                             {&total->exteriorSurface, r.exteriorSurface * m, 5330},
                             {&total->interiorSurface, r.interiorSurface * m, 5330},
                             {&total->volume, r.volume * m, 5331}},
                            r);
        return;
    }
    const int code = subArea.subEntity();
    const int vobIndex = code == zeva::kSubAreaRoofSlab ? plyIndex : 0;
    const CString areaNote = itemNote(subArea.vobAreaArray(), vobIndex, subArea.subtract());
    const CString volumeNote = itemNote(subArea.vobVolumeArray(), vobIndex, subArea.subtract());
    if (code == zeva::kSubAreaRoofSlab && plyIndex >= 0 && plyIndex < roofSlab->plies.GetSize()) {
        const QzQntRoofSlabPlyData& p = roofSlab->plies[plyIndex];
        // Only the ply part of the one fixed name carries the roof geometry.
        if (subArea.name() == zeva::gaebui::text(5243))
            writeItemRows({{0x10000000, 5051, p.angle, 5333, nullptr},
                           {0x40000000, 5052, p.elevation, 5329, nullptr},
                           {0x800000, 5054, p.extension, 5329, nullptr},
                           {0x100, 5053, p.ridgeHeight, 5329, nullptr}},
                          word);
        writeItemRows({{0x200000, 5056, p.thickness, 5329, nullptr},
                       {0x4000, 5033, plyEdge(5033, p.circumference * m, 5329), 5329, nullptr},
                       {0x2000, 5050, plyEdge(5050, p.sideArea * m, 5330), 5330, nullptr},
                       {0x80000000u, 5049, p.surface * m, 5330, &areaNote},
                       {0x20, 5061, p.exteriorSurface * m, 5330, &areaNote},
                       {0x10, 5062, p.interiorSurface * m, 5330, &areaNote},
                       {0x40, 5022, p.volume * m, 5331, &volumeNote},
                       {0, 5026, m, 5332, nullptr}},
                      word);
    } else if (code == zeva::kSubAreaNone) {
        const QzQntRoofSlabData& r = *roofSlab;
        writeItemRows({{0x80000000u, 5049, r.area, 5330, &areaNote},
                       {0x20, 5061, r.exteriorSurface, 5330, &areaNote},
                       {0x10, 5062, r.interiorSurface, 5330, &areaNote},
                       {0x40, 5022, r.volume, 5331, &volumeNote},
                       {0, 5026, 1.0, 5332, nullptr}},
                      word);
    }
}
