/// \file The positions of columns and beams: the whole member, its body and its share, and
/// the member totals. The girthed area is the record's area.
#include "ZevaGaebExportUi/JnUiGaebBillOutput.h"
#include "ZevaQuantitiesDb/QzQntData.h"

void JnUiGaebBillOutput::writeColumnItems(const QzQntSubAreaData& subArea) { writeMemberItems(subArea, false); }

void JnUiGaebBillOutput::writeBeamItems(const QzQntSubAreaData& subArea) { writeMemberItems(subArea, true); }

void JnUiGaebBillOutput::writeMemberItems(const QzQntSubAreaData& subArea, bool beam) {
    const auto* column = dynamic_cast<const QzQntColumnData*>(subArea.quantities());
    const auto* beamRecord = dynamic_cast<const QzQntBeamData*>(column);
    if (column == nullptr || (beam && beamRecord == nullptr)) return;
    const unsigned int word = optionWord1(beam ? QzQntEntityType::kBeam : QzQntEntityType::kColumn);
    const double m = itemMultiplier(subArea);
    const QzQntColumnData& r = *column;
    // The faces between circumference and girthed area: footing area for columns; beam
    // surface, upper face and front faces for beams.
    auto writeFaces = [&](double factor) {
        if (beam)
            writeItemRows({{0x80000000u, 5045, beamRecord->freeSurface * factor, 5330, nullptr},
                           {0x100000, 5048, beamRecord->upperFace * factor, 5330, nullptr},
                           {0x80000, 5047, beamRecord->frontFaces * factor, 5330, nullptr}},
                          word);
        else writeItemRows({{0x80000000u, 5041, r.footingArea * factor, 5330, nullptr}}, word);
    };
    if (subArea.connected()) {
        writeItemRows({{0x4000, 5033, r.circumference * m, 5329, nullptr}}, word);
        writeFaces(m);
        writeItemRows({{0x2000, 5040, r.area * m, 5330, nullptr},
                       {0x40, 5022, r.volume * m, 5331, nullptr},
                       {0, 5026, static_cast<double>(r.mainIds.GetSize()), 5332, nullptr}},
                      word);
        if (groupTotal == nullptr) return;
        if (beam) {
            if (auto* total = dynamic_cast<QzQntBeamData*>(groupTotal))
                addToGroupTotal({{&total->circumference, r.circumference * m, 5329},
                                 {&total->freeSurface, beamRecord->freeSurface * m, 5330},
                                 {&total->upperFace, beamRecord->upperFace * m, 5330},
                                 {&total->frontFaces, beamRecord->frontFaces * m, 5330},
                                 {&total->area, r.area * m, 5330},
                                 {&total->volume, r.volume * m, 5331}},
                                r);
        } else if (auto* total = dynamic_cast<QzQntColumnData*>(groupTotal)) {
            addToGroupTotal({{&total->circumference, r.circumference * m, 5329},
                             {&total->footingArea, r.footingArea * m, 5330},
                             {&total->area, r.area * m, 5330},
                             {&total->volume, r.volume * m, 5331}},
                            r);
        }
        return;
    }
    const CString areaNote = itemNote(subArea.vobAreaArray(), 0, subArea.subtract());
    if (subArea.subEntity() == (beam ? zeva::kSubAreaBeam : zeva::kSubAreaColumn)) {
        writeItemRows({{0, 5042, r.width, 5329, nullptr},
                       {0, 5043, r.depth, 5329, nullptr},
                       {0, 5236, r.thickness, 5329, nullptr},
                       {0, 5030, r.height, 5329, nullptr},
                       {0x4000, 5033, r.circumference * m, 5329, nullptr}},
                      word);
        writeFaces(m);
        writeItemRows({{0x2000, 5040, r.area * m, 5330, &areaNote},
                       {0x40, 5022, r.volume * m, 5331, nullptr},
                       {0, 5026, m, 5332, nullptr}},
                      word);
    } else if (subArea.subEntity() == zeva::kSubAreaNone) { // added by hand
        writeItemRows({{0x2000, 5040, r.area, 5330, &areaNote}, {0, 5026, 1.0, 5332, nullptr}}, word);
    }
}
