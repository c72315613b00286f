/// \file The dissection's cutting of a profile by a line and its ring repairs: splitting
/// a self-touching outline, merging overlapping holes, joining holes that touch the outline.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include "JnDbAreaDissectionUtil.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaQuantitiesDb/JnDbAreaDissection.h"

namespace JnDbAreaDissection {

using namespace detail;

namespace {
/// A vertex this close to a line counts as lying on it.
constexpr double kOnLineDistance = 0.000001;
/// Below this the sine of the angle between a line and the way to a point counts as 0.
constexpr double kLeftSideSine = 1e-11;
/// The tolerance of the precise pass of a cut.
constexpr double kPreciseTol = 1e-11;

bool onLine(const KvGePoint2d& p, const KvGeLine2d& line) {
    double d = line.distanceTo(p);
    return d <= KvGeContext::gTol.equalPoint() && d <= kOnLineDistance;
}

KvGeVector2d unitOf(const KvGeVector2d& v) {
    double len = v.length();
    return len > 0.0 ? v / len : v;
}

/// The rings of `part` appended to `left` or `right` by the side of its first vertex off the line.
void distribute(const QelGeProfile& part, const KvGeLine2d& line, QelGeProfile& left, QelGeProfile& right) {
    if (profileOnLeftSide(part, line)) left.appendRings(part);
    else right.appendRings(part);
}

/// The two parts of the box on either side of the line, each a counter-clockwise polygon
/// closed by the points where the line crosses the box (empty when the line misses it).
void halveBox(const KvGePoint2d& lo, const KvGePoint2d& hi, const KvGeLine2d& line, std::vector<KvGePoint2d>& a,
              std::vector<KvGePoint2d>& b) {
    const KvGePoint2d corners[4] = {KvGePoint2d(hi.x, hi.y), KvGePoint2d(lo.x, hi.y), KvGePoint2d(lo.x, lo.y),
                                    KvGePoint2d(hi.x, lo.y)};
    const KvGeVector2d dir = unitOf(line.direction());
    const KvGePoint2d base = line.pointOnLine();
    double s[4];
    for (int k = 0; k < 4; ++k) s[k] = dir.crossProduct(corners[k] - base);
    for (int k = 0; k < 4; ++k) {
        const int n = (k + 1) % 4;
        if (s[k] >= 0.0) a.push_back(corners[k]);
        if (s[k] <= 0.0) b.push_back(corners[k]);
        if ((s[k] > 0.0 && s[n] < 0.0) || (s[k] < 0.0 && s[n] > 0.0)) {
            const double t = s[k] / (s[k] - s[n]);
            const KvGePoint2d x = corners[k] + (corners[n] - corners[k]) * t;
            a.push_back(x);
            b.push_back(x);
        }
    }
}
bool sameCarrier(const QelGeSegment2d& a, const QelGeSegment2d& b) {
    if (a.isLine() && b.isLine()) {
        if (a.length() <= KvGeContext::gTol.equalPoint() || b.length() <= KvGeContext::gTol.equalPoint()) return false;
        const KvGeLine2d carrier(a.startPoint(), a.endPoint());
        return carrier.isOn(b.startPoint()) && carrier.isOn(b.endPoint());
    }
    if (a.isArc() && b.isArc())
        return a.arc()->center().isEqualTo(b.arc()->center()) &&
               std::fabs(a.arc()->radius() - b.arc()->radius()) <= KvGeContext::gTol.equalPoint() &&
               a.arc()->isClockWise() == b.arc()->isClockWise();
    return false;
}

/// Whether neighbouring segments (b follows a) meet anywhere but at their shared vertex,
/// or run back along each other.
bool neighboursOverlap(const QelGeSegment2d& a, const QelGeSegment2d& b, bool twoSegmentRing) {
    KvGePoint2d x[2];
    const int k = a.intersectWith(b, x[0], x[1]);
    for (int m = 0; m < k; ++m) {
        if (x[m].isEqualTo(a.endPoint())) continue;
        if (twoSegmentRing && x[m].isEqualTo(a.startPoint())) continue; // both ends are shared
        return true;
    }
    return k > 0 && sameCarrier(a, b) && a.endTangent().dotProduct(b.startTangent()) < 0.0;
}

/// A point where the ring runs straight back along itself.
bool isSpike(const KvGePoint2d& prev, const KvGePoint2d& cur, const KvGePoint2d& next) {
    return KvGeLine2d(prev, cur).isOn(next) && (cur - prev).dotProduct(next - cur) < 0.0;
}

/// Drops repeated points and the tips of spikes until none is left.
void removeSpikePoints(std::vector<KvGePoint2d>& p) {
    std::vector<KvGePoint2d> s;
    s.reserve(p.size());
    for (const KvGePoint2d& q : p) {
        if (!s.empty() && q.isEqualTo(s.back())) continue;
        while (s.size() >= 2 && isSpike(s[s.size() - 2], s.back(), q)) s.pop_back();
        if (s.empty() || !q.isEqualTo(s.back())) s.push_back(q);
    }
    // Where the ring closes.
    bool changed = true;
    while (changed && s.size() >= 3) {
        const size_t n = s.size();
        if (s[n - 1].isEqualTo(s[0]) || isSpike(s[n - 2], s[n - 1], s[0])) s.pop_back();
        else if (isSpike(s[n - 1], s[0], s[1])) s.erase(s.begin());
        else changed = false;
    }
    p.swap(s);
}

/// Every vertex that touches another side inside it becomes a vertex of that side too.
std::vector<KvGePoint2d> withTouchingVertices(const std::vector<KvGePoint2d>& p) {
    const size_t n = p.size();
    const double t = KvGeContext::gTol.equalPoint();
    std::vector<KvGePoint2d> out;
    std::vector<std::pair<double, size_t>> touching;
    for (size_t i = 0; i < n; ++i) {
        const KvGePoint2d& a = p[i];
        const KvGePoint2d& b = p[(i + 1) % n];
        const KvGeLineSeg2d side(a, b);
        const double x0 = std::min(a.x, b.x) - t, x1 = std::max(a.x, b.x) + t;
        const double y0 = std::min(a.y, b.y) - t, y1 = std::max(a.y, b.y) + t;
        touching.clear();
        for (size_t m = 0; m < n; ++m) {
            const KvGePoint2d& q = p[m];
            if (q.x < x0 || q.x > x1 || q.y < y0 || q.y > y1) continue;
            if (q.isEqualTo(a) || q.isEqualTo(b) || !side.isOn(q)) continue;
            touching.emplace_back(side.paramOf(q), m);
        }
        std::sort(touching.begin(), touching.end());
        out.push_back(a);
        for (const auto& on : touching) out.push_back(p[on.second]);
    }
    return out;
}

/// Splits a ring that touches itself (a vertex on another side, or a vertex visited twice)
/// into simple rings, appended to `out` as point lists: a loop closed by a repeated vertex
/// is cut off as soon as the walk comes back to that vertex.
void simpleRings(std::vector<KvGePoint2d> p, std::vector<std::vector<KvGePoint2d>>& out) {
    removeSpikePoints(p);
    if (p.size() < 3) return;
    const auto keep = [&out](std::vector<KvGePoint2d> loop) {
        removeSpikePoints(loop);
        if (loop.size() >= 3) out.push_back(std::move(loop));
    };
    std::vector<KvGePoint2d> walk;
    std::map<std::pair<double, double>, size_t> at; // a vertex's place in the walk
    for (const KvGePoint2d& q : withTouchingVertices(p)) {
        const auto found = at.find({q.x, q.y});
        if (found == at.end()) {
            at[{q.x, q.y}] = walk.size();
            walk.push_back(q);
            continue;
        }
        const size_t start = found->second;
        for (size_t k = start + 1; k < walk.size(); ++k) at.erase({walk[k].x, walk[k].y});
        keep(std::vector<KvGePoint2d>(walk.begin() + static_cast<long>(start), walk.end()));
        walk.resize(start + 1);
    }
    keep(std::move(walk));
}

/// The host's booleans may hand back pieces that touch themselves along a bridge or at a
/// point; the dissection wants every piece as simple rings.
void makeRingsSimple(QelGeProfile& profile) {
    for (int r = profile.numRings() - 1; r >= 0; --r) {
        QelGeRing& ring = *profile.ringAt(r);
        if (!touchesItself(ring)) continue;
        std::vector<std::vector<KvGePoint2d>> parts;
        simpleRings(vertexPoints(ring), parts);
        (void)profile.removeRingAt(r);                                                   // a valid index
        for (const auto& part : parts) (void)profile.insertRingAt(r, polygonRing(part)); // never null
    }
}
} // namespace

namespace detail {
bool touchesItself(const QelGeRing& ring) {
    // Only segments whose boxes meet can meet: sweep the boxes along x.
    const int n = ring.numSegments();
    const double t = KvGeContext::gTol.equalPoint();
    struct Box {
        KvGePoint2d lo, hi;
        int index;
    };
    std::vector<Box> boxes(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Box& b = boxes[static_cast<size_t>(i)];
        ring.segmentAt(i)->getExtents(b.lo, b.hi);
        b.index = i;
    }
    std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.lo.x < b.lo.x; });
    for (size_t u = 0; u < boxes.size(); ++u) {
        for (size_t v = u + 1; v < boxes.size() && boxes[v].lo.x <= boxes[u].hi.x + t; ++v) {
            if (boxes[v].lo.y > boxes[u].hi.y + t || boxes[u].lo.y > boxes[v].hi.y + t) continue;
            int i = std::min(boxes[u].index, boxes[v].index), j = std::max(boxes[u].index, boxes[v].index);
            const QelGeSegment2d& a = *ring.segmentAt(i);
            const QelGeSegment2d& b = *ring.segmentAt(j);
            if (j == i + 1) {
                if (neighboursOverlap(a, b, n == 2)) return true;
            } else if (i == 0 && j == n - 1) {
                if (neighboursOverlap(b, a, n == 2)) return true;
            } else {
                KvGePoint2d x1, x2;
                if (a.intersectWith(b, x1, x2) > 0) return true;
            }
        }
    }
    return false;
}
} // namespace detail

