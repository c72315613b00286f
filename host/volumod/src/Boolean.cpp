// Booleans, sections, interference, hulls and lumps. The geometry library is
// reached only through the detail:: functions of Internal.h.
#include "Internal.h"

#include <volumod/Contact.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace Volumod {

namespace {

std::atomic<int> gFailBooleans{0};
std::atomic<int> gFailSections{0};
std::atomic<int> gDelayMs{0};
// The latch of the testing hooks.
std::mutex gLatchMutex;
std::condition_variable gLatchOpened;
bool gLatchHeld = false;
int gLatchWaiting = 0;
void passLatch() {
    std::unique_lock<std::mutex> lock(gLatchMutex);
    if (!gLatchHeld) return;
    ++gLatchWaiting;
    gLatchOpened.wait(lock, [] { return !gLatchHeld; });
    --gLatchWaiting;
}

bool sameAttrs(const FaceAttrs& a, const FaceAttrs& b) {
    return a.color == b.color && a.attribute == b.attribute && a.flags == b.flags;
}

// Points and indexed faces of a body (loops without bridges).
void bodyToIndexed(const Body& b, std::vector<Point3d>& pts, std::vector<IndexedFace>& faces,
                   const std::vector<char>* faceMask = nullptr) {
    std::unordered_map<const Vertex*, int> vmap;
    int fi = 0;
    for (Face* f = b.faceList(); f; f = f->next(), ++fi) {
        if (faceMask && !(*faceMask)[fi]) continue;
        IndexedFace idx;
        idx.plane = f->plane();
        idx.hasPlane = true;
        idx.attrs = FaceAttrs{f->color(), f->attribute(), f->flags()};
        for (auto& loop : faceLoops(f)) {
            std::vector<int> l;
            for (Edge* e : loop) {
                auto it = vmap.find(e->vertex());
                if (it == vmap.end()) {
                    it = vmap.emplace(e->vertex(), static_cast<int>(pts.size())).first;
                    pts.push_back(e->point());
                }
                l.push_back(it->second);
            }
            idx.loops.push_back(std::move(l));
        }
        faces.push_back(std::move(idx));
    }
}

// The points and faces of a body in an order of its geometry alone: the points ranked by lexLess,
// every loop (and lone triangle) from its smallest point keeping its turn, the holes of a face by
// their rank sequences after its outer loop, the faces by their rank sequences. The library's
// triangles come in an order that follows where its allocations fell, and a body built in that
// order would give its faces in another order from run to run.
void putInGeometricOrder(std::vector<Point3d>& pts, std::vector<IndexedFace>& faces) {
    // The points are sorted with their indices beside them, not as indices into the list: the
    // sort compares the same pairs in the same order (ties, too, end where they ended), but reads
    // each point where it stands instead of fetching it from anywhere in the list.
    struct Placed {
        Point3d p;
        int index;
    };
    std::vector<Placed> order(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) order[i] = {pts[i], static_cast<int>(i)};
    std::sort(order.begin(), order.end(), [](const Placed& a, const Placed& b) { return lexLess(a.p, b.p); });
    std::vector<int> rank(pts.size());
    for (size_t i = 0; i < order.size(); ++i) {
        rank[static_cast<size_t>(order[i].index)] = static_cast<int>(i);
        pts[i] = order[i].p;
    }
    const auto fromSmallest = [](auto& loop) {
        std::rotate(loop.begin(), std::min_element(loop.begin(), loop.end()), loop.end());
    };
    for (IndexedFace& f : faces) {
        if (f.isTriangle()) {
            for (int& v : f.tri) v = rank[static_cast<size_t>(v)];
            fromSmallest(f.tri);
        }
        for (auto& l : f.loops) {
            for (int& v : l) v = rank[static_cast<size_t>(v)];
            fromSmallest(l);
        }
        if (f.loops.size() > 2) std::sort(f.loops.begin() + 1, f.loops.end());
    }
    // A face's key is its triangle or its outer loop. The faces are ranked by the key's first
    // three points, filed beside each face's index (a key shorter than three is filled with -1,
    // which sorts before every point, as a shorter key does); only where those agree are the
    // whole keys read. Then the faces are moved once.
    struct Ranked {
        std::array<int, 3> head;
        int face;
    };
    const auto key = [](const IndexedFace& f) -> std::pair<const int*, const int*> {
        if (f.isTriangle()) return {f.tri.data(), f.tri.data() + 3};
        if (f.loops.empty()) return {nullptr, nullptr};
        return {f.loops[0].data(), f.loops[0].data() + f.loops[0].size()};
    };
    std::vector<Ranked> ranked(faces.size());
    for (size_t i = 0; i < faces.size(); ++i) {
        const auto [begin, end] = key(faces[i]);
        ranked[i].face = static_cast<int>(i);
        for (size_t k = 0; k < 3; ++k) ranked[i].head[k] = begin + k < end ? begin[k] : -1;
    }
    const auto before = [&](const Ranked& x, const Ranked& y) {
        // Element by element: comparing the arrays whole calls the library's memcmp each time.
        for (size_t k = 0; k < 3; ++k)
            if (x.head[k] != y.head[k]) return x.head[k] < y.head[k];
        const IndexedFace &a = faces[static_cast<size_t>(x.face)], &b = faces[static_cast<size_t>(y.face)];
        const auto [a0, a1] = key(a);
        const auto [b0, b1] = key(b);
        if (!std::equal(a0, a1, b0, b1)) return std::lexicographical_compare(a0, a1, b0, b1);
        return a.loops < b.loops;
    };
    // A stable sort in two steps: the faces are dealt out by their smallest point (every key
    // starts there, a point starts few faces), keeping their order, and only the faces that share
    // it are sorted among themselves, stably. The same order as one stable sort of them all.
    {
        std::vector<int> start(pts.size() + 2, 0);
        for (const Ranked& r : ranked) ++start[static_cast<size_t>(r.head[0] + 2)];
        for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
        std::vector<Ranked> dealt(ranked.size());
        for (const Ranked& r : ranked) dealt[static_cast<size_t>(start[static_cast<size_t>(r.head[0] + 1)]++)] = r;
        ranked.swap(dealt);
        for (size_t b = 0; b < ranked.size();) {
            size_t e = b + 1;
            while (e < ranked.size() && ranked[e].head[0] == ranked[b].head[0]) ++e;
            if (e - b > 1)
                std::stable_sort(ranked.begin() + static_cast<std::ptrdiff_t>(b),
                                 ranked.begin() + static_cast<std::ptrdiff_t>(e), before);
            b = e;
        }
    }
    std::vector<IndexedFace> ordered;
    ordered.reserve(faces.size());
    for (const Ranked& r : ranked) ordered.push_back(std::move(faces[static_cast<size_t>(r.face)]));
    faces.swap(ordered);
}

Body combine(const Body& a, const Body& b) {
    std::vector<Point3d> pts;
    std::vector<IndexedFace> faces;
    bodyToIndexed(a, pts, faces);
    bodyToIndexed(b, pts, faces);
    Body r;
    BodyBuilder::build(r, pts, std::move(faces), false, gEpsAbs);
    return r;
}

[[noreturn]] void failBoolean(Body& a, Body& b, bool keep, ErrorCode code) {
    if (!keep) {
        a.init(true);
        b.init(true);
    }
    throw code;
}

// The source face of every triangle of an exact result, found again by its
// plane: the face of the operands whose plane holds the triangle with the same
// orientation (reversed for the tool of a difference), preferring one whose
// triangles hold the triangle's centroid.
void assignSources(TriMesh& m, const TriMesh& a, const TriMesh& b, bool toolReversed, const std::vector<Plane>& planes,
                   double eps) {
    std::vector<std::vector<const std::array<int, 3>*>> trisOf(planes.size());
    std::vector<const TriMesh*> meshOf(planes.size(), nullptr);
    for (const TriMesh* in : {&a, &b})
        for (size_t i = 0; i < in->tris.size(); ++i) {
            int s = in->src[i];
            if (s < 0 || s >= static_cast<int>(planes.size())) continue;
            trisOf[s].push_back(&in->tris[i]);
            meshOf[s] = in;
        }
    auto holds = [&](int s, const Point3d& c) {
        const TriMesh& in = *meshOf[s];
        const Vector3d& n = planes[s].normal();
        for (const auto* t : trisOf[s]) {
            const Point3d& p0 = in.points[(*t)[0]];
            const Point3d& p1 = in.points[(*t)[1]];
            const Point3d& p2 = in.points[(*t)[2]];
            double twice = (p1 - p0).cross(p2 - p0).dot(n);
            double tolArea = eps * ((p1 - p0).length() + (p2 - p1).length() + (p0 - p2).length());
            double s0 = (p1 - c).cross(p2 - c).dot(n), s1 = (p2 - c).cross(p0 - c).dot(n),
                   s2 = (p0 - c).cross(p1 - c).dot(n);
            if (twice < 0) {
                s0 = -s0;
                s1 = -s1;
                s2 = -s2;
            }
            if (s0 >= -tolArea && s1 >= -tolArea && s2 >= -tolArea) return true;
        }
        return false;
    };
    for (size_t i = 0; i < m.tris.size(); ++i) {
        const Point3d& p0 = m.points[m.tris[i][0]];
        const Point3d& p1 = m.points[m.tris[i][1]];
        const Point3d& p2 = m.points[m.tris[i][2]];
        Vector3d n = (p1 - p0).cross(p2 - p0);
        Point3d c = p0 + ((p1 - p0) + (p2 - p0)) * (1.0 / 3.0);
        int pick = -1;
        for (size_t s = 0; s < planes.size(); ++s) {
            if (trisOf[s].empty()) continue;
            const Plane& pl = planes[s];
            if (pl.absDist(p0) > eps || pl.absDist(p1) > eps || pl.absDist(p2) > eps) continue;
            double side = n.dot(pl.normal());
            if (toolReversed && meshOf[s] == &b) side = -side;
            if (side <= 0) continue;
            if (pick < 0) pick = static_cast<int>(s);
            if (holds(static_cast<int>(s), c)) {
                pick = static_cast<int>(s);
                break;
            }
        }
        m.src[i] = pick;
    }
}

// The result of a boolean as triangle meshes: the corefinement's (inexact, then
// exact constructions), or, when it refuses (parts touching along an edge or at a
// vertex), one mesh per shell of the exact path. Nothing moves the operands: a
// boolean none of these can do fails.
// `guard` false only when both operands are known to be free of self-intersections.
bool runBoolean(const TriMesh& a, const TriMesh& b, detail::BoolOp op, const std::vector<Plane>& planes,
                std::vector<TriMesh>& parts, double eps, bool guard = true) {
    parts.assign(1, TriMesh());
    if (detail::corefineInexact(a, b, op, parts[0], guard)) return true;
    if (detail::corefineExact(a, b, op, parts[0], guard)) return true;
    if (!detail::booleanNef(a, b, op, parts)) return false;
    for (TriMesh& p : parts) assignSources(p, a, b, op == detail::BoolOp::Difference, planes, eps);
    return true;
}

// The signed volume a closed triangle mesh encloses (negative for a cavity's shell).
double meshVolume(const TriMesh& m) {
    double six = 0;
    for (const auto& t : m.tris)
        six += (m.points[t[0]] - Point3d()).dot((m.points[t[1]] - Point3d()).cross(m.points[t[2]] - Point3d()));
    return six / 6;
}

// How often the closed mesh winds round p: about 1 inside, 0 outside, between on its surface
// (the solid angles of its triangles seen from p over a full sphere).
double windingNumber(const TriMesh& m, const Point3d& p) {
    double sum = 0;
    for (const auto& t : m.tris) {
        const Vector3d a = m.points[t[0]] - p, b = m.points[t[1]] - p, c = m.points[t[2]] - p;
        const double la = a.length(), lb = b.length(), lc = c.length();
        const double num = a.dot(b.cross(c));
        const double den = la * lb * lc + a.dot(b) * lc + a.dot(c) * lb + b.dot(c) * la;
        sum += 2 * std::atan2(num, den);
    }
    return sum / (4 * std::acos(-1.0));
}

// The shells of the exact path that are what they claim: a shell turned inward (a cavity) is
// kept only where it lies inside the solid of the outward shells (the middle of each of its
// triangles inside them). The library's exact result can hold a shell turned inward that bounds
// no cavity (the tool of a difference whose faces lie on the body's, again as a shell of its own
// beside the cut faces the outward shell already has): counted, it takes the tool's volume away
// a second time.
std::vector<const TriMesh*> trueShells(const std::vector<TriMesh>& parts) {
    std::vector<const TriMesh*> outward, kept;
    std::vector<double> volumes;
    for (const TriMesh& part : parts) {
        volumes.push_back(meshVolume(part));
        if (volumes.back() > 0) outward.push_back(&part);
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        const TriMesh& part = parts[i];
        bool inside = volumes[i] > 0;
        for (size_t k = 0; k < part.tris.size() && !inside; ++k) {
            const auto& t = part.tris[k];
            const Point3d mid =
                part.points[t[0]] +
                ((part.points[t[1]] - part.points[t[0]]) + (part.points[t[2]] - part.points[t[0]])) * (1.0 / 3.0);
            double w = 0;
            for (const TriMesh* o : outward) w += windingNumber(*o, mid);
            if (w <= 0.75) break;
            inside = k + 1 == part.tris.size();
        }
        if (inside) kept.push_back(&part);
    }
    return kept;
}

// One body of the result meshes; the shells of the exact path keep their own
// vertices, so parts that touch stay separate lumps.
void bodyOfParts(const std::vector<TriMesh>& parts, const std::vector<Plane>& planes,
                 const std::vector<FaceAttrs>& attrs, Body& out, double eps) {
    if (parts.size() == 1) {
        meshToBody(parts[0], planes, attrs, out, eps);
        return;
    }
    std::vector<Point3d> pts;
    std::vector<IndexedFace> faces;
    for (const TriMesh* shell : trueShells(parts)) {
        const TriMesh& part = *shell;
        Body b;
        meshToBody(part, planes, attrs, b, eps);
        bodyToIndexed(b, pts, faces);
    }
    out.init(true);
    putInGeometricOrder(pts, faces);
    BodyBuilder::build(out, pts, std::move(faces), false, eps);
}

} // namespace

