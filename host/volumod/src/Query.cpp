// Point location, rays, closest points and the hidden-line output, all over
// the faces' triangulation.
#include "BoundaryIndex.h"
#include "Internal.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Volumod {

namespace {

std::atomic<int> gPassQueries{0};
std::atomic<int> gFailQueries{0};
std::atomic<int> gPassHiddenLines{0};
std::atomic<int> gFailHiddenLines{0};

// Test hook: lets `after` queries pass, then throws while failures are pending.
void maybeFailQuery() {
    if (gFailQueries.load() <= 0 || consumeOne(gPassQueries)) return;
    if (consumeOne(gFailQueries)) throw eInjectedFailure;
}

using Tri = BoundaryIndex::Triangle;

std::vector<Tri> triangles(const Body& body) {
    std::vector<Tri> out;
    struct Collect : OutputTriangleCallback {
        std::vector<Tri>* out;
        void outputTriangle(Edge* e[], int n) override {
            if (n < 3) return;
            for (int i = 1; i + 1 < n; ++i)
                out->push_back({e[0]->point(), e[i]->point(), e[i + 1]->point(), e[0]->face()});
        }
    } cb;
    cb.out = &out;
    body.triangulate(&cb);
    return out;
}

// Moeller-Trumbore; t of the hit, or kMiss (far behind every start).
constexpr double kMiss = -1e300;

double rayTri(const Point3d& o, const Vector3d& d, const Tri& t, double& u, double& v) {
    Vector3d e1 = t.b - t.a, e2 = t.c - t.a;
    Vector3d p = d.cross(e2);
    double det = e1.dot(p);
    if (std::fabs(det) < 1e-300) return kMiss;
    double inv = 1.0 / det;
    Vector3d s = o - t.a;
    u = s.dot(p) * inv;
    if (u < -1e-12 || u > 1 + 1e-12) return kMiss;
    Vector3d q = s.cross(e1);
    v = d.dot(q) * inv;
    if (v < -1e-12 || u + v > 1 + 1e-12) return kMiss;
    return e2.dot(q) * inv;
}

Point3d closestOnTri(const Point3d& p, const Tri& t) {
    Vector3d ab = t.b - t.a, ac = t.c - t.a, ap = p - t.a;
    double d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return t.a;
    Vector3d bp = p - t.b;
    double d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return t.b;
    double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return t.a + ab * (d1 / (d1 - d3));
    Vector3d cp = p - t.c;
    double d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return t.c;
    double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return t.a + ac * (d2 / (d2 - d6));
    double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return t.b + (t.c - t.b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    double den = 1.0 / (va + vb + vc);
    return t.a + ab * (vb * den) + ac * (vc * den);
}

// The boundary entity at p by the walk over every face: an edge starting at a vertex at p, an
// edge through p, or a face containing p.
PointInBodyLocation walkBoundary(const Body& body, const Point3d& p, double eps, Entity*& entity) {
    for (Face* f = body.faceList(); f; f = f->next()) {
        Edge* e0 = f->edgeLoop();
        if (!e0) continue;
        Edge* e = e0;
        do {
            if (!e->isBridge() && e->point().isEqual(p, eps)) {
                entity = e;
                return kPointAtVertex;
            }
            e = e->next();
        } while (e != e0);
    }
    for (Face* f = body.faceList(); f; f = f->next()) {
        Edge* e0 = f->edgeLoop();
        if (!e0) continue;
        Edge* e = e0;
        do {
            if (!e->isBridge() && distanceToSegment(p, e->point(), e->endPoint()) <= eps) {
                entity = e;
                return kPointOnEdge;
            }
            e = e->next();
        } while (e != e0);
    }
    for (Face* f = body.faceList(); f; f = f->next())
        if (f->plane().absDist(p) <= eps && f->isPointInside(p, true)) {
            entity = f;
            return kPointOnFace;
        }
    return kPointOutside;
}

// The same entity, looked for among the entities whose boxes come near p (by the walk without
// an index, or for a tolerance beyond the index's reach).
PointInBodyLocation boundaryLocation(const Body& body, const BoundaryIndex* index, const Point3d& p, double eps,
                                     Entity*& entity) {
    if (!index || !(std::max(eps, gEpsAbs) <= index->reach())) return walkBoundary(body, p, eps, entity);
    std::vector<int> edgeIds, faceIds;
    if (!index->near(p, edgeIds, faceIds)) return kPointOutside;
    const auto& edges = index->edges();
    const double slack = index->slack();
    const auto within = [&](const double lo[3], const double hi[3], double d) {
        for (int k = 0; k < 3; ++k)
            if (!(p[k] >= lo[k] - d && p[k] <= hi[k] + d)) return false;
        return true;
    };
    for (int i : edgeIds) {
        const BoundaryIndex::EdgeEntry& e = edges[static_cast<size_t>(i)];
        if (within(e.lo, e.hi, eps + slack) && e.edge->point().isEqual(p, eps)) {
            entity = e.edge;
            return kPointAtVertex;
        }
    }
    for (int i : edgeIds) {
        const BoundaryIndex::EdgeEntry& e = edges[static_cast<size_t>(i)];
        if (within(e.lo, e.hi, eps + slack) && distanceToSegment(p, e.edge->point(), e.edge->endPoint()) <= eps) {
            entity = e.edge;
            return kPointOnEdge;
        }
    }
    const double inner = std::max(eps, gEpsAbs);
    for (int i : faceIds) {
        const BoundaryIndex::FaceEntry& f = index->faces()[static_cast<size_t>(i)];
        if (within(f.lo, f.hi, f.spread * inner + f.off) && f.face->plane().absDist(p) <= eps &&
            f.face->isPointInside(p, true)) {
            entity = f.face;
            return kPointOnFace;
        }
    }
    return kPointOutside;
}

} // namespace

BoundaryIndex::BoundaryIndex(const Body& body, double reach) : mReach(reach) {
    mBox = body.interval();
    for (Face* f = body.faceList(); f; f = f->next()) {
        FaceEntry entry{f, {1e300, 1e300, 1e300}, {-1e300, -1e300, -1e300}, 0.0, 0.0};
        double off = 0.0;
        Edge* e0 = f->edgeLoop();
        if (e0) {
            Edge* e = e0;
            do {
                const Point3d a = e->point();
                for (int k = 0; k < 3; ++k)
                    entry.lo[k] = std::min(entry.lo[k], a[k]), entry.hi[k] = std::max(entry.hi[k], a[k]);
                off = std::max(off, f->plane().absDist(a));
                if (!e->isBridge()) {
                    const Point3d b = e->endPoint();
                    EdgeEntry edge{e, {}, {}};
                    for (int k = 0; k < 3; ++k) edge.lo[k] = std::min(a[k], b[k]), edge.hi[k] = std::max(a[k], b[k]);
                    mEdges.push_back(edge);
                }
                e = e->next();
            } while (e != e0);
        }
        const double n = f->plane().normal().length();
        // Rounding of the figures: a billionth of their size on top.
        double size = 0.0;
        for (int k = 0; k < 3; ++k) size = std::max({size, std::fabs(entry.lo[k]), std::fabs(entry.hi[k])});
        entry.spread = n > 0.0 ? 1.0 + std::sqrt(3.0) / n : 1e300;
        entry.off = n > 0.0 ? std::sqrt(3.0) * off / n + 1e-9 * (1.0 + size) : 1e300;
        mFaces.push_back(entry);
    }
    if (mBox.isEmpty()) return;
    mSlack = 1e-9 * (1.0 + std::max({std::fabs(mBox.low()[0]), std::fabs(mBox.low()[1]), std::fabs(mBox.low()[2]),
                                     std::fabs(mBox.high()[0]), std::fabs(mBox.high()[1]), std::fabs(mBox.high()[2])}));
    const double slack = mSlack;
    double w[3], volume = 1.0, longest = 0.0;
    for (int k = 0; k < 3; ++k) {
        mLow[k] = mBox.low()[k] - mReach - slack;
        w[k] = mBox.high()[k] + mReach + slack - mLow[k];
        longest = std::max(longest, w[k]);
    }
    for (int k = 0; k < 3; ++k) volume *= std::max(w[k], longest * 1e-3);
    const double count = static_cast<double>(std::max<size_t>(mEdges.size() + mFaces.size(), 1));
    const double cell = std::max(longest / 128.0, std::cbrt(volume / count));
    for (int k = 0; k < 3; ++k) {
        mSide[k] = static_cast<int>(std::max(1.0, std::min(128.0, std::ceil(w[k] / cell))));
        mCell[k] = w[k] / mSide[k];
    }
    const size_t all = static_cast<size_t>(mSide[0]) * static_cast<size_t>(mSide[1]) * static_cast<size_t>(mSide[2]);
    mEdgeCells.resize(all);
    mFaceCells.resize(all);
    for (size_t i = 0; i < mEdges.size(); ++i) {
        double lo[3], hi[3];
        for (int k = 0; k < 3; ++k) lo[k] = mEdges[i].lo[k] - mReach - slack, hi[k] = mEdges[i].hi[k] + mReach + slack;
        cells(lo, hi, [&](size_t c) { mEdgeCells[c].push_back(static_cast<int>(i)); });
    }
    for (size_t i = 0; i < mFaces.size(); ++i) {
        const double d = mFaces[i].spread * mReach + mFaces[i].off + slack;
        double lo[3], hi[3];
        for (int k = 0; k < 3; ++k) lo[k] = mFaces[i].lo[k] - d, hi[k] = mFaces[i].hi[k] + d;
        cells(lo, hi, [&](size_t c) { mFaceCells[c].push_back(static_cast<int>(i)); });
    }
}

int BoundaryIndex::cellOf(int k, double v) const {
    const double c = std::floor((v - mLow[k]) / mCell[k]);
    return static_cast<int>(std::max(0.0, std::min(static_cast<double>(mSide[k] - 1), c)));
}

template <class Each>
void BoundaryIndex::cells(const double lo[3], const double hi[3], Each each) const {
    for (int z = cellOf(2, lo[2]); z <= cellOf(2, hi[2]); ++z)
        for (int y = cellOf(1, lo[1]); y <= cellOf(1, hi[1]); ++y)
            for (int x = cellOf(0, lo[0]); x <= cellOf(0, hi[0]); ++x)
                each((static_cast<size_t>(z) * static_cast<size_t>(mSide[1]) + static_cast<size_t>(y)) *
                         static_cast<size_t>(mSide[0]) +
                     static_cast<size_t>(x));
}

bool BoundaryIndex::near(const Point3d& p, std::vector<int>& edgeIds, std::vector<int>& faceIds) const {
    edgeIds.clear();
    faceIds.clear();
    if (mEdgeCells.empty()) {
        // No box: every entity is asked.
        for (size_t i = 0; i < mEdges.size(); ++i) edgeIds.push_back(static_cast<int>(i));
        for (size_t i = 0; i < mFaces.size(); ++i) faceIds.push_back(static_cast<int>(i));
        return true;
    }
    for (int k = 0; k < 3; ++k)
        if (!(p[k] >= mLow[k] && p[k] <= mLow[k] + mSide[k] * mCell[k])) return false;
    double at[3] = {p[0], p[1], p[2]};
    size_t cell = 0;
    cells(at, at, [&](size_t c) { cell = c; });
    edgeIds = mEdgeCells[cell];
    faceIds = mFaceCells[cell];
    return true;
}

const std::vector<BoundaryIndex::Triangle>& BoundaryIndex::triangles(const Body& body) const {
    std::call_once(mTrianglesMade, [&] { mTriangles = Volumod::triangles(body); });
    return mTriangles;
}

std::shared_ptr<const BoundaryIndex> Body::boundaryIndex() const {
    std::shared_ptr<const BoundaryIndex> index = std::atomic_load(&mBoundaryIndex);
    if (!index && mLocated.fetch_add(1, std::memory_order_relaxed) >= 1) {
        index = std::make_shared<const BoundaryIndex>(*this, std::max(gEpsAbs, 1e-6));
        std::atomic_store(&mBoundaryIndex, index);
    }
    return index;
}

PointInBodyLocation Body::contains(const Point3d& p) const {
    Entity* e = nullptr;
    return contains(p, e);
}

PointInBodyLocation Body::contains(const Point3d& p, Entity*& entity) const {
    entity = nullptr;
    maybeFailQuery();
    const double eps = gEpsAbs;
    if (isNull()) return kPointOutside;
    const std::shared_ptr<const BoundaryIndex> index = boundaryIndex();
    if (!(index ? index->box() : interval()).contains(p, eps)) return kPointOutside;
    PointInBodyLocation loc = boundaryLocation(*this, index.get(), p, eps, entity);
    if (loc != kPointOutside) return loc;
    std::vector<Tri> own;
    const std::vector<Tri>& tris = index ? index->triangles(*this) : (own = triangles(*this));
    // Parity of crossings along a ray; a ray that grazes an edge is replaced.
    static const Vector3d dirs[] = {Vector3d(0.5773, 0.5774, 0.5775), Vector3d(-0.2113, 0.7887, 0.5774),
                                    Vector3d(0.8165, -0.4082, 0.4083), Vector3d(-0.6, -0.48, 0.64)};
    int inside = 0;
    for (const Vector3d& d0 : dirs) {
        Vector3d d = d0.normal();
        bool clean = true;
        int count = 0;
        for (const Tri& t : tris) {
            double u, v;
            double s = rayTri(p, d, t, u, v);
            if (s <= 0) continue;
            if (u < 1e-9 || v < 1e-9 || u + v > 1 - 1e-9) {
                clean = false;
                break;
            }
            ++count;
        }
        if (clean) return (count % 2) ? kPointInside : kPointOutside;
        inside += count % 2;
    }
    return inside >= 2 ? kPointInside : kPointOutside;
}

RayBodyIntersection Body::rayIntersection(const Line3d& ray, double tol, Entity*& entity, Point3d* hit) const {
    entity = nullptr;
    maybeFailQuery();
    Vector3d d = ray.direction().normal();
    if (isNull() || d.length() == 0) return kRayMisses;
    // A ray that starts on the boundary (within tol, also just behind its
    // start) meets the body there: callers shoot from a point of a face and
    // want that face.
    const double tolAt = std::max(tol, 0.0);
    double best = 1e300;
    const Tri* bt = nullptr;
    std::vector<Tri> tris = triangles(*this);
    for (const Tri& t : tris) {
        double u, v;
        double s = rayTri(ray.point(), d, t, u, v);
        if (s >= -tolAt && s < best) {
            best = s;
            bt = &t;
        }
    }
    if (!bt) return kRayMisses;
    Point3d h = ray.point() + d * best;
    if (hit) *hit = h;
    bool enters = d.dot(bt->face->plane().normal()) < 0;
    double eps = std::max(tol, gEpsAbs);
    Entity* ent = nullptr;
    PointInBodyLocation loc = boundaryLocation(*this, boundaryIndex().get(), h, eps, ent);
    if (loc == kPointAtVertex) {
        entity = ent;
        return enters ? kRayEntersAtVertex : kRayLeavesAtVertex;
    }
    if (loc == kPointOnEdge) {
        entity = ent;
        return enters ? kRayEntersThroughEdge : kRayLeavesThroughEdge;
    }
    entity = bt->face;
    return enters ? kRayEntersThroughFace : kRayLeavesThroughFace;
}

Point3d Body::closestPointOnBody(const Point3d& p) const {
    maybeFailQuery();
    std::vector<Tri> tris = triangles(*this);
    Point3d best = p;
    double bd = 1e300;
    for (const Tri& t : tris) {
        Point3d c = closestOnTri(p, t);
        double d = c.distSqrd(p);
        if (d < bd) {
            bd = d;
            best = c;
        }
    }
    return best;
}

void Body::hideDisplay(const Transf3d& viewTransf, OutputPolylineCallback* cb, bool, int, const void*) const {
    if (!cb || isNull()) return;
    if (gFailHiddenLines.load() > 0 && !consumeOne(gPassHiddenLines) && consumeOne(gFailHiddenLines))
        throw eInjectedFailure;
    const double eps = gEpsAbs;
    Vector3d view = (viewTransf.inverse() * Vector3d(0, 0, -1)).normal();
    if (view.length() == 0) view = Vector3d(0, 0, -1);
    Vector3d u = view.perpVector(), v = view.cross(u).normal();
    std::vector<Tri> tris = triangles(*this);
    std::vector<const Edge*> edges;
    for (Face* f = faceList(); f; f = f->next()) {
        Edge* e0 = f->edgeLoop();
        if (!e0) continue;
        Edge* e = e0;
        do {
            const Edge* pe = e->partner();
            if (!e->isBridge() && (!pe || pe > e)) edges.push_back(e);
            e = e->next();
        } while (e != e0);
    }
    auto proj = [&](const Point3d& p) { return std::make_pair(p.asVector().dot(u), p.asVector().dot(v)); };
    for (const Edge* e : edges) {
        Point3d a = e->point(), b = e->endPoint();
        auto pa = proj(a), pb = proj(b);
        std::vector<double> cuts{0.0, 1.0};
        for (const Edge* o : edges) {
            if (o == e) continue;
            auto qa = proj(o->point()), qb = proj(o->endPoint());
            double rx = pb.first - pa.first, ry = pb.second - pa.second;
            double sx = qb.first - qa.first, sy = qb.second - qa.second;
            double den = rx * sy - ry * sx;
            if (std::fabs(den) < 1e-300) continue;
            double t = ((qa.first - pa.first) * sy - (qa.second - pa.second) * sx) / den;
            double s = ((qa.first - pa.first) * ry - (qa.second - pa.second) * rx) / den;
            if (t > 1e-9 && t < 1 - 1e-9 && s >= -1e-9 && s <= 1 + 1e-9) cuts.push_back(t);
        }
        std::sort(cuts.begin(), cuts.end());
        std::vector<Point3d> run;
        auto flush = [&]() {
            if (run.size() >= 2) {
                std::vector<Edge*> src(run.size(), const_cast<Edge*>(e));
                cb->outputPolyline(src.data(), run.data(), nullptr, static_cast<int>(run.size()), false, true);
            }
            run.clear();
        };
        for (size_t i = 0; i + 1 < cuts.size(); ++i) {
            if (cuts[i + 1] - cuts[i] < 1e-12) continue;
            Point3d m = a + (b - a) * ((cuts[i] + cuts[i + 1]) / 2);
            bool hidden = false;
            const Face* f1 = e->face();
            const Face* f2 = e->partner() ? e->partner()->face() : nullptr;
            for (const Tri& t : tris) {
                if (t.face == f1 || t.face == f2) continue;
                double uu, vv;
                double s = rayTri(m, -view, t, uu, vv);
                if (s > eps * 10) {
                    hidden = true;
                    break;
                }
            }
            Point3d s0 = a + (b - a) * cuts[i], s1 = a + (b - a) * cuts[i + 1];
            if (hidden) {
                flush();
                continue;
            }
            if (run.empty()) run.push_back(s0);
            run.push_back(s1);
        }
        flush();
    }
}

namespace testing {
void failNextQueries(int n, int after) {
    gPassQueries.store(after > 0 ? after : 0);
    gFailQueries.store(n > 0 ? n : 0);
}
void failNextHiddenLineDrawings(int n, int after) {
    gPassHiddenLines.store(after > 0 ? after : 0);
    gFailHiddenLines.store(n > 0 ? n : 0);
}
} // namespace testing

} // namespace Volumod
