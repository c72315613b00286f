/// \file Curves: bases, straight lines, circular and elliptical arcs, polylines.
/// Intersections of lines and arcs use closed formulas in double arithmetic and the
/// given tolerance.

#include <kvge/KvGeCircArc2d.h>
#include <kvge/KvGeEllipArc2d.h>
#include <kvge/KvGeCircArc3d.h>
#include <kvge/KvGeEllipArc3d.h>
#include <kvge/KvGeLinearEnt2d.h>
#include <kvge/KvGeLinearEnt3d.h>
#include <kvge/KvGePlane.h>
#include <kvge/KvGePolyline3d.h>
#include <kvge/KvGeSpline2d.h>

#include <algorithm>
#include <cmath>

#include "KvGeAngle.h"

namespace {
using KvGe::kTwoPi;
using kvge::detail::wrapTwoPi;

// 8-point Gauss-Legendre nodes and weights on [-1, 1].
const double kGaussX[8] = {-0.9602898564975363, -0.7966664774136267, -0.5255324099163290, -0.1834346424956498,
                           0.1834346424956498,  0.5255324099163290,  0.7966664774136267,  0.9602898564975363};
const double kGaussW[8] = {0.1012285362903763, 0.2223810344533745, 0.3137066458778873, 0.3626837833783620,
                           0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763};

template <typename F>
double integrate(F speed, double a, double b, int pieces) {
    double sum = 0;
    double h = (b - a) / pieces;
    for (int i = 0; i < pieces; ++i) {
        double lo = a + i * h, mid = lo + 0.5 * h;
        for (int k = 0; k < 8; ++k) sum += kGaussW[k] * speed(mid + 0.5 * h * kGaussX[k]);
    }
    return sum * 0.5 * h;
}

// Parameter of the nearest point by sampling and golden-section refinement.
template <typename Dist>
double nearestParam(Dist dist, double lo, double hi, int samples) {
    double best = lo, bestD = dist(lo);
    for (int i = 1; i <= samples; ++i) {
        double t = lo + (hi - lo) * i / samples;
        double d = dist(t);
        if (d < bestD) {
            bestD = d;
            best = t;
        }
    }
    double step = (hi - lo) / samples;
    double a = std::max(lo, best - step), b = std::min(hi, best + step);
    const double g = 0.6180339887498949;
    double c = b - g * (b - a), d = a + g * (b - a);
    for (int i = 0; i < 100 && b - a > 1e-15 * (1 + std::fabs(a)); ++i) {
        if (dist(c) < dist(d)) b = d;
        else a = c;
        c = b - g * (b - a);
        d = a + g * (b - a);
    }
    double t = 0.5 * (a + b);
    return dist(t) <= bestD ? t : best;
}

// The 2D and 3D curve bases run the same generic algorithms; C is the curve
// class, P its point type. Calls go through C's virtual members as before.
template <typename C, typename P>
bool paramIfOn(const C& c, const P& p, double& param, const KvGeTol& tol) {
    double t = c.paramOf(p, tol);
    if (c.evalPoint(t).distanceTo(p) > tol.equalPoint()) return false;
    param = t;
    return true;
}
template <typename C, typename P>
bool boundedEndPoint(const C& c, P& p, bool upper) {
    KvGeInterval i;
    c.getInterval(i);
    if (!i.isBounded()) return false;
    p = c.evalPoint(upper ? i.upperBound() : i.lowerBound());
    return true;
}
template <typename C>
double integratedLength(const C& c, double from, double to) {
    double sign = 1;
    if (to < from) {
        std::swap(from, to);
        sign = -1;
    }
    return sign * integrate([&c](double t) { return c.tangentAt(t).length(); }, from, to, 64);
}
template <typename C>
double wholeLength(const C& c) {
    KvGeInterval i;
    c.getInterval(i);
    if (!i.isBounded()) return 0.0;
    return c.length(i.lowerBound(), i.upperBound());
}
template <typename C, typename P>
void evenSamples(const C& c, int n, KvArray<P>& pts) {
    pts.removeAll();
    KvGeInterval i;
    c.getInterval(i);
    if (n <= 0 || !i.isBounded()) return;
    if (n == 1) {
        pts.append(c.evalPoint(i.lowerBound()));
        return;
    }
    for (int k = 0; k < n; ++k)
        pts.append(c.evalPoint(i.lowerBound() + (i.upperBound() - i.lowerBound()) * k / (n - 1)));
}
template <typename C>
auto centralTangent(const C& c, double t) {
    const double h = 1e-6 * (1 + std::fabs(t));
    return (c.evalPoint(t + h) - c.evalPoint(t - h)) / (2 * h);
}

// Parameter of the foot of p on base + t·d, clamped to the interval when bounded.
template <typename C, typename P, typename V>
double lineParam(const C& c, const P& base, const V& d, const P& p) {
    double l2 = d.lengthSqrd();
    if (l2 == 0.0) return 0.0;
    double t = (p - base).dotProduct(d) / l2;
    KvGeInterval i;
    c.getInterval(i);
    if (i.isBounded()) t = std::min(std::max(t, i.lowerBound()), i.upperBound());
    return t;
}
// Whether t lies beyond a bounded interval widened by e; an unbounded one holds every t.
bool outsideInterval(const KvGeInterval& i, double t, double e) {
    return i.isBounded() && (t < i.lowerBound() - e || t > i.upperBound() + e);
}
template <typename Seg, typename Curve>
void splitSegment(const Seg& seg, double t, Curve*& a, Curve*& b) {
    a = nullptr;
    b = nullptr;
    t = std::min(std::max(t, 0.0), 1.0);
    auto m = seg.evalPoint(t);
    if (t > 0.0) a = new Seg(seg.startPoint(), m);
    if (t < 1.0) b = new Seg(m, seg.endPoint());
}

// Arc angles: the end is moved up by whole turns until it is not below the start.
void orderAngles(double s, double e, double& start, double& end) {
    if (e < s) e += kTwoPi * std::ceil((s - e) / kTwoPi);
    start = s;
    end = e;
}
// The angles of the same arc run the other way, the start brought into [0, 2π).
void mirrorAngles(double& start, double& end) {
    double s = -end, e = -start;
    double shift = s - wrapTwoPi(s);
    start = s - shift;
    end = e - shift;
}
bool sweepContains(double start, double end, double t, double tol) {
    if (end - start >= kTwoPi - tol) return true;
    double r = start + wrapTwoPi(t - start);
    return r <= end + tol || r >= start + kTwoPi - tol;
}
// Points where the line through b with unit direction u meets the circle
// (centre, radius) lying in the line's plane: 0, 1 (tangent) or 2.
template <typename P, typename V>
int lineCircleCandidates(const P& center, double radius, const P& b, const V& u, const KvGeTol& tol, P cand[2]) {
    P f = b + u * (center - b).dotProduct(u);
    double dist = f.distanceTo(center);
    if (dist > radius + tol.equalPoint()) return 0;
    if (std::fabs(dist - radius) <= tol.equalPoint()) {
        cand[0] = dist > 0 ? center + (f - center) * (radius / dist) : f;
        return 1;
    }
    double h = std::sqrt(std::max(0.0, radius * radius - dist * dist));
    cand[0] = f - u * h;
    cand[1] = f + u * h;
    return 2;
}
} // namespace

