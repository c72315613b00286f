// The shadow library driven through its exports, one computation per test.
#include "ZevaShadowDbMath/ZevaShadowDbMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Points = std::vector<point3d>;

void freeList(PointNode* list) {
    while (list) {
        PointNode* next = list->next;
        delete list->point;
        delete list;
        list = next;
    }
}

PointNode* makeList(const Points& points) {
    PointNode* first = nullptr;
    PointNode* last = nullptr;
    for (const point3d& p : points) {
        PointNode* n = createPoints();
        *n->point = p;
        (last ? last->next : first) = n;
        last = n;
    }
    return first;
}

struct Outline {
    int edges = 0;
    double length = 0.0;
    double area = 0.0; // of the xy projection, by the shoelace sum over the edges
    point3d low{1e300, 1e300, 1e300}, high{-1e300, -1e300, -1e300};
    bool finite = true;
    std::vector<std::pair<point3d, point3d>> list;
};

Outline outlineOf(Polygon* group) {
    Outline o;
    Segment* head = computeFaces(group->first);
    EXPECT_EQ(head->start, nullptr);
    EXPECT_EQ(head->line, nullptr);
    for (Segment* s = head->next; s; s = s->next) {
        ++o.edges;
        o.length += s->line->length;
        o.area += 0.5 * (s->start->x * s->end->y - s->end->x * s->start->y);
        for (const point3d* p : {s->start, s->end}) {
            o.finite = o.finite && std::isfinite(p->x) && std::isfinite(p->y) && std::isfinite(p->z);
            o.low = {std::min(o.low.x, p->x), std::min(o.low.y, p->y), std::min(o.low.z, p->z)};
            o.high = {std::max(o.high.x, p->x), std::max(o.high.y, p->y), std::max(o.high.z, p->z)};
        }
        o.list.push_back({*s->start, *s->end});
    }
    deleteSegments(head);
    o.area = std::fabs(o.area);
    return o;
}

std::vector<Polygon*> groupsWithFaces() {
    std::vector<Polygon*> result;
    for (Polygon* f = getFaces(); f; f = f->next)
        if (f->first) result.push_back(f);
    return result;
}

Polygon* groundGroup() {
    Polygon* f = getFaces();
    while (f && f->next) f = f->next;
    return f;
}

struct Light {
    int kind;
    point3d data; // position, or the light plane's normal
    double d;
    point3d target;
};

const Light pointAbove{1, {0.5, 0.5, 4.0}, 0.0, {}};
const Light straightDown{0, {0.0, 0.0, -1.0}, 1000.0, {}};

// The engine's calling order for one computation of polygons given in drawing units.
int run(const Light& light, double scale, const std::vector<Points>& polygons, int ground = 1, int keepTurnedAway = 0) {
    const double l[3] = {light.data.x, light.data.y, light.data.z};
    const double t[3] = {light.target.x, light.target.y, light.target.z};
    initVals(light.kind, scale, ground, 0.0, l, light.d, t);
    createXOYplane(0.0, 100.0);
    for (const Points& p : polygons) addPointsToTree(makeList(p));
    scaleAndCalcAngles();
    const int kept = filter(keepTurnedAway);
    if (kept > 0)
        while (createTree()) {}
    return kept;
}

const Points unitSquareAt2{{0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 2}};

void expectBox(const Outline& o, double x0, double y0, double x1, double y1, double z = 0.0) {
    EXPECT_NEAR(o.low.x, x0, 1e-9);
    EXPECT_NEAR(o.low.y, y0, 1e-9);
    EXPECT_NEAR(o.high.x, x1, 1e-9);
    EXPECT_NEAR(o.high.y, y1, 1e-9);
    EXPECT_NEAR(o.low.z, z, 1e-9);
    EXPECT_NEAR(o.high.z, z, 1e-9);
}

TEST(ShadowCasting, SquareOnTheGroundUnderPointAndParallelLight) {
    struct Case {
        const char* name;
        Light light;
        double scale;
        double x0, y0, x1, y1, area, perimeter;
    } cases[] = {
        {"point light, scale 10", pointAbove, 10.0, -0.5, -0.5, 1.5, 1.5, 4.0, 8.0},
        {"point light, scale 1", pointAbove, 1.0, -0.5, -0.5, 1.5, 1.5, 4.0, 8.0},
        {"parallel light straight down", straightDown, 10.0, 0.0, 0.0, 1.0, 1.0, 1.0, 4.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.light, c.scale, {unitSquareAt2}), 1);
        const std::vector<Polygon*> groups = groupsWithFaces();
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0], groundGroup());
        const Outline o = outlineOf(groups[0]);
        EXPECT_EQ(o.edges, 4);
        expectBox(o, c.x0, c.y0, c.x1, c.y1);
        EXPECT_NEAR(o.area, c.area, 1e-9);
        EXPECT_NEAR(o.length, c.perimeter, 1e-9);
        delVals();
    }
}

