// The member style preview: the temporary member under "Sfbmo383", its roll, and what is left
// of it after a preview was drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "MemberTestUtil.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseDb/QzDbStrStyleData.h"
#include "ZevaWindowDb/QzDbDispPropsMemberOther.h"
#include "ZevaWindowDb/QzDbStrData.h"
#include "ZevaWindowDb/QzDbStrManager.h"
#include "ZevaWindowDb/QzDbStructuralMemberDisplayManager.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelArchDispReps.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDict.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/Canvas.h"

namespace {

struct MemberPreviewTest : MemberTest {
    QzDbStrManager& service() { return QzDbStrManager::instance(); }
    bool previewStyleExists() const {
        return QelDict(qelarch::styleDictionaryName(QelsDbMemberStyle::desc()), QelsDbMemberStyle::desc(), db.get())
            .has(L"Sfbmo383");
    }
    static QzDbStrStyleData console() {
        QzDbStrStyleData style;
        style.name = L"Konsole";
        style.memberType = QzDbStructureStyleData::kConsole;
        return style;
    }
    static QzDbStrData member(int type) {
        QzDbStrData data;
        data.setType(type);
        data.setStartPnt(KvGePoint3d(0, 0, 0));
        data.setHeight(3.0);
        return data;
    }
};

TEST_F(MemberPreviewTest, ThePreviewMemberUsesTheTemporaryStyleAndIsTurnedUnlessAColumn) {
    QzDbPropsData node;
    QzDbDispPropsMemberPlanSketchOther sketch;
    node.setOtherData(sketch);
    const QzDbMaterialData materials;
    const QzDbDispRepReference rep;
    for (int type : {QelsDbMember::kColumn, QelsDbMember::kBeam}) {
        SCOPED_TRACE(type);
        KvDbObjectId styleId;
        KvDbObject* made = service().createPreviewMember(member(type), console(), materials, &node, styleId, rep);
        auto* preview = QelsDbMember::cast(made);
        ASSERT_NE(preview, nullptr);
        EXPECT_TRUE(preview->isWriteEnabled());
        EXPECT_EQ(preview->styleId(), styleId);
        EXPECT_TRUE(previewStyleExists());
        EXPECT_EQ(preview->roll(), type == QelsDbMember::kColumn ? 0.0 : KvGe::kPi);
        QzDbStrStyleData written;
        ASSERT_EQ(service().getStyleDataByName(L"Sfbmo383", written), Korv::eOk);
        EXPECT_EQ(written.memberType, QzDbStructureStyleData::kConsole) << "an existing preview style is reused";
        ASSERT_EQ(preview->erase(), Korv::eOk);
        preview->close();
    }
    KvDbObjectId none;
    EXPECT_EQ(service().createPreviewMember(member(1), console(), materials, nullptr, none, rep), nullptr);
}

// In a drawing holding the member representations, the preview's own display properties of
// the plan representation shown cut at the single-precision 1.4, whatever the node said; a
// sketch record keeps its sketch settings.
TEST_F(MemberPreviewTest, ThePreviewIsCutAtItsOwnPlaneInPlanRepresentations) {
    const MemberRepsInDrawing reps(db.get());
    QzDbDispPropsMemberPlanOther plan;
    plan.setOverrideConfigCutPlane(false);
    plan.setCutPlaneElevation(0.5);
    QelsDbDispPropsMemberPlanSketch sketchSource;
    ASSERT_EQ(sketchSource.setSketchFlag(true), Korv::eOk);
    ASSERT_EQ(sketchSource.setSketchValue(2, 0.25), Korv::eOk);
    QzDbDispPropsMemberPlanSketchOther sketch;
    sketch.getData(&sketchSource);
    sketch.setOverrideConfigCutPlane(false);
    sketch.setCutPlaneElevation(0.5);
    const struct {
        const wchar_t* rep;
        const QzDbDispPropsMemberPlanOther* record;
    } cases[] = {{L"QelsDbDispRepMemberPlan", &plan}, {L"QelsDbDispRepMemberPlanSketch", &sketch}};
    const QzDbMaterialData materials;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << CString(c.rep).GetString());
        QzDbPropsData node(QzDispPropSourceData::kSysDef);
        node.setOtherData(*c.record);
        QzDbDispRepReference rep;
        rep.name = c.rep;
        rep.repClass = kvrxFindKvRxClass(c.rep);
        ASSERT_NE(rep.repClass, nullptr);
        KvDbObjectId styleId;
        auto* preview = QelsDbMember::cast(
            service().createPreviewMember(member(QelsDbMember::kBeam), console(), materials, &node, styleId, rep));
        ASSERT_NE(preview, nullptr);
        QelDbDispProps* props = nullptr;
        EXPECT_EQ(QzDbDispPropsManager::instance().openDispProps(QzDispPropSourceData::kEntity, KvDb::kForRead, styleId,
                                                                 rep.repClass, rep.name, props, preview),
                  Korv::eOk);
        auto* own = QelsDbDispPropsMemberPlan::cast(props);
        ASSERT_NE(own, nullptr) << "the member's own plan properties";
        EXPECT_EQ(own->cutPlaneElevation(), 1.399999976158142);
        EXPECT_EQ(own->flags() & QelsDbDispPropsMemberPlan::kConfigCutPlane, 0)
            << "its own plane, not the configuration's";
        if (auto* drawnSketch = QelsDbDispPropsMemberPlanSketch::cast(props); c.record == &sketch) {
            ASSERT_NE(drawnSketch, nullptr);
            EXPECT_TRUE(drawnSketch->sketchFlag());
            EXPECT_EQ(drawnSketch->sketchValue(2), 0.25);
        }
        props->close();
        EXPECT_EQ(c.record->cutPlaneElevation(), 0.5) << "the caller's node is left as it was";
        ASSERT_EQ(preview->erase(), Korv::eOk);
        preview->close();
    }
}

