#pragma once
// Private helpers shared by the modeler's translation units.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <numeric>
#include <unordered_map>
#include <vector>

#include <volumod/Body.h>

namespace Volumod {

struct FaceAttrs {
    Color color = kNoColor;
    resbuf* attribute = nullptr;
    unsigned flags = 0;
};

// A face given by vertex indices: loops[0] is the outer boundary (counter-
// clockwise about the plane's normal), the others are holes (clockwise). A
// face of one triangle may give its corners in `tri` instead, with no loops:
// a boolean's result has thousands of them, and a loop vector each costs more
// than the rest of building the face.
struct IndexedFace {
    std::vector<std::vector<int>> loops;
    std::array<int, 3> tri{-1, -1, -1};
    Plane plane;
    bool hasPlane = false;
    FaceAttrs attrs;
    bool isTriangle() const { return loops.empty() && tri[0] >= 0; }
};

struct BodyBuilder {
    // Replaces the content of `body` by the faces. Consecutive duplicate indices
    // are dropped, loops of fewer than three vertices and faces without an outer
    // loop are skipped. With `removeCollinear`, a vertex shared by exactly two
    // faces and straight in both loops is removed. Partners are set.
    static void build(Body& body, const std::vector<Point3d>& points, std::vector<IndexedFace> faces,
                      bool removeCollinear, double eps);
    // Pairs every edge of the body with its partner (by start and end vertex).
    static void setPartners(Body& body);
    static void relinkFaces(Body& body);
    static void relinkVertices(Body& body);
    static int index(const Vertex* v) { return v->mIndex; }
    static int index(const Face* f) { return f->mIndex; }
    // The body's entities in list order. Walking the arrays, the reads of
    // successive entities overlap; walking the lists, each waits for the last.
    static const std::vector<Face*>& faces(const Body& b) { return b.mFaces; }
    static const std::vector<Vertex*>& vertices(const Body& b) { return b.mVertices; }
};

// Merges points closer than eps into one index. Points sit in cells of a grid
// (an open-addressing table of cell keys to chains of point indices: no
// allocation per cell, one array probed in order).
class PointIndex {
public:
    explicit PointIndex(double eps);
    int add(const Point3d& p);        // index of p or of the point within eps
    int find(const Point3d& p) const; // -1 when none
    void reserve(size_t n);
    const std::vector<Point3d>& points() const { return mPoints; }
    // To take the points away once the look-ups are done (the cells are found through them).
    std::vector<Point3d>& points() { return mPoints; }

private:
    struct Key {
        int64_t x, y, z;
        bool operator==(const Key& o) const { return x == o.x && y == o.y && z == o.z; }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            uint64_t h = static_cast<uint64_t>(k.x) * 0x9E3779B97F4A7C15ULL;
            h ^= static_cast<uint64_t>(k.y) * 0xC2B2AE3D27D4EB4FULL + (h << 6) + (h >> 2);
            h ^= static_cast<uint64_t>(k.z) * 0x165667B19E3779F9ULL + (h << 6) + (h >> 2);
            return static_cast<size_t>(h ^ (h >> 29));
        }
    };
    // A slot holds no key: the cell's points give it again. Eight bytes a slot keep
    // the table of a boolean's points in the nearer caches (the look-ups are random).
    struct Slot {
        uint32_t tag; // high bits of the cell's hash, to pass over most other cells unread
        int head;     // the last point added to the cell, -1: a free slot
    };
    Key key(const Point3d& p) const;
    int headOf(const Key& k) const;                 // -1 when the cell is empty
    size_t slotOf(const Key& k, size_t hash) const; // the cell's slot, or the free slot where it goes
    void grow(size_t slots);
    double mEps, mCell;
    std::vector<Point3d> mPoints;
    std::vector<int> mNextInCell; // the next point of the same cell, -1 at the end
    std::vector<Slot> mSlots;     // a power of two, at most half full
    size_t mCells = 0;
};

// Loops of a face without bridges, outer boundary first.
std::vector<std::vector<Edge*>> faceLoops(const Face* f);
// Newell normal (not normalised; its length is twice the enclosed area).
Vector3d newellNormal(const std::vector<Point3d>& pts);
// Triangulates a face given by loops of points (outer first) in the plane with
// normal n. Triangles index the concatenation of the loops and turn about n.
void triangulatePolygon(const std::vector<std::vector<Point3d>>& loops, const Vector3d& n,
                        std::vector<std::array<int, 3>>& tris);

// A triangle mesh handed to and received from the boolean library.
struct TriMesh {
    std::vector<Point3d> points;
    std::vector<std::array<int, 3>> tris;
    std::vector<int> src; // source face id per triangle
    // Per triangle the triangle across each edge t[k] -> t[k + 1] (-1: none), where
    // the library's result gives it; empty otherwise.
    std::vector<std::array<int, 3>> across;
};

// Triangle mesh of a body; src = index of the face in the body's face order + offset.
// `planes` and `attrs`, when given, receive each face's plane and appearance in
// the same pass (appended, in face order).
void bodyToMesh(const Body& b, int srcOffset, TriMesh& m, std::vector<Plane>* planes = nullptr,
                std::vector<FaceAttrs>* attrs = nullptr);
