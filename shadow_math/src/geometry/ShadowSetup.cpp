// Set-up and tear-down of a computation, the intake of polygons and the plane functions.
#include "ShadowPlaneIndex.h"
#include "ShadowState.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace zeva_shadow {

State g;

PointNode* newNode(const point3d& p) { return new PointNode{nullptr, new point3d(p)}; }

void freeList(PointNode* list) {
    while (list) {
        PointNode* next = list->next;
        delete list->point;
        delete list;
        list = next;
    }
}

int listLength(const PointNode* list) {
    int n = 0;
    for (; list; list = list->next) ++n;
    return n;
}

point3d average(const PointNode* list) {
    point3d sum{0.0, 0.0, 0.0};
    int n = 0;
    for (; list; list = list->next, ++n) {
        sum.x += list->point->x;
        sum.y += list->point->y;
        sum.z += list->point->z;
    }
    if (n > 0) sum = {sum.x / n, sum.y / n, sum.z / n};
    return sum;
}

static PointNode* linkNodes(std::vector<PointNode*>& nodes) {
    for (size_t i = 0; i + 1 < nodes.size(); ++i) nodes[i]->next = nodes[i + 1];
    if (nodes.empty()) return nullptr;
    nodes.back()->next = nullptr;
    return nodes.front();
}

static void freeNode(PointNode* node) {
    delete node->point;
    delete node;
}

PointNode* dropRepeatedPoints(std::vector<PointNode*>& nodes) {
    std::vector<PointNode*> kept;
    kept.reserve(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        // The last point is followed by the first one kept (the earlier of a pair goes, so every
        // other follower is still there).
        const PointNode* following = i + 1 < nodes.size() ? nodes[i + 1] : (kept.empty() ? nullptr : kept.front());
        if (following && samePoint(*nodes[i]->point, *following->point, 1e-6)) freeNode(nodes[i]);
        else kept.push_back(nodes[i]);
    }
    nodes.swap(kept);
    if (nodes.size() < 3) {
        for (PointNode* n : nodes) freeNode(n);
        nodes.clear();
        return nullptr;
    }
    return linkNodes(nodes);
}

