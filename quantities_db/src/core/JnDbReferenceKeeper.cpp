/// \file References into gone external references, purged from every object
/// and record of the areas and quantities module that keeps them.
#include "ZevaQuantitiesDb/JnDbReferenceKeeper.h"

#include <algorithm>
#include <cwchar>
#include <initializer_list>
#include <map>
#include <vector>

#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/JnDbEntityUpdateManager.h"
#include "ZevaQuantitiesDb/JnDbQuantityIdManager.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "ZevaQuantitiesDb/ZevaDbQntCalculation.h"
#include "ZevaQuantitiesDb/ZevaDbQuantityId.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbIdMapping.h"
#include "kvdb/KvDbSymbolTable.h"

namespace {

// One purge, in its two forms, applied to every kind that keeps references.
struct PurgeForm {
    const KvArray<KvDbObjectId>* blocks = nullptr;
    KvDbHandle handle;
    const QzArray<KvDbHandle>* path = nullptr;

    template <class T>
    void apply(T* object) const {
        if (blocks != nullptr) object->deleteRefToErasedXRef(*blocks);
        else object->deleteRefToErasedXRefReference(handle, *path);
    }
    template <class T>
    void applyQz(T* object) const {
        if (blocks != nullptr) {
            QzArray<KvDbObjectId> list;
            for (int i = 0; i < blocks->length(); ++i) list.Add((*blocks)[i]);
            object->deleteRefToErasedXRef(list);
        } else {
            object->deleteRefToErasedXRefReference(handle, *path);
        }
    }
};

void purgeEntity(KvDbEntity* entity, const PurgeForm& form) {
    if (auto* room = ZevaDbAreaRoom::cast(entity)) form.apply(room);
    else if (auto* group = ZevaDbRoomGroup::cast(entity)) form.apply(group);
    else if (auto* floor = ZevaDbFloorArea::cast(entity)) form.apply(floor);
    else if (auto* label = ZevaDbQuantityId::cast(entity))
        form.apply(label); // surface identifiers are quantity identifiers too
}

template <class Dict, class Record>
void purgeCalculations(KvDbDatabase* db, const PurgeForm& form) {
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    if (Dict(db).getNameList(names, ids) != Korv::eOk) return;
    for (int i = 0; i < ids.length(); ++i) {
        Record* record = nullptr;
        if (kvdbOpenObject(record, ids[i], KvDb::kForWrite) != Korv::eOk) continue;
        form.apply(record);
        record->close();
    }
}

void purge(const PurgeForm& form) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return;
    // Looked up on every purge: the classes are registered anew each time the
    // module is loaded again, so a kept list would point at deleted ones.
    QzArray<KvRxClass*> classes;
    for (KvRxClass* cls : {ZevaDbAreaRoom::desc(), ZevaDbRoomGroup::desc(), ZevaDbFloorArea::desc(),
                           ZevaDbQuantityId::desc(), ZevaDbSurfaceId::desc()})
        classes.Add(cls);
    KvArray<KvDbObjectId> objects;
    QzDbCacheManager::instance().getObjectsOfType(classes, true, true, true, false, false, objects);
    for (int i = 0; i < objects.length(); ++i) {
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, objects[i], KvDb::kForWrite) != Korv::eOk) continue;
        purgeEntity(entity, form);
        entity->recordGraphicsModified(true);
        entity->close();
    }
    purgeCalculations<ZevaDictQntBpCalculation, ZevaDbQntBpCalculation>(db, form);
    purgeCalculations<ZevaDictRoomCalculation, ZevaDbQntRoomCalculation>(db, form);
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite)) {
        form.applyQz(vars);
        vars->close();
        ZevaDbVarsAreasQuantities::migrateToOldVars(db);
    }
    ZevaDbGlobalAreasRecord* global = nullptr;
    if (JnDbAreaRoomGroupManager::instance().openGlobalAreasRecord(global, KvDb::kForWrite, db) == Korv::eOk) {
        form.applyQz(global);
        global->close();
    }
}

void collectIn(const KvDbObjectId& blockId, bool unloadedOnly, KvArray<KvDbObjectId>& out, int depth) {
    if (depth > 16) return; // a reference cycle is the host's to refuse; never loop here
    KvDbBlockTableRecord* block = nullptr;
    if (kvdbOpenObject(block, blockId, KvDb::kForRead) != Korv::eOk) return;
    const KvDbObjectIdArray entities = block->entityIds();
    block->close();
    for (int i = 0; i < entities.length(); ++i) {
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, entities[i], KvDb::kForRead) != Korv::eOk) continue;
        KvDbBlockReference* insert =
            entity->isA() == KvDbBlockReference::desc() ? static_cast<KvDbBlockReference*>(entity) : nullptr;
        const KvDbObjectId definition = insert != nullptr ? insert->blockTableRecord() : KvDbObjectId();
        entity->close();
        if (definition.isNull()) continue;
        KvDbBlockTableRecord* record = nullptr;
        if (kvdbOpenObject(record, definition, KvDb::kForRead) != Korv::eOk) continue;
        const bool isXRef = record->isFromExternalReference(), unloaded = record->isUnloaded();
        record->close();
        if (!isXRef) continue;
        if (!unloadedOnly || unloaded) out.append(entities[i]);
        collectIn(definition, unloadedOnly, out, depth + 1);
    }
}

