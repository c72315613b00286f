// Sections and intersections of convex bodies by clipping at planes: the faces keep their
// order, each cut adds one cap last. Much cheaper than a corefinement, and exact where the
// corefinement would be: every new point lies on an input edge and on the cutting plane.
#include "Internal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>

namespace Volumod {

namespace {

// Bodies beyond these sizes take the general path where the convex operation itself costs
// faces × vertices (the common part, the separating directions); a section clips once and
// takes any size.
constexpr int kMaxConvexFaces = 256;
constexpr long kMaxConvexWork = 65536;

// A convex body as points and one loop per face, with the faces' planes and appearance.
struct Shell {
    std::vector<Point3d> points;
    std::vector<IndexedFace> faces;
};

void shellOf(const Body& b, Shell& s) {
    std::unordered_map<const Vertex*, int> index;
    for (const Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
        index.emplace(v, static_cast<int>(s.points.size()));
        s.points.push_back(v->point());
    }
    for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
        IndexedFace face;
        face.plane = f->plane();
        face.hasPlane = true;
        face.attrs = FaceAttrs{f->color(), f->attribute(), f->flags()};
        std::vector<int> loop;
        const Edge* first = f->edgeLoop();
        for (const Edge* e = first; e != nullptr;) {
            loop.push_back(index.at(e->vertex()));
            e = e->next();
            if (e == first) break;
        }
        face.loops.push_back(std::move(loop));
        s.faces.push_back(std::move(face));
    }
}

enum class Clip { kKept, kEmpty, kRefused };

// Cuts the shell at the plane, keeping what lies behind it; the cap gets the plane and `cap`'s
// appearance. kEmpty when nothing is left, kRefused (shell untouched) when the cut leaves no
// cap of three points, which only a degenerate sliver gives: the library decides those.
Clip clip(Shell& s, const Plane& plane, const FaceAttrs& cap, double eps) {
    const size_t n = s.points.size();
    std::vector<double> d(n);
    double lo = 1e300, hi = -1e300;
    for (size_t i = 0; i < n; ++i) {
        d[i] = plane.dist(s.points[i]);
        lo = std::min(lo, d[i]);
        hi = std::max(hi, d[i]);
    }
    if (hi <= eps) return Clip::kKept; // wholly on the kept side (or grazing it)
    if (lo >= -eps) return Clip::kEmpty;
    // Kept input points, then one new point per edge crossing the plane strictly.
    std::vector<int> remap(n, -1);
    Shell out;
    std::vector<char> onPlane;
    for (size_t i = 0; i < n; ++i)
        if (d[i] <= eps) {
            remap[i] = static_cast<int>(out.points.size());
            out.points.push_back(s.points[i]);
            onPlane.push_back(d[i] >= -eps);
        }
    std::map<std::pair<int, int>, int> crossings;
    auto crossing = [&](int a, int b) {
        const std::pair<int, int> key(std::min(a, b), std::max(a, b));
        auto it = crossings.find(key);
        if (it != crossings.end()) return it->second;
        // Computed from the lower index so both faces of the edge get the same point.
        const Point3d& p = s.points[static_cast<size_t>(key.first)];
        const Point3d& q = s.points[static_cast<size_t>(key.second)];
        const double dp = d[static_cast<size_t>(key.first)], dq = d[static_cast<size_t>(key.second)];
        const int k = static_cast<int>(out.points.size());
        out.points.push_back(p + (q - p) * (dp / (dp - dq)));
        onPlane.push_back(1);
        crossings.emplace(key, k);
        return k;
    };
    for (IndexedFace& f : s.faces) {
        const std::vector<int>& loop = f.loops[0];
        std::vector<int> kept;
        for (size_t i = 0; i < loop.size(); ++i) {
            const int a = loop[i], b = loop[(i + 1) % loop.size()];
            const double da = d[static_cast<size_t>(a)], db = d[static_cast<size_t>(b)];
            if (da <= eps) kept.push_back(remap[static_cast<size_t>(a)]);
            if ((da < -eps && db > eps) || (da > eps && db < -eps)) kept.push_back(crossing(a, b));
        }
        if (kept.size() < 3) continue;
        IndexedFace g;
        g.plane = f.plane;
        g.hasPlane = true;
        g.attrs = f.attrs;
        g.loops.push_back(std::move(kept));
        out.faces.push_back(std::move(g));
    }
    // The cap: the points in the plane of the kept faces, counter-clockwise about the normal.
    std::vector<char> used(out.points.size(), 0);
    for (const IndexedFace& f : out.faces)
        for (int v : f.loops[0]) used[static_cast<size_t>(v)] = 1;
    std::vector<int> ring;
    Point3d centre(0, 0, 0);
    for (size_t i = 0; i < out.points.size(); ++i)
        if (used[i] && onPlane[i]) {
            ring.push_back(static_cast<int>(i));
            centre = centre + out.points[i].asVector();
        }
    if (ring.size() < 3) return Clip::kRefused;
    const double count = static_cast<double>(ring.size());
    centre = Point3d(centre.x / count, centre.y / count, centre.z / count);
    const Vector3d u = plane.normal().perpVector().normal(), v = plane.normal().cross(u);
    std::vector<std::pair<double, int>> byAngle;
    for (int i : ring) {
        const Vector3d r = out.points[static_cast<size_t>(i)] - centre;
        byAngle.emplace_back(std::atan2(r.dot(v), r.dot(u)), i);
    }
    std::sort(byAngle.begin(), byAngle.end());
    IndexedFace c;
    c.plane = plane;
    c.hasPlane = true;
    c.attrs = cap;
    c.loops.emplace_back();
    for (const auto& a : byAngle) c.loops[0].push_back(a.second);
    out.faces.push_back(std::move(c));
    s = std::move(out);
    return Clip::kKept;
}

// False when the faces do not close (the library then takes the operation over).
bool build(Shell& s, Body& out, double eps) {
    out.init(true);
    BodyBuilder::build(out, s.points, std::move(s.faces), true, eps);
    return out.isValid();
}

} // namespace

