// The volume-room representations: the model's body and location marker, the
// plan's outline and section, the override defaults, grips and filing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "QntTestUtil.h"
#include "TapeFiler.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseDb/QzDbTree.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomDisplayManager.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomManager.h"
#include "ZevaQuantitiesDb/QzDbDispPropsVolumeRoomOther.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepVolumeRoom.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbTransactionManager.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbDispPropsMassGroup.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/RecordingStream.h"

namespace {

struct VolumeRoomDisplayTest : QntTest {
    KvDbObjectId roomId, plainId;
    void SetUp() override {
        QntTest::SetUp();
        auto* outline = new KvDbPolyline;
        const KvGePoint2d corners[4] = {{0, 0}, {5.6, 0}, {5.6, 4}, {0, 4}};
        for (unsigned i = 0; i < 4; ++i) ASSERT_EQ(outline->addVertexAt(i, corners[i]), Korv::eOk);
        outline->setClosed(true);
        JnDbVolumeRoomData data;
        data.setHeight(2.5);
        QelDbMassGroup* group = nullptr;
        ASSERT_EQ(
            JnDbVolumeRoomManager::instance()->createVolumeRoomFromObject(data, group, add(outline), KvGeMatrix3d()),
            Korv::eOk);
        ASSERT_EQ(group->setLocation(KvGePoint3d(2, 3, 0.5)), Korv::eOk);
        roomId = group->objectId();
        group->close();
        // A plain mass group of one box: no volume room.
        auto* box = new QelDbMassElem;
        ASSERT_EQ(box->setBox(5.6, 4, 2.5), Korv::eOk);
        const KvDbObjectId boxId = add(box);
        auto* plain = new QelDbMassGroup;
        ASSERT_EQ(plain->addMember(boxId, QelDbMassGroup::kAdd), Korv::eOk);
        plainId = add(plain);
    }
    // A volume room 10 x 8, 5.00 high on the outline from (x, y), with a hip roof of 45 degrees on
    // the same outline (plate 0.50, 0.20 thick) where roofed.
    void house(double x, double y, bool roofed, KvDbObjectId& room, KvDbObjectId& roof) {
        auto* outline = new KvDbPolyline;
        const KvGePoint2d corners[4] = {{x, y}, {x + 10, y}, {x + 10, y + 8}, {x, y + 8}};
        for (unsigned i = 0; i < 4; ++i) ASSERT_EQ(outline->addVertexAt(i, corners[i]), Korv::eOk);
        outline->setClosed(true);
        JnDbVolumeRoomData data;
        data.setHeight(5.0);
        QelDbMassGroup* group = nullptr;
        ASSERT_EQ(
            JnDbVolumeRoomManager::instance()->createVolumeRoomFromObject(data, group, add(outline), KvGeMatrix3d()),
            Korv::eOk);
        room = group->objectId();
        group->close();
        if (!roofed) return;
        auto* hip = new QelDbRoof;
        std::vector<QelRoofEdge> edges(4);
        for (QelRoofEdge& edge : edges) edge.slope = std::atan(1.0);
        ASSERT_EQ(hip->set({{x, y}, {x + 10, y}, {x + 10, y + 8}, {x, y + 8}}, edges, 0.5), Korv::eOk);
        ASSERT_EQ(hip->setThickness(0.2), Korv::eOk);
        roof = add(hip);
    }
    // Draws the group through the representation's three steps.
    testkit::RecordingStream drawn(const QelDbDispRep& rep, KvDbObjectId id, const QelDbDispProps* props) {
        testkit::RecordingStream stream;
        QelDbMassGroup* g = nullptr;
        EXPECT_EQ(kvdbOpenObject(g, id, KvDb::kForRead), Korv::eOk);
        std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
        data->setEntity(g);
        data->setStream(&stream);
        data->setDispProps(props);
        if (rep.preDraw(&stream, data.get()) == Korv::eOk) {
            rep.draw(&stream, data.get());
            rep.postDraw(&stream, data.get());
        }
        if (g != nullptr) g->close();
        EXPECT_EQ(stream.stackDepth(), 0);
        return stream;
    }
};

TEST_F(VolumeRoomDisplayTest, ModelDrawsTheBodyAndTheMarkerOnlyForVolumeRooms) {
    ZevaDbDispRepVolumeRoomModel rep;
    std::unique_ptr<QelDbDispProps> props(rep.createNewDispProps());
    testkit::RecordingStream s = drawn(rep, roomId, props.get());
    EXPECT_EQ(s.contextText(), qnttest::moduleText(8401));
    EXPECT_EQ(s.ofKind("body").size(), 1u);
    const auto lines = s.ofKind("line");
    ASSERT_EQ(lines.size(), 8u);
    const double expected[8][4] = {{1.90, 2.90, 2.06, 2.90}, {2.06, 2.90, 2.06, 2.94}, {1.90, 2.90, 1.90, 3.06},
                                   {1.90, 3.06, 1.94, 3.06}, {2.10, 3.10, 2.10, 2.94}, {2.10, 2.94, 1.94, 2.94},
                                   {1.94, 2.94, 1.94, 3.10}, {1.94, 3.10, 2.10, 3.10}};
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(lines[i].points[0].x, expected[i][0], 1e-9);
        EXPECT_NEAR(lines[i].points[0].y, expected[i][1], 1e-9);
        EXPECT_NEAR(lines[i].points[1].x, expected[i][2], 1e-9);
        EXPECT_NEAR(lines[i].points[1].y, expected[i][3], 1e-9);
        EXPECT_NEAR(lines[i].points[0].z, 0.5, 1e-12);
        EXPECT_EQ(lines[i].component, QelDbDispPropsMassGroup::kMarker);
    }
    s = drawn(rep, plainId, props.get());
    EXPECT_EQ(s.ofKind("body").size(), 1u);
    EXPECT_TRUE(s.ofKind("line").empty()) << "no marker for a mass group that is no volume room";
}

