// The dormer placement on a hip roof in a millimetre drawing: the keyword lists of its
// states, the roof refused and asked again, the drag's samples, the dormers created and
// undone newest first, the keyword actions, and the dormer context after a failure.
#include "RoofUiTestSupport.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "ZevaRoofDb/JnDbDormerManager.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "ZevaRoofUi/JnUiDormexDialogManager.h"
#include "ZevaRoofUi/QzUiJigPromptDormer.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbEntities.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelarch/QelOpenShape.h"
#include "qelarch/QelStyleSupport.h"
#include "qelbase/QelDict.h"
#include "testkit/ModelSpace.h"
#include <cmath>
#include <iostream>
#include <memory>
#include <string>

namespace {

class DormerJigTest : public roofuitest::RoofUiHostTest {
protected:
    void SetUp() override {
        RoofUiHostTest::SetUp();
        ASSERT_EQ(db->setInsunits(4), Korv::eOk) << "a millimetre drawing";
        queue().clear();
        // A gable dormer low enough for the 30 degree roof.
        QzRegistry_ dormer(L"Dormer", KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(dormer.setShort(L"Shape", 3));
        QzRegistry_ gable(L"Dormer\\Roof\\Gable", KvDb::kForWrite, CString(), false);
        for (const wchar_t* name : {L"Elevation", L"SideElevation"}) ASSERT_TRUE(gable.setString(name, L"300"));
        for (const wchar_t* name : {L"Angle", L"SideAngle"}) ASSERT_TRUE(gable.setString(name, L"30"));
    }
    void TearDown() override {
        queue().clear();
        RoofUiHostTest::TearDown();
    }
    static kvcore::InputQueue& queue() { return kvcore::InputQueue::instance(); }
    static std::vector<std::wstring> items(const QzUiPrompt& prompt) {
        std::vector<std::wstring> out;
        for (QzUiPromptItemBase* it = prompt.firstItem(); it != nullptr; it = it->nextItem())
            out.emplace_back(it->getItemString().GetString());
        return out;
    }
    static std::vector<std::wstring> texts(std::initializer_list<unsigned> ids) {
        std::vector<std::wstring> out;
        for (unsigned id : ids) out.push_back(roofuitest::moduleText(id >= 10000 ? L"ZevaBaseUi" : L"ZevaRoofUi", id));
        return out;
    }
    static std::wstring roofText(unsigned id) { return roofuitest::moduleText(L"ZevaRoofUi", id); }
    // One dormer from (x, 500) to (x + width, 500) on the south face: first point, a drag
    // sample, the click.
    static std::string dormerAt(double x, double width = 1500) {
        const auto at = [](double v) { return std::to_string(v) + ",500"; };
        return at(x) + "\n@drag " + at(x + width / 2) + "\n" + at(x + width) + "\n";
    }
    static bool live(const KvDbObjectId& id) { return !id.isNull() && !id.isErased(); }
    // A hip roof 12 x 7 m, 30 degree slopes, 250 thick, at the origin.
    KvDbObjectId addHip() {
        auto* roof = new QelDbRoof;
        std::vector<QelRoofEdge> edges(4);
        for (auto& e : edges) e.slope = 30.0 * KvGe::kPi / 180.0;
        EXPECT_EQ(roof->set({{0, 0}, {12000, 0}, {12000, 7000}, {0, 7000}}, edges, 250), Korv::eOk);
        return testkit::addEntity(db, roof);
    }
    static std::string handle(const KvDbObjectId& id) {
        wchar_t text[17] = {0};
        EXPECT_TRUE(id.handle().getIntoAsciiBuffer(text));
        return kv::toUtf8(text);
    }
    static std::string pick(const KvDbObjectId& id, const char* at = "3000,1000") {
        return "@pick h:" + handle(id) + " @ " + at + "\n";
    }
    std::vector<KvDbObjectId> dormers() {
        std::vector<KvDbObjectId> ids;
        for (const KvDbObjectId& id : db->allObjectIds()) {
            KvDbObject* object = nullptr;
            if (id.isErased() || kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) continue;
            if (object->isA() == ZevaDbDormer::desc()) ids.push_back(id);
            object->close();
        }
        return ids;
    }
    static std::string said() { return kv::toUtf8(kv::Transcript::instance().text()); }
};

TEST_F(DormerJigTest, TheKeywordListsFollowTheMouseHeightMode) {
    KvEdCommandStack::Scope running(L"ZEVA_DORMER");
    QzUiJigPromptDormer jig;
    const auto all = texts({2001, 2002, 2003, 2004, 10207, 10206, 10203, 10205});
    EXPECT_EQ(items(jig), all);
    // Drag statuses count the items from 1: 6 is undo (nothing to undo), 5 the mouse height.
    EXPECT_EQ(jig.callSelectedItem(6), QzUiPromptResult::kAskAgain);
    EXPECT_FALSE(jig.mouseHeight());
    EXPECT_EQ(jig.callSelectedItem(5), QzUiPromptResult::kAskAgain);
    EXPECT_TRUE(jig.mouseHeight());
    EXPECT_TRUE(jig.data().mouseHeight());
    EXPECT_TRUE(jig.subPrompt());
    EXPECT_EQ(items(jig), texts({2001, 2003, 2004, 10206, 10203, 10205}));
    EXPECT_EQ(items(jig)[3], roofuitest::moduleText(L"ZevaBaseUi", 10206)) << "status 4 is undo now";

    // Enter leaves the mode and brings the keywords back; a second Enter ends the prompt.
    queue().enter();
    queue().enter();
    EXPECT_EQ(jig.doPrompt(), QzUiPromptResult::kCancel);
    EXPECT_FALSE(jig.mouseHeight());
    EXPECT_FALSE(jig.data().mouseHeight());
    EXPECT_FALSE(jig.subPrompt());
    EXPECT_EQ(items(jig), all);
}

TEST_F(DormerJigTest, OtherObjectsAreRefusedAndDormersAreUndoneNewestFirst) {
    const KvDbObjectId roof = addHip();
    auto* wall = new QelDbWall;
    ASSERT_EQ(wall->set(KvGePoint3d(0, 20000, 0), KvGePoint3d(4000, 20000, 0), 200, 2500), Korv::eOk);
    const KvDbObjectId wallId = testkit::addEntity(db, wall);
    auto* mass = new QelDbMassElem;
    Volumod::Point3d box[] = {{0, 30000, 0},    {1000, 30000, 0},    {1000, 31000, 0},    {0, 31000, 0},
                              {0, 30000, 1000}, {1000, 30000, 1000}, {1000, 31000, 1000}, {0, 31000, 1000}};
    ASSERT_EQ(mass->setBody(Volumod::Body::convexHull(box, 8)), Korv::eOk);
    const KvDbObjectId massId = testkit::addEntity(db, mass);

    const std::string undo = kv::toUtf8(roofuitest::moduleText(L"ZevaBaseUi", 10206)) + "\n";
    // A user's pick of another object is asked for again (a script's ends the run at its line).
    kvcore::InputQueue::instance().setLineSource(nullptr);
    run("ZEVA_DORMER\n" + pick(wallId, "1000,20000") + pick(massId, "500,30500") + pick(roof) + dormerAt(3600) + "\n");
    EXPECT_EQ(count(roofText(4001)), 2) << said();
    EXPECT_EQ(count(roofText(1002)), 3) << "the roof is asked for again after each refusal";
    const std::vector<KvDbObjectId> first = dormers();
    ASSERT_EQ(first.size(), 1u) << said();

    // Two more on the same roof, then undo: the newer goes.
    run("ZEVA_DORMER\n" + pick(roof) + dormerAt(3600) + dormerAt(3600) + undo + "\n");
    // The first point is asked again after every dormer and keyword: 2 + 4 times.
    EXPECT_EQ(count(roofText(1003)), 6) << "the next first point follows on the same roof";
    const std::vector<KvDbObjectId> made = dormers();
    ASSERT_EQ(made.size(), 2u) << said();
    EXPECT_EQ(made[0], first[0]);
    EXPECT_EQ(ZevaDbDormer::dormerContext(), ZevaDbDormer::kContextNone);

    // The last values are stored, also after an Escape.
    QzRegistry_ stored(L"Dormer", KvDb::kForRead, CString(), false);
    short shape = -1;
    ASSERT_TRUE(stored.getShort(L"Shape", shape, CString(L"-1")));
    EXPECT_EQ(shape, 3);
    run("ZEVA_DORMER\n" + pick(roof) + dormerAt(3600) + undo + undo + undo + "^C\n");
    EXPECT_EQ(dormers(), made) << "undo removes only this command's dormers, newest first";
}

TEST_F(DormerJigTest, ARepeatedCursorPointSamplesNoChangeAndTheNextDormerTakesTheFirstWindowStyle) {
    {
        KvEdCommandStack::Scope running(L"ZEVA_DORMER");
        QzUiJigPromptDormer jig;
        const KvGePoint3d p(4000, 500, 0), q(5000, 500, 0);
        queue().point(p);
        queue().point(p);
        queue().point(q);
        EXPECT_EQ(jig.sampler(), KvEdJig::kNormal);
        EXPECT_EQ(static_cast<int>(jig.sampler()), -6) << "the same point again changes nothing";
        EXPECT_EQ(jig.sampler(), KvEdJig::kNormal);
        queue().clear();
    }
    // Two dormers in one placement, 1500 and 2500 wide: the first window's style is made once, the
    // second takes it. A window small enough for the low dormer's front wall, of the drawing's
    // standard style. Each window is sized from its own front wall (100 off its sides): they
    // differ in width by the dormers' 1000, and the style's code keeps the gable's top, so each
    // window's top is its own: two edges parallel to the gable's 30 degrees, rising W / 2 tan 30.
    ASSERT_FALSE(qelarch::standardStyleId(db, QelDbWindowStyle::desc()).isNull());
    {
        QzRegistry_ window(L"Dormer\\Window", KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(window.setString(L"ParapetHeight", L"50"));
        ASSERT_TRUE(window.setString(L"Width", L"600"));
        ASSERT_TRUE(window.setString(L"Height", L"200"));
    }
    const KvDbObjectId roof = addHip();
    run("ZEVA_DORMER\n" + pick(roof) + dormerAt(2500) + dormerAt(6000, 2500) + "\n");
    const std::vector<KvDbObjectId> made = dormers();
    ASSERT_EQ(made.size(), 2u) << said();
    KvDbObjectId styles[2];
    double widths[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        ZevaDbDormer* dormer = nullptr;
        ASSERT_EQ(ZevaDbDormer::open(dormer, made[i], KvDb::kForRead), Korv::eOk);
        const KvDbObjectIdArray windows = dormer->windowIds();
        dormer->close();
        ASSERT_EQ(windows.length(), 1) << i << said();
        QelDbWindow* window = nullptr;
        ASSERT_EQ(kvdbOpenObject(window, windows[0], KvDb::kForRead), Korv::eOk);
        styles[i] = window->styleId();
        widths[i] = window->width();
        EXPECT_EQ(window->shapeCode(), QelOpenShape::kPeakPentagon) << i;
        EXPECT_NEAR(window->rise(), window->width() / 2 * std::tan(30.0 * KvGe::kPi / 180.0), 1e-6) << i;
        EXPECT_LT(window->rise(), window->height()) << i;
        window->close();
    }
    EXPECT_FALSE(styles[0].isNull());
    EXPECT_NE(styles[0], qelarch::standardStyleId(db, QelDbWindowStyle::desc())) << "the first made its own";
    EXPECT_EQ(styles[1], styles[0]);
    EXPECT_NEAR(widths[1] - widths[0], 1000.0, 1e-6);
    // The first window asked whether the standard style it stands on fits: one copy was made, of the
    // gable's code at once, not one of a profile shape first that the next regeneration copies again.
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    ASSERT_EQ(QelDict(qelarch::styleDictionaryName(QelDbWindowStyle::desc()), QelDbWindowStyle::desc(), db)
                  .getNameList(names, ids),
              Korv::eOk);
    EXPECT_EQ(ids.length(), 2) << "the standard style and the dormers' copy";
}

TEST_F(DormerJigTest, AFailedCompletionPrintsTheReasonAndADormerThatCannotBeFiledLeavesNothing) {
    const KvDbObjectId roof = addHip();
    // A shed at the built-in values does not fit the roof (its slab, 1000 over the base line at 20
    // degrees, would meet this roof of 30 degrees 1000 / (tan 30 - tan 20) = 4686 behind it, past
    // the ridge 3500 in): it is made, then refused.
    {
        QzRegistry_ dormer(L"Dormer", KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(dormer.setShort(L"Shape", 0));
    }
    // The script ends there, naming both lines of the message as one.
    std::wstring error;
    EXPECT_FALSE(runScriptText("ZEVA_DORMER\n" + pick(roof) + dormerAt(4000), &error));
    const std::wstring reason = roofuitest::moduleText(L"ZevaRoofDb", 4019);
    EXPECT_NE(error.find(L":5: command ZEVA_DORMER failed: " + std::wstring(roofText(4002)) + L" " + reason),
              std::wstring::npos)
        << kv::toUtf8(error);
    EXPECT_EQ(count(roofText(4002)), 1) << said();
    EXPECT_EQ(count(reason), 1) << "the service's reason";
    EXPECT_TRUE(dormers().empty());
    EXPECT_EQ(ZevaDbDormer::dormerContext(), ZevaDbDormer::kContextNone);

    // A dormer the drawing refuses (its model space is held open) is deleted once, the preview
    // with it, and the placement asks for the next first point.
    {
        QzRegistry_ dormer(L"Dormer", KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(dormer.setShort(L"Shape", 3));
    }
    KvEdCommandStack::Scope running(L"ZEVA_DORMER");
    auto jig = std::make_unique<QzUiJigPromptDormer>();
    jig->data().setMasterRoofId(roof);
    queue().point(KvGePoint3d(4000, 500, 0));
    queue().point(KvGePoint3d(5500, 500, 0));
    queue().escape();
    // The roof prompt is passed by the record's roof: the first point is the first answer.
    KvDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(kvdbOpenObject(space, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    jig->updatePromptKeywords(1);
    (void)jig->jigHandler();
    space->close();
    EXPECT_EQ(count(roofText(4002)), 2) << said();
    EXPECT_EQ(jig->entity(), nullptr) << "the preview went with the refused dormer";
    jig.reset();
    EXPECT_TRUE(dormers().empty());
    EXPECT_EQ(ZevaDbDormer::dormerContext(), ZevaDbDormer::kContextNone);
}

TEST_F(DormerJigTest, TheInsertionHeightKeepsToTheRoofsRangeAndShapesKeepTheirRoofs) {
    const KvDbObjectId roof = addHip();
    KvEdCommandStack::Scope running(L"ZEVA_DORMER");
    QzUiJigPromptDormer jig;
    // Without a roof: up to a million either way.
    queue().type(L"1000001");
    queue().type(L"-999999");
    EXPECT_EQ(jig.onInsertionHeight(nullptr), QzUiPromptResult::kAskAgain);
    EXPECT_DOUBLE_EQ(jig.data().insertionHeight(), -999999);
    // With the roof: its range of heights (0 to 3.5 m up the 30 degree faces).
    jig.data().setMasterRoofId(roof);
    queue().type(L"2500");
    queue().type(L"1250");
    EXPECT_EQ(jig.onInsertionHeight(nullptr), QzUiPromptResult::kAskAgain);
    EXPECT_DOUBLE_EQ(jig.data().insertionHeight(), 1250);
    queue().escape();
    (void)jig.onInsertionHeight(nullptr);
    EXPECT_DOUBLE_EQ(jig.data().insertionHeight(), 1250) << "a cancelled prompt changes nothing";

    // The switches: the default is the current state, Enter keeps it.
    queue().type(roofText(2005));
    (void)jig.onWallsOnTop(nullptr);
    EXPECT_TRUE(jig.wallsOnTop());
    EXPECT_TRUE(jig.data().wallsOnTop());
    queue().enter();
    (void)jig.onWallsOnTop(nullptr);
    EXPECT_TRUE(jig.data().wallsOnTop());
    queue().type(roofText(2005));
    (void)jig.onInterruptEave(nullptr);
    EXPECT_TRUE(jig.data().interruptEave());

    // Gable, then compass and back: each shape's roof comes back as it was left.
    JnDbDormerRoofData gable(jig.data().roofData());
    gable.setThickness(170);
    jig.data().setRoofData(gable);
    jig.setShapeByName(roofText(5008).c_str());
    EXPECT_EQ(static_cast<int>(jig.data().shape()), 7);
    EXPECT_EQ(jig.currentShape(), 7);
    JnDbDormerRoofData compass(jig.data().roofData());
    EXPECT_DOUBLE_EQ(compass.thickness(), 100) << "the compass's own default";
    compass.setThickness(330);
    jig.data().setRoofData(compass);
    jig.setShapeByName(roofText(5004).c_str());
    EXPECT_DOUBLE_EQ(jig.data().roofData().thickness(), 170);
    jig.setShapeByName(roofText(5008).c_str());
    EXPECT_DOUBLE_EQ(jig.data().roofData().thickness(), 330);
    jig.setShapeByName(L"Pyramid");
    EXPECT_EQ(static_cast<int>(jig.data().shape()), 7) << "an unknown name changes nothing";

    // Enter in the shape prompt keeps the new shape: it is the default now.
    auto* shapes = dynamic_cast<QzUiPrompt*>(jig.getItem(roofText(2001).c_str()));
    ASSERT_NE(shapes, nullptr);
    EXPECT_EQ(items(*shapes).back(), roofText(5008));
    queue().enter();
    (void)jig.callSelectedItem(1);
    EXPECT_EQ(static_cast<int>(jig.data().shape()), 7);
}

} // namespace
