// The plane groups, the filter of contained polygons and the face groups of the turned-away
// polygons, each against a plain walk over every polygon (every group) on a table of scenes:
// facade rows, box grids, stacked boxes, nested and nearly coplanar squares, planes a hair off
// the tolerance, far-off coordinates, slivers whose normal is too short to hash and many-sided
// polygons; and the outlines of the face groups against the walk over every pair of edges, on
// those scenes and on rings with edges a hair apart, overlapping and folded. The library's
// answers are to be the walk's to the last bit.
#include "ShadowState.h"
#include "ZevaShadowDbMath/ZevaShadowDbMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace zeva_shadow;

namespace {

using Face = std::vector<point3d>;

struct Scene {
    std::string name;
    int light; // 0 parallel, 1 point, 2 spot
    double scale;
    int keepTurnedAway;
    std::vector<Face> faces;
    point3d towards{0.3, 1.0, -1.0}; // the direction of a distant light
    int kept = -1;                   // polygons the filter keeps, counted by hand, where given
    bool nearestFirst = false;       // the polygons taken nearest the light first, as the engine does
};

// The same pseudo-random figures in every run.
struct Figures {
    uint64_t state;
    double next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    }
};

Face square(double x, double y, double z, double size) {
    return {{x, y, z}, {x + size, y, z}, {x + size, y + size, z}, {x, y + size, z}};
}

void addBox(std::vector<Face>& f, double x, double y, double z0, double z1, double w, double depth = 0.0) {
    const double l = depth > 0.0 ? depth : w;
    const point3d a{x, y, z0}, b{x + w, y, z0}, c{x + w, y + l, z0}, d{x, y + l, z0};
    const point3d e{x, y, z1}, g{x + w, y, z1}, h{x + w, y + l, z1}, k{x, y + l, z1};
    f.insert(f.end(), {{a, d, c, b}, {e, g, h, k}, {a, b, g, e}, {b, c, h, g}, {c, d, k, h}, {d, a, e, k}});
}