// A volume room drawn again shows the cut it showed while it and the roofs over it are unchanged,
// and follows every change to a roof over it or to itself. Each room 10 x 8, 5.00 high, under a hip
// roof of 45 degrees on its outline (plate 0.50, 0.20 thick, top 0.50 + 0.20 / cos 45 + 4.00 =
// 4.78 below the room's top): its body ends at the roof's outer surface, 0.50 + 0.282843 above
// the floor at the eaves: 80 x 0.782843 + (L W h - (L + W) h^2 + 4/3 h^3, h = 4) = 62.627417 +
// 117.333333 = 179.960750. Without a roof over it the prism 10 x 8 x 5 = 400. The room lifted by
// 0.50 (floor on 0.50, top 5.50): 80 x 0.282843 + 117.333333 = 139.960750. Three houses: A at
// (30, 10) under the roof that changes, B at (30, 40) under its own roof, C at (50, 10) under none
// until A's roof is moved 20 along x onto C's outline. B's roof is held open for write while A's
// changes: a cut made then cannot read it and would give 400, so B's figure shows that its kept
// cut outlived every change of a roof far from it; C's shows that a roof coming over a room
// forgets that room's cut.
TEST_F(VolumeRoomDisplayTest, ADrawnVolumeFollowsEveryChangeToTheRoofsOverIt) {
    KvDbObjectId room, roof, roomB, roofB, roomC, none;
    house(30, 10, true, room, roof);
    house(30, 40, true, roomB, roofB);
    house(50, 10, false, roomC, none);
    ZevaDbDispRepVolumeRoomModel rep;
    std::unique_ptr<QelDbDispProps> props(rep.createNewDispProps());
    const auto shown = [&](const KvDbObjectId& id) {
        const auto bodies = drawn(rep, id, props.get()).ofKind("body");
        return bodies.size() == 1 ? bodies[0].volume : -1.0;
    };
    const auto withRoof = [&](const std::function<void(QelDbRoof*)>& change) {
        QelDbRoof* r = nullptr;
        ASSERT_EQ(kvdbOpenObject(r, roof, KvDb::kForWrite, true), Korv::eOk);
        change(r);
        r->close();
    };
    const double cut = 80 * (0.5 + 0.2 * std::sqrt(2.0)) + (10 * 8 * 4 - 18 * 16 + 4.0 / 3 * 64);
    EXPECT_NEAR(shown(room), cut, 1e-6);
    EXPECT_NEAR(shown(room), cut, 1e-6) << "drawn again";
    EXPECT_NEAR(shown(roomB), cut, 1e-6);
    EXPECT_NEAR(shown(roomC), 400.0, 1e-6);
    QelDbRoof* heldB = nullptr;
    ASSERT_EQ(kvdbOpenObject(heldB, roofB, KvDb::kForWrite), Korv::eOk);
    EXPECT_NEAR(shown(roomB), cut, 1e-6) << "B's roof held: its kept cut";
    withRoof([](QelDbRoof* r) { EXPECT_EQ(r->erase(), Korv::eOk); });
    EXPECT_NEAR(shown(room), 400.0, 1e-6) << "the roof erased";
    EXPECT_NEAR(shown(roomB), cut, 1e-6) << "B's cut after A's roof was erased";
    withRoof([](QelDbRoof* r) { EXPECT_EQ(r->erase(false), Korv::eOk); });
    EXPECT_NEAR(shown(room), cut, 1e-6) << "the roof back";
    withRoof(
        [](QelDbRoof* r) { EXPECT_EQ(r->transformBy(KvGeMatrix3d::translation(KvGeVector3d(20, 0, 0))), Korv::eOk); });
    EXPECT_NEAR(shown(room), 400.0, 1e-6) << "the roof moved off the room";
    EXPECT_NEAR(shown(roomC), cut, 1e-6) << "the roof moved onto C";
    EXPECT_NEAR(shown(roomB), cut, 1e-6) << "B's cut after A's roof moved onto C";
    withRoof(
        [](QelDbRoof* r) { EXPECT_EQ(r->transformBy(KvGeMatrix3d::translation(KvGeVector3d(-20, 0, 0))), Korv::eOk); });
    EXPECT_NEAR(shown(room), cut, 1e-6) << "the roof moved back";
    EXPECT_NEAR(shown(roomC), 400.0, 1e-6) << "the roof moved off C";
    EXPECT_NEAR(shown(roomB), cut, 1e-6) << "B's cut after A's roof moved back";
    ASSERT_EQ(heldB->close(), Korv::eOk);
    // The room's main volume lifted: the kept cut is not shown.
    QelDbMassGroup* g = nullptr;
    ASSERT_EQ(kvdbOpenObject(g, room, KvDb::kForRead), Korv::eOk);
    const KvDbObjectIdArray members = g->memberIds();
    g->close();
    ASSERT_GT(members.length(), 0);
    QelDbMassElem* main = nullptr;
    ASSERT_EQ(kvdbOpenObject(main, members[0], KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(main->transformBy(KvGeMatrix3d::translation(KvGeVector3d(0, 0, 0.5))), Korv::eOk);
    main->close();
    EXPECT_NEAR(shown(room), 80 * 0.2 * std::sqrt(2.0) + (10 * 8 * 4 - 18 * 16 + 4.0 / 3 * 64), 1e-6)
        << "the room lifted";
    EXPECT_NEAR(shown(roomB), cut, 1e-6) << "B after A's room changed";
}

// A volume room under a composite roof (the house's hip roof of the fixture joined in one solid
// with a garage's hip roof beside it, 14..17 x 0..3 from the house's corner, 30 degrees, eaves at
// 0.20) ends at the composite roof's upper side as under the hip roof itself: 179.960750 (derived
// above), beside the origin and in surveyor's coordinates. The garage's roof, lower than the room's
// top, bounds none of it. Before, a composite roof bounded nothing: the prism 10 x 8 x 5 = 400,
// as once the composite roof is erased.
TEST_F(VolumeRoomDisplayTest, AVolumeUnderACompositeRoofEndsAtItsUpperSide) {
    testkit::RoofDouble service;
    testkit::AttachedService<ZevaIfDormex> withRoofs(L"ZevaDbVarsRoof", &service);
    ZevaDbDispRepVolumeRoomModel rep;
    std::unique_ptr<QelDbDispProps> props(rep.createNewDispProps());
    const double cut = 80 * (0.5 + 0.2 * std::sqrt(2.0)) + (10 * 8 * 4 - 18 * 16 + 4.0 / 3 * 64);
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, std::pair{3500000.0, 5800000.0}, std::pair{1000000.0, 5400000.0}}) {
        SCOPED_TRACE(std::to_string(x) + " / " + std::to_string(y));
        KvDbObjectId room, roof;
        house(x, y, true, room, roof);
        QelDbRoof* hip = nullptr;
        ASSERT_EQ(kvdbOpenObject(hip, roof, KvDb::kForWrite), Korv::eOk);
        Volumod::Body solid;
        ASSERT_EQ(hip->bodyWorld(solid), Korv::eOk);
        ASSERT_EQ(hip->erase(), Korv::eOk);
        hip->close();
        QelDbRoof garage;
        std::vector<QelRoofEdge> edges(4);
        for (QelRoofEdge& edge : edges) edge.slope = std::atan(1.0 / std::sqrt(3.0));
        ASSERT_EQ(garage.set({{x + 14, y}, {x + 17, y}, {x + 17, y + 3}, {x + 14, y + 3}}, edges, 0.2), Korv::eOk);
        Volumod::Body low;
        ASSERT_EQ(garage.bodyWorld(low), Korv::eOk);
        solid = solid + low;
        // Placed as the join places it: at its plan centre on the first roof's eaves.
        const KvGePoint3d centre(x + 8.5, y + 4, 0.5);
        solid.translate(Volumod::Vector3d(-centre.x, -centre.y, -centre.z));
        auto* composite = new QelDbMassElem;
        ASSERT_EQ(composite->setLocation(centre), Korv::eOk);
        ASSERT_EQ(composite->setBody(solid), Korv::eOk);
        const KvDbObjectId compositeId = add(composite);
        qnttest::markCompositeRoof(compositeId);
        const auto bodies = drawn(rep, room, props.get()).ofKind("body");
        ASSERT_EQ(bodies.size(), 1u);
        EXPECT_NEAR(bodies[0].volume, cut, 1e-6);
        KvDbObject* gone = nullptr;
        ASSERT_EQ(kvdbOpenObject(gone, compositeId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(gone->erase(), Korv::eOk);
        gone->close();
        const auto bare = drawn(rep, room, props.get()).ofKind("body");
        ASSERT_EQ(bare.size(), 1u);
        EXPECT_NEAR(bare[0].volume, 400.0, 1e-6) << "the composite roof erased: its cut forgotten";
    }
}

// A transaction aborted after the roof was erased or moved 20 along x (opened and closed inside
// it, so the drawing told of the change) puts the roof back without a word: the volume drawn
// inside the transaction shows the change (400 under no roof, C under the moved roof 179.960750,
// figures as above), and once aborted both rooms show the roof where it stood again.
TEST_F(VolumeRoomDisplayTest, ADrawnVolumeFollowsTheRoofAnAbortedTransactionPutsBack) {
    ZevaDbDispRepVolumeRoomModel rep;
    std::unique_ptr<QelDbDispProps> props(rep.createNewDispProps());
    const auto shown = [&](const KvDbObjectId& id) {
        const auto bodies = drawn(rep, id, props.get()).ofKind("body");
        return bodies.size() == 1 ? bodies[0].volume : -1.0;
    };
    const double cut = 80 * (0.5 + 0.2 * std::sqrt(2.0)) + (10 * 8 * 4 - 18 * 16 + 4.0 / 3 * 64);
    struct Case {
        const char* change;
        bool erase;
    };
    const Case cases[] = {{"erased", true}, {"moved", false}};
    double y = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        KvDbObjectId room, roof, roomC, none;
        house(30, y, true, room, roof);
        house(50, y, false, roomC, none);
        y += 50;
        EXPECT_NEAR(shown(room), cut, 1e-6);
        EXPECT_NEAR(shown(roomC), 400.0, 1e-6);
        KvDbTransactionManager* transactions = db->transactionManager();
        ASSERT_NE(transactions->startTransaction(), nullptr);
        QelDbRoof* r = nullptr;
        ASSERT_EQ(kvdbOpenObject(r, roof, KvDb::kForWrite), Korv::eOk);
        if (c.erase) EXPECT_EQ(r->erase(), Korv::eOk);
        else EXPECT_EQ(r->transformBy(KvGeMatrix3d::translation(KvGeVector3d(20, 0, 0))), Korv::eOk);
        r->close();
        EXPECT_NEAR(shown(room), 400.0, 1e-6) << "inside the transaction";
        EXPECT_NEAR(shown(roomC), c.erase ? 400.0 : cut, 1e-6) << "inside the transaction";
        ASSERT_EQ(transactions->abortTransaction(), Korv::eOk);
        EXPECT_NEAR(shown(room), cut, 1e-6) << "aborted";
        EXPECT_NEAR(shown(roomC), 400.0, 1e-6) << "aborted";
    }
}

TEST_F(VolumeRoomDisplayTest, PlanDrawsTheOutlineAndTheSectionOnlyForVolumeRooms) {
    auto* rep = new ZevaDbDispRepVolumeRoomPlan;
    KvDbObjectId repId;
    ASSERT_EQ(db->addKvDbObject(repId, rep), Korv::eOk);
    std::unique_ptr<QelDbDispProps> props(rep->createNewDispProps());
    ASSERT_NE(QelDbDispPropsMassGroupPlan::cast(props.get()), nullptr);
    const testkit::RecordingStream room = drawn(*rep, roomId, props.get());
    const testkit::RecordingStream plain = drawn(*rep, plainId, props.get());
    rep->close();
    auto cutLines = [](const testkit::RecordingStream& s) {
        std::vector<double> z;
        for (const auto& l : s.ofKind("line"))
            if (l.points[0].z != 0.0) z.push_back(l.points[0].z);
        return z;
    };
    ASSERT_FALSE(plain.ofKind("line").empty()) << "the projected outline at z 0";
    EXPECT_TRUE(cutLines(plain).empty()) << "no section for a mass group that is no volume room";
    const std::vector<double> z = cutLines(room);
    ASSERT_EQ(z.size(), 4u) << "the section of the room's box";
    EXPECT_NEAR(z[0], 1.5, 1e-9) << "the location's z plus the configuration's cut plane";
    ZevaDbDispRepVolumeRoomPlan outside;
    EXPECT_TRUE(drawn(outside, roomId, props.get()).primitives.empty()) << "a representation outside a drawing";
}

TEST_F(VolumeRoomDisplayTest, OverrideDefaultsGripsAndFiling) {
    ZevaDbDispRepVolumeRoomPlan plan;
    std::unique_ptr<QelDbDispProps> p(plan.createNewDispProps());
    ASSERT_EQ(plan.setOverriddenDispPropsDefaults(p.get()), Korv::eOk);
    auto* mg = QelDbDispPropsMassGroup::cast(p.get());
    EXPECT_EQ(mg->bodyComponent()->colorIndex(), 245);
    EXPECT_EQ(mg->bodyComponent()->linetypeId(), db->continuousLinetype());
    EXPECT_FALSE(mg->bodyComponent()->isByMaterial());
    EXPECT_FALSE(mg->markerComponent()->isVisible());
    ZevaDbDispRepVolumeRoomModel model;
    std::unique_ptr<QelDbDispProps> m(model.createNewDispProps());
    ASSERT_EQ(model.setOverriddenDispPropsDefaults(m.get()), Korv::eOk);
    EXPECT_EQ(QelDbDispPropsMassGroup::cast(m.get())->bodyComponent()->colorIndex(), 245);
    EXPECT_TRUE(QelDbDispPropsMassGroup::cast(m.get())->markerComponent()->isVisible());

    QelDbMassGroup* g = nullptr;
    ASSERT_EQ(kvdbOpenObject(g, roomId, KvDb::kForWrite), Korv::eOk);
    KvArray<KvGePoint3d> grips;
    KvArray<int> modes, ids;
    ASSERT_EQ(model.getGripPoints(g, grips, modes, ids), Korv::eOk);
    ASSERT_EQ(grips.length(), 1);
    KvArray<int> two;
    two.append(0);
    two.append(1);
    EXPECT_EQ(model.moveGripPointsAt(g, two, KvGeVector3d(1, 0, 0)), Korv::eOk);
    EXPECT_EQ(g->location(), KvGePoint3d(2, 3, 0.5)) << "two indices change nothing";
    KvArray<int> one;
    one.append(0);
    EXPECT_EQ(model.moveGripPointsAt(g, one, KvGeVector3d(1, 2, 0)), Korv::eOk);
    EXPECT_TRUE(g->location().isEqualTo(KvGePoint3d(3, 5, 0.5)));
    g->close();
    EXPECT_EQ(plan.getGripPoints(nullptr, grips, modes, ids), Korv::eNothingThere);
}

TEST_F(VolumeRoomDisplayTest, OtherDataReadsAndWritesMarkerSizeAndCutPlane) {
    QzDbDispPropsVolumeRoomOther other;
    EXPECT_EQ(other.markerSize(), 0.0);
    EXPECT_TRUE(other.overrideConfigCutPlane());
    EXPECT_EQ(other.cutPlaneElevation(), 0.0);
    // Plan properties that follow the configuration's cut plane, now at 1.20.
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
    QelDbDispRepConfig* cfg = nullptr;
    ASSERT_EQ(kvdbOpenObject(cfg, QelDispRepManager::currentConfiguration(db.get()), KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(cfg->setCutPlaneHeight(1.2), Korv::eOk);
    cfg->close();
    QelDbDispPropsMassGroupPlan plan;
    ASSERT_EQ(plan.setMarkerSize(0.4), Korv::eOk);
    ASSERT_EQ(plan.setCutPlaneElevation(3.0), Korv::eOk);
    other.getData(&plan);
    EXPECT_EQ(other.markerSize(), 0.4);
    EXPECT_FALSE(other.overrideConfigCutPlane());
    EXPECT_DOUBLE_EQ(other.cutPlaneElevation(), 1.2) << "the configuration's current elevation";
    QelDbDispPropsMassGroupPlan target;
    ASSERT_EQ(target.setUseConfigCutPlane(false), Korv::eOk);
    QelDbDispProps* written = &target;
    other.applyData(written);
    EXPECT_TRUE(target.useConfigCutPlane());
    EXPECT_EQ(target.markerSize(), 0.4);
    // A model mass group's properties give only the marker size.
    QzDbDispPropsVolumeRoomOther fromModel;
    QelDbDispPropsMassGroup model;
    ASSERT_EQ(model.setMarkerSize(0.2), Korv::eOk);
    fromModel.getData(&model);
    EXPECT_EQ(fromModel.markerSize(), 0.2);
    EXPECT_TRUE(fromModel.overrideConfigCutPlane());
    // clear, clone, and a copy from other data of another kind (only the base part).
    std::unique_ptr<QzDbAbstractNodeData> copy(other.clone());
    EXPECT_EQ(dynamic_cast<QzDbDispPropsVolumeRoomOther*>(copy.get())->markerSize(), 0.4);
    other.clear();
    EXPECT_EQ(other.markerSize(), 0.0);
    EXPECT_TRUE(other.overrideConfigCutPlane());
    EXPECT_EQ(other.cutPlaneElevation(), 0.0);
    QzDbDispPropsMaterialOther material;
    ASSERT_EQ(material.setDisableCustomBlocks(true), Korv::eOk);
    fromModel.copyFrom(&material);
    EXPECT_TRUE(fromModel.disableCustomBlocks());
    EXPECT_EQ(fromModel.markerSize(), 0.2);
}

TEST_F(VolumeRoomDisplayTest, ManagerRefusesOtherLevelsAndForeignData) {
    JnDbVolumeRoomDisplayManager& manager = JnDbVolumeRoomDisplayManager::instance();
    QelDbMassGroup* g = nullptr;
    ASSERT_EQ(kvdbOpenObject(g, roomId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(manager.removeDispProps(2, ZevaDbDispRepVolumeRoomPlan::desc(), CString(L"Plan"), g), Korv::eNotFound)
        << "100: not open for write";
    ASSERT_EQ(g->upgradeOpen(), Korv::eOk);
    EXPECT_EQ(manager.removeDispProps(2, ZevaDbDispRepVolumeRoomPlan::desc(), CString(L"Plan"), g), Korv::eBadInput)
        << "the style level is not removed here";
    EXPECT_EQ(manager.removeDispProps(4, nullptr, CString(L"Plan"), g), Korv::eBadInput);
    EXPECT_EQ(manager.applyDispProps(g, nullptr), Korv::eBadInput);
    g->close();

    QzDbPropsData node;
    node.setOtherData(QzDbDispPropsMaterialOther());
    QelDbDispPropsMassGroup props;
    EXPECT_EQ(manager.writeDispPropsData(&node, &props), Korv::eNothingThere) << "foreign other data";
    EXPECT_EQ(manager.writeDispPropsData(&node, nullptr), Korv::eNothingThere);
    QzDbDispPropsVolumeRoomOther other;
    ASSERT_EQ(other.setMarkerSize(0.25), Korv::eOk);
    node.setOtherData(other);
    ASSERT_EQ(manager.writeDispPropsData(&node, &props), Korv::eOk);
    EXPECT_EQ(props.markerSize(), 0.25);
    QzDbDispPropsVolumeRoomOther target;
    EXPECT_EQ(manager.setOtherData(nullptr, &target), Korv::eBadInput);
    ASSERT_EQ(manager.setOtherData(&other, &target), Korv::eOk);
    EXPECT_EQ(target.markerSize(), 0.25);
}

TEST_F(VolumeRoomDisplayTest, TheTreeOfMassGroupsCarriesVolumeRoomDataOnEveryPropertiesNode) {
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
    JnDbVolumeRoomDisplayManager& manager = JnDbVolumeRoomDisplayManager::instance();
    QzDbTree* tree = nullptr;
    ASSERT_EQ(manager.buildDispPropsTree(tree), Korv::eOk);
    ASSERT_NE(tree, nullptr);
    int propsNodes = 0;
    for (QzDbAbstractTree* v : tree->children()) {
        auto* view = dynamic_cast<QzDbTree*>(v);
        if (view == nullptr) continue;
        for (QzDbAbstractTree* p : view->children()) {
            auto* node = dynamic_cast<QzDbTree*>(p);
            auto* data = node != nullptr ? dynamic_cast<QzDbPropsData*>(node->nodeData()) : nullptr;
            if (data == nullptr) continue;
            ++propsNodes;
            std::unique_ptr<QzDbAbstractOtherData> other(data->otherData());
            EXPECT_NE(dynamic_cast<QzDbDispPropsVolumeRoomOther*>(other.get()), nullptr);
        }
    }
    EXPECT_GT(propsNodes, 0);
    // A system-default node of the mass-group model with a marker size of 0.3,
    // stored and read back.
    QzDbPropsData* sysDef = nullptr;
    for (QzDbAbstractTree* v : tree->children())
        if (auto* view = dynamic_cast<QzDbTree*>(v); view != nullptr && sysDef == nullptr)
            for (QzDbAbstractTree* p : view->children())
                if (auto* node = dynamic_cast<QzDbTree*>(p)) {
                    auto* data = dynamic_cast<QzDbPropsData*>(node->nodeData());
                    QelRmCString name;
                    KvRxClass* cls = nullptr;
                    if (data != nullptr && data->source() == QzDispPropSourceData::kSysDef &&
                        JnDbVolumeRoomDisplayManager::baseInstance().getViewOfData(data, name, cls) &&
                        cls == QelDbDispRepMassGroup::desc())
                        sysDef = data;
                }
    ASSERT_NE(sysDef, nullptr);
    QzDbDispPropsVolumeRoomOther marked;
    ASSERT_EQ(marked.setMarkerSize(0.3), Korv::eOk);
    sysDef->setOtherData(marked);
    QelDbMassGroup* group = nullptr;
    ASSERT_EQ(kvdbOpenObject(group, roomId, KvDb::kForWrite), Korv::eOk);
    const Korv::ErrorStatus stored = JnDbVolumeRoomDisplayManager::instance().storeDispPropsData(sysDef, group);
    EXPECT_TRUE(stored == Korv::eOk || stored == Korv::eNullPointer) << stored;
    EXPECT_EQ(JnDbVolumeRoomDisplayManager::instance().storeDispPropsData(sysDef, nullptr), Korv::eBadInput);
    group->close();
    QelRmCString viewName;
    KvRxClass* repClass = nullptr;
    ASSERT_TRUE(JnDbVolumeRoomDisplayManager::baseInstance().getViewOfData(sysDef, viewName, repClass));
    QelDbDispProps* back = nullptr;
    ASSERT_EQ(JnDbVolumeRoomDisplayManager::baseInstance().openDispProps(
                  QzDispPropSourceData::kSysDef, KvDb::kForRead, KvDbObjectId(), repClass, viewName, back, nullptr),
              Korv::eOk);
    ASSERT_NE(QelDbDispPropsMassGroup::cast(back), nullptr);
    EXPECT_EQ(QelDbDispPropsMassGroup::cast(back)->markerSize(), 0.3);
    back->close();
    EXPECT_EQ(JnDbVolumeRoomDisplayManager::completeOtherData(nullptr), Korv::eBadInput);
    QelDbMassGroup* g = nullptr;
    ASSERT_EQ(kvdbOpenObject(g, roomId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(manager.loadDispPropsTree(g), Korv::eCannotAdd) << "no overrides: the framework's 137, passed on";
    g->close();
}

TEST(VolumeRoomRepresentationFiling, VersionFollowsTheFrameworkFieldsAndNewerOnesAreRefused) {
    const ZevaDbDispRepVolumeRoomModel model;
    const ZevaDbDispRepVolumeRoomPlanMin planMin;
    const QelDbDispRep* reps[] = {&model, &planMin};
    for (const QelDbDispRep* rep : reps) {
        TapeFiler base(KvDb::kFileFiler), tape(KvDb::kFileFiler);
        ASSERT_EQ(rep->QelDbDispRep::dwgOutFields(&base), Korv::eOk);
        ASSERT_EQ(rep->dwgOutFields(&tape), Korv::eOk);
        ASSERT_EQ(tape.tape.size(), base.tape.size() + 1);
        EXPECT_EQ(std::any_cast<Korv::Int16>(tape.tape.back()), 80);
    }
    const struct {
        Korv::Int16 version;
        bool withBool;
        Korv::ErrorStatus status;
    } cases[] = {{80, false, Korv::eOk}, {25, true, Korv::eOk}, {81, false, Korv::eNewerVersion}};
    for (const auto& c : cases) {
        TapeFiler in(KvDb::kFileFiler);
        ASSERT_EQ(model.QelDbDispRep::dwgOutFields(&in), Korv::eOk);
        EXPECT_EQ(in.writeInt16(c.version), Korv::eOk);
        if (c.withBool) {
            EXPECT_EQ(in.writeBool(true), Korv::eOk);
        }
        ZevaDbDispRepVolumeRoomPlan read;
        EXPECT_EQ(read.dwgInFields(&in), c.status) << c.version;
        EXPECT_TRUE(in.tape.empty() || c.status != Korv::eOk) << "the old layout's bool is read";
    }
}

} // namespace
