// The dormer's geometry on its master roof: bodies, elevations, the base line on the roof
// surface, the distance to the roof's lowest level and the roof-selection test.
#include <memory>

#include "MasterRoofTestUtil.h"
#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzDbXdata.h"
#include "ZevaRoofDb/JnDbDormerGeometry.h"
#include "ZevaRoofDb/JnDbDormerManager.h"
#include "ZevaRoofDb/ZevaDbAnchorDormer.h"
#include "kvcore/KvEdEditorServices.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbWall.h"

namespace {

using MasterRoofGeometryTest = MasterRoofTest;

// A class derived from the roof slab: not a master roof of its own.
class DerivedRoofSlab : public QelDbRoofSlab {
public:
    static KvRxClass* cls;
    KvRxClass* isA() const override { return cls; }
};
KvRxClass* DerivedRoofSlab::cls = nullptr;

// A class derived from the mass element.
class DerivedMassElem : public QelDbMassElem {
public:
    static KvRxClass* cls;
    KvRxClass* isA() const override { return cls; }
};
KvRxClass* DerivedMassElem::cls = nullptr;

KvDbObjectId addMassElement(MasterRoofTest& t, const KvGePoint3d& at) {
    auto* mass = new QelDbMassElem;
    EXPECT_EQ(mass->setBox(2, 2, 1), Korv::eOk);
    EXPECT_EQ(mass->setLocation(at), Korv::eOk);
    return t.add(mass);
}

void setOverhang(const KvDbObjectId& id, double value) {
    ASSERT_EQ(QzDbUtils::registerQZApp(id.database()), Korv::eOk);
    KvDbObject* obj = nullptr;
    ASSERT_EQ(kvdbOpenObject(obj, id, KvDb::kForWrite), Korv::eOk);
    resbuf* chain = QzDbXdata::createQzChain();
    ASSERT_TRUE(QzDbXdata::writeDouble(chain, L"OVERHANG", value));
    EXPECT_EQ(obj->setXData(chain), Korv::eOk);
    QzDbXdata::killChain(chain);
    obj->close();
}

// A record of a new dormer picked on the master roof from (x1, y) to (x2, y).
JnDbDormerData picked(const KvDbObjectId& roof, double x1, double x2, double y, double insertion) {
    JnDbDormerData data;
    data.setMasterRoofId(roof);
    data.setFirstPoint(KvGePoint2d(x1, y));
    data.setSecondPoint(KvGePoint2d(x2, y));
    data.setInsertionHeight(insertion);
    return data;
}

// The insertion height at which the shed roof's top surface lies at plan distance y from its eave.
double heightAtDistance(double y) {
    return y * std::tan(MasterRoofTest::kSlope) + 0.2 / std::cos(MasterRoofTest::kSlope);
}

} // namespace

TEST_F(MasterRoofGeometryTest, EachMasterRoofKindHasItsElevation) {
    const KvDbObjectId roof = addRoof(false, KvGePoint3d(0, 0, 10.0), 2.0);
    const KvDbObjectId slabWith = addSlab(KvGePoint3d(0, 0, 5.0));
    setOverhang(slabWith, 0.3);
    const KvDbObjectId slabWithout = addSlab(KvGePoint3d(20, 0, 5.0));
    const KvDbObjectId mass = addMassElement(*this, KvGePoint3d(0, 0, 3.0));
    struct Case {
        KvDbObjectId id;
        double elevation;
    };
    for (const Case& c : {Case{roof, 12.0}, Case{slabWith, 5.3}, Case{slabWithout, 5.0}, Case{mass, 3.0}}) {
        QelDbGeo* geo = openFor<QelDbGeo>(c.id);
        double elevation = -1.0;
        EXPECT_TRUE(JnDbDormerGeometry::getMasterRoofElevation(geo, elevation));
        EXPECT_NEAR(elevation, c.elevation, 1e-12);
        geo->close();
    }
    auto* wall = new QelDbWall;
    ASSERT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(3, 0, 0), 0.2, 2.5), Korv::eOk);
    double unchanged = 7.0;
    EXPECT_FALSE(JnDbDormerGeometry::getMasterRoofElevation(wall, unchanged));
    EXPECT_FALSE(JnDbDormerGeometry::getMasterRoofElevation(nullptr, unchanged));
    EXPECT_EQ(unchanged, 7.0);
    delete wall;
}

