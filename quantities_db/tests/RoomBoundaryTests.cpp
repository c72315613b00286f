// The room's boundary segments, the length of a wall along a room with its contact
// area, united component bodies and room prisms.
#include <cmath>
#include <memory>
#include <tuple>

#include "../src/roomcalc/JnDbQntRoomBoundary.h"
#include "ContourTestUtil.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "qelarch/QelDbMembers.h"
#include "volumod/Body.h"

namespace {

struct RoomBoundaryTest : StoryTest {
    // A room around the point, appended to the drawing.
    KvDbObjectId room(double x, double y) {
        JnDbAreaRoomData data;
        data.setPropReduction(0.0);
        ZevaDbAreaRoom* made = nullptr;
        EXPECT_EQ(
            JnDbAreaRoomManager::instance().createAreaRoom(data, made, KvGePoint3d(x, y, 0), KvDbObjectId(), false),
            Korv::eOk);
        return made != nullptr ? add(made) : KvDbObjectId();
    }
    static QzDbObjectId qz(const KvDbObjectId& id) { return QzDbObjectId(id, KvDbHandle(), QzArray<KvDbHandle>()); }
    static QzArray<QzDbObjectId> roomWalls(const KvDbObjectId& roomId) {
        QzArray<QzDbObjectId> walls;
        ZevaDbAreaRoom* r = nullptr;
        EXPECT_EQ(ZevaDbAreaRoom::open(r, roomId, KvDb::kForRead), Korv::eOk);
        if (r != nullptr) {
            r->getRoomWalls(walls);
            r->close();
        }
        return walls;
    }
    static KvGeMatrix3d roomMatrix(const KvDbObjectId& roomId) {
        ZevaDbAreaRoom* r = nullptr;
        KvGeMatrix3d m;
        EXPECT_EQ(ZevaDbAreaRoom::open(r, roomId, KvDb::kForRead), Korv::eOk);
        if (r != nullptr) {
            m = r->getEcs();
            r->close();
        }
        return m;
    }
    struct Along {
        Korv::ErrorStatus status;
        bool several;
        double area, length;
    };
    static Along along(const QelGeProfile& contour, const KvDbObjectId& wallId, const KvGeMatrix3d& m) {
        Along out{Korv::eOk, true, -1, -1};
        KvDbObject* wall = nullptr;
        EXPECT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForRead), Korv::eOk);
        out.status =
            qntroom::roomBoundaryLengthAlongObject(contour, wall, qz(wallId), m, out.several, out.area, out.length);
        if (wall != nullptr) wall->close();
        return out;
    }
};

TEST_F(RoomBoundaryTest, EachWallOfARectangularRoomBoundsItAlongOneInnerFace) {
    // Walls 0.30 thick on the 10 x 8 centre lines: the room between their inner faces.
    const KvArray<KvDbObjectId> walls = [&] {
        KvArray<KvDbObjectId> ids;
        ids.append(wall(0, 0, 10, 0, 0.3));
        ids.append(wall(10, 0, 10, 8, 0.3));
        ids.append(wall(10, 8, 0, 8, 0.3));
        ids.append(wall(0, 8, 0, 0, 0.3));
        return ids;
    }();
    const KvDbObjectId r = room(5, 4);
    ASSERT_FALSE(r.isNull());
    QelGeProfile contour;
    ASSERT_EQ(qntroom::roomBoundarySegments(qz(r), roomWalls(r), &contour), Korv::eOk);
    ASSERT_EQ(contour.numRings(), 1);
    EXPECT_NEAR(std::fabs(contour.ringAt(0)->area()), 9.7 * 7.7, 1e-6);
    const double expected[4] = {9.7, 7.7, 9.7, 7.7};
    const KvGeMatrix3d m = roomMatrix(r);
    for (int i = 0; i < 4; ++i) {
        const Along a = along(contour, walls[i], m);
        EXPECT_EQ(a.status, Korv::eOk) << i;
        EXPECT_FALSE(a.several) << i;
        EXPECT_NEAR(a.length, expected[i], 1e-6) << i;
        EXPECT_EQ(a.area, 0.0) << i;
    }
}