static bool finitePoint(const point3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

static bool collinear(const point3d& a, const point3d& b, const point3d& c) {
    const double xy = a.x * (b.y - c.y) - c.x * (b.y - a.y) + b.x * (c.y - a.y);
    const double xz = a.x * (b.z - c.z) - c.x * (b.z - a.z) + b.x * (c.z - a.z);
    const double yz = a.y * (b.z - c.z) - c.y * (b.z - a.z) + b.y * (c.z - a.z);
    return std::fabs(xy) < 1e-6 && std::fabs(xz) < 1e-6 && std::fabs(yz) < 1e-6;
}

static double largestComponent(const point3d& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

static Plane planeOfEdges(const point3d& e1, const point3d& e2, const point3d& on) {
    point3d n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
    const double m = largestComponent(e1) * largestComponent(e2);
    // A degenerate edge pair gives a zero normal rather than a division by zero.
    if (m > 0.0) n = {n.x / m, n.y / m, n.z / m};
    return Plane{n.x, n.y, n.z, -(n.x * on.x + n.y * on.y + n.z * on.z)};
}

static Plane* planeFromEdges(const point3d& e1, const point3d& e2, const point3d& on) {
    return new Plane(planeOfEdges(e1, e2, on));
}

Plane sidePlane(const point3d& p1, const point3d& p2) {
    const double k = g.pointLight;
    return planeOfEdges({p2.x - p1.x, p2.y - p1.y, p2.z - p1.z},
                        {k * p2.x - g.light.x, k * p2.y - g.light.y, k * p2.z - g.light.z}, p2);
}

void* NodeBlocks::take(size_t bytes) {
    bytes = (bytes + kLine - 1) / kLine * kLine;
    if (chunks.empty() || used + bytes > chunkBytes) {
        const size_t size = std::max(kChunk, bytes);
        chunks.emplace_back(static_cast<std::byte*>(::operator new(size, std::align_val_t(kLine))));
        chunkBytes = size;
        used = 0;
    }
    void* at = chunks.back().get() + used;
    used += bytes;
    return at;
}

void NodeBlocks::clear() {
    chunks.clear();
    used = chunkBytes = 0;
}

} // namespace zeva_shadow

using namespace zeva_shadow;

extern "C" {

void initVals(int lightKind, double scale, int groundFlag, double groundElevation, const double* light,
              double lightPlaneD, const double* target) {
    // A computation left open is closed first, so nothing of it leaks into this one.
    delVals();
    g.lightKind = (lightKind == 1 || lightKind == 2) ? lightKind : 0;
    g.pointLight = g.lightKind != 0 ? 1 : 0;
    g.scale = (std::isfinite(scale) && scale > 0.0) ? scale : 1.0;
    g.groundFlag = groundFlag;
    g.pi = 4.0 * std::atan(1.0);
    g.mergeTolerance = 1e-4 * g.scale;
    const point3d given = light ? point3d{light[0], light[1], light[2]} : point3d{0.0, 0.0, 0.0};
    if (g.lightKind == 0) {
        g.light = given;
        g.lightD = lightPlaneD;
        g.lightNormalLength = std::sqrt(given.x * given.x + given.y * given.y + given.z * given.z);
        g.lightPoint = {0.0, 0.0, 0.0};
    } else {
        g.light = {given.x / g.scale, given.y / g.scale, given.z / g.scale};
        g.lightD = 0.0;
        g.lightNormalLength = 0.0;
        g.lightPoint = g.light;
    }
    g.target = (g.lightKind == 2 && target) ? point3d{target[0] / g.scale, target[1] / g.scale, target[2] / g.scale}
                                            : point3d{0.0, 0.0, 0.0};
    g.currentRef = new point3d{0.0, 0.0, 0.0};
    g.currentPlane = nullptr;
    g.groundGroup =
        new Polygon{nullptr, new Plane{0.0, 0.0, -1.0, groundElevation / g.scale}, 0, 0.0, nullptr, nullptr};
    g.groups = g.groundGroup;
    g.polygons = new Polygon{nullptr, nullptr, 0, 0.0, nullptr, nullptr};
    g.tail = g.polygons;
    g.cursor = nullptr;
    g.filtered = false;
    g.tree = nullptr;
    g.chainsKept = true;
    g.walk = {};
    g.borrowPlanes = 0;
    g.containerCount = 0;
}

void delVals() {
    delete g.currentRef;
    g.currentRef = nullptr;
    for (Polygon* p = g.polygons; p;) {
        Polygon* next = p->next;
        freeList(p->first);
        delete p->plane;
        delete p;
        p = next;
    }
    g.polygons = g.tail = g.cursor = nullptr;
    for (Polygon* f = g.groups; f;) {
        Polygon* next = f->next;
        freeList(f->first);
        if (f->number == 0) delete f->plane;
        delete f;
        f = next;
    }
    g.groups = g.groundGroup = nullptr;
    g.groupPlanes.clear();
    g.filedGroups.clear();
    if (g.tree) {
        freeTree(g.tree);
        g.tree = nullptr;
    }
    g.nodes.clear();
    freeChains();
    g.currentPlane = nullptr;
    g.nodeRef = nullptr;
    g.containerCount = 0;
}

PointNode* createPoints() { return new PointNode{nullptr, new point3d{0.0, 0.0, 0.0}}; }

void addPointsToTree(PointNode* list) {
    if (!g.polygons || g.filtered) {
        freeList(list);
        return;
    }
    std::vector<PointNode*> nodes;
    bool finite = true;
    for (PointNode* n = list; n; n = n->next) {
        nodes.push_back(n);
        finite = finite && n->point && finitePoint(*n->point);
    }
    if (!finite) {
        for (PointNode* n : nodes) {
            delete n->point;
            delete n;
        }
        return;
    }
    // A repeated point goes first, so its copy is not taken for a collinear neighbour; then each
    // point is tested against the neighbours it has now, which keeps the corner a repeat stands on.
    list = dropRepeatedPoints(nodes);
    for (size_t i = 0; list && i < nodes.size() && nodes.size() >= 3;) {
        const size_t n = nodes.size();
        if (collinear(*nodes[(i + n - 1) % n]->point, *nodes[(i + 1) % n]->point, *nodes[i]->point)) {
            freeNode(nodes[i]);
            nodes.erase(nodes.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    if (nodes.size() < 3) {
        for (PointNode* n : nodes) freeNode(n);
        return;
    }
    list = linkNodes(nodes);
    if (g.groundFlag && std::fabs(nodes[0]->point->z) < 1e-6 && std::fabs(nodes[1]->point->z) < 1e-6 &&
        std::fabs(nodes[2]->point->z) < 1e-6) {
        freeList(list);
        return;
    }
    Polygon* p = new Polygon{nullptr, nullptr, 0, 0.0, list, nullptr};
    g.tail->next = p;
    g.tail = p;
}

void scaleAndCalcAngles() {
    if (!g.polygons || g.filtered) return;
    int groups = 0;
    // Each polygon takes the group of the first earlier one in its plane (under a distant light
    // also facing the same way or the opposite one); the planes filed so far are searched by
    // their hash, which finds the same first one as a walk from the start of the list.
    // Under a distant light the planes are filed by their angle as well: polygons of one plane
    // made from different corners differ in the last bits of their angle, and only those of
    // the same angle or the opposite one can match.
    std::vector<Polygon*> earlier;
    std::map<double, PlaneIndex> planes;
    for (Polygon* p = g.polygons->next; p; p = p->next) {
        for (PointNode* n = p->first; n; n = n->next)
            *n->point = {n->point->x / g.scale, n->point->y / g.scale, n->point->z / g.scale};
        delete p->plane;
        p->plane = makePlane(p->first->point, p->first->next->point, p->first->next->next->point);
        p->angle = g.lightKind == 0 ? planAngleD(p->plane) : planAnglePS(p->plane);
        const auto match = [&](int id) {
            const Polygon* q = earlier[static_cast<size_t>(id)];
            return coplanar(p->plane, q->plane, 1e-6) == -1 &&
                   (g.lightKind != 0 || p->angle == q->angle || std::fabs(p->angle + q->angle - 3.1415926536) < 1e-8);
        };
        // A NaN angle matches none (and is matched by none) under a distant light.
        const bool byAngle = g.lightKind == 0;
        const double key = byAngle ? p->angle : 0.0;
        int first = -1;
        if (!std::isnan(key)) {
            const auto consider = [&](const PlaneIndex& index) {
                const int id = index.least(*p->plane, match);
                if (id >= 0 && (first < 0 || id < first)) first = id;
            };
            const auto same = planes.find(key);
            if (same != planes.end()) consider(same->second);
            if (byAngle) {
                const double opposite = 3.1415926536 - key;
                for (auto it = planes.lower_bound(opposite - 2e-8); it != planes.end() && it->first <= opposite + 2e-8;
                     ++it)
                    if (it != same) consider(it->second);
            }
        }
        p->number = first >= 0 ? earlier[static_cast<size_t>(first)]->number : ++groups;
        if (!std::isnan(key))
            planes.emplace(key, PlaneIndex(1e-6)).first->second.add(static_cast<int>(earlier.size()), *p->plane);
        earlier.push_back(p);
    }
}

Plane* makePlane(point3d* p1, point3d* p2, point3d* p3) {
    return planeFromEdges({p2->x - p1->x, p2->y - p1->y, p2->z - p1->z}, {p2->x - p3->x, p2->y - p3->y, p2->z - p3->z},
                          *p2);
}

Plane* makePlaneMy(point3d* p1, point3d* p2) { return new Plane(sidePlane(*p1, *p2)); }

int coplanar(Plane* a, Plane* b, double t) { return coplanarPlanes(a, b, t); }

int posSegPlane(point3d* p1, point3d* p2, Plane* plane) { return segmentCrossesPlane(p1, p2, plane); }

int posSegPlaneTol(point3d* p1, point3d* p2, Plane* plane, point3d* out, double t) {
    return segmentCrossesPlaneTol(p1, p2, plane, out, t);
}

int posSegPlaneResD(point3d* p, Plane* plane, point3d* out) {
    const point3d& d = g.light;
    const double v = planeValue(*plane, *p);
    const double w = v - planeValue(*plane, {p->x + d.x, p->y + d.y, p->z + d.z});
    if (std::fabs(w) < 1e-10) return 0;
    const double s = v / w;
    *out = {p->x + s * d.x, p->y + s * d.y, p->z + s * d.z};
    return 1;
}

int posSegPlaneResPS(point3d* p, Plane* plane, point3d* out) {
    const point3d& l = g.light;
    const double v = planeValue(*plane, *p);
    const double w = v - planeValue(*plane, l);
    if (std::fabs(w) < 1e-10) return 0;
    const double s = v / w;
    *out = {p->x + s * (l.x - p->x), p->y + s * (l.y - p->y), p->z + s * (l.z - p->z)};
    return 1;
}

double planAngleD(Plane* plane) {
    const point3d& d = g.light;
    const double c0 = plane->a * d.x + plane->b * d.y + plane->c * d.z;
    const double lengths = std::sqrt(plane->a * plane->a + plane->b * plane->b + plane->c * plane->c) *
                           std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Without a direction nothing faces the light; rounding must not push acos past 1 (a NaN angle
    // would pass neither the facing nor the turned-away test).
    if (!(lengths > 0.0)) return g.pi;
    const double angle = std::acos(std::min(1.0, std::fabs(c0) / lengths));
    return c0 >= 0.0 ? angle : g.pi - angle;
}

double planAnglePS(Plane* plane) {
    const double v = planeValue(*plane, g.light);
    const double w = v - (plane->a * plane->a + plane->b * plane->b + plane->c * plane->c);
    if (std::fabs(w) < 1e-10) return g.pi;
    const double s = v / w;
    return s * (s - 1.0) <= -1e-10 ? 0.0 : g.pi;
}

void orthoProjectionCen() {
    if (!g.currentRef) return;
    const point3d& r = *g.currentRef;
    const double n2 = g.lightNormalLength * g.lightNormalLength;
    if (!(n2 > 0.0)) {
        g.lightPoint = r;
        return;
    }
    const double k = -(g.light.x * r.x + g.light.y * r.y + g.light.z * r.z + g.lightD) / n2;
    g.lightPoint = {r.x + k * g.light.x, r.y + k * g.light.y, r.z + k * g.light.z};
}

} // extern "C"
