// Room geometry services: clipping a profile to the room contour around a point
// of the current story, and the preview of a room profile.
#include <memory>

#include "ContourTestUtil.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/JnBoundaryDetector.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "mfcx/gdi.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbRoof.h"
#include "qelbase/QelStreamKorv.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/Canvas.h"

namespace {
struct RoomGeometryTest : StoryTest {
    static QelGeRing* rect(double x0, double y0, double x1, double y1, bool counterClockwise = true) {
        return qnttest::rectRing(x0, y0, x1, y1, counterClockwise);
    }
    static double area(const QelGeProfile& p) {
        double sum = 0;
        for (int i = 0; i < p.numRings(); ++i) sum += p.ringAt(i)->area();
        return sum;
    }
    int entityCount() const {
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
        const int n = ms->entityIds().length();
        ms->close();
        return n;
    }
};

// Walls 0.24 m on a 4.74 × 3.44 centre-line rectangle leave a 4.50 × 3.20 room
// from (0.12, 0.12) to (4.62, 3.32).
TEST_F(RoomGeometryTest, ClipsTheProfileToTheRoomAroundThePoint) {
    const KvArray<KvDbObjectId> walls = box(4.74, 3.44);
    struct Case {
        const char* what;
        double px, py;
        double x0, y0, x1, y1; // the outer ring handed in
        bool hole;             // a clockwise 1 × 1 ring at (1, 1) handed in as well
        int rings;             // rings handed back
        double area;           // their signed area sum
    } const cases[] = {
        {"6 x 6 profile over the room", 2.37, 1.72, -0.63, -1.28, 5.37, 4.72, false, 1, 14.40},
        {"profile wholly inside", 2.37, 1.72, 2.0, 1.0, 3.0, 2.0, false, 1, 1.0},
        {"point outside every room: unchanged", 10.0, 10.0, -0.63, -1.28, 5.37, 4.72, false, 1, 36.0},
        {"no overlap with the room: emptied", 2.37, 1.72, 6.0, 0.0, 7.0, 1.0, false, 0, 0.0},
        {"a hole inside the room stays a hole", 2.37, 1.72, -0.63, -1.28, 5.37, 4.72, true, 2, 13.40},
    };
    const int before = entityCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QelGeProfile profile;
        ASSERT_EQ(profile.appendRing(rect(c.x0, c.y0, c.x1, c.y1)), Korv::eOk);
        if (c.hole) {
            ASSERT_EQ(profile.appendRing(rect(1.0, 1.0, 2.0, 2.0, false)), Korv::eOk);
        }
        const bool consider = false;
        JnDbAreaRoomManager::instance().getRoomContourAtPoint(KvGePoint2d(c.px, c.py), profile, &consider);
        EXPECT_EQ(profile.numRings(), c.rings);
        EXPECT_NEAR(area(profile), c.area, 1e-6);
        EXPECT_EQ(entityCount(), before);
    }
    EXPECT_EQ(walls.length(), 4);
}

// A column against the south wall notches the room when rooms take columns, never here.
TEST_F(RoomGeometryTest, ColumnsNeverBoundTheContour) {
    (void)box(4.74, 3.44);
    auto* column = new QelsDbMember;
    ASSERT_EQ(column->set({2.37, 0.25, 0.0}, {2.37, 0.25, 2.5}, QelsDbMember::kColumn), Korv::eOk);
    ASSERT_EQ(column->setSection(0.3, 0.3), Korv::eOk);
    (void)add(column);

    JnDbAreaRoomData data;
    data.setSkipColumns(false);
    ZevaDbAreaRoom* room = nullptr;
    ASSERT_EQ(
        JnDbAreaRoomManager::instance().createAreaRoom(data, room, KvGePoint3d(2.37, 1.72, 0), KvDbObjectId(), false),
        Korv::eOk);
    const std::unique_ptr<ZevaDbAreaRoom> owned(room);
    ASSERT_LT(area(room->profile()), 14.40 - 0.05) << "the column must matter to room creation";

    QelGeProfile profile;
    ASSERT_EQ(profile.appendRing(rect(-0.63, -1.28, 5.37, 4.72)), Korv::eOk);
    const bool consider = false;
    JnDbAreaRoomManager::instance().getRoomContourAtPoint(KvGePoint2d(2.37, 1.72), profile, &consider);
    EXPECT_NEAR(area(profile), 14.40, 1e-6);
}

