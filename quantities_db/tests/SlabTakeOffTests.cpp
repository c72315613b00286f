// Slabs in the building-part take-off, on the house of the slab take-off (house-parts.scene:
// the slab from -0.2 to 0.2 with a stair hole, the walls 0.20 deep in it): hole and column
// records, the slab's contact with each wall, its surface inside a room, the slab row of the
// calculator with its holes and columns, and a drawing left as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <tuple>

#include "SlabTakeOffFixture.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesDb/ZevaIfRoof.h"
#include "ZevaQuantitiesDb/ZevaIfStructure.h"
#include "kvdump/KvDump.h"
#include "qelarch/QelBuildingComponents.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDict.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"

// The shared helpers are used unqualified within this file only.
namespace slabtakeofftest {
using namespace slabtest;

namespace {

// The slab adapter with hole records that go wrong: one missing, extras at the end.
struct HoleRecordsGoneWrong : ZevaIfSlab {
    int missing = -1;
    int extras = 0;
    Korv::ErrorStatus getHoleQuantities(QzArray<QzQuantitiesData*>& records, QzArray<QzDbObjectId>& columns,
                                        const QzDbObjectId& slabId) override {
        const Korv::ErrorStatus es = ZevaIfSlab::getHoleQuantities(records, columns, slabId);
        if (missing >= 0 && missing < records.GetSize()) {
            delete records[missing];
            records[missing] = nullptr;
        }
        for (int k = 0; k < extras; ++k) records.Add(new QzQntSlabData());
        return es;
    }
};

// Roof-slab hole records as the roof adapter hands them out: one per hole ring, one per
// piercing object, and two extras nobody asked for.
struct RoofSlabHoles : ZevaIfRoof {
    Korv::ErrorStatus getHoleQuantities(QzArray<QzQuantitiesData*>& records, QzArray<QzDbObjectId>& ids,
                                        const QzDbObjectId&) override {
        auto* hole = new QzQntRoofSlabData();
        hole->area = 1.08;
        records.Add(hole);
        for (INT_PTR k = 0; k < ids.GetSize() + 2; ++k) {
            auto* record = new QzQntRoofSlabData();
            record->area = 0.25 + static_cast<double>(k);
            records.Add(record);
        }
        return Korv::eOk;
    }
};

// The roof module: one roof window in every roof slab.
struct OneRoofWindow : ZevaIfDormex {
    KvDbObjectId window;
    Korv::ErrorStatus getRoofWindowsOfRoof(const KvDbObject*, KvDbObjectIdArray& ids, bool, bool, bool, bool,
                                           QzArray<unsigned short>) override {
        ids.append(window);
        return Korv::eOk;
    }
};

void freeRecords(QzArray<QzQuantitiesData*>& records) {
    for (INT_PTR k = 0; k < records.GetSize(); ++k) delete records[k];
    records.RemoveAll();
}

} // namespace

TEST_F(SlabTakeOffTest, HoleAndColumnRecordsAndTheColumnsBelowEachSlab) {
    build();
    addColumn();
    QelDbSlab* slab = nullptr;
    ZevaIfSlab* adapter = pointAtSlab(slab);
    QzArray<QzQuantitiesData*> records;
    QzArray<QzDbObjectId> columns;
    columns.Add(plain(columnId));
    columns.Add(plain(walls[0])); // no structural member: dropped from the list
    ASSERT_EQ(adapter->getHoleQuantities(records, columns, plain(slabId)), Korv::eOk);
    ASSERT_EQ(records.GetSize(), 2);
    ASSERT_EQ(columns.GetSize(), 1);
    struct Expected {
        double area, volume, sideArea, circumference;
    } expected[] = {{2.86, 1.144, 2.96, 7.40}, {0.09, 0.036, 0.48, 1.20}};
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        auto* record = dynamic_cast<QzQntSlabData*>(records[r]);
        ASSERT_NE(record, nullptr);
        EXPECT_NEAR(record->area, expected[r].area, 1e-9);
        EXPECT_NEAR(record->volume, expected[r].volume, 1e-9);
        EXPECT_NEAR(record->sideArea, expected[r].sideArea, 1e-9);
        EXPECT_NEAR(record->circumference, expected[r].circumference, 1e-9);
        EXPECT_NEAR(record->thickness, 0.4, 1e-12);
        ASSERT_EQ(record->plies.GetSize(), 1);
        EXPECT_NEAR(record->plies[0].thickness, 0.4, 1e-12);
    }
    EXPECT_EQ(records[1]->styleName, CString(L"Stuetze"));
    EXPECT_EQ(dynamic_cast<QzQntSlabData*>(records[1])->material, CString(L"Kern: Beton"));
    freeRecords(records);
    slab->close();

