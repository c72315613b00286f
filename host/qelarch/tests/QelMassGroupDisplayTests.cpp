// Mass-group display: the properties' components and cut plane, the
// representation's transient data and its plan step.
#include <gtest/gtest.h>

#include <memory>

#include "QelArchTestSupport.h"
#include "qelarch/QelDbDispPropsMassGroup.h"
#include "qelarch/QelArchDispReps.h"
#include "qelarch/QelDbDispRepMassGroup.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDbOverride.h"
#include "qeldisplay/QelDbDispPropsWallPlan.h"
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


// The model representation's preDraw gives its mass-element data the body's component (the
// properties' first) and that component's key (the first material the element is drawn with:
// its own, else its style's with the element's override; null without one).
TEST_F(MassGroupDisplayTest, TheMassElementModelDataHoldsTheBodyComponentAndItsMaterialKey) {
    KvDbObjectId slate, tin, clay, styleId;
    ASSERT_EQ(QelDbMaterialDef::create(&db, L"Slate", L"", slate), Korv::eOk);
    ASSERT_EQ(QelDbMaterialDef::create(&db, L"Tin", L"", tin), Korv::eOk);
    ASSERT_EQ(QelDbMaterialDef::create(&db, L"Clay", L"", clay), Korv::eOk);
    ASSERT_EQ(QelDbStyle::create(&db, QelDbMassElemStyle::desc(), L"Roof", styleId), Korv::eOk);
    int styleIndex = 0;
    {
        QelDbMassElemStyle* style = nullptr;
        ASSERT_EQ(kvdbOpenObject(style, styleId, KvDb::kForWrite), Korv::eOk);
        styleIndex = style->addComponent(L"Cover", tin);
        style->close();
    }
    auto* plain = new QelDbMassElem;
    ASSERT_EQ(plain->setBox(1, 1, 1), Korv::eOk);
    const KvDbObjectId plainId = qelarchtest::append(db, plain);
    auto* styled = new QelDbMassElem;
    ASSERT_EQ(styled->setStyleId(styleId), Korv::eOk);
    const KvDbObjectId styledId = qelarchtest::append(db, styled);
    auto* overridden = new QelDbMassElem;
    ASSERT_EQ(overridden->setStyleId(styleId), Korv::eOk);
    for (const bool inForce : {false, true}) {
        auto* o = new QelDbMaterialOverride;
        ASSERT_EQ(o->setComponentIndex(static_cast<Korv::Int16>(styleIndex)), Korv::eOk);
        ASSERT_EQ(o->setMaterialId(inForce ? clay : slate), Korv::eOk);
        ASSERT_EQ(o->setIsMaterialOverridden(inForce), Korv::eOk);
        ASSERT_EQ(overridden->addOverride(o), Korv::eOk);
    }
    const KvDbObjectId overriddenId = qelarchtest::append(db, overridden);
    {
        QelDbMassElem* e = nullptr;
        ASSERT_EQ(kvdbOpenObject(e, memberId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(e->setMaterialComponent(0, L"Body", slate), Korv::eOk);
        ASSERT_EQ(e->setStyleId(styleId), Korv::eOk); // its own list comes first
        e->close();
    }
    QelDbDispProps props;
    ASSERT_EQ(props.appendComponent(new QelDispCompEnt(L"Body", 256)), Korv::eOk);
    QelDbDispRepMassElemModel rep;
    const struct {
        KvDbObjectId element;
        const QelDbDispProps* props;
        const QelDispComp* component;
        KvDbObjectId key;
        const char* name;
    } cases[] = {{memberId, &props, props.componentAt(0), slate, "own material"},
                 {plainId, &props, props.componentAt(0), KvDbObjectId(), "no material"},
                 {memberId, nullptr, nullptr, slate, "no properties"},
                 {styledId, &props, props.componentAt(0), tin, "the style's material"},
                 {overriddenId, &props, props.componentAt(0), clay, "the override in force"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QelDbMassElem* e = nullptr;
        ASSERT_EQ(kvdbOpenObject(e, c.element, KvDb::kForRead), Korv::eOk);
        testkit::RecordingStream stream;
        std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
        auto* own = QelDispRepTDataMassElem::cast(data.get());
        ASSERT_NE(own, nullptr);
        own->setComponentKey(memberId); // whatever it held is replaced
        data->setEntity(e);
        data->setStream(&stream);
        data->setDispProps(c.props);
        EXPECT_EQ(rep.preDraw(&stream, data.get()), Korv::eOk);
        EXPECT_EQ(own->displayComponent(), c.component);
        EXPECT_EQ(own->componentKey(), c.key);
        e->close();
    }
}

// The framework's last step of making new display properties for a representation.
TEST_F(MassGroupDisplayTest, PreparingNewPropertiesGivesThemTheRepresentationsDefaultsAndBindsThem) {
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&db), Korv::eOk);
    KvDbObjectIdArray reps;
    ASSERT_EQ(QelDispRepManager::getDispReps(&db, QelDbWall::desc(), reps), Korv::eOk);
    QelDbDispRepWallPlan* rep = nullptr;
    for (int i = 0; i < reps.length() && rep == nullptr; ++i) {
        QelDbDispRep* r = nullptr;
        if (kvdbOpenObject(r, reps[i], KvDb::kForRead) != Korv::eOk) continue;
        rep = QelDbDispRepWallPlan::cast(r);
        if (rep == nullptr) r->close();
    }
    ASSERT_NE(rep, nullptr);
    QelDbDispPropsWallPlan fresh;
    ASSERT_EQ(rep->prepareNewDispProps(&fresh), Korv::eOk);
    EXPECT_EQ(fresh.dispRepId(), rep->objectId()) << "they belong to the representation";
    std::unique_ptr<QelDbDispProps> made(rep->createNewDispProps());
    ASSERT_GT(fresh.numComponents(), 0);
    EXPECT_EQ(fresh.numComponents(), made->numComponents()) << "with its defaults";

    QelDbDispProps other;
    ASSERT_EQ(other.appendComponent(new QelDispCompEnt(L"Mine", 3)), Korv::eOk);
    QelDbDispPropsWallPlan* stored = nullptr;
    ASSERT_EQ(kvdbOpenObject(stored, rep->defaultDispPropsId(), KvDb::kForWrite), Korv::eOk);
    const int storedCount = stored->numComponents();
    const struct {
        QelDbDispProps* props;
        Korv::ErrorStatus status;
        const char* what;
    } refused[] = {{nullptr, Korv::eBadInput, "none"},
                   {&other, Korv::eWrongClass, "another class"},
                   {stored, Korv::eAlreadyInDb, "in the drawing"}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(rep->prepareNewDispProps(r.props), r.status);
    }
    EXPECT_EQ(other.numComponents(), 1);
    EXPECT_EQ(other.componentAt(0)->name(), L"Mine") << "refused properties keep what they had";
    EXPECT_TRUE(other.dispRepId().isNull());
    EXPECT_EQ(stored->numComponents(), storedCount);
    stored->close();
    rep->close();
}

} // namespace