TEST_F(MasterRoofGeometryTest, ARoofsElevationIsTheLowestOfItsSlopedEdgesOwnHeights) {
    // Tipped about x by -0.1, the roof's edges lie at different heights: those starting at y 0 at
    // 10 + 2 cos 0.1, those starting at y 6 lower by 6 sin 0.1. A gable edge counts for none.
    const double a = 0.1, high = 10.0 + 2.0 * std::cos(a), low = high - 6.0 * std::sin(a);
    struct Case {
        bool hip;
        double elevation;
    };
    for (const Case& c : {Case{true, low}, Case{false, high}}) {
        SCOPED_TRACE(c.hip);
        const KvDbObjectId id = addRoof(c.hip, KvGePoint3d::kOrigin, 2.0);
        QelDbGeo* roof = openFor<QelDbGeo>(id, KvDb::kForWrite);
        ASSERT_EQ(roof->setEcs(KvGeMatrix3d::translation(KvGeVector3d(0, 0, 10.0)) *
                               KvGeMatrix3d::rotation(-a, KvGeVector3d::kXAxis)),
                  Korv::eOk);
        double elevation = -1.0;
        EXPECT_TRUE(JnDbDormerGeometry::getMasterRoofElevation(roof, elevation));
        EXPECT_NEAR(elevation, c.elevation, 1e-12);
        roof->close();
    }
}

TEST_F(MasterRoofGeometryTest, ARoofWithoutSlopedEdgeHasNoElevationAndTheCalculationsRefuseIt) {
    // Flat faces given explicitly: the roof has a body but no edge below a right angle.
    auto* flat = new QelDbRoof;
    std::vector<QelRoofEdge> edges(4);
    for (QelRoofEdge& e : edges) e.gable = true;
    ASSERT_EQ(flat->set({{0, 0}, {10, 0}, {10, 6}, {0, 6}}, edges, 2.0), Korv::eOk);
    const KvDbObjectId id = add(flat);
    QelDbGeo* geo = openFor<QelDbGeo>(id);
    double elevation = 4.0;
    EXPECT_FALSE(JnDbDormerGeometry::getMasterRoofElevation(geo, elevation)) << "not 1e100 plus z";
    EXPECT_EQ(elevation, 4.0);
    geo->close();
    JnDbDormerData data = picked(id, 4, 6, 2, 0.5);
    EXPECT_EQ(static_cast<int>(JnDbDormerGeometry::getDormerCalculation(data, true, nullptr, true)), 3);
    EXPECT_EQ(static_cast<int>(JnDbDormerGeometry::getJiglerCalculation(data, true)), 3);
}

TEST_F(MasterRoofGeometryTest, BodiesComeOnlyFromRoofsRoofSlabsAndMassElementsThemselves) {
    const KvDbObjectId roof = addRoof(true), slab = addSlab(KvGePoint3d(20, 0, 0));
    const KvDbObjectId mass = addMassElement(*this, KvGePoint3d(40, 0, 0));
    for (const KvDbObjectId& id : {roof, slab, mass}) {
        QelDbGeo* geo = openFor<QelDbGeo>(id);
        Volumod::Body* body = nullptr;
        EXPECT_TRUE(JnDbDormerGeometry::getBody(geo, body));
        ASSERT_NE(body, nullptr);
        // In world coordinates: the slab's body lies at its location.
        if (id == slab) {
            EXPECT_NEAR(body->interval().lower().x, 20.0, 1e-9);
        }
        EXPECT_FALSE(body->isNull());
        delete body;
        geo->close();
    }
    QelDbWall wall;
    ASSERT_EQ(wall.set(KvGePoint3d(0, 0, 0), KvGePoint3d(3, 0, 0), 0.2, 2.5), Korv::eOk);
    DerivedRoofSlab::cls = newKvRxClass(
        L"TestDerivedRoofSlab", L"QelDbRoofSlab", 33, 0, 0,
        [] { return static_cast<KvRxObject*>(new DerivedRoofSlab); }, nullptr, nullptr);
    DerivedRoofSlab derived;
    KvArray<KvGePoint2d> pts;
    for (const KvGePoint2d& p : {KvGePoint2d(0, 0), KvGePoint2d(4, 0), KvGePoint2d(4, 4), KvGePoint2d(0, 4)})
        pts.append(p);
    QelGeProfile outline;
    ASSERT_EQ(outline.appendRing(QelGeRing(pts)), Korv::eOk);
    ASSERT_EQ(derived.setOutline(outline), Korv::eOk);
    for (const QelDbGeo* geo : {static_cast<const QelDbGeo*>(&wall), static_cast<const QelDbGeo*>(&derived),
                                static_cast<const QelDbGeo*>(nullptr)}) {
        Volumod::Body stale;
        Volumod::Body* body = &stale;
        EXPECT_FALSE(JnDbDormerGeometry::getBody(geo, body));
        EXPECT_EQ(body, nullptr);
    }
    deleteKvRxClass(DerivedRoofSlab::cls);
}

