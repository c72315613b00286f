/// \file Set operations on rings with arcs: Clipper on integer coordinates, then the
/// arcs and the exact meeting points are recovered from the source curves.
///
/// (1) One integer unit is t/8 (larger when the coordinates would overflow). (2) Arcs
/// become chords with an error of at most t/4 (at most 8192 chords per turn); every
/// integer vertex remembers the source curves it lies on: the vertices are noted in
/// order as the rings are made and filed with their sources after (3) Clipper with the
/// chosen fill rule, except an arc's chord vertices where no other segment comes near:
/// the library keeps the operands' vertices, so the result's vertices find those along
/// their contour, each beside the last. (4) Each output edge is given
/// the source curve both its ends lie on; runs of edges on one carrier become one segment, arcs with the
/// source's centre and radius; where runs meet, the vertex is the exact original vertex or the exact meeting
/// point of the two source curves. (5) Short segments are dropped, rings without area too.

#include "ProfileBoolean.h"

#include "OwnedList.h"

#include <polyclipping/clipper.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace qelprofile {
namespace {
using ClipperLib::cInt;
static_assert(sizeof(ClipperLib::IntPoint) == 2 * sizeof(ClipperLib::cInt) &&
                  offsetof(ClipperLib::IntPoint, Y) == sizeof(ClipperLib::cInt),
              "a point is its two coordinates, x first");
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;
using KvGe::kTwoPi;

struct Source {
    bool arc = false;
    KvGePoint2d a, b; // end points (exact)
    KvGePoint2d c;    // arc centre
    double r = 0;
    bool cw = false;
    double sa = 0, sweep = 0;            // arc: start angle (ccw from +X) and signed sweep
    double thr = 0;                      // how far a vertex may lie from the curve and still be on it
    int chords = 0;                      // arc: how many chords arcChords gives it on its own circle
    KvGePoint2d lo, hi;                  // extents grown by thr
    const QelGeSegment2d* seg = nullptr; // the operand's segment (alive during the operation)
};

// Kept small (40 bytes): the chord walk of fileSources reaches the records of a large
// result in no order, so their size is much of what it waits for.
struct VertexInfo {
    int exact = -1; // the exact point (Engine::exact_), -1 for a rounded one
    int src[4] = {-1, -1, -1, -1};
    int nsrc = 0;
    cInt x = 0, y = 0; // the integer point the record is kept for
    void add(int s) {
        for (int i = 0; i < nsrc; ++i)
            if (src[i] == s) return;
        if (nsrc < 4) src[nsrc++] = s;
    }
};

// Open-addressing table from integer points to their vertex records. A slot holds only
// the high half of the point's hash and the record's index, so the slots of a large
// result stay small enough to probe and to clear cheaply; the point itself is compared
// in the record only when the hash halves agree. Slots start as zero bytes (a slot names
// its record by index + 1): a large table comes from the system already cleared, and its
// pages are first touched where the points land, not by a fill.
//
// reserve(n) comes first: the lookups and the n additions after it take its slots as given
// (every point filed passes through them, so they ask nothing else).
class VertexTable {
public:
    void reserve(size_t n) {
        size_t cap = 64;
        while (cap < 2 * n) cap <<= 1;
        rehash(cap);
        infos_.reserve(n);
    }
    // Empty again; its memory is kept for the next operation.
    // The memory it holds, in bytes.
    size_t bytes() const { return slots_.capacity() * sizeof(Slot) + infos_.capacity() * sizeof(VertexInfo); }
    void clear() {
        slots_.clear();
        infos_.clear();
    }
    // Makes the point's (empty) record when it has none; the index of its record. At most n
    // points after reserve(n).
    int add(cInt x, cInt y) {
        const uint64_t h = mix(x, y);
        size_t i = slotOf(x, y, h);
        if (slots_[i].info == 0) {
            slots_[i].tag = static_cast<uint32_t>(h >> 32);
            slots_[i].info = static_cast<uint32_t>(infos_.size()) + 1;
            infos_.emplace_back();
            infos_.back().x = x;
            infos_.back().y = y;
        }
        return static_cast<int>(slots_[i].info) - 1;
    }
    // The record of that index.
    VertexInfo& record(int k) { return infos_[static_cast<size_t>(k)]; }
    const VertexInfo& record(int k) const { return infos_[static_cast<size_t>(k)]; }
    // How many records there are.
    size_t size() const { return infos_.size(); }
    // The index of the point's record, -1 when it has none.
    int indexOf(cInt x, cInt y) const { return static_cast<int>(slots_[slotOf(x, y, mix(x, y))].info) - 1; }

private:
    // An array of n zero-initialised elements of a type all of whose bytes may be zero, from
    // calloc: memory the system hands out fresh is not written again. Made smaller, it keeps its
    // memory and clears only what it now holds.
    template <class T>
    class Zeroed {
    public:
        Zeroed() = default;
        Zeroed(Zeroed&& o) noexcept
            : p_(std::exchange(o.p_, nullptr)), n_(std::exchange(o.n_, 0)), cap_(std::exchange(o.cap_, 0)) {}
        Zeroed& operator=(Zeroed&& o) noexcept {
            std::swap(p_, o.p_);
            std::swap(n_, o.n_);
            std::swap(cap_, o.cap_);
            return *this;
        }
        Zeroed(const Zeroed&) = delete;
        Zeroed& operator=(const Zeroed&) = delete;
        ~Zeroed() { std::free(p_); }
        // n elements, all zero.
        void reset(size_t n) {
            if (n <= cap_) {
                if (n > 0) std::memset(static_cast<void*>(p_), 0, n * sizeof(T));
            } else {
                T* p = static_cast<T*>(std::calloc(n, sizeof(T)));
                if (!p) throw std::bad_alloc();
                std::free(p_);
                p_ = p;
                cap_ = n;
            }
            n_ = n;
        }
        void clear() { n_ = 0; }
        T& operator[](size_t i) { return p_[i]; }
        const T& operator[](size_t i) const { return p_[i]; }
        size_t size() const { return n_; }
        size_t capacity() const { return cap_; }
        bool empty() const { return n_ == 0; }

