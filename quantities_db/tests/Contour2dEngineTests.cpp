// The 2D contour engine over walls, virtual boundaries and 2D drawing elements: room
// rings and the objects on them, rings of 2D elements, the cache, bad input and the
// global tolerance.
#include <cmath>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "ContourTestUtil.h"
#include "ZevaQuantitiesDb/QzGeContour2dEng.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbEntities.h"
#include "qelarch/QelDbMembers.h"

namespace {

using E = QzGeContourEng;

// The shared contour fixture (metre drawing, walls, rings and their objects) with the 2D
// drawing elements and the 2D engine's own run.
struct Contour2dTest : ContourTest {
    KvDbObjectId line(double x0, double y0, double x1, double y1) {
        return add(new KvDbLine(KvGePoint3d(x0, y0, 0), KvGePoint3d(x1, y1, 0)));
    }
    KvDbObjectId polyline(std::initializer_list<KvGePoint2d> pts, bool closed) {
        auto* p = new KvDbPolyline;
        unsigned i = 0;
        for (const KvGePoint2d& q : pts) EXPECT_EQ(p->addVertexAt(i++, q), Korv::eOk);
        p->setClosed(closed);
        return add(p);
    }
    // Runs the engine afresh over the objects and takes the ring at the point.
    E::Error roomAt(const KvArray<KvDbObjectId>& ids, double x, double y, QelGeProfile& out, bool rooms = true) {
        QzGeContour2dEng::setDirty(true);
        QzGeContour2dEng eng(ids, rooms);
        QzGeContour2dEng::setDirty(false);
        if (eng.isValid() != E::kContourOk) return eng.isValid();
        return eng.getInsideRoomContour(out, KvGePoint3d(x, y, 0), ZevaGeSegment2d::desc());
    }
};

std::set<KvDbObjectId> asSet(const KvArray<KvDbObjectId>& ids) {
    std::set<KvDbObjectId> s;
    for (int i = 0; i < ids.length(); ++i) s.insert(ids[i]);
    return s;
}

TEST_F(Contour2dTest, RoomBetweenFourWalls) {
    const KvArray<KvDbObjectId> ids = box(4.74, 3.44);
    QelGeProfile room;
    ASSERT_EQ(roomAt(ids, 2.37, 1.72, room), E::kContourOk);
    ASSERT_EQ(room.numRings(), 1);
    QelGeRing& ring = *room.ringAt(0);
    EXPECT_NEAR(ring.area(), -14.40, 1e-9) << "faces between the objects run clockwise";
    EXPECT_NEAR(perimeter(ring), 15.40, 1e-9);
    EXPECT_EQ(ring.numSegments(), 4);
    EXPECT_EQ(creators(ring), asSet(ids)) << "every segment names its wall";
    KvArray<KvDbObjectId> named;
    EXPECT_FALSE(QzGeContour2dEng::has2dElements(&ring, &named));
    EXPECT_EQ(named.length(), 4);

    // In a wall's body there is no room; the outline mode gives the group's outer ring.
    QelGeProfile none;
    EXPECT_EQ(roomAt(ids, 2.37, 0.05, none), E::kNoContour);
    EXPECT_EQ(none.numRings(), 0);
    QelGeProfile outer;
    ASSERT_EQ(roomAt(ids, 2.37, 1.72, outer, false), E::kContourOk);
    EXPECT_NEAR(outer.ringAt(0)->area(), 4.98 * 3.68, 1e-9);
}

TEST_F(Contour2dTest, ClosedPolylineIsARoomOfItsOwn) {
    KvArray<KvDbObjectId> ids;
    ids.append(polyline({{0, 0}, {5.25, 0}, {5.25, 3.6}, {0, 3.6}}, true));
    QelGeProfile room;
    ASSERT_EQ(roomAt(ids, 2, 2, room), E::kContourOk);
    ASSERT_EQ(room.numRings(), 1);
    EXPECT_NEAR(std::fabs(room.ringAt(0)->area()), 18.90, 1e-9);
    EXPECT_EQ(QzGeContour2dEng::contoursProfile()->numRings(), 1) << "the traced face repeats the outline once";
    EXPECT_TRUE(QzGeContour2dEng::has2dElements(room.ringAt(0), nullptr));
    EXPECT_EQ(creators(*room.ringAt(0)), std::set<KvDbObjectId>{KvDbObjectId()});

    // Inside a room the polyline's own face is the smaller ring around its points.
    KvArray<KvDbObjectId> walls = box(4.74, 3.44);
    walls.append(polyline({{1, 1}, {3, 1}, {3, 2}, {1, 2}}, true));
    QelGeProfile inner, around;
    ASSERT_EQ(roomAt(walls, 2, 1.5, inner), E::kContourOk);
    EXPECT_NEAR(std::fabs(inner.ringAt(0)->area()), 2.0, 1e-9);
    ASSERT_EQ(roomAt(walls, 0.5, 3, around), E::kContourOk);
    EXPECT_NEAR(std::fabs(around.ringAt(0)->area()), 14.40, 1e-9);
}

TEST_F(Contour2dTest, LinesInARoom) {
    KvArray<KvDbObjectId> ids = box(4.74, 3.44);
    // A line touching one wall face only hangs in the room: nothing changes.
    ids.append(line(2, 0.12, 2, 2));
    QelGeProfile room;
    ASSERT_EQ(roomAt(ids, 3.5, 1.72, room), E::kContourOk);
    EXPECT_NEAR(room.ringAt(0)->area(), -14.40, 1e-9);
    EXPECT_EQ(room.ringAt(0)->numSegments(), 4);

    // A line from face to face splits both faces and the room.
    const KvDbObjectId split = line(1.5, 0.12, 1.5, 3.32);
    ids.append(split);
    QelGeProfile west, east;
    ASSERT_EQ(roomAt(ids, 0.5, 1.72, west), E::kContourOk);
    ASSERT_EQ(roomAt(ids, 3.5, 1.72, east), E::kContourOk);
    EXPECT_NEAR(std::fabs(west.ringAt(0)->area()), (1.5 - 0.12) * 3.2, 1e-9);
    EXPECT_NEAR(std::fabs(east.ringAt(0)->area()), (4.62 - 1.5) * 3.2, 1e-9);
    EXPECT_EQ(east.ringAt(0)->numSegments(), 4) << "the dangling line is gone, the faces are cut at the line";
    EXPECT_TRUE(creators(*west.ringAt(0)).count(ids[0])) << "the south wall's piece keeps its wall";
    EXPECT_TRUE(QzGeContour2dEng::has2dElements(west.ringAt(0), nullptr));
}

TEST_F(Contour2dTest, VirtualBoundarySplitsAHall) {
    KvArray<KvDbObjectId> ids = box(4.74, 9.24);
    const KvDbObjectId vb = add(new ZevaDbVB(KvGePoint3d(0, 4.12, 0), KvGePoint3d(4.74, 4.12, 0)));
    ids.append(vb);
    struct Case {
        double y, area;
    };
    for (const Case& k : {Case{2.0, 4.50 * 4.00}, Case{7.0, 4.50 * 5.00}}) {
        QelGeProfile room;
        ASSERT_EQ(roomAt(ids, 2.37, k.y, room), E::kContourOk) << k.y;
        EXPECT_NEAR(std::fabs(room.ringAt(0)->area()), k.area, 1e-9) << k.y;
        EXPECT_EQ(creators(*room.ringAt(0)).count(vb), 1u) << "the boundary's id is on the shared edge";
        EXPECT_FALSE(QzGeContour2dEng::has2dElements(room.ringAt(0), nullptr));
    }
}

TEST_F(Contour2dTest, ArcsAndSelfCrossingOutlines) {
    // A half disc between a line and an arc over the same two points: a ring of two.
    KvArray<KvDbObjectId> disc;
    disc.append(line(-1, 0, 1, 0));
    disc.append(add(new KvDbArc(KvGePoint3d(0, 0, 0), 1.0, 0.0, KvGe::kPi)));
    QelGeProfile half;
    ASSERT_EQ(roomAt(disc, 0, 0.5, half), E::kContourOk);
    EXPECT_EQ(half.ringAt(0)->numSegments(), 2);
    EXPECT_NEAR(std::fabs(half.ringAt(0)->area()), KvGe::kPi / 2, 1e-9);

    // A closed polyline crossing itself takes part as open segments: two triangles.
    KvArray<KvDbObjectId> bow;
    bow.append(polyline({{0, 0}, {2, 2}, {2, 0}, {0, 2}}, true));
    QelGeProfile left, right;
    ASSERT_EQ(roomAt(bow, 0.3, 1, left), E::kContourOk);
    ASSERT_EQ(roomAt(bow, 1.7, 1, right), E::kContourOk);
    EXPECT_NEAR(std::fabs(left.ringAt(0)->area()), 1.0, 1e-9);
    EXPECT_NEAR(std::fabs(right.ringAt(0)->area()), 1.0, 1e-9);

    // A ring crossing itself is split into faces that keep its orientation.
    for (bool clockwise : {false, true}) {
        KvArray<KvGePoint2d> pts;
        for (const KvGePoint2d& p : {KvGePoint2d(0, 0), KvGePoint2d(3, 3), KvGePoint2d(3, 0), KvGePoint2d(0, 2)})
            pts.append(p);
        QelGeProfile p;
        auto* ring = new QelGeRing(pts);
        if (clockwise != ring->isClockwise()) ring->reverse();
        ASSERT_EQ(p.appendRing(ring), Korv::eOk);
        QzGeContour2dEng::splitSelfIntersectingRing(p);
        ASSERT_EQ(p.numRings(), 2) << clockwise;
        EXPECT_NEAR(std::fabs(p.ringAt(0)->area()) + std::fabs(p.ringAt(1)->area()), 2.7 + 1.2, 1e-9);
        EXPECT_NEAR(std::fabs(p.ringAt(0)->area()) * std::fabs(p.ringAt(1)->area()), 2.7 * 1.2, 1e-9);
        for (int i = 0; i < 2; ++i) EXPECT_EQ(p.ringAt(i)->isClockwise(), clockwise);
    }
}

TEST_F(Contour2dTest, ClosedContoursOfSingleElements) {
    resbuf rb;
    rb.restype = RTSHORT;
    rb.resval.rint = 24;
    ASSERT_EQ(kvedSetVar(L"SURFTAB2", &rb), RTNORM);
    QzGeContour2dEng eng;
    struct Case {
        const char* name;
        KvDbObjectId id;
        E::Error status;
        int segments;
        double area;
    };
    auto* ellipse = new KvDbEllipse(KvGePoint3d(0, 0, 0), KvGeVector3d(0, 0, 1), KvGeVector3d(2, 0, 0), 0.5);
    const double chordArea = 24 * 0.5 * 2 * 1 * std::sin(KvGe::kTwoPi / 24); // the inscribed 24-gon
    const KvDbObjectId down = polyline({{1, 0}, {3, 0}, {3, 2}, {1, 2}}, true);
    {
        KvDbPolyline* p = nullptr;
        EXPECT_EQ(kvdbOpenObject(p, down, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(p->setNormal(KvGeVector3d(0, 0, -1)), Korv::eOk);
        p->close();
    }
    auto* low = new KvDbCircle(KvGePoint3d(5, 5, -3), KvGeVector3d(0, 0, 1), 1.0);
    Case cases[] = {
        {"circle", add(low), E::kContourOk, 2, KvGe::kPi},
        {"ellipse", add(ellipse), E::kContourOk, 24, chordArea},
        {"open arc", add(new KvDbArc(KvGePoint3d(0, 0, 0), 1.0, 0.0, KvGe::kPi)), E::kContourOk, 2, KvGe::kPi / 2},
        {"open polyline", polyline({{0, 0}, {4, 0}, {4, 3}}, false), E::kContourOk, 3, 6.0},
        {"repeated vertex", polyline({{0, 0}, {2, 0}, {2, 0}, {2, 1}, {0, 1}}, true), E::kContourOk, 4, 2.0},
        {"facing down", down, E::kContourOk, 4, 4.0},
        {"one vertex", polyline({{1, 1}}, true), E::kInvalidContour, 0, 0},
        {"NaN vertex", polyline({{0, 0}, {std::nan(""), 1}, {2, 2}}, true), E::kInvalidContour, 0, 0},
        {"arc of radius 0", add(new KvDbArc(KvGePoint3d(1, 1, 0), 0.0, 0.0, 1.0)), E::kInvalidContour, 0, 0},
        {"wall", wall(0, 0, 3, 0), E::kInvalidContour, 0, 0},
    };
    for (const Case& k : cases) {
        QelGeProfile out;
        EXPECT_EQ(eng.get2dElementClosedContour(k.id, out), k.status) << k.name;
        if (k.status != E::kContourOk) {
            EXPECT_EQ(out.numRings(), 0) << k.name;
            continue;
        }
        ASSERT_EQ(out.numRings(), 1) << k.name;
        EXPECT_EQ(out.ringAt(0)->numSegments(), k.segments) << k.name;
        EXPECT_NEAR(std::fabs(out.ringAt(0)->area()), k.area, 1e-9) << k.name;
    }
    QelGeProfile mirrored;
    ASSERT_EQ(eng.get2dElementClosedContour(down, mirrored), E::kContourOk);
    KvGePoint2d lo, hi;
    mirrored.getExtents(lo, hi);
    EXPECT_NEAR(lo.x, -3.0, 1e-12) << "a polyline facing down lies at its points' world coordinates";
    EXPECT_NEAR(hi.x, -1.0, 1e-12);
    QelGeProfile circle;
    ASSERT_EQ(eng.get2dElementClosedContour(cases[0].id, circle), E::kContourOk);
    auto* seg = dynamic_cast<const ZevaGeSegment2d*>(circle.ringAt(0)->segmentAt(0));
    ASSERT_NE(seg, nullptr);
    EXPECT_EQ(seg->height(), 3.0) << "a circle's height is its plane's distance from the origin";

    // A resolution that is not positive keeps the last one instead of dividing by it.
    rb.resval.rint = 0;
    ASSERT_EQ(kvedSetVar(L"SURFTAB2", &rb), RTNORM);
    QelGeProfile again;
    ASSERT_EQ(eng.get2dElementClosedContour(cases[1].id, again), E::kContourOk);
    EXPECT_EQ(again.ringAt(0)->numSegments(), 24);
    EXPECT_EQ(QzGeContour2dEng::profileResolution(), 24);
    rb.resval.rint = 6;
    ASSERT_EQ(kvedSetVar(L"SURFTAB2", &rb), RTNORM);
}

TEST_F(Contour2dTest, CacheAndBadInput) {
    const KvArray<KvDbObjectId> ids = box(4.74, 3.44);
    // Objects without contour are left out; no ring at all gives kInvalidContour.
    KvArray<KvDbObjectId> bad;
    bad.append(polyline({{1, 1}}, true));
    bad.append(polyline({{0, 0}, {std::nan(""), 1}, {2, 2}}, true));
    bad.append(add(new KvDbArc(KvGePoint3d(1, 1, 0), 0.0, 0.0, 1.0)));
    bad.append(line(1, 1, 1, 1));
    bad.append(add(new ZevaDbVB(KvGePoint3d(2, 2, 0), KvGePoint3d(2, 2, 1))));
    bad.append(KvDbObjectId());
    // Beams, braces and columns that do not stand upright bound no room.
    struct Member {
        KvGePoint3d a, b;
        int type;
    };
    for (const Member& m :
         {Member{{1, 1, 1}, {3, 1, 1}, QelsDbMember::kBeam}, Member{{1, 1, 0}, {2, 2, 2}, QelsDbMember::kBrace},
          Member{{1, 1, 0}, {1.5, 1, 2}, QelsDbMember::kColumn}}) {
        auto* member = new QelsDbMember;
        EXPECT_EQ(member->set(m.a, m.b, m.type), Korv::eOk);
        bad.append(add(member));
    }
    QelGeProfile out;
    EXPECT_EQ(roomAt(bad, 1, 1, out), E::kInvalidContour);
    KvArray<KvDbObjectId> mixed(ids);
    mixed.append(bad);
    ASSERT_EQ(roomAt(mixed, 2.37, 1.72, out), E::kContourOk);
    EXPECT_NEAR(std::fabs(out.ringAt(0)->area()), 14.40, 1e-9);

    // While clean, the same objects reuse the results; other objects are never answered
    // with the results of these.
    QzGeContour2dEng::setDirty(true);
    QzGeContour2dEng first(ids, true);
    QzGeContour2dEng::setDirty(false);
    QzGeContour2dEng::contoursProfile()->removeAllRings();
    QzGeContour2dEng same(ids, true);
    QelGeProfile reused;
    EXPECT_EQ(same.getInsideRoomContour(reused, KvGePoint3d(2.37, 1.72, 0), ZevaGeSegment2d::desc()), E::kNoContour)
        << "the reduced results stand";
    KvArray<KvDbObjectId> other;
    other.append(polyline({{10, 0}, {12, 0}, {12, 2}, {10, 2}}, true));
    QzGeContour2dEng fresh(other, true);
    EXPECT_EQ(fresh.isValid(), E::kContourOk);
    QelGeProfile p;
    ASSERT_EQ(fresh.getInsideRoomContour(p, KvGePoint3d(11, 1, 0), ZevaGeSegment2d::desc()), E::kContourOk);
    EXPECT_NEAR(std::fabs(p.ringAt(0)->area()), 4.0, 1e-9);
    EXPECT_EQ(QzGeContour2dEng::contoursProfile()->numRings(), 1);

    // Segments of a class that is no ring segment, or an engine that is not started: 7,
    // nothing added.
    QelGeProfile none;
    EXPECT_EQ(fresh.getInsideRoomContour(none, KvGePoint3d(11, 1, 0), KvDbLine::desc()), E::kInternalError);
    QzGeContour2dEng::initContour2dEng(false);
    EXPECT_EQ(fresh.getInsideRoomContour(none, KvGePoint3d(11, 1, 0), ZevaGeSegment2d::desc()), E::kInternalError);
    QzGeContour2dEng::setDirty(true);
    QzGeContour2dEng stopped(other, true);
    EXPECT_EQ(stopped.isValid(), E::kInternalError);
    EXPECT_EQ(none.numRings(), 0);
    QzGeContour2dEng::initContour2dEng(true);
}

TEST_F(Contour2dTest, GlobalToleranceAndSwitchesComeBack) {
    const KvGeTol saved = KvGeContext::gTol;
    KvGeContext::gTol = KvGeTol(1e-7, 1e-9);
    KvArray<KvDbObjectId> ids = box(4.74, 3.44);
    ids.append(line(1.5, 0.12, 1.5, 3.32));
    QelGeProfile out;
    EXPECT_EQ(roomAt(ids, 0.5, 1.72, out), E::kContourOk);
    EXPECT_EQ(KvGeContext::gTol.equalPoint(), 1e-7);
    EXPECT_EQ(KvGeContext::gTol.equalVector(), 1e-9);
    KvGeContext::gTol = saved;
    // The common dirty switch marks both engines.
    QzGeContourEng::setDirty(false);
    EXPECT_FALSE(QzGeContour2dEng::isDirty());
    QzGeContourEng::setDirty(true);
    EXPECT_TRUE(QzGeContour2dEng::isDirty());
}

TEST_F(Contour2dTest, InnerWallMakesTwoRooms) {
    // Thick outer walls and a thin inner wall ending on their faces (T joins).
    KvArray<KvDbObjectId> ids;
    ids.append(wall(0, 0, 10, 0, 0.3));
    ids.append(wall(10, 0, 10, 8, 0.3));
    ids.append(wall(10, 8, 0, 8, 0.3));
    ids.append(wall(0, 8, 0, 0, 0.3));
    const KvDbObjectId innerId = wall(6, 0, 6, 8, 0.1);
    ids.append(innerId);
    struct Case {
        double x, area, perimeter;
    };
    for (const Case& k : {Case{3, 44.66, 27.00}, Case{8, 29.26, 23.00}}) {
        QelGeProfile room;
        ASSERT_EQ(roomAt(ids, k.x, 4, room), E::kContourOk) << k.x;
        EXPECT_NEAR(std::fabs(room.ringAt(0)->area()), k.area, 1e-9) << k.x;
        EXPECT_NEAR(perimeter(*room.ringAt(0)), k.perimeter, 1e-9) << k.x;
        EXPECT_EQ(room.ringAt(0)->numSegments(), 4) << "pieces of one wall face are one segment";
        EXPECT_TRUE(creators(*room.ringAt(0)).count(innerId)) << k.x;
    }
}

TEST_F(Contour2dTest, TangentsAndTouchingFaces) {
    // An arc leaving a corner along the square's bottom edge: the tie at the corner is
    // broken by which side the arc bends to.
    KvArray<KvDbObjectId> ids;
    ids.append(line(0, 0, 2, 0));
    ids.append(line(2, 0, 2, 2));
    ids.append(line(2, 2, 0, 2));
    ids.append(line(0, 2, 0, 0));
    ids.append(line(1, 1, 2, 2));
    ids.append(add(new KvDbArc(KvGePoint3d(0, 1, 0), 1.0, -KvGe::kHalfPi, 0.0)));
    const double segment = 0.5 * (KvGe::kHalfPi - 1.0); // between the arc and its chord
    struct Case {
        double x, y, area;
    };
    for (const Case& k : {Case{1.5, 0.5, 2.0 - segment}, Case{0.5, 1.5, 2.0 + segment}}) {
        QelGeProfile face;
        ASSERT_EQ(roomAt(ids, k.x, k.y, face), E::kContourOk) << k.x;
        EXPECT_NEAR(std::fabs(face.ringAt(0)->area()), k.area, 1e-9) << k.x;
    }

    // Two squares touching at one corner: the walk round both touches itself there and
    // gives one ring per square.
    KvArray<KvDbObjectId> eight;
    for (double o : {0.0, 1.0}) {
        eight.append(line(o, o, o + 1, o));
        eight.append(line(o + 1, o, o + 1, o + 1));
        eight.append(line(o + 1, o + 1, o, o + 1));
        eight.append(line(o, o + 1, o, o));
    }
    for (double p : {0.5, 1.5}) {
        QelGeProfile outline;
        ASSERT_EQ(roomAt(eight, p, p, outline, false), E::kContourOk) << p;
        EXPECT_NEAR(outline.ringAt(0)->area(), 1.0, 1e-9) << p;
    }
}

TEST_F(Contour2dTest, SameRoomAsTheBodyEngine) {
    // Curved walls give arcs in both engines; both find the same room.
    struct Layout {
        const char* name;
        double bulge;
        double x, y;
    };
    for (const Layout& k : {Layout{"straight", 0.0, 2.0, 1.5}, Layout{"bulging out", 0.3, 2.0, 1.5},
                            Layout{"bulging in", -0.2, 3.0, 1.5}}) {
        KvArray<KvDbObjectId> ids;
        ids.append(wall(0, 0, 4, 0));
        ids.append(wall(4, 0, 4, 3));
        ids.append(wall(4, 3, 0, 3));
        auto* west = new QelDbWall;
        ASSERT_EQ(west->set(KvGePoint3d(0, 3, 0), KvGePoint3d(0, 0, 0), 0.24, 2.5, k.bulge), Korv::eOk);
        ids.append(add(west));
        QelGeProfile flat, body;
        ASSERT_EQ(roomAt(ids, k.x, k.y, flat), E::kContourOk) << k.name;
        QzGeContourEng::setDirty(true);
        QzGeContourEng eng(ids, false, true, true, false, false, false, true);
        ASSERT_EQ(eng.getInsideRoomContour(body, KvGePoint3d(k.x, k.y, 0), ZevaGeSegment2d::desc()), E::kContourOk)
            << k.name;
        EXPECT_NEAR(flat.ringAt(0)->area(), body.ringAt(0)->area(), 1e-6) << k.name;
        EXPECT_NEAR(perimeter(*flat.ringAt(0)), perimeter(*body.ringAt(0)), 1e-6) << k.name;
        EXPECT_EQ(creators(*flat.ringAt(0)), creators(*body.ringAt(0))) << k.name;
        // Each layout on its own: the next one's walls are not drawn over these.
        for (int i = 0; i < ids.length(); ++i) {
            KvDbEntity* e = nullptr;
            ASSERT_EQ(kvdbOpenObject(e, ids[i], KvDb::kForWrite), Korv::eOk);
            EXPECT_EQ(e->erase(), Korv::eOk);
            e->close();
        }
    }
}

} // namespace
