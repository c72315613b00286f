#pragma once
#include <atomic>
#include <cstddef>
// The solid modeler's boundary representation: a body of planar faces, each with
// one cyclic edge loop. Holes are joined to the outer boundary by bridge edges:
// the loop starts at vertex A of the outer boundary, runs once round it back to
// A, and then, for every hole in turn, takes a bridge A -> H, runs round the hole
// back to H and takes the bridge H -> A (register: "bridge layout").
//
// Entities belong to their body; the pointers handed out stay valid until the
// body changes (an operation that rebuilds it, init, assignment, destruction).
#include <functional>
#include <memory>
#include <vector>

#include <kvbase/export.h>
#include <volumod/Epsilon.h>
#include <volumod/Geometry.h>

struct resbuf;

namespace Volumod {

class Body;
class Face;
class BoundaryIndex;
class Edge;
class Vertex;
class OutputTriangleCallback;
class OutputPolylineCallback;

// Thrown (by value) when an operation fails.
enum ErrorCode {
    eOk = 0,
    eInvalidInput = 1,  // empty, open or otherwise invalid operand
    eBooleanFailed = 2, // the boolean library refused every attempt
    eSectionFailed = 3,
    eNotImplemented = 4,
    eInjectedFailure = 5, // the test hook asked for this failure
};

// The modeler's text for an error code (an English sentence; "unknown error" for others).
KV_EXPORT const wchar_t* errorCodeText(ErrorCode code);
// The same in German when `german` ("unbekannter Fehler" for others), for a line of German text;
// the caller decides the language (the modeler knows none).
KV_EXPORT const wchar_t* errorCodeText(ErrorCode code, bool german);

enum BoolOperType { kBoolOperUnite = 0, kBoolOperSubtract = 1, kBoolOperIntersect = 2 };

// What a boolean may do beyond its kind; the defaults are the plain boolean.
struct BoolOptions {
    // A tool face lying on a face of the body within the tolerance but not exactly (a cutter
    // flush with the body's side, off only by the rounding of a turn) is put on the body's
    // plane before the boolean, else the two faces cross at a sliver (register: "nearly
    // coincident faces").
    bool snapNearlyCoincidentFaces = false;
};

// Where a point lies relative to a body (register: "point location").
enum PointInBodyLocation {
    kPointOutside = 0,
    kPointAtVertex = 1, // reported with an edge that starts at that vertex
    kPointOnEdge = 2,   // reported with the edge
    kPointOnFace = 3,   // reported with the face
    kPointInside = 4,
};

// What a ray meets first (register: "ray results"). 1-3: the ray enters the
// body there; 4-6: it leaves the body there (it started inside or on it).
enum RayBodyIntersection {
    kRayMisses = 0,
    kRayEntersAtVertex = 1,
    kRayEntersThroughEdge = 2,
    kRayEntersThroughFace = 3,
    kRayLeavesAtVertex = 4,
    kRayLeavesThroughEdge = 5,
    kRayLeavesThroughFace = 6,
};

using Color = int; // -1: not shown
constexpr Color kNoColor = 0;

class KV_EXPORT Entity {
public:
    virtual ~Entity() = default;
    // Entities come from pools of fixed-size blocks (bodies hold tens of thousands).
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
    unsigned flags() const { return mFlags; }
    void setFlags(unsigned f) { mFlags = f; }
    bool isFlagSet(unsigned f) const { return (mFlags & f) != 0; }

protected:
    unsigned mFlags = 0;
};

// Entity flag bits the modeler interprets.
constexpr unsigned kEdgeFlagBridge = 2; // an edge of a point-buffer face that is a bridge
constexpr unsigned kEdgeFlagApprox = 4; // the edge approximates a curved surface
// The entity classes are final: a body frees its blocks without a call through each vtable.
class KV_EXPORT Vertex final : public Entity {
public:
    const Point3d& point() const { return mPoint; }
    Vertex* next() const { return mNext; }

private:
    friend class Body;
    friend class Face;
    friend struct BodyBuilder;
    Point3d mPoint;
    Vertex* mNext = nullptr;
    int mIndex = 0;
};

class KV_EXPORT Edge final : public Entity {
public:
    Edge* next() const { return mNext; }
    Edge* prev() const { return mPrev; }
    // The edge of the neighbouring face that runs the other way (for a bridge:
    // the bridge back). Null on an open boundary.
    Edge* partner() const { return mPartner; }
    Face* face() const { return mFace; }
    // Start vertex.
    Vertex* vertex() const { return mVertex; }
    Point3d point() const {
        return mVertex ? mVertex->point() : Point3d();
    } // inline: the loops of booleans call it per edge
    Point3d endPoint() const;
    Line3d line() const;
    double length() const { return point().dist(endPoint()); }
    bool isBridge() const { return mBridge; }
    // Bridges are the only topological (Euler) edges of this modeler.
    bool isEulerEdge() const { return mBridge; }
    bool isApprox() const { return (mFlags & kEdgeFlagApprox) != 0; }
    Color color() const { return mColor; }
    void setColor(Color c, bool alsoPartner = false);

private:
    friend class Body;
    friend class Face;
    friend struct BodyBuilder;
    Edge* mNext = nullptr;
    Edge* mPrev = nullptr;
    Edge* mPartner = nullptr;
    Face* mFace = nullptr;
    Vertex* mVertex = nullptr;
    bool mBridge = false;
    Color mColor = kNoColor;
    int mIndex = 0;
};

class KV_EXPORT Face final : public Entity {
public:
    // A face from a point buffer, added to `owner` (which owns it from then on).
    // flag 1 reverses the vertex order, the loop still starting at the first
    // point (register); `checkPlanarity` drops
    // consecutive duplicate points. Where the buffer runs out along an edge and
    // straight back (p -> q -> p) the two edges become bridges. `edgesOut`, when
    // given, receives the n edges (n = number of points after clean-up).
    Face(const Point3d* points, int n, int flag, bool checkPlanarity, Body* owner, Edge** edgesOut = nullptr);
    // A face from a polygon whose edges may be arcs (a vertex record per point as for
    // extrusions, null for a straight edge; two points and one arc make a circular segment),
    // added to `owner`. An arc whose record has no bulge runs counter-clockwise about `normal`;
    // the loop runs counter-clockwise about `normal` too, reversed by flag 1 as for point
    // buffers (register "arc faces").
    Face(const Point3d* points, PolygonVertexData** vertexData, int n, const Vector3d& normal, int flag,
         bool checkPlanarity, Body* owner);