    private:
        T* p_ = nullptr;
        size_t n_ = 0;
        size_t cap_ = 0;
    };
    struct Slot {
        uint32_t tag;
        uint32_t info; // the record's index + 1, 0 for an empty slot
    };
    // Each coordinate times an odd constant: the high half of a product depends on every bit of
    // the coordinate (the tag takes it), and folded onto the low half it spreads the slot index
    // too. Every point filed and many vertices of the result are hashed, so the hash is kept
    // short; what a point finds in the table does not depend on it.
    static uint64_t mix(cInt x, cInt y) {
        const uint64_t z =
            static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ULL ^ static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4FULL;
        return z ^ (z >> 32);
    }
    // The slot holding the point (of hash h), or the empty slot where it belongs.
    size_t slotOf(cInt x, cInt y, uint64_t h) const {
        const size_t mask = slots_.size() - 1;
        const uint32_t tag = static_cast<uint32_t>(h >> 32);
        size_t i = static_cast<size_t>(h) & mask;
        while (slots_[i].info != 0) {
            if (slots_[i].tag == tag) {
                const VertexInfo& v = infos_[slots_[i].info - 1];
                if (v.x == x && v.y == y) break;
            }
            i = (i + 1) & mask;
        }
        return i;
    }
    void rehash(size_t cap) {
        slots_.reset(cap);
        const size_t mask = cap - 1;
        for (size_t k = 0; k < infos_.size(); ++k) {
            const uint64_t h = mix(infos_[k].x, infos_[k].y);
            size_t i = static_cast<size_t>(h) & mask;
            while (slots_[i].info != 0) i = (i + 1) & mask;
            slots_[i].tag = static_cast<uint32_t>(h >> 32);
            slots_[i].info = static_cast<uint32_t>(k) + 1;
        }
    }
    Zeroed<Slot> slots_;
    std::vector<VertexInfo> infos_;
};

// std::llround without the library call (every chord vertex is rounded twice): below
// 2^52 the part after the point is exact; other values go to the library.
long long roundHalfAway(double x) {
    if (!(std::fabs(x) < 4503599627370496.0)) return std::llround(x);
    // Without branches: which way the rest goes is as good as random along a chain of chords.
    const long long i = static_cast<long long>(x);
    const double rest = x - static_cast<double>(i);
    return i + static_cast<long long>(rest >= 0.5) - static_cast<long long>(rest <= -0.5);
}

double wrap(double a) {
    double r = std::fmod(a, kTwoPi);
    return r < 0 ? r + kTwoPi : r;
}

// Number of chords for an arc: chord error at most t/4, but never more than 8192 per
// full turn (at least 64 per arc when the cap applies, so thin arcs keep their shape).
int arcChords(double r, double sweep, double t) {
    if (!(r > 0) || !(sweep > 0)) return 1;
    double c = 1.0 - (t / 4.0) / r;
    double step = c <= -1.0 ? KvGe::kPi : 2.0 * std::acos(c);
    double n = step > 0 ? std::ceil(sweep / step) : 1e9;
    double cap = std::max(64.0, std::ceil(8192.0 * sweep / KvGe::kTwoPi));
    return static_cast<int>(std::max(1.0, std::min(n, cap)));
}
// The chord error that count gives.
double chordErrorOf(double r, double sweep, int n) { return r * (1.0 - std::cos(sweep / (2.0 * n))); }

// The angle the chain of points pts[first], pts[first + 1] … (count edges, indices taken
// modulo n) turns about c: the sum of its edges' angles, each in (−π, π].
double chainTurn(const KvGePoint2d& c, const KvGePoint2d* pts, int n, int first, int count) {
    double turn = 0;
    int i = first % n;
    KvGeVector2d u = pts[i] - c;
    for (int e = 0; e < count; ++e) {
        i = i + 1 == n ? 0 : i + 1;
        const KvGeVector2d w = pts[i] - c;
        turn += std::atan2(u.crossProduct(w), u.dotProduct(w));
        u = w;
    }
    return turn;
}

// How far the turn of chainTurnQuick may lie from chainTurn's and still decide alike: far
// above the rounding of either sum, far below any turn a run of chords is told apart by.
const double kTurnMargin = 1e-7;

// The same turn with two arc tangents instead of one an edge: the directions of the chain's
// two ends give it up to whole turns, and the edges' tangents of angle, summed, tell how many
// (for a chord the tangent lies within a third of its cube of the angle; those bounds are
// summed too). False where they cannot tell, or where a point lies on the centre.
bool chainTurnQuick(const KvGePoint2d& c, const KvGePoint2d* pts, int n, int first, int count, double& turn) {
    double estimate = 0, bound = 0;
    // Each edge's end is the next one's start: its vector from the centre is made once. The
    // edges go in stretches up to the array's end, then the one back to its start: no index
    // steps round within a stretch.
    int i = first % n;
    KvGeVector2d w = pts[i] - c;
    for (int left = count; left > 0;) {
        const bool back = i + 1 == n;
        const int stretch = back ? 1 : std::min(left, n - 1 - i);
        const KvGePoint2d* next = back ? pts : pts + i + 1;
        for (int e = 0; e < stretch; ++e) {
            const KvGeVector2d u = w;
            w = next[e] - c;
            const double cr = u.crossProduct(w), dt = u.dotProduct(w);
            if (dt > 0 && std::fabs(cr) <= 0.5 * dt) {
                const double q = cr / dt;
                estimate += q;
                bound += std::fabs(q) * q * q / 3;
            } else {
                if (cr == 0 && dt == 0) return false;
                estimate += std::atan2(cr, dt);
            }
        }
        left -= stretch;
        i = back ? 0 : i + stretch;
    }
    if (!(bound < 1.0)) return false;
    const KvGeVector2d u0 = pts[first % n] - c, u1 = pts[(first + count) % n] - c;
    if ((u0.x == 0 && u0.y == 0) || (u1.x == 0 && u1.y == 0)) return false;
    const double ends = std::atan2(u1.y, u1.x) - std::atan2(u0.y, u0.x);
    const double turns = std::nearbyint((estimate - ends) / kTwoPi);
    if (!(std::fabs(estimate - ends - turns * kTwoPi) < 1.5)) return false;
    turn = ends + turns * kTwoPi;
    return true;
}

// A segment's start as a ring placed it: its point, the segment, the segment before,
// the exact point, and where the vertices of the segment's chords lie in the path. The
// corners of other rings that a straight segment leaves out of its path (lying exactly in
// line with their neighbours) are `dropped` points from firstDropped on in Engine::dropped_.
struct Placed {
    cInt x, y;
    int src, prev, exact;
    size_t path, firstChord, chords;
    bool arc; // the segment is an arc and has chords
    size_t firstDropped = 0, dropped = 0;
    bool own = false; // an arc chorded on its own circle
    // The arc's chord vertices in blocks of Engine::kBlock, each told lonely or not (see
    // Engine::markLonelyBlocks) from Engine::lonely_[firstBlock] on; none when blocks is 0.
    size_t firstBlock = 0, blocks = 0;
};

// The engine's largest buffers, kept by each thread from one operation to the next. Freed at the
// end of each operation, they would leave the heap's top free and the allocator would hand those
// pages back to the system, only for the next operation to fault them in again: at a dozen rooms
// that was a fifth of the time of a union. Larger buffers than this go back to the system: an
// operation of that size pays for its fresh pages with far less of its time (kept, they were even
// slower to use), and a thread that once ran a large operation does not hold its memory for good.
constexpr size_t kKeptBytesAtMost = size_t(1) << 20;

// An array whose elements are left unset when it is made or grown, for a buffer each element of
// which is written before it is read: zeroes written first would all be written again.
template <class T>
class Unset {
public:
    Unset() = default;
    Unset(Unset&& o) noexcept : p_(std::move(o.p_)), cap_(std::exchange(o.cap_, 0)) {}
    Unset& operator=(Unset&& o) noexcept {
        p_ = std::move(o.p_);
        cap_ = std::exchange(o.cap_, 0);
        return *this;
    }
    // Room for n elements, their values unset (what it held before is not kept where it grows).
    T* reset(size_t n) {
        if (n > cap_) {
            p_.reset(new T[n]);
            cap_ = n;
        }
        return p_.get();
    }
    const T* data() const { return p_.get(); }
    size_t capacity() const { return cap_; }

private:
    std::unique_ptr<T[]> p_;
    size_t cap_ = 0;
};

struct KeptBuffers {
    VertexTable verts;
    Unset<int> recordOf;
    std::vector<Placed> placed;
    std::vector<KvGePoint2d> exact;
};

KeptBuffers& keptBuffers() {
    thread_local KeptBuffers kept;
    return kept;
}

class Engine {
public:
    // Takes the thread's kept buffers (an operation started while another runs on the same thread
    // starts with empty ones) and gives them back, emptied, when done.
    explicit Engine(double t)
        : t_(t), placed_(std::move(keptBuffers().placed)), exact_(std::move(keptBuffers().exact)),
          verts_(std::move(keptBuffers().verts)), recordOf_(std::move(keptBuffers().recordOf)) {
        clearBuffers();
    }
    ~Engine() {
        clearBuffers();
        if (keptBytes() > kKeptBytesAtMost) return;
        KeptBuffers& kept = keptBuffers();
        kept.placed = std::move(placed_);
        kept.exact = std::move(exact_);
        kept.verts = std::move(verts_);
        kept.recordOf = std::move(recordOf_);
    }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void setFrame(const KvGePoint2d& origin, double maxExtent) {
        o_ = origin;
        unit_ = std::max(t_ / 8.0, maxExtent / 4.0e15);
        perUnit_ = 1.0 / unit_;
        // Every point of the operands lies within twice the extent of the origin; a point beyond
        // (none) would take the quotient.
        fastMax_ = std::min(1.0e15, 4.0 * maxExtent * perUnit_);
        if (!(fastMax_ > 0)) fastMax_ = 0;
        fastMargin_ = 1.0e-15 * fastMax_ + 1.0e-300;
    }
    // The cells of the result's vertex map cover the operands' box about the origin, of the larger
    // side given (points beyond it fall into the border cells).
    void setCellFrame(double side) {
        const double half = std::ceil(0.5 * side * perUnit_) + 2.0;
        cellOff_ = half < 1.0e17 ? static_cast<cInt>(half) : static_cast<cInt>(1.0e17);
        cellShift_ = 0;
        while (((2 * cellOff_) >> cellShift_) >= kCellsASide) ++cellShift_;
    }

    IntPoint toInt(const KvGePoint2d& p) const { return IntPoint(toGrid(p.x, o_.x), toGrid(p.y, o_.y)); }
    // (v − o) / unit rounded half away from zero, as roundHalfAway gives it for the quotient, but
    // from the product with 1 / unit where that lies clear of a half: the product is within a few
    // units in the last place of the quotient, so both round alike there (every chord vertex is
    // rounded twice, and a quotient takes several times as long as a product).
    cInt toGrid(double v, double o) const {
        const double d = v - o;
        const double y = d * perUnit_;
        if (std::fabs(y) < fastMax_) {
            // The nearest whole number by adding and taking away 1.5 · 2^52 (exact below 2^51);
            // away from a half it is the one rounding half away gives. y − nearest is exact, and
            // a half less its size is the distance of y's fraction from a half, rounded as that
            // distance is.
            const double nearest = (y + 6755399441055744.0) - 6755399441055744.0;
            const double rest = y - nearest;
            if (0.5 - std::fabs(rest) > fastMargin_) return static_cast<cInt>(nearest);
        }
        return static_cast<cInt>(roundHalfAway(d / unit_));
    }
    // toGrid for a value whose product with 1 / unit is known to lie below fastMax_.
    cInt toGridNear(double v, double o) const {
        const double d = v - o;
        const double y = d * perUnit_;
        const double nearest = (y + 6755399441055744.0) - 6755399441055744.0;
        const double rest = y - nearest;
        if (0.5 - std::fabs(rest) > fastMargin_) return static_cast<cInt>(nearest);
        return static_cast<cInt>(roundHalfAway(d / unit_));
    }
    KvGePoint2d toDouble(const IntPoint& p) const { return {o_.x + p.X * unit_, o_.y + p.Y * unit_}; }

    // True when both lanes of a comparison's result are set.
    template <class Bits>
    static bool bothSet(const Bits& b) {
#if defined(__SSE2__)
        return _mm_movemask_pd(reinterpret_cast<__m128d>(b)) == 3;
#else
        return b[0] && b[1];
#endif
    }
    // The chord points 1 … k − 1 of an arc on the circle of that centre and radius, from the angle
    // sa in steps of dA (cosine cd, sine sd), into out, for a circle whose every point toGridNear
    // may take: the rotation recurrence re-anchored every 64 steps, each point rounded as
    // toGridNear rounds it. The two coordinates go through the vector unit side by side; each
    // lane's operations are the scalar ones in their order, so every point has the bits it has
    // made coordinate by coordinate (the range test per point was most of a chord point's work).
    // The end of what was written.
    IntPoint* chordPointsNear(const KvGePoint2d& centre, double radius, double sa, double dA, double cd, double sd,
                              int k, IntPoint* out) const {
        using Pair = double __attribute__((vector_size(16)));
        using Bits = long long __attribute__((vector_size(16)));
        const Pair c = {centre.x, centre.y}, r = {radius, radius}, o = {o_.x, o_.y}, per = {perUnit_, perUnit_};
        const Pair magic = {6755399441055744.0, 6755399441055744.0}, half = {0.5, 0.5};
        const Pair margin = {fastMargin_, fastMargin_};
        // x' = x cd − y sd as x cd + y (−sd) (the same bits), y' = y cd + x sd.
        const Pair cs = {cd, cd}, sn = {-sd, sd};
        const Bits noSign = {0x7FFFFFFFFFFFFFFFLL, 0x7FFFFFFFFFFFFFFFLL}, swap = {1, 0};
        for (int j0 = 1; j0 < k; j0 += 64) {
            const double ang = sa + dA * j0;
            Pair u = {std::cos(ang), std::sin(ang)};
            const int j1 = std::min(k, j0 + 64);
            for (int j = j0;; ++out) {
                const Pair d = (c + r * u) - o;
                const Pair y = d * per;
                const Pair sum = y + magic;
                const Pair rest = y - (sum - magic);
                const Bits fine = (half - reinterpret_cast<Pair>(reinterpret_cast<Bits>(rest) & noSign)) > margin;
                if (bothSet(fine)) {
                    // Below 2^51 the sum's last bits are the whole number itself; both go out in
                    // one store (a point is its two coordinates, in this order).
                    const Bits whole = reinterpret_cast<Bits>(sum) - reinterpret_cast<Bits>(magic);
                    std::memcpy(static_cast<void*>(out), &whole, sizeof whole);
                } else {
                    out->X = toGridNear(centre.x + radius * u[0], o_.x);
                    out->Y = toGridNear(centre.y + radius * u[1], o_.y);
                }
                if (++j == j1) {
                    ++out;
                    break;
                }
                u = u * cs + __builtin_shuffle(u, swap) * sn;
            }
        }
        return out;
    }

