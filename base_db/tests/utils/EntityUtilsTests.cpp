// Entity and block functions: erasing, blocks and their entities, filters,
// block comparison, explode, hatches and the base line of a polyline.
#include <gtest/gtest.h>

#include "../display/DisplayTestUtil.h"
#include "../geometry/GeometryTestSupport.h"
#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "kvdb/KvCmColor.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbWall.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispComp.h"

using namespace QzDbEntityUtils;

namespace {
KvArray<double> zeros(int n) {
    KvArray<double> a;
    for (int i = 0; i < n; ++i) a.append(0.0);
    return a;
}
} // namespace

struct EntityUtilsTest : DisplayDrawing {};

TEST_F(EntityUtilsTest, ErasingAndClassFilters) {
    EXPECT_EQ(eraseObjects(KvArray<KvDbObjectId>(), true), Korv::eOk);
    EXPECT_EQ(eraseObject(KvDbObjectId(), true), Korv::eBadInput);
    KvDbObjectId line = append(new KvDbLine({0, 0, 0}, {1, 0, 0}));
    auto* w = new QelDbWall();
    ASSERT_EQ(w->set({0, 0, 0}, {4, 0, 0}, 0.3, 2.5), Korv::eOk);
    KvDbObjectId wall = append(w);
    KvArray<KvDbObjectId> both;
    both.append(line);
    both.append(wall);
    EXPECT_EQ(eraseObjects(both, QelDbWall::desc(), true), Korv::eOk);
    EXPECT_TRUE(wall.isErased());
    EXPECT_FALSE(line.isErased());
    EXPECT_EQ(eraseObject(wall, false), Korv::eOk);
    EXPECT_FALSE(wall.isErased());
    EXPECT_EQ(eraseObjects(both, true), Korv::eOk);
    EXPECT_TRUE(line.isErased());
    EXPECT_EQ(getClassType(line), KvDbLine::desc()) << "erased objects too";
}

TEST_F(EntityUtilsTest, BlocksEntitiesAndNames) {
    KvDbObjectId blk = newBlock(L"Door_Origin");
    append(new KvDbLine({0, 0, 0}, {1, 0, 0}), true, blk);
    KvDbObjectId line = append(new KvDbLine({0, 0, 0}, {2, 0, 0}));
    KvArray<KvDbObjectId> ids;
    QelRmCStringArray names;
    EXPECT_EQ(getDbBlocks(ids, names, &db, 7), 0);
    EXPECT_EQ(names.GetSize(), 0);
    int all = getDbBlocks(ids, names, &db, kAll);
    EXPECT_EQ(all, 4) << "model space, the two paper spaces of a new drawing, the block";
    EXPECT_EQ(getDbBlocks(ids, names, &db, kOwnBlocks), 1);
    EXPECT_EQ(getDbBlocks(ids, names, &db, kLayoutsOnly), 3);
    EXPECT_EQ(getDbBlocks(ids, names, &db, kOwnAndModelSpace), 2);
    EXPECT_TRUE(filterBlockName(blk));
    EXPECT_FALSE(filterBlockName(L"door_origin"));
    EXPECT_FALSE(filterBlockName(static_cast<const wchar_t*>(nullptr)));
    KvArray<KvDbObjectId> entities;
    ASSERT_EQ(getDbEntities(entities, nullptr, &db, kOwnAndModelSpace, false), Korv::eOk);
    EXPECT_EQ(entities.length(), 2);
    ASSERT_EQ(getDbEntities(entities, nullptr, &db, kOwnAndModelSpace, false), Korv::eOk);
    EXPECT_EQ(entities.length(), 2) << "no duplicates on a second call";
    ASSERT_EQ(eraseObject(line, true), Korv::eOk);
    KvArray<KvDbObjectId> withErased;
    std::list<KvRxClass*> lines{KvDbLine::desc()};
    ASSERT_EQ(getDbEntities(withErased, &lines, &db, kOwnAndModelSpace, true), Korv::eOk);
    EXPECT_EQ(withErased.length(), 2);
    QelRmCString name;
    EXPECT_STREQ(getBlockNameFromId(blk, name).GetString(), L"Door_Origin");
}

TEST_F(EntityUtilsTest, BlockComparison) {
    KvDbObjectId a = newBlock(L"A"), b = newBlock(L"B"), c = newBlock(L"C");
    append(new KvDbLine({0, 0, 0}, {1, 0, 0}), true, a);
    append(new KvDbCircle({0, 0, 0}, {0, 0, 1}, 1), true, a);
    append(new KvDbCircle({5, 0, 0}, {0, 0, 1}, 2), true, b);
    append(new KvDbLine({0, 0, 0}, {3, 0, 0}), true, b);
    append(new KvDbLine({0, 0, 0}, {1, 0, 0}), true, c);
    KvDbObjectPointer<KvDbBlockTableRecord> ra(a, KvDb::kForRead), rb(b, KvDb::kForRead), rc(c, KvDb::kForRead);
    EXPECT_TRUE(compareDbBlocks(ra.object(), rb.object())) << "same entities in another order";
    EXPECT_FALSE(compareDbBlocks(ra.object(), rc.object()));
    EXPECT_FALSE(compareDbBlocks(ra.object(), nullptr));
}

TEST(EntityUtils, FilterEntitiesDeletesWhatItDrops) {
    KvArray<void*> es;
    es.append(new KvDbLine({0, 0, 0}, {0, 0, 0}));
    es.append(new KvDbLine({0, 0, 0}, {1, 0, 0}));
    es.append(new KvDbCircle({0, 0, 0}, {0, 0, 1}, 1));
    auto* reversed = new KvDbLine({1, 0, 0}, {0, 0, 0});
    es.append(reversed);
    ASSERT_EQ(filterEntities(es), Korv::eOk);
    ASSERT_EQ(es.length(), 2);
    EXPECT_EQ(es[1], reversed) << "the later duplicate stays";
    for (int i = 0; i < es.length(); ++i) delete static_cast<KvDbEntity*>(es[i]);
}

