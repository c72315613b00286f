// The freeform adapter: the solid record of mass elements and groups, a mass element
// against the components of a wall, and break-through records through the refurbishment
// service.
#include <gtest/gtest.h>

#include <memory>

#include "AdapterTestUtil.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/ZevaIfFreeform.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbSlab.h"
#include "testkit/ServiceDoubles.h"

namespace {
QzDbObjectId seen(KvDbObjectId id) {
    QzDbObjectId q;
    q.setId(id);
    return q;
}

struct FreeformTest : AdapterTest {
    ZevaIfFreeform* adapter = ZevaIfFreeform::instance();
    void TearDown() override {
        adapter->setObject(nullptr);
        AdapterTest::TearDown();
    }
    KvDbObjectId box(double w, double d, double h, const KvGePoint3d& at = KvGePoint3d(0, 0, 0)) {
        auto* e = new QelDbMassElem;
        EXPECT_EQ(e->setBox(w, d, h), Korv::eOk);
        EXPECT_EQ(e->setEcs(KvGeMatrix3d::translation(at.asVector())), Korv::eOk);
        return add(e);
    }
    template <class Measure>
    std::unique_ptr<QzQuantitiesData> measure(KvDbObjectId id, Measure call) {
        KvDbObject* o = nullptr;
        EXPECT_EQ(kvdbOpenObject(o, id, KvDb::kForRead), Korv::eOk);
        adapter->setObject(o);
        QzQuantitiesData* rec = nullptr;
        call(rec);
        adapter->setObject(nullptr);
        o->close();
        return std::unique_ptr<QzQuantitiesData>(rec);
    }
    std::unique_ptr<QzQuantitiesData> solid(KvDbObjectId id, unsigned long long flags) {
        return measure(id, [&](QzQuantitiesData*& rec) {
            EXPECT_EQ(adapter->getQuantities(flags, 0, rec, false, false, QzArray<uint16_t>()), Korv::eOk);
        });
    }
};
} // namespace

TEST_F(FreeformTest, MassElementAndGroupRecords) {
    const KvDbObjectId e = box(1.50, 2.50, 3.00);
    auto rec = solid(e, 0x80000000ull | 0x40 | 0x200 | 0x80 | 0x100);
    auto* r = dynamic_cast<QzQnt3dSolidData*>(rec.get());
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->surface, 31.50, 1e-9);
    EXPECT_NEAR(r->volume, 11.25, 1e-9);
    EXPECT_NEAR(r->length, 2.50, 1e-9);
    EXPECT_NEAR(r->width, 1.50, 1e-9);
    EXPECT_NEAR(r->height, 3.00, 1e-9);
    EXPECT_EQ(r->shape, QelMassElem::kBox);
    rec = solid(e, 0x40000000ull);
    EXPECT_EQ(dynamic_cast<QzQnt3dSolidData*>(rec.get())->surface, 0.0) << "only bits from 31 up ask for it";

    auto* g = new QelDbMassGroup;
    ASSERT_EQ(g->addMember(e, QelDbMassGroup::kAdd), Korv::eOk);
    g->setDescription(L"Anbau");
    const KvDbObjectId group = add(g);
    rec = solid(group, 0x40 | 0x80);
    r = dynamic_cast<QzQnt3dSolidData*>(rec.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->shape, 15);
    EXPECT_EQ(r->description, L"Anbau");
    EXPECT_NEAR(r->volume, 11.25, 1e-9);
    EXPECT_EQ(r->width, 0.0) << "a group has no sizes";

    QzQuantitiesData* none = nullptr;
    EXPECT_EQ(adapter->getQuantities(0, 0, none, false, false, QzArray<uint16_t>()), Korv::eDataMissing);
}