    // An output segment on the curve: of the class and with the data of the operand's
    // segment it lies on (derived segments keep what they carry), plain without source.
    QelGeSegment2d* made(int src, KvGeCurve2d* curve) const {
        if (src < 0 || src_[src].seg == nullptr) return new QelGeSegment2d(curve);
        QelGeSegment2d* seg = src_[src].seg->clone();
        seg->setCurve(curve);
        return seg;
    }

    // Notes the extents of each of the ring's segments for its source (addSource takes them in the
    // same order) and grows lo-hi by the ring's extents, those of its segments that are not empty;
    // a ring of empty segments alone counts as the origin. The first ring sets lo-hi.
    void noteExtents(const QelGeRing& ring, KvGePoint2d& lo, KvGePoint2d& hi, bool& first) {
        const int n = ring.numSegments();
        if (n == 0) return;
        KvGePoint2d rlo(0, 0), rhi(0, 0);
        bool none = true;
        for (int i = 0; i < n; ++i) {
            const QelGeSegment2d& seg = *ring.segmentAt(i);
            KvGePoint2d a, b;
            seg.getExtents(a, b);
            extents_.emplace_back(a, b);
            if (!seg.isEmpty()) qelprofile_detail::growExtents(a, b, rlo, rhi, none);
        }
        qelprofile_detail::growExtents(rlo, rhi, lo, hi, first);
    }

    int addSource(const QelGeSegment2d& seg) {
        Source s;
        s.seg = &seg;
        s.a = seg.startPoint();
        s.b = seg.endPoint();
        s.thr = t_ / 2 + 2 * unit_;
        if (const KvGeCircArc2d* arc = seg.arc()) {
            s.arc = true;
            s.c = arc->center();
            s.r = arc->radius();
            s.cw = arc->isClockWise();
            s.sa = (s.a - s.c).angle();
            s.sweep = s.cw ? -arc->sweep() : arc->sweep();
            s.chords = arcChords(s.r, arc->sweep(), t_);
            s.thr += chordErrorOf(s.r, arc->sweep(), s.chords);
        }
        // The segments come in the order noteExtents saw them.
        s.lo = extents_[src_.size()].first;
        s.hi = extents_[src_.size()].second;
        s.lo.set(s.lo.x - s.thr, s.lo.y - s.thr);
        s.hi.set(s.hi.x + s.thr, s.hi.y + s.thr);
        src_.push_back(s);
        bands_.push_back(arcBandOf(s));
        return static_cast<int>(src_.size()) - 1;
    }

    void reserve(size_t segments, size_t rings) {
        placed_.reserve(segments);
        src_.reserve(segments);
        bands_.reserve(segments);
        extents_.reserve(segments);
        paths_.reserve(rings);
    }

    // The integer path of a ring (kept by the engine, see path()); every vertex is noted
    // with its sources (see fileSources).
    size_t addRing(const QelGeRing& ring) {
        // Made where it is kept, not in a buffer copied out: set aside for its chords and
        // segment starts and a few corners of other rings on each straight segment (the corners
        // are not known ahead; where more land, the path grows).
        Path path;
        const size_t pathIndex = paths_.size();
        const size_t droppedBefore = dropped_.size();
        int n = ring.numSegments();
        // The ring's sources are numbered one after the other from here.
        const int ids = static_cast<int>(src_.size());
        size_t vertices = 0;
        for (int i = 0; i < n; ++i) {
            const Source& so = src_[static_cast<size_t>(addSource(*ring.segmentAt(i)))];
            vertices += so.arc ? static_cast<size_t>(so.chords) : 3;
        }
        path.reserve(vertices + 8);
        for (int i = 0; i < n; ++i) {
            const QelGeSegment2d* seg = ring.segmentAt(i);
            if (seg->isEmpty()) continue;
            int prev = ids + (i + n - 1) % n;
            // The segment's ends and an arc's chords and start angle as its source has them.
            const Source& so = src_[static_cast<size_t>(ids + i)];
            const KvGePoint2d s = so.a;
            IntPoint ip = toInt(s);
            placed_.push_back({ip.X, ip.Y, ids + i, prev, static_cast<int>(exact_.size()), pathIndex, path.size() + 1,
                               0, false, dropped_.size(), 0});
            exact_.push_back(s);
            path.push_back(ip);
            if (const KvGeCircArc2d* arc = seg->arc()) {
                // Arcs of the operands on one circle (centres and radii within the tolerance)
                // are chorded on the first of them: faces drawn on one circle a rounding
                // apart then overlap by their chords' sag as faces on the very same circle
                // do, instead of leaving a gap a grid step or two wide between them.
                const Circle& on = circleOf(so.c, so.r);
                const bool own = on.c.x == so.c.x && on.c.y == so.c.y && on.r == so.r;
                const int k = own ? so.chords : arcChords(on.r, arc->sweep(), t_);
                // Points by a rotation recurrence, re-anchored every 64 steps, written in place:
                // both coordinates at once from the vector unit (chordPointsNear), else
                // coordinate by coordinate (a point made whole in scalar registers and then
                // copied in waits for its two halves to be stored before it can be read back).
                const double dA = so.sweep / k, cd = std::cos(dA), sd = std::sin(dA);
                const double sa = own ? so.sa : (s - on.c).angle();
                const size_t first = path.size();
                path.resize(first + static_cast<size_t>(k > 1 ? k - 1 : 0));
                IntPoint* out = path.data() + first;
                // Every point lies on the circle: where the whole circle lies well inside the range
                // of the product's rounding, no point is tested against it.
                const bool near = (std::fabs(on.c.x - o_.x) + 1.001 * on.r) * perUnit_ < 0.5 * fastMax_ &&
                                  (std::fabs(on.c.y - o_.y) + 1.001 * on.r) * perUnit_ < 0.5 * fastMax_;
                if (near) {
                    out = chordPointsNear(on.c, on.r, sa, dA, cd, sd, k, out);
                } else {
                    for (int j0 = 1; j0 < k; j0 += 64) {
                        const double ang = sa + dA * j0;
                        double ux = std::cos(ang), uy = std::sin(ang);
                        const int j1 = std::min(k, j0 + 64);
                        for (int j = j0;; ++out) {
                            const double x = on.c.x + on.r * ux, y = on.c.y + on.r * uy;
                            out->X = toGrid(x, o_.x);
                            out->Y = toGrid(y, o_.y);
                            if (++j == j1) {
                                ++out;
                                break;
                            }
                            const double nx = ux * cd - uy * sd;
                            uy = ux * sd + uy * cd;
                            ux = nx;
                        }
                    }
                }
                Placed& pl = placed_.back();
                pl.chords = path.size() - pl.firstChord;
                pl.arc = pl.chords > 0;
                pl.own = own;
            } else {
                addCornersOn(s, so.b, ring, ids, i, path);
                Placed& pl = placed_.back();
                pl.chords = path.size() - pl.firstChord;
                pl.dropped = dropped_.size() - pl.firstDropped;
            }
        }
        madeSizes_.push_back(path.size() + (dropped_.size() - droppedBefore));
        paths_.push_back(std::move(path));
        return pathIndex;
    }

