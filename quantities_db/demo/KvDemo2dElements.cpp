// The main job's sample command PARTS2D (module KvDemoPartRecords): the standard selection
// collects no 2D elements, so PARTS2D hands every entity of the model space to the
// calculators of 2D elements, blocks and multi-view blocks, numbers the descriptions as a
// take-off does and prints each record (kind, length and area of the 2D elements).
#include "KvDemoPartRecords.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"

namespace {

void parts2d() {
    auto* manager = dynamic_cast<JnDbQntCalculationManagerImp*>(&JnDbQntCalculationManager::instance());
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbBlockTableRecord* ms = nullptr;
    if (manager == nullptr || db == nullptr || kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) {
        kvutPrintf(L"PARTS2D: no drawing.\n");
        return;
    }
    const KvDbObjectIdArray list = ms->entityIds();
    ms->close();
    (void)manager->bindAdapters();
    JnDbQntCalculationManagerImp::EntityList entities, opened;
    QzArray<QzDbObjectId> ids;
    for (int i = 0; i < list.length(); ++i) {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, list[i], KvDb::kForRead) != Korv::eOk) continue;
        entities.Add(e);
        opened.Add(e);
        ids.Add(QzDbObjectId(list[i], KvDbHandle(), QzArray<KvDbHandle>()));
    }
    uint64_t all = ~uint64_t(0);
    QzArray<QzQntEntityData> records;
    (void)manager->calculateMvBlockQuantities(entities, ids, all, all, records);
    (void)manager->calculateBlockQuantities(entities, ids, all, all, records);
    (void)manager->calculate2dElementQuantities(entities, ids, all, all, records);
    for (INT_PTR i = 0; i < opened.GetSize(); ++i) opened[i]->close();
    (void)manager->numberEntityDescriptions(records);
    for (INT_PTR r = 0; r < records.GetSize(); ++r) {
        const QzQntEntityData& e = records[r];
        kvutPrintf(L"record %d: type %d \"%s\"", static_cast<int>(r), e.type(), e.description().GetString());
        if (const auto* element = dynamic_cast<const QzQnt2dElementsData*>(e.quantities()))
            kvutPrintf(L", kind %u, length %.4f, area %.4f", element->kind, element->length, element->area);
        kvutPrintf(L"\n");
    }
    kvutPrintf(L"PARTS2D: %d record(s)\n", static_cast<int>(records.GetSize()));
}

} // namespace

namespace kvdemoparts {
bool registerParts2d() {
    return KvEdCommandStack::instance().addCommand(L"KVDEMOPARTS", L"PARTS2D", L"PARTS2D", KvEd::kModal, &parts2d) ==
           Korv::eOk;
}
} // namespace kvdemoparts
