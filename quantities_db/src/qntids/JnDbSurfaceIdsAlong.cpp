/// \file The surface numbers of the room edges that lie along one bounding
/// object: the edges the object made, and for walls the edges laid over the
/// wall curves of the walls the wall is connected with.
#include <memory>

#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQuantityIdManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbQuantityId.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "kvge/KvGeCircArc3d.h"
#include "kvge/KvGeLineSeg2d.h"
#include "kvge/KvGeLineSeg3d.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeRing.h"

namespace {

constexpr double kAlongTol = 1e-6;

struct WallCurves {
    int kind = 0; // 1 straight, 2 curved
    KvGeLineSeg3d lines[2];
    KvGeCircArc3d arcs[2];
};

bool wallCurves(ZevaIfWall* adapter, QelDbWall* wall, WallCurves& out) {
    adapter->setObject(wall);
    out.kind = wall->baselineKind();
    for (int side = 0; side < 2; ++side) {
        KvGeCurve3d& curve =
            out.kind == 1 ? static_cast<KvGeCurve3d&>(out.lines[side]) : static_cast<KvGeCurve3d&>(out.arcs[side]);
        if (adapter->getWallCurve(side == 0, curve) != Korv::eOk) return false;
    }
    return true;
}

bool onLine(const KvGeLineSeg3d& line, const KvGePoint3d& p) {
    const KvGePoint3d s = line.startPoint(), e = line.endPoint();
    const KvGeVector3d d = e - s;
    const double len2 = d.dotProduct(d);
    if (len2 < kAlongTol * kAlongTol) return p.distanceTo(s) <= kAlongTol;
    double t = (p - s).dotProduct(d) / len2;
    if (t < -kAlongTol || t > 1.0 + kAlongTol) return false;
    t = std::max(0.0, std::min(1.0, t));
    return p.distanceTo(s + d * t) <= kAlongTol;
}

bool onSegment2d(const KvGePoint2d& s, const KvGePoint2d& e, const KvGePoint2d& p) {
    return onLine(KvGeLineSeg3d(KvGePoint3d(s.x, s.y, 0), KvGePoint3d(e.x, e.y, 0)), KvGePoint3d(p.x, p.y, 0));
}

// A straight edge along a wall line: the same or the opposite direction, an end
// of the wall line on the edge and an end of the edge on the wall line.
bool edgeAlongLine(const QelGeSegment2d* edge, const KvGeLineSeg3d& line) {
    KvGeVector2d ed = edge->endPoint() - edge->startPoint();
    const KvGeVector3d wd3 = line.endPoint() - line.startPoint();
    KvGeVector2d wd(wd3.x, wd3.y);
    if (ed.length() < kAlongTol || wd.length() < kAlongTol) return false;
    ed.normalize();
    wd.normalize();
    if (!ed.isEqualTo(wd) && !ed.isEqualTo(-wd)) return false;
    const KvGePoint2d ws(line.startPoint().x, line.startPoint().y), we(line.endPoint().x, line.endPoint().y);
    if (!onSegment2d(edge->startPoint(), edge->endPoint(), ws) &&
        !onSegment2d(edge->startPoint(), edge->endPoint(), we))
        return false;
    const double z = line.startPoint().z;
    return onLine(line, KvGePoint3d(edge->startPoint().x, edge->startPoint().y, z)) ||
           onLine(line, KvGePoint3d(edge->endPoint().x, edge->endPoint().y, z));
}

} // namespace

bool JnDbQuantityIdManagerImp::isPointOnArc(const KvGeCircArc3d& arc, const KvGePoint3d& point) {
    // At the radius and at an angle within the sweep; the ray through the chord this took
    // before found no point of an arc of more than half a turn.
    KvGeTol tol;
    tol.setEqualPoint(kAlongTol);
    return arc.isOn(point, tol);
}

