// The slab adapter on a metre drawing: a 7.50 x 5.00 slab, 0.22 thick, of the style's two
// components 0.16 and 0.06 with a 1.20 x 0.80 hole in its outline, placed 3.00 up. The
// adapter asks the host without outline holes, so the record and its plies are gross.
#include <gtest/gtest.h>

#include <memory>

#include "QntTestUtil.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaIfSlab.h"
#include "kvdb/KvDbEntity.h"
#include "kvdump/KvDump.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelRmCString.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"
#include "volumod/Epsilon.h"

namespace {

using qnttest::rectRing;

double totalVolume(QzArray<Volumod::Body*>& bodies) {
    double v = 0;
    for (INT_PTR i = 0; i < bodies.GetSize(); ++i)
        if (bodies[i] != nullptr) v += bodies[i]->volume();
    for (INT_PTR i = 0; i < bodies.GetSize(); ++i) delete bodies[i];
    bodies.RemoveAll();
    return v;
}

constexpr uint64_t kAllSlabBits = 0x80000000ull | 0x2000 | 0x4000 | 0x40 | 0x200000;

struct SlabAdapterTest : QntTest {
    KvDbObjectId slabId, styleId;

    // The slab of the file comment; `thicknesses` are the style's components from the top.
    void makeSlab(const std::vector<double>& thicknesses = {0.16, 0.06}) {
        ASSERT_EQ(db->setInsunits(6), Korv::eOk);
        ASSERT_EQ(QelDbStyle::create(db.get(), QelDbSlabStyle::desc(), L"Decke 22", styleId), Korv::eOk);
        QelDbSlabStyle* style = nullptr;
        ASSERT_EQ(kvdbOpenObject(style, styleId, KvDb::kForWrite), Korv::eOk);
        std::vector<QelSlabComponent> comps;
        for (size_t i = 0; i < thicknesses.size(); ++i)
            comps.push_back({L"Lage " + std::to_wstring(i + 1), thicknesses[i]});
        ASSERT_EQ(style->setSlabComponents(comps), Korv::eOk);
        ASSERT_EQ(style->setDescription(L"Geschossdecke"), Korv::eOk);
        auto* slab = new QelDbSlab;
        QelGeProfile outline;
        ASSERT_EQ(outline.appendRing(rectRing(0, 0, 7.5, 5.0)), Korv::eOk);
        ASSERT_EQ(outline.appendRing(rectRing(2.0, 2.0, 3.2, 2.8, false)), Korv::eOk);
        ASSERT_EQ(slab->setOutline(outline), Korv::eOk);
        ASSERT_EQ(slab->setThickness(0.22), Korv::eOk);
        ASSERT_EQ(slab->applyStyle(style), Korv::eOk);
        ASSERT_EQ(slab->setLocation(KvGePoint3d(0, 0, 3.0)), Korv::eOk);
        style->close();
        slabId = add(slab);
    }

