// The roof service of the roof module as other modules reach it: a dormer converted to a plain
// layout grid, a copied dormer given the ids of its copied elements, and a dirty dormer
// regenerated once.
#include <map>

#include "DormerFixture.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbWall.h"
#include "ZevaRoofDb/ZevaDbAnchorDormer.h"

struct RoofServiceTest : DormerFixture {
    /// A wall as a copy of a dormer's wall comes: anchored to the (copied) dormer.
    KvDbObjectId copiedWall(const KvDbObjectId& dormer) {
        auto* wall = new QelDbWall;
        EXPECT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0), 0.2, 1.0), Korv::eOk);
        const KvDbObjectId id = add(wall);
        EXPECT_EQ(kvdbOpenObject(wall, id, KvDb::kForWrite), Korv::eOk);
        auto* anchor = new ZevaDbAnchorWallToDormer;
        EXPECT_EQ(anchor->setReferenceId(dormer), Korv::eOk);
        EXPECT_EQ(wall->setAnchor(anchor), Korv::eOk);
        anchor->close();
        wall->close();
        return id;
    }
};

TEST_F(RoofServiceTest, ADormerBecomesAPlainLayoutGridInTheBlock) {
    ZevaIfDormex* service = queryIfDormex();
    ASSERT_NE(service, nullptr);
    const KvDbObjectId id = makeGable();
    const KvDbObjectId wallId = add(new QelDbWall);
    KvDbObjectId grid;
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(service->convertDormerToLayoutGrid(ms, nullptr, grid), Korv::eBadInput);
    QelDbWall* wall = nullptr;
    ASSERT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(service->convertDormerToLayoutGrid(ms, wall, grid), Korv::eWrongClass);
    wall->close();
    ZevaDbDormer* dormer = nullptr;
    ASSERT_EQ(ZevaDbDormer::open(dormer, id, KvDb::kForRead), Korv::eOk);
    // The block, open for read, is upgraded for the append.
    ASSERT_EQ(service->convertDormerToLayoutGrid(ms, dormer, grid), Korv::eOk);
    const KvGeMatrix3d ecs = dormer->getEcs();
    dormer->close();
    EXPECT_TRUE(ms->entityIds().contains(grid));
    ms->close();
    QelDbLayoutGrid2d* made = nullptr;
    ASSERT_EQ(kvdbOpenObject(made, grid, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(made->isA(), QelDbLayoutGrid2d::desc()) << "a plain host grid";
    EXPECT_TRUE(made->getEcs().isEqualTo(ecs));
    made->close();
    ASSERT_EQ(ZevaDbDormer::open(dormer, id, KvDb::kForRead), Korv::eOk) << "the dormer stays";
    dormer->close();
}

TEST_F(RoofServiceTest, ACopiedDormerTakesTheIdsOfItsCopiedElements) {
    ZevaIfDormex* service = queryIfDormex();
    ASSERT_NE(service, nullptr);
    const KvDbObjectId id = makeGable();
    ZevaDbDormer* dormer = nullptr;
    ASSERT_EQ(ZevaDbDormer::open(dormer, id, KvDb::kForRead), Korv::eOk);
    const KvDbObjectId roof = dormer->roofId();
    const KvArray<KvDbObjectId> wallIds = dormer->wallIds(), windows = dormer->windowIds();
    ASSERT_EQ(wallIds.length(), 3);
    const std::map<KvDbObjectId, KvDbObjectId> none;
    EXPECT_EQ(service->remapDormerElementIds(nullptr, &none), Korv::eNothingThere);
    EXPECT_EQ(service->remapDormerElementIds(dormer, nullptr), Korv::eNothingThere);
    EXPECT_EQ(service->remapDormerElementIds(dormer, &none), Korv::eBadInput) << "open for read";
    dormer->close();

    std::map<KvDbObjectId, KvDbObjectId> map;
    map[roof] = add(new QelDbMassElem);
    map[wallIds[1]] = copiedWall(id);
    ASSERT_EQ(ZevaDbDormer::open(dormer, id, KvDb::kForWrite), Korv::eOk);
    resetCalls();
    EXPECT_EQ(service->remapDormerElementIds(dormer, &map), Korv::eOk);
    EXPECT_EQ(dormer->roofId(), map[roof]);
    ASSERT_EQ(dormer->wallIds().length(), 3);
    EXPECT_EQ(dormer->wallIds()[0], wallIds[0]) << "an id without translation stays";
    EXPECT_EQ(dormer->wallIds()[1], map[wallIds[1]]);
    EXPECT_EQ(dormer->windowIds().length(), windows.length());
    EXPECT_EQ(walls.script.count("fitWallsToDormer"), 0) << "the second pass: no wall refit";
    dormer->close();
}

TEST_F(RoofServiceTest, ADirtyDormerIsRegeneratedOnceAndOthersNot) {
    ZevaIfDormex* service = queryIfDormex();
    ASSERT_NE(service, nullptr);
    const KvDbObjectId id = makeGable();
    QelDbWall* wall = nullptr;
    ASSERT_EQ(kvdbOpenObject(wall, add(new QelDbWall), KvDb::kForRead), Korv::eOk);
    EXPECT_FALSE(service->updateDormerIfDirty(wall));
    wall->close();
    EXPECT_FALSE(service->updateDormerIfDirty(nullptr));
    ZevaDbDormer* dormer = nullptr;
    ASSERT_EQ(ZevaDbDormer::open(dormer, id, KvDb::kForWrite), Korv::eOk);
    dormer->setIsDirty(true);
    dormer->close();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        resetCalls();
        ASSERT_EQ(ZevaDbDormer::open(dormer, id, KvDb::kForRead), Korv::eOk);
        EXPECT_TRUE(service->updateDormerIfDirty(dormer));
        EXPECT_FALSE(dormer->isDirty());
        dormer->close();
        EXPECT_EQ(walls.script.count("fitWallsToDormer"), round == 0 ? 1 : 0) << "the walls refitted once";
    }
}
