// The symbol-line style dialog on a drawing with the standard style, "Dash" (used by a symbol
// line in model space) and "Free": deleting, the checks of the factor, defining a pattern and
// the question before another style is chosen, the stored settings, the trial in the drawing
// and what "ZEVA_2D_SLINE" makes of the chosen curves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaUtilDb/ZevaDbDetailMarker.h"
#include "ZevaUtilDb/ZevaDbSymLine.h"
#include "ZevaUtilDb/ZevaDbSymLineStyle.h"
#include "ZevaUtilUi/JnUiSLineDlg.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvui/UiDriver.h"
#include "kvwin/user.h"
#include "qelbase/QelResMgr.h"
#include "UtilUiDrawingTest.h"
#include "testkit/HostFixture.h"
#include "testkit/ModelSpace.h"

namespace symline_dialog_tests {

using D = JnUiSLineDlg;

std::wstring baseText(unsigned id) { return QelResMgr::getString(L"ZevaBaseUi", id); }
std::wstring utilText(unsigned id) { return QelResMgr::getString(L"ZevaUtilUi", id); }

void addStyle(const wchar_t* name) {
    JnDbSymLineStyleData data;
    data.mName = name;
    KvDbLine dash(KvGePoint3d(0, 0, 0), KvGePoint3d(0.5, 0, 0));
    data.addPattern(&dash);
    data.setPatBaseLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    KvDbObjectId id;
    ASSERT_TRUE(JnDbSymLineStyleManager::instance()->createStyle(data, id));
}

using utilui_testing::comboEntries;

bool contains(const std::vector<std::wstring>& list, const std::wstring& value) {
    for (const std::wstring& v : list)
        if (v == value) return true;
    return false;
}

class SymLineDialogTest : public utilui_testing::UtilUiDrawingTest {
protected:
    void SetUp() override {
        UtilUiDrawingTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_FALSE(ZevaDictSymLineStyle::getStandardStyle(db).isNull());
        addStyle(L"Dash");
        addStyle(L"Free");
        // A symbol line of "Dash" in model space keeps that style from being deleted.
        KvDbPolyline path;
        ASSERT_EQ(path.addVertexAt(0, KvGePoint2d(0, -5)), Korv::eOk);
        ASSERT_EQ(path.addVertexAt(1, KvGePoint2d(10, -5)), Korv::eOk);
        ZevaDbSymLine* used = nullptr;
        ZevaDbSymLine::copyCurve(&path, used);
        ASSERT_NE(used, nullptr);
        used->setStyle(QelRmCString(L"Dash"));
        usedLine = testkit::addEntity(db, used);
    }
    // Collects the message boxes' texts, answering each with `answer`.
    // `answer` for a question; a box with OK only is answered OK, the one button it has.
    void answerBoxes(int count, int answer) {
        for (int i = 0; i < count; ++i)
            ui().expectMessageBox([this, answer](const kvui::MessageBoxRequest& r) {
                boxes.push_back(r.text);
                return (r.type & 0xF) == MB_OK ? IDOK : answer;
            });
    }
    INT_PTR run(const std::function<void(kvui::DialogDriver&)>& drive) {
        ui().expectDialog({L"ZevaUtilUi", static_cast<int>(D::kTemplateId)}, drive);
        return dialog.DoModal();
    }
    static std::wstring storedText(const wchar_t* name) {
        QzRegistry_ reg(D::kSettingsSection, KvDb::kForRead, L"", false);
        CString value;
        (void)reg.getString(name, value);
        return value.GetString();
    }
    KvDbObjectId usedLine;
    std::vector<std::wstring> boxes;
    D dialog;
};

// The standard style and a style in use are refused with 10420 after the question; an unused
// style goes and the standard style is shown.
TEST_F(SymLineDialogTest, TheStandardAndAUsedStyleStayAndAFreeOneIsDeleted) {
    answerBoxes(5, IDYES);
    EXPECT_EQ(run([&](kvui::DialogDriver& d) {
                  EXPECT_EQ(d.text(D::kStyleList), L"Standard") << "nothing stored: the standard style";
                  d.click(D::kDelete);
                  d.select(D::kStyleList, L"Dash");
                  d.click(D::kDelete);
                  d.select(D::kStyleList, L"Free");
                  d.click(D::kDelete);
                  const std::vector<std::wstring> left = comboEntries(d, D::kStyleList);
                  EXPECT_TRUE(contains(left, L"Standard"));
                  EXPECT_TRUE(contains(left, L"Dash"));
                  EXPECT_FALSE(contains(left, L"Free"));
                  EXPECT_EQ(d.text(D::kStyleList), L"Standard");
                  d.cancel();
              }),
              IDCANCEL);
    const std::vector<std::wstring> expected = {baseText(10422), baseText(10420), baseText(10422), baseText(10420),
                                                baseText(10422)};
    EXPECT_EQ(boxes, expected);
    KvDbObjectId id;
    EXPECT_EQ(JnDbSymLineStyleManager::instance()->getStyleId(L"Dash", id), Korv::eOk);
    EXPECT_NE(JnDbSymLineStyleManager::instance()->getStyleId(L"Free", id), Korv::eOk);
}

// "0" and text that is no number are refused when the field loses the focus and on OK, which
// keeps the dialog open; "Try" with nothing chosen only shows 4007; Cancel leaves whatever the
// field holds.
TEST_F(SymLineDialogTest, BadFactorsAreRefusedAndTryNeedsChosenObjects) {
    answerBoxes(5, IDOK);
    EXPECT_EQ(run([&](kvui::DialogDriver& d) {
                  d.click(D::kTry);
                  d.setText(D::kFactor, L"0");
                  d.sendCommand(D::kFactor, EN_KILLFOCUS);
                  d.setText(D::kFactor, L"abc");
                  d.sendCommand(D::kFactor, EN_KILLFOCUS);
                  d.ok();
                  EXPECT_TRUE(::IsWindow(d.window())) << "OK with a bad factor keeps the dialog";
                  d.cancel();
              }),
              IDCANCEL);
    // The press on OK takes the focus from the refused field (one refusal), OK itself refuses
    // again; Cancel checks nothing.
    const std::vector<std::wstring> expected = {utilText(4007), baseText(10407), baseText(10404), baseText(10404),
                                                baseText(10404)};
    EXPECT_EQ(boxes, expected);
    EXPECT_EQ(storedText(L"Factor"), L"") << "nothing stored";
}

// Defining a pattern: equal base points print 4004 and ask again; the unsaved pattern makes
// another style ask 10429, whose Cancel keeps the old style selected and whose No drops it.
TEST_F(SymLineDialogTest, AnUnsavedPatternAsksBeforeAnotherStyleIsChosen) {
    KvDbObjectId dash = testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 1, 0)));
    kvcore::InputQueue& input = kvcore::InputQueue::instance();
    input.select({dash});
    input.point(KvGePoint3d(0, 0, 0));
    input.point(KvGePoint3d(0, 0, 0));
    input.point(KvGePoint3d(2, 0, 0));
    input.type(utilText(2011)); // keep the picked entities
    ui().expectMessageBox([this](const kvui::MessageBoxRequest& r) {
        boxes.push_back(r.text);
        return IDCANCEL;
    });
    answerBoxes(1, IDNO);
    EXPECT_EQ(run([&](kvui::DialogDriver& d) {
                  d.click(D::kDefine);
                  EXPECT_TRUE(dialog.modified());
                  EXPECT_DOUBLE_EQ(dialog.workingStyle().mLength, 2);
                  EXPECT_EQ(dialog.workingStyle().mPolylines.size(), 1u);
                  d.select(D::kStyleList, L"Dash");
                  EXPECT_EQ(d.text(D::kStyleList), L"Standard") << "Cancel keeps the old style";
                  d.select(D::kStyleList, L"Dash");
                  EXPECT_EQ(d.text(D::kStyleList), L"Dash");
                  EXPECT_FALSE(dialog.modified());
                  d.cancel();
              }),
              IDCANCEL);
    EXPECT_EQ(boxes, (std::vector<std::wstring>{baseText(10429), baseText(10429)}));
    EXPECT_NE(transcript().find(utilText(4004)), std::wstring::npos);
    KvDbEntity* kept = nullptr;
    ASSERT_EQ(kvdbOpenObject(kept, dash, KvDb::kForRead), Korv::eOk) << "No keeps the picked entity";
    kept->close();
    JnDbSymLineStyleData standard;
    ASSERT_EQ(JnDbSymLineStyleManager::instance()->getStyleData(L"Standard", standard), Korv::eOk);
    EXPECT_NE(standard.mLength, 2) << "No dropped the pattern";
    input.endCommand();
}

