// The shadow tree: spot-light cone, ground rectangle, shadow volumes, the filtering of a polygon
// down the tree and its classification against one tree plane. Tree walks keep their own stack,
// so a deep tree (long chains of side planes) cannot overflow the call stack.
#include "ShadowState.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

using namespace zeva_shadow;

namespace {

struct Crossing {
    point3d* point;
    int edge;
};

// Splits the n points of nodes at two crossings (k0 < k1) into halves A and B; the points are
// reused, the crossing points go to B and their copies to A. Either half may come back empty.
void splitAt(std::vector<PointNode*>& nodes, Crossing c0, Crossing c1, PointNode*& halfA, PointNode*& halfB) {
    const int n = static_cast<int>(nodes.size());
    std::vector<PointNode*> a, b;
    b.push_back(new PointNode{nullptr, c0.point});
    for (int i = c0.edge; i < c1.edge; ++i) b.push_back(new PointNode{nullptr, nodes[i]->point});
    b.push_back(new PointNode{nullptr, c1.point});
    for (int i = 0; i < c0.edge; ++i) a.push_back(new PointNode{nullptr, nodes[i]->point});
    a.push_back(newNode(*c0.point));
    a.push_back(newNode(*c1.point));
    for (int i = c1.edge; i < n; ++i) a.push_back(new PointNode{nullptr, nodes[i]->point});
    for (PointNode* node : nodes) delete node;
    nodes.clear();
    halfA = dropRepeatedPoints(a);
    halfB = dropRepeatedPoints(b);
}

// Looks for the crossings of the polygon's edges with plane, the closing edge first. Returns the
// number of distinct crossings (at most 3, the third only counted); inPlane tells that the search
// stopped at an edge lying in the plane.
int findCrossings(const std::vector<PointNode*>& nodes, Plane* plane, double equal, Crossing found[2],
                  bool& inPlane) {
    const int n = static_cast<int>(nodes.size());
    int count = 0;
    inPlane = false;
    for (int k = 0; k < n && count < 3; ++k) {
        point3d* start = nodes[k == 0 ? n - 1 : k - 1]->point;
        point3d* end = nodes[k]->point;
        point3d out{};
        const int r = segmentCrossesPlaneTol(start, end, plane, &out, 1e-8);
        if (r == -1) {
            inPlane = true;
            break;
        }
        if (r != 1) continue;
        bool known = false;
        for (int i = 0; i < count && i < 2; ++i) {
            const point3d& f = *found[i].point;
            known = known || (std::fabs(out.x - f.x) < equal && std::fabs(out.y - f.y) < equal &&
                              std::fabs(out.z - f.z) < equal);
        }
        if (known) continue;
        if (count < 2) found[count] = {new point3d(out), k};
        ++count;
    }
    return count;
}

void freeCrossings(Crossing found[2], int count) {
    for (int i = 0; i < count && i < 2; ++i) delete found[i].point;
}

enum class Step { filterDown, addFace };

// The box of a fragment's points, made when a side plane first asks for it and handed on with
// the fragment while it goes down whole.
struct FragmentBox {
    bool known = false;
    int points = 0;
    double lo[3] = {0.0, 0.0, 0.0}, hi[3] = {0.0, 0.0, 0.0};
    void of(const PointNode* list) {
        known = true;
        points = 0;
        for (; list; list = list->next, ++points) {
            const double v[3] = {list->point->x, list->point->y, list->point->z};
            for (int k = 0; k < 3; ++k) {
                if (points == 0 || v[k] < lo[k]) lo[k] = v[k];
                if (points == 0 || v[k] > hi[k]) hi[k] = v[k];
            }
        }
    }
};

// Whether every point in the box lies so clearly on one side of the plane that no edge between
// two of them meets it as findCrossings asks (posSegPlaneTol with 1e-8): every computed value h
// is at least 1e-8 from zero with one sign, and h1·h2 / (h1 − h2)², the s·(s − 1) that test
// compares with 1e-12, stays above 1e-10. A value over the box lies between those of the
// corners its coefficients pick; `slack` covers the rounding of both evaluations.
bool clearOfPlane(const Plane& p, const FragmentBox& b) {
    const double c[3] = {p.a, p.b, p.c};
    double low = p.d, high = p.d, size = std::fabs(p.d);
    for (int k = 0; k < 3; ++k) {
        low += c[k] * (c[k] >= 0.0 ? b.lo[k] : b.hi[k]);
        high += c[k] * (c[k] >= 0.0 ? b.hi[k] : b.lo[k]);
        size += std::fabs(c[k]) * std::max(std::fabs(b.lo[k]), std::fabs(b.hi[k]));
    }
    const double slack = 1e-14 * size;
    double nearest = 0.0, farthest = 0.0;
    if (low - slack > 1e-8) {
        nearest = low - slack;
        farthest = high + slack;
    } else if (high + slack < -1e-8) {
        nearest = -(high + slack);
        farthest = -(low - slack);
    } else {
        return false;
    }
    const double spread = farthest - nearest;
    return std::isfinite(spread) && nearest * nearest > 1e-10 * spread * spread;
}

// A side plane's node and its plane: the node first, so that a pointer to it is one to the block.
struct SideNode {
    TreeNode node;
    Plane plane;
};

struct Work {
    Step step;
    TreeNode** slot;
    PointNode* list;
    Plane* receiver;
    point3d ref;
    FragmentBox box;
    uint64_t fragment; // the fragment's number (g.fragments); a split's halves get new ones
};

// What classifyPolygon found for a fragment at a side plane where it went whole: in the plane
// (inside), or to the side of its reference point. The side planes of a row of equal polygons
// are often the same plane to the bit (a column of facade panels shares its vertical edges'
// planes), and a fragment walking down such a row meets them again and again; the same points
// against the same plane find the same crossings, so the answer is looked up instead.
struct Classified {
    uint64_t fragment = 0;
    uint64_t bits[4] = {0, 0, 0, 0};
    bool inPlane = false;
};
Classified classified[64];

void planeBits(const Plane& p, uint64_t bits[4]) {
    std::memcpy(&bits[0], &p.a, 8);
    std::memcpy(&bits[1], &p.b, 8);
    std::memcpy(&bits[2], &p.c, 8);
    std::memcpy(&bits[3], &p.d, 8);
}

Classified& classifiedSlot(const uint64_t bits[4]) {
    uint64_t h = bits[0] * 0x9E3779B97F4A7C15ull;
    h ^= bits[1] + 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= bits[2] + 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    h ^= bits[3] + 0x27D4EB2F165667C5ull + (h << 6) + (h >> 2);
    return classified[(h ^ (h >> 29)) & 63];
}

} // namespace

