// The object cache: exact classes, parts of the drawing, erased objects,
// external references seen twice, per-class outputs and temporary wall copies.
#include <gtest/gtest.h>

#include <memory>

#include "../display/DisplayTestUtil.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbWall.h"
#include "testkit/ModelSpace.h"
#include "testkit/TempDir.h"
#include "volumod/Body.h"

namespace {

QelDbWall* newWall(double x) {
    auto* w = new QelDbWall();
    EXPECT_EQ(w->set({x, 0, 0}, {x + 4, 0, 0}, 0.3, 2.5), Korv::eOk);
    return w;
}

using testkit::addEntity;

bool hasAnonymousBlock(KvDbDatabase* db) {
    KvDbBlockTable* bt = nullptr;
    EXPECT_EQ(db->getBlockTable(bt, KvDb::kForRead), Korv::eOk);
    KvDbSymbolTableIterator* it = nullptr;
    EXPECT_EQ(bt->newIterator(it), Korv::eOk);
    bool found = false;
    for (; !it->done(); it->step()) {
        KvDbSymbolTableRecord* r = nullptr;
        if (it->getRecord(r, KvDb::kForRead) != Korv::eOk) continue;
        if (r->name().rfind(L"*U", 0) == 0) found = true;
        r->close();
    }
    delete it;
    bt->close();
    return found;
}

} // namespace

struct CacheTest : ::testing::Test {
    testkit::TempDir folder{"zevacache"};
    std::unique_ptr<KvDbDatabase> db;
    QzDbCacheManager& cache = QzDbCacheManager::instance();
    KvDbObjectId wallMs1, wallMs2, wallBlock, wallLayout, opening;
    KvDbHandle xrefWall; // the wall's handle in the attached drawing

    void SetUp() override {
        db.reset(new KvDbDatabase());
        db->setFilename(folder.file("host.dwg").c_str());
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        cache.setActive(false, true);
        wallMs1 = addEntity(db.get(), newWall(0));
        wallMs2 = addEntity(db.get(), newWall(10));
        opening = addEntity(db.get(), new QelDbOpening());
        KvDbBlockTable* bt = nullptr;
        ASSERT_EQ(db->getBlockTable(bt, KvDb::kForWrite), Korv::eOk);
        auto* blk = new KvDbBlockTableRecord();
        ASSERT_EQ(blk->setName(L"B"), Korv::eOk);
        KvDbObjectId blkId;
        ASSERT_EQ(bt->add(blkId, blk), Korv::eOk);
        blk->close();
        bt->close();
        wallBlock = addEntity(db.get(), newWall(20), blkId);
        wallLayout = addEntity(db.get(), newWall(30), db->paperSpaceId());
    }
    void TearDown() override {
        cache.setActive(false, true);
        ZevaDbApp::deleteObjFromXRefsMap(ZevaDbApp::getCurDwgPathAndName());
        ZevaDbApp::deleteXRefsMap(ZevaDbApp::getCurDwgPathAndName());
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db.reset();
    }
    /// A drawing with one wall attached and inserted twice.
    void attachTwice() {
        {
            KvDbDatabase ext(true, true);
            xrefWall = addEntity(&ext, newWall(0)).handle();
            ASSERT_EQ(ext.saveAs(folder.file("ext.dwg").c_str()), Korv::eOk);
        }
        KvDbObjectId blk;
        ASSERT_EQ(kvdbAttachXref(db.get(), folder.file("ext.dwg").c_str(), L"EXT", blk), Korv::eOk);
        addEntity(db.get(), new KvDbBlockReference({100, 0, 0}, blk));
        addEntity(db.get(), new KvDbBlockReference({200, 0, 0}, blk));
        ZevaDbApp::updateXRefsData();
    }
    KvArray<KvDbObjectId> ids(bool ms, bool lo, bool bl, bool xr, bool er, KvRxClass* cls = QelDbWall::desc()) {
        KvArray<KvDbObjectId> out;
        out.append(KvDbObjectId()); // the query empties its output first
        cache.getObjectsOfType(cls, ms, lo, bl, xr, er, out);
        return out;
    }
};

// Each part switch takes its own walls, in both modes; derived and base classes
// are not mixed; a non-entity class gives nothing.
TEST_F(CacheTest, PartsAndExactClassesInBothModes) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "cache on" : "cache off");
        cache.setActive(on, true);
        EXPECT_EQ(ids(true, false, false, false, false).length(), 2);
        KvArray<KvDbObjectId> lo = ids(false, true, false, false, false);
        ASSERT_EQ(lo.length(), 1);
        EXPECT_EQ(lo[0], wallLayout);
        KvArray<KvDbObjectId> bl = ids(false, false, true, false, false);
        ASSERT_EQ(bl.length(), 1);
        EXPECT_EQ(bl[0], wallBlock);
        EXPECT_EQ(ids(true, true, true, false, false).length(), 4);
        EXPECT_EQ(ids(true, true, true, false, false, QelDbOpeningBase::desc()).length(), 0) << "exact class only";
        EXPECT_EQ(ids(true, true, true, false, false, QelDbOpening::desc()).length(), 1);
        EXPECT_EQ(ids(true, true, true, false, false, KvDbLayerTableRecord::desc()).length(), 0);
        EXPECT_EQ(ids(true, true, true, false, false, nullptr).length(), 0);
    }
}

