// The roof slab's edge lists and rotation, as the objects placed on a roof
// slab (dormers) ask for them.
#include <algorithm>
#include <cmath>
#include <memory>

#include "qelarch/QelDbSlab.h"

#include "QelArchInternal.h"
#include "qelarch/QelArchGeometry.h"
#include "qelprofile/QelGeRing.h"

namespace {
// The ring of an edge list, counter-clockwise; false for another list or no outline.
bool edgeRing(const QelDbRoofSlab* slab, int list, QelGeRing& ring) {
    if ((list != 1 && list != 2) || slab->outline().isEmpty()) return false;
    ring = *slab->outline().ringAt(0);
    ring.setOrientation(true);
    if (list == 1) return true;
    KvArray<double> distances;
    bool any = false;
    double widest = 0.0;
    for (int i = 0; i < ring.numSegments(); ++i) {
        const double overhang = slab->edgeOverhang(i);
        distances.append(-overhang); // a positive distance moves inwards
        any = any || overhang != 0.0;
        widest = std::max(widest, std::fabs(overhang));
    }
    if (!any) return true;
    KvArray<QelGeRing*> out;
    if (ring.offset(distances, out) && out.length() > 0) {
        // Edge i of the eaves stays the eave of outline edge i: start at the corner
        // that came from the outline's first corner.
        const KvGePoint2d first = ring.startPoint();
        ring = *out[0];
        // A corner moves by less than twice the widest overhang (corners at right angles and wider).
        (void)ring.restartAt(first, KvGeTol(4.0 * widest + 1e-9, 1e-9)); // else the order stays
    }
    for (int i = 0; i < out.length(); ++i) delete out[i];
    return true;
}
} // namespace

int QelDbRoofSlab::numEdges(int list) const {
    assertReadEnabled();
    QelGeRing ring;
    return edgeRing(this, list, ring) ? ring.numSegments() : 0;
}

Korv::ErrorStatus QelDbRoofSlab::getEdgePoints(int list, int index, int selector, KvGePoint3d& start,
                                               KvGePoint3d& end) const {
    assertReadEnabled();
    if (selector != 1 && selector != 2) return Korv::eBadInput;
    QelGeRing ring;
    if (list != 1 && list != 2) return Korv::eBadInput;
    if (!edgeRing(this, list, ring) || index < 0 || index >= ring.numSegments()) return Korv::eInvalidIndex;
    const double z = selector == 1 ? 0.0 : overallThickness(thickness());
    const QelGeSegment2d* seg = ring.segmentAt(index);
    start = KvGePoint3d(seg->startPoint().x, seg->startPoint().y, z);
    end = KvGePoint3d(seg->endPoint().x, seg->endPoint().y, z);
    return Korv::eOk;
}

double QelDbRoofSlab::rotation() const {
    KvGeVector3d x, y, z;
    getAxes(x, y, z);
    if (std::hypot(x.x, x.y) < 1e-12) return 0.0;
    return std::atan2(x.y, x.x);
}

// ---- outline from points, edge cuts, holes ----------------------------------------------

