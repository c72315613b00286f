// Shadow faces and outlines: casting onto a receiver, collecting faces by plane, filtering the
// input before the tree is built, the distance to the light and the outline of a face group.
#include "ShadowState.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <unordered_map>

using namespace zeva_shadow;

namespace {

uint64_t cellKey(int64_t x, int64_t y, int64_t z) {
    uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(y) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
    h ^= static_cast<uint64_t>(z) + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
    return h;
}

// Ids by the key of a grid cell, each cell's ids in the order filed: chains through two flat
// arrays, found through an open-addressed table of the keys, so that filing an id allocates
// nothing per cell. Keys that collide share a chain (the callers test what they find).
class CellChains {
public:
    // Room for about `expected` ids at the start (more as they come), so that the many small
    // face groups of a scene pay for no large table.
    explicit CellChains(size_t expected = 0) {
        size_t capacity = 8;
        while (capacity < 2 * expected) capacity *= 2;
        slots_.resize(capacity);
        mask_ = capacity - 1;
        ids_.reserve(expected);
        next_.reserve(expected);
    }
    void link(uint64_t k, int id) {
        if (2 * (used_ + 1) > slots_.size()) grow();
        Slot* slot = nullptr;
        for (size_t i = home(k);; i = (i + 1) & mask_) {
            slot = &slots_[i];
            if (!slot->used) {
                slot->used = true;
                slot->key = k;
                ++used_;
                break;
            }
            if (slot->key == k) break;
        }
        const int e = static_cast<int>(ids_.size());
        ids_.push_back(id);
        next_.push_back(-1);
        if (slot->head < 0) slot->head = e;
        else next_[static_cast<size_t>(slot->tail)] = e;
        slot->tail = e;
    }
    // visit(id) for the ids of the cell in the order filed, while it answers true.
    template <class Visit>
    void visit(uint64_t k, Visit&& visit) const {
        const Slot* slot = find(k);
        if (slot == nullptr) return;
        for (int e = slot->head; e >= 0; e = next_[static_cast<size_t>(e)])
            if (!visit(ids_[static_cast<size_t>(e)])) return;
    }
    // The same, taking the ids for which gone(id) holds out of the chain as they are met.
    template <class Gone, class Visit>
    void visitLive(uint64_t k, Gone& gone, Visit&& visit) {
        Slot* slot = const_cast<Slot*>(find(k));
        if (slot == nullptr) return;
        int before = -1;
        for (int e = slot->head; e >= 0;) {
            const int id = ids_[static_cast<size_t>(e)];
            const int after = next_[static_cast<size_t>(e)];
            if (gone(id)) {
                // Out of the chain; a chain left empty keeps its slot, so that probing goes on.
                if (before < 0) slot->head = after;
                else next_[static_cast<size_t>(before)] = after;
                if (slot->tail == e) slot->tail = before;
                e = after;
                continue;
            }
            if (!visit(id)) return;
            before = e;
            e = after;
        }
    }

private:
    // A cell's chain: entries head .. tail through next_.
    struct Slot {
        uint64_t key = 0;
        int head = -1, tail = -1;
        bool used = false;
    };
    size_t home(uint64_t k) const {
        k ^= k >> 31;
        k *= 0xBF58476D1CE4E5B9ull;
        k ^= k >> 29;
        return static_cast<size_t>(k) & mask_;
    }
    const Slot* find(uint64_t k) const {
        for (size_t i = home(k);; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (!slot.used) return nullptr;
            if (slot.key == k) return &slot;
        }
    }
    void grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        mask_ = slots_.size() - 1;
        for (const Slot& s : old) {
            if (!s.used) continue;
            size_t i = home(s.key);
            while (slots_[i].used) i = (i + 1) & mask_;
            slots_[i] = s;
        }
    }
    std::vector<Slot> slots_;
    size_t mask_;
    size_t used_ = 0;
    std::vector<int> ids_, next_;
};

// Edges by the grid cell of their start point, so the search for an equal edge looks at the few
// edges near it instead of the whole list. The cell is 64 times the equality tolerance, so an
// equal point lies in the same cell or a neighbouring one, and only in a neighbour on whose
// side p lies within (a little more than) the tolerance of its cell's border: mostly one cell
// is looked into. Ids are list
// positions; a removed edge stays in the index and is skipped through the caller's alive flags.
// With `ascending` the ids are filed in ascending order, never again, so that a cell's search
// stops at its first match. An edge may also be filed by the cells of both its ends, and then
// looked for by both (the pairing of duplicates): of the many edges that leave one corner of a
// face group only those that end near the other point are looked at.
class EdgeIndex {
public:
    explicit EdgeIndex(double tolerance, bool ascending = false, size_t expected = 0)
        : tolerance_(tolerance), cell_(64.0 * tolerance), ascending_(ascending), chains_(expected) {}
    void add(int id, const point3d& start) { chains_.link(keyOf(start), id); }
    // The least id accepted by match among the edges starting near p (no more than below).
    template <class Match>
    int first(const point3d& p, int below, Match match) const {
        int best = below;
        int64_t lo[3], hi[3];
        range(p, lo, hi);
        for (int64_t x = lo[0]; x <= hi[0]; ++x)
            for (int64_t y = lo[1]; y <= hi[1]; ++y)
                for (int64_t z = lo[2]; z <= hi[2]; ++z)
                    chains_.visit(cellKey(x, y, z), [&](int id) {
                        if (ascending_ && id >= best) return false;
                        if (id < best && match(id)) best = id;
                        return true;
                    });
        return best;
    }
    // The cells a search around a point looks into; own: the key of the point's own cell.
    struct Span {
        int64_t lo[3], hi[3];
        uint64_t own;
    };
    Span span(const point3d& p) const {
        Span s;
        range(p, s.lo, s.hi);
        s.own = keyOf(p);
        return s;
    }
    // An edge filed by the cells of both its ends.
    void add(int id, const Span& start, const Span& end) { chains_.link(pairKey(start.own, end.own), id); }
    // The least id accepted by match among the edges filed by both ends that start near p and
    // end near q (the cells of span(p) and span(q)). Edges for which gone(id) holds are never
    // accepted again and are taken out of the chains they are met in, so that an edge repeated
    // many times in a group is not looked at again.
    template <class Match, class Gone>
    int first(const Span& p, const Span& q, int below, Match match, Gone gone) {
        int best = below;
        for (int64_t x = p.lo[0]; x <= p.hi[0]; ++x)
            for (int64_t y = p.lo[1]; y <= p.hi[1]; ++y)
                for (int64_t z = p.lo[2]; z <= p.hi[2]; ++z) {
                    const uint64_t from = cellKey(x, y, z);
                    for (int64_t u = q.lo[0]; u <= q.hi[0]; ++u)
                        for (int64_t v = q.lo[1]; v <= q.hi[1]; ++v)
                            for (int64_t w = q.lo[2]; w <= q.hi[2]; ++w)
                                chains_.visitLive(pairKey(from, cellKey(u, v, w)), gone, [&](int id) {
                                    if (ascending_ && id >= best) return false;
                                    if (id < best && match(id)) best = id;
                                    return true;
                                });
                }
        return best;
    }

private:
    void range(const point3d& p, int64_t* lo, int64_t* hi) const {
        const double v[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k) {
            const int64_t c = cellOf(v[k]);
            // Widened beyond the tolerance by more than the rounding of the sum; a figure not
            // finite or a tolerance of no width looks at both neighbours, as before.
            const double reach = 1.5 * tolerance_ + 1e-15 * std::fabs(v[k]);
            const double below = (v[k] - reach) / cell_, above = (v[k] + reach) / cell_;
            if (std::fabs(below) < 1e15 && std::fabs(above) < 1e15) {
                // For a whole c held exactly, floor(x) < c where x < c and floor(x) > c where
                // x >= c + 1: the cells of cellOf without rounding down twice more.
                const double whole = static_cast<double>(c);
                lo[k] = below < whole ? c - 1 : c;
                hi[k] = above >= whole + 1.0 ? c + 1 : c;
            } else {
                lo[k] = cellOf(v[k] - reach) < c ? c - 1 : c;
                hi[k] = cellOf(v[k] + reach) > c ? c + 1 : c;
            }
            if (!std::isfinite(v[k]) || !(reach > 0.0)) lo[k] = c - 1, hi[k] = c + 1;
        }
    }
    int64_t cellOf(double v) const {
        // Far-out coordinates share the outermost cells rather than overflow the cast.
        return static_cast<int64_t>(std::max(-9e18, std::min(9e18, std::floor(v / cell_))));
    }
    uint64_t keyOf(const point3d& p) const { return cellKey(cellOf(p.x), cellOf(p.y), cellOf(p.z)); }
    static uint64_t pairKey(uint64_t from, uint64_t to) {
        uint64_t h = from * 0x9E3779B97F4A7C15ull;
        h ^= to + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
        return h;
    }
    double tolerance_;
    double cell_;
    bool ascending_;
    CellChains chains_;
};

