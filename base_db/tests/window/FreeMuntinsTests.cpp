// Free muntins: temporary walls along the lines, their widths, the temporary
// style, the muntin body cut to a pane, pane picking and ring order.
#include <gtest/gtest.h>

#include <memory>

#include "kvdb/kvdb.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDict.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qelprofile/QelGeProfile.h"
#include "volumod/Body.h"
#include "ZevaBaseDb/JnDbFreeMuntins.h"
#include "ZevaBaseDb/JnDbWindowManager.h"

namespace {

struct FreeMuntins : ::testing::Test {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase()};
    void SetUp() override { kvdbHostApplicationServices()->setWorkingDatabase(db.get()); }
    void TearDown() override {
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db.reset();
    }
    KvDbObjectId append(KvDbEntity* e) {
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(ms->appendKvDbEntity(id, e), Korv::eOk);
        ms->close();
        e->close();
        return id;
    }
    /// A closed or open lightweight polyline; widths per vertex (start, end).
    KvDbObjectId polyline(std::initializer_list<KvGePoint2d> pts, bool closed, double sw = 0, double ew = 0,
                          bool visible = true) {
        auto* pl = new KvDbPolyline();
        unsigned int i = 0;
        for (const KvGePoint2d& p : pts) EXPECT_EQ(pl->addVertexAt(i++, p, 0.0, sw, ew), Korv::eOk);
        pl->setClosed(closed);
        if (!visible) {
            EXPECT_EQ(pl->setVisibility(1), Korv::eOk);
        }
        return append(pl);
    }
    bool hasTempStyle() { return QelDict(L"QEL_WALL_STYLES", QelDbWallStyle::desc(), db.get()).has(L"temp_style"); }
    double wallWidth(KvDbObjectId id) {
        QelDbWall* w = nullptr;
        EXPECT_EQ(kvdbOpenObject(w, id, KvDb::kForRead), Korv::eOk);
        const double v = w->width();
        w->close();
        return v;
    }
};

} // namespace

TEST_F(FreeMuntins, WallsTakeTheSegmentWidthAndTheTemporaryStyleComesAndGoes) {
    KvDbObjectIdArray lines, walls;
    lines.append(append(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(0, 100, 0))));
    lines.append(polyline({{0, 0}, {100, 0}}, false, 20, 40));
    lines.append(polyline({{0, 50}, {100, 50}}, false));
    ASSERT_TRUE(jnwindow::createMuntinWalls(lines, 25, 60, walls));
    ASSERT_EQ(walls.length(), 3);
    EXPECT_DOUBLE_EQ(wallWidth(walls[0]), 25);
    EXPECT_DOUBLE_EQ(wallWidth(walls[1]), 30) << "start 20, end 40";
    EXPECT_DOUBLE_EQ(wallWidth(walls[2]), 25) << "no width of its own";
    EXPECT_TRUE(hasTempStyle());
    KvDbObjectIdArray again;
    EXPECT_FALSE(jnwindow::createMuntinWalls(lines, 25, 60, again)) << "temp_style exists";
    jnwindow::eraseMuntinWalls(walls);
    EXPECT_FALSE(hasTempStyle());
    QelDbWall* w = nullptr;
    EXPECT_NE(kvdbOpenObject(w, walls[0], KvDb::kForRead), Korv::eOk);

    // Lines under 0.001 make no wall: false, and the temporary style is gone again.
    KvDbObjectIdArray tiny;
    tiny.append(append(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(0.0005, 0, 0))));
    EXPECT_FALSE(jnwindow::createMuntinWalls(tiny, 25, 60, walls));
    EXPECT_TRUE(walls.isEmpty());
    EXPECT_FALSE(hasTempStyle());
    EXPECT_FALSE(JnDbWindowManager::instance().createMuntinWalls(KvDbObjectIdArray(), 25, 60, walls));
}