    // The columns below the slab: only with priorities, and only below the slab's.
    QzArray<QzDbObjectId> slabs;
    slabs.Add(plain(slabId));
    std::map<QzDbObjectId, QzArray<QzDbObjectId>> map;
    ASSERT_EQ(adapter->getColumnsFor(slabs, map), Korv::eOk);
    EXPECT_TRUE(map.empty()) << "without the priorities module every priority is 0";
    PriorityTable priorities;
    for (const KvDbObjectId& w : walls) priorities.table[w] = 200;
    priorities.table[slabId] = 100;
    priorities.table[columnId] = 100;
    {
        testkit::AttachedService<ZevaIfPriorities> attached(L"ZevaDbVarsPriorities", &priorities);
        ASSERT_EQ(adapter->getColumnsFor(slabs, map), Korv::eOk);
        EXPECT_TRUE(map.empty()) << "a column of the slab's priority is in no list";
        priorities.table[columnId] = 50;
        ASSERT_EQ(adapter->getColumnsFor(slabs, map), Korv::eOk);
        ASSERT_EQ(map.size(), 1u);
        ASSERT_EQ(map[plain(slabId)].GetSize(), 1);
        EXPECT_EQ(map[plain(slabId)][0].getId(), columnId);
    }
}

TEST_F(SlabTakeOffTest, HoleRecordsFollowTheRingsAndEveryComponentOfTheStyle) {
    // Four holes, the third equal to the first, in a slab of a 25-component style.
    std::string scene = "units metres\nmaterial Beton\nslabstyle Viele";
    for (int c = 0; c < 25; ++c) scene += " L" + std::to_string(c) + "=Beton:0.02";
    scene += "\nslab 0 0.5  0 0  10 0  10 8  0 8\n"
             "hole 1 1  2 1  2 2  1 2\nhole 3 1  4 1  4 3  3 3\nhole 1 1  2 1  2 2  1 2\nhole 6 1  7 1  7 2  6 2\n";
    build(scene);
    QelDbSlab* slab = nullptr;
    ZevaIfSlab* adapter = pointAtSlab(slab);
    const std::wstring before = kvdump::dumpDatabase(db.get());
    qelarch::setDrawingSwitch(db.get(), false);
    QzArray<QzQuantitiesData*> records;
    QzArray<QzDbObjectId> none;
    ASSERT_EQ(adapter->getHoleQuantities(records, none, plain(slabId)), Korv::eOk);
    EXPECT_FALSE(qelarch::isDrawingSwitchOn(db.get())) << "the switch is put back";
    ASSERT_EQ(records.GetSize(), 4);
    const double volumes[] = {0.5, 1.0, 0.5, 0.5};
    for (int r = 0; r < 4; ++r) {
        auto* record = dynamic_cast<QzQntSlabData*>(records[r]);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->plies.GetSize(), 25) << "every component measured";
        EXPECT_NEAR(record->volume, volumes[r], 1e-9);
        EXPECT_NEAR(record->plies[24].volume, volumes[r] / 25, 1e-9);
    }
    freeRecords(records);

    // A body query that throws half-way: the holes after it are records of zeros, the
    // switch and the drawing are as they were.
    qelarch::testing::failNthBodyQuery(3);
    ASSERT_EQ(adapter->getHoleQuantities(records, none, plain(slabId)), Korv::eOk);
    qelarch::testing::failNthBodyQuery(0);
    EXPECT_EQ(records.GetSize(), 4);
    freeRecords(records);
    EXPECT_FALSE(qelarch::isDrawingSwitchOn(db.get()));
    qelarch::setDrawingSwitch(db.get(), true);
    slab->close();
    EXPECT_EQ(kvdump::dumpDatabase(db.get()), before);
}

