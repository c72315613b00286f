/// \file Drawing a room group: the member hatch, the stamp in its frame, the
/// kept frame, the outline of a drag's target and the connection lines.
#include <cmath>

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaAreaRoomDrawSupport.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbAreasGroupingManager.h"
#include "ZevaQuantitiesDb/ZevaDbDispField.h"
#include "ZevaQuantitiesDb/ZevaDbDispProps.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "core/ZevaQntSupportFiles.h"
#include "display/ZevaComponentDrawing.h"
#include "groupdisplay/GroupFrames.h"
#include "groupdisplay/GroupStampSupport.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/KvGiTextStyle.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelStreamKorv.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace zq::groupframes {

QelGeRing frameRing(const KvGePoint2d& s, double w, double h) {
    KvArray<KvGePoint2d> pts;
    pts.append(KvGePoint2d(s.x - w / 2, s.y + h / 2));
    pts.append(KvGePoint2d(s.x + w / 2, s.y + h / 2));
    pts.append(KvGePoint2d(s.x + w / 2, s.y - h / 2));
    pts.append(KvGePoint2d(s.x - w / 2, s.y - h / 2));
    return QelGeRing(pts);
}

KvGePoint2d ringCentre(const QelGeRing& ring) {
    KvGePoint2d lo, hi;
    ring.getExtents(lo, hi);
    return KvGePoint2d((lo.x + hi.x) / 2, (lo.y + hi.y) / 2);
}

QelGeRing rotated(const QelGeRing& ring, double angle, const KvGePoint2d& about) {
    QelGeRing out(ring);
    if (angle != 0.0) {
        KvGeMatrix3d m;
        m.setToRotation(angle, KvGeVector3d(0, 0, 1), KvGePoint3d(about.x, about.y, 0));
        out.transformBy(m);
    }
    return out;
}

double xAxisAngle(const QelDbGeo* geo) {
    const KvGeMatrix3d ecs = geo->getEcs();
    return std::atan2(ecs(1, 0), ecs(0, 0));
}

double memberRotation(const KvDbObject* member) {
    if (const auto* group = ZevaDbRoomGroup::cast(member)) return xAxisAngle(group) + group->defRotation();
    if (const auto* room = ZevaDbAreaRoom::cast(member)) return room->defRotation();
    return 0.0;
}

bool memberReference(const JnDbAreaRoomGroupData::SubRoom& member, KvDbObjectId& insert, QzArray<KvDbHandle>& path,
                     KvGeMatrix3d& transform) {
    insert = KvDbObjectId();
    path.RemoveAll();
    transform = KvGeMatrix3d();
    if (member.xrefHandle.isNull()) return false;
    const QzArray<xref>& refs = ZevaDbApp::getXRefsMap();
    for (INT_PTR i = 0; i < refs.GetSize(); ++i)
        if (refs[i].refHandle == member.xrefHandle && refs[i].path == member.refPath) {
            insert = refs[i].refId;
            path = refs[i].path;
            transform = refs[i].mat;
            return true;
        }
    return false;
}

bool memberFrame(const ZevaDbAreasGroupingManager* groupings, const JnDbAreaRoomGroupData::SubRoom& member,
                 QelGeRing& frame, double& elevation, double& rotation) {
    KvDbObjectId insert;
    QzArray<KvDbHandle> path;
    KvGeMatrix3d transform;
    (void)memberReference(member, insert, path, transform);
    if (!groupings->findGrouping(member.roomId, insert, path, frame)) return false;
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, member.roomId, KvDb::kForRead) == Korv::eOk) {
        if (const auto* geo = QelDbGeo::cast(obj)) {
            KvGePoint3d at = geo->location();
            at.transformBy(transform);
            elevation = at.z;
        }
        rotation = memberRotation(obj);
        obj->close();
    }
    return true;
}

