// The rules that decide what a slab row deducts: the drawing's slab volume rule on the hole
// and the column of the take-off house, the refurbishment states of the holes, where a
// marker mass element names a ring by its number (of a roof slab too), and those of the
// columns; and the slab layer a wall meets when the refurbishment filter leaves layers out
// of the slab's record.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "SlabTakeOffFixture.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbSlab.h"

// The shared helpers are used unqualified within this file only.
namespace slabsubareatest {
using namespace slabtest;

namespace {

using SlabSubAreaRulesTest = SlabTakeOffTest;

void setVolumeRule(bool on, double minimum) {
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    vars->setFloorSlabVolume(on);
    vars->setMinFloorSlabVolume(minimum);
    vars->close();
}

} // namespace

TEST_F(SlabSubAreaRulesTest, TheVolumeRuleKeepsSmallDeductionsInTheSlab) {
    build();
    addColumn();
    PriorityTable priorities;
    rankHouse(priorities);
    testkit::AttachedService<ZevaIfPriorities> attached(L"ZevaDbVarsPriorities", &priorities);
    // The hole takes 1.144 m3, the column 0.036 m3. A hole keeps its volume up to 1e-10
    // below the limit, a column does not.
    struct Case {
        bool rule;
        double minimum;
        bool holeVolume, columnVolume;
        double netVolume;
    } cases[] = {
        {false, 0.5, true, true, 33.016},           {true, 0.5, true, false, 33.052},
        {true, 0.036 + 1e-11, true, false, 33.052}, {true, 1.144 + 1e-11, true, false, 33.052},
        {true, 2.0, false, false, 34.196},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rule " << c.rule << ", limit " << c.minimum);
        ASSERT_NO_FATAL_FAILURE(setVolumeRule(c.rule, c.minimum));
        Manager manager;
        QzArray<QzQntEntityData> records;
        ASSERT_EQ(manager.collectEntitiesByStandardSelection(records), Korv::eOk);
        const QzQntEntityData* row = slabRowOf(records);
        ASSERT_NE(row, nullptr);
        const QzArray<QzQntSubAreaData>& subs = row->subAreaArray();
        ASSERT_EQ(subs.GetSize(), 3);
        EXPECT_TRUE(subs[0].vobVolume(0)) << "the slab itself is above every limit here";
        EXPECT_TRUE(subs[1].vobArea(0));
        EXPECT_EQ(subs[1].vobVolume(0), c.holeVolume);
        EXPECT_FALSE(subs[2].vobArea(0)) << "0.09 m2 is below the slab area limit";
        EXPECT_EQ(subs[2].vobVolume(0), c.columnVolume);
        const auto* net = dynamic_cast<const QzQntSlabData*>(row->quantities());
        ASSERT_NE(net, nullptr);
        EXPECT_NEAR(net->area, 82.63, 1e-6);
        EXPECT_NEAR(net->volume, c.netVolume, 1e-6);
    }
}

TEST_F(SlabSubAreaRulesTest, MarkedRingsAndTheSlabsStateDecideEachHolesState) {
    // Holes numbered 1 to 4; the first is removed again, so the rings in the outline are the
    // holes 2 (1 x 1), 3 (1 x 1, the same size) and 4 (3 x 1).
    build("units metres\nslab 0 0.2  0 0  10 0  10 8  0 8\n"
          "hole 1 4  3 4  3 6  1 6\nhole 1 1  2 1  2 2  1 2\nhole 3 1  4 1  4 2  3 2\nhole 5 1  8 1  8 2  5 2\n");
    {
        QelDbSlab* slab = nullptr;
        ASSERT_EQ(kvdbOpenObject(slab, slabId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(slab->removeRing(1), Korv::eOk);
        ASSERT_EQ(slab->updateGeometry(), Korv::eOk);
        ASSERT_EQ(slab->ringNumber(2), 3);
        slab->close();
    }
    auto massElement = [&] {
        auto* mass = new QelDbMassElem;
        EXPECT_EQ(mass->setBox(0.2, 0.2, 0.2), Korv::eOk);
        return add(mass);
    };
    const KvDbObjectId marker = massElement(), otherMarker = massElement();
    massElement(); // no marker at all

    testkit::RefurbishDouble refurbish;
    refurbish.ringMarkers[marker] = {slabId, 3};           // the second ring in the outline
    refurbish.ringMarkers[otherMarker] = {otherMarker, 4}; // another object's ring
    refurbish.labels.prefixFirst[1] = true;
    refurbish.labels.prefix[1] = L"Abbruch ";
    refurbish.labels.suffix[0] = L" (Bestand)";
    refurbish.labels.suffix[2] = L" (neu)";
    testkit::AttachedService<ZevaIfRefurbish> attached(L"ZevaDbVarsRenovation", &refurbish);

    struct Hole {
        const wchar_t* name;
        short refType;
        int ring;
        INT_PTR numbers;
    };
    struct Case {
        const char* what;
        unsigned short state;
        std::vector<uint16_t> classifications;
        bool explicitParts;
        std::vector<Hole> holes;
    } cases[] = {
        {"existing slab, all selected",
         1,
         {0, 1, 2, 3},
         false,
         {{L"Aussparung1 (Bestand)", 1, 2, 1}, {L"Aussparung2 (neu)", 2, 3, 1}, {L"Aussparung3 (Bestand)", 1, 4, 1}}},
        // The marked hole is not selected: it is dropped, its number stays used.
        {"existing slab, marked not selected",
         1,
         {0},
         false,
         {{L"Aussparung1 (Bestand)", 1, 2, 1}, {L"Aussparung3 (Bestand)", 1, 4, 1}}},
        {"existing slab, explicit parts",
         1,
         {0},
         true,
         {{L"Aussparung1 (Bestand)", 1, 2, 1}, {L"Aussparung2 (neu)", 2, 3, 1}, {L"Aussparung3 (Bestand)", 1, 4, 1}}},
        // Every hole takes the slab's state; the equal holes merge and the number is given back.
        {"demolished slab", 0, {0}, false, {{L"Abbruch Aussparung1", 0, 2, 2}, {L"Abbruch Aussparung2", 0, 4, 1}}},
        {"new slab", 2, {0}, false, {{L"Aussparung1 (neu)", 2, 2, 2}, {L"Aussparung2 (neu)", 2, 4, 1}}},
        {"unclassified slab", 7, {0}, false, {{L"Aussparung1", -1, 2, 2}, {L"Aussparung2", -1, 4, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        refurbish.states[slabId] = c.state;
        Manager manager;
        ASSERT_EQ(manager.bindAdapters(), Korv::eOk);
        ASSERT_EQ(manager.readSettings(), Korv::eOk);
        ASSERT_EQ(manager.refurbishService, &refurbish);
        JnDbQntCalculationManagerImp::Classifications classifications;
        for (uint16_t k : c.classifications) classifications.Add(k);
        QzArray<QzQntEntityData> records;
        calculateOne(slabId, records, [&](auto& entities, auto& ids, uint64_t& word, auto& out) {
            return manager.calculateSlabQuantities(entities, ids, word, word, out, c.explicitParts, classifications);
        });
        ASSERT_EQ(records.GetSize(), 1);
        const QzArray<QzQntSubAreaData>& subs = records[0].subAreaArray();
        ASSERT_EQ(subs.GetSize(), static_cast<INT_PTR>(1 + c.holes.size()));
        EXPECT_EQ(subs[0].refType(), -1);
        for (size_t k = 0; k < c.holes.size(); ++k) {
            SCOPED_TRACE(k);
            const QzQntSubAreaData& sub = subs[static_cast<INT_PTR>(k) + 1];
            EXPECT_EQ(sub.name(), CString(c.holes[k].name));
            EXPECT_EQ(sub.refType(), c.holes[k].refType);
            const auto* hole = dynamic_cast<const QzQntSlabData*>(sub.quantities());
            ASSERT_NE(hole, nullptr);
            EXPECT_EQ(hole->number, c.holes[k].ring) << "the hole record carries its ring's number";
            EXPECT_EQ(hole->mainIds.GetSize(), c.holes[k].numbers);
        }
    }
}

TEST_F(SlabSubAreaRulesTest, AColumnCarriesItsOwnStateAndLeavesWhenItIsNotSelected) {
    build();
    addColumn();
    testkit::RefurbishDouble refurbish;
    refurbish.states[slabId] = 1;
    testkit::AttachedService<ZevaIfRefurbish> attached(L"ZevaDbVarsRenovation", &refurbish);
    struct Case {
        const char* what;
        unsigned short state;
        bool reused, explicitParts, listed;
    } cases[] = {
        {"new and reused", 2, true, false, true},
        {"demolished, not selected", 0, false, false, false},
        {"demolished, explicit parts", 0, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        refurbish.states[columnId] = c.state;
        refurbish.reused.clear();
        if (c.reused) refurbish.reused.insert(columnId);
        Manager manager;
        ASSERT_EQ(manager.bindAdapters(), Korv::eOk);
        ASSERT_EQ(manager.readSettings(), Korv::eOk);
        manager.slabColumns[plain(slabId)].Add(plain(columnId));
        JnDbQntCalculationManagerImp::Classifications classifications;
        classifications.Add(0); // state 1
        classifications.Add(2); // state 2
        QzArray<QzQntEntityData> records;
        calculateOne(slabId, records, [&](auto& entities, auto& ids, uint64_t& word, auto& out) {
            return manager.calculateSlabQuantities(entities, ids, word, word, out, c.explicitParts, classifications);
        });
        ASSERT_EQ(records.GetSize(), 1);
        const QzArray<QzQntSubAreaData>& subs = records[0].subAreaArray();
        ASSERT_EQ(subs.GetSize(), c.listed ? 3 : 2);
        EXPECT_EQ(subs[1].refType(), 1) << "the hole takes the slab's state";
        if (!c.listed) continue;
        EXPECT_EQ(subs[2].name(), CString(L"Stütze"));
        EXPECT_EQ(subs[2].refType(), c.state);
        EXPECT_EQ(subs[2].isReused(), c.reused);
        EXPECT_FALSE(subs[1].isReused());
        const auto* column = dynamic_cast<const QzQntSlabData*>(subs[2].quantities());
        ASSERT_NE(column, nullptr);
        EXPECT_NEAR(column->volume, 0.036, 1e-9);
    }
}

TEST_F(SlabSubAreaRulesTest, AWallMeetsTheSlabPlyTheRefurbishmentFilterKept) {
    // A two-layer slab from -0.2 to 0.2 (screed on top, concrete below) under a wall standing
    // on 0: the wall stands 0.20 deep in the screed only. The refurbishment module lists the
    // screed as the component of state 2.
    build("units metres\nmaterial Mauerwerk\nmaterial Estrich\nmaterial Beton\n"
          "wallstyle Mauerwerk Mauerwerk=Mauerwerk\nslabstyle Decke Estrich=Estrich:0.2 Beton=Beton:0.2\n"
          "wall 0 0  10 0  0.3 2.5\nslab -0.2 0.4  -0.15 -0.15  10.15 -0.15  10.15 8.15  -0.15 8.15\n");
    ASSERT_EQ(walls.size(), 1u);
    QelDbSlab* slab = nullptr;
    ZevaIfSlab* adapter = pointAtSlab(slab);
    testkit::RefurbishDouble refurbish;
    refurbish.componentLists[slab->styleId()] = {0};
    refurbish.modes[slabId] = 1;
    testkit::AttachedService<ZevaIfRefurbish> attached(L"ZevaDbVarsRenovation", &refurbish);
    QelDbWall* wall = nullptr;
    ASSERT_EQ(kvdbOpenObject(wall, walls[0], KvDb::kForRead), Korv::eOk);
    QzArray<QzQntWallPlyData> wallPlies;
    wallPlies.Add(QzQntWallPlyData());
    // Each slab ply the wall calculator asks for is a ply of the record, whichever
    // components the filter left out before it.
    struct Case {
        std::vector<unsigned short> states;
        int slabPly;
        int component; // of the record's ply
        Korv::ErrorStatus status;
        double volume;
    } cases[] = {
        {{2}, 0, 0, Korv::eOk, 0.6},
        {{0}, 0, 1, Korv::eDataMissing, 0.0}, // the concrete alone: no contact
        {{0, 2}, 0, 0, Korv::eOk, 0.6},
        {{0, 2}, 1, 1, Korv::eDataMissing, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.states.size() << " states, ply " << c.slabPly);
        QzArray<unsigned short> states;
        for (unsigned short s : c.states) states.Add(s);
        QzQuantitiesData* raw = nullptr;
        adapter->setObject(slab);
        EXPECT_EQ(adapter->getSlabQuantities(wall, plain(walls[0]), plain(slabId), wallPlies, ~0ull, ~0ull, raw, states,
                                             c.slabPly, false),
                  c.status);
        std::unique_ptr<QzQuantitiesData> owned(raw);
        auto* record = dynamic_cast<QzQntSlabData*>(raw);
        ASSERT_NE(record, nullptr);
        ASSERT_GT(record->plies.GetSize(), c.slabPly);
        EXPECT_EQ(record->plies[c.slabPly].index, c.component);
        ASSERT_EQ(record->wallPlys.plies.GetSize(), 1);
        EXPECT_NEAR(record->wallPlys.plies[0].volume, c.volume, 1e-6);
    }
    wall->close();
    slab->close();
}

TEST_F(SlabSubAreaRulesTest, ARoofSlabsMarkedRingIsFoundByItsNumber) {
    build("units metres\n");
    auto* roofSlab = new QelDbRoofSlab;
    QelGeProfile outline;
    ASSERT_EQ(outline.appendRing(qnttest::rectRing(0, 0, 5.4, 3.6)), Korv::eOk);
    ASSERT_EQ(roofSlab->setOutline(outline), Korv::eOk);
    for (double x : {0.5, 2.0, 3.5}) {
        std::unique_ptr<QelGeRing> ring(qnttest::rectRing(x, 1, x + 1.0, 2, false));
        ASSERT_EQ(roofSlab->addHoleRing(*ring), Korv::eOk);
    }
    ASSERT_NO_FATAL_FAILURE(applyRoofSlabStyle(roofSlab));
    const KvDbObjectId roofSlabId = add(roofSlab);
    {
        // The first hole goes: the rings left are numbered 2 and 3.
        QelDbRoofSlab* open = nullptr;
        ASSERT_EQ(kvdbOpenObject(open, roofSlabId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(open->removeRing(1), Korv::eOk);
        open->close();
    }
    auto* mass = new QelDbMassElem;
    ASSERT_EQ(mass->setBox(0.2, 0.2, 0.2), Korv::eOk);
    const KvDbObjectId marker = add(mass);
    testkit::RefurbishDouble refurbish;
    refurbish.states[roofSlabId] = 1;
    refurbish.ringMarkers[marker] = {roofSlabId, 3};
    testkit::AttachedService<ZevaIfRefurbish> attached(L"ZevaDbVarsRenovation", &refurbish);

    Manager manager;
    ASSERT_EQ(manager.bindAdapters(), Korv::eOk);
    ASSERT_EQ(manager.readSettings(), Korv::eOk);
    JnDbQntCalculationManagerImp::Classifications classifications;
    classifications.Add(0);
    classifications.Add(2);
    QzArray<QzQntEntityData> records;
    calculateOne(roofSlabId, records, [&](auto& entities, auto& ids, uint64_t& word, auto& out) {
        return manager.calculateRoofSlabQuantities(entities, ids, word, word, out, false, classifications);
    });
    ASSERT_EQ(records.GetSize(), 1);
    const QzArray<QzQntSubAreaData>& subs = records[0].subAreaArray();
    ASSERT_EQ(subs.GetSize(), 3);
    EXPECT_EQ(subs[1].name(), CString(L"Aussparung1"));
    EXPECT_EQ(subs[1].refType(), 1);
    EXPECT_EQ(subs[2].name(), CString(L"Aussparung2"));
    EXPECT_EQ(subs[2].refType(), 2) << "ring number 3 is the second ring left";
    const auto* hole = dynamic_cast<const QzQntRoofSlabData*>(subs[2].quantities());
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->number, 3);
}

} // namespace slabsubareatest
