// The wall calculator on drawings built from scenes: the take-off house (middle mode,
// VOB limits, merged windows), the wall-thickness rule, contour mode and the side and
// open-end tests.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "../src/calc/JnDbQntCalculationChain.h"
#include "QntTestUtil.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbTakeOffRecords.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "kvmksample/SampleScene.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeProfile.h"

namespace {

std::string readScene(const char* name) { return qnttest::sceneText(name); }

struct WallTakeOffTest : QntTest {
    JnDbQntBpCalculationManager manager;
    JnDbQntCalculationManagerImp::EntityList entities, opened;
    QzArray<QzDbObjectId> ids;
    QzArray<QzQntEntityData> records;

    void build(const std::string& scene) {
        kvsample::SceneResult result;
        ASSERT_EQ(kvsample::buildScene(db.get(), scene, result), Korv::eOk) << result.error;
    }
    // Every object of model space but those anchored in walls, open for read, as the run
    // hands them to the wall calculator.
    void openAll() {
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
        const KvDbObjectIdArray all = ms->entityIds();
        ms->close();
        for (int i = 0; i < all.length(); ++i) {
            KvDbEntity* e = nullptr;
            ASSERT_EQ(kvdbOpenObject(e, all[i], KvDb::kForRead), Korv::eOk);
            if (QelDbOpeningBase::cast(e) != nullptr) {
                e->close();
                continue;
            }
            entities.Add(e);
            opened.Add(e);
            ids.Add(QzDbObjectId(all[i], KvDbHandle(), QzArray<KvDbHandle>()));
        }
    }
    // The calculator over the drawing with all bits of the wall words set but `clear`.
    Korv::ErrorStatus calculate(unsigned int clear = JnDbQntCalculationManagerImp::kThicknessRuleBit) {
        EXPECT_EQ(manager.bindAdapters(), Korv::eOk);
        EXPECT_EQ(manager.readSettings(), Korv::eOk);
        openAll();
        JnDbQntCalculationManagerImp::RangeWords w1, w2;
        for (int t = 0; t < JnDbQntCalculationManagerImp::kTypeCount; ++t) {
            w1.Add(t == 0 ? ~clear : ~0u);
            w2.Add(t == 0 ? ~clear : ~0u);
        }
        JnDbQntCalculationManagerImp::Classifications all;
        for (uint16_t c = 0; c < 4; ++c) all.Add(c);
        const Korv::ErrorStatus es = manager.calculateWallQuantities(entities, ids, w1, w2, records, false, all);
        for (INT_PTR r = 0; r < records.GetSize(); ++r) (void)manager.calculateEntityQuantities(records[r]);
        return es;
    }
    void TearDown() override {
        for (INT_PTR i = 0; i < opened.GetSize(); ++i) opened[i]->close();
        QntTest::TearDown();
    }
    const QzQntWallData& net(INT_PTR r) const { return *dynamic_cast<const QzQntWallData*>(records[r].quantities()); }
};

TEST_F(WallTakeOffTest, TheTakeOffHouseByTheStandardSelection) {
    build(readScene("house-takeoff.scene"));
    ASSERT_EQ(manager.collectEntitiesByStandardSelection(records), Korv::eOk);
    // The four walls, in the order of the drawing.
    for (INT_PTR r = records.GetSize() - 1; r >= 0; --r)
        if (records[r].type() != QzQntEntityType::kWall) records.RemoveAt(r);
    ASSERT_EQ(records.GetSize(), 4);
    struct Expected {
        double area, volume;
        int deductions;
    } expected[] = {{25.00, 7.50, 1}, {17.20, 5.16, 1}, {25.00, 6.966345, 1}, {14.88, 4.464, 1}};
    double totalArea = 0, totalVolume = 0;
    for (INT_PTR r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        const QzQntEntityData& e = records[r];
        EXPECT_EQ(e.type(), QzQntEntityType::kWall);
        // Numbered in list order, with the style behind the number.
        CString numbered;
        numbered.Format(L"Wand%d_Mauerwerk", static_cast<int>(r) + 1);
        EXPECT_EQ(e.description(), numbered);
        EXPECT_NEAR(net(r).area, expected[r].area, 1e-6);
        EXPECT_NEAR(net(r).volume, expected[r].volume, 1e-6);
        ASSERT_EQ(e.subAreaArray().GetSize(), 1 + expected[r].deductions);
        EXPECT_EQ(e.subAreaArray()[0].subEntity(), zeva::kSubAreaWall);
        totalArea += net(r).area;
        totalVolume += net(r).volume;
    }
    EXPECT_NEAR(totalArea, 82.08, 1e-6);
    EXPECT_NEAR(totalVolume, 24.090345, 1e-6);
    // South: the opening is under both limits; north: the door keeps its area, not its volume.
    const QzQntSubAreaData& opening = records[0].subAreaArray()[1];
    EXPECT_EQ(opening.subEntity(), zeva::kSubAreaOpening);
    EXPECT_FALSE(opening.vobArea(0));
    EXPECT_FALSE(opening.vobVolume(0));
    const QzQntSubAreaData& door = records[2].subAreaArray()[1];
    EXPECT_EQ(door.subEntity(), zeva::kSubAreaDoor);
    EXPECT_FALSE(door.vobArea(0));
    EXPECT_TRUE(door.vobVolume(0));
    // West: the two equal windows are one sub-area listing both quantity numbers ascending.
    const QzQntSubAreaData& windows = records[3].subAreaArray()[1];
    EXPECT_EQ(windows.subEntity(), zeva::kSubAreaWindow);
    EXPECT_TRUE(windows.vobArea(0));
    EXPECT_TRUE(windows.vobVolume(0));
    const QzArray<unsigned int>& numbers = windows.quantities()->mainIds;
    ASSERT_EQ(numbers.GetSize(), 2);
    EXPECT_LT(numbers[0], numbers[1]);
    EXPECT_EQ(windows.quantities()->story, CString(L"(kein Geschoss)"));
    EXPECT_EQ(records[0].subAreaArray()[0].quantities()->story, CString(L"(kein Geschoss)"));
}

TEST_F(WallTakeOffTest, AThreePlyWallLosesTheWindowAreaOnEveryPlyAndVolumeOnlyWhereItCounts) {
    // 4.50 x 2.75 of plies 0.175, 0.12 and 0.115 with a window 2.01 x 1.51 (3.0351 m2): only
    // the thick ply's share of the window volume (0.5311425 m3) reaches the VOB limit.
    build("units metres\nmaterial M\nwallstyle D A=M:0.175 B=M:0.12 C=M:0.115\nwindowstyle F\n"
          "wall 0 0 4.5 0 0.41 2.75\nwindow 1 1.0 0.9 2.01 1.51\n");
    ASSERT_EQ(manager.collectEntitiesByStandardSelection(records), Korv::eOk);
    ASSERT_GE(records.GetSize(), 1);
    ASSERT_EQ(records[0].type(), QzQntEntityType::kWall);
    const QzQntWallData& wall = net(0);
    EXPECT_NEAR(wall.area, 9.3399, 1e-6);
    EXPECT_NEAR(wall.volume, 4.5426075, 1e-6);
    ASSERT_EQ(wall.plies.GetSize(), 3);
    const QzQntSubAreaData& window = records[0].subAreaArray()[1];
    const bool volumeFlags[] = {true, false, false};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(wall.plies[k].area, 12.375 - 3.0351, 1e-6) << k;
        EXPECT_EQ(window.vobVolume(k), volumeFlags[k]) << k;
    }
}