TEST_F(SlabTakeOffTest, EachWallPlyMeetsTheSlabAndTheDrawingStaysAsItWas) {
    build();
    QelDbSlab* slab = nullptr;
    ZevaIfSlab* adapter = pointAtSlab(slab);
    QzArray<QzQntWallPlyData> plies;
    plies.Add(QzQntWallPlyData());
    QzArray<unsigned short> states;
    const std::wstring before = kvdump::dumpDatabase(db.get());
    const double lengths[] = {10.0, 8.0, 10.0, 8.0};
    for (size_t w = 0; w < walls.size(); ++w) {
        SCOPED_TRACE(w);
        QelDbWall* wall = nullptr;
        ASSERT_EQ(kvdbOpenObject(wall, walls[w], KvDb::kForRead), Korv::eOk);
        QzQuantitiesData* raw = nullptr;
        adapter->setObject(slab);
        ASSERT_EQ(
            adapter->getSlabQuantities(wall, plain(walls[w]), plain(slabId), plies, ~0ull, ~0ull, raw, states, 0, true),
            Korv::eOk);
        std::unique_ptr<QzQuantitiesData> owned(raw);
        auto* record = dynamic_cast<QzQntSlabData*>(raw);
        ASSERT_NE(record, nullptr);
        // The whole slab's values with the ply sums added.
        EXPECT_NEAR(record->area, 170.98, 1e-6);
        EXPECT_NEAR(record->sideArea, 29.76, 1e-6);
        ASSERT_EQ(record->wallPlys.plies.GetSize(), 1);
        EXPECT_EQ(record->wallPlys.index, 0);
        const QzQntSlabPlyWallPlyData& pair = record->wallPlys.plies[0];
        EXPECT_NEAR(pair.areaSideA, lengths[w] * 0.2, 1e-6);
        EXPECT_NEAR(pair.areaSideB, lengths[w] * 0.2, 1e-6);
        EXPECT_NEAR(pair.area, lengths[w] * 0.2, 1e-6);
        EXPECT_NEAR(pair.volume, lengths[w] * 0.3 * 0.2, 1e-6);
        EXPECT_NEAR(pair.length, lengths[w], 1e-6);
        EXPECT_NEAR(pair.width, 0.3, 1e-6);

        // A slab ply beyond the body list is a missing part; the record stays with the caller.
        raw = nullptr;
        adapter->setObject(slab);
        EXPECT_EQ(adapter->getSlabQuantities(wall, plain(walls[w]), plain(slabId), plies, ~0ull, ~0ull, raw, states, 5,
                                             false),
                  Korv::eBadInput);
        std::unique_ptr<QzQuantitiesData> kept(raw);
        EXPECT_NE(kept, nullptr);
        wall->close();
    }
    EXPECT_EQ(kvdump::dumpDatabase(db.get()), before);

    // A body query that throws: a status, the record with the caller, the drawing as it was.
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        QelDbWall* wall = nullptr;
        ASSERT_EQ(kvdbOpenObject(wall, walls[0], KvDb::kForRead), Korv::eOk);
        QzQuantitiesData* raw = nullptr;
        adapter->setObject(slab);
        qelarch::testing::failNthBodyQuery(n);
        (void)adapter->getSlabQuantities(wall, plain(walls[0]), plain(slabId), plies, ~0ull, ~0ull, raw, states, 0,
                                         false);
        qelarch::testing::failNthBodyQuery(0);
        delete raw;
        wall->close();
    }
    EXPECT_EQ(kvdump::dumpDatabase(db.get()), before);

    // Faces of missing bodies.
    QzArray<Volumod::Face*> facesA, facesB;
    QzArray<QelGeProfile*> overlaps;
    Volumod::Body box = Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(1, 1, 1));
    EXPECT_EQ(adapter->getIntersectionFaces(&box, nullptr, true, facesA, facesB, overlaps), Korv::eBadInput);

    // No wall, no wall plies, no current object.
    QzQuantitiesData* raw = nullptr;
    EXPECT_EQ(
        adapter->getSlabQuantities(nullptr, QzDbObjectId(), plain(slabId), plies, ~0ull, ~0ull, raw, states, 0, false),
        Korv::eBadInput);
    QelDbWall* wall = nullptr;
    ASSERT_EQ(kvdbOpenObject(wall, walls[0], KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(adapter->getSlabQuantities(wall, plain(walls[0]), plain(slabId), QzArray<QzQntWallPlyData>(), ~0ull,
                                         ~0ull, raw, states, 0, false),
              Korv::eBadInput);
    adapter->setObject(nullptr);
    EXPECT_EQ(
        adapter->getSlabQuantities(wall, plain(walls[0]), plain(slabId), plies, ~0ull, ~0ull, raw, states, 0, false),
        Korv::eDataMissing);
    EXPECT_EQ(raw, nullptr);
    wall->close();
    slab->close();
}

// Coplanar overlapping faces of two unit boxes: bodies that only touch pair faces of either
// orientation, overlapping ones only faces of the orientation asked for.
TEST_F(SlabTakeOffTest, IntersectionFacesPairEitherOrientationOnlyWhenTheBodiesTouch) {
    struct Case {
        const char* name;
        double shift; // of the second box along x
        bool sameOrientation;
        INT_PTR pairs;
        double overlapEach;
    };
    const Case cases[] = {
        {"touching, same orientation: the shared face pairs across", 1.0, true, 1, 1.0},
        {"touching, reversed orientation", 1.0, false, 1, 1.0},
        {"overlapping by half, same orientation: the four side faces", 0.5, true, 4, 0.5},
        {"overlapping by half, reversed orientation: none", 0.5, false, 0, 0.0},
        {"apart", 2.5, true, 0, 0.0},
    };
    ZevaIfSlab* adapter = ZevaIfSlab::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Volumod::Body a = Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(1, 1, 1));
        Volumod::Body b = Volumod::Body::box(Volumod::Point3d(c.shift, 0, 0), Volumod::Vector3d(1, 1, 1));
        QzArray<Volumod::Face*> facesA, facesB;
        QzArray<QelGeProfile*> overlaps;
        ASSERT_EQ(adapter->getIntersectionFaces(&a, &b, c.sameOrientation, facesA, facesB, overlaps), Korv::eOk);
        EXPECT_EQ(facesA.GetSize(), c.pairs);
        EXPECT_EQ(facesB.GetSize(), c.pairs);
        ASSERT_EQ(overlaps.GetSize(), c.pairs);
        for (INT_PTR k = 0; k < overlaps.GetSize(); ++k) {
            double area = 0.0;
            for (int r = 0; r < overlaps[k]->numRings(); ++r) area += std::fabs(overlaps[k]->ringAt(r)->area());
            EXPECT_NEAR(area, c.overlapEach, 1e-9);
            delete overlaps[k];
        }
    }
}

