// Openings in walls: door/window assemblies anchored like windows, the opening anchor's position
// settings, the end-cap style's referenced object, assembly custom shapes, layer-key numbers and
// the wall plan's own cut plane.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "qelarch/QelArchDispReps.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbLayerKeyStyle.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispPropsWallPlan.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/RecordingStream.h"

#include "QelArchTestSupport.h"

namespace {

using qelarchtest::addWall;
using qelarchtest::append;
using qelarchtest::worldVolume;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(QelAssemblyInWall, AnAnchoredAssemblyCutsItsBoxOnlyWithItsHoleSettingOn) {
    KvDbDatabase db(true, true);
    const KvDbObjectId wallId = addWall(db, 0, 0, 4, 0, 0.2);
    auto* assembly = new QelDbWindowAssembly;
    std::wstring key;
    ASSERT_TRUE(assembly->layerKey(key));
    EXPECT_EQ(key, L"WINASSEMBLY");
    const KvDbObjectId id = append(db, assembly);
    QelDbWall* wall = nullptr;
    ASSERT_EQ(kvdbOpenObject(assembly, id, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(assembly->anchorTo(nullptr, 1, 1), Korv::eBadInput);
    EXPECT_EQ(assembly->anchorTo(wall, kNaN, 1), Korv::eBadInput);
    ASSERT_EQ(assembly->anchorTo(wall, 1.0, 0.9), Korv::eOk);
    wall->close();
    EXPECT_EQ(assembly->setSize(0, 1), Korv::eBadInput);
    ASSERT_EQ(assembly->setSize(1.5, 1.2), Korv::eOk);
    EXPECT_EQ(assembly->wallId(), wallId);
    EXPECT_DOUBLE_EQ(assembly->width(), 1.5);
    EXPECT_NEAR(assembly->location().x, 1.0, 1e-12);
    EXPECT_NEAR(assembly->location().z, 0.9, 1e-12);
    EXPECT_FALSE(assembly->cutsWallHole());
    assembly->close();
    EXPECT_NEAR(worldVolume(wallId), 4 * 0.2 * 2.5, 1e-9) << "no hole until the setting is on";

    ASSERT_EQ(kvdbOpenObject(assembly, id, KvDb::kForWrite), Korv::eOk);
    assembly->setCutsWallHole(true);
    assembly->close();
    EXPECT_NEAR(worldVolume(wallId), 4 * 0.2 * 2.5 - 1.5 * 0.2 * 1.2, 1e-9);

    // Filed with the assembly.
    auto* copy = new QelDbWindowAssembly;
    ASSERT_EQ(kvdbOpenObject(assembly, id, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(copy->copyFrom(assembly), Korv::eOk);
    assembly->close();
    EXPECT_EQ(copy->wallId(), wallId);
    EXPECT_DOUBLE_EQ(copy->sill(), 0.9);
    EXPECT_DOUBLE_EQ(copy->offset(), 1.0);
    EXPECT_TRUE(copy->cutsWallHole());
    delete copy;
}

// In a curved wall an assembly stands on the arc as a window of its width does. The wall: a half
// round of radius 2 about the origin from (2, 0) to (-2, 0) counter-clockwise (bulge 1). At the arc
// length 1.00 the left edge stands at angle 0.5: (2 cos 0.5, 2 sin 0.5) = (1.755165, 0.958851),
// 0.90 up; the assembly 1.50 wide runs along the chord to the point at angle 1.25, (0.630645,
// 1.897969): direction (-0.767544, 0.640997). A width of a whole turn (4 pi) gives no chord: the
// placement is refused and the assembly stays out of the wall. A curved wall is not cut by it.
TEST(QelAssemblyInWall, InACurvedWallItStandsOnTheArcAndARefusedPlacementLeavesItOut) {
    KvDbDatabase db(true, true);
    auto* curved = new QelDbWall;
    ASSERT_EQ(curved->set(KvGePoint3d(2, 0, 0), KvGePoint3d(-2, 0, 0), 0.2, 2.5, 1.0), Korv::eOk);
    const KvDbObjectId wallId = append(db, curved);
    const double whole = worldVolume(wallId);
    auto place = [&](double width, bool cuts) {
        auto* assembly = new QelDbWindowAssembly;
        const KvDbObjectId id = append(db, assembly);
        QelDbWall* wall = nullptr;
        EXPECT_EQ(kvdbOpenObject(assembly, id, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(assembly->setSize(width, 1.2), Korv::eOk);
        assembly->setCutsWallHole(cuts);
        EXPECT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForWrite), Korv::eOk);
        const Korv::ErrorStatus es = assembly->anchorTo(wall, 1.0, 0.9);
        wall->close();
        assembly->close();
        return std::make_pair(id, es);
    };
    const auto [id, es] = place(1.5, true);
    ASSERT_EQ(es, Korv::eOk);
    QelDbWindowAssembly* assembly = nullptr;
    ASSERT_EQ(kvdbOpenObject(assembly, id, KvDb::kForRead), Korv::eOk);
    const KvGeMatrix3d ecs = assembly->getEcs();
    const KvGePoint3d start = ecs * KvGePoint3d(0, 0, 0), end = ecs * KvGePoint3d(1.5, 0, 0);
    EXPECT_NEAR(start.x, 1.755165, 1e-6);
    EXPECT_NEAR(start.y, 0.958851, 1e-6);
    EXPECT_NEAR(start.z, 0.9, 1e-12);
    EXPECT_NEAR(end.x, 1.755165 - 1.5 * 0.767544, 1e-6);
    EXPECT_NEAR(end.y, 0.958851 + 1.5 * 0.640997, 1e-6);
    EXPECT_EQ(assembly->wallId(), wallId);
    assembly->close();
    EXPECT_NEAR(worldVolume(wallId), whole, 1e-9) << "a curved wall is not cut";

    const auto [refusedId, refused] = place(4.0 * M_PI, false);
    EXPECT_EQ(refused, Korv::eBadInput);
    ASSERT_EQ(kvdbOpenObject(assembly, refusedId, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(assembly->wallId().isNull());
    EXPECT_TRUE(assembly->anchorId().isNull());
    assembly->close();
    QelDbWall* wall = nullptr;
    ASSERT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(wall->openings().size(), 1u);
    wall->close();
}

TEST(QelOpeningAnchor, PositionSettingsAreRecordedAndFiled) {
    KvDbDatabase db(true, true);
    QelDbAnchorOpeningToWall anchor;
    for (auto kind :
         {QelDbAnchorOpeningToWall::kAlongWall, QelDbAnchorOpeningToWall::kInWall, QelDbAnchorOpeningToWall::kVertical})
        EXPECT_FALSE(anchor.hasPositionSetting(kind));
    EXPECT_EQ(anchor.setPositionSetting(QelDbAnchorOpeningToWall::kVertical, 2, 0, kNaN), Korv::eBadInput);
    EXPECT_EQ(anchor.setPositionSetting(static_cast<QelDbAnchorOpeningToWall::PositionKind>(3), 0, 0, 1),
              Korv::eBadInput);
    EXPECT_FALSE(anchor.hasPositionSetting(QelDbAnchorOpeningToWall::kVertical));
    ASSERT_EQ(anchor.setPositionSetting(QelDbAnchorOpeningToWall::kInWall, 1, 2, 0.125), Korv::eOk);
    ASSERT_EQ(anchor.setPositionSetting(QelDbAnchorOpeningToWall::kVertical, 2, 0, 0.9), Korv::eOk);

    QelDbAnchorOpeningToWall filed;
    ASSERT_EQ(filed.copyFrom(&anchor), Korv::eOk);
    EXPECT_FALSE(filed.hasPositionSetting(QelDbAnchorOpeningToWall::kAlongWall));
    ASSERT_TRUE(filed.hasPositionSetting(QelDbAnchorOpeningToWall::kVertical));
    const QelAnchorPositionSetting v = filed.positionSetting(QelDbAnchorOpeningToWall::kVertical);
    EXPECT_EQ(v.wallReference, 2);
    EXPECT_EQ(v.openingReference, 0);
    EXPECT_DOUBLE_EQ(v.distance, 0.9);
    EXPECT_DOUBLE_EQ(filed.positionSetting(QelDbAnchorOpeningToWall::kInWall).distance, 0.125);

    // The end-cap style's referenced object is filed with the style.
    KvDbObjectId capId, otherId;
    ASSERT_EQ(QelDbOpeningEndcapStyle::create(&db, L"Cap", capId), Korv::eOk);
    ASSERT_EQ(QelDbOpeningEndcapStyle::create(&db, L"Other", otherId), Korv::eOk);
    QelDbOpeningEndcapStyle* cap = nullptr;
    ASSERT_EQ(kvdbOpenObject(cap, capId, KvDb::kForWrite), Korv::eOk);
    EXPECT_TRUE(cap->referencedObjectId().isNull());
    cap->setReferencedObjectId(otherId);
    cap->close();
    QelDbOpeningEndcapStyle copy;
    ASSERT_EQ(kvdbOpenObject(cap, capId, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(copy.copyFrom(cap), Korv::eOk);
    cap->close();
    EXPECT_EQ(copy.referencedObjectId(), otherId);
}

TEST(QelAssemblyStyle, CustomShapeDataIsFiledAndRefusesNonFiniteCurves) {
    QelDbWindowAssemblyStyle style;
    EXPECT_EQ(style.customShapeData(), nullptr);
    auto bad = std::make_unique<QelAssemblyCustomShape>();
    QelAssemblyShapeElement element;
    ASSERT_EQ(element.curve.appendSegment(QelGeSegment2d(KvGePoint2d(0, 0), KvGePoint2d(kNaN, 1), 0.0)), Korv::eOk);
    bad->elements().push_back(element);
    EXPECT_EQ(style.setCustomShapeData(std::move(bad)), Korv::eBadInput);
    EXPECT_EQ(style.customShapeData(), nullptr);

    auto shape = std::make_unique<QelAssemblyCustomShape>();
    QelAssemblyShapeElement arch;
    ASSERT_EQ(arch.curve.appendSegment(QelGeSegment2d(KvGePoint2d(0, 0), KvGePoint2d(1.2, 0), 0.0)), Korv::eOk);
    ASSERT_EQ(arch.curve.appendSegment(QelGeSegment2d(KvGePoint2d(1.2, 0), KvGePoint2d(0, 0), 1.0)), Korv::eOk);
    shape->elements().push_back(arch);
    ASSERT_EQ(style.setCustomShapeData(std::move(shape)), Korv::eOk);
    QelDbWindowAssemblyStyle copy;
    ASSERT_EQ(copy.copyFrom(&style), Korv::eOk);
    ASSERT_NE(copy.customShapeData(), nullptr);
    ASSERT_EQ(copy.customShapeData()->elements().size(), 1u);
    const QelGePolyline2d& curve = copy.customShapeData()->elements()[0].curve;
    ASSERT_EQ(curve.numSegments(), 2);
    EXPECT_NEAR(curve.segmentAt(1)->bulge(), 1.0, 1e-12);
    KvGePoint2d lo, hi;
    curve.getExtents(lo, hi);
    EXPECT_NEAR(hi.y - lo.y, 0.6, 1e-9) << "the half circle over the chord";
}

TEST(QelLayerKeys, NumbersOfTheLayerKeys) {
    const struct {
        int number;
        const wchar_t* key;
    } cases[] = {{47, L"MASSELEM"}, {60, L"ROOFSLAB"}, {86, L"WALL"}, {90, L"WINDOW"}, {91, L"WINASSEMBLY"}};
    for (const auto& c : cases) {
        ASSERT_NE(qelarch::layerKeyOfNumber(c.number), nullptr);
        EXPECT_STREQ(qelarch::layerKeyOfNumber(c.number), c.key);
    }
    EXPECT_EQ(qelarch::layerKeyOfNumber(0), nullptr);
    EXPECT_EQ(qelarch::layerKeyOfNumber(92), nullptr);
}

TEST(QelWallPlanCut, WallPlanPropertiesWithTheirOwnHeightCutTheWallThere) {
    KvDbDatabase db(true, true);
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&db), Korv::eOk);
    const KvDbObjectId wallId = addWall(db, 0, 0, 4, 0, 0.2);
    const KvDbObjectId planRep = QelDispRepManager::getDispRep(&db, L"QelDbDispRepWallPlan");
    QelDbDispRep* rep = nullptr;
    ASSERT_EQ(kvdbOpenObject(rep, planRep, KvDb::kForRead), Korv::eOk);
    std::unique_ptr<QelDbDispProps> made(rep->createNewDispProps());
    rep->close();
    auto* props = QelDbDispPropsWallPlan::cast(made.get());
    ASSERT_NE(props, nullptr) << "the wall plan makes wall plan properties";
    EXPECT_FALSE(props->hasOwnCutPlane());
    EXPECT_EQ(props->setCutPlaneHeight(kNaN), Korv::eBadInput);

    auto cutHeights = [&] {
        QelDbWall* wall = nullptr;
        EXPECT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForRead), Korv::eOk);
        testkit::RecordingStream plan;
        plan.pushDisplaySet(QelDispRepManager::displaySetFor(&db, KvGeVector3d(0, 0, 1)));
        plan.stream(wall);
        wall->close();
        std::vector<double> z;
        for (const auto& line : plan.ofKind("line")) z.push_back(line.points[0].z);
        return z;
    };
    // Without a height of their own the configuration's 1.0 cuts.
    QelDbWall* wall = nullptr;
    ASSERT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(qeldisplay::setOverride(wall, planRep, *props), Korv::eOk);
    wall->close();
    for (double z : cutHeights()) EXPECT_NEAR(z, 1.0, 1e-12);

    ASSERT_EQ(props->setCutPlaneHeight(0.2), Korv::eOk);
    ASSERT_EQ(props->setSecondCutPlane(true), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(qeldisplay::setOverride(wall, planRep, *props), Korv::eOk);
    wall->close();
    const std::vector<double> z = cutHeights();
    ASSERT_EQ(z.size(), 4u);
    for (double h : z) EXPECT_NEAR(h, 0.2, 1e-12);

    // Filed, and copied from properties of another kind only their list.
    QelDbDispPropsWallPlan filed;
    ASSERT_EQ(filed.KvDbObject::copyFrom(props), Korv::eOk) << "through the filer";
    EXPECT_TRUE(filed.hasOwnCutPlane());
    EXPECT_DOUBLE_EQ(filed.cutPlaneHeight(), 0.2);
    EXPECT_TRUE(filed.secondCutPlane());
    QelDbDispProps plain;
    ASSERT_EQ(filed.copyFrom(&plain), Korv::eOk);
    EXPECT_DOUBLE_EQ(filed.cutPlaneHeight(), 0.2);
}

// The three switches of the wall's plan keep their values through the filer and a copy; new
// properties have the cut edges off.
TEST(QelWallPlanCut, TheWallPlanSwitchesAreFiledAndCopied) {
    QelDbDispPropsWallPlan made;
    EXPECT_TRUE(made.hatchAtCleanups());
    EXPECT_FALSE(made.outlineOverCuts());
    EXPECT_FALSE(made.drawsCutEdges());
    struct Case {
        bool hatchAtCleanups, outlineOverCuts, cutEdges;
    } cases[] = {{false, true, true}, {true, false, false}, {true, true, false}, {false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hatchAtCleanups << c.outlineOverCuts << c.cutEdges);
        QelDbDispPropsWallPlan props;
        ASSERT_EQ(props.setHatchAtCleanups(c.hatchAtCleanups), Korv::eOk);
        ASSERT_EQ(props.setOutlineOverCuts(c.outlineOverCuts), Korv::eOk);
        ASSERT_EQ(props.setDrawsCutEdges(c.cutEdges), Korv::eOk);
        ASSERT_EQ(props.componentHatch(4)->setIsVisible(false), Korv::eOk);
        QelDbDispPropsWallPlan filed, copied;
        ASSERT_EQ(filed.KvDbObject::copyFrom(&props), Korv::eOk) << "through the filer";
        ASSERT_EQ(copied.copyFrom(&props), Korv::eOk);
        for (const QelDbDispPropsWallPlan* got : {&filed, &copied}) {
            EXPECT_EQ(got->hatchAtCleanups(), c.hatchAtCleanups);
            EXPECT_EQ(got->outlineOverCuts(), c.outlineOverCuts);
            EXPECT_EQ(got->drawsCutEdges(), c.cutEdges);
            EXPECT_FALSE(got->componentHatch(4)->isVisible()) << "the components after the switches";
        }
    }
}

// The wall plan draws with wall plan transient data; its preDraw lists the material of each of
// the wall's style components (null where a component names none or one the drawing lacks).
TEST(QelWallPlanCut, TheWallPlansTransientDataListsTheComponentsMaterials) {
    KvDbDatabase db(true, true);
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&db), Korv::eOk);
    KvDbObjectId brick;
    ASSERT_EQ(QelDbMaterialDef::create(&db, L"Brick", L"", brick), Korv::eOk);
    const KvDbObjectId wallId = addWall(db, 0, 0, 4, 0, 0.3);
    {
        QelDbWall* wall = nullptr;
        ASSERT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForWrite), Korv::eOk);
        std::vector<QelWallComponent> comps(3);
        const wchar_t* materials[] = {L"Brick", L"", L"Unknown"};
        for (int i = 0; i < 3; ++i) {
            comps[i].name = L"Ply";
            comps[i].width = 0.1;
            comps[i].edgeOffset = -0.15 + 0.1 * i;
            comps[i].material = materials[i];
        }
        ASSERT_EQ(wall->setComponents(comps), Korv::eOk);
        wall->close();
    }
    QelDbDispRepWallPlan rep;
    std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
    auto* wallData = QelDispRepTDataWallPlan::cast(data.get());
    ASSERT_NE(wallData, nullptr);
    EXPECT_TRUE(wallData->isKindOf(QelDispRepTDataWall::desc()));
    EXPECT_TRUE(wallData->componentMaterialIds().isEmpty());
    QelDbWall* wall = nullptr;
    ASSERT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForRead), Korv::eOk);
    testkit::RecordingStream stream;
    data->setEntity(wall);
    data->setStream(&stream);
    EXPECT_EQ(rep.preDraw(&stream, data.get()), Korv::eOk);
    EXPECT_EQ(wallData->wall(), wall);
    ASSERT_EQ(wallData->componentMaterialIds().length(), 3);
    EXPECT_EQ(wallData->componentMaterialIds()[0], brick);
    EXPECT_TRUE(wallData->componentMaterialIds()[1].isNull());
    EXPECT_TRUE(wallData->componentMaterialIds()[2].isNull());
    EXPECT_TRUE(wallData->wallMaterialId().isNull());
    wall->close();
    wallData->setMaterialsFrom(nullptr);
    EXPECT_TRUE(wallData->componentMaterialIds().isEmpty());
}

