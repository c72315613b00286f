// The elevation cache: the slab top nearest to a roof's bottom, the roofs on a slab, the roofs
// to refresh, the walk that fills the cache for a drawing and the extents of an object.

#include <set>
#include <vector>

#include "PrioritiesTestUtil.h"
#include "ZevaPrioritiesDb/JnDbElevationCache.h"
#include "ZevaPrioritiesDb/ZevaDbEngines.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbXref.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"

namespace {

// Records what the cache hands over and which roofs it asks to redraw.
struct RecordingOwner : JnDbElevationCache::Owner {
    std::vector<KvDbObjectId> updated;
    std::vector<std::set<KvDbObjectId>> redraws;
    void updateRecord(const KvDbObjectId& id) override { updated.push_back(id); }
    void redrawRoofs(const std::set<KvDbObjectId>& roofs) override { redraws.push_back(roofs); }
};

} // namespace

struct ElevationCacheTest : PrioritiesTest {
    JnDbElevationCache cache;
    void SetUp() override {
        PrioritiesTest::SetUp();
        ASSERT_TRUE(cache.addRelation(QelDbSlab::desc(), QelDbRoof::desc()));
        ASSERT_TRUE(cache.addRelation(QelDbSlab::desc(), QelDbRoofSlab::desc()));
        ASSERT_TRUE(cache.addRelation(QelDbSlab::desc(), QelDbMassElem::desc()));
    }
    KvDbObjectId roofWithRecord(double bottom) {
        const KvDbObjectId id = add(new QelDbRoof);
        record(id, QelDbRoof::desc(), bottom, true);
        return id;
    }
    KvDbObjectId slabWithRecord(double top) {
        const KvDbObjectId id = add(new QelDbSlab);
        record(id, QelDbSlab::desc(), top, false);
        return id;
    }
    void record(KvDbObjectId id, KvRxClass* cls, double elevation, bool roof) {
        JnDbElevationCache::RecordMap* records = cache.findClassRecords(cls);
        ASSERT_NE(records, nullptr);
        JnDbElevationRecord r;
        r.isRoof = roof;
        r.isSlab = !roof;
        r.elevation = elevation;
        (*records)[id] = r;
    }
    void pair(KvDbObjectId a, KvDbObjectId b) {
        cache.relationPairs(QelDbSlab::desc(), QelDbRoof::desc())->insert(JnDbIdPair(a, b));
    }
};

TEST_F(ElevationCacheTest, TheNearestSlabTopWinsAboveOrBelowAndTheFirstOfEquallyNearOnes) {
    const KvDbObjectId roof = roofWithRecord(3.0);
    const KvDbObjectId low = slabWithRecord(2.7), high = slabWithRecord(3.2);
    pair(roof, low);
    pair(high, roof);
    double elevation = 0;
    EXPECT_TRUE(cache.closestSlabTopElevationOfId(roof, elevation));
    EXPECT_DOUBLE_EQ(elevation, 3.2);

    const KvDbObjectId other = roofWithRecord(10.0);
    const KvDbObjectId first = slabWithRecord(9.5), second = slabWithRecord(10.5);
    pair(other, second);
    pair(other, first);
    ASSERT_TRUE(cache.closestSlabTopElevationOfId(other, elevation));
    const double expected = first < second ? 9.5 : 10.5; // pair order: by the second id
    EXPECT_DOUBLE_EQ(elevation, expected);
}