TEST_F(FreeformTest, MassElementAgainstTheComponentsOfAWall) {
    // Components y in [-0.2, 0], [0, 0.1], [0.1, 0.2]; the element fills the middle one only.
    const KvDbObjectId w = wall({0.2, 0.1, 0.1});
    const KvDbObjectId e = box(1.0, 0.1, 2.0, KvGePoint3d(2.0, 0.0, 0.0));
    QelDbWall* wallObj = nullptr;
    ASSERT_EQ(kvdbOpenObject(wallObj, w, KvDb::kForRead), Korv::eOk);
    auto rec = measure(e, [&](QzQuantitiesData*& out) {
        EXPECT_EQ(adapter->getMassQuantities(wallObj, seen(w), seen(e), 0x40, 0, out, false), Korv::eOk);
    });
    wallObj->close();
    auto* r = dynamic_cast<QzQnt3dSolidData*>(rec.get());
    ASSERT_NE(r, nullptr);
    const QzArray<double>* lists[] = {&r->plyLengthsA, &r->plyLengths, &r->plyLengthsB, &r->plyHeightsA,
                                      &r->plyHeights,  &r->plyHeightsB, &r->plyAreasA,  &r->plyAreas,
                                      &r->plyAreasB,   &r->plyVolumes};
    for (const QzArray<double>* list : lists) {
        ASSERT_EQ(list->GetSize(), 3);
        EXPECT_EQ((*list)[0], 0.0);
        EXPECT_EQ((*list)[2], 0.0);
    }
    EXPECT_NEAR(r->plyVolumes[1], 0.2, 1e-9);
    EXPECT_NEAR(r->plyAreasA[1], 2.0, 1e-9);
    EXPECT_NEAR(r->plyAreas[1], 2.0, 1e-9) << "equal sides: the second side's value";
    EXPECT_NEAR(r->plyLengthsB[1], 1.0, 1e-9);
    EXPECT_NEAR(r->plyHeights[1], 2.0, 1e-9);
}

TEST_F(FreeformTest, BreakThroughsInWallsAndSlabs) {
    const KvDbObjectId w = wall({0.30});
    auto* slab = new QelDbSlab;
    const KvDbObjectId s = add(slab);
    const KvDbObjectId inWall = box(0.8, 0.3, 1.2);
    const KvDbObjectId inSlab = box(0.8, 0.6, 0.25);
    const unsigned long long word = 0x2000 | 0x80 | 0x100 | 0x200000;

    // Without the refurbishment module: 2 and no record.
    auto rec = measure(inWall, [&](QzQuantitiesData*& out) {
        EXPECT_EQ(adapter->getBreakThroughQuantities(word, 0, out), Korv::eNotApplicable);
    });
    EXPECT_EQ(rec, nullptr);

    testkit::RefurbishDouble refurbish;
    testkit::AttachedService<ZevaIfRefurbish> withRefurbish(L"ZevaDbVarsRenovation", &refurbish);
    refurbish.breakThroughs = {inWall, inSlab};
    refurbish.breakThroughData[inWall] = {w, 0, L"Mauerwerk", 0.96};
    refurbish.breakThroughData[inSlab] = {s, -1, L"", 0.48};
    struct Case {
        KvDbObjectId id;
        double height, thickness, area;
    };
    for (const Case& c : {Case{inWall, 1.2, 0.3, 0.96}, Case{inSlab, 0.6, 0.25, 0.48}}) {
        rec = measure(c.id, [&](QzQuantitiesData*& out) {
            EXPECT_EQ(adapter->getBreakThroughQuantities(word, 0, out), Korv::eOk);
        });
        auto* r = dynamic_cast<QzQntBreakThroughData*>(rec.get());
        ASSERT_NE(r, nullptr);
        EXPECT_NEAR(r->height, c.height, 1e-9);
        EXPECT_NEAR(r->thickness, c.thickness, 1e-9);
        EXPECT_NEAR(r->width, 0.8, 1e-9);
        EXPECT_NEAR(r->area, c.area, 1e-9);
    }

    QzQntBreakThroughData a, b;
    a.area = 1.0;
    b.area = 1.0 + 5e-7;
    const QzQuantitiesData* pb = &b;
    EXPECT_TRUE(a.isEqual(pb));
    b.area = 1.0 + 2e-6;
    EXPECT_FALSE(a.isEqual(pb));
}
