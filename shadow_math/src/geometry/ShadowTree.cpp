// The shadow tree: spot-light cone, ground rectangle, shadow volumes, the filtering of a polygon
// down the tree and its classification against one tree plane. Tree walks keep their own stack,
// so a deep tree (long chains of side planes) cannot overflow the call stack.
#include "ShadowState.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

using namespace zeva_shadow;

namespace {

struct Crossing {
    point3d* point;
    int edge;
};

// Splits the n points of nodes at two crossings (k0 < k1) into halves A and B; the points are
// reused, the crossing points go to B and their copies to A. Either half may come back empty.
void splitAt(std::vector<PointNode*>& nodes, Crossing c0, Crossing c1, PointNode*& halfA, PointNode*& halfB) {
    const int n = static_cast<int>(nodes.size());
    std::vector<PointNode*> a, b;
    b.push_back(new PointNode{nullptr, c0.point});
    for (int i = c0.edge; i < c1.edge; ++i) b.push_back(new PointNode{nullptr, nodes[i]->point});
    b.push_back(new PointNode{nullptr, c1.point});
    for (int i = 0; i < c0.edge; ++i) a.push_back(new PointNode{nullptr, nodes[i]->point});
    a.push_back(newNode(*c0.point));
    a.push_back(newNode(*c1.point));
    for (int i = c1.edge; i < n; ++i) a.push_back(new PointNode{nullptr, nodes[i]->point});
    for (PointNode* node : nodes) delete node;
    nodes.clear();
    halfA = dropRepeatedPoints(a);
    halfB = dropRepeatedPoints(b);
}

// Looks for the crossings of the polygon's edges with plane, the closing edge first. Returns the
// number of distinct crossings (at most 3, the third only counted); inPlane tells that the search
// stopped at an edge lying in the plane.
int findCrossings(const std::vector<PointNode*>& nodes, Plane* plane, double equal, Crossing found[2], bool& inPlane) {
    const int n = static_cast<int>(nodes.size());
    int count = 0;
    inPlane = false;
    for (int k = 0; k < n && count < 3; ++k) {
        point3d* start = nodes[k == 0 ? n - 1 : k - 1]->point;
        point3d* end = nodes[k]->point;
        point3d out{};
        const int r = segmentCrossesPlaneTol(start, end, plane, &out, 1e-8);
        if (r == -1) {
            inPlane = true;
            break;
        }
        if (r != 1) continue;
        bool known = false;
        for (int i = 0; i < count && i < 2; ++i) {
            const point3d& f = *found[i].point;
            known = known || (std::fabs(out.x - f.x) < equal && std::fabs(out.y - f.y) < equal &&
                              std::fabs(out.z - f.z) < equal);
        }
        if (known) continue;
        if (count < 2) found[count] = {new point3d(out), k};
        ++count;
    }
    return count;
}

void freeCrossings(Crossing found[2], int count) {
    for (int i = 0; i < count && i < 2; ++i) delete found[i].point;
}

enum class Step { filterDown, addFace };

// The box of a fragment's points, made when a side plane first asks for it and handed on with
// the fragment while it goes down whole.
struct FragmentBox {
    bool known = false;
    int points = 0;
    double lo[3] = {0.0, 0.0, 0.0}, hi[3] = {0.0, 0.0, 0.0};
    void of(const PointNode* list) {
        known = true;
        points = 0;
        for (; list; list = list->next, ++points) {
            const double v[3] = {list->point->x, list->point->y, list->point->z};
            for (int k = 0; k < 3; ++k) {
                if (points == 0 || v[k] < lo[k]) lo[k] = v[k];
                if (points == 0 || v[k] > hi[k]) hi[k] = v[k];
            }
        }
    }
};

// Whether every point in the box lies so clearly on one side of the plane that no edge between
// two of them meets it as findCrossings asks (posSegPlaneTol with 1e-8): every computed value h
// is at least 1e-8 from zero with one sign, and h1·h2 / (h1 − h2)², the s·(s − 1) that test
// compares with 1e-12, stays above 1e-10. A value over the box lies between those of the
// corners its coefficients pick; `slack` covers the rounding of both evaluations.
bool clearOfPlane(const Plane& p, const FragmentBox& b) {
    const double c[3] = {p.a, p.b, p.c};
    double low = p.d, high = p.d, size = std::fabs(p.d);
    for (int k = 0; k < 3; ++k) {
        low += c[k] * (c[k] >= 0.0 ? b.lo[k] : b.hi[k]);
        high += c[k] * (c[k] >= 0.0 ? b.hi[k] : b.lo[k]);
        size += std::fabs(c[k]) * std::max(std::fabs(b.lo[k]), std::fabs(b.hi[k]));
    }
    const double slack = 1e-14 * size;
    double nearest = 0.0, farthest = 0.0;
    if (low - slack > 1e-8) {
        nearest = low - slack;
        farthest = high + slack;
    } else if (high + slack < -1e-8) {
        nearest = -(high + slack);
        farthest = -(low - slack);
    } else {
        return false;
    }
    const double spread = farthest - nearest;
    return std::isfinite(spread) && nearest * nearest > 1e-10 * spread * spread;
}

// A side plane's node and its plane: the node first, so that a pointer to it is one to the block.
struct SideNode {
    TreeNode node;
    Plane plane;
};

struct Work {
    Step step;
    TreeNode** slot;
    PointNode* list;
    Plane* receiver;
    point3d ref;
    FragmentBox box;
    uint64_t fragment; // the fragment's number (g.fragments); a split's halves get new ones
    TreeNode* from;    // the side node whose outside `slot` is, or null
};

// What classifyPolygon found for a fragment at a side plane where it went whole: in the plane
// (inside), or to the side of its reference point. The side planes of a row of equal polygons
// are often the same plane to the bit (a column of facade panels shares its vertical edges'
// planes), and a fragment walking down such a row meets them again and again; the same points
// against the same plane find the same crossings, so the answer is looked up instead.
struct Classified {
    uint64_t fragment = 0;
    uint64_t bits[4] = {0, 0, 0, 0};
    bool inPlane = false;
};
Classified classified[64];

void planeBits(const Plane& p, uint64_t bits[4]) {
    std::memcpy(&bits[0], &p.a, 8);
    std::memcpy(&bits[1], &p.b, 8);
    std::memcpy(&bits[2], &p.c, 8);
    std::memcpy(&bits[3], &p.d, 8);
}

Classified& classifiedSlot(const uint64_t bits[4]) {
    uint64_t h = bits[0] * 0x9E3779B97F4A7C15ull;
    h ^= bits[1] + 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= bits[2] + 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    h ^= bits[3] + 0x27D4EB2F165667C5ull + (h << 6) + (h >> 2);
    return classified[(h ^ (h >> 29)) & 63];
}

} // namespace