    // A 0.30 x 0.30 column through the slab at (6, 1), named as the slab's interference item.
    void addColumn() {
        auto* column = new QelsDbMember;
        ASSERT_EQ(column->set(KvGePoint3d(6.0, 1.0, 2.0), KvGePoint3d(6.0, 1.0, 5.0), QelsDbMember::kColumn),
                  Korv::eOk);
        ASSERT_EQ(column->setSection(0.3, 0.3), Korv::eOk);
        const KvDbObjectId columnId = add(column);
        QelDbSlab* slab = nullptr;
        ASSERT_EQ(kvdbOpenObject(slab, slabId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(slab->addInterferenceItem(1, columnId), Korv::eOk);
        slab->close();
    }

    // The record of the slab under word 1, the slab held open for read around the call.
    std::unique_ptr<QzQntSlabData> record(uint64_t word1, bool noFilter = true, QzArray<unsigned short> states = {}) {
        QelDbSlab* slab = nullptr;
        EXPECT_EQ(kvdbOpenObject(slab, slabId, KvDb::kForRead), Korv::eOk);
        ZevaIfSlab* adapter = ZevaIfSlab::instance();
        adapter->setObject(slab);
        QzQuantitiesData* data = nullptr;
        EXPECT_EQ(adapter->getQuantities(word1, 0, data, noFilter, states), Korv::eOk);
        if (slab != nullptr) slab->close();
        auto* typed = dynamic_cast<QzQntSlabData*>(data);
        EXPECT_NE(typed, nullptr);
        if (typed == nullptr) delete data;
        return std::unique_ptr<QzQntSlabData>(typed);
    }
};

TEST_F(SlabAdapterTest, RecordAndPliesFollowTheFlagWord) {
    makeSlab();
    // Every bit, with the body cache on as in a calculation run.
    ZevaIfSlab::instance()->setBodyCacheActive(true, true);
    {
        const auto cached = record(~0ull);
        EXPECT_NEAR(cached->sideArea, 5.5, 1e-9);
        EXPECT_NEAR(cached->area, 37.5, 1e-9);
    }
    ZevaIfSlab::instance()->setBodyCacheActive(false, true);
    const auto full = record(kAllSlabBits | 0x8 | 0x800);
    ASSERT_TRUE(full);
    EXPECT_NEAR(full->area, 37.5, 1e-9);
    EXPECT_NEAR(full->sideArea, 5.5, 1e-9);
    EXPECT_NEAR(full->circumference, 25.0, 1e-9);
    EXPECT_NEAR(full->volume, 8.25, 1e-9);
    EXPECT_NEAR(full->thickness, 0.22, 1e-12);
    EXPECT_EQ(full->styleName, CString(L"Decke 22"));
    EXPECT_EQ(full->description, CString(L"Geschossdecke"));
    ASSERT_EQ(full->plies.GetSize(), 2);
    const double volumes[] = {6.0, 2.25}, sides[] = {4.0, 1.5}, thick[] = {0.16, 0.06};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const QzQntSlabPlyData& ply = full->plies[i];
        EXPECT_EQ(ply.index, i);
        EXPECT_EQ(ply.componentIndex, i);
        EXPECT_EQ(ply.componentName, CString((L"Lage " + std::to_wstring(i + 1)).c_str()));
        EXPECT_NEAR(ply.volume, volumes[i], 1e-9);
        EXPECT_NEAR(ply.sideArea, sides[i], 1e-9);
        EXPECT_NEAR(ply.surface, 37.5, 1e-9);
        EXPECT_NEAR(ply.circumference, 25.0, 1e-9);
        EXPECT_NEAR(ply.thickness, thick[i], 1e-12);
    }

    // The union of the bodies fails: the area falls back to the largest ply surface, the
    // side area stays 0.
    Volumod::testing::failNextBooleans(1);
    const auto unionFailed = record(kAllSlabBits);
    EXPECT_EQ(Volumod::testing::pendingBooleanFailures(), 0);
    Volumod::testing::failNextBooleans(0);
    EXPECT_NEAR(unionFailed->area, 37.5, 1e-9);
    EXPECT_EQ(unionFailed->sideArea, 0.0);
    EXPECT_NEAR(unionFailed->plies[1].sideArea, 1.5, 1e-9);

    // Only the side area asked for: getArea computes both, the area stays 0.
    const auto side = record(0x2000);
    EXPECT_NEAR(side->sideArea, 5.5, 1e-9);
    EXPECT_EQ(side->area, 0.0);
    // A bit above 0x80000000 asks for the area as well.
    EXPECT_NEAR(record(0x400000000ull)->area, 37.5, 1e-9);
    // Word 0: the style name and the plies, no measures.
    const auto bare = record(0);
    EXPECT_EQ(bare->styleName, CString(L"Decke 22"));
    EXPECT_TRUE(bare->description.IsEmpty());
    EXPECT_EQ(bare->volume + bare->area + bare->sideArea + bare->thickness + bare->circumference, 0.0);
    ASSERT_EQ(bare->plies.GetSize(), 2);
    EXPECT_EQ(bare->plies[1].volume + bare->plies[1].surface + bare->plies[1].thickness, 0.0);
}

TEST_F(SlabAdapterTest, SingleMeasuresAndTheirStatuses) {
    makeSlab();
    ZevaIfSlab* adapter = ZevaIfSlab::instance();
    const KvDbObjectId wallId = add(new QelDbWall);
    QelDbSlab* slab = nullptr;
    QelDbWall* wall = nullptr;
    ASSERT_EQ(kvdbOpenObject(slab, slabId, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForRead), Korv::eOk);
    double value = -1, side = -1;
    QzQuantitiesData* data = nullptr;

    adapter->setObject(nullptr);
    EXPECT_EQ(adapter->getQuantities(kAllSlabBits, 0, data, true, {}), Korv::eDataMissing);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(adapter->getFrontFaces(value), Korv::eDataMissing);
    adapter->setObject(wall);
    EXPECT_EQ(adapter->getQuantities(kAllSlabBits, 0, data, true, {}), Korv::eDataMissing);
    EXPECT_EQ(adapter->getFrontFaces(value), Korv::eNotApplicable);
    EXPECT_EQ(adapter->getVolume(nullptr, value), Korv::eBadInput);
    EXPECT_EQ(adapter->getVolume(wall, value), Korv::eWrongClass);
    EXPECT_EQ(adapter->getThickness(value, wall), Korv::eWrongClass);
    QelRmCString text;
    EXPECT_EQ(adapter->getStyleName(text, KvDbObjectId()), Korv::eBadInput);
    QelGeProfile* none = nullptr;
    EXPECT_EQ(adapter->getProfile(slab, none), Korv::eNothingThere);

    // A measure given a slab measures that slab, whatever the adapter points at.
    EXPECT_EQ(adapter->getVolume(slab, value), Korv::eOk);
    EXPECT_NEAR(value, 8.25, 1e-9);
    EXPECT_EQ(adapter->getPerimeter(slab, value), Korv::eOk);
    EXPECT_NEAR(value, 25.0, 1e-9) << "the outer ring, not the sum of rings";
    EXPECT_EQ(adapter->getArea(slab, value, side), Korv::eOk);
    EXPECT_NEAR(value, 37.5, 1e-9) << "top and bottom equal";
    EXPECT_NEAR(side, 5.5, 1e-9);
    EXPECT_EQ(adapter->getAreaUpper(slab, value), Korv::eOk);
    EXPECT_NEAR(value, 37.5, 1e-9);
    EXPECT_EQ(adapter->getAreaLower(slab, value), Korv::eOk);
    EXPECT_NEAR(value, 37.5, 1e-9);
    EXPECT_EQ(adapter->getThickness(value, slabId), Korv::eOk);
    EXPECT_NEAR(value, 0.22, 1e-12);
    adapter->setObject(slab);
    EXPECT_EQ(adapter->getFrontFaces(value), Korv::eOk);
    EXPECT_NEAR(value, 5.5, 1e-9);
    QelGeProfile outline;
    QelGeProfile* profile = &outline;
    EXPECT_EQ(adapter->getProfile(profile), Korv::eOk);
    EXPECT_EQ(outline.numRings(), 2);
    EXPECT_EQ(adapter->getStyleDescription(text), Korv::eOk);
    EXPECT_EQ(text, CString(L"Geschossdecke"));
    EXPECT_EQ(adapter->getStyleDescription(text, slabId), Korv::eOk);
    EXPECT_EQ(text, CString(L"Geschossdecke"));

    // World bodies: placed 3.00 up, the first component on top.
    QzArray<Volumod::Body*> bodies;
    KvArray<int> numbers;
    ASSERT_TRUE(adapter->components(bodies, numbers, false, false));
    ASSERT_EQ(bodies.GetSize(), 2);
    EXPECT_EQ(numbers[1], 1);
    EXPECT_NEAR(bodies[0]->interval(1e-9).upper().z, 3.22, 1e-6);
    EXPECT_NEAR(bodies[1]->interval(1e-9).lower().z, 3.0, 1e-6);
    totalVolume(bodies);
    slab->close();
    wall->close();

    // A slab without a style: an empty style name, one ply of its own thickness.
    auto* plain = new QelDbSlab;
    QelGeProfile square;
    ASSERT_EQ(square.appendRing(rectRing(0, 0, 2, 2)), Korv::eOk);
    ASSERT_EQ(plain->setOutline(square), Korv::eOk);
    slabId = add(plain);
    EXPECT_EQ(adapter->getStyleName(text, slabId), Korv::eOk);
    EXPECT_TRUE(text.IsEmpty());
    const auto bare = record(kAllSlabBits);
    ASSERT_EQ(bare->plies.GetSize(), 1);
    EXPECT_NEAR(bare->plies[0].thickness, 0.2, 1e-12);
    EXPECT_NEAR(bare->plies[0].volume, 4 * 0.2, 1e-9);
    EXPECT_NEAR(bare->volume, 4 * 0.2, 1e-9);
}

TEST_F(SlabAdapterTest, BodiesWithoutColumnHolesLeaveTheDrawingAsItWas) {
    makeSlab();
    addColumn();
    ZevaIfSlab* adapter = ZevaIfSlab::instance();
    const double column = 0.3 * 0.3 * 0.22;
    const std::wstring before = kvdump::dumpDatabase(db.get());
    // 0: the host query succeeds; 1: it throws while the column item is removed.
    for (int fail : {0, 1}) {
        for (bool switchOn : {true, false}) {
            SCOPED_TRACE(testing::Message() << fail << switchOn);
            qelarch::setDrawingSwitch(db.get(), switchOn);
            QelDbSlab* slab = nullptr;
            ASSERT_EQ(kvdbOpenObject(slab, slabId, KvDb::kForRead), Korv::eOk);
            adapter->setObject(slab);
            QzArray<Volumod::Body*> bodies;
            KvArray<int> numbers;
            qelarch::testing::failNthBodyQuery(fail);
            EXPECT_TRUE(adapter->componentsWithoutHoles(bodies, numbers, false, false));
            qelarch::testing::failNthBodyQuery(0);
            EXPECT_NEAR(totalVolume(bodies), fail == 0 ? 8.25 : 0.0, 1e-9);
            EXPECT_EQ(qelarch::isDrawingSwitchOn(db.get()), switchOn);
            EXPECT_FALSE(slab->isWriteEnabled()) << "the caller's read open is kept";
            EXPECT_EQ(slab->numInterferenceItems(), 1);
            ASSERT_TRUE(adapter->components(bodies, numbers, false, false));
            EXPECT_NEAR(totalVolume(bodies), 8.25 - column, 1e-9) << "components keeps the column hole";
            slab->close();
            qelarch::setDrawingSwitch(db.get(), true);
            EXPECT_EQ(kvdump::dumpDatabase(db.get()), before);
        }
    }
}

TEST_F(SlabAdapterTest, CachedBodiesAskTheHostOnceAndTheRetryRestoresTheEpsilon) {
    makeSlab();
    ZevaIfSlab* adapter = ZevaIfSlab::instance();
    QelDbSlab* slab = nullptr;
    ASSERT_EQ(kvdbOpenObject(slab, slabId, KvDb::kForRead), Korv::eOk);
    adapter->setObject(slab);
    QzArray<Volumod::Body*> bodies;
    KvArray<int> numbers;

    adapter->setBodyCacheActive(true, true);
    ASSERT_TRUE(adapter->components(bodies, numbers, false, false));
    const long long asked = qelarch::testing::bodyQueryCount();
    ASSERT_TRUE(adapter->components(bodies, numbers, false, false));
    EXPECT_EQ(qelarch::testing::bodyQueryCount(), asked) << "the second call is answered from the cache";
    EXPECT_NEAR(totalVolume(bodies), 2 * 8.25, 1e-9);
    EXPECT_EQ(numbers.length(), 4);
    ASSERT_TRUE(adapter->components(bodies, numbers, true, false));
    EXPECT_EQ(qelarch::testing::bodyQueryCount(), asked) << "_r keys its own entry over the cached host bodies";
    adapter->setBodyCacheActive(false, true);
    totalVolume(bodies);

    // A throwing host query is retried once at 1e-11; the caller's epsilon comes back.
    const double eps = Volumod::gEpsAbs;
    KvArray<Volumod::Body*> host;
    qelarch::testing::failNthBodyQuery(1);
    EXPECT_EQ(adapter->getIfComponentBodies(slab, false, false, false, false, host), Korv::eOk);
    qelarch::testing::failNthBodyQuery(0);
    EXPECT_EQ(host.length(), 2);
    EXPECT_EQ(Volumod::gEpsAbs, eps);
    for (int i = 0; i < host.length(); ++i) delete host[i];
    EXPECT_EQ(adapter->getIfComponentBodies(nullptr, false, false, false, false, host), Korv::eNothingThere);
    Volumod::Body wrap;
    EXPECT_EQ(adapter->getIfShrinkWrapBody(slab, false, false, false, false, true, wrap), Korv::eOk);
    EXPECT_NEAR(wrap.volume(), 8.0388, 1e-9) << "_h cuts the outline hole";
    slab->close();
}

TEST_F(SlabAdapterTest, PliesOfAThreeComponentStyleFilteredByRefurbishment) {
    makeSlab({0.16, 0.0, 0.06});
    testkit::RefurbishDouble refurbish;
    refurbish.componentLists[styleId] = {1};
    refurbish.modes[slabId] = 1;
    testkit::AttachedService<ZevaIfRefurbish> withRefurbish(L"ZevaDbVarsRenovation", &refurbish);
    struct Case {
        std::vector<unsigned short> states;
        bool noFilter;
        std::vector<int> plies;
    };
    const Case cases[] = {
        {{2}, false, {1}}, {{0}, false, {0, 2}}, {{0, 2}, false, {0, 1, 2}}, {{}, false, {}}, {{2}, true, {0, 1, 2}}};
    for (const Case& c : cases) {
        QzArray<unsigned short> states;
        for (unsigned short s : c.states) states.Add(s);
        const auto data = record(0x40 | 0x2000, c.noFilter, states);
        ASSERT_TRUE(data);
        std::vector<int> kept;
        for (INT_PTR i = 0; i < data->plies.GetSize(); ++i) kept.push_back(data->plies[i].index);
        EXPECT_EQ(kept, c.plies);
        for (INT_PTR i = 0; i < data->plies.GetSize(); ++i) {
            if (data->plies[i].index == 1) {
                EXPECT_EQ(data->plies[i].volume + data->plies[i].sideArea, 0.0) << "no body, no values";
            }
        }
    }
}

TEST_F(SlabAdapterTest, StylesOfManyComponentsAreMeasuredInFull) {
    makeSlab(std::vector<double>(22, 0.01));
    const auto data = record(0x40);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->plies.GetSize(), 22);
    EXPECT_NEAR(data->plies[19].volume, 37.5 * 0.01, 1e-9);
    EXPECT_NEAR(data->plies[21].volume, 37.5 * 0.01, 1e-9);
    EXPECT_NEAR(data->volume, 37.5 * 0.22, 1e-9) << "the record's volume takes every body";
}

} // namespace