double distance(const point3d& a, const point3d& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

void setLine(Segment* s) {
    if (!s->line) s->line = new SegmentLine{};
    const point3d& a = *s->start;
    const point3d& b = *s->end;
    SegmentLine& l = *s->line;
    l.dx = a.x - b.x;
    l.dy = a.y - b.y;
    l.dz = a.z - b.z;
    l.length = std::sqrt(l.dx * l.dx + l.dy * l.dy + l.dz * l.dz);
    l.mxy = a.x * b.y - b.x * a.y;
    l.myz = a.y * b.z - b.y * a.z;
    l.mxz = a.x * b.z - b.x * a.z;
}

bool onLine(const point3d& p, const SegmentLine& l, double t) {
    return std::fabs(p.y * l.dx - p.x * l.dy - l.mxy) <= t && std::fabs(p.z * l.dx - p.x * l.dz - l.mxz) <= t &&
           std::fabs(p.z * l.dy - p.y * l.dz - l.myz) <= t;
}

bool sameEdge(const Segment* s, const point3d& a, const point3d& b, double t) {
    return (samePoint(*s->start, a, t) && samePoint(*s->end, b, t)) ||
           (samePoint(*s->start, b, t) && samePoint(*s->end, a, t));
}

void dropEdge(std::vector<Segment*>& edges, size_t i) {
    deleteSegment(edges[i]);
    edges.erase(edges.begin() + static_cast<long>(i));
}

void setEnds(Segment* s, point3d* start, point3d* end) {
    s->start = start;
    s->end = end;
    setLine(s);
}

// Some product of corresponding direction components with the given sign.
bool someProduct(const SegmentLine& c, const SegmentLine& a, bool negative) {
    const double p[3] = {c.dx * a.dx, c.dy * a.dy, c.dz * a.dz};
    for (double v : p)
        if (negative ? v < 0.0 : v > 0.0) return true;
    return false;
}

// The ends c and a take when they are folded over each other: sharing an end point and running
// back along each other; false when they are not.
bool foldOf(const Segment* c, const Segment* a, point3d*& cs, point3d*& ce, point3d*& as, point3d*& ae) {
    point3d *v = c->start, *w = c->end, *a1 = a->start, *a2 = a->end;
    cs = ce = as = ae = nullptr;
    const SegmentLine &lc = *c->line, &la = *a->line;
    if (samePoint(*v, *a2, 1e-6)) {
        if (someProduct(lc, la, true) && onLine(*a1, lc, 1e-8)) cs = as = a1, ce = ae = w;
    } else if (samePoint(*w, *a1, 1e-6)) {
        if (someProduct(lc, la, true) && onLine(*a2, lc, 1e-8)) cs = as = v, ce = ae = a2;
    } else if (samePoint(*v, *a1, 1e-6)) {
        if (someProduct(lc, la, false) && onLine(*a2, lc, 1e-8)) cs = a2, ce = w, as = w, ae = a2;
    } else if (samePoint(*w, *a2, 1e-6)) {
        if (someProduct(lc, la, false) && onLine(*a1, lc, 1e-8)) cs = v, ce = a1, as = a1, ae = v;
    }
    return cs != nullptr;
}

// Folded edges that share an end point and run over each other become the part covered once:
// each edge in turn against every later one, as first written (kept for the tests).
void joinFoldedByWalk(std::vector<Segment*>& edges) {
    size_t i = 0;
    while (i < edges.size()) {
        Segment* c = edges[i];
        if (c->line->length < 1e-6) {
            dropEdge(edges, i);
            continue;
        }
        bool cRemoved = false;
        for (size_t j = i + 1; j < edges.size();) {
            Segment* a = edges[j];
            if (a->line->length < 1e-6) {
                dropEdge(edges, j);
                continue;
            }
            point3d *cs, *ce, *as, *ae;
            if (!foldOf(c, a, cs, ce, as, ae)) {
                ++j;
                continue;
            }
            if (a->line->length <= c->line->length) {
                dropEdge(edges, j);
                setEnds(c, cs, ce);
                j = i + 1;
            } else {
                setEnds(a, as, ae);
                dropEdge(edges, i);
                cRemoved = true;
                break;
            }
        }
        if (!cRemoved) ++i;
    }
}

// The edges' boxes in a grid of cells, to find the edges whose boxes come within a reach of an
// edge's box without looking at all of them. An edge is filed again whenever its ends change;
// the old entries stay and are told apart by the box test against its present ends. Edges whose
// box is not finite or spans too many cells are handed to every search.
class EdgeGrid {
public:
    explicit EdgeGrid(const std::vector<Segment*>& edges) : edges_(edges), stamp_(edges.size(), 0) {
        // Cells twice the mean extent of an edge: most edges fill one or two cells.
        double sum = 0.0;
        size_t counted = 0;
        for (const Segment* s : edges) {
            const double e = std::max({std::fabs(s->start->x - s->end->x), std::fabs(s->start->y - s->end->y),
                                       std::fabs(s->start->z - s->end->z)});
            if (std::isfinite(e)) sum += e, ++counted;
        }
        cell_ = std::max(counted ? 2.0 * sum / static_cast<double>(counted) : 1.0, 1e-3);
        for (size_t i = 0; i < edges.size(); ++i) file(static_cast<int>(i));
    }
    void file(int id) {
        int64_t lo[3], hi[3];
        if (!span(edges_[static_cast<size_t>(id)], 0.0, lo, hi)) {
            everywhere_.push_back(id);
            return;
        }
        for (int64_t x = lo[0]; x <= hi[0]; ++x)
            for (int64_t y = lo[1]; y <= hi[1]; ++y)
                for (int64_t z = lo[2]; z <= hi[2]; ++z) cells_[cellKey(x, y, z)].push_back(id);
    }
    // The ids, ascending, of the edges whose boxes come within `reach` of s's box, and perhaps a
    // few more; every edge when s's box is not finite or too large for the grid.
    void near(const Segment* s, double reach, std::vector<int>& out) {
        out.clear();
        int64_t lo[3], hi[3];
        if (!std::isfinite(reach) || !span(s, reach, lo, hi)) {
            for (size_t i = 0; i < edges_.size(); ++i) out.push_back(static_cast<int>(i));
            return;
        }
        ++round_;
        double blo[3], bhi[3];
        boxOf(s, reach, blo, bhi);
        auto take = [&](int id) {
            if (stamp_[static_cast<size_t>(id)] == round_) return;
            stamp_[static_cast<size_t>(id)] = round_;
            double olo[3], ohi[3];
            boxOf(edges_[static_cast<size_t>(id)], 0.0, olo, ohi);
            for (int k = 0; k < 3; ++k)
                if (olo[k] > bhi[k] || ohi[k] < blo[k]) return; // false for a box not finite: taken
            out.push_back(id);
        };
        for (int id : everywhere_) take(id);
        for (int64_t x = lo[0]; x <= hi[0]; ++x)
            for (int64_t y = lo[1]; y <= hi[1]; ++y)
                for (int64_t z = lo[2]; z <= hi[2]; ++z) {
                    auto it = cells_.find(cellKey(x, y, z));
                    if (it != cells_.end())
                        for (int id : it->second) take(id);
                }
        std::sort(out.begin(), out.end());
    }

private:
    // The box of s widened by reach, and more by a trace of its coordinates for the rounding.
    static void boxOf(const Segment* s, double reach, double* lo, double* hi) {
        const double a[3] = {s->start->x, s->start->y, s->start->z}, b[3] = {s->end->x, s->end->y, s->end->z};
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(a[k], b[k]);
            hi[k] = std::max(a[k], b[k]);
            lo[k] -= reach + 1e-15 * std::fabs(lo[k]);
            hi[k] += reach + 1e-15 * std::fabs(hi[k]);
        }
    }
    // The cells s's widened box touches; false when it is not finite or touches too many.
    bool span(const Segment* s, double reach, int64_t* lo, int64_t* hi) const {
        double blo[3], bhi[3];
        boxOf(s, reach, blo, bhi);
        double cells = 1.0;
        for (int k = 0; k < 3; ++k) {
            const double l = std::floor(blo[k] / cell_), h = std::floor(bhi[k] / cell_);
            if (!std::isfinite(l) || !std::isfinite(h) || std::fabs(l) > 1e15 || std::fabs(h) > 1e15) return false;
            lo[k] = static_cast<int64_t>(l);
            hi[k] = static_cast<int64_t>(h);
            cells *= h - l + 1.0;
        }
        return cells <= 512.0;
    }
    const std::vector<Segment*>& edges_;
    double cell_ = 1.0;
    std::unordered_map<uint64_t, std::vector<int>> cells_;
    std::vector<int> everywhere_;
    std::vector<unsigned> stamp_;
    unsigned round_ = 0;
};

