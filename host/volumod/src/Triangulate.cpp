// Triangulation of planar faces (ear clipping with holes joined by cuts) and
// the triangle meshes handed to the boolean library.
#include "Internal.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace Volumod {

namespace {

struct P2 {
    double u, v;
};

double cross2(const P2& a, const P2& b, const P2& c) { return (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u); }

double area2(const std::vector<P2>& pts, const std::vector<int>& idx) {
    double a = 0;
    size_t n = idx.size();
    for (size_t i = 0; i < n; ++i) {
        const P2& p = pts[idx[i]];
        const P2& q = pts[idx[(i + 1) % n]];
        a += p.u * q.v - q.u * p.v;
    }
    return a / 2;
}

bool segmentsCross(const P2& a, const P2& b, const P2& c, const P2& d) {
    double d1 = cross2(c, d, a), d2 = cross2(c, d, b), d3 = cross2(a, b, c), d4 = cross2(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Whether the foot of q on the line a-b falls strictly between a and b (len2: the squared length
// of a-b); with the caller's test that q lies on that line, whether q is on the open segment.
bool withinOpenSpan(const P2& a, const P2& b, const P2& q, double len2) {
    double t = ((q.u - a.u) * (b.u - a.u) + (q.v - a.v) * (b.v - a.v)) / len2;
    return t > 0 && t < 1;
}

// Whether q lies on the open segment a-b (a cut through a vertex of another loop).
bool passesThrough(const P2& a, const P2& b, const P2& q) {
    if ((q.u == a.u && q.v == a.v) || (q.u == b.u && q.v == b.v)) return false;
    double len2 = (b.u - a.u) * (b.u - a.u) + (b.v - a.v) * (b.v - a.v);
    double c = cross2(a, b, q);
    if (c * c > 1e-24 * len2 * len2) return false;
    return withinOpenSpan(a, b, q, len2);
}

bool inTriangle(const P2& a, const P2& b, const P2& c, const P2& p) {
    return cross2(a, b, p) >= 0 && cross2(b, c, p) >= 0 && cross2(c, a, p) >= 0;
}

bool samePos(const P2& a, const P2& b) { return a.u == b.u && a.v == b.v; }

} // namespace

void triangulatePolygon(const std::vector<std::vector<Point3d>>& loops, const Vector3d& nIn,
                        std::vector<std::array<int, 3>>& tris) {
    tris.clear();
    if (loops.empty() || loops[0].size() < 3) return;
    Vector3d n = nIn.length() > 0 ? nIn.normal() : newellNormal(loops[0]).normal();
    int drop = (std::fabs(n.x) >= std::fabs(n.y) && std::fabs(n.x) >= std::fabs(n.z))
                   ? 0
                   : (std::fabs(n.y) >= std::fabs(n.z) ? 1 : 2);
    int ax = (drop + 1) % 3, ay = (drop + 2) % 3;
    std::vector<P2> pts;
    std::vector<std::vector<int>> idx;
    for (const auto& l : loops) {
        std::vector<int> li;
        for (const Point3d& p : l) {
            li.push_back(static_cast<int>(pts.size()));
            pts.push_back({p[ax], p[ay]});
        }
        idx.push_back(li);
    }
    if (area2(pts, idx[0]) < 0)
        for (P2& p : pts) p.u = -p.u;
    if (area2(pts, idx[0]) < 0) std::reverse(idx[0].begin(), idx[0].end());
    double scale = 0;
    for (const P2& p : pts) scale = std::max({scale, std::fabs(p.u), std::fabs(p.v)});
    double tiny = 1e-14 * (scale * scale + 1e-300);

    std::vector<int> poly = idx[0];
    if (idx.size() == 1) {
        bool convex = true;
        size_t k = poly.size();
        for (size_t i = 0; i < k && convex; ++i)
            if (cross2(pts[poly[(i + k - 1) % k]], pts[poly[i]], pts[poly[(i + 1) % k]]) <= tiny) convex = false;
        if (convex) {
            // A zig-zag strip rather than a fan: narrower triangles, which the
            // boolean library intersects faster.
            size_t lo = 0, hi = k - 1;
            bool advanceLo = true;
            while (hi - lo >= 2) {
                if (advanceLo) {
                    tris.push_back({poly[lo], poly[lo + 1], poly[hi]});
                    ++lo;
                } else {
                    tris.push_back({poly[lo], poly[hi - 1], poly[hi]});
                    --hi;
                }
                advanceLo = !advanceLo;
            }
            goto orient;
        }
    } else {
        // Faces with holes: the constrained triangulation, which needs no cuts.
        // The cuts below are the fallback when it refuses (crossing loops).
        std::vector<std::array<double, 2>> cpts;
        cpts.reserve(pts.size());
        for (const P2& p : pts) cpts.push_back({p.u, p.v});
        if (detail::triangulateConstrained(cpts, idx, tris)) goto orient;
        tris.clear();
        // Holes clockwise, joined in order of their largest u.
        std::vector<std::vector<int>> holes(idx.begin() + 1, idx.end());
        for (auto& h : holes)
            if (area2(pts, h) > 0) std::reverse(h.begin(), h.end());
        auto maxU = [&](const std::vector<int>& h) {
            size_t best = 0;
            for (size_t i = 1; i < h.size(); ++i)
                if (pts[h[i]].u > pts[h[best]].u) best = i;
            return best;
        };
        std::sort(holes.begin(), holes.end(), [&](const std::vector<int>& a, const std::vector<int>& b) {
            return pts[a[maxU(a)]].u > pts[b[maxU(b)]].u;
        });
        for (size_t hi = 0; hi < holes.size(); ++hi) {
            std::vector<int>& h = holes[hi];
            size_t mi = maxU(h);
            const P2& m = pts[h[mi]];
            size_t bestP = poly.size();
            double bestD = 1e300;
            for (size_t pi = 0; pi < poly.size(); ++pi) {
                const P2& p = pts[poly[pi]];
                double d = (p.u - m.u) * (p.u - m.u) + (p.v - m.v) * (p.v - m.v);
                if (d >= bestD) continue;
                bool blocked = false;
                size_t k = poly.size();
                for (size_t e = 0; e < k && !blocked; ++e)
                    blocked =
                        segmentsCross(m, p, pts[poly[e]], pts[poly[(e + 1) % k]]) || passesThrough(m, p, pts[poly[e]]);
                for (size_t oh = hi; oh < holes.size() && !blocked; ++oh) {
                    size_t hk = holes[oh].size();
                    for (size_t e = 0; e < hk && !blocked; ++e)
                        blocked = segmentsCross(m, p, pts[holes[oh][e]], pts[holes[oh][(e + 1) % hk]]) ||
                                  passesThrough(m, p, pts[holes[oh][e]]);
                }
                if (!blocked) {
                    bestD = d;
                    bestP = pi;
                }
            }
            if (bestP == poly.size()) bestP = 0;
            std::vector<int> merged(poly.begin(), poly.begin() + static_cast<long>(bestP) + 1);
            for (size_t k = 0; k <= h.size(); ++k) merged.push_back(h[(mi + k) % h.size()]);
            merged.insert(merged.end(), poly.begin() + static_cast<long>(bestP), poly.end());
            poly.swap(merged);
        }
    }
    // Ear clipping.
    while (poly.size() > 3) {
        size_t k = poly.size();
        size_t ear = k;
        for (size_t i = 0; i < k && ear == k; ++i) {
            const P2& a = pts[poly[(i + k - 1) % k]];
            const P2& b = pts[poly[i]];
            const P2& c = pts[poly[(i + 1) % k]];
            if (cross2(a, b, c) <= tiny) continue;
            bool ok = true;
            for (size_t j = 0; j < k && ok; ++j) {
                if (j == i || j == (i + k - 1) % k || j == (i + 1) % k) continue;
                const P2& p = pts[poly[j]];
                if (samePos(p, a) || samePos(p, b) || samePos(p, c)) continue;
                if (inTriangle(a, b, c, p)) ok = false;
                // Nor may the cut a-c graze another corner: it would leave that corner a sliver
                // the booleans refuse (a long face whose short side is notched, its corners a
                // hair off one line).
                else if (std::fabs(cross2(a, c, p)) <= tiny &&
                         withinOpenSpan(a, c, p, (c.u - a.u) * (c.u - a.u) + (c.v - a.v) * (c.v - a.v)))
                    ok = false;
            }
            if (ok) ear = i;
        }
        if (ear == k) {
            // No clean ear (degenerate input): cut the most convex corner.
            double best = -1e300;
            for (size_t i = 0; i < k; ++i) {
                double cr = cross2(pts[poly[(i + k - 1) % k]], pts[poly[i]], pts[poly[(i + 1) % k]]);
                if (cr > best) {
                    best = cr;
                    ear = i;
                }
            }
        }
        tris.push_back({poly[(ear + k - 1) % k], poly[ear], poly[(ear + 1) % k]});
        poly.erase(poly.begin() + static_cast<long>(ear));
    }
    if (poly.size() == 3) tris.push_back({poly[0], poly[1], poly[2]});
orient:
    // Map back to the concatenated loop points and turn every triangle about n.
    std::vector<Point3d> flat;
    for (const auto& l : loops) flat.insert(flat.end(), l.begin(), l.end());
    for (auto& t : tris) {
        Vector3d tn = (flat[t[1]] - flat[t[0]]).cross(flat[t[2]] - flat[t[0]]);
        if (tn.dot(n) < 0) std::swap(t[1], t[2]);
    }
}

void bodyToMesh(const Body& b, int srcOffset, TriMesh& m, std::vector<Plane>* planes, std::vector<FaceAttrs>* attrs) {
    m.points.clear();
    m.tris.clear();
    m.src.clear();
    m.points.reserve(static_cast<size_t>(b.vertexCount()));
    for (const Vertex* v : BodyBuilder::vertices(b)) m.points.push_back(v->point());
    std::vector<std::array<int, 3>> local;
    std::vector<int> map;
    std::vector<std::vector<Point3d>> loops;
    m.tris.reserve(static_cast<size_t>(b.faceCount()));
    m.src.reserve(static_cast<size_t>(b.faceCount()));
    int fi = -1;
    for (Face* f : BodyBuilder::faces(b)) {
        ++fi;
        if (planes) planes->push_back(f->plane());
        if (attrs) attrs->push_back(FaceAttrs{f->color(), f->attribute(), f->flags()});
        // A triangle turning about the face's normal goes as it is.
        if (Edge* e0 = f->edgeLoop()) {
            Edge* e1 = e0->next();
            Edge* e2 = e1 ? e1->next() : nullptr;
            if (e2 && e2->next() == e0 && !e0->isBridge() && !e1->isBridge() && !e2->isBridge()) {
                const Point3d &p0 = e0->point(), &p1 = e1->point(), &p2 = e2->point();
                if ((p1 - p0).cross(p2 - p0).dot(f->plane().normal()) > 0) {
                    m.tris.push_back({BodyBuilder::index(e0->vertex()), BodyBuilder::index(e1->vertex()),
                                      BodyBuilder::index(e2->vertex())});
                    m.src.push_back(fi + srcOffset);
                    continue;
                }
            }
        }
        auto el = faceLoops(f);
        loops.clear();
        map.clear();
        for (auto& l : el) {
            std::vector<Point3d> pts;
            for (Edge* e : l) {
                pts.push_back(e->point());
                map.push_back(BodyBuilder::index(e->vertex()));
            }
            loops.push_back(std::move(pts));
        }
        triangulatePolygon(loops, f->plane().normal(), local);
        for (auto& t : local) {
            std::array<int, 3> g{map[t[0]], map[t[1]], map[t[2]]};
            if (g[0] == g[1] || g[1] == g[2] || g[0] == g[2]) continue;
            m.tris.push_back(g);
            m.src.push_back(fi + srcOffset);
        }
    }
}

static void triangulateLoops(const std::vector<std::vector<Edge*>>& el, const Vector3d& normal,
                             OutputTriangleCallback* cb);

void Face::triangulate(OutputTriangleCallback* cb) const {
    if (!cb || !mLoop) return;
    auto el = faceLoops(this);
    if (el.empty()) return;
    // Faces of three or four edges without holes go out as they are when convex.
    if (el.size() == 1 && (el[0].size() == 3 || el[0].size() == 4) && mEdgeCount == static_cast<int>(el[0].size())) {
        bool convex = true;
        size_t k = el[0].size();
        for (size_t i = 0; i < k && convex; ++i) {
            Point3d a = el[0][(i + k - 1) % k]->point(), b = el[0][i]->point(), c = el[0][(i + 1) % k]->point();
            if ((b - a).cross(c - b).dot(mPlane.normal()) <= 0) convex = false;
        }
        if (convex) {
            Edge* e[4] = {el[0][0], el[0][1], el[0][2], k == 4 ? el[0][3] : nullptr};
            cb->outputTriangle(e, static_cast<int>(k));
            return;
        }
    }
    triangulateLoops(el, mPlane.normal(), cb);
}

void Face::triangulate(OutputTriangleCallback* cb, int type) const {
    if (!cb || !mLoop || (type != 0 && type != 1)) return;
    auto el = faceLoops(this);
    if (!el.empty()) triangulateLoops(el, mPlane.normal(), cb);
}

// The triangles of a face's loops, one callback each.
static void triangulateLoops(const std::vector<std::vector<Edge*>>& el, const Vector3d& normal,
                             OutputTriangleCallback* cb) {
    std::vector<std::vector<Point3d>> loops;
    std::vector<Edge*> flat;
    for (auto& l : el) {
        std::vector<Point3d> pts;
        for (Edge* e : l) {
            pts.push_back(e->point());
            flat.push_back(e);
        }
        loops.push_back(std::move(pts));
    }
    std::vector<std::array<int, 3>> tris;
    triangulatePolygon(loops, normal, tris);
    for (auto& t : tris) {
        Edge* e[3] = {flat[t[0]], flat[t[1]], flat[t[2]]};
        cb->outputTriangle(e, 3);
    }
}

void Body::triangulate(OutputTriangleCallback* cb, int type, bool) const {
    if (!cb) return;
    for (Face* f = faceList(); f; f = f->next()) f->triangulate(cb);
    // Type 1 also hands the body's edges to a callback that takes polylines:
    // each edge once (not its partner), bridges left out, as a visible piece of
    // two points.
    auto* lines = dynamic_cast<OutputPolylineCallback*>(cb);
    if (type != 1 || !lines) return;
    std::unordered_set<const Edge*> handedOut;
    for (Face* f = faceList(); f; f = f->next()) {
        Edge* e = f->edgeLoop();
        for (int i = 0; i < f->edgeCount() && e; ++i, e = e->next()) {
            if (e->isBridge() || (e->partner() && handedOut.count(e->partner()))) continue;
            handedOut.insert(e);
            const Point3d pts[2] = {e->point(), e->endPoint()};
            Edge* source[2] = {e, e};
            lines->outputPolyline(source, pts, nullptr, 2, false, true);
        }
    }
}

namespace testing {
void triangleMesh(const Body& b, std::vector<Point3d>& points, std::vector<int>& triangles) {
    TriMesh m;
    bodyToMesh(b, 0, m);
    points = m.points;
    triangles.clear();
    for (auto& t : m.tris) triangles.insert(triangles.end(), t.begin(), t.end());
}
} // namespace testing

} // namespace Volumod
