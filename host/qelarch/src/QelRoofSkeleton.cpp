// The faces of a roof over a concave outline whose edges rise at different pitches, or stand as
// gables: the outline's straight skeleton with each edge moving in at its own speed (the plan
// distance its plane climbs one unit over), a gable not at all. The roof is followed up from the
// plate, height by height: each edge's line moves in, the corners run along where neighbouring
// lines meet, and the outline changes where an edge shrinks to nothing (a hip or ridge ends) or
// a corner of the notch runs into an edge across it (the valley reaches the far side's face).
// The solid under such a roof is put together from its faces (the modeler's union of the
// pieces under each face is refused on many outlines turned off the axes).
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "QelArchInternal.h"
#include "qelarch/QelDbRoof.h"

namespace qelarch {
namespace {

struct Corner {
    KvGePoint2d at;    // where it stands at the current height
    KvGePoint2d start; // where it started
    KvGeVector2d run;  // its plan move per unit of height
    int left = 0;      // the edge arriving at it
    int right = 0;     // the edge leaving it
    bool stuck = false;
};

struct Segment {
    KvGePoint2d a, b;
};

class WeightedSkeleton {
public:
    WeightedSkeleton(const std::vector<KvGePoint2d>& outline, const std::vector<double>& speeds)
        : mOutline(outline), mSpeed(speeds), mN(outline.size()) {
        double minX = outline[0].x, maxX = minX, minY = outline[0].y, maxY = minY;
        for (const KvGePoint2d& p : outline) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        const double size = std::max(1.0, std::hypot(maxX - minX, maxY - minY));
        mTol = 1e-9 * size;
        mAreaTol = 1e-10 * size * size;
        for (size_t i = 0; i < mN; ++i) {
            const KvGePoint2d& a = outline[i];
            const KvGePoint2d& b = outline[(i + 1) % mN];
            KvGeVector2d d = b - a;
            d = d / d.length();
            mDir.push_back(d);
            mNormal.emplace_back(-d.y, d.x);
            mOffset.push_back(mNormal.back().x * a.x + mNormal.back().y * a.y);
        }
    }

    bool run(std::vector<std::vector<KvGePoint2d>>& faces) {
        mSegments.assign(mN, {});
        std::vector<int> first;
        for (size_t i = 0; i < mN; ++i)
            first.push_back(add(mOutline[i], static_cast<int>((i + mN - 1) % mN), static_cast<int>(i)));
        mCycles.push_back(first);
        // Each event takes at least one corner or edge away; a bounded outline needs far fewer.
        const size_t limit = 20 * mN * mN + 100;
        for (size_t step = 0; !mCycles.empty(); ++step) {
            if (step > limit || !settle()) return false;
            if (mCycles.empty()) break;
            if (!nextEvent()) return false;
        }
        faces.assign(mN, {});
        for (size_t i = 0; i < mN; ++i)
            if (mSpeed[i] > 0.0 && !chain(i, faces[i])) return false;
        shareCorners(faces);
        for (std::vector<KvGePoint2d>& loop : faces) dropSpikes(loop);
        return true;
    }

private:
    double dot(const KvGeVector2d& u, const KvGeVector2d& v) const { return u.x * v.x + u.y * v.y; }
    double dot(const KvGeVector2d& u, const KvGePoint2d& p) const { return u.x * p.x + u.y * p.y; }

    int add(const KvGePoint2d& at, int left, int right) {
        Corner c;
        c.at = c.start = at;
        c.left = left;
        c.right = right;
        // The move that keeps the corner on both moving lines: n_l . v = s_l, n_r . v = s_r.
        const KvGeVector2d &nl = mNormal[static_cast<size_t>(left)], &nr = mNormal[static_cast<size_t>(right)];
        const double sl = mSpeed[static_cast<size_t>(left)], sr = mSpeed[static_cast<size_t>(right)];
        const double det = nl.x * nr.y - nl.y * nr.x;
        if (std::fabs(det) > 1e-9) {
            c.run = KvGeVector2d((sl * nr.y - sr * nl.y) / det, (nl.x * sr - nr.x * sl) / det);
        } else if (dot(nl, nr) > 0.0 && std::fabs(sl - sr) <= 1e-12) {
            c.run = nl * sl; // edges in line moving alike: straight in
        } else {
            c.stuck = true; // the two edges face each other: the tip of a ridge, settled at once
        }
        mCorners.push_back(c);
        return static_cast<int>(mCorners.size()) - 1;
    }

