// What clip boundaries keep of world lines and arcs. Every boundary turns the primitive into a
// function of one parameter (the segment's fraction, the arc's angle from its start) whose
// crossings of the boundary's edge lines and clip planes are found exactly; the pieces between
// two crossings lie wholly inside or wholly outside, and their middles decide which.
#include "qelbase/KvGiClipBoundary.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "kvge/KvGePlane.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {
constexpr double kClipTwoPi = 6.283185307179586;
constexpr double kClipOnEdge = 1e-9;

// World to the boundary's plane coordinates (its corners in x and y, the clip planes along z).
KvGeMatrix3d clipWorldToBoundary(const KvGiClipBoundary& b) {
    KvGeVector3d n = b.normal;
    if (n.length() < 1e-12) n = KvGeVector3d(0, 0, 1);
    return KvGeMatrix3d().setToWorldToPlane(KvGePlane(b.point, n.normal())) * b.xToClipSpace;
}

// Even-odd test with the edges counted inside.
bool clipInsidePolygon(const std::vector<KvGePoint2d>& corners, double x, double y) {
    const size_t n = corners.size();
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const KvGePoint2d& a = corners[j];
        const KvGePoint2d& b = corners[i];
        const double ex = b.x - a.x, ey = b.y - a.y;
        const double len = std::hypot(ex, ey);
        if (len > 0.0) {
            const double along = ((x - a.x) * ex + (y - a.y) * ey) / (len * len);
            const double off = ((x - a.x) * ey - (y - a.y) * ex) / len;
            if (std::fabs(off) <= kClipOnEdge && along >= -kClipOnEdge && along <= 1.0 + kClipOnEdge) return true;
        }
        if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * ex / ey) inside = !inside;
    }
    return inside;
}

bool clipKeeps(const KvGiClipBoundary& b, const KvGeMatrix3d& toPlane, const KvGePoint3d& world) {
    const KvGePoint3d q = toPlane * world;
    if (b.clippingFront && q.z > b.frontClipZ + kClipOnEdge) return false;
    if (b.clippingBack && q.z < b.backClipZ - kClipOnEdge) return false;
    return b.points.size() < 3 || clipInsidePolygon(b.points, q.x, q.y);
}

// The functions a primitive's crossings solve: for each edge line of a boundary (a x + b y = d in
// its plane) and each clip plane (z = c), as coefficients on the plane coordinates.
struct ClipCondition {
    double a, b, c, d; // a x + b y + c z = d
};
std::vector<ClipCondition> clipConditions(const KvGiClipBoundary& b) {
    std::vector<ClipCondition> out;
    if (b.points.size() >= 3)
        for (size_t i = 0, j = b.points.size() - 1; i < b.points.size(); j = i++) {
            const KvGePoint2d& p = b.points[j];
            const KvGePoint2d& q = b.points[i];
            const double nx = -(q.y - p.y), ny = q.x - p.x;
            out.push_back({nx, ny, 0.0, nx * p.x + ny * p.y});
        }
    if (b.clippingFront) out.push_back({0.0, 0.0, 1.0, b.frontClipZ});
    if (b.clippingBack) out.push_back({0.0, 0.0, 1.0, b.backClipZ});
    return out;
}

double clipApply(const ClipCondition& c, const KvGeVector3d& v) { return c.a * v.x + c.b * v.y + c.c * v.z; }

// Splits [0, length] at the parameters and keeps the runs whose middles every boundary keeps.
template <class Eval>
std::vector<std::pair<double, double>> clipRuns(const std::vector<KvGiClipBoundary>& boundaries,
                                                std::vector<double> cuts, double length, const Eval& at) {
    cuts.push_back(0.0);
    cuts.push_back(length);
    std::sort(cuts.begin(), cuts.end());
    std::vector<KvGeMatrix3d> planes;
    for (const KvGiClipBoundary& b : boundaries) planes.push_back(clipWorldToBoundary(b));
    std::vector<std::pair<double, double>> runs;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const double t0 = cuts[i], t1 = cuts[i + 1];
        if (t1 - t0 <= 1e-12 * std::max(1.0, length)) continue;
        const KvGePoint3d mid = at(0.5 * (t0 + t1));
        bool kept = true;
        for (size_t k = 0; k < boundaries.size() && kept; ++k) kept = clipKeeps(boundaries[k], planes[k], mid);
        if (!kept) continue;
        if (!runs.empty() && std::fabs(runs.back().second - t0) <= 1e-12 * std::max(1.0, length))
            runs.back().second = t1;
        else runs.emplace_back(t0, t1);
    }
    return runs;
}