using testkit::Canvas;

TEST_F(RoomGeometryTest, PreviewDrawsEverySegmentAndLeavesNothingBehind) {
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
    const int before = entityCount();
    const INT_PTR depth = ZevaDbApp::mSupressNotificationStack.GetSize();
    const COLORREF green = RGB(0, 255, 0);
    QzArray<int> second;
    second.Add(2);
    {
        QelGeProfile square;
        ASSERT_EQ(square.appendRing(rect(0, 0, 4, 4)), Korv::eOk);
        Canvas c(100, 100);
        EXPECT_TRUE(JnDbAreaRoomManager::instance().drawPreview(square, second, c.dc, c.rect, RGB(255, 255, 255)));
        EXPECT_GT(c.count(green), 40) << "the highlighted segment";
        EXPECT_GT(c.count(RGB(0, 0, 0)), 2 * c.count(green)) << "the other three segments";
        EXPECT_EQ(entityCount(), before);
        EXPECT_EQ(ZevaDbApp::mSupressNotificationStack.GetSize(), depth);
    }
    {
        Canvas c(100, 100);
        EXPECT_TRUE(
            JnDbAreaRoomManager::instance().drawPreview(QelGeProfile(), second, c.dc, c.rect, RGB(255, 255, 255)));
        EXPECT_EQ(c.count(green), 0) << "nothing to draw";
        EXPECT_EQ(entityCount(), before);
    }
}
// The roof-line collector of the areas user interface: a stream that counts what it
// was asked to draw and answers a fixed 2 x 1 region in its own coordinates.
struct FakeRoofLines : QelStreamKorv, JnBoundaryDetector {
    int drawn = 0;
    KvGePoint2d asked;
    void stream(const KvDbEntity* entity) override {
        ++drawn;
        QelStreamKorv::stream(entity);
    }
    void getRoofZone(const KvGePoint2d& point, QelGeProfile& profile) override {
        asked = point;
        profile.removeAllRings();
        (void)profile.appendRing(RoomGeometryTest::rect(0, 0, 2, 1));
    }
    bool snapMode() const override { return true; }
};

// The roof module's dormers: takes a 1 x 1 square at (10, 5) out of every profile.
struct CuttingDormers : ZevaIfDormex {
    void subtractDormerWalls(QelGeProfile& profile, const KvGeMatrix3d&) override {
        QelGeProfile dormer;
        (void)dormer.appendRing(RoomGeometryTest::rect(10, 5, 11, 6));
        std::unique_ptr<QelGeProfile> rest(profile.subtract(dormer));
        if (rest) profile = *rest;
    }
};

