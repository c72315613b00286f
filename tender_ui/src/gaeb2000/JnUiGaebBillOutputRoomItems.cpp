/// \file The positions of the room bill's sub-areas: wall, floor and ceiling surfaces,
/// perimeter and furnishing objects.
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebBillOutput.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/QzQntData.h"

namespace {

struct GaebBillRoomRow {
    unsigned shortText;
    double quantity;
    unsigned unit;
    bool note;
    // A position of its own kind (a reveal, a threshold) that the room's sums add apart.
    double JnUiGaebRoomTotals::*own = nullptr;
};

// Writes the rows through the writer, the note on the rows that carry it. A row with the note
// is the measured position of the sub-area: the room's sum `sum` adds it as the bill writes it,
// with the sign its deduction line states (a deduction the VOB flag leaves out adds nothing),
// so that the room's sum is the sum of the positions printed under it.
template <class Writer>
void gaebBillRoomRows(Writer& writer, const QzQntSubAreaData& subArea, std::initializer_list<GaebBillRoomRow> rows,
                      double JnUiGaebRoomTotals::*sum, bool alwaysVob = false) {
    QzArray<bool> always;
    always.Add(true);
    const QzArray<bool>& vobFlags = alwaysVob ? always : subArea.vobAreaArray();
    const CString note = JnUiGaebBillOutput::itemNote(vobFlags, 0, subArea.subtract());
    const bool vob = vobFlags.GetSize() > 0 && vobFlags[0];
    const double sign = !subArea.subtract() ? 1.0 : vob ? -1.0 : 0.0;
    for (const GaebBillRoomRow& row : rows) {
        if (JnUiGaebBillOutput::measuresAbsentPart(row.shortText, row.quantity, row.unit)) continue;
        writer.putPosition(JnDbGAEBxmlItemData(zeva::gaebui::text(row.shortText), row.quantity,
                                               zeva::gaebui::text(row.unit), row.note ? note : CString(), 0.0, 0.0),
                           1, true);
        const double factor = row.unit == 5329 ? JnUiGaebRoomTotals::lengthFactor() : JnUiGaebRoomTotals::areaFactor();
        if (row.note && sum != nullptr && writer.currentRoomTotal)
            (*writer.currentRoomTotal).*sum += sign * JnUiGaebRoomTotals::written(row.quantity, factor);
        if (row.own != nullptr && writer.currentRoomTotal)
            (*writer.currentRoomTotal).*(row.own) += JnUiGaebRoomTotals::written(row.quantity, factor);
    }
}

// Floor and ceiling: area and pieces, and for the floor's whole surface the threshold.
template <class Writer>
void gaebBillRoomSlabSide(Writer& writer, const QzQntSubAreaData& subArea, bool floor) {
    const QzQuantitiesData* record = subArea.quantities();
    double JnUiGaebRoomTotals::*const sum = floor ? &JnUiGaebRoomTotals::floorArea : &JnUiGaebRoomTotals::ceilingArea;
    switch (subArea.subEntity()) {
    case zeva::kSubAreaPolyline:
    case zeva::kSubAreaRoom:
        if (const auto* line = dynamic_cast<const QzQntPLineData*>(record)) {
            const double pieces = qntPieces(line);
            gaebBillRoomRows(writer, subArea, {{5021, line->area * pieces, 5330, true}, {5026, pieces, 5332, false}},
                             sum);
        }
        break;
    case zeva::kSubAreaDoor:
    case zeva::kSubAreaOpening:
    case zeva::kSubAreaWindow:
        if (const auto* filing = dynamic_cast<const QzQntFilingData*>(record)) {
            const double pieces = qntPieces(filing);
            gaebBillRoomRows(writer, subArea, {{5021, filing->area * pieces, 5330, true}}, sum);
            const QzQntSlabData* slab = nullptr;
            if (floor && subArea.subEntity() == zeva::kSubAreaDoor && writer.subAreaNumber == 2 &&
                writer.currentRoom != nullptr && writer.subEntityIndex >= 0 &&
                writer.subEntityIndex < writer.currentRoom->faces.GetSize())
                slab =
                    dynamic_cast<const QzQntSlabData*>(writer.currentRoom->faces[writer.subEntityIndex].quantities());
            if (slab != nullptr)
                gaebBillRoomRows(writer, subArea,
                                 {{5068, slab->thresholdArea, 5330, false, &JnUiGaebRoomTotals::thresholdArea}}, sum);
            gaebBillRoomRows(writer, subArea, {{5026, pieces, 5332, false}}, sum);
        }
        break;
    case zeva::kSubAreaColumn:
        if (const auto* column = dynamic_cast<const QzQntColumnData*>(record)) {
            const double pieces = qntPieces(column);
            gaebBillRoomRows(writer, subArea,
                             {{5021, column->footingArea * pieces, 5330, true}, {5026, pieces, 5332, false}}, sum);
        }
        break;
    case zeva::kSubAreaBeam:
        if (const auto* beam = dynamic_cast<const QzQntBeamData*>(record)) {
            const double pieces = qntPieces(beam);
            gaebBillRoomRows(writer, subArea, {{5021, beam->area * pieces, 5330, true}, {5026, pieces, 5332, false}},
                             sum);
        }
        break;
    default: break;
    }
}

} // namespace