    Face* next() const { return mNext; }
    Body* body() const { return mBody; }
    // Outward plane of the face.
    const Plane& plane() const { return mPlane; }
    Edge* edgeLoop() const { return mLoop; }
    int edgeCount() const { return mEdgeCount; }
    double area() const;
    Interval3d interval(double tol = 0.0) const;
    // Area and area centroid of the face.
    void massProperties(double& area, Point3d& centroid) const;
    // The face's loops without bridges: the outer boundary first, then the holes.
    int extractAllLoops(std::vector<std::vector<Edge*>>& loops) const;
    // Whether p (on the face's plane within gEpsAbs) lies in the face; the
    // boundary counts as inside when `boundaryCounts`.
    bool isPointInside(const Point3d& p, bool boundaryCounts = true) const;
    Color color() const { return mColor; }
    void setColor(Color c) { mColor = c; }
    // Opaque attribute, not owned: copies and split faces share the pointer.
    resbuf* attribute() const { return mAttribute; }
    void setAttribute(resbuf* rb) { mAttribute = rb; }
    // Reverses the face's loop and plane (the body is no longer closed unless all
    // faces are negated).
    void negate();
    // The polygons of this face (see OutputTriangleCallback).
    void triangulate(OutputTriangleCallback* cb) const;
    // Triangles only, one callback per triangle, for triangulation types 0 and 1 alike (a
    // convex face of three or four edges gives one or two triangles); other types give nothing.
    void triangulate(OutputTriangleCallback* cb, int type) const;

private:
    friend class Body;
    friend struct BodyBuilder;
    Face() = default;
    void build(std::vector<Point3d> pts, int flag, bool checkPlanarity, Body* owner, Edge** edgesOut);
    Face* mNext = nullptr;
    Body* mBody = nullptr;
    Edge* mLoop = nullptr;
    int mEdgeCount = 0;
    Plane mPlane;
    Color mColor = kNoColor;
    resbuf* mAttribute = nullptr;
    int mIndex = 0;
};

class TopologyChangeCallback;

// Receives the polygons of a triangulation: faces of three or four edges as they
// are, other faces as triangles. Point i of a polygon is the start point of
// edges[i]; edges[i] is a real edge of the face (not a diagonal of the
// triangulation) when edges[i]->next()->vertex() == edges[(i + 1) % n]->vertex().
class KV_EXPORT OutputTriangleCallback {
public:
    virtual ~OutputTriangleCallback() = default;
    virtual void outputTriangle(Edge* edges[], int numEdges) = 0;
    // Strips are never produced by this modeler.
    virtual void outputTriStrip(Vertex* vertices[], int numVertices) {}
};

// Receives the visible pieces of the edges of a hidden-line output. A piece is
// a polyline of `count` points in the body's coordinates; edges[i] is the
// source edge of the segment from point i (the same edge for all segments of a
// piece); `reserved` is null; `draw` is true for visible pieces (only these are
// handed out).
class KV_EXPORT OutputPolylineCallback {
public:
    virtual ~OutputPolylineCallback() = default;
    virtual void outputPolyline(Edge* edges[], const Point3d* points, const void* reserved, int count, bool closed,
                                bool draw) = 0;
    // Arcs are never produced by this modeler.
    virtual void outputArc(const Point3d& centre, double radius, double startAngle, double endAngle, bool draw) {}
};

// Placeholder of the morphing between start and end profile of a sweep; only
// the null map is supported.
class KV_EXPORT MorphingMap {
public:
    static const MorphingMap kNull;
    bool isNull() const { return true; }
};

class KV_EXPORT Body {
public:
    Body();
    Body(const Body& other);
    Body(Body&& other) noexcept;
    // Assignment replaces the geometry; the target keeps its own `next` link.
    Body& operator=(const Body& other);
    Body& operator=(Body&& other) noexcept;
    virtual ~Body();