TEST(ShadowCasting, OccluderShadesThePolygonBehindIt) {
    // A small square above a big one: the big one gets the small one's shadow on its own plane,
    // the ground gets the big one's outline.
    const Points big{{-2, -2, 1}, {3, -2, 1}, {3, 3, 1}, {-2, 3, 1}};
    EXPECT_EQ(run(pointAbove, 1.0, {unitSquareAt2, big}), 2);
    int onBig = 0, onGround = 0;
    for (Polygon* f : groupsWithFaces()) {
        const Outline o = outlineOf(f);
        if (f == groundGroup()) {
            ++onGround;
            EXPECT_NEAR(o.area, 25.0 * (4.0 / 3.0) * (4.0 / 3.0), 1e-6);
        } else {
            ++onBig;
            // From 4 over 2 to 1: the shadow is 1.5 times the square, about the light's foot.
            EXPECT_NEAR(o.area, 2.25, 1e-9);
            expectBox(o, -0.25, -0.25, 1.25, 1.25, 1.0);
        }
    }
    EXPECT_EQ(onBig, 1);
    EXPECT_EQ(onGround, 1);
    delVals();
}

// The outline of the face group lying in the plane z = h (null group: no edges).
Outline outlineAt(double h) {
    for (Polygon* f : groupsWithFaces())
        if (std::fabs(f->plane->c) > 0 && std::fabs(f->plane->a) < 1e-12 && std::fabs(f->plane->b) < 1e-12 &&
            std::fabs(-f->plane->d / f->plane->c - h) < 1e-9)
            return outlineOf(f);
    return Outline{};
}

