/// \file The members of a volume room: contour polygons, the main volume from
/// a polyline or a mass element, new sub-volumes and the common way every
/// member is made and placed.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaQuantitiesDb/ZevaDbAnchors.h"
#include "JnDbVolumeRoomManagerImp.h"
#include "VolumeRoomSupport.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbMassElem.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {
KvGeMatrix3d translation(const KvGePoint3d& to) {
    KvGeMatrix3d m;
    m.setToTranslation(to - KvGePoint3d());
    return m;
}

// The frame's rotation with its origin at `location`.
KvGeMatrix3d placed(const KvGeMatrix3d& frame, const KvGePoint3d& location) {
    KvGeMatrix3d m = frame;
    m(0, 3) = location.x;
    m(1, 3) = location.y;
    m(2, 3) = location.z;
    return m;
}

// Chords per full turn for the arcs of a sub-volume's outline: the fewest (at least
// the modeler's usual 20) whose chords cut off less than a millionth of the prism,
// so that the volume of the faceted solid is the figure of the exact outline to six
// significant digits, whatever the drawing's unit. An arc of sweep s becomes
// max(2, ceil(n s / 2 pi)) chords, each losing its circular segment.
int subVolumeChords(const QelGeRing& ring, double height) {
    constexpr double kTwoPi = 6.283185307179586;
    constexpr int kFewest = 20, kMost = 4096;
    const double allowed = 1e-6 * std::fabs(ring.area() * height);
    struct Arc {
        double sweep, radius;
    };
    std::vector<Arc> arcs;
    for (int i = 0; i < ring.numSegments(); ++i) {
        const QelGeSegment2d* s = ring.segmentAt(i);
        const double b = s != nullptr ? std::fabs(s->bulge()) : 0.0;
        if (b < 1e-12) continue;
        const double sweep = 4.0 * std::atan(b);
        const double chord = s->startPoint().distanceTo(s->endPoint());
        arcs.push_back({sweep, chord / (2.0 * std::sin(sweep / 2.0))});
    }
    auto lost = [&](int perTurn) {
        double area = 0.0;
        for (const Arc& a : arcs) {
            const int k = std::max(2, static_cast<int>(std::ceil(perTurn * a.sweep / kTwoPi)));
            area += a.radius * a.radius / 2.0 * (a.sweep - k * std::sin(a.sweep / k));
        }
        return area * std::fabs(height);
    };
    int n = kFewest;
    while (n < kMost && lost(n) > allowed) n = std::min(kMost, n + std::max(1, n / 4));
    return n;
}
} // namespace

// ---- plane lines and polygons ----------------------------------------------------------------

KvGeVector3d VolumePlaneLine::normal() const {
    KvGeVector3d z(planeToWorld(0, 2), planeToWorld(1, 2), planeToWorld(2, 2));
    return z.isZeroLength() ? KvGeVector3d(0, 0, 1) : z.normal();
}

KvGePoint3d VolumePlaneLine::worldAt(size_t i) const {
    KvGePoint3d p(points[i].x, points[i].y, 0.0);
    return p.transformBy(planeToWorld);
}

VolumePlaneLine planeLineOf(const KvDbPolyline* polyline) {
    VolumePlaneLine line;
    if (polyline == nullptr) return line;
    for (unsigned i = 0; i < polyline->numVerts(); ++i) {
        KvGePoint2d p;
        double bulge = 0.0;
        // Indices below the vertex count: both reads answer eOk.
        (void)polyline->getPointAt(i, p);
        (void)polyline->getBulgeAt(i, bulge);
        line.points.push_back(p);
        line.bulges.push_back(bulge);
    }
    line.closed = polyline->isClosed();
    const KvGeVector3d n = polyline->normal();
    const double e = polyline->elevation();
    if (!n.isParallelTo(KvGeVector3d(0, 0, 1))) {
        // Any other plane (a section drawn upright): the host's plane of that normal, the
        // elevation along it.
        line.planeToWorld = translation(KvGePoint3d() + n.normal() * e) * KvGeMatrix3d::planeToWorld(n.normal());
    } else if (n.z < 0) {
        // The host's plane of a downward normal: x and the elevation turned round.
        line.planeToWorld.setToIdentity();
        line.planeToWorld(0, 0) = -1.0;
        line.planeToWorld(2, 2) = -1.0;
        line.planeToWorld(2, 3) = -e;
    } else {
        line.planeToWorld = translation(KvGePoint3d(0, 0, e));
    }
    return line;
}