bool connection(const QelGeRing& groupFrame, const KvGePoint2d& corner, const QelGeRing& memberFrame,
                double memberRotation, KvGePoint2d& start, KvGePoint2d& end) {
    const KvGePoint2d from = ringCentre(groupFrame);
    const KvGePoint2d to = ringCentre(memberFrame);
    const QelGeRing shown = rotated(memberFrame, memberRotation, to);
    if (!zq::nearestCrossing(groupFrame, from, to, start)) start = corner;
    if (!zq::nearestCrossing(shown, from, to, end)) end = to;
    return true;
}

} // namespace zq::groupframes

namespace {

using zq::groupframes::frameRing;

// The entries of the hatched rooms; a member is hatched when one names it.
bool hatchEntryFor(const QzArray<roomId_XRefHandle>& entries, const JnDbAreaRoomGroupData::SubRoom& member,
                   const KvDbObjectId& group) {
    for (INT_PTR i = 0; i < entries.GetSize(); ++i)
        if (entries[i].roomId == member.roomId && entries[i].groupId == group &&
            entries[i].xrefHandle == member.xrefHandle && entries[i].refPath == member.refPath)
            return true;
    return false;
}

void hatchUnder(QelStreamKorv* stream, const QelGeProfile& outline, const QelDispCompHatch& hatch,
                const KvGeMatrix3d& roomToWorld) {
    stream->pushTransform(roomToWorld);
    zq::streamComponentHatch(stream, outline, hatch);
    stream->popTransform();
}

} // namespace

bool ZevaDbDispRepAreaRoomGroup::drawHatch(QelStreamKorv* stream, const ZevaDbRoomGroup* group,
                                           const ZevaDbDispPropsRoomGroup* props) const {
    JnDbAreaRoomGroupManager& manager = JnDbAreaRoomGroupManager::instance();
    bool hatching = false, all = false;
    if (manager.getGroupHatching(hatching) != Korv::eOk || !hatching) return true;
    // Switches that cannot be read keep their defaults (not all, no info), here and below;
    (void)manager.getSelHatchAll(all);
    if (!all) {
        QzArray<KvDbObjectId> selected;
        // 335 leaves the list empty while all groups are hatched.
        (void)manager.getSelHatchGroups(selected);
        if (!selected.contains(group->objectId())) return true;
    }
    const QelDispCompHatch* hatch = props->hatchProps();
    if (hatch == nullptr || !isComponentVisible(hatch, group) || !zq::isComponentPlottable(stream, hatch, group))
        return true;
    const QzArray<roomId_XRefHandle>& entries = manager.selectedRooms();
    const QzArray<JnDbAreaRoomGroupData::SubRoom>& members = group->subRooms();
    for (INT_PTR i = 0; i < members.GetSize(); ++i) {
        const JnDbAreaRoomGroupData::SubRoom& member = members[i];
        if (!member.xrefName.IsEmpty() || entries.GetSize() == 0 || !hatchEntryFor(entries, member, group->objectId()))
            continue;
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, member.roomId, KvDb::kForRead) != Korv::eOk) continue;
        KvDbObjectId insert;
        QzArray<KvDbHandle> path;
        KvGeMatrix3d tm;
        (void)zq::groupframes::memberReference(member, insert, path, tm);
        const KvGeMatrix3d toWorld = room->getEcs();
        QelGeProfile outline = room->profile();
        const QzArray<JnDbAreaRoomData::SubAreaData>& subs = room->subAreas();
        for (INT_PTR k = 0; k < subs.GetSize(); ++k) {
            std::unique_ptr<QelGeProfile> cut(outline.subtract(subs[k].profile));
            if (cut) outline = *cut;
        }
        outline.transformBy(tm);
        // Outline and sub-area hatches alike are drawn under the room's transform.
        hatchUnder(stream, outline, *hatch, toWorld);
        QelGeProfile whole = room->profile();
        whole.transformBy(tm);
        for (INT_PTR k = 0; k < subs.GetSize(); ++k) {
            if (subs[k].sign == '-' && subs[k].accountability == 100) continue;
            QelGeProfile area = subs[k].profile;
            area.transformBy(tm);
            std::unique_ptr<QelGeProfile> common(area.intersect(whole));
            const bool inside = (common && common->numRings() > 0) ||
                                (area.numRings() > 0 && area.ringAt(0)->numSegments() > 0 && whole.numRings() > 0 &&
                                 whole.ringAt(0)->windingNumber(area.ringAt(0)->segmentAt(0)->startPoint()) != 0);
            if (inside) hatchUnder(stream, area, *hatch, toWorld);
        }
        room->close();
    }
    return true;
}