bool pointOnLeftSide(const KvGePoint2d& point, const KvGeLine2d& line) {
    const KvGePoint2d s0 = line.pointOnLine();
    return unitOf(line.direction()).crossProduct(unitOf(point - s0)) > kLeftSideSine;
}

unsigned short profileLocation(const QelGeProfile& profile, const KvGeLine2d& line) {
    unsigned short state = 3;
    for (const KvGePoint2d& p : vertexPoints(profile)) {
        if (onLine(p, line)) continue;
        const bool left = pointOnLeftSide(p, line);
        if ((left && state == 2) || (!left && state == 1)) return 0;
        state = left ? 1 : 2;
    }
    return state;
}

bool profileOnLeftSide(const QelGeProfile& profile, const KvGeLine2d& line) {
    for (const KvGePoint2d& p : vertexPoints(profile))
        if (!line.isOn(p)) return pointOnLeftSide(p, line);
    return false;
}

double leftAngle(const KvGePoint2d& p1, const KvGePoint2d& p2, const KvGePoint2d& p3) {
    const double a = (p2 - p1).angleTo(p3 - p2);
    return pointOnLeftSide(p2, KvGeLine2d(p1, p3)) ? KvGe::kTwoPi - a : a;
}

void splitProfile(const QelGeProfile& profile, const KvGeLine2d& line, QelGeProfile& left, QelGeProfile& right,
                  bool precise) {
    switch (profileLocation(profile, line)) {
    case 1: left.appendRings(profile); return;
    case 2: right.appendRings(profile); return;
    default: break;
    }
    KvGePoint2d lo, hi;
    profile.getExtents(lo, hi);
    const double mx = std::max((hi.x - lo.x) / 20.0, 3.0), my = std::max((hi.y - lo.y) / 20.0, 3.0);
    std::vector<KvGePoint2d> a, b;
    halveBox(KvGePoint2d(lo.x - mx, lo.y - my), KvGePoint2d(hi.x + mx, hi.y + my), line, a, b);
    if (a.size() < 3 || b.size() < 3) { // the line misses the box
        distribute(profile, line, left, right);
        return;
    }
    const KvGeTol tol = precise ? static_cast<KvGeTol>(QelGeTol(kPreciseTol, kPreciseTol, workingDb()))
                                : static_cast<KvGeTol>(globalTolForDrawing());
    for (const std::vector<KvGePoint2d>* half : {&a, &b}) {
        QelGeProfile cutter;
        cutter.takeRing(polygonRing(*half));
        // Taking one half away leaves the part on the other half's side.
        std::unique_ptr<QelGeProfile> rest(profile.subtract(cutter, tol));
        if (rest) distribute(*rest, line, left, right);
    }
    for (QelGeProfile* side : {&left, &right}) {
        fixProfile(*side);
        side->mergeCollinear();
        makeRingsSimple(*side);
        removeRingsBelow(*side, 3);
    }
    if (!precise && !(profileLocation(left, line) == 1 && profileLocation(right, line) == 2)) {
        left.removeAllRings();
        right.removeAllRings();
        splitProfile(profile, line, left, right, true);
    }
}