namespace testing {
void failNextBooleans(int n) { gFailBooleans.store(n > 0 ? n : 0); }
void failNextSections(int n) { gFailSections.store(n > 0 ? n : 0); }
int pendingBooleanFailures() { return gFailBooleans.load(); }
void delayBooleans(int milliseconds) { gDelayMs.store(milliseconds > 0 ? milliseconds : 0); }
void holdBooleans() {
    std::lock_guard<std::mutex> lock(gLatchMutex);
    gLatchHeld = true;
}
void releaseBooleans() {
    {
        std::lock_guard<std::mutex> lock(gLatchMutex);
        gLatchHeld = false;
    }
    gLatchOpened.notify_all();
}
int booleansWaitingAtLatch() {
    std::lock_guard<std::mutex> lock(gLatchMutex);
    return gLatchWaiting;
}
} // namespace testing

// ---------------------------------------------------------------- back conversion

namespace {

// Points closer than eps are one vertex (the library may round two distinct
// exact points to one position); triangles that collapse are dropped. Mostly
// nothing merges: then `mIn` itself is the answer and nothing is copied, else
// the welded mesh is built in `m`.
const TriMesh& weldPoints(const TriMesh& mIn, double eps, TriMesh& m) {
    PointIndex idx(eps);
    idx.reserve(mIn.points.size());
    std::vector<int> remap(mIn.points.size());
    for (size_t i = 0; i < mIn.points.size(); ++i) remap[i] = idx.add(mIn.points[i]);
    // Each point its own vertex: the indices stay as they are.
    if (idx.points().size() == mIn.points.size() &&
        std::none_of(mIn.tris.begin(), mIn.tris.end(),
                     [](const std::array<int, 3>& t) { return t[0] == t[1] || t[1] == t[2] || t[0] == t[2]; }))
        return mIn;
    m.tris.reserve(mIn.tris.size());
    m.src.reserve(mIn.tris.size());
    m.points = std::move(idx.points());
    for (size_t i = 0; i < mIn.tris.size(); ++i) {
        std::array<int, 3> t{remap[mIn.tris[i][0]], remap[mIn.tris[i][1]], remap[mIn.tris[i][2]]};
        if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) continue;
        m.tris.push_back(t);
        m.src.push_back(mIn.src[i]);
    }
    // Nothing merged: the library's neighbours still hold.
    if (m.points.size() == mIn.points.size() && m.tris.size() == mIn.tris.size()) m.across = mIn.across;
    return m;
}

// A directed edge a-b of a mesh of np points as one number.
struct EdgeKey {
    size_t np;
    uint64_t operator()(int a, int b) const { return static_cast<uint64_t>(a) * (np + 1) + static_cast<uint64_t>(b); }
};

// Whether the library's mesh has an edge between q and p, found by turning about q from its
// triangle t through the neighbours across the edges. Where the turn runs into an open edge,
// it cannot tell and answers yes.
bool joinedAround(const TriMesh& m, int t, int q, int p) {
    int cur = t;
    // The library gives its neighbours only where no point has more than 16 edges.
    for (int steps = 0; steps < 17; ++steps) {
        const auto& tr = m.tris[static_cast<size_t>(cur)];
        const int k = tr[0] == q ? 0 : (tr[1] == q ? 1 : 2);
        if (tr[static_cast<size_t>(k + 1) % 3] == p || tr[static_cast<size_t>(k + 2) % 3] == p) return true;
        // Across the edge into q: the next triangle about it.
        cur = m.across[static_cast<size_t>(cur)][static_cast<size_t>(k + 2) % 3];
        if (cur == t) return false;
        if (cur < 0) return true;
    }
    return true;
}

// The neighbours across the edges of the split mesh `m`, from the library's ones of `mIn`:
// `from` gives each triangle of `m` its triangle in `mIn` where it was kept as it was (-1 for
// one of a fan), `renum` each triangle of `mIn` its place in `m` where kept (-1 where it went
// or was split). A kept triangle whose neighbour was kept too keeps it; the edges of the fans
// and those that faced a triangle gone or split pair among themselves by their ends: any other
// edge with the same ends had its partner already. Where two of them run the same way between
// the same points, which one pairs is the search's rule, and `m.across` stays empty.
void carryNeighbours(const TriMesh& mIn, const std::vector<int>& from, const std::vector<int>& renum, TriMesh& m) {
    const size_t nt = m.tris.size();
    m.across.assign(nt, {-1, -1, -1});
    const EdgeKey key{m.points.size()};
    std::unordered_map<uint64_t, int> open; // directed edge -> 3 * triangle + its edge
    for (size_t n = 0; n < nt; ++n)
        for (int k = 0; k < 3; ++k) {
            const int i = from[n];
            if (i >= 0) {
                const int j = mIn.across[static_cast<size_t>(i)][static_cast<size_t>(k)];
                if (j < 0) continue;
                if (renum[static_cast<size_t>(j)] >= 0) {
                    m.across[n][static_cast<size_t>(k)] = renum[static_cast<size_t>(j)];
                    continue;
                }
            }
            const auto& t = m.tris[n];
            if (!open.emplace(key(t[static_cast<size_t>(k)], t[static_cast<size_t>(k + 1) % 3]),
                              static_cast<int>(3 * n) + k)
                     .second) {
                m.across.clear();
                return;
            }
        }
    for (const auto& [edge, slot] : open) {
        const auto& t = m.tris[static_cast<size_t>(slot / 3)];
        const auto partner = open.find(key(t[static_cast<size_t>(slot % 3 + 1) % 3], t[static_cast<size_t>(slot % 3)]));
        if (partner != open.end())
            m.across[static_cast<size_t>(slot / 3)][static_cast<size_t>(slot % 3)] = partner->second / 3;
    }
}

