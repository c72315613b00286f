// The take-off house with its column seen through an external reference, inserted away from
// the origin: the slab row, its hole and its column come out as in the drawing itself, with
// the reference's handle and numbers, without a temporary object left in either drawing; a
// second run writes nothing to the referenced drawing. Each hole of a referenced slab is
// measured alone also with that drawing's switch off, ring markers count only when seen
// through the same reference as the slab, and walls and a column of the drawing itself meet
// a referenced slab where the insertion puts it.
#include <gtest/gtest.h>

#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesDb/ZevaDbQuantityId.h"
#include "SlabTakeOffFixture.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "kvdb/KvDbXref.h"
#include "qelarch/QelBuildingComponents.h"

// The shared helpers are used unqualified within this file only.
namespace slabxreftest {
using namespace slabtest;

namespace {


// The entities of model space other than quantity labels and their texts (the
// numbering labels every part it numbers).
int entityCount(KvDbDatabase* in) {
    KvDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(kvdbOpenObject(ms, in->modelSpaceId(), KvDb::kForRead), Korv::eOk);
    if (ms == nullptr) return -1;
    const KvDbObjectIdArray ids = ms->entityIds();
    ms->close();
    int n = 0;
    for (int i = 0; i < ids.length(); ++i) {
        KvDbObject* obj = nullptr;
        if (kvdbOpenObject(obj, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        if (ZevaDbQuantityId::cast(obj) == nullptr && ZevaDbQntMText::cast(obj) == nullptr) ++n;
        obj->close();
    }
    return n;
}

// Refuses writes to referenced drawings for the scope.
struct StrictXrefWrites {
    StrictXrefWrites() { kvdb::setStrictXrefWrites(true); }
    ~StrictXrefWrites() { kvdb::setStrictXrefWrites(false); }
    StrictXrefWrites(const StrictXrefWrites&) = delete;
    StrictXrefWrites& operator=(const StrictXrefWrites&) = delete;
};

} // namespace

// The scene saved as a drawing of its own and attached to the empty working drawing,
// inserted at (20, 5); the fixture's ids are then those of the referenced drawing.
struct SlabXRefTakeOffTest : SlabTakeOffTest {
    KvDbObjectId insert;
    KvDbDatabase* referenced = nullptr;

    void attach(const std::string& scene, bool withColumn) {
        {
            KvDbDatabase house(true, true);
            kvdbHostApplicationServices()->setWorkingDatabase(&house);
            build(scene, &house);
            if (withColumn) addColumn(&house);
            ASSERT_EQ(house.saveAs(file("house.dwg").c_str()), Korv::eOk);
            kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        }
        ASSERT_EQ(db->setInsunits(6), Korv::eOk);
        KvDbObjectId block;
        ASSERT_EQ(kvdbAttachXref(db.get(), file("house.dwg").c_str(), L"HAUS", block), Korv::eOk);
        insert = add(new KvDbBlockReference({20, 5, 0}, block));
        ZevaDbApp::updateXRefsData();
        KvDbBlockTableRecord* record = nullptr;
        ASSERT_EQ(kvdbOpenObject(record, block, KvDb::kForRead), Korv::eOk);
        referenced = record->xrefDatabase();
        record->close();
        ASSERT_NE(referenced, nullptr);
        findObjects(referenced);
    }
};

TEST_F(SlabXRefTakeOffTest, TheSlabRowOfAReferencedHouseWithItsHoleAndColumn) {
    ASSERT_NO_FATAL_FAILURE(attach(qnttest::sceneText("house-parts.scene"), true));
    ASSERT_FALSE(columnId.isNull());
    PriorityTable priorities;
    rankHouse(priorities);
    testkit::AttachedService<ZevaIfPriorities> attached(L"ZevaDbVarsPriorities", &priorities);

    // The first run numbers the parts seen through the reference (their numbers are kept
    // with the referenced objects in memory); a second run writes nothing there.
    const int ownBefore = entityCount(db.get()), referencedBefore = entityCount(referenced);
    QzArray<QzQntEntityData> first, second;
    {
        Manager manager;
        ASSERT_EQ(manager.collectEntitiesByStandardSelection(first), Korv::eOk);
    }
    {
        StrictXrefWrites strict;
        Manager manager;
        ASSERT_EQ(manager.collectEntitiesByStandardSelection(second), Korv::eOk);
    }
    EXPECT_EQ(entityCount(db.get()), ownBefore) << "no temporary copy is left";
    EXPECT_EQ(entityCount(referenced), referencedBefore) << "no temporary copy is left";

    unsigned int slabNumber = 0, columnNumber = 0;
    for (const QzArray<QzQntEntityData>* records : {&first, &second}) {
        SCOPED_TRACE(records == &first ? "first run" : "second run");
        const QzQntEntityData* row = slabRowOf(*records);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->entityId().getId(), slabId);
        EXPECT_EQ(row->entityId().getXRefHandle(), insert.handle());
        const QzArray<QzQntSubAreaData>& subs = row->subAreaArray();
        ASSERT_EQ(subs.GetSize(), 3);
        struct Expected {
            const wchar_t* name;
            double area, volume, sideArea, circumference;
            bool subtract;
        } expected[] = {{L"Bauteilfläche", 85.49, 34.196, 14.88, 37.20, false},
                        {L"Aussparung1", 2.86, 1.144, 2.96, 7.40, true},
                        {L"Stütze1_Stuetze", 0.09, 0.036, 0.48, 1.20, true}};
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(subs[k].name(), CString(expected[k].name));
            EXPECT_EQ(subs[k].subtract(), expected[k].subtract);
            const auto* record = dynamic_cast<const QzQntSlabData*>(subs[k].quantities());
            ASSERT_NE(record, nullptr);
            EXPECT_NEAR(record->area, expected[k].area, 1e-6);
            EXPECT_NEAR(record->volume, expected[k].volume, 1e-6);
            EXPECT_NEAR(record->sideArea, expected[k].sideArea, 1e-6);
            EXPECT_NEAR(record->circumference, expected[k].circumference, 1e-6);
            ASSERT_EQ(record->mainIds.GetSize(), 1);
            EXPECT_NE(record->mainIds[0], 0u) << "every part seen through the reference is numbered";
        }
        EXPECT_TRUE(subs[1].connected());
        EXPECT_FALSE(subs[2].connected());
        const QzQuantitiesData* own = subs[0].quantities();
        EXPECT_EQ(subs[1].quantities()->mainIds[0], own->mainIds[0]);
        const QzQuantitiesData* column = subs[2].quantities();
        EXPECT_EQ(column->objectId, columnId);
        EXPECT_NE(column->mainIds[0], own->mainIds[0]);
        EXPECT_EQ(column->styleName, CString(L"Stuetze"));
        if (records == &first) {
            slabNumber = own->mainIds[0];
            columnNumber = column->mainIds[0];
        } else {
            EXPECT_EQ(own->mainIds[0], slabNumber) << "the numbers of the first run hold";
            EXPECT_EQ(column->mainIds[0], columnNumber);
        }
        const auto* net = dynamic_cast<const QzQntSlabData*>(row->quantities());
        ASSERT_NE(net, nullptr);
        EXPECT_NEAR(net->area, 82.63, 1e-6);
        EXPECT_NEAR(net->volume, 33.016, 1e-6);

        // The walls stand in the referenced slab as they do in the drawing itself.
        double wallArea = 0, wallVolume = 0;
        int wallRows = 0;
        for (INT_PTR r = 0; r < records->GetSize(); ++r)
            if (const auto* wall = dynamic_cast<const QzQntWallData*>((*records)[r].quantities())) {
                ++wallRows;
                wallArea += wall->area;
                wallVolume += wall->volume;
                EXPECT_EQ((*records)[r].entityId().getXRefHandle(), insert.handle());
            }
        EXPECT_EQ(wallRows, 4);
        EXPECT_NEAR(wallArea, 90.00, 1e-6);
        EXPECT_NEAR(wallVolume, 25.80, 1e-6);
    }
}

TEST_F(SlabXRefTakeOffTest, HolesAndTheirMarkersThroughTheSlabsOwnReference) {
    // Two holes; a marker inside the referenced drawing names ring 1, one in the drawing
    // itself names ring 2 of the same slab, which it cannot see that way.
    ASSERT_NO_FATAL_FAILURE(attach("units metres\nslab 0 0.2  0 0  10 0  10 8  0 8\n"
                                   "hole 1 1  2 1  2 2  1 2\nhole 5 1  7 1  7 2  5 2\nmass box 8 6 0  0.2 0.2 0.2\n",
                                   false));
    ASSERT_EQ(massElements.size(), 1u);
    auto* own = new QelDbMassElem;
    ASSERT_EQ(own->setBox(0.2, 0.2, 0.2), Korv::eOk);
    const KvDbObjectId ownMarker = add(own);
    testkit::RefurbishDouble refurbish;
    refurbish.states[slabId] = 1;
    refurbish.ringMarkers[massElements[0]] = {slabId, 1};
    refurbish.ringMarkers[ownMarker] = {slabId, 2};
    testkit::AttachedService<ZevaIfRefurbish> attached(L"ZevaDbVarsRenovation", &refurbish);

    // With the referenced drawing's switch off each hole is still measured alone; the
    // switch is put back.
    qelarch::setDrawingSwitch(referenced, false);
    Manager manager;
    QzArray<QzQntEntityData> records;
    {
        StrictXrefWrites strict;
        EXPECT_EQ(manager.collectEntitiesByStandardSelection(records), Korv::eOk);
    }
    EXPECT_FALSE(qelarch::isDrawingSwitchOn(referenced));
    qelarch::setDrawingSwitch(referenced, true);
    const QzQntEntityData* row = slabRowOf(records);
    ASSERT_NE(row, nullptr);
    const QzArray<QzQntSubAreaData>& subs = row->subAreaArray();
    ASSERT_EQ(subs.GetSize(), 3);
    EXPECT_EQ(subs[1].name(), CString(L"Aussparung1"));
    EXPECT_EQ(subs[1].refType(), 2) << "marked through the slab's own reference";
    EXPECT_EQ(subs[2].name(), CString(L"Aussparung2"));
    EXPECT_EQ(subs[2].refType(), 1) << "a marker seen another way names nothing";
    const double areas[] = {1.0, 2.0};
    for (int k = 1; k <= 2; ++k) {
        const auto* hole = dynamic_cast<const QzQntSlabData*>(subs[k].quantities());
        ASSERT_NE(hole, nullptr);
        EXPECT_NEAR(hole->area, areas[k - 1], 1e-9);
        EXPECT_NEAR(hole->volume, areas[k - 1] * 0.2, 1e-9);
    }
}

TEST_F(SlabXRefTakeOffTest, AReferencedSlabUnderTheDrawingsOwnWallsAndColumn) {
    // The slab of the take-off house in the reference; its walls and its column drawn in the
    // drawing itself where the insertion puts the slab.
    ASSERT_NO_FATAL_FAILURE(attach("units metres\n"
                                   "slab -0.2 0.4  -0.15 -0.15  10.15 -0.15  10.15 8.15  -0.15 8.15\n"
                                   "hole 1.0 5.5  3.6 5.5  3.6 6.6  1.0 6.6\n",
                                   false));
    const KvDbObjectId referencedSlab = slabId;
    ASSERT_NO_FATAL_FAILURE(build("units metres\nmaterial Mauerwerk\nwallstyle Mauerwerk Mauerwerk=Mauerwerk\n"
                                  "wall 20 5  30 5  0.3 2.5\nwall 30 5  30 13  0.3 2.5\n"
                                  "wall 30 13  20 13  0.3 2.5\nwall 20 13  20 5  0.3 2.5\n"));
    ASSERT_EQ(walls.size(), 4u);
    addColumn(nullptr, KvGeVector3d(20, 5, 0));
    PriorityTable priorities;
    priorities.byClass = {{QelDbWall::desc(), 200}, {QelDbSlab::desc(), 100}, {QelsDbMember::desc(), 50}};
    testkit::AttachedService<ZevaIfPriorities> attached(L"ZevaDbVarsPriorities", &priorities);

    Manager manager;
    QzArray<QzQntEntityData> records;
    {
        StrictXrefWrites strict;
        ASSERT_EQ(manager.collectEntitiesByStandardSelection(records), Korv::eOk);
    }
    const QzQntEntityData* row = slabRowOf(records);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->entityId().getId(), referencedSlab);
    EXPECT_EQ(row->entityId().getXRefHandle(), insert.handle());
    const QzArray<QzQntSubAreaData>& subs = row->subAreaArray();
    ASSERT_EQ(subs.GetSize(), 3);
    EXPECT_EQ(subs[1].name(), CString(L"Aussparung1"));
    EXPECT_EQ(subs[2].name(), CString(L"Stütze1_Stuetze"));
    const auto* column = dynamic_cast<const QzQntSlabData*>(subs[2].quantities());
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->objectId, columnId);
    EXPECT_NEAR(column->volume, 0.036, 1e-6);
    EXPECT_NEAR(column->area, 0.09, 1e-6);
    const auto* net = dynamic_cast<const QzQntSlabData*>(row->quantities());
    ASSERT_NE(net, nullptr);
    EXPECT_NEAR(net->area, 82.63, 1e-6);
    EXPECT_NEAR(net->volume, 33.016, 1e-6);

    // Each wall loses the slab volume it stands in, as when the slab is its own.
    double wallArea = 0, wallVolume = 0;
    int wallRows = 0;
    for (INT_PTR r = 0; r < records.GetSize(); ++r) {
        const auto* wall = dynamic_cast<const QzQntWallData*>(records[r].quantities());
        if (wall == nullptr) continue;
        SCOPED_TRACE(r);
        ++wallRows;
        wallArea += wall->area;
        wallVolume += wall->volume;
        int slabSubAreas = 0;
        for (INT_PTR s = 0; s < records[r].subAreaArray().GetSize(); ++s)
            if (records[r].subAreaArray()[s].subEntity() == zeva::kSubAreaSlab) ++slabSubAreas;
        EXPECT_EQ(slabSubAreas, 1);
    }
    EXPECT_EQ(wallRows, 4);
    EXPECT_NEAR(wallArea, 90.00, 1e-6);
    EXPECT_NEAR(wallVolume, 25.80, 1e-6);
}

} // namespace slabxreftest