// Arcs chosen for a pattern, centre (3, 4, 1), radius 2, from 0 to 90 degrees in their own plane
// (axes by the arbitrary-axis rule: X = Y x N when |Nx| and |Ny| are below 1/64, else Z x N;
// Y = N x X). A pattern lies in plan: an upright or tilted arc would become another curve there,
// so the selection is refused naming the object and asked again (the line from (0, 0) to (1, 1)
// answers it then). The arc facing down lies in plan: X = Y x N = (-1, 0, 0), Y = N x X =
// (0, 1, 0), so it runs from (1, 4) to (3, 6), a quarter turn clockwise seen from above about
// (3, 4): bulge -tan(90 / 4) = -0.41421. An upright ellipse is refused as the upright arc is.
TEST_F(SymLineDialogTest, APatternTakesArcsInPlanOnlyAndNamesOneOutOfIt) {
    const struct Case {
        const char* what;
        KvGeVector3d normal;
        bool refused;
        // Instead of the arc: an upright ellipse (axes 2 along Y, 1 along Z), or a line from
        // (3, 4, 1) rising to (5, 4, 2) (it has no normal: its ends' heights say it is not level).
        enum { kArc, kEllipse, kSlopedLine } kind = kArc;
    } cases[] = {
        {"upright, normal +X", KvGeVector3d(1, 0, 0), true},
        {"upright, normal -Y", KvGeVector3d(0, -1, 0), true},
        {"tilted", KvGeVector3d(0, 0.6, 0.8), true},
        {"facing down", KvGeVector3d(0, 0, -1), false},
        {"upright ellipse", KvGeVector3d(1, 0, 0), true, Case::kEllipse},
        {"sloped line", KvGeVector3d(), true, Case::kSlopedLine},
    };
    kvcore::InputQueue& input = kvcore::InputQueue::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CString said;
        const wchar_t* const kinds[] = {L"KvDbArc", L"KvDbEllipse", L"KvDbLine"};
        said.Format(utilText(4013).c_str(), kinds[c.kind]);
        KvDbEntity* curve = nullptr;
        if (c.kind == Case::kEllipse)
            curve = new KvDbEllipse(KvGePoint3d(3, 4, 1), c.normal, KvGeVector3d(0, 2, 0), 0.5);
        else if (c.kind == Case::kSlopedLine) curve = new KvDbLine(KvGePoint3d(3, 4, 1), KvGePoint3d(5, 4, 2));
        else curve = new KvDbArc(KvGePoint3d(3, 4, 1), c.normal, 2, 0, M_PI / 2);
        const KvDbObjectId arc = testkit::addEntity(db, curve);
        const KvDbObjectId line = testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 1, 0)));
        input.select({arc});
        if (c.refused) input.select({line});
        input.point(KvGePoint3d(0, 0, 0));
        input.point(KvGePoint3d(2, 0, 0));
        input.type(utilText(2011)); // keep the picked entities
        const size_t shown = transcript().size();
        JnUiSLineDlg defining;
        ui().expectDialog({L"ZevaUtilUi", static_cast<int>(D::kTemplateId)}, [&](kvui::DialogDriver& d) {
            d.click(D::kDefine);
            const std::vector<KvDbPolyline*>& patterns = defining.workingStyle().mPolylines;
            ASSERT_EQ(patterns.size(), 1u);
            KvGePoint3d start, end;
            double bulge = 1;
            ASSERT_EQ(patterns[0]->getPointAt(0, start), Korv::eOk);
            ASSERT_EQ(patterns[0]->getPointAt(1, end), Korv::eOk);
            ASSERT_EQ(patterns[0]->getBulgeAt(0, bulge), Korv::eOk);
            const KvGePoint3d from = c.refused ? KvGePoint3d(0, 0, 0) : KvGePoint3d(1, 4, 0);
            const KvGePoint3d to = c.refused ? KvGePoint3d(1, 1, 0) : KvGePoint3d(3, 6, 0);
            EXPECT_NEAR(start.distanceTo(from), 0, 1e-9) << start.x << "," << start.y;
            EXPECT_NEAR(end.distanceTo(to), 0, 1e-9) << end.x << "," << end.y;
            EXPECT_NEAR(bulge, c.refused ? 0 : -std::tan(M_PI / 8), 1e-9);
            d.cancel();
        });
        ui().expectMessageBoxIf(baseText(10429), IDNO);
        (void)defining.DoModal();
        const std::wstring after = transcript().substr(shown);
        EXPECT_EQ(after.find(said.GetString()) != std::wstring::npos, c.refused) << kv::toUtf8(after);
        input.endCommand();
    }
}

