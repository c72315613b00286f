/// \file Numeric tolerances, small measures, arc sampling, projections, transforms,
/// point-list and ring clean-up, ring sides and equality of profiles and rings.

#include "ZevaBaseDb/QzDbGeometryUtils.h"

#include "QzGeomInternal.h"
#include "ZevaBaseDb/QzTolerance.h"

#include <qelprofile/QelGeProfile.h>
#include <volumod/Geometry.h>

#include <algorithm>
#include <new>
#include <cmath>
#include <vector>

namespace {
constexpr double kFixedTol = 1e-6;

void zeroRule(double& c, double eps) {
    if (std::fabs(c) < eps) c = 0.0;
}
} // namespace

// ================================================================ reals and coordinates
int QzDbGeometryUtils::compareDouble(double a, double b, int equalResult) {
    if (std::fabs(a - b) < kFixedTol) return equalResult;
    return a < b ? -1 : 1;
}
void QzDbGeometryUtils::checkDouble(double& v, double eps) {
    if (v == 0.0) return;
    if (std::fabs(v) < eps) {
        v = 0.0;
        return;
    }
    double t = std::trunc(v);
    double f = v - t;
    if (std::fabs(f) < eps) v = t;
    if (std::fabs(1.0 - std::fabs(f)) < eps) v = v < 0 ? t - 1.0 : t + 1.0;
}
void QzDbGeometryUtils::checkEps(KvGePoint2d& p, double eps) {
    zeroRule(p.x, eps);
    zeroRule(p.y, eps);
}
void QzDbGeometryUtils::checkEps(KvGeVector2d& v, double eps) {
    zeroRule(v.x, eps);
    zeroRule(v.y, eps);
}
void QzDbGeometryUtils::checkEps(KvGePoint3d& p, double eps) {
    zeroRule(p.x, eps);
    zeroRule(p.y, eps);
    zeroRule(p.z, eps);
}
void QzDbGeometryUtils::checkEps(KvGeVector3d& v, double eps) {
    zeroRule(v.x, eps);
    zeroRule(v.y, eps);
    zeroRule(v.z, eps);
}
void QzDbGeometryUtils::checkEps(KvArray<KvGePoint2d>& pts, double eps) {
    for (auto& p : pts) checkEps(p, eps);
}
void QzDbGeometryUtils::checkEps(KvArray<KvGePoint3d>& pts, double eps) {
    for (auto& p : pts) checkEps(p, eps);
}
void QzDbGeometryUtils::checkEps(KvGePoint3d*& pts, int count, double eps) {
    if (!pts) return;
    for (int i = 0; i < count; ++i) checkEps(pts[i], eps);
}
void QzDbGeometryUtils::checkEps(KvGeMatrix2d& m, double eps) {
    for (auto& row : m.entry)
        for (double& e : row) checkDouble(e, eps);
}
void QzDbGeometryUtils::checkEps(KvGeMatrix3d& m, double eps) {
    for (auto& row : m.entry)
        for (double& e : row) checkDouble(e, eps);
}
void QzDbGeometryUtils::appendUniquePointToArray(KvArray<KvGePoint3d>& pts, const KvGePoint3d& p) {
    for (const auto& q : pts)
        if (q.distanceTo(p) < kFixedTol) return;
    pts.append(p);
}