    // A corner's track ends where it stands: the face of the edge before it has it on its left.
    void end(int k) {
        const Corner& c = mCorners[static_cast<size_t>(k)];
        if (c.start.distanceTo(c.at) <= mTol) return;
        mSegments[static_cast<size_t>(c.left)].push_back({c.start, c.at});
        mSegments[static_cast<size_t>(c.right)].push_back({c.at, c.start});
    }

    Corner& at(int k) { return mCorners[static_cast<size_t>(k)]; }

    double area(const std::vector<int>& cycle) {
        double a = 0.0;
        for (size_t k = 0; k < cycle.size(); ++k) {
            const KvGePoint2d& p = at(cycle[k]).at;
            const KvGePoint2d& q = at(cycle[(k + 1) % cycle.size()]).at;
            a += p.x * q.y - q.x * p.y;
        }
        return a / 2.0;
    }

    // Outlines that closed (no area left) become the ridges they lie on; the tip of a ridge
    // (a corner between two edges facing each other on one line) runs along it to the nearer
    // corner at once. False where a corner cannot move.
    bool settle() {
        for (bool changed = true; changed;) {
            changed = false;
            for (size_t c = 0; c < mCycles.size() && !changed; ++c) {
                std::vector<int>& cycle = mCycles[c];
                if (cycle.size() < 3 || std::fabs(area(cycle)) <= mAreaTol) {
                    for (size_t k = 0; k < cycle.size(); ++k) {
                        const int x = cycle[k], y = cycle[(k + 1) % cycle.size()];
                        end(x);
                        if (cycle.size() > 1 && at(x).at.distanceTo(at(y).at) > mTol)
                            mSegments[static_cast<size_t>(at(x).right)].push_back({at(y).at, at(x).at});
                    }
                    mCycles.erase(mCycles.begin() + static_cast<std::ptrdiff_t>(c));
                    changed = true;
                    break;
                }
                for (size_t k = 0; k < cycle.size(); ++k) {
                    if (!at(cycle[k]).stuck) continue;
                    const size_t m = cycle.size();
                    const int u = cycle[(k + m - 1) % m], w = cycle[k], x = cycle[(k + 1) % m];
                    const bool toBefore = at(u).at.distanceTo(at(w).at) <= at(x).at.distanceTo(at(w).at);
                    const int near = toBefore ? u : x;
                    at(w).at = at(near).at;
                    end(w);
                    end(near);
                    // The near corner now joins the edges on either side of the tip's other edge.
                    const int made = toBefore ? add(at(near).at, at(u).left, at(w).right)
                                              : add(at(near).at, at(w).left, at(x).right);
                    cycle[k] = made;
                    cycle.erase(cycle.begin() + static_cast<std::ptrdiff_t>(toBefore ? (k + m - 1) % m : (k + 1) % m));
                    changed = true;
                    break;
                }
            }
        }
        for (const std::vector<int>& cycle : mCycles)
            for (int k : cycle)
                if (at(k).stuck) return false;
        return true;
    }