TEST_F(FreeMuntins, ArcSegmentsMakeCurvedWalls) {
    auto* pl = new KvDbPolyline();
    ASSERT_EQ(pl->addVertexAt(0, KvGePoint2d(0, 0), 1.0), Korv::eOk);  // a half circle
    ASSERT_EQ(pl->addVertexAt(1, KvGePoint2d(100, 0)), Korv::eOk);
    KvDbObjectIdArray lines, walls;
    lines.append(append(pl));
    ASSERT_TRUE(jnwindow::createMuntinWalls(lines, 10, 20, walls));
    ASSERT_EQ(walls.length(), 1);
    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, walls[0], KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(w->baselineKind(), 2);
    w->close();
    jnwindow::eraseMuntinWalls(walls);
}

TEST_F(FreeMuntins, MuntinBodyIsCutToThePaneAndAnEmptyPaneListIsRefused) {
    // A muntin along x = 50 across a pane 0..100 x 0..80, 10 wide and 20 deep.
    KvDbObjectIdArray lines, walls, panes;
    lines.append(append(new KvDbLine(KvGePoint3d(50, -50, 0), KvGePoint3d(50, 150, 0))));
    ASSERT_TRUE(jnwindow::createMuntinWalls(lines, 10, 20, walls));
    Volumod::Body body;
    EXPECT_FALSE(jnwindow::createMuntinBody(walls, panes, Volumod::Body(), body));
    panes.append(polyline({{0, 0}, {100, 0}, {100, 80}, {0, 80}}, true, 0, 0, false));
    ASSERT_TRUE(jnwindow::createMuntinBody(walls, panes, Volumod::Body(), body));
    EXPECT_NEAR(body.volume(), 10 * 80 * 20, 1e-6);
    jnwindow::eraseMuntinWalls(walls);
}

TEST_F(FreeMuntins, ContoursOfOneProjectionAndPanePicking) {
    const KvDbObjectId window = append(new QelDbWindow());
    auto tag = [&](KvDbObjectId id, int number, int index) {
        KvDbObject* o = nullptr;
        ASSERT_EQ(kvdbOpenObject(o, id, KvDb::kForWrite), Korv::eOk);
        JnDbFreeMuntinsData d;
        d.windowId = window;
        d.projectionNumber = number;
        d.contourIndex = index;
        EXPECT_TRUE(jnwindow::writeFreeMuntinsData(o, d));
        o->close();
    };
    const KvDbObjectId outer = polyline({{0, 0}, {200, 0}, {200, 100}, {0, 100}}, true);
    const KvDbObjectId whole = polyline({{0, 0}, {200, 0}, {200, 100}, {0, 100}}, true, 0, 0, false);
    const KvDbObjectId right = polyline({{110, 10}, {190, 10}, {190, 90}, {110, 90}}, true, 0, 0, false);
    const KvDbObjectId left = polyline({{10, 10}, {90, 10}, {90, 90}, {10, 90}}, true, 0, 0, false);
    const KvDbObjectId other = polyline({{0, 0}, {1, 0}, {1, 1}}, true, 0, 0, false);
    tag(outer, 4, -1);
    tag(whole, 4, 0);
    tag(right, 4, 2);
    tag(left, 4, 1);
    tag(other, 5, 0);
    KvDbObjectIdArray outers, panes;
    EXPECT_EQ(jnwindow::getProjectionContours(KvDbObjectId(), 4, outers, panes), Korv::eDataMissing);
    ASSERT_EQ(JnDbWindowManager::instance().getProjectionContours(window, 4, outers, panes), Korv::eOk);
    ASSERT_EQ(outers.length(), 1);
    ASSERT_EQ(panes.length(), 3);
    EXPECT_EQ(panes[0], whole);
    EXPECT_EQ(panes[1], left);
    EXPECT_EQ(panes[2], right);

    int number = 0;
    KvDbObjectIdArray picked;
    EXPECT_FALSE(jnwindow::pickPaneContour(KvGePoint2d(100, 50), panes, nullptr, number, picked))
        << "only the first pane contour holds it";
    ASSERT_TRUE(jnwindow::pickPaneContour(KvGePoint2d(150, 50), panes, nullptr, number, picked));
    EXPECT_EQ(picked[0], right);
    EXPECT_EQ(number, 2) << "the left pane lies nearer the lower left corner";
    ASSERT_TRUE(jnwindow::pickPaneContour(KvGePoint2d(50, 50), panes, nullptr, number, picked));
    EXPECT_EQ(number, 1);
}