TEST_F(MemberPreviewTest, DrawingThePreviewLeavesNoTemporaryStyle) {
    QzDbPropsData node;
    const QzDbMaterialData materials;
    const QzDbDispRepReference rep;
    testkit::Canvas canvas(200, 200);
    (void)service().drawStylePreview(member(QelsDbMember::kColumn), console(), materials, &node, &canvas.dc,
                                     &canvas.rect, RGB(255, 255, 255), L"", rep);
    EXPECT_FALSE(previewStyleExists());
    EXPECT_FALSE(service().drawStylePreview(member(1), console(), materials, nullptr, &canvas.dc, &canvas.rect,
                                            RGB(255, 255, 255), L"", rep));
    EXPECT_FALSE(previewStyleExists());
    QzDbStrStyleData broken = console();
    broken.console.lowerFaceHeight = 5.0; // above lowerTop: nothing to preview
    EXPECT_FALSE(service().drawStylePreview(member(1), broken, materials, &node, &canvas.dc, &canvas.rect,
                                            RGB(255, 255, 255), L"", rep));
    EXPECT_FALSE(previewStyleExists());
}

// The picture shows the member as the drawing's plan representation of members draws it:
// its cut, in the line component of the member's component (its only one) of the
// representation's properties.
TEST_F(MemberPreviewTest, ThePreviewPictureShowsTheMemberThroughItsPlanRepresentation) {
    const MemberRepsInDrawing reps(db.get());
    QzDbStrStyleData rectangle;
    rectangle.name = L"Rechteck";
    rectangle.memberType = QzDbStructureStyleData::kRegular;
    rectangle.regular.width = 0.3;
    rectangle.regular.depth = 0.2;
    QzDbPropsData node;
    const QzDbMaterialData materials;
    const QzDbDispRepReference rep;
    const COLORREF white = RGB(255, 255, 255);
    const KvDbObjectId planRep = QelDispRepManager::getDispRep(db.get(), QelsDbDispRepMemberPlan::desc());
    ASSERT_FALSE(planRep.isNull());
    const KvDbObjectId defaults = QelDispRepManager::dispPropsFor(nullptr, planRep);
    for (const bool outlineShown : {true, false}) {
        SCOPED_TRACE(outlineShown ? "outline shown" : "outline hidden");
        {
            KvDbObjectPointer<QelsDbDispPropsMemberPlan> props(defaults, KvDb::kForWrite);
            ASSERT_TRUE(props.object());
            ASSERT_EQ(props->componentEnt(0)->setIsVisible(outlineShown), Korv::eOk);
        }
        testkit::Canvas canvas(200, 200);
        canvas.dc.FillSolidRect(&canvas.rect, white);
        // Nothing shown leaves nothing to fit the picture to: not drawn.
        EXPECT_EQ(service().drawStylePreview(member(QelsDbMember::kColumn), rectangle, materials, &node, &canvas.dc,
                                             &canvas.rect, white, L"", rep),
                  outlineShown);
        const int drawn = 200 * 200 - canvas.count(white);
        if (outlineShown) EXPECT_GT(drawn, 100) << "the member's outline is drawn";
        else EXPECT_EQ(drawn, 0);
    }
}