// ================================================================ small measures
double QzDbGeometryUtils::circleRadiusFromBulge(const KvGePoint3d& p1, const KvGePoint3d& p2, double bulge) {
    return p1.distanceTo(p2) / 4.0 * (bulge + 1.0 / bulge);
}
int QzDbGeometryUtils::area(const KvGePoint2d& p1, const KvGePoint2d& p2, const KvGePoint2d& p3) {
    double c = (p2.x - p1.x) * (p3.y - p1.y) - (p3.x - p1.x) * (p2.y - p1.y);
    return static_cast<int>(std::trunc(c));
}
KvGeVector3d QzDbGeometryUtils::area3d(const KvArray<KvGePoint3d>& P) {
    KvGeVector3d a;
    for (int i = 1; i + 1 < P.length(); ++i) a += (P[i] - P[0]).crossProduct(P[i + 1] - P[i]);
    return a;
}
KvGeVector3d QzDbGeometryUtils::area3d(const KvGePoint3d& p1, const KvGePoint3d& p2, const KvGePoint3d& p3) {
    return (p2 - p1).crossProduct(p3 - p2);
}
bool QzDbGeometryUtils::isUp(const KvGePoint2d& p1, const KvGePoint2d& p2, const KvGePoint2d& p3) {
    QzTolerance scope;
    // Decided by the real cross product for every direction: the truncated integer
    // area would call points less than a unit beside the line "not on the left".
    double c = (p2.x - p1.x) * (p3.y - p1.y) - (p3.x - p1.x) * (p2.y - p1.y);
    return c > 0.0;
}
QzDbGeometryUtils::Position QzDbGeometryUtils::getPointSide(const KvGeVector3d& direction, const KvGePoint3d& origin,
                                                            const KvGePoint3d& point) {
    double theta = direction.angleTo(point - origin, KvGeVector3d::kZAxis);
    int c = compareDouble(theta, 4.0 * std::atan(1.0), 0);
    if (c < 0) return kLeft;
    if (c == 0) return kBehind;
    return kRight;
}
Korv::ErrorStatus QzDbGeometryUtils::getPointsLength(const KvArray<KvGePoint3d>& P, int& first, int& second) {
    if (P.length() < 2) return Korv::eBadInput;
    first = 0;
    second = 1;
    double L = 0;
    for (int k = 1; k < P.length(); ++k) {
        double d = P[first].distanceTo(P[k]);
        if (compareDouble(d, L, 0) > 0) {
            second = k;
            L = d;
            continue;
        }
        d = P[second].distanceTo(P[k]);
        if (compareDouble(d, L, 0) > 0) {
            first = k;
            L = d;
        }
    }
    return Korv::eOk;
}

// ================================================================ arc sampling
namespace {
// 2 × ⌊20 × turns⌋ points (a hair of slack against rounding), at least the minimum.
int sampleCount(double turns, int minCount) {
    int count = 2 * static_cast<int>(std::floor(20.0 * turns + 1e-9));
    return std::max(count, minCount);
}
template <typename Arc, typename Pt>
void sampleByParam(const Arc& arc, double t0, double t1, int count, KvArray<Pt>& pts) {
    pts.removeAll();
    if (count <= 0) return;
    if (count == 1) {
        pts.append(arc.evalPoint(t0));
        return;
    }
    for (int k = 0; k < count; ++k) pts.append(arc.evalPoint(t0 + (t1 - t0) * k / (count - 1)));
}
// Samples of a circular arc, 2D or 3D.
template <typename Arc, typename Point>
[[nodiscard]] Korv::ErrorStatus circArcSegments(const Arc& arc, KvArray<Point>& pts, int minCount) {
    double t0 = arc.paramOf(arc.startPoint()), t1 = arc.paramOf(arc.endPoint());
    // A closed circle: its end point's parameter is its start's.
    if (arc.isClosed()) t1 = t0;
    double L = t0 == t1 ? KvGe::kTwoPi * arc.radius() : arc.length(t0, t1);
    if (t0 == t1) t1 = t0 + KvGe::kTwoPi;
    double turns = arc.radius() > 0 ? L / (KvGe::kTwoPi * arc.radius()) : 0.0;
    sampleByParam(arc, t0, t1, sampleCount(turns, minCount), pts);
    return Korv::eOk;
}
} // namespace

Korv::ErrorStatus QzDbGeometryUtils::getArcSegments(const KvGeCircArc2d& arc, KvArray<KvGePoint2d>& pts, int minCount) {
    return circArcSegments(arc, pts, minCount);
}
Korv::ErrorStatus QzDbGeometryUtils::getArcSegments(const KvGeCircArc3d& arc, KvArray<KvGePoint3d>& pts, int minCount) {
    return circArcSegments(arc, pts, minCount);
}
Korv::ErrorStatus QzDbGeometryUtils::getArcSegments(const KvGeEllipArc3d& arc, KvArray<KvGePoint3d>& pts,
                                                    int minCount) {
    double t0 = arc.startAng(), t1 = arc.endAng();
    double sweep = t1 - t0;
    if (sweep < 1e-5) {
        sweep = KvGe::kTwoPi;
        t1 = t0 + sweep;
    }
    sampleByParam(arc, t0, t1, sampleCount(sweep / KvGe::kTwoPi, minCount), pts);
    return Korv::eOk;
}