TEST(ShadowCasting, SplitThroughOppositeCorners) {
    // The triangle's side plane along the diagonal cuts the square below through two corners: the
    // halves are triangles, the one under the occluder is the shadow.
    const Points triangle{{0, 0, 2}, {1, 0, 2}, {1, 1, 2}};
    const Points plate{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    EXPECT_EQ(run(straightDown, 1.0, {triangle, plate}, 0), 2);
    const Outline o = outlineAt(1.0);
    EXPECT_EQ(o.edges, 3);
    EXPECT_NEAR(o.area, 0.5, 1e-9);
    delVals();
}

TEST(ShadowCasting, NonConvexPolygonCrossingASidePlaneOftenGoesWhole) {
    // A comb whose two teeth cross the occluder's side plane y = 0 four times goes whole by its
    // reference point instead of dropping out, so it still shades the plate below it.
    const Points comb{{0.2, -1, 1}, {0.4, -1, 1}, {0.4, 0.5, 1}, {0.6, 0.5, 1},
                      {0.6, -1, 1}, {0.8, -1, 1}, {0.8, 0.8, 1}, {0.2, 0.8, 1}};
    const Points plate{{-2, -2, 0.5}, {3, -2, 0.5}, {3, 3, 0.5}, {-2, 3, 0.5}};
    EXPECT_EQ(run(straightDown, 1.0, {unitSquareAt2, comb, plate}, 0), 3);
    const Outline o = outlineAt(0.5);
    EXPECT_TRUE(o.finite);
    EXPECT_NEAR(o.low.y, -1.0, 1e-9); // the teeth reach y = -1, the square's shadow only y = 0
    EXPECT_NEAR(o.low.x, 0.0, 1e-9);
    delVals();
}

TEST(ShadowCasting, NothingToCastLeavesTheGroundGroupAlone) {
    EXPECT_EQ(run(pointAbove, 10.0, {}), 0);
    ASSERT_NE(getFaces(), nullptr);
    EXPECT_EQ(getFaces()->next, nullptr);
    EXPECT_EQ(getFaces()->first, nullptr);
    delVals();
}

TEST(ShadowCasting, SpotLightIgnoresTheGroundAndShadesOutsideItsCone) {
    const Light spot{2, {0.5, 0.5, 4.0}, 0.0, {0.5, 0.5, 0.0}};
    const double l[3] = {0.5, 0.5, 4.0}, t[3] = {0.5, 0.5, 0.0};
    // A cone of four planes through the light and a square ring around the axis at z = 3.
    const double ring[15] = {0, 0, 3, 1, 0, 3, 1, 1, 3, 0, 1, 3, 0, 0, 3};
    initVals(spot.kind, 1.0, 1, 0.0, l, 0.0, t);
    createLightCone(ring, 4);
    createXOYplane(0.0, 100.0);
    // Inside the cone at z = 2 it reaches x, y in -0.5 .. 1.5; this square sticks out on the right.
    addPointsToTree(makeList({{0, 0, 2}, {3, 0, 2}, {3, 1, 2}, {0, 1, 2}}));
    scaleAndCalcAngles();
    ASSERT_EQ(filter(0), 1);
    while (createTree()) {}
    EXPECT_EQ(groundGroup()->first, nullptr);
    const std::vector<Polygon*> groups = groupsWithFaces();
    ASSERT_EQ(groups.size(), 1u);
    const Outline o = outlineOf(groups[0]);
    EXPECT_NEAR(o.area, 1.5, 1e-9);
    EXPECT_NEAR(o.low.x, 1.5, 1e-9);
    EXPECT_NEAR(o.high.x, 3.0, 1e-9);
    delVals();
}

TEST(ShadowIntake, DegeneratePolygonsAreDropped) {
    struct Case {
        const char* name;
        Points points;
        int ground;
        int kept;
    } cases[] = {
        {"straight line", {{0, 0, 2}, {1, 0, 2}, {2, 0, 2}, {3, 0, 2}}, 1, 0},
        {"on the ground at z = 0", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 1, 0},
        {"at z = 0 without the ground", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0, 1},
        {"two points", {{0, 0, 2}, {1, 0, 2}}, 1, 0},
        {"one point repeated", {{1, 1, 2}, {1, 1, 2}, {1, 1, 2}, {1, 1, 2}}, 1, 0},
        {"not finite", {{0, 0, 2}, {NAN, 0, 2}, {1, 1, 2}}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(pointAbove, 1.0, {c.points}, c.ground), c.kept);
        delVals();
    }
}

TEST(ShadowIntake, RepeatedCornerKeepsTheTriangle) {
    // A triangular face delivered as a quadrilateral with its last corner repeated (and a
    // collinear point on one edge): the repeat and the collinear point go, the corner stays.
    for (const Points& p : {Points{{0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {1, 1, 2}},
                            Points{{0, 0, 2}, {0.5, 0, 2}, {1, 0, 2}, {1, 1, 2}, {1, 1, 2}}}) {
        EXPECT_EQ(run(pointAbove, 1.0, {p}), 1);
        const Outline o = outlineOf(groundGroup());
        EXPECT_EQ(o.edges, 3);
        EXPECT_NEAR(o.area, 2.0, 1e-9);
        delVals();
    }
}

TEST(ShadowFilter, ContainedAndTurnedAwayPolygons) {
    // The same square twice: the later one goes. Turned the other way (clockwise from the light)
    // it is dropped, or kept as a shadow face of its own plane.
    EXPECT_EQ(run(pointAbove, 1.0, {unitSquareAt2, unitSquareAt2}), 1);
    ASSERT_EQ(groupsWithFaces().size(), 1u); // a kept copy would shade itself on its own plane
    EXPECT_NEAR(outlineOf(groundGroup()).area, 4.0, 1e-9);
    delVals();

    const Points turned{{0, 0, 2}, {0, 1, 2}, {1, 1, 2}, {1, 0, 2}};
    EXPECT_EQ(run(pointAbove, 1.0, {turned}, 1, 0), 0);
    EXPECT_TRUE(groupsWithFaces().empty());
    delVals();
    EXPECT_EQ(run(pointAbove, 1.0, {turned}, 1, 1), 0);
    const std::vector<Polygon*> groups = groupsWithFaces();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->number, 0); // made during filter: the group owns the plane
    EXPECT_NEAR(outlineOf(groups[0]).area, 1.0, 1e-9);
    delVals();
}

TEST(ShadowFilter, CheckPositionAtTheContainerCorner) {
    initVals(1, 1.0, 0, 0.0, &pointAbove.data.x, 0.0, nullptr);
    addPointsToTree(makeList({{0, 0, 2}, {2, 0, 2}, {2, 2, 2}, {0, 2, 2}}));
    scaleAndCalcAngles();
    ASSERT_EQ(filter(0), 1);
    const double a = rectangleArea();
    EXPECT_NEAR(a, 8.0, 1e-12); // twice the square's area
    for (point3d p : {point3d{0, 0, 2}, point3d{2, 2, 2}, point3d{1, 1, 2}, point3d{2, 1, 2}})
        EXPECT_EQ(checkPosition(&p, a + 1e-6), 0) << p.x << "," << p.y;
    point3d out{2.5, 1, 2};
    EXPECT_EQ(checkPosition(&out, a + 1e-6), 1);
    delVals();
}

// Faces put straight into one group, scale 1, in the plane z = 1 (apart from the ground group).
Outline outlineOfFaces(const std::vector<Points>& faces) {
    initVals(1, 1.0, 0, 0.0, &pointAbove.data.x, 0.0, nullptr);
    for (const Points& f : faces) {
        point3d a = f[0], b = f[1], c = f[2];
        Plane* plane = makePlane(&a, &b, &c);
        addFaceToTree(makeList(f), plane);
        // A face that joined an existing group leaves its plane with the caller.
        if (getFaces()->plane != plane) delete plane;
    }
    // Every face lies in z = 1, so one group holds them.
    const std::vector<Polygon*> groups = groupsWithFaces();
    EXPECT_EQ(groups.size(), 1u);
    Outline o = groups.empty() ? Outline{} : outlineOf(groups[0]);
    delVals();
    return o;
}

TEST(ShadowOutline, FacesOfOneGroup) {
    const Points left{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    const Points right{{1, 0, 1}, {2, 0, 1}, {2, 1, 1}, {1, 1, 1}};
    Outline o = outlineOfFaces({left, right});
    EXPECT_EQ(o.edges, 4);
    EXPECT_NEAR(o.length, 6.0, 1e-12);
    EXPECT_NEAR(o.area, 2.0, 1e-12);

    EXPECT_EQ(outlineOfFaces({left, left}).edges, 0);

    const Points triangle{{0, 0, 1}, {2, 0, 1}, {0, 1, 1}};
    o = outlineOfFaces({triangle});
    ASSERT_EQ(o.edges, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(o.list[i].first.x, triangle[i].x);
        EXPECT_EQ(o.list[i].second.x, triangle[(i + 1) % 3].x);
        EXPECT_EQ(o.list[i].second.y, triangle[(i + 1) % 3].y);
    }

    // A smaller square sharing part of the big one's bottom edge: only the uncovered part stays
    // of that edge (the union's outline, 2 + 2 + 2 + 2 less nothing, plus the small one's 3 sides).
    const Points big{{0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}};
    const Points below{{0.5, -1, 1}, {1.5, -1, 1}, {1.5, 0, 1}, {0.5, 0, 1}};
    o = outlineOfFaces({big, below});
    EXPECT_NEAR(o.length, 8.0 + 2.0, 1e-9);
    EXPECT_NEAR(o.area, 5.0, 1e-9);
}

TEST(ShadowDistance, PointAndParallelLight) {
    const double position[3] = {0, 0, 10};
    initVals(1, 1.0, 0, 0.0, position, 0.0, nullptr);
    double box[6] = {1, 1, 1, 2, 2, 2};
    EXPECT_DOUBLE_EQ(distanceToLight(box), 66.0);
    delVals();

    const double down[3] = {0, 0, -1};
    initVals(0, 1.0, 0, 0.0, down, 100000.0, nullptr);
    double slab[6] = {0, 0, 1, 5, 5, 2};
    EXPECT_DOUBLE_EQ(distanceToLight(slab), 99998.0);
    double far[6] = {0, 0, -1e12, 1, 1, -1e12};
    EXPECT_DOUBLE_EQ(distanceToLight(far), 1e10); // never beyond 1e10 × scale
    delVals();
}

TEST(ShadowLifecycle, TwoComputationsShareNothing) {
    run(pointAbove, 10.0, {unitSquareAt2});
    EXPECT_EQ(outlineOf(groundGroup()).edges, 4);
    delVals();
    EXPECT_EQ(run(straightDown, 1.0, {}), 0);
    EXPECT_EQ(getFaces()->next, nullptr);
    EXPECT_EQ(getFaces()->first, nullptr);
    delVals();
    // initVals without delVals closes the open computation first (the sanitizer build sees no leak).
    run(pointAbove, 1.0, {unitSquareAt2});
    run(pointAbove, 1.0, {unitSquareAt2});
    EXPECT_EQ(outlineOf(groundGroup()).edges, 4);
    delVals();
    delVals(); // idle: nothing to free twice
}

TEST(ShadowBadInput, NoNaNAndNothingLost) {
    // A zero direction: nothing faces it, nothing is cast, nothing is NaN.
    const Light none{0, {0, 0, 0}, 1000.0, {}};
    EXPECT_EQ(run(none, 1.0, {unitSquareAt2}), 0);
    double box[6] = {0, 0, 0, 1, 1, 1};
    EXPECT_DOUBLE_EQ(distanceToLight(box), 1e10);
    delVals();

    // A scale that is not positive counts as 1.
    for (double scale : {0.0, -3.0, double(NAN)}) {
        EXPECT_EQ(run(pointAbove, scale, {unitSquareAt2}), 1);
        const Outline o = outlineOf(groundGroup());
        EXPECT_TRUE(o.finite);
        EXPECT_NEAR(o.area, 4.0, 1e-9);
        delVals();
    }

    // A polygon of 2000 points goes whole: its shadow is the circle doubled.
    Points circle;
    const double pi = 4.0 * std::atan(1.0);
    for (int i = 0; i < 2000; ++i)
        circle.push_back({40 * std::cos(2 * pi * i / 2000), 40 * std::sin(2 * pi * i / 2000), 200.0});
    EXPECT_EQ(run({1, {0, 0, 400}, 0.0, {}}, 1.0, {circle}), 1);
    const Outline o = outlineOf(groundGroup());
    EXPECT_EQ(o.edges, 2000);
    EXPECT_TRUE(o.finite);
    EXPECT_NEAR(o.area, 2000 * 0.5 * 80 * 80 * std::sin(2 * pi / 2000), 1e-6);
    delVals();

    // A cone of no segments and no ring changes nothing.
    const double l[3] = {0.5, 0.5, 4}, t[3] = {0.5, 0.5, 0};
    initVals(2, 1.0, 1, 0.0, l, 0.0, t);
    createLightCone(nullptr, 4);
    createLightCone(l, 0);
    addPointsToTree(makeList(unitSquareAt2));
    scaleAndCalcAngles();
    EXPECT_EQ(filter(0), 1);
    while (createTree()) {}
    EXPECT_TRUE(groupsWithFaces().empty());
    delVals();
}

TEST(ShadowGeometry, CastingAlongAReceiverAddsNothing) {
    const double down[3] = {0, 0, -1};
    initVals(0, 1.0, 0, 0.0, down, 1000.0, nullptr);
    Plane wall{1, 0, 0, 0};
    PointNode* list = makeList(unitSquareAt2);
    castShadow(list, &wall);
    EXPECT_TRUE(groupsWithFaces().empty());
    freeList(list);
    delVals();
    // Idle (no computation open): the steps that need one do nothing.
    list = makeList(unitSquareAt2);
    EXPECT_EQ(addPolygonToTree(nullptr, &list, nullptr), nullptr);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(createTree(), 0);
    EXPECT_EQ(filter(1), 0);
    addPointsToTree(makeList(unitSquareAt2));
    EXPECT_EQ(getFaces(), nullptr);
}

TEST(ShadowGeometry, PlaneFunctions) {
    const double down[3] = {0, 0, -1};
    initVals(0, 1.0, 0, 0.0, down, 1000.0, nullptr);
    point3d a{0, 0, 2}, b{1, 0, 2}, c{1, 1, 2};
    Plane* p = makePlane(&a, &b, &c);
    EXPECT_LT(p->c, 0.0); // counter-clockwise from above: the normal points down
    EXPECT_NEAR(planAngleD(p), 0.0, 1e-12);
    Plane* q = makePlane(&c, &b, &a);
    EXPECT_EQ(coplanar(p, q, 1e-6), -1);
    Plane ground{0, 0, -1, 0};
    EXPECT_EQ(coplanar(p, &ground, 1e-6), 0);
    point3d up{0, 0, 5}, out{};
    EXPECT_EQ(posSegPlane(&a, &up, p), 1);
    EXPECT_EQ(posSegPlaneTol(&a, &b, p, &out, 1e-8), -1);
    EXPECT_EQ(posSegPlaneTol(&a, &up, p, &out, 1e-8), 1);
    EXPECT_EQ(posSegPlaneResD(&up, &ground, &out), 1);
    EXPECT_NEAR(out.z, 0.0, 1e-12);
    Plane vertical{1, 0, 0, 0};
    EXPECT_EQ(posSegPlaneResD(&up, &vertical, &out), 0); // along the light, never meets it
    delete p;
    delete q;
    delVals();
}

} // namespace