// The console, polygonal and Y styles, written with their standard values, give the preview
// column one closed solid: the console's end shapes of 6 and 8 corners loft without twisting,
// so its pieces unite.
TEST_F(MemberPreviewTest, ParametricStylesGiveTheMemberOneClosedSolid) {
    QzDbPropsData node;
    const QzDbMaterialData materials;
    const QzDbDispRepReference rep;
    for (int type : {QzDbStructureStyleData::kCapitel, QzDbStructureStyleData::kConsole,
                     QzDbStructureStyleData::kPolygonal, QzDbStructureStyleData::kY}) {
        SCOPED_TRACE(type);
        QzDbStrStyleData style = console();
        style.memberType = type;
        KvDbObjectId styleId;
        auto* preview = QelsDbMember::cast(
            service().createPreviewMember(member(QelsDbMember::kColumn), style, materials, &node, styleId, rep));
        ASSERT_NE(preview, nullptr);
        Volumod::Body body;
        EXPECT_EQ(preview->bodyLocal(body), Korv::eOk);
        preview->close();
        ASSERT_FALSE(body.isNull());
        EXPECT_TRUE(body.isValid());
        EXPECT_GT(body.volume(), 0.0);
        std::vector<Volumod::Body*> lumps = body.decomposeIntoLumps();
        EXPECT_EQ(lumps.size(), 1u);
        for (Volumod::Body* lump : lumps) delete lump;
    }
}

// The solid of the preview column 3.0 long built from a written style, against the style's sizes:
// a regular rectangular style 0.4 wide and 0.2 deep is the box 0.4 x 0.2 x 3.0 (volume 0.24); a
// polygonal style of 6 sides on the circle of radius 0.2 (its first corner on the x axis) is the
// prism over the hexagon 2 r = 0.4 across its corners and 2 r sin 60° = 0.34641 across its
// sides, area 6 · ½ r² sin 60° = 0.10392, volume 0.31177.
TEST_F(MemberPreviewTest, TheSolidOfAWrittenStyleHasTheStylesSizes) {
    QzDbPropsData node;
    const QzDbMaterialData materials;
    const QzDbDispRepReference rep;
    QzDbStrStyleData regular = console();
    regular.name = L"Rechteck";
    regular.memberType = QzDbStructureStyleData::kRegular;
    regular.shapeKind = QzDbStructureStyleData::kRectangular;
    regular.regular.width = 0.4;
    regular.regular.depth = 0.2;
    QzDbStrStyleData hexagon = console();
    hexagon.name = L"Sechseck";
    hexagon.memberType = QzDbStructureStyleData::kPolygonal;
    hexagon.polygonal.sideCount = 6;
    hexagon.polygonal.radius = 0.2;
    const double across = 2 * 0.2 * std::sin(M_PI / 3);
    struct Case {
        const char* name;
        const QzDbStrStyleData& style;
        double volume;
        std::vector<double> sizes; // the box's three sizes, smallest first
    } cases[] = {{"rectangle", regular, 0.4 * 0.2 * 3.0, {0.2, 0.4, 3.0}},
                 {"hexagon", hexagon, 3 * 0.2 * 0.2 * std::sin(M_PI / 3) * 3.0, {across, 0.4, 3.0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvDbObjectId styleId;
        auto* preview = QelsDbMember::cast(
            service().createPreviewMember(member(QelsDbMember::kColumn), c.style, materials, &node, styleId, rep));
        ASSERT_NE(preview, nullptr);
        Volumod::Body body;
        EXPECT_EQ(preview->bodyLocal(body), Korv::eOk);
        preview->close();
        ASSERT_FALSE(body.isNull());
        EXPECT_NEAR(body.volume(), c.volume, 1e-9);
        const auto box = body.interval();
        std::vector<double> sizes = {box.high().x - box.low().x, box.high().y - box.low().y,
                                     box.high().z - box.low().z};
        std::sort(sizes.begin(), sizes.end());
        for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(sizes[i], c.sizes[i], 1e-9) << i;
    }
}

} // namespace