namespace zeva_shadow {

// A shadow volume's block: this head, the side planes' nodes in the order a walk meets them
// (edges p1 → pn, p2 → p1, …, pn → pn−1; the first is the volume's root), the polygon node.
struct VolumeHead {
    VolumeChain* chain; // the run this volume continues, or null
    uint32_t index;     // its place in the run
    uint32_t sides;
    point3d ref; // the volume's reference point, which its nodes point to
};

// What the planes at one place of the sides (the first side, the second, …) of a run of
// volumes share: the normal to the bit, the offsets' range (all equal to the bit when `same`),
// the side of the plane every volume's reference point lies on (0 for none or mixed) and the
// largest distance of such a point in plane units.
struct SideRun {
    uint64_t normal[3];
    double dLow, dHigh;
    double refMost;
    int8_t refSide;
    bool same;
};

} // namespace zeva_shadow

namespace {

SideNode* sidesOf(VolumeHead* head) { return reinterpret_cast<SideNode*>(head + 1); }

// The head of the block a node of a volume belongs to; null for the spot light's cone.
VolumeHead* headOf(const TreeNode* node) {
    if (!node->ref || node->ref == &g.target) return nullptr;
    return reinterpret_cast<VolumeHead*>(reinterpret_cast<char*>(node->ref) - offsetof(VolumeHead, ref));
}

SideRun runOf(const Plane& p, const point3d& ref) {
    SideRun r{};
    std::memcpy(&r.normal[0], &p.a, 8);
    std::memcpy(&r.normal[1], &p.b, 8);
    std::memcpy(&r.normal[2], &p.c, 8);
    r.dLow = r.dHigh = p.d;
    r.same = true;
    const double h = planeValue(p, ref);
    r.refMost = std::fabs(h);
    r.refSide = !std::isfinite(h) || std::fabs(h) < 1e-100 ? 0 : h > 0.0 ? 1 : -1;
    return r;
}

SideRun merged(const SideRun& a, const SideRun& b) {
    SideRun r = a;
    if (a.refSide == 0 || a.refSide != b.refSide || a.normal[0] != b.normal[0] || a.normal[1] != b.normal[1] ||
        a.normal[2] != b.normal[2]) {
        r.refSide = 0;
        return r;
    }
    uint64_t da, db;
    std::memcpy(&da, &a.dLow, 8);
    std::memcpy(&db, &b.dLow, 8);
    r.same = a.same && b.same && da == db;
    r.dLow = std::min(a.dLow, b.dLow);
    r.dHigh = std::max(a.dHigh, b.dHigh);
    r.refMost = std::max(a.refMost, b.refMost);
    return r;
}

} // namespace

