/// \file The area dissection: circle segments for the arcs, then the straight-edged rest
/// cut along edge lines (recursively) until every piece is a known figure.
#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

#include "JnDbAreaDissectionUtil.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaQuantitiesDb/JnDbAreaDissection.h"

namespace JnDbAreaDissection {

using namespace detail;

namespace {
/// The recursive cutting stops after this many steps (calls of extractKnownShapes).
constexpr int kMaxSteps = 500;
/// Outlines with less area than this get their collinear neighbours merged first.
constexpr double kTinyArea = 0.0001;
/// Directions closer than this (radians) count as collinear in that merge.
constexpr double kCollinearAngle = 0.001;
/// The share of the outline's area the figures may miss or exceed.
constexpr double kAreaShare = 1.0 / 100.0;
/// No arc is halved more often than this while its circle segment holds other vertices.
constexpr int kMaxRefinementPasses = 64;

/// Counts the steps of one dissection (module-wide; reset by dissect).
int gStepCounter = 0;

bool finitePoint(const KvGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

/// Every segment has a curve with finite points; every arc a finite, positive radius.
/// A ring needs at least two segments (a one-vertex outline has one).
bool isWellFormed(const QelGeProfile& profile) {
    for (int r = 0; r < profile.numRings(); ++r) {
        const QelGeRing& ring = *profile.ringAt(r);
        if (ring.numSegments() < 2) return false;
        for (int i = 0; i < ring.numSegments(); ++i) {
            const QelGeSegment2d& s = *ring.segmentAt(i);
            if (s.isEmpty() || !finitePoint(s.startPoint()) || !finitePoint(s.endPoint())) return false;
            if (const KvGeCircArc2d* arc = s.arc())
                if (!(arc->radius() > 0.0) || !std::isfinite(arc->radius()) || !finitePoint(arc->center()))
                    return false;
        }
    }
    return true;
}

/// For an outline without area: neighbours whose directions differ by less than
/// kCollinearAngle are joined, walking backwards from the last segment.
void mergeCollinearBackwards(QelGeRing& ring) {
    int current = 0;
    for (int i = ring.numSegments() - 1; i >= 1; --i) {
        QelGeSegment2d* cur = ring.segmentAt(current);
        const QelGeSegment2d* examined = ring.segmentAt(i);
        const KvGeVector2d dc = cur->startPoint() - cur->endPoint();
        const KvGeVector2d de = examined->startPoint() - examined->endPoint();
        if (dc.length() > 0.0 && de.length() > 0.0 && dc.angleTo(de) < kCollinearAngle) {
            cur->setStartPoint(examined->startPoint());
            (void)ring.removeSegmentAt(i); // a valid index
            if (current > i) --current;
        } else {
            current = i;
        }
    }
}

bool isArcSegment(const QelGeSegment2d& s) {
    return s.isArc() && std::fabs(s.bulge()) > KvGeContext::gTol.equalPoint();
}

/// The circle segment of an arc: the arc and the chord back to its start.
QelGeRing* circleSegment(const QelGeSegment2d& arc) {
    auto* ring = new QelGeRing();
    (void)ring->appendSegment(arc.clone());
    (void)ring->appendSegment(new QelGeSegment2d(arc.endPoint(), arc.startPoint()));
    return ring;
}

/// Whether some point (not on the chord) lies inside the arc's circle segment.
bool segmentHoldsPoint(const QelGeSegment2d& arc, const std::vector<KvGePoint2d>& pts) {
    std::unique_ptr<QelGeRing> test(circleSegment(arc));
    const KvGeLineSeg2d chord(arc.endPoint(), arc.startPoint());
    KvGePoint2d lo, hi;
    arc.getExtents(lo, hi);
    for (const KvGePoint2d& p : pts) {
        if (p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y) continue; // outside the segment's box
        if (!chord.isOn(p) && test->pointLocation(p) == QelGeRing::kInside) return true;
    }
    return false;
}

/// Replaces the arc at index i by its two halves; the middle point is returned.
KvGePoint2d halveArc(QelGeRing& ring, int i) {
    const QelGeSegment2d& arc = *ring.segmentAt(i);
    KvArray<KvGePoint2d> s;
    arc.curve()->getSamplePoints(5, s);
    QelGeSegment2d* first = arc.clone();
    first->setCurve(new KvGeCircArc2d(s[0], s[1], s[2]));
    first->setStartPoint(arc.startPoint());
    first->setEndPoint(s[2]);
    QelGeSegment2d* second = arc.clone();
    second->setCurve(new KvGeCircArc2d(s[2], s[3], s[4]));
    second->setStartPoint(s[2]);
    second->setEndPoint(arc.endPoint());
    (void)ring.removeSegmentAt(i);        // valid index
    (void)ring.insertSegmentAt(i, first); // i and i + 1 are within 0 … numSegments
    (void)ring.insertSegmentAt(i + 1, second);
    return s[2];
}

/// Sum of the figures' areas: polygons count positive, circle segments by orientation.
double figureArea(const QelGeProfile& dissection) {
    double sum = 0.0;
    for (int r = 0; r < dissection.numRings(); ++r) {
        const QelGeRing& ring = *dissection.ringAt(r);
        sum += ring.numSegments() == 2 ? ring.area() : std::fabs(ring.area());
    }
    return sum;
}

/// Dissects the two halves of a cut, left first.
JnDissectRet dissectHalves(QelGeProfile& left, QelGeProfile& right, QelGeProfile& dissection) {
    JnDissectRet r = extractKnownShapes(left, dissection);
    if (r == kDissectOk) r = extractKnownShapes(right, dissection);
    return r;
}

/// Appends a known single-ring profile to the figures (two-segment rings, whose arc is
/// gone, have no area and are dropped); false when the profile is no known figure.
bool takeKnownShape(const QelGeProfile& profile, QelGeProfile& dissection) {
    if (profile.numRings() != 1 || !isKnownShape(*profile.ringAt(0))) return false;
    if (profile.ringAt(0)->numSegments() > 2) dissection.takeRing(*profile.ringAt(0));
    return true;
}
} // namespace

bool areSelfIntersectingRings(const QelGeProfile& profile) {
    for (int r = 0; r < profile.numRings(); ++r)
        if (touchesItself(*profile.ringAt(r))) return true;
    return false;
}

bool extractCurves(QelGeProfile& profile, QelGeProfile& dissection) {
    std::vector<KvGePoint2d> pts = vertexPoints(profile);
    bool split = true;
    for (int pass = 0; split && pass < kMaxRefinementPasses; ++pass) {
        split = false;
        for (int r = 0; r < profile.numRings(); ++r) {
            QelGeRing& ring = *profile.ringAt(r);
            for (int i = 0; i < ring.numSegments(); ++i) {
                if (!isArcSegment(*ring.segmentAt(i)) || !segmentHoldsPoint(*ring.segmentAt(i), pts)) continue;
                pts.push_back(halveArc(ring, i));
                ++i; // the second half waits for the next pass
                split = true;
            }
        }
    }
    for (int r = 0; r < profile.numRings(); ++r) {
        QelGeRing& ring = *profile.ringAt(r);
        for (int i = 0; i < ring.numSegments(); ++i) {
            QelGeSegment2d& seg = *ring.segmentAt(i);
            if (!isArcSegment(seg)) continue;
            dissection.takeRing(circleSegment(seg));
            seg.setCurve(new KvGeLineSeg2d(seg.startPoint(), seg.endPoint()));
        }
    }
    removeRingsBelow(profile, 3);
    return true;
}

JnDissectRet extractKnownShapes(QelGeProfile& profile, QelGeProfile& dissection) {
    if (gStepCounter > kMaxSteps) {
        ++gStepCounter;
        return kDissectTooManySteps;
    }
    ++gStepCounter;
    splitSelfIntersectingRing(profile);
    joinIntersectingRings(profile);
    // Each ring's area once: a cut that frees many figures leaves many rings here.
    std::vector<double> areas(static_cast<size_t>(profile.numRings()));
    for (int k = 0; k < profile.numRings(); ++k) areas[static_cast<size_t>(k)] = profile.ringAt(k)->area();
    for (int k = 0; k < profile.numRings(); ++k) {
        const QelGeRing& outline = *profile.ringAt(k);
        if (areas[static_cast<size_t>(k)] < 0.0) continue;
        QelGeProfile working;
        working.takeRing(outline);
        for (int h = 0; h < profile.numRings(); ++h) {
            const QelGeRing& hole = *profile.ringAt(h);
            if (h != k && areas[static_cast<size_t>(h)] < 0.0 && hole.isInside(outline)) working.takeRing(hole);
        }
        joinIntersectingRings(working);
        const JnDissectRet r = doRecursiveTrapezoidation(working, dissection);
        if (r != kDissectOk) return r;
    }
    return kDissectOk;
}

JnDissectRet doRecursiveTrapezoidation(QelGeProfile& profile, QelGeProfile& dissection) {
    if (profile.numRings() == 0) return kDissectNoCut;
    if (takeKnownShape(profile, dissection)) return kDissectOk;
    const double t = KvGeContext::gTol.equalPoint();
    const int s = longestSegment(profile);
    if (s < 0) return kDissectNoCut;
    const QelGeRing& first = *profile.ringAt(0);
    const int n = first.numSegments();
    for (int step = 0; step < n; ++step) {
        const QelGeSegment2d& edge = *first.segmentAt((s + step) % n);
        if (edge.startPoint().isEqualTo(edge.endPoint())) continue; // no line to cut along
        const KvGeLine2d line(edge.startPoint(), edge.endPoint());
        QelGeProfile left, right;
        splitProfile(profile, line, left, right, false);
        if (!left.isEmpty() && !right.isEmpty()) return dissectHalves(left, right, dissection);
        // The edge line leaves the profile whole: cut parallel to it through the nearest
        // vertex off the line (the earliest of equally near ones).
        const std::vector<KvGePoint2d> pts = vertexPoints(profile);
        if (pts.empty()) return kDissectNoCut;
        double best = DBL_MAX;
        KvGePoint2d through = KvGePoint2d::kOrigin;
        for (const KvGePoint2d& p : pts) {
            const double d = line.distanceTo(p);
            if (d > t && best - d > t) {
                best = d;
                through = p;
            }
        }
        const KvGeLine2d parallel(through, line.direction());
        left.removeAllRings();
        right.removeAllRings();
        splitProfile(profile, parallel, left, right, false);
        if (!left.isEmpty() && !right.isEmpty()) return dissectHalves(left, right, dissection);
    }
    // No edge line cuts: one more look at a coarser tolerance.
    QzTolerance coarse(nullptr, t * 10.0, KvGeContext::gTol.equalVector() * 10.0);
    return takeKnownShape(profile, dissection) ? kDissectOk : kDissectNoCut;
}

void triangulateProfile(QelGeProfile& profile) {
    const int rings = profile.numRings();
    for (int r = 0; r < rings; ++r) {
        QelGeRing& ring = *profile.ringAt(r);
        if (ring.numSegments() != 4) continue;
        const std::vector<KvGePoint2d> p = vertexPoints(ring);
        std::unique_ptr<QelGeRing> a(polygonRing({p[1], p[2], p[3]}));
        a->setOrientation(true);
        ring = *a;
        QelGeRing* b = polygonRing({p[0], p[1], p[3]});
        b->setOrientation(true);
        profile.takeRing(b);
    }
}

JnDissectRet dissect(QelGeProfile& profile, QelGeProfile& dissection, bool triangulate) {
    if (!isWellFormed(profile)) return kDissectInvalidInput;
    const double area = profile.area();
    if (area < kTinyArea && profile.numRings() > 0 && !profile.ringAt(0)->isEmpty())
        mergeCollinearBackwards(*profile.ringAt(0));
    double expected = 0.0;
    {
        // The dissection's tolerance, given back on every way out of this block.
        QzTolerance scope(nullptr, kDissectTol, kDissectTol);
        gStepCounter = 0;
        QzDbGeometryUtils::killZeroLengthSegments(profile, kDissectTol);
        if (areSelfIntersectingRings(profile)) return kDissectSelfIntersecting;
        joinHoles(profile);
        expected = std::fabs(profile.area());
        if (!extractCurves(profile, dissection)) return kDissectCurvesFailed;
        profile.mergeCollinear();
        const JnDissectRet r = extractKnownShapes(profile, dissection);
        if (r != kDissectOk) return r;
        if (triangulate) triangulateProfile(dissection);
    }
    // The figures must account for the area in both directions: circle segments of
    // inward arcs count negative, and a plain sum of magnitudes compared one way would
    // pass figures that overshoot the area. The area is taken once overlapping holes are
    // merged, so that a stretch covered by two holes is not taken away twice.
    return std::fabs(expected - figureArea(dissection)) > expected * kAreaShare ? kDissectAreaMismatch : kDissectOk;
}

JnDissectRet dissectCopy(const QelGeProfile& profile, QelGeProfile& dissection, bool triangulate) {
    dissection.removeAllRings();
    QelGeProfile work(profile);
    const JnDissectRet r = dissect(work, dissection, triangulate);
    if (r != kDissectOk) dissection.removeAllRings();
    return r;
}

} // namespace JnDbAreaDissection