VolumePolygon::~VolumePolygon() { QzDbGeometryUtils::cleanUpVertexDataPtrArray(vertexData); }

Volumod::Body VolumePolygon::extrude(const KvGeVector3d& dir) {
    return Volumod::Body::extrusion(points.data(), vertexData.GetData(), static_cast<int>(points.size()),
                                    Volumod::Vector3d(dir.x, dir.y, dir.z));
}

Korv::ErrorStatus JnDbVolumeRoomDataManagerImp::polylineToPolygon(const VolumePlaneLine& line, VolumePolygon& polygon) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Korv::eNoDrawing;
    int sides = 0;
    {
        KvDbViewportTable* table = nullptr;
        if (Korv::ErrorStatus es = db->getViewportTable(table, KvDb::kForRead); es != Korv::eOk) return es;
        KvDbViewportTableRecord* active = nullptr;
        const Korv::ErrorStatus es = table->getAt(L"*ACTIVE", active, KvDb::kForRead);
        table->close();
        if (es != Korv::eOk) return es;
        sides = active->circleSides();
        active->close();
    }
    polygon.normal = line.normal();
    const size_t n = line.points.size();
    if (n == 0) return Korv::eBadInput;
    // An arc becomes chords whose inner corners stand a little outside the arc, so that the
    // polygon holds exactly the arc's area (and a prism over it the arc's volume): with k chords
    // of angle a over the sweep t, the corners' radius q solves r q sin a + (k - 2)/2 q^2 sin a
    // = r^2 t / 2 (the fan of the chords equals the sector). The chords per full turn are the
    // view's circle sides, as the modeler's faceting of the arc was.
    const int perTurn = std::max(sides, 8);
    auto planeToWorld = [&](const KvGePoint2d& p) {
        KvGePoint3d q(p.x, p.y, 0.0);
        q.transformBy(line.planeToWorld);
        return Volumod::Point3d(q);
    };
    for (size_t i = 0; i < n; ++i) {
        polygon.points.emplace_back(line.worldAt(i));
        polygon.vertexData.Add(nullptr);
        const double bulge = line.bulges[i];
        if (bulge == 0.0 || !std::isfinite(bulge) || (!line.closed && i + 1 == n)) continue;
        const KvGePoint2d a = line.points[i], b = line.points[(i + 1) % n];
        const double chord = a.distanceTo(b), sweep = 4.0 * std::atan(bulge);
        if (!(chord > 0.0)) continue;
        const double r = chord / (2.0 * std::sin(std::fabs(sweep) / 2.0));
        // The centre lies left of the chord for a counter-clockwise arc (bulge > 0) of less than
        // a half turn; the signed distance from the chord's middle covers the other cases.
        const KvGeVector2d along = (b - a) / chord, left(-along.y, along.x);
        const double h = (chord / 2.0) * (1.0 - bulge * bulge) / (2.0 * bulge);
        const KvGePoint2d c = a + (b - a) / 2.0 + left * h;
        const int k = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / (2.0 * M_PI) * perTurn)));
        const double step = sweep / k, s = std::sin(std::fabs(step)), t = std::fabs(sweep);
        // (k - 2)/2 s q^2 + r s q - r^2 t / 2 = 0
        double q = r;
        if (k == 2) {
            q = r * t / (2.0 * s);
        } else {
            const double A = (k - 2) / 2.0 * s, B = r * s, C = -r * r * t / 2.0;
            q = (-B + std::sqrt(B * B - 4.0 * A * C)) / (2.0 * A);
        }
        const double a0 = std::atan2(a.y - c.y, a.x - c.x);
        for (int j = 1; j < k; ++j) {
            const double angle = a0 + step * j;
            polygon.points.push_back(planeToWorld(KvGePoint2d(c.x + q * std::cos(angle), c.y + q * std::sin(angle))));
            polygon.vertexData.Add(nullptr);
        }
    }
    return Korv::eOk;
}