void splitSelfIntersectingRing(QelGeProfile& profile) {
    int index = -1;
    for (int r = 0; r < profile.numRings() && index < 0; ++r)
        if (profile.ringAt(r)->area() >= 0.0) index = r;
    if (index < 0 || !touchesItself(*profile.ringAt(index))) return;
    std::vector<KvGePoint2d> p = vertexPoints(*profile.ringAt(index));
    const int n = static_cast<int>(p.size());
    const double t = KvGeContext::gTol.equalPoint();
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const KvGeLineSeg2d sideIJ(p[i], p[j]);
        for (int m = 0; m < n; ++m) {
            if (m == i || m == j || !sideIJ.isOn(p[m])) continue;
            if (leftAngle(p[(m + n - 1) % n], p[m], p[(m + 1) % n]) <= KvGe::kPi + t) continue;
            // A reflex vertex touching the side: the ring is pinched here.
            const KvGePoint2d pm = p[m];
            int mm = m;
            if (!pm.isEqualTo(p[i]) && !pm.isEqualTo(p[j])) {
                const int at = j == 0 ? n : j;
                p.insert(p.begin() + at, pm);
                if (at <= mm) ++mm;
            }
            std::vector<KvGePoint2d> lists[2] = {{pm}, {pm}};
            int current = 0;
            const int count = static_cast<int>(p.size());
            for (int k = 0; k < count; ++k) {
                const KvGePoint2d& q = p[(mm + k) % count];
                if (q.isEqualTo(pm)) current = 1 - current;
                else lists[current].push_back(q);
            }
            (void)profile.removeRingAt(index); // a valid index
            for (const auto& list : lists)
                if (list.size() >= 3) profile.takeRing(polygonRing(list));
            return;
        }
    }
}

