// The mass-element plan after German drawing rules: cut lines, hatch and the parts below and
// above the cut plane, the hatching switch, and the plan X representation's own properties.
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "PrioritiesTestUtil.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "kvdb/KvDbDictionary.h"
#include "qelarch/QelArchDispReps.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispComp.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "testkit/RecordingStream.h"

namespace {
// A stream that wants the representation's own primitives (as the extents and bitmap streams).
struct OwnDrawingStream : testkit::RecordingStream {
    bool leavesDrawingToHost() const override { return false; }
};

double lineLength(const testkit::RecordedPrimitive& p) { return p.points[0].distanceTo(p.points[1]); }

// The area of a one-loop hatch from its recorded points.
double hatchArea(const testkit::RecordedPrimitive& p) {
    double twice = 0.0;
    for (size_t i = 0; i < p.points.size(); ++i) {
        const KvGePoint3d& a = p.points[i];
        const KvGePoint3d& b = p.points[(i + 1) % p.points.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2.0;
}
} // namespace

struct MassElemPlanTest : PrioritiesTest {
    std::unique_ptr<ZevaDbDispPropsMassElemPlanX> props;
    void SetUp() override {
        PrioritiesTest::SetUp();
        ASSERT_EQ(db->setInsunits(6), Korv::eOk);
        QelDbDispRepConfig* config = nullptr;
        ASSERT_EQ(kvdbOpenObject(config, QelDispRepManager::currentConfiguration(db.get()), KvDb::kForWrite),
                  Korv::eOk);
        ASSERT_EQ(config->setCutPlaneHeight(1.0), Korv::eOk);
        config->close();
        props.reset(new ZevaDbDispPropsMassElemPlanX);
        ASSERT_EQ(props->subSetDatabaseDefaults(db.get()), Korv::eOk);
        props->setOverrideConfigCutPlane(false);
    }
    KvDbObjectId box(double z) {
        auto* e = new QelDbMassElem;
        EXPECT_EQ(e->setBox(4.0, 3.0, 2.0), Korv::eOk);
        EXPECT_EQ(e->setLocation(KvGePoint3d(0, 0, z)), Korv::eOk);
        return add(e);
    }
    // One drawing through preDraw, draw and postDraw, as the host runs it.
    void drawOnce(const QelDbDispRep& rep, KvDbObjectId id, QelStreamKorv& stream, const QelDbDispProps* given,
                  std::unique_ptr<QelDispRepTData>* keep = nullptr, KvDbObjectId material = KvDbObjectId()) {
        std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
        if (auto* massData = QelDispRepTDataMassElem::cast(data.get())) massData->setMaterialId(material);
        QelDbMassElem* e = nullptr;
        ASSERT_EQ(kvdbOpenObject(e, id, KvDb::kForRead), Korv::eOk);
        data->setEntity(e);
        data->setStream(&stream);
        data->setDispProps(given);
        stream.pushObject(e);
        if (rep.preDraw(&stream, data.get()) == Korv::eOk) {
            rep.draw(&stream, data.get());
            rep.postDraw(&stream, data.get());
        }
        stream.popObject();
        e->close();
        EXPECT_EQ(data->dispProps(), given) << "the host's display properties are back";
        if (keep != nullptr) *keep = std::move(data);
    }
    std::vector<testkit::RecordedPrimitive> of(const testkit::RecordingStream& s, const std::string& kind,
                                               const QelDispComp* comp) {
        std::vector<testkit::RecordedPrimitive> out;
        for (const auto& p : s.ofKind(kind))
            if (p.dispComp == comp) out.push_back(p);
        return out;
    }
};

TEST_F(MassElemPlanTest, TheCutPlaneGivesCutLinesHatchAndThePartsBelowAndAbove) {
    struct Case {
        const char* name;
        double z;
        bool override;
        double cutHeight;
        double below, above;
        size_t cutLines;
        double cutLength, hatch;
    };
    const Case cases[] = {
        {"configuration cut at 1.00", 0.0, false, 0.0, 12.0, 12.0, 4, 14.0, 12.0},
        {"own cut 0.50 above the location", 0.0, true, 0.5, 6.0, 18.0, 4, 14.0, 12.0},
        {"configuration cut below a box at 3.00", 3.0, false, 0.0, 0.0, 24.0, 0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KvDbObjectId id = box(c.z);
        props->setOverrideConfigCutPlane(c.override);
        props->setCutPlaneHeight(c.cutHeight);
        ZevaDbDispRepMassElemPlanX rep;
        OwnDrawingStream stream;
        drawOnce(rep, id, stream, props.get());
        const auto below = of(stream, "body", props->belowCutPlaneProps());
        const auto above = of(stream, "body", props->aboveCutPlaneProps());
        ASSERT_EQ(below.size(), c.below > 0.0 ? 1u : 0u);
        if (!below.empty()) {
            EXPECT_NEAR(below[0].volume, c.below, 1e-6);
        }
        ASSERT_EQ(above.size(), 1u);
        EXPECT_NEAR(above[0].volume, c.above, 1e-6);
        const auto cut = of(stream, "line", props->cutPlaneProps());
        ASSERT_EQ(cut.size(), c.cutLines);
        double total = 0.0;
        for (const auto& l : cut) total += lineLength(l);
        EXPECT_NEAR(total, c.cutLength, 1e-6);
        const auto hatches = stream.ofKind("hatch");
        ASSERT_EQ(hatches.size(), c.hatch > 0.0 ? 1u : 0u);
        if (!hatches.empty()) {
            EXPECT_NEAR(hatchArea(hatches[0]), c.hatch, 1e-6);
        }
        // the outline: each of the box's 12 edges once, 4 (4 + 3 + 2) = 36 long together, though
        // every edge lies in the loops of two faces
        const auto outline = of(stream, "line", props->outlineComponent());
        EXPECT_EQ(outline.size(), 12u);
        double outlineLength = 0.0;
        for (const auto& l : outline) outlineLength += lineLength(l);
        EXPECT_NEAR(outlineLength, 36.0, 1e-9);
        for (size_t i = 0; i < outline.size(); ++i)
            for (size_t j = i + 1; j < outline.size(); ++j) {
                const auto &a = outline[i].points, &b = outline[j].points;
                EXPECT_FALSE((a[0].isEqualTo(b[0]) && a[1].isEqualTo(b[1])) ||
                             (a[0].isEqualTo(b[1]) && a[1].isEqualTo(b[0])))
                    << "an edge drawn twice";
            }
        EXPECT_EQ(stream.stackDepth(), 0);
    }
}

// A prism over m corners about the origin, 2 high, cut at 1.0 (the configuration's height): the
// corners at angles 2π·i/m, at radius R where i is even and r where it is odd (r = R a regular
// polygon, r < R a star). Its plan by hand: the cut is the polygon itself, m cut lines each
// √(R² + r² − 2·R·r·cos(2π/m)) long (2·R·sin(π/m) for the regular one), the hatch m/2·R·r·sin(2π/m)
// (m triangles from the centre), the parts below and above that area times 1.0 each; the outline
// the m edges of the top and of the bottom and the m upright edges (2.0 each).
// 300 and 512 regular sides lie past the size up to which the modeler once cut convex bodies by
// clipping, and the stars are no convex bodies: the figures are the same on every path.
TEST_F(MassElemPlanTest, APrismOfManySidesGivesTheFiguresOfItsPolygon) {
    const double pi = 3.141592653589793;
    struct Case {
        int m;
        double R, r;
    };
    for (const Case& c :
         {Case{8, 3.0, 3.0}, Case{300, 3.0, 3.0}, Case{512, 3.0, 3.0}, Case{16, 3.0, 2.5}, Case{512, 3.0, 2.5}}) {
        SCOPED_TRACE(testing::Message() << c.m << " corners, r " << c.r);
        const int m = c.m;
        KvArray<KvGePoint2d> points;
        for (int i = 0; i < m; ++i) {
            const double radius = i % 2 == 0 ? c.R : c.r, a = 2.0 * pi * i / m;
            points.append(KvGePoint2d(radius * std::cos(a), radius * std::sin(a)));
        }
        QelGeProfile profile;
        ASSERT_EQ(profile.appendRing(new QelGeRing(points)), Korv::eOk);
        auto* e = new QelDbMassElem;
        ASSERT_EQ(e->setExtrusion(profile, 2.0), Korv::eOk);
        const KvDbObjectId id = add(e);
        ZevaDbDispRepMassElemPlanX rep;
        OwnDrawingStream stream;
        drawOnce(rep, id, stream, props.get());
        const double side = std::sqrt(c.R * c.R + c.r * c.r - 2.0 * c.R * c.r * std::cos(2.0 * pi / m));
        const double area = m / 2.0 * c.R * c.r * std::sin(2.0 * pi / m);
        const auto cut = of(stream, "line", props->cutPlaneProps());
        ASSERT_EQ(cut.size(), static_cast<size_t>(m));
        for (const auto& l : cut) {
            EXPECT_NEAR(lineLength(l), side, 1e-9);
            EXPECT_NEAR(l.points[0].z, 1.0, 1e-9);
        }
        const auto hatches = stream.ofKind("hatch");
        ASSERT_EQ(hatches.size(), 1u);
        EXPECT_EQ(hatches[0].points.size(), static_cast<size_t>(m));
        EXPECT_NEAR(hatchArea(hatches[0]), area, 1e-9);
        const auto below = of(stream, "body", props->belowCutPlaneProps());
        const auto above = of(stream, "body", props->aboveCutPlaneProps());
        ASSERT_EQ(below.size(), 1u);
        ASSERT_EQ(above.size(), 1u);
        EXPECT_NEAR(below[0].volume, area, 1e-9);
        EXPECT_NEAR(above[0].volume, area, 1e-9);
        const auto outline = of(stream, "line", props->outlineComponent());
        EXPECT_EQ(outline.size(), static_cast<size_t>(3 * m));
        double outlineLength = 0.0;
        for (const auto& l : outline) outlineLength += lineLength(l);
        EXPECT_NEAR(outlineLength, 2.0 * m * side + 2.0 * m, 1e-8);
        EXPECT_EQ(stream.stackDepth(), 0);
    }
}

TEST_F(MassElemPlanTest, WithPlanHatchingOffTheHatchIsHiddenOnACopyAndTheHostPropertiesStayAsTheyWere) {
    QelDbVarsDwgSetup* setup = nullptr;
    ASSERT_EQ(QelDbVarsDwgSetup::open(db.get(), setup, KvDb::kForWrite), Korv::eOk);
    setup->setHideRoofPlanHatching(true);
    setup->close();
    const KvDbObjectId id = box(0.0);
    ZevaDbDispRepMassElemPlanX rep;
    OwnDrawingStream stream;
    drawOnce(rep, id, stream, props.get());
    EXPECT_TRUE(stream.ofKind("hatch").empty());
    EXPECT_EQ(of(stream, "line", props->cutPlaneProps()).size(), 0u) << "the copy's components are the ones drawn with";
    EXPECT_TRUE(props->hatchComponent()->isVisible()) << "the host's properties were not edited";
    EXPECT_FALSE(stream.ofKind("line").empty());
}

TEST_F(MassElemPlanTest, PropertiesOfAnotherClassDrawNothingAndTheHostStreamDrawsThroughTheHost) {
    const KvDbObjectId id = box(0.0);
    ZevaDbDispRepMassElemPlan rep;
    QelDbDispPropsMassElem plain;
    {
        OwnDrawingStream stream;
        std::unique_ptr<QelDispRepTData> data;
        drawOnce(rep, id, stream, &plain, &data);
        EXPECT_TRUE(stream.primitives.empty());
        EXPECT_FALSE(rep.drawWithData(&stream, data.get()));
        EXPECT_EQ(rep.drawCutPlane(&stream, data.get(), false), Korv::eNothingThere);
    }
    {
        // a host stream leaves the drawing to the host's plan cut
        testkit::RecordingStream stream;
        drawOnce(rep, id, stream, props.get());
        EXPECT_TRUE(of(stream, "body", props->aboveCutPlaneProps()).empty());
        EXPECT_EQ(stream.stackDepth(), 0);
    }
}

TEST_F(MassElemPlanTest, TheOutlineAndHatchPairIsFiledWithTheProperties) {
    auto* filed = new ZevaDbDispPropsMassElemPlanX;
    KvDbDictionary* nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
    KvDbObjectId id;
    ASSERT_EQ(nod->setAt(L"MASS_PLAN_PROPS", filed, id), Korv::eOk);
    nod->close();
    ASSERT_EQ(filed->subSetDatabaseDefaults(db.get()), Korv::eOk);
    ASSERT_EQ(filed->outlineComponent()->setColorIndex(3), Korv::eOk);
    ASSERT_EQ(filed->hatchComponent()->setPatternName(L"ANSI37"), Korv::eOk);
    filed->close();
    saveAndReopen("mass-plan-props.dwg");
    KvDbDictionary* back = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(back, KvDb::kForRead), Korv::eOk);
    KvDbObject* object = nullptr;
    ASSERT_EQ(back->getAt(L"MASS_PLAN_PROPS", object, KvDb::kForRead), Korv::eOk);
    back->close();
    const ZevaDbDispPropsMassElemPlanX* read = ZevaDbDispPropsMassElemPlanX::cast(object);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->outlineComponent()->colorIndex(), 3);
    EXPECT_EQ(read->hatchComponent()->patternName(), L"ANSI37");
    EXPECT_NE(read->cutPlaneProps(), nullptr) << "the own components are still all there";
    object->close();
}

// Components with their material switch draw in the element's material: a hatch set by material
// takes the material's hatch pattern, and an outline set by material draws with the material's
// first display component; without the switch the own component draws and no material is pushed.
TEST_F(MassElemPlanTest, ComponentsWithTheMaterialSwitchDrawInTheElementsMaterial) {
    auto* materialProps = new QelDbDispPropsMaterial;
    auto* planLine = new QelDispCompEnt(L"Plan Linework");
    ASSERT_EQ(planLine->setColorIndex(4), Korv::eOk);
    ASSERT_EQ(materialProps->appendComponent(planLine), Korv::eOk);
    for (const wchar_t* name : {L"Second", L"Third"})
        ASSERT_EQ(materialProps->appendComponent(new QelDispCompEnt(name)), Korv::eOk);
    auto* materialHatch = new QelDispCompHatch(L"Plan Hatch");
    ASSERT_EQ(materialHatch->setPatternName(L"ANSI31"), Korv::eOk);
    ASSERT_EQ(materialProps->appendComponent(materialHatch), Korv::eOk);
    const KvDbObjectId material = addMaterial(L"Brick", materialProps);
    struct Case {
        const char* name;
        bool materialSwitch;
        const wchar_t* pattern;
        int outlineColor;
    };
    const Case cases[] = {
        {"switch on, set by material", true, L"ANSI31", 4},
        {"switch off: the own components", false, L"SOLID", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (QelDispCompEnt* comp :
             {static_cast<QelDispCompEnt*>(props->hatchComponent()), props->outlineComponent()}) {
            ASSERT_EQ(comp->setIsByMaterialAllowed(c.materialSwitch), Korv::eOk);
            ASSERT_EQ(comp->setIsByMaterial(true), Korv::eOk);
        }
        ASSERT_EQ(props->hatchComponent()->setPatternName(L"SOLID"), Korv::eOk);
        ASSERT_EQ(props->outlineComponent()->setColorIndex(1), Korv::eOk);
        ZevaDbDispRepMassElemPlanX rep;
        OwnDrawingStream stream;
        drawOnce(rep, box(0.0), stream, props.get(), nullptr, material);
        const auto hatches = stream.ofKind("hatch");
        ASSERT_EQ(hatches.size(), 1u);
        EXPECT_EQ(hatches[0].text, c.pattern);
        std::set<int> outlineColors;
        for (const auto& line : stream.ofKind("line"))
            if (line.dispComp != props->cutPlaneProps()) outlineColors.insert(line.color);
        EXPECT_EQ(outlineColors, std::set<int>{c.outlineColor});
        EXPECT_EQ(stream.stackDepth(), 0) << "every material pushed is popped";
    }
}

// The own plan graphics are drawn under the representation's key with the stream's plan switch
// on; afterwards the stream has its key stack and switch back. Graphics the host draws carry
// no key.
TEST_F(MassElemPlanTest, TheOwnPlanGraphicsCarryTheRepresentationsKeyUnderThePlanSwitch) {
    const KvDbObjectId id = box(0.0);
    auto* filed = new ZevaDbDispRepMassElemPlanX;
    ASSERT_EQ(db->addKvDbObject(filed), Korv::eOk);
    const int key = filed->dispRepKey();
    ASSERT_NE(key, 0);
    for (bool planBefore : {false, true}) {
        SCOPED_TRACE(planBefore ? "plan switch on before" : "plan switch off before");
        OwnDrawingStream stream;
        stream.setPlanDrawing(planBefore);
        drawOnce(*filed, id, stream, props.get());
        ASSERT_FALSE(stream.primitives.empty());
        for (const auto& p : stream.primitives) {
            EXPECT_EQ(p.dispRepKey, key) << p.kind;
            EXPECT_TRUE(p.planDrawing) << p.kind;
        }
        EXPECT_EQ(stream.currentDispRepKey(), -1);
        EXPECT_EQ(stream.isPlanDrawing(), planBefore);
        EXPECT_EQ(stream.stackDepth(), 0);
    }
    testkit::RecordingStream host;
    drawOnce(*filed, id, host, props.get());
    ASSERT_FALSE(host.primitives.empty()) << "the host's own mass-element drawing";
    for (const auto& p : host.primitives) EXPECT_EQ(p.dispRepKey, -1) << p.kind;
    EXPECT_FALSE(host.isPlanDrawing());
    filed->close();
}

// A body-collecting stream gets the whole body in world coordinates from preDraw while the
// drawing's current configuration is pushed on it, not under another configuration or none.
TEST_F(MassElemPlanTest, ACollectingStreamGetsTheWholeBodyForTheCurrentConfigurationOnly) {
    const KvDbObjectId id = box(3.0);
    QelDbDispRepConfig other;
    KvDbObjectPointer<QelDbDispRepConfig> current(QelDispRepManager::currentConfiguration(db.get()), KvDb::kForRead);
    ASSERT_EQ(current.openStatus(), Korv::eOk);
    struct Case {
        const char* name;
        const KvDbObject* configuration;
        size_t bodies;
    };
    const Case cases[] = {
        {"current configuration", current.object(), 1},
        {"another configuration", &other, 0},
        {"no configuration", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZevaDbDispRepMassElemPlanX rep;
        QelStreamCollectBodies bodies;
        bodies.pushDisplayConfiguration(c.configuration);
        drawOnce(rep, id, bodies, props.get());
        bodies.popDisplayConfiguration();
        ASSERT_EQ(bodies.bodies().size(), c.bodies);
        if (c.bodies == 0) continue;
        EXPECT_NEAR(bodies.bodies()[0].volume(), 24.0, 1e-6);
        EXPECT_NEAR(bodies.bodies()[0].interval().low().z, 3.0, 1e-9) << "in world coordinates";
    }
}