// ================================================================ projections, transforms
Korv::ErrorStatus QzDbGeometryUtils::pointFromWCSToXYPlane(KvGePoint3d& point, const KvGePlane& plane) {
    KvGeTol tol = qzgeom::toleranceForDatabase(qzgeom::workingDatabase(), 1e-5, 1e-6);
    if (!plane.isOn(point, tol)) return Korv::eBadInput;
    KvGeVector3d v = point - plane.pointOnPlane();
    // World to the entity coordinate system of the plane's normal (arbitrary-axis rule).
    KvGeVector3d n = plane.normal();
    KvGeVector3d ax = n.perpVector();
    KvGeVector3d ay = n.crossProduct(ax);
    // The x coordinate is negated: existing callers rely on this mirror.
    point.set(-v.dotProduct(ax), v.dotProduct(ay), 0.0);
    return Korv::eOk;
}
Korv::ErrorStatus QzDbGeometryUtils::projectOnCurve(const KvGeCircArc3d& arc, const KvGePoint3d& point,
                                                    KvGePoint3d& out) {
    double r = arc.center().distanceTo(arc.startPoint());
    double d = arc.center().distanceTo(point);
    KvGeVector3d u = (point - arc.center()).normal();
    out = point + u * (r - d);
    return Korv::eOk;
}
Korv::ErrorStatus QzDbGeometryUtils::projectOnCurve(const KvGeLineSeg3d& seg, const KvGePoint3d& point,
                                                    KvGePoint3d& out) {
    KvGePlane plane(seg.startPoint(), (seg.endPoint() - seg.startPoint()).perpVector());
    out = point.orthoProject(plane);
    return Korv::eOk;
}
void QzDbGeometryUtils::splitSegment(const double& fraction, QelGeSegment2d*& first, QelGeSegment2d*& second) {
    if (!first || fraction <= 0.0) return;
    QzTolerance scope(nullptr, 1e-5, 1e-6, 1e-5);
    if (fraction >= 1.0) {
        second = first->clone();
        return;
    }
    const KvGeCurve2d* curve = first->curve();
    first = nullptr;
    second = nullptr;
    KvGePoint2d s;
    if (!curve || !curve->hasStartPoint(s)) return;
    KvGeInterval iv(1e-12);
    curve->getInterval(iv);
    double p = curve->paramOf(s) + fraction * (iv.upperBound() - iv.lowerBound());
    KvGeCurve2d *a = nullptr, *b = nullptr;
    curve->getSplitCurves(p, a, b);
    if (a) first = new QelGeSegment2d(a);
    if (b) second = new QelGeSegment2d(b);
}
void QzDbGeometryUtils::sortPnts(const KvGePoint3d& ref, const bool& nearestFirst, KvArray<KvGePoint3d>& pts) {
    int n = pts.length();
    if (n < 2) return;
    for (int a = 0; a + 1 < n; ++a) {
        double best = pts[a].distanceTo(ref);
        int bi = -1;
        for (int i = a + 1; i < n; ++i) {
            double d = pts[i].distanceTo(ref);
            if (std::fabs(d - best) <= 1e-6) continue;
            if ((nearestFirst && d < best) || (!nearestFirst && d > best)) {
                best = d;
                bi = i;
            }
        }
        if (bi >= 0) std::swap(pts[a], pts[bi]);
    }
}
void QzDbGeometryUtils::normalize(KvGeMatrix3d& m) {
    double sc = m.scale();
    if (sc == 0.0) return;
    double s = 1.0 / sc;
    for (int c = 0; c < 3; ++c) {
        KvGeVector3d col(m.entry[0][c], m.entry[1][c], m.entry[2][c]);
        col.normalize();
        for (int r = 0; r < 3; ++r) m.entry[r][c] = col[r];
        m.entry[c][3] *= s;
    }
}
void QzDbGeometryUtils::transformBy(KvGePoint3d*& pts, const int& count, const KvGeMatrix3d& m) {
    if (!pts) return;
    for (int i = 0; i < count; ++i) {
        pts[i].transformBy(m);
        checkEps(pts[i], 1e-5);
    }
}
void QzDbGeometryUtils::transformBy(KvArray<KvGePoint3d>& pts, const KvGeMatrix3d& m) {
    for (auto& p : pts) {
        p.transformBy(m);
        checkEps(p, 1e-5);
    }
}

