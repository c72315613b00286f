/// \file The positions of 2D elements: length and area summed over the elements a record
/// stands for, and pieces.
#include "ZevaGaebExportUi/JnUiGaebBillOutput.h"
#include "ZevaQuantitiesDb/QzQntData.h"

void JnUiGaebBillOutput::write2dElementItems(const QzQntSubAreaData& subArea) {
    const auto* element = dynamic_cast<const QzQntPLineData*>(subArea.quantities());
    if (element == nullptr) return;
    const double m = subArea.connected() ? 1.0 : static_cast<double>(element->mainIds.GetSize());
    writeItemRows({{0, 5031, element->length * m, 5329, nullptr},
                   {0, 5021, element->area * m, 5330, nullptr},
                   {0, 5026, static_cast<double>(element->mainIds.GetSize()), 5332, nullptr}},
                  0);
    if (auto* total = dynamic_cast<QzQntPLineData*>(groupTotal))
        addToGroupTotal({{&total->length, element->length * m, 5329}, {&total->area, element->area * m, 5330}},
                        *element);
}
