/// \file Grips of a room group: its stamp, the corners of its frame (dropped on
/// another stamp they add that room or group as a member) and the member ends of
/// the connection lines (dropped off the member's stamp they remove it).
#include <cmath>
#include <vector>

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbAreasGroupingManager.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "groupdisplay/GroupFrames.h"
#include "kvdb/KvDbEntity.h"
#include "qelbase/QelStreamKorv.h"
#include "qelprofile/QelGeRing.h"

namespace {

using zq::groupframes::ringCentre;
using zq::groupframes::rotated;

constexpr double kElevationTol = 1e-5;

// The group's kept frame as shown (turned by its stamp rotation, then its own).
QelGeRing shownFrame(const ZevaDbRoomGroup* group, const QelGeRing& kept) {
    const KvGePoint2d s = group->startPoint();
    return rotated(rotated(kept, group->defRotation(), s), zq::groupframes::xAxisAngle(group), s);
}

// Walks the members' line grips in the order getGripPoints lists them: each
// member of the working drawing with a kept frame adds the start of its line
// (where it leaves the group's frame) and its end (where it meets the member's
// frame). `visit` gets the grip index, the member index and whether it is the end.
template <class Visit>
void walkLineGrips(const ZevaDbRoomGroup* group, const ZevaDbAreasGroupingManager* groupings, const QelGeRing& shown,
                   Visit visit) {
    const QzArray<JnDbAreaRoomGroupData::SubRoom>& members = group->subRooms();
    int index = 4;
    const KvGePoint2d from = ringCentre(shown);
    for (INT_PTR i = 0; i < members.GetSize(); ++i) {
        if (!members[i].xrefName.IsEmpty()) continue;
        QelGeRing frame;
        double zm = group->location().z, rotation = 0.0;
        if (!zq::groupframes::memberFrame(groupings, members[i], frame, zm, rotation)) continue;
        const KvGePoint2d to = ringCentre(frame);
        KvGePoint2d start, end;
        if (zq::nearestCrossing(shown, from, to, start)) visit(++index, static_cast<int>(i), false, start, zm, frame);
        if (zq::nearestCrossing(rotated(frame, rotation, to), from, to, end))
            visit(++index, static_cast<int>(i), true, end, zm, frame);
    }
}

JnDbAreaRoomGroupData::SubRoom memberOf(const KvDbObject* candidate, const KvDbObjectId& id, const KvDbObjectId& insert,
                                        const QzArray<KvDbHandle>& path) {
    JnDbAreaRoomGroupData::SubRoom member;
    member.roomId = id;
    member.handle = id.handle();
    if (const auto* group = ZevaDbRoomGroup::cast(candidate)) {
        member.number = group->roomGroupNumber().GetString();
        member.description = group->description().GetString();
        member.area = group->livingArea();
        member.level = group->level().c_str();
    } else if (const auto* room = ZevaDbAreaRoom::cast(candidate)) {
        member.number = room->roomNumber().GetString();
        member.description = room->description().GetString();
        member.area = room->livingArea();
        member.level = room->level().c_str();
    }
    const QzArray<xref>& refs = ZevaDbApp::getXRefsMap();
    for (INT_PTR i = 0; i < refs.GetSize() && !insert.isNull(); ++i)
        if (refs[i].refId == insert && refs[i].path == path) {
            member.xrefId = refs[i].refId;
            member.xrefHandle = refs[i].refHandle;
            member.refPath = refs[i].path;
            break;
        }
    return member;
}

bool hasMember(const ZevaDbRoomGroup* group, const JnDbAreaRoomGroupData::SubRoom& m) {
    const QzArray<JnDbAreaRoomGroupData::SubRoom>& members = group->subRooms();
    for (INT_PTR i = 0; i < members.GetSize(); ++i)
        if (members[i].xrefName.IsEmpty() && members[i].roomId == m.roomId && members[i].xrefId == m.xrefId &&
            members[i].xrefHandle == m.xrefHandle && members[i].refPath == m.refPath)
            return true;
    return false;
}

// The hatch entries follow the members of a hatched group.
void refreshHatchEntries(const ZevaDbRoomGroup* group, const QzArray<JnDbAreaRoomGroupData::SubRoom>& members) {
    JnDbAreaRoomGroupManager& manager = JnDbAreaRoomGroupManager::instance();
    bool all = false;
    // A switch that cannot be read keeps its default; 335 leaves the list empty while all are hatched.
    (void)manager.getSelHatchAll(all);
    QzArray<KvDbObjectId> selected;
    // 335 leaves the list empty while all groups are hatched.
    (void)manager.getSelHatchGroups(selected);
    if (!all && !selected.contains(group->objectId())) return;
    QzArray<roomId_XRefHandle> entries;
    for (INT_PTR i = 0; i < members.GetSize(); ++i) {
        roomId_XRefHandle e;
        e.roomId = members[i].roomId;
        e.groupId = group->objectId();
        e.xrefHandle = members[i].xrefHandle;
        e.refPath = members[i].refPath;
        entries.Add(e);
    }
    manager.updateRoomGroups(entries);
}

void afterMembershipChange(ZevaDbRoomGroup* group) {
    bool autoUpdate = false;
    // A switch that cannot be read keeps its default: no automatic update.
    (void)JnDbAreaRoomGroupManager::instance().getGroupAutoUpdate(autoUpdate);
    if (autoUpdate) group->updateData();
    group->recordGraphicsModified(true);
}

// A frame corner dropped at `n`: the first stamp under it becomes the target of
// a drag copy, or a member of the group itself.
// The key the group's frame is kept under: its own id, or on the temporary copy a drag
// moves first, the id of the group it was copied from.
KvDbObjectId frameKey(const ZevaDbRoomGroup* group) {
    return group->objectId().isNull() ? group->dragSourceId() : group->objectId();
}

void dropCorner(ZevaDbRoomGroup* group, const ZevaDbAreasGroupingManager* groupings, const KvGePoint2d& n, double z0) {
    const bool dragCopy = group->objectId().isNull();
    QzArray<KvDbObjectId> ids, inserts;
    QzArray<QzArray<KvDbHandle>> paths;
    if (!groupings->getGroupingsOf(n, ids, inserts, paths)) {
        group->setTempId(KvDbObjectId());
        group->setTempXRefId(KvDbObjectId());
        group->setTempRefPath(QzArray<KvDbHandle>());
        return;
    }
    for (INT_PTR c = 0; c < ids.GetSize(); ++c) {
        if (ids[c] == frameKey(group)) return;
        KvDbObject* candidate = nullptr;
        if (kvdbOpenObject(candidate, ids[c], KvDb::kForRead) != Korv::eOk) return;
        const bool isGroup = ZevaDbRoomGroup::cast(candidate) != nullptr;
        const bool isRoom = ZevaDbAreaRoom::cast(candidate) != nullptr;
        if (!isGroup && !isRoom) {
            candidate->close();
            return;
        }
        if (std::fabs(static_cast<QelDbGeo*>(candidate)->location().z - z0) > kElevationTol) {
            candidate->close();
            continue;
        }
        if (dragCopy) {
            candidate->close();
            group->setTempId(ids[c]);
            group->setTempXRefId(inserts[c]);
            group->setTempRefPath(paths[c]);
            return;
        }
        group->setTempId(KvDbObjectId());
        group->setTempXRefId(KvDbObjectId());
        group->setTempRefPath(QzArray<KvDbHandle>());
        const JnDbAreaRoomGroupData::SubRoom member = memberOf(candidate, ids[c], inserts[c], paths[c]);
        candidate->close();
        if (hasMember(group, member)) return;
        QzArray<JnDbAreaRoomGroupData::SubRoom> members = group->subRooms();
        members.Add(member);
        group->setSubRooms(members);
        if (isGroup) {
            ZevaDbRoomGroup* child = nullptr;
            if (ZevaDbRoomGroup::open(child, ids[c], KvDb::kForWrite) == Korv::eOk) {
                child->incrementParents();
                child->close();
            }
        }
        afterMembershipChange(group);
        if (isRoom) refreshHatchEntries(group, members);
        return;
    }
}

// The grips stand on the frames the draw keeps, the group's own and its members'. A group asked
// for its grips before anything drew it (one just made, in a drawing not drawn since) is drawn
// first, after those of its members of this drawing whose frames are not kept either, so that a
// new group gives its grips at once. The first draw writes the drawing's record of frames.
void keepFramesFirst(const ZevaDbRoomGroup* group) {
    KvDbDatabase* db = group->database();
    if (db == nullptr || group->objectId().isNull()) return; // a drag's copy: its source was gripped
    ZevaDbAreasGroupingManager* groupings = nullptr;
    const bool opened =
        JnDbAreaRoomGroupManager::instance().openGroupingManager(groupings, KvDb::kForRead) == Korv::eOk;
    auto kept = [&](const KvDbObjectId& id) {
        QelGeRing frame;
        return opened && groupings->findGrouping(id, KvDbObjectId(), QzArray<KvDbHandle>(), frame);
    };
    std::vector<KvDbObjectId> members;
    const QzArray<JnDbAreaRoomGroupData::SubRoom>& subRooms = group->subRooms();
    for (INT_PTR i = 0; i < subRooms.GetSize(); ++i)
        if (subRooms[i].xrefName.IsEmpty() && subRooms[i].xrefHandle.isNull() && !kept(subRooms[i].roomId))
            members.push_back(subRooms[i].roomId);
    const bool drawGroup = !kept(group->objectId());
    if (opened) groupings->close();
    auto draw = [db](const KvDbEntity* entity) {
        QelStreamKorv stream;
        stream.setDatabase(db);
        stream.stream(entity);
    };
    for (const KvDbObjectId& id : members) {
        KvDbEntity* member = nullptr;
        if (kvdbOpenObject(member, id, KvDb::kForRead) != Korv::eOk) continue;
        draw(member);
        member->close();
    }
    if (drawGroup) draw(group);
}

} // namespace

