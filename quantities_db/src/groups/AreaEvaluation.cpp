/// \file The candidate lists of an area evaluation: the rooms and groups of the
/// drawing, those seen through loaded references and those of other drawing
/// files, the adding of a drawing file's objects and the saving of a choice.
#include <type_traits>
#include <vector>

#include "ZevaAreaMemberTexts.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "core/ZevaQntSideDrawing.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/AreaEvalData.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "mfcx/module.h"
#include "qelbase/QelResMgr.h"

namespace {
using Vars = ZevaDbVarsAreasQuantities;

// An object of the drawing or seen through one occurrence of a reference.
struct AreaCandidate {
    KvDbObjectId id, xrefId;
    KvDbHandle xrefHandle;
    QzArray<KvDbHandle> refPath;
};

template <class T>
bool isOfClass(const KvDbObjectId& id) {
    KvDbObject* obj = nullptr;
    if (id.isNull() || id.isErased() || kvdbOpenObject(obj, id, KvDb::kForRead) != Korv::eOk) return false;
    const bool yes = obj->isKindOf(T::desc());
    obj->close();
    return yes;
}

template <class T>
void modelSpaceObjects(KvDbDatabase* db, std::vector<AreaCandidate>& out) {
    KvDbBlockTableRecord* ms = nullptr;
    if (db == nullptr || kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return;
    KvDbBlockTableRecordIterator* it = nullptr;
    if (ms->newIterator(it) == Korv::eOk) {
        for (; !it->done(); it->step()) {
            KvDbObjectId id;
            if (it->getEntityId(id) == Korv::eOk && isOfClass<T>(id)) out.push_back({id, {}, {}, {}});
        }
        delete it;
    }
    ms->close();
}

template <class T>
void referencedObjects(std::vector<AreaCandidate>& out) {
    const QzXRefObjMap* objects = ZevaDbApp::getObjFromXRefsMap();
    if (objects == nullptr) return;
    for (const auto& entry : *objects) {
        if (!isOfClass<T>(entry.first)) continue;
        for (INT_PTR k = 0; k < entry.second.GetSize(); ++k)
            if (const xref* occurrence = entry.second[k])
                out.push_back({entry.first, occurrence->refId, occurrence->refHandle, occurrence->path});
    }
}

bool hasMembersElsewhere(const ZevaDbRoomGroup* group) {
    const QzArray<JnDbAreaRoomGroupData::SubRoom>& members = group->subRooms();
    for (INT_PTR i = 0; i < members.GetSize(); ++i)
        if (!members[i].xrefName.IsEmpty()) return true;
    return false;
}

int collectionTypeOf(const ZevaDbAreaRoom* room) { return static_cast<int>(room->collectionType()); }

AreaEvalData entryOf(const AreaCandidate& c, const QzArray<Vars::localAreaEval>& local) {
    AreaEvalData e;
    e.objectId = c.id;
    e.handle = c.id.handle();
    e.xrefId = c.xrefId;
    e.xrefHandle = c.xrefHandle;
    e.refPath = c.refPath;
    e.selected = AreaEvalLists::isListed(local, c.id, c.xrefHandle, c.refPath);
    return e;
}

// A room's texts with the story in front where its display asks for it.
void storyTexts(const ZevaDbAreaRoom* room, AreaEvalData& e) {
    double unused = 0.0;
    (void)zq::memberTexts(room->objectId(), 0.0, false, e.number, e.description, e.level, unused);
}

// A stored entry of a drawing file: a file that cannot be read gives the
// stored texts and the not-found mark; an object of another kind (or none), or
// a room of another collection type, drops it. The file is read once in
// `files` for all the entries of a list.
template <class T>
bool fileEntry(const Vars::areaEval& stored, int drawingType, zq::SideDrawings& files, AreaEvalData& e) {
    e = AreaEvalLists::fromStored(stored);
    const zq::SideDrawing& side = files.get(stored.xrefName.GetString(), _SH_DENYWR);
    if (side.status() != Korv::eOk) {
        e.xrefMissing = true;
        return true;
    }
    T* object = nullptr;
    if (kvdbOpenObject(object, side.idOf(stored.handle), KvDb::kForRead) != Korv::eOk) return false;
    bool keep = true;
    if constexpr (std::is_same_v<T, ZevaDbRoomGroup>) {
        e.number = object->roomGroupNumber();
        e.description = object->description();
        e.level = object->level().c_str();
        e.hasXrefRooms = hasMembersElsewhere(object);
    } else {
        keep = collectionTypeOf(object) == drawingType;
        if (keep) storyTexts(object, e);
    }
    object->close();
    return keep;
}

void showModuleMessage(unsigned id) {
    std::wstring text;
    if (!QelResMgr::loadString(ZevaDbAppQuantities::moduleNameText(), id, text)) text = std::to_wstring(id);
    (void)AfxMessageBox(text.c_str(), MB_OK);
}

bool sameFileObject(const QzArray<AreaEvalData>& list, const CString& path, const KvDbHandle& handle) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i].xrefName == path && list[i].handle == handle) return true;
    return false;
}

