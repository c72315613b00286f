#pragma once
/// \file The planar segment graph of the 2D contour engine and its face tracing
/// (internal to the module). The graph is a singly linked list of nodes behind a head
/// node without segment; the list owns every node and every node's segment.
#include <functional>
#include <vector>

#include "kvge/KvGePoint2d.h"
#include "kvge/KvGeTol.h"
#include "kvge/KvGeVector2d.h"

class QelGeProfile;
class QelGeRing;
class QelGeSegment2d;
class ZevaGeSegment2d;

namespace qz2d {

struct sTree {
    KvGePoint2d ptS, ptE;
    KvGeVector2d dirE, dirS;   ///< directions in which the segment leaves its end / start
    KvGeVector2d dir2E, dir2S; ///< the same, for an arc turned towards its centre
    sTree* next = nullptr;
    std::vector<sTree*> nbS, nbE; ///< nodes meeting the start / the end
    sTree* firstS = nullptr;
    sTree* firstE = nullptr;
    sTree* lastS = nullptr;
    sTree* lastE = nullptr;
    ZevaGeSegment2d* seg = nullptr;
    double box[4] = {0, 0, 0, 0}; ///< min x, min y, max x, max y
    int kind = -1;                ///< 0 straight, 1 arc, -1 removed
    int markS = -1, markE = -1;   ///< visits leaving through the start / the end
    double angle = 0, angle2 = 0;

    sTree() = default;
    sTree(const sTree&) = delete;
    sTree& operator=(const sTree&) = delete;
    ~sTree();
    void setBox();
    bool removed() const { return kind < 0; }
};

/// A node list with its head node, freed with every node and segment on every path.
struct TreeList {
    sTree* root = nullptr;
    sTree* last = nullptr;
    TreeList();
    ~TreeList();
    TreeList(const TreeList&) = delete;
    TreeList& operator=(const TreeList&) = delete;
};

/// Creates a node after `last` (a head node without segment when `last` is null) and
/// moves `last` to it; the node takes the segment over.
sTree* appendTreeNode(sTree*& last, ZevaGeSegment2d* segment);
/// Trims overlaps and splits crossings of the loose segments behind `root`, then adds
/// one chain per ring of `profile` (may be null) and splits the chains at their crossings.
void buildSegmentTree(const QelGeProfile* profile, sTree* root, sTree*& last);
void connectTreeNodes(sTree* root);
[[nodiscard]] bool removeOpenTreeNodes(sTree* root);
void deleteTreeNodes(sTree*& root, sTree*& last);
void chooseTreeNeighbours(sTree* root);

/// Walks the faces of the graph; every polygon ring found goes to `accept`, which takes
/// it over (keeps or deletes it). `repeatGuard` stops a start node chosen endlessly.
void traceFaces(sTree* root, bool repeatGuard, const std::function<void(QelGeRing*)>& accept);

// Segment operations shared with the engine.
bool isCurvedSegment(const QelGeSegment2d& seg);
KvGePoint2d segmentMidPoint(const QelGeSegment2d& seg);
bool isOnSegment(const QelGeSegment2d& seg, const KvGePoint2d& p, const KvGeTol& tol);
bool isOverlapping(const QelGeSegment2d& a, const QelGeSegment2d& b, const KvGeTol& tol, bool straightOnly);

/// Whether the points are the same by the host's current tolerance.
inline bool samePoint(const KvGePoint2d& a, const KvGePoint2d& b) { return a.isEqualTo(b, KvGeContext::gTol); }

} // namespace qz2d
