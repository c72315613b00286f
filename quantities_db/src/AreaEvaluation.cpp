/// \file The candidate list of an area evaluation: the rooms and groups of the
/// drawing, those seen through loaded references and the stored named ones.
#include <type_traits>
#include <vector>

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/AreaEvalData.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"

namespace {
using Vars = ZevaDbVarsAreasQuantities;

// An object of the drawing or seen through one occurrence of a reference.
struct Candidate {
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
void modelSpaceObjects(KvDbDatabase* db, std::vector<Candidate>& out) {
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
void referencedObjects(std::vector<Candidate>& out) {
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

AreaEvalData entryOf(const Candidate& c, const QzArray<Vars::localAreaEval>& local) {
    AreaEvalData e;
    e.objectId = c.id;
    e.handle = c.id.handle();
    e.xrefId = c.xrefId;
    e.xrefHandle = c.xrefHandle;
    e.refPath = c.refPath;
    e.selected = AreaEvalLists::isListed(local, c.id, c.xrefHandle, c.refPath);
    return e;
}

// A stored named entry: its drawing not loaded gives the stored texts and the
// missing mark; an object of another kind (or none) drops it.
template <class T>
bool namedEntry(const Vars::areaEval& stored, AreaEvalData& e) {
    e = AreaEvalLists::fromStored(stored);
    if (e.xrefMissing) return true;
    KvDbObjectId id;
    KvDbDatabase* db = AreaEvalLists::referencedDrawing(stored.xrefName);
    if (db == nullptr || db->getKvDbObjectId(id, false, stored.handle) != Korv::eOk) return false;
    T* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return false;
    bool keep = true;
    if constexpr (std::is_same_v<T, ZevaDbRoomGroup>) {
        e.hasXrefRooms = hasMembersElsewhere(object);
    } else {
        keep = collectionTypeOf(object) == Vars::getCurrentDwgCollectionType();
    }
    object->close();
    return keep;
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

    std::vector<Candidate> groups;
    modelSpaceObjects<ZevaDbRoomGroup>(db, groups);
    referencedObjects<ZevaDbRoomGroup>(groups);
    for (const Candidate& c : groups) {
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
    for (INT_PTR i = 0; i < namedGroups.GetSize(); ++i) {
        AreaEvalData e;
        if (!namedEntry<ZevaDbRoomGroup>(namedGroups[i], e)) continue;
        list.Add(e);
        ++groupCount;
    }

    std::vector<Candidate> rooms;
    modelSpaceObjects<ZevaDbAreaRoom>(db, rooms);
    referencedObjects<ZevaDbAreaRoom>(rooms);
    for (const Candidate& c : rooms) {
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
        if (namedEntry<ZevaDbAreaRoom>(namedRooms[i], e)) list.Add(e);
    }
    return last;
}