TEST_F(CacheTest, ErasedObjectsOnlyOnRequestAndNewObjectsThroughAdd) {
    cache.setActive(true, true);
    ASSERT_EQ(ids(true, false, false, false, false).length(), 2);
    KvDbEntity* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, wallMs1, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(e->erase(), Korv::eOk);
    e->close();
    EXPECT_EQ(ids(true, false, false, false, false).length(), 1);
    EXPECT_EQ(ids(true, false, false, false, true).length(), 2);
    KvDbObjectId added = addEntity(db.get(), newWall(50));
    EXPECT_EQ(ids(true, false, false, false, false).length(), 1) << "the cache is not refreshed by itself";
    cache.addObjectIdToCache(added);
    EXPECT_EQ(ids(true, false, false, false, false).length(), 2);
    cache.setActive(false, true);
    EXPECT_EQ(ids(true, false, false, false, false).length(), 2);
    EXPECT_EQ(ids(true, false, false, false, true).length(), 3);
}

TEST_F(CacheTest, ExternalReferenceOccurrences) {
    attachTwice();
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "cache on" : "cache off");
        cache.setActive(on, true);
        KvArray<KvDbObjectId> plain = ids(false, false, false, true, false);
        ASSERT_EQ(plain.length(), on ? 2 : 1);
        EXPECT_EQ(plain[0].handle(), xrefWall);
        EXPECT_NE(plain[0].database(), db.get());
        QzArray<QzDbObjectId> paths;
        cache.getObjectsOfType(QelDbWall::desc(), false, false, false, true, false, paths);
        ASSERT_EQ(paths.GetSize(), 2);
        EXPECT_EQ(paths[0].handle(), xrefWall);
        EXPECT_EQ(paths[1].getId(), paths[0].getId());
        EXPECT_NE(paths[0], paths[1]) << "two occurrences, two paths";
        // Model-space entries come without reference data.
        cache.getObjectsOfType(QelDbWall::desc(), true, false, false, false, false, paths);
        ASSERT_EQ(paths.GetSize(), 2);
        EXPECT_TRUE(paths[0].getXRefHandle().isNull());
    }
}

TEST_F(CacheTest, MultiClassAndPerClassQueries) {
    QzArray<KvRxClass*> classes;
    classes.Add(QelDbOpening::desc());
    classes.Add(QelDbWall::desc());
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "cache on" : "cache off");
        cache.setActive(on, true);
        KvArray<KvDbObjectId> merged;
        cache.getObjectsOfType(classes, true, false, false, false, false, merged);
        ASSERT_EQ(merged.length(), 3);
        if (on) {
            EXPECT_EQ(merged[0], opening) << "grouped by class in array order";
        }
        KvArray<KvDbObjectId> a, b;
        QzArray<KvArray<KvDbObjectId>*> perClass;
        perClass.Add(&a);
        perClass.Add(&b);
        cache.getObjectsOfType(classes, true, true, false, false, false, perClass);
        EXPECT_EQ(a.length(), 1);
        EXPECT_EQ(b.length(), 3);
        KvArray<KvDbObjectId> untouched;
        untouched.append(wallMs1);
        QzArray<KvArray<KvDbObjectId>*> tooFew;
        tooFew.Add(&untouched);
        cache.getObjectsOfType(classes, true, true, true, false, false, tooFew);
        EXPECT_EQ(untouched.length(), 1) << "count mismatch leaves the outputs as they are";
    }
}

TEST_F(CacheTest, TemporaryWallCopies) {
    KvDbObjectId copy = wallMs1;
    EXPECT_EQ(cache.getTmpObjectFor(wallMs1, copy), Korv::eDataMissing);
    EXPECT_TRUE(copy.isNull());
    cache.setActive(true, true);
    EXPECT_EQ(cache.getTmpObjectFor(KvDbObjectId(), copy), Korv::eNullId);
    {
        KvDbDatabase other(true, true);
        KvDbObjectId foreign = addEntity(&other, newWall(0));
        EXPECT_EQ(cache.getTmpObjectFor(foreign, copy), Korv::eNullId);
    }
    ASSERT_EQ(cache.getTmpObjectFor(wallMs1, copy), Korv::eOk);
    KvDbObjectId again;
    ASSERT_EQ(cache.getTmpObjectFor(wallMs1, again), Korv::eOk);
    EXPECT_EQ(copy, again);
    EXPECT_NE(copy, wallMs1);
    {
        KvDbObjectPointer<QelDbWall> w(copy, KvDb::kForRead);
        ASSERT_EQ(w.openStatus(), Korv::eOk);
        EXPECT_DOUBLE_EQ(w->length(), 4.0);
        EXPECT_TRUE(w->isTemporaryCopy()) << "the cache marks its wall copies";
    }
    {
        KvDbObjectPointer<QelDbWall> w(wallMs1, KvDb::kForRead);
        ASSERT_EQ(w.openStatus(), Korv::eOk);
        EXPECT_FALSE(w->isTemporaryCopy()) << "the source stays unmarked";
    }
    EXPECT_TRUE(hasAnonymousBlock(db.get()));
    EXPECT_EQ(ids(true, false, false, false, false).length(), 2) << "copies are not model-space objects";
    cache.setActive(false, true);
    EXPECT_TRUE(copy.isErased());
    EXPECT_FALSE(hasAnonymousBlock(db.get())) << "no *U block remains";
}

