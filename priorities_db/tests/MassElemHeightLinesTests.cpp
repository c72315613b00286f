// The plan X representation of mass elements: its display-property defaults and the height lines
// of composite roofs, drawn or handed to the roof-line collector.
#include <cmath>
#include <memory>
#include <vector>

#include "../src/disp_reps/ZpHeightLines.h"
#include "PrioritiesTestUtil.h"
#include "RoofLinesCollectorStandIn.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbMassElem.h"
#include "qeldisplay/QelDispComp.h"
#include "testkit/RecordingStream.h"

KV_DEFINE_MEMBERS_CREATABLE(ZevaUiRoofLinesCollector, QelStreamKorv, 0, 0, 0, nullptr, nullptr)

namespace {
struct HeightLineDrawingStream : testkit::RecordingStream {
    bool leavesDrawingToHost() const override { return false; }
};
} // namespace

struct MassElemPlanXTest : PrioritiesTest {
    testkit::RoofDouble roof;
    std::unique_ptr<testkit::AttachedService<ZevaIfDormex>> attached;
    void SetUp() override {
        PrioritiesTest::SetUp();
        ASSERT_EQ(db->setInsunits(6), Korv::eOk);
        attached.reset(new testkit::AttachedService<ZevaIfDormex>(L"ZevaDbVarsRoof", &roof));
    }
    void TearDown() override {
        attached.reset();
        PrioritiesTest::TearDown();
    }
    // A shed composite roof at the origin: 6.00 x 10.00, the underside rising from 0 at x = 0 to
    // 3.00 at x = 6.00, 0.30 thick vertically.
    KvDbObjectId shedRoof() {
        const Volumod::Point3d profile[] = {{0, 0, 0}, {6, 0, 3}, {6, 0, 3.3}, {0, 0, 0.3}};
        Volumod::Body body = Volumod::Body::extrusion(profile, nullptr, 4, Volumod::Vector3d(0, 10, 0));
        if (body.volume() < 0) body.negate();
        auto* e = new QelDbMassElem;
        EXPECT_EQ(e->setBody(body), Korv::eOk);
        const KvDbObjectId id = add(e);
        resbuf* chain = kvutBuildList(70, 0, 70, 0, 70, 19, 0);
        EXPECT_EQ(QzVoDRecordManager::instance().setXRecordAt(id, 0, chain, L"ZINTARELX2000_PROPS"), Korv::eOk);
        kvutRelRb(chain);
        return id;
    }
    std::unique_ptr<ZevaDbDispPropsMassElemPlanX> props() {
        std::unique_ptr<ZevaDbDispPropsMassElemPlanX> p(new ZevaDbDispPropsMassElemPlanX);
        EXPECT_EQ(p->subSetDatabaseDefaults(db.get()), Korv::eOk);
        p->setFirstHeightLine(1.0);
        p->setSecondHeightLine(2.0);
        p->setElevationFromSlab(false);
        return p;
    }
    bool drawOnce(KvDbObjectId id, QelStreamKorv& stream, const QelDbDispProps* given) {
        ZevaDbDispRepMassElemPlanX rep;
        std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
        QelDbMassElem* e = nullptr;
        EXPECT_EQ(kvdbOpenObject(e, id, KvDb::kForRead), Korv::eOk);
        data->setEntity(e);
        data->setStream(&stream);
        data->setDispProps(given);
        stream.pushObject(e);
        bool drawn = false;
        if (rep.preDraw(&stream, data.get()) == Korv::eOk) {
            drawn = rep.drawWithDataX(&stream, data.get());
            rep.postDraw(&stream, data.get());
        }
        stream.popObject();
        e->close();
        return drawn;
    }
};

TEST_F(MassElemPlanXTest, NewPropertiesTakeTheCutPlaneInTheDrawingsUnitsAndHiddenHeightLines) {
    for (bool inches : {false, true}) {
        SCOPED_TRACE(inches ? "inch drawing" : "metre drawing");
        if (inches) {
            ASSERT_EQ(db->setMeasurement(KvDb::kEnglish), Korv::eOk);
        }
        ZevaDbDispRepMassElemPlanX rep;
        EXPECT_EQ(rep.displayPropsClass(), ZevaDbDispPropsMassElemPlanX::desc());
        std::unique_ptr<QelDbDispProps> made(rep.createNewDispProps());
        auto* p = ZevaDbDispPropsMassElemPlanX::cast(made.get());
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->cutPlaneHeight(), inches ? 20000.0 / 25.4 : 20.0, 1e-5);
        EXPECT_TRUE(p->overrideConfigCutPlane());
        EXPECT_TRUE(p->elevationFromSlab());
        for (const QelDispCompEnt* line : {p->firstHeightLineProps(), p->secondHeightLineProps()}) {
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->colorIndex(), 5);
            EXPECT_FALSE(line->isByMaterial());
            EXPECT_EQ(line->linetypeId(), QzDbUtils::getLineTypeId(db.get(), 0));
            EXPECT_DOUBLE_EQ(line->linetypeScale(), 2.0);
        }
    }
    ZevaDbDispRepMassElemPlanX rep;
    QelDbDispPropsMassElem plain;
    EXPECT_EQ(rep.setOverriddenDispPropsDefaults(&plain), Korv::eOk) << "another class keeps the host's defaults";
}