TEST_F(RoomBoundaryTest, RoomsByACurvedWallAreFoundTurnedAndFarFromTheOrigin) {
    // Walls 0.30 on the centre lines 0..11 x 0..8 and a curved wall 0.10 from (0,5) to (11,5),
    // bulge 0.1: the angle 4 atan 0.1 = 0.398658, the radius 11 / (2 sin 0.199329) = 27.775 about
    // (5.5, 32.225), its north face r = 27.725. With u from -5.35 to 5.35 between the outer walls'
    // faces and I(r) = [u sqrt(r^2 - u^2) + r^2 asin(u / r)] / 2 over that range, the room north
    // of it is 10.70 x (7.85 - 32.225) + I(r) = 33.993515, the one south of it 10.70 x (32.225 -
    // 0.15) - I(27.825) = 47.319755. Far out the arc's corners with the wall faces are found only
    // to the coordinates' last digit (about 1e-9 at 5,800 km), which the search took for the ring
    // crossing itself (no room at -40 degrees 1,000 km out, nor at 0 or -40 degrees 5,800 km out).
    const struct {
        double degrees, x, y;
    } places[] = {{0, 0, 0},
                  {25, 2500, -1800},
                  {-40, 1000000, 1000000},
                  {0, 3500000, 5800000},
                  {-40, 3500000, 5400000},
                  {73, 3500000, 5800000}};
    for (const auto& at : places) {
        SCOPED_TRACE(testing::Message() << at.degrees << " degrees at " << at.x << " / " << at.y);
        TearDown();
        SetUp();
        const double a = at.degrees * 3.14159265358979323846 / 180.0;
        auto p = [&](double x, double y) {
            return KvGePoint3d(x * std::cos(a) - y * std::sin(a) + at.x, x * std::sin(a) + y * std::cos(a) + at.y, 0);
        };
        const double corners[5][2] = {{0, 0}, {11, 0}, {11, 8}, {0, 8}, {0, 0}};
        for (int i = 0; i < 4; ++i) {
            auto* w = new QelDbWall;
            EXPECT_EQ(w->set(p(corners[i][0], corners[i][1]), p(corners[i + 1][0], corners[i + 1][1]), 0.3, 2.5),
                      Korv::eOk);
            (void)add(w);
        }
        auto* curved = new QelDbWall;
        EXPECT_EQ(curved->set(p(0, 5), p(11, 5), 0.1, 2.5, 0.1), Korv::eOk);
        (void)add(curved);
        for (const auto& [x, y, area] : {std::tuple{3.0, 7.0, 33.993515}, std::tuple{3.0, 2.0, 47.319755}}) {
            const KvDbObjectId r = room(p(x, y).x, p(x, y).y);
            ASSERT_FALSE(r.isNull());
            ZevaDbAreaRoom* made = nullptr;
            ASSERT_EQ(ZevaDbAreaRoom::open(made, r, KvDb::kForRead), Korv::eOk);
            ASSERT_EQ(made->profile().numRings(), 1);
            EXPECT_NEAR(std::fabs(made->profile().ringAt(0)->area()), area, 1e-5) << y;
            made->close();
        }
    }
}

TEST_F(RoomBoundaryTest, APartitionEndingFreeInTheRoomTouchesItOnBothSides) {
    // Walls 0.24 thick on the 4.74 x 3.44 centre lines: a room of 4.50 x 3.20 between the
    // inner faces; a partition 0.115 thick and 2.60 high runs 2.00 into it from the south.
    box(4.74, 3.44);
    const KvDbObjectId partition = wall(2.37, 0.0, 2.37, 2.12, 0.115, 0.0, 2.6);
    const KvDbObjectId r = room(1.0, 1.5);
    ASSERT_FALSE(r.isNull());
    QelGeProfile contour;
    ASSERT_EQ(qntroom::roomBoundarySegments(qz(r), roomWalls(r), &contour), Korv::eOk);
    const Along a = along(contour, partition, roomMatrix(r));
    EXPECT_EQ(a.status, Korv::eOk);
    EXPECT_TRUE(a.several);
    EXPECT_NEAR(a.length, 4.0, 1e-6) << "both sides; the end face adds nothing";
    EXPECT_NEAR(a.area, 10.4, 1e-6) << "two sides 2.00 x 2.60; top, bottom and end faces do not count";
}