// A flat triangle of the library's result (where two faces meet at a corner of the one in the
// middle of the other's edge: a roof's face and a wing's flush with it, meeting along the wing's
// hip), its corner within eps inside its longest edge, stands between the faces on either side of
// that edge: they then have no edge in common, and pass 2 of the grouping cannot join two coplanar
// ones. It goes, and the triangle across its longest edge is split at its corner: the faces meet
// edge to edge, and the mesh stays closed. A flat triangle whose neighbour across that edge is
// missing or flat itself stays. Mostly there is none: then `mIn` itself is the answer and nothing
// is copied, else the mesh is built in `m` (the other triangles in their order, each split one as
// a fan in its place).
const TriMesh& splitAtFlatTriangles(const TriMesh& mIn, double eps, TriMesh& m) {
    const std::vector<Point3d>& P = mIn.points;
    const size_t nt = mIn.tris.size();
    // The corner inside the longest edge of each flat triangle: (edge, corner, distance along it).
    struct Flat {
        int tri, edge, corner;
    };
    std::vector<Flat> flats;
    // Most triangles stand well clear of flat: twice their area over their longest edge (their
    // least height) is above 2 eps. Where eps is far above the rounding of the coordinates, the
    // test below cannot find such a triangle flat, and it needs no lengths.
    double reach = 0;
    for (const Point3d& p : P) reach = std::max({reach, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    const bool quick = eps > 1e-9 * reach;
    for (size_t i = 0; i < nt; ++i) {
        const auto& t = mIn.tris[i];
        if (quick) {
            const Vector3d u = P[t[1]] - P[t[0]], v = P[t[2]] - P[t[0]], w = P[t[2]] - P[t[1]];
            const double l2 = std::max({u.dot(u), v.dot(v), w.dot(w)});
            const Vector3d n = u.cross(v);
            if (n.dot(n) > 4 * eps * eps * l2) continue;
        }
        int k = 0;
        double longest = -1;
        for (int e = 0; e < 3; ++e) {
            const double len = (P[t[(e + 1) % 3]] - P[t[e]]).length();
            if (len > longest) {
                longest = len;
                k = e;
            }
        }
        if (!(longest > 2 * eps)) continue;
        const int a = t[k], b = t[(k + 1) % 3], c = t[(k + 2) % 3];
        const Vector3d ab = P[b] - P[a];
        const double along = (P[c] - P[a]).dot(ab) / longest;
        if (along <= eps || along >= longest - eps) continue;
        if ((P[a] + ab * (along / longest) - P[c]).length() <= eps) flats.push_back({static_cast<int>(i), k, c});
    }
    if (flats.empty()) return mIn;
    const EdgeKey key{P.size()};
    // The owner of each edge across a flat triangle's longest one (the last triangle to have
    // it, -1 for none): only those edges are looked for, not every edge of the mesh filed.
    std::unordered_map<uint64_t, int> owner;
    owner.reserve(flats.size());
    for (const Flat& f : flats) {
        const auto& t = mIn.tris[static_cast<size_t>(f.tri)];
        owner.emplace(key(t[(f.edge + 1) % 3], t[f.edge]), -1);
    }
    for (size_t i = 0; i < nt; ++i)
        for (int e = 0; e < 3; ++e) {
            const auto found = owner.find(key(mIn.tris[i][e], mIn.tris[i][(e + 1) % 3]));
            if (found != owner.end()) found->second = static_cast<int>(i);
        }
    std::vector<char> flat(nt, 0), gone(nt, 0);
    for (const Flat& f : flats) flat[static_cast<size_t>(f.tri)] = 1;
    // Per split triangle, the corners inside each of its edges by their distance along it.
    std::unordered_map<int, std::array<std::vector<std::pair<double, int>>, 3>> inside;
    for (const Flat& f : flats) {
        const auto& t = mIn.tris[static_cast<size_t>(f.tri)];
        const int a = t[f.edge], b = t[(f.edge + 1) % 3];
        const auto across = owner.find(key(b, a));
        if (across == owner.end() || across->second < 0 || flat[static_cast<size_t>(across->second)]) continue;
        const auto& u = mIn.tris[static_cast<size_t>(across->second)];
        const int e = u[0] == b ? 0 : (u[1] == b ? 1 : 2);
        const Vector3d ba = P[a] - P[b];
        inside[across->second][static_cast<size_t>(e)].emplace_back((P[f.corner] - P[b]).dot(ba) / ba.length(),
                                                                    f.corner);
        gone[static_cast<size_t>(f.tri)] = 1;
    }
    if (inside.empty()) return mIn;
    m.points = mIn.points;
    m.tris.reserve(nt + 2 * inside.size());
    m.src.reserve(m.tris.capacity());
    // The library's neighbours are carried over unless a fan's inner edge may be one the mesh
    // has already (then the search decides).
    bool carry = mIn.across.size() == nt;
    std::vector<int> from, renum;
    if (carry) {
        from.reserve(m.tris.capacity());
        renum.assign(nt, -1);
    }
    for (size_t i = 0; i < nt; ++i) {
        if (gone[i]) continue;
        const auto& t = mIn.tris[i];
        const auto found = inside.find(static_cast<int>(i));
        if (found == inside.end()) {
            if (carry) {
                renum[i] = static_cast<int>(m.tris.size());
                from.push_back(static_cast<int>(i));
            }
            m.tris.push_back(t);
            m.src.push_back(mIn.src[i]);
            continue;
        }
        // The triangle's corners with the points inside its edges, in its turn.
        std::vector<int> ring;
        int splitEdges = 0, splitEdge = 0;
        for (int k = 0; k < 3; ++k) {
            ring.push_back(t[k]);
            auto points = found->second[static_cast<size_t>(k)];
            std::sort(points.begin(), points.end());
            if (!points.empty()) {
                ++splitEdges;
                splitEdge = k;
            }
            for (const auto& [along, c] : points) ring.push_back(c);
        }
        // A fan from the corner across the one split edge, else from the triangle's centroid.
        int apex = t[(splitEdge + 2) % 3];
        if (splitEdges > 1) {
            apex = static_cast<int>(m.points.size());
            m.points.push_back(Point3d((P[t[0]].x + P[t[1]].x + P[t[2]].x) / 3, (P[t[0]].y + P[t[1]].y + P[t[2]].y) / 3,
                                       (P[t[0]].z + P[t[1]].z + P[t[2]].z) / 3));
        }
        if (carry && splitEdges == 1)
            for (const auto& [along, c] : found->second[static_cast<size_t>(splitEdge)])
                if (c == apex || joinedAround(mIn, static_cast<int>(i), apex, c)) carry = false;
        for (size_t j = 0; j < ring.size(); ++j) {
            const int u = ring[j], v = ring[(j + 1) % ring.size()];
            if (u == apex || v == apex) continue;
            m.tris.push_back({u, v, apex});
            m.src.push_back(mIn.src[i]);
            if (carry) from.push_back(-1);
        }
    }
    if (carry) carryNeighbours(mIn, from, renum, m);
    return m;
}

// The pairs of triangles sharing an edge (running opposite ways), each pair once.
// The directed edges are counted into one array by start vertex (no sort, no
// node per edge); where one directed edge belongs to several triangles, the
// last one counts.
std::vector<std::pair<int, int>> neighbourTriangles(const TriMesh& m) {
    size_t nt = m.tris.size(), np = m.points.size();
    if (m.across.size() == nt) {
        std::vector<std::pair<int, int>> adj;
        adj.reserve(nt * 3 / 2);
        for (size_t i = 0; i < nt; ++i)
            for (int j : m.across[i])
                if (j > static_cast<int>(i)) adj.emplace_back(static_cast<int>(i), j);
        return adj;
    }
    std::vector<int> start(np + 1, 0);
    for (const auto& t : m.tris)
        for (int k = 0; k < 3; ++k) ++start[static_cast<size_t>(t[k]) + 1];
    for (size_t i = 0; i < np; ++i) start[i + 1] += start[i];
    std::vector<std::pair<int, int>> leaving(static_cast<size_t>(start[np])); // (end, triangle)
    {
        std::vector<int> fill(start.begin(), start.end() - 1);
        for (size_t i = 0; i < nt; ++i)
            for (int k = 0; k < 3; ++k)
                leaving[static_cast<size_t>(fill[static_cast<size_t>(m.tris[i][k])]++)] = {m.tris[i][(k + 1) % 3],
                                                                                           static_cast<int>(i)};
    }
    auto owner = [&](int a, int b) {
        int found = -1;
        for (int k = start[static_cast<size_t>(a)]; k < start[static_cast<size_t>(a) + 1]; ++k)
            if (leaving[static_cast<size_t>(k)].first == b) found = leaving[static_cast<size_t>(k)].second;
        return found;
    };
    std::vector<std::pair<int, int>> adj;
    adj.reserve(nt * 3 / 2);
    for (size_t i = 0; i < nt; ++i)
        for (int k = 0; k < 3; ++k) {
            int j = owner(m.tris[i][(k + 1) % 3], m.tris[i][k]);
            if (j > static_cast<int>(i)) adj.emplace_back(static_cast<int>(i), j);
        }
    return adj;
}

// Where the triangles came from: the planes and appearances of the operands' faces.
struct SourceFaces {
    const std::vector<Plane>& planes;
    const std::vector<FaceAttrs>& attrs;
    bool valid(int s) const { return s >= 0 && s < static_cast<int>(planes.size()); }
    FaceAttrs attrsOf(const TriMesh& m, int tri) const {
        return valid(m.src[tri]) && m.src[tri] < static_cast<int>(attrs.size()) ? attrs[m.src[tri]] : FaceAttrs{};
    }
};

// The triangles grouped into the faces of the result.
struct FaceGroups {
    std::vector<int> root1;       // each triangle's group of pass 1
    std::vector<Plane> plane;     // the plane of each group of pass 1 (at its root)
    std::vector<int> order;       // the final groups, ascending
    std::vector<int> memberStart; // per final group (in order) where its triangles start in `members`
    std::vector<int> members;     // the triangles of the final groups, group after group, ascending
};

// Pass 1 joins neighbouring triangles of the same source face and orients each
// group's plane like its triangles; pass 2 joins neighbouring groups in one
// plane with the same appearance.
FaceGroups groupTriangles(const TriMesh& m, const std::vector<Vector3d>& tn,
                          const std::vector<std::pair<int, int>>& adj, const SourceFaces& src, double eps) {
    size_t nt = m.tris.size();
    FaceGroups g;
    UnionFind uf(nt);
    for (auto [a, b] : adj)
        if (m.src[a] == m.src[b] && src.valid(m.src[a])) uf.unite(a, b);
    std::vector<Vector3d> gsum(nt);
    for (size_t i = 0; i < nt; ++i) gsum[uf.find(static_cast<int>(i))] += tn[i];
    auto groupPlane = [&](int tri) {
        int s = m.src[tri];
        if (!src.valid(s)) return Plane(m.points[m.tris[tri][0]], tn[tri]);
        Plane p = src.planes[s];
        if (gsum[uf.find(tri)].dot(p.normal()) < 0) p.negate();
        return p;
    };
    g.plane.resize(nt);
    for (size_t i = 0; i < nt; ++i)
        if (uf.find(static_cast<int>(i)) == static_cast<int>(i)) g.plane[i] = groupPlane(static_cast<int>(i));
    g.root1.resize(nt);
    for (size_t i = 0; i < nt; ++i) g.root1[i] = uf.find(static_cast<int>(i));
    UnionFind uf2(nt);
    for (auto [a, b] : adj) {
        int ga = g.root1[a], gb = g.root1[b];
        if (ga == gb) continue;
        if (g.plane[ga].isEqual(g.plane[gb], eps, gEpsNor) && sameAttrs(src.attrsOf(m, a), src.attrsOf(m, b)))
            uf2.unite(ga, gb);
    }
    // Groups by their root (the smallest triangle index in them), ascending.
    std::vector<int> root(nt), slot(nt, -1);
    for (size_t i = 0; i < nt; ++i) {
        root[i] = uf2.find(g.root1[i]);
        if (root[i] == static_cast<int>(i) || slot[root[i]] < 0) slot[root[i]] = 0;
    }
    for (size_t i = 0; i < nt; ++i)
        if (slot[i] == 0) g.order.push_back(static_cast<int>(i));
    std::vector<int> count(g.order.size() + 1, 0);
    for (size_t k = 0; k < g.order.size(); ++k) slot[g.order[k]] = static_cast<int>(k);
    for (size_t i = 0; i < nt; ++i) ++count[slot[root[i]] + 1];
    for (size_t k = 1; k < count.size(); ++k) count[k] += count[k - 1];
    g.memberStart = count;
    g.members.resize(nt);
    for (size_t i = 0; i < nt; ++i) g.members[count[slot[root[i]]]++] = static_cast<int>(i);
    return g;
}

// The boundary loops of a group of triangles: its directed edges without a
// partner running the other way, traced from the lowest start vertex; at a
// vertex with several ways out take the first one clockwise from the way back.
std::vector<std::vector<int>> boundaryLoops(const TriMesh& m, const int* tris, size_t ntris, EdgeKey key,
                                            const Vector3d& n) {
    // Groups are mostly a few triangles: sorted arrays instead of hash maps.
    std::vector<uint64_t> keys;
    keys.reserve(ntris * 3);
    const int* const tend = tris + ntris;
    for (const int* t = tris; t != tend; ++t)
        for (int k = 0; k < 3; ++k) keys.push_back(key(m.tris[*t][k], m.tris[*t][(k + 1) % 3]));
    std::sort(keys.begin(), keys.end());
    // The boundary edges by start vertex, each start's ends in the order met.
    struct Out {
        int start, seq, end;
    };
    std::vector<Out> outs;
    for (const int* t = tris; t != tend; ++t)
        for (int k = 0; k < 3; ++k) {
            int a = m.tris[*t][k], b = m.tris[*t][(k + 1) % 3];
            if (std::binary_search(keys.begin(), keys.end(), key(b, a))) continue;
            outs.push_back({a, static_cast<int>(outs.size()), b});
        }
    std::sort(outs.begin(), outs.end(),
              [](const Out& x, const Out& y) { return x.start != y.start ? x.start < y.start : x.seq < y.seq; });
    std::vector<char> used(outs.size(), 0);
    auto firstOf = [&](int v) {
        return static_cast<size_t>(
            std::lower_bound(outs.begin(), outs.end(), v, [](const Out& o, int x) { return o.start < x; }) -
            outs.begin());
    };
    std::vector<std::vector<int>> loops;
    for (size_t i = 0; i < outs.size();) {
        const int s = outs[i].start;
        size_t j = i;
        while (j < outs.size() && outs[j].start == s) ++j;
        while (true) {
            size_t last = j;
            for (size_t q = j; q-- > i;)
                if (!used[q]) {
                    last = q;
                    break;
                }
            if (last == j) break;
            used[last] = 1;
            std::vector<int> loop;
            int prev = s, cur = outs[last].end;
            loop.push_back(s);
            size_t guard = 0;
            while (cur != s && guard++ < m.points.size() * 4) {
                loop.push_back(cur);
                size_t pick = outs.size(), free = 0;
                const size_t lo = firstOf(cur);
                for (size_t q = lo; q < outs.size() && outs[q].start == cur; ++q)
                    if (!used[q]) {
                        if (pick == outs.size()) pick = q;
                        ++free;
                    }
                if (free == 0) break;
                if (free > 1) {
                    Vector3d back = m.points[prev] - m.points[cur];
                    double best = 1e300;
                    for (size_t q = lo; q < outs.size() && outs[q].start == cur; ++q) {
                        if (used[q]) continue;
                        Vector3d d = m.points[outs[q].end] - m.points[cur];
                        double ang = std::atan2(back.cross(d).dot(n), back.dot(d));
                        double cw = ang <= 0 ? -ang : kTwoPi - ang;
                        if (cw < best) {
                            best = cw;
                            pick = q;
                        }
                    }
                }
                used[pick] = 1;
                prev = cur;
                cur = outs[pick].end;
            }
            if (loop.size() >= 3) loops.push_back(std::move(loop));
        }
        i = j;
    }
    return loops;
}

// A loop of a group that runs out along a line and straight back: a face of no width along
// that line (flat triangles of the library's result where a face of one operand lies in the
// plane of the other's, as two roofs' hip ends flush with each other). The corner at the tip
// goes, and so does a corner the loop then passes twice in a row; what is left bounds the same
// area without the spike, and the faces on the line's other side keep their own corners on it.
void dropSpikes(const TriMesh& m, std::vector<int>& loop, double eps) {
    bool changed = true;
    while (changed && loop.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < loop.size() && loop.size() >= 3; ++i) {
            const size_t n = loop.size();
            const int a = loop[(i + n - 1) % n], b = loop[i], c = loop[(i + 1) % n];
            if (a == c) {
                // Out to b and back to where it came from: both b and the second a go.
                const size_t first = std::min(i, (i + 1) % n), second = std::max(i, (i + 1) % n);
                loop.erase(loop.begin() + static_cast<std::ptrdiff_t>(second));
                loop.erase(loop.begin() + static_cast<std::ptrdiff_t>(first));
                changed = true;
                break;
            }
            const Vector3d ba = m.points[a] - m.points[b], bc = m.points[c] - m.points[b];
            const double la = ba.length(), lc = bc.length();
            if (!(la > 0) || !(lc > 0) || ba.dot(bc) <= 0) continue;
            // The shorter arm's end within eps of the longer arm's line, and the two arms along
            // one line (a sharp corner between short edges, as at an arch's foot, is no spike).
            const Vector3d& longer = la >= lc ? ba : bc;
            const Vector3d& shorter = la >= lc ? bc : ba;
            const double off = shorter.cross(longer).length() / longer.length();
            if (off > eps || off > 1e-3 * shorter.length()) continue;
            loop.erase(loop.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
            break;
        }
    }
    if (loop.size() < 3) loop.clear();
}

// Faces from the loops of one group: loops running anticlockwise about the
// plane's normal are outer loops, the others holes, each given to the smallest
// outer loop around it.
void addFacesOfLoops(const TriMesh& m, const std::vector<std::vector<int>>& loops, const Plane& plane,
                     const FaceAttrs& attrs, std::vector<IndexedFace>& faces) {
    const Vector3d& n = plane.normal();
    std::vector<int> outers, holes;
    std::vector<double> areas(loops.size());
    for (size_t i = 0; i < loops.size(); ++i) {
        std::vector<Point3d> pts;
        for (int v : loops[i]) pts.push_back(m.points[v]);
        areas[i] = polygonSignedArea(pts, n);
        (areas[i] > 0 ? outers : holes).push_back(static_cast<int>(i));
    }
    if (outers.empty()) return;
    std::vector<IndexedFace> made(outers.size());
    for (size_t k = 0; k < outers.size(); ++k) {
        made[k].loops.push_back(loops[outers[k]]);
        made[k].plane = plane;
        made[k].hasPlane = true;
        made[k].attrs = attrs;
    }
    for (int h : holes) {
        size_t target = 0;
        if (outers.size() > 1) {
            double bestArea = 1e300;
            for (size_t k = 0; k < outers.size(); ++k) {
                // A point just inside the hole's first edge, on the outer side of the hole.
                const Point3d& a = m.points[loops[h][0]];
                const Point3d& b = m.points[loops[h][1]];
                Vector3d side = n.cross(b - a).normal() * (-1e-7 * (b - a).length());
                Point3d p = a + (b - a) * 0.5 + side;
                std::vector<Point3d> poly;
                for (int v : loops[outers[k]]) poly.push_back(m.points[v]);
                int drop = (std::fabs(n.x) >= std::fabs(n.y) && std::fabs(n.x) >= std::fabs(n.z))
                               ? 0
                               : (std::fabs(n.y) >= std::fabs(n.z) ? 1 : 2);
                int ax = (drop + 1) % 3, ay = (drop + 2) % 3;
                bool in = false;
                for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
                    double yi = poly[i][ay], yj = poly[j][ay], xi = poly[i][ax], xj = poly[j][ax];
                    if ((yi > p[ay]) != (yj > p[ay]) && p[ax] < (xj - xi) * (p[ay] - yi) / (yj - yi) + xi) in = !in;
                }
                if (in && areas[outers[k]] < bestArea) {
                    bestArea = areas[outers[k]];
                    target = k;
                }
            }
        }
        made[target].loops.push_back(loops[h]);
    }
    for (auto& f : made) faces.push_back(std::move(f));
}

// A result that is no solid, mended where it can be. Where pieces meet along a line the
// library's result has flat triangles there (a corner on the opposite edge); one alone in its face
// is dropped, and the edge it split stays split on one side only: an edge without a partner,
// while the faces on the other side run the same line through corners on it. Such an edge takes
// the corners of the open edges that lie within eps inside it, faces of no area go, and the body
// is built again. A valid result is left as it is.
void booleanMendResult(Body& out, double eps) {
    if (out.isNull() || out.isValid()) return;
    std::vector<char> faceMask;
    for (Face* f = out.faceList(); f; f = f->next()) faceMask.push_back(f->area() > eps * eps);
    std::vector<Point3d> pts;
    std::vector<IndexedFace> faces;
    bodyToIndexed(out, pts, faces, &faceMask);
    const uint64_t np = pts.size();
    auto key = [np](int a, int b) { return static_cast<uint64_t>(a) * (np + 1) + static_cast<uint64_t>(b); };
    std::unordered_set<uint64_t> edges;
    for (const IndexedFace& f : faces)
        for (const auto& l : f.loops)
            for (size_t k = 0; k < l.size(); ++k) edges.insert(key(l[k], l[(k + 1) % l.size()]));
    std::vector<int> corners;
    for (const IndexedFace& f : faces)
        for (const auto& l : f.loops)
            for (size_t k = 0; k < l.size(); ++k) {
                const int a = l[k], b = l[(k + 1) % l.size()];
                if (edges.count(key(b, a))) continue;
                corners.push_back(a);
                corners.push_back(b);
            }
    std::sort(corners.begin(), corners.end());
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    bool changed = faces.size() != faceMask.size();
    for (IndexedFace& f : faces)
        for (auto& l : f.loops) {
            std::vector<int> loop;
            for (size_t k = 0; k < l.size(); ++k) {
                const int a = l[k], b = l[(k + 1) % l.size()];
                loop.push_back(a);
                if (edges.count(key(b, a))) continue;
                const Vector3d ab = pts[b] - pts[a];
                const double len = ab.length();
                if (!(len > 2 * eps)) continue;
                std::vector<std::pair<double, int>> on;
                for (int c : corners) {
                    if (c == a || c == b) continue;
                    const double t = (pts[c] - pts[a]).dot(ab) / len;
                    if (t <= eps || t >= len - eps) continue;
                    if ((pts[a] + ab * (t / len) - pts[c]).length() <= eps) on.emplace_back(t, c);
                }
                std::sort(on.begin(), on.end());
                for (const auto& [t, c] : on) loop.push_back(c);
                changed = changed || !on.empty();
            }
            l.swap(loop);
        }
    if (!changed) return;
    putInGeometricOrder(pts, faces);
    Body r;
    BodyBuilder::build(r, pts, std::move(faces), true, eps);
    out = std::move(r);
}

} // namespace

