/// \file The positions of curtain walls, curtain-wall units and window assemblies.
#include "ZevaGaebExportUi/JnUiGaebBillOutput.h"
#include "ZevaQuantitiesDb/QzQntData.h"

void JnUiGaebBillOutput::writeCurtainWallItems(const QzQntSubAreaData& subArea) {
    writeAssemblyItems(subArea, QzQntEntityType::kCurtainWall);
}

void JnUiGaebBillOutput::writeCurtainWallUnitItems(const QzQntSubAreaData& subArea) {
    writeAssemblyItems(subArea, QzQntEntityType::kCurtainWallUnit);
}

void JnUiGaebBillOutput::writeWindowAssemblyItems(const QzQntSubAreaData& subArea) {
    writeAssemblyItems(subArea, QzQntEntityType::kWindowAssembly);
}

void JnUiGaebBillOutput::writeAssemblyItems(const QzQntSubAreaData& subArea, QzQntEntityType kind) {
    const auto* assembly = dynamic_cast<const QzQntAssemblyData*>(subArea.quantities());
    if (assembly == nullptr) return;
    const QzQntAssemblyData& r = *assembly;
    const unsigned int word = optionWord1(kind);
    const double m = subArea.connected() ? 1.0 : static_cast<double>(r.mainIds.GetSize());
    if (!subArea.connected()) {
        if (kind == QzQntEntityType::kCurtainWall) {
            // A curtain wall's width is its length; its dimensions are always written.
            writeItemRows({{0, 5031, r.width, 5329, nullptr}, {0, 5030, r.height, 5329, nullptr}}, word);
        } else {
            writeItemRows({{0x80, 5029, r.width, 5329, nullptr}, {0x100, 5030, r.height, 5329, nullptr}}, word);
            if (kind == QzQntEntityType::kWindowAssembly) {
                const auto* windowAssembly = dynamic_cast<const QzQntWindowAssemblyData*>(assembly);
                writeItemRows({{0x1000, 5032, windowAssembly != nullptr ? windowAssembly->rise : 0.0, 5329, nullptr}},
                              word);
            }
        }
    }
    writeItemRows({{0x4000, 5033, r.circumference * m, 5329, nullptr},
                   {0x2000, 5021, r.area * m, 5330, nullptr},
                   {0, 5026, static_cast<double>(r.mainIds.GetSize()), 5332, nullptr}},
                  word);
    if (auto* total = dynamic_cast<QzQntAssemblyData*>(groupTotal))
        addToGroupTotal({{&total->circumference, r.circumference * m, 5329}, {&total->area, r.area * m, 5330}}, r);
}
