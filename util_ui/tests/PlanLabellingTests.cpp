// Plan labelling: new text through the host text command in a fresh "userstyle_<n>" at the
// height the plotted height and scale give, the colour swapped in for the text command only,
// and the modify command's switches on existing texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ZevaUtilUi/QzUiPlanLabelling.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbAttribute.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "kvui/UiDriver.h"
#include "UtilUiDrawingTest.h"
#include "testkit/ModelSpace.h"

namespace plan_labelling_tests {

using D = QzUiTextToolDlg;
using P = KvGePoint3d;

std::wstring var(const wchar_t* name) {
    resbuf rb;
    if (kvedGetVar(name, &rb) != RTNORM) return L"?";
    if (rb.restype == RTREAL) return kv::fromUtf8(std::to_string(rb.resval.rreal));
    std::wstring text = rb.resval.rstring ? rb.resval.rstring : L"";
    kvutDelString(rb.resval.rstring);
    return text;
}
double realVar(const wchar_t* name) {
    resbuf rb;
    return kvedGetVar(name, &rb) == RTNORM && rb.restype == RTREAL ? rb.resval.rreal : -1;
}
void setColorVar(const wchar_t* value) {
    resbuf rb;
    rb.restype = RTSTR;
    rb.resval.rstring = const_cast<wchar_t*>(value);
    rb.rbnext = nullptr;
    ASSERT_EQ(kvedSetVar(L"CECOLOR", &rb), RTNORM);
}

class PlanLabellingTest : public utilui_testing::UtilUiDrawingTest {
protected:
    void SetUp() override {
        UtilUiDrawingTest::SetUp();
        QzUiPlanLabelling::releaseInstance();     // every test starts with a fresh tool and reactor
        ASSERT_EQ(db->setInsunits(4), Korv::eOk); // millimetres
    }
    void TearDown() override {
        QzUiPlanLabelling::releaseInstance();
        UtilUiDrawingTest::TearDown();
    }
    // "ZEVA_2D_PLT" answered by `drive`, then the text command's start point, its rotation
    // (Enter: level; the tool's style has a fixed height, so no height is asked) and text.
    void label(const std::function<void(kvui::DialogDriver&)>& drive, bool writes = true) {
        ui().expectDialog({L"ZevaUtilUi", static_cast<int>(D::kLabelTemplate)}, drive);
        if (writes) {
            kvcore::InputQueue::instance().point(P(1, 2, 0));
            kvcore::InputQueue::instance().enter();
            kvcore::InputQueue::instance().type(L"Kitchen");
        }
        EXPECT_EQ(KvEdCommandStack::instance().runCommand(L"ZEVA_2D_PLT"), Korv::eOk);
        kvcore::InputQueue::instance().endCommand();
    }
    static void pressText(kvui::DialogDriver& d) { d.click(D::kText); }
    KvDbObjectId text(const wchar_t* s, double height, KvDbObjectId style) {
        auto* t = new KvDbText(P(0, 0, 0), s, style, height);
        t->setDatabaseDefaults(db);
        return testkit::addEntity(db, t);
    }
    KvDbObjectId lastText() {
        KvDbObjectId found;
        for (const KvDbObjectId& id : utilui_testing::modelSpaceIds(db)) {
            KvDbText* t = nullptr;
            if (kvdbOpenObject(t, id, KvDb::kForRead) != Korv::eOk) continue;
            found = id;
            t->close();
        }
        return found;
    }
    KvDbObjectId styleNamed(const wchar_t* name) {
        KvDbTextStyleTable* table = nullptr;
        KvDbObjectId id;
        if (db->getTextStyleTable(table, KvDb::kForRead) == Korv::eOk) {
            (void)table->getAt(name, id);
            table->close();
        }
        return id;
    }
    static double heightOf(const KvDbObjectId& id) {
        KvDbText* t = nullptr;
        if (kvdbOpenObject(t, id, KvDb::kForRead) != Korv::eOk) return -1;
        const double h = t->height();
        t->close();
        return h;
    }
    static std::wstring typefaceOf(const KvDbObjectId& style) {
        KvDbTextStyleTableRecord* r = nullptr;
        if (kvdbOpenObject(r, style, KvDb::kForRead) != Korv::eOk) return L"?";
        std::wstring face;
        bool bold = false, italic = false;
        int charset = 0, pitch = 0;
        (void)r->font(face, bold, italic, charset, pitch);
        r->close();
        return face;
    }
};

// Defaults 0.18 at 1:100 in millimetres: "userstyle_1", 180 high, current; the next run at 1:50
// makes "userstyle_2" at 90. The text takes colour 5 during the text command, and the end of the
// labelling command gives CECOLOR its old value back.
TEST_F(PlanLabellingTest, EachRunWritesANewStyleAtThePlottedHeightAndColoursOnlyItsText) {
    setColorVar(L"3");
    KvCmColor five;
    ASSERT_EQ(five.setColorIndex(5), Korv::eOk);
    QzUiPlanLabelling::instance().settings().setColor(five);
    label(&pressText);
    const KvDbObjectId first = lastText();
    ASSERT_FALSE(first.isNull());
    const KvDbObjectId style1 = styleNamed(L"userstyle_1");
    ASSERT_FALSE(style1.isNull());
    KvDbText* t = nullptr;
    ASSERT_EQ(kvdbOpenObject(t, first, KvDb::kForRead), Korv::eOk);
    EXPECT_DOUBLE_EQ(t->height(), 180);
    EXPECT_EQ(t->textStyle(), style1);
    EXPECT_EQ(t->color().colorIndex(), 5);
    t->close();
    EXPECT_EQ(var(L"TEXTSTYLE"), L"userstyle_1");
    EXPECT_DOUBLE_EQ(realVar(L"TEXTSIZE"), 180);
    EXPECT_EQ(var(L"CECOLOR"), L"3") << "restored after the labelling command";
    KvDbTextStyleTableRecord* r = nullptr;
    ASSERT_EQ(kvdbOpenObject(r, style1, KvDb::kForRead), Korv::eOk);
    EXPECT_DOUBLE_EQ(r->textSize(), 180);
    EXPECT_FALSE(r->isShapeFile());
    EXPECT_FALSE(r->isVertical());
    r->close();

    KvCmColor rgb;
    rgb.setRGB(10, 20, 30);
    QzUiPlanLabelling::instance().settings().setColor(rgb);
    label([](kvui::DialogDriver& d) {
        d.setText(D::kScale, L"1:50");
        d.click(D::kText);
    });
    EXPECT_EQ(var(L"TEXTSTYLE"), L"userstyle_2");
    EXPECT_DOUBLE_EQ(heightOf(lastText()), 90);
    EXPECT_EQ(QzUiPlanLabelling::instance().reactor().savedColor(), L"3");
    EXPECT_EQ(var(L"CECOLOR"), L"3");
}

TEST_F(PlanLabellingTest, ColourTextsAndTheHeightInEachUnit) {
    KvCmColor c;
    ASSERT_EQ(c.setColorIndex(5), Korv::eOk);
    EXPECT_EQ(QzUiTextCmdReactor::colorText(c), L"5");
    ASSERT_EQ(c.setColorIndex(256), Korv::eOk);
    EXPECT_EQ(QzUiTextCmdReactor::colorText(c), L"BYLAYER");
    ASSERT_EQ(c.setColorIndex(0), Korv::eOk);
    EXPECT_EQ(QzUiTextCmdReactor::colorText(c), L"BYBLOCK");
    c.setRGB(10, 20, 30);
    EXPECT_EQ(QzUiTextCmdReactor::colorText(c), L"RGB:10,20,30");
    KvCmColor parsed;
    EXPECT_TRUE(kvcore::colorFromText(L"RGB:10,20,30", parsed));
    EXPECT_FALSE(kvcore::colorFromText(L"RGB:10,20,300", parsed));
    EXPECT_FALSE(kvcore::colorFromText(L"red", parsed));

    const struct {
        int insunits;
        double height;
    } cases[] = {{4, 180}, {5, 18}, {6, 0.18}, {1, 7.086618}};
    for (const auto& u : cases) {
        ASSERT_EQ(db->setInsunits(u.insunits), Korv::eOk);
        EXPECT_NEAR(QzUiPlanLabelling::instance().computeTextHeight(0), u.height, 1e-9) << u.insunits;
    }
    EXPECT_DOUBLE_EQ(QzUiPlanLabelling::instance().computeTextHeight(180), 180) << "same source and target";
}

// Closing without an action restores "BYLAYER" while no text command ran since the tool was
// made, later the colour the last text command saved.
TEST_F(PlanLabellingTest, ARunWithoutActionRestoresTheSavedColour) {
    setColorVar(L"3");
    label([](kvui::DialogDriver& d) { d.click(D::kClose); }, false);
    EXPECT_EQ(var(L"CECOLOR"), L"BYLAYER");
    setColorVar(L"4");
    label(&pressText);
    EXPECT_EQ(var(L"CECOLOR"), L"4");
    setColorVar(L"6");
    label([](kvui::DialogDriver& d) { d.key(VK_ESCAPE); }, false);
    EXPECT_EQ(var(L"CECOLOR"), L"4");
    EXPECT_TRUE(styleNamed(L"userstyle_2").isNull()) << "no text command, no style";
}

// A plain TEXT outside a labelling run keeps the user's colour, also when the modify command
// made the tool first.
TEST_F(PlanLabellingTest, TheReactorStartsDisarmedOutsideTheLabellingCommand) {
    EXPECT_FALSE(QzUiPlanLabelling::instance().reactor().armed());
    setColorVar(L"2");
    kvcore::InputQueue::instance().point(P(0, 0, 0));
    kvcore::InputQueue::instance().enter(); // the height: TEXTSIZE
    kvcore::InputQueue::instance().enter(); // the rotation: level
    kvcore::InputQueue::instance().type(L"plain");
    EXPECT_EQ(KvEdCommandStack::instance().runCommand(L"TEXT"), Korv::eOk);
    kvcore::InputQueue::instance().endCommand();
    EXPECT_EQ(var(L"CECOLOR"), L"2");
    KvDbText* t = nullptr;
    ASSERT_EQ(kvdbOpenObject(t, lastText(), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(t->color().colorIndex(), 2);
    EXPECT_DOUBLE_EQ(t->height(), 2.5) << "TEXTSIZE of a style without fixed height";
    t->close();
}

// The modify switches on a text of 180 made for 1:100, target 1:50.
TEST_F(PlanLabellingTest, ModifyRescalesOnlyWithTheRightSwitches) {
    const struct {
        bool h, t, s;
        double expected;
    } cases[] = {
        {true, false, false, 180}, {true, true, false, 90}, {false, true, true, 90}, {false, true, false, 180}};
    QzUiPlanLabelling& tool = QzUiPlanLabelling::instance();
    for (const auto& c : cases) {
        const KvDbObjectId id = text(L"A", 180, db->textstyle());
        QzUiTextToolData& s = tool.settings();
        s.setApplyAll(false);
        s.setApplyHeight(c.h);
        s.setApplyTargetScale(c.t);
        s.setApplySourceScale(c.s);
        s.setScale(0.02);
        s.setSourceScale(0.01);
        s.setAction(QzUiTextToolData::kModify);
        ui().expectDialog({L"ZevaUtilUi", static_cast<int>(D::kModifyTemplate)}, [&](kvui::DialogDriver& d) {
            if (c.h) d.click(D::kUseHeight);
            if (c.t) d.click(D::kUseScale);
            if (c.s) d.click(D::kUseSourceScale);
            d.setText(D::kModScale, L"1:50");
            d.setText(D::kModSourceScale, L"1:100");
            d.click(D::kApply);
        });
        kvcore::InputQueue::instance().select({id});
        EXPECT_EQ(KvEdCommandStack::instance().runCommand(L"ZEVA_2D_MPL"), Korv::eOk);
        kvcore::InputQueue::instance().endCommand();
        EXPECT_DOUBLE_EQ(heightOf(id), c.expected) << c.h << c.t << c.s;
    }
}

// The typeface goes into the text's own style, so an unselected text of it changes too; Enter
// takes every text of model space but not an attribute definition; a cancel changes nothing.
TEST_F(PlanLabellingTest, ModifyRewritesTheTextsStyleAndEnterTakesModelSpaceTexts) {
    const KvDbObjectId standard = db->textstyle();
    const KvDbObjectId chosen = text(L"A", 100, standard);
    const KvDbObjectId other = text(L"B", 50, standard);
    auto* def = new KvDbAttributeDefinition();
    def->setDatabaseDefaults(db);
    ASSERT_EQ(def->setHeight(40), Korv::eOk);
    const KvDbObjectId attdef = testkit::addEntity(db, def);
    QzUiPlanLabelling& tool = QzUiPlanLabelling::instance();
    QzUiTextToolData& s = tool.settings();
    s.setApplyAll(false);
    s.setApplyFont(true);
    s.setFontName(L"Arial");
    kvcore::InputQueue::instance().select({chosen});
    EXPECT_EQ(tool.modifyTexts(), Korv::eOk);
    EXPECT_EQ(typefaceOf(standard), L"Arial");
    EXPECT_EQ(tool.styleId(), standard) << "the text's own style, no new one";
    KvDbText* t = nullptr;
    ASSERT_EQ(kvdbOpenObject(t, other, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(t->textStyle(), standard);
    t->close();

    s.setApplyAll(false);
    s.setApplyHeight(true);
    s.setApplyTargetScale(true);
    s.setScale(0.01);
    s.setSourceScale(0.01);
    tool.settings().setHeight(0.18);
    // the height the command computes before it changes texts
    kvcore::InputQueue::instance().escape();
    EXPECT_EQ(static_cast<int>(tool.modifyTexts()), 180) << "cancelled selection";
    kvcore::InputQueue::instance().endCommand();
    EXPECT_DOUBLE_EQ(heightOf(chosen), 100);
    ui().expectDialog({L"ZevaUtilUi", static_cast<int>(D::kModifyTemplate)}, [](kvui::DialogDriver& d) {
        d.click(D::kUseHeight);
        d.click(D::kUseScale);
        d.setText(D::kModHeight, L"0.18");
        d.setText(D::kModScale, L"1:100");
        d.click(D::kApply);
    });
    kvcore::InputQueue::instance().enter();
    EXPECT_EQ(KvEdCommandStack::instance().runCommand(L"ZEVA_2D_MPL"), Korv::eOk);
    kvcore::InputQueue::instance().endCommand();
    EXPECT_DOUBLE_EQ(heightOf(chosen), 180);
    EXPECT_DOUBLE_EQ(heightOf(other), 180);
    EXPECT_DOUBLE_EQ(heightOf(attdef), 40) << "attribute definitions stay";
}

} // namespace plan_labelling_tests
