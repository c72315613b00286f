/// \file The room take-off the areas service hands to other modules: per room its
/// kinds (walls, floor side, ceiling side, the room's own outline, furnishing), their objects and
/// surface entries, read from a stored calculation or measured anew with the entries
/// of the last used stored calculation carried over; the names of new room objects.
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "core/ZevaQntSupportFiles.h"
#include "adapters/MissingMeasures.h"
#include "JnDbQntRoomBoundary.h"
#include "RoomRunGuards.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbEntityUtilsDisplay.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbQntCalculation.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaIfFreeform.h"
#include "ZevaQuantitiesDb/ZevaIfRoof.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "ZevaQuantitiesDb/ZevaQntSupport.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"

namespace {

// Resource texts of the room take-off.
constexpr unsigned kFloorOrCeilingSurfaceText = 5374;
constexpr unsigned kWallSurfaceText = 5375;
constexpr unsigned kRoomFloorSurfaceText = 5376;
constexpr unsigned kRoofUnderSlabText = 5377;
constexpr unsigned kWallTypeText = 8054, kCurtainWallTypeText = 8142, kWindowAssemblyTypeText = 8143;
constexpr unsigned kSlabTypeText = 8028, kRoofSlabTypeText = 8141, kRoofTypeText = 8058;
constexpr unsigned kMassElementShapeText = 8158;
/// Roof shape s + 1 → text.
constexpr unsigned kRoofShapeTexts[] = {0, 8157, 8153, 8156, 8152, 8154};

/// Resource texts of the running room run: the same few texts name every room's entries,
/// so a run reads each from the resource module once (null outside a run).
std::map<unsigned, CString>* gRunTexts = nullptr;

CString runText(unsigned id) {
    if (gRunTexts == nullptr) return CString(qnt::moduleText(id).c_str());
    auto known = gRunTexts->find(id);
    if (known == gRunTexts->end()) known = gRunTexts->emplace(id, CString(qnt::moduleText(id).c_str())).first;
    return known->second;
}

} // namespace

// The rooms of one run read the drawing only; the texts are kept beside the manager's memo, and
// each size of framed opening body (a room's openings are placed by their bodies' middles) is made
// once for the whole run. Walls keep no body: a reference wall's opening switch is turned on while
// its openings are taken off.
struct JnDbQntRoomCalculationManager::RoomRun::Held {
    QzDbEntityUtils::ModelSetScope modelSets;
    QelFramedBodyMemo framedBodies;
    std::map<unsigned, CString> texts;
    std::map<unsigned, CString>* outerTexts = gRunTexts;
};

JnDbQntRoomCalculationManager::RoomRun::RoomRun(JnDbQntRoomCalculationManager& manager)
    : mManager(manager), mHeld(std::make_unique<Held>()) {
    mManager.setRunMemoActive(true);
    gRunTexts = &mHeld->texts;
}

JnDbQntRoomCalculationManager::RoomRun::~RoomRun() {
    gRunTexts = mHeld->outerTexts;
    mManager.setRunMemoActive(false);
}

namespace {

/// "<type><number>_<style>", the name of a new bounding object.
CString numberedName(const CString& type, int number, const CString& style) {
    CString name(type);
    name += std::to_wstring(number).c_str();
    name += L"_";
    name += style;
    return name;
}

bool removeFrom(QzArray<QzDbObjectId>& list, const QzDbObjectId& id) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i] == id) {
            list.RemoveAt(i);
            return true;
        }
    return false;
}

/// The quantity number a stored record carries (its first one), 0 without one.
int storedNumber(const ZevaQntObject& stored) {
    return stored.mainIds().GetSize() > 0 ? static_cast<int>(stored.mainIds()[0]) : 0;
}

int lowHandleBits(const KvDbObjectId& id) { return static_cast<int>(static_cast<std::uint32_t>(id.handle())); }

KvRxClass* classOf(const KvDbObjectId& id) {
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return nullptr;
    KvRxClass* cls = object->isA();
    object->close();
    return cls;
}