// The edges kept in list order; the others are freed.
void keepEdges(std::vector<Segment*>& edges, const std::vector<char>& gone) {
    size_t k = 0;
    for (size_t i = 0; i < edges.size(); ++i) {
        if (gone[i]) deleteSegment(edges[i]);
        else edges[k++] = edges[i];
    }
    edges.resize(k);
}

// The walk above, each edge looking only at the later edges with an end within the tolerance
// of one of its own: two edges that share no end point within 1e-6 are never folded, so the
// same pairs are joined in the same order. Short edges are dropped when their turn comes
// rather than when the walk passes them, which leaves the same list.
void joinFolded(std::vector<Segment*>& edges) {
    if (g.walkAllEdgePairs) return joinFoldedByWalk(edges);
    const int count = static_cast<int>(edges.size());
    std::vector<char> gone(edges.size(), 0);
    // Each edge's partner is searched among the edges with an end near its own ends, both ends
    // filed again whenever they change (an old entry fails the fold test or finds the same edge).
    EdgeIndex ends(1e-6, false, 2 * edges.size());
    for (int i = 0; i < count; ++i) {
        ends.add(i, *edges[static_cast<size_t>(i)]->start);
        ends.add(i, *edges[static_cast<size_t>(i)]->end);
    }
    for (int i = 0; i < count; ++i) {
        if (gone[static_cast<size_t>(i)]) continue;
        Segment* c = edges[static_cast<size_t>(i)];
        if (c->line->length < 1e-6) {
            gone[static_cast<size_t>(i)] = 1;
            continue;
        }
        const auto folds = [&](int j) {
            if (j <= i || gone[static_cast<size_t>(j)]) return false;
            const Segment* a = edges[static_cast<size_t>(j)];
            point3d *cs, *ce, *as, *ae;
            return !(a->line->length < 1e-6) && foldOf(c, a, cs, ce, as, ae);
        };
        for (bool again = true; again;) {
            again = false;
            const int j = std::min(ends.first(*c->start, count, folds), ends.first(*c->end, count, folds));
            if (j >= count) break;
            Segment* a = edges[static_cast<size_t>(j)];
            point3d *cs, *ce, *as, *ae;
            (void)foldOf(c, a, cs, ce, as, ae);
            if (a->line->length <= c->line->length) {
                gone[static_cast<size_t>(j)] = 1;
                setEnds(c, cs, ce);
                ends.add(i, *c->start);
                ends.add(i, *c->end);
                again = true;
            } else {
                setEnds(a, as, ae);
                ends.add(j, *a->start);
                ends.add(j, *a->end);
                gone[static_cast<size_t>(i)] = 1;
            }
        }
    }
    keepEdges(edges, gone);
}