TEST_F(RoomBoundaryTest, ColumnNotchesAreClosedAndSegmentsCarryTheRoomsReference) {
    box(4.74, 3.44);
    // A column 0.3 x 0.3 standing in the room's south-west corner area at the inner face.
    auto* column = new QelsDbMember;
    ASSERT_EQ(column->set(KvGePoint3d(2.0, 0.22, 0), KvGePoint3d(2.0, 0.22, 2.5), QelsDbMember::kColumn), Korv::eOk);
    const KvDbObjectId columnId = add(column);
    const KvDbObjectId r = room(1.0, 1.5);
    ASSERT_FALSE(r.isNull());
    const QzArray<QzDbObjectId> bounding = roomWalls(r);
    bool columnBounds = false;
    for (int i = 0; i < bounding.GetSize(); ++i) columnBounds = columnBounds || bounding[i].getId() == columnId;
    ASSERT_TRUE(columnBounds) << "the room runs around the column";

    // Seen from a drawing that holds the room through a reference: every segment of the
    // room's own drawing takes the room's reference handle and path.
    // The bounding objects come as the room context holds them, seen from there too.
    const KvDbHandle roomRef(0x4A), outer(0x2B);
    QzArray<KvDbHandle> roomPath;
    roomPath.Add(outer);
    const QzDbObjectId seenRoom(r, roomRef, roomPath);
    QzArray<QzDbObjectId> seenBounding(bounding);
    for (int i = 0; i < seenBounding.GetSize(); ++i) qntroom::makeAbsolute(seenBounding[i], seenRoom);
    QelGeProfile contour;
    ASSERT_EQ(qntroom::roomBoundarySegments(seenRoom, seenBounding, &contour), Korv::eOk);
    const QelGeRing* ring = contour.ringAt(0);
    ASSERT_NE(ring, nullptr);
    for (int i = 0; i < ring->numSegments(); ++i) {
        auto* seg = dynamic_cast<const ZevaGeSegment2d*>(ring->segmentAt(i));
        ASSERT_NE(seg, nullptr);
        EXPECT_NE(seg->crtId(), columnId);
        if (seg->crtId().isNull()) continue; // a bridge
        EXPECT_EQ(seg->xRefHandle(), roomRef);
        ASSERT_EQ(seg->refPath().GetSize(), 1);
        EXPECT_EQ(seg->refPath()[0], outer);
    }
    EXPECT_NEAR(std::fabs(ring->area()), 4.5 * 3.2, 1e-6) << "the notch is closed";
    // The first ring never starts in the middle of one object's run.
    auto* first = dynamic_cast<const ZevaGeSegment2d*>(ring->segmentAt(0));
    auto* last = dynamic_cast<const ZevaGeSegment2d*>(ring->segmentAt(ring->numSegments() - 1));
    EXPECT_NE(first->crtId(), last->crtId());
}

TEST_F(RoomBoundaryTest, ReferencePathsAndRingRotation) {
    const KvDbHandle roomRef(0x4A), own(0x77), outer(0x2B);
    QzArray<KvDbHandle> roomPath, ownPath;
    roomPath.Add(outer);
    ownPath.Add(KvDbHandle(0x90));
    const QzDbObjectId roomId(KvDbObjectId(), roomRef, roomPath);
    QzDbObjectId local(KvDbObjectId(), KvDbHandle(), ownPath);
    qntroom::makeAbsolute(local, roomId);
    EXPECT_EQ(local.getXRefHandle(), roomRef);
    EXPECT_EQ(local.getRefPath().GetSize(), 1) << "an object of the room's drawing takes the room's path";
    QzDbObjectId nested(KvDbObjectId(), own, ownPath);
    qntroom::makeAbsolute(nested, roomId);
    EXPECT_EQ(nested.getXRefHandle(), own);
    ASSERT_EQ(nested.getRefPath().GetSize(), 3);
    EXPECT_EQ(nested.getRefPath()[0], outer);
    EXPECT_EQ(nested.getRefPath()[1], roomRef);
    EXPECT_EQ(nested.getRefPath()[2], KvDbHandle(0x90));

    // Segments of objects a, a, b, b, a: the ring starts with the first b after
    // rotating the run of a to one piece; one creator only, or no ring, changes nothing.
    const KvDbObjectId a = wall(0, 0, 1, 0), b = wall(5, 0, 6, 0);
    auto ringOf = [](std::initializer_list<KvDbObjectId> creators) {
        auto* ring = new QelGeRing;
        double x = 0;
        for (const KvDbObjectId& c : creators) {
            auto* seg = new ZevaGeSegment2d(0.0, c);
            seg->setCurve(new KvGeLineSeg2d(KvGePoint2d(x, 0), KvGePoint2d(x + 1, 0)));
            x += 1;
            EXPECT_EQ(ring->appendSegment(seg), Korv::eOk);
        }
        QelGeProfile p;
        EXPECT_EQ(p.appendRing(ring), Korv::eOk);
        return p;
    };
    QelGeProfile p = ringOf({a, b, b, a, a});
    qntroom::rotateRingToObjectBoundary(p);
    EXPECT_EQ(ContourTest::creatorOf(p.ringAt(0)->segmentAt(0)), b);
    EXPECT_EQ(ContourTest::creatorOf(p.ringAt(0)->segmentAt(4)), a);
    QelGeProfile same = ringOf({a, a});
    qntroom::rotateRingToObjectBoundary(same);
    EXPECT_NEAR(same.ringAt(0)->segmentAt(0)->startPoint().x, 0.0, 1e-12);
    QelGeProfile none;
    qntroom::rotateRingToObjectBoundary(none);
    EXPECT_EQ(none.numRings(), 0);
}

