// Planes filed by a hash of their direction and their distance from the origin, so that the
// search for a plane coplanar(…, tolerance) accepts looks at the few planes near it instead of
// every plane filed. The hash only narrows the search: the caller's own test decides, so the
// planes found are exactly those a walk over every plane finds.
//
// Why the neighbouring cells hold every plane the test can accept: with n = s·u (u of unit
// length) and d = s·δ, coplanar(P, Q, t) == -1 asks every component of nP × nQ and of
// nP·dQ − nQ·dP to be below t. For two planes whose normals are at least kShortest long that
// bounds the angle between their lines (sin θ < E = √3·t / kShortest², rounding included) and
// the vector v = uP·δQ − uQ·δP (|v| < E); its part along uP gives |δQ − cos θ·δP| < E, its part
// across uP gives |δP|·sin θ < E, so ||δQ| − |δP|| < E + |δP|·(1 − cos θ) ≤ E + E². The
// components of ±u differ by at most √2·E. Each plane is filed by (|ux|, |uy|, |δ|), which do not
// change when the plane is given the other way round, in cells of kCellsPerReach times twice
// that reach; a query looks into a neighbouring cell only where it lies within the reach of its
// border. A plane with a shorter normal, with figures beyond kFarthest, or with anything not
// finite is filed apart, and every query looks at all of those (and such a plane's query at
// every plane).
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
    explicit PlaneIndex(double tolerance) {
        // The test's own rounding adds at most 3·2⁻⁵³·(|δP| + |δQ|) to the bound of v.
        const double e = std::sqrt(3.0) * (tolerance / (kShortest * kShortest) + 1e-15 * kFarthest + 1e-12);
        reach_ = 2.0 * std::max(std::sqrt(2.0) * e, e + e * e); // twice the bound, for rounding
        cell_ = kCellsPerReach * reach_;
    }

    //! Files `id` (ids grow with every call) under the plane's current figures.
    void add(int id, const Plane& plane) {
        all_.push_back(id);
        Key k;
        if (!keyOf(plane, k)) {
            apart_.push_back(id);
            return;
        }
        cells_[hash(cellOf(k.v[0]), cellOf(k.v[1]), cellOf(k.v[2]))].push_back(id);
    }

    //! The least id accepted by `match` among those that may lie in the plane; -1 for none.
    template <class Match> int least(const Plane& plane, Match match) const {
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
    template <class Match> int greatest(const Plane& plane, Match match) const {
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

    //! The width of a cell in each of the three figures.
    double cellSize() const { return cell_; }

    void clear() {
        cells_.clear();
        apart_.clear();
        all_.clear();
    }

private:
    static constexpr double kShortest = 0.05;   // shortest normal that is hashed
    static constexpr double kFarthest = 1e9;    // largest distance from the origin that is hashed
    static constexpr double kCellsPerReach = 4.0;

    struct Key {
        double v[3];
    };

    static bool keyOf(const Plane& p, Key& k) {
        const double s = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
        if (!(s >= kShortest) || !std::isfinite(s) || !std::isfinite(p.d)) return false;
        k.v[0] = std::fabs(p.a) / s;
        k.v[1] = std::fabs(p.b) / s;
        k.v[2] = std::fabs(p.d) / s;
        return k.v[2] <= kFarthest;
    }

    int64_t cellOf(double v) const { return static_cast<int64_t>(std::floor(v / cell_)); }

    static uint64_t hash(int64_t x, int64_t y, int64_t z) {
        uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<uint64_t>(y) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
        h ^= static_cast<uint64_t>(z) + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
        return h;
    }

    // Hands every id list a plane coplanar to `plane` can be in to `consider`.
    template <class Consider> void visit(const Plane& plane, Consider& consider) const {
        Key k;
        if (!keyOf(plane, k)) {
            consider(all_);
            return;
        }
        consider(apart_);
        int64_t from[3], to[3];
        for (int i = 0; i < 3; ++i) {
            const int64_t c = cellOf(k.v[i]);
            from[i] = cellOf(k.v[i] - reach_) < c ? c - 1 : c;
            to[i] = cellOf(k.v[i] + reach_) > c ? c + 1 : c;
        }
        for (int64_t x = from[0]; x <= to[0]; ++x)
            for (int64_t y = from[1]; y <= to[1]; ++y)
                for (int64_t z = from[2]; z <= to[2]; ++z) {
                    const auto it = cells_.find(hash(x, y, z));
                    if (it != cells_.end()) consider(it->second);
                }
    }

    double reach_ = 0.0;
    double cell_ = 0.0;
    std::unordered_map<uint64_t, std::vector<int>> cells_;
    std::vector<int> apart_;
    std::vector<int> all_;
};

} // namespace zeva_shadow