TEST_F(FreeMuntins, LargestRingFirstAndTheSecondLargestDropped) {
    auto square = [](double x, double s) {
        KvArray<KvGePoint2d> p;
        for (KvGePoint2d q : {KvGePoint2d(x, 0), KvGePoint2d(x + s, 0), KvGePoint2d(x + s, s), KvGePoint2d(x, s)})
            p.append(q);
        return new QelGeRing(p);
    };
    QelGeProfile prof, out;
    EXPECT_EQ(jnwindow::addLargestRingFirst(prof, out), Korv::eBadInput);
    ASSERT_EQ(prof.appendRing(square(0, 2)), Korv::eOk);
    ASSERT_EQ(prof.appendRing(square(0, 9)), Korv::eOk);
    ASSERT_EQ(prof.appendRing(square(0, 5)), Korv::eOk);
    ASSERT_EQ(jnwindow::addLargestRingFirst(prof, out), Korv::eOk);
    ASSERT_EQ(out.numRings(), 3);
    EXPECT_DOUBLE_EQ(out.ringAt(0)->area(), 81);
    EXPECT_DOUBLE_EQ(out.ringAt(1)->area(), 4);
    QelGeProfile dropped;
    ASSERT_EQ(jnwindow::addLargestRingFirstDropSecond(prof, false, dropped), Korv::eOk);
    ASSERT_EQ(dropped.numRings(), 2);
    EXPECT_DOUBLE_EQ(dropped.ringAt(1)->area(), 4) << "the 5 x 5 ring is left out";
}

TEST_F(FreeMuntins, WindowBodyInProjectionShowsEveryPartAndLeavesNoTemporaryWindow) {
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
    KvDbObjectId styleId;
    ASSERT_EQ(QelDbStyle::create(db.get(), QelDbWindowStyle::desc(), L"W", styleId), Korv::eOk);
    QelDbWindowStyle* s = nullptr;
    ASSERT_EQ(kvdbOpenObject(s, styleId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(s->setFrameWidth(10), Korv::eOk);
    ASSERT_EQ(s->setFrameDepth(60), Korv::eOk);
    ASSERT_EQ(s->setSashWidth(5), Korv::eOk);
    s->close();
    auto* w = new QelDbWindow();
    ASSERT_EQ(w->setSize(100, 150), Korv::eOk);
    ASSERT_EQ(w->setStyleId(styleId), Korv::eOk);
    const KvDbObjectId id = append(w);
    auto modelSpaceCount = [&] {
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
        KvDbBlockTableRecordIterator* it = nullptr;
        EXPECT_EQ(ms->newIterator(it), Korv::eOk);
        int n = 0;
        for (; !it->done(); it->step()) ++n;
        delete it;
        ms->close();
        return n;
    };
    const int before = modelSpaceCount();
    Volumod::Body body;
    ASSERT_EQ(JnDbWindowManager::instance().getWindowBodyInProjection(id, KvGePoint3d(10, 20, 5), body), Korv::eOk);
    EXPECT_EQ(modelSpaceCount(), before);
    const double frame = (100 * 150 - 80 * 130) * 60.0, sash = (80 * 130 - 70 * 120) * 30.0, glass = 70 * 120 * 6.0;
    EXPECT_NEAR(body.volume(), frame + sash + glass, 1e-6);
    const Volumod::Interval3d box = body.interval();
    EXPECT_NEAR(box.lower().x, 10, 1e-9);
    EXPECT_NEAR(box.lower().y, 20, 1e-9);   // the height runs along +Y
    EXPECT_NEAR(box.upper().y, 170, 1e-9);
    EXPECT_NEAR((box.lower().z + box.upper().z) / 2, 5, 1e-9);
    EXPECT_EQ(jnwindow::getWindowBodyInProjection(KvDbObjectId(), KvGePoint3d(), body), Korv::eBadInput);
}
