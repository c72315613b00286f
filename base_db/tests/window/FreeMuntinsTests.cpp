// Free muntins: temporary walls along the lines, their widths, the temporary
// style, the muntin body cut to a pane, pane picking and ring order.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "ZevaBaseDb/JnDbFreeMuntins.h"
#include "ZevaBaseDb/JnDbWindowManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDict.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qelprofile/QelGeProfile.h"
#include "volumod/Body.h"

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
    /// A window style with the frame width (depth 60) and sash width, in a drawing with display system.
    KvDbObjectId windowStyle(double frame, double sash, const wchar_t* name = L"W") {
        EXPECT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
        KvDbObjectId styleId;
        EXPECT_EQ(QelDbStyle::create(db.get(), QelDbWindowStyle::desc(), name, styleId), Korv::eOk);
        QelDbWindowStyle* s = nullptr;
        EXPECT_EQ(kvdbOpenObject(s, styleId, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(s->setFrameWidth(frame), Korv::eOk);
        EXPECT_EQ(s->setFrameDepth(60), Korv::eOk);
        EXPECT_EQ(s->setSashWidth(sash), Korv::eOk);
        s->close();
        return styleId;
    }
    /// A 100 x 150 window of such a style.
    KvDbObjectId window(double frame, double sash) {
        auto* w = new QelDbWindow();
        EXPECT_EQ(w->setSize(100, 150), Korv::eOk);
        EXPECT_EQ(w->setStyleId(windowStyle(frame, sash)), Korv::eOk);
        return append(w);
    }
    /// Projects the object (open for read meanwhile) with the number at the point.
    Korv::ErrorStatus project(KvDbObjectId id, int32_t number, const KvGePoint3d& at = KvGePoint3d()) {
        KvDbEntity* e = nullptr;
        EXPECT_EQ(kvdbOpenObject(e, id, KvDb::kForRead), Korv::eOk);
        const Korv::ErrorStatus es = JnDbWindowManager::instance().projectWindow(e, at, &number);
        e->close();
        return es;
    }
    /// The entities of model space in order.
    std::vector<KvDbObjectId> modelSpace() {
        std::vector<KvDbObjectId> ids;
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
        KvDbBlockTableRecordIterator* it = nullptr;
        EXPECT_EQ(ms->newIterator(it), Korv::eOk);
        for (; !it->done(); it->step()) {
            KvDbObjectId id;
            if (it->getEntityId(id) == Korv::eOk) ids.push_back(id);
        }
        delete it;
        ms->close();
        return ids;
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
    ASSERT_EQ(pl->addVertexAt(0, KvGePoint2d(0, 0), 1.0), Korv::eOk); // a half circle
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

TEST_F(FreeMuntins, TheGlassIsTakenOutOfAMuntinAndOneNoDeeperThanTheGlassStaysInItWhole) {
    // A muntin along x = 50 across a pane 0..100 x 0..80, 10 wide and 20 deep, over glass
    // centred on the muntin's depth. Deeper than the glass, the glass is cut out of it (a bar
    // on either face); as deep as the glass, nothing is left beyond rounding, and the muntin
    // lies in the glass as it stands (it was once a body of slivers of no volume).
    struct Case {
        double glass, volume;
    };
    const Case cases[] = {{6, 10 * 80 * (20 - 6)}, {20, 10 * 80 * 20}, {30, 10 * 80 * 20}};
    KvDbObjectIdArray lines, walls, panes;
    lines.append(append(new KvDbLine(KvGePoint3d(50, -50, 0), KvGePoint3d(50, 150, 0))));
    ASSERT_TRUE(jnwindow::createMuntinWalls(lines, 10, 20, walls));
    panes.append(polyline({{0, 0}, {100, 0}, {100, 80}, {0, 80}}, true, 0, 0, false));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.glass);
        const Volumod::Body glass =
            Volumod::Body::box(Volumod::Point3d(-10, -10, 500 - c.glass / 2), Volumod::Vector3d(120, 100, c.glass));
        Volumod::Body body;
        ASSERT_TRUE(jnwindow::createMuntinBody(walls, panes, glass, body));
        ASSERT_FALSE(body.isNull());
        EXPECT_TRUE(body.isValid(-1));
        EXPECT_NEAR(body.volume(), c.volume, 1e-6);
    }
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
    const KvDbObjectId id = window(10, 5);
    const size_t before = modelSpace().size();
    Volumod::Body body;
    ASSERT_EQ(JnDbWindowManager::instance().getWindowBodyInProjection(id, KvGePoint3d(10, 20, 5), body), Korv::eOk);
    EXPECT_EQ(modelSpace().size(), before);
    const double frame = (100 * 150 - 80 * 130) * 60.0, sash = (80 * 130 - 70 * 120) * 30.0, glass = 70 * 120 * 6.0;
    EXPECT_NEAR(body.volume(), frame + sash + glass, 1e-6);
    const Volumod::Interval3d box = body.interval();
    EXPECT_NEAR(box.lower().x, 10, 1e-9);
    EXPECT_NEAR(box.lower().y, 20, 1e-9); // the height runs along +Y
    EXPECT_NEAR(box.upper().y, 170, 1e-9);
    EXPECT_NEAR((box.lower().z + box.upper().z) / 2, 5, 1e-9);
    EXPECT_EQ(jnwindow::getWindowBodyInProjection(KvDbObjectId(), KvGePoint3d(), body), Korv::eBadInput);
}

TEST_F(FreeMuntins, RoofWindowBodyComesFromTheRoofServicesHostWindow) {
    const KvDbObjectId styleId = windowStyle(10, 0);
    // Any entity other than a host window stands for a roof window.
    const KvDbObjectId roofWindow = append(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    Volumod::Body body;
    EXPECT_EQ(jnwindow::getWindowBodyInProjection(roofWindow, KvGePoint3d(), body), Korv::eDataMissing)
        << "no roof module";

    testkit::RoofDouble roof;
    testkit::AttachedService<ZevaIfDormex> attached(L"ZevaDbVarsRoof", &roof);
    EXPECT_EQ(jnwindow::getWindowBodyInProjection(roofWindow, KvGePoint3d(), body), Korv::eNotCreated)
        << "the service knows no host window for it";
    roof.roofWindows[roofWindow] = {styleId, 100, 150, 0, false};
    ASSERT_EQ(jnwindow::getWindowBodyInProjection(roofWindow, KvGePoint3d(), body), Korv::eOk);
    EXPECT_NEAR(body.volume(), (100 * 150 - 80 * 130) * 60.0 + 80 * 130 * 6.0, 1e-6) << "frame and glass";
}

struct ProjectedRing {
    KvDbObjectId id;
    bool visible;
    JnDbFreeMuntinsData tag;
    KvGePoint2d lo, hi;
};

TEST_F(FreeMuntins, ProjectWindowLeavesOnlyTaggedOutlinesAndPanes) {
    const KvDbObjectId id = window(10, 5);
    const size_t before = modelSpace().size();
    ASSERT_EQ(project(id, 7, KvGePoint3d(1000, 2000, 0)), Korv::eOk);
    EXPECT_FALSE(ZevaDbApp::isNotificationSuppressed()) << "the suppression pushed is popped";
    const std::vector<KvDbObjectId> all = modelSpace();
    std::vector<ProjectedRing> rings;
    for (size_t i = before; i < all.size(); ++i) {
        KvDbPolyline* pl = nullptr;
        ASSERT_EQ(kvdbOpenObject(pl, all[i], KvDb::kForRead), Korv::eOk) << "only lightweight polylines are new";
        ProjectedRing r{all[i], pl->visibility() == 0, {}, {1e30, 1e30}, {-1e30, -1e30}};
        EXPECT_TRUE(pl->isClosed());
        for (unsigned int k = 0; k < pl->numVerts(); ++k) {
            KvGePoint2d p;
            ASSERT_EQ(pl->getPointAt(k, p), Korv::eOk);
            r.lo.set(std::min(r.lo.x, p.x), std::min(r.lo.y, p.y));
            r.hi.set(std::max(r.hi.x, p.x), std::max(r.hi.y, p.y));
        }
        EXPECT_EQ(JnDbWindowManager::instance().readFreeMuntinsData(pl, r.tag), Korv::eOk);
        pl->close();
        EXPECT_EQ(r.tag.windowId, id);
        EXPECT_EQ(r.tag.projectionNumber, 7);
        rings.push_back(r);
    }
    // Visible: the outline, the frame's inner edge and the sash's inner edge.
    // Panes: the outline first, then the glass (the frame's inner edge left out).
    std::vector<ProjectedRing> contours, panes;
    for (const ProjectedRing& r : rings) (r.visible ? contours : panes).push_back(r);
    ASSERT_EQ(contours.size(), 3u);
    for (const ProjectedRing& r : contours) EXPECT_EQ(r.tag.contourIndex, -1);
    ASSERT_EQ(panes.size(), 2u);
    EXPECT_EQ(panes[0].tag.contourIndex, 0);
    EXPECT_EQ(panes[1].tag.contourIndex, 1);
    // The outline runs from the insertion point (its top corner) right and down.
    EXPECT_NEAR(panes[0].lo.x, 1000, 1e-9);
    EXPECT_NEAR(panes[0].hi.x, 1100, 1e-9);
    EXPECT_NEAR(panes[0].lo.y, 1850, 1e-9);
    EXPECT_NEAR(panes[0].hi.y, 2000, 1e-9);
    EXPECT_NEAR(panes[1].hi.x - panes[1].lo.x, 70, 1e-9) << "the glass inside the sash";
    KvDbObjectIdArray outer, paneIds;
    EXPECT_EQ(JnDbWindowManager::instance().getProjectionContours(id, 7, outer, paneIds), Korv::eOk);
    EXPECT_EQ(outer.length(), 3);
    EXPECT_EQ(paneIds.length(), 2);

    const int32_t number = 7;
    EXPECT_EQ(JnDbWindowManager::instance().projectWindow(nullptr, KvGePoint3d(), &number), Korv::eBadInput);
}

TEST_F(FreeMuntins, ProjectWindowWithoutFrameKeepsEveryInnerRingAsPane) {
    const KvDbObjectId id = window(0, 5);
    const size_t before = modelSpace().size();
    ASSERT_EQ(project(id, 1), Korv::eOk);
    KvDbObjectIdArray outer, panes;
    ASSERT_EQ(JnDbWindowManager::instance().getProjectionContours(id, 1, outer, panes), Korv::eOk);
    EXPECT_EQ(static_cast<size_t>(outer.length() + panes.length()), modelSpace().size() - before);
    EXPECT_EQ(panes.length(), outer.length()) << "no ring left out of the pane pass";
}

TEST_F(FreeMuntins, ProjectRoofWindowThroughTheRoofService) {
    const KvDbObjectId styleId = windowStyle(10, 5);
    const KvDbObjectId roofWindow = append(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    const size_t before = modelSpace().size();
    EXPECT_EQ(project(roofWindow, 3), Korv::eDataMissing) << "no roof module";
    EXPECT_EQ(modelSpace().size(), before) << "the drawing is unchanged";
    testkit::RoofDouble roof;
    testkit::AttachedService<ZevaIfDormex> attached(L"ZevaDbVarsRoof", &roof);
    EXPECT_EQ(project(roofWindow, 3), Korv::eNotCreated) << "no host window for it";
    roof.roofWindows[roofWindow] = {styleId, 100, 150, 0, false};
    ASSERT_EQ(project(roofWindow, 3), Korv::eOk);
    KvDbObjectIdArray outer, panes;
    ASSERT_EQ(JnDbWindowManager::instance().getProjectionContours(roofWindow, 3, outer, panes), Korv::eOk);
    EXPECT_EQ(outer.length(), 3);
    EXPECT_EQ(panes.length(), 2);
    EXPECT_FALSE(ZevaDbApp::isNotificationSuppressed());
}

} // namespace
