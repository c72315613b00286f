// The one computation's process-wide state and the small helpers the library's steps share.
#pragma once

#include "ShadowPlaneIndex.h"
#include "ZevaShadowDbMath/ZevaShadowDbMath.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace zeva_shadow {

struct VolumeChain;

//! The memory the tree's nodes of one computation are made in: each shadow volume (its side
//! planes' nodes in the order a walk meets them, its polygon node and reference point) in one
//! run of cache lines, all given back at once when the computation ends. A walk down a deep tree
//! so reads one volume from consecutive lines instead of from a separate allocation per node.
class NodeBlocks {
public:
    static constexpr size_t kLine = 64;
    void* take(size_t bytes);
    void clear();

private:
    static constexpr size_t kChunk = size_t(1) << 20;
    struct Free {
        void operator()(std::byte* p) const { ::operator delete(p, std::align_val_t(kLine)); }
    };
    std::vector<std::unique_ptr<std::byte, Free>> chunks;
    size_t used = 0, chunkBytes = 0;
};

struct State {
    int lightKind = 0;
    int pointLight = 0;
    double scale = 1.0;
    int groundFlag = 0;
    point3d light{}; // point and spot light: position in library units; parallel: the light plane's normal
    double lightD = 0.0;
    double lightNormalLength = 0.0;
    point3d target{}; // spot light, library units; cone planes point at it as their ref
    double mergeTolerance = 1e-4;
    double pi = 0.0;
    point3d lightPoint{};
    Plane* currentPlane = nullptr;
    point3d* currentRef = nullptr;
    point3d* nodeRef = nullptr;
    int nodeKind = 0;
    // Before filter: an empty sentinel record followed by the input polygons; afterwards the first
    // polygon kept. delVals frees the whole chain from here.
    Polygon* polygons = nullptr;
    Polygon* tail = nullptr;
    Polygon* cursor = nullptr;
    bool filtered = false;
    Polygon* groups = nullptr;
    Polygon* groundGroup = nullptr;
    // The face groups by their planes, oldest first; groups are only ever put in front of the
    // list, so those in front of the last one filed are the new ones.
    PlaneIndex groupPlanes{1e-6};
    std::vector<Polygon*> filedGroups;
    TreeNode* tree = nullptr;
    NodeBlocks nodes;
    // Numbers the fragments a tree walk hands on, so that what was found for one is not taken
    // for another made later at the same address.
    uint64_t fragments = 0;
    // The runs of shadow volumes that lie one behind the other through the same side
    // (VolumeChain), which a fragment may pass by their summaries; once delTree has cut the tree
    // the walk goes node by node for the rest of the computation.
    std::vector<VolumeChain*> chains;
    bool chainsKept = true;
    long long passedVolumes = 0;   // for the tests: volumes passed by the summaries
    long long passedFromFirst = 0; // of those, passed by a run's first j volumes at once
    // For the benchmarks: what the tree walk did since initVals (nodes come to, side planes
    // decided by the box or an earlier answer, fragments classified by their points, splits,
    // summary tests of runs of volumes).
    struct WalkCounts {
        long long nodes = 0, byBox = 0, byPoints = 0, splits = 0, summaries = 0;
    } walk;
    int borrowPlanes = 0;
    point3d* container[4] = {nullptr, nullptr, nullptr, nullptr};
    int containerCount = 0;
    // For the tests: computeFaces compares every pair of edges, as it was first written, instead
    // of the pairs whose boxes come near each other.
    bool walkAllEdgePairs = false;
    // For the tests: at a side plane every fragment is classified point by point, as first
    // written, also where its box lies clearly on one side, where it met the plane before, or
    // where a run of volumes could be passed by its summaries.
    bool classifyEveryPoint = false;
};

extern State g;

inline double planeValue(const Plane& p, const point3d& q) { return p.a * q.x + p.b * q.y + p.c * q.z + p.d; }

// The plane tests the tree walk asks at every node, inline here (the library's exported
// functions of the same names call them), so that the walk makes no call through the library's
// table of exported symbols per node.
inline int coplanarPlanes(const Plane* a, const Plane* b, double t) {
    if (std::fabs(a->a * b->b - b->a * a->b) >= t || std::fabs(a->a * b->c - b->a * a->c) >= t ||
        std::fabs(a->b * b->c - b->b * a->c) >= t)
        return 1;
    if (std::fabs(a->a * b->d - b->a * a->d) < t && std::fabs(a->b * b->d - b->b * a->d) < t &&
        std::fabs(a->c * b->d - b->c * a->d) < t)
        return -1;
    return 0;
}

inline int segmentCrossesPlane(const point3d* p1, const point3d* p2, const Plane* plane) {
    const double h1 = planeValue(*plane, *p1), h2 = planeValue(*plane, *p2);
    if (std::fabs(h1 - h2) < 1e-10) return 0;
    const double s = h1 / (h1 - h2);
    return s * (s - 1.0) <= 0.0 ? 1 : 0;
}

inline int segmentCrossesPlaneTol(const point3d* p1, const point3d* p2, const Plane* plane, point3d* out, double t) {
    const double h1 = planeValue(*plane, *p1), h2 = planeValue(*plane, *p2);
    if (h1 == h2 || (std::fabs(h1) < t && std::fabs(h2) < t)) return std::fabs(h1) < t ? -1 : 0;
    const double s = h1 / (h1 - h2);
    if (s * (s - 1.0) > 1e-12) return 0;
    *out = {p1->x + s * (p2->x - p1->x), p1->y + s * (p2->y - p1->y), p1->z + s * (p2->z - p1->z)};
    return 1;
}

inline bool samePoint(const point3d& a, const point3d& b, double tolerance) {
    return (a.x - b.x <= tolerance && b.x - a.x <= tolerance) && (a.y - b.y <= tolerance && b.y - a.y <= tolerance) &&
           (a.z - b.z <= tolerance && b.z - a.z <= tolerance);
}

//! The face group whose plane is coplanar with `plane` that comes first in the list of groups
//! (the one made last); null for none.
Polygon* groupOf(const Plane* plane);

//! Frees the runs of volumes of the computation (State::chains).
void freeChains();

//! The side plane through the edge p1 → p2 and the light (makePlaneMy's plane, by value).
Plane sidePlane(const point3d& p1, const point3d& p2);

//! A side plane's node of the tree (its left, right and reference as given) with its plane in
//! one block, so that the walk down the tree finds the plane where it finds the node.
TreeNode* newSideNode(TreeNode* right, Plane* plane, point3d* ref);
//! Unlinks the whole tree below node and what node owns (delTree); the nodes' memory goes
//! back with the computation's (NodeBlocks).
void freeTree(TreeNode* node);

PointNode* newNode(const point3d& p);
void freeList(PointNode* list);
int listLength(const PointNode* list);
point3d average(const PointNode* list);
//! Drops the earlier of two consecutive points equal within 1e-6 (the last followed by the first);
//! returns the rebuilt list, or null (everything freed) when fewer than three points remain.
PointNode* dropRepeatedPoints(std::vector<PointNode*>& nodes);

} // namespace zeva_shadow