// ================================================================ clean-up
int QzDbGeometryUtils::cleanColinearElements(KvArray<KvGePoint3d>& P) {
    QzTolerance scope;
    int n = P.length();
    if (n <= 1) return n;
    auto endWithTwo = [&P]() {
        if (P[0].isEqualTo(P[1])) {
            P.removeAt(1);
            return 1;
        }
        return 2;
    };
    if (n == 2) return endWithTwo();
    for (int c = 0; c < n; ++c) {
        KvGeVector3d v = area3d(P[c % n], P[(c + 1) % n], P[(c + 2) % n]);
        if (!v.isZeroLength()) continue;
        P.removeAt((c + 1) % n);
        n = P.length();
        if (n < 3) return endWithTwo();
        --c; // test the same corner again with its new neighbour
    }
    return n;
}
void QzDbGeometryUtils::killZeroLengthSegments(QelGeProfile& profile, double minLength) {
    for (QelGeRingIterator it(profile); !it.done(); it.next()) {
        QelGeRing* ring = it.ring();
        for (int i = ring->numSegments() - 1; i >= 0; --i)
            if (ring->segmentAt(i)->length() < minLength) (void)ring->removeSegmentAt(i);
    }
    for (QelGeRingIterator it(profile); !it.done(); it.next()) {
        QelGeRing* ring = it.ring();
        int n = ring->numSegments();
        for (int i = 0; i < n; ++i) ring->segmentAt((i + 1) % n)->setStartPoint(ring->segmentAt(i)->endPoint());
    }
}

namespace {
bool arcThrough(const KvGePoint2d& a, const KvGePoint2d& b, const KvGePoint2d& c, KvGeCircArc2d& arc) {
    return arc.set(a, b, c);
}
bool sameCircle(const KvGeCircArc2d& a, const KvGeCircArc2d& b) {
    return a.center().isEqualTo(b.center()) && std::fabs(a.radius() - b.radius()) <= 1e-6;
}
// Removes the segments at the (cyclic) indices and puts seg in their place.
void replaceSegments(QelGeRing& w, std::vector<int> idx, QelGeSegment2d* seg) {
    int firstIdx = idx[0];
    std::sort(idx.begin(), idx.end());
    int below = 0;
    for (int i : idx)
        if (i < firstIdx) ++below;
    for (auto it = idx.rbegin(); it != idx.rend(); ++it) (void)w.removeSegmentAt(*it);
    (void)w.insertSegmentAt(firstIdx - below, seg);
}
} // namespace