// ================================================================ 2D base
KvGePoint2d KvGeCurve2d::closestPointTo(const KvGePoint2d& p, const KvGeTol& tol) const {
    return evalPoint(paramOf(p, tol));
}
double KvGeCurve2d::distanceTo(const KvGePoint2d& p, const KvGeTol& tol) const {
    return closestPointTo(p, tol).distanceTo(p);
}
bool KvGeCurve2d::isOn(const KvGePoint2d& p, const KvGeTol& tol) const {
    return distanceTo(p, tol) <= tol.equalPoint();
}
bool KvGeCurve2d::isOn(const KvGePoint2d& p, double& param, const KvGeTol& tol) const {
    return paramIfOn(*this, p, param, tol);
}
bool KvGeCurve2d::hasStartPoint(KvGePoint2d& p) const { return boundedEndPoint(*this, p, false); }
bool KvGeCurve2d::hasEndPoint(KvGePoint2d& p) const { return boundedEndPoint(*this, p, true); }
bool KvGeCurve2d::isClosed(const KvGeTol& tol) const {
    KvGePoint2d s, e;
    return hasStartPoint(s) && hasEndPoint(e) && s.isEqualTo(e, tol);
}
double KvGeCurve2d::length(double from, double to, double) const { return integratedLength(*this, from, to); }
double KvGeCurve2d::length() const { return wholeLength(*this); }
void KvGeCurve2d::getSamplePoints(int n, KvArray<KvGePoint2d>& pts) const { evenSamples(*this, n, pts); }
void KvGeCurve2d::getSplitCurves(double, KvGeCurve2d*& a, KvGeCurve2d*& b) const {
    a = nullptr;
    b = nullptr;
}
KvGeVector2d KvGeCurve2d::tangentAt(double t) const { return centralTangent(*this, t); }