namespace {

// The points in a tree of boxes, split at the median of the longest side: whether a point lies
// beyond a plane is asked of the boxes first, and only boxes that reach past it are opened.
// For a convex shell each face's plane touches the boxes about its own corners only.
class PointBoxTree {
public:
    explicit PointBoxTree(const Body& b) {
        for (const Vertex* v = b.vertexList(); v != nullptr; v = v->next()) mPoints.push_back(v->point());
        if (!mPoints.empty()) build(0, static_cast<int>(mPoints.size()));
    }

    // Whether some point lies farther than eps in front of the plane (plane.dist > eps).
    bool anyBeyond(const Plane& plane, double eps) const {
        if (mNodes.empty()) return false;
        const Vector3d& n = plane.normal();
        int stack[128];
        int top = 0;
        stack[top++] = 0;
        while (top > 0) {
            const Node& node = mNodes[static_cast<size_t>(stack[--top])];
            // The farthest the box reaches in front of the plane, widened by the rounding of
            // the sum so that a box is closed only where no point in it can be beyond.
            const Point3d c((node.lo.x + node.hi.x) / 2, (node.lo.y + node.hi.y) / 2, (node.lo.z + node.hi.z) / 2);
            const double reach = std::fabs(n.x) * (node.hi.x - node.lo.x) / 2 +
                                 std::fabs(n.y) * (node.hi.y - node.lo.y) / 2 +
                                 std::fabs(n.z) * (node.hi.z - node.lo.z) / 2;
            const double centre = plane.dist(c);
            const double slack = 1e-12 * (std::fabs(c.x) + std::fabs(c.y) + std::fabs(c.z) + reach + std::fabs(centre));
            if (centre + reach + slack <= eps) continue;
            if (node.left < 0) {
                for (int i = node.begin; i < node.end; ++i)
                    if (plane.dist(mPoints[static_cast<size_t>(i)]) > eps) return true;
                continue;
            }
            stack[top++] = node.left;
            stack[top++] = node.right;
        }
        return false;
    }

private:
    struct Node {
        Point3d lo, hi;
        int begin = 0, end = 0, left = -1, right = -1;
    };