    // A deep copy (without the chain link).
    Body copy() const { return Body(*this); }
    // Empties the body and drops its chain link.
    void init(bool deleteAll = true);
    bool isNull() const { return mFaces.empty(); }
    // Closed, every edge paired with a partner that pairs back, faces with at
    // least three edges and a positive area. `level` is accepted for every value.
    // A body found valid remembers it (for the tolerance of the test) until it changes.
    bool isValid(int level = -1) const;

    Body* next() const { return mNextBody; }
    void setNext(Body* b) { mNextBody = b; }

    Face* faceList() const { return mFaces.empty() ? nullptr : mFaces.front(); }
    Vertex* vertexList() const { return mVertices.empty() ? nullptr : mVertices.front(); }
    int faceCount() const { return static_cast<int>(mFaces.size()); }
    int edgeCount() const { return static_cast<int>(mEdges.size()); }
    int vertexCount() const { return static_cast<int>(mVertices.size()); }
    // Faces are planar: surface and curve counts equal face and edge counts.
    int surfaceCount() const { return faceCount(); }
    int curveCount() const { return edgeCount(); }
    int triangleCount() const;

    // Pairs the edges of the faces added so far: vertices closer than gEpsAbs are
    // merged and every edge gets the edge running the other way as partner. The
    // flags are accepted; stitching is the same for every value.
    void stitchFaces(bool mergeCoplanar = false, bool checkValidity = false, bool keepEdgeFlags = false);

    // Primitives.
    static Body box(const Point3d& corner, const Vector3d& size);
    // A prism of n planar sides round `axis` (base at axis.point(), top at
    // axis.point() + axis.direction()).
    static Body cylinder(const Line3d& axis, double radius, int n);
    // Extrudes the polygon (n vertices, arcs per vertex record; null for straight
    // edges) along dir. Works for either winding.
    static Body extrusion(const Point3d* points, PolygonVertexData** vertexData, int n, const Vector3d& dir);
    // The same with the polygon's plane given by its normal (either winding, the normal may
    // point against it): throws eInvalidInput for a zero normal or a point farther than
    // gEpsAbs from the plane through the first point.
    static Body extrusion(const Point3d* points, PolygonVertexData** vertexData, int n, const Vector3d& planeNormal,
                          const Vector3d& dir);
    // Sweeps the single face of `startProfile` along the path (mitred joints).
    static Body extrusionAlongPath(const Body& startProfile, const Body& endProfile, const Point3d* path,
                                   PolygonVertexData** pathData, int n, bool closed, bool checkValidity,
                                   const Point3d& scaleBase, double scale, double twist, const MorphingMap& morph,
                                   bool banking, std::vector<int>& startIndices, std::vector<int>& endIndices);
    // Revolves the open profile (n points in a plane with the axis; the first and
    // the last point lie on the axis) about the axis through them by `angle`
    // (2 pi: full turn) in `steps` pieces.
    static Body endpointRevolution(const Point3d* points, int n, double angle, int steps = 20);
    // The same with arcs on the profile's edges (vertex records as for extrusion, type 0 from a
    // Circle3d; null for straight edges), the profile's plane given by its normal: throws
    // eInvalidInput for a zero normal. The arcs are approximated before the revolution, so
    // only the first and the last point lie on the axis.
    static Body endpointRevolution(const Point3d* points, PolygonVertexData** vertexData, int n, const Vector3d& normal,
                                   double angle, int steps = 20);
    static Body convexHull(const Point3d* points, int n);
    Body convexHull() const;
    // Connected parts as new heap bodies owned by the caller, in face order.
    std::vector<Body*> decomposeIntoLumps() const;