void joinHoles(QelGeProfile& profile) {
    const KvGeTol tol = globalTolForDrawing();
    // Holes that overlap one another or reach out of their outline need joining; a
    // profile whose rings are valid, with holes apart and inside, is left alone.
    bool needed = !profile.isValid(tol);
    for (int h = 0; h < profile.numRings() && !needed; ++h) {
        const QelGeRing& hole = *profile.ringAt(h);
        if (hole.area() >= 0.0) continue;
        KvGePoint2d lo, hi;
        hole.getExtents(lo, hi);
        for (int r = 0; r < profile.numRings() && !needed; ++r) {
            if (r == h) continue;
            KvGePoint2d rlo, rhi;
            profile.ringAt(r)->getExtents(rlo, rhi);
            const bool apart = rlo.x > hi.x + tol.equalPoint() || lo.x > rhi.x + tol.equalPoint() ||
                               rlo.y > hi.y + tol.equalPoint() || lo.y > rhi.y + tol.equalPoint();
            if (apart) continue; // rings whose boxes are apart are apart
            const QelGeRing::Relation rel = hole.relationTo(*profile.ringAt(r), tol);
            needed = profile.ringAt(r)->area() < 0.0 ? rel != QelGeRing::kRelDisjoint
                                                     : rel != QelGeRing::kRelDisjoint && rel != QelGeRing::kRelInside;
        }
    }
    if (!needed) return;
    std::unique_ptr<QelGeProfile> holes;
    for (int i = profile.numRings() - 1; i >= 0; --i) {
        if (profile.ringAt(i)->area() >= 0.0) continue;
        QelGeProfile one;
        QelGeRing* hole = profile.detachRingAt(i);
        hole->setOrientation(true);
        one.takeRing(hole);
        if (!holes) {
            holes = std::make_unique<QelGeProfile>(one);
        } else if (QelGeProfile* united = holes->unite(one, tol)) {
            holes.reset(united);
        }
    }
    if (!holes) return;
    for (int i = 0; i < holes->numRings(); ++i) holes->ringAt(i)->setOrientation(true);
    std::unique_ptr<QelGeProfile> result(profile.subtract(*holes, tol));
    if (result) profile = *result;
}