QzArray<xref> topLevelMap() {
    QzArray<xref> map;
    map.Copy(ZevaDbApp::getXRefsMap());
    for (INT_PTR i = map.GetSize() - 1; i >= 0; --i)
        if (map[i].path.GetSize() > 0) map.RemoveAt(i);
    return map;
}

} // namespace

void JnDbReferenceKeeper::purgeBlocks(const KvArray<KvDbObjectId>& blocks) {
    if (blocks.length() == 0) return;
    PurgeForm form;
    form.blocks = &blocks;
    purge(form);
}

void JnDbReferenceKeeper::purgeReference(const KvDbHandle& handle, const QzArray<KvDbHandle>& path) {
    PurgeForm form;
    form.handle = handle;
    form.path = &path;
    purge(form);
}

KvArray<KvDbObjectId> JnDbReferenceKeeper::collectReferences(bool unloadedOnly) {
    KvArray<KvDbObjectId> out;
    if (KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase())
        collectIn(db->modelSpaceId(), unloadedOnly, out, 0);
    return out;
}

namespace {
bool keeperNameIs(const wchar_t* name, std::initializer_list<const wchar_t*> names) {
    for (const wchar_t* n : names)
        if (std::wcscmp(name, n) == 0) return true;
    return false;
}
} // namespace

void JnDbReferenceKeeper::commandWillStart(const wchar_t* name) {
    if (name == nullptr) return;
    if (std::wcscmp(name, L"OPEN") == 0) JnDbEntityUpdateManager::setActive();
    if (ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp()) {
        app->setCommand(true);
        app->pushCommand(CString(name));
        app->setNeedUpdateBeforeDraw(true);
    }
    if (std::wcscmp(name, L"External References") == 0 || std::wcscmp(name, L"-XREF") == 0) {
        mUnloaded = collectReferences(true);
        mAll = collectReferences(false);
    }
    if (std::wcscmp(name, L"ERASE") == 0) mBeforeErase = topLevelMap();
}

void JnDbReferenceKeeper::commandEnded(const wchar_t* name) {
    ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp();
    if (app == nullptr || name == nullptr) return;
    if (keeperNameIs(name, {L"External References", L"-XREF", L"XATTACH", L"REFCLOSE", L"UNDO", L"_UNDO", L"U", L"_U",
                            L"ERASE", L"COPY", L"MIRROR", L"QSAVE", L"SAVEAS", L"SAVE"})) {
        if (keeperNameIs(name, {L"External References", L"-XREF"})) purgeUnloadedOrRemoved();
        if (std::wcscmp(name, L"XATTACH") != 0) ZevaDbApp::updateXRefsData();
        if (std::wcscmp(name, L"ERASE") == 0) purgeErased();
        if (keeperNameIs(name, {L"External References", L"-XREF", L"XATTACH", L"REFCLOSE"})) app->updateXRefIds();
    }
    if (keeperNameIs(name, {L"ZEVA_BPQUANTITIES", L"ZEVA_ROOMQUANTITIES", L"ZEVA_XML_OUTPUT"})) app->saveXRefQntIds();
    (void)app->updateAreas();
    app->popCommand();
    app->setNeedUpdateBeforeDraw(true);
}

void JnDbReferenceKeeper::commandStopped() {
    if (ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp()) {
        app->setCommand(false);
        app->popCommand();
        app->setNeedUpdateBeforeDraw(true);
    }
}

void JnDbReferenceKeeper::referenceDetached(const KvDbObjectId& block) {
    KvArray<KvDbObjectId> detached;
    detached.append(block);
    purgeBlocks(detached);
    ZevaDbApp::updateXRefsData();
}

void JnDbReferenceKeeper::purgeUnloadedOrRemoved() {
    // Every reference is compared, not the counts: a detach and an attach in one
    // command leave the counts as they were.
    const KvArray<KvDbObjectId> unloaded = collectReferences(true), all = collectReferences(false);
    KvArray<KvDbObjectId> gone;
    for (int i = 0; i < unloaded.length(); ++i)
        if (!mUnloaded.contains(unloaded[i])) gone.append(unloaded[i]);
    for (int i = 0; i < mAll.length(); ++i)
        if (!all.contains(mAll[i]) && !gone.contains(mAll[i])) gone.append(mAll[i]);
    const QzArray<xref>& map = ZevaDbApp::getXRefsMap();
    for (int g = 0; g < gone.length(); ++g) {
        bool mapped = false;
        for (INT_PTR e = 0; e < map.GetSize() && !mapped; ++e)
            if (map[e].refId == gone[g]) {
                gone[g] = map[e].defId;
                mapped = true;
            }
        // The host drops an unloaded reference from the map as soon as it is
        // unloaded: its own block reference (erased ones too) names the block.
        KvDbBlockReference* insert = nullptr;
        if (!mapped && kvdbOpenObject(insert, gone[g], KvDb::kForRead, true) == Korv::eOk) {
            gone[g] = insert->blockTableRecord();
            insert->close();
        }
    }
    purgeBlocks(gone);
    mUnloaded = unloaded;
    mAll = all;
}

