/// \file Refreshing the module's records after the external references of the
/// current drawing changed.
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbQuantityIdManager.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbQntCalculation.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "ZevaQntGraphBracket.h"
#include "ZevaQntXRefPair.h"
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
    zq::GraphBracket bracket(kvdbHostApplicationServices()->workingDatabase());
    ZevaDbApp::updateXRefsData();
    zq::updateAreaRoomsXRefIds(kvdbHostApplicationServices()->workingDatabase());
    updateDbVarsXRefIds();
    initXRefQntIds();
    zq::updateCalculationXRefIds(kvdbHostApplicationServices()->workingDatabase());
    const QzArray<KvDbDatabase*> attached = attachedDrawings();
    for (INT_PTR i = 0; i < attached.GetSize(); ++i) zq::updateCalculationXRefIds(attached[i]);
    updateGlobalAreaRecordXRefIds();
    // Quantity labels find their objects again (surface labels included).
    // Each query empties its list: the surface labels are added to the quantity labels.
    KvArray<KvDbObjectId> labels, surfaces;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbQuantityId::desc(), true, true, true, false, false, labels);
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbSurfaceId::desc(), true, true, true, false, false, surfaces);
    for (int i = 0; i < surfaces.length(); ++i)
        if (!labels.contains(surfaces[i])) labels.append(surfaces[i]);
    for (int i = 0; i < labels.length(); ++i) {
        ZevaDbQuantityId* label = nullptr;
        if (ZevaDbQuantityId::open(label, labels[i], KvDb::kForWrite) != Korv::eOk) continue;
        label->updateXRefIds();
        label->close();
    }
    // The insertions show what changed inside their drawings.
    const QzArray<xref>& refs = ZevaDbApp::getXRefsMap();
    for (INT_PTR i = 0; i < refs.GetSize(); ++i) {
        KvDbEntity* reference = nullptr;
        if (kvdbOpenObject(reference, refs[i].refId, KvDb::kForWrite) != Korv::eOk) continue;
        reference->recordGraphicsModified(true);
        reference->close();
    }
}

namespace {
void appendStoredIds(KvDbDatabase* db, QzArray<ZevaDbVarsAreasQuantities::xrefQntId>& list) {
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead, db)) {
        list.Append(vars->getXRefQntIds());
        vars->close();
    }
}
} // namespace

namespace {
// The surface numbers of a room seen through a reference, into the room's
// record under that reference's identity.
void writeSurfaceNumbers(const KvDbObjectId& object, const ZevaDbVarsAreasQuantities::xrefQntId& element,
                         const ZevaDbVarsAreasQuantities::qntId& id) {
    ZevaDbAreaRoom* room = nullptr;
    if (kvdbOpenObject(room, object, KvDb::kForWrite) != Korv::eOk) return;
    (void)JnDbQuantityIdManager::instance().ensureSurfaceIdRecord(room);
    ZevaDbSurfaceIdRecord* record = nullptr;
    if (JnDbQuantityIdManager::instance().getSurfaceIdXRecord(room, record, KvDb::kForWrite) == Korv::eOk) {
        QzDbSurfIdData data;
        const bool found = record->getSurfaceIdRec(data, element.xrefHandle, element.refPath);
        data.idArray.RemoveAll();
        data.ownerArray.RemoveAll();
        for (INT_PTR i = 0; i < id.ids.GetSize(); ++i) data.idArray.Add(id.ids[i]);
        for (INT_PTR i = 0; i < id.flags.GetSize(); ++i) data.ownerArray.Add(id.flags[i]);
        if (found) {
            record->setSurfaceIdRec(data, element.xrefHandle, element.refPath);
        } else {
            data.xrefHandle = element.xrefHandle;
            data.refPath = element.refPath;
            record->appendSurfaceIdRec(data);
        }
        record->close();
    }
    room->close();
}

// The surface numbers an area room keeps for the occurrence, as a kind-1 entry.
bool surfaceNumbersOf(KvDbObject* obj, const xref& occurrence, ZevaDbVarsAreasQuantities::qntId& id) {
    if (ZevaDbAreaRoom::cast(obj) == nullptr || obj->extensionDictionary().isNull()) return false;
    ZevaDbSurfaceIdRecord* record = nullptr;
    if (JnDbQuantityIdManager::instance().getSurfaceIdXRecord(obj, record, KvDb::kForRead) != Korv::eOk) return false;
    QzDbSurfIdData data;
    const bool found = record->getSurfaceIdRec(data, occurrence.refHandle, occurrence.path);
    record->close();
    if (!found) return false;
    id.kind = 1;
    for (INT_PTR i = 0; i < data.idArray.GetSize(); ++i) id.ids.Add(data.idArray[i]);
    for (INT_PTR i = 0; i < data.ownerArray.GetSize(); ++i) id.flags.Add(data.ownerArray[i]);
    return true;
}
} // namespace

