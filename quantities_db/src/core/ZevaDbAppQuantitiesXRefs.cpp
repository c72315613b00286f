/// \file Refreshing the module's records after the external references of the
/// current drawing changed.
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbQuantityIdManager.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/ZevaDbQuantityId.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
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

namespace {
// Opens each object of the list as `T` for write, lets `refresh` re-find its
// references and marks its graphics modified; objects that do not open are skipped.
template <class T, class Refresh>
void refreshEach(const KvArray<KvDbObjectId>& ids, Refresh refresh) {
    for (int i = 0; i < ids.length(); ++i) {
        T* object = nullptr;
        if (T::open(object, ids[i], KvDb::kForWrite) != Korv::eOk) continue;
        refresh(object);
        object->recordGraphicsModified(true);
        object->close();
    }
}
} // namespace

void ZevaDbAppQuantities::updateXRefIds() {
    KvDbDatabase* current = kvdbHostApplicationServices()->workingDatabase();
    zq::GraphBracket bracket(current);
    ZevaDbApp::updateXRefsData();
    KvArray<KvDbObjectId> rooms, groups, floors, labels, surfaces;
    QzArray<KvRxClass*> classes;
    QzArray<KvArray<KvDbObjectId>*> lists;
    classes.Add(ZevaDbAreaRoom::desc());
    classes.Add(ZevaDbRoomGroup::desc());
    classes.Add(ZevaDbFloorArea::desc());
    classes.Add(ZevaDbQuantityId::desc());
    classes.Add(ZevaDbSurfaceId::desc());
    for (KvArray<KvDbObjectId>* list : {&rooms, &groups, &floors, &labels, &surfaces}) lists.Add(list);
    QzDbCacheManager::instance().getObjectsOfType(classes, true, true, true, false, false, lists);

    refreshEach<ZevaDbAreaRoom>(rooms, [](ZevaDbAreaRoom* room) { room->updateXRefIds(); });
    refreshEach<ZevaDbRoomGroup>(groups, [](ZevaDbRoomGroup* group) { group->updateXRefIds(); });
    // A floor area's totals depend on the rooms it found again.
    refreshEach<ZevaDbFloorArea>(floors, [](ZevaDbFloorArea* floor) {
        floor->updateXRefIds();
        floor->updateData();
    });
    updateDbVarsXRefIds();
    refreshEach<ZevaDbQuantityId>(labels, [](ZevaDbQuantityId* label) { label->updateXRefIds(); });
    refreshEach<ZevaDbSurfaceId>(surfaces, [](ZevaDbSurfaceId* label) { label->updateXRefIds(); });
    initXRefQntIds();
    updateBPCalculationXRefIds();
    updateRoomCalculationXRefIds();
    updateGlobalAreaRecordXRefIds();
    // The insertions show what changed inside their drawings.
    const QzArray<xref>& refs = ZevaDbApp::getXRefsMap();
    for (INT_PTR i = 0; i < refs.GetSize(); ++i) {
        KvDbEntity* reference = nullptr;
        if (kvdbOpenObject(reference, refs[i].refId, KvDb::kForWrite) != Korv::eOk) continue;
        reference->recordGraphicsModified(true);
        reference->close();
    }
}

void ZevaDbAppQuantities::updateBPCalculationXRefIds() {
    zq::updateBpCalculationXRefIds(kvdbHostApplicationServices()->workingDatabase());
    const QzArray<KvDbDatabase*> attached = attachedDrawings();
    for (INT_PTR i = 0; i < attached.GetSize(); ++i) zq::updateBpCalculationXRefIds(attached[i]);
}

void ZevaDbAppQuantities::updateRoomCalculationXRefIds() {
    zq::updateRoomCalculationXRefIds(kvdbHostApplicationServices()->workingDatabase());
    const QzArray<KvDbDatabase*> attached = attachedDrawings();
    for (INT_PTR i = 0; i < attached.GetSize(); ++i) zq::updateRoomCalculationXRefIds(attached[i]);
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
            (void)JnDbQuantityIdManager::instance().writeQuantityIdXRecord(
                obj, QzDbObjectId(object, e.xrefHandle, e.refPath), id.ids[0]);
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