// The caches of two drawings do not answer for each other.
TEST_F(CacheTest, KeptPerDrawing) {
    cache.setActive(true, true);
    ASSERT_EQ(ids(true, false, false, false, false).length(), 2);
    KvDbDatabase other(true, true);
    addEntity(&other, newWall(0));
    kvdbHostApplicationServices()->setWorkingDatabase(&other);
    EXPECT_EQ(ids(true, false, false, false, false).length(), 1);
    KvDbObjectId otherBlock;
    ASSERT_EQ(cache.getTmpBTRec(otherBlock), Korv::eOk);
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    EXPECT_EQ(ids(true, false, false, false, false).length(), 2);
    KvDbObjectId ownBlock;
    ASSERT_EQ(cache.getTmpBTRec(ownBlock), Korv::eOk);
    EXPECT_NE(ownBlock, otherBlock);
    cache.setActive(false, true);
    EXPECT_TRUE(otherBlock.isErased());
    EXPECT_TRUE(ownBlock.isErased());
}

TEST(JnCacheData, OrdersByIdentifierThenCaseSensitiveText) {
    KvDbDatabase db(true, true);
    KvDbObjectId id = db.modelSpaceId();
    JnCacheData lowerA(id, L"a"), upperB(id, L"B");
    EXPECT_TRUE(upperB < lowerA);
    EXPECT_TRUE(lowerA > upperB);
    EXPECT_FALSE(lowerA < lowerA);
    EXPECT_TRUE(lowerA == JnCacheData(id, L"a"));
    EXPECT_TRUE(lowerA != JnCacheData(id, L"A"));
    JnCacheData later(db.paperSpaceId(), L"A");
    EXPECT_EQ(id.asOldId() < db.paperSpaceId().asOldId(), JnCacheData(id, L"z") < later);
}

TEST(JnDbComponentsBody, CopiesShareBodiesAndNullsBecomeEmptyBodies) {
    Volumod::Body box = Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(1, 1, 1));
    KvArray<Volumod::Body*> in;
    in.append(&box);
    in.append(nullptr);
    JnDbComponentsBody rec(in);
    ASSERT_EQ(rec.mBodies.GetSize(), 2);
    EXPECT_NE(rec.mBodies[0], &box);
    EXPECT_EQ(rec.mComponents[1], 1);
    EXPECT_TRUE(rec.mBodies[1]->isNull());
    JnDbComponentsBody copy(rec);
    EXPECT_EQ(copy.mBodies[0], rec.mBodies[0]);
    for (INT_PTR i = 0; i < rec.mBodies.GetSize(); ++i) delete rec.mBodies[i];
}

// A temporary block that went away by other hands: clearing still forgets its
// copies, so no identifier of an erased copy is handed out again.
TEST_F(CacheTest, CopiesAreForgottenWhenTheirBlockIsGone) {
    cache.setActive(true, true);
    KvDbObjectId copy, block;
    ASSERT_EQ(cache.getTmpObjectFor(wallMs1, copy), Korv::eOk);
    ASSERT_EQ(cache.getTmpBTRec(block), Korv::eOk);
    {
        KvDbObjectPointer<KvDbEntity> c(copy, KvDb::kForWrite);
        ASSERT_EQ(c->erase(), Korv::eOk);
        KvDbObjectPointer<KvDbBlockTableRecord> b(block, KvDb::kForWrite);
        ASSERT_EQ(b->erase(), Korv::eOk);
    }
    cache.setActive(true, true);
    KvDbObjectId fresh;
    ASSERT_EQ(cache.getTmpObjectFor(wallMs1, fresh), Korv::eOk);
    EXPECT_NE(fresh, copy);
    EXPECT_FALSE(fresh.isErased());
}

TEST_F(CacheTest, TheUtilityQueriesModelSpaceAndOptionallyTheRest) {
    KvArray<KvDbObjectId> ids;
    QzDbUtils::getObjectsOfType(QelDbWall::desc(), ids, false, true);
    EXPECT_EQ(ids.length(), 2);
    QzDbUtils::getObjectsOfType(QelDbWall::desc(), ids, false, false);
    EXPECT_EQ(ids.length(), 4);
}