bool between(const point3d& x, const point3d& y, const point3d& z, bool inclusive) {
    const double excess = distance(x, y) + distance(x, z) - distance(y, z);
    return inclusive ? excess <= 1e-8 : excess < 1e-8;
}

bool apartInSomeCoordinate(const point3d& w, const point3d& f, const point3d& r, const point3d& q) {
    const double wv[3] = {w.x, w.y, w.z}, fv[3] = {f.x, f.y, f.z}, rv[3] = {r.x, r.y, r.z}, qv[3] = {q.x, q.y, q.z};
    for (int k = 0; k < 3; ++k)
        if ((wv[k] - rv[k]) * (wv[k] - qv[k]) > 1e-10 && (fv[k] - rv[k]) * (fv[k] - qv[k]) > 1e-10 &&
            (rv[k] - wv[k]) * (rv[k] - fv[k]) > 1e-10 && (qv[k] - wv[k]) * (qv[k] - fv[k]) > 1e-10)
            return true;
    return false;
}

// One change of E against a collinear G that it meets or overlaps; false when nothing changes.
bool cutOverlap(Segment* e, Segment* g2) {
    point3d *w = e->start, *f = e->end, *r = g2->start, *q = g2->end;
    const double dwq = distance(*w, *q), dfr = distance(*f, *r), dwr = distance(*w, *r), dfq = distance(*f, *q);
    auto set = [](Segment* s, point3d* a, point3d* b, double length) {
        s->start = a;
        s->end = b;
        s->line->length = length;
    };
    if (dwq < 1e-6) {
        set(e, r, f, dfr), g2->line->length = 0.0;
    } else if (dfr < 1e-6) {
        set(e, w, q, dwq), g2->line->length = 0.0;
    } else if (dwr < 1e-6) {
        set(e, q, f, dfq), g2->line->length = 0.0;
    } else if (dfq < 1e-6) {
        set(e, w, r, dwr), g2->line->length = 0.0;
    } else if (!between(*w, *r, *q, true)) {
        if (between(*r, *w, *f, false)) set(e, w, r, dwr), set(g2, f, q, dfq);
        else if (between(*q, *w, *f, false)) set(e, w, q, dwq), set(g2, r, f, dfr);
        else return false;
    } else {
        if (between(*f, *r, *q, true)) return false; // E lies inside G
        if (between(*r, *w, *f, false)) set(e, r, f, dfr), set(g2, w, q, dwq);
        else if (between(*q, *w, *f, false)) set(e, q, f, dfq), set(g2, r, w, dwr);
        else return false;
    }
    return true;
}

// Whether other lies on e's line within t and meets or overlaps it, and if so the change made.
bool overlapCut(Segment* e, Segment* other, double t) {
    return onLine(*other->start, *e->line, t) && onLine(*other->end, *e->line, t) &&
           !apartInSomeCoordinate(*e->start, *e->end, *other->start, *other->end) && cutOverlap(e, other);
}

// Collinear edges that meet or overlap are cut into the parts covered once: each edge in turn
// against every other, from the start of the list after each change, as first written (kept
// for the tests).
void cutOverlapsByWalk(std::vector<Segment*>& edges) {
    for (double t = 1e-7; t < 0.5 * 1e-5; t *= 10.0) {
        size_t i = 0;
        while (i < edges.size()) {
            if (edges[i]->line->length < 1e-6) {
                dropEdge(edges, i);
                continue;
            }
            // Each change shortens or joins edges; the budget only guards against a cycle of
            // changes that rounding could make on nearly collinear input.
            size_t budget = 4 * edges.size() + 64;
            for (size_t j = 0; j < edges.size();) {
                if (j == i) {
                    ++j;
                    continue;
                }
                Segment* e = edges[i];
                Segment* other = edges[j];
                if (other->line->length < 1e-6) {
                    dropEdge(edges, j);
                    if (j < i) --i;
                    continue;
                }
                if (!overlapCut(e, other, t)) {
                    ++j;
                    continue;
                }
                if (e->line->length > 1e-6) setLine(e);
                if (other->line->length > 1e-6) setLine(other);
                if (budget-- == 0) break;
                j = 0;
            }
            ++i;
        }
    }
    for (size_t i = 0; i < edges.size();) {
        if (edges[i]->line->length < 1e-6) dropEdge(edges, i);
        else ++i;
    }
}

// How far beyond e's box an edge may lie and still be cut by it: an end within 1e-6 of one of
// e's, or an end x with |x − w| + |x − f| − |w − f| < 1e-8 (w, f e's ends). Those x fill an
// ellipsoid about e, reaching sqrt(ε (2L + ε)) / 2 from its axis (L = |w − f|) and ε / 2 beyond
// its ends; ε grows by the rounding of the three distances.
double cutReach(const Segment* e) {
    const double length = distance(*e->start, *e->end);
    const double eps = 1.01e-8 + 4e-15 * (length + 1.0);
    return std::max(1.5e-6, 1.5 * (0.5 * std::sqrt(eps * (2.0 * length + eps)) + eps));
}