// ---- members ---------------------------------------------------------------------------------

void JnDbVolumeRoomDataManagerImp::putOnSolidLayer(KvDbEntity* entity) {
    zqvol::putOnLayerOfKey(entity, L"GROSSROOMSOLID", true);
}

Korv::ErrorStatus JnDbVolumeRoomDataManagerImp::addMember(QelDbMassGroup* group, const Volumod::Body& worldBody,
                                                          const KvGePoint3d& location, const KvGeMatrix3d& frame,
                                                          short tag, int operation, const QelRmCString& description,
                                                          KvDbObjectId& id) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Korv::eNoDrawing;
    auto* element = new QelDbMassElem;
    element->setDatabaseDefaults(db);
    const KvGeMatrix3d ecs = placed(frame, location);
    Volumod::Body local = worldBody;
    zqvol::transformBody(local, ecs.inverse());
    Korv::ErrorStatus es = element->setBody(local);
    if (es == Korv::eOk) es = element->setEcs(ecs);
    if (es != Korv::eOk) {
        delete element;
        return es;
    }
    element->setDescription(static_cast<const wchar_t*>(description));
    KvDbBlockTableRecord* space = nullptr;
    if ((es = kvdbOpenObject(space, db->modelSpaceId(), KvDb::kForWrite)) != Korv::eOk) {
        delete element;
        return es;
    }
    es = space->appendKvDbEntity(id, element);
    space->close();
    if (es != Korv::eOk) {
        delete element;
        return es;
    }
    (void)zqvol::writeTag(element, tag);
    putOnSolidLayer(element);
    element->close();
    return group->addMember(id, operation);
}

Korv::ErrorStatus JnDbVolumeRoomDataManagerImp::anchorToGroup(QelDbMassGroup*& group, const KvDbObjectId& member) {
    const KvDbObjectId groupId = group->objectId();
    const KvGePoint3d groupAt = group->location();
    group->close();
    group = nullptr;
    QelDbMassElem* element = nullptr;
    if (kvdbOpenObject(element, member, KvDb::kForWrite) == Korv::eOk) {
        auto* anchor = new ZevaDbAnchorEnt(element->location() - groupAt);
        if (anchor->setReferenceId(groupId) == Korv::eOk && element->setAnchor(anchor) == Korv::eOk) anchor->close();
        else delete anchor;
        element->close();
    }
    return kvdbOpenObject(group, groupId, KvDb::kForWrite);
}

Korv::ErrorStatus JnDbVolumeRoomDataManagerImp::addMainVolumeFromPolyline(QelDbMassGroup*& group,
                                                                          KvDbPolyline* polyline,
                                                                          const KvGeMatrix3d& matrix) {
    if (polyline == nullptr) return Korv::eInvalidDrawing;
    VolumePolygon polygon;
    Korv::ErrorStatus es = polylineToPolygon(planeLineOf(polyline), polygon);
    Volumod::Body body;
    if (es == Korv::eOk) {
        try {
            body = polygon.extrude(KvGeVector3d(0, 0, 1));
        } catch (...) {
            es = Korv::eBadInput;
        }
    }
    KvDbExtents extents;
    if (es == Korv::eOk && (body.isNull() || kvdbGetGeomExtents(polyline, extents) != Korv::eOk)) es = Korv::eBadInput;
    polyline->close();
    if (es != Korv::eOk) return es;
    group->setDescription(L"Volume Room");

    const KvGePoint3d low = extents.minPoint(), high = extents.maxPoint();
    const KvGePoint3d own((low.x + high.x) / 2.0, (low.y + high.y) / 2.0, low.z);
    KvGePoint3d location = own;
    location.transformBy(matrix);
    mLastBaseElevation = location.z;
    // The body keeps its shape about its own bottom centre and stands at the location.
    zqvol::moveBody(body, location - own);

    (void)group->setLocation(location);
    group->setUpdate(false);
    KvDbObjectId member;
    if ((es = addMember(group, body, location, KvGeMatrix3d(), zqvol::kMainVolume, QelDbMassGroup::kAdd, QelRmCString(),
                        member)) != Korv::eOk)
        return es;
    return anchorToGroup(group, member);
}