/// Objects no room entry lists as bounding objects: virtual boundaries, structural
/// members and curtain-wall units.
bool isSkippedBoundary(KvRxClass* cls) {
    return cls == ZevaDbVB::desc() || cls == QelsDbMember::desc() || cls == QelDbCurtainWallUnit::desc();
}

bool isRoofOrMassElement(KvRxClass* cls) { return cls == QelDbRoof::desc() || cls == QelDbMassElem::desc(); }

/// The room entry with its number and description (story in front where the room's
/// style asks for it) and the five kinds, empty.
QzRoomQntData roomEntry(const ZevaDbAreaRoom* room) {
    QzRoomQntData entry;
    entry.room = room->objectId();
    bool toName = false, toNumber = false;
    (void)JnDbAreaRoomManager::instance().getStoryNaming(room, toName, toNumber); // unreadable: neither
    const CString level = room->level().c_str();
    entry.roomNumber = room->roomNumber();
    entry.roomDescription = room->description();
    if (toNumber) entry.roomNumber = level + L"-" + entry.roomNumber;
    if (toName) entry.roomDescription = level + L"-" + entry.roomDescription;
    // A run's entries stay in memory together: the arrays take what they hold (five kinds,
    // the objects found, mostly one surface per object) instead of the usual eight places.
    entry.kinds.SetSize(0, 5);
    for (int kind = zeva::kRoomWalls; kind <= zeva::kRoomFurnishing; ++kind) {
        QzRoomQntTypeData type;
        type.kind = kind;
        type.objects.SetSize(0, 1);
        entry.kinds.Add(std::move(type));
    }
    return entry;
}

/// The first surface entry of a stored sub-entity.
QzRoomQntSubAreaData firstSurface(const ZevaQntSubEntity& stored, int kind) {
    QzRoomQntSubAreaData surface;
    surface.object = stored.entityId();
    if (kind == zeva::kRoomWalls) surface.text = runText(kWallSurfaceText);
    else if (kind == zeva::kRoomFloorSide || kind == zeva::kRoomCeilingSide)
        surface.text = runText(kFloorOrCeilingSurfaceText);
    else surface.text = stored.name();
    surface.wholeObject = stored.type() == 1;
    surface.number = stored.type() == 1 ? 0 : storedNumber(stored);
    return surface;
}

/// Whether the VOB area flags are empty or start with a set flag.
bool vobAreaCounts(const ZevaQntSubArea& subArea) { return subArea.vobArea().GetSize() == 0 || subArea.vobArea()[0]; }

/// How the sub-areas of a stored sub-entity become surface entries.
struct SubAreaRules {
    KvDbDatabase* roomDb = nullptr;
    KvDbDatabase* workingDb = nullptr;
    /// Roofs a ceiling-side roof entry must be among (null: any roof).
    const QzArray<QzDbObjectId>* roofs = nullptr;
};

void addStoredSubAreas(const ZevaQntSubEntity& stored, int kind, QzRoomQntEntityData& entry,
                       const SubAreaRules& rules) {
    const QzArray<ZevaQntSubArea>& subAreas = stored.subAreaArray();
    for (INT_PTR i = 0; i < subAreas.GetSize(); ++i) {
        const ZevaQntSubArea& sub = subAreas[i];
        const KvDbObjectId& object = sub.entityId();
        if (!object.isNull() && (!object.isValid() || object.database() != rules.roomDb)) continue;
        const bool vob = vobAreaCounts(sub);
        if (kind == zeva::kRoomCeilingSide && sub.type() == 1 && !sub.subtract() && sub.vobArea().GetSize() > 0 &&
            sub.vobArea()[0] && !object.isNull() && isRoofOrMassElement(classOf(object))) {
            if (rules.roofs != nullptr) {
                bool listed = false;
                for (INT_PTR r = 0; r < rules.roofs->GetSize() && !listed; ++r)
                    listed = (*rules.roofs)[r].getId() == object;
                if (!listed) continue;
            }
            QzRoomQntSubAreaData surface;
            surface.object = object;
            surface.text = sub.name();
            surface.wholeObject = true;
            surface.number = lowHandleBits(entry.object);
            entry.surfaces.Add(surface);
            continue;
        }
        const int number = storedNumber(sub);
        if (sub.type() == 1 || number == 0 || sub.subtract() || !vob) continue;
        if (sub.type() == 2 && (object.isNull() || object.database() != rules.workingDb)) continue;
        if (sub.type() == 3 && entry.object.database() != rules.workingDb) continue;
        QzRoomQntSubAreaData surface;
        surface.object = object.isNull() ? entry.object : object;
        surface.text = sub.name();
        surface.wholeObject = false;
        surface.number = number;
        entry.surfaces.Add(surface);
    }
}