void JnUiGaebBillOutput::writeRoomWallItems(const QzQntSubAreaData& subArea) {
    const QzQuantitiesData* record = subArea.quantities();
    switch (subArea.subEntity()) {
    case zeva::kSubAreaPolyline:
    case zeva::kSubAreaRoom:
        if (const auto* line = dynamic_cast<const QzQntPLineData*>(record)) {
            const double pieces = qntPieces(line);
            gaebBillRoomRows(*this, subArea,
                             {{5031, line->length, 5329, false},
                              {5021, line->area * pieces, 5330, true},
                              {5026, pieces, 5332, false}},
                             &JnUiGaebRoomTotals::wallArea);
        }
        break;
    case zeva::kSubAreaDoor:
    case zeva::kSubAreaOpening:
    case zeva::kSubAreaWindow:
    case zeva::kSubAreaWindowAssembly:
        if (const auto* f = dynamic_cast<const QzQntFilingData*>(record)) {
            const double pieces = qntPieces(f);
            gaebBillRoomRows(*this, subArea,
                             {{5031, f->width, 5329, false},
                              {5030, f->height, 5329, false},
                              {5032, f->rise, 5329, false},
                              {5021, f->area * pieces, 5330, true},
                              {5023, f->roomRevealArea * pieces, 5330, false, &JnUiGaebRoomTotals::revealArea},
                              {5026, pieces, 5332, false}},
                             &JnUiGaebRoomTotals::wallArea);
        }
        break;
    case zeva::kSubAreaColumn:
        if (const auto* column = dynamic_cast<const QzQntColumnData*>(record)) {
            const double pieces = qntPieces(column);
            gaebBillRoomRows(*this, subArea,
                             {{5031, column->width, 5329, false},
                              {5030, column->depth, 5329, false},
                              {5021, column->footingArea * pieces, 5330, true},
                              {5026, pieces, 5332, false}},
                             &JnUiGaebRoomTotals::wallArea);
        }
        break;
    case zeva::kSubAreaBeam:
        if (const auto* beam = dynamic_cast<const QzQntBeamData*>(record)) {
            const double pieces = qntPieces(beam);
            gaebBillRoomRows(*this, subArea,
                             {{5031, beam->width, 5329, false},
                              {5030, beam->depth, 5329, false},
                              {5021, beam->area * pieces, 5330, true},
                              {5026, pieces, 5332, false}},
                             &JnUiGaebRoomTotals::wallArea);
        }
        break;
    default: break;
    }
}

void JnUiGaebBillOutput::writeRoomFloorItems(const QzQntSubAreaData& subArea) {
    gaebBillRoomSlabSide(*this, subArea, true);
}

void JnUiGaebBillOutput::writeRoomCeilingItems(const QzQntSubAreaData& subArea) {
    gaebBillRoomSlabSide(*this, subArea, false);
}

void JnUiGaebBillOutput::writeRoomPerimeterItems(const QzQntSubAreaData& subArea) {
    if (const auto* line = dynamic_cast<const QzQntPLineData*>(subArea.quantities()))
        gaebBillRoomRows(*this, subArea, {{5031, line->length, 5329, true}, {5026, 1.0, 5332, false}},
                         &JnUiGaebRoomTotals::perimeterLength, true);
}

void JnUiGaebBillOutput::writeRoomFurnishingItems(const QzQntSubAreaData& subArea) {
    if (const QzQuantitiesData* record = subArea.quantities())
        gaebBillRoomRows(*this, subArea, {{5026, static_cast<double>(record->mainIds.GetSize()), 5332, false}},
                         nullptr);
}