    // Booleans. The result is a new body; both operands stay as they are on
    // success. On failure the operation throws ErrorCode; with keepInputs the
    // operands are unchanged, without it they are left empty.
    Body boolOper(Body& other, BoolOperType type, bool checkResult = true, TopologyChangeCallback* callback = nullptr,
                  bool keepInputs = keepInputBodiesWhenBooleanOperationsFail());
    // The kind as a number: 0 unite, 1 subtract, 2 intersect (others throw eInvalidInput).
    Body boolOper(Body& other, int type, bool checkResult = true, TopologyChangeCallback* callback = nullptr,
                  bool keepInputs = keepInputBodiesWhenBooleanOperationsFail()) {
        return boolOper(other, static_cast<BoolOperType>(type), checkResult, callback, keepInputs);
    }
    // The boolean with options; failures as above.
    Body boolOper(Body& other, BoolOperType type, const BoolOptions& options,
                  bool keepInputs = keepInputBodiesWhenBooleanOperationsFail());
    Body operator+(const Body& other) const;
    Body operator-(const Body& other) const;
    Body operator*(const Body& other) const;
    Body& operator+=(const Body& other);
    Body& operator-=(const Body& other);
    Body& operator*=(const Body& other);
    Body operator-() const;

    // Cuts the body by the plane and keeps the part OPPOSITE the plane's normal;
    // the cap lies in the plane and has the plane's normal. A plane that misses
    // or grazes the body is no failure: the body stays whole when it lies on the
    // kept side and becomes empty when it lies on the other.
    Body& section(const Plane& plane, bool keepInputs = keepInputBodiesWhenBooleanOperationsFail());
    // The cap `section` makes on the part below the level plane z = h, worked out without a
    // boolean where the body stands upright on more than two levels (a wall with openings): every
    // vertex clear of the plane, every edge that crosses it plumb, no corners that nearly meet.
    // Its faces in the section's order, each its outer loop first and then its holes, each loop
    // from its smallest corner (x, then y) in the turn the cap gives it. False where the body is
    // no such body, or where the section takes another path: `section` then gives the cap.
    bool levelSectionCap(double h, std::vector<std::vector<std::vector<Point3d>>>& caps) const;
    // The points where the body's edges cross or touch the plane, in edge order,
    // each once.
    std::vector<Point3d> slice(const Plane& plane) const;
    // True when the plane has vertices of the body strictly on both sides.
    bool planeIntersectsBody(const Plane& plane) const;
    // 0 apart, 1 touching, 2 overlapping.
    int interfere(const Body& other) const;
    PointInBodyLocation contains(const Point3d& p) const;
    PointInBodyLocation contains(const Point3d& p, Entity*& entity) const;
    // First thing the ray (from ray.point() along ray.direction()) meets beyond
    // `tol`; hit receives the point.
    RayBodyIntersection rayIntersection(const Line3d& ray, double tol, Entity*& entity, Point3d* hit = nullptr) const;
    Point3d closestPointOnBody(const Point3d& p) const;

    double volume() const;
    // Surface area and the centroid of the enclosed volume.
    void massProperties(double& surfaceArea, Point3d& centroid, double* volume = nullptr) const;
    Interval3d interval(double tol = 0.0) const;
    // The move by whole units that brings `corner` beside the origin (within 512 units in each
    // axis; finite coordinates only): booleans and sections far from the origin are made after
    // it, where the modeler's tolerances hold, and the result moved back.
    static Vector3d homeShift(const Point3d& corner);
    // homeShift of the lowest corner of the box; nothing for an empty body.
    Vector3d homeShift() const;

    Body& transform(const Transf3d& t);
    Body& translate(const Vector3d& v);
    Body& rotate(const Line3d& axis, double angle);
    Body& mirror(const Plane& plane);
    // Reverses every face: the body turns inside out (volume changes sign).
    Body& negate();
    bool isNegated() const { return volume() < 0.0; }

    // The polygons of all faces, one callback per polygon.
    void triangulate(OutputTriangleCallback* cb, int type = 0, bool perFace = false) const;
    // The visible pieces of the edges for a viewer who looks along -Z of the view
    // coordinates (`view` maps the body's coordinates into them); points are
    // handed out in the body's coordinates. `improvement` and `intTransform` are
    // accepted and not used.
    void hideDisplay(const Transf3d& view, OutputPolylineCallback* cb, bool visibleOnly = true, int improvement = 0,
                     const void* intTransform = nullptr) const;

