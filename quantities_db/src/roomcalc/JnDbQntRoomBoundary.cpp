// Room boundary segments, lengths of walls along a room and their contact areas,
// united component bodies and room prisms.
#include "JnDbQntRoomBoundary.h"

#include <cmath>
#include <set>
#include <vector>

#include "core/ZevaQntDrawing.h"
#include "adapters/EpsAbsScope.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "ZevaQuantitiesDb/ZevaIfRoof.h"
#include "ZevaQuantitiesDb/ZevaIfSlab.h"
#include "ZevaQuantitiesDb/ZevaIfStructure.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeFaceting.h"
#include "qelprofile/QelGeProfileExtrude.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"
#include "volumod/Epsilon.h"

namespace qntroom {

namespace {

// Arcs of room rings are faceted by the standard rule (deviation -1: the maximum
// of 128 segments per turn).
constexpr double kRoomFacetDeviation = -1.0;
constexpr int kRoomMaxSegments = 128;
// The modeler's absolute epsilon of the one retry of a failed boolean.
constexpr double kRetryEpsAbs = 1e-12;
// Member type of a column.
constexpr int kColumnMember = 1;

const ZevaGeSegment2d* systemSegment(const QelGeSegment2d* seg) { return dynamic_cast<const ZevaGeSegment2d*>(seg); }

// Cuts an object's segments out of the first ring and closes the gaps with
// segments that carry no object.
void cutOutObject(QelGeProfile& profile, const KvDbObjectId& id, const KvDbHandle& xrefHandle,
                  const QzArray<KvDbHandle>& path) {
    const QzGeContourEng engine(KvArray<KvDbObjectId>(), false, false, false, false, false, false, false);
    engine.extractEntitySegments(profile, id, xrefHandle, path, KvDbObjectId(), KvDbHandle(), QzArray<KvDbHandle>(),
                                 false);
}

KvGeVector3d toKvVector(const Volumod::Vector3d& v) { return KvGeVector3d(v.x, v.y, v.z); }

// a boolean of the modeler, retried once at the tight epsilon on the copies when
// it throws; an empty body when the retry fails too.
Volumod::Body guardedBoolean(Volumod::Body& a, Volumod::Body& b, const Volumod::Body& aCopy, const Volumod::Body& bCopy,
                             int kind) {
    try {
        return a.boolOper(b, kind);
    } catch (const Volumod::ErrorCode&) {
        EpsAbsScope tight(kRetryEpsAbs);
        Volumod::Body a2 = aCopy.copy(), b2 = bCopy.copy();
        try {
            return a2.boolOper(b2, kind);
        } catch (const Volumod::ErrorCode&) {
            return Volumod::Body();
        }
    }
}

} // namespace

bool isSegmentOf(const QelGeSegment2d* seg, const KvDbObjectId& id, const KvDbHandle& xrefHandle,
                 const QzArray<KvDbHandle>& path) {
    const ZevaGeSegment2d* own = systemSegment(seg);
    return own != nullptr && own->crtId() == id && own->xRefHandle() == xrefHandle &&
           zq::samePath(own->refPath(), path);
}

QzArray<KvDbHandle> absolutePath(const KvDbHandle& roomXRefHandle, const QzArray<KvDbHandle>& roomPath,
                                 const QzArray<KvDbHandle>& ownPath) {
    QzArray<KvDbHandle> path;
    for (int i = 0; i < roomPath.GetSize(); ++i) path.Add(roomPath[i]);
    if (!roomXRefHandle.isNull()) path.Add(roomXRefHandle);
    for (int i = 0; i < ownPath.GetSize(); ++i) path.Add(ownPath[i]);
    return path;
}

void makeAbsolute(QzDbObjectId& id, const QzDbObjectId& room) {
    if (id.getXRefHandle().isNull()) {
        id.setXRefHandle(room.getXRefHandle());
        id.setRefPath(room.getRefPath());
    } else {
        id.setRefPath(absolutePath(room.getXRefHandle(), room.getRefPath(), id.getRefPath()));
    }
}

void makeSegmentsAbsolute(QelGeProfile& profile, const QzDbObjectId& room) {
    for (int r = 0; r < profile.numRings(); ++r) {
        QelGeRing* ring = profile.ringAt(r);
        for (int i = 0; i < ring->numSegments(); ++i) {
            auto* seg = dynamic_cast<ZevaGeSegment2d*>(ring->segmentAt(i));
            if (seg == nullptr) continue;
            if (seg->xRefId().isNull()) {
                seg->setXRefHandle(room.getXRefHandle());
                seg->setRefPath(room.getRefPath());
            } else {
                seg->setRefPath(absolutePath(room.getXRefHandle(), room.getRefPath(), seg->refPath()));
            }
        }
    }
}

std::vector<int> segmentsRoundTheRoom(const QelGeRing& ring) {
    const int n = ring.numSegments();
    std::vector<int> order;
    if (n < 1) return order;
    int corner = 0;
    for (int i = 1; i < n; ++i) {
        const KvGePoint2d p = ring.segmentAt(i)->startPoint(), best = ring.segmentAt(corner)->startPoint();
        if (p.y < best.y - 1e-9 || (std::fabs(p.y - best.y) <= 1e-9 && p.x < best.x)) corner = i;
    }
    // Clockwise, the segment that ends at the corner is the first one anticlockwise.
    const bool anticlockwise = ring.area() > 0;
    for (int s = 0; s < n; ++s) order.push_back(anticlockwise ? (corner + s) % n : ((corner - 1 - s) % n + n) % n);
    return order;
}

void rotateRingToObjectBoundary(QelGeProfile& profile) {
    QelGeRing* ring = profile.ringAt(0);
    if (ring == nullptr) return;
    std::set<KvDbObjectId> creators;
    for (int i = 0; i < ring->numSegments(); ++i)
        if (const ZevaGeSegment2d* seg = systemSegment(ring->segmentAt(i))) creators.insert(seg->crtId());
    if (creators.size() < 2) return;
    // With two creators at least one move ends the run; the bound only guards the loop.
    for (int moves = 0; moves < ring->numSegments(); ++moves) {
        const ZevaGeSegment2d* first = systemSegment(ring->segmentAt(0));
        const ZevaGeSegment2d* last = systemSegment(ring->segmentAt(ring->numSegments() - 1));
        if (first == nullptr || last == nullptr || first->crtId() != last->crtId()) return;
        (void)ring->appendSegment(ring->detachSegmentAt(0)); // a segment just detached: never null
    }
}

Korv::ErrorStatus roomBoundarySegments(const QzDbObjectId& room, const QzArray<QzDbObjectId>& boundingObjects,
                                       QelGeProfile* profile) {
    if (profile == nullptr) return Korv::eNothingThere;
    profile->removeAllRings();
    ZevaDbAreaRoom* areaRoom = nullptr;
    if (ZevaDbAreaRoom::open(areaRoom, room.getId(), KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    areaRoom->getProfile(*profile, false);
    makeSegmentsAbsolute(*profile, room);
    areaRoom->close();
    profile->transformBy(ZevaDbApp::getMatFor(room));

    // Columns standing in the boundary: their notches are bridged.
    for (int i = boundingObjects.GetSize() - 1; i >= 0; --i) {
        const QzDbObjectId& object = boundingObjects[i];
        QelsDbMember* member = nullptr;
        if (kvdbOpenObject(member, object.getId(), KvDb::kForRead) != Korv::eOk) continue;
        const bool column = member->memberType() == kColumnMember;
        member->close();
        if (column) cutOutObject(*profile, object.getId(), object.getXRefHandle(), object.getRefPath());
    }
    rotateRingToObjectBoundary(*profile);
    return Korv::eOk;
}

Korv::ErrorStatus unitedComponentBody(const KvDbObject* object, bool switchA, bool switchB, Volumod::Body& body) {
    body.init(true);
    if (object == nullptr) return Korv::eNothingThere;
    QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    QzArray<Volumod::Body*> bodies;
    KvArray<int> numbers;
    const KvRxClass* cls = object->isA();
    // The adapters only read the object they are pointed at.
    auto* target = const_cast<KvDbObject*>(object);
    if (cls == QelDbWall::desc()) {
        ZevaIfWall* adapter = ZevaIfWall::instance();
        adapter->setObject(target);
        (void)adapter->components(bodies, numbers, switchA, switchB); // an empty list fails below
    } else if (cls == QelsDbMember::desc()) {
        ZevaIfStructure* adapter = ZevaIfStructure::instance();
        adapter->setObject(target);
        (void)adapter->components(bodies, numbers, switchA, switchB); // an empty list fails below
    } else if (cls == QelDbSlab::desc()) {
        ZevaIfSlab* adapter = ZevaIfSlab::instance();
        adapter->setObject(target);
        (void)adapter->components(bodies, numbers, switchA, switchB); // an empty list fails below
    } else if (cls == QelDbRoof::desc()) {
        ZevaIfRoof* adapter = ZevaIfRoof::instance();
        adapter->setObject(target);
        (void)adapter->components(bodies, numbers, switchA, switchB); // an empty list fails below
    } else {
        return Korv::eDataMissing;
    }
    Korv::ErrorStatus es = Korv::eOk;
    try {
        for (int i = 0; i < bodies.GetSize(); ++i)
            if (bodies[i] != nullptr) body += *bodies[i];
    } catch (const Volumod::ErrorCode&) {
        es = Korv::eBadInput;
    }
    QzDbBodyUtils::killBodyArray(bodies);
    if (es != Korv::eOk || body.isNull() || !body.isValid()) {
        body.init(true);
        return Korv::eBadInput;
    }
    return Korv::eOk;
}

Korv::ErrorStatus roomBoundaryLengthAlongObject(const QelGeProfile& contour, const KvDbObject* object,
                                                const QzDbObjectId& wallId, const KvGeMatrix3d& roomMatrix,
                                                bool& several, double& area, double& length) {
    several = false;
    area = 0.0;
    length = 0.0;
    const QelDbWall* wall = QelDbWall::cast(object);
    if (wall == nullptr || wall->baselineKind() == 2) return Korv::eOk;

    QzTolerance wallTolerance(wall->database(), 0.001, 1e-4, 1e-5);
    const KvGeTol tol2d(1e-5, 1e-6);
    const QelGeRing* ring = contour.ringAt(0);
    if (ring == nullptr) return Korv::eOk;
    const KvGeVector3d direction = wall->direction();
    const KvGeVector2d direction2d(direction.x, direction.y);
    const KvDbObjectId id = wall->objectId();

    // The wall's run along the room: lines in new directions add their length, arcs
    // on new circles count without length; the run ends at the next other object.
    std::vector<KvGeVector2d> lines;
    std::vector<const KvGeCircArc2d*> arcs;
    int count = 0;
    for (int i = 0; i < ring->numSegments(); ++i) {
        const QelGeSegment2d* seg = ring->segmentAt(i);
        const ZevaGeSegment2d* own = systemSegment(seg);
        if (own == nullptr) continue;
        if (!isSegmentOf(seg, id, wallId.getXRefHandle(), wallId.getRefPath())) {
            if (count > 0) break;
            continue;
        }
        if (const KvGeLineSeg2d* line = seg->line()) {
            const KvGeVector2d d = line->endPoint() - line->startPoint();
            if (d.isPerpendicularTo(direction2d, tol2d)) continue;
            bool repeated = false;
            for (const KvGeVector2d& c : lines) repeated = repeated || d.isCodirectionalTo(c, tol2d);
            if (repeated) continue;
            length += line->length();
            lines.push_back(d);
            ++count;
        } else if (const KvGeCircArc2d* arc = seg->arc()) {
            bool repeated = false;
            for (const KvGeCircArc2d* c : arcs)
                repeated = repeated || (arc->center().isEqualTo(c->center(), tol2d) &&
                                        std::fabs(arc->radius() - c->radius()) <= tol2d.equalPoint());
            if (repeated) continue;
            arcs.push_back(arc);
            ++count;
        }
    }
    several = count > 1;
    if (!several) return Korv::eOk;

    // Contact area: the wall's part inside the room without the wall, measured on the
    // faces of the room prism it lies flat against.
    const KvGeVector3d normal = wall->normal();
    const double height = wall->baseHeight();
    const Volumod::Transf3d toRoom(roomMatrix);
    Volumod::Body prism;
    if (extrudeRoomRing(*ring, normal, height, prism) != Korv::eOk) return Korv::eOk;
    prism.transform(toRoom);
    Volumod::Body wallBody;
    if (unitedComponentBody(wall, false, false, wallBody) != Korv::eOk) return Korv::eOk;
    wallBody.transform(Volumod::Transf3d(ZevaDbApp::getMatFor(wallId)));
    const Volumod::Body wallCopy = wallBody.copy();

    QelGeProfile rest(contour);
    cutOutObject(rest, id, wallId.getXRefHandle(), wallId.getRefPath());
    if (rest.numRings() == 0) return Korv::eNotApplicable;
    Volumod::Body restPrism;
    if (extrudeRoomRing(*rest.ringAt(0), normal, height, restPrism) != Korv::eOk) return Korv::eOk;
    restPrism.transform(toRoom);
    const Volumod::Body restCopy = restPrism.copy();

    Volumod::Body part;
    {
        QzTolerance booleanTolerance(nullptr, 1e-5, 1e-6, 1e-5);
        part = guardedBoolean(wallBody, restPrism, wallCopy, restCopy, 2);
    }
    QzTolerance faceTolerance(kvdbHostApplicationServices()->workingDatabase(), 1e-5, 1e-6, 1e-4);
    std::set<const Volumod::Face*> met;
    for (const Volumod::Face* f = prism.faceList(); f != nullptr; f = f->next()) {
        const Volumod::Plane turned = -f->plane();
        for (const Volumod::Face* g = part.faceList(); g != nullptr; g = g->next()) {
            if (met.count(g) != 0 || !g->plane().isEqual(turned)) continue;
            met.insert(g);
            // The wall's end faces do not touch the room along its length.
            if (toKvVector(g->plane().normal()).isParallelTo(direction)) continue;
            area += g->area();
        }
    }
    return Korv::eOk;
}

Korv::ErrorStatus extrudeRoomRing(const QelGeRing& ring, const KvGeVector3d& normal, double height,
                                  Volumod::Body& body) {
    return extrudeRoomRing(ring, normal, height, body, kRoomFacetDeviation, kRoomMaxSegments);
}

Korv::ErrorStatus extrudeRoomRing(const QelGeRing& ring, const KvGeVector3d& normal, double height, Volumod::Body& body,
                                  double deviation, int maxSegments) {
    body.init(true);
    // A room whose top lies at or below its base (a room without walls has its top
    // far below) has no body.
    if (!std::isfinite(height) || height <= 0.0 || normal.isZeroLength()) return Korv::eBadInput;
    const KvGeVector3d sweep = normal.normal() * height;
    const int chords = qelprofile::chordsPerTurn(deviation, maxSegments);
    if (qelprofile::extrudeRing(ring, sweep, chords, false, body) != Korv::eOk) {
        body.init(true);
        return Korv::eBadInput;
    }
    return Korv::eOk;
}

} // namespace qntroom

Korv::ErrorStatus JnDbQntRoomCalculationManager::getRoomBoundarySegments(const QzDbObjectId& room,
                                                                         QelGeProfile* profile) {
    return qntroom::roomBoundarySegments(room, mContext.walls, profile);
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::getRoomBoundaryLengthAlongObject(const QelGeProfile& contour,
                                                                                  const KvDbEntity* wall,
                                                                                  const QzDbObjectId& wallId,
                                                                                  bool& severalDirections,
                                                                                  double& contactArea, double& length) {
    return qntroom::roomBoundaryLengthAlongObject(contour, wall, wallId, mContext.roomMatrix, severalDirections,
                                                  contactArea, length);
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::getUnitedComponentBody(const KvDbEntity* object, bool switch1,
                                                                        bool switch2, Volumod::Body& body) {
    return qntroom::unitedComponentBody(object, switch1, switch2, body);
}