// A face lying in the hole of the other body's face shares nothing with it; one across the
// hole's rim shares what it covers of the face.
TEST_F(SlabTakeOffTest, IntersectionFacesLeaveTheHolesOfAFaceOut) {
    using Volumod::Point3d;
    using Volumod::Vector3d;
    Volumod::Body plate = Volumod::Body::box(Point3d(0, 0, 0), Vector3d(3, 3, 1));
    plate -= Volumod::Body::box(Point3d(1, 1, -1), Vector3d(1, 1, 3));
    ZevaIfSlab* adapter = ZevaIfSlab::instance();
    for (auto [x0, pairs, area] : {std::tuple<double, INT_PTR, double>{1.0, 0, 0.0}, {0.5, 1, 0.5}}) {
        SCOPED_TRACE(x0);
        Volumod::Body block = Volumod::Body::box(Point3d(x0, 1, 1), Vector3d(1, 1, 1));
        QzArray<Volumod::Face*> facesA, facesB;
        QzArray<QelGeProfile*> overlaps;
        ASSERT_EQ(adapter->getIntersectionFaces(&plate, &block, false, facesA, facesB, overlaps), Korv::eOk);
        ASSERT_EQ(overlaps.GetSize(), pairs);
        for (INT_PTR k = 0; k < overlaps.GetSize(); ++k) {
            EXPECT_NEAR(overlaps[k]->area(), area, 1e-9);
            delete overlaps[k];
        }
    }
}

