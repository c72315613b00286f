/// \file The positions of roofs and composite roofs (mass elements the take-off files as
/// roofs): the whole roof, its body and its share, and the roof totals.
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebBillOutput.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbMassElem.h"

namespace {

// A composite roof is a mass element; anything else (also no object) is a roof.
bool gaebBillIsCompositeRoof(const KvDbObjectId& id) {
    KvDbObject* object = nullptr;
    if (id.isNull() || kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return false;
    const bool mass = object->isKindOf(QelDbMassElem::desc());
    object->close();
    return mass;
}

} // namespace

void JnUiGaebBillOutput::writeRoofItems(const QzQntSubAreaData& subArea) {
    const auto* roof = dynamic_cast<const QzQntRoofData*>(subArea.quantities());
    if (roof == nullptr) return;
    const bool composite = gaebBillIsCompositeRoof(subArea.entityId().getId());
    const unsigned int word = optionWord1(composite ? QzQntEntityType::kCompositeRoof : QzQntEntityType::kRoof);
    // Edge rows of a roof only: a composite roof has no edges, whatever the switch word says.
    const unsigned int edges = composite ? 0u : word;
    const double m = itemMultiplier(subArea);
    const QzQntRoofData& r = *roof;
    if (subArea.connected()) {
        // The totals take the edge lengths multiplied; a writer may write them as stored.
        const double e = roofEdgesTimesCount() ? m : 1.0;
        writeItemRows({{0x400, 5174, r.gableLength * e, 5329, nullptr},
                       {0x2000000, 5057, r.eaveLength * e, 5329, nullptr},
                       {0x200, 5058, r.ridgeLength * e, 5329, nullptr},
                       {0x8000000, 5059, r.hipRafterLength * e, 5329, nullptr},
                       {0x4000000, 5060, r.valleyLength * e, 5329, nullptr}},
                      edges);
        writeItemRows({{0x80000000u, 5061, r.exteriorSurface * m, 5330, nullptr},
                       {0x400000, 5062, r.interiorSurface * m, 5330, nullptr},
                       {0x40, 5022, r.volume * m, 5331, nullptr},
                       {0, 5026, static_cast<double>(r.mainIds.GetSize()), 5332, nullptr}},
                      word);
        if (auto* total = dynamic_cast<QzQntRoofData*>(groupTotal))
            addToGroupTotal({{&total->exteriorSurface, r.exteriorSurface * m, 5330},
                             {&total->interiorSurface, r.interiorSurface * m, 5330},
                             {&total->volume, r.volume * m, 5331},
                             {&total->gableLength, r.gableLength * m, 5329},
                             {&total->eaveLength, r.eaveLength * m, 5329},
                             {&total->ridgeLength, r.ridgeLength * m, 5329},
                             {&total->hipRafterLength, r.hipRafterLength * m, 5329},
                             {&total->valleyLength, r.valleyLength * m, 5329}},
                            r);
        return;
    }
    const CString areaNote = itemNote(subArea.vobAreaArray(), 0, subArea.subtract());
    const CString volumeNote = itemNote(subArea.vobVolumeArray(), 0, subArea.subtract());
    if (subArea.subEntity() == zeva::kSubAreaRoof) {
        if (subArea.name() == zeva::gaebui::text(5243)) {
            writeItemRows({{0x10000000, 5051, r.angle, 5333, nullptr},
                           {0x40000000, 5052, r.elevation, 5329, nullptr},
                           {0x100, 5053, r.ridgeHeight, 5329, nullptr},
                           {0x200000, 5056, r.thickness, 5329, nullptr}},
                          word);
            const double e = roofEdgesTimesCount() ? m : 1.0;
            writeItemRows({{0x800000, 5054, r.extension, 5329, nullptr},
                           {0x1000000, 5055, r.gableExtension, 5329, nullptr},
                           {0x400, 5174, r.gableLength * e, 5329, nullptr},
                           {0x2000000, 5057, r.eaveLength * e, 5329, nullptr},
                           {0x200, 5058, r.ridgeLength * e, 5329, nullptr},
                           {0x8000000, 5059, r.hipRafterLength * e, 5329, nullptr},
                           {0x4000000, 5060, r.valleyLength * e, 5329, nullptr}},
                          edges);
        }
        writeItemRows({{0x80000000u, 5061, r.exteriorSurface * m, 5330, &areaNote},
                       {0x400000, 5062, r.interiorSurface * m, 5330, &areaNote},
                       {0x40, 5022, r.volume * m, 5331, &volumeNote},
                       {0, 5026, m, 5332, nullptr}},
                      word);
    } else if (subArea.subEntity() == zeva::kSubAreaNone) {
        // A share of one roof is one piece.
        writeItemRows({{0x80000000u, 5061, r.exteriorSurface, 5330, &areaNote},
                       {0x400000, 5062, r.interiorSurface, 5330, &areaNote},
                       {0x40, 5022, r.volume, 5331, &volumeNote},
                       {0, 5026, 1.0, 5332, nullptr}},
                      word);
    }
}
