// The roof adapter's lines and slope measures: roof shape, elevation, slope angles,
// overhangs, ridge heights, and the lengths of eaves, gables, ridges, hips and valleys,
// read from the host roof's face sections and outline.
#include "ZevaQuantitiesDb/ZevaIfRoof.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

#include "QzAdapterMeasure.h"
#include "RoofSupport.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "kvge/KvGeLineSeg3d.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"

namespace {

constexpr double kDegPerRad = 180.0 / 3.14159265358979323846;

bool isHorizontal(const KvGeLineSeg3d& seg) { return std::fabs(seg.startPoint().z - seg.endPoint().z) <= 1e-6; }

// Whether two points stand over one another (within the current point tolerance).
bool samePlan(const KvGePoint3d& a, const KvGePoint3d& b) {
    return std::hypot(a.x - b.x, a.y - b.y) <= KvGeContext::gTol.equalPoint();
}

double totalLength(const QzArray<KvGeLineSeg3d>& segments) {
    double sum = 0.0;
    for (INT_PTR k = 0; k < segments.GetSize(); ++k) sum += segments[k].startPoint().distanceTo(segments[k].endPoint());
    return sum;
}

// Runs parallel to the plane and lies at the distance `extension` from it, or in it.
bool besidePlane(const KvGeLineSeg3d& seg, const KvGePlane& plane, double extension) {
    const double ds = plane.signedDistanceTo(seg.startPoint());
    const double de = plane.signedDistanceTo(seg.endPoint());
    if (std::fabs(ds - de) > 1e-6) return false;
    const double d = std::fabs(ds);
    return std::fabs(d - std::fabs(extension)) <= 1e-6 || d <= 2e-6;
}

bool besideAnyPlane(const KvGeLineSeg3d& seg, const QzArray<KvGePlane>& planes, double extension) {
    for (INT_PTR p = 0; p < planes.GetSize(); ++p)
        if (besidePlane(seg, planes[p], extension)) return true;
    return false;
}

// The eave-level segments of a section: its points at its base height, in pairs.
void appendPairs(const QelRoofSection& section, QzArray<KvGeLineSeg3d>& segments) {
    const std::vector<KvGePoint3d> p = section.pointsAtHeight(section.baseHeight(), 1e-6);
    for (size_t k = 0; k + 1 < p.size(); k += 2) segments.Add(KvGeLineSeg3d(p[k], p[k + 1]));
}

void appendEdgeLines(const QelRoofSection& section, QzArray<KvGeLineSeg3d>& segments) {
    std::vector<KvGePoint3d> starts, middles, ends;
    section.edgeLines(starts, middles, ends);
    for (size_t k = 0; k < starts.size() && k < ends.size(); ++k) segments.Add(KvGeLineSeg3d(starts[k], ends[k]));
}

// The overhang the roof's gable edges (or its other edges) share, 0 without such an edge:
// 335 when the outline cannot be had, 2 when two of them differ by more than 1e-6.
Korv::ErrorStatus commonOverhang(const QelDbRoof& roof, bool gables, double& overhang) {
    QelRoofOutline outline;
    if (roof.getOutline(outline) != Korv::eOk) return Korv::eDataMissing;
    bool found = false;
    for (int i = 0; i < outline.numEdges(); ++i) {
        const QelRoofOutlineEdge* edge = outline.edge(i);
        if (edge == nullptr || edge->isGable(1e-6) != gables) continue;
        if (!found) {
            overhang = edge->overhang;
            found = true;
        } else if (std::fabs(edge->overhang - overhang) > 1e-6) {
            return Korv::eNotApplicable;
        }
    }
    return Korv::eOk;
}

// Sets the host's default tolerance for one scope.
class GeTolScope {
public:
    GeTolScope(double point, double vector) : mOld(KvGeContext::gTol) { KvGeContext::gTol = KvGeTol(point, vector); }
    ~GeTolScope() { KvGeContext::gTol = mOld; }
    GeTolScope(const GeTolScope&) = delete;
    GeTolScope& operator=(const GeTolScope&) = delete;

private:
    KvGeTol mOld;
};

} // namespace