TEST_F(SlabTakeOffTest, UpperSurfaceInsideTheRoom) {
    build();
    QelDbSlab* slab = nullptr;
    ZevaIfSlab* adapter = pointAtSlab(slab);
    QelGeProfile room;
    ASSERT_EQ(room.appendRing(qnttest::rectRing(0.15, 0.15, 9.85, 7.85)), Korv::eOk);
    QzArray<Volumod::Plane> planes;
    double area = -1;
    const bool off = false, on = true;
    ASSERT_EQ(adapter->getAreaRoom(slab, &room, true, planes, area, false, false, KvGeMatrix3d(), off), Korv::eOk);
    EXPECT_NEAR(area, 82.63, 1e-6) << "the hole's side faces count to neither surface";
    ASSERT_EQ(adapter->getAreaRoom(slab, &room, true, planes, area, false, false, KvGeMatrix3d(), on), Korv::eOk);
    EXPECT_NEAR(area, 74.69 - 2.86, 1e-6);
    ASSERT_EQ(adapter->getAreaRoom(slab, &room, false, planes, area, false, false, KvGeMatrix3d(), on), Korv::eOk);
    EXPECT_NEAR(area, 74.69 - 2.86, 1e-6);
    adapter->setObject(nullptr);
    EXPECT_EQ(adapter->getAreaRoom(slab, &room, true, planes, area, false, false, KvGeMatrix3d(), on),
              Korv::eDataMissing);
    slab->close();
}

TEST_F(SlabTakeOffTest, TheSlabRowWithItsHoleColumnAndTheWallsStandingInIt) {
    build();
    addColumn();
    PriorityTable priorities;
    rankHouse(priorities);
    testkit::AttachedService<ZevaIfPriorities> attached(L"ZevaDbVarsPriorities", &priorities);
    Manager manager;
    QzArray<QzQntEntityData> records;
    ASSERT_EQ(manager.collectEntitiesByStandardSelection(records), Korv::eOk);
    const QzQntEntityData* slabRow = slabRowOf(records);
    ASSERT_NE(slabRow, nullptr);
    EXPECT_EQ(slabRow->description(), CString(L"Decke1")) << "numbered; the slab has no style name to follow";
    const QzArray<QzQntSubAreaData>& subs = slabRow->subAreaArray();
    ASSERT_EQ(subs.GetSize(), 3);
    EXPECT_EQ(subs[0].subEntity(), zeva::kSubAreaSlab);
    EXPECT_FALSE(subs[0].subtract());
    const auto* own = dynamic_cast<const QzQntSlabData*>(subs[0].quantities());
    ASSERT_NE(own, nullptr);
    EXPECT_NEAR(own->area, 85.49, 1e-6);
    EXPECT_NEAR(own->volume, 34.196, 1e-6);
    EXPECT_NEAR(own->sideArea, 14.88, 1e-6);
    EXPECT_NEAR(own->circumference, 37.20, 1e-6);
    // Net: the hole deducted in full, the column's volume only.
    const auto* net = dynamic_cast<const QzQntSlabData*>(slabRow->quantities());
    ASSERT_NE(net, nullptr);
    EXPECT_NEAR(net->area, 82.63, 1e-6);
    EXPECT_NEAR(net->volume, 33.016, 1e-6);

    EXPECT_EQ(subs[1].name(), CString(L"Aussparung1"));
    EXPECT_TRUE(subs[1].subtract());
    EXPECT_TRUE(subs[1].connected());
    EXPECT_TRUE(subs[1].vobArea(0));
    EXPECT_TRUE(subs[1].vobVolume(0));
    const auto* hole = dynamic_cast<const QzQntSlabData*>(subs[1].quantities());
    ASSERT_NE(hole, nullptr);
    EXPECT_NEAR(hole->area, 2.86, 1e-9);
    ASSERT_EQ(hole->mainIds.GetSize(), 1);
    EXPECT_EQ(hole->mainIds[0], own->mainIds[0]);
    EXPECT_EQ(hole->number, 1);

    EXPECT_EQ(subs[2].name(), CString(L"Stütze1_Stuetze"));
    EXPECT_FALSE(subs[2].connected());
    EXPECT_FALSE(subs[2].vobArea(0)) << "0.09 m2 is below the slab area limit";
    EXPECT_TRUE(subs[2].vobVolume(0));
}