TEST_F(WallTakeOffTest, ASlabTakesOffOnlyWhatOverlapsTheWallAsDeepAsItStandsInIt) {
    // Three walls 10.00 x 0.30 x 2.50 (z 0 to 2.50), each under a slab 0.40 thick that runs
    // 1.00 past it on every side, so the overlap is the wall's length and thickness:
    //   south: slab -0.20..0.20, overlap 0..0.20:  0.30 x 10.00 x 0.20 = 0.60 m3;
    //   middle: slab 1.00..1.40, all of it:        0.30 x 10.00 x 0.40 = 1.20 m3;
    //   north: slab 2.60..3.00, above the top:     no overlap, no slab sub-area.
    // The share's depth, the height its rows state, is what it takes off: 0.20 and 0.40, so
    // that width x length x depth is its volume, whatever the slab ply's thickness (0.40).
    build("units metres\nmaterial M\nwallstyle W M=M\n"
          "wall 0 0 10 0 0.3 2.5\nwall 0 5 10 5 0.3 2.5\nwall 0 10 10 10 0.3 2.5\n"
          "slab -0.2 0.4  -1 -1  11 -1  11 1  -1 1\n"
          "slab 1.0 0.4   -1 4  11 4  11 6  -1 6\n"
          "slab 2.6 0.4   -1 9  11 9  11 11  -1 11\n");
    ASSERT_EQ(manager.collectEntitiesByStandardSelection(records), Korv::eOk);
    for (INT_PTR r = records.GetSize() - 1; r >= 0; --r)
        if (records[r].type() != QzQntEntityType::kWall) records.RemoveAt(r);
    ASSERT_EQ(records.GetSize(), 3);
    struct Expected {
        int cuts;
        double volume, depth;
    } expected[] = {{1, 0.60, 0.20}, {1, 1.20, 0.40}, {0, 0.0, 0.0}};
    for (INT_PTR r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        std::vector<const QzQntSubAreaData*> cuts;
        for (INT_PTR k = 0; k < records[r].subAreaArray().GetSize(); ++k)
            if (records[r].subAreaArray()[k].subEntity() == zeva::kSubAreaSlab)
                cuts.push_back(&records[r].subAreaArray()[k]);
        ASSERT_EQ(static_cast<int>(cuts.size()), expected[r].cuts);
        if (cuts.empty()) continue;
        EXPECT_TRUE(cuts[0]->subtract());
        const auto* slab = dynamic_cast<const QzQntSlabData*>(cuts[0]->quantities());
        ASSERT_NE(slab, nullptr);
        ASSERT_EQ(slab->wallPlys.plies.GetSize(), 1);
        ASSERT_EQ(slab->plies.GetSize(), 1);
        const QzQntSlabPlyWallPlyData& share = slab->wallPlys.plies[0];
        EXPECT_NEAR(share.length, 10.0, 1e-6);
        EXPECT_NEAR(share.width, 0.30, 1e-6);
        EXPECT_NEAR(share.volume, expected[r].volume, 1e-6);
        EXPECT_NEAR(share.depth(), expected[r].depth, 1e-6);
        EXPECT_NEAR(slab->plies[0].thickness, 0.40, 1e-9);
    }
}