TEST_F(RoomBoundaryTest, BadInputAndOtherKindsOfObjects) {
    QelGeProfile contour;
    ASSERT_EQ(contour.appendRing(qnttest::rectRing(0, 0, 1, 1)), Korv::eOk);
    EXPECT_EQ(qntroom::roomBoundarySegments(qz(KvDbObjectId()), {}, nullptr), Korv::eNothingThere);
    const KvDbObjectId notARoom = wall(0, 0, 4, 0);
    EXPECT_EQ(qntroom::roomBoundarySegments(qz(notARoom), {}, &contour), Korv::eNothingThere);
    EXPECT_EQ(contour.numRings(), 0) << "emptied";

    Volumod::Body body = Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(1, 1, 1));
    EXPECT_EQ(qntroom::unitedComponentBody(nullptr, false, false, body), Korv::eNothingThere);
    auto* column = new QelsDbMember;
    ASSERT_EQ(column->set(KvGePoint3d(1, 1, 0), KvGePoint3d(1, 1, 2.5), QelsDbMember::kColumn), Korv::eOk);
    const KvDbObjectId columnId = add(column);
    const KvDbObjectId r = [&] {
        box(4.74, 3.44);
        return room(3.0, 2.0);
    }();
    struct Case {
        KvDbObjectId id;
        Korv::ErrorStatus status;
        double volume;
    } cases[] = {
        {notARoom, Korv::eOk, 4.0 * 0.24 * 2.5}, {columnId, Korv::eOk, 0.3 * 0.3 * 2.5}, {r, Korv::eDataMissing, 0.0}};
    for (const Case& c : cases) {
        KvDbObject* object = nullptr;
        ASSERT_EQ(kvdbOpenObject(object, c.id, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(qntroom::unitedComponentBody(object, false, false, body), c.status);
        object->close();
        EXPECT_NEAR(body.isNull() ? 0.0 : body.volume(), c.volume, 1e-9);
    }

    // No wall, a curved wall, a contour without rings: false, 0, 0.
    const KvDbObjectId curved = add([] {
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(KvGePoint3d(0, 10, 0), KvGePoint3d(4, 10, 0), 0.24, 2.5, 0.3), Korv::eOk);
        return w;
    }());
    QelGeProfile empty;
    for (const Along& a : {along(contour, curved, KvGeMatrix3d()), along(empty, notARoom, KvGeMatrix3d())}) {
        EXPECT_EQ(a.status, Korv::eOk);
        EXPECT_FALSE(a.several);
        EXPECT_EQ(a.area, 0.0);
        EXPECT_EQ(a.length, 0.0);
    }
}

TEST_F(RoomBoundaryTest, ARoomPrismNeedsAPositiveHeight) {
    std::unique_ptr<QelGeRing> ring(qnttest::rectRing(0, 0, 2, 3));
    Volumod::Body body;
    ASSERT_EQ(qntroom::extrudeRoomRing(*ring, KvGeVector3d(0, 0, 1), 2.5, body), Korv::eOk);
    EXPECT_NEAR(body.volume(), 15.0, 1e-9);
    // A room without walls has its top 4294967295 below its base.
    for (double height : {0.0, -4294967295.0, std::nan("")}) {
        EXPECT_EQ(qntroom::extrudeRoomRing(*ring, KvGeVector3d(0, 0, 1), height, body), Korv::eBadInput) << height;
        EXPECT_TRUE(body.isNull());
    }
    EXPECT_EQ(qntroom::extrudeRoomRing(*ring, KvGeVector3d(0, 0, 0), 2.5, body), Korv::eBadInput);
}

} // namespace