// Before the first entry with a greater number, so that a list ordered by
// number stays so and equal numbers keep their order of arrival.
void insertByNumber(QzArray<AreaEvalData>& list, const AreaEvalData& e) {
    INT_PTR at = 0;
    while (at < list.GetSize() && !(list[at].number > e.number)) ++at;
    list.InsertAt(at, e);
}

bool passesStory(const std::wstring& level, const CString& story) {
    return story.IsEmpty() ? !level.empty() : level == story.GetString();
}
} // namespace

Korv::ErrorStatus AreaEvalLists::getAreaEvaluation(QzArray<AreaEvalData>& list, int& groupCount) {
    list.RemoveAll();
    QzArray<Vars::localAreaEval> localRooms, localGroups;
    QzArray<Vars::areaEval> namedRooms, namedGroups;
    int drawingType = Vars::kDin277_2016;
    if (Vars* vars = Vars::get(KvDb::kForRead)) {
        localRooms = vars->roomsForAreaEval();
        localGroups = vars->groupsForAreaEval();
        namedRooms = vars->extRoomsForAreaEval();
        namedGroups = vars->extGroupsForAreaEval();
        drawingType = vars->collectionType();
        vars->close();
    }
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    Korv::ErrorStatus last = Korv::eOk;

    std::vector<AreaCandidate> groups;
    modelSpaceObjects<ZevaDbRoomGroup>(db, groups);
    referencedObjects<ZevaDbRoomGroup>(groups);
    for (const AreaCandidate& c : groups) {
        ZevaDbRoomGroup* group = nullptr;
        if ((last = kvdbOpenObject(group, c.id, KvDb::kForRead)) != Korv::eOk) continue;
        AreaEvalData e = entryOf(c, localGroups);
        e.number = group->roomGroupNumber();
        e.description = group->description();
        e.level = group->level().c_str();
        e.hasXrefRooms = hasMembersElsewhere(group);
        group->close();
        list.Add(e);
        ++groupCount;
    }
    zq::SideDrawings files;
    for (INT_PTR i = 0; i < namedGroups.GetSize(); ++i) {
        AreaEvalData e;
        if (!fileEntry<ZevaDbRoomGroup>(namedGroups[i], drawingType, files, e)) continue;
        list.Add(e);
        ++groupCount;
    }

    std::vector<AreaCandidate> rooms;
    modelSpaceObjects<ZevaDbAreaRoom>(db, rooms);
    referencedObjects<ZevaDbAreaRoom>(rooms);
    for (const AreaCandidate& c : rooms) {
        ZevaDbAreaRoom* room = nullptr;
        if ((last = kvdbOpenObject(room, c.id, KvDb::kForRead)) != Korv::eOk) continue;
        const bool matches = collectionTypeOf(room) == drawingType;
        AreaEvalData e = entryOf(c, localRooms);
        e.number = room->roomNumber();
        e.description = room->description();
        e.level = room->level().c_str();
        room->close();
        if (matches) list.Add(e);
    }
    for (INT_PTR i = 0; i < namedRooms.GetSize(); ++i) {
        AreaEvalData e;
        if (fileEntry<ZevaDbAreaRoom>(namedRooms[i], drawingType, files, e)) list.Add(e);
    }
    return last;
}