// A stored style that is gone gives the first style of the list; OK stores the list's text and
// the options.
TEST_F(SymLineDialogTest, AGoneStoredStyleSelectsTheFirstAndOkStoresTheOptions) {
    {
        QzRegistry_ reg(D::kSettingsSection, KvDb::kForWrite, L"", false);
        ASSERT_TRUE(reg.setString(L"Style", L"Gone"));
        ASSERT_TRUE(reg.setDouble(L"Factor", 3));
    }
    std::wstring first;
    EXPECT_EQ(run([&](kvui::DialogDriver& d) {
                  first = comboEntries(d, D::kStyleList).front();
                  EXPECT_EQ(d.text(D::kStyleList), first);
                  EXPECT_EQ(std::stod(d.text(D::kFactor)), 3.0);
                  d.check(D::kTurn);
                  d.setText(D::kFactor, L"2.5");
                  d.select(D::kStyleList, L"Free");
                  d.ok();
              }),
              IDOK);
    EXPECT_EQ(storedText(L"Style"), L"Free");
    QzRegistry_ reg(D::kSettingsSection, KvDb::kForRead, L"", false);
    bool turn = false, adjust = true;
    double factor = 0;
    EXPECT_TRUE(reg.getBool(L"Turn", turn, L"0") && turn);
    EXPECT_TRUE(reg.getBool(L"Adjust", adjust, L"1") && !adjust);
    EXPECT_TRUE(reg.getDouble(L"Factor", factor, L"0"));
    EXPECT_DOUBLE_EQ(factor, 2.5);
    EXPECT_EQ(dialog.workingStyle().mName, CString(L"Free"));
}