Korv::ErrorStatus QzDbGeometryUtils::joinCocircularSegments(QelGeRing& ring) {
    QzTolerance scope;
    if (ring.numSegments() < 3 || !ring.isValid()) return Korv::eOk;
    QelGeRing w(ring);
    std::vector<KvGePoint2d> q;
    int n = w.numSegments();
    // Runs of straight segments, three at a time.
    for (int i = 0; i < n + 2 && n > 0; ++i) {
        const QelGeSegment2d* seg = w.segmentAt(i % n);
        if (!seg->isLine()) {
            q.clear();
            continue;
        }
        if (q.empty()) q.push_back(seg->startPoint());
        q.push_back(seg->endPoint());
        if (q.size() < 4) continue;
        KvGeCircArc2d A, B, C;
        if (!arcThrough(q[0], q[1], q[2], A) || !arcThrough(q[1], q[2], q[3], B) || !arcThrough(q[0], q[1], q[3], C)) {
            q.erase(q.begin());
            continue;
        }
        if (!sameCircle(A, B)) {
            q.erase(q.begin());
            continue;
        }
        auto* arcSeg = new (std::nothrow) QelGeSegment2d(static_cast<KvGeCurve2d*>(C.copy()));
        if (!arcSeg) return Korv::eNotCreated;
        replaceSegments(w, {((i - 2) % n + n) % n, ((i - 1) % n + n) % n, i % n}, arcSeg);
        i -= 2;
        n = w.numSegments();
        q.clear();
    }
    // Neighbouring arcs of one circle.
    n = w.numSegments();
    for (int i = 0; i < n + 1 && n > 2; ++i) {
        const QelGeSegment2d* a = w.segmentAt(((i % n) + n) % n);
        const QelGeSegment2d* b = w.segmentAt((((i + 1) % n) + n) % n);
        if (!a->isArc() || !b->isArc() || !sameCircle(*a->arc(), *b->arc())) continue;
        KvGeCircArc2d merged;
        if (!merged.set(a->startPoint(), a->endPoint(), b->endPoint())) continue;
        auto* arcSeg = new (std::nothrow) QelGeSegment2d(static_cast<KvGeCurve2d*>(merged.copy()));
        if (!arcSeg) return Korv::eNotCreated;
        replaceSegments(w, {((i % n) + n) % n, (((i + 1) % n) + n) % n}, arcSeg);
        i -= 1;
        n = w.numSegments();
    }
    if (w.isValid()) ring = w;
    return Korv::eOk;
}
// cleanUpVertexDataPtrArray lives with the modeler helpers (src/body).

// ================================================================ ring sides
namespace {
enum : unsigned {
    kSideBottom = 0x1,
    kSideLeft = 0x2,
    kSideTop = 0x4,
    kSideRight = 0x8,
};
unsigned startBit(unsigned side) { return side << 4; }
unsigned endBit(unsigned side) { return side << 8; }

unsigned neighbourRule(unsigned w) {
    if (w & 0x822) return kSideTop;
    if (w & 0x288) return kSideBottom;
    if (w & 0x411) return kSideLeft;
    if (w & 0x144) return kSideRight;
    return 0;
}
KvArray<int>* listOf(unsigned side, KvArray<int>& b, KvArray<int>& t, KvArray<int>& l, KvArray<int>& r) {
    switch (side) {
    case kSideBottom: return &b;
    case kSideTop: return &t;
    case kSideLeft: return &l;
    case kSideRight: return &r;
    default: return nullptr;
    }
}
void insertAscending(KvArray<int>& list, int m) {
    if (list.isEmpty() || m > list.last()) {
        list.append(m);
        return;
    }
    if (m < list.first()) {
        list.insertAt(0, m);
        return;
    }
    int pos = 0;
    for (int i = 0; i < list.length(); ++i)
        if (list[i] < m) pos = i + 1;
    list.insertAt(pos, m);
}
} // namespace