    int build(int begin, int end) {
        const int id = static_cast<int>(mNodes.size());
        mNodes.emplace_back();
        Point3d lo = mPoints[static_cast<size_t>(begin)], hi = lo;
        for (int i = begin + 1; i < end; ++i) {
            const Point3d& p = mPoints[static_cast<size_t>(i)];
            lo = Point3d(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
            hi = Point3d(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        }
        int left = -1, right = -1;
        // Depth stays under 64 (halving), so the query's stack of 128 holds.
        if (end - begin > kLeafPoints) {
            const double dx = hi.x - lo.x, dy = hi.y - lo.y, dz = hi.z - lo.z;
            const int axis = dx >= dy && dx >= dz ? 0 : (dy >= dz ? 1 : 2);
            const int mid = begin + (end - begin) / 2;
            std::nth_element(mPoints.begin() + begin, mPoints.begin() + mid, mPoints.begin() + end,
                             [axis](const Point3d& a, const Point3d& b) { return a[axis] < b[axis]; });
            left = build(begin, mid);
            right = build(mid, end);
        }
        Node& node = mNodes[static_cast<size_t>(id)];
        node.lo = lo;
        node.hi = hi;
        node.begin = begin;
        node.end = end;
        node.left = left;
        node.right = right;
        return id;
    }

    static constexpr int kLeafPoints = 8;
    std::vector<Point3d> mPoints;
    std::vector<Node> mNodes;
};

// Whether two faces lie in one plane (Plane::isEqual with eps and the normal tolerance): the
// normals sorted by cells as wide as that tolerance, each face compared only with the faces in
// its own and the neighbouring cells (a run of the sorted list for each of nine columns).
bool twoFacesInOnePlane(const Body& b, double eps) {
    const double cell = std::max(gEpsNor, 1e-12);
    struct Filed {
        std::array<int64_t, 3> key;
        const Face* face;
    };
    std::vector<Filed> faces;
    for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
        const Vector3d& n = f->plane().normal();
        faces.push_back({{static_cast<int64_t>(std::floor(n.x / cell)), static_cast<int64_t>(std::floor(n.y / cell)),
                          static_cast<int64_t>(std::floor(n.z / cell))},
                         f});
    }
    std::sort(faces.begin(), faces.end(), [](const Filed& x, const Filed& y) { return x.key < y.key; });
    auto before = [](const Filed& x, const std::array<int64_t, 3>& k) { return x.key < k; };
    for (size_t i = 0; i < faces.size(); ++i) {
        const std::array<int64_t, 3>& k = faces[i].key;
        const Plane& p = faces[i].face->plane();
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy) {
                const std::array<int64_t, 3> from{k[0] + dx, k[1] + dy, k[2] - 1};
                const std::array<int64_t, 3> to{k[0] + dx, k[1] + dy, k[2] + 1};
                // Each pair once: only the faces filed after this one.
                auto it =
                    std::lower_bound(faces.begin() + static_cast<std::ptrdiff_t>(i) + 1, faces.end(), from, before);
                for (; it != faces.end() && !(to < it->key); ++it)
                    if (it->face->plane().isEqual(p, eps)) return true;
            }
    }
    return false;
}

} // namespace

