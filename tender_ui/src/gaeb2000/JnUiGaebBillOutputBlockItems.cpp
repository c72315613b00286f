/// \file The positions of blocks, multi-view blocks and breakthroughs.
#include "ZevaGaebExportUi/JnUiGaebBillOutput.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/QzQntData.h"

void JnUiGaebBillOutput::writeMvBlockItems(const QzQntSubAreaData& subArea) { writeBlockItems(subArea); }

void JnUiGaebBillOutput::writeBlockItems(const QzQntSubAreaData& subArea) {
    const QzQuantitiesData* record = subArea.quantities();
    if (record == nullptr) return;
    // One count, connected or not; a total counts the identifiers it collected.
    writeItemRows({{0, 5026, static_cast<double>(record->mainIds.GetSize()), 5332, nullptr}}, 0);
    if (groupTotal != nullptr) addToGroupTotal({}, *record);
}

void JnUiGaebBillOutput::writeBreakThroughItems(const QzQntSubAreaData& subArea) {
    const auto* breakThrough = dynamic_cast<const QzQntBreakThroughData*>(subArea.quantities());
    if (breakThrough == nullptr) return;
    const QzQntBreakThroughData& r = *breakThrough;
    const unsigned int word = optionWord1(kindCode);
    const double m = subArea.connected() ? 1.0 : static_cast<double>(r.mainIds.GetSize());
    if (!subArea.connected())
        writeItemRows({{0x80, 5029, r.width, 5329, nullptr},
                       {0x100, 5030, r.height, 5329, nullptr},
                       {0x200000, 5056, r.thickness, 5329, nullptr},
                       {0x1000, 5032, r.rise, 5329, nullptr}},
                      word);
    writeItemRows({{0x2000, 5049, r.area * m, 5330, nullptr},
                   {0x40, 5022, r.volume * m, 5331, nullptr},
                   {0, 5026, static_cast<double>(r.mainIds.GetSize()), 5332, nullptr}},
                  word);
    if (auto* total = dynamic_cast<QzQntBreakThroughData*>(groupTotal))
        addToGroupTotal({{&total->area, r.area * m, 5330}, {&total->volume, r.volume * m, 5331}}, r);
}
