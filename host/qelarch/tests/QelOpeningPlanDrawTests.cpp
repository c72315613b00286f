// Windows, doors and roofs as the standard display configuration draws them in plan, read back
// from a recording stream and compared with the figures of the scene worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "QelArchTestSupport.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbWindow.h"
#include "qelarch/QelDoorDisplay.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/RecordingStream.h"

namespace {

using qelarchtest::addWall;
using qelarchtest::append;

struct Segment {
    double x0, y0, x1, y1;
};

bool sameSegment(const Segment& a, const Segment& b) {
    auto near = [](double p, double q) { return std::fabs(p - q) <= 1e-9; };
    return (near(a.x0, b.x0) && near(a.y0, b.y0) && near(a.x1, b.x1) && near(a.y1, b.y1)) ||
           (near(a.x0, b.x1) && near(a.y0, b.y1) && near(a.x1, b.x0) && near(a.y1, b.y0));
}

// The drawn lines equal the expected ones, each exactly once.
void expectLines(const std::vector<testkit::RecordedPrimitive>& lines, const std::vector<Segment>& expected) {
    std::vector<Segment> drawn;
    for (const auto& l : lines) drawn.push_back({l.points[0].x, l.points[0].y, l.points[1].x, l.points[1].y});
    EXPECT_EQ(drawn.size(), expected.size());
    for (const Segment& e : expected) {
        int found = 0;
        for (const Segment& d : drawn) found += sameSegment(d, e) ? 1 : 0;
        EXPECT_EQ(found, 1) << "line " << e.x0 << "," << e.y0 << " - " << e.x1 << "," << e.y1;
    }
}

// The four edges of the rectangle [x0, x1] x [y0, y1].
void addRectangle(std::vector<Segment>& out, double x0, double y0, double x1, double y1) {
    out.push_back({x0, y0, x1, y0});
    out.push_back({x1, y0, x1, y1});
    out.push_back({x1, y1, x0, y1});
    out.push_back({x0, y1, x0, y0});
}

struct PlanScene {
    KvDbDatabase db{true, true};
    KvDbObjectId wall;
    PlanScene() { EXPECT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&db), Korv::eOk); }

    // A style of the frame's figures (drawing units), made for windows or doors.
    KvDbObjectId style(KvRxClass* cls, const wchar_t* name, double frameWidth, double frameDepth, bool follows,
                       int doorType = 0) {
        KvDbObjectId id;
        EXPECT_EQ(QelDbStyle::create(&db, cls, name, id), Korv::eOk);
        QelDbStyle* opened = nullptr;
        EXPECT_EQ(kvdbOpenObject(opened, id, KvDb::kForWrite), Korv::eOk);
        auto* s = dynamic_cast<QelDbFramedOpeningStyle*>(opened);
        EXPECT_NE(s, nullptr);
        EXPECT_EQ(s->setFrameWidth(frameWidth), Korv::eOk);
        EXPECT_EQ(s->setFrameDepth(frameDepth), Korv::eOk);
        EXPECT_EQ(s->setAutoAdjustFrameDepthToWallWidth(follows), Korv::eOk);
        if (auto* door = QelDbDoorStyle::cast(opened)) {
            EXPECT_EQ(door->setDoorType(doorType), Korv::eOk);
        }
        opened->close();
        return id;
    }
    // The opening anchored in the wall at the offset and sill, of the style, with the anchor's flips.
    KvDbObjectId place(QelDbOpeningBase* opening, KvDbObjectId styleId, double offset, double sill, double width,
                       bool flipAlong = false, bool flipAcross = false) {
        EXPECT_EQ(opening->setStyleId(styleId), Korv::eOk);
        const KvDbObjectId id = append(db, opening);
        QelDbOpeningBase* o = nullptr;
        QelDbWall* w = nullptr;
        EXPECT_EQ(kvdbOpenObject(o, id, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(kvdbOpenObject(w, wall, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(o->anchorTo(w, offset, sill), Korv::eOk);
        w->close();
        EXPECT_EQ(o->setSize(width, 2.0), Korv::eOk);
        QelDbAnchor* anchor = nullptr;
        if (o->openAnchor(anchor, KvDb::kForWrite) == Korv::eOk) {
            if (auto* toWall = QelDbAnchorOpeningToWall::cast(anchor)) toWall->setFlips(flipAlong, flipAcross);
            o->closeAnchor(anchor);
        }
        o->close();
        return id;
    }
    // What the object draws through the plan set.
    testkit::RecordingStream plan(KvDbObjectId id) {
        testkit::RecordingStream stream;
        stream.pushDisplaySet(QelDispRepManager::displaySetFor(&db, KvGeVector3d(0, 0, 1)));
        KvDbEntity* e = nullptr;
        EXPECT_EQ(kvdbOpenObject(e, id, KvDb::kForRead), Korv::eOk);
        stream.stream(e);
        e->close();
        return stream;
    }
};

// A window in a wall along x from the origin, of thickness W with its faces at -W/2 and W/2:
// at each jamb the frame, fw along the wall and d across it centred on the wall (d = W when the
// depth follows the wall), the glass line on the wall's middle between the frames, and with a
// sill above the wall's base the two wall faces across the opening (x from o to o + w).
TEST(QelOpeningPlanDraw, AWindowDrawsItsFrameGlassAndSillLines) {
    const struct {
        double wallWidth, frameWidth, frameDepth;
        bool follows;
        double offset, width, sill;
    } cases[] = {{0.3, 0.05, 0.1, false, 1.0, 1.2, 0.9},
                 {0.24, 0.06, 0.1, true, 2.5, 1.01, 0.0},
                 {0.365, 0.08, 0.12, false, 0.5, 2.01, 0.6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "wall " << c.wallWidth << ", window " << c.width << " at " << c.offset);
        PlanScene scene;
        scene.wall = addWall(scene.db, 0, 0, 8, 0, c.wallWidth);
        const KvDbObjectId style =
            scene.style(QelDbWindowStyle::desc(), L"W", c.frameWidth, c.frameDepth, c.follows);
        const KvDbObjectId window = scene.place(new QelDbWindow, style, c.offset, c.sill, c.width);
        const double d = c.follows ? c.wallWidth : c.frameDepth, o = c.offset, w = c.width, fw = c.frameWidth;
        std::vector<Segment> expected;
        addRectangle(expected, o, -d / 2, o + fw, d / 2);
        addRectangle(expected, o + w - fw, -d / 2, o + w, d / 2);
        expected.push_back({o + fw, 0.0, o + w - fw, 0.0});
        if (c.sill > 0)
            for (const double y : {-c.wallWidth / 2, c.wallWidth / 2}) expected.push_back({o, y, o + w, y});
        const testkit::RecordingStream drawn = scene.plan(window);
        expectLines(drawn.ofKind("line"), expected);
        EXPECT_TRUE(drawn.ofKind("arc").empty());
    }
}

// A door of width w with frames fw wide and d deep (here as deep as the wall, faces at -W/2 and
// W/2): each leaf is (w - 2 fw) / leaves wide, hinged at the inner edge of its jamb's frame on
// the face it opens to, drawn open by the swing angle a, and its arc has the leaf's width as
// radius about the hinge, from the closed leaf to the open one. Default swing 90 degrees; an
// opening percentage of 50 with its override set gives 45 degrees.
TEST(QelOpeningPlanDraw, ADoorDrawsItsFrameLeavesAndSwingArcsForEveryHandAndSide) {
    const double W = 0.2, fw = 0.05, o = 3.0, w = 1.01;
    const struct {
        const char* what;
        int doorType;
        bool flipAlong, flipAcross;
        int percent;  // -1: the default swing
    } cases[] = {{"single, right angle", QelArch::kDoorSingle, false, false, -1},
                 {"single, flipped across", QelArch::kDoorSingle, false, true, -1},
                 {"single, flipped along", QelArch::kDoorSingle, true, false, -1},
                 {"single, half open", QelArch::kDoorSingle, false, false, 50},
                 {"two leaves", QelArch::kDoorDouble, false, false, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlanScene scene;
        scene.wall = addWall(scene.db, 0, 0, 8, 0, W);
        const KvDbObjectId style = scene.style(QelDbDoorStyle::desc(), L"D", fw, 0.1, true, c.doorType);
        const KvDbObjectId door = scene.place(new QelDbDoor, style, o, 0.0, w, c.flipAlong, c.flipAcross);
        double swing = M_PI / 2;
        if (c.percent >= 0) {
            QelDbDispPropsDoorPlan50 props;
            ASSERT_EQ(props.setOpeningPercent(c.percent), Korv::eOk);
            props.setOpeningPercentOverridden(true);
            const KvDbObjectId rep = QelDispRepManager::getDispRep(&scene.db, QelDbDispRepDoorPlan50::desc());
            QelDbDoor* d = nullptr;
            ASSERT_EQ(kvdbOpenObject(d, door, KvDb::kForWrite), Korv::eOk);
            ASSERT_EQ(qeldisplay::setOverride(d, rep, props), Korv::eOk);
            d->close();
            swing = M_PI / 2 * c.percent / 100.0;
        }
        const int leaves = c.doorType == QelArch::kDoorDouble ? 2 : 1;
        const double leaf = (w - 2 * fw) / leaves;
        const double side = c.flipAcross ? -1.0 : 1.0, hingeY = side * W / 2;
        std::vector<Segment> expected;
        addRectangle(expected, o, -W / 2, o + fw, W / 2);
        addRectangle(expected, o + w - fw, -W / 2, o + w, W / 2);
        struct Leaf {
            double hingeX, dir;
        };
        std::vector<Leaf> hinges;
        if (leaves == 2) hinges = {{o + fw, 1.0}, {o + w - fw, -1.0}};
        else if (c.flipAlong) hinges = {{o + w - fw, -1.0}};
        else hinges = {{o + fw, 1.0}};
        for (const Leaf& h : hinges)
            expected.push_back({h.hingeX, hingeY, h.hingeX + h.dir * leaf * std::cos(swing),
                                hingeY + side * leaf * std::sin(swing)});
        const testkit::RecordingStream drawn = scene.plan(door);
        expectLines(drawn.ofKind("line"), expected);
        const auto arcs = drawn.ofKind("arc");
        ASSERT_EQ(arcs.size(), hinges.size());
        for (const Leaf& h : hinges) {
            int found = 0;
            for (const auto& arc : arcs) {
                if (std::hypot(arc.points[0].x - h.hingeX, arc.points[0].y - hingeY) > 1e-9) continue;
                ++found;
                EXPECT_NEAR(arc.radius, leaf, 1e-9) << "the swing arc's radius is the leaf's width";
                // Its ends: the closed leaf along the wall and the open one.
                const KvGePoint3d closed(h.hingeX + h.dir * leaf, hingeY, 0);
                const KvGePoint3d open(h.hingeX + h.dir * leaf * std::cos(swing),
                                       hingeY + side * leaf * std::sin(swing), 0);
                const KvGePoint3d& s = arc.points[1];
                const KvGePoint3d& e = arc.points[2];
                const bool ends = (std::hypot(s.x - closed.x, s.y - closed.y) < 1e-9 &&
                                   std::hypot(e.x - open.x, e.y - open.y) < 1e-9) ||
                                  (std::hypot(e.x - closed.x, e.y - closed.y) < 1e-9 &&
                                   std::hypot(s.x - open.x, s.y - open.y) < 1e-9);
                EXPECT_TRUE(ends) << "arc from " << s.x << "," << s.y << " to " << e.x << "," << e.y;
            }
            EXPECT_EQ(found, 1) << "one arc about the hinge at " << h.hingeX;
        }
    }
}

// A hip roof over the a x b rectangle at (x0, y0), its location at height L and its plate p
// above it (the eaves at L + p), every side at the slope s: the outline's four edges, the ridge
// from (x0 + b/2, y0 + b/2) to (x0 + a - b/2, y0 + b/2) and the four hips from the corners to its
// ends, each once. The height lines lie 1 m and 2 m above the location, (k - p) / tan s inside
// the eaves for k = 1, 2, as closed rectangles, only where the roof reaches them: above the
// eaves (k > p) and below the ridge, which stands b/2 tan s above them.
TEST(QelOpeningPlanDraw, AHipRoofDrawsItsOutlineRidgeHipsAndTrueHeightLines) {
    const struct {
        double x0, y0, a, b, slopeDegrees, location, plate;
    } cases[] = {{0, 0, 10, 8, 30, 2.5, 0},    // lines at 3.5 and 4.5: 1.732 and 3.464 inside
                 {-3, 2, 12, 9, 45, 2.5, 0},   // 1 and 2 inside
                 {5, -4, 6, 4, 30, 2.5, 0},    // the ridge at 1.155 above the eaves: the 1 m line only
                 {0, 0, 10, 8, 30, 0, 2.5},    // eaves above both heights: no line
                 {0, 0, 10, 8, 45, 1.0, 1.5}}; // the 2 m line 0.5 inside, not the 1 m line
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " x " << c.b << " at " << c.slopeDegrees << " degrees, plate "
                                        << c.plate);
        PlanScene scene;
        const double s = c.slopeDegrees * M_PI / 180;
        auto* roof = new QelDbRoof;
        std::vector<KvGePoint2d> outline = {{c.x0, c.y0}, {c.x0 + c.a, c.y0}, {c.x0 + c.a, c.y0 + c.b},
                                            {c.x0, c.y0 + c.b}};
        std::vector<QelRoofEdge> edges(4);
        for (QelRoofEdge& e : edges) e.slope = s;
        ASSERT_EQ(roof->set(outline, edges, c.plate), Korv::eOk);
        ASSERT_EQ(roof->setLocation(KvGePoint3d(0, 0, c.location)), Korv::eOk);
        const KvDbObjectId id = append(scene.db, roof);
        const double half = c.b / 2, x0 = c.x0, y0 = c.y0, x1 = c.x0 + c.a, y1 = c.y0 + c.b;
        std::vector<Segment> expected;
        addRectangle(expected, x0, y0, x1, y1);
        expected.push_back({x0 + half, y0 + half, x1 - half, y0 + half});
        for (const Segment& hip : {Segment{x0, y0, x0 + half, y0 + half}, Segment{x1, y0, x1 - half, y0 + half},
                                   Segment{x1, y1, x1 - half, y0 + half}, Segment{x0, y1, x0 + half, y0 + half}})
            expected.push_back(hip);
        for (const double k : {2.0, 1.0}) {
            const double inset = (k - c.plate) / std::tan(s);
            if (inset > 0 && inset < half) addRectangle(expected, x0 + inset, y0 + inset, x1 - inset, y1 - inset);
        }
        const testkit::RecordingStream drawn = scene.plan(id);
        expectLines(drawn.ofKind("line"), expected);
        EXPECT_TRUE(drawn.ofKind("arc").empty()) << "no markers";
    }
}

// A straight curtain wall along x from (x0, y0), L long and d deep, frames fw wide: a member at
// each end, [x0, x0 + fw] and [x0 + L - fw, x0 + L] across [y0 - d/2, y0 + d/2], one centred on
// every mullion the cut plane (1.0) crosses, and between neighbouring members the panel line on
// the baseline; a transom at 2.0 lies above the cut and draws nothing.
TEST(QelOpeningPlanDraw, ACurtainWallDrawsItsMembersAndPanelsAtTheCutPlane) {
    const struct {
        double x0, y0, length, depth, frameWidth;
        std::vector<double> mullions;
    } cases[] = {{0, 0, 4.2, 0.1, 0.05, {}}, {2, 3, 6, 0.15, 0.08, {2.0, 4.0}}, {-1, -1, 3, 0.2, 0.1, {1.2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " long, " << c.mullions.size() << " mullions");
        PlanScene scene;
        auto* cw = new QelDbCurtainWallLayout;
        ASSERT_EQ(cw->setBaseline(KvGePoint3d(c.x0, c.y0, 0), KvGePoint3d(c.x0 + c.length, c.y0, 0)), Korv::eOk);
        ASSERT_EQ(cw->setHeight(2.75), Korv::eOk);
        ASSERT_EQ(cw->setDepth(c.depth), Korv::eOk);
        ASSERT_EQ(cw->setFrameWidth(c.frameWidth), Korv::eOk);
        std::vector<QelGridFrameEdge> edges;
        for (const double m : c.mullions) {
            QelGridFrameEdge e;
            e.start = KvGePoint2d(m, 0);
            e.end = KvGePoint2d(m, 2.75);
            edges.push_back(e);
        }
        QelGridFrameEdge transom;
        transom.start = KvGePoint2d(0, 2.0);
        transom.end = KvGePoint2d(c.length, 2.0);
        edges.push_back(transom);
        ASSERT_EQ(cw->setFrameEdges(edges), Korv::eOk);
        const KvDbObjectId id = append(scene.db, cw);
        std::vector<double> middles = {c.frameWidth / 2};
        for (const double m : c.mullions) middles.push_back(m);
        middles.push_back(c.length - c.frameWidth / 2);
        std::vector<Segment> expected;
        const double half = c.frameWidth / 2, y0 = c.y0 - c.depth / 2, y1 = c.y0 + c.depth / 2;
        for (const double m : middles) addRectangle(expected, c.x0 + m - half, y0, c.x0 + m + half, y1);
        for (size_t k = 0; k + 1 < middles.size(); ++k)
            expected.push_back({c.x0 + middles[k] + half, c.y0, c.x0 + middles[k + 1] - half, c.y0});
        expectLines(scene.plan(id).ofKind("line"), expected);
    }
}

} // namespace
