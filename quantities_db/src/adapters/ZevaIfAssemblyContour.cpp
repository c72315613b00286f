// The grid-assembly adapter's room side: the part of a curtain wall's or window
// assembly's elevation contour that faces one room, bounded by the two points where the
// room's boundary meets the assembly and by the room's bottom and top, and its measures.
#include <algorithm>
#include <cmath>
#include <memory>

#include "ZevaQuantitiesDb/ZevaIfAssembly.h"
#include "kvdb/KvDbEntity.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePlane.h"
#include "qelarch/QelCurveSampling.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbWindow.h"
#include "qelprofile/QelGeProfile.h"

namespace {

constexpr double kHeightTol = 1e-5;
constexpr double kPi = 3.14159265358979323846;

// The sweep from the start angle to `angle` in the arc's direction, in [0, 2 pi).
double sweepTo(double start, double angle, bool ccw) {
    double d = ccw ? angle - start : start - angle;
    while (d < 0) d += 2 * kPi;
    while (d >= 2 * kPi) d -= 2 * kPi;
    return d;
}

// The local arc of an arc baseline (from the origin to (L, 0), bulge b): centre, radius,
// start angle, included angle and direction.
struct LocalArc {
    KvGePoint2d centre;
    double radius = 0, start = 0, included = 0;
    bool ccw = true;
    explicit LocalArc(const QelDbGridAssembly* a) {
        const double L = a->chordLength(), b = a->bulge();
        centre = KvGePoint2d(L / 2.0, (L / 2.0) * (1.0 - b * b) / (2.0 * b));
        radius = centre.distanceTo(KvGePoint2d(0, 0));
        start = std::atan2(-centre.y, -centre.x);
        included = 4.0 * std::atan(std::fabs(b));
        ccw = b > 0;
    }
    KvGePoint2d startPoint() const { return KvGePoint2d(0, 0); }
    KvGePoint2d pointAt(double sweep) const {
        const double angle = ccw ? start + sweep : start - sweep;
        return KvGePoint2d(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
    }
    KvGePoint2d endPoint() const { return pointAt(included); }
    // The length along the arc from its start to where the segment from the centre to
    // centre + 2 (p - centre) meets it; the fallback point's length when it meets it nowhere.
    double lengthTo(const KvGePoint2d& p, bool atEnd) const {
        const KvGeVector2d d = p - centre;
        const double distance = d.length();
        if (distance > 0 && 2.0 * distance >= radius) {
            const double sweep = sweepTo(start, std::atan2(d.y, d.x), ccw);
            if (sweep <= included + 1e-12) return radius * std::min(sweep, included);
        }
        return atEnd ? radius * included : 0.0;
    }
};

// The distance along the curve to its point closest to `p` (the curve not extended), from
// the curve's samples: exact for lines and straight polyline pieces.
bool distanceAlongCurve(const KvDbCurve* curve, const KvGePoint3d& p, double& distance) {
    KvArray<KvGePoint3d> points;
    if (qelarch::sampleCurve(curve, 64, points) != Korv::eOk) return false;
    double best = 1e300, along = 0.0;
    distance = 0.0;
    for (int i = 0; i + 1 < points.length(); ++i) {
        const KvGeVector3d seg = points[i + 1] - points[i];
        const double len = seg.length();
        double t = 0.0;
        if (len > 0) t = std::clamp((p - points[i]).dotProduct(seg) / (len * len), 0.0, 1.0);
        const KvGePoint3d q = points[i] + seg * t;
        const double gap = q.distanceTo(p);
        if (gap < best) {
            best = gap;
            distance = along + t * len;
        }
        along += len;
    }
    return true;
}

// Keeps the part of the profile on the right of the directed line; a clip that leaves
// nothing leaves the profile as it was.
void clipRight(QelGeProfile& profile, const KvGePoint2d& a, const KvGePoint2d& b) {
    std::unique_ptr<QelGeProfile> part(profile.clipByLine(a, b));
    if (part != nullptr && !part->isEmpty()) profile = *part;
}

} // namespace

Korv::ErrorStatus ZevaIfAssembly::getAssemblyContour(double bottom, double top, const KvGePoint3d& p1,
                                                     const KvGePoint3d& p2, QelGeProfile& profile,
                                                     const KvGeMatrix3d& xform) {
    const QelDbGridAssembly* assembly = nullptr;
    if (Korv::ErrorStatus es = current(assembly); es != Korv::eOk) return es;
    const bool curtain = QelDbCurtainWallLayout::cast(assembly) != nullptr;
    if (!curtain && QelDbWindowAssembly::cast(assembly) == nullptr) return Korv::eWrongClass;
    const KvGeMatrix3d E = assembly->getEcs(), R = xform * E, Rinv = R.inverse();
    KvGePoint3d origin;
    KvGeVector3d xAxis, yAxis, zAxis;
    E.getCoordSystem(origin, xAxis, yAxis, zAxis);

    profile.removeAllRings();
    getAssemblyContour(const_cast<QelDbGridAssembly*>(assembly), profile);
    KvGePoint2d lo, hi;
    profile.getExtents(lo, hi);

    if (!p1.isEqualTo(p2)) {
        // The two points on the assembly's base plane, as the room sees it.
        const KvGePlane base(xform * origin, xform * zAxis);
        KvGePoint3d a = p1.orthoProject(base), b = p2.orthoProject(base);
        double t1 = 0.0, t2 = 0.0;
        if (curtain && assembly->baselineType() == 2) {
            KvDbCurve* curve = nullptr;
            if (kvdbOpenObject(curve, assembly->baselineCurveId(), KvDb::kForRead) != Korv::eOk)
                return Korv::eNothingThere;
            const KvGeMatrix3d back = xform.inverse();
            const bool found = distanceAlongCurve(curve, back * p1, t1) && distanceAlongCurve(curve, back * p2, t2);
            curve->close();
            if (!found) return Korv::eNothingThere;
            if (t1 > t2) std::swap(t1, t2);
        } else if (curtain && assembly->baselineType() == 1) {
            const LocalArc arc(assembly);
            const KvGePoint3d s = R * KvGePoint3d(arc.startPoint().x, arc.startPoint().y, 0);
            if (p1.distanceTo(s) > p2.distanceTo(s)) std::swap(a, b);
            const KvGePoint3d la = Rinv * a, lb = Rinv * b;
            t1 = arc.lengthTo(KvGePoint2d(la.x, la.y), false);
            t2 = arc.lengthTo(KvGePoint2d(lb.x, lb.y), true);
        } else {
            // The straight baseline from the location along the X direction.
            const KvGePoint3d s = R * KvGePoint3d::kOrigin;
            if (p1.distanceTo(s) > p2.distanceTo(s)) std::swap(a, b);
            // Onto the upright plane along the baseline (as the room sees it), then local.
            const KvGePlane upright(xform * origin, xform * xAxis, xform * zAxis);
            t1 = (Rinv * a.orthoProject(upright)).x;
            t2 = (Rinv * b.orthoProject(upright)).x;
        }
        clipRight(profile, KvGePoint2d(t1, lo.y), KvGePoint2d(t1, hi.y));
        clipRight(profile, KvGePoint2d(t2, hi.y), KvGePoint2d(t2, lo.y));
    }
    if (std::fabs(bottom - top) > kHeightTol) {
        const double z0 = (xform * origin).z;
        clipRight(profile, KvGePoint2d(hi.x, bottom - z0), KvGePoint2d(lo.x, bottom - z0));
        clipRight(profile, KvGePoint2d(lo.x, top - z0), KvGePoint2d(hi.x, top - z0));
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfAssembly::getRoomParameters(double bottom, double top, const KvGePoint3d& p1,
                                                    const KvGePoint3d& p2, double& area, double& height, double& width,
                                                    const KvGeMatrix3d& xform) {
    QelGeProfile contour;
    if (Korv::ErrorStatus es = getAssemblyContour(bottom, top, p1, p2, contour, xform); es != Korv::eOk) return es;
    KvGePoint2d lo, hi;
    contour.getExtents(lo, hi);
    height = std::fabs(lo.y - hi.y);
    width = std::fabs(hi.x - lo.x);
    area = std::fabs(contour.area());
    return Korv::eOk;
}