// Rebuilds a body from a mesh whose triangles carry source ids. `planes` and
// `attrs` are indexed by source id. Coplanar neighbouring triangles with equal
// appearance become one face.
void meshToBody(const TriMesh& m, const std::vector<Plane>& planes, const std::vector<FaceAttrs>& attrs, Body& out,
                double eps);

// Sets of 0 .. n - 1 joined pairwise; each set's root is its smallest member.
struct UnionFind {
    std::vector<int> p;
    explicit UnionFind(size_t n) : p(n) { std::iota(p.begin(), p.end(), 0); }
    int find(int x) {
        while (p[x] != x) x = p[x] = p[p[x]];
        return x;
    }
    void unite(int a, int b) {
        a = find(a);
        b = find(b);
        if (a != b) p[std::max(a, b)] = std::min(a, b);
    }
};

// Points by x, then y, then z: an order that depends on the coordinates alone.
inline bool lexLess(const Point3d& a, const Point3d& b) {
    return a.x != b.x ? a.x < b.x : (a.y != b.y ? a.y < b.y : a.z < b.z);
}

// The distance of p from the segment a–b.
inline double distanceToSegment(const Point3d& p, const Point3d& a, const Point3d& b) {
    Vector3d d = b - a;
    double l2 = d.lengthSqrd();
    double t = l2 > 0 ? std::clamp((p - a).dot(d) / l2, 0.0, 1.0) : 0.0;
    return p.dist(a + d * t);
}

// Takes one off a test hook's pending count; false when none was left.
inline bool consumeOne(std::atomic<int>& counter) {
    int n = counter.load();
    while (n > 0)
        if (counter.compare_exchange_weak(n, n - 1)) return true;
    return false;
}

double polygonSignedArea(const std::vector<Point3d>& pts, const Vector3d& n);

// Convex bodies are cut by clipping at planes instead of through the library: one closed
// shell of genus 0 (not chained), single-loop faces on distinct planes, every vertex within
// eps behind every face's plane. Unless `anySize`, also small enough for the operations whose
// own cost grows with faces × vertices (the common part, the separating directions).
bool isConvexShell(const Body& b, double eps, bool anySize = false);
// The section of a convex shell (part opposite the normal kept; the cap last, in the plane,
// colour 0, no attribute); empty when nothing is left. False when a degenerate cut is left to
// the library (`out` then means nothing).
bool sectionConvex(const Body& b, const Plane& plane, double eps, Body& out);
// The common part of two convex shells: `a` clipped at each face plane of `b` in turn, each
// cap taking that face's plane and appearance; empty when nothing is left. False as above.
bool intersectConvex(const Body& a, const Body& b, double eps, Body& out);
// Whether two convex shells lie more than eps apart along some direction (the face normals
// of both and the cross products of their edge directions). False when the pairs of edge
// directions are too many to test cheaply (`apart` then means nothing).
bool convexShellsApart(const Body& a, const Body& b, double eps, bool& apart);

namespace detail {
enum class BoolOp { Union = 0, Difference = 1, Intersection = 2 };
// The library's corefinement. False when the library refuses (result not
// manifold, self-intersections, invalid input).
// `guard` false only for operands known to be free of self-intersections.
bool corefineInexact(const TriMesh& a, const TriMesh& b, BoolOp op, TriMesh& out, bool guard = true);
bool corefineExact(const TriMesh& a, const TriMesh& b, BoolOp op, TriMesh& out, bool guard = true);
// The boolean with exact constructions on Nef polyhedra, for results the
// corefinement refuses: one mesh per shell (shells share no points), every
// triangle's source -1. False when the operands cannot be read or the library fails.
bool booleanNef(const TriMesh& a, const TriMesh& b, BoolOp op, std::vector<TriMesh>& shells);
// Whether the surfaces of the two closed meshes meet.
bool surfacesIntersect(const TriMesh& a, const TriMesh& b);
// Whether no triangle of `suspects` crosses another triangle of the closed manifold mesh
// (exact predicates); the caller knows that the others cross none among themselves. False
// when the mesh is not closed or not manifold.
bool freeOfSelfIntersections(const TriMesh& m, const std::vector<int>& suspects);
// Whether all the points lie in one plane, decided exactly (no rounding): false for fewer than
// three points or when they all lie on one line.
bool coplanarExactly(const std::vector<Point3d>& pts);
// The hull of the points in an order of the geometry alone (the library's own order
// follows its allocations): points by lexLess, each triangle from its smallest
// index, triangles in lexicographic order of their indices. False when the
// points span no volume.
bool convexHullMesh(const std::vector<Point3d>& pts, TriMesh& out);
// Constrained triangulation of a planar region bounded by loops of indices into
// pts (outer boundary and holes, either winding). Triangles index pts. False
// when the loops cross (a new point would be needed) or nothing is inside.
bool triangulateConstrained(const std::vector<std::array<double, 2>>& pts, const std::vector<std::vector<int>>& loops,
                            std::vector<std::array<int, 3>>& tris);
} // namespace detail

} // namespace Volumod