std::vector<Scene> scenes() {
    std::vector<Scene> all;
    {
        Scene s{"facade rows", 0, 1.0, 0, {}};
        for (int i = 0; i < 120; ++i) {
            const double x = 1.5 * (i % 12), y = 3.0 * (i / 12);
            s.faces.push_back({{x, y, 0}, {x + 1, y, 0}, {x + 1, y, 3}, {x, y, 3}});
        }
        all.push_back(s);
        s.name = "facade rows, point light";
        s.light = 1;
        all.push_back(s);
    }
    for (int keep : {0, 1}) {
        Scene s{keep ? "box grid, turned-away faces kept" : "box grid", 0, 1.0, keep, {}};
        for (int i = 0; i < 64; ++i) addBox(s.faces, 2.0 * (i % 8), 2.0 * (i / 8), 0.1, 2.0, 1.0);
        all.push_back(s);
    }
    {
        // Houses of four walls under a light along y: the walls' ends facing x are edge-on to it
        // and lie in the side planes of the vertical edges of the walls before them, and their
        // long sides facing x are parallel to such planes.
        Scene s{"houses, light along y", 0, 1.0, 1, {}};
        s.towards = {0.0, 1.0, -1.0};
        const double walls[4][4] = {{0, 0, 4, 0.25}, {0, 3.75, 4, 0.25}, {0, 0.25, 0.25, 3.5}, {3.75, 0.25, 0.25, 3.5}};
        for (int i = 0; i < 9; ++i)
            for (const auto& w : walls) {
                const double x = 6.0 * (i % 3) + w[0], y = 6.0 * (i / 3) + w[1];
                addBox(s.faces, x, y, 0.0, 2.5, w[2], w[3]);
            }
        all.push_back(s);
    }
    {
        // Strips 0.1 × 2 in the plane z = 1 with squares 0.01 wide just beyond their ends and
        // sides: a point ε beyond an end adds about 2·0.1·ε to the sum, so squares up to 5e-6
        // beyond it lie inside for the filter, outside the strip's box by more than the 1e-6 of
        // a corner; beside it one adds 2·2·ε, so only up to 2.5e-7. Kept in each plane: the 5
        // strips, at each end the squares 6e-6 and 2e-5 beyond and the squares 0.4e-6 and 2e-6
        // beside: 11, so 22 of 38.
        Scene s{"thin strips, squares beyond their ends", 0, 1.0, 0, {}};
        s.towards = {0.0, 0.0, -1.0};
        s.kept = 22;
        const double ends[5] = {1e-6, 3e-6, 4.5e-6, 6e-6, 2e-5}, sides[4] = {0.1e-6, 0.2e-6, 0.4e-6, 2e-6};
        for (double z : {1.0, 2.0}) // and again in z = 2, a second group
            for (int j = 0; j < 5; ++j) {
                const double x0 = 1.0 * j, y0 = 3.0 * j;
                s.faces.push_back({{x0, y0, z}, {x0 + 0.1, y0, z}, {x0 + 0.1, y0 + 2, z}, {x0, y0 + 2, z}});
                s.faces.push_back(square(x0 + 0.02, y0 + 2 + ends[j] - 0.01, z, 0.01));
                s.faces.push_back(square(x0 + 0.05, y0 - ends[4 - j], z, 0.01));
                if (j < 4) s.faces.push_back(square(x0 + 0.1 + sides[j] - 0.01, y0 + 1, z, 0.01));
            }
        all.push_back(s);
    }
    {
        // A box's top and the next one's bottom share a plane, facing opposite ways.
        Scene s{"stacked boxes", 0, 1.0, 1, {}};
        for (int i = 0; i < 12; ++i) addBox(s.faces, 1.5 * (i % 4), 0.0, 2.0 * (i / 4), 2.0 * (i / 4) + 2.0, 1.0);
        all.push_back(s);
    }
    {
        // Squares in squares: inside, on the edge, half out, a corner within 1e-6, and the same
        // squares in planes 0.5e-6, 1e-6 and 2e-6 off and tilted by 1e-8, 1e-6 and 1e-4.
        Scene s{"nested squares", 0, 1.0, 0, {}};
        for (int j = 0; j < 7; ++j) {
            const double off[7] = {0.0, 0.5e-6, 1e-6, 2e-6, 0.0, 0.0, 0.0};
            const double tilt[7] = {0.0, 0.0, 0.0, 0.0, 1e-8, 1e-6, 1e-4};
            const double z = 1.0 + off[j];
            const double x0 = 10.0 * j;
            const auto at = [&](double x, double y) { return point3d{x0 + x, y, z + tilt[j] * x}; };
            s.faces.push_back({at(0, 0), at(4, 0), at(4, 4), at(0, 4)});
            s.faces.push_back({at(1, 1), at(2, 1), at(2, 2), at(1, 2)});
            s.faces.push_back({at(0, 0), at(2, 0), at(2, 2), at(0, 2)});
            s.faces.push_back({at(3, 3), at(5, 3), at(5, 5), at(3, 5)});
            s.faces.push_back({at(4 + 0.5e-6, 1), at(4 + 0.5e-6, 2), at(3, 2)});
            s.faces.push_back({at(1, 1), at(2, 1), at(2, 2), at(1, 2)}); // the same again
        }
        all.push_back(s);
        s.name = "nested squares, point light";
        s.light = 1;
        all.push_back(s);
    }
    {
        // Squares a hair above or below their container's plane (within the tolerance, so in
        // its group), inside it and on its edges, beside tilted containers.
        Scene s{"squares a hair off the plane", 0, 1.0, 0, {}};
        const double offs[6] = {0.3e-6, -0.3e-6, 0.6e-6, 0.9e-6, -0.9e-6, 0.1e-6};
        for (int j = 0; j < 6; ++j) {
            const double x0 = 10.0 * j, dz = offs[j], tilt = j % 2 ? 1e-7 : 0.0;
            s.faces.push_back({{x0, 0, 1}, {x0 + 4, 0, 1 + 4 * tilt}, {x0 + 4, 4, 1 + 4 * tilt}, {x0, 4, 1}});
            s.faces.push_back(square(x0 + 1, 1, 1 + dz, 1));
            s.faces.push_back(square(x0 + 2.5, 2.5, 1 + dz, 1.5));
            s.faces.push_back(square(x0 + 1e-7, 1e-7, 1 + dz, 2));
            s.faces.push_back({{x0 + 0.5, 0.5, 1 - dz}, {x0 + 3.5, 0.5, 1 - dz}, {x0 + 2, 3.9999, 1 - dz}});
        }
        all.push_back(s);
    }
    {
        // Long strips with squares along them, out to their far end, and strips along y and
        // slanting ones, so that a square may lie far from the strip's corners.
        Scene s{"long strips", 0, 1.0, 0, {}};
        for (int i = 0; i < 8; ++i) {
            const double y = 2.0 * i, len = 4.0 + 3.0 * i;
            s.faces.push_back({{0, y, 1}, {len, y, 1}, {len, y + 1, 1}, {0, y + 1, 1}});
            for (double x = 0.0; x + 0.5 <= len; x += 1.7) s.faces.push_back(square(x, y + 0.25, 1, 0.5));
            s.faces.push_back(square(len - 0.5, y + 0.5, 1, 0.5));   // in the far corner
            s.faces.push_back(square(len - 0.25, y + 0.25, 1, 0.5)); // half beyond the end
            const double x0 = 40.0 + 2.0 * i;
            s.faces.push_back({{x0, 0, 2}, {x0 + 1, 0, 2}, {x0 + 1 + 0.2 * len, len, 2}, {x0 + 0.2 * len, len, 2}});
            for (double t = 0.0; t + 0.5 <= len; t += 1.3) s.faces.push_back(square(x0 + 0.2 * t + 0.2, t, 2, 0.5));
        }
        all.push_back(s);
    }
    {
        // Far from the origin, in drawing units of a thousandth.
        Scene s{"far off, scaled", 0, 1000.0, 1, {}};
        for (int i = 0; i < 27; ++i)
            addBox(s.faces, 4.5e6 + 2000.0 * (i % 9), 5.2e6 + 2000.0 * (i / 9), 0.0, 3000.0, 1500.0);
        for (int i = 0; i < 9; ++i) s.faces.push_back(square(4.5e6 + 2000.0 * i + 100, 5.2e6 + 100, 3000.0, 500.0));
        all.push_back(s);
    }
    {
        // Slivers (their first corner nearly straight, so a short normal) and 40-gons beside
        // squares in the same planes.
        Scene s{"slivers and many-sided", 0, 1.0, 1, {}};
        Figures r{7};
        for (int i = 0; i < 30; ++i) {
            const double z = 0.5 * (i % 5);
            const double x = 3.0 * (i / 5);
            s.faces.push_back({{x, 0, z}, {x + 1, 1e-3 * (1 + r.next()), z}, {x + 2, 0, z}, {x + 1, 1, z}});
            s.faces.push_back(square(x + 0.2, 0.1, z, 0.5));
            Face ring;
            for (int k = 0; k < 40; ++k) {
                const double a = 2 * M_PI * k / 40;
                ring.push_back({x + 1 + 0.8 * std::cos(a), 2 + 0.8 * std::sin(a), z});
            }
            s.faces.push_back(ring);
            s.faces.push_back(square(x + 0.8, 1.8, z, 0.3));
        }
        all.push_back(s);
    }
    {
        // Triangles at random positions, sizes and pitches, a few planes shared on purpose.
        Scene s{"random triangles", 0, 1.0, 1, {}};
        Figures r{42};
        for (int i = 0; i < 300; ++i) {
            const double cx = 20 * r.next(), cy = 20 * r.next(), cz = i % 3 == 0 ? 1.0 : 5 * r.next();
            const double pitch = i % 3 == 0 ? 0.0 : r.next() - 0.5;
            const double s1 = 0.2 + 2 * r.next(), s2 = 0.2 + 2 * r.next();
            s.faces.push_back({{cx, cy, cz}, {cx + s1, cy, cz + pitch * s1}, {cx + 0.3 * s1, cy + s2, cz}});
        }
        all.push_back(s);
    }
    return all;
}