// ================================================================ 3D base
KvGePoint3d KvGeCurve3d::closestPointTo(const KvGePoint3d& p, const KvGeTol& tol) const {
    return evalPoint(paramOf(p, tol));
}
void KvGeCurve3d::getClosestPointTo(const KvGePoint3d& p, KvGePoint3d& point, double& param, const KvGeTol& tol) const {
    param = paramOf(p, tol);
    point = evalPoint(param);
}
double KvGeCurve3d::distanceTo(const KvGePoint3d& p, const KvGeTol& tol) const {
    return closestPointTo(p, tol).distanceTo(p);
}
bool KvGeCurve3d::isOn(const KvGePoint3d& p, const KvGeTol& tol) const {
    return distanceTo(p, tol) <= tol.equalPoint();
}
bool KvGeCurve3d::isOn(const KvGePoint3d& p, double& param, const KvGeTol& tol) const {
    return paramIfOn(*this, p, param, tol);
}
bool KvGeCurve3d::hasStartPoint(KvGePoint3d& p) const { return boundedEndPoint(*this, p, false); }
bool KvGeCurve3d::hasEndPoint(KvGePoint3d& p) const { return boundedEndPoint(*this, p, true); }
bool KvGeCurve3d::isClosed(const KvGeTol& tol) const {
    KvGePoint3d s, e;
    return hasStartPoint(s) && hasEndPoint(e) && s.isEqualTo(e, tol);
}
bool KvGeCurve3d::isPlanar(KvGePlane& plane, const KvGeTol& tol) const {
    KvArray<KvGePoint3d> pts;
    getSamplePoints(33, pts);
    if (pts.length() < 3) return false;
    // Newell normal of the sample polygon.
    KvGeVector3d n;
    for (int i = 0; i < pts.length(); ++i) {
        const KvGePoint3d& a = pts[i];
        const KvGePoint3d& b = pts[(i + 1) % pts.length()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    if (n.isZeroLength(tol)) return false;
    KvGePlane pl(pts[0], n);
    for (const auto& p : pts)
        if (!pl.isOn(p, tol)) return false;
    plane = pl;
    return true;
}
double KvGeCurve3d::length(double from, double to, double) const { return integratedLength(*this, from, to); }
double KvGeCurve3d::length() const { return wholeLength(*this); }
void KvGeCurve3d::getSamplePoints(int n, KvArray<KvGePoint3d>& pts) const { evenSamples(*this, n, pts); }
void KvGeCurve3d::getSplitCurves(double, KvGeCurve3d*& a, KvGeCurve3d*& b) const {
    a = nullptr;
    b = nullptr;
}
KvGeVector3d KvGeCurve3d::tangentAt(double t) const { return centralTangent(*this, t); }

// ================================================================ 2D lines
KvGeVector2d KvGeLinearEnt2d::direction() const { return d_.normal(); }
double KvGeLinearEnt2d::paramOf(const KvGePoint2d& p, const KvGeTol&) const { return lineParam(*this, base_, d_, p); }
bool KvGeLinearEnt2d::intersectWith(const KvGeLinearEnt2d& o, KvGePoint2d& p, const KvGeTol& tol) const {
    if (d_.isZeroLength(tol) || o.d_.isZeroLength(tol)) return false;
    if (d_.isParallelTo(o.d_, tol)) return false;
    double den = d_.crossProduct(o.d_);
    KvGeVector2d w = o.base_ - base_;
    double t = w.crossProduct(o.d_) / den;
    double s = w.crossProduct(d_) / den;
    KvGeInterval i1, i2;
    getInterval(i1);
    o.getInterval(i2);
    double e1 = tol.equalPoint() / d_.length(), e2 = tol.equalPoint() / o.d_.length();
    if (outsideInterval(i1, t, e1) || outsideInterval(i2, s, e2)) return false;
    p = base_ + d_ * t;
    return true;
}
bool KvGeLinearEnt2d::isParallelTo(const KvGeLinearEnt2d& o, const KvGeTol& tol) const {
    return d_.isParallelTo(o.d_, tol);
}
bool KvGeLinearEnt2d::isColinearTo(const KvGeLinearEnt2d& o, const KvGeTol& tol) const {
    if (!isParallelTo(o, tol)) return false;
    KvGeLine2d l(base_, d_);
    return l.isOn(o.base_, tol);
}
bool KvGeLinearEnt2d::isPerpendicularTo(const KvGeLinearEnt2d& o, const KvGeTol& tol) const {
    return d_.isPerpendicularTo(o.d_, tol);
}
KvGeEntity2d& KvGeLinearEnt2d::transformBy(const KvGeMatrix2d& m) {
    base_.transformBy(m);
    d_.transformBy(m);
    return *this;
}
KvGeCurve2d& KvGeLinearEnt2d::reverseParam() {
    KvGeInterval i;
    getInterval(i);
    if (i.isBounded()) base_ = base_ + d_;
    d_ = -d_;
    return *this;
}

const KvGeLine2d KvGeLine2d::kXAxis(KvGePoint2d(0, 0), KvGeVector2d(1, 0));
const KvGeLine2d KvGeLine2d::kYAxis(KvGePoint2d(0, 0), KvGeVector2d(0, 1));
KvGeLine2d::KvGeLine2d() = default;
KvGeLine2d::KvGeLine2d(const KvGePoint2d& p, const KvGeVector2d& d) { set(p, d); }
KvGeLine2d::KvGeLine2d(const KvGePoint2d& p1, const KvGePoint2d& p2) { set(p1, p2); }
KvGeLine2d& KvGeLine2d::set(const KvGePoint2d& p, const KvGeVector2d& d) {
    base_ = p;
    d_ = d.normal();
    return *this;
}
KvGeLine2d& KvGeLine2d::set(const KvGePoint2d& p1, const KvGePoint2d& p2) { return set(p1, p2 - p1); }
bool KvGeLine2d::isEqualTo(const KvGeEntity2d& other, const KvGeTol& tol) const {
    if (other.type() != KvGe::kLine2d) return false;
    return isColinearTo(static_cast<const KvGeLine2d&>(other), tol);
}

KvGeLineSeg2d::KvGeLineSeg2d() {
    base_.set(0, 0);
    d_.set(1, 0);
}
KvGeLineSeg2d::KvGeLineSeg2d(const KvGePoint2d& s, const KvGePoint2d& e) { set(s, e); }
KvGeLineSeg2d& KvGeLineSeg2d::set(const KvGePoint2d& s, const KvGePoint2d& e) {
    base_ = s;
    d_ = e - s;
    return *this;
}
double KvGeLineSeg2d::length(double from, double to, double) const { return (to - from) * d_.length(); }
KvGePoint2d KvGeLineSeg2d::closestPointTo(const KvGePoint2d& p, const KvGeTol& tol) const {
    return evalPoint(paramOf(p, tol));
}
bool KvGeLineSeg2d::isEqualTo(const KvGeEntity2d& other, const KvGeTol& tol) const {
    if (other.type() != KvGe::kLineSeg2d) return false;
    const auto& o = static_cast<const KvGeLineSeg2d&>(other);
    return startPoint().isEqualTo(o.startPoint(), tol) && endPoint().isEqualTo(o.endPoint(), tol);
}
void KvGeLineSeg2d::getSplitCurves(double t, KvGeCurve2d*& a, KvGeCurve2d*& b) const { splitSegment(*this, t, a, b); }

// ================================================================ 3D lines
KvGeVector3d KvGeLinearEnt3d::direction() const { return d_.normal(); }
double KvGeLinearEnt3d::paramOf(const KvGePoint3d& p, const KvGeTol&) const { return lineParam(*this, base_, d_, p); }
// A line lies in every plane that contains it; the one given is the plane
// whose normal is nearest +Z (the horizontal plane for a horizontal line),
// or, for a vertical line, the one with the arbitrary-axis normal. Callers
// project onto it and then onto the line, which gives the same parameter in
// any containing plane. A line without direction has no plane.
bool KvGeLinearEnt3d::isPlanar(KvGePlane& plane, const KvGeTol& tol) const {
    if (d_.isZeroLength(tol)) return false;
    KvGeVector3d d = d_.normal();
    KvGeVector3d n = d.crossProduct(KvGeVector3d::kZAxis.crossProduct(d));
    if (n.length() < 1.0 / 64) n = d.perpVector();
    plane = KvGePlane(base_, n.normal());
    return true;
}
bool KvGeLinearEnt3d::intersectWith(const KvGeLinearEnt3d& o, KvGePoint3d& p, const KvGeTol& tol) const {
    if (d_.isZeroLength(tol) || o.d_.isZeroLength(tol) || d_.isParallelTo(o.d_, tol)) return false;
    // Closest points of the two carrier lines.
    KvGeVector3d w = base_ - o.base_;
    double a = d_.dotProduct(d_), b = d_.dotProduct(o.d_), c = o.d_.dotProduct(o.d_);
    double d = d_.dotProduct(w), e = o.d_.dotProduct(w);
    double den = a * c - b * b;
    if (den == 0.0) return false;
    double t = (b * e - c * d) / den;
    double s = (a * e - b * d) / den;
    KvGePoint3d p1 = base_ + d_ * t, p2 = o.base_ + o.d_ * s;
    if (!p1.isEqualTo(p2, tol)) return false;
    KvGeInterval i1, i2;
    getInterval(i1);
    o.getInterval(i2);
    double e1 = tol.equalPoint() / d_.length(), e2 = tol.equalPoint() / o.d_.length();
    if (outsideInterval(i1, t, e1) || outsideInterval(i2, s, e2)) return false;
    p = p1;
    return true;
}
bool KvGeLinearEnt3d::intersectWith(const KvGePlanarEnt& plane, KvGePoint3d& p, const KvGeTol& tol) const {
    KvGeVector3d n = plane.normal();
    if (d_.isZeroLength(tol) || d_.isPerpendicularTo(n, tol)) return false;
    double t = (plane.pointOnPlane() - base_).dotProduct(n) / d_.dotProduct(n);
    KvGeInterval i;
    getInterval(i);
    double e = tol.equalPoint() / d_.length();
    if (outsideInterval(i, t, e)) return false;
    p = base_ + d_ * t;
    return true;
}
bool KvGeLinearEnt3d::isParallelTo(const KvGeLinearEnt3d& o, const KvGeTol& tol) const {
    return d_.isParallelTo(o.d_, tol);
}
bool KvGeLinearEnt3d::isColinearTo(const KvGeLinearEnt3d& o, const KvGeTol& tol) const {
    if (!isParallelTo(o, tol)) return false;
    KvGeLine3d l(base_, d_);
    return l.isOn(o.base_, tol);
}
bool KvGeLinearEnt3d::isPerpendicularTo(const KvGeLinearEnt3d& o, const KvGeTol& tol) const {
    return d_.isPerpendicularTo(o.d_, tol);
}
KvGeEntity3d& KvGeLinearEnt3d::transformBy(const KvGeMatrix3d& m) {
    base_.transformBy(m);
    d_.transformBy(m);
    return *this;
}
KvGeCurve3d& KvGeLinearEnt3d::reverseParam() {
    KvGeInterval i;
    getInterval(i);
    if (i.isBounded()) base_ = base_ + d_;
    d_ = -d_;
    return *this;
}

const KvGeLine3d KvGeLine3d::kXAxis(KvGePoint3d(0, 0, 0), KvGeVector3d(1, 0, 0));
const KvGeLine3d KvGeLine3d::kYAxis(KvGePoint3d(0, 0, 0), KvGeVector3d(0, 1, 0));
const KvGeLine3d KvGeLine3d::kZAxis(KvGePoint3d(0, 0, 0), KvGeVector3d(0, 0, 1));
KvGeLine3d::KvGeLine3d() = default;
KvGeLine3d::KvGeLine3d(const KvGePoint3d& p, const KvGeVector3d& d) { set(p, d); }
KvGeLine3d::KvGeLine3d(const KvGePoint3d& p1, const KvGePoint3d& p2) { set(p1, p2); }
KvGeLine3d& KvGeLine3d::set(const KvGePoint3d& p, const KvGeVector3d& d) {
    base_ = p;
    d_ = d.normal();
    return *this;
}
KvGeLine3d& KvGeLine3d::set(const KvGePoint3d& p1, const KvGePoint3d& p2) { return set(p1, p2 - p1); }
bool KvGeLine3d::isEqualTo(const KvGeEntity3d& other, const KvGeTol& tol) const {
    if (other.type() != KvGe::kLine3d) return false;
    return isColinearTo(static_cast<const KvGeLine3d&>(other), tol);
}

KvGeLineSeg3d::KvGeLineSeg3d() {
    base_.set(0, 0, 0);
    d_.set(1, 0, 0);
}
KvGeLineSeg3d::KvGeLineSeg3d(const KvGePoint3d& s, const KvGePoint3d& e) { set(s, e); }
KvGeLineSeg3d& KvGeLineSeg3d::set(const KvGePoint3d& s, const KvGePoint3d& e) {
    base_ = s;
    d_ = e - s;
    return *this;
}
double KvGeLineSeg3d::length(double from, double to, double) const { return (to - from) * d_.length(); }
KvGePoint3d KvGeLineSeg3d::closestPointTo(const KvGePoint3d& p, const KvGeTol& tol) const {
    return evalPoint(paramOf(p, tol));
}
bool KvGeLineSeg3d::isEqualTo(const KvGeEntity3d& other, const KvGeTol& tol) const {
    if (other.type() != KvGe::kLineSeg3d) return false;
    const auto& o = static_cast<const KvGeLineSeg3d&>(other);
    return startPoint().isEqualTo(o.startPoint(), tol) && endPoint().isEqualTo(o.endPoint(), tol);
}
void KvGeLineSeg3d::getSplitCurves(double t, KvGeCurve3d*& a, KvGeCurve3d*& b) const { splitSegment(*this, t, a, b); }

// ================================================================ 2D arcs
KvGeCircArc2d::KvGeCircArc2d() = default;
KvGeCircArc2d::KvGeCircArc2d(const KvGePoint2d& c, double r) : center_(c), radius_(r) {}
KvGeCircArc2d::KvGeCircArc2d(const KvGePoint2d& c, double r, double s, double e, const KvGeVector2d& ref, bool cw) {
    set(c, r, s, e, ref, cw);
}
KvGeCircArc2d::KvGeCircArc2d(const KvGePoint2d& s, const KvGePoint2d& p, const KvGePoint2d& e) {
    if (!set(s, p, e)) radius_ = 0.0;
}
KvGeCircArc2d::KvGeCircArc2d(const KvGePoint2d& s, const KvGePoint2d& e, double bulge, bool) {
    if (!set(s, e, bulge)) radius_ = 0.0;
}
KvGeCircArc2d& KvGeCircArc2d::set(const KvGePoint2d& c, double r, double s, double e, const KvGeVector2d& ref,
                                  bool cw) {
    center_ = c;
    radius_ = std::fabs(r);
    ref_ = ref.normal();
    if (ref_.isZeroLength()) ref_ = KvGeVector2d::kXAxis;
    cw_ = cw;
    return setAngles(s, e);
}
KvGeCircArc2d& KvGeCircArc2d::setAngles(double s, double e) {
    orderAngles(s, e, startAng_, endAng_);
    return *this;
}
KvGeCircArc2d& KvGeCircArc2d::setRefVec(const KvGeVector2d& v) {
    ref_ = v.normal();
    return *this;
}
bool KvGeCircArc2d::set(const KvGePoint2d& a, const KvGePoint2d& p, const KvGePoint2d& c) {
    KvGeVector2d b1 = p - a, c1 = c - a;
    double cross = b1.crossProduct(c1);
    double scale = std::max(b1.length(), c1.length());
    if (scale == 0.0 || a.isEqualTo(c)) return false;
    // Distance of p from the chord a–c decides collinearity.
    if (std::fabs(cross) <= KvGeContext::gTol.equalPoint() * c1.length() || cross == 0.0) return false;
    double D = 2.0 * cross;
    double bl = b1.lengthSqrd(), cl = c1.lengthSqrd();
    KvGeVector2d u((c1.y * bl - b1.y * cl) / D, (b1.x * cl - c1.x * bl) / D);
    center_ = a + u;
    radius_ = u.length();
    ref_ = KvGeVector2d::kXAxis;
    // (p − a) × (c − a) > 0: a, p, c turn counter-clockwise.
    cw_ = cross < 0.0;
    double sa = (a - center_).angle(), ea = (c - center_).angle();
    if (cw_) {
        sa = wrapTwoPi(kTwoPi - sa);
        ea = wrapTwoPi(kTwoPi - ea);
    }
    if (ea <= sa) ea += kTwoPi;
    startAng_ = sa;
    endAng_ = ea;
    return true;
}
bool KvGeCircArc2d::set(const KvGePoint2d& s, const KvGePoint2d& e, double bulge) {
    if (bulge == 0.0 || s.isEqualTo(e)) return false;
    KvGeVector2d d = e - s;
    KvGePoint2d mid(0.5 * (s.x + e.x), 0.5 * (s.y + e.y));
    // Sagitta = bulge × half chord, on the right of s → e for a counter-clockwise arc.
    KvGePoint2d m = mid + KvGeVector2d(d.y, -d.x) * (0.5 * bulge);
    return set(s, m, e);
}
double KvGeCircArc2d::bulge() const {
    double b = std::tan(sweep() / 4.0);
    return cw_ ? -b : b;
}
KvGeCircArc2d& KvGeCircArc2d::setToComplement() {
    double s = endAng_, e = startAng_ + kTwoPi;
    return setAngles(s, e);
}
KvGePoint2d KvGeCircArc2d::evalPoint(double t) const {
    KvGeVector2d perp = cw_ ? KvGeVector2d(ref_.y, -ref_.x) : KvGeVector2d(-ref_.y, ref_.x);
    return center_ + (ref_ * std::cos(t) + perp * std::sin(t)) * radius_;
}
KvGeVector2d KvGeCircArc2d::tangentAt(double t) const {
    KvGeVector2d perp = cw_ ? KvGeVector2d(ref_.y, -ref_.x) : KvGeVector2d(-ref_.y, ref_.x);
    return (ref_ * -std::sin(t) + perp * std::cos(t)) * radius_;
}
bool KvGeCircArc2d::containsAngle(double t, double tol) const { return sweepContains(startAng_, endAng_, t, tol); }
double KvGeCircArc2d::paramOf(const KvGePoint2d& p, const KvGeTol&) const {
    KvGeVector2d v = p - center_;
    KvGeVector2d perp = cw_ ? KvGeVector2d(ref_.y, -ref_.x) : KvGeVector2d(-ref_.y, ref_.x);
    double a = std::atan2(v.dotProduct(perp), v.dotProduct(ref_));
    double r = startAng_ + wrapTwoPi(a - startAng_);
    if (r <= endAng_) return r;
    // Outside the arc: the nearer end.
    double toEnd = r - endAng_, toStart = startAng_ + kTwoPi - r;
    if (std::fabs(toStart - kTwoPi) < 1e-15) return startAng_;
    return toEnd <= toStart ? endAng_ : startAng_;
}
KvGePoint2d KvGeCircArc2d::closestPointTo(const KvGePoint2d& p, const KvGeTol& tol) const {
    return evalPoint(paramOf(p, tol));
}
// Arc lengths count positive whichever way the parameters are given.
double KvGeCircArc2d::length(double from, double to, double) const { return std::fabs(to - from) * radius_; }
bool KvGeCircArc2d::isClosed(const KvGeTol&) const { return sweep() >= kTwoPi - 1e-12; }
KvGeCurve2d& KvGeCircArc2d::reverseParam() {
    cw_ = !cw_;
    mirrorAngles(startAng_, endAng_);
    return *this;
}
KvGeEntity2d& KvGeCircArc2d::transformBy(const KvGeMatrix2d& m) {
    center_.transformBy(m);
    KvGeVector2d r = ref_;
    r.transformBy(m);
    radius_ *= r.length();
    ref_ = r.normal();
    double det = m.entry[0][0] * m.entry[1][1] - m.entry[0][1] * m.entry[1][0];
    if (det < 0) cw_ = !cw_;
    return *this;
}
bool KvGeCircArc2d::isEqualTo(const KvGeEntity2d& other, const KvGeTol& tol) const {
    if (other.type() != KvGe::kCircArc2d) return false;
    const auto& o = static_cast<const KvGeCircArc2d&>(other);
    return center_.isEqualTo(o.center_, tol) && std::fabs(radius_ - o.radius_) <= tol.equalPoint() &&
           startPoint().isEqualTo(o.startPoint(), tol) && endPoint().isEqualTo(o.endPoint(), tol) && cw_ == o.cw_;
}
void KvGeCircArc2d::getSplitCurves(double t, KvGeCurve2d*& a, KvGeCurve2d*& b) const {
    a = nullptr;
    b = nullptr;
    t = std::min(std::max(t, startAng_), endAng_);
    if (t > startAng_) a = new KvGeCircArc2d(center_, radius_, startAng_, t, ref_, cw_);
    if (t < endAng_) b = new KvGeCircArc2d(center_, radius_, t, endAng_, ref_, cw_);
}
bool KvGeCircArc2d::isInside(const KvGePoint2d& p, const KvGeTol& tol) const {
    return p.distanceTo(center_) < radius_ - tol.equalPoint();
}
bool KvGeCircArc2d::intersectWith(const KvGeLinearEnt2d& line, int& num, KvGePoint2d& p1, KvGePoint2d& p2,
                                  const KvGeTol& tol) const {
    num = 0;
    KvGeVector2d u = line.direction();
    if (u.isZeroLength(tol)) return false;
    KvGePoint2d cand[2];
    int n = lineCircleCandidates(center_, radius_, line.pointOnLine(), u, tol, cand);
    if (n == 0) return false;
    KvGeInterval range;
    line.getInterval(range);
    KvGePoint2d b0 = line.evalPoint(0.0);
    KvGeVector2d dv = line.evalPoint(1.0) - b0;
    double l2 = dv.lengthSqrd();
    if (!(l2 > 0.0)) return false;
    double slack = tol.equalPoint() / std::sqrt(l2);
    double angTol = radius_ > 0 ? tol.equalPoint() / radius_ : 0.0;
    KvGePoint2d* out[2] = {&p1, &p2};
    for (int i = 0; i < n; ++i) {
        KvGeVector2d v = cand[i] - center_;
        KvGeVector2d perp = cw_ ? KvGeVector2d(ref_.y, -ref_.x) : KvGeVector2d(-ref_.y, ref_.x);
        double a = std::atan2(v.dotProduct(perp), v.dotProduct(ref_));
        if (!containsAngle(a, angTol)) continue;
        // On the line by construction: only its extent is checked, by parameter, so a
        // long segment's own rounding does not push a crossing off it.
        if (outsideInterval(range, (cand[i] - b0).dotProduct(dv) / l2, slack)) continue;
        *out[num++] = cand[i];
    }
    return num > 0;
}
bool KvGeCircArc2d::intersectWith(const KvGeCircArc2d& o, int& num, KvGePoint2d& p1, KvGePoint2d& p2,
                                  const KvGeTol& tol) const {
    num = 0;
    KvGeVector2d cc = o.center_ - center_;
    double d = cc.length();
    if (d <= tol.equalPoint()) return false;
    double r1 = radius_, r2 = o.radius_;
    if (d > r1 + r2 + tol.equalPoint() || d < std::fabs(r1 - r2) - tol.equalPoint()) return false;
    KvGeVector2d u = cc / d;
    double a = (d * d + r1 * r1 - r2 * r2) / (2 * d);
    double h2 = r1 * r1 - a * a;
    KvGePoint2d cand[2];
    int n = 0;
    if (std::fabs(d - (r1 + r2)) <= tol.equalPoint() || std::fabs(d - std::fabs(r1 - r2)) <= tol.equalPoint() ||
        h2 <= 0.0) {
        cand[n++] = center_ + u * (a >= 0 ? std::min(a, r1) : std::max(a, -r1));
    } else {
        double h = std::sqrt(h2);
        KvGePoint2d m = center_ + u * a;
        cand[n++] = m + u.perpVector() * h;
        cand[n++] = m - u.perpVector() * h;
    }
    KvGePoint2d* out[2] = {&p1, &p2};
    for (int i = 0; i < n; ++i) {
        if (evalPoint(paramOf(cand[i])).distanceTo(cand[i]) > tol.equalPoint()) continue;
        if (o.evalPoint(o.paramOf(cand[i])).distanceTo(cand[i]) > tol.equalPoint()) continue;
        *out[num++] = cand[i];
    }
    return num > 0;
}

// ================================================================ 3D arcs
KvGeCircArc3d::KvGeCircArc3d() = default;
KvGeCircArc3d::KvGeCircArc3d(const KvGePoint3d& c, const KvGeVector3d& n, double r) { set(c, n, r); }
KvGeCircArc3d::KvGeCircArc3d(const KvGePoint3d& c, const KvGeVector3d& n, const KvGeVector3d& ref, double r, double s,
                             double e) {
    set(c, n, ref, r, s, e);
}
KvGeCircArc3d::KvGeCircArc3d(const KvGePoint3d& s, const KvGePoint3d& p, const KvGePoint3d& e) {
    if (!set(s, p, e)) radius_ = 0.0;
}
KvGeCircArc3d& KvGeCircArc3d::set(const KvGePoint3d& c, const KvGeVector3d& n, double r) {
    center_ = c;
    normal_ = n.normal();
    ref_ = normal_.perpVector();
    radius_ = std::fabs(r);
    startAng_ = 0.0;
    endAng_ = kTwoPi;
    return *this;
}
KvGeCircArc3d& KvGeCircArc3d::set(const KvGePoint3d& c, const KvGeVector3d& n, const KvGeVector3d& ref, double r,
                                  double s, double e) {
    center_ = c;
    radius_ = std::fabs(r);
    setAxes(n, ref);
    return setAngles(s, e);
}
KvGeCircArc3d& KvGeCircArc3d::setAxes(const KvGeVector3d& n, const KvGeVector3d& ref) {
    normal_ = n.normal();
    ref_ = ref.orthoProject(normal_).normal();
    if (ref_.isZeroLength()) ref_ = normal_.perpVector();
    return *this;
}
KvGeCircArc3d& KvGeCircArc3d::setAngles(double s, double e) {
    orderAngles(s, e, startAng_, endAng_);
    return *this;
}
bool KvGeCircArc3d::set(const KvGePoint3d& a, const KvGePoint3d& p, const KvGePoint3d& c) {
    KvGeVector3d u = p - a, w = c - a;
    KvGeVector3d n = u.crossProduct(w);
    if (a.isEqualTo(c) || n.length() <= KvGeContext::gTol.equalPoint() * w.length() || n.length() == 0.0) return false;
    KvGeVector3d off = (w * u.lengthSqrd() - u * w.lengthSqrd()).crossProduct(n) / (2.0 * n.lengthSqrd());
    // The formula above gives the circumcentre relative to a.
    center_ = a + off;
    radius_ = off.length();
    normal_ = n.normal();
    ref_ = (a - center_).normal();
    startAng_ = 0.0;
    endAng_ = ref_.angleTo((c - center_), normal_);
    if (endAng_ <= 0.0) endAng_ = kTwoPi;
    return true;
}
void KvGeCircArc3d::getPlane(KvGePlane& plane) const { plane.set(center_, ref_, normal_.crossProduct(ref_)); }
KvGePoint3d KvGeCircArc3d::evalPoint(double t) const {
    return center_ + (ref_ * std::cos(t) + normal_.crossProduct(ref_) * std::sin(t)) * radius_;
}
KvGeVector3d KvGeCircArc3d::tangentAt(double t) const {
    return (ref_ * -std::sin(t) + normal_.crossProduct(ref_) * std::cos(t)) * radius_;
}
bool KvGeCircArc3d::containsAngle(double t, double tol) const { return sweepContains(startAng_, endAng_, t, tol); }
double KvGeCircArc3d::paramOf(const KvGePoint3d& p, const KvGeTol&) const {
    KvGeVector3d v = p - center_;
    double a = std::atan2(v.dotProduct(normal_.crossProduct(ref_)), v.dotProduct(ref_));
    double r = startAng_ + wrapTwoPi(a - startAng_);
    if (r <= endAng_) return r;
    double toEnd = r - endAng_, toStart = startAng_ + kTwoPi - r;
    return toEnd <= toStart ? endAng_ : startAng_;
}
KvGePoint3d KvGeCircArc3d::closestPointTo(const KvGePoint3d& p, const KvGeTol& tol) const {
    return evalPoint(paramOf(p, tol));
}
double KvGeCircArc3d::length(double from, double to, double) const { return (to - from) * radius_; }
bool KvGeCircArc3d::isClosed(const KvGeTol&) const { return endAng_ - startAng_ >= kTwoPi - 1e-12; }
bool KvGeCircArc3d::isPlanar(KvGePlane& plane, const KvGeTol&) const {
    getPlane(plane);
    return true;
}
KvGeCurve3d& KvGeCircArc3d::reverseParam() {
    // Same point set run the other way: flip the normal, mirror the angles.
    normal_ = -normal_;
    mirrorAngles(startAng_, endAng_);
    return *this;
}
KvGeEntity3d& KvGeCircArc3d::transformBy(const KvGeMatrix3d& m) {
    KvGeVector3d r = ref_, y = normal_.crossProduct(ref_);
    center_.transformBy(m);
    r.transformBy(m);
    y.transformBy(m);
    radius_ *= r.length();
    ref_ = r.normal();
    normal_ = r.crossProduct(y).normal();
    return *this;
}
bool KvGeCircArc3d::isEqualTo(const KvGeEntity3d& other, const KvGeTol& tol) const {
    if (other.type() != KvGe::kCircArc3d) return false;
    const auto& o = static_cast<const KvGeCircArc3d&>(other);
    return center_.isEqualTo(o.center_, tol) && normal_.isEqualTo(o.normal_, tol) &&
           std::fabs(radius_ - o.radius_) <= tol.equalPoint() && startPoint().isEqualTo(o.startPoint(), tol) &&
           endPoint().isEqualTo(o.endPoint(), tol);
}
void KvGeCircArc3d::getSplitCurves(double t, KvGeCurve3d*& a, KvGeCurve3d*& b) const {
    a = nullptr;
    b = nullptr;
    t = std::min(std::max(t, startAng_), endAng_);
    if (t > startAng_) a = new KvGeCircArc3d(center_, normal_, ref_, radius_, startAng_, t);
    if (t < endAng_) b = new KvGeCircArc3d(center_, normal_, ref_, radius_, t, endAng_);
}
bool KvGeCircArc3d::intersectWith(const KvGeLinearEnt3d& line, int& num, KvGePoint3d& p1, KvGePoint3d& p2,
                                  const KvGeTol& tol) const {
    num = 0;
    KvGePlane plane;
    getPlane(plane);
    KvGeVector3d u = line.direction();
    if (u.isZeroLength(tol)) return false;
    KvGePoint3d cand[2];
    int n = 0;
    if (u.isPerpendicularTo(normal_, tol)) {
        if (!plane.isOn(line.pointOnLine(), tol)) return false;
        n = lineCircleCandidates(center_, radius_, line.pointOnLine(), u, tol, cand);
        if (n == 0) return false;
    } else {
        KvGeLine3d carrier(line.pointOnLine(), u);
        KvGePoint3d q;
        if (!carrier.intersectWith(plane, q, tol)) return false;
        if (std::fabs(q.distanceTo(center_) - radius_) > tol.equalPoint()) return false;
        cand[n++] = q;
    }
    KvGePoint3d* out[2] = {&p1, &p2};
    for (int i = 0; i < n; ++i) {
        if (evalPoint(paramOf(cand[i])).distanceTo(cand[i]) > tol.equalPoint()) continue;
        if (!line.isOn(cand[i], tol)) continue;
        *out[num++] = cand[i];
    }
    return num > 0;
}
bool KvGeCircArc3d::intersectWith(const KvGeCircArc3d& o, int& num, KvGePoint3d& p1, KvGePoint3d& p2,
                                  const KvGeTol& tol) const {
    num = 0;
    KvGePlane plane;
    getPlane(plane);
    if (!normal_.isParallelTo(o.normal_, tol) || !plane.isOn(o.center_, tol)) return false;
    KvGeCircArc2d a(center_.convert2d(plane), radius_), b(o.center_.convert2d(plane), o.radius_);
    KvGePoint2d q1, q2;
    int n2 = 0;
    if (!a.intersectWith(b, n2, q1, q2, tol)) return false;
    KvGePoint3d cand[2] = {KvGePoint3d(plane, q1), KvGePoint3d(plane, q2)};
    KvGePoint3d* out[2] = {&p1, &p2};
    for (int i = 0; i < n2; ++i) {
        if (evalPoint(paramOf(cand[i])).distanceTo(cand[i]) > tol.equalPoint()) continue;
        if (o.evalPoint(o.paramOf(cand[i])).distanceTo(cand[i]) > tol.equalPoint()) continue;
        *out[num++] = cand[i];
    }
    return num > 0;
}

// ================================================================ elliptical arcs
KvGeEllipArc3d::KvGeEllipArc3d() = default;
KvGeEllipArc3d::KvGeEllipArc3d(const KvGePoint3d& c, const KvGeVector3d& maj, const KvGeVector3d& min, double a,
                               double b, double s, double e) {
    set(c, maj, min, a, b, s, e);
}
KvGeEllipArc3d::KvGeEllipArc3d(const KvGeCircArc3d& arc) {
    set(arc.center(), arc.refVec(), arc.normal().crossProduct(arc.refVec()), arc.radius(), arc.radius(), arc.startAng(),
        arc.endAng());
}
KvGeEllipArc3d& KvGeEllipArc3d::set(const KvGePoint3d& c, const KvGeVector3d& maj, const KvGeVector3d& min, double a,
                                    double b, double s, double e) {
    center_ = c;
    major_ = maj.normal();
    minor_ = min.normal();
    a_ = std::fabs(a);
    b_ = std::fabs(b);
    return setAngles(s, e);
}
KvGeEllipArc3d& KvGeEllipArc3d::setAngles(double s, double e) {
    orderAngles(s, e, startAng_, endAng_);
    return *this;
}
KvGePoint3d KvGeEllipArc3d::evalPoint(double t) const {
    return center_ + major_ * (a_ * std::cos(t)) + minor_ * (b_ * std::sin(t));
}
KvGeVector3d KvGeEllipArc3d::tangentAt(double t) const {
    return major_ * (-a_ * std::sin(t)) + minor_ * (b_ * std::cos(t));
}
double KvGeEllipArc3d::paramOf(const KvGePoint3d& p, const KvGeTol&) const {
    return nearestParam([&](double t) { return evalPoint(t).distanceTo(p); }, startAng_, endAng_, 720);
}
bool KvGeEllipArc3d::isClosed(const KvGeTol&) const { return endAng_ - startAng_ >= kTwoPi - 1e-12; }
bool KvGeEllipArc3d::isPlanar(KvGePlane& plane, const KvGeTol&) const {
    plane.set(center_, major_, minor_);
    return true;
}
KvGeCurve3d& KvGeEllipArc3d::reverseParam() {
    minor_ = -minor_;
    mirrorAngles(startAng_, endAng_);
    return *this;
}
KvGeEntity3d& KvGeEllipArc3d::transformBy(const KvGeMatrix3d& m) {
    KvGeVector3d A = major_ * a_, B = minor_ * b_;
    center_.transformBy(m);
    A.transformBy(m);
    B.transformBy(m);
    a_ = A.length();
    b_ = B.length();
    major_ = A.normal();
    minor_ = B.normal();
    return *this;
}
bool KvGeEllipArc3d::isEqualTo(const KvGeEntity3d& other, const KvGeTol& tol) const {
    if (other.type() != KvGe::kEllipArc3d) return false;
    const auto& o = static_cast<const KvGeEllipArc3d&>(other);
    return center_.isEqualTo(o.center_, tol) && major_.isEqualTo(o.major_, tol) && minor_.isEqualTo(o.minor_, tol) &&
           std::fabs(a_ - o.a_) <= tol.equalPoint() && std::fabs(b_ - o.b_) <= tol.equalPoint() &&
           std::fabs(startAng_ - o.startAng_) <= tol.equalVector() &&
           std::fabs(endAng_ - o.endAng_) <= tol.equalVector();
}

// ================================================================ polylines
void KvGePolyline3d::getInterval(KvGeInterval& range) const { range.set(0.0, std::max(0, pts_.length() - 1)); }
KvGePoint3d KvGePolyline3d::evalPoint(double t) const {
    int n = pts_.length();
    if (n == 0) return {};
    if (n == 1 || t <= 0) return pts_[0];
    if (t >= n - 1) return pts_[n - 1];
    int i = static_cast<int>(std::floor(t));
    double f = t - i;
    return pts_[i] + (pts_[i + 1] - pts_[i]) * f;
}
double KvGePolyline3d::paramOf(const KvGePoint3d& p, const KvGeTol& tol) const {
    double best = 0, bestD = 1e300;
    for (int i = 0; i + 1 < pts_.length(); ++i) {
        KvGeLineSeg3d s(pts_[i], pts_[i + 1]);
        double t = s.paramOf(p, tol);
        double d = s.evalPoint(t).distanceTo(p);
        if (d < bestD) {
            bestD = d;
            best = i + t;
        }
    }
    return best;
}
double KvGePolyline3d::length(double from, double to, double) const {
    double sign = 1;
    if (to < from) {
        std::swap(from, to);
        sign = -1;
    }
    double sum = 0;
    KvGePoint3d prev = evalPoint(from);
    for (int i = static_cast<int>(std::floor(from)) + 1; i < to; ++i) {
        KvGePoint3d q = evalPoint(i);
        sum += prev.distanceTo(q);
        prev = q;
    }
    sum += prev.distanceTo(evalPoint(to));
    return sign * sum;
}
bool KvGePolyline3d::isPlanar(KvGePlane& plane, const KvGeTol& tol) const {
    int n = pts_.length();
    for (int i = 0; i + 2 < n; ++i)
        for (int j = i + 1; j + 1 < n; ++j) {
            KvGeVector3d nrm = (pts_[j] - pts_[i]).crossProduct(pts_[j + 1] - pts_[i]);
            if (nrm.length() <= tol.equalPoint() * std::max(1.0, (pts_[j] - pts_[i]).length())) continue;
            KvGePlane pl(pts_[i], nrm);
            for (const auto& p : pts_)
                if (!pl.isOn(p, tol)) return false;
            plane = pl;
            return true;
        }
    return false;
}
KvGeEntity3d& KvGePolyline3d::transformBy(const KvGeMatrix3d& m) {
    for (auto& p : pts_) p.transformBy(m);
    return *this;
}
bool KvGePolyline3d::isEqualTo(const KvGeEntity3d& other, const KvGeTol& tol) const {
    if (other.type() != KvGe::kPolyline3d) return false;
    const auto& o = static_cast<const KvGePolyline3d&>(other);
    if (o.pts_.length() != pts_.length()) return false;
    for (int i = 0; i < pts_.length(); ++i)
        if (!pts_[i].isEqualTo(o.pts_[i], tol)) return false;
    return true;
}

// ---- elliptical arcs ------------------------------------------------------------------------
KvGeEllipArc2d::KvGeEllipArc2d(const KvGePoint2d& center, const KvGeVector2d& u, const KvGeVector2d& v, double startAng,
                               double endAng)
    : center_(center), u_(u), v_(v), startAng_(startAng), endAng_(endAng) {}
KvGeEllipArc2d::KvGeEllipArc2d(const KvGeCircArc2d& arc)
    : center_(arc.center()), u_(arc.refVec() * arc.radius()), startAng_(arc.startAng()), endAng_(arc.endAng()) {
    const KvGeVector2d r = arc.refVec();
    v_ = (arc.isClockWise() ? KvGeVector2d(r.y, -r.x) : KvGeVector2d(-r.y, r.x)) * arc.radius();
}
KvGePoint2d KvGeEllipArc2d::evalPoint(double t) const { return center_ + u_ * std::cos(t) + v_ * std::sin(t); }
KvGeVector2d KvGeEllipArc2d::tangentAt(double t) const { return u_ * -std::sin(t) + v_ * std::cos(t); }
// The axes lie where |u cos t + v sin t| is largest: tan 2t = 2 u·v / (u·u − v·v).
void KvGeEllipArc2d::principalAxes(KvGeVector2d& major, double& ratio, bool& clockwise, double& shift) const {
    const double uu = u_.dotProduct(u_), vv = v_.dotProduct(v_), uv = u_.dotProduct(v_);
    shift = uv == 0.0 && uu >= vv ? 0.0 : 0.5 * std::atan2(2.0 * uv, uu - vv);
    major = u_ * std::cos(shift) + v_ * std::sin(shift);
    KvGeVector2d minor = v_ * std::cos(shift) - u_ * std::sin(shift);
    if (minor.length() > major.length()) {
        const KvGeVector2d m = minor;
        minor = major * -1.0;
        major = m;
        shift += kTwoPi / 4.0;
    }
    ratio = major.length() > 0.0 ? std::min(1.0, minor.length() / major.length()) : 1.0;
    clockwise = major.x * minor.y - major.y * minor.x < 0.0;
}
double KvGeEllipArc2d::paramOf(const KvGePoint2d& p, const KvGeTol&) const {
    constexpr int kSteps = 256;
    double best = startAng_, bestDist = evalPoint(startAng_).distanceTo(p);
    for (int i = 1; i <= kSteps; ++i) {
        const double t = startAng_ + (endAng_ - startAng_) * i / kSteps;
        const double d = evalPoint(t).distanceTo(p);
        if (d < bestDist) {
            best = t;
            bestDist = d;
        }
    }
    // Refine by halving the step round the best sample, staying on the arc.
    double step = (endAng_ - startAng_) / kSteps;
    for (int k = 0; k < 60 && step > 1e-15; ++k) {
        step /= 2.0;
        for (const double t : {best - step, best + step}) {
            if (t < startAng_ || t > endAng_) continue;
            const double d = evalPoint(t).distanceTo(p);
            if (d < bestDist) {
                best = t;
                bestDist = d;
            }
        }
    }
    return best;
}
// t → −t with v → −v keeps the points and runs them backwards.
KvGeCurve2d& KvGeEllipArc2d::reverseParam() {
    v_ = v_ * -1.0;
    const double s = startAng_;
    startAng_ = -endAng_;
    endAng_ = -s;
    return *this;
}
KvGeEntity2d& KvGeEllipArc2d::transformBy(const KvGeMatrix2d& m) {
    center_.transformBy(m);
    u_ = KvGeVector2d(m.entry[0][0] * u_.x + m.entry[0][1] * u_.y, m.entry[1][0] * u_.x + m.entry[1][1] * u_.y);
    v_ = KvGeVector2d(m.entry[0][0] * v_.x + m.entry[0][1] * v_.y, m.entry[1][0] * v_.x + m.entry[1][1] * v_.y);
    return *this;
}
bool KvGeEllipArc2d::isEqualTo(const KvGeEntity2d& other, const KvGeTol& tol) const {
    if (other.type() != KvGe::kEllipArc2d) return false;
    const auto& o = static_cast<const KvGeEllipArc2d&>(other);
    for (const double f : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        const double t = startAng_ + (endAng_ - startAng_) * f, s = o.startAng_ + (o.endAng_ - o.startAng_) * f;
        if (!evalPoint(t).isEqualTo(o.evalPoint(s), tol)) return false;
    }
    return true;
}

// ---- KvGeSpline2d ----

KvGeSpline2d::KvGeSpline2d(int degree, const std::vector<double>& knots, const std::vector<KvGePoint2d>& controlPoints,
                           const std::vector<double>& weights)
    : degree_(degree), knots_(knots), points_(controlPoints), weights_(weights) {}

bool KvGeSpline2d::isValid() const {
    const size_t n = points_.size();
    if (degree_ < 1 || n < static_cast<size_t>(degree_) + 1 || knots_.size() != n + static_cast<size_t>(degree_) + 1)
        return false;
    if (!weights_.empty() && weights_.size() != n) return false;
    for (size_t i = 0; i < knots_.size(); ++i)
        if (!std::isfinite(knots_[i]) || (i > 0 && knots_[i] < knots_[i - 1])) return false;
    for (const KvGePoint2d& p : points_)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    for (const double w : weights_)
        if (!(std::isfinite(w) && w > 0.0)) return false;
    return knots_[n] > knots_[static_cast<size_t>(degree_)];
}

void KvGeSpline2d::getInterval(KvGeInterval& range) const {
    range.set(knots_[static_cast<size_t>(degree_)], knots_[points_.size()]);
}

namespace {
// The values of the degree-q basis functions that are not zero on knot span k (functions
// k - q ... k) at t.
void splineBasis(const std::vector<double>& u, size_t k, int q, double t, std::vector<double>& n) {
    n.assign(static_cast<size_t>(q) + 1, 0.0);
    std::vector<double> left(static_cast<size_t>(q) + 1, 0.0), right(static_cast<size_t>(q) + 1, 0.0);
    n[0] = 1.0;
    for (int j = 1; j <= q; ++j) {
        left[static_cast<size_t>(j)] = t - u[k + 1 - static_cast<size_t>(j)];
        right[static_cast<size_t>(j)] = u[k + static_cast<size_t>(j)] - t;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            const double den = right[static_cast<size_t>(r) + 1] + left[static_cast<size_t>(j - r)];
            const double temp = den != 0.0 ? n[static_cast<size_t>(r)] / den : 0.0;
            n[static_cast<size_t>(r)] = saved + right[static_cast<size_t>(r) + 1] * temp;
            saved = left[static_cast<size_t>(j - r)] * temp;
        }
        n[static_cast<size_t>(j)] = saved;
    }
}
} // namespace

void KvGeSpline2d::homogeneous(double t, double out[3], double derivative[3]) const {
    const size_t n = points_.size(), p = static_cast<size_t>(degree_);
    KvGeInterval range;
    getInterval(range);
    t = std::clamp(t, range.lowerBound(), range.upperBound());
    size_t k = p;
    while (k + 1 < n && knots_[k + 1] <= t) ++k;
    std::vector<double> basis, lower;
    splineBasis(knots_, k, degree_, t, basis);
    splineBasis(knots_, k, degree_ - 1, t, lower); // functions k - p + 1 ... k of degree p - 1
    for (int c = 0; c < 3; ++c) out[c] = derivative[c] = 0.0;
    auto lowerAt = [&](size_t i) { // degree p - 1 function i, zero off the span
        return i + p >= k + 1 && i <= k ? lower[i + p - 1 - k] : 0.0;
    };
    for (size_t j = 0; j <= p; ++j) {
        const size_t i = k - p + j;
        const double w = weights_.empty() ? 1.0 : weights_[i];
        const double d0 = knots_[i + p] - knots_[i], d1 = knots_[i + p + 1] - knots_[i + 1];
        const double slope =
            static_cast<double>(p) * ((d0 > 0.0 ? lowerAt(i) / d0 : 0.0) - (d1 > 0.0 ? lowerAt(i + 1) / d1 : 0.0));
        const double h[3] = {points_[i].x * w, points_[i].y * w, w};
        for (int c = 0; c < 3; ++c) {
            out[c] += basis[j] * h[c];
            derivative[c] += slope * h[c];
        }
    }
}

KvGePoint2d KvGeSpline2d::evalPoint(double param) const {
    double h[3], d[3];
    homogeneous(param, h, d);
    return KvGePoint2d(h[0] / h[2], h[1] / h[2]);
}

KvGeVector2d KvGeSpline2d::tangentAt(double param) const {
    double h[3], d[3];
    homogeneous(param, h, d);
    const double x = h[0] / h[2], y = h[1] / h[2];
    return KvGeVector2d((d[0] - d[2] * x) / h[2], (d[1] - d[2] * y) / h[2]);
}

double KvGeSpline2d::paramOf(const KvGePoint2d& p, const KvGeTol&) const {
    KvGeInterval range;
    getInterval(range);
    const double a = range.lowerBound(), b = range.upperBound();
    const int steps = 64 * static_cast<int>(points_.size());
    double best = a, bestDist = evalPoint(a).distanceTo(p);
    for (int i = 1; i <= steps; ++i) {
        const double t = a + (b - a) * i / steps;
        const double d = evalPoint(t).distanceTo(p);
        if (d < bestDist) {
            best = t;
            bestDist = d;
        }
    }
    double step = (b - a) / steps;
    for (int k = 0; k < 60 && step > 1e-15; ++k) {
        step /= 2.0;
        for (const double t : {std::max(a, best - step), std::min(b, best + step)}) {
            const double d = evalPoint(t).distanceTo(p);
            if (d < bestDist) {
                best = t;
                bestDist = d;
            }
        }
    }
    return best;
}

KvGeCurve2d& KvGeSpline2d::reverseParam() {
    std::reverse(points_.begin(), points_.end());
    std::reverse(weights_.begin(), weights_.end());
    const double a = knots_.front(), b = knots_.back();
    std::vector<double> knots(knots_.size());
    for (size_t i = 0; i < knots_.size(); ++i) knots[i] = a + b - knots_[knots_.size() - 1 - i];
    knots_ = knots;
    // The fit points run the other way too; each end's tangent is the other's, turned round.
    std::reverse(fitPoints_.begin(), fitPoints_.end());
    std::swap(startTangent_, endTangent_);
    if (startTangent_) *startTangent_ = -*startTangent_;
    if (endTangent_) *endTangent_ = -*endTangent_;
    return *this;
}

void KvGeSpline2d::setFitData(const std::vector<KvGePoint2d>& fitPoints,
                              const std::optional<KvGeVector2d>& startTangent,
                              const std::optional<KvGeVector2d>& endTangent) {
    fitPoints_ = fitPoints;
    startTangent_ = startTangent;
    endTangent_ = endTangent;
}

KvGeEntity2d& KvGeSpline2d::transformBy(const KvGeMatrix2d& m) {
    for (KvGePoint2d& p : points_) p.transformBy(m);
    for (KvGePoint2d& p : fitPoints_) p.transformBy(m);
    for (std::optional<KvGeVector2d>* t : {&startTangent_, &endTangent_})
        if (*t) (*t)->transformBy(m);
    return *this;
}

bool KvGeSpline2d::isEqualTo(const KvGeEntity2d& other, const KvGeTol& tol) const {
    if (other.type() != KvGe::kSplineEnt2d) return false;
    const auto& o = static_cast<const KvGeSpline2d&>(other);
    KvGeInterval r, q;
    getInterval(r);
    o.getInterval(q);
    for (int i = 0; i <= 8; ++i) {
        const double f = i / 8.0;
        const double t = r.lowerBound() + (r.upperBound() - r.lowerBound()) * f;
        const double s = q.lowerBound() + (q.upperBound() - q.lowerBound()) * f;
        if (!evalPoint(t).isEqualTo(o.evalPoint(s), tol)) return false;
    }
    return true;
}

double KvGeSpline2d::sweptArea2() const {
    // Five-point Gauss on eight pieces of each span: exact for the polynomial P × P' of a
    // non-rational spline up to degree 5, and far below drawing tolerance beyond.
    static const double x[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640, 0.9061798459386640};
    static const double w[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891,
                                0.2369268850561891};
    double sum = 0.0;
    for (size_t k = static_cast<size_t>(degree_); k < points_.size(); ++k) {
        const double a = knots_[k], b = knots_[k + 1];
        if (!(b > a)) continue;
        for (int piece = 0; piece < 8; ++piece) {
            const double lo = a + (b - a) * piece / 8.0, hi = a + (b - a) * (piece + 1) / 8.0;
            const double mid = (lo + hi) / 2.0, half = (hi - lo) / 2.0;
            for (int g = 0; g < 5; ++g) {
                const double t = mid + half * x[g];
                const KvGePoint2d p = evalPoint(t);
                const KvGeVector2d d = tangentAt(t);
                sum += w[g] * half * (p.x * d.y - p.y * d.x);
            }
        }
    }
    return sum;
}