/// The object entry of a stored sub-entity (steps shared by both roads).
QzRoomQntEntityData storedEntry(const ZevaQntSubEntity& stored, int kind, const QzRoomQntData& room,
                                const SubAreaRules& rules) {
    QzRoomQntEntityData entry;
    entry.object = stored.entityId();
    entry.name = stored.entityId() == room.room ? room.roomNumber : stored.name();
    entry.surfaces.Add(firstSurface(stored, kind));
    addStoredSubAreas(stored, kind, entry, rules);
    return entry;
}

QzRoomQntTypeData* roomKindEntry(QzRoomQntData& room, int kind) {
    for (INT_PTR i = 0; i < room.kinds.GetSize(); ++i)
        if (room.kinds[i].kind == kind) return &room.kinds[i];
    return nullptr;
}

/// Removes, from the last kind to the first, the kinds without objects and, with a
/// range word, those whose bit is clear.
void dropKinds(QzRoomQntData& room, const unsigned short* word) {
    for (INT_PTR i = room.kinds.GetSize() - 1; i >= 0; --i) {
        const int kind = room.kinds[i].kind;
        const bool bitClear = word != nullptr && kind >= 1 && kind <= 16 && ((*word >> (kind - 1)) & 1) == 0;
        if (room.kinds[i].objects.GetSize() == 0 || bitClear) room.kinds.RemoveAt(i);
    }
}

/// The class group a running number counts in: 0, 1 or 2 per kind.
int classGroup(int kind, KvRxClass* cls) {
    if (kind == zeva::kRoomWalls) return cls == QelDbWall::desc() ? 0 : (cls == QelDbCurtainWallLayout::desc() ? 1 : 2);
    if (kind == zeva::kRoomCeilingSide) return cls == QelDbSlab::desc() ? 0 : (cls == QelDbRoofSlab::desc() ? 1 : 2);
    return 0;
}

} // namespace

