// Roofs against rooms and mass elements, and the roof calculator of the take-off: the hip
// roof of the sample house (plate 2.50, slopes 30°, thickness 0.20 over -0.15 .. 10.15 ×
// -0.15 .. 8.15) with chimneys through its south face.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../src/calc/JnDbQntCalculationChain.h"
#include "QntTestUtil.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/JnDbQuantityIdManager.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaIfRoof.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvmksample/SampleScene.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelResMgr.h"
#include "qelprofile/QelGeProfile.h"
#include "volumod/Body.h"

namespace {

CString loadedCText(unsigned id) {
    std::wstring text;
    EXPECT_TRUE(QelResMgr::loadString(L"ZevaQuantitiesDb", id, text));
    return CString(text.c_str());
}

const double kCos30 = std::cos(30.0 * M_PI / 180.0);
const char* const kHouseRoof = "units metres\nroof 2.5 30 30 30 30 -0.15 -0.15 10.15 -0.15 10.15 8.15 -0.15 8.15\n";

// The take-off manager with the relation map the tests fill directly.
struct RoofManager : JnDbQntBpCalculationManager {
    RelationMap& massElementsOfRoofs() { return roofMassElements; }
};

struct RoofTakeOffTest : QntTest {
    ZevaIfRoof* adapter = ZevaIfRoof::instance();
    RoofManager manager;
    KvDbObjectId roofId;

