// Net quantities of take-off entities from their sub-areas (signs, piece counts,
// plies, VOB flags), the work positions of a record and the sub-area match.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../src/calc/JnDbQntCalculationChain.h"
#include "QntTestUtil.h"
#include "ZevaBaseDb/ZevaIfGaebExport.h"
#include "ZevaBaseDbTesting/GaebExportDouble.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesDb/ZevaQntFiledObjects.h"

namespace {

// A wall 4.50 x 2.75 of plies of the given widths (areas and volumes gross).
QzQntWallData wall(std::vector<double> widths, unsigned id = 1) {
    QzQntWallData w;
    w.mainIds.Add(id);
    w.length = 4.5;
    w.height = 2.75;
    w.area = 4.5 * 2.75;
    for (double t : widths) {
        QzQntWallPlyData p;
        p.width = t;
        p.area = w.area;
        p.volume = w.area * t;
        w.plies.Add(p);
        w.width += t;
        w.volume += p.volume;
    }
    return w;
}

QzQntSubAreaData ownSubArea(const QzQuantitiesData& record, bool subtract = false) {
    QzQntSubAreaData s;
    s.setType(2);
    s.setSubEntity(zeva::kSubAreaWall);
    s.setSubtract(subtract);
    s.setQuantities(&record);
    return s;
}

// A window sub-area with one area and one volume per entry, flags as given.
QzQntSubAreaData window(std::vector<double> areas, std::vector<double> volumes, std::vector<bool> vobAreas,
                        std::vector<bool> vobVolumes, std::vector<unsigned> ids = {7}, int kind = 2) {
    QzQntWindowData w;
    for (unsigned id : ids) w.mainIds.Add(id);
    for (double a : areas) w.plyAreas.Add(a);
    for (double v : volumes) w.plyVolumes.Add(v);
    QzQntSubAreaData s;
    s.setType(kind);
    s.setSubEntity(zeva::kSubAreaWindow);
    s.setSubtract(true);
    s.setQuantities(&w);
    (void)s.setVobAreaLength(static_cast<int>(vobAreas.size()));
    for (size_t i = 0; i < vobAreas.size(); ++i) s.setVobArea(vobAreas[i], static_cast<int>(i));
    (void)s.setVobVolumeLength(static_cast<int>(vobVolumes.size()));
    for (size_t i = 0; i < vobVolumes.size(); ++i) s.setVobVolume(vobVolumes[i], static_cast<int>(i));
    return s;
}

QzQntEntityData entity(QzQntEntityType type, std::initializer_list<QzQntSubAreaData> subs) {
    QzQntEntityData e;
    e.setType(type);
    for (const QzQntSubAreaData& s : subs) e.addSubArea(s);
    return e;
}

const QzQntWallData& wallOf(const QzQntEntityData& e) { return *dynamic_cast<const QzQntWallData*>(e.quantities()); }

int calculate(QzQntEntityData& e) {
    JnDbQntBpCalculationManager manager;
    return manager.calculateEntityQuantities(e);
}

} // namespace

TEST(EntityQuantities, ThreePlyWallLosesTheWindowAreaEverywhereAndOnlyThickPlyVolume) {
    // Window 2.01 x 1.51 = 3.0351 m2; its volume per ply under 0.5 m3 is kept (VOB flag off).
    const double a = 2.01 * 1.51;
    QzQntWallData w = wall({0.175, 0.12, 0.115});
    QzQntEntityData e = entity(
        QzQntEntityType::kWall,
        {ownSubArea(w), window({a, a, a}, {a * 0.175, a * 0.12, a * 0.115}, {true, true, true}, {true, false, false})});
    ASSERT_EQ(calculate(e), Korv::eOk);
    const QzQntWallData& net = wallOf(e);
    EXPECT_NEAR(net.area, 9.3399, 1e-9);
    EXPECT_NEAR(net.volume, 4.5426075, 1e-9);
    for (INT_PTR k = 0; k < 3; ++k) EXPECT_NEAR(net.plies[k].area, 12.375 - a, 1e-9);
    EXPECT_NEAR(net.plies[0].volume, 12.375 * 0.175 - 0.5311425, 1e-9);
    EXPECT_NEAR(net.plies[1].volume, 12.375 * 0.12, 1e-9);
    EXPECT_NEAR(net.plies[2].volume, 12.375 * 0.115, 1e-9);
    // Sub-area 0 keeps its gross record: the calculation can run again.
    ASSERT_EQ(calculate(e), Korv::eOk);
    EXPECT_NEAR(wallOf(e).area, 9.3399, 1e-9);
}

