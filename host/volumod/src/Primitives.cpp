// Boxes, prisms round an axis, extrusions, sweeps and revolutions.
#include "Internal.h"

#include <algorithm>
#include <cmath>

namespace Volumod {

namespace {

std::atomic<int> gFailArcExtrusions{0};

void markApproxEdges(Body& b, const std::vector<char>& curvedFace) {
    for (Face* f = b.faceList(); f; f = f->next()) {
        Edge* e0 = f->edgeLoop();
        if (!e0) continue;
        Edge* e = e0;
        do {
            Face* g = e->partner() ? e->partner()->face() : nullptr;
            if (g && curvedFace[BodyBuilder::index(f)] && curvedFace[BodyBuilder::index(g)])
                e->setFlags(e->flags() | kEdgeFlagApprox);
            e = e->next();
        } while (e != e0);
    }
}

void fixOrientation(Body& b) {
    if (b.volume() < 0) b.negate();
}

// The points of a polygon whose edges may be arcs; `fromArc` tells, per output
// edge, whether it is a chord of an arc.
void expandPolygon(const Point3d* pts, PolygonVertexData** data, int n, bool closed, std::vector<Point3d>& out,
                   std::vector<char>& fromArc) {
    out.clear();
    fromArc.clear();
    int edges = closed ? n : n - 1;
    for (int i = 0; i < n; ++i) {
        out.push_back(pts[i]);
        if (i >= edges) {
            fromArc.push_back(0);
            continue;
        }
        const PolygonVertexData* d = data ? data[i] : nullptr;
        if (!d || d->type != PolygonVertexData::kArc3d || d->circle.radius() <= 0) {
            fromArc.push_back(0);
            continue;
        }
        const Point3d& a = pts[i];
        const Point3d& b = pts[(i + 1) % n];
        const Point3d& c = d->circle.centre();
        Vector3d nrm = d->circle.normal();
        Vector3d ra = a - c, rb = b - c;
        Vector3d u = ra.normal(), v = nrm.cross(u).normal();
        double ang = std::atan2(rb.dot(v), rb.dot(u));
        if (ang < 0) ang += kTwoPi; // counter-clockwise sweep 0..2pi
        double sweep;
        if (d->bulge > 0) sweep = ang;
        else if (d->bulge < 0) sweep = ang - kTwoPi;
        else sweep = ang > kPi ? ang - kTwoPi : ang;
        int count = std::max(2, static_cast<int>(std::ceil(std::max(1, d->approximation) * std::fabs(sweep) / kTwoPi)));
        double r = ra.length();
        fromArc.push_back(1);
        for (int k = 1; k < count; ++k) {
            double t = sweep * k / count;
            out.push_back(c + u * (r * std::cos(t)) + v * (r * std::sin(t)));
            fromArc.push_back(1);
        }
    }
    if (!closed && !fromArc.empty()) fromArc.back() = 0;
}

} // namespace

Face::Face(const Point3d* points, PolygonVertexData** vertexData, int n, const Vector3d& normal, int flag,
           bool checkPlanarity, Body* owner) {
    std::vector<Point3d> pts;
    std::vector<char> arc;
    if (points && n > 0) {
        // Arcs without a bulge turn counter-clockwise about the face's normal.
        std::vector<PolygonVertexData> turned;
        std::vector<PolygonVertexData*> records(n, nullptr);
        turned.reserve(n);
        for (int i = 0; i < n; ++i) {
            const PolygonVertexData* d = vertexData ? vertexData[i] : nullptr;
            if (!d) continue;
            turned.push_back(*d);
            PolygonVertexData& t = turned.back();
            if (t.bulge == 0.0 && !normal.isNull(0.0)) t.bulge = t.circle.normal().dot(normal) >= 0 ? 1.0 : -1.0;
            records[i] = &t;
        }
        expandPolygon(points, records.data(), n, true, pts, arc);
        if (pts.size() > 2 && !normal.isNull(0.0) && newellNormal(pts).dot(normal) < 0)
            std::reverse(pts.begin() + 1, pts.end());
    }
    build(std::move(pts), flag, checkPlanarity, owner, nullptr);
}

Body Body::box(const Point3d& corner, const Vector3d& size) {
    Body b;
    if (std::fabs(size.x) <= 0 || std::fabs(size.y) <= 0 || std::fabs(size.z) <= 0) return b;
    Point3d lo(std::min(corner.x, corner.x + size.x), std::min(corner.y, corner.y + size.y),
               std::min(corner.z, corner.z + size.z));
    Point3d hi(std::max(corner.x, corner.x + size.x), std::max(corner.y, corner.y + size.y),
               std::max(corner.z, corner.z + size.z));
    std::vector<Point3d> p(8);
    for (int i = 0; i < 8; ++i) p[i] = Point3d((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    std::vector<IndexedFace> f(6);
    f[0].loops = {{0, 2, 3, 1}}; // bottom
    f[1].loops = {{4, 5, 7, 6}}; // top
    f[2].loops = {{0, 1, 5, 4}}; // front (-y)
    f[3].loops = {{1, 3, 7, 5}}; // right (+x)
    f[4].loops = {{3, 2, 6, 7}}; // back (+y)
    f[5].loops = {{2, 0, 4, 6}}; // left (-x)
    BodyBuilder::build(b, p, std::move(f), false, gEpsAbs);
    // Axis-parallel faces with exactly equal coordinates: nothing can cross.
    b.mFreeOfSelfIntersections = true;
    return b;
}

Body Body::cylinder(const Line3d& axis, double radius, int n) {
    Body b;
    Vector3d dir = axis.direction();
    if (n < 3 || radius <= 0 || dir.length() <= gEpsAbs) return b;
    Vector3d u = dir.perpVector(), v = dir.normal().cross(u).normal();
    std::vector<Point3d> p;
    for (int i = 0; i < n; ++i) {
        double t = kTwoPi * i / n;
        p.push_back(axis.point() + u * (radius * std::cos(t)) + v * (radius * std::sin(t)));
    }
    for (int i = 0; i < n; ++i) p.push_back(p[i] + dir);
    std::vector<IndexedFace> f(2 + n);
    for (int i = n - 1; i >= 0; --i) f[0].loops.resize(1), f[0].loops[0].push_back(i);
    f[1].loops.resize(1);
    for (int i = 0; i < n; ++i) f[1].loops[0].push_back(n + i);
    for (int i = 0; i < n; ++i) f[2 + i].loops = {{i, (i + 1) % n, n + (i + 1) % n, n + i}};
    BodyBuilder::build(b, p, std::move(f), false, gEpsAbs);
    std::vector<char> curved(2 + n, 1);
    curved[0] = curved[1] = 0;
    markApproxEdges(b, curved);
    return b;
}

Body Body::extrusion(const Point3d* points, PolygonVertexData** vertexData, int n, const Vector3d& dir) {
    Body b;
    if (!points || n < 2 || dir.length() <= gEpsAbs) return b;
    if (vertexData != nullptr &&
        std::any_of(vertexData, vertexData + n,
                    [](const PolygonVertexData* d) { return d != nullptr && d->type == PolygonVertexData::kArc3d; }) &&
        consumeOne(gFailArcExtrusions))
        throw eInjectedFailure;
    std::vector<Point3d> poly;
    std::vector<char> arc;
    expandPolygon(points, vertexData, n, true, poly, arc);
    {
        std::vector<Point3d> c;
        std::vector<char> ca;
        for (size_t i = 0; i < poly.size(); ++i)
            if (c.empty() || !c.back().isEqual(poly[i], gEpsAbs)) {
                c.push_back(poly[i]);
                ca.push_back(arc[i]);
            }
        while (c.size() > 1 && c.back().isEqual(c.front(), gEpsAbs)) {
            c.pop_back();
            ca.pop_back();
        }
        poly.swap(c);
        arc.swap(ca);
    }
    if (poly.size() < 3) return b;
    Vector3d nrm = newellNormal(poly);
    if (std::fabs(nrm.normal().dot(dir.normal())) <= gEpsNor) return b;
    if (nrm.dot(dir) > 0) {
        std::reverse(poly.begin(), poly.end());
        std::reverse(arc.begin(), arc.end() - 1);
    }
    int k = static_cast<int>(poly.size());
    std::vector<Point3d> p = poly;
    for (int i = 0; i < k; ++i) p.push_back(poly[i] + dir);
    std::vector<IndexedFace> f(2 + k);
    f[0].loops.resize(1);
    f[1].loops.resize(1);
    for (int i = 0; i < k; ++i) f[0].loops[0].push_back(i);
    for (int i = k - 1; i >= 0; --i) f[1].loops[0].push_back(k + i);
    for (int i = 0; i < k; ++i) f[2 + i].loops = {{(i + 1) % k, i, k + i, k + (i + 1) % k}};
    BodyBuilder::build(b, p, std::move(f), false, gEpsAbs);
    std::vector<char> curved(2 + k, 0);
    for (int i = 0; i < k; ++i) curved[2 + i] = arc[i] != 0;
    markApproxEdges(b, curved);
    fixOrientation(b);
    return b;
}

Body Body::extrusion(const Point3d* points, PolygonVertexData** vertexData, int n, const Vector3d& planeNormal,
                     const Vector3d& dir) {
    if (planeNormal.length() <= gEpsAbs) throw eInvalidInput;
    if (points && n > 0) {
        const Plane plane(points[0], planeNormal);
        for (int i = 1; i < n; ++i)
            if (plane.absDist(points[i]) > gEpsAbs) throw eInvalidInput;
    }
    return extrusion(points, vertexData, n, dir);
}

Body Body::extrusionAlongPath(const Body& startProfile, const Body&, const Point3d* path, PolygonVertexData** pathData,
                              int n, bool closed, bool, const Point3d&, double, double, const MorphingMap&, bool,
                              std::vector<int>&, std::vector<int>&) {
    Body b;
    Face* pf = startProfile.faceList();
    if (!pf || !path || n < 2) return b;
    std::vector<Point3d> pts;
    std::vector<char> arc;
    expandPolygon(path, pathData, n, closed, pts, arc);
    {
        std::vector<Point3d> c;
        for (const Point3d& p : pts)
            if (c.empty() || !c.back().isEqual(p, gEpsAbs)) c.push_back(p);
        if (closed)
            while (c.size() > 1 && c.back().isEqual(c.front(), gEpsAbs)) c.pop_back();
        pts.swap(c);
    }
    int m = static_cast<int>(pts.size());
    if (m < 2 || (closed && m < 3)) return b;
    int segs = closed ? m : m - 1;
    auto dirAt = [&](int s) { return (pts[(s + 1) % m] - pts[s]).normal(); };
    // Mitre plane at path vertex k.
    auto mitre = [&](int k) {
        Vector3d nn;
        if (!closed && k == 0) nn = dirAt(0);
        else if (!closed && k == m - 1) nn = dirAt(m - 2);
        else {
            nn = dirAt((k + m - 1) % m) + dirAt(k % m);
            if (nn.length() <= 1e-12) nn = dirAt(k % m);
        }
        return Plane(pts[k % m], nn);
    };
    auto loops = faceLoops(pf);
    std::vector<std::vector<Point3d>> section;
    for (auto& l : loops) {
        std::vector<Point3d> s;
        for (Edge* e : l) s.push_back(e->point());
        section.push_back(s);
    }
    auto project = [&](std::vector<std::vector<Point3d>>& sec, const Vector3d& d, const Plane& pl) {
        for (auto& l : sec)
            for (Point3d& q : l) {
                double den = pl.normal().dot(d);
                if (std::fabs(den) > 1e-12) q = q + d * (-pl.dist(q) / den);
            }
    };
    if (closed) project(section, dirAt(0), mitre(0));
    std::vector<std::vector<std::vector<Point3d>>> sections{section};
    for (int s = 0; s < segs; ++s) {
        if (closed && s == segs - 1) break;
        auto next = sections.back();
        project(next, dirAt(s), mitre(s + 1));
        sections.push_back(next);
    }
    std::vector<Point3d> p;
    std::vector<std::vector<std::vector<int>>> idx;
    for (auto& sec : sections) {
        std::vector<std::vector<int>> li;
        for (auto& l : sec) {
            std::vector<int> ids;
            for (const Point3d& q : l) {
                ids.push_back(static_cast<int>(p.size()));
                p.push_back(q);
            }
            li.push_back(ids);
        }
        idx.push_back(li);
    }
    std::vector<IndexedFace> f;
    int ns = static_cast<int>(idx.size());
    for (int s = 0; s < segs; ++s) {
        auto& A = idx[s];
        auto& B = idx[(s + 1) % ns];
        for (size_t li = 0; li < A.size(); ++li) {
            size_t k = A[li].size();
            for (size_t i = 0; i < k; ++i) {
                IndexedFace q;
                q.loops = {{A[li][i], A[li][(i + 1) % k], B[li][(i + 1) % k], B[li][i]}};
                f.push_back(q);
            }
        }
    }
    if (!closed) {
        IndexedFace s0, s1;
        for (size_t li = 0; li < idx[0].size(); ++li) {
            std::vector<int> a = idx[0][li];
            std::reverse(a.begin(), a.end());
            s0.loops.push_back(a);
            s1.loops.push_back(idx[ns - 1][li]);
        }
        f.push_back(s0);
        f.push_back(s1);
    }
    // Each side face gets its plane from its own points; the caps from theirs.
    BodyBuilder::build(b, p, std::move(f), false, gEpsAbs);
    if (b.volume() < 0) b.negate();
    return b;
}

Body Body::endpointRevolution(const Point3d* points, PolygonVertexData** vertexData, int n, const Vector3d& normal,
                              double angle, int steps) {
    if (normal.length() <= gEpsAbs) throw eInvalidInput;
    if (!points || n < 3) return Body();
    std::vector<Point3d> profile;
    std::vector<char> arc;
    expandPolygon(points, vertexData, n, false, profile, arc);
    return endpointRevolution(profile.data(), static_cast<int>(profile.size()), angle, steps);
}

Body Body::endpointRevolution(const Point3d* points, int n, double angle, int steps) {
    Body b;
    if (!points || n < 3 || steps < 3) return b;
    Point3d a0 = points[0], a1 = points[n - 1];
    Line3d axis = Line3d::fromPoints(a0, a1);
    if (axis.direction().length() <= gEpsAbs) return b;
    bool full = std::fabs(std::fabs(angle) - kTwoPi) <= 1e-9 || std::fabs(angle) > kTwoPi;
    int rings = full ? steps : steps + 1;
    std::vector<Point3d> p{a0, a1};
    std::vector<std::vector<int>> ring(static_cast<size_t>(n));
    for (int j = 0; j < rings; ++j) {
        Transf3d t = Transf3d::rotation(axis, (full ? kTwoPi : angle) * j / steps);
        for (int i = 1; i < n - 1; ++i) {
            ring[i].push_back(static_cast<int>(p.size()));
            p.push_back(t * points[i]);
        }
    }
    auto at = [&](int i, int j) { return i == 0 ? 0 : (i == n - 1 ? 1 : ring[i][j % rings]); };
    std::vector<IndexedFace> f;
    for (int j = 0; j < steps; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            IndexedFace q;
            std::vector<int> l{at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
            q.loops = {l};
            f.push_back(q);
        }
    if (!full) {
        IndexedFace c0, c1;
        c0.loops.resize(1);
        c1.loops.resize(1);
        for (int i = n - 1; i >= 0; --i) c0.loops[0].push_back(at(i, 0));
        for (int i = 0; i < n; ++i) c1.loops[0].push_back(at(i, steps));
        f.push_back(c0);
        f.push_back(c1);
    }
    BodyBuilder::build(b, p, std::move(f), false, gEpsAbs);
    if (b.volume() < 0) b.negate();
    return b;
}

namespace testing {
void failNextArcExtrusions(int n) { gFailArcExtrusions.store(n > 0 ? n : 0); }
} // namespace testing

} // namespace Volumod