struct RoomRoofTest : RoomGeometryTest {
    FakeRoofLines lines;
    void TearDown() override {
        JnDbAreaRoomManager::instance().setBoundaryDetector(nullptr);
        RoomGeometryTest::TearDown();
    }
    KvDbObjectId roof(double x0, double y0, double x1, double y1, double plate) {
        auto* r = new QelDbRoof;
        // A mono-pitch roof rising from the north edge southwards at 1 : 2, gables elsewhere.
        std::vector<QelRoofEdge> edges(4);
        for (QelRoofEdge& e : edges) e.gable = true;
        edges[2] = {std::atan(0.5), false};
        EXPECT_EQ(r->set({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, edges, plate), Korv::eOk);
        return add(r);
    }
    bool contour(const KvDbObjectId& id, const KvGePoint2d& at, QelGeProfile& out, const KvGeMatrix3d& m) {
        KvDbEntity* e = nullptr;
        EXPECT_EQ(kvdbOpenObject(e, id, KvDb::kForRead), Korv::eOk);
        const bool ok = JnDbAreaRoomManager::instance().getRoofEdgeContour(at, e, out, m);
        e->close();
        return ok;
    }
    KvArray<KvDbObjectId> massElements() const {
        KvArray<KvDbObjectId> found;
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
        const KvDbObjectIdArray ids = ms->entityIds();
        ms->close();
        for (int i = 0; i < ids.length(); ++i) {
            QelDbMassElem* element = nullptr;
            if (kvdbOpenObject(element, ids[i], KvDb::kForRead) != Korv::eOk) continue;
            element->close();
            found.append(ids[i]);
        }
        return found;
    }
};

TEST_F(RoomRoofTest, RoofEdgeContourThroughTheRegisteredCollector) {
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
    const KvDbObjectId r = roof(0, 0, 6, 4, 2.5);
    const KvDbObjectId w = wall(0, 10, 4, 10);
    const KvGeMatrix3d moved = KvGeMatrix3d::translation(KvGeVector3d(10, 5, 0));
    QelGeProfile out;

    EXPECT_FALSE(contour(r, {11, 5.5}, out, moved)) << "no collector registered";
    JnDbAreaRoomManager::instance().setBoundaryDetector(&lines);
    EXPECT_FALSE(contour(w, {11, 5.5}, out, moved)) << "a wall is no roof";
    EXPECT_EQ(out.numRings(), 0);
    EXPECT_EQ(lines.drawn, 0);

    ASSERT_TRUE(contour(r, {11, 5.5}, out, moved));
    EXPECT_EQ(lines.drawn, 1);
    EXPECT_NEAR(lines.asked.x, 1.0, 1e-9) << "the point in the collector's coordinates";
    EXPECT_NEAR(lines.asked.y, 0.5, 1e-9);
    ASSERT_EQ(out.numRings(), 1);
    KvGePoint2d lo, hi;
    out.getExtents(lo, hi);
    EXPECT_NEAR(lo.x, 10, 1e-9) << "the region comes back transformed";
    EXPECT_NEAR(hi.y, 6, 1e-9);
    EXPECT_NEAR(area(out), 2.0, 1e-9);

    // With the roof module, its dormers are cut out of the contour.
    CuttingDormers dormers;
    const testkit::AttachedService<ZevaIfDormex> roofModule(L"ZevaDbVarsRoof", &dormers);
    QelGeProfile cut;
    ASSERT_TRUE(contour(r, {11, 5.5}, cut, moved));
    EXPECT_NEAR(area(cut), 1.0, 1e-9);
}

TEST_F(RoomRoofTest, SplittingABodyIntoItsConnectedParts) {
    using namespace Volumod;
    Body two = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1)) + Body::box(Point3d(3, 0, 0), Vector3d(2, 1, 1));
    Body first;
    ASSERT_EQ(JnDbAreaRoomDataManagerImp::splitBodyIntoParts(two, first), Korv::eOk);
    ASSERT_NE(first.next(), nullptr);
    EXPECT_EQ(first.next()->next(), nullptr);
    const double a = first.volume(), b = first.next()->volume();
    EXPECT_NEAR(std::min(a, b), 1.0, 1e-9);
    EXPECT_NEAR(std::max(a, b), 2.0, 1e-9);
    delete first.next();
    first.setNext(nullptr);

    Body one = Body::box(Point3d(0, 0, 0), Vector3d(1, 2, 3));
    ASSERT_EQ(JnDbAreaRoomDataManagerImp::splitBodyIntoParts(one, first), Korv::eOk);
    EXPECT_EQ(first.next(), nullptr);
    EXPECT_NEAR(first.volume(), 6.0, 1e-9);
}

TEST_F(RoomRoofTest, SpaceUnderTheRoofsBecomesAFreeFormMassElement) {
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
    Volumod::Body body;
    const int flag = 1;
    EXPECT_EQ(JnDbAreaRoomManager::instance().getEnclosingBody(nullptr, body), Korv::eNothingThere);
    // Without roofs there is nothing to enclose: no empty element is posted.
    EXPECT_NE(JnDbAreaRoomManager::instance().getEnclosingBody(&flag, body), Korv::eOk);
    EXPECT_EQ(massElements().length(), 0);

    // With a roof (its plate at 2.5, rising to 4.5): one free-form element, cut 0.7
    // above the lowest roof's plate, no higher than the roofs.
    (void)roof(0, 0, 6, 4, 2.5);
    ASSERT_EQ(JnDbAreaRoomManager::instance().getEnclosingBody(&flag, body), Korv::eOk);
    const KvArray<KvDbObjectId> posted = massElements();
    ASSERT_EQ(posted.length(), 1);
    QelDbMassElem* element = nullptr;
    ASSERT_EQ(kvdbOpenObject(element, posted[0], KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(element->shape(), QelDbMassElem::kFreeForm);
    element->close();
    EXPECT_GT(body.volume(), 0.0);
    EXPECT_LE(body.interval().upper().z, 4.5 + 1e-3) << "the roofs' height, with the modeler's margin";
    EXPECT_GE(body.interval().lower().z, 2.5 + 0.7 - 1e-6) << "cut 0.7 above the lowest roof";
}

} // namespace