TEST_F(WallTakeOffTest, ThicknessRuleKeepsTheAreaOfThinWallsAndTheVolumeOfThickOnes) {
    build("units metres\nmaterial M\nwallstyle W M=M\nwall 0 0 4 0 0.115 2.5\nwall 0 3 4 3 0.30 2.5\n");
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    vars->setVOB2006(false);
    vars->close();
    ASSERT_EQ(calculate(0), Korv::eOk); // bit 0x400 set
    ASSERT_EQ(records.GetSize(), 2);
    EXPECT_NEAR(net(0).area, 10.0, 1e-6);
    EXPECT_EQ(net(0).volume, 0.0);
    EXPECT_EQ(net(1).area, 0.0);
    EXPECT_NEAR(net(1).volume, 3.0, 1e-6);
}

TEST_F(WallTakeOffTest, ContourModeWithoutAContourTakesNoWall) {
    build("units metres\nmaterial M\nwallstyle W M=M\nwall 0 0 6 0 0.24 2.75\n");
    manager.setManual(false);
    EXPECT_EQ(calculate(), Korv::eNotApplicable);
    EXPECT_EQ(records.GetSize(), 0);
    EXPECT_EQ(entities.GetSize(), 1);
}

// A stored calculation of the working drawing named `name`: a range asking for every
// value (the wall-thickness bit clear), and either a selection of every building part
// or its own list of building parts.
KvDbObjectId storeCalculation(JnDbQntCalculationManagerImp& manager, KvDbDatabase* db, const wchar_t* name,
                              const std::vector<KvDbObjectId>& ownParts, bool manual) {
    JnDbQntBpCalculationData data;
    data.setName(name);
    auto* range = new ZevaDbBuildPartsRange;
    QzArray<unsigned int> words;
    for (int t = 0; t < ZevaDbBuildPartsRange::kTypes; ++t)
        words.Add(t == 0 ? ~JnDbQntCalculationManagerImp::kThicknessRuleBit : ~0u);
    range->setRangeArray(words);
    range->setSecondRangeArray(words);
    KvDbObjectId rangeId;
    EXPECT_EQ(ZevaDictBuildPartsRange(db).addNewRecord(L"Alle Werte", range, rangeId), Korv::eOk);
    range->close();
    data.setRangeId(rangeId);
    if (ownParts.empty()) {
        // A stored selection of the standard kind: every building part.
        auto* selection = new ZevaDbSelection;
        selection->setToStandard(db);
        KvDbObjectId selectionId;
        EXPECT_EQ(ZevaDictSelection(db).addNewRecord(L"Alles", selection, selectionId), Korv::eOk);
        selection->close();
        data.setSelectionId(selectionId);
    } else {
        KvArray<KvDbObjectId> parts;
        QzArray<KvDbHandle> handles;
        QzArray<QzArray<KvDbHandle>> paths;
        for (const KvDbObjectId& id : ownParts) {
            parts.append(id);
            handles.Add(KvDbHandle());
            paths.Add(QzArray<KvDbHandle>());
        }
        data.setBpIdArray(parts);
        data.setBpXRefHandles(handles);
        data.setBpRefPathArray(paths);
    }
    data.setManual(manual);
    EXPECT_EQ(manager.saveBpCalculation(data), Korv::eOk);
    return ZevaDictQntBpCalculation(db).getAt(name);
}

