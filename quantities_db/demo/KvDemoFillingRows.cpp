// The main job's sample command FILLINGROWS (module KvDemoPartRecords): the building-part
// take-off of the working drawing by the standard selection, and of its rows those of
// openings, windows, doors, curtain walls, curtain-wall units and window assemblies, each
// with its type, description, quantity numbers and record values.
#include "KvDemoPartRecords.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"

namespace {

bool isFillingOrAssembly(QzQntEntityType type) {
    return type == QzQntEntityType::kWindow || type == QzQntEntityType::kDoor || type == QzQntEntityType::kOpening ||
           type == QzQntEntityType::kCurtainWall || type == QzQntEntityType::kCurtainWallUnit ||
           type == QzQntEntityType::kWindowAssembly;
}

void fillingRows() {
    QzArray<QzQntEntityData> records;
    const Korv::ErrorStatus es = JnDbQntCalculationManager::instance().collectEntitiesByStandardSelection(records);
    if (es != Korv::eOk) {
        kvutPrintf(L"FILLINGROWS: the take-off failed (%d)\n", static_cast<int>(es));
        return;
    }
    int rows = 0;
    for (INT_PTR r = 0; r < records.GetSize(); ++r) {
        const QzQntEntityData& e = records[r];
        if (!isFillingOrAssembly(e.type())) continue;
        ++rows;
        const QzQuantitiesData* q = e.quantities();
        kvutPrintf(L"row: type %d \"%s\" pieces %d\n", e.type(), static_cast<const wchar_t*>(e.description()),
                   q != nullptr ? static_cast<int>(q->mainIds.GetSize()) : 0);
        if (const auto* filling = dynamic_cast<const QzQntFilingData*>(q)) kvdemoparts::printFillingRecord(*filling);
        if (const auto* assembly = dynamic_cast<const QzQntAssemblyData*>(q))
            kvdemoparts::printAssemblyRecord(*assembly);
    }
    kvutPrintf(L"FILLINGROWS: %d row(s) of %d\n", rows, static_cast<int>(records.GetSize()));
}

} // namespace

namespace kvdemoparts {
bool registerFillingRows() {
    return KvEdCommandStack::instance().addCommand(L"KVDEMOPARTS", L"FILLINGROWS", L"FILLINGROWS", KvEd::kModal,
                                                   &fillingRows) == Korv::eOk;
}
} // namespace kvdemoparts