struct ClipArcFrame {
    KvGePoint3d centre;
    KvGeVector3d u, v; // radius-long axes: u towards the start, v a quarter turn on
    double sweep = kClipTwoPi;
    KvGePoint3d at(double angle) const { return centre + u * std::cos(angle) + v * std::sin(angle); }
};

std::vector<KvGiClipStack::ArcPiece> clipArcPieces(const std::vector<KvGiClipBoundary>& boundaries,
                                                   const ClipArcFrame& arc, bool wholeTurn) {
    std::vector<double> cuts;
    for (const KvGiClipBoundary& b : boundaries) {
        const KvGeMatrix3d m = clipWorldToBoundary(b);
        const KvGePoint3d c = m * arc.centre;
        const KvGeVector3d mu = m * arc.u, mv = m * arc.v;
        for (const ClipCondition& cond : clipConditions(b)) {
            // A cos t + B sin t = D
            const double A = clipApply(cond, mu), B = clipApply(cond, mv);
            const double D = cond.d - clipApply(cond, c.asVector());
            const double R = std::hypot(A, B);
            if (R < 1e-15 || std::fabs(D) > R) continue;
            const double phase = std::atan2(B, A), spread = std::acos(std::clamp(D / R, -1.0, 1.0));
            for (double t : {phase + spread, phase - spread}) {
                t = std::fmod(t, kClipTwoPi);
                if (t < 0.0) t += kClipTwoPi;
                if (t > 0.0 && t < arc.sweep) cuts.push_back(t);
            }
        }
    }
    std::vector<KvGiClipStack::ArcPiece> pieces;
    for (const auto& run : clipRuns(boundaries, cuts, arc.sweep, [&](double t) { return arc.at(t); })) {
        KvGiClipStack::ArcPiece piece;
        piece.start = arc.at(run.first);
        piece.end = arc.at(run.second);
        piece.full = wholeTurn && run.first <= 0.0 && run.second >= arc.sweep;
        pieces.push_back(piece);
    }
    // A whole turn kept from a cut through its start on: the two runs meet there.
    if (wholeTurn && pieces.size() > 1 && pieces.front().start.isEqualTo(pieces.back().end)) {
        pieces.front().start = pieces.back().start;
        pieces.pop_back();
    }
    return pieces;
}

ClipArcFrame clipFrame(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal,
                       const KvGeVector3d& towardsStart) {
    ClipArcFrame f;
    f.centre = centre;
    const KvGeVector3d n = normal.length() > 1e-12 ? normal.normal() : KvGeVector3d(0, 0, 1);
    f.u = towardsStart.normal() * radius;
    f.v = n.crossProduct(towardsStart.normal()) * radius;
    return f;
}
} // namespace

std::vector<KvGiClipStack::Segment> KvGiClipStack::clipSegment(const KvGePoint3d& start, const KvGePoint3d& end) const {
    if (mBoundaries.empty()) return {{start, end}};
    const KvGeVector3d along = end - start;
    std::vector<double> cuts;
    for (const KvGiClipBoundary& b : mBoundaries) {
        const KvGeMatrix3d m = clipWorldToBoundary(b);
        const KvGePoint3d p = m * start;
        const KvGeVector3d dir = m * along;
        for (const ClipCondition& cond : clipConditions(b)) {
            const double rate = clipApply(cond, dir);
            if (std::fabs(rate) < 1e-15) continue;
            const double t = (cond.d - clipApply(cond, p.asVector())) / rate;
            if (t > 0.0 && t < 1.0) cuts.push_back(t);
        }
    }
    std::vector<Segment> pieces;
    for (const auto& run : clipRuns(mBoundaries, cuts, 1.0, [&](double t) { return start + along * t; }))
        pieces.push_back({start + along * run.first, start + along * run.second});
    return pieces;
}

