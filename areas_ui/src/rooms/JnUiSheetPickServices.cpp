/// \file Pick and show services of the room-group and floor-area sheets: members
/// picked for a room group, and listed objects shown in the drawing until the
/// user answers.
#include <vector>

#include "JnUiSubAreaWork.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiSelectionText.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorData.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupData.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

using zeva::areas::subareas::Highlights;

namespace {

// The show pattern: the text prompt "continue" until an empty answer or Escape.
void waitForAnswer() {
    const CString prompt = L"\n" + zeva::areas::text(1024) + L": ";
    for (;;) {
        wchar_t answer[512] = {0};
        const int rc = kvedGetString(0, prompt.GetString(), answer, 512);
        if (rc == RTCAN || rc == RTNONE || rc == RTERROR || (rc == RTNORM && answer[0] == 0)) return;
    }
}

// The block reference of the external-reference map with this handle inside
// the references `outer` names (handles, outermost first): handles are unique
// only within one drawing, so the same handle may stand for another reference
// in another drawing. Null when none.
KvDbObjectId referenceByHandle(const KvDbHandle& handle, const QzArray<KvDbHandle>& outer) {
    const QzArray<xref>& references = ZevaDbApp::getXRefsMap();
    for (INT_PTR i = 0; i < references.GetSize(); ++i)
        if (references[i].refHandle == handle && references[i].path == outer) return references[i].refId;
    return KvDbObjectId();
}

// Highlights an object seen through the block references of `path` (handles,
// outermost first; empty for an object of the working drawing).
void highlightWithPath(Highlights& highlights, const KvDbObjectId& id, const QzArray<KvDbHandle>& path) {
    std::vector<KvDbObjectId> containers;
    QzArray<KvDbHandle> outer;
    for (INT_PTR i = 0; i < path.GetSize(); ++i) {
        const KvDbObjectId reference = referenceByHandle(path[i], outer);
        if (reference.isNull()) return;
        containers.push_back(reference);
        outer.Add(path[i]);
    }
    highlights.add(id, containers);
}

QzArray<KvDbHandle> withInsert(QzArray<KvDbHandle> path, const KvDbHandle& insert) {
    if (!insert.isNull()) path.Add(insert);
    return path;
}

// "number description" of a room or room group for message 4019.
void printRefused(const KvDbObject* object) {
    CString number, description;
    if (const auto* room = ZevaDbAreaRoom::cast(object)) {
        number = room->roomNumber().GetString();
        description = room->description().GetString();
    } else if (const auto* group = ZevaDbRoomGroup::cast(object)) {
        number = group->roomGroupNumber().GetString();
        description = group->description().GetString();
    }
    CString message;
    message.Format(zeva::areas::text(4019).GetString(), number.GetString(), description.GetString());
    kvutPrintf(L"\n%s", message.GetString());
}

} // namespace

bool JnUiAreasDialogManager::isGroupMember(const QzArray<JnDbAreaRoomGroupData::SubRoom>& members,
                                           const JnDbAreaRoomGroupData::SubRoom& candidate) {
    for (INT_PTR i = 0; i < members.GetSize(); ++i) {
        const JnDbAreaRoomGroupData::SubRoom& m = members[i];
        // The path comparison of the arrays holds one way only; both ways make it equality.
        if (m.xrefName.IsEmpty() && m.roomId == candidate.roomId && m.xrefHandle == candidate.xrefHandle &&
            m.refPath == candidate.refPath && candidate.refPath == m.refPath)
            return true;
    }
    return false;
}