bool isConvexShell(const Body& b, double eps, bool anySize) {
    const int nf = b.faceCount(), nv = b.vertexCount();
    if (nf < 4) return false;
    if (!anySize && (nf > kMaxConvexFaces || static_cast<long>(nf) * nv > kMaxConvexWork)) return false;
    if (b.next() != nullptr) return false;
    int halfEdges = 0;
    for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
        const Edge* first = f->edgeLoop();
        for (const Edge* e = first; e != nullptr;) {
            if (e->isBridge()) return false; // a face with holes
            ++halfEdges;
            e = e->next();
            if (e == first) break;
        }
    }
    // One closed shell of genus 0 (two shells, a hollow body among them, give 4).
    if (halfEdges % 2 != 0 || nv - halfEdges / 2 + nf != 2) return false;
    const PointBoxTree points(b);
    for (const Face* f = b.faceList(); f != nullptr; f = f->next())
        if (points.anyBeyond(f->plane(), eps)) return false;
    // Two faces in one plane would be one face of a boolean's result: leave them to it.
    return !twoFacesInOnePlane(b, eps);
}

bool sectionConvex(const Body& b, const Plane& plane, double eps, Body& out) {
    Shell s;
    shellOf(b, s);
    switch (clip(s, plane, FaceAttrs{}, eps)) {
    case Clip::kEmpty: out.init(true); return true;
    case Clip::kRefused: return false;
    case Clip::kKept: break;
    }
    return build(s, out, eps);
}

bool intersectConvex(const Body& a, const Body& b, double eps, Body& out) {
    Shell s;
    shellOf(a, s);
    for (const Face* f = b.faceList(); f != nullptr; f = f->next())
        switch (clip(s, f->plane(), FaceAttrs{f->color(), f->attribute(), f->flags()}, eps)) {
        case Clip::kEmpty: out.init(true); return true;
        case Clip::kRefused: return false;
        case Clip::kKept: break;
        }
    return build(s, out, eps);
}

namespace {

// Edge directions beyond this many pairs take the general path.
constexpr size_t kMaxAxisPairs = 4096;

// The shell's edge directions, one per set of parallel edges.
void edgeDirections(const Body& b, std::vector<Vector3d>& dirs) {
    for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
        const Edge* first = f->edgeLoop();
        for (const Edge* e = first; e != nullptr;) {
            Vector3d d = e->endPoint() - e->point();
            if (d.length() > 0.0) {
                d.normalize();
                bool known = false;
                for (const Vector3d& q : dirs)
                    if (d.cross(q).length() <= 1e-12) {
                        known = true;
                        break;
                    }
                if (!known) dirs.push_back(d);
            }
            e = e->next();
            if (e == first) break;
        }
    }
}

void extentAlong(const Body& b, const Vector3d& axis, double& lo, double& hi) {
    lo = 1e300;
    hi = -1e300;
    for (const Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
        const double t = axis.dot(v->point().asVector());
        lo = std::min(lo, t);
        hi = std::max(hi, t);
    }
}

} // namespace

bool convexShellsApart(const Body& a, const Body& b, double eps, bool& apart) {
    // Any unit direction along which the two shadows keep a gap proves the bodies apart; for
    // convex shells the face normals and the edge-pair cross products are the only
    // directions that need trying (parallel edges add none).
    auto separates = [&](Vector3d axis) {
        const double len = axis.length();
        if (len <= 1e-12) return false;
        axis = axis / len;
        double loA = 0, hiA = 0, loB = 0, hiB = 0;
        extentAlong(a, axis, loA, hiA);
        extentAlong(b, axis, loB, hiB);
        return hiA < loB - eps || hiB < loA - eps;
    };
    apart = true;
    for (const Face* f = a.faceList(); f != nullptr; f = f->next())
        if (separates(f->plane().normal())) return true;
    for (const Face* f = b.faceList(); f != nullptr; f = f->next())
        if (separates(f->plane().normal())) return true;
    std::vector<Vector3d> da, db;
    edgeDirections(a, da);
    edgeDirections(b, db);
    if (da.size() * db.size() > kMaxAxisPairs) return false;
    for (const Vector3d& u : da)
        for (const Vector3d& v : db)
            if (separates(u.cross(v))) return true;
    apart = false;
    return true;
}

} // namespace Volumod