std::vector<KvGiClipStack::ArcPiece> KvGiClipStack::clipArc(const KvGePoint3d& centre, double radius,
                                                            const KvGeVector3d& normal, const KvGePoint3d& start,
                                                            const KvGePoint3d& end) const {
    const KvGeVector3d toStart = start - centre;
    if (radius <= 0.0 || toStart.length() < 1e-12)
        return mBoundaries.empty() ? std::vector<ArcPiece>{{start, end}} : std::vector<ArcPiece>{};
    ClipArcFrame arc = clipFrame(centre, radius, normal, toStart);
    const KvGeVector3d toEnd = end - centre;
    double sweep = std::atan2(toEnd.dotProduct(arc.v) / radius, toEnd.dotProduct(arc.u) / radius);
    if (sweep <= 1e-12) sweep += kClipTwoPi;
    arc.sweep = sweep;
    const bool wholeTurn = start.isEqualTo(end);
    if (mBoundaries.empty()) return {{start, end, wholeTurn}};
    return clipArcPieces(mBoundaries, arc, wholeTurn);
}

std::vector<KvGiClipStack::ArcPiece> KvGiClipStack::clipCircle(const KvGePoint3d& centre, double radius,
                                                               const KvGeVector3d& normal) const {
    const KvGeVector3d n = normal.length() > 1e-12 ? normal.normal() : KvGeVector3d(0, 0, 1);
    const KvGeVector3d x = n.perpVector();
    const KvGePoint3d start = centre + x.normal() * radius;
    if (mBoundaries.empty()) return {{start, start, true}};
    ClipArcFrame arc = clipFrame(centre, radius, n, x);
    return clipArcPieces(mBoundaries, arc, true);
}

std::vector<std::vector<KvGePoint3d>>
KvGiClipStack::clipLoops(const std::vector<std::vector<KvGePoint3d>>& loops) const {
    std::vector<std::vector<KvGePoint3d>> kept = loops;
    for (const KvGiClipBoundary& b : mBoundaries) {
        if (kept.empty()) break;
        const KvGeMatrix3d toPlane = clipWorldToBoundary(b);
        const KvGeMatrix3d fromPlane = toPlane.inverse();
        // The hatch's plane height in the boundary's space, from its first point: a hatch lies in
        // one plane parallel to the boundary's.
        double height = 0.0;
        bool havePoint = false;
        QelGeProfile region;
        for (const std::vector<KvGePoint3d>& loop : kept) {
            KvArray<KvGePoint2d> corners;
            for (const KvGePoint3d& p : loop) {
                const KvGePoint3d q = toPlane * p;
                if (!havePoint) height = q.z, havePoint = true;
                corners.append(KvGePoint2d(q.x, q.y));
            }
            if (corners.length() >= 3) region.takeRing(QelGeRing(corners));
        }
        if (!havePoint) return {};
        if ((b.clippingFront && height > b.frontClipZ + kClipOnEdge) ||
            (b.clippingBack && height < b.backClipZ - kClipOnEdge))
            return {};
        if (b.points.size() < 3) continue;
        region.normalize(true);
        KvArray<KvGePoint2d> corners;
        for (const KvGePoint2d& p : b.points) corners.append(p);
        QelGeProfile window;
        window.takeRing(QelGeRing(corners));
        window.normalize(true);
        std::unique_ptr<QelGeProfile> inside(region.isEmpty() || window.isEmpty() ? nullptr : region.intersect(window));
        kept.clear();
        if (inside == nullptr) return {};
        for (int r = 0; r < inside->numRings(); ++r) {
            KvArray<KvGePoint2d> points;
            KvArray<double> bulges;
            inside->ringAt(r)->getVertices(points, bulges);
            // The ring's closing point repeats its first: loops are closed implicitly.
            if (points.length() > 1 && points.first().isEqualTo(points.last())) points.removeLast();
            std::vector<KvGePoint3d> loop;
            for (int i = 0; i < points.length(); ++i)
                loop.push_back(fromPlane * KvGePoint3d(points[i].x, points[i].y, height));
            if (loop.size() >= 3) kept.push_back(std::move(loop));
        }
    }
    return kept;
}
