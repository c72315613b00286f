// Room geometry services: clipping a profile to the room contour around a point
// of the current story, and the preview of a room profile.
#include <memory>

#include "ContourTestUtil.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "qelarch/QelDbMembers.h"
#include "qeldisplay/QelDispRepManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "mfcx/gdi.h"
#include "testkit/ServiceDoubles.h"

namespace {
struct RoomGeometryTest : ContourTest {
    // A story from 0 to 2.75 m: the story manager collects what stands on it.
    testkit::PlanesDouble planes;
    std::unique_ptr<testkit::AttachedService<ZevaIfPlanes>> attached;
    void SetUp() override {
        ContourTest::SetUp();
        planes.top = 2.75;
        attached = std::make_unique<testkit::AttachedService<ZevaIfPlanes>>(L"ZevaDbVarsPlanes", &planes);
    }
    void TearDown() override {
        attached.reset();
        ContourTest::TearDown();
    }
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
        double x0, y0, x1, y1;  // the outer ring handed in
        bool hole;              // a clockwise 1 × 1 ring at (1, 1) handed in as well
        int rings;              // rings handed back
        double area;            // their signed area sum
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
} // namespace

namespace {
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
    ASSERT_EQ(JnDbAreaRoomManager::instance().createAreaRoom(data, room, KvGePoint3d(2.37, 1.72, 0), KvDbObjectId(),
                                                             false),
              Korv::eOk);
    const std::unique_ptr<ZevaDbAreaRoom> owned(room);
    ASSERT_LT(area(room->profile()), 14.40 - 0.05) << "the column must matter to room creation";

    QelGeProfile profile;
    ASSERT_EQ(profile.appendRing(rect(-0.63, -1.28, 5.37, 4.72)), Korv::eOk);
    const bool consider = false;
    JnDbAreaRoomManager::instance().getRoomContourAtPoint(KvGePoint2d(2.37, 1.72), profile, &consider);
    EXPECT_NEAR(area(profile), 14.40, 1e-6);
}
} // namespace

namespace {
// A memory context over a bitmap of its own.
struct Canvas {
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    CRect rect;
    Canvas(int w, int h) : rect(0, 0, w, h) {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, w, h);
        old = dc.SelectObject(&bitmap);
    }
    ~Canvas() { dc.SelectObject(old); }
    int count(COLORREF colour) {
        int n = 0;
        for (int y = 0; y < rect.Height(); ++y)
            for (int x = 0; x < rect.Width(); ++x)
                if (dc.GetPixel(x, y) == colour) ++n;
        return n;
    }
};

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
        EXPECT_TRUE(JnDbAreaRoomManager::instance().drawPreview(QelGeProfile(), second, c.dc, c.rect, RGB(255, 255, 255)));
        EXPECT_EQ(c.count(green), 0) << "nothing to draw";
        EXPECT_EQ(entityCount(), before);
    }
}
} // namespace