TEST_F(MasterRoofGeometryTest, ARoofWithoutPiecesHasNoBody) {
    // An empty union is no body: the calculations give "no body", not a point-search failure.
    const KvDbObjectId id = add(new QelDbRoof);
    QelDbGeo* geo = openFor<QelDbGeo>(id);
    Volumod::Body* body = nullptr;
    EXPECT_FALSE(JnDbDormerGeometry::getBody(geo, body));
    EXPECT_EQ(body, nullptr);
    KvGePoint3d result;
    EXPECT_EQ(static_cast<int>(JnDbDormerGeometry::getDormerToInsertion(
                  geo, 1.0, KvGePoint3d(1, 1, 0), KvGePoint3d(2, 1, 0), KvGeVector3d(0, 0, 1), result)),
              15);
    geo->close();
}

TEST_F(MasterRoofGeometryTest, TheDormerAnchorFollowsTheKindOfItsMasterRoof) {
    DerivedRoofSlab::cls = newKvRxClass(
        L"TestDerivedRoofSlab", L"QelDbRoofSlab", 33, 0, 0,
        [] { return static_cast<KvRxObject*>(new DerivedRoofSlab); }, nullptr, nullptr);
    DerivedMassElem::cls = newKvRxClass(
        L"TestDerivedMassElem", L"QelDbMassElem", 33, 0, 0,
        [] { return static_cast<KvRxObject*>(new DerivedMassElem); }, nullptr, nullptr);
    kvrxBuildClassHierarchy();
    auto* slab = new DerivedRoofSlab;
    KvArray<KvGePoint2d> pts;
    for (const KvGePoint2d& p : {KvGePoint2d(0, 0), KvGePoint2d(4, 0), KvGePoint2d(4, 4), KvGePoint2d(0, 4)})
        pts.append(p);
    QelGeProfile outline;
    ASSERT_EQ(outline.appendRing(QelGeRing(pts)), Korv::eOk);
    ASSERT_EQ(slab->setOutline(outline), Korv::eOk);
    auto* mass = new DerivedMassElem;
    ASSERT_EQ(mass->setBox(2, 2, 1), Korv::eOk);
    struct Case {
        KvDbObjectId host;
        const KvRxClass* anchor;
    };
    const KvDbObjectId derivedSlab = add(slab), derivedMass = add(mass);
    for (const Case& c : {Case{addRoof(true), ZevaDbAnchorDormerToRoof::desc()},
                          Case{derivedSlab, ZevaDbAnchorDormerToRoofSlab::desc()},
                          Case{derivedMass, ZevaDbAnchorDormerToComplexRoof::desc()}}) {
        ZevaDbDormer dormer;
        EXPECT_EQ(JnDbDormerManager::instance().applyDormerToRoofAnchor(&dormer, c.host), Korv::eOk);
        std::unique_ptr<QelDbAnchorToRef> anchor(dormer.takeHeldAnchor());
        ASSERT_NE(anchor, nullptr);
        EXPECT_EQ(anchor->isA(), c.anchor);
        EXPECT_EQ(anchor->referenceId(), c.host);
    }
    ZevaDbDormer dormer;
    auto* wall = new QelDbWall;
    ASSERT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(3, 0, 0), 0.2, 2.5), Korv::eOk);
    EXPECT_EQ(JnDbDormerManager::instance().applyDormerToRoofAnchor(&dormer, add(wall)), Korv::eBadInput);
    EXPECT_EQ(dormer.takeHeldAnchor(), nullptr);
    for (const KvDbObjectId& id : {derivedSlab, derivedMass})
        EXPECT_EQ(QzDbEntityUtils::eraseObject(id, true), Korv::eOk);
    deleteKvRxClass(DerivedRoofSlab::cls);
    deleteKvRxClass(DerivedMassElem::cls);
    kvrxBuildClassHierarchy();
}