void JnUiAreasDialogManager::selectSubRooms(QzArray<JnDbAreaRoomGroupData::SubRoom>& subRooms, const double* number) {
    KvDbObjectId heldGroup;
    if (mEditedRoomGroup != nullptr) {
        heldGroup = mEditedRoomGroup->objectId();
        mEditedRoomGroup->close();
        mEditedRoomGroup = nullptr;
    }
    std::vector<kvcore::NestedPick> picks;
    const CString prompt = L"\n" + zeva::areas::text(1022) + L": ";
    const QzUiSelectionText::InForce selectionTexts;
    const int rc = kvcore::getNestedSelection(prompt.GetString(), L"ZevaDbAreaRoom,ZevaDbRoomGroup", picks);
    if (rc == RTNORM) {
        groupRoomsChanged = 0;
        for (const kvcore::NestedPick& pick : picks) {
            if (pick.nesting == 1) continue;
            JnDbAreaRoomGroupData::SubRoom entry;
            entry.roomId = pick.id;
            entry.handle = pick.id.handle();
            if (pick.nesting == 2 && !pick.containers.empty()) {
                QzArray<KvDbHandle> path;
                for (size_t i = 0; i + 1 < pick.containers.size(); ++i) path.Add(pick.containers[i].handle());
                const QzArray<xref>& references = ZevaDbApp::getXRefsMap();
                for (INT_PTR i = 0; i < references.GetSize(); ++i) {
                    if (references[i].refId != pick.containers.back() || !(references[i].path == path)) continue;
                    entry.xrefId = references[i].defId;
                    entry.xrefHandle = references[i].refHandle;
                    entry.refPath = references[i].path;
                    break;
                }
            }
            KvDbObject* object = nullptr;
            if (kvdbOpenObject(object, pick.id, KvDb::kForRead) != Korv::eOk) break;
            const bool isRoom = object->isA() == ZevaDbAreaRoom::desc();
            if (!isRoom && object->isA() != ZevaDbRoomGroup::desc()) {
                object->close();
                continue;
            }
            if (pick.id == heldGroup || isGroupMember(subRooms, entry)) {
                printRefused(object);
                object->close();
                continue;
            }
            object->close();
            entry.initData(number != nullptr ? *number : -1.0);
            subRooms.Add(entry);
            if (isRoom) {
                groupRoomsChanged = 1;
                setRoomAdded(true);
            }
        }
    }
    if (!heldGroup.isNull()) {
        ZevaDbRoomGroup* group = nullptr;
        if (ZevaDbRoomGroup::open(group, heldGroup, KvDb::kForWrite) == Korv::eOk) {
            mEditedRoomGroup = group;
            JnDbAreaRoomGroupManager::instance().setCurrentRoomGroup(group);
        }
    }
}

void JnUiAreasDialogManager::showSubRoom(int row) {
    if (mEditedRoomGroup == nullptr) return;
    showSubRoom(row, mEditedRoomGroup->subRooms());
}

void JnUiAreasDialogManager::showSubRoom(int row, const QzArray<JnDbAreaRoomGroupData::SubRoom>& members) {
    if (mEditedRoomGroup == nullptr) return;
    const KvDbObjectId heldGroup = mEditedRoomGroup->objectId();
    if (row < 1 || row > members.GetSize()) return;
    const JnDbAreaRoomGroupData::SubRoom& member = members[row - 1];
    mEditedRoomGroup->close();
    mEditedRoomGroup = nullptr;
    {
        Highlights highlights;
        if (member.xrefId.isNull()) {
            highlights.add(member.roomId, {});
        } else {
            const QzArray<xref>& references = ZevaDbApp::getXRefsMap();
            for (INT_PTR i = 0; i < references.GetSize(); ++i) {
                const xref& r = references[i];
                if (r.defId != member.xrefId || r.refHandle != member.xrefHandle || !(r.path == member.refPath))
                    continue;
                highlightWithPath(highlights, member.roomId, withInsert(member.refPath, member.xrefHandle));
                break;
            }
        }
        waitForAnswer();
    }
    ZevaDbRoomGroup* group = nullptr;
    if (ZevaDbRoomGroup::open(group, heldGroup, KvDb::kForWrite) == Korv::eOk) mEditedRoomGroup = group;
}