Korv::ErrorStatus AreaEvalLists::addExternal(QzArray<AreaEvalData>& rooms, QzArray<AreaEvalData>& groups,
                                             const CString& path, const CString& story) {
    const zq::SideDrawing side(path.GetString(), _SH_DENYWR);
    if (side.status() != Korv::eOk) return Korv::eBadInput;
    const int drawingType = Vars::getCurrentDwgCollectionType();

    // Exactly these classes, not classes derived from them.
    std::vector<KvDbObjectId> groupIds, roomIds;
    KvDbBlockTableRecord* ms = nullptr;
    if (kvdbOpenObject(ms, side.db()->modelSpaceId(), KvDb::kForRead) == Korv::eOk) {
        KvDbBlockTableRecordIterator* it = nullptr;
        if (ms->newIterator(it) == Korv::eOk) {
            for (; !it->done(); it->step()) {
                KvDbEntity* entity = nullptr;
                if (it->getEntity(entity, KvDb::kForRead) != Korv::eOk) continue;
                if (entity->isA() == ZevaDbRoomGroup::desc()) groupIds.push_back(entity->objectId());
                else if (entity->isA() == ZevaDbAreaRoom::desc()) roomIds.push_back(entity->objectId());
                entity->close();
            }
            delete it;
        }
        ms->close();
    }
    if (groupIds.empty() && roomIds.empty()) showModuleMessage(4005);

    bool duplicates = false;
    auto fileEntryOf = [&path](const KvDbObjectId& id) {
        AreaEvalData e;
        e.selected = true;
        e.xrefName = path;
        e.handle = id.handle();
        return e;
    };
    for (const KvDbObjectId& id : groupIds) {
        ZevaDbRoomGroup* group = nullptr;
        if (kvdbOpenObject(group, id, KvDb::kForRead) != Korv::eOk) continue;
        if (passesStory(group->level(), story)) {
            if (sameFileObject(groups, path, id.handle())) {
                duplicates = true;
            } else {
                AreaEvalData e = fileEntryOf(id);
                e.number = group->roomGroupNumber();
                e.description = group->description();
                e.level = group->level().c_str();
                e.hasXrefRooms = hasMembersElsewhere(group);
                insertByNumber(groups, e);
            }
        }
        group->close();
    }
    for (const KvDbObjectId& id : roomIds) {
        ZevaDbAreaRoom* room = nullptr;
        if (kvdbOpenObject(room, id, KvDb::kForRead) != Korv::eOk) continue;
        if (collectionTypeOf(room) == drawingType && passesStory(room->level(), story)) {
            if (sameFileObject(rooms, path, id.handle())) {
                duplicates = true;
            } else {
                AreaEvalData e = fileEntryOf(id);
                storyTexts(room, e);
                insertByNumber(rooms, e);
            }
        }
        room->close();
    }
    if (duplicates) showModuleMessage(4003);
    return Korv::eOk;
}

Korv::ErrorStatus AreaEvalLists::save(const QzArray<AreaEvalData>& list, bool groups) {
    Vars* vars = Vars::get(KvDb::kForWrite);
    if (vars == nullptr) return Korv::eDataMissing;
    QzArray<Vars::localAreaEval> local;
    QzArray<Vars::areaEval> files;
    toStored(list, local, files);
    if (groups) {
        vars->setGroupsForAreaEval(local);
        vars->setExtGroupsForAreaEval(files);
    } else {
        vars->setRoomsForAreaEval(local);
        vars->setExtRoomsForAreaEval(files);
    }
    vars->close();
    Vars::migrateToOldVars(kvdbHostApplicationServices()->workingDatabase());
    return Korv::eOk;
}
