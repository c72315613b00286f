// The main job's sample command PARTRECORDS (module KvDemoPartRecords): every wall, slab,
// roof, roof slab, opening, window, door, curtain wall or window assembly, mass element,
// mass group, structural member, stair and railing of the sample house gets its quantity
// record printed (a multi-view block its texts),
// with every bit of the flag word set and no refurbishment filter. A new kind is one
// more entry of kPartKinds and a printer in a file of its own.
#include "KvDemoPartRecords.h"

#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbEntity.h"
#include "kvrx/KvRxApp.h"

namespace kvdemoparts {

void printText(const wchar_t* field, const wchar_t* text) { kvutPrintf(L"  %s %s\n", field, text); }

void printReal(const wchar_t* field, double value, int decimals) { kvutPrintf(L"  %s %.*f\n", field, decimals, value); }

void printList(const wchar_t* field, const QzArray<double>& values) {
    kvutPrintf(L"  %s [", field);
    for (INT_PTR i = 0; i < values.GetSize(); ++i) kvutPrintf(i == 0 ? L"%.4f" : L", %.4f", values[i]);
    kvutPrintf(L"]\n");
}

void printNoRecord(Korv::ErrorStatus es) { kvutPrintf(L"  no record (%d)\n", static_cast<int>(es)); }

void printBase(const QzQuantitiesData& record) {
    printText(L"styleName", record.styleName);
    printText(L"description", record.description);
    printText(L"notes", record.notes);
}

} // namespace kvdemoparts

namespace {

using kvdemoparts::PartKind;

const PartKind* const kPartKinds[] = {
    &kvdemoparts::kWallKind,      &kvdemoparts::kSlabKind,     &kvdemoparts::kRoofKind,
    &kvdemoparts::kRoofSlabKind,  &kvdemoparts::kOpeningKind,  &kvdemoparts::kWindowKind,
    &kvdemoparts::kDoorKind,      &kvdemoparts::kAssemblyKind, &kvdemoparts::kMassElementKind,
    &kvdemoparts::kMassGroupKind, &kvdemoparts::kMemberKind,   &kvdemoparts::kStairKind,
    &kvdemoparts::kRailingKind,   &kvdemoparts::kMvBlockKind};

void setBodyCaches(bool active) {
    for (const PartKind* kind : kPartKinds)
        if (kind->setBodyCache != nullptr) kind->setBodyCache(active, true);
}

void partRecords() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbBlockTableRecord* ms = nullptr;
    if (db == nullptr || kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) {
        kvutPrintf(L"PARTRECORDS: no drawing\n");
        return;
    }
    const KvDbObjectIdArray ids = ms->entityIds();
    ms->close();
    // As a calculation run does: the body caches on for the run, cleared at its end.
    setBodyCaches(true);
    int printed = 0;
    for (const PartKind* kind : kPartKinds) {
        for (int i = 0; i < ids.length(); ++i) {
            KvDbEntity* entity = nullptr;
            if (kvdbOpenObject(entity, ids[i], KvDb::kForRead) != Korv::eOk) continue;
            if (entity->isKindOf(kind->hostClass())) {
                kvutPrintf(L"%s h:%s\n", kind->name, entity->handle().ascii().c_str());
                kind->print(entity);
                ++printed;
            }
            entity->close();
        }
    }
    setBodyCaches(false);
    kvutPrintf(L"PARTRECORDS: %d record(s)\n", printed);
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) {
        if (KvEdCommandStack::instance().addCommand(L"KVDEMOPARTS", L"PARTRECORDS", L"PARTRECORDS", KvEd::kModal,
                                                    &partRecords) != Korv::eOk ||
            !kvdemoparts::registerQuantityOutput() || !kvdemoparts::registerQuantityOutputTrees() ||
            !kvdemoparts::registerPartTakeOff() || !kvdemoparts::registerFillingRows() ||
            !kvdemoparts::registerParts2d())
            return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)KvEdCommandStack::instance().removeGroup(L"KVDEMOPARTS"); // a group already gone is as good as removed
    }
    return KvRx::kRetOK;
}
