/// \file Refreshing the module's records after the external references of the
/// current drawing changed.
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"

namespace {

// The drawings of the current drawing's loaded references, each once.
QzArray<KvDbDatabase*> attachedDrawings() {
    QzArray<KvDbDatabase*> out;
    const QzArray<xref>& refs = ZevaDbApp::getXRefsMap();
    for (INT_PTR i = 0; i < refs.GetSize(); ++i) {
        KvDbBlockTableRecord* def = nullptr;
        if (kvdbOpenObject(def, refs[i].defId, KvDb::kForRead) != Korv::eOk) continue;
        KvDbDatabase* db = def->xrefDatabase();
        def->close();
        if (db != nullptr && !out.contains(db)) out.Add(db);
    }
    return out;
}

void updateVarsOf(KvDbDatabase* db) {
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite, db)) {
        vars->updateXRefIds();
        vars->close();
    }
}

void updateGlobalRecordOf(KvDbDatabase* db) {
    ZevaDbGlobalAreasRecord* record = nullptr;
    if (ZevaDbGlobalAreasRecord::open(record, KvDb::kForWrite, db) != Korv::eOk) return;
    record->updateXRefIds();
    record->close();
}

} // namespace

void ZevaDbAppQuantities::updateXRefIds() {
    ZevaDbApp::updateXRefsData();
    updateDbVarsXRefIds();
    updateGlobalAreaRecordXRefIds();
}

void ZevaDbAppQuantities::updateDbVarsXRefIds() {
    KvDbDatabase* current = kvdbHostApplicationServices()->workingDatabase();
    updateVarsOf(current);
    ZevaDbVarsAreasQuantities::migrateToOldVars(current);
    const QzArray<KvDbDatabase*> attached = attachedDrawings();
    for (INT_PTR i = 0; i < attached.GetSize(); ++i) updateVarsOf(attached[i]);
}

void ZevaDbAppQuantities::updateGlobalAreaRecordXRefIds() {
    updateGlobalRecordOf(kvdbHostApplicationServices()->workingDatabase());
    const QzArray<KvDbDatabase*> attached = attachedDrawings();
    for (INT_PTR i = 0; i < attached.GetSize(); ++i) updateGlobalRecordOf(attached[i]);
}
