// The curve protocol of the drawing's curves: start and end parameters, the length
// along a curve up to a parameter, the parameter of a point on it and the area a
// curve encloses (closed by its chord).
#include <cmath>
#include <vector>

#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "KvDbImp.h"
#include "kvge/KvGeCircArc2d.h"
#include "kvge/KvGeLineSeg2d.h"
#include "kvge/KvGeMatrix3d.h"

namespace {

constexpr double kFullTurn = 6.283185307179586;
// Parameters this close to the ends still count as on the curve.
constexpr double kParamSlack = 1e-12;

bool inRange(double param, double start, double end) {
    return param >= start - kParamSlack && param <= end + kParamSlack;
}

// The length along a chain of points up to parameter i + t (chord i, fraction t).
double chainDist(const std::vector<KvGePoint3d>& pts, double param) {
    double dist = 0.0;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const double len = pts[i].distanceTo(pts[i + 1]);
        const double left = param - static_cast<double>(i);
        if (left <= 1.0) return dist + (left > 0.0 ? left : 0.0) * len;
        dist += len;
    }
    return dist;
}

// The parameter i + t of the nearest point of the chain, or false when the point lies
// farther than `tol` from every chord.
bool chainParam(const std::vector<KvGePoint3d>& pts, const KvGePoint3d& p, double tol, double& param) {
    double best = tol;
    bool found = false;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const KvGeVector3d d = pts[i + 1] - pts[i];
        const double len2 = d.dotProduct(d);
        double t = len2 > 0.0 ? (p - pts[i]).dotProduct(d) / len2 : 0.0;
        t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
        const double dist = p.distanceTo(pts[i] + d * t);
        if (dist <= best) {
            best = dist;
            param = static_cast<double>(i) + t;
            found = true;
            if (dist == 0.0) break;
        }
    }
    return found;
}

// The area of a chain closed by the chord from its last point to its first, in the
// plane of the given normal.
double chainArea(const std::vector<KvGePoint3d>& pts, const KvGeVector3d& normal) {
    KvGeVector3d sum(0, 0, 0);
    for (size_t i = 0; i < pts.size(); ++i) {
        const KvGeVector3d a = pts[i] - KvGePoint3d::kOrigin;
        const KvGeVector3d b = pts[(i + 1) % pts.size()] - KvGePoint3d::kOrigin;
        sum += a.crossProduct(b);
    }
    const double len = normal.length();
    return std::fabs(len > 0.0 ? sum.dotProduct(normal) / len : sum.length()) / 2.0;
}

// A point of a circle or arc within `tol` of it: on its plane and at its radius.
bool onCircle(const KvGePoint3d& c, const KvGeVector3d& n, double r, const KvGePoint3d& p, double tol) {
    if (std::fabs(p.distanceTo(c) - r) > tol) return false;
    const double len = n.length();
    return !(len > 0.0) || std::fabs((p - c).dotProduct(n) / len) <= tol;
}

// Sweep of an arc from start to end angle, counter-clockwise, in (0, 2 pi].
double sweepOf(double start, double end) {
    double sweep = std::fmod(end - start, kFullTurn);
    if (sweep <= 0.0) sweep += kFullTurn;
    return sweep;
}

// Points of an ellipse between two parameters, fine enough for lengths and areas.
std::vector<KvGePoint3d> ellipsePoints(const KvDbEllipse& e, double from, double to) {
    const int n = 2048;
    std::vector<KvGePoint3d> pts;
    pts.reserve(n + 1);
    for (int i = 0; i <= n; ++i) pts.push_back(e.pointAt(from + (to - from) * i / n));
    return pts;
}

std::vector<KvGePoint3d> splinePoints(const KvDbSpline& s) {
    KvArray<KvGePoint3d> sampled;
    s.samplePoints(sampled);
    std::vector<KvGePoint3d> pts;
    for (int i = 0; i < sampled.length(); ++i) pts.push_back(sampled[i]);
    return pts;
}

// The point `dist` along a chain of points; false beyond its ends.
bool chainPointAtDist(const std::vector<KvGePoint3d>& pts, double dist, KvGePoint3d& point) {
    if (pts.empty() || dist < -kParamSlack) return false;
    double walked = 0.0;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const double len = pts[i].distanceTo(pts[i + 1]);
        if (dist <= walked + len) {
            const double t = len > 0.0 ? (dist - walked) / len : 0.0;
            point = pts[i] + (pts[i + 1] - pts[i]) * (t < 0.0 ? 0.0 : t);
            return true;
        }
        walked += len;
    }
    if (dist > walked * (1.0 + 1e-12) + kParamSlack) return false;
    point = pts.back();
    return true;
}

} // namespace

// ---- defaults ------------------------------------------------------------------------