    // The corners of every operand, before any ring is rounded. A corner that lies on another
    // ring's straight segment (a wall's end on the face of the wall it joins) becomes a vertex of
    // that segment too: both rings then pass through the same grid point. Rounded apart, a
    // corner on a slanted segment lands just inside or outside the segment's own rounded line,
    // and rings that touch there exactly would touch nowhere.
    void noteCorners(const std::vector<const QelGeRing*>& rings) {
        for (const QelGeRing* r : rings) {
            if (!r) continue;
            for (int i = 0; i < r->numSegments(); ++i)
                if (!r->segmentAt(i)->isEmpty()) corners_.push_back(r->segmentAt(i)->startPoint());
        }
        std::sort(corners_.begin(), corners_.end(),
                  [](const KvGePoint2d& a, const KvGePoint2d& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    }

    // The noted corners within the tolerance of the open segment a-b (more than two grid steps
    // from its ends), in order along it. Within the tolerance a corner touches the segment as the
    // drawing sees it: a wall's end drawn by a snap a few 1e-7 off a face joins that face, where
    // two grid steps left such ends open.
    //
    // A corner that lies exactly on the line between its two neighbours in the ring as made and
    // within their box goes to dropped_ instead of the path: Clipper drops such a vertex itself,
    // but each drop sends its walk once more round the whole ring, and what it keeps of the path,
    // and so its result, is the same. Its neighbours are those it has with every corner in place
    // (the next one, or the start of the ring's next segment that is not empty), so no corner's
    // test depends on another's outcome; the result's vertices still find it in dropped_.
    void addCornersOn(const KvGePoint2d& a, const KvGePoint2d& b, const QelGeRing& ring, int ids, int i, Path& path) {
        const KvGeVector2d d = b - a;
        const double len = d.length();
        const double reach = 2 * unit_, across = std::max(t_, reach);
        if (corners_.empty() || !(len > 2 * reach)) return;
        const KvGeVector2d u = d / len;
        const double x0 = std::min(a.x, b.x) - across, x1 = std::max(a.x, b.x) + across;
        const double y0 = std::min(a.y, b.y) - across, y1 = std::max(a.y, b.y) + across;
        auto it = std::lower_bound(corners_.begin(), corners_.end(), x0,
                                   [](const KvGePoint2d& c, double x) { return c.x < x; });
        onSeg_.clear();
        for (; it != corners_.end() && it->x <= x1; ++it) {
            if (it->y < y0 || it->y > y1) continue;
            const KvGeVector2d w = *it - a;
            const double along = w.dotProduct(u);
            if (along <= reach || along >= len - reach || std::fabs(w.crossProduct(u)) > across) continue;
            onSeg_.emplace_back(along, *it);
        }
        std::sort(onSeg_.begin(), onSeg_.end(),
                  [](const std::pair<double, KvGePoint2d>& p, const std::pair<double, KvGePoint2d>& q) {
                      return p.first < q.first;
                  });
        // The corners in order, each once where several round to one point.
        onSegPoints_.clear();
        IntPoint last = path.back();
        for (const auto& c : onSeg_) {
            const IntPoint ip = toInt(c.second);
            if (!(last == ip)) onSegPoints_.push_back(last = ip);
        }
        if (onSegPoints_.empty()) return;
        // The point after the last corner: the start of the next segment that is not empty, or
        // the ring's first point.
        const int n = ring.numSegments();
        int next = i + 1;
        while (next < n && ring.segmentAt(next)->isEmpty()) ++next;
        const IntPoint after = next < n ? toInt(src_[static_cast<size_t>(ids + next)].a) : firstOfRing(ring, ids);
        const auto inLine = [](const IntPoint& a, const IntPoint& c, const IntPoint& b) {
            if (c.X < std::min(a.X, b.X) || c.X > std::max(a.X, b.X) || c.Y < std::min(a.Y, b.Y) ||
                c.Y > std::max(a.Y, b.Y))
                return false;
            using Wide = __int128;
            return Wide(a.Y - c.Y) * Wide(c.X - b.X) == Wide(a.X - c.X) * Wide(c.Y - b.Y);
        };
        IntPoint before = path.back();
        for (size_t k = 0; k < onSegPoints_.size(); ++k) {
            const IntPoint& c = onSegPoints_[k];
            const IntPoint& b = k + 1 < onSegPoints_.size() ? onSegPoints_[k + 1] : after;
            (inLine(before, c, b) ? dropped_ : path).push_back(c);
            before = c;
        }
    }
    // The rounded start of the ring's first segment that is not empty (the first point of its path).
    IntPoint firstOfRing(const QelGeRing& ring, int ids) const {
        int first = 0;
        while (ring.segmentAt(first)->isEmpty()) ++first;
        return toInt(src_[static_cast<size_t>(ids + first)].a);
    }
    // The integer path of a ring addRing made, as Clipper is given it.
    const Path& path(size_t index) const { return paths_[index]; }
    // How many points the ring's path has with every corner of other rings in it.
    size_t madeSize(size_t index) const { return madeSizes_[index]; }

    double distanceToSource(const Source& s, const KvGePoint2d& p) const {
        if (p.x < s.lo.x || p.y < s.lo.y || p.x > s.hi.x || p.y > s.hi.y) return 1e300;
        if (!s.arc) return KvGeLineSeg2d(s.a, s.b).closestPointTo(p).distanceTo(p);
        double d = std::fabs(p.distanceTo(s.c) - s.r);
        // Within the arc's angle range (with a little slack at its ends)?
        double ang = wrap((p - s.c).angle() - s.sa);
        double sw = std::fabs(s.sweep);
        double slack = s.r > 0 ? s.thr / s.r : 0;
        double along = s.sweep >= 0 ? ang : wrap(-ang);
        if (along <= sw + slack || along >= kTwoPi - slack) return d;
        return std::min(p.distanceTo(s.a), p.distanceTo(s.b));
    }
    // True only where distanceToSource(s, p) <= s.thr for certain: p's distance from the centre
    // well inside the band r ± thr and its direction well inside the arc's sector (margins far
    // above the rounding of either test). Such a point lies within thr of the arc point on its
    // ray, so within the source's box too: the box is not asked. False says nothing.
    // Everything it reads is in the source's band record (one record, not two).
    bool clearlyOnArc(int si, const KvGePoint2d& p) const {
        const ArcBand& k = bands_[static_cast<size_t>(si)];
        const double vx = p.x - k.c.x, vy = p.y - k.c.y, q = vx * vx + vy * vy;
        // A band without a test has an empty range of squares.
        if (!(q > k.inner2 && q < k.outer2)) return false;
        const double eps = k.eps;
        const double fromStart = k.ux * vy - k.uy * vx, toEnd = vx * k.wy - vy * k.wx;
        // Below a half turn the sector is where both turns are left; beyond one, either
        // left turn alone lies in it.
        if (k.sector == ArcBand::kBelowHalf) return fromStart > eps && toEnd > eps;
        return fromStart > eps || toEnd > eps;
    }
    // What clearlyOnArc asks of a source, made once for it.
    struct ArcBand {
        // kNone: no test (a straight source, a band too thin to tell, or a sweep so near a half
        // turn that its rounding decides the sector).
        enum Sector { kNone, kBelowHalf, kBeyondHalf } sector = kNone;
        // The squares of the band's radii: for kNone a range no square lies in.
        double inner2 = HUGE_VAL, outer2 = -HUGE_VAL;
        double ux = 0, uy = 0, wx = 0, wy = 0; // start and end directions (counter-clockwise after a flip)
        // The margin of the sector's tests: 1e-9 r times the band's outer radius, at least
        // 1e-9 r times the distance of any point the band holds.
        double eps = 0;
        KvGePoint2d c; // the source's centre
    };
    static ArcBand arcBandOf(const Source& s) {
        ArcBand k;
        k.c = s.c;
        if (!s.arc || !(s.thr > 1e-10 * s.r)) return k;
        const double band = 0.999 * s.thr, inner = std::max(0.0, s.r - band), outer = s.r + band;
        k.inner2 = inner * inner;
        k.outer2 = outer * outer;
        k.eps = 1e-9 * outer * s.r;
        k.ux = s.a.x - s.c.x;
        k.uy = s.a.y - s.c.y;
        k.wx = s.b.x - s.c.x;
        k.wy = s.b.y - s.c.y;
        if (s.sweep < 0) {
            std::swap(k.ux, k.wx);
            std::swap(k.uy, k.wy);
        }
        const double sw = std::fabs(s.sweep);
        if (sw < KvGe::kPi - 0.01) k.sector = ArcBand::kBelowHalf;
        else if (sw > KvGe::kPi + 0.01) k.sector = ArcBand::kBeyondHalf;
        if (k.sector == ArcBand::kNone) {
            k.inner2 = HUGE_VAL;
            k.outer2 = -HUGE_VAL;
        }
        return k;
    }
    bool onSource(int si, const KvGePoint2d& p) const { return distanceToSource(src_[si], p) <= src_[si].thr; }

    // The first four sources (by index) p lies on, into v (n of them). A point without a record
    // (where two operands' chords cross) would otherwise be tried against every source, which for
    // a large drawing is its crossings times its segments: past a few dozen sources, only those
    // whose box holds p are tried, found in a grid over the boxes (a box outside it cannot hold p).
    void sourcesAt(const KvGePoint2d& p, int* v, int& n) {
        n = 0;
        if (src_.size() > 32 && !gridTried_) buildGrid();
        if (cellFirst_.empty()) {
            for (int s = 0; s < static_cast<int>(src_.size()) && n < 4; ++s)
                if (onSource(s, p)) v[n++] = s;
            return;
        }
        const size_t c = cellOf(p.y, gridLo_.y, rows_) * cols_ + cellOf(p.x, gridLo_.x, cols_);
        for (size_t k = cellFirst_[c]; k < cellFirst_[c + 1] && n < 4; ++k)
            if (onSource(cellSources_[k], p)) v[n++] = cellSources_[k];
    }

    bool sameCarrier(int i, int j) const {
        if (i == j) return true;
        if (i < 0 || j < 0) return false;
        const Source& u = src_[i];
        const Source& v = src_[j];
        if (u.arc != v.arc) return false;
        if (u.arc) {
            if (u.c.distanceTo(v.c) <= t_ && std::fabs(u.r - v.r) <= t_) return true;
            // The circle of a short arc (a wall's end following a curved wall's face) is known
            // only roughly from its end points and bulge: it is the longer arc's circle when the
            // short one lies on it, at its ends and its middle.
            const Source& s = std::fabs(u.sweep) * u.r <= std::fabs(v.sweep) * v.r ? u : v;
            const Source& l = &s == &u ? v : u;
            const double am = s.sa + s.sweep / 2;
            const KvGePoint2d mid(s.c.x + s.r * std::cos(am), s.c.y + s.r * std::sin(am));
            for (const KvGePoint2d& p : {s.a, s.b, mid})
                if (std::fabs(p.distanceTo(l.c) - l.r) > t_) return false;
            return true;
        }
        KvGeVector2d du = u.b - u.a;
        double lu = du.length();
        if (lu <= 0) return false;
        KvGeVector2d n(-du.y / lu, du.x / lu);
        return std::fabs((v.a - u.a).dotProduct(n)) <= t_ && std::fabs((v.b - u.a).dotProduct(n)) <= t_;
    }

    // Exact meeting point of the carriers of two sources near q, computed from the
    // source geometry. Where the carriers cross at a shallow angle the chords' crossing
    // may lie well away from the true one (up to about the root of radius × chord
    // error along the curves), so the nearest analytic point within that reach wins.
    bool meet(int i, int j, const KvGePoint2d& q, KvGePoint2d& out) const {
        const Source& u = src_[i];
        const Source& v = src_[j];
        KvGePoint2d cand[2];
        int n = 0;
        if (!u.arc && !v.arc) {
            n = meetLines(u.a, u.b, v.a, v.b, cand);
        } else if (u.arc && v.arc) {
            n = meetCircles(u.c, u.r, v.c, v.r, cand);
        } else {
            const Source& l = u.arc ? v : u;
            const Source& c = u.arc ? u : v;
            n = meetLineCircle(l.a, l.b, c.c, c.r, cand);
        }
        if (n == 0) return false;
        KvGePoint2d best = (n == 2 && cand[1].distanceTo(q) < cand[0].distanceTo(q)) ? cand[1] : cand[0];
        double reach = 4 * std::max(u.thr, v.thr);
        double rmax = std::max(u.arc ? u.r : 0.0, v.arc ? v.r : 0.0);
        if (rmax > 0) reach += 4 * std::sqrt(rmax * (u.thr + v.thr));
        if (best.distanceTo(q) > reach) return false;
        out = best;
        return true;
    }

    // Crossing of the lines through a-b and c-d; 0 when parallel or degenerate.
    static int meetLines(const KvGePoint2d& a, const KvGePoint2d& b, const KvGePoint2d& c, const KvGePoint2d& d,
                         KvGePoint2d out[2]) {
        KvGeVector2d r = b - a, s = d - c;
        double den = r.crossProduct(s);
        double scale = r.length() * s.length();
        if (!(scale > 0) || std::fabs(den) <= 1e-12 * scale) return 0;
        double k = (c - a).crossProduct(s) / den;
        out[0] = a + r * k;
        return 1;
    }
    // Points where the line through a-b meets the circle; a line that misses by a
    // rounding error touches at the foot of the perpendicular.
    static int meetLineCircle(const KvGePoint2d& a, const KvGePoint2d& b, const KvGePoint2d& c, double r,
                              KvGePoint2d out[2]) {
        KvGeVector2d dir = b - a;
        double len = dir.length();
        if (!(len > 0)) return 0;
        dir = dir / len;
        KvGePoint2d f = a + dir * (c - a).dotProduct(dir);
        double dist = f.distanceTo(c);
        double h2 = (r - dist) * (r + dist);
        if (h2 < -1e-12 * r * r) return 0;
        double h = h2 > 0 ? std::sqrt(h2) : 0.0;
        out[0] = f - dir * h;
        out[1] = f + dir * h;
        return h > 0 ? 2 : 1;
    }
    // Points where two circles meet, from the product form of the chord's half
    // length (no loss of digits when the circles nearly touch).
    static int meetCircles(const KvGePoint2d& c1, double r1, const KvGePoint2d& c2, double r2, KvGePoint2d out[2]) {
        KvGeVector2d cc = c2 - c1;
        double d = cc.length();
        if (!(d > 0)) return 0;
        double p = (-d + r1 + r2) * (d + r1 - r2) * (d - r1 + r2) * (d + r1 + r2);
        double big = (d + r1 + r2);
        if (p < -1e-12 * big * big * big * big) return 0;
        double h = p > 0 ? 0.5 * std::sqrt(p) / d : 0.0;
        double a = (d * d + r1 * r1 - r2 * r2) / (2 * d);
        KvGeVector2d u = cc / d;
        KvGePoint2d m = c1 + u * a;
        KvGeVector2d perp(-u.y, u.x);
        out[0] = m + perp * h;
        out[1] = m - perp * h;
        return h > 0 ? 2 : 1;
    }

    // Files the sources of the operands' vertices, in the order they were noted, where a vertex
    // of the result may lie: a segment's start with the segment before and the exact point, then
    // the vertices of its chords, which lie on the segment alone, then the corners it left out of
    // its path. The chord vertices of an arc's lonely blocks (markLonelyBlocks) are not filed:
    // such a vertex is that arc's alone, and the result's vertices find it along their contour
    // (keepContour). A vertex's record is the same as if every vertex had been filed.
    void fileSources(const ClipperLib::PolyNode& tree) {
        size_t count = 0;
        countVertices(tree, count);
        // Where the result keeps less than a quarter of the operands' vertices (a union of many
        // overlapping rings), most arcs have none left: a coarse map of the result's vertices tells
        // those apart before their chords are filed.
        size_t input = dropped_.size();
        for (const Path& path : paths_) input += path.size();
        useCellMap_ = 4 * count < input;
        if (useCellMap_) {
            cellMap_.assign(kCellsASide * kCellsASide / 64, 0);
            markCells(tree);
        }
        markLonelyBlocks();
        // Every point filed, for the table's size. An arc none of whose chord vertices can be the
        // result's files its start alone.
        size_t points = placed_.size() + dropped_.size();
        for (Placed& p : placed_) {
            if (useCellMap_ && p.arc && !resultMayMeet(src_[static_cast<size_t>(p.src)])) {
                p.chords = 0;
                p.blocks = 0;
                continue;
            }
            if (p.blocks == 0) {
                points += p.chords;
                continue;
            }
            for (size_t b = 0; b < p.blocks; ++b)
                if (!lonely_[p.firstBlock + b]) points += std::min(kBlock, p.chords - b * kBlock);
        }
        verts_.reserve(points);
        occ_.clear();
        occ_.reserve(points);
        for (size_t i = 0; i < placed_.size(); ++i) {
            const Placed& p = placed_[i];
            const int pi = static_cast<int>(i);
            VertexInfo& v = fileAt(p.x, p.y, pi, p.firstChord - 1);
            if (p.exact >= 0 && v.exact < 0) v.exact = p.exact;
            v.add(p.src);
            if (p.prev >= 0) v.add(p.prev);
            const Path& path = paths_[p.path];
            for (size_t b = 0, k = p.firstChord, end = p.firstChord + p.chords; k < end; ++b) {
                const size_t e = std::min(end, k + kBlock);
                if (p.blocks > 0 && lonely_[p.firstBlock + b]) {
                    k = e;
                    continue;
                }
                for (; k < e; ++k) fileAt(path[k].X, path[k].Y, pi, k).add(p.src);
            }
            for (size_t d = p.firstDropped; d < p.firstDropped + p.dropped; ++d)
                fileAt(dropped_[d].X, dropped_[d].Y, -1, 0).add(p.src);
        }
        int* next = recordOf_.reset(count);
        keepVertices(tree, next);
    }

    QelGeRing* rebuild(const Path& path);

    std::vector<Source> src_;

private:
    struct Circle {
        KvGePoint2d c;
        double r;
    };
    // The cell of a coordinate along an axis of `count` cells, clamped to the grid: monotone in v,
    // so a box's first and last cells hold every cell a point within the box falls in.
    size_t cellOf(double v, double lo, size_t count) const {
        const double k = std::floor((v - lo) * perCell_);
        if (!(k > 0)) return 0;
        return k >= static_cast<double>(count - 1) ? count - 1 : static_cast<size_t>(k);
    }
    // About one cell a source, each source listed (by index) in every cell its box meets; not built
    // where the boxes are not finite or would fill too many cells (a few long sources over many
    // short ones), sourcesAt then tries them all.
    void buildGrid() {
        gridTried_ = true;
        KvGePoint2d lo, hi;
        bool none = true;
        for (const Source& so : src_) qelprofile_detail::growExtents(so.lo, so.hi, lo, hi, none);
        const double size = std::max(hi.x - lo.x, hi.y - lo.y);
        if (!std::isfinite(size) || !(size > 0)) return;
        const size_t side = std::min<size_t>(1024, static_cast<size_t>(std::ceil(std::sqrt(double(src_.size())))));
        perCell_ = static_cast<double>(side) / size;
        gridLo_ = lo;
        cols_ = std::max<size_t>(1, static_cast<size_t>(std::ceil((hi.x - lo.x) * perCell_)));
        rows_ = std::max<size_t>(1, static_cast<size_t>(std::ceil((hi.y - lo.y) * perCell_)));
        cols_ = std::min(cols_, side);
        rows_ = std::min(rows_, side);
        std::vector<size_t> first(cols_ * rows_ + 1, 0);
        size_t listed = 0;
        for (const Source& so : src_) {
            const size_t x0 = cellOf(so.lo.x, lo.x, cols_), x1 = cellOf(so.hi.x, lo.x, cols_);
            const size_t y0 = cellOf(so.lo.y, lo.y, rows_), y1 = cellOf(so.hi.y, lo.y, rows_);
            listed += (x1 - x0 + 1) * (y1 - y0 + 1);
            if (listed > 16 * src_.size()) return;
            for (size_t y = y0; y <= y1; ++y)
                for (size_t x = x0; x <= x1; ++x) ++first[y * cols_ + x + 1];
        }
        for (size_t c = 1; c < first.size(); ++c) first[c] += first[c - 1];
        cellSources_.resize(listed);
        std::vector<size_t> at(first.begin(), first.end() - 1);
        for (size_t i = 0; i < src_.size(); ++i) {
            const Source& so = src_[i];
            const size_t x0 = cellOf(so.lo.x, lo.x, cols_), x1 = cellOf(so.hi.x, lo.x, cols_);
            const size_t y0 = cellOf(so.lo.y, lo.y, rows_), y1 = cellOf(so.hi.y, lo.y, rows_);
            for (size_t y = y0; y <= y1; ++y)
                for (size_t x = x0; x <= x1; ++x) cellSources_[at[y * cols_ + x]++] = static_cast<int>(i);
        }
        cellFirst_ = std::move(first);
    }

    // A circle an operand's arc was chorded on that agrees with this one within the tolerance
    // (the one of least centre x among them), or this one, noted for the arcs after it. The
    // circles are kept in the order of their centres' x. Used at once: a later call may move it.
    const Circle& circleOf(const KvGePoint2d& c, double r) {
        auto at = std::lower_bound(circles_.begin(), circles_.end(), c.x - t_,
                                   [](const Circle& k, double x) { return k.c.x < x; });
        for (auto k = at; k != circles_.end() && k->c.x <= c.x + t_; ++k)
            if (k->c.distanceTo(c) <= t_ && std::fabs(k->r - r) <= t_) return *k;
        at = std::lower_bound(at, circles_.end(), c.x, [](const Circle& k, double x) { return k.c.x < x; });
        return *circles_.insert(at, Circle{c, r});
    }
    size_t keptBytes() const {
        return verts_.bytes() + recordOf_.capacity() * sizeof(int) + placed_.capacity() * sizeof(Placed) +
               exact_.capacity() * sizeof(KvGePoint2d);
    }
    void clearBuffers() {
        placed_.clear();
        exact_.clear();
        verts_.clear();
    }
    static void countVertices(const ClipperLib::PolyNode& node, size_t& count) {
        count += node.Contour.size();
        for (const ClipperLib::PolyNode* child : node.Childs) countVertices(*child, count);
    }
    // The record of a point filed for the vertex at `at` of placed_[pi]'s path (pi -1 for a
    // corner left out of it), made where the point has none.
    VertexInfo& fileAt(cInt x, cInt y, int pi, size_t at) {
        const size_t before = verts_.size();
        const int k = verts_.add(x, y);
        if (verts_.size() != before) occ_.emplace_back(pi, at);
        return verts_.record(k);
    }
    // What recordOf_ holds for a vertex: the index of its record, kNoRecord, or for a vertex of a
    // lonely block the source it lies on alone, as loneRecord(source).
    static constexpr int kNoRecord = -1;
    static int loneRecord(int src) { return -2 - src; }
    // The result's vertices, each with what rebuild reads of its sources beside it, in the order
    // collect rebuilds the contours; written from `next` on (recordOf_ is sized for the whole
    // result). Along a contour each vertex is looked for beside the operand's vertex the last one
    // was (the library keeps the operands' vertices as they are): one of a lonely block is its
    // arc's alone; else the record filed for its point, if any; else it is looked for on the
    // lonely blocks it may lie on, and where it is none of theirs either, it has no record (a
    // crossing).
    void keepContour(const Path& c, int*& next) {
        // The operand's vertex the last vertex was: path[at] of the chords path[first, end) of
        // placed_[pi] (pi -1 for none), with the lonely flags of their blocks (null for none)
        // and their source.
        int pi = -1, src = -1;
        const IntPoint* path = nullptr;
        const uint8_t* blocks = nullptr;
        size_t first = 0, end = 0, at = 0;
        const auto follow = [&](int i, size_t k) {
            pi = i;
            at = k;
            if (i < 0) return;
            const Placed& p = placed_[static_cast<size_t>(i)];
            path = paths_[p.path].data();
            first = p.firstChord;
            end = p.firstChord + p.chords;
            blocks = p.blocks > 0 ? lonely_.data() + p.firstBlock : nullptr;
            src = p.src;
        };
        for (const IntPoint& q : c) {
            if (pi >= 0) {
                if (at + 1 < end && path[at + 1] == q) ++at;
                else if (at > first && path[at - 1] == q) --at;
                else pi = -1;
                if (pi >= 0 && blocks && blocks[(at - first) / kBlock]) {
                    *next++ = loneRecord(src);
                    continue;
                }
            }
            const int k = verts_.indexOf(q.X, q.Y);
            if (k >= 0) {
                *next++ = k;
                follow(occ_[static_cast<size_t>(k)].first, occ_[static_cast<size_t>(k)].second);
                continue;
            }
            int i = -1;
            size_t a = 0;
            if (anyLonely_ && findLonely(q, i, a)) {
                follow(i, a);
                *next++ = loneRecord(src);
                continue;
            }
            pi = -1;
            *next++ = kNoRecord;
        }
    }
    void keepVertices(const ClipperLib::PolyNode& node, int*& next) {
        for (const ClipperLib::PolyNode* outer : node.Childs) {
            keepContour(outer->Contour, next);
            for (const ClipperLib::PolyNode* hole : outer->Childs) keepContour(hole->Contour, next);
            for (const ClipperLib::PolyNode* hole : outer->Childs) keepVertices(*hole, next);
        }
    }
    void markCells(const ClipperLib::PolyNode& node) {
        for (const ClipperLib::PolyNode* child : node.Childs) {
            for (const IntPoint& q : child->Contour) {
                const size_t cell = cellOf(q.Y) * kCellsASide + cellOf(q.X);
                cellMap_[cell >> 6] |= uint64_t(1) << (cell & 63);
            }
            markCells(*child);
        }
    }

    // Blocks of this many chord vertices of an arc are told lonely or not as a whole.
    static constexpr size_t kBlock = 32;
    // Tells each block of an arc's chord vertices lonely where no other segment's vertex can lie
    // there: the box of the block's vertices (its arc from the vertex before the block to the one
    // after it, grown by that arc's sag and the rounding) meets no other segment's box grown by how
    // far that segment's vertices may lie from it (chords made on a circle within t of its own, a
    // corner within t of a straight segment). A vertex of a lonely block is then that arc's alone:
    // its record would hold the arc and nothing else. Only arcs chorded on their own circle, with
    // chords of four grid steps or more, have blocks: their vertices lie within their source's box
    // and apart from each other and from the arc's ends. Other segments are found through the grid
    // of sourcesAt; without one, past a few dozen sources, no block is lonely.
    void markLonelyBlocks() {
        lonely_.clear();
        anyLonely_ = false;
        if (src_.size() > 32 && !gridTried_) buildGrid();
        const bool grid = !cellFirst_.empty();
        if (!grid && src_.size() > 64) return;
        const double grow = 8 * t_ + 4 * unit_;
        seen_.assign(src_.size(), -1);
        placedOf_.assign(src_.size(), -1);
        for (size_t i = 0; i < placed_.size(); ++i) {
            Placed& p = placed_[i];
            p.blocks = 0;
            if (!p.arc || !p.own) continue;
            const Source& so = src_[static_cast<size_t>(p.src)];
            const double step = std::fabs(so.sweep) / so.chords;
            if (!(2 * so.r * std::sin(0.5 * step) * perUnit_ >= 4) || !(step < 0.1)) continue;
            // The other segments whose grown box meets this arc's.
            others_.clear();
            const KvGePoint2d lo(so.lo.x - grow, so.lo.y - grow), hi(so.hi.x + grow, so.hi.y + grow);
            const auto consider = [&](int q) {
                if (q == p.src || seen_[static_cast<size_t>(q)] == static_cast<int>(i)) return;
                seen_[static_cast<size_t>(q)] = static_cast<int>(i);
                const Source& qs = src_[static_cast<size_t>(q)];
                if (qs.lo.x - grow <= hi.x && qs.hi.x + grow >= lo.x && qs.lo.y - grow <= hi.y &&
                    qs.hi.y + grow >= lo.y)
                    others_.push_back(q);
            };
            if (grid) {
                const size_t x0 = cellOf(lo.x, gridLo_.x, cols_), x1 = cellOf(hi.x, gridLo_.x, cols_);
                const size_t y0 = cellOf(lo.y, gridLo_.y, rows_), y1 = cellOf(hi.y, gridLo_.y, rows_);
                for (size_t y = y0; y <= y1; ++y)
                    for (size_t x = x0; x <= x1; ++x) {
                        const size_t c = y * cols_ + x;
                        for (size_t k = cellFirst_[c]; k < cellFirst_[c + 1]; ++k) consider(cellSources_[k]);
                    }
            } else {
                for (int q = 0; q < static_cast<int>(src_.size()); ++q) consider(q);
            }
            placedOf_[static_cast<size_t>(p.src)] = static_cast<int>(i);
            p.firstBlock = lonely_.size();
            p.blocks = (p.chords + kBlock - 1) / kBlock;
            const Path& path = paths_[p.path];
            // The sag of an arc of angle a on this circle, in grid steps, is below r a² / 8.
            const double sag = 1.01 * so.r * perUnit_ / 8;
            const IntPoint end = toInt(so.b);
            for (size_t b = 0; b < p.blocks; ++b) {
                const size_t first = p.firstChord + b * kBlock;
                const size_t last = std::min(p.firstChord + p.chords, first + kBlock);
                const IntPoint& u = path[first - 1];
                const IntPoint w = last < p.firstChord + p.chords ? path[last] : end;
                const double a = step * static_cast<double>(last - first + 1);
                const double g = sag * a * a + 3;
                const double bx0 = o_.x + (static_cast<double>(std::min(u.X, w.X)) - g) * unit_;
                const double bx1 = o_.x + (static_cast<double>(std::max(u.X, w.X)) + g) * unit_;
                const double by0 = o_.y + (static_cast<double>(std::min(u.Y, w.Y)) - g) * unit_;
                const double by1 = o_.y + (static_cast<double>(std::max(u.Y, w.Y)) + g) * unit_;
                bool alone = true;
                for (int q : others_) {
                    const Source& qs = src_[static_cast<size_t>(q)];
                    if (qs.lo.x - grow <= bx1 && qs.hi.x + grow >= bx0 && qs.lo.y - grow <= by1 &&
                        qs.hi.y + grow >= by0) {
                        alone = false;
                        break;
                    }
                }
                lonely_.push_back(alone ? 1 : 0);
                anyLonely_ = anyLonely_ || alone;
            }
        }
    }
    // Whether q is a chord vertex of a lonely block: then that arc's placed segment and the
    // vertex's place in its path. The arcs with blocks whose box holds q are asked (the grid's
    // cell of q lists every source whose box holds it), each at the chord its direction from the
    // centre names and at the chords beside it.
    bool findLonely(const IntPoint& q, int& pi, size_t& at) const {
        const KvGePoint2d pt = toDouble(q);
        const auto onArc = [&](int s) {
            const int i = placedOf_[static_cast<size_t>(s)];
            if (i < 0) return false;
            const Placed& p = placed_[static_cast<size_t>(i)];
            const Source& so = src_[static_cast<size_t>(s)];
            if (p.blocks == 0 || pt.x < so.lo.x || pt.y < so.lo.y || pt.x > so.hi.x || pt.y > so.hi.y) return false;
            const double th = std::atan2(pt.y - so.c.y, pt.x - so.c.x);
            const double along = so.sweep > 0 ? wrap(th - so.sa) : wrap(so.sa - th);
            const double j = std::nearbyint(along / (std::fabs(so.sweep) / so.chords));
            const Path& path = paths_[p.path];
            for (double d = -1; d <= 1; ++d) {
                const double jj = j + d;
                if (!(jj >= 1 && jj <= static_cast<double>(p.chords))) continue;
                const size_t k = p.firstChord + static_cast<size_t>(jj) - 1;
                if (path[k] == q && lonely_[p.firstBlock + (k - p.firstChord) / kBlock]) {
                    pi = i;
                    at = k;
                    return true;
                }
            }
            return false;
        };
        if (cellFirst_.empty()) {
            for (int s = 0; s < static_cast<int>(src_.size()); ++s)
                if (onArc(s)) return true;
            return false;
        }
        const size_t c = cellOf(pt.y, gridLo_.y, rows_) * cols_ + cellOf(pt.x, gridLo_.x, cols_);
        for (size_t k = cellFirst_[c]; k < cellFirst_[c + 1]; ++k)
            if (onArc(cellSources_[k])) return true;
        return false;
    }
    std::vector<uint8_t> lonely_; // of every block (Placed::firstBlock)
    bool anyLonely_ = false;
    std::vector<int> placedOf_;               // of every source with blocks, its placed segment
    std::vector<int> seen_, others_;          // markLonelyBlocks' scratch
    std::vector<std::pair<int, size_t>> occ_; // of every record, the vertex it was made for (fileAt)

    // The result's vertex map (when useCellMap_): kCellsASide² cells over the frame, a bit each,
    // set where the result has a vertex (keepContour). A cell's coordinate is
    // (v + cellOff_) >> cellShift_, clamped to the map: monotone in v, so a point within a box lies
    // in a cell of the box's cells.
    static constexpr cInt kCellsASide = 256;
    size_t cellOf(cInt v) const {
        const cInt c = (v + cellOff_) >> cellShift_;
        return c <= 0 ? 0 : c >= kCellsASide ? static_cast<size_t>(kCellsASide - 1) : static_cast<size_t>(c);
    }
    // The grid coordinate at or beyond v on the side of `up`, clamped far outside the map.
    cInt gridBound(double v, double o, bool up) const {
        const double g = (v - o) * perUnit_;
        const double b = up ? std::ceil(g) + 1.0 : std::floor(g) - 1.0;
        if (!(b > -1.0e17)) return static_cast<cInt>(-1.0e17);
        return b < 1.0e17 ? static_cast<cInt>(b) : static_cast<cInt>(1.0e17);
    }
    // False only when no cell an arc's chord vertices can lie in holds a vertex of the result (a
    // box over many cells is not looked at: true); then none of its chord vertices is one, and
    // their lookups would all fail. An arc chorded on another operand's circle (centres and radii
    // within t) has its chord vertices within 2t of its circle and within about 2t beyond its
    // ends; the box is the arc's own grown by twice that and two grid steps.
    bool resultMayMeet(const Source& so) const {
        const double grow = 8 * t_ + 2 * unit_;
        const size_t x0 = cellOf(gridBound(so.lo.x - grow, o_.x, false));
        const size_t x1 = cellOf(gridBound(so.hi.x + grow, o_.x, true));
        const size_t y0 = cellOf(gridBound(so.lo.y - grow, o_.y, false));
        const size_t y1 = cellOf(gridBound(so.hi.y + grow, o_.y, true));
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > 64) return true;
        for (size_t y = y0; y <= y1; ++y)
            for (size_t x = x0; x <= x1; ++x) {
                const size_t cell = y * kCellsASide + x;
                if ((cellMap_[cell >> 6] >> (cell & 63)) & 1) return true;
            }
        return false;
    }
    cInt cellOff_ = 0;
    int cellShift_ = 0;
    bool useCellMap_ = false;
    std::vector<uint64_t> cellMap_;

    double t_;
    double unit_ = 1.0;
    double perUnit_ = 1.0; // 1 / unit_
    // toGrid takes the product's rounding below fastMax_ where it lies more than fastMargin_ from a
    // half: the bound at fastMax_ of the product's error, so at least that at any smaller value.
    double fastMax_ = 0, fastMargin_ = 1.0;
    KvGePoint2d o_;
    std::vector<Placed> placed_;
    std::vector<Path> paths_;
    std::vector<ArcBand> bands_;    // of every source, by index (clearlyOnArc)
    std::vector<size_t> madeSizes_; // of every path, with the corners left out of it
    Path dropped_;                  // the corners left out of the paths (Placed::firstDropped)
    Path onSegPoints_;              // addCornersOn's corners of one segment
    std::vector<KvGePoint2d> exact_;
    std::vector<KvGePoint2d> corners_;
    std::vector<std::pair<KvGePoint2d, KvGePoint2d>> extents_; // of every operand segment (noteExtents)
    // The grid of sourcesAt: cells row by row from gridLo_, each perCell_ cells a unit; the sources
    // of cell c are cellSources_[cellFirst_[c] … cellFirst_[c + 1]).
    bool gridTried_ = false;
    KvGePoint2d gridLo_;
    double perCell_ = 0;
    size_t cols_ = 0, rows_ = 0;
    std::vector<size_t> cellFirst_;
    std::vector<int> cellSources_;
    std::vector<Circle> circles_; // the circles arcs were chorded on (circleOf)
    std::vector<std::pair<double, KvGePoint2d>> onSeg_;
    // A vertex's sources in rebuild: its record's, else those it lies on.
    struct Srcs {
        int v[4];
        int n = 0;
        const int* begin() const { return v; }
        const int* end() const { return v + n; }
    };
    // A run of edges on one carrier in rebuild.
    // turnAbout: the source about whose centre the naming below found the run's turn by
    // chainTurnQuick (-1 when it did not ask), quickOk and quickTurn what that gave: the arc
    // made of the run asks the same of its own source, mostly that one.
    struct Run {
        int src;
        int first;
        int count;
        int turnAbout;
        bool quickOk;
        double quickTurn;
    };
    // rebuild's working arrays, kept from one contour to the next.
    struct RebuildScratch {
        std::vector<KvGePoint2d> pts, junction;
        std::vector<const VertexInfo*> info;
        std::vector<Srcs> vs;
        std::vector<int> es;
        std::vector<Run> runs;
    } rb_;
    VertexTable verts_;
    Unset<int> recordOf_;   // per vertex of the result, in the order of collect (keepVertices)
    size_t nextRecord_ = 0; // where the next contour's vertices start in recordOf_
};

QelGeRing* Engine::rebuild(const Path& path) {
    int n = static_cast<int>(path.size());
    const int* records = recordOf_.data() + nextRecord_;
    nextRecord_ += path.size();
    if (n < 3) return nullptr;
    // The working arrays are the engine's, kept from one contour to the next and only grown
    // (the first n elements are this contour's); every element the loops below read they write
    // first.
    const size_t size = static_cast<size_t>(n);
    if (rb_.pts.size() < size) {
        rb_.pts.resize(size);
        rb_.info.resize(size);
        rb_.vs.resize(size);
        rb_.es.resize(size);
    }
    std::vector<KvGePoint2d>& pts = rb_.pts;
    std::vector<const VertexInfo*>& info = rb_.info;
    // Sources of every vertex: recorded ones, else those it lies on.
    std::vector<Srcs>& vs = rb_.vs;
    for (int i = 0; i < n; ++i) {
        const int rec = records[i];
        const VertexInfo* vi = rec >= 0 ? &verts_.record(rec) : nullptr;
        info[i] = vi;
        if (rec < kNoRecord) {
            // A chord vertex of a lonely block: its arc alone.
            pts[i] = toDouble(path[i]);
            vs[i].v[0] = -2 - rec;
            vs[i].n = 1;
        } else if (vi) {
            pts[i] = vi->exact >= 0 ? exact_[static_cast<size_t>(vi->exact)] : toDouble(path[i]);
            // All four slots copied at once; those past nsrc are never read.
            std::memcpy(vs[i].v, vi->src, sizeof vs[i].v);
            vs[i].n = vi->nsrc;
        } else {
            pts[i] = toDouble(path[i]);
            sourcesAt(pts[i], vs[i].v, vs[i].n);
        }
    }
    // Source of every edge i → i+1.
    std::vector<int>& es = rb_.es;
    // A vertex's one source, -1 where it has none or more (an edge's end is the next one's start).
    const auto alone = [&](int i) { return vs[i].n == 1 ? vs[i].v[0] : -1; };
    for (int i = 0, atStart = alone(0); i < n; ++i) {
        const int j = i + 1 == n ? 0 : i + 1;
        const int atEnd = alone(j);
        const int lone = atStart;
        atStart = atEnd;
        KvGePoint2d m(0.5 * (pts[i].x + pts[j].x), 0.5 * (pts[i].y + pts[j].y));
        // Both ends on one arc alone (the chords of an arc): the edge is that arc's when its
        // middle is, and a point well inside the arc's band and sector needs no angle.
        if (lone >= 0 && lone == atEnd && clearlyOnArc(lone, m)) {
            es[i] = lone;
            continue;
        }
        es[i] = -1;
        double best = 1e300;
        for (int a : vs[i])
            for (int b : vs[j]) {
                if (!sameCarrier(a, b)) continue;
                double d = distanceToSource(src_[a], m);
                if (d <= src_[a].thr && d < best) {
                    best = d;
                    es[i] = a;
                }
            }
        if (es[i] < 0) {
            for (int a : vs[i])
                if (onSource(a, pts[j]) && onSource(a, m)) {
                    es[i] = a;
                    break;
                }
            if (es[i] < 0)
                for (int b : vs[j])
                    if (onSource(b, pts[i]) && onSource(b, m)) {
                        es[i] = b;
                        break;
                    }
            // An edge along two or more sources on one carrier (the union dropped the vertex
            // where one ends and the next begins, as where a face runs on into a neighbour's
            // face): the run on that carrier takes the source at its start, as runs do.
            for (int a : vs[i])
                for (int b : vs[j])
                    if (es[i] < 0 && sameCarrier(a, b)) es[i] = a;
        }
    }
    // Runs of edges on one carrier. Start after a carrier change.
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (es[i] < 0 || es[(i + n - 1) % n] < 0 || !sameCarrier(es[i], es[(i + n - 1) % n])) {
            start = i;
            break;
        }
    std::vector<Run>& runs = rb_.runs;
    runs.clear();
    if (start < 0) {
        // One closed carrier: a full circle only when the path goes once round its centre. A
        // sliver between two arcs of one circle (what is left where two operands share an arc,
        // their chords a rounding apart) goes along the arc and back: it has no area to keep.
        if (es[0] < 0 || !src_[es[0]].arc) return nullptr;
        const KvGePoint2d& c = src_[es[0]].c;
        double turn = 0;
        if (!chainTurnQuick(c, pts.data(), n, 0, n, turn) || std::fabs(std::fabs(turn) - KvGe::kPi) < kTurnMargin)
            turn = chainTurn(c, pts.data(), n, 0, n);
        if (std::fabs(turn) < KvGe::kPi) return nullptr;
        runs.push_back({es[0], 0, n, -1, false, 0.0});
    } else {
        for (int k = 0; k < n;) {
            int i = (start + k) % n;
            Run r{es[i], i, 1, -1, false, 0.0};
            ++k;
            if (r.src >= 0) {
                const int from = k;
                for (int e = i + 1 == n ? 0 : i + 1; k < n; e = e + 1 == n ? 0 : e + 1, ++k) {
                    // Along a run its edges mostly name the run's own source: no call for those.
                    const int x = es[e];
                    if (x != r.src && (x < 0 || !sameCarrier(x, r.src))) break;
                }
                r.count += k - from;
            }
            // The run takes the source at its start: the first source two edges in a row are
            // given. Where a face ends on the run's carrier (a shell's inner face lying on a
            // curved wall's outer face, ending where its end face starts), the run's first edge
            // leaves that corner for the next chord of the face running on, but both of its ends
            // lie on the face that ends there, and it is given to that face; named after it, the
            // whole run went to the object whose face only touches it.
            // Drawn a rounding off that circle, the chords of the ending face and of the face
            // running on cross each other beside the corner, so the run may start with a few
            // edges in a row on the ending face's last chords. A face that ends where the run
            // starts, in the run's direction, lies behind the run and never names it.
            double runTurn = 0;
            bool turnKnown = false;
            const auto endsAtStart = [&](int si) {
                const Source& so = src_[si];
                const KvGePoint2d& from = pts[r.first];
                if (!so.arc || std::min(from.distanceTo(so.a), from.distanceTo(so.b)) > so.thr) return false;
                if (!turnKnown) {
                    r.turnAbout = si;
                    r.quickOk = chainTurnQuick(so.c, pts.data(), n, r.first, r.count, runTurn);
                    if (r.quickOk) r.quickTurn = runTurn;
                    else runTurn = chainTurn(so.c, pts.data(), n, r.first, r.count);
                    turnKnown = true;
                }
                // The end the face reaches going the run's way round.
                const KvGePoint2d& reached = (runTurn > 0) == (so.sweep > 0) ? so.b : so.a;
                return reached.distanceTo(from) <= so.thr;
            };
            bool named = false;
            for (int e = 0; e + 1 < r.count; ++e) {
                const int a = (r.first + e) % n, b = (a + 1) % n;
                if (es[a] < 0 || es[a] != es[b] || endsAtStart(es[a])) continue;
                r.src = es[a];
                named = true;
                break;
            }
            if (!named && r.src >= 0 && endsAtStart(r.src))
                for (int e = 1; e < r.count; ++e) {
                    const int a = (r.first + e) % n;
                    if (es[a] < 0 || es[a] == r.src || endsAtStart(es[a])) continue;
                    r.src = es[a];
                    break;
                }
            runs.push_back(r);
        }
    }
    int nr = static_cast<int>(runs.size());
    // Junction points (the start of each run).
    std::vector<KvGePoint2d>& junction = rb_.junction;
    junction.assign(static_cast<size_t>(nr), KvGePoint2d());
    for (int k = 0; k < nr; ++k) {
        int v = runs[k].first;
        junction[k] = pts[v];
        if (info[v] && info[v]->exact >= 0) continue;
        int prevSrc = runs[(k + nr - 1) % nr].src;
        KvGePoint2d x;
        if (prevSrc >= 0 && runs[k].src >= 0 && nr > 1 && meet(prevSrc, runs[k].src, pts[v], x)) junction[k] = x;
    }
    auto* ring = new QelGeRing();
    // New, non-null segments are never refused, so their statuses are not read below.
    for (int k = 0; k < nr; ++k) {
        const Run& r = runs[k];
        KvGePoint2d p0 = junction[k];
        KvGePoint2d p1 = nr == 1 ? p0 : junction[(k + 1) % nr];
        if (r.src < 0 || !src_[r.src].arc) {
            if (nr == 1) break;
            if (r.src < 0 && r.count > 1) {
                // No source: keep the raw edges.
                KvGePoint2d prev = p0;
                for (int e = 1; e < r.count; ++e) {
                    KvGePoint2d q = pts[(r.first + e) % n];
                    (void)ring->appendSegment(new QelGeSegment2d(prev, q));
                    prev = q;
                }
                (void)ring->appendSegment(new QelGeSegment2d(prev, p1));
            } else {
                (void)ring->appendSegment(made(r.src, new KvGeLineSeg2d(p0, p1)));
            }
            continue;
        }
        const Source& s = src_[r.src];
        // Direction and turn of the run from its edges. The quick turn is taken only where it
        // is far from every value at which the choices below change.
        const double a0 = (p0 - s.c).angle();
        const double a1 = nr == 1 ? 0.0 : (p1 - s.c).angle();
        double turn = 0;
        bool quickOk = false;
        if (r.turnAbout == r.src) {
            quickOk = r.quickOk;
            if (quickOk) turn = r.quickTurn;
        } else {
            quickOk = chainTurnQuick(s.c, pts.data(), n, r.first, r.count, turn);
        }
        bool quick = quickOk && std::fabs(turn) >= kTurnMargin;
        if (quick && nr != 1) {
            const double sweep0 = turn < 0 ? wrap(a0 - a1) : wrap(a1 - a0);
            quick = std::fabs(std::remainder(std::fabs(turn) - sweep0 - KvGe::kPi, kTwoPi)) >= kTurnMargin;
        }
        if (!quick) turn = chainTurn(s.c, pts.data(), n, r.first, r.count);
        bool cw = turn < 0;
        double sweep;
        if (nr == 1) {
            sweep = kTwoPi;
        } else {
            sweep = cw ? wrap(a0 - a1) : wrap(a1 - a0);
            // The end points are exact, the turn only that of the chords: of the sweeps that
            // join the ends, the one nearest the turn. Where a run barely turns and its exact
            // ends lie a rounding the other way round (an arc shared by two operands, its chords
            // going along and back), that is no sweep at all, not a whole circle.
            double est = std::fabs(turn);
            while (sweep + kTwoPi - est < est - sweep) sweep += kTwoPi;
            if (est - (sweep - kTwoPi) < sweep - est) sweep -= kTwoPi;
            if (sweep <= 0) continue;
        }
        double st = cw ? wrap(kTwoPi - a0) : a0;
        if (sweep >= kTwoPi - 1e-12) {
            (void)ring->appendSegment(
                made(r.src, new KvGeCircArc2d(s.c, s.r, st, st + KvGe::kPi, KvGeVector2d::kXAxis, cw)));
            (void)ring->appendSegment(
                made(r.src, new KvGeCircArc2d(s.c, s.r, st + KvGe::kPi, st + kTwoPi, KvGeVector2d::kXAxis, cw)));
        } else {
            (void)ring->appendSegment(
                made(r.src, new KvGeCircArc2d(s.c, s.r, st, st + sweep, KvGeVector2d::kXAxis, cw)));
        }
    }
    ring->removeShortSegments(t_);
    if (ring->numSegments() < 2 || std::fabs(ring->area()) <= t_ * t_) {
        delete ring;
        return nullptr;
    }
    return ring;
}

void collect(Engine& eng, const ClipperLib::PolyNode* node, QelGeProfile& out) {
    // An outer contour, then its holes, then what lies inside the holes. A rebuilt
    // ring the profile refused would be left out anyway.
    for (const ClipperLib::PolyNode* outer : node->Childs) {
        if (QelGeRing* r = eng.rebuild(outer->Contour)) out.takeRing(r);
        for (const ClipperLib::PolyNode* hole : outer->Childs)
            if (QelGeRing* r = eng.rebuild(hole->Contour)) out.takeRing(r);
        for (const ClipperLib::PolyNode* hole : outer->Childs) collect(eng, hole, out);
    }
}

} // namespace

double chordError(double radius, double sweep, double t) {
    return chordErrorOf(radius, sweep, arcChords(radius, sweep, t));
}

void linearise(const QelGeRing& ring, double t, std::vector<KvGePoint2d>& pts) {
    pts.clear();
    for (int i = 0; i < ring.numSegments(); ++i) {
        const QelGeSegment2d* seg = ring.segmentAt(i);
        if (seg->isEmpty()) continue;
        pts.push_back(seg->startPoint());
        if (const KvGeCircArc2d* arc = seg->arc()) {
            int k = arcChords(arc->radius(), arc->sweep(), t);
            double sa = (seg->startPoint() - arc->center()).angle();
            double sw = arc->isClockWise() ? -arc->sweep() : arc->sweep();
            for (int j = 1; j < k; ++j) {
                double ang = sa + sw * j / k;
                pts.emplace_back(arc->center().x + arc->radius() * std::cos(ang),
                                 arc->center().y + arc->radius() * std::sin(ang));
            }
        }
    }
}

QelGeProfile* ringBoolean(const std::vector<const QelGeRing*>& subject, const std::vector<const QelGeRing*>& clip,
                          Op op, Fill fill, double t) {
    if (!(t > 0.0) || !std::isfinite(t)) return nullptr;
    Engine eng(t);
    size_t segments = 0, rings = 0;
    for (auto* list : {&subject, &clip})
        for (auto* r : *list)
            if (r) {
                segments += static_cast<size_t>(r->numSegments());
                ++rings;
            }
    eng.reserve(segments, rings);
    KvGePoint2d lo, hi;
    bool first = true;
    for (auto* r : subject)
        if (r) eng.noteExtents(*r, lo, hi, first);
    for (auto* r : clip)
        if (r) eng.noteExtents(*r, lo, hi, first);
    if (first) return nullptr;
    if (!std::isfinite(lo.x) || !std::isfinite(lo.y) || !std::isfinite(hi.x) || !std::isfinite(hi.y)) return nullptr;
    double ext =
        std::max({std::fabs(lo.x), std::fabs(lo.y), std::fabs(hi.x), std::fabs(hi.y), hi.x - lo.x, hi.y - lo.y});
    if (!std::isfinite(ext)) return nullptr;
    eng.setFrame(KvGePoint2d(0.5 * (lo.x + hi.x), 0.5 * (lo.y + hi.y)), ext);
    eng.setCellFrame(std::max(hi.x - lo.x, hi.y - lo.y));
    eng.noteCorners(subject);
    eng.noteCorners(clip);
    ClipperLib::Clipper clipper;
    try {
        for (auto* r : subject) {
            if (!r || r->numSegments() == 0) continue;
            const size_t index = eng.addRing(*r);
            if (eng.madeSize(index) >= 3) clipper.AddPath(eng.path(index), ClipperLib::ptSubject, true);
        }
        for (auto* r : clip) {
            if (!r || r->numSegments() == 0) continue;
            const size_t index = eng.addRing(*r);
            if (eng.madeSize(index) >= 3) clipper.AddPath(eng.path(index), ClipperLib::ptClip, true);
        }
        ClipperLib::ClipType ct = op == Op::kUnion        ? ClipperLib::ctUnion
                                  : op == Op::kDifference ? ClipperLib::ctDifference
                                                          : ClipperLib::ctIntersection;
        ClipperLib::PolyFillType pf = fill == Fill::kPositive ? ClipperLib::pftPositive : ClipperLib::pftNonZero;
        ClipperLib::PolyTree tree;
        if (!clipper.Execute(ct, tree, pf, pf)) return nullptr;
        eng.fileSources(tree);
        auto* out = new QelGeProfile();
        collect(eng, &tree, *out);
        if (out->numRings() == 0) {
            delete out;
            return nullptr;
        }
        return out;
    } catch (const ClipperLib::clipperException&) {
        return nullptr;
    }
}

} // namespace qelprofile
