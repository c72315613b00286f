// The slabs and mass elements the wall adapter finds next to walls: lower display
// priority and overlapping bodies, the wall's attached-object items of kind 2, and the
// mass elements that are never taken.
#include <memory>
#include <gtest/gtest.h>

#include <map>

#include "AdapterTestUtil.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "kvdb/resbuf.h"
#include "kvge/KvGeMatrix3d.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbSlab.h"

namespace {

void writeProps(KvDbObjectId id, resbuf* chain) {
    EXPECT_EQ(QzVoDRecordManager::instance().setXRecordAt(id, 0, chain, L"ZINTARELX2000_PROPS"), Korv::eOk);
    kvutRelRb(chain);
}

struct WallNeighbourTest : AdapterTest {
    using Relations = std::map<QzDbObjectId, QzArray<QzDbObjectId>>;
    ZevaIfWall* adapter = ZevaIfWall::instance();
    testkit::PrioritiesDouble service;
    // Attached once the modules are loaded: the priorities module registers the settings class.
    std::unique_ptr<testkit::AttachedService<ZevaIfPriorities>> attached;
    testkit::PrioritiesDouble& priorities() { return service; }
    KvDbObjectId south, east;

    void SetUp() override {
        AdapterTest::SetUp();
        attached = std::make_unique<testkit::AttachedService<ZevaIfPriorities>>(L"ZevaDbVarsPriorities", &service);
        // Two walls 0.30 × 2.50 of a corner: south along X from the origin, east up Y at x = 10.
        south = wallAt(KvGePoint3d(0, 0, 0), KvGePoint3d(10, 0, 0));
        east = wallAt(KvGePoint3d(10, 0, 0), KvGePoint3d(10, 8, 0));
    }
    void TearDown() override {
        adapter->setObject(nullptr);
        attached.reset();
        AdapterTest::TearDown();
    }
    KvDbObjectId wallAt(const KvGePoint3d& a, const KvGePoint3d& b) {
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(a, b, 0.30, 2.50), Korv::eOk);
        const KvDbObjectId id = add(w);
        priorities().priorities[id] = 200;
        return id;
    }
    KvDbObjectId box(double x, double y, double z, double w, double d, double h, unsigned short priority) {
        auto* e = new QelDbMassElem;
        EXPECT_EQ(e->setBox(w, d, h), Korv::eOk);
        EXPECT_EQ(e->setEcs(KvGeMatrix3d::translation(KvGeVector3d(x, y, z))), Korv::eOk);
        const KvDbObjectId id = add(e);
        priorities().priorities[id] = priority;
        return id;
    }
    KvDbObjectId slab(double x0, double y0, double x1, double y1, unsigned short priority) {
        auto* s = new QelDbSlab;
        QelGeProfile outline;
        EXPECT_EQ(outline.appendRing(qnttest::rectRing(x0, y0, x1, y1)), Korv::eOk);
        EXPECT_EQ(s->setOutline(outline), Korv::eOk);
        EXPECT_EQ(s->setThickness(0.2), Korv::eOk);
        const KvDbObjectId id = add(s);
        priorities().priorities[id] = priority;
        return id;
    }
    void attach(KvDbObjectId wallId, int kind, KvDbObjectId object) {
        QelDbWall* w = nullptr;
        ASSERT_EQ(kvdbOpenObject(w, wallId, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(w->addAttachedItem(kind, object), Korv::eOk);
        w->close();
    }
    Relations run(Relations relations = {}) {
        QzArray<QzDbObjectId> walls;
        walls.Add(adaptertest::seen(south));
        walls.Add(adaptertest::seen(east));
        EXPECT_EQ(adapter->getSlabsAndMassElemFor(walls, relations), Korv::eOk);
        return relations;
    }
    static std::vector<KvDbObjectId> listed(const Relations& r, KvDbObjectId wall) {
        std::vector<KvDbObjectId> out;
        const auto it = r.find(adaptertest::seen(wall));
        if (it != r.end())
            for (INT_PTR i = 0; i < it->second.GetSize(); ++i) out.push_back(it->second[i].getId());
        return out;
    }
};

TEST_F(WallNeighbourTest, OverlappingObjectsOfLowerPriorityAreListedOnce) {
    // Standing 0.10 into the south wall; touching the east wall's outer face only; apart.
    const KvDbObjectId inSouth = box(3.0, 0.05, 0.0, 1.0, 1.0, 3.0, 50);
    const KvDbObjectId touchingEast = box(10.15, 3.0, 0.0, 1.0, 1.0, 3.0, 50);
    const KvDbObjectId apart = box(4.0, 4.0, 0.0, 1.0, 1.0, 3.0, 50);
    const Relations first = run();
    ASSERT_EQ(first.size(), 2u) << "both walls have a lower candidate, so both get an entry";
    EXPECT_EQ(listed(first, south), std::vector<KvDbObjectId>{inSouth});
    EXPECT_TRUE(listed(first, east).empty()) << "touching is no overlap";

    // A second call for the same walls keeps the first answer.
    priorities().priorities[touchingEast] = 250;
    priorities().priorities[inSouth] = 250;
    priorities().priorities[apart] = 250;
    const Relations second = run(first);
    EXPECT_EQ(listed(second, south), std::vector<KvDbObjectId>{inSouth});

    // On its own the change shows: no candidate is below a wall any more.
    EXPECT_TRUE(run().empty());
}

TEST_F(WallNeighbourTest, NothingForEqualPrioritiesAnEmptyListOrAnEmptyDrawing) {
    Relations relations;
    EXPECT_EQ(adapter->getSlabsAndMassElemFor(QzArray<QzDbObjectId>(), relations), Korv::eOk);
    EXPECT_TRUE(relations.empty());
    EXPECT_TRUE(run().empty()) << "a drawing without slabs and mass elements";
    (void)box(3.0, -0.5, 0.0, 1.0, 1.0, 3.0, 200);
    (void)slab(-0.15, -0.15, 10.15, 8.15, 200);
    attach(south, 1, box(6.0, -0.5, 0.0, 1.0, 1.0, 3.0, 200));
    EXPECT_TRUE(run().empty()) << "no candidate below a wall: no wall body and no entry";
}

TEST_F(WallNeighbourTest, AttachedItemsAndTheMassElementsNeverTaken) {
    testkit::RefurbishDouble refurbish;
    testkit::AttachedService<ZevaIfRefurbish> withRefurbish(L"ZevaDbVarsRenovation", &refurbish);
    testkit::RoofDouble roofService;
    testkit::AttachedService<ZevaIfDormex> withRoofs(L"ZevaDbVarsRoof", &roofService);

    // A lower candidate overlapping the east wall gives both walls a body.
    const KvDbObjectId inEast = box(9.9, 3.0, 0.0, 1.0, 1.0, 3.0, 50);
    // Kind 2 to a slab of the walls' own priority (not a candidate): listed.
    const KvDbObjectId samePriority = slab(20, 20, 25, 25, 200);
    attach(south, 2, samePriority);
    // Kind 1 to a slab: not what the wall is tied to.
    attach(south, 1, slab(30, 30, 35, 35, 10));
    // A break-through and a volume room through the south wall: never candidates, and not
    // taken from kind-2 items either.
    const KvDbObjectId breakThrough = box(1.0, -0.5, 0.5, 0.5, 1.0, 0.5, 50);
    refurbish.breakThroughs = {breakThrough};
    attach(south, 2, breakThrough);
    const KvDbObjectId volumeRoom = box(2.0, -0.5, 0.5, 0.5, 1.0, 0.5, 50);
    writeProps(volumeRoom, kvutBuildList(70, 1, 0));
    attach(south, 2, volumeRoom);
    // A composite roof through the south wall: never a candidate, but a kind-2 item lists it.
    const KvDbObjectId compositeRoof = box(5.0, -0.5, 0.5, 0.5, 1.0, 0.5, 50);
    writeProps(compositeRoof, kvutBuildList(70, 0, 70, 0, 70, 19, 0));
    attach(south, 2, compositeRoof);
    // A composite roof through the east wall without an item is not listed.
    writeProps(box(9.9, 6.0, 0.0, 0.5, 0.5, 3.0, 50), kvutBuildList(70, 0, 70, 0, 70, 19, 0));
    // A kept candidate named by an item is decided by the overlap test alone: listed once.
    attach(east, 2, inEast);

    const Relations r = run();
    EXPECT_EQ(listed(r, south), (std::vector<KvDbObjectId>{samePriority, compositeRoof}));
    EXPECT_EQ(listed(r, east), std::vector<KvDbObjectId>{inEast});
}

TEST_F(WallNeighbourTest, SlabsAreListedWhereTheWallsStandInThemNotWhereTheyOnlyTouch) {
    // The walls stand on z = 0. A slab from -0.2 to 0 under the south wall only touches it; a
    // slab from -0.2 to 0.2 under the east wall holds it 0.20 deep.
    auto slabAt = [&](double x0, double y0, double x1, double y1, double z, double thickness) {
        auto* s = new QelDbSlab;
        QelGeProfile outline;
        EXPECT_EQ(outline.appendRing(qnttest::rectRing(x0, y0, x1, y1)), Korv::eOk);
        EXPECT_EQ(s->setOutline(outline), Korv::eOk);
        EXPECT_EQ(s->setThickness(thickness), Korv::eOk);
        EXPECT_EQ(s->setEcs(KvGeMatrix3d::translation(KvGeVector3d(0, 0, z))), Korv::eOk);
        const KvDbObjectId id = add(s);
        priorities().priorities[id] = 100;
        return id;
    };
    (void)slabAt(-0.15, -0.15, 9.0, 1.0, -0.2, 0.2);
    const KvDbObjectId holding = slabAt(9.5, 2.0, 10.5, 6.0, -0.2, 0.4);
    const Relations r = run();
    EXPECT_TRUE(listed(r, south).empty()) << "touching is no overlap";
    EXPECT_EQ(listed(r, east), std::vector<KvDbObjectId>{holding});
}

} // namespace