    void SetUp() override {
        QntTest::SetUp();
        kvsample::SceneResult result;
        ASSERT_EQ(kvsample::buildScene(db.get(), kHouseRoof, result), Korv::eOk) << result.error;
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
        const KvDbObjectIdArray all = ms->entityIds();
        ms->close();
        ASSERT_EQ(all.length(), 1);
        roofId = all[0];
    }
    void TearDown() override {
        adapter->setObject(nullptr);
        QntTest::TearDown();
    }
    static QzDbObjectId seen(KvDbObjectId id) { return QzDbObjectId(id, KvDbHandle(), QzArray<KvDbHandle>()); }
    // A chimney 0.60 × 0.60 × 7.00 standing on the ground with its corner at (x, y).
    KvDbObjectId chimney(double x, double y) {
        auto* e = new QelDbMassElem;
        EXPECT_EQ(e->setBox(0.6, 0.6, 7.0), Korv::eOk);
        EXPECT_EQ(e->setEcs(KvGeMatrix3d::translation(KvGeVector3d(x, y, 0))), Korv::eOk);
        const KvDbObjectId id = add(e);
        // The run numbers the objects it relates to a roof before it measures them.
        KvDbEntity* object = nullptr;
        EXPECT_EQ(kvdbOpenObject(object, id, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(JnDbQuantityIdManager::instance().createQuantityId(object, seen(id), false), Korv::eOk);
        object->close();
        return id;
    }
    // The room 9.70 × 7.70 between the inner faces of the house's walls.
    static std::unique_ptr<QelGeProfile> room() {
        auto profile = std::make_unique<QelGeProfile>();
        EXPECT_EQ(profile->appendRing(qnttest::rectRing(0.15, 0.15, 9.85, 7.85)), Korv::eOk);
        return profile;
    }
    // Runs the roof calculator over the drawing's roof and nets the records.
    QzArray<QzQntEntityData> takeOff() {
        EXPECT_EQ(manager.bindAdapters(), Korv::eOk);
        EXPECT_EQ(manager.readSettings(), Korv::eOk);
        KvDbEntity* roof = nullptr;
        EXPECT_EQ(kvdbOpenObject(roof, roofId, KvDb::kForRead), Korv::eOk);
        JnDbQntCalculationManagerImp::EntityList entities;
        entities.Add(roof);
        QzArray<QzDbObjectId> ids;
        ids.Add(seen(roofId));
        uint64_t word1 = ~uint64_t(0), word2 = ~uint64_t(0);
        JnDbQntCalculationManagerImp::Classifications all;
        for (uint16_t c = 0; c < 4; ++c) all.Add(c);
        QzArray<QzQntEntityData> records;
        EXPECT_EQ(manager.calculateRoofQuantities(entities, ids, word1, word2, records, false, all), Korv::eOk);
        EXPECT_EQ(entities.GetSize(), 0) << "the roof leaves the lists";
        roof->close();
        for (INT_PTR r = 0; r < records.GetSize(); ++r) (void)manager.calculateEntityQuantities(records[r]);
        return records;
    }
};

const QzQntRoofData& roofData(const QzQuantitiesData* record) { return *dynamic_cast<const QzQntRoofData*>(record); }

TEST_F(RoofTakeOffTest, RoomAreaIsTheUndersideOverTheRoomAboveTheHeight) {
    const auto outline = room();
    KvDbObject* roof = nullptr;
    ASSERT_EQ(kvdbOpenObject(roof, roofId, KvDb::kForRead), Korv::eOk);
    struct Case {
        double height, area;
    };
    for (const Case& c : {Case{0.0, 74.69 / kCos30}, Case{4.0, 15.842 / kCos30}, Case{6.0, 0.0}}) {
        double area = -1.0;
        EXPECT_EQ(
            adapter->getRoomArea(roof, Volumod::Plane(), outline.get(), c.height, area, false, KvGeMatrix3d::kIdentity),
            Korv::eOk);
        EXPECT_NEAR(area, c.area, 2e-3) << "height " << c.height;
    }
    // Bad input: a null outline or a non-roof (15), no object (3); the area is reset.
    double area = -1.0;
    EXPECT_EQ(adapter->getRoomArea(roof, Volumod::Plane(), nullptr, 0.0, area, false, KvGeMatrix3d::kIdentity),
              Korv::eNothingThere);
    EXPECT_EQ(area, 0.0);
    EXPECT_EQ(adapter->getRoomArea(nullptr, Volumod::Plane(), outline.get(), 0.0, area, false, KvGeMatrix3d::kIdentity),
              Korv::eBadInput);
    roof->close();
    auto* wall = new QelDbWall;
    ASSERT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 0.3, 2.5), Korv::eOk);
    const KvDbObjectId wallId = add(wall);
    KvDbObject* other = nullptr;
    ASSERT_EQ(kvdbOpenObject(other, wallId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(adapter->getRoomArea(other, Volumod::Plane(), outline.get(), 0.0, area, false, KvGeMatrix3d::kIdentity),
              Korv::eNothingThere);
    other->close();
}

TEST_F(RoofTakeOffTest, MassQuantitiesOfAChimneyThroughTheSouthFace) {
    const KvDbObjectId through = chimney(2.0, 1.0);
    const KvDbObjectId clear = chimney(20.0, 20.0);
    KvDbObject* roof = nullptr;
    ASSERT_EQ(kvdbOpenObject(roof, roofId, KvDb::kForRead), Korv::eOk);
    double under = -1, top = -1, volume = -1;
    EXPECT_EQ(adapter->getMassQnt(roof, seen(roofId), seen(through), under, top, volume), Korv::eOk);
    EXPECT_NEAR(under, 0.36 / kCos30, 1e-4);
    EXPECT_NEAR(top, 0.36 / kCos30, 1e-4);
    EXPECT_NEAR(volume, 0.36 * 0.20 / kCos30, 1e-4);
    EXPECT_EQ(adapter->getMassQnt(roof, seen(roofId), seen(clear), under, top, volume), Korv::eOk);
    EXPECT_EQ(under, 0.0);
    EXPECT_EQ(top, 0.0);
    EXPECT_EQ(volume, 0.0);
    // A mass element that does not open, and an object that is not a roof.
    EXPECT_EQ(adapter->getMassQnt(roof, seen(roofId), seen(KvDbObjectId()), under, top, volume), Korv::eBadInput);
    EXPECT_EQ(adapter->getMassArea(roof, KvDbObjectId(), true, under), Korv::eBadInput);
    roof->close();
    KvDbObject* element = nullptr;
    ASSERT_EQ(kvdbOpenObject(element, through, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(adapter->getMassQnt(element, seen(through), seen(through), under, top, volume), Korv::eNothingThere);
    element->close();
}

TEST_F(RoofTakeOffTest, RoofRowLosesWhatItsChimneysTake) {
    // Without mass elements: one sub-area, net = gross.
    QzArray<QzQntEntityData> plain = takeOff();
    ASSERT_EQ(plain.GetSize(), 1);
    EXPECT_EQ(plain[0].type(), QzQntEntityType::kRoof);
    EXPECT_EQ(plain[0].description(), loadedCText(8058));
    ASSERT_EQ(plain[0].subAreaArray().GetSize(), 1);
    const QzQntSubAreaData& own = plain[0].subAreaArray()[0];
    EXPECT_EQ(own.subEntity(), zeva::kSubAreaRoof);
    EXPECT_FALSE(own.subtract());
    const QzQntRoofData& gross = roofData(own.quantities());
    EXPECT_NEAR(gross.interiorSurface, 85.49 / kCos30, 1e-3);
    EXPECT_NEAR(gross.volume, 85.49 * 0.20 / kCos30, 1e-3);
    EXPECT_NEAR(roofData(plain[0].quantities()).interiorSurface, gross.interiorSurface, 1e-9);

    // One chimney, then a second identical one further east: one deduction listing both
    // numbers ascending.
    const KvDbObjectId first = chimney(2.0, 1.0);
    manager.massElementsOfRoofs()[seen(roofId)].Add(seen(first));
    QzArray<QzQntEntityData> one = takeOff();
    ASSERT_EQ(one.GetSize(), 1);
    ASSERT_EQ(one[0].subAreaArray().GetSize(), 2);
    const QzQntSubAreaData& cut = one[0].subAreaArray()[1];
    EXPECT_EQ(cut.name(), loadedCText(8059));
    EXPECT_EQ(cut.subEntity(), zeva::kSubAreaRoof);
    EXPECT_TRUE(cut.subtract());
    EXPECT_TRUE(cut.vobArea(0));
    EXPECT_TRUE(cut.vobVolume(0));
    const QzQntRoofData& net = roofData(one[0].quantities());
    EXPECT_NEAR(net.interiorSurface, 98.300, 2e-3);
    EXPECT_NEAR(net.exteriorSurface, 98.300, 2e-3);
    EXPECT_NEAR(net.volume, 19.660, 2e-3);

    const KvDbObjectId second = chimney(7.1, 1.0);
    manager.massElementsOfRoofs()[seen(roofId)].Add(seen(second));
    QzArray<QzQntEntityData> two = takeOff();
    ASSERT_EQ(two[0].subAreaArray().GetSize(), 2) << "equal chimneys merge";
    const QzArray<unsigned int>& numbers = two[0].subAreaArray()[1].quantities()->mainIds;
    ASSERT_EQ(numbers.GetSize(), 2);
    EXPECT_LT(numbers[0], numbers[1]);
    EXPECT_NEAR(roofData(two[0].quantities()).interiorSurface, 97.884, 2e-3);
    EXPECT_NEAR(roofData(two[0].quantities()).volume, 19.577, 2e-3);
}

TEST_F(RoofTakeOffTest, DemolishedChimneyIsLeftOutUnlessItsClassificationIsSelected) {
    testkit::RefurbishDouble refurbish;
    testkit::AttachedService<ZevaIfRefurbish> withRefurbish(L"ZevaDbVarsRenovation", &refurbish);
    const KvDbObjectId demolished = chimney(2.0, 1.0);
    refurbish.states[demolished] = 0; // classification 1
    manager.massElementsOfRoofs()[seen(roofId)].Add(seen(demolished));
    EXPECT_EQ(manager.bindAdapters(), Korv::eOk);
    KvDbEntity* roof = nullptr;
    ASSERT_EQ(kvdbOpenObject(roof, roofId, KvDb::kForRead), Korv::eOk);
    for (bool withClassification1 : {false, true}) {
        JnDbQntCalculationManagerImp::EntityList entities;
        entities.Add(roof);
        QzArray<QzDbObjectId> ids;
        ids.Add(seen(roofId));
        uint64_t word1 = ~uint64_t(0), word2 = ~uint64_t(0);
        JnDbQntCalculationManagerImp::Classifications selected;
        selected.Add(0);
        if (withClassification1) selected.Add(1);
        QzArray<QzQntEntityData> records;
        EXPECT_EQ(manager.calculateRoofQuantities(entities, ids, word1, word2, records, false, selected), Korv::eOk);
        ASSERT_EQ(records.GetSize(), 1);
        EXPECT_EQ(records[0].subAreaArray().GetSize(), withClassification1 ? 2 : 1);
    }
    roof->close();
}

TEST_F(RoofTakeOffTest, MassAreaCountsNoFaceOnTheUndersidesMirrorPlane) {
    // A roof whose south underside passes 0.05 below its origin (square to the face): the
    // plane parallel to it 0.05 above the origin is its mirror through the origin. A mass
    // element whose sloped top lies on that mirror plane, inside the roof's thickness,
    // shares no face with the underside but its bottom.
    auto* roof = new QelDbRoof;
    const QelRoofEdge slope{30.0 * M_PI / 180.0, false};
    ASSERT_EQ(roof->set({{0, 0}, {10, 0}, {10, 8}, {0, 8}}, {slope, slope, slope, slope}, -0.05 / kCos30), Korv::eOk);
    const KvDbObjectId mirrored = add(roof);
    const double tan30 = std::tan(30.0 * M_PI / 180.0);
    // The mirror plane: 0.10 above the underside, square to the face.
    const auto top = [&](double x, double y) {
        return Volumod::Point3d(x, y, -0.05 / kCos30 + y * tan30 + 0.10 / kCos30);
    };
    const Volumod::Point3d corners[4] = {top(2.0, 1.0), top(2.0, 1.6), top(2.6, 1.6), top(2.6, 1.0)};
    auto* element = new QelDbMassElem;
    ASSERT_EQ(element->setBody(Volumod::Body::extrusion(corners, nullptr, 4, Volumod::Vector3d(0, 0, -5))), Korv::eOk);
    const KvDbObjectId elementId = add(element);
    KvDbObject* object = nullptr;
    ASSERT_EQ(kvdbOpenObject(object, mirrored, KvDb::kForRead), Korv::eOk);
    double under = 0.0, topArea = 0.0;
    EXPECT_EQ(adapter->getMassArea(object, elementId, true, under), Korv::eOk);
    EXPECT_NEAR(under, 0.36 / kCos30, 1e-4) << "the top on the mirror plane does not count";
    EXPECT_EQ(adapter->getMassArea(object, elementId, false, topArea), Korv::eOk);
    EXPECT_NEAR(topArea, 0.0, 1e-9) << "the element ends inside the roof";
    object->close();
}

} // namespace