// The walk above, each edge looking only at the edges whose boxes come within its cutReach,
// in list order, so the same pairs are cut in the same order. The short edges the walk drops
// as it passes them are counted the same way (they are never cut), so the budget is the same.
void cutOverlaps(std::vector<Segment*>& edges) {
    if (g.walkAllEdgePairs) return cutOverlapsByWalk(edges);
    const int count = static_cast<int>(edges.size());
    std::vector<char> gone(edges.size(), 0);
    auto isShort = [&](int id) { return edges[static_cast<size_t>(id)]->line->length < 1e-6; };
    // The short edges still in the walk's list, and the length of that list.
    std::set<int> shortKept;
    size_t listed = edges.size();
    for (int i = 0; i < count; ++i)
        if (isShort(i)) shortKept.insert(i);
    auto drop = [&](int id) {
        gone[static_cast<size_t>(id)] = 1;
        shortKept.erase(id);
        --listed;
    };
    // What the walk drops as it passes the edges before `end`, all but `current`.
    auto passed = [&](int end, int current) {
        for (auto it = shortKept.begin(); it != shortKept.end() && *it < end;) {
            if (*it == current) {
                ++it;
                continue;
            }
            gone[static_cast<size_t>(*it)] = 1;
            --listed;
            it = shortKept.erase(it);
        }
    };
    auto refile = [&](int id) {
        if (isShort(id)) shortKept.insert(id);
        else shortKept.erase(id);
    };
    EdgeGrid grid(edges);
    std::vector<int> near;
    for (double t = 1e-7; t < 0.5 * 1e-5; t *= 10.0) {
        for (int i = 0; i < count; ++i) {
            if (gone[static_cast<size_t>(i)]) continue;
            if (isShort(i)) {
                drop(i);
                continue;
            }
            size_t budget = 4 * listed + 64;
            Segment* e = edges[static_cast<size_t>(i)];
            for (;;) {
                grid.near(e, cutReach(e), near);
                int hit = -1;
                for (int j : near) {
                    if (j == i || gone[static_cast<size_t>(j)] || isShort(j)) continue;
                    if (overlapCut(e, edges[static_cast<size_t>(j)], t)) {
                        hit = j;
                        break;
                    }
                }
                if (hit < 0) {
                    passed(count, i);
                    break;
                }
                passed(hit, i);
                Segment* other = edges[static_cast<size_t>(hit)];
                if (e->line->length > 1e-6) setLine(e);
                if (other->line->length > 1e-6) setLine(other);
                refile(i);
                refile(hit);
                grid.file(i);
                grid.file(hit);
                if (budget-- == 0) break;
            }
        }
    }
    for (int i = 0; i < count; ++i)
        if (isShort(i)) gone[static_cast<size_t>(i)] = 1;
    keepEdges(edges, gone);
}

// An axis-aligned box: low corner lo, high corner hi.
struct PointBox {
    double lo[3] = {0.0, 0.0, 0.0}, hi[3] = {0.0, 0.0, 0.0};
    bool holds(const PointBox& b) const {
        for (int k = 0; k < 3; ++k)
            if (!(b.lo[k] >= lo[k] && b.hi[k] <= hi[k])) return false;
        return true;
    }
};

PointBox boxOf(const PointNode* list) {
    PointBox b;
    bool first = true;
    for (; list; list = list->next) {
        const double v[3] = {list->point->x, list->point->y, list->point->z};
        for (int k = 0; k < 3; ++k) {
            if (first || v[k] < b.lo[k]) b.lo[k] = v[k];
            if (first || v[k] > b.hi[k]) b.hi[k] = v[k];
        }
        first = false;
    }
    return b;
}

// The polygons of one group that may be dropped (those facing the light), by the low corners of
// their boxes in the group's two widest figures: in rows across the second, about as many rows as
// members per row, each row by the low of the first. A plane x = const thus sorts by y and z,
// not by the x all its members share. Which members are visited, not the order, decides what is
// dropped, so any order serves.
struct GroupMembers {
    std::vector<int> ids;         // list order
    std::vector<int> sorted;      // row by row, each by the low of the first figure
    std::vector<size_t> rowStart; // where each row begins in sorted, and the end
    int along = 0, across = 1;    // the widest figure, the second widest
    double base = 0.0, rowWidth = 0.0;
    PointBox extent; // of all their points
    void add(int id, const PointBox& b) {
        if (ids.empty()) extent = b;
        for (int k = 0; k < 3; ++k) {
            extent.lo[k] = std::min(extent.lo[k], b.lo[k]);
            extent.hi[k] = std::max(extent.hi[k], b.hi[k]);
        }
        ids.push_back(id);
    }
    size_t rows() const { return rowStart.size() - 1; }
    // The row of a low figure across, clamped to the rows there are (so monotone in v).
    size_t rowOf(double v) const {
        if (!(rowWidth > 0.0)) return 0;
        const double r = std::floor((v - base) / rowWidth);
        if (!(r > 0.0)) return 0;
        const double last = static_cast<double>(rows() - 1);
        return r >= last ? rows() - 1 : static_cast<size_t>(r);
    }
    void sort(const std::vector<PointBox>& boxes) {
        int order[3] = {0, 1, 2};
        const auto spread = [&](int k) { return extent.hi[k] - extent.lo[k]; };
        std::stable_sort(order, order + 3, [&](int a, int b) { return spread(a) > spread(b); });
        along = order[0];
        across = order[1];
        base = extent.lo[across];
        const double width = spread(across);
        const double count = std::ceil(std::sqrt(static_cast<double>(ids.size())));
        rowWidth = std::isfinite(width) && width > 0.0 ? width / count : 0.0;
        const size_t rowCount = rowWidth > 0.0 ? static_cast<size_t>(count) + 1 : 1;
        rowStart.assign(rowCount + 1, 0);
        std::vector<size_t> rowOfId(ids.size());
        for (size_t i = 0; i < ids.size(); ++i) {
            rowOfId[i] = rowOf(boxes[static_cast<size_t>(ids[i])].lo[across]);
            ++rowStart[rowOfId[i] + 1];
        }
        for (size_t r = 0; r < rowCount; ++r) rowStart[r + 1] += rowStart[r];
        sorted.assign(ids.size(), 0);
        std::vector<size_t> fill(rowStart.begin(), rowStart.end() - 1);
        for (size_t i = 0; i < ids.size(); ++i) sorted[fill[rowOfId[i]]++] = ids[i];
        for (size_t r = 0; r < rowCount; ++r)
            std::sort(sorted.begin() + static_cast<long>(rowStart[r]),
                      sorted.begin() + static_cast<long>(rowStart[r + 1]), [&](int a, int b) {
                          return boxes[static_cast<size_t>(a)].lo[along] < boxes[static_cast<size_t>(b)].lo[along];
                      });
    }
    // Hands each member whose box lies within `reach` to `visit`: a box within it has its low
    // corner within it, so only the rows and the stretch of each row that the reach spans.
    template <class Visit>
    void within(const PointBox& reach, const std::vector<PointBox>& boxes, Visit visit) const {
        if (!(reach.lo[across] <= reach.hi[across])) return; // holds nothing
        const size_t first = rowOf(reach.lo[across]), last = rowOf(reach.hi[across]);
        for (size_t r = first; r <= last; ++r) {
            const auto rowEnd = sorted.begin() + static_cast<long>(rowStart[r + 1]);
            auto it = std::lower_bound(sorted.begin() + static_cast<long>(rowStart[r]), rowEnd, reach.lo[along],
                                       [&](int id, double x) { return boxes[static_cast<size_t>(id)].lo[along] < x; });
            for (; it != rowEnd && boxes[static_cast<size_t>(*it)].lo[along] <= reach.hi[along]; ++it)
                if (reach.holds(boxes[static_cast<size_t>(*it)])) visit(*it);
        }
    }
};

