/// \file The positions of railings and stairs: dimensions per object outside total
/// sections, the summed area and pieces.
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebBillOutput.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/QzQntData.h"

void JnUiGaebBillOutput::writeRailingItems(const QzQntSubAreaData& subArea) {
    const auto* railing = dynamic_cast<const QzQntRailingData*>(subArea.quantities());
    if (railing == nullptr) return;
    const QzQntRailingData& r = *railing;
    const unsigned int word = optionWord1(QzQntEntityType::kRailing);
    const double m = subArea.connected() ? 1.0 : static_cast<double>(r.mainIds.GetSize());
    if (!subArea.connected())
        writeItemRows({{0x200, 5031, r.length, 5329, nullptr},
                       {0x80, 5029, r.width, 5329, nullptr},
                       {0x100, 5030, r.height, 5329, nullptr}},
                      word);
    writeItemRows(
        {{0x2000, 5021, r.area * m, 5330, nullptr}, {0, 5026, static_cast<double>(r.mainIds.GetSize()), 5332, nullptr}},
        word);
    if (auto* total = dynamic_cast<QzQntRailingData*>(groupTotal))
        addToGroupTotal({{&total->area, r.area * m, 5330}}, r);
}

void JnUiGaebBillOutput::writeStairItems(const QzQntSubAreaData& subArea) {
    const auto* stair = dynamic_cast<const QzQntStairData*>(subArea.quantities());
    if (stair == nullptr) return;
    const QzQntStairData& r = *stair;
    const unsigned int word = optionWord1(QzQntEntityType::kStair);
    const double m = subArea.connected() ? 1.0 : static_cast<double>(r.mainIds.GetSize());
    if (!subArea.connected()) {
        writeItemRows({{0x200, 5031, r.length, 5329, nullptr},
                       {0x80, 5029, r.width, 5329, nullptr},
                       {0x100, 5030, r.height, 5329, nullptr}},
                      word);
        // The step texts belong to the tender database's module.
        const struct {
            unsigned int bit;
            unsigned text;
            double quantity;
            unsigned unit;
        } steps[] = {{0x10, 8580, static_cast<double>(r.steps), 5332},
                     {0x20, 8581, r.riserHeight, 5329},
                     {0x400, 8582, r.treadDepth, 5329}};
        for (const auto& row : steps)
            putPosition(JnDbGAEBxmlItemData(zeva::gaebui::dbText(row.text), row.quantity, zeva::gaebui::text(row.unit),
                                            CString(), 0.0, 0.0),
                        (word & row.bit) != 0, true);
    }
    writeItemRows({{0x2000, 5021, r.floorArea * m, 5330, nullptr},
                   {0, 5026, static_cast<double>(r.mainIds.GetSize()), 5332, nullptr}},
                  word);
    if (auto* total = dynamic_cast<QzQntStairData*>(groupTotal))
        addToGroupTotal({{&total->floorArea, r.floorArea * m, 5330}}, r);
}