void ZevaDbAppQuantities::initXRefQntIds() {
    KvDbDatabase* current = kvdbHostApplicationServices()->workingDatabase();
    QzArray<ZevaDbVarsAreasQuantities::xrefQntId> work;
    appendStoredIds(current, work);
    const QzArray<KvDbDatabase*> attached = attachedDrawings();
    for (INT_PTR i = 0; i < attached.GetSize(); ++i) appendStoredIds(attached[i], work);
    for (INT_PTR i = work.GetSize() - 1; i >= 0; --i) {
        ZevaDbVarsAreasQuantities::xrefQntId& e = work[i];
        // A reference attached again under a new definition is found by its handle.
        const KvDbObjectId object = zq::resolveInXref(zq::currentXrefBlock(e.xrefDefId, e.xrefHandle), e.objectHandle);
        if (object.isNull() || object.isErased()) continue;
        for (INT_PTR q = 0; q < e.ids.GetSize(); ++q) {
            const ZevaDbVarsAreasQuantities::qntId& id = e.ids[q];
            if (id.kind == 1) {
                writeSurfaceNumbers(object, e, id);
                continue;
            }
            if (id.kind != 0 || id.ids.GetSize() == 0) continue;
            KvDbObject* obj = nullptr;
            if (kvdbOpenObject(obj, object, KvDb::kForWrite) != Korv::eOk) continue;
            (void)JnDbQuantityIdManager::instance().writeQuantityIdXRecord(obj, QzDbObjectId(object, e.xrefHandle, e.refPath),
                                                                id.ids[0]);
            obj->close();
        }
    }
}

void ZevaDbAppQuantities::saveXRefQntIds() {
    QzArray<ZevaDbVarsAreasQuantities::xrefQntId> result;
    const QzXRefObjMap* objects = ZevaDbApp::getObjFromXRefsMap();
    for (const auto& entry : *objects) {
        for (INT_PTR k = 0; k < entry.second.GetSize(); ++k) {
            const xref* occurrence = entry.second[k];
            if (occurrence == nullptr) continue;
            KvDbObject* obj = nullptr;
            if (kvdbOpenObject(obj, entry.first, KvDb::kForRead) != Korv::eOk) continue;
            unsigned int number = 0;
            ZevaDbVarsAreasQuantities::xrefQntId element;
            if (JnDbQuantityIdManager::instance().readQuantityIdXRecord(
                    obj, QzDbObjectId(entry.first, occurrence->refHandle, occurrence->path), number) == Korv::eOk) {
                ZevaDbVarsAreasQuantities::qntId id;
                id.kind = 0;
                id.ids.Add(number);
                element.ids.Add(id);
            }
            ZevaDbVarsAreasQuantities::qntId surface;
            if (surfaceNumbersOf(obj, *occurrence, surface)) element.ids.Add(surface);
            obj->close();
            if (element.ids.GetSize() == 0) continue;
            element.xrefDefId = occurrence->defId;
            element.xrefHandle = occurrence->refHandle;
            element.refPath = occurrence->path;
            element.objectHandle = entry.first.handle();
            result.Add(element);
        }
    }
    KvDbDatabase* current = kvdbHostApplicationServices()->workingDatabase();
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite, current)) {
        vars->setXRefQntIds(result);
        vars->close();
    }
    ZevaDbVarsAreasQuantities::migrateToOldVars(current);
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