TEST_F(SlabTakeOffTest, EachWallLosesTheSlabVolumeItStandsIn) {
    build();
    Manager manager;
    ASSERT_EQ(manager.bindAdapters(), Korv::eOk);
    ASSERT_EQ(manager.readSettings(), Korv::eOk);
    for (const KvDbObjectId& w : walls) manager.wallRelations[plain(w)].Add(plain(slabId));
    JnDbQntCalculationManagerImp::EntityList entities;
    QzArray<QzDbObjectId> ids;
    for (const KvDbObjectId& w : walls) {
        KvDbEntity* e = nullptr;
        ASSERT_EQ(kvdbOpenObject(e, w, KvDb::kForRead), Korv::eOk);
        entities.Add(e);
        ids.Add(plain(w));
    }
    JnDbQntCalculationManagerImp::RangeWords words;
    for (int t = 0; t < JnDbQntCalculationManagerImp::kTypeCount; ++t)
        words.Add(~static_cast<unsigned>(JnDbQntCalculationManagerImp::kThicknessRuleBit));
    JnDbQntCalculationManagerImp::Classifications all;
    for (uint16_t c = 0; c < 4; ++c) all.Add(c);
    QzArray<QzQntEntityData> records;
    JnDbQntCalculationManagerImp::EntityList opened;
    opened.Copy(entities);
    ASSERT_EQ(manager.calculateWallQuantities(entities, ids, words, words, records, false, all), Korv::eOk);
    for (INT_PTR i = 0; i < opened.GetSize(); ++i) opened[i]->close();
    ASSERT_EQ(records.GetSize(), 4);
    struct Expected {
        double side, volume, length;
        bool areaFlag, volumeFlag;
        double netArea, netVolume;
    } expected[] = {{2.00, 0.60, 10.0, false, true, 25.00, 6.90},
                    {1.60, 0.48, 8.0, false, false, 20.00, 6.00},
                    {2.00, 0.60, 10.0, false, true, 25.00, 6.90},
                    {1.60, 0.48, 8.0, false, false, 20.00, 6.00}};
    double totalArea = 0, totalVolume = 0;
    for (INT_PTR r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        ASSERT_EQ(manager.calculateEntityQuantities(records[r]), Korv::eOk);
        const QzQntSubAreaData* slabSub = nullptr;
        for (INT_PTR s = 0; s < records[r].subAreaArray().GetSize(); ++s)
            if (records[r].subAreaArray()[s].subEntity() == zeva::kSubAreaSlab) {
                EXPECT_EQ(slabSub, nullptr) << "one slab sub-area per wall";
                slabSub = &records[r].subAreaArray()[s];
            }
        ASSERT_NE(slabSub, nullptr);
        EXPECT_EQ(slabSub->name(), CString(L"Decke"));
        EXPECT_TRUE(slabSub->subtract());
        const auto* slab = dynamic_cast<const QzQntSlabData*>(slabSub->quantities());
        ASSERT_NE(slab, nullptr);
        EXPECT_NEAR(slab->area, 170.98, 1e-6);
        EXPECT_NEAR(slab->sideArea, 29.76, 1e-6);
        ASSERT_EQ(slab->wallPlys.plies.GetSize(), 1);
        const QzQntSlabPlyWallPlyData& pair = slab->wallPlys.plies[0];
        EXPECT_NEAR(pair.areaSideA, expected[r].side, 1e-6);
        EXPECT_NEAR(pair.areaSideB, expected[r].side, 1e-6);
        EXPECT_NEAR(pair.area, expected[r].side, 1e-6);
        EXPECT_NEAR(pair.volume, expected[r].volume, 1e-6);
        EXPECT_NEAR(pair.length, expected[r].length, 1e-6);
        EXPECT_NEAR(pair.width, 0.30, 1e-6);
        EXPECT_EQ(slabSub->vobArea(0), expected[r].areaFlag);
        EXPECT_EQ(slabSub->vobVolume(0), expected[r].volumeFlag);
        const auto* net = dynamic_cast<const QzQntWallData*>(records[r].quantities());
        ASSERT_NE(net, nullptr);
        EXPECT_NEAR(net->area, expected[r].netArea, 1e-6);
        EXPECT_NEAR(net->volume, expected[r].netVolume, 1e-6);
        totalArea += net->area;
        totalVolume += net->volume;
    }
    EXPECT_NEAR(totalArea, 90.00, 1e-6);
    EXPECT_NEAR(totalVolume, 25.80, 1e-6);
}