TEST_F(MasterRoofGeometryTest, APickedDormerLiesOnTheRoofAtItsInsertionHeight) {
    const KvDbObjectId roof = addRoof(false, KvGePoint3d(0, 0, 1.0));
    JnDbDormerData data = picked(roof, 4, 6, 2, heightAtDistance(2.0));
    ASSERT_EQ(JnDbDormerGeometry::getDormerCalculation(data, true, nullptr, true), Korv::eOk);
    EXPECT_DOUBLE_EQ(data.masterRoofElevation(), 1.0);
    const double z = 1.0 + heightAtDistance(2.0);
    EXPECT_TRUE(data.firstPointTransf().isEqualTo(KvGePoint3d(4, 2, z), KvGeTol(1e-9, 1e-9)));
    EXPECT_TRUE(data.secondPointTransf().isEqualTo(KvGePoint3d(6, 2, z), KvGeTol(1e-9, 1e-9)));
    EXPECT_NEAR(data.length(), 2.0, 1e-9);
    EXPECT_EQ(data.selectedFaces().GetSize(), 1);
    EXPECT_FALSE(data.masterRoofBody().isNull());

    // Read back from exactly there, both points stay.
    JnDbDormerData back = data;
    ASSERT_EQ(JnDbDormerGeometry::getDormerCalculation(back, false, nullptr, false), Korv::eOk);
    EXPECT_TRUE(back.firstPointTransf().isEqualTo(data.firstPointTransf(), KvGeTol(1e-12, 1e-12)));
    EXPECT_TRUE(back.secondPointTransf().isEqualTo(data.secondPointTransf(), KvGeTol(1e-12, 1e-12)));
}

TEST_F(MasterRoofGeometryTest, TheDistanceToTheEaveLeavesRoomForTheWallsByTheirJustification) {
    const KvDbObjectId roof = addRoof(false);
    struct Case {
        QelArch::WallJustifType justify;
        bool frontDiffers;
        double distance;
    };
    for (const Case& c : {Case{QelArch::kCenter, false, 1.85}, Case{QelArch::kLeft, false, 1.7},
                          Case{QelArch::kRight, false, 2.0}, Case{QelArch::kLeft, true, 1.7}}) {
        SCOPED_TRACE(c.distance);
        JnDbDormerData data = picked(roof, 4, 6, 2, heightAtDistance(2.0));
        JnDbDormerWallData wall;
        wall.setStyleWidth(0.3);
        wall.setJustifyType(c.justify);
        // The front wall's values count only while it differs from the side walls.
        JnDbDormerWallData other;
        other.setStyleWidth(0.9);
        other.setJustifyType(QelArch::kCenter);
        data.setSideWalls(c.frontDiffers ? other : wall);
        data.setFrontWall(c.frontDiffers ? wall : other);
        data.setFrontWallIsDifferent(c.frontDiffers);
        ASSERT_EQ(JnDbDormerGeometry::getDormerCalculation(data, true, nullptr, true), Korv::eOk);
        EXPECT_NEAR(data.roofEdgeDistance(), c.distance, 1e-9);
    }
    // With the master roof given by the caller the distance is not measured.
    JnDbDormerData data = picked(roof, 4, 6, 2, heightAtDistance(2.0));
    QelDbGeo* geo = openFor<QelDbGeo>(roof);
    ASSERT_EQ(JnDbDormerGeometry::getDormerCalculation(data, true, geo, true), Korv::eOk);
    geo->close();
    EXPECT_EQ(data.roofEdgeDistance(), 0.0);
}

