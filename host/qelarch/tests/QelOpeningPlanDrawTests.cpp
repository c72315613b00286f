// Windows, doors and roofs as the standard display configuration draws them in plan, read back
// from a recording stream and compared with the figures of the scene worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "QelArchTestSupport.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWindow.h"
#include "qelarch/QelDoorDisplay.h"
#include "qelbase/QelDbVarsFaceting.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/FloorSlab.h"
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

std::vector<Segment> rectangleLines(double x0, double y0, double x1, double y1) {
    std::vector<Segment> out;
    addRectangle(out, x0, y0, x1, y1);
    return out;
}

// The sides of the closed ring through the points.
std::vector<Segment> ringLines(const std::vector<std::pair<double, double>>& pts) {
    std::vector<Segment> out;
    for (size_t i = 0; i < pts.size(); ++i) {
        const auto& [x0, y0] = pts[i];
        const auto& [x1, y1] = pts[(i + 1) % pts.size()];
        out.push_back({x0, y0, x1, y1});
    }
    return out;
}

std::vector<Segment> joinedLines(const std::vector<std::vector<Segment>>& parts) {
    std::vector<Segment> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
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
        const KvDbObjectId style = scene.style(QelDbWindowStyle::desc(), L"W", c.frameWidth, c.frameDepth, c.follows);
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

// A window in a curved wall (0.3 thick, its baseline the arc of radius r about c from the angle
// a0 over the sweep t, counter-clockwise for t > 0) draws its frames as in a straight wall and
// its glass and sill lines along the wall: the glass on the baseline's circle (radius r, the
// middle of the faces), the sills on the faces' circles r - 0.15 and r + 0.15, all about c. The
// window's planes across the wall are x = 0 and x = w in its own coordinates, x along the chord
// from the baseline point at the arc length o (angle a0 + o / r, turning with t) to the one at
// o + w: a sill arc runs from the plane x = 0 to x = w, the glass from x = fw to w - fw, and
// each end lies on its circle. For r 5.7 over 90 degrees, o 1.0 and w 1.2 the chord lines of
// old lay up to r (1 - cos(w / 2r)) = 3.2 cm inside the convex face.
TEST(QelOpeningPlanDraw, AWindowInACurvedWallDrawsGlassAndSillsAlongTheWall) {
    const struct {
        double cx, cy, r, a0, sweep, offset, width;
    } cases[] = {{10, 20, 5.7, 0.0, M_PI / 2, 1.0, 1.2},
                 {-30, 5, 3.0, M_PI, -M_PI, 2.0, 1.5},
                 {40, -15, 12.0, -M_PI / 2, 1.5 * M_PI, 7.5, 2.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "r " << c.r << ", sweep " << c.sweep);
        PlanScene scene;
        const KvGePoint3d start(c.cx + c.r * std::cos(c.a0), c.cy + c.r * std::sin(c.a0), 0),
            end(c.cx + c.r * std::cos(c.a0 + c.sweep), c.cy + c.r * std::sin(c.a0 + c.sweep), 0);
        auto* w = new QelDbWall;
        ASSERT_EQ(w->set(start, end, 0.3, 2.5, std::tan(c.sweep / 4)), Korv::eOk);
        scene.wall = append(scene.db, w);
        const double fw = 0.05;
        const KvDbObjectId style = scene.style(QelDbWindowStyle::desc(), L"W", fw, 0.1, false);
        // Sized before it is anchored: in a curved wall the anchor takes the chord of the width.
        auto* made = new QelDbWindow;
        ASSERT_EQ(made->setStyleId(style), Korv::eOk);
        ASSERT_EQ(made->setSize(c.width, 2.0), Korv::eOk);
        const KvDbObjectId window = append(scene.db, made);
        {
            QelDbWindow* o = nullptr;
            QelDbWall* host = nullptr;
            ASSERT_EQ(kvdbOpenObject(o, window, KvDb::kForWrite), Korv::eOk);
            ASSERT_EQ(kvdbOpenObject(host, scene.wall, KvDb::kForWrite), Korv::eOk);
            EXPECT_EQ(o->anchorTo(host, c.offset, 0.9), Korv::eOk);
            host->close();
            o->close();
        }
        const double turn = c.sweep > 0 ? 1.0 : -1.0;
        auto onBaseline = [&](double s) {
            const double a = c.a0 + turn * s / c.r;
            return KvGePoint3d(c.cx + c.r * std::cos(a), c.cy + c.r * std::sin(a), 0);
        };
        const KvGePoint3d p1 = onBaseline(c.offset);
        const KvGeVector3d x = (onBaseline(c.offset + c.width) - p1).normal();
        const testkit::RecordingStream drawn = scene.plan(window);
        EXPECT_EQ(drawn.ofKind("line").size(), 8u) << "the two frames";
        const auto arcs = drawn.ofKind("arc");
        ASSERT_EQ(arcs.size(), 3u) << "the glass and both sills";
        std::vector<double> radii;
        for (const auto& arc : arcs) {
            ASSERT_EQ(arc.points.size(), 3u);
            EXPECT_NEAR(arc.points[0].x, c.cx, 1e-9);
            EXPECT_NEAR(arc.points[0].y, c.cy, 1e-9);
            const double radius =
                KvGePoint3d(arc.points[1].x, arc.points[1].y, 0).distanceTo(KvGePoint3d(c.cx, c.cy, 0));
            EXPECT_NEAR(KvGePoint3d(arc.points[2].x, arc.points[2].y, 0).distanceTo(KvGePoint3d(c.cx, c.cy, 0)), radius,
                        1e-9);
            radii.push_back(radius);
            // The ends' places along the chord: 0 and w for a sill, fw and w - fw for the glass.
            const bool glass = std::fabs(radius - c.r) < 1e-6;
            double u[2];
            for (int k = 0; k < 2; ++k) {
                const KvGePoint3d p(arc.points[1 + k].x, arc.points[1 + k].y, 0);
                u[k] = (p - p1).dotProduct(x);
            }
            EXPECT_NEAR(std::min(u[0], u[1]), glass ? fw : 0.0, 1e-9) << "radius " << radius;
            EXPECT_NEAR(std::max(u[0], u[1]), glass ? c.width - fw : c.width, 1e-9) << "radius " << radius;
        }
        std::sort(radii.begin(), radii.end());
        EXPECT_NEAR(radii[0], c.r - 0.15, 1e-9);
        EXPECT_NEAR(radii[1], c.r, 1e-9);
        EXPECT_NEAR(radii[2], c.r + 0.15, 1e-9);
    }
}

// The plan of a curved wall of two plies (Core 0.2 from -0.15, Finish 0.1 from 0.05 on its
// left) with a window w wide at the arc length o (sill 0.9, cut by the plan's plane): the
// faces and the plies' border are arcs about the wall's centre, on the circles r - 0.15, r + 0.05
// and r + 0.15 of a clockwise wall (the left away from the centre; r + 0.15, r - 0.05, r - 0.15
// counter-clockwise), never the body's chords. On the circle R each face runs the wall's arc
// R t less what the window's planes x = 0 and x = w cut out of it: with c/2 = r sin(w / 2r),
// R (asin((w - c/2) / R) + asin(c/2 / R)).
TEST(QelOpeningPlanDraw, ACurvedWallDrawsItsFacesAsArcsAroundItsWindow) {
    const struct {
        double cx, cy, r, a0, sweep, offset, width;
    } cases[] = {
        {10, 20, 5.7, 0.0, M_PI / 2, 1.0, 1.2}, {-30, 5, 3.0, M_PI, -M_PI, 1.0, 1.2}, {5, 0, 5.0, 0.0, M_PI, 6.0, 2.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "r " << c.r << ", sweep " << c.sweep);
        PlanScene scene;
        const KvGePoint3d start(c.cx + c.r * std::cos(c.a0), c.cy + c.r * std::sin(c.a0), 0),
            end(c.cx + c.r * std::cos(c.a0 + c.sweep), c.cy + c.r * std::sin(c.a0 + c.sweep), 0);
        auto* w = new QelDbWall;
        ASSERT_EQ(w->set(start, end, 0.3, 2.5, std::tan(c.sweep / 4)), Korv::eOk);
        scene.wall = append(scene.db, w);
        {
            KvDbObjectPointer<QelDbWall> wall(scene.wall, KvDb::kForWrite);
            ASSERT_EQ(wall->setComponents({{L"Core", 0.2, -0.15, 1, L""}, {L"Finish", 0.1, 0.05, 2, L""}}), Korv::eOk);
        }
        auto* made = new QelDbWindow;
        ASSERT_EQ(made->setSize(c.width, 2.0), Korv::eOk);
        const KvDbObjectId window = append(scene.db, made);
        {
            QelDbWindow* o = nullptr;
            QelDbWall* host = nullptr;
            ASSERT_EQ(kvdbOpenObject(o, window, KvDb::kForWrite), Korv::eOk);
            ASSERT_EQ(kvdbOpenObject(host, scene.wall, KvDb::kForWrite), Korv::eOk);
            EXPECT_EQ(o->anchorTo(host, c.offset, 0.9), Korv::eOk);
            host->close();
            o->close();
        }
        const double left = c.sweep > 0 ? -1.0 : 1.0; // the left side's radius turns this way
        const double radii[3] = {c.r + left * -0.15, c.r + left * 0.05, c.r + left * 0.15};
        const testkit::RecordingStream drawn = scene.plan(scene.wall);
        const KvGePoint3d centre(c.cx, c.cy, 0);
        // The window's planes across the wall: x along the chord of its arc from its left edge p1
        // on the centre line; every end of an arc that is no end of the wall stands on one of them.
        const double turn = c.sweep > 0 ? 1.0 : -1.0;
        auto onBaseline = [&](double s) {
            const double a = c.a0 + turn * s / c.r;
            return KvGePoint3d(c.cx + c.r * std::cos(a), c.cy + c.r * std::sin(a), 0);
        };
        const KvGePoint3d p1 = onBaseline(c.offset);
        const KvGeVector3d x = (onBaseline(c.offset + c.width) - p1).normal();
        double length[3] = {0, 0, 0};
        for (const auto& arc : drawn.ofKind("arc")) {
            for (int e = 1; e <= 2; ++e) {
                const KvGeVector3d radial = KvGePoint3d(arc.points[e].x, arc.points[e].y, 0) - centre;
                const double at = std::atan2(radial.y, radial.x);
                const bool wallEnd = std::fabs(std::remainder(at - c.a0, 2 * M_PI)) < 1e-7 ||
                                     std::fabs(std::remainder(at - c.a0 - c.sweep, 2 * M_PI)) < 1e-7;
                const double u = (KvGePoint3d(arc.points[e].x, arc.points[e].y, 0) - p1).dotProduct(x);
                EXPECT_TRUE(wallEnd || std::fabs(u) < 1e-6 || std::fabs(u - c.width) < 1e-6)
                    << "an arc of radius " << radial.length() << " ends " << u << " along the window";
            }
            ASSERT_EQ(arc.points.size(), 3u);
            EXPECT_NEAR(KvGePoint3d(arc.points[0].x, arc.points[0].y, 0).distanceTo(centre), 0.0, 1e-9);
            const KvGeVector3d a = KvGePoint3d(arc.points[1].x, arc.points[1].y, 0) - centre,
                               b = KvGePoint3d(arc.points[2].x, arc.points[2].y, 0) - centre;
            int k = -1;
            for (int i = 0; i < 3; ++i)
                if (std::fabs(a.length() - radii[i]) < 1e-7 && std::fabs(b.length() - radii[i]) < 1e-7) k = i;
            ASSERT_GE(k, 0) << "an arc of radius " << a.length();
            length[k] += radii[k] * a.angleTo(b);
        }
        // No line is a chord of a face's circle.
        for (const auto& line : drawn.ofKind("line")) {
            const double d0 = KvGePoint3d(line.points[0].x, line.points[0].y, 0).distanceTo(centre),
                         d1 = KvGePoint3d(line.points[1].x, line.points[1].y, 0).distanceTo(centre);
            for (const double radius : radii)
                EXPECT_FALSE(std::fabs(d0 - radius) < 1e-7 && std::fabs(d1 - radius) < 1e-7) << "a chord of " << radius;
        }
        const double half = c.r * std::sin(c.width / 2 / c.r), t = std::fabs(c.sweep);
        for (const int k : {0, 2}) {
            const double R = radii[k];
            EXPECT_NEAR(length[k], R * t - R * (std::asin((c.width - half) / R) + std::asin(half / R)), 1e-6)
                << "face " << R;
        }
        EXPECT_GT(length[1], 0.0) << "the plies' border";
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
        int percent; // -1: the default swing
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
            expected.push_back(
                {h.hingeX, hingeY, h.hingeX + h.dir * leaf * std::cos(swing), hingeY + side * leaf * std::sin(swing)});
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
        std::vector<KvGePoint2d> outline = {
            {c.x0, c.y0}, {c.x0 + c.a, c.y0}, {c.x0 + c.a, c.y0 + c.b}, {c.x0, c.y0 + c.b}};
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

// A composite roof (a mass element) over an attic: the house's roof over -0.15..11.15 x -0.15..9.15,
// 45 degrees from its eaves at 6.30, 0.20 thick, joined in one solid with a garage's hip roof of
// 30 degrees over 11.50..14.50 x 3..6 (eaves 2.50) beside it; the attic floor's top 5.70 (slab
// 5.50..5.70 over the roof's outline), the ground slab's top 0.00. The lines start at the attic
// floor. With hips all round, the underside is 6.30 + d at the distance d from the eave outline:
// 1 m over the floor at d = 0.40, the ring 10.50 x 8.50 (length 38.00, area 89.25), 2 m at
// d = 1.40, 8.50 x 6.50 (30.00, 55.25). With gables east and west the underside rises from the
// south and north eaves only, and each line is the band between the slopes closed along the
// gables: 11.30 x 8.50 (39.60, 96.05) and 11.30 x 6.50 (35.60, 73.45). The garage reaches 3.37
// at most and has no line. The whole scene is turned about the site's point and moved far out:
// the lines do not change. Turned 35 or 217 degrees, the garage's corners lie in the plan box of
// the attic floor though not over it (they stood there for its lowest point, the garage's eaves,
// and the lines fell to the ground slab, below the roof: none was drawn).
TEST(QelOpeningPlanDraw, ACompositeRoofsHeightLinesStartAtTheFloorUnderItTurnedAndFar) {
    struct Line {
        double length, area;
    };
    const struct {
        bool gables;
        Line higher, lower;
    } kinds[] = {{false, {30.0, 55.25}, {38.0, 89.25}}, {true, {35.6, 73.45}, {39.6, 96.05}}};
    const double turns[] = {0.0, 35.0, 90.0, 217.0};
    const std::pair<double, double> sites[] = {{0.0, 0.0}, {3500000.0, 5800000.0}};
    auto roofBody = [](const std::vector<KvGePoint2d>& outline, double degrees, double plate, bool gables) {
        QelDbRoof roof;
        QelRoofEdge edge;
        edge.slope = degrees * M_PI / 180;
        std::vector<QelRoofEdge> edges(outline.size(), edge);
        for (size_t i = 1; gables && i < edges.size(); i += 2) edges[i].gable = true;
        Volumod::Body body;
        EXPECT_EQ(roof.set(outline, edges, plate), Korv::eOk);
        EXPECT_EQ(roof.bodyWorld(body), Korv::eOk);
        return body;
    };
    for (const auto& kind : kinds)
        for (const double turn : turns)
            for (const auto& [x0, y0] : sites) {
                SCOPED_TRACE(testing::Message() << (kind.gables ? "gables" : "hips") << ", turned " << turn << " at "
                                                << x0 << " / " << y0);
                PlanScene scene;
                const double c = std::cos(turn * M_PI / 180), s = std::sin(turn * M_PI / 180);
                auto at = [&](double x, double y) { return KvGePoint2d(x0 + x * c - y * s, y0 + x * s + y * c); };
                for (const double top : {0.0, 5.7})
                    testkit::addFloorSlab(scene.db,
                                          {at(-0.15, -0.15), at(11.15, -0.15), at(11.15, 9.15), at(-0.15, 9.15)}, 0.2,
                                          top - 0.2);
                Volumod::Body solid =
                    roofBody({{-0.15, -0.15}, {11.15, -0.15}, {11.15, 9.15}, {-0.15, 9.15}}, 45, 6.3, kind.gables) +
                    roofBody({{11.5, 3}, {14.5, 3}, {14.5, 6}, {11.5, 6}}, 30, 2.5, false);
                solid.transform(Volumod::Transf3d::rotation(
                    Volumod::Line3d(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(0, 0, 1)), turn * M_PI / 180));
                const KvGePoint2d middle = at(7.0, 4.5);
                const KvGePoint3d centre(middle.x, middle.y, 6.3);
                solid.translate(Volumod::Vector3d(x0 - centre.x, y0 - centre.y, -centre.z));
                auto* element = new QelDbMassElem;
                ASSERT_EQ(element->setLocation(centre), Korv::eOk);
                ASSERT_EQ(element->setBody(solid), Korv::eOk);
                const testkit::RecordingStream drawn = scene.plan(append(scene.db, element));
                for (const auto& [z, expected] : {std::pair{7.7, kind.higher}, std::pair{6.7, kind.lower}}) {
                    // The line's segments at its height: their length, and the area they enclose
                    // (the shoelace sum about the site's point, one closed line).
                    double length = 0.0, twice = 0.0;
                    int segments = 0;
                    for (const auto& l : drawn.ofKind("line")) {
                        const KvGePoint3d& a = l.points[0];
                        const KvGePoint3d& b = l.points[1];
                        if (std::fabs(a.z - z) > 1e-6 || std::fabs(b.z - z) > 1e-6) continue;
                        ++segments;
                        length += std::hypot(b.x - a.x, b.y - a.y);
                        twice += (a.x - x0) * (b.y - y0) - (b.x - x0) * (a.y - y0);
                    }
                    EXPECT_EQ(segments, 4) << "the line at " << z;
                    EXPECT_NEAR(length, expected.length, 1e-6) << "the line at " << z;
                    EXPECT_NEAR(std::fabs(twice) / 2, expected.area, 1e-6) << "the line at " << z;
                }
            }
}

// A roof above the cut plane is seen from above in plan: its hatch covers its outline moved out
// by the overhangs, as its outline lines do, not only the part over the walls. Plate 2.8 over a
// location at 0, so the cut plane (1.0) misses every roof; overhang 0.5 on every edge:
//   hip 10 x 8 at 30 off the origin: 11 x 9 = 99 (over the walls 80);
//   saddle 10 x 6 at 40, gables east and west reaching out 0.5 too: 11 x 7 = 77 (60);
//   hip 12 x 8 at 40 turned 30 degrees about (80, 10): 13 x 9 = 117 (96);
//   L 10 x 8 less a 4 x 4 notch at 40: 64 + 36 x 0.5 (its perimeter) + 4 x 0.25 (five outer
//   corners less one inner) = 83 (64).
TEST(QelOpeningPlanDraw, ARoofAboveTheCutPlaneIsHatchedOutToItsEaves) {
    const double a = M_PI / 6;
    auto turned = [&](double x, double y) {
        return KvGePoint2d(80 + x * std::cos(a) - y * std::sin(a), 10 + x * std::sin(a) + y * std::cos(a));
    };
    const struct {
        const char* name;
        std::vector<KvGePoint2d> outline;
        std::vector<double> pitches; // degrees; 90 a gable
        double area;
    } cases[] = {
        {"hip", {{-3, 2}, {7, 2}, {7, 10}, {-3, 10}}, {30, 30, 30, 30}, 99},
        {"saddle", {{60, 10}, {70, 10}, {70, 16}, {60, 16}}, {40, 90, 40, 90}, 77},
        {"turned hip", {turned(0, 0), turned(12, 0), turned(12, 8), turned(0, 8)}, {40, 40, 40, 40}, 117},
        {"L", {{20, 10}, {30, 10}, {30, 14}, {26, 14}, {26, 18}, {20, 18}}, {40, 40, 40, 40, 40, 40}, 83},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlanScene scene;
        std::vector<QelRoofEdge> edges;
        for (double p : c.pitches) {
            QelRoofEdge e;
            e.gable = p >= 90;
            e.slope = e.gable ? 0.0 : p * M_PI / 180;
            e.overhang = 0.5;
            edges.push_back(e);
        }
        auto* roof = new QelDbRoof;
        ASSERT_EQ(roof->set(c.outline, edges, 2.8), Korv::eOk);
        const testkit::RecordingStream drawn = scene.plan(append(scene.db, roof));
        const auto hatches = drawn.ofKind("hatch");
        ASSERT_EQ(hatches.size(), 1u);
        EXPECT_EQ(hatches[0].loops, 1);
        double area = 0.0;
        const std::vector<KvGePoint3d>& p = hatches[0].points;
        for (size_t i = 0; i < p.size(); ++i) {
            const KvGePoint3d& q = p[(i + 1) % p.size()];
            area += p[i].x * q.y - q.x * p[i].y;
        }
        EXPECT_NEAR(std::fabs(area) / 2.0, c.area, 1e-6);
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

// Curtain walls whose ends meet, each drawn through the plan set, in block order. A corner of two
// closes with one member, drawn by the curtain wall first in the block: the bands are cut on the
// line through the corners where their faces meet and the member reaches its width along each
// band, or as far as that line reaches. Members of a curtain wall 0.1 deep are 0.05 wide, of one
// 0.2 deep 0.1 wide.
// L of two depths, (-4,0)-(0,0) 0.1 and (0,0)-(0,3) 0.2: the faces y = 0.05 and x = -0.1 meet at
// (-0.1, 0.05), y = -0.05 and x = 0.1 at (0.1, -0.05); the first band reaches 0.1 back from the
// corner (the second's face), the second its width 0.1: the rectangle [-0.1, 0.1] x [-0.05, 0.1],
// the first's panel ends at x = -0.1, the second's starts at y = 0.1.
// The same with the second first in the block: the second draws the corner member.
// A straight run on, (0,0)-(4,0) and (4,0)-(7,0): the bands end square at x = 4 and the member
// is [3.95, 4.05] across the depth.
// Three ends at one point (a T, (-4,0)-(0,0), (0,0)-(4,0), (0,0)-(0,3)): one member closes the
// point, drawn by the first: round the point each band's left face runs into the next one's right
// face, at (0.05, 0.05) and (-0.05, 0.05), and on along y = -0.05 between the two in line, so each
// band stops its member width 0.05 from the point and the member is [-0.05, 0.05] x [-0.05, 0.05].
// Four (an X, (0,-3)-(0,0) added): the same square, the fourth's panel from y = -0.05.
// Three ends, two of them 16.26° apart: (0,0)-(4,0), (0,0)-(4.8,1.4) along b = (0.96, 0.28) with left
// normal nb = (-0.28, 0.96), and (-4,0)-(0,0). The first's left face y = 0.05 meets the second's
// right face -0.28 x + 0.96 y = -0.05 at (0.35, 0.05), 0.35 along both (0.05 cot 8.13°, tan 8.13° =
// 1/7); the second's left face meets the third's face y = 0.05 at (-1/140, 0.05); the third and the
// first run on along y = -0.05. So the first and second stop 0.35 from the point, the third its
// member width 0.05: the member (0.35, -0.05), (0.35, 0.05), 0.35 b + 0.05 nb = (0.322, 0.146),
// (-1/140, 0.05), (-0.05, 0.05), (-0.05, -0.05), drawn by the first. Past it the first's and the
// second's bands touch at (0.35, 0.05) only: no overlap, and no gap between member and bands. The
// second's panel from 0.35 b = (0.336, 0.098) to 4.95 b = (4.752, 1.386), its free member 4.95 b
// -/+ 0.05 nb and 5 b -/+ 0.05 nb.
TEST(QelOpeningPlanDraw, CurtainWallsMeetingAtTheirEndsCloseTheCornerWithOneMember) {
    struct Wall {
        double x0, y0, x1, y1, depth, frameWidth;
        std::vector<Segment> lines;
    };
    const std::vector<Segment> firstOfL = joinedLines(
        {rectangleLines(-4, -0.05, -3.95, 0.05), rectangleLines(-0.1, -0.05, 0.1, 0.1), {{-3.95, 0, -0.1, 0}}});
    const struct Case {
        const char* name;
        std::vector<Wall> walls;
    } cases[] = {
        {"L of two depths",
         {{-4, 0, 0, 0, 0.1, 0.05, firstOfL},
          {0, 0, 0, 3, 0.2, 0.1, joinedLines({rectangleLines(-0.1, 2.9, 0.1, 3), {{0, 0.1, 0, 2.9}}})}}},
        {"L of two depths, the second first",
         {{0, 0, 0, 3, 0.2, 0.1,
           joinedLines({rectangleLines(-0.1, 2.9, 0.1, 3), rectangleLines(-0.1, -0.05, 0.1, 0.1), {{0, 0.1, 0, 2.9}}})},
          {-4, 0, 0, 0, 0.1, 0.05, joinedLines({rectangleLines(-4, -0.05, -3.95, 0.05), {{-3.95, 0, -0.1, 0}}})}}},
        {"straight run on",
         {{0, 0, 4, 0, 0.1, 0.05,
           joinedLines(
               {rectangleLines(0, -0.05, 0.05, 0.05), rectangleLines(3.95, -0.05, 4.05, 0.05), {{0.05, 0, 3.95, 0}}})},
          {4, 0, 7, 0, 0.1, 0.05, joinedLines({rectangleLines(6.95, -0.05, 7, 0.05), {{4.05, 0, 6.95, 0}}})}}},
        {"T of three ends",
         {{-4, 0, 0, 0, 0.1, 0.05,
           joinedLines({rectangleLines(-4, -0.05, -3.95, 0.05),
                        rectangleLines(-0.05, -0.05, 0.05, 0.05),
                        {{-3.95, 0, -0.05, 0}}})},
          {0, 0, 4, 0, 0.1, 0.05, joinedLines({rectangleLines(3.95, -0.05, 4, 0.05), {{0.05, 0, 3.95, 0}}})},
          {0, 0, 0, 3, 0.1, 0.05, joinedLines({rectangleLines(-0.05, 2.95, 0.05, 3), {{0, 0.05, 0, 2.95}}})}}},
        {"X of four ends",
         {{-4, 0, 0, 0, 0.1, 0.05,
           joinedLines({rectangleLines(-4, -0.05, -3.95, 0.05),
                        rectangleLines(-0.05, -0.05, 0.05, 0.05),
                        {{-3.95, 0, -0.05, 0}}})},
          {0, 0, 4, 0, 0.1, 0.05, joinedLines({rectangleLines(3.95, -0.05, 4, 0.05), {{0.05, 0, 3.95, 0}}})},
          {0, 0, 0, 3, 0.1, 0.05, joinedLines({rectangleLines(-0.05, 2.95, 0.05, 3), {{0, 0.05, 0, 2.95}}})},
          {0, -3, 0, 0, 0.1, 0.05, joinedLines({rectangleLines(-0.05, -3, 0.05, -2.95), {{0, -2.95, 0, -0.05}}})}}},
        {"three ends, two within 20°",
         {{0, 0, 4, 0, 0.1, 0.05,
           joinedLines(
               {ringLines(
                    {{0.35, -0.05}, {0.35, 0.05}, {0.322, 0.146}, {-1.0 / 140, 0.05}, {-0.05, 0.05}, {-0.05, -0.05}}),
                rectangleLines(3.95, -0.05, 4, 0.05),
                {{0.35, 0, 3.95, 0}}})},
          {0, 0, 4.8, 1.4, 0.1, 0.05,
           joinedLines({ringLines({{4.766, 1.338}, {4.814, 1.352}, {4.786, 1.448}, {4.738, 1.434}}),
                        {{0.336, 0.098, 4.752, 1.386}}})},
          {-4, 0, 0, 0, 0.1, 0.05, joinedLines({rectangleLines(-4, -0.05, -3.95, 0.05), {{-3.95, 0, -0.05, 0}}})}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanScene scene;
        std::vector<KvDbObjectId> ids;
        for (const Wall& w : c.walls) {
            auto* cw = new QelDbCurtainWallLayout;
            ASSERT_EQ(cw->setBaseline(KvGePoint3d(w.x0, w.y0, 0), KvGePoint3d(w.x1, w.y1, 0)), Korv::eOk);
            ASSERT_EQ(cw->setHeight(2.75), Korv::eOk);
            ASSERT_EQ(cw->setDepth(w.depth), Korv::eOk);
            ASSERT_EQ(cw->setFrameWidth(w.frameWidth), Korv::eOk);
            ids.push_back(append(scene.db, cw));
        }
        for (size_t k = 0; k < ids.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "curtain wall " << k + 1);
            expectLines(scene.plan(ids[k]).ofKind("line"), c.walls[k].lines);
        }
    }
}


// A curtain wall ending on a wall's long face stops on it, cut across at the angle it meets it, and
// draws its own end member there: from the cut to its member width beyond the face's farther
// crossing. Curtain walls 0.2 deep with members 0.1, walls 0.24 thick (faces 0.12 off their
// baselines); the wall's own plan is not changed.
// On the length at right angles, (3, 0)-(3, 3) on (0, 0)-(6, 0): cut on y = 0.12, the member
// [2.9, 3.1] x [0.12, 0.22], the panel from 0.22 to the free end's member at 2.9.
// The same from the other side, drawn towards the wall, (3, -3)-(3, 0) on the wall drawn
// (6, 0)-(0, 0): cut on the face y = -0.12, the member [2.9, 3.1] x [-0.22, -0.12].
// A sharp corner at the wall's end: (0, 0)-(4.8, 1.4), 5 long along a = (0.96, 0.28) (16.26° from
// the wall (0, 0)-(6, 0)), left normal n = (-0.28, 0.96). It runs out of the wall through y = 0.12;
// a face at offset o across it crosses there (0.12 - 0.96 o) / 0.28 along it: 27/35 for o = -0.1,
// 3/35 for o = 0.1. The member reaches 27/35 + 0.1 = 61/70: its corners 27/35 a - 0.1 n =
// (26.9/35, 0.12), 61/70 a - 0.1 n = (60.52/70, 10.36/70), 61/70 a + 0.1 n = (56.6/70, 23.8/70),
// 3/35 a + 0.1 n = (1.9/35, 0.12). The panel from 61/70 a = (58.56/70, 17.08/70) to 4.9 a =
// (4.704, 1.372); the free end's member 4.9 a -/+ 0.1 n, 5 a -/+ 0.1 n.
TEST(QelOpeningPlanDraw, ACurtainWallEndingOnAWallsFaceStopsThereWithItsOwnMember) {
    const auto ring = ringLines;
    const struct {
        const char* name;
        double wx0, wy0, wx1, wy1, cx0, cy0, cx1, cy1;
        std::vector<Segment> lines;
    } cases[] = {
        {"on the length at right angles", 0, 0, 6, 0, 3, 0, 3, 3,
         joinedLines({rectangleLines(2.9, 0.12, 3.1, 0.22), rectangleLines(2.9, 2.9, 3.1, 3), {{3, 0.22, 3, 2.9}}})},
        {"on the length from the other side", 6, 0, 0, 0, 3, -3, 3, 0,
         joinedLines(
             {rectangleLines(2.9, -3, 3.1, -2.9), rectangleLines(2.9, -0.22, 3.1, -0.12), {{3, -2.9, 3, -0.22}}})},
        {"sharp at the wall's end", 0, 0, 6, 0, 0, 0, 4.8, 1.4,
         joinedLines({ring({{26.9 / 35, 0.12}, {60.52 / 70, 10.36 / 70}, {56.6 / 70, 23.8 / 70}, {1.9 / 35, 0.12}}),
                      ring({{4.732, 1.276}, {4.828, 1.304}, {4.772, 1.496}, {4.676, 1.468}}),
                      {{58.56 / 70, 17.08 / 70, 4.704, 1.372}}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlanScene scene;
        auto* w = new QelDbWall;
        ASSERT_EQ(w->set(KvGePoint3d(c.wx0, c.wy0, 0), KvGePoint3d(c.wx1, c.wy1, 0), 0.24, 2.5), Korv::eOk);
        scene.wall = append(scene.db, w);
        auto* cw = new QelDbCurtainWallLayout;
        ASSERT_EQ(cw->setBaseline(KvGePoint3d(c.cx0, c.cy0, 0), KvGePoint3d(c.cx1, c.cy1, 0)), Korv::eOk);
        ASSERT_EQ(cw->setHeight(2.75), Korv::eOk);
        ASSERT_EQ(cw->setDepth(0.2), Korv::eOk);
        ASSERT_EQ(cw->setFrameWidth(0.1), Korv::eOk);
        expectLines(scene.plan(append(scene.db, cw)).ofKind("line"), c.lines);
    }
}

// A curtain wall ending where two or more walls meet (an L, a T or a cross of walls) stops on the
// first wall face its band meets coming in, round the walls' corner where one lies within its band,
// and draws its own end member there: from the cut to its member width beyond the cut's farthest
// point, across its depth. Curtain walls 0.2 deep with members 0.1, walls 0.24 thick (faces 0.12
// off their baselines, an L mitred through its inner and outer corner); r = sqrt 2.
// Into an L's inner corner on the diagonal: the walls (0, 0)-(6, 0) and (0, 0)-(0, 6), the curtain
// wall (0, 0)-(4, 4) along a = (1, 1) / r, left normal n = (-1, 1) / r. Its right face (-0.1 n)
// leaves the first wall's inner face y = 0.12 at (0.12 + 0.2 / r, 0.12), 0.12 r + 0.1 along it,
// its left face the second's x = 0.12 at (0.12, 0.12 + 0.2 / r), and its baseline runs through the
// inner corner (0.12, 0.12): the cut is the V through the three. The member reaches
// 0.12 r + 0.2 along a: (0.12 + 0.3 / r, 0.12 + 0.1 / r) and its mirror. The panel from
// (0.12 + 0.2 / r) (1, 1) to (4 - 0.1 / r) (1, 1); the free end's member 4 r - 0.1 to 4 r along a.
// Onto an L's outer corner on the diagonal, from outside: the curtain wall (0, 0)-(-4, -4),
// a = -(1, 1) / r, n = (1, -1) / r. Its faces leave the walls' outer faces x = -0.12 and
// y = -0.12 at (-0.12, 0.2 / r - 0.12) and its mirror, 0.12 r - 0.1
// along it; its baseline leaves at the outer corner (-0.12, -0.12), 0.12 r along it, the cut's
// farthest point. The member reaches 0.12 r + 0.1: (-0.12 - 0.2 / r, -0.12) and its mirror.
// Into a T's corner at 53.13°, off the origin: the run (0, 0)-(6, 0), the stem (3, 0)-(3, 4)
// stopping on the run's face; the curtain wall (3, 0)-(6, 4), a = (0.6, 0.8), n = (-0.8, 0.6). Its
// right face (3.08 + 0.6 s, 0.8 s - 0.06) leaves the run's face y = 0.12 at s = 0.225, x = 3.215,
// outside the stem (x > 3.12); its left face (2.92 + 0.6 s, 0.8 s + 0.06) reaches y = 0.12 inside the
// stem and leaves its face x = 3.12 at s = 1/3, y = 0.326667; the inner corner (3.12, 0.12) lies
// 0.024 right of the baseline. The cut (3.215, 0.12), (3.12, 0.12), (3.12, 0.98 / 3); the member
// reaches 1/3 + 0.1: (3.34, 0.86 / 3), (3.18, 1.22 / 3). The panel from (3.26, 1.04 / 3) to
// 4.9 a = (5.94, 3.92); the free end's member 4.9 a -/+ 0.1 n, 5 a -/+ 0.1 n. The same drawn from
// (6, 4) towards the T.
// Three ends with one curtain wall within 20° of the wall: the wall (0, 0)-(6, 0), the curtain wall
// (0, 0)-(4.8, 1.4) 16.26° from it leaves through its face y = 0.12 as at a sharp corner alone
// (the member of the sharp corner in the test above), and the curtain wall (0, 0)-(0, -3) joins the
// wall's end as though it were not there: its faces x = 0.1 and -0.1 meet the wall's faces
// y = -0.12 and 0.12, 0.12 along it, and its member stops at the wall's end line x = 0:
// [-0.1, 0] x [-0.12, 0.12]; its panel from (0, -0.12) to (0, -2.9).
// Two curtain walls in a T's two corners, (3, 0)-(6, 4) and its mirror (3, 0)-(0, 4) in x = 3: the
// stem lies between them, so each stops on the walls as alone (the row above and its mirror).
// Two curtain walls continuing an L's walls, (0, 0)-(-4, 0) and (0, 0)-(0, -4), the walls along +x
// and +y: each leaves the other leg's outer face x = -0.12 (y = -0.12) square, its member
// [-0.22, -0.12] x [-0.1, 0.1] (and its mirror); the bands overlap only in [-0.1, 0]^2, inside the
// walls, so they do not meet. Panels from 0.22 to 3.9 along them.
// Two curtain walls out of the open side of a T, off the origin: the run (-1, 1)-(5, 1), the stem
// (2, 1)-(2, 5), A = (2, 1)-(4.4, -2.2) along a = (0.6, -0.8), left normal n = (0.8, 0.6), and
// B = (2, 1)-(-0.4, -2.2) along b = (-0.6, -0.8), m = (0.8, -0.6), both 4 long. Relative to (2, 1), the
// line t a + s n leaves the run's face y = -0.12 at t = 0.15 + 0.75 s, at most 0.225 (s = 0.1): alone,
// A's member would reach 0.325 along it, B's likewise. A's right face (s = -0.1) and B's left face
// meet at (0, -1/6), below the face: the bands overlap outside the wall, so they meet as a corner
// with both members reaching 0.325 (more than the faces' meeting point, 0.1 cot 36.87° = 2/15, along
// each). A's ends 0.325 a -/+ 0.1 n = (0.115, -0.32), (0.275, -0.2), B's (-0.115, -0.32), (-0.275, -0.2);
// the outer faces s = 0.1 of A and -0.1 of B meet behind the point, so the member runs from (0.275,
// -0.2) and (-0.275, -0.2) along them up to the run's face at x = 0.135 + 0.08 = +/-0.215: one
// member, drawn by A (first in the block), the seven corners (0.115, -0.32), (0, -1/6), (-0.115,
// -0.32), (-0.275, -0.2), (-0.215, -0.12), (0.215, -0.12), (0.275, -0.2). Panels from 0.325 a =
// (0.195, -0.26) to 3.9 a; the free ends' members 3.9 to 4 along each. The same with B first in the
// block and both drawn towards the T: B draws the member.
// Three ends at the end of a wall 0.40 thick (faces 0.2 off its baseline), (0, 0)-(6, 0): A =
// (0, 0)-(4.8, 1.4) 16.26° from it along a = (0.96, 0.28), n = (-0.28, 0.96), B = (0, 0)-(2.4, 1.8)
// along b = (0.8, 0.6), m = (-0.6, 0.8), and (0, 0)-(0, -3) at right angles. A leaves the wall through
// its face y = 0.2 at t = (0.2 - 0.96 s) / 0.28 along it, 7.4/7 at its right face s = -0.1 (x = 7.3/7,
// before the wall's end) and 0.104/0.28 at its left one: alone its member would reach 8.1/7. B leaves
// it at t = (0.2 - 0.8 s) / 0.6, 0.466667 at its right face and 0.2 at its left one, where x = 0.1,
// within the wall's length: alone it would reach 17/30. A's left face and B's right face meet on the
// bisector (2, 1) / sqrt 5 at 0.1 / sin 10.305° = 0.25 sqrt 5, at (0.5, 0.25), beyond the face: B
// reaches into what is left of A, so they meet as a corner, 8.1/7 along A and 17/30 along B (the
// faces' meeting point is 0.55 along each); the outer faces meet behind the point at (-0.5, -0.25),
// beyond the face only from A's right face's crossing (7.3/7, 0.2) to B's left face's (0.1, 0.2).
// The member, drawn by A: A's ends 8.1/7 a -/+ 0.1 n = (7.972/7, 0.228), (7.58/7, 0.42), the face
// from (7.3/7, 0.2) to (0.1, 0.2), B's ends 17/30 b + 0.1 m = (11.8/30, 0.42) and - 0.1 m =
// (15.4/30, 0.26), and (0.5, 0.25) between the bands. Panels from 8.1/7 a = (7.776/7, 0.324) and
// 17/30 b = (13.6/30, 0.34). The third joins the wall's end as though the two were not there: its
// faces meet the wall's 0.2 along it, its member [-0.1, 0] x [-0.2, 0.2].
// Two curtain walls outside an L, the sector from the wall along +y round to the one along +x,
// wider than a half-turn, drawn 1 right of and 2 above the origin (figures relative to the point):
// the walls (0, 0)-(6, 0) and (0, 0)-(0, 6), 0.24 thick, their outer faces x = -0.12 and
// y = -0.12 meeting at q = (-0.12, -0.12); A = (0, 0)-(-4, 0) along a = (-1, 0), left normal
// n = (0, -1), and B = (0, 0)-(-2.4, -3.2) along b = (-0.6, -0.8), m = (0.8, -0.6), 53.13° apart.
// Alone, A stops on x = -0.12, 0.12 along it, and reaches 0.22. B's line t b + s m leaves the walls
// on y = -0.12 at t = 0.15 - 0.75 s for s >= -0.024 and on x = -0.12 at t = 0.2 + 4 s / 3 below
// that: the cut runs round q, its farthest point, q . b = 0.168 along it, and B reaches 0.268. The
// bands overlap outside the walls (the point (-0.15, -0.05) lies in both, left of x = -0.12), so
// they meet as a corner: A's right face y = -0.1 and B's left face meet at (-0.2, -0.1), 0.2 along
// each, its left face y = 0.1 and B's right face behind the point at (0.2, 0.1). The corner's member
// (-0.22, 0.1), (0.2, 0.1), 0.268 b + 0.1 m = (-0.0808, -0.2744), 0.268 b - 0.1 m = (-0.2408,
// -0.1544), (-0.2, -0.1), (-0.22, -0.1) gives up to the walls the corner x > -0.12, y > -0.12: its
// side along y = 0.1 goes in at (-0.12, 0.1), B's right face (0.08 - 0.6 t, -0.06 - 0.8 t) comes out
// across y = -0.12 at t = 0.075, x = 0.035, so q becomes a corner of the member: (-0.22, 0.1),
// (-0.12, 0.1), q, (0.035, -0.12), (-0.0808, -0.2744), (-0.2408, -0.1544), (-0.2, -0.1), (-0.22,
// -0.1), drawn by A (first in the block). Panels from 0.22 along A and from 0.268 b = (-0.1608,
// -0.2144) to 3.9 along each; the free ends' members 3.9 to 4 along each.
// The same at the origin with walls 0.30 thick (faces 0.15), B first in the block and both drawn
// towards the point: A reaches 0.25, B q . b = 0.09 + 0.12 = 0.21 + 0.1 = 0.31. The faces meet where
// they did; B draws (-0.25, 0.1), (-0.15, 0.1), (-0.15, -0.15), B's right face across y = -0.15 at
// t = 0.1125, (0.0125, -0.15), 0.31 b + 0.1 m = (-0.106, -0.308), 0.31 b - 0.1 m = (-0.266, -0.188),
// (-0.2, -0.1), (-0.25, -0.1). Panels from (-0.25, 0) and 0.31 b = (-0.186, -0.248).
// Two curtain walls within 20° of the wall, both 5 long, reaching into each other beyond its face: the
// wall (0, 0)-(6, 0) 0.24 thick, A = (0, 0)-(4.8, 1.4) along a = (0.96, 0.28) (16.26°), n = (-0.28,
// 0.96), and B along b = (7, 1) / 5 r (8.13°, tan 1/7), m = (-1, 7) / 5 r, to 5 b = (3.5 r, 0.5 r).
// Alone, A's faces leave the face y = 0.12 at 27/35 and 3/35 along it (the rows above) and it reaches
// 61/70; B's line t b + s m leaves it at t = 5 r (0.12 - 7 s / 5 r) = 0.6 r - 7 s, 0.6 r + 0.7 at its
// right face, where x = 0.84 + 1 / r, and 0.6 r - 0.7 at its left one: it reaches 0.6 r + 0.8. They
// meet as a sharp corner 8.13° wide: A's right face and B's left face meet 0.1 cot 4.065° =
// 0.1 (7 + 5 r) = 0.7 + 0.5 r along each, at M = (0.7 + 0.48 r, 0.1 + 0.14 r), A's left face and
// B's right face behind the point, given way to the line between the square ends there; A so
// reaches 0.7 + 0.5 r, B its own 0.6 r + 0.8 (= k (7, 1) with k = 0.12 + 0.08 r). Of that member
// what lies in the wall is taken away: from B's end along its right face to the face, along the face
// to A's left face, along it to A's end. The member, drawn by A: M, k (7, 1) + 0.1 m = (0.84 + 0.55 r,
// 0.12 + 0.15 r), k (7, 1) - 0.1 m = (0.84 + 0.57 r, 0.12 + 0.01 r), (0.84 + 1 / r, 0.12),
// (1.9/35, 0.12), (0.7 + 0.5 r) a + 0.1 n = (0.644 + 0.48 r, 0.292 + 0.14 r). Panels from
// (0.7 + 0.5 r) a = (0.672 + 0.48 r, 0.196 + 0.14 r) to 4.9 a and from k (7, 1) to 4.9 b =
// (3.43 r, 0.49 r); B's free end member 4.9 b -/+ 0.1 m, 5 b -/+ 0.1 m: (3.44 r, 0.42 r), (3.51 r,
// 0.43 r), (3.49 r, 0.57 r), (3.42 r, 0.56 r). The same mirrored in y = 0, 1 right of and 2 above the
// origin, B first in the block: B draws the member.
TEST(QelOpeningPlanDraw, ACurtainWallEndingWhereWallsMeetStopsOnTheFirstFaceItsBandMeets) {
    const double r = std::sqrt(2.0);
    // The one member of the two curtain walls out of the T's open side.
    const std::vector<Segment> openSide = ringLines(
        {{2.115, 0.68}, {2, 5.0 / 6}, {1.885, 0.68}, {1.725, 0.8}, {1.785, 0.88}, {2.215, 0.88}, {2.275, 0.8}});
    // The one member of the two within 20° of the wall, the first's free end member, the second's.
    const double k = 0.12 + 0.08 * r;
    const std::vector<Segment> twoSharp = ringLines({{0.7 + 0.48 * r, 0.1 + 0.14 * r},
                                                     {0.84 + 0.55 * r, 0.12 + 0.15 * r},
                                                     {0.84 + 0.57 * r, 0.12 + 0.01 * r},
                                                     {0.84 + 1 / r, 0.12},
                                                     {1.9 / 35, 0.12},
                                                     {0.644 + 0.48 * r, 0.292 + 0.14 * r}});
    const std::vector<Segment> sharpFreeEnd =
        ringLines({{4.732, 1.276}, {4.828, 1.304}, {4.772, 1.496}, {4.676, 1.468}});
    const std::vector<Segment> secondSharp =
        ringLines({{3.44 * r, 0.42 * r}, {3.51 * r, 0.43 * r}, {3.49 * r, 0.57 * r}, {3.42 * r, 0.56 * r}});
    auto mirrored = [](std::vector<Segment> lines) {
        for (Segment& l : lines) l = {l.x0, -l.y0, l.x1, -l.y1};
        return lines;
    };
    struct Curtain {
        double x0, y0, x1, y1;
        std::vector<Segment> lines;
    };
    const struct {
        const char* name;
        std::vector<Segment> walls;
        std::vector<Curtain> curtains;
        double wallWidth = 0.24;
        // Where the point lies: the walls, curtain walls and lines are given relative to it.
        double x = 0.0, y = 0.0;
    } cases[] = {
        {"into an L's inner corner",
         {{0, 0, 6, 0}, {0, 0, 0, 6}},
         {{0, 0, 4, 4,
           joinedLines(
               {ringLines({{0.12 + 0.2 / r, 0.12},
                           {0.12 + 0.3 / r, 0.12 + 0.1 / r},
                           {0.12 + 0.1 / r, 0.12 + 0.3 / r},
                           {0.12, 0.12 + 0.2 / r},
                           {0.12, 0.12}}),
                ringLines(
                    {{4 - 0.2 / r, 4}, {4 + 0.0, 4 - 0.2 / r}, {4 + 0.1 / r, 4 - 0.1 / r}, {4 - 0.1 / r, 4 + 0.1 / r}}),
                {{0.12 + 0.2 / r, 0.12 + 0.2 / r, 4 - 0.1 / r, 4 - 0.1 / r}}})}}},
        {"onto an L's outer corner",
         {{0, 0, 6, 0}, {0, 0, 0, 6}},
         {{0, 0, -4, -4,
           joinedLines({ringLines({{-0.12, 0.2 / r - 0.12},
                                   {-0.12 - 0.2 / r, -0.12},
                                   {-0.12, -0.12 - 0.2 / r},
                                   {0.2 / r - 0.12, -0.12},
                                   {-0.12, -0.12}}),
                        ringLines({{-4 + 0.2 / r, -4},
                                   {-4, -4 + 0.2 / r},
                                   {-4 - 0.1 / r, -4 + 0.1 / r},
                                   {-4 + 0.1 / r, -4 - 0.1 / r}}),
                        {{-0.12 - 0.1 / r, -0.12 - 0.1 / r, -4 + 0.1 / r, -4 + 0.1 / r}}})}}},
        {"into a T's corner",
         {{0, 0, 6, 0}, {3, 0, 3, 4}},
         {{3, 0, 6, 4,
           joinedLines({ringLines({{3.215, 0.12}, {3.34, 0.86 / 3}, {3.18, 1.22 / 3}, {3.12, 0.98 / 3}, {3.12, 0.12}}),
                        ringLines({{6.02, 3.86}, {6.08, 3.94}, {5.92, 4.06}, {5.86, 3.98}}),
                        {{3.26, 1.04 / 3, 5.94, 3.92}}})}}},
        {"into a T's corner, drawn towards it",
         {{0, 0, 6, 0}, {3, 0, 3, 4}},
         {{6, 4, 3, 0,
           joinedLines({ringLines({{3.215, 0.12}, {3.34, 0.86 / 3}, {3.18, 1.22 / 3}, {3.12, 0.98 / 3}, {3.12, 0.12}}),
                        ringLines({{6.02, 3.86}, {6.08, 3.94}, {5.92, 4.06}, {5.86, 3.98}}),
                        {{3.26, 1.04 / 3, 5.94, 3.92}}})}}},
        {"three ends, one within 20° of the wall",
         {{0, 0, 6, 0}},
         {{0, 0, 4.8, 1.4,
           joinedLines(
               {ringLines({{26.9 / 35, 0.12}, {60.52 / 70, 10.36 / 70}, {56.6 / 70, 23.8 / 70}, {1.9 / 35, 0.12}}),
                ringLines({{4.732, 1.276}, {4.828, 1.304}, {4.772, 1.496}, {4.676, 1.468}}),
                {{58.56 / 70, 17.08 / 70, 4.704, 1.372}}})},
          {0, 0, 0, -3,
           joinedLines(
               {rectangleLines(-0.1, -0.12, 0, 0.12), rectangleLines(-0.1, -3, 0.1, -2.9), {{0, -0.12, 0, -2.9}}})}}},
        {"two in a T's two corners",
         {{0, 0, 6, 0}, {3, 0, 3, 4}},
         {{3, 0, 6, 4,
           joinedLines({ringLines({{3.215, 0.12}, {3.34, 0.86 / 3}, {3.18, 1.22 / 3}, {3.12, 0.98 / 3}, {3.12, 0.12}}),
                        ringLines({{6.02, 3.86}, {6.08, 3.94}, {5.92, 4.06}, {5.86, 3.98}}),
                        {{3.26, 1.04 / 3, 5.94, 3.92}}})},
          {3, 0, 0, 4,
           joinedLines({ringLines({{2.785, 0.12}, {2.66, 0.86 / 3}, {2.82, 1.22 / 3}, {2.88, 0.98 / 3}, {2.88, 0.12}}),
                        ringLines({{-0.02, 3.86}, {-0.08, 3.94}, {0.08, 4.06}, {0.14, 3.98}}),
                        {{2.74, 1.04 / 3, 0.06, 3.92}}})}}},
        {"two continuing an L's walls",
         {{0, 0, 6, 0}, {0, 0, 0, 6}},
         {{0, 0, -4, 0,
           joinedLines(
               {rectangleLines(-0.22, -0.1, -0.12, 0.1), rectangleLines(-4, -0.1, -3.9, 0.1), {{-0.22, 0, -3.9, 0}}})},
          {0, 0, 0, -4,
           joinedLines({rectangleLines(-0.1, -0.22, 0.1, -0.12),
                        rectangleLines(-0.1, -4, 0.1, -3.9),
                        {{0, -0.22, 0, -3.9}}})}}},
        {"two out of a T's open side",
         {{-1, 1, 5, 1}, {2, 1, 2, 5}},
         {{2, 1, 4.4, -2.2,
           joinedLines({openSide,
                        ringLines({{4.48, -2.14}, {4.32, -2.26}, {4.26, -2.18}, {4.42, -2.06}}),
                        {{2.195, 0.74, 4.34, -2.12}}})},
          {2, 1, -0.4, -2.2,
           joinedLines({ringLines({{-0.32, -2.26}, {-0.48, -2.14}, {-0.42, -2.06}, {-0.26, -2.18}}),
                        {{1.805, 0.74, -0.34, -2.12}}})}}},
        {"two out of a T's open side, the second first and both drawn towards it",
         {{-1, 1, 5, 1}, {2, 1, 2, 5}},
         {{-0.4, -2.2, 2, 1,
           joinedLines({openSide,
                        ringLines({{-0.32, -2.26}, {-0.48, -2.14}, {-0.42, -2.06}, {-0.26, -2.18}}),
                        {{1.805, 0.74, -0.34, -2.12}}})},
          {4.4, -2.2, 2, 1,
           joinedLines({ringLines({{4.48, -2.14}, {4.32, -2.26}, {4.26, -2.18}, {4.42, -2.06}}),
                        {{2.195, 0.74, 4.34, -2.12}}})}}},
        {"one within 20° of the wall and one reaching into what is left of it",
         {{0, 0, 6, 0}},
         {{0, 0, 4.8, 1.4,
           joinedLines({ringLines({{7.972 / 7, 0.228},
                                   {7.3 / 7, 0.2},
                                   {0.1, 0.2},
                                   {11.8 / 30, 0.42},
                                   {15.4 / 30, 0.26},
                                   {0.5, 0.25},
                                   {7.58 / 7, 0.42}}),
                        ringLines({{4.732, 1.276}, {4.828, 1.304}, {4.772, 1.496}, {4.676, 1.468}}),
                        {{7.776 / 7, 0.324, 4.704, 1.372}}})},
          {0, 0, 2.4, 1.8,
           joinedLines(
               {ringLines({{2.26, 1.82}, {2.38, 1.66}, {2.46, 1.72}, {2.34, 1.88}}), {{13.6 / 30, 0.34, 2.32, 1.74}}})},
          {0, 0, 0, -3,
           joinedLines(
               {rectangleLines(-0.1, -0.2, 0, 0.2), rectangleLines(-0.1, -3, 0.1, -2.9), {{0, -0.2, 0, -2.9}}})}},
         0.4},
        {"two outside an L, off the origin",
         {{0, 0, 6, 0}, {0, 0, 0, 6}},
         {{0, 0, -4, 0,
           joinedLines({ringLines({{-0.22, 0.1},
                                   {-0.12, 0.1},
                                   {-0.12, -0.12},
                                   {0.035, -0.12},
                                   {-0.0808, -0.2744},
                                   {-0.2408, -0.1544},
                                   {-0.2, -0.1},
                                   {-0.22, -0.1}}),
                        rectangleLines(-4, -0.1, -3.9, 0.1),
                        {{-0.22, 0, -3.9, 0}}})},
          {0, 0, -2.4, -3.2,
           joinedLines({ringLines({{-2.26, -3.18}, {-2.42, -3.06}, {-2.48, -3.14}, {-2.32, -3.26}}),
                        {{-0.1608, -0.2144, -2.34, -3.12}}})}},
         0.24,
         1,
         2},
        {"two outside an L, walls 0.30, the second first and both drawn towards it",
         {{0, 0, 6, 0}, {0, 0, 0, 6}},
         {{-2.4, -3.2, 0, 0,
           joinedLines({ringLines({{-0.25, 0.1},
                                   {-0.15, 0.1},
                                   {-0.15, -0.15},
                                   {0.0125, -0.15},
                                   {-0.106, -0.308},
                                   {-0.266, -0.188},
                                   {-0.2, -0.1},
                                   {-0.25, -0.1}}),
                        ringLines({{-2.26, -3.18}, {-2.42, -3.06}, {-2.48, -3.14}, {-2.32, -3.26}}),
                        {{-0.186, -0.248, -2.34, -3.12}}})},
          {-4, 0, 0, 0, joinedLines({rectangleLines(-4, -0.1, -3.9, 0.1), {{-0.25, 0, -3.9, 0}}})}},
         0.3},
        {"two within 20° of the wall reaching into each other",
         {{0, 0, 6, 0}},
         {{0, 0, 4.8, 1.4, joinedLines({twoSharp, sharpFreeEnd, {{0.672 + 0.48 * r, 0.196 + 0.14 * r, 4.704, 1.372}}})},
          {0, 0, 3.5 * r, 0.5 * r, joinedLines({secondSharp, {{7 * k, k, 3.43 * r, 0.49 * r}}})}}},
        {"the same mirrored, off the origin, the second first",
         {{0, 0, 6, 0}},
         {{0, 0, 3.5 * r, -0.5 * r, mirrored(joinedLines({twoSharp, secondSharp, {{7 * k, k, 3.43 * r, 0.49 * r}}}))},
          {0, 0, 4.8, -1.4,
           mirrored(joinedLines({sharpFreeEnd, {{0.672 + 0.48 * r, 0.196 + 0.14 * r, 4.704, 1.372}}}))}},
         0.24,
         1,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlanScene scene;
        for (const Segment& s : c.walls) {
            auto* w = new QelDbWall;
            ASSERT_EQ(w->set(KvGePoint3d(c.x + s.x0, c.y + s.y0, 0), KvGePoint3d(c.x + s.x1, c.y + s.y1, 0),
                             c.wallWidth, 2.5),
                      Korv::eOk);
            scene.wall = append(scene.db, w);
        }
        std::vector<KvDbObjectId> ids;
        for (const Curtain& k : c.curtains) {
            auto* cw = new QelDbCurtainWallLayout;
            ASSERT_EQ(cw->setBaseline(KvGePoint3d(c.x + k.x0, c.y + k.y0, 0), KvGePoint3d(c.x + k.x1, c.y + k.y1, 0)),
                      Korv::eOk);
            ASSERT_EQ(cw->setHeight(2.75), Korv::eOk);
            ASSERT_EQ(cw->setDepth(0.2), Korv::eOk);
            ASSERT_EQ(cw->setFrameWidth(0.1), Korv::eOk);
            ids.push_back(append(scene.db, cw));
        }
        for (size_t k = 0; k < ids.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "curtain wall " << k + 1);
            std::vector<Segment> lines = c.curtains[k].lines;
            for (Segment& l : lines) l = {c.x + l.x0, c.y + l.y0, c.x + l.x1, c.y + l.y1};
            expectLines(scene.plan(ids[k]).ofKind("line"), lines);
        }
    }
}

// Walls joined in plan, each drawn through the plan set and read back together: every line of
// the joined outline exactly once, the joint's own lines left out where a ply joins the same ply,
// and one hatch per wall ply whose areas add up to the united ply. Walls of the built-in single
// component over their width ("Wall") are of one style when their widths match; two plies given
// as core 0.2 at -0.15 and finish 0.1 at 0.05 (left of the baseline).
//
// L of one style, (0,0)-(4,0) and (0,0)-(0,3), 0.3: the mitre runs through the outer corner
// (-0.15,-0.15), where the faces y = -0.15 and x = -0.15 meet, and the inner one (0.15,0.15);
// it lies inside the joined outline and is not drawn. The first wall spans x from y to 4 at
// every y across it: area 4 x 0.3 = 1.2 (the mitre's triangles cancel); the second y from x
// to 3: 0.9; together 2.1 = 4.15 x 0.3 + 2.85 x 0.3, the L's area.
// T of one style, (0,0)-(6,0) and (3,0)-(3,4), 0.3: the second stops at the face y = 0.15,
// the face is open between x 2.85 and 3.15 where the second runs on: 6 x 0.3 = 1.8 and
// 0.3 x 3.85 = 1.155.
// L of two plies, (0,3)-(0,0) and (0,0)-(4,0) (the plies on the inside of both): mitre y = x;
// at offset y the core of the second runs from x = y to 4, so 0.2 x 4 - (0.05^2 - 0.15^2)/2 =
// 0.81, the finish 0.1 x 4 - (0.15^2 - 0.05^2)/2 = 0.39; the first 0.61 and 0.29 (length 3).
// The line between core and finish is the core's (the first ply), the mitre nobody's.
// T of two styles, (0,0)-(6,0) 0.3 and (3,0)-(3,4) 0.2: the second stops at the face y = 0.15;
// the line between them, x 2.9 to 3.1 on that face, is drawn once, by the wall first in the
// block: 1.8 and 0.2 x 3.85 = 0.77.
// L of two styles, (0,0)-(4,0) 0.3 and (0,0)-(0,3) 0.2: the mitre through the outer corner
// (-0.1,-0.15) and the inner one (0.1,0.15), y = 1.5 x, drawn once, by the first wall: it spans
// 4.1 along its outer face and 3.9 along its inner one, 0.3 x 4.0 = 1.2; the second y from
// 1.5 x to 3 across x in [-0.1, 0.1]: 0.2 x 3 = 0.6.
// A wall doubled, (0,0)-(4,0) 0.3 twice: the lines both share lie on the same side of both, so
// they are no joint: the first draws its outline, the second nothing; each hatches its 1.2.
TEST(QelWallPlanJoin, WallsJoinedAtAnLOrATDrawOneOutlineWithEachLineOnce) {
    struct Wall {
        double x0, y0, x1, y1, width;
        bool twoPlies;
    };
    const struct Case {
        const char* name;
        std::vector<Wall> walls; // in block order
        std::vector<Segment> lines;
        std::vector<double> hatches; // per wall and ply, in drawing order
        bool closedOutline;          // one outline: every corner the end of exactly two lines
    } cases[] = {
        {"L of one style",
         {{0, 0, 4, 0, 0.3, false}, {0, 0, 0, 3, 0.3, false}},
         {{-0.15, -0.15, 4, -0.15},
          {4, -0.15, 4, 0.15},
          {4, 0.15, 0.15, 0.15},
          {0.15, 0.15, 0.15, 3},
          {0.15, 3, -0.15, 3},
          {-0.15, 3, -0.15, -0.15}},
         {1.2, 0.9},
         true},
        {"T of one style",
         {{0, 0, 6, 0, 0.3, false}, {3, 0, 3, 4, 0.3, false}},
         {{0, -0.15, 6, -0.15},
          {6, -0.15, 6, 0.15},
          {6, 0.15, 3.15, 0.15},
          {2.85, 0.15, 0, 0.15},
          {0, 0.15, 0, -0.15},
          {3.15, 0.15, 3.15, 4},
          {3.15, 4, 2.85, 4},
          {2.85, 4, 2.85, 0.15}},
         {1.8, 1.155},
         true},
        {"L of two plies",
         {{0, 3, 0, 0, 0.3, true}, {0, 0, 4, 0, 0.3, true}},
         {{-0.15, 3, -0.15, -0.15},
          {0.05, 0.05, 0.05, 3},
          {0.05, 3, -0.15, 3},
          {0.15, 0.15, 0.15, 3},
          {0.15, 3, 0.05, 3},
          {-0.15, -0.15, 4, -0.15},
          {4, -0.15, 4, 0.05},
          {4, 0.05, 0.05, 0.05},
          {4, 0.05, 4, 0.15},
          {4, 0.15, 0.15, 0.15}},
         {0.61, 0.29, 0.81, 0.39},
         false},
        {"T of two styles, the through wall first",
         {{0, 0, 6, 0, 0.3, false}, {3, 0, 3, 4, 0.2, false}},
         {{0, -0.15, 6, -0.15},
          {6, -0.15, 6, 0.15},
          {6, 0.15, 0, 0.15},
          {0, 0.15, 0, -0.15},
          {3.1, 0.15, 3.1, 4},
          {3.1, 4, 2.9, 4},
          {2.9, 4, 2.9, 0.15}},
         {1.8, 0.77},
         false},
        {"T of two styles, the joining wall first",
         {{3, 0, 3, 4, 0.2, false}, {0, 0, 6, 0, 0.3, false}},
         {{2.9, 0.15, 3.1, 0.15},
          {3.1, 0.15, 3.1, 4},
          {3.1, 4, 2.9, 4},
          {2.9, 4, 2.9, 0.15},
          {0, -0.15, 6, -0.15},
          {6, -0.15, 6, 0.15},
          {6, 0.15, 3.1, 0.15},
          {2.9, 0.15, 0, 0.15},
          {0, 0.15, 0, -0.15}},
         {0.77, 1.8},
         false},
        {"L of two styles",
         {{0, 0, 4, 0, 0.3, false}, {0, 0, 0, 3, 0.2, false}},
         {{-0.1, -0.15, 4, -0.15},
          {4, -0.15, 4, 0.15},
          {4, 0.15, 0.1, 0.15},
          {0.1, 0.15, -0.1, -0.15},
          {0.1, 0.15, 0.1, 3},
          {0.1, 3, -0.1, 3},
          {-0.1, 3, -0.1, -0.15}},
         {1.2, 0.6},
         false},
        {"a wall doubled",
         {{0, 0, 4, 0, 0.3, false}, {0, 0, 4, 0, 0.3, false}},
         {{0, -0.15, 4, -0.15}, {4, -0.15, 4, 0.15}, {4, 0.15, 0, 0.15}, {0, 0.15, 0, -0.15}},
         {1.2, 1.2},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanScene scene;
        std::vector<KvDbObjectId> walls;
        for (const Wall& w : c.walls) {
            walls.push_back(addWall(scene.db, w.x0, w.y0, w.x1, w.y1, w.width));
            if (!w.twoPlies) continue;
            KvDbObjectPointer<QelDbWall> wall(walls.back(), KvDb::kForWrite);
            ASSERT_EQ(wall->setComponents({{L"Core", 0.2, -0.15, 1, L""}, {L"Finish", 0.1, 0.05, 2, L""}}), Korv::eOk);
        }
        std::vector<testkit::RecordedPrimitive> lines;
        std::vector<double> hatches;
        for (const KvDbObjectId& id : walls) {
            const testkit::RecordingStream drawn = scene.plan(id);
            for (const auto& line : drawn.ofKind("line")) lines.push_back(line);
            for (const auto& hatch : drawn.ofKind("hatch")) {
                EXPECT_EQ(hatch.loops, 1);
                double area = 0.0;
                const std::vector<KvGePoint3d>& p = hatch.points;
                for (size_t i = 0; i < p.size(); ++i) {
                    const KvGePoint3d& q = p[(i + 1) % p.size()];
                    area += p[i].x * q.y - q.x * p[i].y;
                }
                hatches.push_back(std::fabs(area) / 2.0);
            }
        }
        expectLines(lines, c.lines);
        ASSERT_EQ(hatches.size(), c.hatches.size());
        for (size_t i = 0; i < hatches.size(); ++i) EXPECT_NEAR(hatches[i], c.hatches[i], 1e-9) << "hatch " << i;
        // No open end: each line's end lies on another line; on one outline of one style each
        // corner ends exactly two lines.
        for (size_t i = 0; i < lines.size(); ++i)
            for (const KvGePoint3d& end : lines[i].points) {
                int ends = 0, touching = 0;
                for (size_t j = 0; j < lines.size(); ++j) {
                    const KvGePoint3d &a = lines[j].points[0], &b = lines[j].points[1];
                    for (const KvGePoint3d& q : {a, b}) ends += end.distanceTo(q) <= 1e-9 ? 1 : 0;
                    const KvGeVector3d ab = b - a;
                    const double t = std::max(0.0, std::min(1.0, (end - a).dotProduct(ab) / ab.dotProduct(ab)));
                    if (j != i && end.distanceTo(a + ab * t) <= 1e-9) ++touching;
                }
                EXPECT_GE(touching, 1) << "an open end at " << end.x << "," << end.y;
                if (c.closedOutline) {
                    EXPECT_EQ(ends, 2) << "a corner at " << end.x << "," << end.y;
                }
            }
    }
}

} // namespace

// A straight curtain wall whose end meets a curved curtain wall's end, and nothing else there: one
// member closes the corner, drawn by the straight one whichever comes first in the block (the curved
// one's plan is the cut of its body), and the curved one gives up its first facet up to where that
// member begins. The curved one a quarter circle of radius 4 from the point P about P + (4, 0) to
// P + (4, 4), its tangent at P along +y; the drawing facets it 8 chords to the quarter, so its first
// facet runs along a = (sin d, cos d), d = 5.625°, both faces h cos d off P across the facet's left
// normal n = (-cos d, sin d), h half the depth (the end side lies on the radius through P). The
// straight one runs at right angles to that facet, along n from P, 4 long; frame (X, Y) = P + X a +
// Y n. Its faces X = -h and h meet the facet's faces Y = -h cos d and h cos d at (-h, -h cos d), behind
// the point, and (h, h cos d): the member reaches max(0.1, h cos d) along the straight one and
// max(0.1, h) along the curved one, the rectangle [-h, max(0.1, h)] x [-h cos d, max(0.1, h cos d)].
// Depth 0.2 with members 0.1: [-0.1, 0.1] x [-0.1 cos d, 0.1]; the straight one's panel from Y = 0.1
// to 3.9, its free end's member [-0.1, 0.1] x [3.9, 4]; the curved one's outline cut on X = 0.1
// from Y = -0.1 cos d to 0.1 cos d. The same off the origin with the curved one first and the
// straight one drawn from the point. Depth 0.3 with members 0.1: [-0.15, 0.15] x [-0.15 cos d,
// 0.15 cos d], the panel from Y = 0.15 cos d, the cut on X = 0.15.
// Depth 0.2, the straight one along s = 0.6 a + 0.8 n (53.13° from the facet), its left normal
// (-0.8 a + 0.6 n): its face at offset o, t s + o (-0.8, 0.6) in the frame, reaches Y = y at
// t = (y - 0.6 o) / 0.8. Its right face (o = -0.1) meets the facet's left face Y = k = 0.1 cos d at
// t = r = (k + 0.06) / 0.8, X = q = 0.6 r + 0.08, its left face the facet's right face behind the
// point at (-q, -k): the member reaches r along it and q along the facet, its corners (q, k), (q, -k),
// (-q, -k) and the straight one's end r s + 0.1 (-0.8, 0.6) = (0.6 r - 0.08, k + 0.12); the panel
// from r s, the cut on X = q.
TEST(QelOpeningPlanDraw, AStraightCurtainWallMeetingACurvedOneAtItsEndDrawsTheirOneMember) {
    const double d = M_PI / 32.0, bulge = -std::tan(M_PI / 8.0);
    const double k = 0.1 * std::cos(d), k3 = 0.15 * std::cos(d), r = (k + 0.06) / 0.8, q = 0.6 * r + 0.08;
    const struct {
        const char* name;
        double x, y, depth;
        bool curvedFirst, straightTowards;
        // The straight one's direction in the frame, the member's corners there, where the straight
        // one's panel begins and where the curved one is cut.
        double cosT, sinT;
        std::vector<std::pair<double, double>> member;
        double panelFrom, cutAt;
    } cases[] = {
        {"depth 0.2, the straight one first, drawn towards the point",
         0,
         0,
         0.2,
         false,
         true,
         0,
         1,
         {{-0.1, -k}, {0.1, -k}, {0.1, 0.1}, {-0.1, 0.1}},
         0.1,
         0.1},
        {"depth 0.2, off the origin, the curved one first",
         3,
         -2,
         0.2,
         true,
         false,
         0,
         1,
         {{-0.1, -k}, {0.1, -k}, {0.1, 0.1}, {-0.1, 0.1}},
         0.1,
         0.1},
        {"depth 0.3", 0, 0, 0.3, false, true, 0, 1, {{-0.15, -k3}, {0.15, -k3}, {0.15, k3}, {-0.15, k3}}, k3, 0.15},
        {"depth 0.2, at 53.13° to the facet",
         0,
         0,
         0.2,
         false,
         true,
         0.6,
         0.8,
         {{q, k}, {q, -k}, {-q, -k}, {0.6 * r - 0.08, k + 0.12}},
         r,
         q},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlanScene scene;
        ASSERT_EQ(qelbase::facetChordsPerTurn(&scene.db), 32);
        const double h = c.depth / 2.0, hc = h * std::cos(d), w = 0.1;
        auto at = [&](double X, double Y) {
            return std::make_pair(c.x + X * std::sin(d) - Y * std::cos(d), c.y + X * std::cos(d) + Y * std::sin(d));
        };
        auto segment = [&](double X0, double Y0, double X1, double Y1) {
            const auto [x0, y0] = at(X0, Y0);
            const auto [x1, y1] = at(X1, Y1);
            return Segment{x0, y0, x1, y1};
        };
        // A point of the straight one's band, t along it and o across it.
        auto onStraight = [&](double t, double o) {
            return std::make_pair(t * c.cosT - o * c.sinT, t * c.sinT + o * c.cosT);
        };
        auto ring = [&](const std::vector<std::pair<double, double>>& pts) {
            std::vector<Segment> out;
            for (size_t i = 0; i < pts.size(); ++i) {
                const auto [X0, Y0] = pts[i];
                const auto [X1, Y1] = pts[(i + 1) % pts.size()];
                out.push_back(segment(X0, Y0, X1, Y1));
            }
            return out;
        };
        auto add = [&](QelDbCurtainWallLayout* cw) {
            EXPECT_EQ(cw->setHeight(2.75), Korv::eOk);
            EXPECT_EQ(cw->setDepth(c.depth), Korv::eOk);
            EXPECT_EQ(cw->setFrameWidth(w), Korv::eOk);
            return append(scene.db, cw);
        };
        auto curved = [&]() {
            auto* cw = new QelDbCurtainWallLayout;
            EXPECT_EQ(cw->setBaseline(KvGePoint3d(c.x, c.y, 0), KvGePoint3d(c.x + 4, c.y + 4, 0), bulge), Korv::eOk);
            return add(cw);
        };
        auto straight = [&]() {
            auto* cw = new QelDbCurtainWallLayout;
            const auto [X, Y] = onStraight(4, 0);
            const auto [fx, fy] = at(X, Y);
            const KvGePoint3d far(fx, fy, 0), point(c.x, c.y, 0);
            EXPECT_EQ(c.straightTowards ? cw->setBaseline(far, point) : cw->setBaseline(point, far), Korv::eOk);
            return add(cw);
        };
        KvDbObjectId curvedId, straightId;
        if (c.curvedFirst) curvedId = curved();
        straightId = straight();
        if (!c.curvedFirst) curvedId = curved();
        const auto [p0x, p0y] = onStraight(c.panelFrom, 0);
        const auto [p1x, p1y] = onStraight(3.9, 0);
        expectLines(scene.plan(straightId).ofKind("line"),
                    joinedLines({ring(c.member),
                                 ring({onStraight(3.9, -h), onStraight(4, -h), onStraight(4, h), onStraight(3.9, h)}),
                                 {segment(p0x, p0y, p1x, p1y)}}));
        // The curved one's outline: cut across its first facet where the member begins, nothing of it
        // nearer the point.
        const double alongCurved = c.cutAt;
        const Segment cut = segment(alongCurved, -hc, alongCurved, hc);
        int cuts = 0;
        for (const auto& l : scene.plan(curvedId).ofKind("line")) {
            const Segment s{l.points[0].x, l.points[0].y, l.points[1].x, l.points[1].y};
            cuts += sameSegment(s, cut) ? 1 : 0;
            for (const auto& q : {l.points[0], l.points[1]}) {
                const double X = (q.x - c.x) * std::sin(d) + (q.y - c.y) * std::cos(d);
                EXPECT_GE(X, alongCurved - 1e-9) << "a corner at " << q.x << "," << q.y;
            }
        }
        EXPECT_EQ(cuts, 1);
    }
}

// A curved curtain wall ending at a wall's end, nothing else there: the corner's member as between
// the wall and the curved one's first facet, without what lies beyond the wall's end line, taken
// into the curved one's body, which gives up the wall's footprint; its plan is the cut of that body.
// The curved one as above (the quarter circle from P about P + (4, 0), 0.2 deep, members 0.1, its
// first facet along a = (sin d, cos d), faces 0.1 cos d off P across n = (-cos d, sin d), d = 5.625°),
// the wall from P along n, t half its thickness, at right angles to that facet; frame P + X a + Y n.
// The wall's faces X = -t and t meet the facet's faces at (-t, -0.1 cos d) and (t, 0.1 cos d): the
// member reaches max(0.1, t) along the facet, and stops at the wall's end line Y = 0:
// [-t, t] x [-0.1 cos d, 0]. With the band beyond it and without the wall's footprint (|X| <= t,
// Y >= 0) the outline runs along the inner face to (-t, -0.1 cos d), up to (-t, 0), along the wall's
// end to (t, 0) and up its face to the outer face at (t, 0.1 cos d). Wall 0.30 (t = 0.15); wall 0.24
// (t = 0.12), off the origin.
TEST(QelOpeningPlanDraw, ACurvedCurtainWallAtAWallsEndTakesInTheCornersMember) {
    const double d = M_PI / 32.0, hc = 0.1 * std::cos(d);
    const struct { double x, y, thickness; } cases[] = {{0, 0, 0.3}, {-2, 5, 0.24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "wall " << c.thickness);
        PlanScene scene;
        ASSERT_EQ(qelbase::facetChordsPerTurn(&scene.db), 32);
        const double t = c.thickness / 2.0;
        auto at = [&](double X, double Y) {
            return KvGePoint3d(c.x + X * std::sin(d) - Y * std::cos(d), c.y + X * std::cos(d) + Y * std::sin(d), 0);
        };
        auto* w = new QelDbWall;
        ASSERT_EQ(w->set(at(0, 0), at(0, 4), c.thickness, 2.5), Korv::eOk);
        scene.wall = append(scene.db, w);
        auto* cw = new QelDbCurtainWallLayout;
        ASSERT_EQ(cw->setBaseline(at(0, 0), KvGePoint3d(c.x + 4, c.y + 4, 0), -std::tan(M_PI / 8.0)), Korv::eOk);
        ASSERT_EQ(cw->setHeight(2.75), Korv::eOk);
        ASSERT_EQ(cw->setDepth(0.2), Korv::eOk);
        ASSERT_EQ(cw->setFrameWidth(0.1), Korv::eOk);
        const KvDbObjectId id = append(scene.db, cw);
        auto segment = [&](double X0, double Y0, double X1, double Y1) {
            const KvGePoint3d p = at(X0, Y0), q = at(X1, Y1);
            return Segment{p.x, p.y, q.x, q.y};
        };
        const Segment corner[] = {segment(-t, -hc, -t, 0), segment(-t, 0, t, 0), segment(t, 0, t, hc)};
        const auto lines = scene.plan(id).ofKind("line");
        for (const Segment& e : corner) {
            int found = 0;
            for (const auto& l : lines)
                found += sameSegment({l.points[0].x, l.points[0].y, l.points[1].x, l.points[1].y}, e) ? 1 : 0;
            EXPECT_EQ(found, 1) << "line " << e.x0 << "," << e.y0 << " - " << e.x1 << "," << e.y1;
        }
        // The inner face runs on from (-t, -0.1 cos d), and nothing lies in the wall or behind the member.
        int fromCorner = 0;
        for (const auto& l : lines)
            for (const auto& q : {l.points[0], l.points[1]}) {
                const double X = (q.x - c.x) * std::sin(d) + (q.y - c.y) * std::cos(d);
                const double Y = -(q.x - c.x) * std::cos(d) + (q.y - c.y) * std::sin(d);
                EXPECT_GE(X, -t - 1e-9) << "a corner at " << q.x << "," << q.y;
                EXPECT_FALSE(Y > 1e-9 && X < t - 1e-9) << "a corner in the wall at " << q.x << "," << q.y;
                if (std::fabs(X + t) <= 1e-9 && std::fabs(Y + hc) <= 1e-9) ++fromCorner;
            }
        EXPECT_EQ(fromCorner, 2);
    }
}

// Two curved curtain walls whose ends alone meet: the corner's member as between their first facets,
// in the body (and so the plan) of the one first in the block; each gives up its first facet up to
// the member. A from P about P + (4, 0) to P + (4, 4), its first facet along a = (sin d, cos d),
// B from P about P + (0, -4) to P + (4, -4), its first facet along b = (cos d, -sin d), d = 5.625°
// (8 chords to the quarter), at right angles to a; 0.2 deep with members 0.05. In the frame
// P + U b + V a, A's facet faces are U = -/+0.1 cos d, B's V = -/+0.1 cos d; they meet at
// (0.1 cos d, 0.1 cos d) and behind the point at (-0.1 cos d, -0.1 cos d), 0.1 cos d = 0.099518 along
// each band, more than the members: the member is the square [-0.1 cos d, 0.1 cos d]^2. A drawing it,
// its outline closes round the square's far sides V = -0.1 cos d and U = -0.1 cos d on into its faces,
// and B's is cut on U = 0.1 cos d; B first (off the origin), its outline closes on U = -0.1 cos d and
// A's is cut on V = 0.1 cos d.
TEST(QelOpeningPlanDraw, TwoCurvedCurtainWallsMeetingAtTheirEndsShareOneMember) {
    const double d = M_PI / 32.0, k = 0.1 * std::cos(d), bulge = -std::tan(M_PI / 8.0);
    const struct {
        double x, y;
        bool bFirst;
    } cases[] = {{0, 0, false}, {2, 7, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.bFirst ? "B first" : "A first"));
        PlanScene scene;
        ASSERT_EQ(qelbase::facetChordsPerTurn(&scene.db), 32);
        auto add = [&](double dx, double dy) {
            auto* cw = new QelDbCurtainWallLayout;
            EXPECT_EQ(cw->setBaseline(KvGePoint3d(c.x, c.y, 0), KvGePoint3d(c.x + dx, c.y + dy, 0), bulge), Korv::eOk);
            EXPECT_EQ(cw->setHeight(2.75), Korv::eOk);
            EXPECT_EQ(cw->setDepth(0.2), Korv::eOk);
            EXPECT_EQ(cw->setFrameWidth(0.05), Korv::eOk);
            return append(scene.db, cw);
        };
        KvDbObjectId a, b;
        if (c.bFirst) b = add(4, -4);
        a = add(4, 4);
        if (!c.bFirst) b = add(4, -4);
        auto at = [&](double U, double V) {
            return std::make_pair(c.x + U * std::cos(d) + V * std::sin(d), c.y - U * std::sin(d) + V * std::cos(d));
        };
        auto segment = [&](double U0, double V0, double U1, double V1) {
            const auto [x0, y0] = at(U0, V0);
            const auto [x1, y1] = at(U1, V1);
            return Segment{x0, y0, x1, y1};
        };
        // Each outline's corners near the point in the frame, and how often it draws the segment.
        auto check = [&](KvDbObjectId id, const Segment& wanted, double minU, double minV) {
            int found = 0;
            for (const auto& l : scene.plan(id).ofKind("line")) {
                found += sameSegment({l.points[0].x, l.points[0].y, l.points[1].x, l.points[1].y}, wanted) ? 1 : 0;
                for (const auto& q : {l.points[0], l.points[1]}) {
                    const double U = (q.x - c.x) * std::cos(d) - (q.y - c.y) * std::sin(d);
                    const double V = (q.x - c.x) * std::sin(d) + (q.y - c.y) * std::cos(d);
                    if (std::hypot(U, V) > 0.5) continue;
                    EXPECT_GE(U, minU - 1e-9) << "a corner at " << q.x << "," << q.y;
                    EXPECT_GE(V, minV - 1e-9) << "a corner at " << q.x << "," << q.y;
                }
            }
            EXPECT_EQ(found, 1) << "line " << wanted.x0 << "," << wanted.y0 << " - " << wanted.x1 << "," << wanted.y1;
        };
        if (c.bFirst) {
            check(b, segment(-k, -k, -k, k), -k, -k);
            check(a, segment(-k, k, k, k), -k, k);
        } else {
            check(a, segment(-k, -k, k, -k), -k, -k);
            check(b, segment(k, -k, k, k), k, -k);
        }
    }
}

namespace {

// A plan frame P + X e + Y f, e the x axis turned by psi (radians) about P = (x, y).
struct TurnedFrame {
    double x, y, psi;
    KvGePoint3d at(double X, double Y) const {
        return KvGePoint3d(x + X * std::cos(psi) - Y * std::sin(psi), y + X * std::sin(psi) + Y * std::cos(psi), 0);
    }
    Segment segment(double X0, double Y0, double X1, double Y1) const {
        const KvGePoint3d p = at(X0, Y0), q = at(X1, Y1);
        return Segment{p.x, p.y, q.x, q.y};
    }
    // A drawn point's (X, Y).
    std::pair<double, double> local(const KvGePoint3d& q) const {
        return {(q.x - x) * std::cos(psi) + (q.y - y) * std::sin(psi),
                -(q.x - x) * std::sin(psi) + (q.y - y) * std::cos(psi)};
    }
};

// A curtain wall 0.2 deep and 2.75 high with members 0.05 wide.
KvDbObjectId addCurtainWall(KvDbDatabase& db, const KvGePoint3d& from, const KvGePoint3d& to, double bulge) {
    auto* cw = new QelDbCurtainWallLayout;
    EXPECT_EQ(cw->setBaseline(from, to, bulge), Korv::eOk);
    EXPECT_EQ(cw->setHeight(2.75), Korv::eOk);
    EXPECT_EQ(cw->setDepth(0.2), Korv::eOk);
    EXPECT_EQ(cw->setFrameWidth(0.05), Korv::eOk);
    return append(db, cw);
}

// A curved curtain wall's plan (the cut of its body) cut along `cut` once, no corner of it within 0.5
// of P lying where (X, Y).(nx, ny) < least.
void expectCutOnce(const testkit::RecordingStream& drawn, const TurnedFrame& f, const Segment& cut, double nx,
                   double ny, double least) {
    int cuts = 0;
    for (const auto& l : drawn.ofKind("line")) {
        cuts += sameSegment({l.points[0].x, l.points[0].y, l.points[1].x, l.points[1].y}, cut) ? 1 : 0;
        for (const auto& q : {l.points[0], l.points[1]}) {
            const auto [X, Y] = f.local(q);
            if (std::hypot(X, Y) > 0.5) continue;
            EXPECT_GE(X * nx + Y * ny, least - 1e-9) << "a corner at " << q.x << "," << q.y;
        }
    }
    EXPECT_EQ(cuts, 1) << "cut " << cut.x0 << "," << cut.y0 << " - " << cut.x1 << "," << cut.y1;
}

// Walls 0.30 thick from (X0, Y0) to (X1, Y1) in a frame.
using FrameWalls = std::vector<std::array<double, 4>>;

// Walls meeting at the frame's origin: an L's two, a T's (the stem up from a through wall) and a
// cross.
const FrameWalls ellWalls = {{0, 0, 4, 0}, {0, 0, 0, 4}}, teeWalls = {{-3, 0, 3, 0}, {0, 0, 0, 3}},
                 crossWalls = {{-3, 0, 3, 0}, {0, -3, 0, 3}};

// The frame at (x, y) turned psi degrees, with the walls in it.
TurnedFrame wallsInFrame(KvDbDatabase& db, double x, double y, double psiDegrees, const FrameWalls& walls) {
    const TurnedFrame f{x, y, psiDegrees * M_PI / 180.0};
    for (const auto& w : walls)
        addWall(db, f.at(w[0], w[1]).x, f.at(w[0], w[1]).y, f.at(w[2], w[3]).x, f.at(w[2], w[3]).y, 0.3);
    return f;
}

// What of a polygon lies where a x + b y <= c.
std::vector<std::pair<double, double>> keepBelow(const std::vector<std::pair<double, double>>& poly, double a, double b,
                                                 double c) {
    std::vector<std::pair<double, double>> out;
    for (size_t i = 0; i < poly.size(); ++i) {
        const auto [x0, y0] = poly[i];
        const auto [x1, y1] = poly[(i + 1) % poly.size()];
        const double f0 = a * x0 + b * y0 - c, f1 = a * x1 + b * y1 - c;
        if (f0 <= 0) out.emplace_back(x0, y0);
        if ((f0 < 0 && f1 > 0) || (f0 > 0 && f1 < 0))
            out.emplace_back(x0 + (x1 - x0) * f0 / (f0 - f1), y0 + (y1 - y0) * f0 / (f0 - f1));
    }
    return out;
}

double shoelace(const std::vector<std::pair<double, double>>& poly) {
    double area = 0.0;
    for (size_t j = 0; j < poly.size(); ++j) {
        const auto& [x0, y0] = poly[j];
        const auto& [x1, y1] = poly[(j + 1) % poly.size()];
        area += (x0 * y1 - x1 * y0) / 2.0;
    }
    return std::fabs(area);
}

} // namespace

// Three curtain walls' ends at one point, curved ones among them: one member closes the point as
// where straight ones meet, each curved one's band its first facet, drawn by the first straight one
// in the block (all curved: in the body of the first); each curved one gives up its first facet up to
// where the member begins. Frame P + X e + Y f, e and f the scene's axes turned by psi. A straight, from P - 4e to P; B
// straight from P to P + 4e, or curved with its first facet along e; C curved with its first facet at
// theta from e. Every curved one is a quarter circle of radius r turning clockwise, faceted 8 chords
// to the quarter, so its first facet turns d = 5.625° clockwise from its tangent at P, its faces
// k = 0.1 cos d off P across the facet (the end side lies on the radius through P), and its chord
// runs at facet + d - 45°, r sqrt 2 long. Depth 0.2, members 0.05. A's faces Y = -/+0.1 (its left
// normal -f), B's straight Y = -/+0.1, curved Y = -/+k; C's out c = (cos theta, sin theta), left
// n = (-sin theta, cos theta), faces p.n = -/+k.
// theta 90°: B's left face meets C's right face X = k at (k, 0.1) (B curved: (k, k)), C's left face
// X = -k meets A's right face Y = 0.1 at (-k, 0.1); the lower faces run on (B curved: a step at X = 0
// from -0.1 to -k). Reaches: A k, B k, C 0.1, so the member is [-k, k] x [-0.1, 0.1] (B curved: its
// corner (k, -k), the step (0, -k), (0, -0.1)), C cut on Y = 0.1.
// theta 120°: with Y = 0.1, C's right face -(sqrt3 / 2) X - 0.05 = -k at X = b1 = 2 (k - 0.05) / sqrt3,
// C's left face at X = -a1, a1 = 2 (k + 0.05) / sqrt3, a1 / 2 + 0.05 sqrt3 = g along C. B reaches
// b1, A a1, C g: the member (b1, -0.1), (b1, 0.1), g c - k n, (-a1, 0.1), (-a1, -0.1); C cut from
// g c - k n to g c + k n = (-a1, 0.1). B curved: its left face Y = k meets C's right face at
// X = k / sqrt3, which B reaches; the member (k / sqrt3, -k), (k / sqrt3, k), g c - k n, (-a1, 0.1),
// (-a1, -0.1), (0, -0.1), (0, -k), B cut on X = k / sqrt3.
// All three curved at 90°, A's first facet along -e: every face lies k off P, neighbouring faces meet
// at (k, k) and (-k, k), the lower ones run on at Y = -k; every reach is k (more than the members):
// the member [-k, k]^2, in C's body (C first), A and B cut on X = -/+k, C's outline closed on Y = -k.
TEST(QelOpeningPlanDraw, CurvedCurtainWallsAmongThreeEndsShareTheJunctionsOneMember) {
    const double d = M_PI / 32.0, k = 0.1 * std::cos(d), s3 = std::sqrt(3.0), bulge = -std::tan(M_PI / 8.0);
    const double b1 = 2.0 * (k - 0.05) / s3, a1 = 2.0 * (k + 0.05) / s3, g = a1 / 2.0 + 0.05 * s3, kb = k / s3;
    const double c120 = -0.5, s120 = s3 / 2.0;
    const std::pair<double, double> gLo{g * c120 + k * s120, g * s120 - k * c120},
        gHi{g * c120 - k * s120, g * s120 + k * c120};
    using Pts = std::vector<std::pair<double, double>>;
    const struct {
        const char* name;
        double r, theta, x, y, psi;
        bool bCurved, curvedFirst;
        Pts member;
        double aReach, bReach, cReach;
    } cases[] = {
        {"T, 90°, r 3", 3, 90, 0, 0, 0, false, false, {{-k, -0.1}, {k, -0.1}, {k, 0.1}, {-k, 0.1}}, k, k, 0.1},
        {"T, 90°, r 5.7, turned 30° off the origin, C and B first",
         5.7,
         90,
         2,
         7,
         30,
         false,
         true,
         {{-k, -0.1}, {k, -0.1}, {k, 0.1}, {-k, 0.1}},
         k,
         k,
         0.1},
        {"T, 120°, r 3",
         3,
         120,
         0,
         0,
         0,
         false,
         false,
         {{b1, -0.1}, {b1, 0.1}, gLo, {-a1, 0.1}, {-a1, -0.1}},
         a1,
         b1,
         g},
        {"T, 120°, r 5.7, turned 30° off the origin, C and B first",
         5.7,
         120,
         2,
         7,
         30,
         false,
         true,
         {{b1, -0.1}, {b1, 0.1}, gLo, {-a1, 0.1}, {-a1, -0.1}},
         a1,
         b1,
         g},
        {"two curved, 90°, r 3",
         3,
         90,
         0,
         0,
         0,
         true,
         false,
         {{k, -k}, {k, 0.1}, {-k, 0.1}, {-k, -0.1}, {0, -0.1}, {0, -k}},
         k,
         k,
         0.1},
        {"two curved, 120°, r 5.7, turned 30° off the origin, curved first",
         5.7,
         120,
         2,
         7,
         30,
         true,
         true,
         {{kb, -k}, {kb, k}, gLo, {-a1, 0.1}, {-a1, -0.1}, {0, -0.1}, {0, -k}},
         a1,
         kb,
         g},
        // All three curved, A's first facet along -e: every face at k, all meet at (+/-k, +/-k).
        {"three curved, 90°, r 3, C first", 3, 90, 0, 0, 0, true, true, {}, k, k, -k},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlanScene scene;
        ASSERT_EQ(qelbase::facetChordsPerTurn(&scene.db), 32);
        const double psi = c.psi * M_PI / 180.0, theta = c.theta * M_PI / 180.0;
        const TurnedFrame f{c.x, c.y, psi};
        auto at = [&](double X, double Y) { return f.at(X, Y); };
        auto segment = [&](double X0, double Y0, double X1, double Y1) { return f.segment(X0, Y0, X1, Y1); };
        auto ring = [&](const Pts& pts) {
            std::vector<Segment> out;
            for (size_t i = 0; i < pts.size(); ++i)
                out.push_back(segment(pts[i].first, pts[i].second, pts[(i + 1) % pts.size()].first,
                                      pts[(i + 1) % pts.size()].second));
            return out;
        };
        auto add = [&](const KvGePoint3d& from, const KvGePoint3d& to, double b) {
            return addCurtainWall(scene.db, from, to, b);
        };
        // A curved one from P whose first facet leaves at phi from e.
        auto curved = [&](double phi) {
            const double chord = phi + d - M_PI / 4.0, len = c.r * std::sqrt(2.0);
            return add(at(0, 0), at(len * std::cos(chord), len * std::sin(chord)), bulge);
        };
        KvDbObjectId a, b, cId;
        if (c.curvedFirst) cId = curved(theta);
        if (c.curvedFirst && c.bCurved) b = curved(0.0);
        // With C first, a straight B comes before A too, drawn towards the point.
        if (c.curvedFirst && !c.bCurved) b = add(at(4, 0), at(0, 0), 0.0);
        const bool allCurved = c.member.empty();
        a = allCurved ? curved(M_PI) : add(at(-4, 0), at(0, 0), 0.0);
        if (!c.curvedFirst && !c.bCurved) b = add(at(0, 0), at(4, 0), 0.0);
        if (!c.curvedFirst) cId = curved(theta);
        if (!c.curvedFirst && c.bCurved) b = curved(0.0);
        // Each curved one's outline is cut across its first facet where the member begins, once, and
        // has nothing of it nearer the point.
        auto checkCut = [&](KvDbObjectId id, double phi, double reach, double half) {
            const double ux = std::cos(phi), uy = std::sin(phi);
            expectCutOnce(
                scene.plan(id), f,
                segment(reach * ux + half * uy, reach * uy - half * ux, reach * ux - half * uy, reach * uy + half * ux),
                ux, uy, reach);
        };
        if (allCurved) {
            // All three curved: the member [-k, k]^2 lies in C's body, the first in the block, whose
            // outline closes along its far side Y = -k; A and B are cut on X = -/+k.
            checkCut(a, M_PI, c.aReach, k);
            checkCut(b, 0.0, c.bReach, k);
            checkCut(cId, theta, c.cReach, k);
            continue;
        }
        // The first straight one in the block draws the member.
        const bool aDraws = c.bCurved || !c.curvedFirst;
        std::vector<Segment> aLines = joinedLines({rectangleLines(-4, -0.1, -3.95, 0.1), {{-3.95, 0, -c.aReach, 0}}});
        std::vector<Segment> aWanted;
        for (const Segment& s : aLines) aWanted.push_back(segment(s.x0, s.y0, s.x1, s.y1));
        if (aDraws) aWanted = joinedLines({aWanted, ring(c.member)});
        expectLines(scene.plan(a).ofKind("line"), aWanted);
        if (!c.bCurved) {
            std::vector<Segment> bWanted = {segment(c.bReach, 0, 3.95, 0)};
            bWanted = joinedLines({bWanted, ring({{3.95, -0.1}, {4, -0.1}, {4, 0.1}, {3.95, 0.1}})});
            if (!aDraws) bWanted = joinedLines({bWanted, ring(c.member)});
            expectLines(scene.plan(b).ofKind("line"), bWanted);
        }
        checkCut(cId, theta, c.cReach, k);
        if (c.bCurved) checkCut(b, 0.0, c.bReach, k);
    }
}

// Curtain walls ending on either side of a wall's length, a curved one among them: each stops on the
// wall's face as it would there alone. Frame P + X e + Y f, e and f the scene's axes turned by psi;
// the wall from P - 3e to P + 3e, 0.30 thick, faces Y = -/+0.15. C curved, a quarter circle of radius
// r from P turning clockwise, its tangent at P at theta from e (its chord at theta - 45°, r sqrt 2
// long), faceted 8 chords to the quarter: its first facet runs along u = (cos p, sin p), p = theta - d,
// d = 5.625°, its faces k = 0.1 cos d off P across the facet (depth 0.2). A face at offset o,
// P + s u + o (-sin p, cos p), reaches Y = 0.15 at X = (0.15 cos p - o) / sin p, well within the first
// facet: C's body gives up what lies in the wall, so its outline is cut on Y = 0.15 from
// X = (0.15 cos p + k) / sin p to (0.15 cos p - k) / sin p and has nothing below it. The other is
// straight from P along -f, 3 long, members 0.05: cut on Y = -0.15, its own member
// [-0.1, 0.1] x [-0.2, -0.15] below the face, its free end's [-0.1, 0.1] x [-3, -2.95], the panel
// from -0.2 to -2.95; or curved too, C turned a half-turn about P, cut on Y = -0.15 as C is.
TEST(QelOpeningPlanDraw, CurtainWallsOnBothSidesOfAWallsLengthACurvedOneAmongThemStopOnItsFaces) {
    const double d = M_PI / 32.0, k = 0.1 * std::cos(d), bulge = -std::tan(M_PI / 8.0);
    const struct {
        const char* name;
        double r, theta, x, y, psi;
        bool otherCurved, curvedFirst;
    } cases[] = {
        {"90°, r 3", 3, 90, 0, 0, 0, false, false},
        {"120°, r 5.7, turned 30° off the origin, the curved one first", 5.7, 120, 2, 7, 30, false, true},
        {"120°, r 3, turned 30° off the origin", 3, 120, -4, 1, 30, false, false},
        {"90°, r 5.7, two curved", 5.7, 90, 0, 0, 0, true, false},
        {"120°, r 3, two curved, turned 30° off the origin", 3, 120, 2, 7, 30, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlanScene scene;
        ASSERT_EQ(qelbase::facetChordsPerTurn(&scene.db), 32);
        const double psi = c.psi * M_PI / 180.0, theta = c.theta * M_PI / 180.0;
        const TurnedFrame f{c.x, c.y, psi};
        auto at = [&](double X, double Y) { return f.at(X, Y); };
        auto segment = [&](double X0, double Y0, double X1, double Y1) { return f.segment(X0, Y0, X1, Y1); };
        auto* w = new QelDbWall;
        ASSERT_EQ(w->set(at(-3, 0), at(3, 0), 0.3, 2.5), Korv::eOk);
        scene.wall = append(scene.db, w);
        auto add = [&](const KvGePoint3d& from, const KvGePoint3d& to, double b) {
            return addCurtainWall(scene.db, from, to, b);
        };
        // A curved one from P, its tangent at phi from e.
        auto curved = [&](double phi) {
            const double chord = phi - M_PI / 4.0, len = c.r * std::sqrt(2.0);
            return add(at(0, 0), at(len * std::cos(chord), len * std::sin(chord)), bulge);
        };
        auto other = [&]() { return c.otherCurved ? curved(theta + M_PI) : add(at(0, 0), at(0, -3), 0.0); };
        KvDbObjectId cId, oId;
        if (c.curvedFirst) cId = curved(theta);
        oId = other();
        if (!c.curvedFirst) cId = curved(theta);
        // A curved one's outline near P: cut on the face at `side` (Y = side 0.15), nothing beyond it.
        auto checkCut = [&](KvDbObjectId id, double side) {
            const double p = theta - d, sp = std::sin(p), cp = std::cos(p);
            const Segment cut = side > 0 ? segment((0.15 * cp + k) / sp, 0.15, (0.15 * cp - k) / sp, 0.15)
                                         : segment(-(0.15 * cp + k) / sp, -0.15, -(0.15 * cp - k) / sp, -0.15);
            expectCutOnce(scene.plan(id), f, cut, 0.0, side, 0.15);
        };
        checkCut(cId, 1.0);
        if (c.otherCurved) {
            checkCut(oId, -1.0);
        } else {
            std::vector<Segment> wanted = {segment(0, -0.2, 0, -2.95)};
            for (const Segment& s :
                 joinedLines({rectangleLines(-0.1, -0.2, 0.1, -0.15), rectangleLines(-0.1, -3, 0.1, -2.95)}))
                wanted.push_back(segment(s.x0, s.y0, s.x1, s.y1));
            expectLines(scene.plan(oId).ofKind("line"), wanted);
        }
    }
}

// Straight curtain walls ending on a wall's length, one or one from each side: each stops on the face
// it comes from with its own end member, as where it ends there alone; none draws a member inside the
// wall. Frame P + X e + Y f, e and f the scene's axes turned by psi; the wall from P - 3e to P + 3e,
// 0.30 thick, faces Y = -/+0.15; curtain walls 0.2 deep, members 0.05, 3 long from P along
// a = (cos phi, sin phi), left normal n = (-sin phi, cos phi). The face crossed is Y = 0.15 sgn(sin
// phi); the face at offset o across the band (s a + o n) crosses it at s(o) = (0.15 sgn(sin phi) -
// o cos phi) / sin phi. The member runs from the cut s(-0.1) a - 0.1 n, s(0.1) a + 0.1 n to
// R = max s(o) + 0.05 along a; the panel from R a to 2.95 a; the free end's member 2.95 a -/+ 0.1 n,
// 3 a -/+ 0.1 n. At right angles s = 0.15 either way: the member [-0.1, 0.1] x [0.15, 0.2] above,
// [-0.1, 0.1] x [-0.2, -0.15] below. At 60°: s(-0.1) = 0.2 / sin 60° = 0.230940, s(0.1) = 0.1 /
// sin 60° = 0.115470, R = 0.280940.
TEST(QelOpeningPlanDraw, StraightCurtainWallsOnAWallsLengthStopOnItsFacesWithNoMemberInside) {
    const struct {
        const char* name;
        double x, y, psi;
        std::vector<double> phis;
    } cases[] = {
        {"one from above, at right angles", 0, 0, 0, {90}},
        {"one at 60°, turned 30° off the origin", 2, 7, 30, {60}},
        {"one from each side at right angles", 0, 0, 0, {90, -90}},
        {"one from each side, turned 30° off the origin", 2, 7, 30, {90, -90}},
        {"60° above and right angles below, turned 30° off the origin", -4, 1, 30, {60, -90}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlanScene scene;
        const TurnedFrame f{c.x, c.y, c.psi * M_PI / 180.0};
        auto* w = new QelDbWall;
        ASSERT_EQ(w->set(f.at(-3, 0), f.at(3, 0), 0.3, 2.5), Korv::eOk);
        scene.wall = append(scene.db, w);
        std::vector<KvDbObjectId> ids;
        for (const double phi : c.phis) {
            const double ax = std::cos(phi * M_PI / 180.0), ay = std::sin(phi * M_PI / 180.0);
            ids.push_back(addCurtainWall(scene.db, f.at(0, 0), f.at(3 * ax, 3 * ay), 0.0));
        }
        for (size_t i = 0; i < ids.size(); ++i) {
            const double ax = std::cos(c.phis[i] * M_PI / 180.0), ay = std::sin(c.phis[i] * M_PI / 180.0);
            const double face = ay > 0 ? 0.15 : -0.15;
            auto s = [&](double o) { return (face - o * ax) / ay; };
            const double R = std::max(s(-0.1), s(0.1)) + 0.05;
            // The frame point t a + o n.
            auto pt = [&](double t, double o) { return std::make_pair(t * ax - o * ay, t * ay + o * ax); };
            std::vector<Segment> local =
                joinedLines({ringLines({pt(s(-0.1), -0.1), pt(R, -0.1), pt(R, 0.1), pt(s(0.1), 0.1)}),
                             ringLines({pt(2.95, -0.1), pt(3, -0.1), pt(3, 0.1), pt(2.95, 0.1)}),
                             {{pt(R, 0).first, pt(R, 0).second, pt(2.95, 0).first, pt(2.95, 0).second}}});
            std::vector<Segment> wanted;
            for (const Segment& l : local) wanted.push_back(f.segment(l.x0, l.y0, l.x1, l.y1));
            SCOPED_TRACE(testing::Message() << "the curtain wall at " << c.phis[i] << "°");
            expectLines(scene.plan(ids[i]).ofKind("line"), wanted);
        }
    }
}

// A curved wall whose end meets a straight wall's end: the plan's clean-up joins them as two straight
// walls at an L, each face running to its corner, no line across the joint. Frame P + X e + Y f, e and
// f the scene's axes turned by psi; the straight wall from P - 4e to P, 0.30 thick, faces Y = -/+0.15;
// the curved one a quarter circle of radius r from P turning clockwise, its tangent at P at alpha from
// e (the walls meet at 180° - alpha), its centre O = P + r (sin alpha, -cos alpha), its left face the
// circle of r + 0.15 about O, its right face r - 0.15. Left faces meet where Y = 0.15 crosses the
// circle of r + 0.15, right faces where Y = -0.15 crosses the circle of r - 0.15, at the crossing
// nearer P: X = O.x - sqrt(R^2 - (Y - O.y)^2). The straight wall's faces run from X = -4 to those
// corners and its end closes them; the curved wall's two face arcs start there and its far radial end
// closes them; neither draws a line between the two corners.
TEST(QelWallPlanJoin, ACurvedWallAtAStraightWallsEndJoinsAsAnL) {
    const struct {
        double r, alpha, x, y, psi;
    } cases[] = {{3, 90, 0, 0, 0}, {5.7, 90, 2, 7, 30}, {3, 60, 2, 7, 30}, {5.7, 60, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "r " << c.r << ", " << 180 - c.alpha << "° between the walls, turned "
                                        << c.psi);
        PlanScene scene;
        const double psi = c.psi * M_PI / 180.0, alpha = c.alpha * M_PI / 180.0;
        const TurnedFrame f{c.x, c.y, psi};
        auto at = [&](double X, double Y) { return f.at(X, Y); };
        const double ox = c.r * std::sin(alpha), oy = -c.r * std::cos(alpha);
        auto corner = [&](double Y, double R) { return ox - std::sqrt(R * R - (Y - oy) * (Y - oy)); };
        const double xl = corner(0.15, c.r + 0.15), xr = corner(-0.15, c.r - 0.15);
        // Distances in plan: the drawing lies at the cut's height.
        auto inPlan = [](const KvGePoint3d& p, const KvGePoint3d& q) { return std::hypot(p.x - q.x, p.y - q.y); };
        const KvDbObjectId straight = addWall(scene.db, at(-4, 0).x, at(-4, 0).y, c.x, c.y, 0.3);
        auto* w = new QelDbWall;
        const double chord = alpha - M_PI / 4.0, len = c.r * std::sqrt(2.0);
        ASSERT_EQ(w->set(at(0, 0), at(len * std::cos(chord), len * std::sin(chord)), 0.3, 2.5, -std::tan(M_PI / 8.0)),
                  Korv::eOk);
        const KvDbObjectId curved = append(scene.db, w);
        auto segment = [&](double X0, double Y0, double X1, double Y1) { return f.segment(X0, Y0, X1, Y1); };
        expectLines(scene.plan(straight).ofKind("line"),
                    {segment(-4, 0.15, xl, 0.15), segment(-4, -0.15, -4, 0.15), segment(-4, -0.15, xr, -0.15)});
        const testkit::RecordingStream drawn = scene.plan(curved);
        // Its lines: the far end only, nowhere near P.
        const auto lines = drawn.ofKind("line");
        EXPECT_EQ(lines.size(), 1u);
        for (const auto& l : lines)
            for (const auto& q : l.points)
                EXPECT_GT(q.distanceTo(at(0, 0)), 1.0) << "a line end at " << q.x << "," << q.y;
        // Its arcs (centre, start, end): the two faces about O, each from its corner.
        const auto arcs = drawn.ofKind("arc");
        ASSERT_EQ(arcs.size(), 2u);
        const KvGePoint3d o = at(ox, oy), cl = at(xl, 0.15), cr = at(xr, -0.15);
        int left = 0, right = 0;
        for (const auto& a : arcs) {
            EXPECT_NEAR(inPlan(a.points[0], o), 0.0, 1e-9);
            for (const auto& q : {a.points[1], a.points[2]}) {
                left += inPlan(q, cl) <= 1e-9 ? 1 : 0;
                right += inPlan(q, cr) <= 1e-9 ? 1 : 0;
            }
        }
        EXPECT_EQ(left, 1);
        EXPECT_EQ(right, 1);
    }
}

// Two curtain walls ending on one side of a wall's length whose bands overlap outside it: they meet
// as at a corner, one member less what lies in the wall, each band stopping where it begins; none
// draws over the other. Frame P + X e + Y f, e and f the scene's axes turned by psi; the wall from
// P - 3e to P + 3e, 0.30 thick, faces Y = -/+0.15; curtain walls 0.2 deep, members 0.05. The first
// leaves P at 60° to e, the second at 120°: straight ones 3 long along their direction, curved ones
// quarter circles of radius r turning clockwise with their tangent there, faceted 8 chords to the
// quarter, whose band is their first facet, turned d = 5.625° clockwise from the tangent, its faces
// k = 0.1 cos d off P (straight: 0.1). Band i runs along u_i = (cos a_i, sin a_i), a_i the
// direction less d where curved, left normal n_i = (-sin a_i, cos a_i), half-width h_i.
// Alone on the wall a face at offset o crosses Y = 0.15 at s_i(o) = (0.15 - o cos a_i) / sin a_i and
// the end member reaches R_i = max s_i(+/-h_i) + 0.05 (straight at 60°: 0.2 / sin 60° + 0.05 =
// 0.280940; at 120° the same). The faces facing each other (the first's left, the second's right)
// meet, g = a_2 - a_1 apart, m_1 = (h_2 + h_1 cos g) / sin g along the first and m_2 = (h_1 + h_2
// cos g) / sin g along the second (two straight ones: on X = 0 at Y = 0.2, 0.173205 along each),
// short of R_i here, so each band stops at r_i = max(R_i, m_i); the other faces meet behind P, in the
// wall. The member less the wall: the first's right face at Y = 0.15, its corners at r_1, the meeting
// point m_1 u_1 + h_1 n_1, the second's corners at r_2, its left face at Y = 0.15 (7 corners). The
// first straight one in the block draws it, with its panel from r_i to 2.95 and its free end's member;
// a curved one's outline is cut square across its facet at r_i, nothing of it nearer P; where both
// are curved the first in the block takes the member into its body, whose outline then runs along
// Y = 0.15 between the two faces' crossings and has nothing below.
TEST(QelOpeningPlanDraw, CurtainWallsWhoseBandsOverlapOnOneSideOfAWallsLengthShareOneMember) {
    const double d = M_PI / 32.0, bulge = -std::tan(M_PI / 8.0);
    const struct {
        const char* name;
        double x, y, psi;
        // Radius where curved (0: straight), the first and the second; which is first in the block;
        // a wall from P along -f too, which makes the wall a T's run and the curtain walls' side its
        // open side.
        double r1, r2;
        bool secondFirst, stem = false;
    } cases[] = {
        {"two straight", 0, 0, 0, 0, 0, false},
        {"two straight, turned 30° off the origin, the second first", 103, 50, 30, 0, 0, true},
        {"curved r 3 and straight", 0, 0, 0, 3, 0, false},
        {"straight and curved r 5.7, turned 30° off the origin", 103, 50, 30, 0, 5.7, false},
        {"curved r 5.7 and straight, turned 30° off the origin, the straight one first", 103, 50, 30, 5.7, 0, true},
        {"two curved, r 3 and 5.7", 0, 0, 0, 3, 5.7, false},
        {"two curved, r 5.7 and 3, turned 30° off the origin, the second first", 103, 50, 30, 5.7, 3, true},
        {"two curved out of a T's open side, r 3 and 5.7", 0, 0, 0, 3, 5.7, false, true},
        {"straight and curved r 3 out of a T's open side, turned 30° off the origin", 103, 50, 30, 0, 3, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlanScene scene;
        ASSERT_EQ(qelbase::facetChordsPerTurn(&scene.db), 32);
        const TurnedFrame f{c.x, c.y, c.psi * M_PI / 180.0};
        auto* w = new QelDbWall;
        ASSERT_EQ(w->set(f.at(-3, 0), f.at(3, 0), 0.3, 2.5), Korv::eOk);
        scene.wall = append(scene.db, w);
        if (c.stem) addWall(scene.db, f.at(0, 0).x, f.at(0, 0).y, f.at(0, -3).x, f.at(0, -3).y, 0.3);
        const double dir[2] = {M_PI / 3.0, 2.0 * M_PI / 3.0}, radius[2] = {c.r1, c.r2};
        double a[2], h[2], R[2];
        for (int i = 0; i < 2; ++i) {
            a[i] = radius[i] > 0 ? dir[i] - d : dir[i];
            h[i] = radius[i] > 0 ? 0.1 * std::cos(d) : 0.1;
            auto s = [&](double o) { return (0.15 - o * std::cos(a[i])) / std::sin(a[i]); };
            R[i] = std::max(s(-h[i]), s(h[i])) + 0.05;
        }
        const double g = a[1] - a[0];
        const double m[2] = {(h[1] + h[0] * std::cos(g)) / std::sin(g), (h[0] + h[1] * std::cos(g)) / std::sin(g)};
        const double reach[2] = {std::max(R[0], m[0]), std::max(R[1], m[1])};
        // The frame point t u_i + o n_i.
        auto pt = [&](int i, double t, double o) {
            return std::make_pair(t * std::cos(a[i]) - o * std::sin(a[i]), t * std::sin(a[i]) + o * std::cos(a[i]));
        };
        auto crossing = [&](int i, double o) { return pt(i, (0.15 - o * std::cos(a[i])) / std::sin(a[i]), o); };
        const std::vector<std::pair<double, double>> member = {
            crossing(0, -h[0]),     pt(0, reach[0], -h[0]), pt(0, reach[0], h[0]), pt(0, m[0], h[0]),
            pt(1, reach[1], -h[1]), pt(1, reach[1], h[1]),  crossing(1, h[1])};
        KvDbObjectId ids[2];
        auto add = [&](int i) {
            const double r = radius[i];
            if (r > 0) {
                const double chord = dir[i] - M_PI / 4.0, len = r * std::sqrt(2.0);
                ids[i] =
                    addCurtainWall(scene.db, f.at(0, 0), f.at(len * std::cos(chord), len * std::sin(chord)), bulge);
            } else {
                ids[i] = addCurtainWall(scene.db, f.at(0, 0), f.at(3 * std::cos(a[i]), 3 * std::sin(a[i])), 0.0);
            }
        };
        add(c.secondFirst ? 1 : 0);
        add(c.secondFirst ? 0 : 1);
        const int firstInBlock = c.secondFirst ? 1 : 0;
        const bool anyStraight = c.r1 == 0 || c.r2 == 0;
        const int drawer = anyStraight ? (radius[firstInBlock] == 0 ? firstInBlock : 1 - firstInBlock) : firstInBlock;
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(testing::Message() << "the curtain wall at " << (i == 0 ? 60 : 120) << "°");
            if (radius[i] == 0) {
                std::vector<Segment> local =
                    joinedLines({ringLines({pt(i, 2.95, -0.1), pt(i, 3, -0.1), pt(i, 3, 0.1), pt(i, 2.95, 0.1)}),
                                 {{pt(i, reach[i], 0).first, pt(i, reach[i], 0).second, pt(i, 2.95, 0).first,
                                   pt(i, 2.95, 0).second}}});
                if (i == drawer) local = joinedLines({local, ringLines(member)});
                std::vector<Segment> wanted;
                for (const Segment& l : local) wanted.push_back(f.segment(l.x0, l.y0, l.x1, l.y1));
                expectLines(scene.plan(ids[i]).ofKind("line"), wanted);
            } else if (!anyStraight && i == drawer) {
                const auto lo = crossing(0, -h[0]), hi = crossing(1, h[1]);
                expectCutOnce(scene.plan(ids[i]), f, f.segment(lo.first, lo.second, hi.first, hi.second), 0.0, 1.0,
                              0.15);
            } else {
                const auto lo = pt(i, reach[i], -h[i]), hi = pt(i, reach[i], h[i]);
                expectCutOnce(scene.plan(ids[i]), f, f.segment(lo.first, lo.second, hi.first, hi.second),
                              std::cos(a[i]), std::sin(a[i]), reach[i]);
            }
        }
        // The bodies, 2.75 high, do not overlap, and each is its plan: a straight one's band from its cut
        // to its far end, 0.2 wide; a curved one's faceted band, 8 chords of sin(11.25°) / 2 ((r + 0.1)^2 -
        // (r - 0.1)^2) = 1.6 r sin(11.25°), less its first facet up to its cut, 2 h_i r_i (its end side lies
        // on the radius, as far behind P at one face as before it at the other); the member (shoelace) in
        // the one that takes it in.
        const double memberArea = shoelace(member);
        Volumod::Body bodies[2];
        for (int i = 0; i < 2; ++i) {
            QelDbGeo* g = nullptr;
            ASSERT_EQ(kvdbOpenObject(g, ids[i], KvDb::kForRead), Korv::eOk);
            EXPECT_EQ(g->bodyWorld(bodies[i]), Korv::eOk);
            g->close();
            const double band = radius[i] > 0 ? 1.6 * radius[i] * std::sin(M_PI / 16.0) - 2.0 * h[i] * reach[i]
                                              : (3.0 - reach[i]) * 0.2;
            EXPECT_NEAR(bodies[i].volume(), (band + (i == drawer ? std::fabs(memberArea) : 0.0)) * 2.75, 1e-6)
                << "the curtain wall at " << (i == 0 ? 60 : 120) << "°";
        }
        EXPECT_NEAR((bodies[0] * bodies[1]).volume(), 0.0, 1e-9);
    }
}

// A curved curtain wall ending where two or more walls meet (an L's corner, a T, a cross) is cut as a
// straight one there: its band, the first facet of its faceted body, stops on the first wall face it
// meets, round the walls' corner where that lies within it, and its body gives up what lies in the
// walls. Frame P + X e + Y f, e and f the scene's axes turned by psi; walls 0.30 thick, so their
// faces lie 0.15 off their baselines; the curtain wall 0.2 deep, a quarter circle of radius r from P
// turning clockwise, its tangent at P at theta from e, faceted 8 chords to the quarter: its first
// facet runs along u = (cos p, sin p), p = theta - d, d = 5.625°, left normal n = (-sin p, cos p),
// faces k = 0.1 cos d off P. The line s u + o n meets X = 0.15 at sX(o) = (0.15 + o sin p) / cos p
// and Y = 0.15 at sY(o) = (0.15 - o cos p) / sin p.
// Into the corner X, Y >= 0.15 (an L of walls along e and f ending at P, a T's run along e with its
// stem along f, a cross), theta 60°: the corner (0.15, 0.15) lies at o* = 0.15 (cos p - sin p) =
// -0.034555 across the band, within it; lines below it leave the walls on Y = 0.15, those above on
// X = 0.15. The outline so runs from the right face's crossing sY(-k) u - k n on Y = 0.15 to the
// corner and up X = 0.15 to the left face's crossing sX(k) u + k n, nothing of it nearer P.
// Out of a T's open side (Y <= -0.15), theta -120°: all lines leave on Y = -0.15, at
// s(o) = (-0.15 - o cos p) / sin p; the outline cut there between the two faces' crossings.
TEST(QelOpeningPlanDraw, ACurvedCurtainWallWhereWallsMeetStopsOnTheirFaces) {
    const double d = M_PI / 32.0, k = 0.1 * std::cos(d), bulge = -std::tan(M_PI / 8.0);
    const FrameWalls &ell = ellWalls, &tee = teeWalls, &cross = crossWalls;
    const struct {
        const char* name;
        FrameWalls walls;
        double r, theta, x, y, psi;
        bool towards;
    } cases[] = {
        {"an L's corner, r 3", ell, 3, 60, 0, 0, 0, false},
        {"an L's corner, r 5.7, drawn towards it, turned 30° off the origin", ell, 5.7, 60, 103, 50, 30, true},
        {"a T's corner, r 5.7, turned 30° off the origin", tee, 5.7, 60, 103, 50, 30, false},
        {"a cross's corner, r 3, turned 30° off the origin", cross, 3, 60, 103, 50, 30, false},
        {"a T's open side, r 3", tee, 3, -120, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlanScene scene;
        ASSERT_EQ(qelbase::facetChordsPerTurn(&scene.db), 32);
        const TurnedFrame f = wallsInFrame(scene.db, c.x, c.y, c.psi, c.walls);
        const double theta = c.theta * M_PI / 180.0, p = theta - d, cp = std::cos(p), sp = std::sin(p);
        const double chord = theta - M_PI / 4.0, len = c.r * std::sqrt(2.0);
        const KvGePoint3d far = f.at(len * std::cos(chord), len * std::sin(chord));
        const KvDbObjectId id = c.towards ? addCurtainWall(scene.db, far, f.at(0, 0), -bulge)
                                          : addCurtainWall(scene.db, f.at(0, 0), far, bulge);
        auto pt = [&](double t, double o) { return std::make_pair(t * cp - o * sp, t * sp + o * cp); };
        const testkit::RecordingStream drawn = scene.plan(id);
        // What its body gives up: the integral of the cut's distance along the band over its width (the
        // end side lies on the radius, as far behind P at one face as before it at the other).
        double givenUp = 0.0;
        if (c.theta > 0) {
            const auto right = pt((0.15 + k * cp) / sp, -k), left = pt((0.15 + k * sp) / cp, k);
            expectCutOnce(drawn, f, f.segment(right.first, right.second, 0.15, 0.15), 0.0, 1.0, 0.15);
            expectCutOnce(drawn, f, f.segment(0.15, 0.15, left.first, left.second), 1.0, 0.0, 0.15);
            auto sX = [&](double o) { return (0.15 + o * sp) / cp; };
            auto sY = [&](double o) { return (0.15 - o * cp) / sp; };
            const double o = 0.15 * (cp - sp);
            givenUp = (sY(-k) + sY(o)) / 2.0 * (o + k) + (sX(o) + sX(k)) / 2.0 * (k - o);
        } else {
            const auto right = pt((-0.15 + k * cp) / sp, -k), left = pt((-0.15 - k * cp) / sp, k);
            expectCutOnce(drawn, f, f.segment(right.first, right.second, left.first, left.second), 0.0, -1.0, 0.15);
            givenUp = ((-0.15 + k * cp) / sp + (-0.15 - k * cp) / sp) * k;
        }
        // Its faceted band, 8 chords of sin(11.25°) / 2 ((r + 0.1)^2 - (r - 0.1)^2), 2.75 high.
        EXPECT_NEAR(qelarchtest::worldVolume(id), (1.6 * c.r * std::sin(M_PI / 16.0) - givenUp) * 2.75, 1e-6);
    }
}

// Two curved curtain walls ending inside the corner of walls meeting (an L's, a T's) whose bands
// overlap outside the walls share one member less what lies in the walls, taken into the body of the
// first in the block; each gives up its first facet up to where the member begins. Frame P + X e + Y f,
// e and f the scene's axes turned by psi; walls 0.30 thick (faces 0.15 off their baselines), the
// corner X, Y >= 0.15; curtain walls 0.2 deep, members 0.05, arcs of radius r sweeping 45° (4 chords
// of 11.25°), one leaving P at 30° turning clockwise, the other at 60° turning anticlockwise (they
// bend apart). Their first facets run along u_i = (cos p_i, sin p_i), p_1 = 30° - d, p_2 = 60° + d,
// d = 5.625°, left normals n_i, faces k = 0.1 cos d off P. The line s u + o n meets Y = 0.15 at
// sY(o) = (0.15 - o cos p) / sin p and X = 0.15 at sX(o) = (0.15 + o sin p) / cos p; the corner
// (0.15, 0.15) lies at o* = 0.15 (cos p - sin p) across a band (+/-0.0747), within both, so alone
// each is cut round it and reaches R_i = max(sY(-k), sX(k)) + 0.05 (0.633096 for both, mirror
// images about 45°). The facing faces (the first's left, the second's right), g = p_2 - p_1 =
// 41.25° apart, meet m = k (1 + cos g) / sin g = 0.264 along each, on the diagonal at 0.2825 from
// P, outside the walls, short of R_i, so each band stops at R_i. The member less the walls, 8
// corners: the first's right face on Y = 0.15, its cut's two corners, the faces' meeting point, the
// second's cut's two corners, its left face on X = 0.15, the walls' corner (0.15, 0.15). Bodies 2.75
// high: a band 4 sin(11.25°) / 2 ((r + 0.1)^2 - (r - 0.1)^2) = 0.8 r sin(11.25°), less 2 k R_i
// given up (the end side lies on the radius), the member (shoelace) in the first in the block.
TEST(QelOpeningPlanDraw, TwoCurvedCurtainWallsInsideTheCornerOfWallsShareOneMember) {
    const double d = M_PI / 32.0, k = 0.1 * std::cos(d), bulge = std::tan(M_PI / 16.0);
    const FrameWalls &ell = ellWalls, &tee = teeWalls;
    const struct {
        const char* name;
        FrameWalls walls;
        double r, x, y, psi;
        bool secondFirst;
    } cases[] = {
        {"an L's corner, r 5.7", ell, 5.7, 0, 0, 0, false},
        {"an L's corner, r 5.7, turned 30° off the origin, the second first", ell, 5.7, 103, 50, 30, true},
        {"an L's corner, r 8, turned 30° off the origin", ell, 8, 103, 50, 30, false},
        {"an L's corner, r 4.5", ell, 4.5, 0, 0, 0, false},
        {"a T's corner, r 5.7, turned 30° off the origin", tee, 5.7, 103, 50, 30, false},
        {"a T's corner, r 8, the second first", tee, 8, 0, 0, 0, true},
        {"a T's corner, r 4", tee, 4, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlanScene scene;
        ASSERT_EQ(qelbase::facetChordsPerTurn(&scene.db), 32);
        const TurnedFrame f = wallsInFrame(scene.db, c.x, c.y, c.psi, c.walls);
        // The tangents at P, the turns (clockwise, anticlockwise) and the first facets.
        const double tangent[2] = {M_PI / 6.0, M_PI / 3.0}, turn[2] = {-1.0, 1.0};
        double p[2], R[2];
        for (int i = 0; i < 2; ++i) {
            p[i] = tangent[i] + turn[i] * d;
            const double cp = std::cos(p[i]), sp = std::sin(p[i]);
            R[i] = std::max((0.15 + k * cp) / sp, (0.15 + k * sp) / cp) + 0.05;
        }
        EXPECT_NEAR(R[0], 0.633096, 1e-6);
        EXPECT_NEAR(R[1], R[0], 1e-12);
        const double g = p[1] - p[0], m = k * (1.0 + std::cos(g)) / std::sin(g);
        auto pt = [&](int i, double t, double o) {
            return std::make_pair(t * std::cos(p[i]) - o * std::sin(p[i]), t * std::sin(p[i]) + o * std::cos(p[i]));
        };
        // The first's right face on Y = 0.15, the second's left face on X = 0.15.
        const auto right = pt(0, (0.15 + k * std::cos(p[0])) / std::sin(p[0]), -k);
        const auto left = pt(1, (0.15 + k * std::sin(p[1])) / std::cos(p[1]), k);
        const std::vector<std::pair<double, double>> member = {
            right, pt(0, R[0], -k), pt(0, R[0], k), pt(0, m, k), pt(1, R[1], -k), pt(1, R[1], k), left, {0.15, 0.15}};
        KvDbObjectId ids[2];
        auto add = [&](int i) {
            const double chord = tangent[i] + turn[i] * M_PI / 8.0, len = 2.0 * c.r * std::sin(M_PI / 8.0);
            ids[i] = addCurtainWall(scene.db, f.at(0, 0), f.at(len * std::cos(chord), len * std::sin(chord)),
                                    turn[i] * bulge);
        };
        add(c.secondFirst ? 1 : 0);
        add(c.secondFirst ? 0 : 1);
        const int drawer = c.secondFirst ? 1 : 0;
        const double memberArea = shoelace(member);
        Volumod::Body bodies[2];
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(testing::Message() << "the curtain wall at " << (i == 0 ? 30 : 60) << "°");
            const testkit::RecordingStream drawn = scene.plan(ids[i]);
            if (i == drawer) {
                // The member's sides on the walls' faces and its corners beyond each band's cut.
                expectCutOnce(drawn, f, f.segment(right.first, right.second, 0.15, 0.15), 0.0, 1.0, 0.15);
                expectCutOnce(drawn, f, f.segment(0.15, 0.15, left.first, left.second), 1.0, 0.0, 0.15);
            } else {
                const auto lo = pt(i, R[i], -k), hi = pt(i, R[i], k);
                expectCutOnce(drawn, f, f.segment(lo.first, lo.second, hi.first, hi.second), std::cos(p[i]),
                              std::sin(p[i]), R[i]);
            }
            QelDbGeo* geo = nullptr;
            ASSERT_EQ(kvdbOpenObject(geo, ids[i], KvDb::kForRead), Korv::eOk);
            EXPECT_EQ(geo->bodyWorld(bodies[i]), Korv::eOk);
            geo->close();
            const double band = 0.8 * c.r * std::sin(M_PI / 16.0) - 2.0 * k * R[i];
            EXPECT_NEAR(bodies[i].volume(), (band + (i == drawer ? std::fabs(memberArea) : 0.0)) * 2.75, 1e-6);
        }
        EXPECT_NEAR((bodies[0] * bodies[1]).volume(), 0.0, 1e-9);
    }
}

// A curved curtain wall whose arc bends towards another beside it on one side of a wall's length
// (or so tight that their overlap runs beyond its first facet): no member on the first facet can take
// their overlap in, so the curved one keeps its band (less what lies in the wall) and takes in the
// other's band up to where that one stops, as far as it stops alone on the wall and beyond every
// point of their overlap; neither body lies in the other. Frame P + X e + Y f, e and f the scene's
// axes turned by psi; the wall from P - 3e to P + 3e, 0.30 thick (faces Y = -/+0.15); curtain walls
// 0.2 deep, members 0.05, 2.75 high. The neighbour, straight and 3 long, along u = (cos b, sin b),
// left normal n, faces h = 0.1 off P: alone its face at offset o crosses Y = 0.15 at s(o) = (0.15 -
// o n_Y) / u_Y and it stops at R = max s(-/+h) + 0.05. The curved one a quarter circle of radius r
// from P with its tangent at a there, turning clockwise (t = -1) or anticlockwise (t = 1) about O =
// P + r t (-sin a, cos a); its body has 8 chords to the quarter, so its faces' corners lie at O + rho
// (cos(f0 + t k 11.25°), sin(...)), rho = r -/+ 0.1, k = 0..8, f0 the direction from O to P; its
// facets the 8 quadrilaterals between. By hand, facet by facet (each clipped to Y >= 0.15, or to a
// piece of the neighbour's band outside the wall): A = what of the facets lies outside the wall; the
// farthest point along u of what of them lies in the neighbour's band (to half its length) sets
// where it stops, stop = max(R, farthest) (0.635085 where the curved one's far half crosses it, R
// elsewhere); M its band from the face to stop, V what of M lies in the facets. Bodies: the
// neighbour (3 - stop) 0.2 x 2.75, the curved one (A + area M - V) x 2.75; in plan the neighbour
// draws its panel from stop and its free end's member, and the curved one's outline crosses its
// band at stop once, nothing of it within 0.5 of P below Y = 0.15. A curved neighbour, whose band
// is its first facet (turned d = 5.625° from its tangent, h = 0.1 cos d), stops so within that
// facet: its body 1.6 r sin(11.25°) less 2 h stop, as where it shares a member on first facets. On
// the old code the rows bending towards the neighbour stopped each alone, their bands overlapping
// beyond the first facet; the others joined neither.
TEST(QelOpeningPlanDraw, ACurvedCurtainWallBendingOverAnotherOnAWallsSideTakesInItsBandUpToWhereItStops) {
    const struct {
        const char* name;
        double x, y, psi, a, t, r, b;
        bool straightFirst;
        // Where the neighbour stops, by the derivation below.
        double stop;
        // A curved neighbour instead: its radius and turn, its tangent at P at b.
        double rb = 0, tb = 0;
    } cases[] = {
        {"at 135°, r 0.5, bending clockwise towards one at 45°", 0, 0, 0, 135, -1, 0.5, 45, false, 0.362132},
        {"at 45°, r 0.5, bending anticlockwise towards one at 135°, turned 30° off the origin, the straight one "
         "first",
         103, 50, 30, 45, 1, 0.5, 135, true, 0.362132},
        {"at 120°, r 1, bending clockwise towards one at 60°, turned 30° off the origin", 103, 50, 30, 120, -1, 1, 60,
         false, 0.280940},
        {"at 60°, r 0.5, bending clockwise away from one at 120°", 0, 0, 0, 60, -1, 0.5, 120, false, 0.280940},
        {"at 60°, r 0.5, bending anticlockwise towards one at 120°, its far half over that one's band", 0, 0, 0, 60, 1,
         0.5, 120, false, 0.635085},
        {"at 135°, r 0.5, bending clockwise towards a curved one at 45°, r 5.7", 0, 0, 0, 135, -1, 0.5, 45, false,
         0.325719, 5.7, 1},
        {"at 45°, r 0.5, bending anticlockwise towards a curved one at 135°, r 3, turned 30° off the origin, that one "
         "first",
         103, 50, 30, 45, 1, 0.5, 135, true, 0.325719, 3, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlanScene scene;
        ASSERT_EQ(qelbase::facetChordsPerTurn(&scene.db), 32);
        const TurnedFrame f{c.x, c.y, c.psi * M_PI / 180.0};
        scene.wall = addWall(scene.db, f.at(-3, 0).x, f.at(-3, 0).y, f.at(3, 0).x, f.at(3, 0).y, 0.3);
        // A curved neighbour's band is its first facet, turned d = 5.625° from its tangent the way it
        // turns, its faces h = 0.1 cos d off P; its body gives up that facet up to R, 2 h R (its end side
        // lies on the radius).
        const double d = M_PI / 32.0, h = c.rb > 0 ? 0.1 * std::cos(d) : 0.1;
        const double a = c.a * M_PI / 180.0, b = c.b * M_PI / 180.0 + c.tb * d;
        const double ux = std::cos(b), uy = std::sin(b), nx = -uy, ny = ux;
        auto s = [&](double o) { return (0.15 - o * ny) / uy; };
        const double R = std::max(s(-h), s(h)) + 0.05;
        auto pt = [&](double along, double o) { return std::make_pair(along * ux + o * nx, along * uy + o * ny); };
        // The neighbour's band outside the wall from the face up to `to` along it.
        auto piece = [&](double to) {
            return std::vector<std::pair<double, double>>{pt(s(-h), -h), pt(to, -h), pt(to, h), pt(s(h), h)};
        };
        const double ox = -c.t * c.r * std::sin(a), oy = c.t * c.r * std::cos(a), f0 = std::atan2(-oy, -ox);
        auto corner = [&](double rho, int k) {
            const double w = f0 + c.t * k * M_PI / 16.0;
            return std::make_pair(ox + rho * std::cos(w), oy + rho * std::sin(w));
        };
        // What of the facets lies within a convex piece, and how far along u that reaches.
        auto within = [&](const std::vector<std::pair<double, double>>& M, double& farthest) {
            double inside = 0.0;
            const double turn = (M[1].first - M[0].first) * (M[2].second - M[0].second) -
                                (M[1].second - M[0].second) * (M[2].first - M[0].first);
            for (int k = 0; k < 8; ++k) {
                std::vector<std::pair<double, double>> in = {corner(c.r - 0.1, k), corner(c.r - 0.1, k + 1),
                                                             corner(c.r + 0.1, k + 1), corner(c.r + 0.1, k)};
                for (size_t j = 0; j < M.size() && in.size() > 2; ++j) {
                    const auto [x0, y0] = M[j];
                    const auto [x1, y1] = M[(j + 1) % M.size()];
                    const double ex = x1 - x0, ey = y1 - y0, side = turn > 0 ? 1.0 : -1.0;
                    in = keepBelow(in, side * ey, -side * ex, side * (ey * x0 - ex * y0));
                }
                if (in.size() < 3 || shoelace(in) <= 1e-12) continue;
                inside += shoelace(in);
                for (const auto& [x, y] : in) farthest = std::max(farthest, x * ux + y * uy);
            }
            return inside;
        };
        double A = 0.0, farthest = 0.0;
        for (int k = 0; k < 8; ++k)
            A += shoelace(keepBelow(
                {corner(c.r - 0.1, k), corner(c.r - 0.1, k + 1), corner(c.r + 0.1, k + 1), corner(c.r + 0.1, k)}, 0, -1,
                -0.15));
        // The neighbour's band to half its length, a curved one's first facet (within which it must
        // stop; its inner face 2 (r - 0.1) sin d long).
        ASSERT_GT(within(piece(c.rb > 0 ? 2.0 * (c.rb - 0.1) * std::sin(d) : 1.5), farthest), 1e-6)
            << "the bands overlap outside the wall";
        // The neighbour stops as alone or beyond their overlap, whichever is further.
        const double stop = std::max(R, farthest);
        EXPECT_NEAR(stop, c.stop, 1e-6);
        const std::vector<std::pair<double, double>> M = piece(stop);
        double ignored = 0.0;
        const double V = within(M, ignored);
        const double len = 2.0 * c.r * std::sin(M_PI / 4.0), chord = a + c.t * M_PI / 4.0;
        auto neighbour = [&]() {
            if (c.rb == 0) return addCurtainWall(scene.db, f.at(0, 0), f.at(3 * ux, 3 * uy), 0.0);
            const double to = c.b * M_PI / 180.0 + c.tb * M_PI / 4.0, l = 2.0 * c.rb * std::sin(M_PI / 4.0);
            return addCurtainWall(scene.db, f.at(0, 0), f.at(l * std::cos(to), l * std::sin(to)),
                                  c.tb * std::tan(M_PI / 8.0));
        };
        const KvDbObjectId first = c.straightFirst ? neighbour() : KvDbObjectId();
        const KvDbObjectId curved = addCurtainWall(
            scene.db, f.at(0, 0), f.at(len * std::cos(chord), len * std::sin(chord)), c.t * std::tan(M_PI / 8.0));
        const KvDbObjectId second = c.straightFirst ? first : neighbour();
        if (c.rb == 0) {
            std::vector<Segment> local =
                joinedLines({ringLines({pt(2.95, -0.1), pt(3, -0.1), pt(3, 0.1), pt(2.95, 0.1)}),
                             {{pt(stop, 0).first, pt(stop, 0).second, pt(2.95, 0).first, pt(2.95, 0).second}}});
            std::vector<Segment> wanted;
            for (const Segment& l : local) wanted.push_back(f.segment(l.x0, l.y0, l.x1, l.y1));
            expectLines(scene.plan(second).ofKind("line"), wanted);
            EXPECT_TRUE(scene.plan(second).ofKind("polyline").empty());
        } else {
            expectCutOnce(scene.plan(second), f, f.segment(M[1].first, M[1].second, M[2].first, M[2].second), ux, uy,
                          stop);
        }
        expectCutOnce(scene.plan(curved), f, f.segment(M[1].first, M[1].second, M[2].first, M[2].second), 0.0, 1.0,
                      0.15);
        Volumod::Body bodies[2];
        const KvDbObjectId ids[2] = {curved, second};
        for (int i = 0; i < 2; ++i) {
            QelDbGeo* g = nullptr;
            ASSERT_EQ(kvdbOpenObject(g, ids[i], KvDb::kForRead), Korv::eOk);
            EXPECT_EQ(g->bodyWorld(bodies[i]), Korv::eOk);
            g->close();
        }
        EXPECT_NEAR(bodies[0].volume(), (A + shoelace(M) - V) * 2.75, 1e-6);
        EXPECT_NEAR(bodies[1].volume(),
                    (c.rb == 0 ? (3.0 - stop) * 0.2 : 1.6 * c.rb * std::sin(M_PI / 16.0) - 2.0 * h * stop) * 2.75,
                    1e-6);
        EXPECT_NEAR((bodies[0] * bodies[1]).volume(), 0.0, 1e-9);
    }
}

namespace {

using Poly = std::vector<std::pair<double, double>>;

// What of a polygon lies within a convex polygon (either way round).
Poly clipByConvex(Poly in, const Poly& m) {
    const double turn = (m[1].first - m[0].first) * (m[2].second - m[0].second) -
                        (m[1].second - m[0].second) * (m[2].first - m[0].first);
    const double side = turn > 0 ? 1.0 : -1.0;
    for (size_t j = 0; j < m.size() && in.size() > 2; ++j) {
        const auto [x0, y0] = m[j];
        const auto [x1, y1] = m[(j + 1) % m.size()];
        const double ex = x1 - x0, ey = y1 - y0;
        in = keepBelow(in, side * ey, -side * ex, side * (ey * x0 - ex * y0));
    }
    return in;
}

double areaOf(const Poly& p) { return p.size() > 2 ? shoelace(p) : 0.0; }

} // namespace

// Curtain walls 0.2 deep, 2.75 high, members 0.05, ending at one point P on walls 0.30 thick, all in
// one sector: along a wall from P - 3e to P + 3e (the sector Y >= 0.15), or outside the corner of an
// L of walls from P - 3e and from P - 3f to P (the sector outside X <= 0.15 and Y <= 0.15, wider than
// a half-turn). A straight one runs 3 (or `len`) from P at angle a; a curved one leaves P at tangent
// a, turning t (+1 anticlockwise) on radius r through `q` quarters, faceted 8 chords a quarter, so
// its facets' corners are O + rho (cos(f0 + t k 11.25°), sin(...)), O = P + t r (-sin a, cos a), f0
// the angle from O to P, rho = r -/+ 0.1.
// Each band as its body has it: a straight one's quad, a curved one's facets, less the walls. Where
// two overlap, each shared piece goes to one of them: the curved ones in turn (those whose overlap
// runs past their first facet first, then by their place in the block) each keep their band and
// give up the bands of those before them; a straight one the first of them meets stops square at
// stop = max(R, farthest), R = max over its faces o = -/+0.1 of where the face leaves the walls
// s(o) = (0.15 - o n.y) / u.y (at the L also (0.15 - o n.x) / u.x, the least), + 0.05, farthest the
// farthest point along it of any overlap of its band; its band up to there goes into that curved
// one's body. One that would stop beyond half its length, or that only a later curved one meets,
// keeps its band, cut on the walls, and the curved ones give it up. So, by hand: a straight one
// stopped 0.55 (3 - stop) (at 150°: R = (0.15 + 0.1 cos 30°) / sin 30° + 0.05 = 0.523205, 1.362237;
// at 30° its far face crosses the arc to 0.635085 along it, 1.300703); one kept 2.75 x its band's
// area outside the walls (at 165°: s = 0.952761 and 0.206350, 2.75 (0.6 - 0.1 (0.952761 + 0.206350))
// = 1.331244; at 120°, 1.0 long: 2.75 (0.2 - 0.1 (0.230940 + 0.115470)) = 0.454737; along the L's
// first wall at 0°: 2.75 x 2.85 x 0.2 = 1.5675); a curved one 2.75 x (its facets outside the walls,
// less the bands it gives up, plus those it takes in), facet by facet; all bodies together 2.75 x
// the area of the union of the bands outside the walls (the sum of their areas, less each pair's
// overlap, plus each triple's), any two of them no common volume.
TEST(QelOpeningPlanDraw, CurtainWallsSharingASectorOfWallsEachTakeTheirPieceOfEveryOverlapOnce) {
    struct Cw {
        double a, t = 0, r = 0, q = 1, len = 3;
    };
    const std::vector<Cw> three = {{30}, {90, -1, 0.5}, {150}}, four = {{15}, {60, -1, 1}, {120, 1, 6, 0.5}, {165}},
                          ell = {{0}, {90, -1, 0.5}, {135}};
    const struct {
        const char* name;
        double x, y, psi;
        bool l;
        std::vector<Cw> walls;
        // Each straight one's stop (0: it keeps its band), and every body's volume, by the rules above.
        std::vector<double> stops, volumes;
    } cases[] = {
        {"three: straight at 30° and 150°, a quarter r 0.5 from 90° bending clockwise over the first",
         0,
         0,
         0,
         false,
         three,
         {0.635085, 0, 0.523205},
         {1.300703, 0.646851, 1.362237}},
        {"the same turned 30° at (3,500,000, 5,800,000)",
         3500000,
         5800000,
         30,
         false,
         three,
         {0.635085, 0, 0.523205},
         {1.300703, 0.646851, 1.362237}},
        {"four: straight at 15° and 165°, a quarter r 1 from 60° clockwise over the first, an eighth r 6 from 120° "
         "anticlockwise towards the last",
         0,
         0,
         0,
         false,
         four,
         {1.484924, 0, 0, 0},
         {0.833292, 1.161410, 2.471874, 1.331244}},
        {"the same turned 30° at (3,500,000, 5,800,000)",
         3500000,
         5800000,
         30,
         false,
         four,
         {1.484924, 0, 0, 0},
         {0.833292, 1.161410, 2.471874, 1.331244}},
        {"two quarters r 0.5 from 60° anticlockwise and 120° clockwise, crossing past both first facets",
         0,
         0,
         0,
         false,
         {{60, 1, 0.5}, {120, -1, 0.5}},
         {0, 0},
         {0.341422, 0.179684}},
        {"an arc crossing a straight one beyond its half: a quarter r 0.5 from 60° anticlockwise, straight at 120° "
         "1.0 long",
         0,
         0,
         0,
         false,
         {{60, 1, 0.5}, {120, 0, 0, 1, 1.0}},
         {0, 0},
         {0.330667, 0.454737}},
        {"outside an L's corner: straight at 0° and 135°, a quarter r 0.5 from 90° clockwise between them",
         0,
         0,
         0,
         true,
         ell,
         {0, 0, 0.362132},
         {1.5675, 0.422891, 1.450827}},
        {"the same turned 30° at (3,500,000, 5,800,000)",
         3500000,
         5800000,
         30,
         true,
         ell,
         {0, 0, 0.362132},
         {1.5675, 0.422891, 1.450827}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlanScene scene;
        ASSERT_EQ(qelbase::facetChordsPerTurn(&scene.db), 32);
        const TurnedFrame f = wallsInFrame(scene.db, c.x, c.y, c.psi,
                                           c.l ? FrameWalls{{-3, 0, 0, 0}, {0, -3, 0, 0}} : FrameWalls{{-3, 0, 3, 0}});
        // Each band's pieces outside the walls (frame coordinates).
        auto outside = [&](const Poly& p) {
            if (!c.l) return std::vector<Poly>{keepBelow(p, 0, -1, -0.15)};
            // Outside the L: beyond X = 0.15, or below it and beyond Y = 0.15.
            return std::vector<Poly>{keepBelow(p, -1, 0, -0.15), keepBelow(keepBelow(p, 1, 0, 0.15), 0, -1, -0.15)};
        };
        std::vector<std::vector<Poly>> bands;
        std::vector<KvDbObjectId> ids;
        for (const Cw& w : c.walls) {
            const double a = w.a * M_PI / 180.0;
            std::vector<Poly> raw;
            if (w.t == 0) {
                const double ux = std::cos(a), uy = std::sin(a);
                raw.push_back({{0.1 * uy, -0.1 * ux},
                               {w.len * ux + 0.1 * uy, w.len * uy - 0.1 * ux},
                               {w.len * ux - 0.1 * uy, w.len * uy + 0.1 * ux},
                               {-0.1 * uy, 0.1 * ux}});
                ids.push_back(addCurtainWall(scene.db, f.at(0, 0), f.at(w.len * ux, w.len * uy), 0.0));
            } else {
                const double ox = -w.t * w.r * std::sin(a), oy = w.t * w.r * std::cos(a), f0 = std::atan2(-oy, -ox);
                auto corner = [&](double rho, int k) {
                    const double v = f0 + w.t * k * M_PI / 16.0;
                    return std::make_pair(ox + rho * std::cos(v), oy + rho * std::sin(v));
                };
                for (int k = 0; k < static_cast<int>(8 * w.q); ++k)
                    raw.push_back({corner(w.r - 0.1, k), corner(w.r - 0.1, k + 1), corner(w.r + 0.1, k + 1),
                                   corner(w.r + 0.1, k)});
                const double sweep = w.q * M_PI / 2.0, chord = a + w.t * sweep / 2.0,
                             l = 2.0 * w.r * std::sin(sweep / 2.0);
                ids.push_back(addCurtainWall(scene.db, f.at(0, 0), f.at(l * std::cos(chord), l * std::sin(chord)),
                                             w.t * std::tan(sweep / 4.0)));
            }
            std::vector<Poly> mine;
            for (const Poly& p : raw)
                for (const Poly& o : outside(p))
                    if (areaOf(o) > 1e-12) mine.push_back(o);
            bands.push_back(mine);
        }
        const size_t n = bands.size();
        auto overlap = [&](const std::vector<const std::vector<Poly>*>& of, double* farthest, double ux, double uy) {
            double sum = 0.0;
            std::vector<Poly> acc = *of[0];
            for (size_t m = 1; m < of.size(); ++m) {
                std::vector<Poly> next;
                for (const Poly& p : acc)
                    for (const Poly& q : *of[m]) next.push_back(clipByConvex(p, q));
                acc = next;
            }
            for (const Poly& p : acc) {
                if (areaOf(p) <= 1e-12) continue;
                sum += areaOf(p);
                if (farthest)
                    for (const auto& [x, y] : p) *farthest = std::max(*farthest, x * ux + y * uy);
            }
            return sum;
        };
        double expectedAll = 0.0;
        for (size_t i = 0; i < n; ++i) {
            for (const Poly& p : bands[i]) expectedAll += areaOf(p);
            for (size_t j = i + 1; j < n; ++j) {
                expectedAll -= overlap({&bands[i], &bands[j]}, nullptr, 0, 0);
                for (size_t k = j + 1; k < n; ++k)
                    expectedAll += overlap({&bands[i], &bands[j], &bands[k]}, nullptr, 0, 0);
            }
        }
        std::vector<Volumod::Body> bodies(n);
        double all = 0.0;
        for (size_t i = 0; i < n; ++i) {
            QelDbGeo* g = nullptr;
            ASSERT_EQ(kvdbOpenObject(g, ids[i], KvDb::kForRead), Korv::eOk);
            EXPECT_EQ(g->bodyWorld(bodies[i]), Korv::eOk) << "body " << i;
            g->close();
            all += bodies[i].volume();
            EXPECT_NEAR(bodies[i].volume(), c.volumes[i], 1e-6) << "body " << i;
        }
        for (size_t i = 0; i < n; ++i) {
            const Cw& w = c.walls[i];
            if (w.t != 0) continue;
            const double a = w.a * M_PI / 180.0, ux = std::cos(a), uy = std::sin(a), nx = -uy, ny = ux;
            double R = 0.0;
            for (const double o : {-0.1, 0.1}) {
                double s = (0.15 - o * ny) / uy;
                if (c.l && ux > 0) s = std::min(s, (0.15 - o * nx) / ux);
                R = std::max(R, s);
            }
            R += 0.05;
            double farthest = 0.0;
            for (size_t j = 0; j < n; ++j)
                if (j != i) overlap({&bands[i], &bands[j]}, &farthest, ux, uy);
            const double stop = std::max(R, farthest);
            double own = 0.0;
            for (const Poly& p : bands[i]) own += areaOf(p);
            if (c.stops[i] > 0) {
                EXPECT_NEAR(stop, c.stops[i], 1e-6) << "stop " << i;
                EXPECT_NEAR(bodies[i].volume(), (w.len - stop) * 0.2 * 2.75, 1e-6) << "body " << i;
            } else {
                EXPECT_NEAR(bodies[i].volume(), own * 2.75, 1e-6) << "body " << i;
            }
        }
        EXPECT_NEAR(all, expectedAll * 2.75, 1e-6);
        // Compared about P: far out the solids' operations would compare survey coordinates.
        for (Volumod::Body& b : bodies) b.translate(Volumod::Vector3d(-c.x, -c.y, 0.0));
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i + 1; j < n; ++j)
                EXPECT_NEAR((bodies[i] * bodies[j]).volume(), 0.0, 1e-9) << i << " and " << j;
    }
}