Korv::ErrorStatus JnDbVolumeRoomDataManagerImp::addMainVolumeFromMassElement(QelDbMassGroup*& group,
                                                                             QelDbMassElem* element,
                                                                             const KvGeMatrix3d& matrix) {
    Volumod::Body body;
    Korv::ErrorStatus es = element->bodyLocal(body);
    if (es == Korv::eOk && !body.isNull()) {
        QzArray<Volumod::Body*> bodies;
        bodies.Add(&body);
        KvArray<int> indices;
        QzDbBodyUtils::updateDisplayedGeometry(element, bodies, indices, nullptr);
        zqvol::transformBody(body, element->getEcs());
        zqvol::transformBody(body, matrix);
    }
    element->close();
    if (es != Korv::eOk || body.isNull()) return es != Korv::eOk ? es : Korv::eBadInput;
    const KvGePoint3d location = zqvol::bottomCentre(body);
    mLastBaseElevation = location.z;
    (void)group->setLocation(location);
    group->setUpdate(false);
    KvDbObjectId member;
    if ((es = addMember(group, body, location, KvGeMatrix3d(), zqvol::kMainVolume, QelDbMassGroup::kAdd, QelRmCString(),
                        member)) != Korv::eOk)
        return es;
    return anchorToGroup(group, member);
}

Korv::ErrorStatus JnDbVolumeRoomDataManagerImp::addMainVolume(QelDbMassGroup*& group, KvDbEntity* object,
                                                              const KvGeMatrix3d& matrix) {
    if (object == nullptr) return Korv::eInvalidDrawing;
    if (object->isA() == KvDbPolyline::desc())
        return addMainVolumeFromPolyline(group, KvDbPolyline::cast(object), matrix);
    if (object->isA() == QelDbMassElem::desc())
        return addMainVolumeFromMassElement(group, QelDbMassElem::cast(object), matrix);
    const bool solid = object->isA() == KvDb3dSolid::desc();
    object->close();
    return solid ? Korv::eNotImplemented : Korv::eWrongClass;
}

void JnDbVolumeRoomDataManagerImp::addNewSubVolumes(QelDbMassGroup* group,
                                                    QzArray<JnDbVolumeRoomData::SubVolumeData>& entries) {
    using Sub = JnDbVolumeRoomData::SubVolumeData;
    const double z = group->location().z;
    for (char operation : {'+', '-'}) {
        for (INT_PTR k = 0; k < entries.GetSize(); ++k) {
            Sub& entry = entries[k];
            if (entry.state != Sub::kNew || entry.operation != operation || entry.profile == nullptr ||
                entry.profile->numRings() == 0 || !(entry.height > 0.0))
                continue;
            KvArray<KvGePoint3d> points;
            QzArray<Volumod::PolygonVertexData*> arcs;
            int count = 0;
            KvGePoint3d lastEnd;
            const QelGeRing& outline = *entry.profile->ringAt(0);
            QzDbGeometryUtils::ringToVertexData(outline, points, arcs, count, lastEnd,
                                                subVolumeChords(outline, entry.height));
            std::vector<Volumod::Point3d> at;
            for (int i = 0; i < points.length(); ++i) at.emplace_back(points[i].x, points[i].y, z);
            Volumod::Body body;
            try {
                body = Volumod::Body::extrusion(at.data(), arcs.GetData(), static_cast<int>(at.size()),
                                                Volumod::Vector3d(0, 0, entry.height));
            } catch (...) {
                body.init(true);
            }
            QzDbGeometryUtils::cleanUpVertexDataPtrArray(arcs);
            if (body.isNull()) continue;
            KvDbObjectId id;
            const int op = operation == '+' ? QelDbMassGroup::kAdd : QelDbMassGroup::kSubtract;
            if (addMember(group, body, zqvol::bottomCentre(body), group->getEcs(),
                          static_cast<short>(k + zqvol::kFirstSubVolume), op, entry.name, id) == Korv::eOk)
                entry.state = Sub::kUnchanged; // built: a second write must not build it again
        }
    }
}