Korv::ErrorStatus JnDbQuantityIdManagerImp::getSurfaceIdsAlongObject(const QzDbObjectId& room,
                                                                     const QzDbObjectId& boundingObject,
                                                                     QzArray<unsigned>& numbers) {
    ZevaIfWall* adapter = ZevaIfWall::instance();
    if (adapter == nullptr) return Korv::eDataMissing;
    numbers.RemoveAll();
    ZevaDbAreaRoom* areaRoom = nullptr;
    if (Korv::ErrorStatus es = ZevaDbAreaRoom::open(areaRoom, room.getId(), KvDb::kForRead); es != Korv::eOk) return es;
    QelGeRing ring;
    if (areaRoom->profile().isValid() && areaRoom->profile().ringAt(0) != nullptr)
        ring = *areaRoom->profile().ringAt(0);
    areaRoom->close();
    // Each edge's object as seen from the working drawing.
    struct EdgeRef {
        KvDbObjectId creator;
        KvDbHandle handle;
        QzArray<KvDbHandle> path;
    };
    std::vector<EdgeRef> edges(static_cast<size_t>(ring.numSegments()));
    for (int i = 0; i < ring.numSegments(); ++i) {
        const ZevaGeSegment2d* segment = dynamic_cast<const ZevaGeSegment2d*>(ring.segmentAt(i));
        if (segment == nullptr) continue;
        EdgeRef& e = edges[static_cast<size_t>(i)];
        e.creator = segment->crtId();
        if (segment->xRefId().isNull()) {
            e.handle = room.getXRefHandle();
            e.path = room.getRefPath();
        } else {
            e.handle = segment->xRefHandle();
            e.path = segment->refPath();
            if (!room.getXRefHandle().isNull()) e.path.InsertAt(0, room.getXRefHandle());
            for (INT_PTR k = room.getRefPath().GetSize() - 1; k >= 0; --k) e.path.InsertAt(0, room.getRefPath()[k]);
        }
    }
    KvDbEntity* object = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(object, boundingObject.getId(), KvDb::kForRead); es != Korv::eOk)
        return es;
    QzArray<QzDbObjectId> walls;
    if (auto* wall = QelDbWall::cast(object); wall != nullptr && object->isA() == QelDbWall::desc()) {
        // The wall itself and the walls it is connected with.
        walls.Add(boundingObject);
        for (const QelWallConnection& c : wall->connections())
            walls.Add(QzDbObjectId(c.other, boundingObject.getXRefHandle(), boundingObject.getRefPath()));
    } else if (ZevaDbVB::cast(object) == nullptr &&
               !(object->isA() == QelsDbMember::desc() && static_cast<QelsDbMember*>(object)->memberType() == 1)) {
        object->close();
        return Korv::eNotApplicable;
    }
    object->close();
    std::vector<int> noted;
    for (int i = 0; i < ring.numSegments(); ++i) {
        const EdgeRef& e = edges[static_cast<size_t>(i)];
        if (e.creator == boundingObject.getId() && e.handle == boundingObject.getXRefHandle() &&
            e.path == boundingObject.getRefPath())
            noted.push_back(i);
    }
    if (walls.GetSize() > 0) {
        auto* manager = dynamic_cast<JnDbQntRoomCalculationManager*>(&JnDbQntCalculationManager::instance());
        QelGeProfile boundary;
        if (manager != nullptr)
            (void)manager->getRoomBoundarySegments(room,
                                                   &boundary); // a room without boundary gives no numbers along it
        for (INT_PTR w = 0; w < walls.GetSize(); ++w) {
            QelDbWall* wall = nullptr;
            if (kvdbOpenObject(wall, walls[w].getId(), KvDb::kForRead) != Korv::eOk) continue;
            bool several = false;
            double area = 0.0, length = 0.0;
            WallCurves curves;
            const bool bounds = manager != nullptr && manager->getRoomBoundaryLengthAlongObject(
                                                          boundary, wall, walls[w], several, area, length) == Korv::eOk;
            if (!bounds || !wallCurves(adapter, wall, curves)) {
                wall->close();
                continue;
            }
            for (int m = 0; m < ring.numSegments(); ++m) {
                const QelGeSegment2d* edge = ring.segmentAt(m);
                if ((curves.kind == 1 && !edge->isLine()) || (curves.kind == 2 && !edge->isArc())) continue;
                const double z = curves.kind == 1 ? curves.lines[0].startPoint().z : curves.arcs[0].startPoint().z;
                const KvGePoint2d mid2 = edge->midPoint();
                const KvGePoint3d mid(mid2.x, mid2.y, z);
                bool along = false;
                if (curves.kind == 1)
                    along = onLine(curves.lines[0], mid) || onLine(curves.lines[1], mid) ||
                            edgeAlongLine(edge, curves.lines[0]) || edgeAlongLine(edge, curves.lines[1]);
                else along = isPointOnArc(curves.arcs[0], mid) || isPointOnArc(curves.arcs[1], mid);
                if (!along) continue;
                if (m + 1 < ring.numSegments() && edges[static_cast<size_t>(m + 1)].creator == boundingObject.getId())
                    noted.push_back(m + 1);
                break;
            }
            wall->close();
        }
    }
    ZevaDbSurfaceIdRecord* record = nullptr;
    if (Korv::ErrorStatus es = getSurfaceIdXRecordById(room.getId(), record, KvDb::kForRead); es != Korv::eOk) {
        // A room never numbered has no record (nor, maybe, a dictionary): no surface data.
        return es == Korv::eNullId || es == Korv::eKeyAbsent ? Korv::eBadInput : es;
    }
    QzDbSurfIdData data;
    const bool found = record->getSurfaceIdRec(data, room.getXRefHandle(), room.getRefPath());
    record->close();
    if (!found) return Korv::eBadInput;
    for (int index : noted) {
        if (index >= data.idArray.GetSize()) continue;
        const unsigned number = data.idArray[index];
        bool present = false;
        for (INT_PTR k = 0; k < numbers.GetSize() && !present; ++k) present = numbers[k] == number;
        if (!present) numbers.Add(number);
    }
    return Korv::eOk;
}