void meshToBody(const TriMesh& mIn, const std::vector<Plane>& planes, const std::vector<FaceAttrs>& attrs, Body& out,
                double eps) {
    TriMesh welded, split;
    const TriMesh& m = splitAtFlatTriangles(weldPoints(mIn, eps, welded), eps, split);
    size_t nt = m.tris.size();
    out.init(true);
    if (nt == 0) return;
    std::vector<Vector3d> tn(nt);
    for (size_t i = 0; i < nt; ++i) {
        const auto& t = m.tris[i];
        tn[i] = (m.points[t[1]] - m.points[t[0]]).cross(m.points[t[2]] - m.points[t[0]]);
    }
    EdgeKey key{m.points.size()};
    SourceFaces src{planes, attrs};
    FaceGroups groups = groupTriangles(m, tn, neighbourTriangles(m), src, eps);
    std::vector<IndexedFace> faces;
    faces.reserve(groups.order.size());
    for (size_t k = 0; k < groups.order.size(); ++k) {
        const int* tris = groups.members.data() + groups.memberStart[k];
        size_t ntris = static_cast<size_t>(groups.memberStart[k + 1] - groups.memberStart[k]);
        // The group's plane is that of its largest triangle's first-pass group.
        int rep = tris[0];
        double bestA = -1;
        for (size_t i = 0; i < ntris && ntris > 1; ++i) {
            double a = tn[tris[i]].length();
            if (a > bestA) {
                bestA = a;
                rep = tris[i];
            }
        }
        const Plane& plane = groups.plane[groups.root1[rep]];
        if (ntris == 1) {
            // A lone triangle is its own face (unless it turns against the plane).
            if (tn[rep].dot(plane.normal()) <= 0) continue;
            const auto& t = m.tris[rep];
            int lo = t[0] <= t[1] && t[0] <= t[2] ? 0 : (t[1] <= t[2] ? 1 : 2);
            IndexedFace f;
            f.tri = {t[lo], t[(lo + 1) % 3], t[(lo + 2) % 3]};
            f.plane = plane;
            f.hasPlane = true;
            f.attrs = src.attrsOf(m, rep);
            faces.push_back(std::move(f));
            continue;
        }
        std::vector<std::vector<int>> loops = boundaryLoops(m, tris, ntris, key, plane.normal());
        for (auto& loop : loops) dropSpikes(m, loop, eps);
        loops.erase(std::remove_if(loops.begin(), loops.end(), [](const std::vector<int>& l) { return l.empty(); }),
                    loops.end());
        addFacesOfLoops(m, loops, plane, src.attrsOf(m, rep), faces);
    }
    std::vector<Point3d> pts = m.points;
    putInGeometricOrder(pts, faces);
    BodyBuilder::build(out, pts, std::move(faces), true, eps);
    booleanMendResult(out, eps);
}