    // Finds the first change ahead, moves every corner up to it and makes it.
    bool nextEvent() {
        double best = INFINITY;
        size_t bestCycle = 0, bestEdge = 0, bestCorner = 0;
        bool split = false;
        for (size_t c = 0; c < mCycles.size(); ++c) {
            const std::vector<int>& cycle = mCycles[c];
            const size_t m = cycle.size();
            for (size_t k = 0; k < m; ++k) {
                const Corner &x = at(cycle[k]), &y = at(cycle[(k + 1) % m]);
                const KvGeVector2d& d = mDir[static_cast<size_t>(x.right)];
                const double length = dot(d, y.at - x.at), shrink = dot(d, y.run - x.run);
                double dt = INFINITY;
                if (length <= mTol) dt = 0.0;
                else if (shrink < -1e-12) dt = -length / shrink;
                if (dt < best) {
                    best = dt;
                    bestCycle = c;
                    bestEdge = k;
                    split = false;
                }
            }
        }
        for (size_t c = 0; c < mCycles.size(); ++c) {
            const std::vector<int>& cycle = mCycles[c];
            const size_t m = cycle.size();
            for (size_t r = 0; r < m; ++r) {
                const Corner& v = at(cycle[r]);
                const KvGeVector2d &dl = mDir[static_cast<size_t>(v.left)], &dr = mDir[static_cast<size_t>(v.right)];
                if (dl.x * dr.y - dl.y * dr.x >= -1e-12) continue; // only a corner of a notch runs into an edge
                for (size_t k = 0; k < m; ++k) {
                    if (k == r || (k + 1) % m == r) continue;
                    const Corner &x = at(cycle[k]), &y = at(cycle[(k + 1) % m]);
                    const size_t e = static_cast<size_t>(x.right);
                    const double gap = dot(mNormal[e], v.at) - (mOffset[e] + mSpeed[e] * mHeight);
                    const double close = dot(mNormal[e], v.run) - mSpeed[e];
                    if (close >= -1e-12 || gap < -mTol) continue;
                    const double dt = std::max(0.0, -gap / close);
                    // Edges are preferred at the same height: the edge's own end may be the point hit.
                    if (!(dt + 1e-12 < best)) continue;
                    const KvGePoint2d hit = v.at + v.run * dt, px = x.at + x.run * dt, py = y.at + y.run * dt;
                    const double along = dot(mDir[e], hit - px), length = dot(mDir[e], py - px);
                    if (along < -mTol || along > length + mTol) continue;
                    best = dt;
                    bestCycle = c;
                    bestEdge = k;
                    bestCorner = r;
                    split = true;
                }
            }
        }
        if (!std::isfinite(best)) return false;
        for (const std::vector<int>& cycle : mCycles)
            for (int k : cycle) at(k).at = at(k).at + at(k).run * best;
        mHeight += best;
        std::vector<int> cycle = mCycles[bestCycle];
        const size_t m = cycle.size();
        if (!split) {
            const int x = cycle[bestEdge], y = cycle[(bestEdge + 1) % m];
            const KvGePoint2d meet = at(x).at + (at(y).at - at(x).at) * 0.5;
            at(x).at = at(y).at = meet;
            end(x);
            end(y);
            const int w = add(meet, at(x).left, at(y).right);
            std::vector<int> next;
            for (size_t k = 0; k < m; ++k) {
                if (cycle[k] == x) next.push_back(w);
                else if (cycle[k] != y) next.push_back(cycle[k]);
            }
            mCycles[bestCycle] = next;
            return true;
        }
        const int r = cycle[bestCorner];
        const size_t k = bestEdge;
        const int e = at(cycle[k]).right;
        end(r);
        const int v1 = add(at(r).at, at(r).left, e), v2 = add(at(r).at, e, at(r).right);
        // One outline from the corner on to the edge's end, the other from the edge's start back.
        std::vector<int> one{v1}, two{v2};
        for (size_t j = (k + 1) % m; j != bestCorner; j = (j + 1) % m) one.push_back(cycle[j]);
        for (size_t j = (bestCorner + 1) % m; j != (k + 1) % m; j = (j + 1) % m) two.push_back(cycle[j]);
        mCycles[bestCycle] = one;
        mCycles.push_back(two);
        return true;
    }

    // A track out and back along one line (to a corner that round-off left a hair from a
    // straight run of another face) holds no area: the loop leaves it out.
    void dropSpikes(std::vector<KvGePoint2d>& loop) const {
        for (size_t k = 0; loop.size() > 3 && k < loop.size();) {
            const size_t before = (k + loop.size() - 1) % loop.size(), after = (k + 1) % loop.size();
            if (loop[before].distanceTo(loop[after]) > 100.0 * mTol) {
                ++k;
                continue;
            }
            loop.erase(loop.begin() + static_cast<std::ptrdiff_t>(k));
            loop.erase(loop.begin() + static_cast<std::ptrdiff_t>(after > k ? after - 1 : after));
            k = 0;
        }
    }

