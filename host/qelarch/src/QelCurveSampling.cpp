// Points along drawing curves at a resolution and the curves' planes.
#include "qelarch/QelCurveSampling.h"

#include <cmath>

#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvge/KvGeCircArc2d.h"
#include "kvge/KvGePlane.h"

namespace {

void samplePolyline(const KvDbPolyline& polyline, int resolution, KvArray<KvGePoint3d>& points) {
    const unsigned int n = polyline.numVerts();
    if (n == 0) return;
    const double z = polyline.elevation();
    auto lift = [z](const KvGePoint2d& p) { return KvGePoint3d(p.x, p.y, z); };
    KvGePoint2d first;
    polyline.getPointOrKeep(0u, first);
    points.append(lift(first));
    const unsigned int segments = polyline.isClosed() ? n : n - 1;
    for (unsigned int i = 0; i < segments; ++i) {
        KvGeCircArc2d arc;
        if (polyline.segType(i) == KvDbPolyline::kArc && polyline.getArcSegAt(i, arc) == Korv::eOk) {
            KvArray<KvGePoint2d> chords;
            arc.getSamplePoints(resolution + 1, chords);
            for (int k = 1; k < chords.length(); ++k) points.append(lift(chords[k]));
            continue;
        }
        KvGePoint2d end;
        polyline.getPointOrKeep((i + 1) % n, end);
        points.append(lift(end));
    }
}

// `resolution` equal chords of the circle round the centre from the start angle through
// the sweep (counter-clockwise), at the centre's height.
void sampleCircular(const KvGePoint3d& c, double r, double start, double sweep, int resolution,
                    KvArray<KvGePoint3d>& points) {
    for (int k = 0; k <= resolution; ++k) {
        const double a = start + sweep * k / resolution;
        points.append(KvGePoint3d(c.x + r * std::cos(a), c.y + r * std::sin(a), c.z));
    }
}

bool upright(const KvGeVector3d& n) { return n.isCodirectionalTo(KvGeVector3d::kZAxis); }

} // namespace

namespace qelarch {

Korv::ErrorStatus sampleCurve(const KvDbCurve* curve, int resolution, KvArray<KvGePoint3d>& points) {
    points.removeAll();
    if (curve == nullptr || resolution < 1) return Korv::eBadInput;
    if (const KvDbLine* line = KvDbLine::cast(curve)) {
        points.append(line->startPoint());
        points.append(line->endPoint());
    } else if (const KvDbPolyline* polyline = KvDbPolyline::cast(curve)) {
        samplePolyline(*polyline, resolution, points);
    } else if (const KvDbSpline* spline = KvDbSpline::cast(curve)) {
        spline->samplePoints(points, resolution);
    } else if (const KvDbArc* arc = KvDbArc::cast(curve); arc != nullptr && upright(arc->normal())) {
        double sweep = std::fmod(arc->endAngle() - arc->startAngle(), 2.0 * M_PI);
        if (sweep <= 0.0) sweep += 2.0 * M_PI;
        sampleCircular(arc->center(), arc->radius(), arc->startAngle(), sweep, resolution, points);
    } else if (const KvDbCircle* circle = KvDbCircle::cast(curve); circle != nullptr && upright(circle->normal())) {
        sampleCircular(circle->center(), circle->radius(), 0.0, 2.0 * M_PI, resolution, points);
    } else {
        return Korv::eWrongClass;
    }
    return points.length() < 2 ? Korv::eNotApplicable : Korv::eOk;
}

Korv::ErrorStatus curveCoordinateSystem(const KvDbCurve* curve, KvGeMatrix3d& ecs) {
    ecs.setToIdentity();
    KvArray<KvGePoint3d> points;
    if (Korv::ErrorStatus es = sampleCurve(curve, 1, points); es != Korv::eOk) return es;
    if (const KvDbPolyline* polyline = KvDbPolyline::cast(curve)) {
        ecs = KvGeMatrix3d::translation(KvGeVector3d(0, 0, polyline->elevation()));
        return Korv::eOk;
    }
    // Newell's normal of the samples as a closed polygon; collinear samples give none.
    KvGeVector3d normal;
    const int n = points.length();
    for (int i = 0; i < n; ++i) {
        const KvGePoint3d& a = points[i];
        const KvGePoint3d& b = points[(i + 1) % n];
        normal += KvGeVector3d((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
    }
    const KvGeVector3d chord = points[n - 1] - points[0];
    if (normal.length() <= 1e-12 * (1.0 + chord.lengthSqrd())) {
        // Collinear: the plane through the samples closest to a horizontal one.
        const KvGeVector3d along = chord.length() > 1e-12 ? chord / chord.length() : KvGeVector3d::kXAxis;
        normal = KvGeVector3d::kZAxis - along * along.z;
        if (normal.length() <= 1e-12) normal = along.perpVector();
    }
    normal.normalize();
    if (normal.z < 0.0) normal = -normal;
    ecs = KvGeMatrix3d::planeToWorld(KvGePlane(points[0], normal));
    return Korv::eOk;
}

} // namespace qelarch