// ---------------------------------------------------------------- booleans

namespace {

// A face of the tool lying on a face of the body within eps but not exactly (a cutter flush
// with the body's side, off by the rounding of a turn) is put on the body's plane, its vertices
// projected and its plane taken over: else the two faces cross at a sliver the result cannot
// mend. Only where that makes the two exactly coplanar: the body face's vertices lie exactly on
// its plane and so does every vertex of the tool face once projected (a tilted plane holds its
// points only to their rounding, and moving the tool by that much would tilt its face against
// the body's, or draw a vertex off the body vertex it stands on). Also left as it is: a face a
// vertex of which lies farther than eps from that plane, and one whose tool is thinner than the
// tolerance across it (it would collapse).
// Where no projection can make them coplanar (a tilted plane), a tool face of a subtraction that
// lies on the body's face from inside (both turned outward the same way) is moved out by twice
// the tolerance along its normal instead, each of its vertices sliding along the line the tool's
// other faces at it share (so no other plane of the tool changes; square to the face for a
// straight prism, slanting for a cutter trimmed by a tilted roof face): the tool then reaches just
// past the body's face, which takes away nothing more but leaves no sheet of rounding thickness
// joining the pieces on either side of it. A vertex whose other faces share no line, or whose
// line runs nearly along the face, leaves the face where it is.
// A tool face of a union that lies on the body's face from outside (back to back) and that no
// projection makes coplanar is moved into the body the same way, by a thousandth of the tolerance,
// where every corner moved by twice the tolerance would land inside the body: the tool then overlaps
// the body by the push, which takes in nothing that was not inside already (a face that would poke
// past the body's edge, as two mitred ends meeting edge to edge, stays where it is). Left there,
// the two faces cross at a sliver and the union keeps a sheet of no thickness over part of them (a
// sash against the jamb of a frame turned off the axes), which every later boolean on the result
// refuses as a body crossing itself. Whether a vertex moved.
bool snapFacesOntoBodyPlanes(const Body& a, const Body& b, TriMesh& mb, std::vector<Plane>& planes, double eps,
                             bool pushOutOfBody, bool pushIntoBody) {
    const Interval3d boxB = b.interval();
    std::vector<const Face*> near;
    for (Face* f = a.faceList(); f; f = f->next())
        if (f->interval().intersects(boxB, 2 * eps)) near.push_back(f);
    if (near.empty()) return false;
    const size_t offset = static_cast<size_t>(a.faceCount());
    std::vector<std::vector<int>> verticesOf(static_cast<size_t>(b.faceCount()));
    for (size_t t = 0; t < mb.tris.size(); ++t) {
        const size_t j = static_cast<size_t>(mb.src[t]) - offset;
        if (mb.src[t] >= 0 && j < verticesOf.size())
            verticesOf[j].insert(verticesOf[j].end(), mb.tris[t].begin(), mb.tris[t].end());
    }
    // The faces of the tool at each of its vertices.
    std::vector<std::vector<size_t>> facesAt(mb.points.size());
    for (size_t k = 0; k < verticesOf.size(); ++k) {
        std::vector<int> vs = verticesOf[k];
        std::sort(vs.begin(), vs.end());
        vs.erase(std::unique(vs.begin(), vs.end()), vs.end());
        for (int v : vs) facesAt[static_cast<size_t>(v)].push_back(k);
    }
    // The steps that move face k out by `by` along its normal, each vertex along the line the
    // tool's other faces at it share; false when some vertex has no such line, its line runs
    // within about 84 degrees of the face's normal's square, or it is one another face moved.
    const auto slideOut = [&](size_t k, double by, const std::vector<char>& fixed,
                              std::vector<std::pair<int, Vector3d>>& steps) {
        steps.clear();
        const Vector3d& n = planes[offset + k].normal();
        std::vector<int> vs = verticesOf[k];
        std::sort(vs.begin(), vs.end());
        vs.erase(std::unique(vs.begin(), vs.end()), vs.end());
        for (int v : vs) {
            if (fixed[static_cast<size_t>(v)]) return false;
            std::vector<Vector3d> others;
            for (size_t j : facesAt[static_cast<size_t>(v)]) {
                if (j == k) continue;
                const Vector3d& m = planes[offset + j].normal();
                if (std::none_of(others.begin(), others.end(),
                                 [&](const Vector3d& o) { return std::fabs(std::fabs(o.dot(m)) - 1.0) <= gEpsNor; }))
                    others.push_back(m);
            }
            Vector3d line;
            if (others.empty()) return false;
            if (others.size() == 1) {
                line = n - others[0] * n.dot(others[0]);
            } else {
                line = others[0].cross(others[1]);
                if (line.length() <= gEpsNor) return false;
                line = line.normal();
                for (const Vector3d& o : others)
                    if (std::fabs(o.dot(line)) > gEpsNor) return false;
            }
            if (line.length() <= gEpsNor) return false;
            line = line.normal();
            double along = line.dot(n);
            if (along < 0) {
                line = -line;
                along = -along;
            }
            if (along < 0.1) return false;
            steps.emplace_back(v, line * (by / along));
        }
        return !steps.empty();
    };
    std::vector<char> fixed(mb.points.size(), 0);
    std::vector<std::pair<int, Vector3d>> steps;
    bool moved = false;
    std::vector<Point3d> to;
    size_t j = 0;
    for (Face* g = b.faceList(); g; g = g->next(), ++j) {
        const std::vector<int>& vs = verticesOf[j];
        if (vs.empty()) continue;
        const Plane& toolPlane = planes[offset + j];
        const Interval3d box = g->interval();
        for (const Face* f : near) {
            if (!box.intersects(f->interval(), 2 * eps)) continue;
            const Plane target = toolPlane.normal().dot(f->plane().normal()) > 0 ? f->plane() : -f->plane();
            if (!toolPlane.isEqual(target, eps)) continue;
            const auto off = [&](int v) { return target.absDist(mb.points[static_cast<size_t>(v)]); };
            if (std::any_of(vs.begin(), vs.end(), [&](int v) { return off(v) > eps; })) continue;
            bool exact = true;
            for (const auto& loop : faceLoops(f))
                for (const Edge* e : loop) exact = exact && target.dist(e->point()) == 0.0;
            to.clear();
            for (int v : vs) {
                to.push_back(target.project(mb.points[static_cast<size_t>(v)]));
                exact = exact && target.dist(to.back()) == 0.0;
            }
            // A point whose distance comes out as 0.0 lies on the plane only to the rounding of
            // that sum when the plane is tilted: the library, deciding exactly, then finds the
            // projected face crossing the body's at a sliver and keeps a sheet of no thickness
            // over part of the hole. Only faces that lie in one plane exactly are projected.
            if (exact) {
                std::vector<Point3d> all(to);
                for (const auto& loop : faceLoops(f))
                    for (const Edge* e : loop) all.push_back(e->point());
                exact = detail::coplanarExactly(all);
            }
            std::vector<char> onFace(mb.points.size(), 0);
            for (int v : vs) onFace[static_cast<size_t>(v)] = 1;
            bool thin = false;
            for (size_t v = 0; v < mb.points.size() && exact && !thin; ++v)
                thin = !onFace[v] && target.absDist(mb.points[v]) <= 2 * eps;
            const bool offPlane = std::any_of(vs.begin(), vs.end(), [&](int v) { return off(v) != 0.0; });
            if (exact && !thin && offPlane) {
                for (size_t k = 0; k < vs.size(); ++k) {
                    mb.points[static_cast<size_t>(vs[k])] = to[k];
                    fixed[static_cast<size_t>(vs[k])] = 1;
                }
                planes[offset + j] = target;
                moved = true;
            } else if (!exact &&
                       (pushOutOfBody ? toolPlane.normal().dot(f->plane().normal()) > 0
                                      : pushIntoBody && toolPlane.normal().dot(f->plane().normal()) < 0) &&
                       slideOut(j, 2 * eps, fixed, steps) &&
                       (pushOutOfBody || std::all_of(steps.begin(), steps.end(), [&](const auto& step) {
                            return a.contains(mb.points[static_cast<size_t>(step.first)] + step.second) == kPointInside;
                        }))) {
                // Into the body a thousandth of the tolerance only: far past the rounding, and the
                // points where the tool's neighbouring faces then cross the body's face lie closer
                // than that to its corners, so the result's welding moves no corner by more.
                const double by = pushOutOfBody ? 2 * eps : eps / 1000;
                for (const auto& [v, step] : steps) {
                    mb.points[static_cast<size_t>(v)] += step * (by / (2 * eps));
                    fixed[static_cast<size_t>(v)] = 1;
                }
                planes[offset + j] = Plane(toolPlane.point() + toolPlane.normal() * by, toolPlane.normal());
                moved = true;
            }
            break;
        }
    }
    return moved;
}

// The boolean of two bodies, which it only reads; failures throw ErrorCode.
Body booleanOf(const Body& a, const Body& b, BoolOperType type, const BoolOptions& options = BoolOptions()) {
    const double eps = gEpsAbs;
    if (int ms = gDelayMs.load()) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    passLatch();
    if (consumeOne(gFailBooleans)) throw eInjectedFailure;
    if (type < kBoolOperUnite || type > kBoolOperIntersect) throw eInvalidInput;
    if (a.isNull() || b.isNull()) {
        if (type == kBoolOperUnite) return a.isNull() ? Body(b) : Body(a);
        if (type == kBoolOperSubtract) return Body(a);
        return Body();
    }
    if (!a.isValid() || !b.isValid()) throw eInvalidInput;
    const Interval3d boxA = a.interval(), boxB = b.interval();
    if (!boxA.intersects(boxB, eps)) {
        if (type == kBoolOperUnite) return combine(a, b);
        if (type == kBoolOperSubtract) return Body(a);
        return Body();
    }
    if (type == kBoolOperIntersect && isConvexShell(a, eps) && isConvexShell(b, eps)) {
        Body result;
        if (intersectConvex(a, b, eps, result)) return result;
    }
    // The meshes and, in the same pass, the planes and appearances of the faces.
    std::vector<Plane> planes;
    std::vector<FaceAttrs> attrs;
    planes.reserve(static_cast<size_t>(a.faceCount() + b.faceCount()));
    attrs.reserve(planes.capacity());
    TriMesh ma, mb;
    bodyToMesh(a, 0, ma, &planes, &attrs);
    bodyToMesh(b, a.faceCount(), mb, &planes, &attrs);
    // Tolerant pre-pass: the tool's vertices within eps of a body vertex take its
    // position. Only vertices near the other operand's box can meet. A moved vertex
    // may fold a thin face of the tool, so the tool is then guarded whatever it was.
    bool toolMoved = false;
    const std::vector<Point3d> toolPoints = mb.points;
    {
        PointIndex idx(eps);
        idx.reserve(static_cast<size_t>(std::count_if(ma.points.begin(), ma.points.end(),
                                                      [&](const Point3d& p) { return boxB.contains(p, 2 * eps); })));
        for (const Point3d& p : ma.points)
            if (boxB.contains(p, 2 * eps)) idx.add(p);
        for (Point3d& p : mb.points) {
            if (!boxA.contains(p, 2 * eps)) continue;
            int i = idx.find(p);
            if (i < 0) continue;
            const Point3d& to = idx.points()[i];
            toolMoved = toolMoved || p.x != to.x || p.y != to.y || p.z != to.z;
            p = to;
        }
    }
    const bool guard = toolMoved || !a.knownFreeOfSelfIntersections() || !b.knownFreeOfSelfIntersections();
    // A tool so moved is guarded as after the vertex snap.
    const bool snapped =
        options.snapNearlyCoincidentFaces &&
        snapFacesOntoBodyPlanes(a, b, mb, planes, eps, type == kBoolOperSubtract, type == kBoolOperUnite);
    std::vector<TriMesh> parts;
    bool done = runBoolean(ma, mb, static_cast<detail::BoolOp>(type), planes, parts, eps, guard || snapped);
    if (!done && toolMoved) {
        // The snap can fold a thin face of the tool so that no library takes it: a plane that
        // grazes a faceted circle (a rebate's step beside a ply's boundary in a curved wall)
        // leaves such faces. The tool as it was, guarded, is tried next.
        mb.points = toolPoints;
        done = runBoolean(ma, mb, static_cast<detail::BoolOp>(type), planes, parts, eps, true);
    }
    if (!done) throw eBooleanFailed;
    Body result;
    bodyOfParts(parts, planes, attrs, result, eps);
    return result;
}

// The boolean replacing `self`'s geometry (its `next` kept); on failure `self` is
// emptied unless the inputs are kept.
void booleanInPlace(Body& self, const Body& other, BoolOperType type) {
    Body r;
    try {
        r = booleanOf(self, other, type);
    } catch (ErrorCode) {
        if (!keepInputBodiesWhenBooleanOperationsFail()) self.init(true);
        throw;
    }
    Body* nx = self.next();
    self = std::move(r);
    self.setNext(nx);
}

} // namespace