TEST_F(EntityUtilsTest, ExplodeGoesThroughNestedReferences) {
    KvDbObjectId inner = newBlock(L"INNER"), outer = newBlock(L"OUTER");
    append(new KvDbLine({0, 0, 0}, {1, 0, 0}), true, inner);
    append(new KvDbBlockReference({5, 0, 0}, inner), true, outer);
    append(new KvDbCircle({0, 0, 0}, {0, 0, 1}, 1), true, outer);
    KvDbObjectId ref = append(new KvDbBlockReference({0, 0, 0}, outer));
    KvDbObjectPointer<KvDbBlockReference> r(ref, KvDb::kForRead);
    KvArray<void*> parts;
    ASSERT_EQ(explodeComplexEntity(r.object(), parts, false), Korv::eOk);
    ASSERT_EQ(parts.length(), 2);
    int lines = 0;
    for (int i = 0; i < parts.length(); ++i) {
        auto* e = static_cast<KvDbEntity*>(parts[i]);
        EXPECT_NE(e->isA(), KvDbBlockReference::desc());
        if (KvDbLine* l = KvDbLine::cast(e)) {
            ++lines;
            EXPECT_TRUE(l->startPoint().isEqualTo({5, 0, 0}));
        }
        delete e;
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(explodeComplexEntity(nullptr, parts, false), Korv::eBadInput);
}

TEST(EntityUtils, HatchesFromLoops) {
    KvCmColor color;
    KvDbHatch* h1 = nullptr;
    KvDbHatch* h2 = nullptr;
    using geomtest::arr;
    auto make = [&](const KvArray<KvGePoint2d>& v, const KvArray<double>& b) {
        return createHatch(h1, h2, 1, v, b, KvGeVector3d(0, 0, 1), 0.0, 1, L"SOLID", 0, color, KvDbObjectId());
    };
    ASSERT_EQ(make(arr<KvGePoint2d>({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}), zeros(5)), Korv::eOk);
    ASSERT_NE(h1, nullptr);
    EXPECT_EQ(h1->numLoops(), 1);
    EXPECT_EQ(h2, nullptr);
    delete h1;
    ASSERT_EQ(make(arr<KvGePoint2d>({{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 0}}), zeros(5)), Korv::eOk) << "a bow-tie";
    ASSERT_NE(h1, nullptr);
    ASSERT_NE(h2, nullptr);
    KvArray<KvGePoint2d> v;
    KvArray<double> b;
    int type = 0;
    ASSERT_EQ(h1->getLoopAt(0, type, v, b), Korv::eOk);
    EXPECT_EQ(v.length(), 3);
    delete h1;
    delete h2;
    h1 = reinterpret_cast<KvDbHatch*>(&color);
    EXPECT_EQ(make(arr<KvGePoint2d>({{0, 0}, {1, 0}}), zeros(3)), Korv::eBadInput);
    EXPECT_EQ(h1, nullptr);
}

TEST_F(EntityUtilsTest, BaseLineOfAPolyline) {
    auto* pl = new KvDbPolyline();
    const KvGePoint2d corners[] = {{0, 0}, {4, 0}, {4, 2}, {0, 2}};
    for (unsigned i = 0; i < 4; ++i) ASSERT_EQ(pl->addVertexAt(i, corners[i]), Korv::eOk);
    pl->setClosed(true);
    KvDbObjectId id = append(pl);
    KvGePoint3d s, e;
    KvGeVector3d in;
    ASSERT_EQ(getBaseLineFromPolyline(id, s, e, in), Korv::eOk);
    EXPECT_TRUE(s.isEqualTo({0, 0, 0}));
    EXPECT_TRUE(e.isEqualTo({4, 0, 0}));
    EXPECT_TRUE(in.isEqualTo({0, 1, 0}));
    auto* one = new KvDbPolyline();
    ASSERT_EQ(one->addVertexAt(0, {1, 1}), Korv::eOk);
    KvDbObjectId single = append(one);
    KvGePoint3d keep(7, 7, 7);
    EXPECT_EQ(getBaseLineFromPolyline(single, keep, e, in), Korv::eBadInput);
    EXPECT_TRUE(keep.isEqualTo({7, 7, 7}));
}

TEST_F(EntityUtilsTest, CustomBlocksOfDisplayProperties) {
    KvDbObjectId used = newBlock(L"Sash"), unused = newBlock(L"Other");
    auto* props = new QelDbDispPropsWindow();
    auto* b = new QelCustomWindowBlock(L"Fluegel");
    ASSERT_EQ(b->setBlockId(used), Korv::eOk);
    ASSERT_EQ(props->addCustomBlock(b), Korv::eOk);
    KvDbObjectId id;
    ASSERT_EQ(db.addKvDbObject(id, props), Korv::eOk);
    props->close();
    EXPECT_TRUE(isCustomBlock(used));
    EXPECT_FALSE(isCustomBlock(unused));
    EXPECT_FALSE(isCustomBlock(KvDbObjectId()));
}

TEST(EntityUtils, NoAnnotationScalesWithoutAnnotativeObjects) {
    KvDbLine a, b;
    EXPECT_EQ(setAnnotationScales(&a, &b), Korv::eNothingThere);
    EXPECT_EQ(setAnnotationScales(nullptr, &b), Korv::eNothingThere);
}