TreeNode* zeva_shadow::newSideNode(TreeNode* right, Plane* plane, point3d* ref) {
    auto* block = new (g.nodes.take(sizeof(SideNode))) SideNode{TreeNode{nullptr, right, nullptr, 0, ref}, *plane};
    delete plane;
    block->node.plane = &block->plane;
    return &block->node;
}

void zeva_shadow::freeTree(TreeNode* node) { delTree(node); }

extern "C" {

void createLightCone(const double* ring, int n) {
    if (!ring || n < 1 || !g.currentRef) return;
    TreeNode* chain = nullptr;
    for (int i = 1; i <= n; ++i) {
        point3d a{ring[3 * (i - 1)], ring[3 * (i - 1) + 1], ring[3 * (i - 1) + 2]};
        point3d b{ring[3 * i], ring[3 * i + 1], ring[3 * i + 2]};
        chain = newSideNode(chain, makePlaneMy(&a, &b), &g.target);
    }
    freeTree(g.tree);
    g.tree = chain;
}

void createXOYplane(double groundElevation, double halfSize) {
    if (g.lightKind == 2 || !g.groundFlag || !g.groundGroup) return;
    const double s = g.scale, h = halfSize, z = groundElevation / s;
    const point3d corners[4] = {
        {-s * h, s * h, z}, {s * h, s * h, z}, {s * h, -s * h, z}, {-s * h, -s * h, z}};
    PointNode* list = nullptr;
    for (int i = 3; i >= 0; --i) {
        PointNode* node = newNode(corners[i]);
        node->next = list;
        list = node;
    }
    g.currentPlane = g.groundGroup->plane;
    *g.currentRef = {0.0, 0.0, z};
    g.tree = addPolygonToTree(g.tree, &list, nullptr);
    freeList(list);
}

int createTree() {
    Polygon* p = g.cursor;
    if (!p || !g.filtered) return 0;
    g.currentPlane = p->plane;
    *g.currentRef = average(p->first);
    // The container of filter may stand on these points, which the insertion consumes.
    g.containerCount = 0;
    PointNode* list = p->first;
    p->first = nullptr;
    g.tree = addPolygonToTree(g.tree, &list, nullptr);
    freeList(list);
    g.cursor = p->next;
    return g.cursor ? 1 : 0;
}

TreeNode* addPolygonToTree(TreeNode* node, PointNode** list, Plane* receiver) {
    if (!list) return node;
    if (!g.currentRef) { // no computation open
        freeList(*list);
        *list = nullptr;
        return node;
    }
    TreeNode* root = node;
    std::vector<Work> stack;
    stack.push_back({Step::filterDown, &root, *list, receiver, *g.currentRef, FragmentBox(), ++g.fragments});
    *list = nullptr;
    // The work a step hands on, in the order it would be pushed; the last of it is done next
    // in place rather than pushed and popped at once (a fragment going down whole hands on one).
    Work next[2];
    int handed = 0;
    auto hand = [&](const Work& work) { next[handed++] = work; };
    Work w{};
    while (!stack.empty()) {
        w = stack.back();
        stack.pop_back();
        for (;;) {
            if (w.step == Step::addFace) {
                addFaceToTree(w.list, g.currentPlane);
                break;
            }
            *g.currentRef = w.ref;
            TreeNode* at = *w.slot;
            if (!at) {
                // A lit place: the fragment shades its receiver and adds its own shadow volume.
                if (w.receiver) castShadow(w.list, w.receiver);
                *w.slot = shadowTree(w.list);
                freeList(w.list);
                break;
            }
            // The walk down a deep tree waits mostly on memory: the blocks of the nodes the
            // fragment may go to next are asked for while this one is worked out.
            for (const TreeNode* child : {at->left, at->right})
                if (child) {
                    __builtin_prefetch(child);
                    __builtin_prefetch(reinterpret_cast<const char*>(child) + sizeof(TreeNode));
                }
            g.nodeRef = at->ref;
            g.nodeKind = at->isPolygon;
            PointNode* whole = w.list;
            PointNode* outside = nullptr;
            PointNode* inside = nullptr;
            // At a side plane a fragment whose box lies clearly on one side, or whose plane is
            // parallel to it, goes whole by the side of its reference point, as classifyPolygon
            // finds it without a crossing; the box saves walking its points at every plane it
            // passes.
            bool decided = false;
            if (!at->isPolygon && g.currentPlane && w.list && !g.classifyEveryPoint) {
                if (!w.box.known) w.box.of(w.list);
                const int c = w.box.points >= 3 ? coplanarPlanes(at->plane, g.currentPlane, 1e-6) : 1;
                if (w.box.points >= 3 && (c == 0 || (c == 1 && clearOfPlane(*at->plane, w.box)))) {
                    const bool in = segmentCrossesPlane(g.nodeRef, g.currentRef, at->plane) != 1;
                    (in ? inside : outside) = whole;
                    decided = true;
                }
            }
            // Met at a side plane before and gone whole there: the same answer without the points.
            const bool remember = !decided && !at->isPolygon && g.currentPlane && !g.classifyEveryPoint;
            uint64_t bits[4];
            Classified* slot = nullptr;
            if (remember) {
                planeBits(*at->plane, bits);
                slot = &classifiedSlot(bits);
                if (slot->fragment == w.fragment && slot->bits[0] == bits[0] && slot->bits[1] == bits[1] &&
                    slot->bits[2] == bits[2] && slot->bits[3] == bits[3]) {
                    const bool in = slot->inPlane || segmentCrossesPlane(g.nodeRef, g.currentRef, at->plane) != 1;
                    (in ? inside : outside) = whole;
                    decided = true;
                }
            }
            if (!decided) {
                classifyPolygon(at->plane, &whole, &outside, &inside);
                if (remember && whole && (whole == outside || whole == inside)) {
                    slot->fragment = w.fragment;
                    for (int k = 0; k < 4; ++k) slot->bits[k] = bits[k];
                    slot->inPlane = coplanarPlanes(at->plane, g.currentPlane, 1e-6) == -1;
                }
            }
            if (whole && whole != outside && whole != inside) {
                freeList(whole);
                break;
            }
            const bool cone = g.lightKind == 2 && at->ref == &g.target;
            if (whole) {
                // Gone whole to one side: it goes on in place with its box, reference and number,
                // to the place the split's halves below would go to on that side.
                if (whole == inside) {
                    if (at->isPolygon)
                        w.step = Step::addFace;
                    else
                        w.slot = &at->right;
                } else if (at->isPolygon) {
                    w.slot = &at->left;
                    w.receiver = at->plane;
                } else if (cone) {
                    w.step = Step::addFace;
                } else {
                    w.slot = &at->left;
                }
                continue;
            }
            // The halves of a split make their own boxes and get numbers of their own.
            const uint64_t outFragment = ++g.fragments;
            const uint64_t inFragment = ++g.fragments;
            const FragmentBox box;
            const point3d outRef = outside ? average(outside) : w.ref;
            const point3d inRef = inside ? average(inside) : w.ref;
            handed = 0;
            if (at->isPolygon) {
                // Behind the occluder: a shadow face of its own plane; in front: filtered on with the
                // occluder as receiver. Handed on in reverse, so the front part is finished first.
                if (inside) hand({Step::addFace, nullptr, inside, nullptr, inRef, box, inFragment});
                if (outside) hand({Step::filterDown, &at->left, outside, at->plane, outRef, box, outFragment});
            } else {
                if (inside) hand({Step::filterDown, &at->right, inside, w.receiver, inRef, box, inFragment});
                if (outside) {
                    if (cone) // outside the cone
                        hand({Step::addFace, nullptr, outside, nullptr, outRef, box, outFragment});
                    else
                        hand({Step::filterDown, &at->left, outside, w.receiver, outRef, box, outFragment});
                }
            }
            if (handed == 0) break;
            if (handed == 2) stack.push_back(next[0]);
            w = next[handed - 1];
        }
    }
    return root;
}

void classifyPolygon(Plane* plane, PointNode** list, PointNode** outside, PointNode** inside) {
    *outside = nullptr;
    *inside = nullptr;
    if (!list || !*list || listLength(*list) < 3 || !g.currentPlane) return;
    const bool polygonNode = g.nodeKind != 0;
    const int c = coplanarPlanes(plane, g.currentPlane, polygonNode ? 1e-5 : 1e-6);
    if (polygonNode && c != -1 && g.lightKind == 0) orthoProjectionCen();
    if (c == -1) {
        *inside = *list;
        return;
    }
    // The side of the whole list: at a side plane by the segment from the volume's reference
    // point, at a polygon node by the segment toward the light point.
    auto wholeSide = [&]() {
        const bool in = polygonNode ? segmentCrossesPlane(g.currentRef, &g.lightPoint, plane) == 1
                                    : segmentCrossesPlane(g.nodeRef, g.currentRef, plane) != 1;
        (in ? *inside : *outside) = *list;
    };
    if (c == 0) {
        wholeSide();
        return;
    }
    // One list of the points serves every classification (the tree asks for many), so that
    // each does not allocate its own.
    static std::vector<PointNode*> nodes;
    nodes.clear();
    for (PointNode* n = *list; n; n = n->next) nodes.push_back(n);
    Crossing found[2] = {{nullptr, 0}, {nullptr, 0}};
    bool inPlane = false;
    const int count = findCrossings(nodes, plane, polygonNode ? 1e-6 : 1e-5, found, inPlane);
    // A polygon that crosses more than twice (non-convex) is not split and goes whole by its
    // reference point, at a side plane as at a polygon node.
    const bool doSplit = count == 2 && (polygonNode || !inPlane);
    if (!doSplit) {
        freeCrossings(found, count);
        wholeSide();
        return;
    }
    PointNode* halfA = nullptr;
    PointNode* halfB = nullptr;
    splitAt(nodes, found[0], found[1], halfA, halfB);
    *list = nullptr;
    PointNode* decide = halfB ? halfB : halfA;
    PointNode* other = halfB ? halfA : nullptr;
    if (!decide) return;
    point3d mid = average(decide);
    bool decideInside =
        polygonNode ? segmentCrossesPlane(&mid, &g.lightPoint, plane) == 1
                    : segmentCrossesPlane(&mid, g.nodeRef, plane) != 1;
    *inside = decideInside ? decide : other;
    *outside = decideInside ? other : decide;
}

TreeNode* shadowTree(PointNode* list) {
    if (!g.currentRef) return nullptr;
    static std::vector<point3d*> p;
    p.clear();
    for (PointNode* n = list; n; n = n->next) p.push_back(n->point);
    const size_t n = p.size();
    const size_t sides = n >= 2 ? n : 0;
    // One block: the side planes' nodes in the order a walk meets them, edges p1 → pn, p2 → p1,
    // …, pn → pn−1 (the first is the volume's root), then the polygon node and its reference.
    auto* block = static_cast<std::byte*>(
        g.nodes.take(sides * sizeof(SideNode) + sizeof(TreeNode) + sizeof(point3d)));
    auto* side = reinterpret_cast<SideNode*>(block);
    auto* polygonNode = reinterpret_cast<TreeNode*>(block + sides * sizeof(SideNode));
    auto* ref = new (block + sides * sizeof(SideNode) + sizeof(TreeNode)) point3d(*g.currentRef);
    new (polygonNode) TreeNode{nullptr, nullptr, g.currentPlane, 1, ref};
    for (size_t j = 0; j < sides; ++j) {
        TreeNode* right = j + 1 < sides ? &side[j + 1].node : polygonNode;
        new (&side[j]) SideNode{TreeNode{nullptr, right, nullptr, 0, ref}, sidePlane(*p[j], *p[j == 0 ? n - 1 : j - 1])};
        side[j].node.plane = &side[j].plane;
    }
    return sides ? &side[0].node : polygonNode;
}

void delTree(TreeNode* node) {
    if (!node) return;
    // The nodes live in the computation's blocks (NodeBlocks), which delVals gives back.
    node->left = node->right = nullptr;
    node->ref = nullptr;
}

} // extern "C"