    // Face i's loop from its eave round its tracks and ridges back to the eave's start.
    bool chain(size_t i, std::vector<KvGePoint2d>& loop) {
        const KvGePoint2d& a = mOutline[i];
        loop = {a, mOutline[(i + 1) % mN]};
        std::vector<Segment> left = mSegments[i];
        while (loop.back().distanceTo(a) > mTol) {
            size_t pick = left.size();
            double nearest = 100.0 * mTol;
            for (size_t s = 0; s < left.size(); ++s) {
                const double d = left[s].a.distanceTo(loop.back());
                if (d <= nearest) {
                    nearest = d;
                    pick = s;
                }
            }
            if (pick == left.size()) return false;
            loop.push_back(left[pick].b);
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
        }
        loop.pop_back();
        // Corners where the loop goes straight on are left out (a track continued by another).
        loop = withoutStraightCorners(std::move(loop));
        return loop.size() >= 3 && signedArea(loop) > mAreaTol;
    }

    // A face's side that runs past another face's corner (a T's bar ridge, met by the stem's
    // ridge halfway) takes that corner too: neighbouring faces then share their lines end to end.
    void shareCorners(std::vector<std::vector<KvGePoint2d>>& faces) const {
        std::vector<KvGePoint2d> corners;
        for (const std::vector<KvGePoint2d>& loop : faces) corners.insert(corners.end(), loop.begin(), loop.end());
        for (std::vector<KvGePoint2d>& loop : faces) {
            std::vector<KvGePoint2d> out;
            for (size_t k = 0; k < loop.size(); ++k) {
                const KvGePoint2d& p = loop[k];
                const KvGePoint2d& q = loop[(k + 1) % loop.size()];
                const KvGeVector2d d = q - p;
                const double len = d.length();
                std::vector<std::pair<double, KvGePoint2d>> on;
                for (const KvGePoint2d& c : corners) {
                    const double along = dot(d, c - p) / len;
                    if (along <= mTol || along >= len - mTol) continue;
                    if (std::fabs(d.x * (c.y - p.y) - d.y * (c.x - p.x)) / len > mTol) continue;
                    bool known = false;
                    for (const auto& o : on) known = known || o.second.distanceTo(c) <= mTol;
                    if (!known) on.emplace_back(along, c);
                }
                std::sort(on.begin(), on.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
                out.push_back(p);
                for (const auto& o : on) out.push_back(o.second);
            }
            loop = std::move(out);
        }
    }

    const std::vector<KvGePoint2d>& mOutline;
    const std::vector<double>& mSpeed;
    size_t mN;
    double mTol = 0.0, mAreaTol = 0.0, mHeight = 0.0;
    std::vector<KvGeVector2d> mDir, mNormal;
    std::vector<double> mOffset;
    std::vector<Corner> mCorners;
    std::vector<std::vector<int>> mCycles;
    std::vector<std::vector<Segment>> mSegments;
};

} // namespace

bool weightedSkeletonFaces(const std::vector<KvGePoint2d>& outline, const std::vector<double>& speeds,
                           std::vector<std::vector<KvGePoint2d>>& faces) {
    faces.assign(outline.size(), {});
    if (outline.size() < 3 || speeds.size() != outline.size()) return false;
    for (size_t i = 0; i < outline.size(); ++i)
        if (!(speeds[i] >= 0.0) || !std::isfinite(speeds[i]) ||
            outline[i].distanceTo(outline[(i + 1) % outline.size()]) <= 1e-9)
            return false;
    WeightedSkeleton skeleton(outline, speeds);
    if (!skeleton.run(faces)) {
        faces.assign(outline.size(), {});
        return false;
    }
    return true;
}

bool roofSkeletonSolid(const std::vector<KvGePoint2d>& outline, const std::vector<QelRoofEdge>& edges, double plate,
                       const std::vector<std::vector<KvGePoint2d>>& plans, Volumod::Body& body) {
    body.init(true);
    const size_t n = outline.size();
    if (n < 3 || edges.size() != n || plans.size() != n) return false;
    double size = 1.0;
    for (const KvGePoint2d& p : outline) size = std::max(size, std::max(std::fabs(p.x), std::fabs(p.y)));
    const double tol = 1e-9 * size;
    // The height of edge i's plane over p: its pitch times the distance in from its line.
    auto height = [&](size_t i, const KvGePoint2d& p) {
        const KvGePoint2d &a = outline[i], &b = outline[(i + 1) % n];
        const double len = a.distanceTo(b);
        return plate + std::tan(edges[i].slope) * ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / len;
    };
    struct Top {
        std::vector<Volumod::Point3d> loop;
    };
    std::vector<Top> tops;
    for (size_t i = 0; i < n; ++i) {
        if (plans[i].empty()) continue;
        Top t;
        for (size_t k = 0; k < plans[i].size(); ++k) {
            const KvGePoint2d& p = plans[i][k];
            t.loop.emplace_back(p.x, p.y, k < 2 ? plate : height(i, p)); // the loop starts along its eave
        }
        tops.push_back(std::move(t));
    }
    auto samePoint = [&](const Volumod::Point3d& a, const Volumod::Point3d& b) {
        return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
    };
    auto onSegment = [&](const KvGePoint2d& a, const KvGePoint2d& b, double x, double y, double& along) {
        const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        along = ((x - a.x) * dx + (y - a.y) * dy) / len;
        return std::fabs((x - a.x) * dy - (y - a.y) * dx) / len <= tol && along >= -tol && along <= len + tol;
    };
    std::vector<std::vector<Volumod::Point3d>> walls;
    // A gable's wall: its foot along the plate, then back along the faces' sides over it (each
    // runs from a to b with its face inside), upright where a step meets the gable's line.
    for (size_t g = 0; g < n; ++g) {
        if (!edges[g].gable) continue;
        const KvGePoint2d &a = outline[g], &b = outline[(g + 1) % n];
        std::vector<std::pair<double, std::pair<Volumod::Point3d, Volumod::Point3d>>> sides;
        for (const Top& t : tops)
            for (size_t k = 0; k < t.loop.size(); ++k) {
                const Volumod::Point3d& p = t.loop[k];
                const Volumod::Point3d& q = t.loop[(k + 1) % t.loop.size()];
                double u = 0.0, v = 0.0;
                if (onSegment(a, b, p.x, p.y, u) && onSegment(a, b, q.x, q.y, v) && v > u + tol)
                    sides.push_back({u, {p, q}});
            }
        std::sort(sides.begin(), sides.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
        std::vector<Volumod::Point3d> wall{Volumod::Point3d(a.x, a.y, plate), Volumod::Point3d(b.x, b.y, plate)};
        for (const auto& side : sides) {
            if (!samePoint(wall.back(), side.second.second)) wall.push_back(side.second.second);
            wall.push_back(side.second.first);
        }
        if (samePoint(wall.back(), wall.front())) wall.pop_back();
        if (wall.size() < 3) return false;
        walls.push_back(std::move(wall));
    }
    // A step inside the plan (a gable's line carried on): two faces over one line at different
    // heights, joined by an upright wall.
    auto hasReverse = [&](const Volumod::Point3d& p, const Volumod::Point3d& q, const Top* self) {
        for (const Top& t : tops) {
            if (&t == self) continue;
            for (size_t k = 0; k < t.loop.size(); ++k)
                if (samePoint(t.loop[k], q) && samePoint(t.loop[(k + 1) % t.loop.size()], p)) return true;
        }
        return false;
    };
    for (const Top& t : tops) {
        for (size_t k = 0; k < t.loop.size(); ++k) {
            const Volumod::Point3d& p = t.loop[k];
            const Volumod::Point3d& q = t.loop[(k + 1) % t.loop.size()];
            if (hasReverse(p, q, &t)) continue;
            bool onOutline = false;
            for (size_t e = 0; e < n && !onOutline; ++e) {
                double u = 0.0, v = 0.0;
                onOutline = onSegment(outline[e], outline[(e + 1) % n], p.x, p.y, u) &&
                            onSegment(outline[e], outline[(e + 1) % n], q.x, q.y, v);
            }
            if (onOutline) continue;
            // The other face over the same line, running it the other way; only the higher
            // side makes the wall, so it is made once.
            for (const Top& o : tops) {
                if (&o == &t) continue;
                for (size_t j = 0; j < o.loop.size(); ++j) {
                    const Volumod::Point3d& r = o.loop[j];
                    const Volumod::Point3d& s2 = o.loop[(j + 1) % o.loop.size()];
                    if (std::hypot(r.x - q.x, r.y - q.y) > tol || std::hypot(s2.x - p.x, s2.y - p.y) > tol) continue;
                    if (p.z + q.z < r.z + s2.z) continue;
                    std::vector<Volumod::Point3d> wall{q, p};
                    if (!samePoint(s2, p)) wall.push_back(s2);
                    if (!samePoint(r, q)) wall.push_back(r);
                    if (wall.size() >= 3) walls.push_back(std::move(wall));
                }
            }
        }
    }
    std::vector<Volumod::Point3d> plateLoop;
    for (size_t k = n; k-- > 0;) plateLoop.emplace_back(outline[k].x, outline[k].y, plate);
    // Where a gable meets a step, one face's side runs past another's corner (a gable's upright
    // side passes the height where the step's wall and the next gable's wall meet it): that side
    // takes the corner too, so every side is matched end to end when the faces are stitched.
    {
        std::vector<std::vector<Volumod::Point3d>*> loops{&plateLoop};
        for (Top& t : tops) loops.push_back(&t.loop);
        for (auto& w : walls) loops.push_back(&w);
        const double near = 1e-7 * size;
        auto nearPoint = [&](const Volumod::Point3d& a, const Volumod::Point3d& b) {
            return std::fabs(a.x - b.x) <= near && std::fabs(a.y - b.y) <= near && std::fabs(a.z - b.z) <= near;
        };
        std::vector<Volumod::Point3d> corners;
        for (const auto* loop : loops) corners.insert(corners.end(), loop->begin(), loop->end());
        for (auto* loop : loops) {
            std::vector<Volumod::Point3d> out;
            for (size_t k = 0; k < loop->size(); ++k) {
                const Volumod::Point3d& p = (*loop)[k];
                const Volumod::Point3d& q = (*loop)[(k + 1) % loop->size()];
                const double dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
                const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
                std::vector<std::pair<double, Volumod::Point3d>> on;
                for (const Volumod::Point3d& c : corners) {
                    if (len <= tol) break;
                    const double cx = c.x - p.x, cy = c.y - p.y, cz = c.z - p.z;
                    const double along = (cx * dx + cy * dy + cz * dz) / len;
                    if (along <= tol || along >= len - tol) continue;
                    const double ox = cx - along * dx / len, oy = cy - along * dy / len, oz = cz - along * dz / len;
                    if (std::sqrt(ox * ox + oy * oy + oz * oz) > tol) continue;
                    bool known = false;
                    for (const auto& o : on) known = known || samePoint(o.second, c);
                    if (!known) on.emplace_back(along, c);
                }
                std::sort(on.begin(), on.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
                out.push_back(p);
                for (const auto& o : on) out.push_back(o.second);
            }
            // A corner found a hair from a side's end is that end, computed on another face.
            std::vector<Volumod::Point3d> kept;
            for (const Volumod::Point3d& p : out)
                if (kept.empty() || !nearPoint(kept.back(), p)) kept.push_back(p);
            while (kept.size() > 1 && nearPoint(kept.back(), kept.front())) kept.pop_back();
            *loop = std::move(kept);
        }
    }
    try {
        new Volumod::Face(plateLoop.data(), static_cast<int>(plateLoop.size()), 0, false, &body);
        for (const Top& t : tops) new Volumod::Face(t.loop.data(), static_cast<int>(t.loop.size()), 0, false, &body);
        for (const auto& w : walls) new Volumod::Face(w.data(), static_cast<int>(w.size()), 0, false, &body);
        body.stitchFaces();
    } catch (...) {
        body.init(true);
        return false;
    }
    if (!body.isValid(-1) || !(body.volume() > 0.0)) {
        body.init(true);
        return false;
    }
    return true;
}

} // namespace qelarch