TEST_F(SlabTakeOffTest, HoleNamesRunOnAndEqualHolesMerge) {
    // Four holes, the third equal to the first.
    build("units metres\nslab 0 0.2  0 0  10 0  10 8  0 8\n"
          "hole 1 1  2 1  2 2  1 2\nhole 3 1  4 1  4 3  3 3\nhole 1 1  2 1  2 2  1 2\nhole 6 1  9 1  9 2  6 2\n");
    struct Case {
        int missing, extras;
        std::vector<CString> names;
        INT_PTR firstNumbers;
    } cases[] = {
        {-1, 0, {L"Aussparung1", L"Aussparung2", L"Aussparung3"}, 2},
        // A missing record keeps its number used; extra records past the list are left out.
        {1, 3, {L"Aussparung1", L"Aussparung3"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        Manager manager;
        ASSERT_EQ(manager.bindAdapters(), Korv::eOk);
        ASSERT_EQ(manager.readSettings(), Korv::eOk);
        HoleRecordsGoneWrong adapter;
        adapter.missing = c.missing;
        adapter.extras = c.extras;
        manager.slabAdapter = &adapter;
        QzArray<QzQntEntityData> records;
        calculateOne(slabId, records, [&](auto& entities, auto& ids, uint64_t& word, auto& out) {
            return manager.calculateSlabQuantities(entities, ids, word, word, out, false, {});
        });
        ASSERT_EQ(records.GetSize(), 1);
        EXPECT_EQ(records[0].type(), QzQntEntityType::kSlab);
        const QzArray<QzQntSubAreaData>& subs = records[0].subAreaArray();
        ASSERT_EQ(subs.GetSize(), static_cast<INT_PTR>(1 + c.names.size()));
        for (size_t k = 0; k < c.names.size(); ++k) EXPECT_EQ(subs[k + 1].name(), c.names[k]);
        const QzQuantitiesData* own = subs[0].quantities();
        ASSERT_EQ(own->mainIds.GetSize(), 1);
        const QzQuantitiesData* first = subs[1].quantities();
        ASSERT_EQ(first->mainIds.GetSize(), c.firstNumbers) << "the third hole merged into the first";
        EXPECT_EQ(first->mainIds[0], own->mainIds[0]);
        EXPECT_EQ(first->mainIds[1], own->mainIds[0]);
        manager.slabAdapter = nullptr;
    }
}

TEST_F(SlabTakeOffTest, RoofSlabRowsNameWhatPiercesThem) {
    build("units metres\n");
    auto* roofSlab = new QelDbRoofSlab;
    QelGeProfile outline;
    ASSERT_EQ(outline.appendRing(qnttest::rectRing(0, 0, 5.4, 3.6)), Korv::eOk);
    ASSERT_EQ(outline.appendRing(qnttest::rectRing(1, 1, 2.2, 1.9, false)), Korv::eOk);
    ASSERT_EQ(roofSlab->setOutline(outline), Korv::eOk);
    ASSERT_NO_FATAL_FAILURE(applyRoofSlabStyle(roofSlab));
    auto* chimney = new QelDbMassElem;
    ASSERT_EQ(chimney->setBox(0.5, 0.5, 3.0), Korv::eOk);
    auto* window = new QelDbWindow;
    KvDbObjectId roofSlabId, chimneyId;
    OneRoofWindow roofModule;
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(ms->appendKvDbEntity(roofSlabId, roofSlab), Korv::eOk);
    ASSERT_EQ(ms->appendKvDbEntity(chimneyId, chimney), Korv::eOk);
    ASSERT_EQ(ms->appendKvDbEntity(roofModule.window, window), Korv::eOk);
    ms->close();
    roofSlab->close();
    chimney->close();
    window->close();

    Manager manager;
    ASSERT_EQ(manager.bindAdapters(), Korv::eOk);
    ASSERT_EQ(manager.readSettings(), Korv::eOk);
    RoofSlabHoles adapter;
    manager.roofAdapter = &adapter;
    manager.roofService = &roofModule;
    manager.roofSlabMassElements[plain(roofSlabId)].Add(plain(chimneyId));
    QzArray<QzQntEntityData> records;
    calculateOne(roofSlabId, records, [&](auto& entities, auto& ids, uint64_t& word, auto& out) {
        return manager.calculateRoofSlabQuantities(entities, ids, word, word, out, false, {});
    });
    manager.roofAdapter = nullptr;
    manager.roofService = nullptr;
    ASSERT_EQ(records.GetSize(), 1);
    EXPECT_EQ(records[0].type(), QzQntEntityType::kRoofSlab);
    EXPECT_EQ(records[0].description(), CString(L"Dachplatte"));
    const QzArray<QzQntSubAreaData>& subs = records[0].subAreaArray();
    struct Expected {
        const wchar_t* name;
        bool subtract, connected;
        double area;
    } expected[] = {{L"Bauteilfläche", false, true, -1},
                    {L"Aussparung1", true, true, 1.08},
                    {L"Massenelement", true, false, 0.25},
                    {L"Dachfenster", true, true, 1.25}};
    ASSERT_EQ(subs.GetSize(), 4) << "the extra records are left out";
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(subs[k].name(), CString(expected[k].name));
        EXPECT_EQ(subs[k].subEntity(), zeva::kSubAreaRoofSlab);
        EXPECT_EQ(subs[k].subtract(), expected[k].subtract);
        EXPECT_EQ(subs[k].connected(), expected[k].connected);
        EXPECT_TRUE(subs[k].vobArea(0));
        EXPECT_TRUE(subs[k].vobVolume(0));
        const auto* record = dynamic_cast<const QzQntRoofSlabData*>(subs[k].quantities());
        ASSERT_NE(record, nullptr);
        if (expected[k].area >= 0) {
            EXPECT_NEAR(record->area, expected[k].area, 1e-12);
        }
    }
    EXPECT_EQ(subs[0].vobAreaArray().GetSize(), 2) << "one flag per roof-slab ply";
}

TEST_F(SlabTakeOffTest, TheStructureAdapterGivesTheModelBodiesOfSlabsAndMembers) {
    build();
    addColumn();
    ZevaIfStructure* structure = ZevaIfStructure::instance();
    structure->setBodyCacheActive(true, true);
    struct Case {
        KvDbObjectId id;
        bool answers;
        double volume;
    } cases[] = {{slabId, true, 34.196 - 1.144}, {columnId, true, 0.09 * 2.7}, {walls[0], false, 0.0}};
    for (const Case& c : cases) {
        KvDbEntity* object = nullptr;
        ASSERT_EQ(kvdbOpenObject(object, c.id, KvDb::kForRead), Korv::eOk);
        structure->setObject(object);
        for (int pass = 0; pass < 2; ++pass) { // the second from the cache
            QzArray<Volumod::Body*> bodies;
            KvArray<int> numbers;
            EXPECT_EQ(structure->components(bodies, numbers, true, false), c.answers);
            ASSERT_EQ(bodies.GetSize(), c.answers ? 1 : 0);
            if (c.answers) {
                EXPECT_EQ(numbers[0], 0);
                EXPECT_NEAR(bodies[0]->volume(), c.volume, 1e-9);
            }
            QzDbBodyUtils::killBodyArray(bodies);
        }
        object->close();
    }
    structure->setObject(nullptr);
    structure->setBodyCacheActive(false, true);
}

} // namespace slabtakeofftest