bool ZevaDbDispRepAreaRoomGroup::drawGroup(QelStreamKorv* stream, const ZevaDbRoomGroup* group,
                                           const ZevaDbDispPropsRoomGroup* props) const {
    if (mbNeedUpdateBeforeDraw) {
        ZevaDbApp::updateXRefsData();
        mbNeedUpdateBeforeDraw = false;
    }
    // The stamp's values need the drawing's display units: without them nothing is drawn.
    {
        KvDbDatabase* unitsDb =
            group->database() != nullptr ? group->database() : kvdbHostApplicationServices()->workingDatabase();
        QelDbVarsDwgSetup* setup = nullptr;
        if (unitsDb == nullptr || QelDbVarsDwgSetup::open(unitsDb, setup, KvDb::kForRead) != Korv::eOk) return false;
        setup->close();
    }
    bool info = false;
    // A switch that cannot be read keeps its default: no info.
    (void)JnDbAreaRoomGroupManager::instance().getRoomGroupInfo(info);
    (void)drawHatch(stream, group, props);

    // Layout.
    const QzArray<CString> texts = stampTexts(group);
    double width = 0.0, height = 0.0;
    ZevaGroupStampMap recorded;
    KvArray<short> orders;
    for (INT_PTR i = 0; i < texts.GetSize(); ++i)
        (void)rectifyLayout(width, height, static_cast<int>(i) + 1, recorded, orders, texts[i],
                            props->fieldPropsAt(static_cast<int>(i)), group, stream);
    const double w = width * zq::groupstamp::kFrameGrowth, h = height * zq::groupstamp::kFrameGrowth;
    std::vector<short> sorted;
    for (int i = 0; i < orders.length(); ++i) sorted.push_back(orders[i]);
    std::stable_sort(sorted.begin(), sorted.end());
    const KvGePoint2d s = group->startPoint();
    const QelGeRing frame = frameRing(s, w, h);
    KvGePoint2d cursor(s.x - w / 2 + 0.05 * w, s.y + h / 2 - 0.05 * h);
    const double r1 = zq::groupframes::xAxisAngle(group), r2 = group->defRotation();
    KvGeMatrix3d rot1, rot2;
    rot1.setToRotation(r1, KvGeVector3d(0, 0, 1), KvGePoint3d(s.x, s.y, 0));
    rot2.setToRotation(r2, KvGeVector3d(0, 0, 1), KvGePoint3d(s.x, s.y, 0));
    const double z = group->location().z;
    const KvGeMatrix3d tz = KvGeMatrix3d::translation(KvGeVector3d(0, 0, z));

    // Stamp and frame.
    stream->pushSelectionMarker(baseSelectionMarker());
    stream->pushTransform(tz);
    stream->pushTransform(rot1);
    stream->pushTransform(rot2);
    for (short order : sorted) {
        const auto& entry = recorded[order];
        (void)streamField(stream, cursor, w, entry.second, props->fieldPropsAt(entry.first));
    }
    stream->popTransform();
    stream->popTransform();
    const ZevaDbDispField* frameProps = props->frameProps();
    if (frameProps != nullptr && isComponentVisible(frameProps, group) &&
        JnDbAreaRoomManager::instance().isFieldPlottable(stream, frameProps, group)) {
        stream->pushColor(frameProps->colorIndex());
        stream->pushLayer(frameProps->layerId());
        stream->pushTransform(rot1);
        stream->pushTransform(rot2);
        QelGeProfile outline;
        outline.takeRing(frame);
        stream->streamProfile(outline);
        stream->popTransform();
        stream->popTransform();
        stream->popLayer();
        stream->popColor();
    }
    stream->popTransform();
    stream->popSelectionMarker();

    // The unrotated frame is kept for the connection lines and the grips.
    KvDbDatabase* db =
        group->database() != nullptr ? group->database() : kvdbHostApplicationServices()->workingDatabase();
    if (!stream->isCollectingStream())
        (void)zq::keepStampOutline(group->objectId(), frame, stream->currentTransform(), db);
    ZevaDbAreasGroupingManager* groupings = nullptr;
    if (JnDbAreaRoomGroupManager::instance().openGroupingManager(groupings, KvDb::kForRead) != Korv::eOk) return false;

    // The stamp a drag points at.
    if (!group->getTempId().isNull()) {
        QelGeRing target;
        if (groupings->findGrouping(group->getTempId(), group->getTempXRefId(), group->getTempRefPath(), target)) {
            double tzTarget = z;
            QelDbGeo* geo = nullptr;
            if (kvdbOpenObject(geo, group->getTempId(), KvDb::kForRead) == Korv::eOk) {
                tzTarget = geo->location().z;
                geo->close();
            }
            KvGePoint2d lo, hi;
            target.getExtents(lo, hi);
            const KvGePoint2d c((lo.x + hi.x) / 2, (lo.y + hi.y) / 2);
            QelGeProfile outline;
            outline.takeRing(frameRing(c, hi.x - lo.x + 0.2, hi.y - lo.y + 0.2));
            stream->streamProfile(outline, tzTarget);
        }
    }

    // Connection lines and the note for members of other drawings.
    const ZevaDbDispField* lineProps = props->connectionLineProps();
    if (lineProps != nullptr && isComponentVisible(lineProps, group) &&
        JnDbAreaRoomManager::instance().isFieldPlottable(stream, lineProps, group)) {
        stream->pushColor(lineProps->colorIndex());
        stream->pushLayer(lineProps->layerId());
        bool foreign = false;
        if (info) {
            const QelGeRing shown = zq::groupframes::rotated(zq::groupframes::rotated(frame, r2, s), r1, s);
            const KvGePoint2d corner(s.x - w / 2, s.y - h / 2);
            const QzArray<JnDbAreaRoomGroupData::SubRoom>& members = group->subRooms();
            for (INT_PTR i = 0; i < members.GetSize(); ++i) {
                if (!members[i].xrefName.IsEmpty()) {
                    foreign = true;
                    continue;
                }
                QelGeRing memberFrame;
                double zm = z, rotation = 0.0;
                if (!zq::groupframes::memberFrame(groupings, members[i], memberFrame, zm, rotation)) continue;
                KvGePoint2d start, end;
                (void)zq::groupframes::connection(shown, corner, memberFrame, rotation, start, end);
                stream->stream(KvGePoint3d(start.x, start.y, z), KvGePoint3d(end.x, end.y, zm));
            }
        }
        if (foreign) {
            const ZevaDbDispFieldText* first = props->fieldPropsAt(0);
            KvGiTextStyle style(L"Arial.ttf", 1.0);
            const int loaded = style.loadStyleRec();
            if ((loaded & (KvGiTextStyle::kFontFailed | KvGiTextStyle::kBigFontFailed)) == 0) {
                stream->pushTransform(tz);
                stream->stream(KvGePoint3d(s.x, s.y - h / 2, 0), KvGePoint3d(s.x, s.y - h, 0));
                // The note takes width factor and height from field 0.
                if (first != nullptr) {
                    style.setTextSize(first->height());
                    style.setXScale(first->xScale());
                }
                stream->streamStyledText(KvGePoint3d(s.x, s.y - 1.05 * h, 0), KvGeVector3d(0, 0, 1),
                                         KvGeVector3d(1, 0, 0), qnt::moduleText(8073).c_str(), true, style);
                stream->popTransform();
            }
        }
        stream->popLayer();
        stream->popColor();
    }
    groupings->close();
    return true;
}