TEST(EntityQuantities, SignsPiecesPliesAndFlags) {
    const QzQntWallData gross = wall({0.2, 0.1, 0.1});
    struct Case {
        const char* name;
        QzQntSubAreaData sub;
        double area;                  // the wall's net area
        std::vector<double> plyAreas; // net ply areas
    };
    QzQntSubAreaData onPly2 = window({1, 2, 3}, {0, 0, 0}, {true}, {true});
    onPly2.setPly(2);
    QzQntSubAreaData roof;
    roof.setType(2);
    roof.setSubEntity(zeva::kSubAreaRoof);
    QzQntRoofData roofRecord;
    roofRecord.interiorSurface = 5;
    roof.setQuantities(&roofRecord);
    const double g = 12.375;
    Case cases[] = {
        {"one value per ply: value k from ply k, value 0 from the wall",
         window({1, 2, 3}, {0, 0, 0}, {true}, {true}),
         g - 1,
         {g - 1, g - 2, g - 3}},
        {"two values for three plies: value 0 from every ply",
         window({1, 2}, {0, 0}, {true}, {true}),
         g - 1,
         {g - 1, g - 1, g - 1}},
        {"VOB area flag of ply 1 off",
         window({1, 2, 3}, {0, 0, 0}, {true, false, true}, {true}),
         g - 1,
         {g - 1, g, g - 3}},
        {"VOB area flag 0 off: the wall keeps its area",
         window({1, 2, 3}, {0, 0, 0}, {false, true, true}, {true}),
         g,
         {g, g - 2, g - 3}},
        {"ply 2 only, the wall still changes", onPly2, g - 1, {g, g, g - 3}},
        {"two pieces deduct twice", window({1}, {0}, {true}, {true}, {7, 8}), g - 2, {g - 2, g - 2, g - 2}},
        {"kind 1 without numbers changes nothing", window({1}, {0}, {true}, {true}, {}, 1), g, {g, g, g}},
        {"kind 2 without numbers deducts once", window({1}, {0}, {true}, {true}, {}, 2), g - 1, {g - 1, g - 1, g - 1}},
        {"a roof that does not subtract is ignored", roof, g, {g, g, g}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QzQntEntityData e = entity(QzQntEntityType::kWall, {ownSubArea(gross), c.sub});
        ASSERT_EQ(calculate(e), Korv::eOk);
        EXPECT_NEAR(wallOf(e).area, c.area, 1e-9);
        for (size_t k = 0; k < c.plyAreas.size(); ++k) EXPECT_NEAR(wallOf(e).plies[k].area, c.plyAreas[k], 1e-9);
    }
}

TEST(EntityQuantities, OnlySubAreaZeroOtherTypesAndPartsWithoutPresentValues) {
    // Only sub-area 0, even subtracting: a copy of its record, nothing negated.
    QzQntWallData gross = wall({0.3});
    QzQntEntityData alone = entity(QzQntEntityType::kWall, {ownSubArea(gross, true)});
    ASSERT_EQ(calculate(alone), Korv::eOk);
    EXPECT_NEAR(wallOf(alone).area, gross.area, 1e-12);
    // Another entity type, or no sub-areas: 2 and untouched.
    QzQntEntityData door = entity(QzQntEntityType::kDoor, {ownSubArea(gross)});
    EXPECT_EQ(calculate(door), Korv::eNotApplicable);
    EXPECT_EQ(door.quantities(), nullptr);
    QzQntEntityData empty = entity(QzQntEntityType::kWall, {});
    EXPECT_EQ(calculate(empty), Korv::eNotApplicable);
    // A wall none of whose plies has an area keeps its area.
    QzQntWallData thin = wall({0.3});
    thin.plies[0].area = 0;
    QzQntEntityData kept = entity(QzQntEntityType::kWall, {ownSubArea(thin), window({1}, {0.3}, {true}, {true})});
    ASSERT_EQ(calculate(kept), Korv::eOk);
    EXPECT_NEAR(wallOf(kept).area, thin.area, 1e-12);
    EXPECT_NEAR(wallOf(kept).volume, thin.volume - 0.3, 1e-12);
}

TEST(EntityQuantities, AFigureTheThicknessRuleTookFromTheWallStaysAwayWhateverItsPliesMeasure) {
    // As the thickness rule leaves a wall of 4.50 x 2.75 = 12.375 m2 (before VOB 2006, minimum
    // width 0.175), a window 2.00 x 1.50 = 3 m2 in every ply, its volumes 3 x t:
    //   0.24 + 0.125 = 0.365: the wall and the 0.24 ply by volume, the 0.125 ply by area. The
    //     wall's area stays 0 (not 0 - 3), its volume 12.375 x 0.365 - 0.72 - 0.375 = 3.421875;
    //     ply 0: area 0, 2.97 - 0.72 = 2.25; ply 1: 12.375 - 3 = 9.375, volume 0.
    //   0.10 + 0.05 = 0.15: the wall and both plies by area: the wall 9.375, volume 0; each ply
    //     9.375, volume 0.
    struct Case {
        std::vector<double> widths;
        bool wallByArea;
        std::vector<bool> plyByArea;
        double area, volume;
        std::vector<double> plyAreas, plyVolumes;
    };
    const Case cases[] = {
        {{0.24, 0.125}, false, {false, true}, 0.0, 3.421875, {0.0, 9.375}, {2.25, 0.0}},
        {{0.10, 0.05}, true, {true, true}, 9.375, 0.0, {9.375, 9.375}, {0.0, 0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widths[0]);
        QzQntWallData w = wall(c.widths);
        (c.wallByArea ? w.volume : w.area) = 0;
        for (size_t k = 0; k < c.widths.size(); ++k) (c.plyByArea[k] ? w.plies[k].volume : w.plies[k].area) = 0;
        const std::vector<double> volumes = {3 * c.widths[0], 3 * c.widths[1]};
        QzQntEntityData e =
            entity(QzQntEntityType::kWall, {ownSubArea(w), window({3, 3}, volumes, {true, true}, {true, true})});
        ASSERT_EQ(calculate(e), Korv::eOk);
        const QzQntWallData& net = wallOf(e);
        EXPECT_NEAR(net.area, c.area, 1e-9);
        EXPECT_NEAR(net.volume, c.volume, 1e-9);
        for (size_t k = 0; k < c.widths.size(); ++k) {
            EXPECT_NEAR(net.plies[k].area, c.plyAreas[k], 1e-9);
            EXPECT_NEAR(net.plies[k].volume, c.plyVolumes[k], 1e-9);
        }
    }
}

TEST(EntityQuantities, ColumnsAndBeamsTakeOnlyTheValuesTheyHave) {
    // A beam whose free surface is 0 keeps it while a subtracting free sub-area reduces
    // its front faces; the piece count does not apply to members.
    QzQntBeamData beam;
    beam.mainIds.Add(3);
    beam.area = 10;
    beam.frontFaces = 2;
    beam.upperFace = 4;
    beam.volume = 1;
    QzQntBeamData free;
    free.area = 1;
    free.frontFaces = 0.5;
    free.freeSurface = 0.25;
    free.upperFace = 1;
    free.volume = 0.1;
    QzQntSubAreaData freeSub;
    freeSub.setType(3);
    freeSub.setSubtract(true);
    freeSub.setQuantities(&free);
    QzQntSubAreaData own;
    own.setType(2);
    own.setSubEntity(zeva::kSubAreaBeam);
    own.setQuantities(&beam);
    QzQntEntityData b = entity(QzQntEntityType::kBeam, {own, freeSub});
    ASSERT_EQ(calculate(b), Korv::eOk);
    auto* net = dynamic_cast<const QzQntBeamData*>(b.quantities());
    ASSERT_NE(net, nullptr);
    EXPECT_NEAR(net->area, 9, 1e-12);
    EXPECT_NEAR(net->frontFaces, 1.5, 1e-12);
    EXPECT_EQ(net->freeSurface, 0);
    EXPECT_NEAR(net->upperFace, 3, 1e-12);
    EXPECT_NEAR(net->volume, 0.9, 1e-12);

    // A window in a column has one area value: the girthed area loses it, the footing
    // area (a second value the list does not have) stays.
    QzQntColumnData column;
    column.area = 8;
    column.footingArea = 2;
    column.volume = 1;
    QzQntSubAreaData ownColumn;
    ownColumn.setType(2);
    ownColumn.setSubEntity(zeva::kSubAreaColumn);
    ownColumn.setQuantities(&column);
    QzQntEntityData c = entity(QzQntEntityType::kColumn, {ownColumn, window({1.5}, {0.2}, {true}, {true}, {4, 5})});
    ASSERT_EQ(calculate(c), Korv::eOk);
    auto* netColumn = dynamic_cast<const QzQntColumnData*>(c.quantities());
    ASSERT_NE(netColumn, nullptr);
    EXPECT_NEAR(netColumn->area, 6.5, 1e-12);
    EXPECT_NEAR(netColumn->footingArea, 2, 1e-12);
    EXPECT_NEAR(netColumn->volume, 0.8, 1e-12);
}

TEST(EntityQuantities, SubAreaListsRefuseWrongRecordsAndEmptyLists) {
    JnDbQntBpCalculationManager manager;
    QzArray<double> A, V;
    QzQntSubAreaData none;
    EXPECT_EQ(manager.getSubAreaQuantityLists(none, QzQntEntityType::kWall, A, V), Korv::eNotApplicable);
    QzQntSubAreaData wrong = window({1}, {1}, {true}, {true});
    wrong.setSubEntity(zeva::kSubAreaWindowAssembly); // a window assembly with a window record
    EXPECT_EQ(manager.getSubAreaQuantityLists(wrong, QzQntEntityType::kWall, A, V), Korv::eNothingThere);
    QzQntSubAreaData column = wrong;
    column.setSubEntity(zeva::kSubAreaColumn); // areas but no volumes
    EXPECT_EQ(manager.getSubAreaQuantityLists(column, QzQntEntityType::kWall, A, V), Korv::eDataMissing);
    // A slab in a wall: its slab-ply/wall-ply pairs.
    QzQntSlabData slab;
    for (double a : {0.4, 0.6}) {
        QzQntSlabPlyWallPlyData pair;
        pair.area = a;
        pair.volume = a / 10;
        slab.wallPlys.plies.Add(pair);
    }
    QzQntSubAreaData slabSub;
    slabSub.setType(2);
    slabSub.setSubEntity(zeva::kSubAreaSlab);
    slabSub.setQuantities(&slab);
    ASSERT_EQ(manager.getSubAreaQuantityLists(slabSub, QzQntEntityType::kWall, A, V), Korv::eOk);
    ASSERT_EQ(A.GetSize(), 2);
    EXPECT_EQ(A[0], 0.4);
    EXPECT_EQ(A[1], 0.6);
    ASSERT_EQ(V.GetSize(), 2);
    EXPECT_EQ(V[1], 0.06);
}

struct EntityWorkPositions : QntTest {};

TEST_F(EntityWorkPositions, OfTheWholePartAndItsPlies) {
    testkit::GaebExportDouble tender;
    auto attached = std::make_unique<testkit::AttachedService<ZevaIfGaebExport>>(L"ZevaDbVarsGaebExport", &tender);
    JnDbQntBpCalculationManager manager;
    for (double q : {10.0, 4.0, 6.0}) tender.positions[0].quantities.Add(q);
    for (double m : {100.0, 40.0, 60.0}) tender.positions[0].amounts.Add(m);
    tender.positions[1] = testkit::GaebExportDouble::failure();
    QzQntWallData w = wall({0.2, 0.1});
    w.propertySets.SetSize(2);
    w.wpTotal = 999;
    w.plies[0].wpAmounts.Add(5); // reset before the run
    ASSERT_EQ(manager.calculatePlyQuantities(1, &w), Korv::eOk);
    ASSERT_EQ(w.wpAmounts.GetSize(), 2);
    EXPECT_EQ(w.wpAmounts[0], 100);
    EXPECT_EQ(w.wpAmounts[1], -1);
    EXPECT_EQ(w.wpQuantities[0], 10);
    EXPECT_EQ(w.wpQuantities[1], -1);
    EXPECT_EQ(w.wpTotal, 100);
    EXPECT_EQ(w.plies[0].wpTotal, 40);
    EXPECT_EQ(w.plies[1].wpTotal, 60);
    ASSERT_EQ(w.plies[1].wpAmounts.GetSize(), 2);
    EXPECT_EQ(w.plies[1].wpAmounts[0], 60);
    EXPECT_EQ(w.plies[1].wpAmounts[1], -1);
    EXPECT_EQ(w.plies[0].wpQuantities[0], 4);

    // An answer of success with too few values: what is missing is -1 and adds nothing.
    tender.positions[1].fails = false;
    tender.positions[1].amounts.RemoveAll();
    tender.positions[1].quantities.RemoveAll();
    tender.positions[1].amounts.Add(7);
    ASSERT_EQ(manager.calculatePlyQuantities(1, &w), Korv::eOk);
    EXPECT_EQ(w.wpTotal, 107);
    EXPECT_EQ(w.wpQuantities[1], -1);
    EXPECT_EQ(w.plies[0].wpAmounts[1], -1);
    EXPECT_EQ(w.plies[0].wpTotal, 40);
    // Without the service nothing changes.
    attached.reset();
    ASSERT_EQ(JnDbQntBpCalculationManager().calculatePlyQuantities(1, &w), Korv::eOk);
    EXPECT_EQ(w.wpTotal, 107);
}

TEST(EntityQuantities, SameSubAreaByNumbersInOrderAndSlabPly) {
    JnDbQntBpCalculationManager manager;
    QzQntSubAreaData sub = window({1}, {1}, {true}, {true}, {3, 5});
    ZevaQntSubArea stored;
    QzArray<unsigned int> ids;
    ids.Add(3);
    ids.Add(5);
    stored.setMainIds(ids);
    EXPECT_TRUE(manager.isSameSubArea(sub, stored));
    ids[0] = 5;
    ids[1] = 3;
    stored.setMainIds(ids);
    EXPECT_FALSE(manager.isSameSubArea(sub, stored));
    // A slab: the stored ply must be the slab ply of the pairs (or -1, no single ply).
    QzQntSlabData slab;
    slab.mainIds.Add(9);
    slab.wallPlys.index = 1;
    QzQntSubAreaData slabSub;
    slabSub.setSubEntity(zeva::kSubAreaSlab);
    slabSub.setQuantities(&slab);
    ZevaQntSubArea storedSlab;
    storedSlab.setSingleMainId(9);
    for (short ply : {short(1), short(-1), short(2)}) {
        storedSlab.setDistinctionValue(ply);
        EXPECT_EQ(manager.isSameSubArea(slabSub, storedSlab), ply != 2) << ply;
    }
}