TEST_F(WallTakeOffTest, ContourModeMeasuresALoneWallOnItsOutsideWithItsOpenEnds) {
    build("units metres\nmaterial M\nwallstyle W M=M\nwall 0 0 6 0 0.24 2.75\n");
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
    const KvDbObjectIdArray all = ms->entityIds();
    ms->close();
    ASSERT_EQ(all.length(), 1);
    const KvDbObjectId calculation = storeCalculation(manager, db.get(), L"Aussen", {all[0]}, false);
    ASSERT_EQ(manager.collectEntitiesOfCalculation(calculation, records), Korv::eOk);
    ASSERT_EQ(records.GetSize(), 1);
    EXPECT_FALSE(manager.isManual());
    const QzQntWallData& wall = net(0);
    EXPECT_NEAR(wall.area, 16.50, 1e-6);
    ASSERT_EQ(wall.plies.GetSize(), 1);
    // Both ends lie open on the contour: the ply takes their faces and widths.
    EXPECT_NEAR(wall.plies[0].area, 17.82, 1e-6);
    EXPECT_NEAR(wall.plies[0].length, 6.48, 1e-6);
}

TEST_F(WallTakeOffTest, StoredEditsSurviveUpdateSaveReopenAndANewRun) {
    build(readScene("house-takeoff.scene"));
    KvDbObjectId calculation = storeCalculation(manager, db.get(), L"Haus", {}, true);
    ASSERT_EQ(manager.collectEntitiesOfCalculation(calculation, records), Korv::eOk);
    // The four walls come first, then the opening, the three windows, the door, the slab and the roof.
    ASSERT_EQ(records.GetSize(), 11);
    // The user names the east wall and takes a free 1.20 m2, 0.36 m3 off the north wall.
    records[1].setDescription(L"Giebelwand Ost");
    QzQntWallData free;
    free.area = 1.2;
    free.volume = 0.36;
    QzQntSubAreaData freeSub;
    freeSub.setType(3);
    freeSub.setSubtract(true);
    freeSub.setVobArea(true, 0);
    freeSub.setVobVolume(true, 0);
    freeSub.setName(L"Abzug");
    freeSub.setQuantities(&free);
    records[2].addSubArea(freeSub);
    (void)manager.calculateEntityQuantities(records[2]);
    EXPECT_NEAR(net(2).area, 23.80, 1e-6);
    EXPECT_NEAR(net(2).volume, 6.606345, 1e-6);
    ASSERT_EQ(manager.updateBpCalculationEntities(calculation, records), Korv::eOk);

    saveAndReopen("stored-edits.dwg");
    JnDbQntBpCalculationManager again;
    calculation = ZevaDictQntBpCalculation(db.get()).getAt(L"Haus");
    QzArray<QzQntEntityData> rerun;
    ASSERT_EQ(again.collectEntitiesOfCalculation(calculation, rerun), Korv::eOk);
    ASSERT_EQ(rerun.GetSize(), 11);
    EXPECT_EQ(rerun[1].description(), CString(L"Giebelwand Ost"));
    const auto* north = dynamic_cast<const QzQntWallData*>(rerun[2].quantities());
    ASSERT_NE(north, nullptr);
    EXPECT_NEAR(north->area, 23.80, 1e-6);
    EXPECT_NEAR(north->volume, 6.606345, 1e-6);
    ASSERT_EQ(rerun[2].subAreaArray().GetSize(), 3);
    EXPECT_EQ(rerun[2].subAreaArray()[2].name(), CString(L"Abzug"));
    EXPECT_TRUE(rerun[2].subAreaArray()[2].subtract());
}

} // namespace