Korv::ErrorStatus KvDbCurve::getStartParam(double&) const { return Korv::eNotImplemented; }
Korv::ErrorStatus KvDbCurve::getEndParam(double&) const { return Korv::eNotImplemented; }
Korv::ErrorStatus KvDbCurve::getDistAtParam(double, double&) const { return Korv::eNotImplemented; }
Korv::ErrorStatus KvDbCurve::getPointAtDist(double, KvGePoint3d&) const { return Korv::eNotImplemented; }
Korv::ErrorStatus KvDbCurve::getParamAtPoint(const KvGePoint3d&, double&, double) const {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus KvDbCurve::getArea(double&) const { return Korv::eNotImplemented; }

// ---- line: the parameter is the distance from the start ---------------------------------

Korv::ErrorStatus KvDbLine::getStartParam(double& param) const {
    assertReadEnabled();
    param = 0.0;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbLine::getEndParam(double& param) const {
    assertReadEnabled();
    param = mStart.distanceTo(mEnd);
    return Korv::eOk;
}
Korv::ErrorStatus KvDbLine::getDistAtParam(double param, double& dist) const {
    assertReadEnabled();
    if (!inRange(param, 0.0, mStart.distanceTo(mEnd))) return Korv::eOutOfRange;
    dist = param;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbLine::getPointAtDist(double dist, KvGePoint3d& point) const {
    assertReadEnabled();
    return chainPointAtDist({mStart, mEnd}, dist, point) ? Korv::eOk : Korv::eOutOfRange;
}
Korv::ErrorStatus KvDbLine::getParamAtPoint(const KvGePoint3d& point, double& param, double tol) const {
    assertReadEnabled();
    double t = 0.0;
    if (!chainParam({mStart, mEnd}, point, tol, t)) return Korv::eBadInput;
    param = t * mStart.distanceTo(mEnd);
    return Korv::eOk;
}
Korv::ErrorStatus KvDbLine::getArea(double& area) const {
    assertReadEnabled();
    area = 0.0;
    return Korv::eOk;
}

// ---- circle and arc: the parameter is the angle ------------------------------------------

Korv::ErrorStatus KvDbCircle::getStartParam(double& param) const {
    assertReadEnabled();
    param = 0.0;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbCircle::getEndParam(double& param) const {
    assertReadEnabled();
    param = kFullTurn;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbCircle::getDistAtParam(double param, double& dist) const {
    assertReadEnabled();
    if (!inRange(param, 0.0, kFullTurn)) return Korv::eOutOfRange;
    dist = param * mRadius;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbCircle::getPointAtDist(double dist, KvGePoint3d& point) const {
    assertReadEnabled();
    if (!(mRadius > 0.0) || !inRange(dist / mRadius, 0.0, kFullTurn)) return Korv::eOutOfRange;
    point = kvdbi::circlePoint(mCenter, mNormal, mRadius, dist / mRadius);
    return Korv::eOk;
}
Korv::ErrorStatus KvDbCircle::getParamAtPoint(const KvGePoint3d& point, double& param, double tol) const {
    assertReadEnabled();
    if (!onCircle(mCenter, mNormal, mRadius, point, tol)) return Korv::eBadInput;
    param = kvdbi::circleAngle(mCenter, mNormal, point);
    if (param < 0.0) param += kFullTurn;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbCircle::getArea(double& area) const {
    assertReadEnabled();
    area = kFullTurn / 2.0 * mRadius * mRadius;
    return Korv::eOk;
}

Korv::ErrorStatus KvDbArc::getStartParam(double& param) const {
    assertReadEnabled();
    param = mStart;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbArc::getEndParam(double& param) const {
    assertReadEnabled();
    param = mStart + sweepOf(mStart, mEnd);
    return Korv::eOk;
}
Korv::ErrorStatus KvDbArc::getDistAtParam(double param, double& dist) const {
    assertReadEnabled();
    if (!inRange(param, mStart, mStart + sweepOf(mStart, mEnd))) return Korv::eOutOfRange;
    dist = (param - mStart) * mRadius;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbArc::getPointAtDist(double dist, KvGePoint3d& point) const {
    assertReadEnabled();
    const double sweep = sweepOf(mStart, mEnd);
    if (!(mRadius > 0.0) || !inRange(dist / mRadius, 0.0, sweep)) return Korv::eOutOfRange;
    const double along = dist / mRadius;
    // The ends exactly where the arc has them.
    if (along <= 0.0) return getStartPoint(point);
    if (along >= sweep) return getEndPoint(point);
    point = kvdbi::circlePoint(mCenter, mNormal, mRadius, mStart + along);
    return Korv::eOk;
}
Korv::ErrorStatus KvDbArc::getParamAtPoint(const KvGePoint3d& point, double& param, double tol) const {
    assertReadEnabled();
    if (!onCircle(mCenter, mNormal, mRadius, point, tol)) return Korv::eBadInput;
    double along = kvdbi::circleAngle(mCenter, mNormal, point) - mStart;
    along = std::fmod(along, kFullTurn);
    if (along < 0.0) along += kFullTurn;
    const double sweep = sweepOf(mStart, mEnd);
    // A point just before the start comes round as nearly a full turn.
    if (along > sweep) {
        const double slack = mRadius > 0.0 ? tol / mRadius : 0.0;
        if (kFullTurn - along <= slack) along = 0.0;
        else if (along - sweep <= slack) along = sweep;
        else return Korv::eBadInput;
    }
    param = mStart + along;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbArc::getArea(double& area) const {
    assertReadEnabled();
    const double theta = sweepOf(mStart, mEnd);
    area = 0.5 * mRadius * mRadius * (theta - std::sin(theta));
    return Korv::eOk;
}

// ---- polyline: parameter i + t on segment i ------------------------------------------------

Korv::ErrorStatus KvDbPolyline::getStartParam(double& param) const {
    assertReadEnabled();
    param = 0.0;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbPolyline::getEndParam(double& param) const {
    assertReadEnabled();
    param = static_cast<double>(numSegs());
    return Korv::eOk;
}
Korv::ErrorStatus KvDbPolyline::getDistAtParam(double param, double& dist) const {
    assertReadEnabled();
    const unsigned int segs = numSegs();
    if (!inRange(param, 0.0, static_cast<double>(segs))) return Korv::eOutOfRange;
    dist = 0.0;
    for (unsigned int i = 0; i < segs; ++i) {
        KvGeLineSeg2d line;
        KvGeCircArc2d arc;
        double len = 0.0;
        if (getLineSegAt(i, line) == Korv::eOk) len = line.length();
        else if (getArcSegAt(i, arc) == Korv::eOk) len = arc.length(arc.startAng(), arc.endAng());
        const double left = param - static_cast<double>(i);
        if (left <= 1.0) {
            dist += (left > 0.0 ? left : 0.0) * len;
            return Korv::eOk;
        }
        dist += len;
    }
    return Korv::eOk;
}
Korv::ErrorStatus KvDbPolyline::getPointAtDist(double dist, KvGePoint3d& point) const {
    assertReadEnabled();
    if (mVerts.empty() || dist < -kParamSlack) return Korv::eOutOfRange;
    double walked = 0.0;
    const unsigned int segs = numSegs();
    for (unsigned int i = 0; i < segs; ++i) {
        KvGeLineSeg2d line;
        KvGeCircArc2d arc;
        const bool straight = getLineSegAt(i, line) == Korv::eOk;
        if (!straight && getArcSegAt(i, arc) != Korv::eOk) continue; // a segment of no length
        const double len = straight ? line.length() : arc.length(arc.startAng(), arc.endAng());
        const bool last = i + 1 == segs;
        if (dist <= walked + len || (last && dist <= (walked + len) * (1.0 + 1e-12) + kParamSlack)) {
            double t = len > 0.0 ? (dist - walked) / len : 0.0;
            t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
            const KvGePoint2d p = straight ? line.startPoint() + (line.endPoint() - line.startPoint()) * t
                                           : arc.evalPoint(arc.startAng() + (arc.endAng() - arc.startAng()) * t);
            point = ownToWorld() * KvGePoint3d(p.x, p.y, mElevation);
            return Korv::eOk;
        }
        walked += len;
    }
    // A polyline of one point, or of segments of no length, has its start at every distance 0.
    if (dist <= kParamSlack && walked == 0.0) return getPointAt(0u, point);
    return Korv::eOutOfRange;
}
Korv::ErrorStatus KvDbPolyline::getParamAtPoint(const KvGePoint3d& point, double& param, double tol) const {
    assertReadEnabled();
    // The point in the polyline's own axes: off its plane by more than tol is off the polyline.
    const KvGePoint3d own = ownToWorld().inverse() * point;
    if (std::fabs(own.z - mElevation) > tol) return Korv::eBadInput;
    const KvGePoint2d p(own.x, own.y);
    for (unsigned int i = 0; i < numSegs(); ++i) {
        KvGeLineSeg2d line;
        KvGeCircArc2d arc;
        if (getLineSegAt(i, line) == Korv::eOk) {
            const KvGePoint2d a = line.startPoint(), b = line.endPoint();
            const KvGeVector2d d = b - a;
            const double len2 = d.dotProduct(d);
            double t = len2 > 0.0 ? (p - a).dotProduct(d) / len2 : 0.0;
            t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
            if (p.distanceTo(a + d * t) <= tol) {
                param = i + t;
                return Korv::eOk;
            }
        } else if (getArcSegAt(i, arc) == Korv::eOk) {
            // The arc's own parameter of the point (its nearer end for a point beyond
            // it), as a fraction of its sweep.
            const double a = arc.paramOf(p);
            const double sweep = arc.endAng() - arc.startAng();
            if (sweep == 0.0 || arc.evalPoint(a).distanceTo(p) > tol) continue;
            const double t = (a - arc.startAng()) / sweep;
            param = i + (t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t));
            return Korv::eOk;
        }
    }
    return Korv::eBadInput;
}

// ---- ellipse: the angle of the parametric form --------------------------------------------

Korv::ErrorStatus KvDbEllipse::getStartParam(double& param) const {
    assertReadEnabled();
    param = mStart;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbEllipse::getEndParam(double& param) const {
    assertReadEnabled();
    param = mEnd;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbEllipse::getDistAtParam(double param, double& dist) const {
    assertReadEnabled();
    if (!inRange(param, mStart, mEnd)) return Korv::eOutOfRange;
    const std::vector<KvGePoint3d> pts = ellipsePoints(*this, mStart, param);
    dist = chainDist(pts, static_cast<double>(pts.size()));
    return Korv::eOk;
}
Korv::ErrorStatus KvDbEllipse::getPointAtDist(double dist, KvGePoint3d& point) const {
    assertReadEnabled();
    return chainPointAtDist(ellipsePoints(*this, mStart, mEnd), dist, point) ? Korv::eOk : Korv::eOutOfRange;
}
Korv::ErrorStatus KvDbEllipse::getParamAtPoint(const KvGePoint3d& point, double& param, double tol) const {
    assertReadEnabled();
    // Project onto the ellipse's plane, read the parametric angle, then check the distance.
    const KvGeVector3d major = mMajor, minor = minorAxis();
    const KvGeVector3d v = point - mCenter;
    const double a2 = major.dotProduct(major), b2 = minor.dotProduct(minor);
    if (a2 <= 0.0 || b2 <= 0.0) return Korv::eBadInput;
    double t = std::atan2(v.dotProduct(minor) / b2, v.dotProduct(major) / a2);
    while (t < mStart - kParamSlack) t += kFullTurn;
    while (t > mEnd + kParamSlack && t - kFullTurn >= mStart - kParamSlack) t -= kFullTurn;
    if (!inRange(t, mStart, mEnd) || pointAt(t).distanceTo(point) > tol) return Korv::eBadInput;
    param = t;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbEllipse::getArea(double& area) const {
    assertReadEnabled();
    if (isClosed()) {
        area = kFullTurn / 2.0 * mMajor.length() * minorAxis().length();
        return Korv::eOk;
    }
    area = chainArea(ellipsePoints(*this, mStart, mEnd), mNormal);
    return Korv::eOk;
}

// ---- spline: along the chords of its sample points ------------------------------------------

Korv::ErrorStatus KvDbSpline::getStartParam(double& param) const {
    assertReadEnabled();
    param = 0.0;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbSpline::getEndParam(double& param) const {
    assertReadEnabled();
    const size_t n = splinePoints(*this).size();
    param = n > 1 ? static_cast<double>(n - 1) : 0.0;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbSpline::getDistAtParam(double param, double& dist) const {
    assertReadEnabled();
    const std::vector<KvGePoint3d> pts = splinePoints(*this);
    const double end = pts.size() > 1 ? static_cast<double>(pts.size() - 1) : 0.0;
    if (!inRange(param, 0.0, end)) return Korv::eOutOfRange;
    dist = chainDist(pts, param);
    return Korv::eOk;
}
Korv::ErrorStatus KvDbSpline::getPointAtDist(double dist, KvGePoint3d& point) const {
    assertReadEnabled();
    return chainPointAtDist(splinePoints(*this), dist, point) ? Korv::eOk : Korv::eOutOfRange;
}
Korv::ErrorStatus KvDbSpline::getParamAtPoint(const KvGePoint3d& point, double& param, double tol) const {
    assertReadEnabled();
    return chainParam(splinePoints(*this), point, tol, param) ? Korv::eOk : Korv::eBadInput;
}
Korv::ErrorStatus KvDbSpline::getArea(double& area) const {
    assertReadEnabled();
    const std::vector<KvGePoint3d> pts = splinePoints(*this);
    // The normal of the sample polygon's plane (Newell).
    KvGeVector3d normal(0, 0, 0);
    for (size_t i = 0; i < pts.size(); ++i)
        normal += (pts[i] - KvGePoint3d::kOrigin).crossProduct(pts[(i + 1) % pts.size()] - KvGePoint3d::kOrigin);
    area = pts.size() < 3 ? 0.0 : chainArea(pts, normal);
    return Korv::eOk;
}