// Volumes one behind the other through the same side: each lies in the place outside side
// `side` of the one before (the first of all, `head`, belongs to no run of its own). Kept under
// a distant light only: under a point or spot light every side plane passes through the light,
// so no two volumes' planes are one plane or share a normal. A fragment
// that leaves each of a stretch of them through that side passes the stretch whole and goes
// on where its last one leads; the summaries of aligned stretches of 2, 4, 8, … volumes tell
// that without visiting their nodes.
namespace zeva_shadow {

// Groups of `width` values in blocks of 4, 8, 16, … groups that never move: a long run of
// volumes grows without copying its summaries, which would read and write every one again and
// push the tree's nodes out of the cache.
template <typename T>
class Segments {
public:
    explicit Segments(uint32_t width) : width(width) {}
    size_t size() const { return count; }
    T* operator[](size_t j) const {
        const size_t q = j + kFirst;
        const int b = 63 - __builtin_clzll(q) - kFirstBits;
        return &blocks[static_cast<size_t>(b)][(q - (kFirst << b)) * width];
    }
    T* add() {
        const size_t q = count + kFirst;
        if ((q & (q - 1)) == 0) blocks.emplace_back(new T[q * width]);
        return (*this)[count++];
    }

private:
    static constexpr int kFirstBits = 2;
    static constexpr size_t kFirst = size_t(1) << kFirstBits;
    uint32_t width;
    size_t count = 0;
    std::vector<std::unique_ptr<T[]>> blocks;
};

} // namespace zeva_shadow

struct zeva_shadow::VolumeChain {
    explicit VolumeChain(uint32_t side) : side(side), first(side + 1) {}

    uint32_t side;
    std::vector<VolumeHead*> volumes;
    // first[j − 1]: the sides 0 … side of the volumes 0 … j − 1, the run's first j. A fragment
    // comes into a run mostly at its first volume (it can only come to a later one through the
    // volume before it), so one of these tells whether it passes j volumes at once. Made when
    // a fragment first comes into a run of three or more (most runs stay shorter).
    Segments<SideRun> first;
    bool prefixed = false;
    // How many volumes from the first the fragment that came in there last passed: the next
    // one mostly passes one more (the next panel of a row passes the panel before it, the next
    // row behind a column the row added since) or as many.
    size_t lastPassed = 0;
    // level[k][i]: the sides 0 … side of the volumes i·2^k … (i + 1)·2^k − 1, k ≥ 1, for a
    // fragment that comes into the run further on; made when the first such one comes.
    std::vector<std::vector<SideRun>> level;
    bool leveled = false;

    VolumeHead* volume(size_t i) const { return volumes[i]; }
    const SideRun* stretch(int k, size_t i) const { return &level[static_cast<size_t>(k)][i * (side + 1)]; }
    const SideRun* firstOf(size_t j) const { return first[j - 1]; }

    void append(VolumeHead* v) {
        v->chain = this;
        v->index = static_cast<uint32_t>(volumes.size());
        volumes.push_back(v);
        const size_t n = volumes.size();
        if (prefixed) addFirst(n);
        if (leveled) addLevels(n);
    }

    void makeFirst() {
        if (prefixed) return;
        prefixed = true;
        for (size_t n = 1; n <= volumes.size(); ++n) addFirst(n);
    }

    void makeLevels() {
        if (leveled) return;
        leveled = true;
        for (size_t n = 2; n <= volumes.size(); n += 2) addLevels(n);
    }

private:
    // The summary of the first n volumes.
    void addFirst(size_t n) {
        VolumeHead* v = volume(n - 1);
        SideRun* runs = first.add();
        for (uint32_t p = 0; p <= side; ++p) {
            const SideRun own = runOf(sidesOf(v)[p].plane, v->ref);
            runs[p] = n == 1 ? own : merged(firstOf(n - 1)[p], own);
        }
    }

    // The stretches that end with the n-th volume.
    void addLevels(size_t n) {
        for (int k = 1; (n & ((size_t(1) << k) - 1)) == 0; ++k) {
            if (level.size() <= static_cast<size_t>(k)) level.resize(static_cast<size_t>(k) + 1);
            const size_t i = (n >> k) - 1;
            for (uint32_t p = 0; p <= side; ++p) {
                SideRun a, b;
                if (k == 1) {
                    a = runOf(sidesOf(volume(2 * i))[p].plane, volume(2 * i)->ref);
                    b = runOf(sidesOf(volume(2 * i + 1))[p].plane, volume(2 * i + 1)->ref);
                } else {
                    a = stretch(k - 1, 2 * i)[p];
                    b = stretch(k - 1, 2 * i + 1)[p];
                }
                level[static_cast<size_t>(k)].push_back(merged(a, b));
            }
        }
    }
};