Korv::ErrorStatus JnDbQntRoomCalculationManager::calculateRooms(const KvDbObjectIdArray& rooms,
                                                                QzArray<QzRoomQntData>& out, const CString& name) {
    out.RemoveAll();
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    if (working == nullptr) return Korv::eOk;
    ZevaDictRoomCalculation dictionary(working);
    // A measure the modeler could not make is named when the run ends, not passed as a 0.
    const qzadapters::MissingMeasures::Run missing;

    if (!name.IsEmpty()) {
        // Read the stored calculation only.
        const KvDbObjectId calculationId = dictionary.isUsable() ? dictionary.getAt(name.GetString()) : KvDbObjectId();
        ZevaDbQntRoomCalculation* calculation = nullptr;
        if (calculationId.isNull() ||
            ZevaDbQntRoomCalculation::open(calculation, calculationId, KvDb::kForRead) != Korv::eOk)
            return Korv::eOk;
        roomcalc::ClosedOnExit<ZevaDbQntRoomCalculation> closeCalculation(calculation);
        unsigned short word = 0;
        bool hasRange = false;
        ZevaDbRoomRange* range = nullptr;
        if (kvdbOpenObject(range, calculation->rangeId(), KvDb::kForRead) == Korv::eOk) {
            word = range->range();
            hasRange = true;
            range->close();
        }
        const QzArray<ZevaQntRoom>& stored = calculation->roomsArray();
        for (INT_PTR r = 0; r < stored.GetSize(); ++r) {
            ZevaDbAreaRoom* room = nullptr;
            if (ZevaDbAreaRoom::open(room, stored[r].roomId(), KvDb::kForRead) != Korv::eOk) continue;
            roomcalc::ClosedOnExit<ZevaDbAreaRoom> closeRoom(room);
            QzRoomQntData entry = roomEntry(room);
            SubAreaRules rules;
            rules.roomDb = room->database();
            rules.workingDb = working;
            const QzArray<ZevaQntSubEntity>& subEntities = stored[r].subEntityArray();
            for (INT_PTR s = 0; s < subEntities.GetSize(); ++s) {
                const ZevaQntSubEntity& sub = subEntities[s];
                const KvDbObjectId& id = sub.entityId();
                if (!id.isValid() || id.database() != rules.roomDb) continue;
                if (sub.type() == 2 && id.database() != working) continue;
                if (isSkippedBoundary(classOf(id))) continue;
                const int kind = sub.roomObjType();
                QzRoomQntTypeData* type = roomKindEntry(entry, kind);
                if (type == nullptr) continue;
                QzRoomQntEntityData object = storedEntry(sub, kind, entry, rules);
                if (kind == zeva::kRoomWalls) {
                    bool duplicate = false;
                    for (INT_PTR o = 0; o < type->objects.GetSize() && !duplicate; ++o) {
                        const QzRoomQntEntityData& other = type->objects[o];
                        duplicate = other.object == object.object && other.name == object.name &&
                                    other.surfaces.GetSize() > 0 &&
                                    other.surfaces[0].wholeObject == object.surfaces[0].wholeObject &&
                                    other.surfaces[0].number == object.surfaces[0].number;
                    }
                    if (duplicate) continue;
                }
                type->objects.Add(object);
            }
            dropKinds(entry, hasRange ? &word : nullptr);
            out.Add(entry);
        }
        return Korv::eOk;
    }

    // Measure anew.
    QzArray<QzDbObjectId> roomIds;
    for (int i = 0; i < rooms.length(); ++i) roomIds.Add(QzDbObjectId(rooms[i], KvDbHandle(), QzArray<KvDbHandle>()));
    if (rooms.length() == 0)
        QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, false, false, true, false, roomIds);
    if (roomIds.GetSize() == 0) return Korv::eOk;

    (void)readRoomSettings();
    ZevaDbQntRoomCalculation* calculation = nullptr;
    {
        QzRegistry_ registry(L"QUANTITIES", KvDb::kForRead, L"QUANTITIES", false);
        CString last;
        (void)zq::readRegistryText(registry, "Room_Calculation", last, CString());
        const KvDbObjectId lastId =
            dictionary.isUsable() && !last.IsEmpty() ? dictionary.getAt(last.GetString()) : KvDbObjectId();
        if (!lastId.isNull() && ZevaDbQntRoomCalculation::open(calculation, lastId, KvDb::kForRead) != Korv::eOk)
            calculation = nullptr;
    }
    roomcalc::ClosedOnExit<ZevaDbQntRoomCalculation> closeCalculation(calculation);

    // The rooms of this run read the drawing only.
    const RoomRun run(*this);

    for (INT_PTR r = 0; r < roomIds.GetSize(); ++r) {
        const ZevaQntRoom* storedRoom = nullptr;
        if (calculation != nullptr) {
            const QzArray<ZevaQntRoom>& stored = calculation->roomsArray();
            for (INT_PTR s = 0; s < stored.GetSize() && storedRoom == nullptr; ++s)
                if (stored[s].roomId() == roomIds[r].getId()) storedRoom = &stored[s];
        }
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, roomIds[r].getId(), KvDb::kForRead) != Korv::eOk) continue;
        roomcalc::ClosedOnExit<ZevaDbAreaRoom> closeRoom(room);
        QzRoomQntData entry = roomEntry(room);
        KvDbDatabase* roomDb = room->database();
        clearBodyMapUnlessCached();
        if (prepareRoomContext(roomIds[r]) != Korv::eOk) continue;

        // Working lists from the room context. The room's own drawing gives its walls and floor
        // slabs; a dormer's wall standing inside the room (its dormer-wall floor sub-areas) bounds
        // it wherever the dormer is drawn, in place or in a drawing attached as a reference. What
        // closes the room above (its ceiling slabs, or the roofs, and the roof slabs) is its
        // ceiling wherever it is drawn too: an attic whose roof lies in an attached drawing lists
        // that roof as the stored room calculation measures it.
        QzArray<QzDbObjectId> W, F, C, dormerWalls;
        qntroom::addDormerWalls(*room, roomIds[r], dormerWalls);
        for (INT_PTR i = 0; i < mContext.walls.GetSize(); ++i) {
            const QzDbObjectId& wall = mContext.walls[i];
            if ((wall.database() != roomDb && !dormerWalls.contains(wall)) ||
                isSkippedBoundary(classOf(wall.getId())) || W.contains(wall))
                continue;
            W.Add(wall);
        }
        for (INT_PTR i = 0; i < mContext.floorSlabs.GetSize(); ++i)
            if (mContext.floorSlabs[i].database() == roomDb) F.Add(mContext.floorSlabs[i]);
        const QzArray<QzDbObjectId>& above =
            mContext.ceilingSlabs.GetSize() > 0 ? mContext.ceilingSlabs : mContext.roofs;
        for (INT_PTR i = 0; i < above.GetSize(); ++i) C.Add(above[i]);
        for (INT_PTR i = 0; i < mContext.roofSlabs.GetSize(); ++i) C.Add(mContext.roofSlabs[i]);

        // Entries carried over from the stored room.
        if (storedRoom != nullptr) {
            SubAreaRules rules;
            rules.roomDb = roomDb;
            rules.workingDb = working;
            rules.roofs = &mContext.roofs;
            const QzArray<ZevaQntSubEntity>& subEntities = storedRoom->subEntityArray();
            for (INT_PTR s = 0; s < subEntities.GetSize(); ++s) {
                const ZevaQntSubEntity& sub = subEntities[s];
                if (!sub.entityId().isValid() || sub.entityId().database() != roomDb) continue;
                const int kind = sub.roomObjType();
                QzRoomQntTypeData* type = roomKindEntry(entry, kind);
                if (type == nullptr) continue;
                const QzDbObjectId subId(sub.entityId(), sub.entityXRefHandle(), sub.entityXRefPath());
                if (sub.type() == 1 && kind >= zeva::kRoomWalls && kind <= zeva::kRoomCeilingSide) {
                    QzArray<QzDbObjectId>& list = kind == zeva::kRoomWalls ? W : (kind == zeva::kRoomFloorSide ? F : C);
                    if (!removeFrom(list, subId)) continue;
                }
                QzRoomQntEntityData object = storedEntry(sub, kind, entry, rules);
                if (kind == zeva::kRoomCeilingSide) addRoofsUnderSlab(object, subId, true);
                type->objects.Add(std::move(object));
            }
        }

        // The room's own floor.
        QzRoomQntTypeData* floor = roomKindEntry(entry, zeva::kRoomOutline);
        if (floor->objects.GetSize() == 0 || !(floor->objects[0].object == entry.room)) {
            QzRoomQntEntityData own;
            own.surfaces.SetSize(0, 1);
            own.object = entry.room;
            own.name = entry.roomNumber;
            QzRoomQntSubAreaData surface;
            surface.object = entry.room;
            surface.text = runText(kRoomFloorSurfaceText);
            surface.wholeObject = true;
            own.surfaces.Add(std::move(surface));
            floor->objects.Add(std::move(own));
        }

        // New objects, named with running numbers per class group.
        struct NewKind {
            int kind;
            const QzArray<QzDbObjectId>* list;
            unsigned surfaceText;
        } newKinds[] = {{zeva::kRoomWalls, &W, kWallSurfaceText},
                        {zeva::kRoomFloorSide, &F, kFloorOrCeilingSurfaceText},
                        {zeva::kRoomCeilingSide, &C, kFloorOrCeilingSurfaceText}};
        for (const NewKind& nk : newKinds) {
            QzRoomQntTypeData* type = roomKindEntry(entry, nk.kind);
            type->objects.SetSize(type->objects.GetSize(), std::max<INT_PTR>(1, nk.list->GetSize()));
            int counters[3] = {0, 0, 0};
            for (INT_PTR o = 0; o < type->objects.GetSize(); ++o) {
                const QzRoomQntEntityData& existing = type->objects[o];
                if (existing.surfaces.GetSize() > 0 && existing.surfaces[0].wholeObject)
                    ++counters[classGroup(nk.kind, classOf(existing.object))];
            }
            for (INT_PTR i = 0; i < nk.list->GetSize(); ++i) {
                const QzDbObjectId& id = (*nk.list)[i];
                QzRoomQntEntityData object;
                object.surfaces.SetSize(0, 1);
                object.object = id.getId();
                const int group = classGroup(nk.kind, classOf(id.getId()));
                (void)nameBoundingObject(id.getId(), object.name,
                                         ++counters[group]); // an object it cannot open keeps the running name
                QzRoomQntSubAreaData surface;
                surface.object = id.getId();
                surface.text = runText(nk.surfaceText);
                surface.wholeObject = true;
                object.surfaces.Add(std::move(surface));
                if (nk.kind == zeva::kRoomCeilingSide) addRoofsUnderSlab(object, id, false);
                type->objects.Add(std::move(object));
            }
        }
        dropKinds(entry, nullptr);
        out.Add(std::move(entry));
    }
    return Korv::eOk;
}