// The box of every point that checkPosition(p, area) can take for inside the container k of m
// (3 or 4) corners; false when no box is given, and every member is to be tested.
//
// checkPosition adds, for each edge d_i = k_i − k_(i−1), T_i = |(p − k_i) × (p − k_(i−1))| =
// |d_i|·dist(p, line i), and p is inside when the sum stays within area A, or when p is within
// 1e-6 of a corner. Both lines at a corner k_v run through it, at an angle θ between them, so
// |p − k_v|·sin θ <= dist(p, line v) + dist(p, line v+1) <= (T_v + T_(v+1)) / min |d| <= A / min |d|:
// p lies within ρ = A·max(|d_v|, |d_(v+1)|) / |d_v × d_(v+1)| of k_v. Rounding makes the computed
// T_i smaller by at most 20·2⁻⁵³·|p − k_i|·|p − k_(i−1)|; within R = X / (80·2⁻⁵³·L) − D of the corner
// (X the cross product, L the longer edge, D the container's size) that is less than the sum
// grows beyond 1.002·ρ, so the box is given only when every point of the group lies that near.
bool containerReach(point3d* const* k, int m, double area, const PointBox& extent, PointBox& reach) {
    if (m < 3 || !(area > 0.0) || !std::isfinite(area)) return false;
    constexpr double kRound = 20.0 * 1.1102230246251565e-16;
    double size = 0.0;
    for (int i = 0; i < m; ++i)
        for (int j = i + 1; j < m; ++j) size = std::max(size, distance(*k[i], *k[j]));
    if (!std::isfinite(size)) return false;
    int best = -1;
    double bestRadius = 0.0;
    for (int v = 0; v < m; ++v) {
        const point3d& a = *k[(v + m - 1) % m];
        const point3d& b = *k[v];
        const point3d& c = *k[(v + 1) % m];
        const point3d d1{b.x - a.x, b.y - a.y, b.z - a.z}, d2{c.x - b.x, c.y - b.y, c.z - b.z};
        const point3d x{d1.y * d2.z - d1.z * d2.y, d1.z * d2.x - d1.x * d2.z, d1.x * d2.y - d1.y * d2.x};
        const double cross = std::sqrt(x.x * x.x + x.y * x.y + x.z * x.z);
        const double longer = std::max(std::sqrt(d1.x * d1.x + d1.y * d1.y + d1.z * d1.z),
                                       std::sqrt(d2.x * d2.x + d2.y * d2.y + d2.z * d2.z));
        if (!(cross > 0.0) || !(longer > 0.0)) continue;
        const double rho = area * longer / cross;
        const double far = cross / (4.0 * kRound * longer) - size;
        if (!std::isfinite(rho) || !(far > 1.01 * (4.0 * rho + size) / 3.0)) continue;
        // Every point of the group within the far bound (in each coordinate, so in distance too).
        const double farEach = far / std::sqrt(3.0);
        const double at[3] = {b.x, b.y, b.z};
        bool near = true;
        for (int q = 0; q < 3 && near; ++q) near = extent.lo[q] >= at[q] - farEach && extent.hi[q] <= at[q] + farEach;
        if (!near) continue;
        const double radius = rho * 1.002 + 1e-9 * (1.0 + rho);
        if (best < 0 || radius < bestRadius) best = v, bestRadius = radius;
    }
    if (best < 0) return false;
    const point3d& b = *k[best];
    const double at[3] = {b.x, b.y, b.z};
    for (int q = 0; q < 3; ++q) reach.lo[q] = at[q] - bestRadius, reach.hi[q] = at[q] + bestRadius;
    // The ball is as wide along a thin container as across it. Closer: each edge's T_i alone is
    // at most the sum, so p lies within R_i = A' / |d_i| of the line of edge i, A' the area
    // measure widened by the rounding of the terms (each p − k_i is shorter than the ball's
    // radius and the container's size together). Near a corner k_v, with unit directions u1, u2
    // of its edges, s = |u1 × u2| and n = u1 × u2 / s, p − k_v = α·u1 + β·u2 + γ·n with
    // |β|·s <= R1 (the distance to line 1 in the plane), |α|·s <= R2 and |γ| <= min(R1, R2), so
    // every coordinate q lies within (R2·|u1_q| + R1·|u2_q|) / s + min(R1, R2)·|n_q| of k_v.
    // Around a container of edges of like lengths that box is hardly smaller than the ball's,
    // so only a thin one is bounded so.
    double shortest = 0.0, longest = 0.0;
    for (int i = 0; i < m; ++i) {
        const double l = distance(*k[i], *k[(i + 1) % m]);
        shortest = i == 0 ? l : std::min(shortest, l);
        longest = std::max(longest, l);
    }
    const bool thin = longest > 4.0 * shortest;
    const double span = bestRadius + size;
    const double widened = area + 4.0 * m * kRound * span * span;
    for (int v = 0; v < m && thin; ++v) {
        const point3d& a = *k[(v + m - 1) % m];
        const point3d& c = *k[v];
        const point3d& e = *k[(v + 1) % m];
        const double d1[3] = {c.x - a.x, c.y - a.y, c.z - a.z}, d2[3] = {e.x - c.x, e.y - c.y, e.z - c.z};
        const double l1 = std::sqrt(d1[0] * d1[0] + d1[1] * d1[1] + d1[2] * d1[2]);
        const double l2 = std::sqrt(d2[0] * d2[0] + d2[1] * d2[1] + d2[2] * d2[2]);
        if (!(l1 > 0.0) || !(l2 > 0.0) || !std::isfinite(l1 * l2)) continue;
        const double u1[3] = {d1[0] / l1, d1[1] / l1, d1[2] / l1}, u2[3] = {d2[0] / l2, d2[1] / l2, d2[2] / l2};
        const double x[3] = {u1[1] * u2[2] - u1[2] * u2[1], u1[2] * u2[0] - u1[0] * u2[2],
                             u1[0] * u2[1] - u1[1] * u2[0]};
        const double sine = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
        if (!(sine > 1e-3)) continue; // nearly parallel edges bound little and round much
        const double r1 = widened / l1, r2 = widened / l2;
        const double v3[3] = {c.x, c.y, c.z};
        for (int q = 0; q < 3; ++q) {
            const double half =
                (r2 * std::fabs(u1[q]) + r1 * std::fabs(u2[q])) / sine + std::min(r1, r2) * std::fabs(x[q]) / sine;
            if (!std::isfinite(half)) continue;
            // Widened for the rounding of these figures.
            const double wide = half * (1.0 + 1e-6) + 1e-9 * (1.0 + half) + 4e-15 * std::fabs(v3[q]);
            reach.lo[q] = std::max(reach.lo[q], v3[q] - wide);
            reach.hi[q] = std::min(reach.hi[q], v3[q] + wide);
        }
    }
    // A point within 1e-6 of a corner (as samePoint compares it) is inside too.
    const double corner = 1e-6 * (1.0 + 1e-9);
    for (int i = 0; i < m; ++i) {
        const double v[3] = {k[i]->x, k[i]->y, k[i]->z};
        for (int q = 0; q < 3; ++q) {
            reach.lo[q] = std::min(reach.lo[q], v[q] - corner - 1e-15 * std::fabs(v[q]));
            reach.hi[q] = std::max(reach.hi[q], v[q] + corner + 1e-15 * std::fabs(v[q]));
        }
    }
    return true;
}

} // namespace

