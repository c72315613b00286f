// The elevation engine: roofs paired with the slabs under them by plan overlap, the nearest slab
// top, and the roofs redrawn when a partner moves or goes.
#include "PrioritiesTestUtil.h"
#include "ZevaPrioritiesDb/ZevaDbEngines.h"
#include "kvcore/KvEdCommandStack.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeRing.h"

struct ElevationEngineTest : PrioritiesTest {
    void SetUp() override {
        PrioritiesTest::SetUp();
        ASSERT_EQ(db->setInsunits(6), Korv::eOk);
        ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    }
    template <class Slab>
    KvDbObjectId slab(double x, double y, double a, double b, double z) {
        auto* s = new Slab;
        KvArray<KvGePoint2d> pts;
        for (const auto& p : {KvGePoint2d(0, 0), KvGePoint2d(a, 0), KvGePoint2d(a, b), KvGePoint2d(0, b)})
            pts.append(p);
        QelGeProfile outline;
        EXPECT_EQ(outline.appendRing(QelGeRing(pts)), Korv::eOk);
        EXPECT_EQ(s->setOutline(outline), Korv::eOk);
        EXPECT_EQ(s->setThickness(0.2), Korv::eOk);
        EXPECT_EQ(s->setLocation(KvGePoint3d(x, y, z)), Korv::eOk);
        return add(s);
    }
    /// A slab whose top is at `top`.
    KvDbObjectId floorSlab(double x, double y, double a, double b, double top) {
        return slab<QelDbSlab>(x, y, a, b, top - 0.2);
    }
    ZevaDbElevManager* engine() {
        ZevaDbElevManager* elev = ZevaDbElevManager::get(db.get(), KvDb::kForRead);
        EXPECT_NE(elev, nullptr);
        return elev;
    }
    void refresh() {
        ZevaDbElevManager* elev = engine();
        ASSERT_NE(elev, nullptr);
        elev->processMessages();
        elev->close();
    }
    bool closest(const KvDbObjectId& id, double& top) {
        ZevaDbElevManager* elev = engine();
        if (elev == nullptr) return false;
        const bool found = elev->getClosestSlabTopElevation(id, top);
        elev->close();
        return found;
    }
    /// The roofs the engine marks when it re-caches the object (before they are redrawn).
    std::set<KvDbObjectId> marksOf(const KvDbObjectId& id) {
        ZevaDbElevManager* elev = engine();
        if (elev == nullptr) return {};
        elev->cache().clearMarkedRoofs();
        elev->updateRecord(id);
        std::set<KvDbObjectId> marked = elev->cache().markedRoofs();
        elev->cache().clearMarkedRoofs();
        elev->close();
        return marked;
    }
};

TEST_F(ElevationEngineTest, ARoofSlabTakesTheNearestSlabTopOfThoseUnderIt) {
    const KvDbObjectId roof = slab<QelDbRoofSlab>(0, 0, 10, 10, 5.95);
    (void)floorSlab(0, 0, 10, 10, 2.95);
    const KvDbObjectId upper = floorSlab(0, 0, 10, 10, 5.80);
    refresh();
    double top = 0;
    EXPECT_TRUE(closest(roof, top));
    EXPECT_NEAR(top, 5.80, 1e-9);

    // A partner's edit that keeps its extents marks nothing; moving it marks the roof.
    EXPECT_TRUE(marksOf(upper).empty());
    {
        const KvEdCommandStack::Scope command(L"MOVE"); // queued only; re-cached below
        QelDbSlab* s = nullptr;
        ASSERT_EQ(kvdbOpenObject(s, upper, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(s->setLocation(KvGePoint3d(0, 0, 5.0)), Korv::eOk);
        s->close();
    }
    EXPECT_EQ(marksOf(upper), std::set<KvDbObjectId>{roof});
    EXPECT_TRUE(closest(roof, top));
    EXPECT_NEAR(top, 5.20, 1e-9);

    // Erasing it marks the roof and leaves the lower slab.
    {
        QelDbSlab* s = nullptr;
        ASSERT_EQ(kvdbOpenObject(s, upper, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(s->erase(), Korv::eOk);
        s->close();
    }
    EXPECT_EQ(marksOf(upper), std::set<KvDbObjectId>{roof});
    EXPECT_TRUE(closest(roof, top));
    EXPECT_NEAR(top, 2.95, 1e-9);
}

TEST_F(ElevationEngineTest, ASlabIsPairedOnlyWhenItCoversMoreThanATenthOfTheRoof) {
    struct Case {
        double width; // the slab is width x 10 under the 10 x 10 roof slab
        bool paired;
    };
    for (const Case& c : {Case{1.0, false}, Case{1.05, true}}) {
        const double x = c.paired ? 20.0 : 0.0; // each case under a roof of its own
        const KvDbObjectId roof = slab<QelDbRoofSlab>(x, 0, 10, 10, 5.95);
        (void)floorSlab(x, 0, c.width, 10, 5.80);
        refresh();
        double top = 0;
        EXPECT_EQ(closest(roof, top), c.paired) << c.width * 10 << " m2";
        if (!c.paired) {
            EXPECT_EQ(top, -1e10);
        }
    }
    // A wall is no roof: false with 0.
    auto* w = new QelDbWall;
    ASSERT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(6, 0, 0), 0.24, 4.0), Korv::eOk);
    const KvDbObjectId wall = add(w);
    double top = 7;
    EXPECT_FALSE(closest(wall, top));
    EXPECT_EQ(top, 0.0);
}

TEST_F(ElevationEngineTest, AMassElementThatIsNoCompositeRoofIsNeverCached) {
    auto* box = new QelDbMassElem;
    ASSERT_EQ(box->setBox(2, 2, 2), Korv::eOk);
    const KvDbObjectId id = add(box);
    refresh();
    ZevaDbElevManager* elev = engine();
    ASSERT_NE(elev, nullptr);
    elev->updateRecord(id);
    EXPECT_EQ(elev->cache().findRecord(id, QelDbMassElem::desc()), nullptr);
    elev->markModified(id);
    elev->close();
}
