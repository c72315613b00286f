/// \file The positions of solids: dimensions per object outside total sections, then the
/// summed area and volume, and pieces.
#include "ZevaGaebExportUi/JnUiGaebBillOutput.h"
#include "ZevaQuantitiesDb/QzQntData.h"

void JnUiGaebBillOutput::writeSolidItems(const QzQntSubAreaData& subArea) {
    const auto* solid = dynamic_cast<const QzQnt3dSolidData*>(subArea.quantities());
    if (solid == nullptr) return;
    const unsigned int word = optionWord1(kindCode);
    const QzQnt3dSolidData& r = *solid;
    const double m = subArea.connected() ? 1.0 : static_cast<double>(r.mainIds.GetSize());
    if (!subArea.connected())
        writeItemRows({{0x200, 5031, r.length, 5329, nullptr},
                       {0x80, 5029, r.width, 5329, nullptr},
                       {0x100, 5030, r.height, 5329, nullptr},
                       {0x4000, 5063, r.radius, 5329, nullptr},
                       {0x1000, 5032, r.rise, 5329, nullptr}},
                      word);
    writeItemRows({{0x80000000u, 5049, r.surface * m, 5330, nullptr},
                   {0x40, 5022, r.volume * m, 5331, nullptr},
                   {0, 5026, static_cast<double>(r.mainIds.GetSize()), 5332, nullptr}},
                  word);
    if (auto* total = dynamic_cast<QzQnt3dSolidData*>(groupTotal))
        addToGroupTotal({{&total->surface, r.surface * m, 5330}, {&total->volume, r.volume * m, 5331}}, r);
}