// The scenes of the tree walk's comparisons: those above and larger ones in the engine's order,
// nearest the light first, where volumes lie one behind the other in long runs: facade rows of
// 30 × 30 panels, the same with every fifth panel moved along its row, made wider or lower or a
// hair off its row, and 36 houses of four walls under a light along y and a slanting one.
std::vector<Scene> treeScenes() {
    std::vector<Scene> all = scenes();
    {
        Scene s{"facade rows 30 x 30, nearest first", 0, 1.0, 0, {}};
        s.nearestFirst = true;
        s.towards = {0.0, 1.0, -1.0};
        for (int i = 0; i < 900; ++i) {
            const double x = 1.5 * (i % 30), y = 3.0 * (i / 30);
            s.faces.push_back({{x, y, 0}, {x + 1, y, 0}, {x + 1, y, 3}, {x, y, 3}});
        }
        all.push_back(s);
        Figures r{5};
        s.name = "facade rows 30 x 30 with odd panels, nearest first";
        for (size_t i = 0; i < s.faces.size(); ++i) {
            if (i % 5 != 3) continue;
            Face& f = s.faces[i];
            const double pick = r.next(), dx = 0.3 * r.next(), dy = (r.next() - 0.5) * 2e-7;
            for (point3d& q : f) {
                if (pick < 0.25) q.x += dx;                               // moved along its row
                else if (pick < 0.5 && q.x > f[0].x) q.x += 0.4;          // wider
                else if (pick < 0.75 && q.z > 0.0) q.z -= 1.0 + r.next(); // lower
                else if (pick >= 0.75) q.y += dy;                         // a hair off its row
            }
        }
        all.push_back(s);
        // Darts (non-convex quadrilaterals) beyond the last row, in the columns of the rows
        // before, each with its two side corners ε beyond the top planes of its column (y + z =
        // 3r + 3, through the panels' top edges, the last at 90): at ε from 1e-13 to 4e-8 the
        // crossing search finds the two corners and splits the dart, or finds the edges in the
        // plane and keeps it whole, or finds nothing.
        s.name = "facade rows 30 x 30 with darts beyond, nearest first";
        const double eps[6] = {1e-13, 1e-11, 1e-9, 5e-9, 1.5e-8, 4e-8};
        for (int k = 0; k < 24; ++k) {
            const double x = 1.5 * k, e = eps[k % 6], z = 1.0 + e;
            s.faces.push_back(
                {{x + 0.1, 89.0, z}, {x + 0.5, 89.0, z + 1.0}, {x + 0.9, 89.0, z}, {x + 0.5, 89.0, z + 0.5}});
        }
        all.push_back(s);
    }
    for (const point3d towards : {point3d{0.0, 1.0, -1.0}, point3d{0.3, 1.0, -1.0}}) {
        Scene s{
            towards.x == 0.0 ? "36 houses, light along y, nearest first" : "36 houses, nearest first", 0, 1.0, 1, {}};
        s.nearestFirst = true;
        s.towards = towards;
        const double walls[4][4] = {{0, 0, 4, 0.25}, {0, 3.75, 4, 0.25}, {0, 0.25, 0.25, 3.5}, {3.75, 0.25, 0.25, 3.5}};
        for (int i = 0; i < 36; ++i)
            for (const auto& w : walls)
                addBox(s.faces, 6.0 * (i % 6) + w[0], 6.0 * (i / 6) + w[1], 0.0, 2.5, w[2], w[3]);
        all.push_back(s);
    }
    return all;
}

// What one computation leaves, to be compared bit for bit.
struct Result {
    std::vector<int> numbers;       // after the grouping, in list order
    std::vector<point3d> keptFirst; // first point of each polygon kept by the filter
    int kept = 0;
    std::vector<Plane> groupPlanes; // the face groups, list order
    std::vector<int> groupPoints;   // points in each group's chain
};