Body Body::boolOper(Body& other, BoolOperType type, bool, TopologyChangeCallback*, bool keepInputs) {
    try {
        return booleanOf(*this, other, type);
    } catch (ErrorCode code) {
        failBoolean(*this, other, keepInputs, code);
    }
}

Body Body::boolOper(Body& other, BoolOperType type, const BoolOptions& options, bool keepInputs) {
    try {
        return booleanOf(*this, other, type, options);
    } catch (ErrorCode code) {
        failBoolean(*this, other, keepInputs, code);
    }
}

// The operators only read their operands: no copies.
Body Body::operator+(const Body& other) const { return booleanOf(*this, other, kBoolOperUnite); }
Body Body::operator-(const Body& other) const { return booleanOf(*this, other, kBoolOperSubtract); }
Body Body::operator*(const Body& other) const { return booleanOf(*this, other, kBoolOperIntersect); }

Body& Body::operator+=(const Body& other) {
    booleanInPlace(*this, other, kBoolOperUnite);
    return *this;
}

Body& Body::operator-=(const Body& other) {
    booleanInPlace(*this, other, kBoolOperSubtract);
    return *this;
}

Body& Body::operator*=(const Body& other) {
    booleanInPlace(*this, other, kBoolOperIntersect);
    return *this;
}

// ---------------------------------------------------------------- sections