Korv::ErrorStatus ZevaDbDispRepAreaRoomGroup::getGripPoints(const QelDbEntity* entity, KvArray<KvGePoint3d>& points,
                                                            KvArray<int>&, KvArray<int>&) const {
    const ZevaDbRoomGroup* group = ZevaDbRoomGroup::cast(entity);
    if (group == nullptr) return Korv::eOk;
    keepFramesFirst(group);
    if (mbNeedUpdateBeforeDraw) {
        ZevaDbApp::updateXRefsData();
        mbNeedUpdateBeforeDraw = false;
    }
    const double z0 = group->location().z;
    const KvGePoint2d s = group->startPoint();
    points.append(KvGePoint3d(s.x, s.y, z0));
    // The stamp's grip needs nothing kept; without a record of frames it is the only one.
    ZevaDbAreasGroupingManager* groupings = nullptr;
    if (JnDbAreaRoomGroupManager::instance().openGroupingManager(groupings, KvDb::kForRead) != Korv::eOk)
        return Korv::eOk;
    QelGeRing kept;
    if (groupings->findGrouping(group->objectId(), KvDbObjectId(), QzArray<KvDbHandle>(), kept)) {
        const QelGeRing shown = shownFrame(group, kept);
        for (int i = 0; i < shown.numSegments() && i < 4; ++i) {
            const KvGePoint2d p = shown.segmentAt(i)->startPoint();
            points.append(KvGePoint3d(p.x, p.y, z0));
        }
        bool info = false;
        // A switch that cannot be read keeps its default: no info.
        (void)JnDbAreaRoomGroupManager::instance().getRoomGroupInfo(info);
        if (info)
            walkLineGrips(group, groupings, shown,
                          [&](int, int, bool end, const KvGePoint2d& p, double zm, const QelGeRing&) {
                              points.append(KvGePoint3d(p.x, p.y, end ? zm : z0));
                          });
    }
    groupings->close();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispRepAreaRoomGroup::getStretchPoints(const QelDbEntity* entity,
                                                               KvArray<KvGePoint3d>& points) const {
    KvArray<int> modes, ids;
    return getGripPoints(entity, points, modes, ids);
}

Korv::ErrorStatus ZevaDbDispRepAreaRoomGroup::moveStretchPointsAt(QelDbEntity* entity, const KvArray<int>& indices,
                                                                  const KvGeVector3d& offset) const {
    return moveGripPointsAt(entity, indices, offset);
}

Korv::ErrorStatus ZevaDbDispRepAreaRoomGroup::moveGripPointsAt(QelDbEntity* entity, const KvArray<int>& indices,
                                                               const KvGeVector3d& offset) const {
    // The stamp moves without a record of frames; the corners and line ends need it.
    ZevaDbAreasGroupingManager* groupings = nullptr;
    const bool framesKept =
        JnDbAreaRoomGroupManager::instance().openGroupingManager(groupings, KvDb::kForRead) == Korv::eOk;
    ZevaDbRoomGroup* group = ZevaDbRoomGroup::cast(entity);
    const double z0 = group != nullptr ? group->location().z : 0.0;
    for (int k = 0; k < indices.length() && group != nullptr && !offset.isZeroLength(); ++k) {
        const int i = indices[k];
        const KvGeVector2d d(offset.x, offset.y);
        if (i == 0) {
            group->setStartPoint(group->startPoint() + d);
            continue;
        }
        if (!framesKept) continue;
        QelGeRing kept;
        if (!groupings->findGrouping(frameKey(group), KvDbObjectId(), QzArray<KvDbHandle>(), kept)) continue;
        const QelGeRing shown = shownFrame(group, kept);
        if (i >= 1 && i <= 4 && i - 1 < shown.numSegments()) {
            // Corners are counted on the frame as shown, like the grips listed.
            dropCorner(group, groupings, shown.segmentAt(i - 1)->startPoint() + d, z0);
        } else if (i > 4 && (i - 4) % 2 == 0 && !group->objectId().isNull()) {
            int removed = -1;
            walkLineGrips(group, groupings, shown,
                          [&](int index, int member, bool end, const KvGePoint2d& p, double, const QelGeRing& frame) {
                              if (!end || index != i) return;
                              const KvGePoint2d dropped = p + d;
                              QzArray<KvDbObjectId> ids, inserts;
                              QzArray<QzArray<KvDbHandle>> paths;
                              const JnDbAreaRoomGroupData::SubRoom& m = group->subRooms()[member];
                              const bool stays = groupings->getGroupingsOf(dropped, ids, inserts, paths) &&
                                                 ids[0] == m.roomId && inserts[0].isNull();
                              (void)frame;
                              if (!stays) removed = member;
                          });
            if (removed < 0) continue;
            QzArray<JnDbAreaRoomGroupData::SubRoom> before = group->subRooms();
            QzArray<JnDbAreaRoomGroupData::SubRoom> members = before;
            ZevaDbRoomGroup* child = nullptr;
            const bool childGroup = ZevaDbRoomGroup::open(child, members[removed].roomId, KvDb::kForWrite) == Korv::eOk;
            if (childGroup) {
                child->decrementParents();
                child->close();
            }
            members.RemoveAt(removed);
            group->setSubRooms(members);
            afterMembershipChange(group);
            if (!childGroup) before.RemoveAt(removed);
            refreshHatchEntries(group, before);
        }
    }
    if (framesKept) groupings->close();
    return Korv::eOk;
}