bool same(const point3d& a, const point3d& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool same(const Plane& a, const Plane& b) { return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d; }

// The grouping as a walk from the start of the list for each polygon.
void walkGroups() {
    int groups = 0;
    for (Polygon* p = g.polygons->next; p; p = p->next) {
        for (PointNode* n = p->first; n; n = n->next)
            *n->point = {n->point->x / g.scale, n->point->y / g.scale, n->point->z / g.scale};
        delete p->plane;
        p->plane = makePlane(p->first->point, p->first->next->point, p->first->next->next->point);
        p->angle = g.lightKind == 0 ? planAngleD(p->plane) : planAnglePS(p->plane);
        for (Polygon* q = g.polygons->next; q; q = q->next) {
            if (q == p) {
                p->number = ++groups;
                break;
            }
            if (coplanar(p->plane, q->plane, 1e-6) == -1 &&
                (g.lightKind != 0 || p->angle == q->angle || std::fabs(p->angle + q->angle - 3.1415926536) < 1e-8)) {
                p->number = q->number;
                break;
            }
        }
    }
}

Polygon* walkToGroup(Plane* plane) {
    Polygon* group = g.groups;
    while (group && coplanar(plane, group->plane, 1e-6) != -1) group = group->next;
    return group;
}

// A face into the first group of the list in its plane, or a new group in front.
void walkAddFace(PointNode* list, Plane* plane) {
    Polygon* group = walkToGroup(plane);
    if (!group) {
        group = new Polygon{g.groups, plane, g.borrowPlanes, 0.0, nullptr, nullptr};
        g.groups = group;
    }
    if (group->last) group->last->next = list;
    else group->first = list;
    PointNode* end = list;
    while (end->next) end = end->next;
    end->next = newNode(*list->point);
    group->last = end->next;
}

// The filter as a walk over every polygon for each polygon.
int walkFilter(int keepTurnedAway) {
    Polygon* sentinel = g.polygons;
    for (Polygon* c = sentinel->next; c; c = c->next) {
        g.containerCount = 0;
        for (PointNode* n = c->first; n && g.containerCount < 4; n = n->next)
            g.container[g.containerCount++] = n->point;
        const double area = rectangleArea() + 1e-6;
        for (Polygon* before = sentinel; before->next;) {
            Polygon* p = before->next;
            bool inside = p != c && p->angle <= 1.570796 && p->number == c->number;
            for (PointNode* n = p->first; inside && n; n = n->next) inside = checkPosition(n->point, area) == 0;
            if (!inside) {
                before = p;
                continue;
            }
            before->next = p->next;
            freeList(p->first);
            delete p->plane;
            delete p;
        }
    }
    int count = 0;
    for (Polygon* before = sentinel; before->next;) {
        Polygon* p = before->next;
        if (!(p->angle > 1.570796)) {
            ++count;
            before = p;
            continue;
        }
        before->next = p->next;
        if (keepTurnedAway) {
            Polygon* group = walkToGroup(p->plane);
            walkAddFace(p->first, p->plane);
            if (group) delete p->plane;
        } else {
            freeList(p->first);
            delete p->plane;
        }
        delete p;
    }
    g.borrowPlanes = 1;
    g.polygons = sentinel->next;
    delete sentinel;
    g.tail = nullptr;
    g.cursor = g.polygons;
    g.filtered = true;
    return count;
}

// A scene's light, ground and polygons into the library; walk: computeFaces compares every pair.
void intake(const Scene& s, bool walk) {
    const double parallel[3] = {s.towards.x, s.towards.y, s.towards.z};
    const double point[3] = {7.0, -10.0, 40.0}, spot[3] = {10.0, 10.0, 60.0}, target[3] = {10.0, 10.0, 0.0};
    initVals(s.light, s.scale, 1, 0.0, s.light == 0 ? parallel : s.light == 1 ? point : spot, 1e5, target);
    g.walkAllEdgePairs = walk;
    if (s.light == 2) {
        // A cone of 16 sides, radius 2 just below the light.
        std::vector<double> ring;
        for (int i = 0; i <= 16; ++i)
            ring.insert(ring.end(),
                        {10.0 + 2.0 * std::cos(M_PI * (i % 16) / 8), 10.0 + 2.0 * std::sin(M_PI * (i % 16) / 8), 59.0});
        createLightCone(ring.data(), 16);
    }
    createXOYplane(0.0, 100.0);
    std::vector<const Face*> order;
    for (const Face& f : s.faces) order.push_back(&f);
    if (s.nearestFirst) {
        std::vector<std::pair<double, const Face*>> byDistance;
        for (const Face* f : order) {
            double box[6] = {1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
            for (const point3d& q : *f) {
                const double v[3] = {q.x, q.y, q.z};
                for (int k = 0; k < 3; ++k) box[k] = std::min(box[k], v[k]), box[k + 3] = std::max(box[k + 3], v[k]);
            }
            byDistance.push_back({distanceToLight(box), f});
        }
        std::stable_sort(byDistance.begin(), byDistance.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < order.size(); ++i) order[i] = byDistance[i].second;
    }
    for (const Face* face : order) {
        const Face& f = *face;
        PointNode* first = nullptr;
        PointNode** end = &first;
        for (const point3d& p : f) {
            *end = createPoints();
            *(*end)->point = p;
            end = &(*end)->next;
        }
        addPointsToTree(first);
    }
}

Result compute(const Scene& s, bool walk) {
    intake(s, false);
    Result r;
    if (walk) walkGroups();
    else scaleAndCalcAngles();
    for (Polygon* p = g.polygons->next; p; p = p->next) r.numbers.push_back(p->number);
    r.kept = walk ? walkFilter(s.keepTurnedAway) : filter(s.keepTurnedAway);
    for (Polygon* p = g.polygons; p; p = p->next) r.keptFirst.push_back(*p->first->point);
    for (Polygon* f = g.groups; f; f = f->next) {
        r.groupPlanes.push_back(*f->plane);
        r.groupPoints.push_back(listLength(f->first));
    }
    return r;
}

TEST(ShadowGrouping, HashedGroupsAndFilterGiveWhatTheWalkGives) {
    for (const Scene& s : scenes()) {
        const Result walked = compute(s, true);
        delVals();
        const Result hashed = compute(s, false);
        // groupOf answers as the walk over the groups does, for every group's plane and for
        // every polygon's plane moved by a little less and a little more than the tolerance.
        std::vector<Plane> probes;
        for (Polygon* f = g.groups; f; f = f->next) {
            probes.push_back(*f->plane);
            for (double off : {-2e-6, -0.9e-6, 0.4e-6, 1.1e-6})
                probes.push_back({f->plane->a, f->plane->b, f->plane->c, f->plane->d + off});
            probes.push_back({-f->plane->a, -f->plane->b, -f->plane->c, -f->plane->d});
            probes.push_back({f->plane->a * 1e-3, f->plane->b * 1e-3, f->plane->c * 1e-3, f->plane->d * 1e-3});
        }
        for (Polygon* p = g.polygons; p; p = p->next) probes.push_back(*p->plane);
        int groupsChecked = 0;
        for (Plane& probe : probes) {
            EXPECT_EQ(groupOf(&probe), walkToGroup(&probe)) << s.name;
            ++groupsChecked;
        }
        delVals();

        ASSERT_EQ(hashed.numbers.size(), walked.numbers.size()) << s.name;
        EXPECT_EQ(hashed.numbers, walked.numbers) << s.name;
        EXPECT_EQ(hashed.kept, walked.kept) << s.name;
        if (s.kept >= 0) {
            EXPECT_EQ(hashed.kept, s.kept) << s.name;
        }
        ASSERT_EQ(hashed.keptFirst.size(), walked.keptFirst.size()) << s.name;
        for (size_t i = 0; i < walked.keptFirst.size(); ++i)
            EXPECT_TRUE(same(hashed.keptFirst[i], walked.keptFirst[i])) << s.name << ", kept polygon " << i;
        ASSERT_EQ(hashed.groupPlanes.size(), walked.groupPlanes.size()) << s.name;
        for (size_t i = 0; i < walked.groupPlanes.size(); ++i)
            EXPECT_TRUE(same(hashed.groupPlanes[i], walked.groupPlanes[i])) << s.name << ", group " << i;
        EXPECT_EQ(hashed.groupPoints, walked.groupPoints) << s.name;
        // The scenes are to show something: several groups and, in some, polygons dropped.
        EXPECT_GT(*std::max_element(walked.numbers.begin(), walked.numbers.end()), 1) << s.name;
        EXPECT_GT(groupsChecked, 0) << s.name;
    }
}

// Polygons that the filter drops, counted by hand. In the plane z = 1 a 4 × 4 square drops the
// 1 × 1 square inside it, the 2 × 2 square on its corner (points on its edges) and a copy of the
// 1 × 1 square; the square half outside stays: 2 kept. The small squares 0.5e-6 higher are still
// in its group, but a point on an edge now adds |edge| · 0.5e-6 = 2e-6 to the sum, more than the
// 1e-6 it may exceed the area by, so the 2 × 2 square stays: 3 kept. Higher than the tolerance
// they form a group of their own, in which the 2 × 2 square drops both 1 × 1 squares (the first
// drops its copy before): 3 kept again. Under a light from above nothing is turned away.
TEST(ShadowGrouping, FilterDropsWhatLiesInside) {
    const struct {
        double dz;   // the small squares' plane, off z = 1
        size_t kept; // polygons kept of the five
    } cases[] = {{0.0, 2}, {0.5e-6, 3}, {2e-6, 3}, {1e-3, 3}};
    for (const auto& c : cases) {
        const double down[3] = {0.0, 0.0, -1.0}, none[3] = {0, 0, 0};
        initVals(0, 1.0, 1, 0.0, down, 1e5, none);
        const std::vector<Face> faces = {square(0, 0, 1, 4), square(1, 1, 1 + c.dz, 1), square(0, 0, 1 + c.dz, 2),
                                         square(3, 3, 1 + c.dz, 2), square(1, 1, 1 + c.dz, 1)};
        for (const Face& f : faces) {
            PointNode* first = nullptr;
            PointNode** end = &first;
            for (const point3d& p : f) {
                *end = createPoints();
                *(*end)->point = p;
                end = &(*end)->next;
            }
            addPointsToTree(first);
        }
        scaleAndCalcAngles();
        EXPECT_EQ(static_cast<size_t>(filter(0)), c.kept) << "off by " << c.dz;
        delVals();
    }
}

// The index against every plane tested: planes whose figures lie a little before and after the
// borders of the cells (in the distance from the origin and in the direction), some given the
// other way round, some with a normal too short to hash; each query's least and greatest id
// accepted by coplanar() is the one a scan over all planes finds.
TEST(ShadowGrouping, PlaneIndexFindsWhatAScanFinds) {
    PlaneIndex index(1e-6);
    const double cell = index.cellSize();
    std::vector<Plane> planes;
    Figures r{3};
    for (int k = 1; k <= 4; ++k)
        for (double off : {-1.3e-6, -0.6e-6, -0.2e-6, 0.0, 0.3e-6, 0.7e-6, 1.2e-6}) {
            const double d = k * cell + off;
            planes.push_back({0, 0, 1, -d});         // z = d
            planes.push_back({0, 0, -2, 2 * d});     // the same, the other way
            const double ux = k * cell / 10.0 + off; // |ux| at a border of its own
            planes.push_back({ux, 0, std::sqrt(1 - ux * ux), -d});
            planes.push_back({0.03 * r.next(), 0, 0.03, -0.03 * d}); // a short normal
            // The same plane z = d with normals of other lengths, each octave from 1e-4 to 2.7,
            // so that a query looks into octaves shorter and longer than its own.
            for (double f : {1e-4, 3e-3, 0.02, 0.3, 2.7}) planes.push_back({0, f * 1e-7 * r.next(), f, -f * d});
        }
    for (size_t i = 0; i < planes.size(); ++i) index.add(static_cast<int>(i), planes[i]);
    int matches = 0;
    for (Plane probe : planes) {
        std::vector<Plane> asked = {
            probe, {probe.a, probe.b, probe.c, probe.d + 0.8e-6}, {probe.a, probe.b, probe.c, probe.d - 0.9e-6}};
        for (Plane& q : asked) {
            const auto accepts = [&](int id) { return coplanar(&q, &planes[static_cast<size_t>(id)], 1e-6) == -1; };
            int first = -1, last = -1;
            for (size_t i = 0; i < planes.size(); ++i)
                if (accepts(static_cast<int>(i))) {
                    if (first < 0) first = static_cast<int>(i);
                    last = static_cast<int>(i);
                }
            EXPECT_EQ(index.least(q, accepts), first);
            EXPECT_EQ(index.greatest(q, accepts), last);
            matches += first >= 0 && first != last;
        }
    }
    EXPECT_GT(matches, 50) << "the planes are to have neighbours in the tolerance";
}

// The outline edges computeFaces gives, ends and line data, in list order.
struct Outline {
    std::vector<point3d> ends;
    std::vector<double> line;
};

Outline outlineOf(Segment* head) {
    Outline o;
    for (Segment* s = head->next; s; s = s->next) {
        o.ends.push_back(*s->start);
        o.ends.push_back(*s->end);
        const SegmentLine& l = *s->line;
        o.line.insert(o.line.end(), {l.dx, l.dy, l.dz, l.length, l.mxy, l.myz, l.mxz});
    }
    deleteSegments(head);
    return o;
}

void expectSame(const Outline& a, const Outline& b, const std::string& what) {
    ASSERT_EQ(a.ends.size(), b.ends.size()) << what;
    for (size_t i = 0; i < a.ends.size(); ++i) EXPECT_TRUE(same(a.ends[i], b.ends[i])) << what << ", end " << i;
    ASSERT_EQ(a.line.size(), b.line.size()) << what;
    for (size_t i = 0; i < a.line.size(); ++i)
        EXPECT_TRUE(a.line[i] == b.line[i] || (std::isnan(a.line[i]) && std::isnan(b.line[i])))
            << what << ", line " << i;
}

// The outlines of every face group of a whole computation.
std::vector<Outline> outlines(const Scene& s, bool walk) {
    intake(s, walk);
    scaleAndCalcAngles();
    if (filter(s.keepTurnedAway) > 0)
        while (createTree()) {}
    std::vector<Outline> all;
    for (Polygon* group = getFaces(); group; group = group->next)
        if (group->first) all.push_back(outlineOf(computeFaces(group->first)));
    delVals();
    g.walkAllEdgePairs = false;
    return all;
}

// The outline of rings given straight to computeFaces (each ring closed by its first point).
Outline ringsOutline(const std::vector<Face>& rings, double scale, bool walk) {
    const double down[3] = {0.0, 0.0, -1.0}, none[3] = {0, 0, 0};
    initVals(0, scale, 1, 0.0, down, 1e5, none);
    g.walkAllEdgePairs = walk;
    PointNode* first = nullptr;
    PointNode** end = &first;
    for (const Face& f : rings)
        for (size_t i = 0; i <= f.size(); ++i) {
            *end = newNode(f[i % f.size()]);
            end = &(*end)->next;
        }
    Outline o = outlineOf(computeFaces(first));
    freeList(first);
    delVals();
    g.walkAllEdgePairs = false;
    return o;
}

// Ring sets for the edge walks: squares side by side whose shared edges are a hair off each
// other (0 to 2e-6, around the tolerances), rows of rectangles of random widths whose edges
// overlap in part along a line, nearly collinear and folded edges (spikes out and back), and
// the same far from the origin.
std::vector<std::pair<std::string, std::vector<Face>>> ringSets() {
    std::vector<std::pair<std::string, std::vector<Face>>> all;
    const double offs[] = {0.0, 1e-9, 1e-8, 5e-8, 1e-7, 5e-7, 9e-7, 1e-6, 1.1e-6, 2e-6};
    for (double far : {0.0, 4.5e6}) {
        const std::string where = far > 0 ? ", far off" : "";
        {
            std::vector<Face> rings;
            for (int j = 0; j < 10; ++j)
                for (int i = 0; i < 6; ++i) {
                    const double x = far + i * (1.0 + offs[j]), y = far + 3.0 * j;
                    rings.push_back(square(x, y, 0.0, 1.0 + (i % 2) * offs[(i + j) % 10]));
                }
            all.push_back({"squares a hair apart" + where, rings});
        }
        {
            Figures r{11};
            std::vector<Face> rings;
            for (int j = 0; j < 8; ++j) {
                double x = far;
                const double y = far + 2.0 * j;
                for (int i = 0; i < 12; ++i) {
                    const double w = 0.3 + r.next(), h = 0.5 + r.next(), dy = offs[(i * 7 + j) % 10];
                    rings.push_back({{x, y + dy, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}});
                    rings.push_back({{x + 0.5 * w, y - 1.0, 0},
                                     {x + 1.5 * w, y - 1.0, 0},
                                     {x + 1.5 * w, y + dy, 0},
                                     {x + 0.5 * w, y, 0}});
                    x += w - (i % 3) * 0.1 * w;
                }
            }
            all.push_back({"overlapping rows" + where, rings});
        }
        {
            std::vector<Face> rings;
            for (int j = 0; j < 10; ++j) {
                const double x = far + 4.0 * j, y = far, d = offs[j];
                // A square with a spike out of its top edge and back, a hair beside itself.
                rings.push_back({{x, y, 0},
                                 {x + 2, y, 0},
                                 {x + 2, y + 2, 0},
                                 {x + 1, y + 2, 0},
                                 {x + 1, y + 3, 0},
                                 {x + 1 + d, y + 2 + d, 0},
                                 {x, y + 2, 0}});
                // Collinear edges along a slanting line, nearly meeting.
                rings.push_back({{x, y + 5, 0}, {x + 1, y + 5.5 + d, 0}, {x + 1, y + 7, 0}, {x, y + 7, 0}});
                rings.push_back({{x + 1 + d, y + 5.5, 0}, {x + 3, y + 6.5, 0}, {x + 3, y + 4, 0}});
                rings.push_back({{x + 0.5, y + 5.25, 0}, {x + 2, y + 6 - d, 0}, {x + 2, y + 3, 0}});
            }
            all.push_back({"spikes and slanting lines" + where, rings});
        }
    }
    return all;
}

// The insertion of a polygon into the tree as first written: every step pushed on a stack and
// popped again, every fragment classified by its points.
TreeNode* walkAddPolygon(TreeNode* node, PointNode* list) {
    struct Work {
        bool addFace;
        TreeNode** slot;
        PointNode* list;
        Plane* receiver;
        point3d ref;
    };
    TreeNode* root = node;
    std::vector<Work> stack{{false, &root, list, nullptr, *g.currentRef}};
    while (!stack.empty()) {
        const Work w = stack.back();
        stack.pop_back();
        if (w.addFace) {
            addFaceToTree(w.list, g.currentPlane);
            continue;
        }
        *g.currentRef = w.ref;
        TreeNode* at = *w.slot;
        if (!at) {
            if (w.receiver) castShadow(w.list, w.receiver);
            *w.slot = shadowTree(w.list);
            freeList(w.list);
            continue;
        }
        g.nodeRef = at->ref;
        g.nodeKind = at->isPolygon;
        PointNode* whole = w.list;
        PointNode *outside = nullptr, *inside = nullptr;
        classifyPolygon(at->plane, &whole, &outside, &inside);
        if (whole && whole != outside && whole != inside) freeList(whole);
        const bool split = !whole;
        const point3d outRef = (split && outside) ? average(outside) : w.ref;
        const point3d inRef = (split && inside) ? average(inside) : w.ref;
        if (at->isPolygon) {
            if (inside) stack.push_back({true, nullptr, inside, nullptr, inRef});
            if (outside) stack.push_back({false, &at->left, outside, at->plane, outRef});
        } else {
            if (inside) stack.push_back({false, &at->right, inside, w.receiver, inRef});
            if (outside) {
                if (g.lightKind == 2 && at->ref == &g.target)
                    stack.push_back({true, nullptr, outside, nullptr, outRef});
                else stack.push_back({false, &at->left, outside, w.receiver, outRef});
            }
        }
    }
    return root;
}

// The tree's nodes in preorder: kind and plane, and a marker for each empty place.
std::vector<double> treeNodes(const TreeNode* root) {
    std::vector<double> all;
    std::vector<const TreeNode*> stack{root};
    while (!stack.empty()) {
        const TreeNode* n = stack.back();
        stack.pop_back();
        if (!n) {
            all.push_back(-1.0);
            continue;
        }
        all.insert(all.end(), {double(n->isPolygon), n->plane->a, n->plane->b, n->plane->c, n->plane->d});
        stack.push_back(n->right);
        stack.push_back(n->left);
    }
    return all;
}

// Every face group's plane and points, in list order, after the whole tree was built, then the
// tree's nodes and last the numbers of volumes passed by the runs' summaries (all, and those
// passed from a run's first volume by the summary of its first j at once). `walked` inserts
// the polygons by the first-written walk.
std::vector<std::vector<double>> treeFaces(const Scene& s, bool everyPoint, bool walked = false) {
    intake(s, false);
    g.passedVolumes = 0;
    g.passedFromFirst = 0;
    g.classifyEveryPoint = everyPoint;
    scaleAndCalcAngles();
    if (filter(s.keepTurnedAway) > 0) {
        if (!walked)
            while (createTree()) {}
        for (Polygon* p = g.cursor; walked && p; p = p->next) {
            g.currentPlane = p->plane;
            *g.currentRef = average(p->first);
            g.containerCount = 0;
            PointNode* list = p->first;
            p->first = nullptr;
            g.tree = walkAddPolygon(g.tree, list);
        }
    }
    std::vector<std::vector<double>> all;
    for (Polygon* group = getFaces(); group; group = group->next) {
        std::vector<double> f{group->plane->a, group->plane->b, group->plane->c, group->plane->d};
        for (PointNode* n = group->first; n; n = n->next) f.insert(f.end(), {n->point->x, n->point->y, n->point->z});
        all.push_back(f);
    }
    all.push_back(treeNodes(g.tree));
    all.push_back({static_cast<double>(g.passedVolumes), static_cast<double>(g.passedFromFirst)});
    delVals();
    g.classifyEveryPoint = false;
    return all;
}

// Each step of the insertion hands its fragment on in place instead of pushing and popping it:
// the same face groups, point for point, and the same tree, node for node, as the first-written
// walk that pushes every step, on every scene and under both lights.
TEST(ShadowGrouping, TreeInsertionInPlaceGivesTheFacesAndTreeOfTheStackWalk) {
    for (Scene s : scenes())
        for (int light : {0, 1}) {
            s.light = light;
            const auto walked = treeFaces(s, true, true), inPlace = treeFaces(s, true);
            const std::string where = s.name + ", light " + std::to_string(light);
            ASSERT_EQ(inPlace.size(), walked.size()) << where;
            for (size_t i = 0; i < walked.size(); ++i) {
                ASSERT_EQ(inPlace[i].size(), walked[i].size()) << where << ", list " << i;
                for (size_t k = 0; k < walked[i].size(); ++k)
                    EXPECT_TRUE(inPlace[i][k] == walked[i][k]) << where << ", list " << i << ", figure " << k;
            }
            EXPECT_GT(walked[walked.size() - 2].size(), 100u) << s.name;
        }
}

// Fragments whose box lies clearly on one side of a side plane go down whole without their
// points being walked, a fragment meeting a side plane it met before takes the answer it got
// there, and runs of volumes one behind the other are passed by their summaries: the tree
// leaves the same face groups, point for point, and the same tree, node for node, as
// classifying every fragment by its points at every plane, on every scene and under the three
// lights. On the facade rows and the houses taken nearest first the runs are passed (under a
// distant light only: under a point or spot light no two volumes' side planes are one plane or
// share a normal, all pass through the light, and no runs are kept), most of them from a run's
// first volume by the summary of its first j volumes, searched from where the fragment before
// stopped; a fragment that comes into a run further on (after a volume it went through node by
// node: the odd panels, the houses) passes it by aligned stretches.
TEST(ShadowGrouping, FragmentsSortedByTheirBoxesAndRunsGiveTheFacesOfThePointWalk) {
    double byStretches = 0.0;
    for (Scene s : treeScenes())
        for (int light : {0, 1, 2}) {
            s.light = light;
            const std::string where = s.name + ", light " + std::to_string(light);
            const auto walked = treeFaces(s, true), boxed = treeFaces(s, false);
            ASSERT_EQ(boxed.size(), walked.size()) << where;
            size_t points = 0;
            for (size_t i = 0; i + 1 < walked.size(); ++i) {
                ASSERT_EQ(boxed[i].size(), walked[i].size()) << where << ", list " << i;
                for (size_t k = 0; k < walked[i].size(); ++k)
                    EXPECT_TRUE(boxed[i][k] == walked[i][k]) << where << ", list " << i << ", figure " << k;
                points += walked[i].size();
            }
            EXPECT_GT(points, 40u) << where;
            EXPECT_EQ(walked.back()[0], 0.0) << where;
            if (light != 0) {
                EXPECT_EQ(boxed.back()[0], 0.0) << where;
            } else if (s.nearestFirst) {
                EXPECT_GT(boxed.back()[0], 1000.0) << where;
                EXPECT_GT(boxed.back()[1], 0.5 * boxed.back()[0]) << where;
            }
            byStretches += boxed.back()[0] - boxed.back()[1];
        }
    EXPECT_GT(byStretches, 1000.0);
}

TEST(ShadowGrouping, OutlinesGiveWhatTheEdgeWalkGives) {
    for (const Scene& s : scenes()) {
        const std::vector<Outline> walked = outlines(s, true), boxed = outlines(s, false);
        ASSERT_EQ(boxed.size(), walked.size()) << s.name;
        size_t edges = 0;
        for (size_t i = 0; i < walked.size(); ++i) {
            expectSame(boxed[i], walked[i], s.name + ", group " + std::to_string(i));
            edges += walked[i].ends.size() / 2;
        }
        EXPECT_GT(edges, 0u) << s.name;
    }
    for (const auto& [name, rings] : ringSets())
        for (double scale : {1.0, 1000.0}) {
            const Outline walked = ringsOutline(rings, scale, true), boxed = ringsOutline(rings, scale, false);
            expectSame(boxed, walked, name + ", scale " + std::to_string(scale));
            EXPECT_GT(walked.ends.size(), 0u) << name;
        }
}

} // namespace