// "ZEVA_2D_SLINE": a line and an arc are chosen (a text cannot be), the choice erases them; the
// trial shows two temporary symbol lines that are gone afterwards; after OK the command makes
// two symbol lines of the style with the options and erases the sources.
TEST_F(SymLineDialogTest, TheCommandTurnsTheChosenCurvesIntoSymbolLines) {
    KvDbObjectId line = testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0)));
    KvDbObjectId arc = testkit::addEntity(db, new KvDbArc(KvGePoint3d(0, 0, 0), 2, 0, 1.5));
    kvcore::InputQueue& input = kvcore::InputQueue::instance();
    input.pick(line, KvGePoint3d(1, 0, 0));
    input.pick(arc, KvGePoint3d(2, 0, 0));
    input.enter();
    input.type(utilText(2012)); // erase the chosen
    input.enter();              // back from the trial
    auto symLines = [this] {
        KvArray<KvDbObjectId> ids;
        (void)JnDbSymLineStyleManager::getEntityIds(db->modelSpaceId(), ZevaDbSymLine::desc(), ids);
        return ids.length();
    };
    ui().expectDialog({L"ZevaUtilUi", static_cast<int>(D::kTemplateId)}, [&](kvui::DialogDriver& d) {
        d.select(D::kStyleList, L"Free");
        d.click(D::kSelect);
        EXPECT_EQ(d.text(D::kCount), L"2");
        d.click(D::kTry);
        EXPECT_EQ(symLines(), 1) << "the trial's symbol lines are gone";
        d.check(D::kAdjust);
        d.setText(D::kFactor, L"2");
        d.ok();
    });
    ASSERT_EQ(KvEdCommandStack::instance().runCommand(L"ZEVA_2D_SLINE"), Korv::eOk);
    KvArray<KvDbObjectId> ids;
    ASSERT_EQ(JnDbSymLineStyleManager::getEntityIds(db->modelSpaceId(), ZevaDbSymLine::desc(), ids), Korv::eOk);
    ASSERT_EQ(ids.length(), 3);
    int made = 0;
    for (int i = 0; i < ids.length(); ++i) {
        if (ids[i] == usedLine) continue;
        ZevaDbSymLine* s = nullptr;
        ASSERT_EQ(kvdbOpenObject(s, ids[i], KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(std::wstring(s->getStyle().GetString()), L"Free");
        EXPECT_TRUE(s->getAdjust());
        EXPECT_DOUBLE_EQ(s->getFactor(), 2);
        s->close();
        ++made;
    }
    EXPECT_EQ(made, 2);
    for (const KvDbObjectId& source : {line, arc}) {
        KvDbEntity* e = nullptr;
        EXPECT_NE(kvdbOpenObject(e, source, KvDb::kForRead), Korv::eOk) << "the sources are erased";
    }
    input.endCommand();
}

// A symbol line and a detail marker picked among the curves give no symbol line of their own:
// the erase takes only the line that was turned into one, the other two stay as they were.
TEST_F(SymLineDialogTest, TheCommandErasesOnlyTheSourcesThatGaveASymbolLine) {
    KvDbObjectId line = testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0)));
    auto* marker = new ZevaDbDetailMarker;
    for (const KvGePoint2d& p : {KvGePoint2d(0, 2), KvGePoint2d(4, 2), KvGePoint2d(4, 6)})
        ASSERT_EQ(marker->addVertexAt(marker->numVerts(), p), Korv::eOk);
    marker->setClosed(true);
    const KvDbObjectId markerId = testkit::addEntity(db, marker);
    kvcore::InputQueue& input = kvcore::InputQueue::instance();
    input.pick(line, KvGePoint3d(1, 0, 0));
    input.pick(usedLine, KvGePoint3d(5, -5, 0));
    input.pick(markerId, KvGePoint3d(4, 4, 0));
    input.enter();
    input.type(utilText(2012)); // erase the chosen
    ui().expectDialog({L"ZevaUtilUi", static_cast<int>(D::kTemplateId)}, [&](kvui::DialogDriver& d) {
        d.select(D::kStyleList, L"Free");
        d.click(D::kSelect);
        EXPECT_EQ(d.text(D::kCount), L"3");
        d.ok();
    });
    ASSERT_EQ(KvEdCommandStack::instance().runCommand(L"ZEVA_2D_SLINE"), Korv::eOk);
    KvDbEntity* e = nullptr;
    EXPECT_NE(kvdbOpenObject(e, line, KvDb::kForRead), Korv::eOk) << "the converted line is erased";
    for (const KvDbObjectId& kept : {usedLine, markerId}) {
        ASSERT_EQ(kvdbOpenObject(e, kept, KvDb::kForRead), Korv::eOk) << "a source that gave nothing stays";
        EXPECT_EQ(KvDbPolyline::cast(e)->numVerts(), kept == usedLine ? 2u : 3u);
        e->close();
    }
    KvArray<KvDbObjectId> ids;
    ASSERT_EQ(JnDbSymLineStyleManager::getEntityIds(db->modelSpaceId(), ZevaDbSymLine::desc(), ids), Korv::eOk);
    EXPECT_EQ(ids.length(), 2) << "the one in model space before and the line's";
    input.endCommand();
}