void JnDbQntRoomCalculationManager::addRoofsUnderSlab(QzRoomQntEntityData& object, const QzDbObjectId& slabId,
                                                      bool onlyNew) {
    if (mContext.roofs.GetSize() == 0 || classOf(slabId.getId()) != QelDbSlab::desc()) return;
    bool ceiling = false;
    for (INT_PTR i = 0; i < mContext.ceilingSlabs.GetSize() && !ceiling; ++i)
        ceiling = mContext.ceilingSlabs[i] == slabId;
    if (!ceiling) return;
    KvDbEntity* slab = nullptr;
    if (kvdbOpenObject(slab, slabId.getId(), KvDb::kForRead) != Korv::eOk) return;
    for (INT_PTR r = 0; r < mContext.roofs.GetSize(); ++r) {
        const QzDbObjectId& roof = mContext.roofs[r];
        if (onlyNew) {
            bool listed = false;
            for (INT_PTR s = 0; s < object.surfaces.GetSize() && !listed; ++s)
                listed = object.surfaces[s].object == roof.getId();
            if (listed) continue;
        }
        double area = 0.0;
        if (getRoofAreaInSlabPlane(slab, slabId, roof, area) != Korv::eOk || std::fabs(area) <= 1e-6) continue;
        if (mRoomFloorSlabArea && !(area > mRoomMinFloorSlabArea)) continue;
        QzRoomQntSubAreaData surface;
        surface.object = roof.getId();
        surface.text = runText(kRoofUnderSlabText);
        surface.wholeObject = true;
        surface.number = lowHandleBits(slabId.getId());
        object.surfaces.Add(surface);
    }
    slab->close();
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::nameBoundingObject(const KvDbObjectId& id, CString& name,
                                                                    int runningNumber) {
    if (id.isNull()) return Korv::eBadInput;
    QelDbGeo* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return Korv::eBadInput;
    CString styleText;
    QelDbDictRecord* style = nullptr;
    if (!object->styleId().isNull() && kvdbOpenObject(style, object->styleId(), KvDb::kForRead) == Korv::eOk) {
        styleText = style->description().c_str();
        style->close();
    }
    KvRxClass* cls = object->isA();
    unsigned typeText = 0;
    if (cls == QelDbWall::desc()) typeText = kWallTypeText;
    else if (cls == QelDbCurtainWallLayout::desc()) typeText = kCurtainWallTypeText;
    else if (cls == QelDbWindowAssembly::desc()) typeText = kWindowAssemblyTypeText;
    else if (cls == QelDbSlab::desc()) typeText = kSlabTypeText;
    else if (cls == QelDbRoofSlab::desc()) typeText = kRoofSlabTypeText;
    if (typeText != 0) {
        name = numberedName(runText(typeText), runningNumber, styleText);
        object->close();
        return Korv::eOk;
    }
    if (!isRoofOrMassElement(cls)) {
        object->close();
        return Korv::eBadInput;
    }
    ZevaIfRoof* roofAdapter = ZevaIfRoof::instance();
    short shape = -1;
    if (cls == QelDbRoof::desc() && roofAdapter != nullptr && roofAdapter->getShape(object, shape) == Korv::eOk &&
        shape + 1 >= 1 && shape + 1 <= 5)
        styleText = runText(kRoofShapeTexts[shape + 1]);
    else if (cls == QelDbMassElem::desc()) styleText = runText(kMassElementShapeText);
    name = numberedName(runText(kRoofTypeText), runningNumber, styleText);
    decorateWithRefurbishLabel(object, name);
    object->close();
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::getRoofAreaInSlabPlane(const KvDbEntity* slabEntity,
                                                                        const QzDbObjectId& slabId,
                                                                        const QzDbObjectId& roofId, double& area) {
    area = 0.0;
    const QelDbGeo* slab = QelDbGeo::cast(slabEntity);
    if (slab == nullptr) return Korv::eNothingThere;
    const QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    // The slab's plane through its location, seen from the working drawing.
    KvGePoint3d origin;
    KvGeVector3d x, y, z;
    slab->getEcs().getCoordSystem(origin, x, y, z);
    const KvGeMatrix3d toWorld = ZevaDbApp::getMatFor(slabId) * ZevaDbApp::getMatFor(roofId);
    const Volumod::Plane plane(toWorld * origin, (toWorld * z).normal());
    QelDbGeo* roof = nullptr;
    if (kvdbOpenObject(roof, roofId.getId(), KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    const Korv::ErrorStatus es = roofAreaInPlane(roof, roofId, plane, area);
    roof->close();
    (void)es; // a roof the adapters cannot measure adds no area
    return Korv::eOk;
}

void JnDbQntRoomCalculationManager::decorateWithRefurbishLabel(const KvDbObject* object, CString& name) {
    if (refurbishService == nullptr || object == nullptr) return;
    bool first[3] = {false, false, false};
    CString prefix[3], suffix[3];
    // Labels of the states 1, 0 and 2, in this order.
    refurbishService->getRefurbishLabels(first[0], first[1], first[2], prefix[0], prefix[1], prefix[2], suffix[0],
                                         suffix[1], suffix[2], nullptr);
    int index = -1;
    switch (refurbishService->getObjectRefurbishState(object, 0)) {
    case 1: index = 0; break;
    case 0: index = 1; break;
    case 2: index = 2; break;
    default: return;
    }
    name = first[index] ? prefix[index] + name : name + suffix[index];
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::roofAreaInPlane(QelDbGeo* roof, const QzDbObjectId& roofId,
                                                                 const Volumod::Plane& plane, double& area) {
    area = 0.0;
    // Roofs through the roof adapter; composite roofs (mass elements) through the freeform adapter.
    if (roof->isA() == QelDbRoof::desc()) {
        ZevaIfRoof* roofAdapter = ZevaIfRoof::instance();
        if (roofAdapter == nullptr) return Korv::eNotApplicable;
        roofAdapter->setObject(roof);
        return roofAdapter->getRoomArea(roof, plane, &mContext.workingOutline, mContext.baseElevation, area, true,
                                        ZevaDbApp::getMatFor(roofId));
    }
    ZevaIfFreeform* freeform = ZevaIfFreeform::instance();
    if (freeform == nullptr) return Korv::eNotApplicable;
    freeform->setObject(roof);
    QzArray<Volumod::Plane> planes;
    planes.Add(plane);
    return freeform->calcCompositeRoofRoomArea(mContext.workingOutline, mContext.baseElevation, planes, area,
                                               ZevaDbApp::getMatFor(roofId));
}