namespace {
// The Newell normal of a point ring (its length twice the ring's area).
KvGeVector3d ringNormal(const KvArray<KvGePoint3d>& points) {
    KvGeVector3d n(0, 0, 0);
    const int count = points.length();
    for (int i = 0; i < count; ++i) {
        const KvGePoint3d& a = points[i];
        const KvGePoint3d& b = points[(i + 1) % count];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

// The points without a last one that repeats the first.
KvArray<KvGePoint3d> openRing(const KvArray<KvGePoint3d>& points) {
    KvArray<KvGePoint3d> out = points;
    if (out.length() > 1 && out[0].isEqualTo(out[out.length() - 1])) out.removeLast();
    return out;
}

// The points in the plane coordinates of `toLocal`, as a ring.
QelGeRing localRing(const KvArray<KvGePoint3d>& points, const KvGeMatrix3d& toLocal) {
    KvArray<KvGePoint2d> plan;
    for (int i = 0; i < points.length(); ++i) {
        const KvGePoint3d p = toLocal * points[i];
        plan.append(KvGePoint2d(p.x, p.y));
    }
    return QelGeRing(plan);
}
} // namespace

Korv::ErrorStatus QelDbRoofSlab::setOutline(const KvArray<KvGePoint3d>& points, const KvGeVector3d& direction,
                                            bool toPlane) {
    const KvArray<KvGePoint3d> ring = openRing(points);
    const int n = ring.length();
    if (n < 3) return Korv::eBadInput;
    for (int i = 0; i < n; ++i) {
        const KvGePoint3d& a = ring[i];
        const KvGePoint3d& b = ring[(i + 1) % n];
        for (int j = i + 1; j < n; ++j) {
            const KvGePoint3d& c = ring[j];
            const KvGePoint3d& d = ring[(j + 1) % n];
            if ((a.isEqualTo(c) && b.isEqualTo(d)) || (a.isEqualTo(d) && b.isEqualTo(c))) return Korv::eInvalidFormat;
        }
    }
    KvGeVector3d normal = ringNormal(ring);
    if (!(normal.length() > 1e-12) || !std::isfinite(normal.length())) return Korv::eBadInput;
    normal.normalize();
    if (normal.dotProduct(direction) < 0.0) normal = -normal;
    KvGeMatrix3d ecs = getEcs();
    if (toPlane) {
        const KvGePlane plane(ring[0], normal);
        const KvGePoint3d origin = plane.closestPointTo(location());
        KvGeVector3d xAxis = KvGeVector3d(0, 0, 1).crossProduct(normal);
        if (xAxis.length() < 1e-9) xAxis = KvGeVector3d(1, 0, 0);
        xAxis.normalize();
        const KvGeVector3d yAxis = normal.crossProduct(xAxis);
        ecs.setCoordSystem(origin, xAxis, yAxis, normal);
    }
    QelGeRing outer = localRing(ring, ecs.inverse());
    if (!outer.isValid()) return Korv::eBadInput;
    outer.setOrientation(true);
    QelGeProfile profile;
    if (profile.appendRing(outer) != Korv::eOk) return Korv::eBadInput;
    assertWriteEnabled();
    if (toPlane)
        if (Korv::ErrorStatus es = setEcs(ecs); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = setOutline(profile); es != Korv::eOk) return es;
    mEdgeCuts.assign(static_cast<size_t>(outer.numSegments()), QelRoofSlabEdgeCut());
    return Korv::eOk;
}

Korv::ErrorStatus QelDbRoofSlab::getEdgeCut(int index, QelRoofSlabEdgeCut& cut) const {
    assertReadEnabled();
    if (index < 0 || index >= static_cast<int>(mEdgeCuts.size())) return Korv::eInvalidIndex;
    cut = mEdgeCuts[static_cast<size_t>(index)];
    return Korv::eOk;
}

Korv::ErrorStatus QelDbRoofSlab::setEdgeCutSettings(int index, bool cutTop, bool cutBottom) {
    if (index < 0 || index >= static_cast<int>(mEdgeCuts.size())) return Korv::eInvalidIndex;
    assertWriteEnabled();
    mEdgeCuts[static_cast<size_t>(index)].cutTop = cutTop;
    mEdgeCuts[static_cast<size_t>(index)].cutBottom = cutBottom;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbRoofSlab::setEdgeAngle(int index, double angle) {
    if (index < 0 || index >= static_cast<int>(mEdgeCuts.size())) return Korv::eInvalidIndex;
    constexpr double kLimit = 89.0 * 3.14159265358979323846 / 180.0;
    if (!std::isfinite(angle) || std::fabs(angle) >= kLimit) return Korv::eBadInput;
    assertWriteEnabled();
    mEdgeCuts[static_cast<size_t>(index)].angle = angle;
    return Korv::eOk;
}

void QelDbRoofSlab::updateEdges() {
    const int n = mOutline.isEmpty() ? 0 : mOutline.ringAt(0)->numSegments();
    if (static_cast<int>(mEdgeCuts.size()) == n) return;
    assertWriteEnabled();
    mEdgeCuts.resize(static_cast<size_t>(n));
}

Korv::ErrorStatus QelDbRoofSlab::recompute() {
    updateEdges();
    Volumod::Body body;
    return bodyLocal(body);
}

bool QelDbRoofSlab::addHole(const KvArray<KvGePoint3d>& points, const KvGeVector3d& normal, const KvGeTol& tol) {
    const KvArray<KvGePoint3d> ring = openRing(points);
    if (ring.length() < 3 || mOutline.isEmpty() || !(normal.length() > 0.0)) return false;
    const KvGeVector3d own = plane().normal();
    const KvGeVector3d given = normal.normal();
    if (!given.isEqualTo(own, tol) && !given.isEqualTo(-own, tol)) return false;
    QelGeRing hole = localRing(ring, getEcs().inverse());
    if (!hole.isValid(tol) || !hole.isInside(*mOutline.ringAt(0), tol)) return false;
    hole.setOrientation(false);
    QelGeProfile profile = mOutline;
    if (profile.appendRing(hole) != Korv::eOk) return false;
    return setOutline(profile) == Korv::eOk;
}

namespace qelarch {
// The body of a roof slab whose side faces lean, from z0 to z1 over its underside: the outer
// ring's prism with each side face turned about its bottom edge, minus the upright prisms of
// the holes.
Korv::ErrorStatus leaningSlabBody(const QelGeProfile& outline, double z0, double z1,
                                  const std::vector<QelRoofSlabEdgeCut>& cuts, Volumod::Body& body,
                                  const KvDbDatabase* db) {
    QelGeRing outer = *outline.ringAt(0);
    const int segments = outer.numSegments();
    if (segments < 2 || static_cast<int>(cuts.size()) != segments || !(z1 > z0)) return Korv::eBadInput;
    const double thickness = z1 - z0;
    // An arc is faceted as the upright bodies' arcs are, each chord leaning by its arc's angle.
    const int chords = arcChordsPerTurn(outline, db);
    std::vector<KvGePoint2d> edge;
    std::vector<double> lean;
    for (int i = 0; i < segments; ++i) {
        const QelGeSegment2d* s = outer.segmentAt(i);
        const size_t before = edge.size();
        sampleSegment(s->startPoint(), s->endPoint(), s->bulge(), chords, edge);
        lean.resize(edge.size(), cuts[static_cast<size_t>(i)].angle);
        if (edge.size() == before) return Korv::eBadInput;
    }
    const int n = static_cast<int>(edge.size());
    if (n < 3) return Korv::eBadInput;
    // The ring's corners at a height: each edge's line moved in (to the left of a
    // counter-clockwise ring) by height · tan(angle), the corners where neighbours meet.
    auto cornersAt = [&](double h, std::vector<KvGePoint2d>& corners) {
        auto shifted = [&](int i, KvGePoint2d& a, KvGeVector2d& d) {
            const KvGePoint2d& p = edge[static_cast<size_t>(i)];
            const KvGePoint2d& q = edge[static_cast<size_t>((i + 1) % n)];
            d = q - p;
            const double len = d.length();
            if (len <= 0.0) return false;
            d = d / len;
            const KvGeVector2d out(d.y, -d.x);
            a = p - out * (h * std::tan(lean[static_cast<size_t>(i)]));
            return true;
        };
        corners.assign(static_cast<size_t>(n), KvGePoint2d());
        for (int i = 0; i < n; ++i) {
            const int prev = (i + n - 1) % n;
            KvGePoint2d a, b;
            KvGeVector2d da, db2;
            if (!shifted(prev, a, da) || !shifted(i, b, db2)) return false;
            const double cross = da.x * db2.y - da.y * db2.x;
            if (std::fabs(cross) < 1e-9) {
                corners[static_cast<size_t>(i)] = b; // straight on: the shifted start of the edge
            } else {
                const KvGeVector2d ab = b - a;
                const double s = (ab.x * db2.y - ab.y * db2.x) / cross;
                corners[static_cast<size_t>(i)] = a + da * s;
            }
        }
        return true;
    };
    std::vector<KvGePoint2d> bottom, top;
    if (!cornersAt(z0, bottom) || !cornersAt(z1, top)) return Korv::eBadInput;
    Volumod::Body result;
    std::vector<Volumod::Point3d> face(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        face[static_cast<size_t>(i)] =
            Volumod::Point3d(bottom[static_cast<size_t>(n - 1 - i)].x, bottom[static_cast<size_t>(n - 1 - i)].y, z0);
    new Volumod::Face(face.data(), n, 0, false, &result);
    for (int i = 0; i < n; ++i)
        face[static_cast<size_t>(i)] =
            Volumod::Point3d(top[static_cast<size_t>(i)].x, top[static_cast<size_t>(i)].y, z1);
    new Volumod::Face(face.data(), n, 0, false, &result);
    for (int i = 0; i < n; ++i) {
        const size_t a = static_cast<size_t>(i), b = static_cast<size_t>((i + 1) % n);
        const Volumod::Point3d side[4] = {
            Volumod::Point3d(bottom[a].x, bottom[a].y, z0), Volumod::Point3d(bottom[b].x, bottom[b].y, z0),
            Volumod::Point3d(top[b].x, top[b].y, z1), Volumod::Point3d(top[a].x, top[a].y, z1)};
        new Volumod::Face(side, 4, 0, false, &result);
    }
    result.stitchFaces();
    if (!result.isValid(-1) || !(result.volume() > 0.0)) return Korv::eModelerFailed;
    if (outline.numRings() > 1) {
        QelGeProfile holes;
        for (int i = 1; i < outline.numRings(); ++i) {
            QelGeRing hole = *outline.ringAt(i);
            hole.setOrientation(true);
            holes.takeRing(hole);
        }
        Volumod::Body cut;
        if (extrudeProfile(holes, thickness, cut, db) != Korv::eOk) return Korv::eModelerFailed;
        cut.translate(Volumod::Vector3d(0, 0, z0));
        try {
            result -= cut;
        } catch (...) {
            return Korv::eModelerFailed;
        }
    }
    body = std::move(result);
    return Korv::eOk;
}
} // namespace qelarch

Korv::ErrorStatus QelDbRoofSlab::getRoofBody(Volumod::Body& body, bool interference, bool applyModifiers,
                                             bool cutHoles) const {
    body.init(true);
    if (mOutline.isEmpty()) return Korv::eOk;
    const QelGeProfile shape = cutHoles ? mOutline : QelSlabParts::outerRings(mOutline);
    const bool leaning =
        std::any_of(mEdgeCuts.begin(), mEdgeCuts.end(), [](const QelRoofSlabEdgeCut& cut) { return cut.angle != 0.0; });
    const Korv::ErrorStatus es = leaning ? qelarch::leaningSlabBody(shape, 0.0, mThickness, mEdgeCuts, body, database())
                                         : qelarch::extrudeProfile(shape, mThickness, body, database());
    if (es != Korv::eOk) {
        body.init(true);
        return es;
    }
    const Korv::ErrorStatus finished = mParts.finishBody(this, body, interference, applyModifiers);
    if (finished != Korv::eOk) body.init(true);
    return finished;
}

void QelDbRoofSlab::getOutlinePolylineRings(std::vector<QelGePolyline2d>& rings) const {
    rings.clear();
    for (int i = 0; i < mOutline.numRings(); ++i)
        if (const QelGeRing* ring = mOutline.ringAt(i)) rings.emplace_back(*ring);
}