TEST_F(MassElemPlanXTest, TheOrderingsAdvanceUntilTheLastOne) {
    std::vector<int> order{0, 1, 2};
    const std::vector<std::vector<int>> expected{{0, 2, 1}, {2, 0, 1}, {2, 1, 0}};
    for (const auto& next : expected) {
        ASSERT_TRUE(zp::nextOrdering(order));
        EXPECT_EQ(order, next);
    }
    EXPECT_FALSE(zp::nextOrdering(order));
}

TEST_F(MassElemPlanXTest, AShedCompositeRoofDrawsItsHeightLinesWhereTheUndersidePassesThem) {
    const KvDbObjectId id = shedRoof();
    auto p = props();
    HeightLineDrawingStream stream;
    EXPECT_TRUE(drawOnce(id, stream, p.get())) << "lines drawn on a display stream are a success";
    for (const auto& [component, x] :
         {std::pair{p->firstHeightLineProps(), 2.0}, std::pair{p->secondHeightLineProps(), 4.0}}) {
        std::vector<testkit::RecordedPrimitive> lines;
        for (const auto& l : stream.ofKind("line"))
            if (l.dispComp == component) lines.push_back(l);
        ASSERT_EQ(lines.size(), 1u) << "only the underside, not the top or the gable faces";
        EXPECT_NEAR(lines[0].points[0].x, x, 1e-6);
        EXPECT_NEAR(lines[0].points[1].x, x, 1e-6);
        EXPECT_NEAR(lines[0].points[0].distanceTo(lines[0].points[1]), 10.0, 1e-6);
    }
    EXPECT_EQ(stream.stackDepth(), 0);
}

TEST_F(MassElemPlanXTest, TheCollectorGetsTheHeightsThenAClosedLinePerHeight) {
    ZevaUiRoofLinesCollector::rxInit();
    kvrxBuildClassHierarchy();
    const KvDbObjectId id = shedRoof();
    auto p = props();
    ZevaUiRoofLinesCollector collector;
    EXPECT_TRUE(drawOnce(id, collector, p.get()));
    ASSERT_EQ(collector.heights.size(), 2u);
    EXPECT_NEAR(collector.heights[0], 1.0, 1e-9);
    EXPECT_NEAR(collector.heights[1], 2.0, 1e-9);
    ASSERT_EQ(collector.polylines.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const auto& [points, closed] = collector.polylines[i];
        EXPECT_TRUE(closed);
        ASSERT_EQ(points.size(), 2u);
        EXPECT_NEAR(points[0].x, 2.0 * (i + 1), 1e-6);
        EXPECT_NEAR(points[0].distanceTo(points[1]), 10.0, 1e-6);
    }

    // a dormer roof shows no height lines
    HeightLineDrawingStream again;
    roof.dormerRoofs.insert(id);
    EXPECT_TRUE(drawOnce(id, again, p.get()));
    EXPECT_FALSE(again.ofKind("line").empty());
    for (const auto& l : again.ofKind("line")) {
        EXPECT_NE(l.dispComp, p->firstHeightLineProps());
        EXPECT_NE(l.dispComp, p->secondHeightLineProps());
    }
}

TEST_F(MassElemPlanXTest, MissingOrWrongInputGivesAClearStatus) {
    const KvDbObjectId id = shedRoof();
    auto p = props();
    ZevaDbDispRepMassElemPlanX rep;
    std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
    HeightLineDrawingStream stream;
    EXPECT_EQ(zp::drawHeightLines(&rep, &stream, data.get()), Korv::eDataMissing);
    EXPECT_EQ(rep.preDraw(&stream, data.get()), Korv::eDataMissing);
    QelDbMassElem* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, id, KvDb::kForRead), Korv::eOk);
    data->setEntity(e);
    data->setStream(&stream);
    QelDbDispPropsMassElem plain;
    data->setDispProps(&plain);
    EXPECT_EQ(zp::drawHeightLines(&rep, &stream, data.get()), Korv::eWrongClass);
    data->setDispProps(p.get());
    (void)p->firstHeightLineProps()->setIsVisible(false);
    (void)p->secondHeightLineProps()->setIsVisible(false);
    EXPECT_EQ(zp::drawHeightLines(&rep, &stream, data.get()), Korv::eOk);
    EXPECT_TRUE(stream.primitives.empty());
    e->close();
}