void joinIntersectingRings(QelGeProfile& profile) {
    bool joined = true;
    while (joined) {
        joined = false;
        if (profile.numRings() < 2) return;
        int outline = -1;
        for (int r = 0; r < profile.numRings() && outline < 0; ++r)
            if (profile.ringAt(r)->area() >= 0.0) outline = r;
        if (outline < 0) return;
        std::vector<KvGePoint2d> pts = vertexPoints(*profile.ringAt(outline));
        const int n = static_cast<int>(pts.size());
        for (int h = 0; h < profile.numRings() && !joined; ++h) {
            if (h == outline || profile.ringAt(h)->area() >= 0.0) continue;
            const std::vector<KvGePoint2d> hp = vertexPoints(*profile.ringAt(h));
            const int k = static_cast<int>(hp.size());
            for (int q = 0; q < n && !joined; ++q) {
                const KvGeLineSeg2d sideQ(pts[q], pts[(q + 1) % n]);
                int m = 0;
                while (m < k && !sideQ.isOn(hp[m])) ++m;
                if (m == k) continue;
                // The outline runs round the hole from the touching point and back to it.
                std::vector<KvGePoint2d> visit;
                for (int v = 0; v < k; ++v) visit.push_back(hp[(m + v) % k]);
                const bool atVertex = hp[m].isEqualTo(pts[q]);
                if (!atVertex) visit.push_back(hp[m]);
                pts.insert(pts.begin() + (atVertex ? q : q + 1), visit.begin(), visit.end());
                std::unique_ptr<QelGeRing> ring(polygonRing(pts));
                ring->setOrientation(true);
                (void)profile.removeRingAt(h); // a valid index
                QelGeRing& target = *profile.ringAt(outline < h ? outline : outline - 1);
                target = *ring;
                joined = true;
            }
        }
    }
}

void fixProfile(QelGeProfile& profile) {
    for (int r = 0; r < profile.numRings(); ++r)
        if (!profile.ringAt(r)->isEmpty()) profile.ringAt(r)->closeGaps();
}

void joinColinearSegments(QelGeProfile& profile) {
    QzTolerance scope(nullptr, kDissectTol, kDissectTol);
    profile.mergeCollinear();
}

void killVertexArray(KvArray<QelGeSegment2d*>& segments) {
    for (int i = 0; i < segments.length(); ++i) delete segments[i];
    segments.removeAll();
}

} // namespace JnDbAreaDissection