// A symbol line whose append is refused: after the first symbol line the drawing refuses the
// next opening of its model space (as a space held open elsewhere would), so the second curve's
// symbol line cannot be added. That curve stays as it was; the first and the third are turned
// into symbol lines and erased.
TEST_F(SymLineDialogTest, ACurveWhoseSymbolLineCannotBeAddedStaysTheOthersAreConverted) {
    const KvDbObjectId first = testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0)));
    const KvDbObjectId refused = testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 1, 0), KvGePoint3d(4, 1, 0)));
    const KvDbObjectId third = testkit::addEntity(db, new KvDbArc(KvGePoint3d(0, 0, 0), 2, 0, 1.5));
    struct RefuseTheNextAppend : KvDbDatabaseReactor {
        KvDbObjectId space;
        int symLines = 0;
        void objectAppended(const KvDbDatabase*, const KvDbObject* obj) override {
            if (ZevaDbSymLine::cast(obj) != nullptr && ++symLines == 1)
                kvdbTestAnswerNextOpen(space, Korv::eLockViolation);
        }
    } refuse;
    refuse.space = db->currentSpaceId();
    kvcore::InputQueue& input = kvcore::InputQueue::instance();
    input.pick(first, KvGePoint3d(1, 0, 0));
    input.pick(refused, KvGePoint3d(1, 1, 0));
    input.pick(third, KvGePoint3d(2, 0, 0));
    input.enter();
    input.type(utilText(2012)); // erase the chosen
    ui().expectDialog({L"ZevaUtilUi", static_cast<int>(D::kTemplateId)}, [&](kvui::DialogDriver& d) {
        d.select(D::kStyleList, L"Free");
        d.click(D::kSelect);
        EXPECT_EQ(d.text(D::kCount), L"3");
        db->addReactor(&refuse);
        d.ok();
    });
    ASSERT_EQ(KvEdCommandStack::instance().runCommand(L"ZEVA_2D_SLINE"), Korv::eOk);
    db->removeReactor(&refuse);
    kvdbTestAnswerNextOpen(refuse.space, Korv::eOk);
    EXPECT_EQ(refuse.symLines, 2) << "the first and the third curve's symbol lines";
    KvDbEntity* e = nullptr;
    for (const KvDbObjectId& converted : {first, third})
        EXPECT_NE(kvdbOpenObject(e, converted, KvDb::kForRead), Korv::eOk) << "a converted curve is erased";
    ASSERT_EQ(kvdbOpenObject(e, refused, KvDb::kForRead), Korv::eOk) << "the curve whose line was refused stays";
    EXPECT_TRUE(KvDbLine::cast(e)->startPoint().isEqualTo(KvGePoint3d(0, 1, 0)));
    EXPECT_TRUE(KvDbLine::cast(e)->endPoint().isEqualTo(KvGePoint3d(4, 1, 0)));
    e->close();
    KvArray<KvDbObjectId> ids;
    ASSERT_EQ(JnDbSymLineStyleManager::getEntityIds(db->modelSpaceId(), ZevaDbSymLine::desc(), ids), Korv::eOk);
    EXPECT_EQ(ids.length(), 3) << "the one in model space before and two made";
    input.endCommand();
}

} // namespace symline_dialog_tests