void JnDbReferenceKeeper::purgeErased() {
    // Every erased reference goes, however many one command erased.
    const QzArray<xref> now = topLevelMap();
    for (INT_PTR s = 0; s < mBeforeErase.GetSize(); ++s) {
        bool present = false;
        for (INT_PTR n = 0; n < now.GetSize() && !present; ++n)
            present = now[n].refHandle == mBeforeErase[s].refHandle && now[n].path == mBeforeErase[s].path;
        if (!present) purgeReference(mBeforeErase[s].refHandle, mBeforeErase[s].path);
    }
    mBeforeErase = now;
}

namespace {

// A group's member list with its entries pointed at copies: an entry whose room
// opens keeps it (its handle refreshed); an entry that names a copied room by
// handle (or, with `byId`, by id) takes the copy.
bool rebuildMembers(ZevaDbRoomGroup* group, const std::map<KvDbObjectId, KvDbObjectId>& copies, bool byId) {
    QzArray<JnDbAreaRoomGroupData::SubRoom> members;
    members.Copy(group->subRooms());
    bool changed = false;
    for (INT_PTR i = 0; i < members.GetSize(); ++i) {
        JnDbAreaRoomGroupData::SubRoom& m = members[i];
        auto hit = copies.end();
        if (byId) {
            hit = copies.find(m.roomId);
        } else {
            ZevaDbAreaRoom* room = nullptr;
            if (!m.roomId.isNull() && ZevaDbAreaRoom::open(room, m.roomId, KvDb::kForRead) == Korv::eOk) {
                if (!room->objectId().handle().isNull() && m.handle != room->objectId().handle()) {
                    m.handle = room->objectId().handle();
                    changed = true;
                }
                room->close();
                continue;
            }
            if (!m.roomId.isNull() || m.handle.isNull()) continue;
            for (auto it = copies.begin(); it != copies.end(); ++it)
                if (it->first.handle() == m.handle) hit = it;
        }
        if (hit == copies.end()) continue;
        m.roomId = hit->second;
        m.handle = hit->second.handle();
        if (hit->second.database() == group->database()) {
            m.xrefId = KvDbObjectId();
            m.xrefHandle = KvDbHandle();
            m.refPath.RemoveAll();
        }
        changed = true;
    }
    if (changed && group->upgradeOpen() == Korv::eOk) group->setSubRooms(members);
    return changed;
}

} // namespace

void JnDbReferenceKeeper::retargetCopies(KvDbIdMapping& idMap) {
    ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp();
    if ((app != nullptr && app->pickCommand() == L"QELRENOVATION") || idMap.deepCloneContext() == KvDb::kDcWblkObjects)
        return;
    std::map<KvDbObjectId, KvDbObjectId> copies;
    std::vector<KvDbObjectId> rooms, groups;
    for (const auto& entry : idMap.pairs()) {
        const KvDbIdPair& pair = entry.second;
        if (!pair.isCloned() || !pair.isPrimary()) continue;
        KvDbObject* source = nullptr;
        if (kvdbOpenObject(source, pair.key(), KvDb::kForRead) != Korv::eOk) continue;
        const bool isRoom = ZevaDbAreaRoom::cast(source) != nullptr, isGroup = ZevaDbRoomGroup::cast(source) != nullptr;
        source->close();
        if (isRoom) rooms.push_back(pair.value());
        if (isGroup) groups.push_back(pair.value());
        if (isRoom || isGroup) copies[pair.key()] = pair.value();
    }
    for (const KvDbObjectId& id : groups) {
        ZevaDbRoomGroup* group = nullptr;
        if (ZevaDbRoomGroup::open(group, id, KvDb::kForRead) != Korv::eOk) continue;
        (void)rebuildMembers(group, copies, false);
        group->close();
    }
    if (idMap.deepCloneContext() == KvDb::kDcExplode) {
        KvArray<KvDbObjectId> all;
        QzDbCacheManager::instance().getObjectsOfType(ZevaDbRoomGroup::desc(), true, true, true, false, false, all);
        for (int i = 0; i < all.length(); ++i) {
            if (std::find(groups.begin(), groups.end(), all[i]) != groups.end()) continue;
            ZevaDbRoomGroup* group = nullptr;
            if (ZevaDbRoomGroup::open(group, all[i], KvDb::kForRead) != Korv::eOk) continue;
            (void)rebuildMembers(group, copies, true);
            group->close();
        }
    }
    for (const KvDbObjectId& id : rooms) (void)JnDbQuantityIdManager::instance().updateSurfaceIdsOfRoom(id);
}