Korv::ErrorStatus ZevaIfRoof::getElevation(KvDbObject* object, double& elevation) {
    elevation = 0.0;
    if (object == nullptr) return Korv::eBadInput;
    if (const QelDbRoof* roof = QelDbRoof::cast(object)) {
        elevation = 1e20;
        for (int i = 0; i < roof->numRoofFaces(); ++i) {
            QelRoofFaceGeometry face;
            if (roof->getRoofFace(i, face) != Korv::eOk) continue;
            if (const QelRoofSection* under = face.section(0)) elevation = std::min(elevation, under->baseHeight());
        }
        return Korv::eOk;
    }
    if (const QelDbRoofSlab* slab = QelDbRoofSlab::cast(object)) {
        elevation = slab->elevationPoint().z;
        return Korv::eOk;
    }
    return Korv::eWrongClass;
}

Korv::ErrorStatus ZevaIfRoof::getAngles(KvDbObject* object, QzArray<double>& angles) {
    angles.RemoveAll();
    if (object == nullptr) return Korv::eBadInput;
    if (!object->isReadEnabled()) return Korv::eNeedsReadOpen;
    const QelDbRoof* roof = QelDbRoof::cast(object);
    if (roof == nullptr) return Korv::eWrongClass;
    for (int i = 0; i < roof->numRoofFaces(); ++i) {
        QelRoofFaceGeometry face;
        if (roof->getRoofFace(i, face) != Korv::eOk || !face.isValid()) continue;
        const QelRoofSection* under = face.section(0);
        if (under == nullptr) continue;
        const double degrees = under->slopeAngle() * kDegPerRad;
        bool known = false;
        for (INT_PTR k = 0; k < angles.GetSize() && !known; ++k) known = std::fabs(angles[k] - degrees) <= 1e-6;
        if (!known) angles.Add(degrees);
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfRoof::getAngle(KvDbObject* object, double& angle) {
    angle = 0.0;
    if (object == nullptr) return Korv::eBadInput;
    if (QelDbRoof::cast(object) != nullptr) {
        QzArray<double> angles;
        const Korv::ErrorStatus es = getAngles(object, angles);
        if (angles.GetSize() > 0) angle = angles[0];
        return es;
    }
    if (const QelDbRoofSlab* slab = QelDbRoofSlab::cast(object)) {
        angle = slab->slope() * kDegPerRad;
        if (std::fabs(angle - 45.0) <= 1e-5) angle = 45.0;
        return Korv::eOk;
    }
    return Korv::eWrongClass;
}

Korv::ErrorStatus ZevaIfRoof::getExtension(KvDbObject* object, double& extension) {
    extension = 0.0;
    if (const QelDbRoof* roof = QelDbRoof::cast(object)) return commonOverhang(*roof, false, extension);
    if (const QelDbRoofSlab* slab = QelDbRoofSlab::cast(object)) {
        extension = slab->edgeOverhang(0);
        return Korv::eOk;
    }
    return Korv::eWrongClass;
}

Korv::ErrorStatus ZevaIfRoof::getGableExtension(KvDbObject* object, double& extension) {
    extension = 0.0;
    const QelDbRoof* roof = QelDbRoof::cast(object);
    if (roof == nullptr) return Korv::eWrongClass;
    return commonOverhang(*roof, true, extension);
}

Korv::ErrorStatus ZevaIfRoof::getGablePlanes(const QelDbRoof* roof, QzArray<KvGePlane>& planes) {
    planes.RemoveAll();
    if (roof == nullptr) return Korv::eBadInput;
    QelRoofOutline outline;
    if (roof->getOutline(outline) != Korv::eOk) return Korv::eDataMissing;
    for (int i = 0; i < outline.numEdges(); ++i) {
        const QelRoofOutlineEdge* edge = outline.edge(i);
        if (edge == nullptr || !edge->isGable(1e-8)) continue;
        const double dx = edge->end.x - edge->start.x;
        const double dy = edge->end.y - edge->start.y;
        const double len = std::hypot(dx, dy);
        if (len <= 0.0) continue;
        planes.Add(KvGePlane(edge->start, KvGeVector3d(-dy / len, dx / len, 0.0)));
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfRoof::getShape(KvDbObject* object, short& shape) {
    if (object == nullptr) return Korv::eBadInput;
    const QelDbRoof* roof = QelDbRoof::cast(object);
    if (roof == nullptr) return Korv::eWrongClass;
    double extension = 0.0;
    if (getExtension(object, extension) != Korv::eOk) {
        shape = -1;
        return Korv::eOk;
    }
    if (roof->numRoofFaces() == 1) {
        QelRoofFaceGeometry face;
        const QelRoofSection* under = roof->getRoofFace(0, face) == Korv::eOk ? face.section(0) : nullptr;
        const QelRoofSection* top = under != nullptr ? face.section(1) : nullptr;
        if (top == nullptr) {
            shape = -1;
            return Korv::eDataMissing;
        }
        if (std::fabs(under->slopeAngle() - top->slopeAngle()) <= 1e-6)
            shape = std::fabs(under->slopeAngle() - 1e-6) <= 1e-6 ? 1 : 4;
        return Korv::eOk;
    }
    QelRoofOutline outline;
    if (roof->getOutline(outline) != Korv::eOk) {
        shape = -1;
        return Korv::eDataMissing;
    }
    bool kind1 = false, kind2 = false;
    for (int i = 0; i < outline.numEdges(); ++i) {
        const QelRoofOutlineEdge* edge = outline.edge(i);
        if (edge != nullptr && edge->isGable(1e-6)) {
            shape = 2;
            return Korv::eOk;
        }
    }
    for (int i = 0; i < outline.numEdges() && !(kind1 && kind2); ++i) {
        const QelRoofOutlineEdge* edge = outline.edge(i);
        if (edge == nullptr) continue;
        kind1 = kind1 || edge->kind == 1;
        kind2 = kind2 || edge->kind == 2;
    }
    shape = !kind1 ? 0 : (!kind2 ? 3 : -1);
    return Korv::eOk;
}

namespace {

// The corners of a plan polygon: points where it turns, repeated points and points on a
// straight run left out.
int roofPlanCorners(const std::vector<KvGePoint2d>& plan) {
    const size_t n = plan.size();
    int corners = 0;
    for (size_t k = 0; k < n; ++k) {
        const KvGePoint2d& p = plan[(k + n - 1) % n];
        const KvGePoint2d& q = plan[k];
        const KvGePoint2d& r = plan[(k + 1) % n];
        const double ax = q.x - p.x, ay = q.y - p.y, bx = r.x - q.x, by = r.y - q.y;
        const double a = std::hypot(ax, ay), b = std::hypot(bx, by);
        if (a <= 1e-9 || b <= 1e-9) continue;
        if (std::fabs(ax * by - ay * bx) > 1e-9 * a * b) ++corners;
    }
    return corners;
}

// Whether a corner of the plan polygon lies on the outline's segment from a to b.
bool roofPlanTouches(const std::vector<KvGePoint2d>& plan, const KvGePoint2d& a, const KvGePoint2d& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    if (length <= 1e-9) return false;
    for (const KvGePoint2d& p : plan) {
        const double along = ((p.x - a.x) * dx + (p.y - a.y) * dy) / length;
        const double off = std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / length;
        if (off <= 1e-6 && along >= -1e-6 && along <= length + 1e-6) return true;
    }
    return false;
}

} // namespace

bool ZevaIfRoof::hasHippedEnd(const QelDbRoof& roof) {
    QelRoofOutline outline;
    if (roof.getOutline(outline) != Korv::eOk) return false;
    const int n = outline.numEdges();
    if (n < 3) return false;
    for (int i = 0; i < roof.numRoofFaces(); ++i) {
        QelRoofFaceGeometry face;
        if (roof.getRoofFace(i, face) != Korv::eOk || !face.isValid()) continue;
        const int e = face.edgeIndex();
        const QelRoofOutlineEdge* edge = outline.edge(e);
        const QelRoofOutlineEdge* before = outline.edge((e + n - 1) % n);
        const QelRoofOutlineEdge* after = outline.edge((e + 1) % n);
        if (edge == nullptr || before == nullptr || after == nullptr) continue;
        if (edge->isGable(1e-6) || before->isGable(1e-6) || after->isGable(1e-6)) continue;
        // An end hipped up to the ridge is a triangle in plan; a face along the eave of a
        // wing reaches the ridge along a line. A hipped end flatter than the roof's sides may
        // run on to the gable at the far end instead of closing at the ridge.
        const std::vector<KvGePoint2d>& plan = face.planPolygon();
        if (roofPlanCorners(plan) == 3) return true;
        const std::vector<KvGePoint2d>& corners = outline.planPoints();
        if (static_cast<int>(corners.size()) != n) continue;
        for (int g = 0; g < n; ++g) {
            const QelRoofOutlineEdge* gable = outline.edge(g);
            if (gable != nullptr && gable->isGable(1e-6) &&
                roofPlanTouches(plan, corners[static_cast<size_t>(g)], corners[static_cast<size_t>((g + 1) % n)]))
                return true;
        }
    }
    return false;
}

Korv::ErrorStatus ZevaIfRoof::getEaves(const QelDbRoof* roof, short shape, const double& extension,
                                       QzArray<KvGeLineSeg3d>& segments) {
    segments.RemoveAll();
    if (roof == nullptr) return Korv::eBadInput;
    double elevation = 0.0;
    if (Korv::ErrorStatus es = getElevation(const_cast<QelDbRoof*>(roof), elevation); es != Korv::eOk) return es;
    for (int i = 0; i < roof->numRoofFaces(); ++i) {
        QelRoofFaceGeometry face;
        if (roof->getRoofFace(i, face) != Korv::eOk) continue;
        const QelRoofSection* under = face.section(0);
        const QelRoofSection* top = face.section(1);
        if (under == nullptr || top == nullptr || std::fabs(under->baseHeight() - elevation) > 1e-6) continue;
        const std::vector<KvGePoint3d> p = top->pointsAtHeight(top->baseHeight(), 1e-6);
        switch (shape) {
        case 1:
            for (size_t k = 0; k + 1 < p.size(); ++k) segments.Add(KvGeLineSeg3d(p[k], p[k + 1]));
            if (!p.empty()) segments.Add(KvGeLineSeg3d(p.front(), p.back()));
            break;
        case 2:
            appendPairs(*top, segments);
            appendEdgeLines(*top, segments);
            break;
        case 0:
        case 3: appendPairs(*top, segments); break;
        case 4: {
            std::vector<KvGePoint3d> loop = top->vertexLoop();
            for (KvGePoint3d& v : loop) v.z = 0.0;
            for (size_t k = 0; k + 1 < loop.size(); ++k) segments.Add(KvGeLineSeg3d(loop[k], loop[k + 1]));
            if (!loop.empty()) segments.Add(KvGeLineSeg3d(loop.front(), loop.back()));
            break;
        }
        default: break;
        }
    }
    if (shape != 2) return Korv::eOk;

    // Lines inside the plan outline are no eaves; nor are lines along a gable.
    QelRoofOutline outline;
    if (roof->getOutline(outline) == Korv::eOk && outline.planPoints().size() >= 3) {
        KvArray<KvGePoint2d> points;
        for (const KvGePoint2d& p : outline.planPoints()) points.append(p);
        const QelGeRing ring(points);
        auto inside = [&](const KvGePoint3d& p) {
            return ring.pointLocation(KvGePoint2d(p.x, p.y)) == QelGeRing::kInside;
        };
        for (INT_PTR k = segments.GetSize() - 1; k >= 0; --k) {
            const KvGePoint3d s = segments[k].startPoint(), e = segments[k].endPoint();
            const KvGePoint3d m((s.x + e.x) / 2, (s.y + e.y) / 2, (s.z + e.z) / 2);
            if (inside(s) || inside(e) || inside(m)) segments.RemoveAt(k);
        }
    }
    QzArray<KvGePlane> planes;
    (void)getGablePlanes(roof, planes); // a roof without gables has none
    for (INT_PTR k = segments.GetSize() - 1; k >= 0; --k)
        if (besideAnyPlane(segments[k], planes, extension)) segments.RemoveAt(k);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfRoof::getGableSegments(const QelDbRoof* roof, const double& extension,
                                               QzArray<KvGeLineSeg3d>& segments) {
    segments.RemoveAll();
    if (roof == nullptr) return Korv::eBadInput;
    double elevation = 0.0;
    if (Korv::ErrorStatus es = getElevation(const_cast<QelDbRoof*>(roof), elevation); es != Korv::eOk) return es;
    QzArray<KvGePlane> planes;
    (void)getGablePlanes(roof, planes); // a roof without gables has none
    if (planes.GetSize() == 0) return Korv::eOk;
    QzArray<KvGeLineSeg3d> found;
    for (int i = 0; i < roof->numRoofFaces(); ++i) {
        QelRoofFaceGeometry face;
        if (roof->getRoofFace(i, face) != Korv::eOk) continue;
        const QelRoofSection* under = face.section(0);
        const QelRoofSection* top = face.section(1);
        if (under == nullptr || top == nullptr || std::fabs(under->baseHeight() - elevation) > 1e-6) continue;
        appendPairs(*top, found);
        appendEdgeLines(*top, found);
    }
    for (INT_PTR k = 0; k < found.GetSize(); ++k)
        if (besideAnyPlane(found[k], planes, extension) && !isHorizontal(found[k])) segments.Add(found[k]);
    return Korv::eOk;
}

namespace {

// What the eave and gable lengths start from: the current roof, its shape and its eave
// extension. False, with the status to answer, without a current roof, for an undetermined
// shape (status 0, nothing measured) or a failing shape or extension.
bool lineStart(ZevaIfRoof& adapter, KvRxObject* current, QelDbRoof*& roof, short& shape, double& extension,
               Korv::ErrorStatus& es) {
    roof = QelDbRoof::cast(current);
    es = current == nullptr ? Korv::eDataMissing : Korv::eWrongClass;
    if (roof == nullptr) return false;
    shape = -1;
    if ((es = adapter.getShape(roof, shape)) != Korv::eOk || shape == -1) return false;
    return (es = adapter.getExtension(roof, extension)) == Korv::eOk;
}

} // namespace

Korv::ErrorStatus ZevaIfRoof::getEaveLength(double& length) {
    length = 0.0;
    QelDbRoof* roof = nullptr;
    short shape = -1;
    double extension = 0.0;
    Korv::ErrorStatus es = Korv::eOk;
    if (!lineStart(*this, mObject, roof, shape, extension, es)) return es;
    QzArray<KvGeLineSeg3d> eaves;
    if ((es = getEaves(roof, shape, extension, eaves)) != Korv::eOk) return es;
    length = totalLength(eaves);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfRoof::getGableLength(double& length) {
    length = 0.0;
    QelDbRoof* roof = nullptr;
    short shape = -1;
    double extension = 0.0; // the eave extension: gables lie that far out from the gable planes
    Korv::ErrorStatus es = Korv::eOk;
    if (!lineStart(*this, mObject, roof, shape, extension, es)) return es;
    if (shape != 2 && shape != 3) return Korv::eNotApplicable;
    QzArray<KvGeLineSeg3d> gables;
    if ((es = getGableSegments(roof, extension, gables)) != Korv::eOk) return es;
    length = totalLength(gables);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfRoof::getRidges(const QelDbRoof* roof, QzArray<KvGeLineSeg3d>& ridges) {
    QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    ridges.RemoveAll();
    if (roof == nullptr) return Korv::eBadInput;
    QzArray<KvGePlane> planes;
    (void)getGablePlanes(roof, planes); // a roof without gables has none
    if (roof->numRoofFaces() == 1) return Korv::eOk;
    const double tol = KvGeContext::gTol.equalPoint();
    for (int i = 0; i < roof->numRoofFaces(); ++i) {
        QelRoofFaceGeometry face;
        if (roof->getRoofFace(i, face) != Korv::eOk || face.section(1) == nullptr) continue;
        std::vector<KvGePoint3d> starts, middles, ends;
        face.section(1)->edgeLines(starts, middles, ends);
        for (size_t k = 0; k < starts.size() && k < ends.size(); ++k) {
            const KvGePoint3d& a = starts[k];
            const KvGePoint3d& b = ends[k];
            // The line two faces meet on: the same in plan (faces of different pitches, each one
            // thickness across its slope, have their tops at different heights over it).
            bool known = false;
            for (INT_PTR r = 0; r < ridges.GetSize() && !known; ++r) {
                const KvGePoint3d s = ridges[r].startPoint(), e = ridges[r].endPoint();
                known = (samePlan(s, a) && samePlan(e, b)) || (samePlan(s, b) && samePlan(e, a));
            }
            if (known) continue;
            bool inGable = false;
            for (INT_PTR p = 0; p < planes.GetSize() && !inGable; ++p)
                inGable = planes[p].distanceTo(a) <= tol && planes[p].distanceTo(b) <= tol;
            if (!inGable) ridges.Add(KvGeLineSeg3d(a, b));
        }
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfRoof::getFirstRidges(const bool& filter, QzArray<KvGeLineSeg3d>& ridges,
                                             QzArray<KvGeLineSeg3d>& firstRidges) {
    GeTolScope tolerance(1e-6, 1e-6);
    const QzArray<KvGeLineSeg3d> all(ridges);
    // Whether another ridge meets the point and rises above the height.
    auto risingAt = [&](const KvGePoint3d& p, double height, INT_PTR self) {
        for (INT_PTR r = 0; r < all.GetSize(); ++r) {
            if (r == self) continue;
            const KvGePoint3d s = all[r].startPoint(), e = all[r].endPoint();
            if ((s.isEqualTo(p) && e.z > height) || (e.isEqualTo(p) && s.z > height)) return true;
        }
        return false;
    };
    INT_PTR original = 0;
    for (INT_PTR k = 0; k < ridges.GetSize(); ++original) {
        const KvGeLineSeg3d ridge = ridges[k];
        if (!isHorizontal(ridge)) {
            ++k;
            continue;
        }
        ridges.RemoveAt(k);
        const double h = ridge.startPoint().z;
        if (!filter || !risingAt(ridge.startPoint(), h, original) || !risingAt(ridge.endPoint(), h, original))
            firstRidges.Add(ridge);
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfRoof::getNonConvexPnts(const QelDbRoof* roof, KvArray<KvGePoint2d>& points) {
    points.removeAll();
    if (roof == nullptr) return Korv::eBadInput;
    if (!roof->isReadEnabled()) return Korv::eNeedsReadOpen;
    QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    QelRoofOutline outline;
    if (roof->getOutline(outline) != Korv::eOk) return Korv::eDataMissing;
    std::vector<KvGePoint2d> plan = outline.planPoints();
    // The outline grown by 0.1: larger than the outline when it runs counter-clockwise.
    // (The host's profile offset moves a counter-clockwise ring inwards for a positive distance.)
    const std::unique_ptr<QelGeProfile> grown(outline.profile().offset(-0.1, KvGeTol(1e-6, 1e-6)));
    if (grown == nullptr) return Korv::eOk;
    const bool winding = grown->area() > outline.area();
    if (plan.size() >= 2 && plan.front().isEqualTo(plan.back())) plan.pop_back();
    const size_t n = plan.size();
    for (size_t i = 0; i < n; ++i) {
        const KvGePoint2d& prev = plan[(i + n - 1) % n];
        const KvGePoint2d& next = plan[(i + 1) % n];
        if (QzDbGeometryUtils::isUp(prev, plan[i], next) != winding) points.append(plan[i]);
    }
    return Korv::eOk;
}

namespace {

// How the two roof faces whose tops meet along the segment fold there: +1 inwards (a valley:
// beside the line each face lies above the other's plane carried on), -1 outwards (a hip or
// ridge: below it), 0 when the faces do not tell (not two faces on the line, or one plane).
// A top's loop runs counter-clockwise seen from above, so its face lies left of each edge as
// the loop runs it.
int foldAlong(const QelDbRoof& roof, const KvGeLineSeg3d& seg) {
    const KvGePoint3d a = seg.startPoint(), b = seg.endPoint();
    const double px = -(b.y - a.y), py = b.x - a.x; // left of a -> b in plan
    double slope[2] = {0.0, 0.0};                   // each face's rise across the line, on its own side
    int found = 0;
    for (int i = 0; i < roof.numRoofFaces() && found <= 2; ++i) {
        QelRoofFaceGeometry face;
        if (roof.getRoofFace(i, face) != Korv::eOk || face.section(1) == nullptr) continue;
        const QelRoofSection& top = *face.section(1);
        const std::vector<KvGePoint3d>& loop = top.vertexLoop();
        for (size_t k = 0; k < loop.size(); ++k) {
            const KvGePoint3d& p = loop[k];
            const KvGePoint3d& q = loop[(k + 1) % loop.size()];
            const bool along = samePlan(p, a) && samePlan(q, b);
            if (!along && !(samePlan(p, b) && samePlan(q, a))) continue;
            const KvGeVector3d n = top.normal();
            if (std::fabs(n.z) < 1e-12) return 0;
            if (found < 2) {
                const double side = along ? 1.0 : -1.0;
                // The plane's height grows by -(n.x, n.y) / n.z per unit in plan.
                slope[found] = side * (-(n.x * px + n.y * py) / n.z);
            }
            ++found;
            break;
        }
    }
    if (found != 2) return 0;
    // Face 0 against face 1's plane, beside the line on face 0's side: the first slope is
    // face 0's rise there, face 1's plane carried over falls by the second (its side is the other).
    const double lift = slope[0] + slope[1];
    const double scale = std::sqrt(px * px + py * py);
    if (scale <= 0.0 || std::fabs(lift) <= 1e-9 * scale) return 0;
    return lift > 0.0 ? 1 : -1;
}

} // namespace

Korv::ErrorStatus ZevaIfRoof::getValleyRidgesFromPnts(const KvArray<KvGePoint2d>& points,
                                                      QzArray<KvGeLineSeg3d>& ridges, QzArray<KvGeLineSeg3d>& valleys,
                                                      bool keep) {
    QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    if (!keep) valleys.RemoveAll();
    for (int i = 0; i < points.length(); ++i) {
        const KvGeLine3d vertical(KvGePoint3d(points[i].x, points[i].y, 0.0), KvGeVector3d(0, 0, 1));
        for (INT_PTR r = 0; r < ridges.GetSize(); ++r) {
            KvGePoint3d hit;
            if (!vertical.intersectWith(ridges[r], hit)) continue;
            valleys.Add(ridges[r]);
            ridges.RemoveAt(r);
            break;
        }
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfRoof::getValleyRidges(const QelDbRoof* roof, const bool& filter, QzArray<KvGeLineSeg3d>& ridges,
                                              QzArray<KvGeLineSeg3d>& valleys) {
    valleys.RemoveAll();
    KvArray<KvGePoint2d> corners;
    if (Korv::ErrorStatus es = getNonConvexPnts(roof, corners); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = getValleyRidgesFromPnts(corners, ridges, valleys, false); es != Korv::eOk) return es;
    if (!filter || valleys.GetSize() == 0) return Korv::eOk;
    // A valley that ends below the ridge goes on in the line above its upper end, but only
    // where the faces on that line fold inwards (a valley too). Where they fold outwards (on an
    // L whose wings differ in width, the short hip from the narrow wing's ridge up to the wide
    // one's) the line is a hip and stays one. Where the faces do not tell, the line above is
    // taken as before, and not followed further; a valley the faces confirm goes on in its turn.
    const KvGeMatrix3d ecs = roof->getEcs();
    double ridgeHeight = 0.0;
    (void)getRidge(roof, ridgeHeight); // no ridge: 0, a flat roof
    QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    std::vector<bool> follow(static_cast<size_t>(valleys.GetSize()), true);
    for (INT_PTR k = 0; k < valleys.GetSize(); ++k) {
        if (!follow[static_cast<size_t>(k)]) continue;
        const KvGePoint3d s = valleys[k].startPoint(), e = valleys[k].endPoint();
        const KvGePoint3d upper = e.z > s.z ? e : s;
        if (std::fabs((ecs * upper).z - ridgeHeight) <= 1e-6) continue;
        const KvGeLine3d vertical(KvGePoint3d(upper.x, upper.y, 0.0), KvGeVector3d(0, 0, 1));
        for (INT_PTR r = 0; r < ridges.GetSize(); ++r) {
            KvGePoint3d hit;
            if (!vertical.intersectWith(ridges[r], hit)) continue;
            const int fold = foldAlong(*roof, ridges[r]);
            if (fold < 0) continue;
            valleys.Add(ridges[r]);
            follow.push_back(fold > 0);
            ridges.RemoveAt(r);
            break;
        }
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfRoof::getRidgesLength(double& valleys, double& firstRidges, double& hips) {
    QelDbRoof* roof = QelDbRoof::cast(mObject);
    if (roof == nullptr) return Korv::eWrongClass;
    short shape = -1;
    if (Korv::ErrorStatus es = getShape(roof, shape); es != Korv::eOk) return es;
    if (shape == -1) return Korv::eOk;
    const bool filter = shape == 0;
    QzArray<KvGeLineSeg3d> ridges, first, valley;
    if (Korv::ErrorStatus es = getRidges(roof, ridges); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = getFirstRidges(filter, ridges, first); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = getValleyRidges(roof, filter, ridges, valley); es != Korv::eOk) return es;
    valleys += totalLength(valley);
    firstRidges += totalLength(first);
    hips += totalLength(ridges);
    return Korv::eOk;
}

double ZevaIfRoof::computeMaxRidge(const Volumod::Body& body) {
    if (body.isNull()) return 0.0;
    double top = -DBL_MAX;
    for (const Volumod::Face* face = body.faceList(); face != nullptr; face = face->next()) {
        const Volumod::Edge* first = face->edgeLoop();
        for (const Volumod::Edge* edge = first; edge != nullptr;) {
            top = std::max(top, edge->point().z);
            edge = edge->next();
            if (edge == first) break;
        }
    }
    return top;
}

Korv::ErrorStatus ZevaIfRoof::getRidge(const QelDbRoof* roof, double& height) {
    height = 0.0;
    if (roof == nullptr) return Korv::eBadInput;
    if (!roof->isReadEnabled()) return Korv::eNeedsReadOpen;
    QzArray<Volumod::Body*> bodies;
    KvArray<int> numbers;
    getComponentsModel(roof, bodies, numbers, false, false);
    // The highest vertex of a union is the highest vertex of its parts (a union adds no point
    // above them), so the parts are measured without uniting them.
    bool any = false;
    double top = 0.0;
    for (INT_PTR k = 0; k < bodies.GetSize(); ++k) {
        if (qzadapters::present(bodies[k])) {
            top = any ? std::max(top, computeMaxRidge(*bodies[k])) : computeMaxRidge(*bodies[k]);
            any = true;
        }
        delete bodies[k];
    }
    height = roof->location().z + top;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfRoof::getRidgeHeight(KvDbObject* object, double& height) {
    height = 0.0;
    if (object == nullptr) return Korv::eBadInput;
    QelDbRoofSlab* slab = QelDbRoofSlab::cast(object);
    if (slab == nullptr) return Korv::eWrongClass;
    height = slab->elevationPoint().z;
    KvArray<Volumod::Body*> bodies;
    (void)getIfComponentBodies(slab, false, true, false, false, bodies); // none: no lines
    if (slab->numBodyModifiers() > 0) {
        KvArray<Volumod::Body*> modified;
        (void)getIfComponentBodies(slab, false, true, true, false, modified); // none: no lines
        bodies.append(modified);
    }
    const Volumod::Transf3d ecs(slab->getEcs());
    bool any = false;
    for (int k = 0; k < bodies.length(); ++k) {
        if (!qzadapters::present(bodies[k])) continue;
        bodies[k]->transform(ecs);
        height = std::max(height, bodies[k]->interval().upper().z);
        any = true;
    }
    qzadapters::freeBodies(bodies);
    if (!any) height = slab->location().z;
    return Korv::eOk;
}