TEST_F(MasterRoofGeometryTest, TheJigTakesTheBodyOnceAndKeepsBothPointsOnOneFace) {
    const KvDbObjectId roof = addRoof(true);
    JnDbDormerData data = picked(roof, 4, 6, 1.5, heightAtDistance(1.5));
    data.setPickFirstPoint(true);
    const unsigned before = JnDbDormerGeometry::bodiesTaken();
    for (int frame = 0; frame < 5; ++frame) ASSERT_EQ(JnDbDormerGeometry::getJiglerCalculation(data, true), Korv::eOk);
    EXPECT_EQ(JnDbDormerGeometry::bodiesTaken() - before, 1u) << "later frames reuse the record's body";
    EXPECT_NEAR(data.length(), 2.0, 1e-9);

    // The second point dragged onto the east face of the hip roof: both must lie on one face.
    data.setPickFirstPoint(false);
    data.setPickSecondPoint(true);
    const KvGePoint3d keptSecond = data.secondPointTransf();
    data.setSecondPoint(KvGePoint2d(9.5, 3.0));
    EXPECT_EQ(static_cast<int>(JnDbDormerGeometry::getJiglerCalculation(data, true)), 10016)
        << "the dormer's reason: its base line leaves its roof face";
    EXPECT_TRUE(data.secondPointTransf().isEqualTo(keptSecond));
    data.setSecondPoint(KvGePoint2d(7.0, 1.5));
    ASSERT_EQ(JnDbDormerGeometry::getJiglerCalculation(data, true), Korv::eOk);
    EXPECT_NEAR(data.length(), 3.0, 1e-9);

    // Outside the jig the body is taken at every call.
    const unsigned reading = JnDbDormerGeometry::bodiesTaken();
    for (int i = 0; i < 2; ++i) ASSERT_EQ(JnDbDormerGeometry::getJiglerCalculation(data, false), Korv::eOk);
    EXPECT_EQ(JnDbDormerGeometry::bodiesTaken() - reading, 2u);
}

TEST_F(MasterRoofGeometryTest, TheInsertionPointIsFoundOnTheRoofAtTheHeight) {
    const KvDbObjectId roof = addRoof(false);
    QelDbGeo* geo = openFor<QelDbGeo>(roof);
    KvGePoint3d result;
    const double h = heightAtDistance(3.0);
    ASSERT_EQ(JnDbDormerGeometry::getDormerToInsertion(geo, h, KvGePoint3d(5, 1, 10), KvGePoint3d(5, 1, 10),
                                                       KvGeVector3d(0, 0, 1), result),
              Korv::eOk);
    EXPECT_NEAR(result.z, h, 1e-9);
    EXPECT_NEAR(result.y, 3.0, 1e-9);
    // Below the roof's back edge: projected up, the point lands on that edge, and the search
    // from it finds the face above, whichever face the edge names.
    ASSERT_EQ(JnDbDormerGeometry::getDormerToInsertion(geo, h, KvGePoint3d(5, 6, -5), KvGePoint3d(5, 6, -5),
                                                       KvGeVector3d(0, 0, 1), result),
              Korv::eOk);
    EXPECT_NEAR(result.z, h, 1e-9);
    EXPECT_NEAR(result.y, 3.0, 1e-9);
    geo->close();
    QelDbWall wall;
    EXPECT_EQ(static_cast<int>(JnDbDormerGeometry::getDormerToInsertion(&wall, h, KvGePoint3d(), KvGePoint3d(),
                                                                        KvGeVector3d(), result)),
              15);
}

TEST_F(MasterRoofGeometryTest, ADormerRoofIsNoRoofOfItsOwnInTheSelection) {
    const KvDbObjectId roof = addRoof(false), dormer = addDormer(KvGePoint3d(4, 2, 1));
    const KvDbObjectId free = addMassElement(*this, KvGePoint3d(20, 0, 0));
    const KvDbObjectId dormerRoof = addMassElement(*this, KvGePoint3d(4, 2, 1));
    {
        QelDbMassElem* mass = openFor<QelDbMassElem>(dormerRoof, KvDb::kForWrite);
        auto* anchor = new ZevaDbAnchorRoofToDormer;
        ASSERT_EQ(anchor->setReferenceId(dormer), Korv::eOk);
        ASSERT_EQ(mass->setAnchor(anchor), Korv::eOk);
        anchor->close();
        mass->close();
    }
    struct Case {
        std::vector<KvDbObjectId> selection;
        bool roofSelected;
    };
    for (const Case& c : {Case{{}, false}, Case{{dormerRoof}, false}, Case{{dormer, dormerRoof}, false},
                          Case{{free}, true}, Case{{dormerRoof, roof}, true}}) {
        kvcore::SelectionScope scope(c.selection);
        EXPECT_EQ(JnDbDormerGeometry::isRoofSelected(), c.roofSelected) << c.selection.size();
    }
}