// New wall plan properties draw each style component's part of the cut with the component's own
// line and hatch (the hatch with the pattern of the plain plan list); the whole-wall line and
// hatch stay for walls without components. What a component hides stays hidden. The line the two
// parts share (y = 0.05, 4 long) is drawn once, by the first component: the masonry draws its
// ring, 2 x (4 + 0.2) = 8.4, the insulation its ring 2 x (4 + 0.1) = 8.2 less that line, 4.2;
// with the masonry's line hidden the insulation draws its whole ring.
TEST(QelWallPlanCut, EachComponentsPartOfTheCutIsDrawnWithItsOwnLineAndHatch) {
    KvDbDatabase db(true, true);
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&db), Korv::eOk);
    const KvDbObjectId wallId = addWall(db, 0, 0, 4, 0, 0.3);
    {
        KvDbObjectPointer<QelDbWall> wall(wallId, KvDb::kForWrite);
        std::vector<QelWallComponent> comps(2);
        comps[0].name = L"Masonry";
        comps[0].width = 0.2;
        comps[0].edgeOffset = -0.15;
        comps[1].name = L"Insulation";
        comps[1].width = 0.1;
        comps[1].edgeOffset = 0.05;
        ASSERT_EQ(wall->setComponents(comps), Korv::eOk);
    }
    const QelDbDispRepWallPlan rep;
    std::unique_ptr<QelDbDispProps> made(rep.createNewDispProps());
    auto* props = QelDbDispPropsWallPlan::cast(made.get());
    ASSERT_NE(props, nullptr);
    ASSERT_EQ(props->componentLine(0)->setColorIndex(1), Korv::eOk);
    ASSERT_EQ(props->componentLine(1)->setColorIndex(3), Korv::eOk);
    ASSERT_EQ(props->componentHatch(1)->setPatternScale(2.0), Korv::eOk);
    struct Case {
        const char* name;
        bool line0, line1, hatch0;
        double length0, length1;  // the boundary drawn with each component's line
        std::vector<int> hatches; // the plan components the hatches come under
    } cases[] = {{"as made", true, true, true, 8.4, 4.2, {20, 21}},
                 {"line 1 and hatch 0 hidden", true, false, false, 8.4, 0.0, {21}},
                 {"line 0 hidden", false, true, true, 0.0, 8.2, {20, 21}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(props->componentLine(0)->setIsVisible(c.line0), Korv::eOk);
        ASSERT_EQ(props->componentLine(1)->setIsVisible(c.line1), Korv::eOk);
        ASSERT_EQ(props->componentHatch(0)->setIsVisible(c.hatch0), Korv::eOk);
        KvDbObjectPointer<QelDbWall> wall(wallId, KvDb::kForRead);
        testkit::RecordingStream plan;
        rep.draw(wall.object(), &plan, props);
        EXPECT_EQ(plan.stackDepth(), 0);
        double length[2] = {0.0, 0.0};
        for (const auto& line : plan.ofKind("line")) {
            const int j = line.dispComp == props->componentLine(0) ? 0 : 1;
            ASSERT_EQ(line.dispComp, props->componentLine(j)) << "no line without its component";
            EXPECT_EQ(line.component, j);
            EXPECT_EQ(line.color, j == 0 ? 1 : 3);
            EXPECT_NEAR(line.points[0].z, 1.0, 1e-12);
            length[j] += line.points[0].distanceTo(line.points[1]);
        }
        EXPECT_NEAR(length[0], c.length0, 1e-6);
        EXPECT_NEAR(length[1], c.length1, 1e-6);
        const auto hatches = plan.ofKind("hatch");
        ASSERT_EQ(hatches.size(), c.hatches.size());
        for (size_t i = 0; i < hatches.size(); ++i) {
            const int j = c.hatches[i] - 20;
            EXPECT_EQ(hatches[i].component, c.hatches[i]);
            EXPECT_EQ(hatches[i].dispComp, props->componentHatch(j));
            EXPECT_EQ(hatches[i].text, L"ANSI31") << "the pattern of the plain list's hatch";
            EXPECT_DOUBLE_EQ(hatches[i].scale, j == 1 ? 2.0 : 1.0);
        }
    }
}

} // namespace
