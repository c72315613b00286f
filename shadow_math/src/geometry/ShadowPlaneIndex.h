// Planes filed by a hash of their direction and their distance from the origin, so that the
// search for a plane coplanar(…, tolerance) accepts looks at the few planes near it instead of
// every plane filed. The hash only narrows the search: the caller's own test decides, so the
// planes found are exactly those a walk over every plane finds.
//
// Why the cells searched hold every plane the test can accept: with n = s·u (u of unit length)
// and d = s·δ, coplanar(P, Q, t) == -1 asks every component of nP × nQ and of nP·dQ − nQ·dP to
// be below t. That bounds the angle between the planes' lines (sin θ < E = √3·t / (sP·sQ),
// rounding included) and the vector v = uP·δQ − uQ·δP (|v| < E); its part along uP gives
// |δQ − cos θ·δP| < E, its part across uP gives |δP|·sin θ < E, so ||δQ| − |δP|| < E + E². The
// components of ±u differ by at most √2·E. Each plane is filed by (|ux|, |uy|, |δ|), which do not
// change when the plane is given the other way round, in a grid of its own for each octave of
// normal lengths (sQ in [2^k, 2^(k+1))): so a short normal, which the test lets stray further,
// makes no one else look further than its own octave asks. A query looks in each octave's grid
// at the cells within twice that bound for its own sP and the octave's shortest sQ, and at the
// whole octave where that would be many cells. A plane with a normal of no length, with figures
// beyond kFarthest, or with anything not finite is filed apart, and every query looks at all of
// those (and such a plane's query at every plane).
#pragma once

#include "ZevaShadowDbMath/ZevaShadowDbMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace zeva_shadow {

class PlaneIndex {
public:
    explicit PlaneIndex(double tolerance) : tolerance_(tolerance) {}

    //! Files `id` (ids grow with every call) under the plane's current figures.
    void add(int id, const Plane& plane) {
        all_.push_back(id);
        Key k;
        if (!keyOf(plane, k)) {
            apart_.push_back(id);
            return;
        }
        Octave& o = octave(k.octave);
        o.all.push_back(id);
        o.cells[hash(cellOf(k.v[0], o.cell), cellOf(k.v[1], o.cell), cellOf(k.v[2], o.cell))].push_back(id);
    }

    //! The least id accepted by `match` among those that may lie in the plane; -1 for none.
    template <class Match>
    int least(const Plane& plane, Match match) const {
        int best = -1;
        const auto consider = [&](const std::vector<int>& ids) {
            for (int id : ids) {
                if (best >= 0 && id >= best) break; // ids are in filing order
                if (match(id)) {
                    best = id;
                    break;
                }
            }
        };
        visit(plane, consider);
        return best;
    }

    //! The greatest id accepted by `match` among those that may lie in the plane; -1 for none.
    template <class Match>
    int greatest(const Plane& plane, Match match) const {
        int best = -1;
        const auto consider = [&](const std::vector<int>& ids) {
            for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
                if (*it <= best) break;
                if (match(*it)) {
                    best = *it;
                    break;
                }
            }
        };
        visit(plane, consider);
        return best;
    }

    //! The width of a cell in each of the three figures, for normals of a length in [1, 2).
    double cellSize() const { return cellOfOctave(0); }

    void clear() {
        octaves_.clear();
        apart_.clear();
        all_.clear();
    }

private:
    static constexpr double kShortest = 1e-30; // shortest normal that is hashed
    static constexpr double kFarthest = 1e9;   // largest distance from the origin that is hashed
    static constexpr double kCellsPerReach = 4.0;
    static constexpr double kMostCells = 64.0; // cells looked into per octave, else the octave's list

    struct Key {
        double v[3];
        double length;
        int octave;
    };

    struct Octave {
        int level = 0; // normals of a length in [2^level, 2^(level + 1))
        double cell = 0.0;
        std::unordered_map<uint64_t, std::vector<int>> cells;
        std::vector<int> all;
    };

    static bool keyOf(const Plane& p, Key& k) {
        const double s = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
        if (!(s >= kShortest) || !std::isfinite(s) || !std::isfinite(p.d)) return false;
        k.v[0] = std::fabs(p.a) / s;
        k.v[1] = std::fabs(p.b) / s;
        k.v[2] = std::fabs(p.d) / s;
        k.length = s;
        int e = 0;
        (void)std::frexp(s, &e); // s = m·2^e, m in [0.5, 1)
        k.octave = e - 1;
        return k.v[2] <= kFarthest;
    }

    // Twice the bound on the figures' difference for normals of lengths sP and at least sQ.
    double reach(double sP, double sQ) const {
        // The test's own rounding adds at most 3·2⁻⁵³·(|δP| + |δQ|) to the bound of v.
        const double e = std::sqrt(3.0) * (tolerance_ / (sP * sQ) + 1e-15 * kFarthest + 1e-12);
        return 2.0 * std::max(std::sqrt(2.0) * e, e + e * e); // twice the bound, for rounding
    }

    // Cells of at least a thousand tolerances, so that a query of a shorter normal into an
    // octave of longer ones looks at a few cells only.
    double cellOfOctave(int level) const {
        const double shortest = std::ldexp(1.0, level);
        return std::max(kCellsPerReach * reach(shortest, shortest), 1000.0 * tolerance_);
    }

    Octave& octave(int level) {
        for (Octave& o : octaves_)
            if (o.level == level) return o;
        octaves_.emplace_back();
        octaves_.back().level = level;
        octaves_.back().cell = cellOfOctave(level);
        return octaves_.back();
    }

    static int64_t cellOf(double v, double cell) { return static_cast<int64_t>(std::floor(v / cell)); }

    static uint64_t hash(int64_t x, int64_t y, int64_t z) {
        uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<uint64_t>(y) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
        h ^= static_cast<uint64_t>(z) + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
        return h;
    }

    // Hands every id list a plane coplanar to `plane` can be in to `consider`.
    template <class Consider>
    void visit(const Plane& plane, Consider& consider) const {
        Key k;
        if (!keyOf(plane, k)) {
            consider(all_);
            return;
        }
        consider(apart_);
        for (const Octave& o : octaves_) {
            const double r = reach(k.length, std::ldexp(1.0, o.level));
            double lo[3], hi[3], cells = 1.0;
            for (int i = 0; i < 3; ++i) {
                lo[i] = std::floor((k.v[i] - r) / o.cell);
                hi[i] = std::floor((k.v[i] + r) / o.cell);
                cells *= hi[i] - lo[i] + 1.0;
            }
            if (!(cells <= kMostCells)) { // many cells, or a reach not finite
                consider(o.all);
                continue;
            }
            const int64_t from[3] = {static_cast<int64_t>(lo[0]), static_cast<int64_t>(lo[1]),
                                     static_cast<int64_t>(lo[2])};
            const int64_t to[3] = {static_cast<int64_t>(hi[0]), static_cast<int64_t>(hi[1]),
                                   static_cast<int64_t>(hi[2])};
            for (int64_t x = from[0]; x <= to[0]; ++x)
                for (int64_t y = from[1]; y <= to[1]; ++y)
                    for (int64_t z = from[2]; z <= to[2]; ++z) {
                        const auto it = o.cells.find(hash(x, y, z));
                        if (it != o.cells.end()) consider(it->second);
                    }
        }
    }

    double tolerance_ = 0.0;
    std::vector<Octave> octaves_;
    std::vector<int> apart_;
    std::vector<int> all_;
};

} // namespace zeva_shadow
