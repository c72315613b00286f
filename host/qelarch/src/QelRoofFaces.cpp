// The face model of roofs: the lower envelope of the edge planes over the
// outline moved out by the overhangs, the faces' sections and solids.
#include "qelarch/QelRoofFaces.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "qelarch/QelDbRoof.h"
#include "qelprofile/QelGeRing.h"
#include "QelArchInternal.h"

namespace {
constexpr double kPointTol = 1e-9;

KvGePoint3d mid(const KvGePoint3d& a, const KvGePoint3d& b) {
    return KvGePoint3d((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
}


// The nodes a tree over n leaves needs when node k's children are 2k and 2k + 1 and each node
// halves its range (the root 1): twice the least power of two not below n.
size_t treeSize(size_t n) {
    size_t leaves = 1;
    while (leaves < n) leaves *= 2;
    return 2 * leaves;
}

// A linear function of the plan point: f(p) = ax x + ay y + c.
struct Linear {
    double ax = 0, ay = 0, c = 0;
    double at(const KvGePoint2d& p) const { return ax * p.x + ay * p.y + c; }
};

// The height of edge i's plane: plate + tan(slope) * (inward distance from the edge's line).
Linear edgeHeight(const KvGePoint2d& a, const KvGePoint2d& b, double slope, double plate) {
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    const double nx = -dy / len, ny = dx / len, t = std::tan(slope);
    return {t * nx, t * ny, plate - t * (nx * a.x + ny * a.y)};
}

// A convex polygon whose edges remember where they come from: label[k] names
// the edge from pts[k] to pts[k + 1].
struct Labelled {
    std::vector<KvGePoint2d> pts;
    std::vector<int> label;
};

// Whether a and b lie within kPointTol of each other; points apart by more than twice that
// in x or y are told without a square root.
bool coincide(const KvGePoint2d& a, const KvGePoint2d& b) {
    if (std::fabs(a.x - b.x) > 2 * kPointTol || std::fabs(a.y - b.y) > 2 * kPointTol) return false;
    return a.distanceTo(b) <= kPointTol;
}

// How far above 0 f may be at a point it keeps: a tolerance scaled by f's gradient.
inline double keepLimit(const Linear& f) { return 1e-12 * std::max(std::max(1.0, std::fabs(f.ax)), std::fabs(f.ay)); }

// Whether f keeps every point of `pts`.
inline bool keepsAll(const Linear& f, const std::vector<KvGePoint2d>& pts) {
    const double limit = keepLimit(f);
    for (const KvGePoint2d& p : pts)
        if (!(f.at(p) <= limit)) return false;
    return true;
}

// Whether clipping `poly` would give it back unchanged whatever line it is clipped
// along that keeps all its vertices: no edge the clip would drop, area enough.
bool settled(const Labelled& poly) {
    const size_t n = poly.pts.size();
    if (n < 3 || qelarch::signedArea(poly.pts) <= 1e-12) return false;
    for (size_t k = 0; k < n; ++k)
        if (coincide(poly.pts[k], poly.pts[(k + 1) % n])) return false;
    return true;
}

void finishClip(Labelled& out);

// The point where f = 0 on the edge from a to b (f apart at its ends). An end on the line
// within the keep tolerance is the crossing itself: computed, the crossing would lie a rounding
// off it, and that point, not the end, would stay once the edge of no length between them goes.
inline KvGePoint2d clipCrossing(const Linear& f, const KvGePoint2d& a, const KvGePoint2d& b) {
    const double fa = f.at(a), fb = f.at(b), limit = keepLimit(f);
    if (std::fabs(fa) <= limit) return a;
    if (std::fabs(fb) <= limit) return b;
    const double t = fa / (fa - fb);
    return KvGePoint2d(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
}

// Keeps the part where f <= 0 of the polygon pts (edge k labelled labelOf(k)); the new edge
// along f = 0 gets `clipLabel`. `out` is refilled (empty when nothing of area is left).
template <typename LabelOf>
void clipInto(const std::vector<KvGePoint2d>& pts, LabelOf labelOf, const Linear& f, int clipLabel, Labelled& out) {
    const size_t n = pts.size();
    out.pts.clear();
    out.label.clear();
    out.pts.reserve(n + 1);
    out.label.reserve(n + 1);
    const double limit = keepLimit(f);
    auto inside = [&](const KvGePoint2d& p) { return f.at(p) <= limit; };
    for (size_t k = 0; k < n; ++k) {
        const KvGePoint2d& a = pts[k];
        const KvGePoint2d& b = pts[(k + 1) % n];
        const bool ia = inside(a), ib = inside(b);
        auto cross = [&]() { return clipCrossing(f, a, b); };
        if (ia) {
            out.pts.push_back(a);
            out.label.push_back(labelOf(k));
            if (!ib) {
                out.pts.push_back(cross());
                out.label.push_back(clipLabel);
            }
        } else if (ib) {
            out.pts.push_back(cross());
            out.label.push_back(labelOf(k));
        }
    }
    finishClip(out);
}

// The end of a clip: drops edges of no length (the vertex keeps the label of the edge after
// it), and empties a polygon of no area.
void finishClip(Labelled& out) {
    for (size_t k = 0; k < out.pts.size() && out.pts.size() > 1;) {
        const KvGePoint2d& q = out.pts[(k + 1) % out.pts.size()];
        if (coincide(out.pts[k], q)) {
            out.pts.erase(out.pts.begin() + static_cast<long>(k));
            out.label.erase(out.label.begin() + static_cast<long>(k));
        } else {
            ++k;
        }
    }
    if (out.pts.size() < 3 || qelarch::signedArea(out.pts) <= 1e-12) {
        out.pts.clear();
        out.label.clear();
    }
}

// Which sloped edges share their plane with an earlier sloped edge (coefficients apart by less
// than 1e-12 each): the earlier edge's face takes the plane, the later edge has none. Planes are
// filed in cells ten times that tolerance wide, so only planes of neighbouring cells are compared.
std::vector<bool> roofPlaneTakenEarlier(const std::vector<Linear>& h, const std::vector<bool>& sloped) {
    const size_t n = h.size();
    std::vector<bool> taken(n, false);
    auto twins = [&](size_t i, size_t j) {
        return std::fabs(h[i].ax - h[j].ax) < 1e-12 && std::fabs(h[i].ay - h[j].ay) < 1e-12 &&
               std::fabs(h[i].c - h[j].c) < 1e-12;
    };
    constexpr double kCell = 1e-11, kMaxFiled = 1e6; // cell numbers of filed planes fit in 64 bits
    constexpr size_t kNoPlane = static_cast<size_t>(-1);
    bool filable = true;
    for (size_t i = 0; i < n; ++i)
        if (sloped[i] &&
            !(std::fabs(h[i].ax) < kMaxFiled && std::fabs(h[i].ay) < kMaxFiled && std::fabs(h[i].c) < kMaxFiled))
            filable = false;
    if (!filable) {
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < i && sloped[i] && !taken[i]; ++j) taken[i] = sloped[j] && twins(i, j);
        return taken;
    }
    // Each plane is filed under its cell in a hash table, in outline order, after it has looked
    // for a twin among the planes filed before it: in the cells its coefficients give or take
    // 1.1e-12 fall in (seldom more than one; a twin's coefficients, less than 1e-12 away,
    // round into one of them).
    auto cell = [](double v) { return static_cast<long long>(std::floor(v / kCell)); };
    struct Cell {
        long long x = 0, y = 0, z = 0;
        size_t head = kNoPlane; // the last plane filed here
    };
    size_t slots = 16;
    while (slots < 2 * n) slots *= 2;
    std::vector<Cell> table(slots);
    std::vector<size_t> before(n, kNoPlane); // the plane filed in the same cell before each
    auto slotOf = [&](long long x, long long y, long long z) {
        uint64_t key = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull;
        key ^= static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full + (key >> 29);
        key ^= static_cast<uint64_t>(z) * 0x165667B19E3779F9ull + (key >> 32);
        size_t at = static_cast<size_t>(key ^ (key >> 31)) & (slots - 1);
        while (table[at].head != kNoPlane && (table[at].x != x || table[at].y != y || table[at].z != z))
            at = (at + 1) & (slots - 1);
        return at;
    };
    for (size_t i = 0; i < n; ++i) {
        if (!sloped[i]) continue;
        const Linear& p = h[i];
        const long long x0 = cell(p.ax - 1.1e-12), x1 = cell(p.ax + 1.1e-12);
        const long long y0 = cell(p.ay - 1.1e-12), y1 = cell(p.ay + 1.1e-12);
        const long long z0 = cell(p.c - 1.1e-12), z1 = cell(p.c + 1.1e-12);
        for (long long x = x0; x <= x1 && !taken[i]; ++x)
            for (long long y = y0; y <= y1 && !taken[i]; ++y)
                for (long long z = z0; z <= z1 && !taken[i]; ++z)
                    for (size_t j = table[slotOf(x, y, z)].head; j != kNoPlane && !taken[i]; j = before[j])
                        taken[i] = twins(i, j);
        Cell& own = table[slotOf(cell(p.ax), cell(p.ay), cell(p.c))];
        own.x = cell(p.ax);
        own.y = cell(p.ay);
        own.z = cell(p.c);
        before[i] = own.head;
        own.head = i;
    }
    return taken;
}

// Whether the polygon is convex (and simple), told for sure: every turn lies clearly to the
// left of its rounding, and the edges' directions go once round. A direction of the upper half
// (y > 0, or y = 0 going along +x) followed by one of the lower half starts a new half turn;
// with every turn less than half a turn, a polygon going round once starts exactly one.
bool clearlyConvex(const std::vector<KvGePoint2d>& pts) {
    const size_t n = pts.size();
    if (n < 3) return false;
    const double eps = std::numeric_limits<double>::epsilon();
    size_t halfTurns = 0;
    for (size_t k = 0; k < n; ++k) {
        const KvGePoint2d &a = pts[k], &b = pts[(k + 1) % n], &c = pts[(k + 2) % n];
        const double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
        const double cross = ux * vy - uy * vx, size = std::fabs(ux * vy) + std::fabs(uy * vx);
        if (!(cross > 8 * eps * size)) return false;
        const bool upper = uy > 0 || (uy == 0 && ux > 0), nextUpper = vy > 0 || (vy == 0 && vx > 0);
        if (upper && !nextUpper) ++halfTurns;
    }
    return halfTurns == 1;
}

// Finds the edge planes that may cut a small settled polygon, nearest first along the outline.
// A plane j keeps a corner p for face i when the computed h_i(p) - h_j(p) stays at or below
// 1e-12, the least keep limit there is; it surely does when h_j(p) clears h_i(p) - 1e-12 by the
// rounding errors of that test. The planes z = ax x + ay y + c are filed by outline index in a
// tree of boxes of (ax, ay, c); over a box, ax px + ay py + c is least at a corner, so a box
// whose least value clears every corner's bound holds no plane that may cut.
class RoofCutFinder {
public:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    // `plan` is the outline the planes rise from (at `plate`), `outline` the one the faces fill.
    RoofCutFinder(const std::vector<Linear>& h, const std::vector<bool>& sloped, const std::vector<KvGePoint2d>& plan,
                  double plate, const std::vector<KvGePoint2d>& outline)
        : mPlanes(h), mSloped(sloped), mPlan(plan), mOutline(outline) {
        for (size_t i = 0; i < h.size(); ++i)
            if (sloped[i]) {
                mMaxAx = std::max(mMaxAx, std::fabs(h[i].ax));
                mMaxAy = std::max(mMaxAy, std::fabs(h[i].ay));
                mMaxC = std::max(mMaxC, std::fabs(h[i].c));
                mMaxT = std::max(mMaxT, std::hypot(h[i].ax, h[i].ay));
            }
        mPlanFloor = planFloor(plate);
        for (const KvGePoint2d& p : outline) {
            mMiddle.x += p.x / static_cast<double>(outline.size());
            mMiddle.y += p.y / static_cast<double>(outline.size());
        }
        mNodes.resize(treeSize(h.size()));
        mFans.resize(mNodes.size());
        mLeaf.resize(h.size());
        if (!h.empty()) {
            build(1, 0, h.size() - 1);
            (void)buildFan(1, 0, h.size() - 1);
        }
    }

    // Sets the polygon and face plane the searches ask about; false when no bound can be had
    // (values too large to bound), and the caller tests every plane itself.
    bool setPolygon(const Linear& hi, const Labelled& poly) {
        const std::vector<KvGePoint2d>& pts = poly.pts;
        mCorners.clear();
        for (size_t k = 0; k < pts.size(); ++k) {
            const KvGePoint2d& p = pts[k];
            if (onFloor(hi, p, poly.label[k], poly.label[(k + pts.size() - 1) % pts.size()])) continue;
            const double dx = p.x - mMiddle.x, dy = p.y - mMiddle.y;
            // Every value summed in the test is at most twice `scale` in size; each rounding (of
            // the planes' differences, of the products and sums, of the box corners) costs a few
            // units of the last place of it. 4e-15 is more than thirty of them.
            const double scale = mMaxAx * std::fabs(p.x) + mMaxAy * std::fabs(p.y) + mMaxC;
            const double bound = hi.at(p) - 1e-12 + 4e-15 * scale;
            if (!std::isfinite(bound)) return false;
            mCorners.push_back(
                {p, bound, {dx, dy, std::sqrt(dx * dx + dy * dy), std::fabs(dx) + std::fabs(dy)}, p.x < 0, p.y < 0});
        }
        // A plane that may cut mostly does so next to the middle, where many planes meet: that
        // corner is asked first, so that a node which may cut is told so at once (the answer is
        // the same in any order).
        size_t inner = 0;
        for (size_t k = 1; k < mCorners.size(); ++k)
            if (mCorners[k].fromMiddle.size < mCorners[inner].fromMiddle.size) inner = k;
        if (inner != 0) std::swap(mCorners[0], mCorners[inner]);
        return true;
    }
    // The first index in [lo, hi] (going up, or going down from hi when `down`) whose plane
    // may cut the polygon set last; kNone if none.
    size_t find(size_t lo, size_t hi, bool down) const {
        if (lo > hi || mPlanes.empty()) return kNone;
        // Upwards from the leaf the search starts at, asking only the siblings on the far side:
        // the nodes that also hold the face's own neighbours (which pass through its corners
        // and so never clear) are not entered.
        size_t node = mLeaf[down ? hi : lo];
        if (mNodes[node].any() && mayCut(mNodes[node])) return down ? hi : lo;
        for (;; node /= 2) {
            // Up past the levels whose sibling lies behind the search: to the nearest node that is
            // a left child going up (a right one going down); the root is neither.
            node >>= down ? __builtin_ctzll(node) : __builtin_ctzll(~node);
            if (node <= 1) break;
            const size_t sibling = down ? node - 1 : node + 1;
            const Box& box = mNodes[sibling];
            if (down ? box.r < lo : box.l > hi) break;
            const size_t at = find(sibling, box.l, box.r, lo, hi, down);
            if (at != kNone) return at;
        }
        return kNone;
    }

private:
    // Over a convex plan no plane lies below the plate: each rises inwards from a line that has
    // the whole plan on its inner side. Outside the plan by at most D, none lies below the plate
    // less the steepest slope times D. The rounding of the planes' coefficients (the directions
    // of their slopes are off by a few units of the last place, whatever the edge's length) and
    // of a keep test is less than 1e-14 of `scale` below: ninety units of the last place of it.
    // So a corner where the face's own plane stays that far below the plate plus the keep
    // limit of 1e-12 is kept by every plane. The faces of a convex roof without overhang meet
    // the eaves at such corners: no search needs to ask about them. The floor is the plate less
    // that rounding; minus infinity where the plan is not known convex or a plane falls inwards.
    double planFloor(double plate) const {
        const double lowest = -std::numeric_limits<double>::infinity();
        const size_t n = mPlan.size();
        if (n < 3 || mPlanes.size() != n) return lowest;
        double xmax = 0, ymax = 0;
        for (const std::vector<KvGePoint2d>* pts : {&mPlan, &mOutline})
            for (const KvGePoint2d& p : *pts) {
                xmax = std::max(xmax, std::fabs(p.x));
                ymax = std::max(ymax, std::fabs(p.y));
            }
        if (!clearlyConvex(mPlan)) return lowest;
        // Each plane must rise inwards: its slope points to the left of its edge.
        for (size_t k = 0; k < n; ++k) {
            const KvGePoint2d &a = mPlan[k], &b = mPlan[(k + 1) % n];
            const Linear& h = mPlanes[k];
            if (mSloped[k] && !(h.ax * (a.y - b.y) + h.ay * (b.x - a.x) >= 0)) return lowest;
        }
        const double scale = (mMaxAx + mMaxAy) * (xmax + ymax) + mMaxC + std::fabs(plate);
        return std::isfinite(scale) ? plate - 1e-14 * scale : lowest;
    }
    // Whether no plane can cut a corner p of the face with plane hi, on the outline edges `label`
    // (from p) or `before` (into p) where they are outline edges: p then lies at most as far
    // outside the plan as from that edge's plan edge.
    bool onFloor(const Linear& hi, const KvGePoint2d& p, int label, int before) const {
        // The room the face's plane leaves below the floor, for the steepest plane over the
        // distance outside the plan (the distance's own rounding is far below the floor's
        // allowance; 1e-9 of it more).
        const double room = mPlanFloor + 1e-12 - hi.at(p);
        if (!(room >= 0)) return false;
        const int n = static_cast<int>(mPlan.size());
        for (const int e : {label, before})
            if (e >= 0 && e < n && mMaxT * segmentDistance(p, mPlan[e], mPlan[(e + 1) % n]) * (1 + 1e-9) <= room)
                return true;
        return false;
    }
    static double segmentDistance(const KvGePoint2d& p, const KvGePoint2d& a, const KvGePoint2d& b) {
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
        t = std::min(1.0, std::max(0.0, t));
        const double ex = p.x - (a.x + t * dx), ey = p.y - (a.y + t * dy);
        return std::sqrt(ex * ex + ey * ey);
    }

    // The planes' coefficients span span[0]..span[1] (lo..hi; indexed, so that a test picks an
    // end by a corner's sign without a branch). A node without a sloped edge's plane spans
    // nothing (lo above hi). A search reads a few dozen nodes scattered over the tree and mostly
    // needs no more than this: one cache line each, the near bound included.
    struct alignas(64) Box {
        Linear span[2] = {{kEmpty, kEmpty, kEmpty}, {-kEmpty, -kEmpty, -kEmpty}};
        uint32_t l = 0, r = 0; // the outline indices the node holds
        // Read only where the box cannot tell: at the outline corner in the middle of the node's
        // stretch (`nearRef`) none of the node's planes lies below this, which is already lowered
        // by the rounding of the values there. Not set for a leaf.
        double nearLeast = 0.0;
        bool any() const { return !(span[0].c > span[1].c); }
        // One plane (lo and hi alike): the box test tells exactly.
        bool single() const { return span[0].ax == span[1].ax && span[0].ay == span[1].ay && span[0].c == span[1].c; }
    };
    static_assert(sizeof(Box) == 64, "a node's box and near bound share one cache line");
    const KvGePoint2d& nearRef(const Box& box) const { return mOutline[box.l + (box.r - box.l) / 2]; }
    static constexpr double kEmpty = std::numeric_limits<double>::infinity();

    // Where the planes of many edges meet (the apex of a pyramid) they differ there by far less
    // than the spread of their slopes across a box: the box cannot rule them out at a corner
    // next to that point. A fan bounds the node's planes from the outline's middle `mMiddle`
    // instead: none lies below `least` there, and their slopes (ax, ay) point within the arc
    // from direction `from` to `to` (less than half a turn, else `full`), sized tmin..tmax. All
    // of it is widened by more than its rounding. One cache line.
    struct alignas(64) Fan {
        double least = -kEmpty; // rules nothing out until built
        double fromX = 0, fromY = 0, toX = 0, toY = 0;
        double tmin = 0, tmax = 0;
        bool full = false;
    };
    static_assert(sizeof(Fan) == 64, "a fan fills one cache line");
    // A fan as it is built: the arc of slope directions from `from` counter-clockwise to `to`
    // (unit vectors), measured in diamond angles (0 to 4 for a whole turn, 2 for a half one:
    // monotone in the angle, and free of trigonometry), and the slopes' sizes.
    struct Arc {
        bool any = false;
        double start = 0, width = 0; // diamond angles
        KvGePoint2d from, to;
        double tmin = 0, tmax = 0, least = kEmpty;
    };
    static double diamond(double x, double y) {
        if (y >= 0) return x >= 0 ? y / (x + y) : 1 - x / (y - x);
        return x < 0 ? 2 - y / (-x - y) : 3 + x / (x - y);
    }
    static double turn(double a) { return a >= 4 ? a - 4 : a < 0 ? a + 4 : a; }
    Arc buildFan(size_t node, size_t l, size_t r) {
        Arc arc;
        if (l == r) {
            if (!mSloped[l]) return arc;
            const Linear& h = mPlanes[l];
            const double size = std::sqrt(h.ax * h.ax + h.ay * h.ay);
            if (!(size > 0) || !std::isfinite(size)) {
                arc.any = true; // no direction to speak of: a fan of every direction
                arc.width = 4;
                arc.tmin = 0;
                arc.tmax = std::isfinite(size) ? size : kEmpty;
            } else {
                const KvGePoint2d u(h.ax / size, h.ay / size);
                arc = {true, diamond(h.ax, h.ay), 0.0, u, u, size, size, kEmpty};
            }
            arc.least = h.at(mMiddle);
            return arc; // a leaf is told by its plane alone
        }
        const size_t m = l + (r - l) / 2;
        const Arc a = buildFan(2 * node, l, m), b = buildFan(2 * node + 1, m + 1, r);
        if (!a.any || !b.any) {
            arc = a.any ? a : b;
        } else {
            // The shorter of the arcs that start where one of the two starts and hold both.
            const double toB = turn(b.start - a.start) + b.width, toA = turn(a.start - b.start) + a.width;
            const double fromA = std::max(a.width, toB), fromB = std::max(b.width, toA);
            arc.any = true;
            if (fromA <= fromB) {
                arc.start = a.start;
                arc.width = fromA;
                arc.from = a.from;
                arc.to = a.width >= toB ? a.to : b.to;
            } else {
                arc.start = b.start;
                arc.width = fromB;
                arc.from = b.from;
                arc.to = b.width >= toA ? b.to : a.to;
            }
            arc.tmin = std::min(a.tmin, b.tmin);
            arc.tmax = std::max(a.tmax, b.tmax);
            arc.least = std::min(a.least, b.least);
        }
        if (!arc.any) return arc;
        Fan& fan = mFans[node];
        const double scale = mMaxAx * std::fabs(mMiddle.x) + mMaxAy * std::fabs(mMiddle.y) + mMaxC;
        fan.least = arc.least - 4e-15 * scale;
        // Less than a half turn (with room to spare), each end turned out by 1e-9 of a radian.
        fan.full = !(arc.width < 1.9);
        fan.fromX = arc.from.x + 1e-9 * arc.from.y;
        fan.fromY = arc.from.y - 1e-9 * arc.from.x;
        fan.toX = arc.to.x - 1e-9 * arc.to.y;
        fan.toY = arc.to.y + 1e-9 * arc.to.x;
        fan.tmin = arc.tmin * (1 - 1e-12);
        fan.tmax = arc.tmax * (1 + 1e-12);
        return arc;
    }
    // A corner as seen from the middle: its offset, the offset's length and its size in x and y.
    struct FromMiddle {
        double dx, dy, length, size;
    };
    // A value no plane of the fan lies below at the corner: the least at the middle plus the
    // least any slope of the arc adds from there, lowered by more than the rounding of it all.
    double fanLeast(const Fan& fan, const FromMiddle& q) const {
        const double dx = q.dx, dy = q.dy;
        double e; // the corner's distance times the least cosine of a slope direction against it
        if (fan.full || (fan.fromY * dx - fan.fromX * dy >= 0 && dy * fan.toX - dx * fan.toY >= 0)) e = -q.length;
        else e = std::min(fan.fromX * dx + fan.fromY * dy, fan.toX * dx + fan.toY * dy);
        const double rise = e < 0 ? fan.tmax * e : fan.tmin * e;
        const double slack = 1e-13 * fan.tmax * q.size + 1e-15 * (std::fabs(fan.least) + std::fabs(rise));
        return fan.least + rise - slack;
    }

    void build(size_t node, size_t l, size_t r) {
        Box& box = mNodes[node];
        box.l = static_cast<uint32_t>(l);
        box.r = static_cast<uint32_t>(r);
        if (l == r) {
            mLeaf[l] = node;
            if (mSloped[l]) box.span[0] = box.span[1] = mPlanes[l];
            return;
        }
        const size_t m = l + (r - l) / 2;
        build(2 * node, l, m);
        build(2 * node + 1, m + 1, r);
        const Box &a = mNodes[2 * node], &b = mNodes[2 * node + 1];
        if (!a.any() && !b.any()) return;
        if (!a.any() || !b.any()) {
            const Box& only = a.any() ? a : b;
            box.span[0] = only.span[0];
            box.span[1] = only.span[1];
        } else {
            const Linear &alo = a.span[0], &ahi = a.span[1], &blo = b.span[0], &bhi = b.span[1];
            box.span[0] = {std::min(alo.ax, blo.ax), std::min(alo.ay, blo.ay), std::min(alo.c, blo.c)};
            box.span[1] = {std::max(ahi.ax, bhi.ax), std::max(ahi.ay, bhi.ay), std::max(ahi.c, bhi.c)};
        }
        // Near the outline the planes part slowly; a bound taken from a corner of the node's own
        // stretch stays close there, where the one from the origin is far too low.
        const KvGePoint2d& ref = nearRef(box);
        box.nearLeast = std::numeric_limits<double>::infinity();
        for (size_t k = l; k <= r; ++k)
            if (mSloped[k]) box.nearLeast = std::min(box.nearLeast, mPlanes[k].at(ref));
        box.nearLeast -= 4e-15 * (mMaxAx * std::fabs(ref.x) + mMaxAy * std::fabs(ref.y) + mMaxC);
    }
    // Over the box, ax x is least at lo.ax where x >= 0 and at hi.ax where x < 0 (the lesser
    // product, as the rounding keeps the order), and so for ay y.
    bool mayCut(const Box& box) const {
        for (const Corner& q : mCorners) {
            const KvGePoint2d& p = q.pt;
            const double least = box.span[q.negX].ax * p.x + box.span[q.negY].ay * p.y + box.span[0].c;
            if (least >= q.bound) continue;
            if (box.single()) return true;
            const KvGePoint2d& ref = nearRef(box);
            const double dx = p.x - ref.x, dy = p.y - ref.y;
            const double nearLeast = box.nearLeast + box.span[dx < 0].ax * dx + box.span[dy < 0].ay * dy;
            if (nearLeast >= q.bound) continue;
            const Fan& fan = mFans[static_cast<size_t>(&box - mNodes.data())];
            if (!(fanLeast(fan, q.fromMiddle) >= q.bound)) return true;
        }
        return false;
    }
    size_t find(size_t node, size_t l, size_t r, size_t lo, size_t hi, bool down) const {
        if (r < lo || l > hi || !mNodes[node].any() || !mayCut(mNodes[node])) return kNone;
        if (l == r) return l;
        const size_t m = l + (r - l) / 2;
        const size_t first = down ? find(2 * node + 1, m + 1, r, lo, hi, down) : find(2 * node, l, m, lo, hi, down);
        if (first != kNone) return first;
        return down ? find(2 * node, l, m, lo, hi, down) : find(2 * node + 1, m + 1, r, lo, hi, down);
    }

    const std::vector<Linear>& mPlanes;
    const std::vector<bool>& mSloped;
    const std::vector<KvGePoint2d>& mPlan;
    const std::vector<KvGePoint2d>& mOutline;
    double mMaxT = 0;                                             // the steepest plane's slope
    double mPlanFloor = -std::numeric_limits<double>::infinity(); // see planFloor
    std::vector<Box> mNodes;
    std::vector<Fan> mFans;    // by node, read only where neither the box nor the near bound can
    KvGePoint2d mMiddle{0, 0}; // the mean of the outline's corners
    std::vector<size_t> mLeaf; // the leaf node of each outline index
    double mMaxAx = 0, mMaxAy = 0, mMaxC = 0;
    // A corner of the polygon set last, the bound a plane must clear there, its offset from the middle.
    struct Corner {
        KvGePoint2d pt;
        double bound;
        FromMiddle fromMiddle;
        bool negX, negY; // which end of a box's slopes gives the lesser product here
    };
    std::vector<Corner> mCorners;
};

// A large polygon early in a face's clipping is mostly a stretch or two of the outline: it is
// kept as pieces, each a run of outline corners (labelled by their own index) or one point of
// its own, and clipped through an index of the outline's corners, so that a clip costs the
// places where the clip line crosses, not the outline's length. The clip gives the corners,
// labels and order of the plain clip; whatever the index cannot decide for sure (a corner within
// rounding of the line, edges of no length, a doubtful area) is left to the plain clip.
class RoofOutlinePieces {
public:
    struct Piece {
        size_t first = 0, last = 0; // outline corners first..last, or
        bool own = false;           // one point of its own
        KvGePoint2d pt;
        int label = 0;
        size_t size() const { return own ? 1 : last - first + 1; }
    };
    using Polygon = std::vector<Piece>;

    explicit RoofOutlinePieces(const std::vector<KvGePoint2d>& outline) : mPts(outline) {
        const size_t n = outline.size();
        mCoincide.assign(n, 0);
        mArea.assign(n, 0.0);
        mAbsArea.assign(n, 0.0);
        for (size_t k = 0; k + 1 < n; ++k) {
            const KvGePoint2d &u = outline[k], &v = outline[k + 1];
            mCoincide[k + 1] = mCoincide[k] + (coincide(u, v) ? 1 : 0);
            mArea[k + 1] = mArea[k] + (u.x * v.y - v.x * u.y);
            mAbsArea[k + 1] = mAbsArea[k] + std::fabs(u.x * v.y) + std::fabs(v.x * u.y);
        }
        mConvex = clearlyConvex(outline);
        for (const KvGePoint2d& p : outline) {
            mXmax = std::max(mXmax, std::fabs(p.x));
            mYmax = std::max(mYmax, std::fabs(p.y));
        }
        mBoxes.resize(treeSize(n));
        double xlo, xhi, ylo, yhi;
        if (n > 0) build(1, 0, n - 1, xlo, xhi, ylo, yhi);
    }

    void whole(Polygon& poly) const { poly.assign(1, Piece{0, mPts.size() - 1, false, KvGePoint2d(), 0}); }
    static size_t size(const Polygon& poly) {
        size_t m = 0;
        for (const Piece& q : poly) m += q.size();
        return m;
    }
    void materialize(const Polygon& poly, Labelled& out) const {
        out.pts.clear();
        out.label.clear();
        for (const Piece& q : poly) {
            if (q.own) {
                out.pts.push_back(q.pt);
                out.label.push_back(q.label);
                continue;
            }
            for (size_t k = q.first; k <= q.last; ++k) {
                out.pts.push_back(mPts[k]);
                out.label.push_back(static_cast<int>(k));
            }
        }
    }

    // Whether f keeps every corner (as keepsAll).
    bool keepsAll(const Polygon& poly, const Linear& f) const {
        const Side side(f);
        const Sorted* known = sortedBy(f);
        for (const Piece& q : poly) {
            if (q.own   ? !side.keeps(q.pt)
                : known ? !knownKeepsRange(*known, q.first, q.last)
                        : !keepsRange(1, 0, mPts.size() - 1, q.first, q.last, side)) {
                return false;
            }
        }
        return true;
    }

    // The clip of `in` along f (as clipInto). True with `out` set (empty when nothing is left),
    // which then is settled; false when it is not, or the index could not tell: `plain` then
    // holds the clip's corners. `near` names a corner the line is expected to pass close to
    // (a guess that only saves work: the boxes holding it are split without being tested).
    bool clip(const Polygon& in, const Linear& f, int clipLabel, Polygon& out, Labelled& plain, size_t near = 0) const {
        out.clear();
        const Side side(f);
        // The corners as runs of one side of the line: [first, last] of piece `piece`.
        std::vector<Run>& rs = mRuns;
        rs.clear();
        const Sorted* known = sortedBy(f);
        const bool whole = in.size() == 1 && !in[0].own && in[0].first == 0 && in[0].last + 1 == mPts.size();
        for (size_t q = 0; q < in.size(); ++q) {
            const Piece& pc = in[q];
            if (pc.own) {
                rs.push_back({q, 0, 0, side.keeps(pc.pt)});
                continue;
            }
            auto add = [&](size_t a, size_t b, bool inside) { addRun(rs, q, a, b, inside); };
            if (known) {
                knownRuns(*known, pc.first, pc.last, add);
            } else if (whole) {
                // The next face along the outline clips along this line turned over (-f is
                // exact): its sorting of the corners comes from the same walk.
                Sorted& turned = mSorted[mNextSorted];
                mNextSorted = 1 - mNextSorted;
                turned.f = {-f.ax, -f.ay, -f.c};
                turned.valid = true;
                turned.runs.clear();
                auto addTurned = [&](size_t a, size_t b, bool inside) { addRun(turned.runs, 0, a, b, inside); };
                if (!(mConvex && convexBothRuns(near, mFar, side, add, addTurned)))
                    bothRuns(near, mFar, side, add, addTurned);
                // The next face's line mostly crosses the outline again close to where this
                // one crosses it away from `near`.
                mFar = near;
                size_t farthest = 0;
                for (size_t k = 1; k < rs.size(); ++k) {
                    const size_t at = rs[k].first, n = mPts.size();
                    const size_t gap = std::min((at + n - near) % n, (near + n - at) % n);
                    if (gap > farthest) {
                        farthest = gap;
                        mFar = at;
                    }
                }
            } else {
                runs(1, 0, mPts.size() - 1, pc.first, pc.last, side, add);
            }
        }
        auto pointOf = [&](const Run& r, size_t k) { return in[r.piece].own ? in[r.piece].pt : mPts[k]; };
        auto labelOf = [&](const Run& r, size_t k) {
            return in[r.piece].own ? in[r.piece].label : static_cast<int>(k);
        };
        auto own = [](const KvGePoint2d& p, int label) { return Piece{0, 0, true, p, label}; };
        for (size_t r = 0; r < rs.size(); ++r) {
            const Run& run = rs[r];
            const Run& after = rs[(r + 1) % rs.size()];
            const KvGePoint2d& a = pointOf(run, run.last);
            const KvGePoint2d& b = pointOf(after, after.first);
            if (run.in) {
                out.push_back(in[run.piece].own ? in[run.piece] : Piece{run.first, run.last, false, KvGePoint2d(), 0});
                if (!after.in) out.push_back(own(clipCrossing(f, a, b), clipLabel));
            } else if (after.in) {
                out.push_back(own(clipCrossing(f, a, b), labelOf(run, run.last)));
            }
        }
        // Edges of no length (as finishClip drops them, one pass in order): inside a run of the
        // outline there are none, where pieces meet they are dropped here.
        for (const Piece& pc : out)
            if (!pc.own && mCoincide[pc.last] != mCoincide[pc.first]) return toPlain(out, plain);
        Polygon& unfinished = mUnfinished;
        unfinished = out;
        if (size(out) > 1) {
            std::vector<bool>& dropped = mDropped;
            dropped.assign(out.size(), false);
            for (size_t q = 0; q < out.size(); ++q) {
                size_t r = q + 1;
                const bool wraps = r == out.size();
                if (wraps)
                    for (r = 0; dropped[r] && r < q;) ++r;
                if (!coincide(lastOf(out[q]), firstOf(out[r]))) continue;
                if (out[q].own || out[q].first == out[q].last) dropped[q] = true;
                else --out[q].last;
                if (wraps) break;
            }
            size_t live = 0;
            for (size_t q = 0; q < out.size(); ++q)
                if (!dropped[q]) out[live++] = out[q];
            out.resize(live);
        }
        const size_t m = size(out);
        if (m < 3) {
            out.clear();
            return true;
        }
        // The area as the plain sum would give it, to within a bound of its rounding.
        double area = 0.0, size = 0.0;
        for (size_t q = 0; q < out.size(); ++q) {
            const Piece &pc = out[q], &nx = out[(q + 1) % out.size()];
            if (!pc.own) {
                area += mArea[pc.last] - mArea[pc.first];
                size += mAbsArea[pc.last] + mAbsArea[pc.first];
            }
            const KvGePoint2d &u = lastOf(pc), &v = firstOf(nx);
            area += u.x * v.y - v.x * u.y;
            size += std::fabs(u.x * v.y) + std::fabs(v.x * u.y);
        }
        const double slack = 1e-15 * static_cast<double>(mPts.size() + m + 8) * size;
        if (!(area / 2.0 - slack > 1e-12)) return toPlain(unfinished, plain);
        // One pass does not drop every edge of no length: what is left is not settled.
        for (size_t q = 0; q < out.size(); ++q)
            if (coincide(lastOf(out[q]), firstOf(out[(q + 1) % out.size()]))) {
                materialize(out, plain);
                out.clear();
                return false;
            }
        return true;
    }

private:
    // The corners' extents as a centre and half sizes (the half sizes as computed, within a
    // rounding of the true ones: the box test's slack covers that).
    struct Box {
        double cx = 0, cy = 0, rx = 0, ry = 0;
    };
    // A line to sort corners by: f, its keep limit, and the sizes of its coefficients.
    struct Side {
        Linear f;
        double limit, ax, ay, c;
        explicit Side(const Linear& g)
            : f(g), limit(keepLimit(g)), ax(std::fabs(g.ax)), ay(std::fabs(g.ay)), c(std::fabs(g.c)) {}
        bool keeps(const KvGePoint2d& p) const { return f.at(p) <= limit; }
        // 1 when f keeps every corner in the box, -1 when it keeps none, 0 when the box cannot
        // tell: the value at the centre give or take the half sizes, and a slack of well over
        // the rounding of that and of each corner's own test.
        int box(const Box& b) const {
            int turned;
            return box(b, turned);
        }
        // The same, and in `turned` what the line -f would tell: its centre is -centre to the
        // bit, and so are its sums with the spread and slack.
        int box(const Box& b, int& turned) const {
            const double centre = f.ax * b.cx + f.ay * b.cy + f.c;
            const double spread = ax * b.rx + ay * b.ry;
            const double slack = 4e-15 * (ax * std::fabs(b.cx) + ay * std::fabs(b.cy) + c + spread);
            const double high = centre + spread + slack, low = centre - spread - slack;
            turned = -low <= limit ? 1 : -high > limit ? -1 : 0;
            return high <= limit ? 1 : low > limit ? -1 : 0;
        }
    };

    const KvGePoint2d& firstOf(const Piece& pc) const { return pc.own ? pc.pt : mPts[pc.first]; }
    const KvGePoint2d& lastOf(const Piece& pc) const { return pc.own ? pc.pt : mPts[pc.last]; }
    // Leaves the clip to the plain end: `plain` gets the finished clip of the corners `out`
    // names (the clip's corners before its end).
    bool toPlain(const Polygon& unfinished, Labelled& plain) const {
        materialize(unfinished, plain);
        finishClip(plain);
        return false;
    }
    // Files the boxes of the corners l..r under `node`; gives back their extents.
    void build(size_t node, size_t l, size_t r, double& xlo, double& xhi, double& ylo, double& yhi) {
        if (l == r) {
            xlo = xhi = mPts[l].x;
            ylo = yhi = mPts[l].y;
        } else {
            const size_t m = l + (r - l) / 2;
            double bxlo, bxhi, bylo, byhi;
            build(2 * node, l, m, xlo, xhi, ylo, yhi);
            build(2 * node + 1, m + 1, r, bxlo, bxhi, bylo, byhi);
            xlo = std::min(xlo, bxlo);
            xhi = std::max(xhi, bxhi);
            ylo = std::min(ylo, bylo);
            yhi = std::max(yhi, byhi);
        }
        Box& box = mBoxes[node];
        box.cx = xlo + (xhi - xlo) / 2;
        box.cy = ylo + (yhi - ylo) / 2;
        box.rx = std::max(xhi - box.cx, box.cx - xlo);
        box.ry = std::max(yhi - box.cy, box.cy - ylo);
    }
    // Calls back the corners of [lo, hi] in order as runs (first, last, kept by f): a box the
    // line clears by more than the rounding of the keep test is one run, a single corner is
    // tested as the clip tests it.
    template <typename Callback>
    void runs(size_t node, size_t l, size_t r, size_t lo, size_t hi, const Side& side, Callback&& cb) const {
        if (r < lo || l > hi) return;
        if (l == r) {
            cb(l, l, side.keeps(mPts[l]));
            return;
        }
        if (lo <= l && r <= hi) {
            const int all = side.box(mBoxes[node]);
            if (all != 0) return cb(l, r, all > 0);
        }
        const size_t m = l + (r - l) / 2;
        runs(2 * node, l, m, lo, hi, side, cb);
        runs(2 * node + 1, m + 1, r, lo, hi, side, cb);
    }
    // Whether the line keeps every corner of [lo, hi] (as runs would tell, stopping at the first
    // corner it does not keep).
    bool keepsRange(size_t node, size_t l, size_t r, size_t lo, size_t hi, const Side& side) const {
        if (r < lo || l > hi) return true;
        if (l == r) return side.keeps(mPts[l]);
        if (lo <= l && r <= hi) {
            const int all = side.box(mBoxes[node]);
            if (all != 0) return all > 0;
        }
        const size_t m = l + (r - l) / 2;
        return keepsRange(2 * node, l, m, lo, hi, side) && keepsRange(2 * node + 1, m + 1, r, lo, hi, side);
    }

    const std::vector<KvGePoint2d>& mPts;
    std::vector<int> mCoincide;          // edges of no length among outline edges 0..k-1
    std::vector<double> mArea, mAbsArea; // the area sum's terms of outline edges 0..k-1, and their sizes
    std::vector<Box> mBoxes;
    // Scratch of the clip: the corners as runs of one side of the line ([first, last] of piece
    // `piece`), the clip before its end, the pieces it drops.
    struct Run {
        size_t piece, first, last;
        bool in;
    };
    mutable std::vector<Run> mRuns;
    mutable Polygon mUnfinished;
    mutable std::vector<bool> mDropped;
    // How the whole outline's corners sort by a line f: its runs of one side (piece 0), in order.
    // The last two clips of the whole outline leave theirs for the line turned over.
    struct Sorted {
        Linear f;
        bool valid = false;
        std::vector<Run> runs;
    };
    mutable Sorted mSorted[2];
    mutable int mNextSorted = 0;
    mutable size_t mFar = 0;     // where the last whole-outline walk's line crossed away from its `near`
    bool mConvex = false;        // the outline is convex for sure
    double mXmax = 0, mYmax = 0; // the largest sizes of the corners' coordinates

    static void addRun(std::vector<Run>& rs, size_t piece, size_t a, size_t b, bool inside) {
        if (!rs.empty() && rs.back().piece == piece && rs.back().in == inside && rs.back().last + 1 == a)
            rs.back().last = b;
        else rs.push_back({piece, a, b, inside});
    }
    // The sorting kept for f, if any (the same coefficients sort every corner the same).
    const Sorted* sortedBy(const Linear& f) const {
        for (const Sorted& k : mSorted)
            if (k.valid && k.f.ax == f.ax && k.f.ay == f.ay && k.f.c == f.c) return &k;
        return nullptr;
    }
    // Calls back the kept runs cut to [lo, hi], in order.
    template <typename Callback>
    static void knownRuns(const Sorted& known, size_t lo, size_t hi, Callback&& cb) {
        auto it = std::upper_bound(known.runs.begin(), known.runs.end(), lo,
                                   [](size_t k, const Run& r) { return k < r.first; });
        for (--it; it != known.runs.end() && it->first <= hi; ++it)
            cb(std::max(it->first, lo), std::min(it->last, hi), it->in);
    }
    static bool knownKeepsRange(const Sorted& known, size_t lo, size_t hi) {
        bool all = true;
        knownRuns(known, lo, hi, [&](size_t, size_t, bool inside) { all = all && inside; });
        return all;
    }
    // As bothRuns on a convex outline, without the tree. Where the line's value at a corner
    // lies beyond the keep limit by more than twice any corner's rounding of it, each of f and
    // -f tells that corner for sure; call it surely kept or surely dropped. Over a convex
    // outline the corners surely kept are one stretch of the outline, as are those surely
    // dropped. A window of corners around each guess, grown until its ends are told for sure
    // and differently, holds one of the two places where the line crosses; between the two
    // windows every corner is told as the window ends next to it are. Only the windows' corners
    // are tested one by one, as bothRuns tests them. False, having called back nothing, where
    // the guesses do not give two such windows apart (a window may grow to 16 corners each way).
    template <typename Callback, typename TurnedCallback>
    bool convexBothRuns(size_t a, size_t b, const Side& side, Callback&& cb, TurnedCallback&& turnedCb) const {
        constexpr long kReach = 16;
        const size_t n = mPts.size();
        const double margin = side.limit + 8e-15 * (side.ax * mXmax + side.ay * mYmax + side.c);
        auto sure = [&](double v) { return v < -margin ? 1 : v > margin ? -1 : 0; }; // 1 kept, -1 dropped
        struct Window {
            size_t start = 0, len = 0;    // corners start .. start + len - 1, round the outline
            double value[2 * kReach + 1]; // f at them, in order
            int first = 0, last = 0;      // how its ends are told
        };
        auto grow = [&](size_t guess, Window& w) {
            double around[2 * kReach + 1];
            long lo = 0, hi = 0;
            // The window stays shorter than the outline, so guess + k + n is never below 0.
            auto at = [&](long k) {
                return side.f.at(mPts[(guess + static_cast<size_t>(k + static_cast<long>(n))) % n]);
            };
            around[kReach] = at(0);
            for (;;) {
                const int kl = sure(around[kReach + lo]), kh = sure(around[kReach + hi]);
                if (kl != 0 && kh != 0 && kl != kh) break;
                const bool up = kh == 0 || kl != 0, down = kl == 0 || kh != 0;
                if (static_cast<size_t>(hi - lo + 1 + (up ? 1 : 0) + (down ? 1 : 0)) >= n) return false;
                if (up) {
                    if (hi == kReach) return false;
                    ++hi;
                    around[kReach + hi] = at(hi);
                }
                if (down) {
                    if (lo == -kReach) return false;
                    --lo;
                    around[kReach + lo] = at(lo);
                }
            }
            w.start = (guess + n - static_cast<size_t>(-lo) % n) % n;
            w.len = static_cast<size_t>(hi - lo + 1);
            std::copy(around + kReach + lo, around + kReach + hi + 1, w.value);
            w.first = sure(w.value[0]);
            w.last = sure(w.value[w.len - 1]);
            return true;
        };
        Window one, two;
        if (n < 8 || !grow(a, one) || !grow(b, two)) return false;
        // The second window apart from the first, and the stretches between them told alike at
        // both ends.
        const size_t gap = (two.start + n - one.start) % n;
        if (gap < one.len || gap + two.len > n || one.last != two.first || two.last != one.first) return false;
        // Round the outline from the first window's start: the window, a stretch told as its end,
        // the second window, a stretch told as its end. Called back in index order: the part past
        // the outline's end first, then the rest.
        const size_t wrap = n - one.start; // the first step round that is past the end
        auto index = [&](size_t t) { return (one.start + t) % n; };
        for (const bool pastEnd : {true, false}) {
            const size_t from = pastEnd ? wrap : 0, to = pastEnd ? n : wrap;
            auto stretch = [&](size_t t0, size_t t1, int told) {
                t0 = std::max(t0, from);
                t1 = std::min(t1, to);
                if (t0 >= t1) return;
                cb(index(t0), index(t1 - 1), told > 0);
                turnedCb(index(t0), index(t1 - 1), told < 0);
            };
            auto corners = [&](size_t t0, const Window& w) {
                for (size_t k = 0; k < w.len; ++k) {
                    const size_t t = t0 + k;
                    if (t < from || t >= to) continue;
                    const double v = w.value[k];
                    cb(index(t), index(t), v <= side.limit);
                    turnedCb(index(t), index(t), -v <= side.limit);
                }
            };
            corners(0, one);
            stretch(one.len, gap, one.last);
            corners(gap, two);
            stretch(gap + two.len, n, two.last);
        }
        return true;
    }
    // As runs over all corners, for the line and the line turned over at once: a box is told
    // when both tell it. The line passes close to corners `a` and `b`: the boxes that hold them
    // would mostly not be told, so they are split untested (the runs come out the same, as each
    // corner is told as its own test tells it).
    template <typename Callback, typename TurnedCallback>
    void bothRuns(size_t a, size_t b, const Side& side, Callback&& cb, TurnedCallback&& turnedCb) const {
        struct Span {
            size_t node, l, r;
        };
        Span stack[2 * 64 + 2]; // a span's right sibling waits at each level above it
        size_t top = 0;
        stack[top++] = {1, 0, mPts.size() - 1};
        while (top > 0) {
            const Span s = stack[--top];
            if (s.l == s.r) {
                const double v = side.f.at(mPts[s.l]);
                cb(s.l, s.l, v <= side.limit);
                turnedCb(s.l, s.l, -v <= side.limit);
                continue;
            }
            if (!((s.l <= a && a <= s.r) || (s.l <= b && b <= s.r))) {
                int turned;
                const int all = side.box(mBoxes[s.node], turned);
                if (all != 0 && turned != 0) {
                    cb(s.l, s.r, all > 0);
                    turnedCb(s.l, s.r, turned > 0);
                    continue;
                }
            }
            const size_t m = s.l + (s.r - s.l) / 2;
            stack[top++] = {2 * s.node + 1, m + 1, s.r};
            stack[top++] = {2 * s.node, s.l, m};
        }
    }
};

// The outline moved out by each edge's overhang (corners where neighbouring moved edges meet).
bool outerOutline(const std::vector<KvGePoint2d>& pts, const std::vector<QelRoofEdge>& edges,
                  std::vector<KvGePoint2d>& out) {
    const size_t n = pts.size();
    out.clear();
    auto length = [&](size_t e) { return pts[e].distanceTo(pts[(e + 1) % n]); };
    // The edge line moved out by the edge's overhang: a point and the unit direction.
    auto moved = [&](size_t e, KvGePoint2d& p, KvGeVector2d& d) {
        d = (pts[(e + 1) % n] - pts[e]) / length(e);
        p = pts[e] + KvGeVector2d(d.y, -d.x) * edges[e].overhang;
    };
    for (size_t i = 0; i < n; ++i) {
        // Corner i joins the nearest edges of some length before and from it.
        size_t h = (i + n - 1) % n, k = i;
        for (size_t step = 0; step < n && length(h) <= kPointTol; ++step) h = (h + n - 1) % n;
        for (size_t step = 0; step < n && length(k) <= kPointTol; ++step) k = (k + 1) % n;
        if (length(h) <= kPointTol || length(k) <= kPointTol) return false;
        // Edges that reach out by nothing meet at the corner itself: computed, it would be off
        // by the rounding, and the faces' corners off the outline they are built on.
        if (edges[h].overhang == 0.0 && edges[k].overhang == 0.0) {
            out.push_back(pts[i]);
            continue;
        }
        KvGePoint2d p1, p2;
        KvGeVector2d d1, d2;
        moved(h, p1, d1);
        moved(k, p2, d2);
        const double den = d1.crossProduct(d2);
        if (std::fabs(den) < 1e-12) {
            out.push_back(p2 + (pts[i] - pts[k])); // in line: the corner moves straight out
            continue;
        }
        const double t = (p2 - p1).crossProduct(d2) / den;
        out.push_back(p1 + d1 * t);
    }
    return qelarch::signedArea(out) > 1e-9;
}

// Whether some corner of the outline turns clockwise (clearly beyond rounding): a concave plan.
bool turnsClockwise(const std::vector<KvGePoint2d>& pts) {
    const size_t n = pts.size();
    for (size_t k = 0; k < n; ++k) {
        const KvGePoint2d &a = pts[(k + n - 1) % n], &b = pts[k], &c = pts[(k + 1) % n];
        const double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
        const double size = std::fabs(ux * vy) + std::fabs(uy * vx);
        if (ux * vy - uy * vx < -1e-9 * size) return true;
    }
    return false;
}

Volumod::Plane planeOf(const KvGeVector3d& n, double d) { return Volumod::Plane(n.x, n.y, n.z, d); }
} // namespace

bool qelarch::roofTakesSkeleton(const std::vector<KvGePoint2d>& outline, const std::vector<QelRoofEdge>& edges) {
    const size_t n = outline.size();
    if (n < 4 || edges.size() != n || !turnsClockwise(outline)) return false;
    for (size_t i = 0; i < n; ++i) {
        if (edges[i].gable || outline[i].distanceTo(outline[(i + 1) % n]) <= kPointTol) return false;
        if (edges[i].slope != edges[0].slope || edges[i].overhang != edges[0].overhang) return false;
    }
    return true;
}

bool qelarch::roofTakesWeightedSkeleton(const std::vector<KvGePoint2d>& outline,
                                        const std::vector<QelRoofEdge>& edges) {
    const size_t n = outline.size();
    if (n < 4 || edges.size() != n || !turnsClockwise(outline) || roofTakesSkeleton(outline, edges)) return false;
    bool anySloped = false;
    for (size_t i = 0; i < n; ++i) {
        if (outline[i].distanceTo(outline[(i + 1) % n]) <= kPointTol) return false;
        // Sloped edges reach out over their eaves, a gable's faces over its verge.
        if (!(edges[i].overhang >= 0.0) || !std::isfinite(edges[i].overhang)) return false;
        if (edges[i].gable) continue;
        if (!(edges[i].slope > 0.0 && edges[i].slope < M_PI / 2.0)) return false;
        anySloped = true;
    }
    return anySloped;
}

bool qelarch::roofSkeletonPlans(const std::vector<KvGePoint2d>& outline, const std::vector<QelRoofEdge>& edges,
                                std::vector<std::vector<KvGePoint2d>>& plans) {
    if (roofTakesSkeleton(outline, edges)) return straightSkeletonFaces(outline, plans);
    if (!roofTakesWeightedSkeleton(outline, edges)) return false;
    // Each edge's line moves in by the plan distance its plane climbs one unit over. An edge that
    // goes straight on from the one before at its slope is one plane with it: the first edge's
    // face takes both, as over convex outlines.
    const size_t n = outline.size();
    auto onFromBefore = [&](size_t i) {
        const size_t h = (i + n - 1) % n;
        const KvGePoint2d &a = outline[h], &b = outline[i], &c = outline[(i + 1) % n];
        const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        const double dot = (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y);
        return edges[h].gable == edges[i].gable && (edges[i].gable || edges[h].slope == edges[i].slope) && dot > 0.0 &&
               std::fabs(cross) <= 1e-12 * (a.distanceTo(b) * b.distanceTo(c));
    };
    std::vector<KvGePoint2d> corners;
    std::vector<double> speeds;
    std::vector<size_t> firstEdge; // the outline's edge each merged edge starts with
    for (size_t i = 0; i < n; ++i) {
        if (onFromBefore(i)) continue;
        corners.push_back(outline[i]);
        speeds.push_back(edges[i].gable ? 0.0 : 1.0 / std::tan(edges[i].slope));
        firstEdge.push_back(i);
    }
    if (corners.size() < 3) return false;
    std::vector<std::vector<KvGePoint2d>> merged;
    if (!weightedSkeletonFaces(corners, speeds, merged)) return false;
    plans.assign(n, {});
    for (size_t k = 0; k < merged.size(); ++k) plans[firstEdge[k]] = std::move(merged[k]);
    return true;
}

// ---- sections -----------------------------------------------------------------------------------

QelRoofSection::QelRoofSection(const KvGeVector3d& normal, double d, double slope, std::vector<KvGePoint3d> loop,
                               std::vector<bool> eaveEdges)
    : mNormal(normal), mD(d), mSlope(slope), mLoop(std::move(loop)), mEave(std::move(eaveEdges)) {}

void QelRoofSection::getPlane(double& a, double& b, double& c, double& d) const {
    a = mNormal.x;
    b = mNormal.y;
    c = mNormal.z;
    d = mD;
}

Volumod::Plane QelRoofSection::plane() const { return planeOf(mNormal, mD); }

double QelRoofSection::baseHeight() const {
    double h = mLoop.empty() ? 0.0 : mLoop[0].z;
    for (const KvGePoint3d& p : mLoop) h = std::min(h, p.z);
    return h;
}

std::vector<KvGePoint3d> QelRoofSection::pointsAtHeight(double h, double tol) const {
    std::vector<KvGePoint3d> out;
    auto add = [&](const KvGePoint3d& p) {
        for (const KvGePoint3d& q : out)
            if (q.distanceTo(p) <= std::max(tol, kPointTol)) return;
        out.push_back(p);
    };
    const size_t n = mLoop.size();
    for (size_t k = 0; k < n; ++k) {
        const KvGePoint3d& a = mLoop[k];
        const KvGePoint3d& b = mLoop[(k + 1) % n];
        const double da = a.z - h, db = b.z - h;
        if (std::fabs(da) <= tol) {
            add(a);
        } else if (std::fabs(db) > tol && (da < 0) != (db < 0)) {
            const double t = da / (da - db);
            add(KvGePoint3d(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, h));
        }
    }
    return out;
}

void QelRoofSection::edgeLines(std::vector<KvGePoint3d>& starts, std::vector<KvGePoint3d>& middles,
                               std::vector<KvGePoint3d>& ends) const {
    starts.clear();
    middles.clear();
    ends.clear();
    const size_t n = mLoop.size();
    for (size_t k = 0; k < n; ++k) {
        if (k < mEave.size() && mEave[k]) continue;
        const KvGePoint3d& a = mLoop[k];
        const KvGePoint3d& b = mLoop[(k + 1) % n];
        starts.push_back(a);
        middles.push_back(mid(a, b));
        ends.push_back(b);
    }
}

// ---- faces --------------------------------------------------------------------------------------

QelRoofFaceGeometry::QelRoofFaceGeometry(int edge, std::vector<KvGePoint2d> plan, QelRoofSection under,
                                         QelRoofSection top)
    : mEdge(edge), mPlan(std::move(plan)), mSections{std::move(under), std::move(top)} {}

const QelRoofSection* QelRoofFaceGeometry::section(int index) const {
    return index == 0 || index == 1 ? &mSections[index] : nullptr;
}

int QelRoofFaceGeometry::buildBody(Volumod::Body& body, double /*tol*/) const {
    body.init(true);
    if (!isValid()) return 0;
    if (turnsClockwise(mPlan)) {
        // A concave face (a hip roof's over an L plan) is not the hull of its corners: the prism
        // over its plan, cut above by the top and below by the underside.
        double low = mSections[0].baseHeight(), high = low;
        for (const KvGePoint3d& p : mSections[1].vertexLoop()) high = std::max(high, p.z);
        try {
            body = qelarch::prism(qelarch::withoutStraightCorners(mPlan), low - 1.0, high - low + 2.0);
            body.section(mSections[1].plane());
            body.section(-mSections[0].plane());
        } catch (const Volumod::ErrorCode&) {
            body.init(true);
        }
        return body.isNull() ? 0 : 1;
    }
    std::vector<Volumod::Point3d> pts;
    for (int s = 0; s < 2; ++s)
        for (const KvGePoint3d& p : mSections[s].vertexLoop()) pts.emplace_back(p.x, p.y, p.z);
    try {
        body = Volumod::Body::convexHull(pts.data(), static_cast<int>(pts.size()));
    } catch (const Volumod::ErrorCode&) {
        body.init(true);
    }
    return body.isNull() ? 0 : 1;
}

// ---- outline ------------------------------------------------------------------------------------

bool QelRoofOutlineEdge::isGable(double tol) const { return gable || slope >= M_PI / 2.0 - tol; }

const QelRoofOutlineEdge* QelRoofOutline::edge(int index) const {
    return index >= 0 && index < numEdges() ? &mEdges[static_cast<size_t>(index)] : nullptr;
}

double QelRoofOutline::area() const { return qelarch::signedArea(mPoints); }

QelGeProfile QelRoofOutline::profile() const {
    QelGeProfile p;
    if (mPoints.size() < 3) return p;
    KvArray<KvGePoint2d> pts;
    for (const KvGePoint2d& q : mPoints) pts.append(q);
    p.takeRing(new QelGeRing(pts));
    return p;
}

// ---- the roof's face model ----------------------------------------------------------------------

Korv::ErrorStatus QelDbRoof::setThickness(double t) {
    if (!(t > 0.0) || !std::isfinite(t)) return Korv::eBadInput;
    assertWriteEnabled();
    mThickness = t;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbRoof::setEdgeOverhang(int index, double overhang) {
    if (index < 0 || index >= static_cast<int>(mEdges.size())) return Korv::eInvalidIndex;
    if (!std::isfinite(overhang)) return Korv::eBadInput;
    assertWriteEnabled();
    mEdges[static_cast<size_t>(index)].overhang = overhang;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbRoof::getOutline(QelRoofOutline& outline) const {
    assertReadEnabled();
    outline = QelRoofOutline();
    if (mOutline.size() < 3 || !outerOutline(mOutline, mEdges, outline.mPoints)) return Korv::eNotApplicable;
    const size_t n = mOutline.size();
    for (size_t i = 0; i < n; ++i) {
        const QelRoofEdge& e = mEdges[i];
        const KvGePoint2d& a = outline.mPoints[i];
        const KvGePoint2d& b = outline.mPoints[(i + 1) % n];
        // A sloped edge's eave lies where its plane meets the moved edge.
        const double z = e.gable ? mPlate : mPlate - std::tan(e.slope) * e.overhang;
        QelRoofOutlineEdge oe;
        oe.start = KvGePoint3d(a.x, a.y, z);
        oe.end = KvGePoint3d(b.x, b.y, z);
        oe.overhang = e.overhang;
        oe.slope = e.slope;
        oe.gable = e.gable;
        oe.kind = e.kind;
        outline.mEdges.push_back(oe);
    }
    return Korv::eOk;
}

namespace {
bool sameEdges(const std::vector<QelRoofEdge>& a, const std::vector<QelRoofEdge>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].slope != b[i].slope || a[i].gable != b[i].gable || a[i].kind != b[i].kind ||
            a[i].overhang != b[i].overhang)
            return false;
    return true;
}
bool samePoints(const std::vector<KvGePoint2d>& a, const std::vector<KvGePoint2d>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    return true;
}
} // namespace

std::vector<QelRoofFaceGeometry> QelDbRoof::roofFaces() const { return currentRoofFaces(); }

const std::vector<QelRoofFaceGeometry>& QelDbRoof::currentRoofFaces() const {
    assertReadEnabled();
    FaceCache& c = mFaceCache;
    if (!c.valid || c.plate != mPlate || c.thickness != mThickness || !samePoints(c.outline, mOutline) ||
        !sameEdges(c.edges, mEdges)) {
        c.faces = computeRoofFaces();
        c.outline = mOutline;
        c.edges = mEdges;
        c.plate = mPlate;
        c.thickness = mThickness;
        c.valid = true;
    }
    return c.faces;
}

std::vector<QelRoofFaceGeometry> QelDbRoof::computeRoofFaces() const {
    std::vector<QelRoofFaceGeometry> faces;
    std::vector<KvGePoint2d> outer;
    const size_t n = mOutline.size();
    if (n < 3 || !outerOutline(mOutline, mEdges, outer)) return faces;
    // An edge of no length carries no plane, like a gable.
    std::vector<Linear> heights(n);
    std::vector<bool> sloped(n, false);
    for (size_t i = 0; i < n; ++i) {
        const KvGePoint2d& a = mOutline[i];
        const KvGePoint2d& b = mOutline[(i + 1) % n];
        sloped[i] = !mEdges[i].gable && a.distanceTo(b) > kPointTol;
        if (sloped[i]) heights[i] = edgeHeight(a, b, mEdges[i].slope, mPlate);
    }
    // The face of edge i over the plan polygon `poly` (labels as the clips give them: the eave
    // where an edge is labelled i), its underside in the edge's plane and its top t above it.
    auto emitFace = [&](size_t i, const Labelled& poly) {
        const double slope = mEdges[i].slope, rise = mThickness / std::cos(slope);
        const Linear& z = heights[i];
        // Unit normal up and out over the eave; the plane n . p + d = 0 through the underside.
        KvGeVector3d normal(-z.ax, -z.ay, 1.0);
        const double len = normal.length();
        normal = normal / len;
        const double d = -z.c / len;
        std::vector<KvGePoint3d> under, top;
        std::vector<bool> eave;
        under.reserve(poly.pts.size());
        top.reserve(poly.pts.size());
        eave.reserve(poly.pts.size());
        const size_t corners = poly.pts.size();
        for (size_t k = 0; k < corners; ++k) {
            const KvGePoint2d& p = poly.pts[k];
            // A corner on an eave without overhang lies at the plate height itself, not at its
            // rounding.
            const bool onEave =
                mEdges[i].overhang == 0.0 && (poly.label[k] == static_cast<int>(i) ||
                                              poly.label[(k + corners - 1) % corners] == static_cast<int>(i));
            const double height = onEave ? mPlate : z.at(p);
            under.emplace_back(p.x, p.y, height);
            top.emplace_back(p.x, p.y, height + rise);
            eave.push_back(poly.label[k] == static_cast<int>(i));
        }
        QelRoofSection underside(normal, d, slope, std::move(under), eave);
        faces.emplace_back(static_cast<int>(i), poly.pts, std::move(underside),
                           QelRoofSection(normal, d - mThickness, slope, std::move(top), std::move(eave)));
    };
    const std::vector<bool> taken = roofPlaneTakenEarlier(heights, sloped);
    // A concave outline whose edges all rise at one pitch is roofed like a house of joined wings,
    // with hips and valleys: each edge's face is its face of the outline's straight skeleton,
    // where that edge's plane is the lowest of the edges the roof can be seen rising from.
    // With gables or mixed pitches the edges move in at their own speeds (a gable not at all).
    const bool weighted = qelarch::roofTakesWeightedSkeleton(mOutline, mEdges);
    bool reachOut = false; // edges of the weighted skeleton reaching out
    for (size_t i = 0; i < n && weighted; ++i) reachOut = reachOut || mEdges[i].overhang != 0.0;
    // Reaching out, the skeleton runs over the outline at the plate: each sloped edge on its wall
    // (its plane passes through its eave line there), each gable moved out by its verge.
    std::vector<KvGePoint2d> atPlate = mOutline;
    if (reachOut) {
        std::vector<QelRoofEdge> verges = mEdges;
        for (QelRoofEdge& e : verges)
            if (!e.gable) e.overhang = 0.0;
        if (!outerOutline(mOutline, verges, atPlate)) return faces;
    }
    std::vector<std::vector<KvGePoint2d>> plans;
    const bool skeleton = qelarch::roofTakesSkeleton(mOutline, mEdges) || weighted;
    if (skeleton && !qelarch::roofSkeletonPlans(reachOut ? atPlate : outer, mEdges, plans)) return faces;
    if (skeleton) {
        // Reaching out, the faces are those over the plate's outline, each carried out over its
        // eave between the lines its corners run on, taken back down below the plate.
        std::vector<KvGePoint2d> exits(n);
        std::vector<size_t> exitEdge(n);
        auto normal = [&](size_t e) { // out of the plan
            const KvGeVector2d d =
                (mOutline[(e + 1) % n] - mOutline[e]) / mOutline[e].distanceTo(mOutline[(e + 1) % n]);
            return KvGeVector2d(d.y, -d.x);
        };
        for (size_t k = 0; k < n && reachOut; ++k) {
            // Corner k between edges h = k - 1 and k runs (per unit of height) by v with
            // n_h . v = -s_h and n_k . v = -s_k; back down it leaves the moved outline where the
            // first of the two moved lines is met. A gable's line (s = 0) stays where it is.
            const size_t h = (k + n - 1) % n;
            auto speed = [&](size_t e) { return mEdges[e].gable ? 0.0 : 1.0 / std::tan(mEdges[e].slope); };
            const KvGeVector2d nh = -normal(h), nk = -normal(k);
            const double sh = speed(h), sk = speed(k), det = nh.x * nk.y - nh.y * nk.x;
            const double th = sh > 0.0 ? mEdges[h].overhang / sh : INFINITY;
            const double tk = sk > 0.0 ? mEdges[k].overhang / sk : INFINITY;
            if (!std::isfinite(std::min(th, tk)) || std::fabs(det) < 1e-9) {
                exits[k] = outer[k];
                exitEdge[k] = sh > 0.0 ? h : k;
                continue;
            }
            const KvGeVector2d v((sh * nk.y - sk * nh.y) / det, (nh.x * sk - nk.x * sh) / det);
            exitEdge[k] = th <= tk ? h : k;
            exits[k] = atPlate[k] - v * std::min(th, tk);
        }
        faces.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            if (plans[i].empty()) continue; // a gable, or an edge on the plane of the one before
            // Edges going straight on from this one at its slope are in its face: it runs to j.
            size_t last = i;
            while (!mEdges[(last + 1) % n].gable && plans[(last + 1) % n].empty() && (last + 1) % n != i)
                last = (last + 1) % n;
            const size_t j = (last + 1) % n;
            Labelled plan;
            if (!reachOut) {
                plan.pts = std::move(plans[i]);
                plan.label.assign(plan.pts.size(), -1);
                plan.label[0] = static_cast<int>(i); // the loop starts along the face's own edge
                emitFace(i, plan);
                continue;
            }
            auto add = [&](const KvGePoint2d& p, int label) {
                if (!plan.pts.empty() && plan.pts.back().distanceTo(p) <= kPointTol) {
                    plan.label.back() = label;
                    return;
                }
                plan.pts.push_back(p);
                plan.label.push_back(label);
            };
            const int me = static_cast<int>(i);
            add(exits[i], exitEdge[i] == i ? me : static_cast<int>((i + n - 1) % n));
            if (exitEdge[i] != i) add(outer[i], me);
            // Along the run each edge's eave lies on its own moved line, a step between two that
            // reach out differently.
            for (size_t c = (i + 1) % n; c != j; c = (c + 1) % n) {
                const size_t b = (c + n - 1) % n;
                if (mEdges[b].overhang == mEdges[c].overhang) continue;
                add(mOutline[c] + normal(c) * mEdges[b].overhang, -1);
                add(mOutline[c] + normal(c) * mEdges[c].overhang, me);
            }
            if (exitEdge[j] != last) add(outer[j], static_cast<int>(j));
            add(exits[j], -1);
            for (size_t k = 1; k < plans[i].size(); ++k) add(plans[i][k], -1);
            add(plans[i][0], -1);
            if (plan.pts.size() > 1 && plan.pts.back().distanceTo(plan.pts.front()) <= kPointTol) {
                plan.pts.pop_back();
                plan.label.pop_back();
            }
            // The plate's corners lie on the lines their corners run on: straight on there.
            for (size_t k = 0; k < plan.pts.size() && plan.pts.size() > 3;) {
                const KvGePoint2d& a = plan.pts[(k + plan.pts.size() - 1) % plan.pts.size()];
                const KvGePoint2d& b = plan.pts[k];
                const KvGePoint2d& c = plan.pts[(k + 1) % plan.pts.size()];
                const bool plateCorner = b.distanceTo(atPlate[i]) <= kPointTol || b.distanceTo(atPlate[j]) <= kPointTol;
                const double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
                if (plateCorner && std::fabs(ux * vy - uy * vx) <= 1e-9 * std::hypot(ux, uy) * std::hypot(vx, vy) &&
                    ux * vx + uy * vy > 0.0) {
                    plan.pts.erase(plan.pts.begin() + static_cast<std::ptrdiff_t>(k));
                    plan.label.erase(plan.label.begin() + static_cast<std::ptrdiff_t>(k));
                } else {
                    ++k;
                }
            }
            emitFace(i, plan);
        }
        return faces;
    }
    size_t planes = 0;
    for (size_t i = 0; i < n; ++i) planes += sloped[i] && !taken[i] ? 1 : 0;
    faces.reserve(planes);
    // Small roofs go corner by corner; larger ones through the indexes of planes and corners.
    const bool indexed = n >= 32;
    std::optional<RoofCutFinder> finder;
    std::optional<RoofOutlinePieces> pieces;
    if (indexed) {
        finder.emplace(heights, sloped, mOutline, mPlate, outer);
        pieces.emplace(outer);
    }
    RoofOutlinePieces::Polygon lazy, lazyNext;
    Labelled poly, next;
    for (size_t i = 0; i < n; ++i) {
        if (!sloped[i] || taken[i]) continue;
        // Whether the part of a side's range that wraps round past the outline's end is known to
        // hold no plane that may cut the polygon the finder holds: the other side's search, run
        // on to the end of the outline, found none there.
        bool upWrapClear = false, downWrapClear = false;
        // The edges in the order they are tried: step s is the edge (s + 1) / 2 after edge i for
        // odd s, as far before it for even s. The first step from `from` whose edge may cut.
        // One side's first step from `from` whose edge may cut, or n.
        auto nextCutSide = [&](size_t from, bool down) {
            if (!down) {
                const size_t upFrom = (from + 2) / 2, upTo = n / 2; // distances after i
                if (upFrom > upTo) return n;
                size_t at = RoofCutFinder::kNone;
                if (i + upFrom < n) {
                    at = finder->find(i + upFrom, n - 1, false);
                    if (at == RoofCutFinder::kNone) downWrapClear = true;
                    else if (at > i + upTo) at = RoofCutFinder::kNone; // one for the other side only
                }
                if (at == RoofCutFinder::kNone && i + upTo >= n && !upWrapClear)
                    at = finder->find(std::max(i + upFrom, n) - n, i + upTo - n, false);
                return at != RoofCutFinder::kNone ? 2 * ((at + n - i) % n) - 1 : n;
            }
            const size_t downFrom = (from + 1) / 2, downTo = (n - 1) / 2; // distances before i
            if (downFrom > downTo) return n;
            size_t at = RoofCutFinder::kNone;
            if (i >= downFrom) {
                at = finder->find(0, i - downFrom, true);
                if (at == RoofCutFinder::kNone) upWrapClear = true;
                else if (at + downTo < i) at = RoofCutFinder::kNone; // one for the other side only
            }
            if (at == RoofCutFinder::kNone && i < downTo && !downWrapClear)
                at = finder->find(n + i - downTo, i >= downFrom ? n - 1 : n + i - downFrom, true);
            return at != RoofCutFinder::kNone ? 2 * ((i + n - at) % n) : n;
        };
        // Each side's last answer for the polygon the finder holds: while that polygon stays, an
        // answer at or past `from` is still that side's first, and a side with nothing left has
        // nothing for any later step either; so a side is asked again only once it is passed.
        size_t upKnown = 0, downKnown = 0; // a step, or n for none; 0 while not asked
        auto nextCut = [&](size_t from) {
            if (upKnown == 0 || (upKnown < n && upKnown < from)) upKnown = nextCutSide(from, false);
            if (downKnown == 0 || (downKnown < n && downKnown < from)) downKnown = nextCutSide(from, true);
            return std::min(upKnown, downKnown);
        };
        // The polygon starts as the outline itself (not settled), kept as outline pieces while it
        // is large (settled), then as its corners.
        enum { kOutline, kPieces, kCorners } held = kOutline;
        if (indexed) {
            pieces->whole(lazy);
        } else {
            held = kCorners;
            poly.pts = outer;
            poly.label.clear();
            for (size_t k = 0; k < n; ++k) poly.label.push_back(static_cast<int>(k));
        }
        bool gone = false;
        // Most edges' planes lie above the whole polygon once the near ones have cut it:
        // such a clip would give a settled polygon back as it is, so it is left out.
        // 1 settled, 0 not (the outline itself counts as not), -1 clipped since last asked.
        int isSettled = 0;
        // A small settled polygon asks the finder which edges may cut it and leaves out the
        // steps between; any other is tried step by step.
        bool jump = false;
        // Neighbouring edges first: they cut the polygon down soonest.
        for (size_t step = 1; step < n && !gone; ++step) {
            if (jump && (step = nextCut(step)) >= n) break;
            const size_t dist = (step + 1) / 2, j = step % 2 == 1 ? (i + dist) % n : (i + n - dist) % n;
            if (!sloped[j]) continue;
            const Linear f{heights[i].ax - heights[j].ax, heights[i].ay - heights[j].ay, heights[i].c - heights[j].c};
            if (std::fabs(f.ax) < 1e-12 && std::fabs(f.ay) < 1e-12 && std::fabs(f.c) < 1e-12)
                continue; // one plane for two edges: this, the first edge's face, takes it
            if (held == kPieces && pieces->keepsAll(lazy, f)) continue;
            if (held == kCorners && isSettled != 0 && keepsAll(f, poly.pts)) {
                if (isSettled < 0) isSettled = settled(poly) ? 1 : 0;
                if (isSettled == 1) continue;
            }
            jump = false;
            if (held != kCorners) {
                // The line of two neighbouring edges' planes passes close to the corner they share.
                const size_t shared = step % 2 == 1 ? (i + 1) % n : i;
                if (pieces->clip(lazy, f, static_cast<int>(n + j), lazyNext, next, shared)) {
                    std::swap(lazy, lazyNext);
                    held = kPieces;
                    gone = lazy.empty();
                    if (gone || RoofOutlinePieces::size(lazy) > 32) continue;
                    pieces->materialize(lazy, poly);
                    held = kCorners;
                    isSettled = 1;
                    upKnown = downKnown = 0;
                    upWrapClear = downWrapClear = false;
                    jump = finder->setPolygon(heights[i], poly);
                    continue;
                }
                held = kCorners;
            } else {
                clipInto(
                    poly.pts, [&](size_t k) { return poly.label[k]; }, f, static_cast<int>(n + j), next);
            }
            std::swap(poly, next);
            gone = poly.pts.empty();
            isSettled = -1;
            if (!gone && poly.pts.size() <= 32) {
                isSettled = settled(poly) ? 1 : 0;
                upKnown = downKnown = 0;
                upWrapClear = downWrapClear = false;
                jump = isSettled == 1 && indexed && finder->setPolygon(heights[i], poly);
            }
        }
        if (held != kCorners) pieces->materialize(lazy, poly);
        if (gone) continue;
        emitFace(i, poly);
    }
    return faces;
}

Korv::ErrorStatus QelDbRoof::getRoofFace(int index, QelRoofFaceGeometry& face) const {
    const std::vector<QelRoofFaceGeometry>& faces = currentRoofFaces();
    if (index < 0 || index >= static_cast<int>(faces.size())) return Korv::eInvalidIndex;
    face = faces[static_cast<size_t>(index)];
    return Korv::eOk;
}

int QelDbRoof::numRoofFaces() const { return static_cast<int>(currentRoofFaces().size()); }

Korv::Int16 QelDbRoof::shapeCode() const {
    const int faces = numRoofFaces();
    if (faces == 0) return -1;
    if (faces == 1) return 4;
    for (const QelRoofEdge& e : mEdges)
        if (e.gable) return 2;
    for (const QelRoofEdge& e : mEdges)
        if (e.kind == 1) return 3;
    return 0;
}

KvGeVector3d QelDbRoof::normal() const {
    const KvGeMatrix3d m = getEcs();
    return KvGeVector3d(m(0, 2), m(1, 2), m(2, 2));
}

bool QelRoofSection::characteristicSegment(KvGePoint3d& start, KvGePoint3d& end) const {
    const size_t n = mLoop.size();
    if (n < 2) return false;
    size_t pick = 0;
    for (size_t k = 0; k < n; ++k)
        if (k < mEave.size() && mEave[k]) {
            pick = k;
            break;
        }
    start = mLoop[pick];
    end = mLoop[(pick + 1) % n];
    return true;
}