void zeva_shadow::freeChains() {
    for (VolumeChain* c : g.chains) delete c;
    g.chains.clear();
}

namespace {

// A fragment on its way down and what it was found to do at the side planes it met.
struct Fragment {
    PointNode* list;
    FragmentBox* box;
    uint64_t number;
    const point3d* ref;
};

// What the walk does with the fragment at a side plane `plane`: 0 it would be split (or
// dropped), 1 it goes whole inside (it lies in the plane), 2 it goes whole by the side of its
// reference point. The same steps as the walk takes at the node, without splitting.
int wholeAt(const Plane& plane, Fragment& f) {
    if (!f.box->known) f.box->of(f.list);
    if (f.box->points < 3 || !g.currentPlane) return 0;
    uint64_t bits[4];
    planeBits(plane, bits);
    Classified& slot = classifiedSlot(bits);
    if (slot.fragment == f.number && slot.bits[0] == bits[0] && slot.bits[1] == bits[1] && slot.bits[2] == bits[2] &&
        slot.bits[3] == bits[3])
        return slot.inPlane ? 1 : 2;
    const int c = coplanarPlanes(&plane, g.currentPlane, 1e-6);
    int result = 2;
    if (c == -1) {
        result = 1;
    } else if (c == 1 && !clearOfPlane(plane, *f.box)) {
        static std::vector<PointNode*> nodes;
        nodes.clear();
        for (PointNode* n = f.list; n; n = n->next) nodes.push_back(n);
        Crossing found[2] = {{nullptr, 0}, {nullptr, 0}};
        bool inPlane = false;
        const int count = findCrossings(nodes, const_cast<Plane*>(&plane), 1e-5, found, inPlane);
        freeCrossings(found, count);
        if (count == 2 && !inPlane) return 0;
    }
    slot.fragment = f.number;
    for (int k = 0; k < 4; ++k) slot.bits[k] = bits[k];
    slot.inPlane = result == 1;
    return result;
}

// Whether the walk takes the fragment whole through the sides 0 … last of every volume of a
// stretch, inside the sides before `last` and outside `last`, as `runs` sums them up.
//  - Where the planes are one plane to the bit, the fragment meets the same plane at each, and
//    goes whole inside or by its reference point at every one if it does so at one; its
//    reference point then lies on the side of the volumes' reference points, or on the other,
//    far enough from the plane that the segment test between them cannot round the other way.
//  - Where they share the normal, their offsets differ: the fragment's box with its reference
//    point lies on one side of all of them, so far (beyond the rounding of the plane values)
//    that no edge meets any as the crossing search asks (no value below 1e-8, s·(s − 1) of
//    every edge above 1e-12), and its plane is not parallel to theirs.
bool passes(const SideRun* runs, uint32_t last, Fragment& f) {
    ++g.walk.summaries;
    if (!f.box->known) f.box->of(f.list);
    if (f.box->points < 3 || !g.currentPlane) return false;
    for (uint32_t p = 0; p <= last; ++p) {
        const SideRun& r = runs[p];
        if (r.refSide == 0) return false;
        const bool wantIn = p < last;
        Plane plane{};
        std::memcpy(&plane.a, &r.normal[0], 8);
        std::memcpy(&plane.b, &r.normal[1], 8);
        std::memcpy(&plane.c, &r.normal[2], 8);
        bool in = false;
        if (r.same) {
            plane.d = r.dLow;
            const int whole = wholeAt(plane, f);
            if (whole == 0) return false;
            if (whole == 1) {
                in = true;
            } else {
                const double h = planeValue(plane, *f.ref);
                if (!(std::fabs(h) >= 1e-9 && std::fabs(h) >= 1e-14 * r.refMost)) return false;
                in = (h > 0.0) == (r.refSide > 0);
            }
        } else {
            plane.d = 0.0;
            if (coplanarPlanes(&plane, g.currentPlane, 1e-6) != 1) return false;
            const double c[3] = {plane.a, plane.b, plane.c};
            const point3d& q = *f.ref;
            const double at[3] = {q.x, q.y, q.z};
            double low = 0.0, high = 0.0, size = std::max(std::fabs(r.dLow), std::fabs(r.dHigh));
            for (int k = 0; k < 3; ++k) {
                const double lo = std::min(f.box->lo[k], at[k]), hi = std::max(f.box->hi[k], at[k]);
                low += c[k] * (c[k] >= 0.0 ? lo : hi);
                high += c[k] * (c[k] >= 0.0 ? hi : lo);
                size += std::fabs(c[k]) * std::max(std::fabs(lo), std::fabs(hi));
            }
            const double margin = 1e-14 * size;
            const double lowest = low + r.dLow - margin, highest = high + r.dHigh + margin;
            double nearest = 0.0;
            if (lowest > 0.0) {
                nearest = lowest;
                in = r.refSide > 0;
            } else if (highest < 0.0) {
                nearest = -highest;
                in = r.refSide < 0;
            } else {
                return false;
            }
            const double spread = high - low + 2.0 * margin;
            if (!(std::isfinite(spread) && nearest >= 2e-8 && nearest >= 1e-11 * spread &&
                  nearest >= 1e-13 * r.refMost))
                return false;
        }
        if (in != wantIn) return false;
    }
    return true;
}

// Passes the fragment, which has just come to the volume `at` through the side its run goes
// through, along that run as far as the summaries let it, in aligned stretches of two or more
// (a stretch is passed only if every volume in it is). From a volume the stretches are tried
// from two up; where one fails, the failing volume lies in its second half, which is searched
// by halves (about 2·log2(n) summary tests along a run of n volumes, and one where none
// passes). A volume where no stretch begins is left to the walk, which comes back here at the
// next. Returns the side node of the last volume passed (through whose outside the walk goes
// on), or null.
TreeNode* passAlong(TreeNode* at, Fragment& f) {
    VolumeHead* head = headOf(at);
    if (!head || !head->chain) return nullptr;
    VolumeChain& c = *head->chain;
    const size_t n = c.volumes.size();
    size_t i = head->index;
    // A summary test costs about what the walk through one volume costs: a run of one or two
    // is left to the walk, and no test is made only to pass one volume more.
    if (n < 3) return nullptr;
    if (i == 0) {
        // Come in at the run's first volume: as many j of its first volumes as one summary
        // tells it passes, j searched from one more than the fragment before passed (the next
        // panel of a row passes one more, the next row behind a column the row added since)
        // by steps doubling away from it and halving back to within one volume of the largest:
        // one summary test where the fragments pass about as far as the one before, about
        // 2·log2 of the difference otherwise. Where the one before passed fewer than three,
        // the first two are tried; a fragment that cannot pass them takes the first volume by
        // the walk.
        c.makeFirst();
        const auto passedFirst = [&](size_t j) { return passes(c.firstOf(j), c.side, f); };
        size_t low = 0, high = n + 1; // low volumes are passed, high are not (n + 1: not known)
        const bool near = c.lastPassed < 3;
        const size_t start = near ? 2 : std::min(c.lastPassed + 1, n);
        if (passedFirst(start)) {
            low = start;
            for (size_t step = 2; n - low >= 2; step <<= 1) {
                const size_t j = std::min(low + step, n);
                if (!passedFirst(j)) {
                    high = j;
                    break;
                }
                low = j;
            }
        } else if (!near) {
            high = start;
            for (size_t step = 2; high > 2; step <<= 1) {
                const size_t j = high > step ? high - step : 0;
                if (j == 0) break;
                if (passedFirst(j)) {
                    low = j;
                    break;
                }
                high = j;
            }
        }
        while (high <= n && high - low > 2) {
            const size_t j = low + (high - low) / 2;
            (passedFirst(j) ? low : high) = j;
        }
        c.lastPassed = low;
        if (low == 0) return nullptr;
        g.passedVolumes += static_cast<long long>(low);
        g.passedFromFirst += static_cast<long long>(low);
        return &sidesOf(c.volume(low - 1))[c.side].node;
    }
    // No stretch of two begins here (nor a larger one): left to the walk without making the
    // run's aligned stretches for it.
    if ((i & 1) != 0 || i + 2 > n) return nullptr;
    c.makeLevels();
    const auto passed = [&](size_t size) {
        int k = 0;
        while ((size_t(1) << k) < size) ++k;
        return passes(c.stretch(k, i >> k), c.side, f);
    };
    for (;;) {
        size_t done = 0;
        bool failed = false;
        for (size_t size = 2; (i & (size - 1)) == 0 && i + size <= n; size <<= 1) {
            if (!passed(size)) {
                failed = true;
                break;
            }
            done = size;
        }
        if (done == 0) break;
        i += done;
        if (failed) {
            for (size_t size = done >> 1; size >= 2; size >>= 1)
                if (i + size <= n && passed(size)) i += size;
            break;
        }
    }
    if (i == head->index) return nullptr;
    g.passedVolumes += static_cast<long long>(i - head->index);
    return &sidesOf(c.volume(i - 1))[c.side].node;
}

// A new volume made in the place outside side node `from`: it continues the run `from`'s
// volume ends through that side, or begins one behind it.
void linkVolume(TreeNode* from, TreeNode* made) {
    VolumeHead* before = headOf(from);
    VolumeHead* added = made ? headOf(made) : nullptr;
    if (!before || !added || made->isPolygon) return;
    const auto side = static_cast<uint32_t>(reinterpret_cast<SideNode*>(from) - sidesOf(before));
    if (side >= before->sides || side >= 8 || added->sides <= side) return;
    VolumeChain* chain = before->chain;
    if (!chain || chain->side != side || chain->volume(chain->volumes.size() - 1) != before) {
        chain = new VolumeChain(side);
        g.chains.push_back(chain);
    }
    chain->append(added);
}

} // namespace