void JnUiAreasDialogManager::showFloorAreaObject(const KvDbObjectId& id, QzArray<KvDbHandle> path) {
    Highlights highlights;
    highlightWithPath(highlights, id, path);
    waitForAnswer();
}

void JnUiAreasDialogManager::showGrossFloorContour(KvArray<KvDbObjectId> bounding,
                                                   QzArray<QzArray<KvDbHandle>> boundingPaths, const KvDbObjectId& id,
                                                   QzArray<KvDbHandle> path) {
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return;
    const bool polyline = object->isA() == KvDbPolyline::desc();
    object->close();
    Highlights highlights;
    if (polyline) {
        highlightWithPath(highlights, id, path);
    } else {
        for (int i = 0; i < bounding.length(); ++i) {
            if (bounding[i].isNull() || bounding[i].isErased()) continue;
            highlightWithPath(highlights, bounding[i],
                              i < boundingPaths.GetSize() ? boundingPaths[i] : QzArray<KvDbHandle>());
        }
    }
    waitForAnswer();
}

namespace {

// A closed polyline through a ring's segments (start points and bulges) added
// to the current space; null when it cannot be added.
KvDbObjectId addRingOutline(const QelGeRing& ring, int colorIndex) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return KvDbObjectId();
    auto* outline = new KvDbPolyline;
    outline->setDatabaseDefaults(db);
    for (int s = 0; s < ring.numSegments(); ++s) {
        const QelGeSegment2d* segment = ring.segmentAt(s);
        if (segment != nullptr)
            (void)outline->addVertexAt(outline->numVerts(), segment->startPoint(), segment->bulge());
    }
    outline->setClosed(true);
    (void)outline->setColorIndex(colorIndex);
    KvDbBlockTableRecord* space = nullptr;
    KvDbObjectId id;
    if (kvdbOpenObject(space, db->currentSpaceId(), KvDb::kForWrite) != Korv::eOk ||
        space->appendKvDbEntity(id, outline) != Korv::eOk) {
        if (space != nullptr) space->close();
        delete outline;
        return KvDbObjectId();
    }
    space->close();
    outline->close();
    return id;
}

} // namespace

void JnUiAreasDialogManager::showSubArea(int row) {
    if (mEditedRoom == nullptr) return;
    JnDbAreaRoomData data;
    if (JnDbAreaRoomManager::instance().readRoomData(mEditedRoom, data) != Korv::eOk) return;
    const QzArray<JnDbAreaRoomData::SubAreaData>& subAreas = data.subAreas();
    const int index = row - 2;
    if (index < 0 || index >= subAreas.GetSize()) return;
    const JnDbAreaRoomData::SubAreaData& subArea = subAreas[index];
    // Slab holes are drawn as temporary outlines where the room places them.
    std::vector<KvDbObjectId> outlines;
    Highlights highlights;
    const CString holePrefix = zeva::areas::text(5061);
    if (!holePrefix.IsEmpty() && subArea.name.Find(holePrefix) == 0) {
        QelGeProfile placed = subArea.profile;
        placed.transformBy(mEditedRoom->getEcs());
        const int roomColor = mEditedRoom->colorIndex();
        for (int r = 0; r < placed.numRings(); ++r) {
            const QelGeRing* ring = placed.ringAt(r);
            const KvDbObjectId id =
                ring != nullptr ? addRingOutline(*ring, ring->isClockwise() ? 0 : roomColor) : KvDbObjectId();
            if (id.isNull()) break;
            outlines.push_back(id);
            highlights.add(id, {});
        }
    }
    waitForAnswer();
    highlights.clear();
    for (const KvDbObjectId& id : outlines) {
        KvDbEntity* outline = nullptr;
        if (kvdbOpenObject(outline, id, KvDb::kForWrite) != Korv::eOk) continue;
        (void)outline->erase();
        outline->close();
    }
}
