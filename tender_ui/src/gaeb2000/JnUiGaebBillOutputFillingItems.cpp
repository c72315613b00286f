/// \file The positions of windows, doors and openings: dimensions per object outside total
/// sections, then the summed circumference, area (and volume for openings) and pieces.
#include "ZevaGaebExportUi/JnUiGaebBillOutput.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/QzQntData.h"

namespace {
// An opening goes through its wall: its volume is its area times the wall's depth, and
// the depth shown beside that volume is the wall's unless the record has one of its own.
double openingDepth(const QzQntFilingData& r) {
    const auto* opening = dynamic_cast<const QzQntOpeningData*>(&r);
    return r.depth == 0.0 && opening != nullptr ? opening->wallDepth : r.depth;
}
} // namespace

void JnUiGaebBillOutput::writeWindowItems(const QzQntSubAreaData& subArea) {
    writeFillingItems(subArea, QzQntEntityType::kWindow);
}

void JnUiGaebBillOutput::writeDoorItems(const QzQntSubAreaData& subArea) {
    writeFillingItems(subArea, QzQntEntityType::kDoor);
}

void JnUiGaebBillOutput::writeOpeningItems(const QzQntSubAreaData& subArea) {
    writeFillingItems(subArea, QzQntEntityType::kOpening);
}

void JnUiGaebBillOutput::writeFillingItems(const QzQntSubAreaData& subArea, QzQntEntityType kind) {
    const QzQuantitiesData* record = subArea.quantities();
    const bool ofKind = kind == QzQntEntityType::kWindow ? dynamic_cast<const QzQntWindowData*>(record) != nullptr
                        : kind == QzQntEntityType::kDoor ? dynamic_cast<const QzQntDoorData*>(record) != nullptr
                                                         : dynamic_cast<const QzQntOpeningData*>(record) != nullptr;
    if (!ofKind) return;
    const auto& r = dynamic_cast<const QzQntFilingData&>(*record);
    const unsigned int word = optionWord1(kind);
    // Fillings count every connected sub-area once.
    const double m = subArea.connected() ? 1.0 : static_cast<double>(r.mainIds.GetSize());
    if (!subArea.connected()) {
        writeItemRows({{0x80, 5029, r.width, 5329, nullptr}}, word);
        if (kind == QzQntEntityType::kDoor) writeItemRows({{0x200000, 5065, r.depth, 5329, nullptr}}, word);
        if (kind == QzQntEntityType::kOpening) writeItemRows({{0x200, 5039, openingDepth(r), 5329, nullptr}}, word);
        writeItemRows({{0x100, 5030, r.height, 5329, nullptr}, {0x1000, 5032, r.rise, 5329, nullptr}}, word);
    }
    writeItemRows({{0x4000, 5033, r.circumference * m, 5329, nullptr}, {0x2000, 5021, r.area * m, 5330, nullptr}},
                  word);
    if (kind == QzQntEntityType::kOpening) writeItemRows({{0x40, 5022, r.volume * m, 5331, nullptr}}, word);
    writeItemRows({{0, 5026, static_cast<double>(r.mainIds.GetSize()), 5332, nullptr}}, word);
    if (auto* total = dynamic_cast<QzQntFilingData*>(groupTotal))
        addToGroupTotal({{&total->circumference, r.circumference * m, 5329},
                         {&total->area, r.area * m, 5330},
                         {&total->volume, kind == QzQntEntityType::kOpening ? r.volume * m : 0.0, 5331}},
                        r);
}