Polygon* zeva_shadow::groupOf(const Plane* plane) {
    // File the groups made since the last search, oldest first; should the list not hold the
    // last one filed any more, file the whole list again.
    std::vector<Polygon*> fresh;
    const Polygon* known = g.filedGroups.empty() ? nullptr : g.filedGroups.back();
    Polygon* f = g.groups;
    for (; f && f != known; f = f->next) fresh.push_back(f);
    if (f != known) {
        g.groupPlanes.clear();
        g.filedGroups.clear();
    }
    for (auto it = fresh.rbegin(); it != fresh.rend(); ++it) {
        g.groupPlanes.add(static_cast<int>(g.filedGroups.size()), *(*it)->plane);
        g.filedGroups.push_back(*it);
    }
    Plane* asked = const_cast<Plane*>(plane);
    const int id = g.groupPlanes.greatest(
        *plane, [&](int i) { return coplanarPlanes(asked, g.filedGroups[static_cast<size_t>(i)]->plane, 1e-6) == -1; });
    return id >= 0 ? g.filedGroups[static_cast<size_t>(id)] : nullptr;
}

extern "C" {

void castShadow(PointNode* list, Plane* receiver) {
    if (!receiver) return;
    std::vector<PointNode*> nodes;
    for (PointNode* n = list; n; n = n->next) {
        point3d out{};
        const int hit =
            g.lightKind == 0 ? posSegPlaneResD(n->point, receiver, &out) : posSegPlaneResPS(n->point, receiver, &out);
        if (!hit) continue;
        if (!nodes.empty() && samePoint(*nodes.back()->point, out, 1e-6)) continue;
        nodes.push_back(newNode(out));
    }
    if (nodes.size() >= 2 && samePoint(*nodes.back()->point, *nodes.front()->point, 1e-6)) {
        freeList(nodes.back());
        nodes.pop_back();
    }
    for (size_t i = 0; i + 1 < nodes.size(); ++i) nodes[i]->next = nodes[i + 1];
    if (nodes.size() < 3) {
        if (!nodes.empty()) freeList(nodes.front());
        return;
    }
    addFaceToTree(nodes.front(), receiver);
}

void addFaceToTree(PointNode* list, Plane* plane) {
    if (!list || !plane) {
        freeList(list);
        return;
    }
    Polygon* group = groupOf(plane);
    if (!group) {
        group = new Polygon{g.groups, plane, g.borrowPlanes, 0.0, nullptr, nullptr};
        g.groups = group;
    }
    if (group->last) group->last->next = list;
    else group->first = list;
    PointNode* end = list;
    while (end->next) end = end->next;
    end->next = newNode(*list->point);
    group->last = end->next;
}

double rectangleArea() {
    if (g.containerCount < 3) return 0.0;
    auto crossLength = [](const point3d& o, const point3d& a, const point3d& b) {
        const point3d u{o.x - a.x, o.y - a.y, o.z - a.z}, v{o.x - b.x, o.y - b.y, o.z - b.z};
        const point3d c{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        return std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
    };
    point3d* const* k = g.container;
    double area = crossLength(*k[0], *k[2], *k[1]);
    if (g.containerCount == 4) area += crossLength(*k[0], *k[2], *k[3]);
    return area;
}

int checkPosition(point3d* p, double areaMeasure) {
    if (g.containerCount < 3 || !p) return 1;
    const point3d* prev = g.container[g.containerCount - 1];
    double sum = 0.0;
    for (int i = 0; i < g.containerCount && sum < areaMeasure; ++i) {
        const point3d* k = g.container[i];
        if (samePoint(*p, *prev, 1e-6)) return 0;
        const point3d u{p->x - k->x, p->y - k->y, p->z - k->z}, v{p->x - prev->x, p->y - prev->y, p->z - prev->z};
        const point3d c{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        sum += std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
        prev = k;
    }
    return areaMeasure < sum ? 1 : 0;
}

int filter(int keepTurnedAway) {
    if (!g.polygons || g.filtered) return 0;
    Polygon* sentinel = g.polygons;
    // Each polygon in turn, as long as it is kept, drops the polygons of its group facing the
    // light whose points all lie within its first four corners. Only the polygons of the same
    // group whose box lies in the box that such points can take are tested, which drops the
    // same polygons as testing all of them.
    std::vector<Polygon*> list;
    for (Polygon* c = sentinel->next; c; c = c->next) list.push_back(c);
    std::vector<char> dropped(list.size(), 0);
    std::vector<PointBox> boxes(list.size());
    for (size_t i = 0; i < list.size(); ++i) boxes[i] = boxOf(list[i]->first);
    std::unordered_map<int32_t, GroupMembers> groups;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->angle <= 1.570796) groups[list[i]->number].add(static_cast<int>(i), boxes[i]);
    for (auto& entry : groups) entry.second.sort(boxes);
    for (size_t i = 0; i < list.size(); ++i) {
        if (dropped[i]) continue;
        Polygon* c = list[i];
        g.containerCount = 0;
        for (PointNode* n = c->first; n && g.containerCount < 4; n = n->next)
            g.container[g.containerCount++] = n->point;
        const double area = rectangleArea() + 1e-6;
        const auto group = groups.find(c->number);
        if (group == groups.end()) continue;
        const auto inside = [&](int j) {
            if (dropped[static_cast<size_t>(j)] || static_cast<size_t>(j) == i) return;
            bool in = true;
            for (PointNode* n = list[static_cast<size_t>(j)]->first; in && n; n = n->next)
                in = checkPosition(n->point, area) == 0;
            if (in) dropped[static_cast<size_t>(j)] = 1;
        };
        PointBox reach;
        if (containerReach(g.container, g.containerCount, area, group->second.extent, reach))
            group->second.within(reach, boxes, inside);
        else
            for (int j : group->second.ids) inside(j);
    }
    {
        Polygon* before = sentinel;
        for (size_t i = 0; i < list.size(); ++i) {
            Polygon* p = list[i];
            if (!dropped[i]) {
                before->next = p;
                before = p;
                continue;
            }
            freeList(p->first);
            delete p->plane;
            delete p;
        }
        before->next = nullptr;
    }
    int count = 0;
    for (Polygon* before = sentinel; before->next;) {
        Polygon* p = before->next;
        if (!(p->angle > 1.570796)) {
            ++count;
            before = p;
            continue;
        }
        before->next = p->next;
        if (keepTurnedAway) {
            Polygon* group = groupOf(p->plane);
            addFaceToTree(p->first, p->plane);
            if (group) delete p->plane; // the face joined a group that has its own plane
        } else {
            freeList(p->first);
            delete p->plane;
        }
        delete p;
    }
    g.borrowPlanes = 1;
    g.polygons = sentinel->next;
    delete sentinel;
    g.tail = nullptr;
    g.cursor = g.polygons;
    g.filtered = true;
    // The container's corners may belong to polygons freed above; checkPosition stays usable on
    // the last container only while that polygon is kept.
    bool containerKept = false;
    for (Polygon* p = g.polygons; p && !containerKept; p = p->next)
        containerKept = p->first && g.containerCount > 0 && p->first->point == g.container[0];
    if (!containerKept) g.containerCount = 0;
    return count;
}

double distanceToLight(double* box) {
    const double s = g.scale;
    const double start = 1e10 * s;
    double best = start;
    if (!box) return best;
    const double limit = start;
    auto consider = [&](double v) {
        if (v < best && v < limit) best = v;
    };
    if (g.lightKind == 0) {
        const double n = g.lightNormalLength;
        if (!(n > 0.0)) return best;
        const double k[3] = {g.light.x, g.light.y, g.light.z};
        for (int i = 0; i < 6; ++i) box[i] *= k[i % 3];
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                for (int m = 0; m < 2; ++m) consider((box[3 * i] + box[3 * j + 1] + box[3 * m + 2] + g.lightD) / n);
    } else {
        const double l[3] = {g.light.x * s, g.light.y * s, g.light.z * s};
        for (int i = 0; i < 6; ++i) box[i] = (box[i] - l[i % 3]) * (box[i] - l[i % 3]);
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                for (int m = 0; m < 2; ++m) consider(box[3 * i] + box[3 * j + 1] + box[3 * m + 2]);
    }
    return best;
}

Polygon* getFaces() { return g.groups; }

Segment* computeFaces(PointNode* first) {
    Segment* head = new Segment{nullptr, nullptr, nullptr, nullptr};
    if (!first) return head;
    // 1. Edges; an edge shared by two faces is inner and cancels: the first one of the list
    // equal to it in either direction goes, and no edge is added.
    std::vector<Segment*> all;
    std::vector<char> alive;
    EdgeIndex index(1e-6, true);
    point3d* start = first->point;
    point3d* prev = start;
    for (PointNode* n = first->next; n;) {
        point3d* t = n->point;
        const int none = static_cast<int>(all.size());
        auto equal = [&](int id) { return alive[id] && sameEdge(all[id], *prev, *t, 1e-6); };
        int found = none;
        if (g.walkAllEdgePairs) {
            for (int id = 0; id < none && found == none; ++id)
                if (equal(id)) found = id;
        } else {
            found = std::min(index.first(*prev, none, equal), index.first(*t, none, equal));
        }
        if (found < none) {
            alive[found] = 0;
        } else {
            all.push_back(new Segment{nullptr, prev, t, nullptr});
            alive.push_back(1);
            index.add(none, *prev);
        }
        if (t->x == start->x && t->y == start->y && t->z == start->z && n->next) {
            n = n->next;
            start = prev = n->point;
            n = n->next;
            continue;
        }
        prev = t;
        n = n->next;
    }
    std::vector<Segment*> edges;
    for (size_t i = 0; i < all.size(); ++i) {
        if (alive[i]) edges.push_back(all[i]);
        else deleteSegment(all[i]);
    }
    // 2. Line data.
    for (Segment* s : edges) setLine(s);
    // 3. and 4.
    joinFolded(edges);
    cutOverlaps(edges);
    // 5. Back to drawing units, in place, closing copies included.
    for (PointNode* n = first; n; n = n->next)
        *n->point = {n->point->x * g.scale, n->point->y * g.scale, n->point->z * g.scale};
    // The line data follows the points, so it too is in drawing units.
    for (Segment* s : edges) setLine(s);
    // 6. Duplicates within the merge tolerance go in pairs: each edge with the first later one.
    {
        const int count = static_cast<int>(edges.size());
        std::vector<char> kept(edges.size(), 1);
        EdgeIndex later(g.mergeTolerance, true, edges.size());
        std::vector<EdgeIndex::Span> starts, ends;
        starts.reserve(edges.size());
        ends.reserve(edges.size());
        for (int i = 0; i < count; ++i) {
            starts.push_back(later.span(*edges[i]->start));
            ends.push_back(later.span(*edges[i]->end));
            later.add(i, starts.back(), ends.back());
        }
        for (int i = 0; i < count; ++i) {
            if (!kept[i]) continue;
            const Segment* e = edges[i];
            auto equal = [&](int id) {
                return id > i && kept[id] && sameEdge(edges[id], *e->start, *e->end, g.mergeTolerance);
            };
            int j = count;
            if (g.walkAllEdgePairs) {
                for (int id = i + 1; id < count && j == count; ++id)
                    if (equal(id)) j = id;
            } else {
                const EdgeIndex::Span &from = starts[static_cast<size_t>(i)], &to = ends[static_cast<size_t>(i)];
                // Edges up to i are never asked for again, nor those paired off.
                const auto done = [&](int id) { return id <= i || !kept[id]; };
                j = std::min(later.first(from, to, count, equal, done), later.first(to, from, count, equal, done));
            }
            if (j < count) kept[i] = kept[j] = 0;
        }
        std::vector<Segment*> rest;
        for (int i = 0; i < count; ++i) {
            if (kept[i]) rest.push_back(edges[i]);
            else deleteSegment(edges[i]);
        }
        edges.swap(rest);
    }
    Segment* tail = head;
    for (Segment* s : edges) tail = tail->next = s;
    tail->next = nullptr;
    return head;
}

void deleteSegment(Segment* segment) {
    if (!segment) return;
    delete segment->line;
    delete segment;
}

void deleteSegments(Segment* first) {
    while (first) {
        Segment* next = first->next;
        deleteSegment(first);
        first = next;
    }
}

} // extern "C"