namespace {

// A body standing upright between two levels (every vertex on the lower or the upper one, every
// face level or upright, every edge from one level to the other plumb) cut by a level plane
// between them, as a mass element or a wall by the plan's cut plane: the vertices on the level
// that goes move along their plumb edges into the plane, the faces on that level become the cap,
// and no point, edge or face is added, whatever the shape of the plan. The faces keep their order
// and the cap comes last (as a convex body's clip gives it), in the plane with the default
// appearance. False when the body is no such prism (`out` then means nothing).
bool sectionUpright(const Body& b, const Plane& plane, double eps, Body& out) {
    const Vector3d& n = plane.normal();
    if (std::fabs(n.x) > 1e-12 || std::fabs(n.y) > 1e-12 || n.z == 0.0) return false;
    const double h = -plane.dist(Point3d(0, 0, 0)) / n.z;
    double zb = 1e300, zt = -1e300;
    for (const Vertex* v = b.vertexList(); v; v = v->next()) {
        zb = std::min(zb, v->point().z);
        zt = std::max(zt, v->point().z);
    }
    if (!(h > zb + eps && h < zt - eps)) return false;
    // 0 the lower level, 1 the upper one, -1 neither.
    auto level = [&](double z) { return std::fabs(z - zb) <= eps ? 0 : std::fabs(z - zt) <= eps ? 1 : -1; };
    for (const Vertex* v = b.vertexList(); v; v = v->next())
        if (level(v->point().z) < 0) return false;
    for (const Face* f = b.faceList(); f; f = f->next()) {
        const double nz = std::fabs(f->plane().normal().z);
        if (std::fabs(nz - 1.0) <= gEpsNor) continue; // level: all its vertices on one level
        if (nz > gEpsNor) return false;
        const Edge* first = f->edgeLoop();
        for (const Edge* e = first; e != nullptr;) {
            const Point3d &p = e->point(), &q = e->endPoint();
            if (!e->isBridge() && level(p.z) != level(q.z) &&
                (std::fabs(p.x - q.x) > eps || std::fabs(p.y - q.y) > eps))
                return false;
            e = e->next();
            if (e == first) break;
        }
    }
    const int gone = n.z > 0 ? 1 : 0; // the normal points to the side that goes
    std::vector<Point3d> pts;
    std::vector<IndexedFace> faces;
    bodyToIndexed(b, pts, faces);
    for (IndexedFace& f : faces) {
        bool cap = !f.loops.empty() && !f.loops[0].empty();
        for (const auto& l : f.loops)
            for (int v : l) cap = cap && level(pts[static_cast<size_t>(v)].z) == gone;
        if (!cap) continue;
        f.plane = plane;
        f.hasPlane = true;
        f.attrs = FaceAttrs{};
    }
    for (Point3d& p : pts)
        if (level(p.z) == gone) p.z = h;
    // In the order the library's result takes, which depends on the geometry alone.
    putInGeometricOrder(pts, faces);
    out.init(true);
    BodyBuilder::build(out, pts, std::move(faces), true, eps);
    return out.isValid();
}

} // namespace

Body& Body::section(const Plane& plane, bool keepInputs) {
    const double eps = gEpsAbs;
    if (consumeOne(gFailSections)) {
        if (!keepInputs) init(true);
        throw eInjectedFailure;
    }
    if (isNull()) return *this;
    double lo = 1e300, hi = -1e300;
    for (Vertex* v = vertexList(); v; v = v->next()) {
        double d = plane.dist(v->point());
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    if (hi <= eps) return *this; // wholly on the kept side (or grazing it)
    if (lo >= -eps) {            // wholly on the removed side
        Body* nx = mNextBody;
        init(true);
        mNextBody = nx;
        return *this;
    }
    if (!isValid()) {
        if (!keepInputs) init(true);
        throw eInvalidInput;
    }
    if (Body r; isConvexShell(*this, eps, true) && sectionConvex(*this, plane, eps, r)) {
        Body* nx = mNextBody;
        *this = std::move(r);
        mNextBody = nx;
        return *this;
    }
    if (Body r; sectionUpright(*this, plane, eps, r)) {
        Body* nx = mNextBody;
        *this = std::move(r);
        mNextBody = nx;
        return *this;
    }
    // Intersect with a half-space box whose face in the plane becomes the cap.
    Interval3d iv = interval();
    double L = iv.length() * 2.0 + 1.0;
    const Vector3d& n = plane.normal();
    Vector3d u = n.perpVector(), v = n.cross(u).normal();
    Point3d c = plane.project(iv.mid());
    TriMesh mb;
    Point3d corner[8];
    for (int i = 0; i < 8; ++i)
        corner[i] = c + u * ((i & 1) ? L : -L) + v * ((i & 2) ? L : -L) + n * ((i & 4) ? 0.0 : -L);
    mb.points.assign(corner, corner + 8);
    int cap = faceCount(), rest = faceCount() + 1;
    auto quad = [&](int a, int b, int cc, int d, int src) {
        mb.tris.push_back({a, b, cc});
        mb.tris.push_back({a, cc, d});
        mb.src.push_back(src);
        mb.src.push_back(src);
    };
    quad(4, 5, 7, 6, cap);      // in the plane, normal +n
    quad(0, 2, 3, 1, rest);     // far side, normal -n
    quad(0, 1, 5, 4, rest + 1); // -v
    quad(2, 6, 7, 3, rest + 2); // +v
    quad(0, 4, 6, 2, rest + 3); // -u
    quad(1, 3, 7, 5, rest + 4); // +u
    std::vector<Plane> planes;
    std::vector<FaceAttrs> attrs;
    TriMesh ma;
    bodyToMesh(*this, 0, ma, &planes, &attrs);
    planes.push_back(plane);
    attrs.push_back(FaceAttrs{});
    planes.push_back(Plane(corner[0], -n));
    planes.push_back(Plane(corner[0], -v));
    planes.push_back(Plane(corner[2], v));
    planes.push_back(Plane(corner[0], -u));
    planes.push_back(Plane(corner[1], u));
    for (int i = 0; i < 5; ++i) attrs.push_back(FaceAttrs{});
    std::vector<TriMesh> parts;
    if (!runBoolean(ma, mb, detail::BoolOp::Intersection, planes, parts, eps)) {
        if (!keepInputs) init(true);
        throw eSectionFailed;
    }
    Body r;
    bodyOfParts(parts, planes, attrs, r, eps);
    Body* nx = mNextBody;
    *this = std::move(r);
    mNextBody = nx;
    return *this;
}

bool Body::levelSectionCap(double h, std::vector<std::vector<std::vector<Point3d>>>& caps) const {
    caps.clear();
    const double eps = gEpsAbs;
    // What keeps the library's result from being read off the body: a corner within this of the
    // plane or of another corner, where the library's welding or its dropping of corners on a
    // straight run could take a point the cap here keeps.
    constexpr double kClear = 1e-3;
    if (isNull() || gFailSections.load() > 0) return false;
    double zb = 1e300, zt = -1e300;
    for (const Vertex* v = vertexList(); v; v = v->next()) {
        const double z = v->point().z;
        if (std::fabs(z - h) < kClear) return false;
        zb = std::min(zb, z);
        zt = std::max(zt, z);
    }
    if (!(h > zb && h < zt)) return false;
    bool twoLevels = true;
    for (const Vertex* v = vertexList(); v && twoLevels; v = v->next())
        twoLevels = std::fabs(v->point().z - zb) <= eps || std::fabs(v->point().z - zt) <= eps;
    // A body on two levels, or a convex one, is cut another way.
    if (twoLevels || !isValid() || isConvexShell(*this, eps, true)) return false;
    // Each face the plane crosses (upright, as every edge crossing is plumb) adds the runs of the
    // cap's boundary on it: between its crossings in pairs, along z × the face's normal, so that
    // the cap turns counter-clockwise seen from above.
    using Key = std::pair<double, double>;
    std::map<Key, Key> next;
    for (const Face* f = faceList(); f; f = f->next()) {
        std::vector<std::vector<Edge*>> loops;
        f->extractAllLoops(loops);
        std::vector<Point3d> below, above; // by value: an edge gives its points as copies
        std::vector<std::pair<double, Key>> crossings;
        const Vector3d& n = f->plane().normal();
        for (const auto& loop : loops)
            for (const Edge* e : loop) {
                const Point3d p = e->point(), q = e->endPoint();
                (p.z < h ? below : above).push_back(p);
                if ((p.z < h) == (q.z < h)) continue;
                if (p.x != q.x || p.y != q.y) return false;
                crossings.emplace_back(n.x * p.y - n.y * p.x, Key(p.x, p.y));
            }
        if (crossings.empty()) continue;
        if (crossings.size() % 2 != 0) return false;
        // Corners on either side close to each other in plan would put the crossing of the
        // library's triangles between them within its welding distance of a corner.
        for (const Point3d& u : below)
            for (const Point3d& w : above) {
                const double d = std::hypot(w.x - u.x, w.y - u.y);
                if (d == 0.0) continue;
                const double share = std::min(h - u.z, w.z - h) / std::fabs(w.z - u.z);
                if (d * share < kClear * kClear) return false;
            }
        std::sort(crossings.begin(), crossings.end());
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            if (crossings[k + 1].first - crossings[k].first < kClear) return false;
            if (!next.emplace(crossings[k].second, crossings[k + 1].second).second) return false;
        }
    }
    // The runs chained into loops; a corner on a straight run (faces the library may join), or
    // one near the diagonal of the box the section intersects with, is left to the section.
    const Vector3d up(0, 0, 1);
    const Vector3d u = up.perpVector(), v = up.cross(u).normal();
    const Point3d mid = Plane(Point3d(0, 0, h), up).project(interval().mid());
    const Vector3d diagonal = (u + v).normal();
    struct Loop {
        std::vector<Point3d> pts;
        double area = 0;
    };
    std::vector<Loop> loops;
    std::map<Key, bool> used;
    for (const auto& [start, to] : next) {
        if (used[start]) continue;
        Loop loop;
        for (Key at = start;;) {
            used[at] = true;
            loop.pts.emplace_back(at.first, at.second, h);
            const auto found = next.find(at);
            if (found == next.end()) return false;
            at = found->second;
            if (at == start) break;
            if (used[at]) return false;
        }
        const size_t m = loop.pts.size();
        if (m < 3) return false;
        for (size_t i = 0; i < m; ++i) {
            const Point3d &a = loop.pts[(i + m - 1) % m], &p = loop.pts[i], &c = loop.pts[(i + 1) % m];
            if (Line3d::fromPoints(a, c).dist(p) < kClear) return false;
            const Vector3d off = p - mid;
            if ((off - diagonal * off.dot(diagonal)).length() < kClear) return false;
            loop.area += a.x * p.y - p.x * a.y;
        }
        loops.push_back(std::move(loop));
    }
    // Each hole in the one outer loop that holds it; from the smallest corner, holes and faces
    // by their smallest corners, as the library's result is ordered.
    const auto inside = [](const std::vector<Point3d>& poly, const Point3d& p) {
        bool in = false;
        for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
            if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
                p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
                in = !in;
        return in;
    };
    for (Loop& l : loops)
        std::rotate(l.pts.begin(), std::min_element(l.pts.begin(), l.pts.end(), lexLess), l.pts.end());
    std::vector<size_t> outer;
    for (size_t i = 0; i < loops.size(); ++i)
        if (loops[i].area > 0) outer.push_back(i);
    std::sort(outer.begin(), outer.end(),
              [&](size_t a, size_t b) { return lexLess(loops[a].pts.front(), loops[b].pts.front()); });
    std::vector<std::vector<size_t>> holes(outer.size());
    for (size_t i = 0; i < loops.size(); ++i) {
        if (loops[i].area > 0) continue;
        int holder = -1;
        for (size_t k = 0; k < outer.size(); ++k) {
            if (!inside(loops[outer[k]].pts, loops[i].pts.front())) continue;
            if (holder >= 0) return false;
            holder = static_cast<int>(k);
        }
        if (holder < 0) return false;
        holes[static_cast<size_t>(holder)].push_back(i);
    }
    for (size_t k = 0; k < outer.size(); ++k) {
        std::sort(holes[k].begin(), holes[k].end(),
                  [&](size_t a, size_t b) { return lexLess(loops[a].pts.front(), loops[b].pts.front()); });
        std::vector<std::vector<Point3d>> face{std::move(loops[outer[k]].pts)};
        for (size_t i : holes[k]) face.push_back(std::move(loops[i].pts));
        caps.push_back(std::move(face));
    }
    return !caps.empty();
}