    // Internal: used by the modeler's own construction code.
    Face* newFaceShell();
    Edge* newEdge();
    Vertex* newVertex(const Point3d& p);
    void adoptFace(Face* f);
    // True only where the body's construction rules self-intersections out (a box; a hull,
    // whose merged faces' triangulation was checked when it was built) and nothing changed it
    // since: booleans need not guard such operands.
    bool knownFreeOfSelfIntersections() const { return mFreeOfSelfIntersections; }
    // The index by which points are located on the boundary; null for the first question after
    // a change, which the walk over the faces answers.
    std::shared_ptr<const BoundaryIndex> boundaryIndex() const;

private:
    friend struct BodyBuilder;
    friend class Face;
    void clear();
    void cloneFrom(const Body& other);
    // An entity this body owns goes: a pool block is freed, one cut from the body's block only
    // ends (the block goes whole with the body).
    template <class T>
    void release(T* entity) {
        if (inBlock(entity)) entity->~T();
        else delete entity;
    }
    bool inBlock(const void* p) const {
        const char* c = static_cast<const char*>(p);
        return c >= mBlock && c < mBlock + mBlockBytes;
    }
    // Every change of the faces, edges or points forgets that the body was found valid.
    void changed() {
        mValidAt.store(kUnknown, std::memory_order_relaxed);
        mFreeOfSelfIntersections = false;
        mLocated.store(0, std::memory_order_relaxed);
        if (std::atomic_load(&mBoundaryIndex))
            std::atomic_store(&mBoundaryIndex, std::shared_ptr<const BoundaryIndex>());
    }

    static constexpr double kUnknown = -1.0;
    // The tolerance at which the body was last found valid (kUnknown: not known
    // to be): booleans check both operands each time, and a shared operand may be
    // checked on several threads at once.
    mutable std::atomic<double> mValidAt{kUnknown};
    bool mFreeOfSelfIntersections = false;
    // The boundary's entities filed by their boxes, made when a second point is located on the
    // unchanged body (a single question is answered by the walk) and let go of by every change
    // (shared, so that a query on another thread keeps the one it took).
    mutable std::shared_ptr<const BoundaryIndex> mBoundaryIndex;
    mutable std::atomic<int> mLocated{0};
    std::vector<Face*> mFaces;
    std::vector<Edge*> mEdges;
    std::vector<Vertex*> mVertices;
    // One allocation for the entities the builder made (a boolean's result holds tens of
    // thousands, each a block of its own otherwise); null when every entity is a pool block.
    char* mBlock = nullptr;
    std::size_t mBlockBytes = 0;
    Body* mNextBody = nullptr;
};

// Finds the face of `body` whose plane equals `plane` and contains p (null when none).
KV_EXPORT Face* findFace(const Body& body, const Plane& plane, const Point3d& p);

namespace testing {
// The next n booleans (boolOper and its operators) throw eInjectedFailure.
KV_EXPORT void failNextBooleans(int n);
// The next n sections throw eInjectedFailure.
KV_EXPORT void failNextSections(int n);
// The next n extrusions of outlines that hold an arc throw eInjectedFailure (as the modeler
// refuses some arcs); outlines of straight edges are not counted.
KV_EXPORT void failNextArcExtrusions(int n);
// After `after` more queries (contains, rayIntersection, closestPointOnBody),
// the next n throw eInjectedFailure.
KV_EXPORT void failNextQueries(int n, int after = 0);
// After `after` more hidden-line drawings of bodies that are not empty, the next n throw
// eInjectedFailure before they hand out anything.
KV_EXPORT void failNextHiddenLineDrawings(int n, int after = 0);
KV_EXPORT int pendingBooleanFailures();
// The latch: while held, every boolean that starts waits (on any thread) until
// the latch is released; then they all go on. Holding twice is holding once.
KV_EXPORT void holdBooleans();
KV_EXPORT void releaseBooleans();
// How many booleans wait at the latch now.
KV_EXPORT int booleansWaitingAtLatch();
// Every boolean waits this long before it starts (0: no delay).
KV_EXPORT void delayBooleans(int milliseconds);
// The triangle mesh that a boolean hands to the library (for benchmarks).
KV_EXPORT void triangleMesh(const Body& b, std::vector<Point3d>& points, std::vector<int>& triangles);
} // namespace testing

} // namespace Volumod