TreeNode* zeva_shadow::newSideNode(TreeNode* right, Plane* plane, point3d* ref) {
    auto* block = new (g.nodes.take(sizeof(SideNode))) SideNode{TreeNode{nullptr, right, nullptr, 0, ref}, *plane};
    delete plane;
    block->node.plane = &block->plane;
    return &block->node;
}

void zeva_shadow::freeTree(TreeNode* node) { delTree(node); }

extern "C" {

void createLightCone(const double* ring, int n) {
    if (!ring || n < 1 || !g.currentRef) return;
    TreeNode* chain = nullptr;
    for (int i = 1; i <= n; ++i) {
        point3d a{ring[3 * (i - 1)], ring[3 * (i - 1) + 1], ring[3 * (i - 1) + 2]};
        point3d b{ring[3 * i], ring[3 * i + 1], ring[3 * i + 2]};
        chain = newSideNode(chain, makePlaneMy(&a, &b), &g.target);
    }
    freeTree(g.tree);
    g.tree = chain;
}

void createXOYplane(double groundElevation, double halfSize) {
    if (g.lightKind == 2 || !g.groundFlag || !g.groundGroup) return;
    const double s = g.scale, h = halfSize, z = groundElevation / s;
    const point3d corners[4] = {{-s * h, s * h, z}, {s * h, s * h, z}, {s * h, -s * h, z}, {-s * h, -s * h, z}};
    PointNode* list = nullptr;
    for (int i = 3; i >= 0; --i) {
        PointNode* node = newNode(corners[i]);
        node->next = list;
        list = node;
    }
    g.currentPlane = g.groundGroup->plane;
    *g.currentRef = {0.0, 0.0, z};
    g.tree = addPolygonToTree(g.tree, &list, nullptr);
    freeList(list);
}

int createTree() {
    Polygon* p = g.cursor;
    if (!p || !g.filtered) return 0;
    g.currentPlane = p->plane;
    *g.currentRef = average(p->first);
    // The container of filter may stand on these points, which the insertion consumes.
    g.containerCount = 0;
    PointNode* list = p->first;
    p->first = nullptr;
    g.tree = addPolygonToTree(g.tree, &list, nullptr);
    freeList(list);
    g.cursor = p->next;
    return g.cursor ? 1 : 0;
}

TreeNode* addPolygonToTree(TreeNode* node, PointNode** list, Plane* receiver) {
    if (!list) return node;
    if (!g.currentRef) { // no computation open
        freeList(*list);
        *list = nullptr;
        return node;
    }
    TreeNode* root = node;
    std::vector<Work> stack;
    stack.push_back({Step::filterDown, &root, *list, receiver, *g.currentRef, FragmentBox(), ++g.fragments, nullptr});
    *list = nullptr;
    // The work a step hands on, in the order it would be pushed; the last of it is done next
    // in place rather than pushed and popped at once (a fragment going down whole hands on one).
    Work next[2];
    int handed = 0;
    auto hand = [&](const Work& work) { next[handed++] = work; };
    Work w{};
    while (!stack.empty()) {
        w = stack.back();
        stack.pop_back();
        for (;;) {
            if (w.step == Step::addFace) {
                addFaceToTree(w.list, g.currentPlane);
                break;
            }
            *g.currentRef = w.ref;
            TreeNode* at = *w.slot;
            // Come out of a side into a run of volumes behind it: passed along the run as far as
            // its summaries let the fragment go whole, the walk goes on after the last passed.
            if (at && w.from && g.lightKind == 0 && g.chainsKept && !g.classifyEveryPoint) {
                Fragment f{w.list, &w.box, w.fragment, &w.ref};
                if (TreeNode* last = passAlong(at, f)) {
                    w.slot = &last->left;
                    w.from = last;
                    at = *w.slot;
                }
            }
            if (!at) {
                // A lit place: the fragment shades its receiver and adds its own shadow volume.
                if (w.receiver) castShadow(w.list, w.receiver);
                *w.slot = shadowTree(w.list);
                if (w.from && g.lightKind == 0 && g.chainsKept) linkVolume(w.from, *w.slot);
                freeList(w.list);
                break;
            }
            // The walk down a deep tree waits mostly on memory: the blocks of the nodes the
            // fragment may go to next are asked for while this one is worked out.
            for (const TreeNode* child : {at->left, at->right})
                if (child) {
                    __builtin_prefetch(child);
                    __builtin_prefetch(reinterpret_cast<const char*>(child) + sizeof(TreeNode));
                }
            ++g.walk.nodes;
            g.nodeRef = at->ref;
            g.nodeKind = at->isPolygon;
            PointNode* whole = w.list;
            PointNode* outside = nullptr;
            PointNode* inside = nullptr;
            // At a side plane a fragment whose box lies clearly on one side, or whose plane is
            // parallel to it, goes whole by the side of its reference point, as classifyPolygon
            // finds it without a crossing; the box saves walking its points at every plane it
            // passes.
            bool decided = false;
            if (!at->isPolygon && g.currentPlane && w.list && !g.classifyEveryPoint) {
                if (!w.box.known) w.box.of(w.list);
                const int c = w.box.points >= 3 ? coplanarPlanes(at->plane, g.currentPlane, 1e-6) : 1;
                if (w.box.points >= 3 && (c == 0 || (c == 1 && clearOfPlane(*at->plane, w.box)))) {
                    const bool in = segmentCrossesPlane(g.nodeRef, g.currentRef, at->plane) != 1;
                    (in ? inside : outside) = whole;
                    decided = true;
                }
            }
            // Met at a side plane before and gone whole there: the same answer without the points.
            const bool remember = !decided && !at->isPolygon && g.currentPlane && !g.classifyEveryPoint;
            uint64_t bits[4];
            Classified* slot = nullptr;
            if (remember) {
                planeBits(*at->plane, bits);
                slot = &classifiedSlot(bits);
                if (slot->fragment == w.fragment && slot->bits[0] == bits[0] && slot->bits[1] == bits[1] &&
                    slot->bits[2] == bits[2] && slot->bits[3] == bits[3]) {
                    const bool in = slot->inPlane || segmentCrossesPlane(g.nodeRef, g.currentRef, at->plane) != 1;
                    (in ? inside : outside) = whole;
                    decided = true;
                }
            }
            if (decided) ++g.walk.byBox;
            if (!decided) {
                ++g.walk.byPoints;
                classifyPolygon(at->plane, &whole, &outside, &inside);
                if (remember && whole && (whole == outside || whole == inside)) {
                    slot->fragment = w.fragment;
                    for (int k = 0; k < 4; ++k) slot->bits[k] = bits[k];
                    slot->inPlane = coplanarPlanes(at->plane, g.currentPlane, 1e-6) == -1;
                }
            }
            if (whole && whole != outside && whole != inside) {
                freeList(whole);
                break;
            }
            const bool cone = g.lightKind == 2 && at->ref == &g.target;
            if (whole) {
                // Gone whole to one side: it goes on in place with its box, reference and number,
                // to the place the split's halves below would go to on that side.
                w.from = nullptr;
                if (whole == inside) {
                    if (at->isPolygon) w.step = Step::addFace;
                    else w.slot = &at->right;
                } else if (at->isPolygon) {
                    w.slot = &at->left;
                    w.receiver = at->plane;
                } else if (cone) {
                    w.step = Step::addFace;
                } else {
                    w.slot = &at->left;
                    w.from = at;
                }
                continue;
            }
            // The halves of a split make their own boxes and get numbers of their own.
            ++g.walk.splits;
            const uint64_t outFragment = ++g.fragments;
            const uint64_t inFragment = ++g.fragments;
            const FragmentBox box;
            const point3d outRef = outside ? average(outside) : w.ref;
            const point3d inRef = inside ? average(inside) : w.ref;
            handed = 0;
            if (at->isPolygon) {
                // Behind the occluder: a shadow face of its own plane; in front: filtered on with the
                // occluder as receiver. Handed on in reverse, so the front part is finished first.
                if (inside) hand({Step::addFace, nullptr, inside, nullptr, inRef, box, inFragment, nullptr});
                if (outside) hand({Step::filterDown, &at->left, outside, at->plane, outRef, box, outFragment, nullptr});
            } else {
                if (inside) hand({Step::filterDown, &at->right, inside, w.receiver, inRef, box, inFragment, nullptr});
                if (outside) {
                    if (cone) // outside the cone
                        hand({Step::addFace, nullptr, outside, nullptr, outRef, box, outFragment, nullptr});
                    else hand({Step::filterDown, &at->left, outside, w.receiver, outRef, box, outFragment, at});
                }
            }
            if (handed == 0) break;
            if (handed == 2) stack.push_back(next[0]);
            w = next[handed - 1];
        }
    }
    return root;
}

void classifyPolygon(Plane* plane, PointNode** list, PointNode** outside, PointNode** inside) {
    *outside = nullptr;
    *inside = nullptr;
    if (!list || !*list || listLength(*list) < 3 || !g.currentPlane) return;
    const bool polygonNode = g.nodeKind != 0;
    const int c = coplanarPlanes(plane, g.currentPlane, polygonNode ? 1e-5 : 1e-6);
    if (polygonNode && c != -1 && g.lightKind == 0) orthoProjectionCen();
    if (c == -1) {
        *inside = *list;
        return;
    }
    // The side of the whole list: at a side plane by the segment from the volume's reference
    // point, at a polygon node by the segment toward the light point.
    auto wholeSide = [&]() {
        const bool in = polygonNode ? segmentCrossesPlane(g.currentRef, &g.lightPoint, plane) == 1
                                    : segmentCrossesPlane(g.nodeRef, g.currentRef, plane) != 1;
        (in ? *inside : *outside) = *list;
    };
    if (c == 0) {
        wholeSide();
        return;
    }
    // One list of the points serves every classification (the tree asks for many), so that
    // each does not allocate its own.
    static std::vector<PointNode*> nodes;
    nodes.clear();
    for (PointNode* n = *list; n; n = n->next) nodes.push_back(n);
    Crossing found[2] = {{nullptr, 0}, {nullptr, 0}};
    bool inPlane = false;
    const int count = findCrossings(nodes, plane, polygonNode ? 1e-6 : 1e-5, found, inPlane);
    // A polygon that crosses more than twice (non-convex) is not split and goes whole by its
    // reference point, at a side plane as at a polygon node.
    const bool doSplit = count == 2 && (polygonNode || !inPlane);
    if (!doSplit) {
        freeCrossings(found, count);
        wholeSide();
        return;
    }
    PointNode* halfA = nullptr;
    PointNode* halfB = nullptr;
    splitAt(nodes, found[0], found[1], halfA, halfB);
    *list = nullptr;
    PointNode* decide = halfB ? halfB : halfA;
    PointNode* other = halfB ? halfA : nullptr;
    if (!decide) return;
    point3d mid = average(decide);
    bool decideInside = polygonNode ? segmentCrossesPlane(&mid, &g.lightPoint, plane) == 1
                                    : segmentCrossesPlane(&mid, g.nodeRef, plane) != 1;
    *inside = decideInside ? decide : other;
    *outside = decideInside ? other : decide;
}

TreeNode* shadowTree(PointNode* list) {
    if (!g.currentRef) return nullptr;
    static std::vector<point3d*> p;
    p.clear();
    for (PointNode* n = list; n; n = n->next) p.push_back(n->point);
    const size_t n = p.size();
    const size_t sides = n >= 2 ? n : 0;
    // One block (VolumeHead): the head with the reference point, the side planes' nodes in the
    // order a walk meets them, then the polygon node.
    auto* block =
        static_cast<std::byte*>(g.nodes.take(sizeof(VolumeHead) + sides * sizeof(SideNode) + sizeof(TreeNode)));
    auto* head = new (block) VolumeHead{nullptr, 0, static_cast<uint32_t>(sides), *g.currentRef};
    SideNode* side = sidesOf(head);
    auto* polygonNode = reinterpret_cast<TreeNode*>(side + sides);
    point3d* ref = &head->ref;
    new (polygonNode) TreeNode{nullptr, nullptr, g.currentPlane, 1, ref};
    for (size_t j = 0; j < sides; ++j) {
        TreeNode* right = j + 1 < sides ? &side[j + 1].node : polygonNode;
        new (&side[j])
            SideNode{TreeNode{nullptr, right, nullptr, 0, ref}, sidePlane(*p[j], *p[j == 0 ? n - 1 : j - 1])};
        side[j].node.plane = &side[j].plane;
    }
    return sides ? &side[0].node : polygonNode;
}

void delTree(TreeNode* node) {
    if (!node) return;
    // The nodes live in the computation's blocks (NodeBlocks), which delVals gives back. The
    // runs of volumes no longer match the tree; the walk goes node by node from now on.
    node->left = node->right = nullptr;
    node->ref = nullptr;
    g.chainsKept = false;
}

} // extern "C"