std::vector<Point3d> Body::slice(const Plane& plane) const {
    const double eps = gEpsAbs;
    std::vector<Point3d> pts;
    auto add = [&](const Point3d& p) {
        for (const Point3d& q : pts)
            if (q.isEqual(p, eps)) return;
        pts.push_back(p);
    };
    for (Face* f = faceList(); f; f = f->next()) {
        Edge* e0 = f->edgeLoop();
        if (!e0) continue;
        Edge* e = e0;
        do {
            if (!e->isBridge()) {
                Point3d a = e->point(), b = e->endPoint();
                double da = plane.dist(a), db = plane.dist(b);
                if (std::fabs(da) <= eps) add(a);
                else if (std::fabs(db) <= eps) add(b);
                else if ((da < 0) != (db < 0)) add(a + (b - a) * (da / (da - db)));
            }
            e = e->next();
        } while (e != e0);
    }
    return pts;
}

bool Body::planeIntersectsBody(const Plane& plane) const {
    const double eps = gEpsAbs;
    bool below = false, above = false;
    for (Vertex* v = vertexList(); v; v = v->next()) {
        double d = plane.dist(v->point());
        below |= d < -eps;
        above |= d > eps;
    }
    return below && above;
}

namespace {

// 0 apart, 1 the surfaces meet, 2 the surfaces apart and one body inside the other. Two
// convex bodies that are not apart answer 1 either way: the caller that tells touching from
// overlapping measures the common part, which is then cheap.
int contactOf(const Body& a, const Body& b) {
    const double eps = gEpsAbs;
    if (a.isNull() || b.isNull()) return 0;
    if (!a.interval().intersects(b.interval(), eps)) return 0;
    if (bool apart = false; isConvexShell(a, eps) && isConvexShell(b, eps) && convexShellsApart(a, b, eps, apart))
        return apart ? 0 : 1;
    TriMesh ma, mb;
    bodyToMesh(a, 0, ma);
    bodyToMesh(b, 0, mb);
    if (detail::surfacesIntersect(ma, mb)) return 1;
    if (Vertex* v = b.vertexList(); v && a.contains(v->point()) == kPointInside) return 2;
    if (Vertex* v = a.vertexList(); v && b.contains(v->point()) == kPointInside) return 2;
    return 0;
}

} // namespace

int Body::interfere(const Body& other) const {
    const int contact = contactOf(*this, other);
    if (contact != 1) return contact;
    // The surfaces meet: touching or overlapping by the common volume.
    const double eps = gEpsAbs;
    try {
        Body a(*this), b(other);
        Body r = a.boolOper(b, kBoolOperIntersect, true, nullptr, true);
        return std::fabs(r.volume()) > eps * eps * eps ? 2 : 1;
    } catch (...) {
        return 1;
    }
}

bool meets(const Body& a, const Body& b) { return contactOf(a, b) != 0; }

// ---------------------------------------------------------------- hull, lumps

namespace {

// The faces of a hull body built again in an order of its geometry alone: the
// vertices ranked by lexLess, every loop from its smallest vertex (keeping its
// turn), the faces by their loops' rank sequences (so by their smallest vertex
// first), the vertex list in the order the faces first use them (as any body
// rebuilt from these faces has it). The plane goes through the smallest vertex with
// the fan normal about it, so it does not depend on which triangles the face was
// merged from (and is exact for axis-aligned faces).
void buildInGeometricOrder(const Body& hull, Body& out) {
    std::vector<Point3d> pts;
    std::vector<IndexedFace> faces;
    bodyToIndexed(hull, pts, faces);
    putInGeometricOrder(pts, faces);
    for (IndexedFace& f : faces) {
        const std::vector<int>& outer = f.loops[0];
        const Point3d& o = pts[static_cast<size_t>(outer[0])];
        Vector3d n;
        for (size_t k = 1; k + 1 < outer.size(); ++k)
            n += (pts[static_cast<size_t>(outer[k])] - o).cross(pts[static_cast<size_t>(outer[k + 1])] - o);
        f.plane = Plane(o, n);
    }
    BodyBuilder::build(out, pts, std::move(faces), false, gEpsAbs);
}

} // namespace

Body Body::convexHull(const Point3d* points, int n) {
    Body r;
    if (!points || n < 4) return r;
    // Sorted, the points within eps of each other keep the same representative
    // whatever order they come in.
    std::vector<Point3d> given(points, points + n);
    std::sort(given.begin(), given.end(), lexLess);
    PointIndex idx(gEpsAbs);
    for (const Point3d& p : given) idx.add(p);
    TriMesh m;
    if (!detail::convexHullMesh(idx.points(), m)) return r;
    std::vector<Plane> planes;
    std::vector<FaceAttrs> attrs(m.tris.size());
    for (size_t i = 0; i < m.tris.size(); ++i) {
        const auto& t = m.tris[i];
        planes.push_back(
            Plane(m.points[t[0]], (m.points[t[1]] - m.points[t[0]]).cross(m.points[t[2]] - m.points[t[0]])));
        m.src[i] = static_cast<int>(i);
    }
    Body merged;
    meshToBody(m, planes, attrs, merged, gEpsAbs);
    if (!merged.isNull()) buildInGeometricOrder(merged, r);
    // The hull's own triangles, each its own face, cannot cross. Faces merged from several
    // nearly coplanar triangles are triangulated anew for a boolean, and that triangulation,
    // not the hull's, is what a boolean hands on: it is checked once here, against the
    // triangles near it, so that the booleans need not check it again each time.
    if (r.isNull()) return r;
    if (r.faceCount() == static_cast<int>(m.tris.size())) {
        r.mFreeOfSelfIntersections = true;
    } else {
        TriMesh asTriangles;
        bodyToMesh(r, 0, asTriangles);
        std::vector<int> perFace(static_cast<size_t>(r.faceCount()), 0), merged;
        for (int f : asTriangles.src) ++perFace[static_cast<size_t>(f)];
        for (size_t t = 0; t < asTriangles.src.size(); ++t)
            if (perFace[static_cast<size_t>(asTriangles.src[t])] > 1) merged.push_back(static_cast<int>(t));
        r.mFreeOfSelfIntersections = detail::freeOfSelfIntersections(asTriangles, merged);
    }
    return r;
}

Body Body::convexHull() const {
    std::vector<Point3d> pts;
    for (Vertex* v = vertexList(); v; v = v->next()) pts.push_back(v->point());
    return convexHull(pts.data(), static_cast<int>(pts.size()));
}

std::vector<Body*> Body::decomposeIntoLumps() const {
    std::vector<Body*> lumps;
    int nf = faceCount();
    if (nf == 0) return lumps;
    UnionFind uf(static_cast<size_t>(nf));
    std::vector<const Face*> faces;
    for (Face* f = faceList(); f; f = f->next()) faces.push_back(f);
    for (const Face* f : faces) {
        Edge* e0 = f->edgeLoop();
        if (!e0) continue;
        Edge* e = e0;
        do {
            if (e->partner() && e->partner()->face())
                uf.unite(BodyBuilder::index(f), BodyBuilder::index(e->partner()->face()));
            e = e->next();
        } while (e != e0);
    }
    std::vector<int> rootOrder;
    for (int i = 0; i < nf; ++i) {
        int r = uf.find(i);
        if (std::find(rootOrder.begin(), rootOrder.end(), r) == rootOrder.end()) rootOrder.push_back(r);
    }
    for (int r : rootOrder) {
        std::vector<char> mask(static_cast<size_t>(nf), 0);
        for (int i = 0; i < nf; ++i) mask[i] = uf.find(i) == r;
        std::vector<Point3d> pts;
        std::vector<IndexedFace> fs;
        bodyToIndexed(*this, pts, fs, &mask);
        Body* b = new Body();
        BodyBuilder::build(*b, pts, std::move(fs), false, gEpsAbs);
        lumps.push_back(b);
    }
    return lumps;
}

} // namespace Volumod