namespace {
// A storey set back on the outline x 2..8, y 0..8 (walls 0.30, an inner wall 0.10 at y = 5),
// standing on `base` with walls 2.55 high; below it, when asked, a ground floor (walls 0 to
// 2.55) on the outline 0..10 x 0..8 whose inner wall at x = 6 crosses the set-back storey's
// inner wall in plan and whose outer walls run under the set-back walls' ends.
std::string setBackScene(bool withGroundFloor, double base) {
    std::string s = "units metres\nmaterial M\nwallstyle W M=M\n";
    if (withGroundFloor)
        s += "wall 0 0 10 0 0.3 2.55\nwall 10 0 10 8 0.3 2.55\nwall 10 8 0 8 0.3 2.55\nwall 0 8 0 0 0.3 2.55\n"
             "wall 6 0 6 8 0.1 2.55\n";
    return s + "storey " + std::to_string(base) +
           "\nwall 2 0 8 0 0.3 2.55\nwall 8 0 8 8 0.3 2.55\nwall 8 8 2 8 0.3 2.55\n"
           "wall 2 8 2 0 0.3 2.55\nwall 2 5 8 5 0.1 2.55\n";
}

// Walls clean up and cut only with the walls they meet in height: the take-off of a set-back
// upper storey is the same whether or not the storey below is drawn, over a slab's gap (2.75)
// or standing on the walls below (2.55). Hand figures (centre-line lengths x 2.55): south and
// north 6.00 x 2.55 = 15.30 (x 0.30 = 4.59 m3), east and west 8.00 x 2.55 = 20.40 (6.12 m3),
// the inner wall 6.00 x 2.55 = 15.30 (x 0.10 = 1.53 m3).
TEST_F(WallTakeOffTest, ASetBackStoreyMeasuresAsDrawnAlone) {
    const double expected[5][2] = {{15.30, 4.59}, {20.40, 6.12}, {15.30, 4.59}, {20.40, 6.12}, {15.30, 1.53}};
    for (double base : {2.75, 2.55}) {
        for (bool below : {false, true}) {
            SCOPED_TRACE(std::to_string(base) + (below ? " with the ground floor" : " alone"));
            kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
            db.reset(new KvDbDatabase());
            kvdbHostApplicationServices()->setWorkingDatabase(db.get());
            records.RemoveAll();
            build(setBackScene(below, base));
            ASSERT_EQ(manager.collectEntitiesByStandardSelection(records), Korv::eOk);
            for (INT_PTR r = records.GetSize() - 1; r >= 0; --r)
                if (records[r].type() != QzQntEntityType::kWall) records.RemoveAt(r);
            ASSERT_EQ(records.GetSize(), below ? 10 : 5);
            for (INT_PTR r = below ? 5 : 0, k = 0; r < records.GetSize(); ++r, ++k) {
                EXPECT_NEAR(net(r).area, expected[k][0], 1e-6) << k;
                EXPECT_NEAR(net(r).volume, expected[k][1], 1e-6) << k;
            }
        }
    }
}

// The side of a curved wall a stretch of the exterior contour lies on. The wall: centre-line
// radius 5 about c, 0.3 thick (faces r 4.85 and 5.15), from 20 degrees over a sweep of 200 or
// 270 degrees, drawn counter-clockwise and clockwise, about the origin and about
// (3,500,000, 5,800,000). Each contour is one arc closed by its chord (the chord's middle lies at
// r cos(half the arc's angle) from c, on neither face):
// - the whole outer face r 5.15 decides the outer side, the whole inner face r 4.85 the other;
// - an arc r 5.15 over the wall's first tenth (20 or 27 degrees) decides the outer side as well:
//   its middle lies at 10 or 13.5 degrees into the sweep, where the line through it and c misses
//   the wall's chord, and the arc does not reach the wall's middle;
// - an arc r 4.85 over the middle half of the gap the wall leaves (from 20 + S + (360 - S) / 4
//   to 20 + S + 3 (360 - S) / 4) lies on no side and decides nothing: the answer stays as it was
//   handed in. Its middle lies on the line through c and the wall's chord, on the far side.
TEST_F(WallTakeOffTest, ACurvedWallOfMoreThanHalfATurnIsSidedByItsSweep) {
    ASSERT_EQ(manager.bindAdapters(), Korv::eOk);
    const auto deg = [](double d) { return d * M_PI / 180; };
    for (const KvGePoint2d c : {KvGePoint2d(0, 0), KvGePoint2d(3500000, 5800000)})
        for (const double sweep : {200.0, 270.0})
            for (const bool clockwise : {false, true}) {
                SCOPED_TRACE(testing::Message() << "about (" << c.x << ", " << c.y << "), " << sweep << " degrees"
                                                << (clockwise ? ", clockwise" : ""));
                const auto on = [&](double r, double angle) {
                    return KvGePoint2d(c.x + r * std::cos(deg(angle)), c.y + r * std::sin(deg(angle)));
                };
                const KvGePoint2d s = on(5, 20), e = on(5, 20 + sweep);
                const double bulge = std::tan(deg(sweep) / 4);
                auto* w = new QelDbWall;
                ASSERT_EQ(clockwise ? w->set(KvGePoint3d(e.x, e.y, 0), KvGePoint3d(s.x, s.y, 0), 0.3, 2.8, -bulge)
                                    : w->set(KvGePoint3d(s.x, s.y, 0), KvGePoint3d(e.x, e.y, 0), 0.3, 2.8, bulge),
                          Korv::eOk);
                const KvDbObjectId id = testkit::addEntity(db.get(), w);
                QelDbWall* wall = nullptr;
                ASSERT_EQ(kvdbOpenObject(wall, id, KvDb::kForRead), Korv::eOk);
                // The contour: an arc counter-clockwise on radius r from angle a to b, and its chord.
                const auto side = [&](double r, double a, double b, bool handedIn) {
                    KvArray<KvGePoint2d> points;
                    points.append(on(r, a));
                    points.append(on(r, b));
                    KvArray<double> bulges;
                    bulges.append(std::tan(deg(b - a) / 4));
                    bulges.append(0.0);
                    bool outer = handedIn;
                    EXPECT_EQ(manager.findOuterWallSide(wall, qnttest::profileOf({QelGeRing(points, bulges)}), outer),
                              Korv::eOk);
                    return outer;
                };
                const bool outer = side(5.15, 20, 20 + sweep, false);
                EXPECT_EQ(side(5.15, 20, 20 + sweep, true), outer);
                EXPECT_EQ(side(4.85, 20, 20 + sweep, outer), !outer) << "the inner face";
                EXPECT_EQ(side(5.15, 20, 20 + sweep / 10, !outer), outer) << "the first tenth of the outer face";
                const double gap = 360 - sweep, from = 20 + sweep + gap / 4, to = 20 + sweep + 3 * gap / 4;
                for (const bool handedIn : {false, true})
                    EXPECT_EQ(side(4.85, from, to, handedIn), handedIn) << "an arc in the gap, on the far side";
                wall->close();
            }
}

} // namespace
