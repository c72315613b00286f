// The mass elements that belong to roofs: the map form (lower priority and overlapping, a
// roof slab's modifiers, never dormer roofs) and the single form (touching counts).
#include <gtest/gtest.h>

#include <map>

#include "AdapterTestUtil.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/ZevaIfRoof.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbSlab.h"

namespace {

using adaptertest::seen;

struct RoofMassTest : AdapterTest {
    using Map = std::map<QzDbObjectId, QzArray<QzDbObjectId>>;
    ZevaIfRoof* adapter = ZevaIfRoof::instance();
    testkit::PrioritiesDouble priorities;
    void TearDown() override {
        adapter->setObject(nullptr);
        AdapterTest::TearDown();
    }
    // A roof slab 0.2 thick over (0, 0)-(4, 4) at z = 3, priority 200.
    KvDbObjectId roofSlab() {
        auto* rs = new QelDbRoofSlab;
        EXPECT_EQ(rs->setOutline(qnttest::rectProfile(0, 0, 4, 4)), Korv::eOk);
        EXPECT_EQ(rs->setThickness(0.2), Korv::eOk);
        EXPECT_EQ(rs->setLocation(KvGePoint3d(0, 0, 3)), Korv::eOk);
        const KvDbObjectId id = add(rs);
        priorities.priorities[id] = 200;
        return id;
    }
    KvDbObjectId box(double x, double y, double z, double size, unsigned short priority) {
        auto* e = new QelDbMassElem;
        EXPECT_EQ(e->setBox(size, size, size), Korv::eOk);
        EXPECT_EQ(e->setEcs(KvGeMatrix3d::translation(KvGeVector3d(x, y, z))), Korv::eOk);
        const KvDbObjectId id = add(e);
        priorities.priorities[id] = priority;
        return id;
    }
    Map map(KvDbObjectId roof) {
        QzArray<QzDbObjectId> roofs;
        roofs.Add(seen(roof));
        Map result;
        EXPECT_EQ(adapter->getMassElemFor(roofs, result), Korv::eOk);
        return result;
    }
    QzArray<QzDbObjectId> single(KvDbObjectId roof, bool slabMode, Korv::ErrorStatus expected = Korv::eOk) {
        KvDbObjectPointer<KvDbObject> o(roof, KvDb::kForRead);
        adapter->setObject(o.object());
        QzArray<QzDbObjectId> out;
        EXPECT_EQ(adapter->getMassElemFor(o.object(), out, KvGeMatrix3d(), slabMode, true, QzArray<unsigned short>()),
                  expected);
        adapter->setObject(nullptr);
        return out;
    }
    static bool has(const QzArray<QzDbObjectId>& ids, KvDbObjectId id) {
        for (INT_PTR i = 0; i < ids.GetSize(); ++i)
            if (ids[i].getId() == id) return true;
        return false;
    }
};

TEST_F(RoofMassTest, WithoutPrioritiesNothingBelongs) {
    const KvDbObjectId rs = roofSlab();
    box(1, 1, 2.9, 0.5, 100);
    EXPECT_TRUE(map(rs).empty());
}

TEST_F(RoofMassTest, OverlappingTouchingModifiersAndDormerRoofs) {
    testkit::AttachedService<ZevaIfPriorities> withPriorities(L"ZevaDbVarsPriorities", &priorities);
    testkit::RoofDouble roofService;
    testkit::AttachedService<ZevaIfDormex> withRoofs(L"ZevaDbVarsRoof", &roofService);
    const KvDbObjectId rs = roofSlab();
    const KvDbObjectId overlapping = box(1, 1, 2.9, 0.5, 100);
    const KvDbObjectId touching = box(2, 2, 3.2, 0.5, 100);
    const KvDbObjectId dormerRoof = box(3, 1, 2.9, 0.5, 100);
    roofService.dormerOfRoofElement[dormerRoof] = overlapping; // any dormer id will do
    const KvDbObjectId modifier = box(10, 10, 0, 1, 300);      // far away and of higher priority
    {
        KvDbObjectPointer<QelDbRoofSlab> s(rs, KvDb::kForWrite);
        ASSERT_EQ(s->addInterferenceItem(1, modifier), Korv::eOk);
    }
    const Map result = map(rs);
    ASSERT_EQ(result.size(), 1u);
    const QzArray<QzDbObjectId>& listed = result.begin()->second;
    EXPECT_TRUE(has(listed, overlapping));
    EXPECT_FALSE(has(listed, touching)) << "touching is not overlapping";
    EXPECT_FALSE(has(listed, dormerRoof));
    EXPECT_TRUE(has(listed, modifier)) << "a modifier belongs without interference";

    const QzArray<QzDbObjectId> one = single(rs, true);
    EXPECT_TRUE(has(one, overlapping));
    EXPECT_TRUE(has(one, touching)) << "the single form lists touching mass elements";
    EXPECT_FALSE(has(one, dormerRoof));
    EXPECT_FALSE(has(one, modifier)) << "it still asks for interference";

    // A roof slab outside slab mode, and no object at all: 15.
    QzArray<QzDbObjectId> kept;
    kept.Add(seen(touching));
    QzArray<QzDbObjectId> out = kept;
    KvDbObjectPointer<KvDbObject> o(rs, KvDb::kForRead);
    EXPECT_EQ(adapter->getMassElemFor(o.object(), out, KvGeMatrix3d(), false, true, QzArray<unsigned short>()),
              Korv::eNothingThere);
    EXPECT_EQ(out.GetSize(), 1) << "left as it was";
    EXPECT_EQ(adapter->getMassElemFor(nullptr, out, KvGeMatrix3d(), true, true, QzArray<unsigned short>()),
              Korv::eNothingThere);
}

} // namespace