bool QzDbGeometryUtils::getSegmentIndexesBySides(const QelGeRing* ring, KvArray<int>& bottom, KvArray<int>& top,
                                                 KvArray<int>& left, KvArray<int>& right) {
    if (!ring || ring->numSegments() < 2) return false;
    bottom.removeAll();
    top.removeAll();
    left.removeAll();
    right.removeAll();
    QzTolerance scope;
    KvGePoint2d lo, hi;
    ring->getExtents(lo, hi);
    if (hi.x - lo.x < 1e-5 || hi.y - lo.y < 1e-5) return false;
    const int n = ring->numSegments();
    std::vector<unsigned> flags(n, 0);
    auto on = [](double c, double line) { return std::fabs(c - line) < 1e-5; };
    struct Line {
        unsigned side;
        bool vertical;
        double value;
    };
    const Line lines[4] = {
        {kSideTop, false, hi.y}, {kSideBottom, false, lo.y}, {kSideLeft, true, lo.x}, {kSideRight, true, hi.x}};
    for (int m = 0; m < n; ++m) {
        KvGePoint2d a = ring->segmentAt(m)->startPoint(), b = ring->segmentAt(m)->endPoint();
        unsigned f = 0;
        for (const Line& l : lines) {
            bool aOn = on(l.vertical ? a.x : a.y, l.value), bOn = on(l.vertical ? b.x : b.y, l.value);
            if (aOn && bOn) {
                listOf(l.side, bottom, top, left, right)->append(m);
                f = l.side;
                break;
            }
            if (aOn) f |= startBit(l.side);
            if (bOn) f |= endBit(l.side);
        }
        flags[m] = f;
    }
    auto total = [&]() { return bottom.length() + top.length() + left.length() + right.length(); };
    if (total() == n) return true;
    unsigned E = 0;
    for (int m = 0; m < n; ++m) {
        unsigned F = flags[m], P = flags[(m + n - 1) % n], N = flags[(m + 1) % n];
        if (P != 0) E = P;
        if (F & 0xF) continue;
        unsigned S = 0;
        if (F & 0x10) {
            S = (F & (0x200 | 0x400 | 0x800)) ? kSideLeft : kSideBottom;
        } else if (F & 0x40) {
            S = (F & (0x800 | 0x100 | 0x200)) ? kSideRight : kSideTop;
        } else if (F & 0x20) {
            S = (F & 0x800) ? kSideTop : kSideLeft;
        } else if (F & 0x80) {
            S = (F & 0x200) ? kSideBottom : kSideRight;
        } else if (F == 0) {
            if (P != 0 && N != 0) {
                if ((P & 0x88) && (N & 0x202)) S = kSideBottom;
                else if ((P & 0x22) && (N & 0x808)) S = kSideTop;
            } else if (P != 0) {
                S = neighbourRule(P);
            } else if (N != 0) {
                if (N & 0x181) S = kSideRight;
                else if (N & 0x212) S = kSideBottom;
                else if (N & 0x424) S = kSideLeft;
                else if (N & 0x848) S = kSideTop;
            } else {
                S = neighbourRule(E);
            }
        }
        if (S == 0) continue;
        insertAscending(*listOf(S, bottom, top, left, right), m);
        flags[m] = S;
    }
    return total() == n;
}
void QzDbGeometryUtils::getExtentTranslateToOrigin(QelGeProfile& profile, KvGePoint2d& minPoint,
                                                   KvGePoint2d& maxPoint) {
    QzTolerance scope;
    profile.getExtents(minPoint, maxPoint);
    if (std::fabs(minPoint.x) > 1e-5 || std::fabs(maxPoint.y) > 1e-5) {
        profile.translateBy(KvGeVector2d(-minPoint.x, -maxPoint.y));
        profile.getExtents(minPoint, maxPoint);
    }
}

// ================================================================ equality
bool QzDbGeometryUtils::equalProfiles(const QelGeProfile& a, const QelGeProfile& b) {
    if (a.numRings() != b.numRings()) return false;
    for (int i = 0; i < a.numRings(); ++i)
        if (!equalRings(*a.ringAt(i), *b.ringAt(i))) return false;
    return true;
}
bool QzDbGeometryUtils::equalRings(const QelGeRing& a, const QelGeRing& b) {
    if (a.numSegments() != b.numSegments()) return false;
    if (a.isClockwise() != b.isClockwise()) return false;
    QzTolerance scope;
    int n = a.numSegments();
    if (n == 0) return true;
    std::vector<KvGePoint2d> va, vb;
    for (int i = 0; i < n; ++i) {
        va.push_back(a.segmentAt(i)->startPoint());
        vb.push_back(b.segmentAt(i)->startPoint());
    }
    int s = -1;
    for (int i = 0; i < n && s < 0; ++i)
        if (vb[i].isEqualTo(va[0])) s = i;
    if (s < 0) return false;
    for (int i = 0; i < n; ++i)
        if (!va[i].isEqualTo(vb[(s + i) % n])) return false;
    return true;
}