TEST_F(ElevationCacheTest, NonRoofsRoofsWithoutPartnersAndErasedPartners) {
    const KvDbObjectId wall = add(new QelDbWall);
    double elevation = 5;
    EXPECT_FALSE(cache.closestSlabTopElevationOfId(wall, elevation));
    EXPECT_EQ(elevation, 0.0);
    const KvDbObjectId unrecorded = add(new QelDbRoof);
    EXPECT_FALSE(cache.closestSlabTopElevationOfId(unrecorded, elevation));
    EXPECT_EQ(elevation, 0.0);

    const KvDbObjectId roof = roofWithRecord(3.0);
    EXPECT_FALSE(cache.closestSlabTopElevationOfId(roof, elevation));
    EXPECT_EQ(elevation, -1e10);
    const KvDbObjectId gone = slabWithRecord(3.0), kept = slabWithRecord(1.0);
    pair(roof, gone);
    pair(roof, kept);
    const KvDbObjectId unknown = add(new QelDbSlab); // a partner without record is skipped
    pair(roof, unknown);
    QelDbSlab* slab = nullptr;
    ASSERT_EQ(kvdbOpenObject(slab, gone, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(slab->erase(), Korv::eOk);
    slab->close();
    EXPECT_TRUE(cache.closestSlabTopElevationOfId(roof, elevation));
    EXPECT_DOUBLE_EQ(elevation, 1.0);
    EXPECT_FALSE(cache.closestSlabTopElevationOfId(KvDbObjectId(), elevation)) << "an id that does not open";
}

TEST_F(ElevationCacheTest, TheRoofsOfASlabAndTheRoofsToRefresh) {
    const KvDbObjectId slab = slabWithRecord(3.0);
    const KvDbObjectId a = roofWithRecord(3.1), b = roofWithRecord(3.5), loose = add(new QelDbRoof);
    pair(a, slab);
    pair(slab, b);
    pair(slab, loose); // no record: not listed
    KvDbObjectIdArray roofs;
    cache.relatedRoofsOfSlabId(slab, roofs);
    ASSERT_EQ(roofs.length(), 2);
    EXPECT_TRUE(roofs.contains(a));
    EXPECT_TRUE(roofs.contains(b));
    cache.relatedRoofsOfSlabId(a, roofs);
    EXPECT_EQ(roofs.length(), 0) << "only slabs have roofs";

    const KvDbObjectId wall = add(new QelDbWall);
    cache.markRoof(wall);
    cache.markRoof(a);
    cache.markRoof(a);
    cache.markRoof(add(new QelDbMassElem));
    EXPECT_EQ(cache.markedRoofs().size(), 2u);
    cache.clearMarkedRoofs();
    EXPECT_TRUE(cache.markedRoofs().empty());

    std::vector<KvRxClass*> classes;
    cache.cachedClasses(classes);
    EXPECT_EQ(classes.size(), 4u);
    EXPECT_TRUE(cache.removeRelation(QelDbRoof::desc(), QelDbSlab::desc()));
    EXPECT_FALSE(cache.removeRelation(QelDbRoof::desc(), QelDbSlab::desc()));
    EXPECT_EQ(cache.findClassRecords(QelDbRoof::desc()), nullptr) << "no relation holds roofs any more";
    EXPECT_NE(cache.findClassRecords(QelDbSlab::desc()), nullptr);
}

TEST_F(ElevationCacheTest, FillingTheCacheWalksLayoutsAndLoadedReferencesOnly) {
    // A drawing to attach twice: once loaded, once unloaded.
    {
        std::unique_ptr<KvDbDatabase> other(new KvDbDatabase());
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, other->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(ms->appendKvDbEntity(new QelDbSlab), Korv::eOk);
        ms->close();
        ASSERT_EQ(other->saveAs(file("other.dwg").c_str()), Korv::eOk);
    }
    const KvDbObjectId roof = add(new QelDbRoof);
    const KvDbObjectId wall = add(new QelDbWall);
    KvDbObjectId loaded, unloaded;
    ASSERT_EQ(kvdbAttachXref(db.get(), file("other.dwg").c_str(), L"LOADED", loaded), Korv::eOk);
    ASSERT_EQ(kvdbAttachXref(db.get(), file("other.dwg").c_str(), L"UNLOADED", unloaded), Korv::eOk);
    ASSERT_EQ(kvdbResolveCurrentXRefs(db.get()), Korv::eOk);
    KvDbObjectIdArray toUnload;
    toUnload.append(unloaded);
    ASSERT_EQ(kvdbUnloadXrefs(db.get(), toUnload), Korv::eOk);
    // An ordinary block with a roof of its own.
    KvDbBlockTable* table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KvDb::kForWrite), Korv::eOk);
    auto* block = new KvDbBlockTableRecord;
    ASSERT_EQ(block->setName(L"PLAIN"), Korv::eOk);
    KvDbObjectId blockId;
    ASSERT_EQ(table->add(blockId, block), Korv::eOk);
    KvDbObjectId inBlock;
    ASSERT_EQ(block->appendKvDbEntity(inBlock, new QelDbRoof), Korv::eOk);
    block->close();
    table->close();

    KvDbBlockTableRecord* record = nullptr;
    ASSERT_EQ(kvdbOpenObject(record, loaded, KvDb::kForRead), Korv::eOk);
    const KvDbObjectIdArray referenced = record->entityIds();
    record->close();
    ASSERT_EQ(referenced.length(), 1);

    RecordingOwner owner;
    cache.markRoof(wall);
    cache.cacheAllObjects(owner);
    // The block table backwards: the loaded reference (added after model space) comes first.
    ASSERT_EQ(owner.updated.size(), 3u);
    EXPECT_EQ(owner.updated[0], referenced[0]);
    EXPECT_EQ(owner.updated[1], roof);
    EXPECT_EQ(owner.updated[2], wall);
    ASSERT_EQ(owner.redraws.size(), 1u);
    EXPECT_EQ(owner.redraws[0], std::set<KvDbObjectId>{roof});
    EXPECT_TRUE(cache.markedRoofs().empty());
}

TEST_F(ElevationCacheTest, ExtentsOfABoxAreTakenWithTheCuttingSwitchedOff) {
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    auto* box = new QelDbMassElem;
    ASSERT_EQ(box->setBox(2, 3, 4), Korv::eOk);
    ASSERT_EQ(box->setLocation(KvGePoint3d(1, 1, 0)), Korv::eOk);
    const KvDbObjectId id = add(box);
    QelDbMassElem* element = nullptr;
    ASSERT_EQ(kvdbOpenObject(element, id, KvDb::kForRead), Korv::eOk);
    KvDbExtents extents;
    EXPECT_TRUE(JnDbElevationCache::objectExtents(element, extents));
    element->close();
    ASSERT_FALSE(extents.isEmpty());
    EXPECT_TRUE(extents.minPoint().isEqualTo(KvGePoint3d(1, 1, 0)));
    EXPECT_TRUE(extents.maxPoint().isEqualTo(KvGePoint3d(3, 4, 4)));
    ZevaDbRelManager* rel = ZevaDbRelManager::get(db.get(), KvDb::kForRead);
    ASSERT_NE(rel, nullptr);
    EXPECT_TRUE(rel->isCutting()) << "the cutting is on again";
    rel->close();
    EXPECT_FALSE(JnDbElevationCache::objectExtents(nullptr, extents));
    EXPECT_TRUE(extents.isEmpty());
}
