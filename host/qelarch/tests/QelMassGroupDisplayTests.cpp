// Mass-group display: the properties' components and cut plane, the
// representation's transient data and its plan step.
#include <gtest/gtest.h>

#include <memory>

#include "QelArchTestSupport.h"
#include "qelarch/QelDbDispPropsMassGroup.h"
#include "qelarch/QelDbDispRepMassGroup.h"
#include "qelarch/QelDbMassElem.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/RecordingStream.h"

namespace {

struct MassGroupDisplayTest : ::testing::Test {
    KvDbDatabase db;
    KvDbObjectId memberId, groupId;
    void SetUp() override {
        auto* e = new QelDbMassElem;
        ASSERT_EQ(e->setBox(2, 2, 3), Korv::eOk);
        memberId = qelarchtest::append(db, e);
        auto* g = new QelDbMassGroup;
        ASSERT_EQ(g->addMember(memberId, QelDbMassGroup::kAdd), Korv::eOk);
        groupId = qelarchtest::append(db, g);
    }
    void setConfigCut(double h) {
        QelDbDispRepConfig* cfg = nullptr;
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&db), Korv::eOk);
        ASSERT_EQ(kvdbOpenObject(cfg, QelDispRepManager::currentConfiguration(&db), KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(cfg->setCutPlaneHeight(h), Korv::eOk);
        cfg->close();
    }
    // Runs preDraw, the plan step and postDraw with the given properties.
    testkit::RecordingStream planStep(const QelDbDispProps* props, bool& drawn) {
        testkit::RecordingStream stream;
        QelDbDispRepMassGroup rep;
        QelDbMassGroup* g = nullptr;
        EXPECT_EQ(kvdbOpenObject(g, groupId, KvDb::kForRead), Korv::eOk);
        std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
        data->setEntity(g);
        data->setStream(&stream);
        data->setDispProps(props);
        EXPECT_EQ(rep.preDraw(&stream, data.get()), Korv::eOk);
        auto* tdata = dynamic_cast<QelDispRepTDataMassGroup*>(data.get());
        EXPECT_NE(tdata, nullptr);
        if (tdata != nullptr) {
            EXPECT_EQ(tdata->massGroup(), g);
            EXPECT_EQ(tdata->firstObjectId(), memberId);
            const auto* mp = QelDbDispPropsMassGroup::cast(props);
            EXPECT_EQ(tdata->bodyComponent(), mp != nullptr ? mp->bodyComponent() : nullptr);
        }
        drawn = rep.drawPlanStep(data.get());
        rep.postDraw(&stream, data.get());
        g->close();
        EXPECT_EQ(stream.stackDepth(), 0);
        return stream;
    }
};

TEST_F(MassGroupDisplayTest, PropertiesHoldBodyAndHiddenMarkerAndCopyTheirSettings) {
    QelDbDispPropsMassGroupPlan plan;
    ASSERT_NE(plan.bodyComponent(), nullptr);
    ASSERT_NE(plan.markerComponent(), nullptr);
    EXPECT_EQ(plan.bodyComponent()->name(), L"Body");
    EXPECT_TRUE(plan.bodyComponent()->isByMaterial());
    EXPECT_FALSE(plan.markerComponent()->isVisible());
    EXPECT_EQ(plan.markerSize(), 0.0);
    EXPECT_TRUE(plan.useConfigCutPlane());
    EXPECT_EQ(plan.setMarkerSize(-1), Korv::eBadInput);
    ASSERT_EQ(plan.setMarkerSize(0.3), Korv::eOk);
    ASSERT_EQ(plan.setUseConfigCutPlane(false), Korv::eOk);
    ASSERT_EQ(plan.setCutPlaneElevation(2.5), Korv::eOk);
    QelDbDispPropsMassGroupPlan copy;
    ASSERT_EQ(copy.copyFrom(&plan), Korv::eOk);
    EXPECT_EQ(copy.markerSize(), 0.3);
    EXPECT_FALSE(copy.useConfigCutPlane());
    EXPECT_EQ(copy.effectiveCutPlaneElevation(&db), 2.5);
    setConfigCut(1.2);
    ASSERT_EQ(copy.setUseConfigCutPlane(true), Korv::eOk);
    EXPECT_DOUBLE_EQ(copy.effectiveCutPlaneElevation(&db), 1.2) << "the configuration's current elevation";
    QelDbDispRepMassGroup rep;
    std::unique_ptr<QelDbDispProps> made(rep.createNewDispProps());
    EXPECT_NE(QelDbDispPropsMassGroup::cast(made.get()), nullptr);
    EXPECT_EQ(rep.setOverriddenDispPropsDefaults(made.get()), Korv::eOk);
    EXPECT_EQ(made->numComponents(), 2) << "mass-group properties keep their components";
}

TEST_F(MassGroupDisplayTest, PlanStepCutsAtTheEffectivePlaneUnderTheBodyComponent) {
    QelDbDispPropsMassGroupPlan plan;
    ASSERT_EQ(plan.bodyComponent()->setColorIndex(3), Korv::eOk);
    bool drawn = false;
    testkit::RecordingStream s = planStep(&plan, drawn);
    EXPECT_TRUE(drawn);
    const auto lines = s.ofKind("line");
    ASSERT_EQ(lines.size(), 4u) << "one closed square";
    for (const auto& l : lines) {
        EXPECT_DOUBLE_EQ(l.points[0].z, 1.0) << "the configuration's cut plane";
        EXPECT_EQ(l.color, 3);
        EXPECT_EQ(l.component, QelDbDispPropsMassGroup::kBody);
    }
    ASSERT_EQ(plan.setUseConfigCutPlane(false), Korv::eOk);
    ASSERT_EQ(plan.setCutPlaneElevation(2.0), Korv::eOk);
    s = planStep(&plan, drawn);
    ASSERT_FALSE(s.ofKind("line").empty());
    EXPECT_DOUBLE_EQ(s.ofKind("line")[0].points[0].z, 2.0) << "the own elevation";
    ASSERT_EQ(plan.setCutPlaneElevation(5.0), Korv::eOk);
    EXPECT_TRUE(planStep(&plan, drawn).primitives.empty()) << "a plane above the body cuts nothing";
    EXPECT_FALSE(drawn);
    ASSERT_EQ(plan.setCutPlaneElevation(2.0), Korv::eOk);
    (void)plan.bodyComponent()->setIsVisible(false);
    EXPECT_TRUE(planStep(&plan, drawn).primitives.empty()) << "a hidden body component";
}

} // namespace
