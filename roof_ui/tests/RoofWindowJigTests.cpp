// The roof-window placement on a hip roof in a metre drawing: its keywords, the roof prompt,
// windows placed by click and undone newest first, bound placement on the cut line at the
// parapet distance, free placement forced by a flat roof, the depth the cursor is taken to,
// the palette's distance fields, radios and the jig's escape, and the materials the dialog
// keyword hands the sheet, the display the placed window and its style take, and the style's
// display the sheet starts from.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "RoofUiTestSupport.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "qelarch/QelAssemblyStyleDicts.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelStyleSupport.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaRoofDb/JnDbRoofWindowDisplayManager.h"
#include "ZevaRoofDb/JnDbRoofWindowData.h"
#include "ZevaRoofDb/ZevaRoofClasses.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"
#include "ZevaRoofDb/JnDbRoofWindowManager.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "ZevaRoofUi/JnUiRWMainPage.h"
#include "ZevaRoofUi/JnUiRWModeless.h"
#include "ZevaRoofUi/JnUiRWPropertySheet.h"
#include "ZevaBaseUi/QzUiMaterialAssignGrid.h"
#include "ZevaBaseUi/QzUiMaterialPage.h"
#include "ZevaRoofUi/QzUiJigPromptRW.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdFrame.h"
#include "kvcore/KvEdInput.h"
#include "kvui/UiDriver.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelprofile/QelGeProfile.h"
#include "testkit/ModelSpace.h"

namespace {

class RoofWindowJigTest : public roofuitest::RoofUiHostTest {
protected:
    void SetUp() override {
        RoofUiHostTest::SetUp();
        ASSERT_EQ(db->setInsunits(6), Korv::eOk) << "a metre drawing";
        queue().clear();
    }
    void TearDown() override {
        queue().clear();
        RoofUiHostTest::TearDown();
    }
    static kvcore::InputQueue& queue() { return kvcore::InputQueue::instance(); }
    // A hip roof 12 x 7 m, 30 degree slopes, 0.25 thick, at the origin.
    KvDbObjectId addHip() {
        auto* roof = new QelDbRoof;
        std::vector<QelRoofEdge> edges(4);
        for (auto& e : edges) e.slope = 30.0 * KvGe::kPi / 180.0;
        EXPECT_EQ(roof->set({{0, 0}, {12, 0}, {12, 7}, {0, 7}}, edges, 0.25), Korv::eOk);
        return testkit::addEntity(db, roof);
    }
    KvDbObjectId addFlatSlab() {
        auto* slab = new QelDbRoofSlab;
        KvArray<KvGePoint2d> pts;
        for (const KvGePoint2d& p : {KvGePoint2d(20, 0), KvGePoint2d(26, 0), KvGePoint2d(26, 4), KvGePoint2d(20, 4)})
            pts.append(p);
        QelGeProfile outline;
        EXPECT_EQ(outline.appendRing(QelGeRing(pts)), Korv::eOk);
        EXPECT_EQ(slab->setOutline(outline), Korv::eOk);
        EXPECT_EQ(slab->setLocation(KvGePoint3d(0, 0, 3)), Korv::eOk);
        return testkit::addEntity(db, slab);
    }
    static std::string pick(const KvDbObjectId& id, const char* at) {
        wchar_t text[17] = {0};
        EXPECT_TRUE(id.handle().getIntoAsciiBuffer(text));
        return "@pick h:" + kv::toUtf8(text) + " @ " + at + "\n";
    }
    std::vector<KvDbObjectId> windows() {
        std::vector<KvDbObjectId> ids;
        for (const KvDbObjectId& id : db->allObjectIds()) {
            KvDbObject* object = nullptr;
            if (id.isErased() || kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) continue;
            if (object->isA() == ZevaDbRoofWindow::desc()) ids.push_back(id);
            object->close();
        }
        return ids;
    }
    static JnDbRoofWindowData read(const KvDbObjectId& id) {
        JnDbRoofWindowData data;
        ZevaDbRoofWindow* window = nullptr;
        EXPECT_EQ(kvdbOpenObject(window, id, KvDb::kForRead), Korv::eOk);
        if (window == nullptr) return data;
        EXPECT_EQ(JnDbRoofWindowManager::instance().getEntityData(window, data), Korv::eOk);
        window->close();
        return data;
    }
    static std::wstring baseText(unsigned id) { return roofuitest::moduleText(L"ZevaBaseUi", id); }
    static std::wstring roofText(unsigned id) { return roofuitest::moduleText(L"ZevaRoofUi", id); }
    static std::string said() { return kv::toUtf8(kv::Transcript::instance().text()); }
    static std::string fixed4(double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.4f", v);
        return text;
    }
};

TEST_F(RoofWindowJigTest, KeywordsAndTheRoofPrompt) {
    KvEdCommandStack::Scope running(L"ZEVA_ROOFWINDOW");
    {
        QzUiJigPromptRW jig;
        std::vector<std::wstring> items;
        for (QzUiPromptItemBase* it = jig.firstItem(); it != nullptr; it = it->nextItem())
            items.emplace_back(it->getItemString().GetString());
        EXPECT_EQ(items,
                  (std::vector<std::wstring>{baseText(10207), baseText(10206), baseText(10203), baseText(10205)}));
        // Enter asks again (no default keyword); Escape ends.
        queue().enter();
        queue().escape();
        EXPECT_EQ(jig.doPrompt(), QzUiPromptResult::kCancel);
        EXPECT_EQ(count(roofText(1018)), 2);
        // Undo with nothing placed does nothing.
        EXPECT_EQ(jig.onUndo(nullptr), QzUiPromptResult::kAskAgain);
        EXPECT_TRUE(jig.createdIds().isEmpty());
    }
}

TEST_F(RoofWindowJigTest, WindowsStandOnTheCutLineAtTheParapetDistanceAndUndoGoesNewestFirst) {
    const KvDbObjectId roof = addHip();
    const std::string undo = kv::toUtf8(baseText(10206)) + "\n";
    run("ZEVA_ROOFWINDOW\n" + pick(roof, "5,1") + "@drag 3,1 4,1\n4,1\n@drag 6,1\n6,1\n" + undo + "8,1\n\n");
    const std::vector<KvDbObjectId> placed = windows();
    ASSERT_EQ(placed.size(), 2u) << said();
    // The shipped defaults: parapet distance 1 m above the roof's base, on the roof's cut line
    // at that height.
    const auto onCutLine = [&](double x) {
        QelDbGeo* geo = nullptr;
        EXPECT_EQ(kvdbOpenObject(geo, roof, KvDb::kForRead), Korv::eOk);
        const JnDbRoofWindowManager& manager = JnDbRoofWindowManager::instance();
        KvGePoint3d p(x, 1, 0);
        EXPECT_EQ(manager.getNearestRoofEdgePoint(geo, manager.getEaveElevation(geo, 1.0), p), Korv::eOk);
        geo->close();
        return p;
    };
    const JnDbRoofWindowData first = read(placed[0]), second = read(placed[1]);
    EXPECT_NEAR(first.position().x, 4.0, 1e-6);
    EXPECT_NEAR(first.position().y, onCutLine(4).y, 1e-6);
    EXPECT_GT(first.position().y, 1.0) << "moved up onto the line";
    EXPECT_NEAR(second.position().x, 8.0, 1e-6) << "the window at 6 was undone, the one at 4 kept its place";
    EXPECT_NEAR(second.position().y, onCutLine(8).y, 1e-6);
    EXPECT_EQ(first.masterRoofId(), roof);
    EXPECT_NEAR(first.width(), 1.1, 1e-9);
}

TEST_F(RoofWindowJigTest, AFlatRoofSwitchesFreePlacementOnForGood) {
    const KvDbObjectId slab = addFlatSlab();
    {
        QzRegistry_ stored(L"RoofWindow", KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(stored.setBool(L"FromParapet", false));
    }
    const std::string free = kv::toUtf8(baseText(10207)) + "\n";
    // The free keyword cannot switch it off: both windows stand where they were clicked.
    run("ZEVA_ROOFWINDOW\n" + pick(slab, "21,1") + "@drag 21.5,1\n21.5,1\n" + free + "24,3\n\n");
    const std::vector<KvDbObjectId> placed = windows();
    ASSERT_EQ(placed.size(), 2u) << said();
    for (const KvDbObjectId& id : placed) {
        const JnDbRoofWindowData d = read(id);
        EXPECT_TRUE(d.free());
        EXPECT_TRUE(d.fromParapet()) << "free placement measures from the parapet";
    }
    EXPECT_NEAR(read(placed[0]).position().x, 21.5, 1e-6);
    EXPECT_NEAR(read(placed[1]).position().x, 24.0, 1e-6);
    EXPECT_NEAR(read(placed[1]).position().y, 3.0, 1e-6);
}

TEST_F(RoofWindowJigTest, TheDepthFollowsTheUserSystemsXAxisExactly) {
    const KvDbExtents box(KvGePoint3d(1, 2, 0), KvGePoint3d(11, 9, 4));
    const struct {
        KvGeVector3d x;
        double depth;
    } cases[] = {{KvGeVector3d(1, 0, 0), 2},
                 {KvGeVector3d(0, 1, 0), 11},
                 {KvGeVector3d(-1, 0, 0), 9},
                 {KvGeVector3d(0, -1, 0), 1},
                 {KvGeVector3d(std::sqrt(0.5), std::sqrt(0.5), 0), 9}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(QzUiJigPromptRW::depthFor(box, c.x), c.depth) << c.x.x << "," << c.x.y;
}

TEST_F(RoofWindowJigTest, ThePaletteKeepsTheRecordWithinTheRangeAndIgnoresChangesAfterTheEscape) {
    KvEdCommandStack::Scope running(L"ZEVA_ROOFWINDOW");
    QzUiJigPromptRW jig;
    JnUiRWModeless* palette = jig.palette();
    ASSERT_NE(palette, nullptr);
    auto* parapet = dynamic_cast<QzUiDistEdit*>(palette->getProperty(JnUiRWModeless::kParapet));
    auto* headRadio = dynamic_cast<QzUiButton*>(palette->getProperty(JnUiRWModeless::kHeadRadio));
    ASSERT_NE(parapet, nullptr);
    ASSERT_NE(headRadio, nullptr);
    const HWND window = palette->GetSafeHwnd();
    const auto typeParapet = [&](const wchar_t* text) {
        ::SetWindowTextW(::GetDlgItem(window, JnUiRWModeless::kParapet), text);
        palette->childWasChanged(parapet, 0);
    };
    ASSERT_TRUE(jig.data().fromParapet());
    // Before a roof limits it: strictly between -1,000,000 and 1,000,000.
    typeParapet(L"999999");
    EXPECT_DOUBLE_EQ(jig.data().parapetDist(), 999999);
    int refusals = 0;
    const auto refused = [&](const kvui::MessageBoxRequest&) {
        ++refusals;
        return IDOK;
    };
    ui().expectMessageBox(refused);
    typeParapet(L"1000000");
    EXPECT_DOUBLE_EQ(jig.data().parapetDist(), 999999);
    palette->setHeightRange(2.0, 6.0);
    ui().expectMessageBox(refused);
    typeParapet(L"6");
    EXPECT_DOUBLE_EQ(jig.data().parapetDist(), 999999) << "the open interval refuses its limit";
    EXPECT_EQ(refusals, 2) << "the range message each time";
    typeParapet(L"5.5");
    EXPECT_DOUBLE_EQ(jig.data().parapetDist(), 5.5);

    // The head radio: measured from the head, its field live and focused.
    ::CheckRadioButton(window, JnUiRWModeless::kParapetRadio, JnUiRWModeless::kHeadRadio, JnUiRWModeless::kHeadRadio);
    palette->childWasChanged(headRadio, 0);
    EXPECT_FALSE(jig.data().fromParapet());
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(window, JnUiRWModeless::kHead)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(window, JnUiRWModeless::kParapet)));
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(window, JnUiRWModeless::kHead));

    // After the jig's escape the palette changes nothing.
    jig.setEscape(true);
    ::CheckRadioButton(window, JnUiRWModeless::kParapetRadio, JnUiRWModeless::kHeadRadio,
                       JnUiRWModeless::kParapetRadio);
    palette->childWasChanged(dynamic_cast<QzUiButton*>(palette->getProperty(JnUiRWModeless::kParapetRadio)), 0);
    EXPECT_FALSE(jig.data().fromParapet());
}

TEST_F(RoofWindowJigTest, AStyleNameTheDrawingLacksStoresTheStandardStyleThePaletteShows) {
    KvDbObjectId standard, skylight;
    ASSERT_EQ(QelDbStyle::create(db, QelDbWindowStyle::desc(), qelarch::standardStyleName(), standard), Korv::eOk);
    ASSERT_EQ(QelDbStyle::create(db, QelDbWindowStyle::desc(), L"Skylight", skylight), Korv::eOk);
    KvEdCommandStack::Scope running(L"ZEVA_ROOFWINDOW");
    QzUiJigPromptRW jig;
    JnDbRoofWindowData record;
    JnUiRWModeless palette(&jig, &record); // no window: the bound values are taken as they are
    auto* style = dynamic_cast<QzUiStyleCombo*>(palette.getProperty(JnUiRWModeless::kStyle));
    ASSERT_NE(style, nullptr);
    style->setVal(L"Skylight");
    palette.childWasChanged(style, 0);
    EXPECT_EQ(record.styleId(), skylight);
    style->setVal(L"Gone");
    palette.childWasChanged(style, 0);
    EXPECT_EQ(record.styleId(), standard) << "not a null style";
}

// A roof slab without an outline has no face to place on: the window, placed freely, stands
// at the point the roof was picked at, wherever the cursor goes.
TEST_F(RoofWindowJigTest, OverAFaceProfileWithoutARingTheWindowStaysAtThePickPoint) {
    auto* slab = new QelDbRoofSlab;
    ASSERT_EQ(slab->setLocation(KvGePoint3d(0, 0, 3)), Korv::eOk);
    const KvDbObjectId bare = testkit::addEntity(db, slab);
    const std::string free = kv::toUtf8(baseText(10207)) + "\n";
    run("ZEVA_ROOFWINDOW\n" + pick(bare, "2,3") + free + "@drag 5,6 7,1\n7,1\n\n");
    const std::vector<KvDbObjectId> placed = windows();
    ASSERT_EQ(placed.size(), 1u) << said();
    const JnDbRoofWindowData d = read(placed[0]);
    EXPECT_TRUE(d.free());
    EXPECT_NEAR(d.position().x, 2.0, 1e-6);
    EXPECT_NEAR(d.position().y, 3.0, 1e-6);
}

// The host asks the palette whether to keep the focus: it does once one of its two distance
// fields took the focus (they mirror the command line's distance prompt), and not for the
// focus of its other controls.
TEST_F(RoofWindowJigTest, ThePaletteKeepsTheFocusOnlyWhenADistanceFieldTookIt) {
    KvEdCommandStack::Scope running(L"ZEVA_ROOFWINDOW");
    const struct {
        unsigned control;
        UINT code;
        bool keeps;
    } cases[] = {{JnUiRWModeless::kParapet, EN_SETFOCUS, true},
                 {JnUiRWModeless::kHead, EN_SETFOCUS, true},
                 {JnUiRWModeless::kParapet, EN_KILLFOCUS, false},
                 {JnUiRWModeless::kJustify, CBN_SETFOCUS, false},
                 {JnUiRWModeless::kStyle, CBN_SETFOCUS, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "control " << c.control << ", code " << c.code);
        QzUiJigPromptRW jig;
        JnUiRWModeless* palette = jig.palette();
        ASSERT_NE(palette, nullptr);
        const HWND window = palette->GetSafeHwnd();
        ASSERT_NE(window, nullptr);
        ASSERT_FALSE(palette->keepFocus());
        const HWND control = ::GetDlgItem(window, c.control);
        ASSERT_NE(control, nullptr);
        if (c.code == EN_KILLFOCUS) {
            ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(c.control, c.code), reinterpret_cast<LPARAM>(control));
            EXPECT_FALSE(palette->keepFocus());
            continue;
        }
        ::SetFocus(control);
        EXPECT_EQ(palette->keepFocus(), c.keeps);
        EXPECT_EQ(kvedReturnFocusToCommandLine(), c.keeps);
        EXPECT_EQ(::GetFocus() == control, c.keeps) << "the focus stays in the palette only when kept";
    }
}


// The sheet opened by the dialog keyword gets the window style's materials with their
// trailing switch off, so its material page offers no object source; the palette hides
// meanwhile and comes back, and a cancelled sheet leaves the record as it was.
TEST_F(RoofWindowJigTest, TheDialogKeywordHandsTheSheetMaterialsWithoutTheObjectSource) {
    KvDbObjectId standard;
    ASSERT_EQ(QelDbStyle::create(db, QelDbWindowStyle::desc(), qelarch::standardStyleName(), standard), Korv::eOk);
    KvEdCommandStack::Scope running(L"ZEVA_ROOFWINDOW");
    QzUiJigPromptRW jig;
    JnUiRWModeless* palette = jig.palette();
    ASSERT_NE(palette, nullptr);
    const double width = jig.data().width();
    bool seen = false;
    ui().expectDialog({L"ZevaRoofUi", 1022}, [&](kvui::DialogDriver& dlg) {
        seen = true;
        EXPECT_FALSE(::IsWindowVisible(palette->GetSafeHwnd())) << "the palette hides while the sheet is open";
        auto* sheet = dynamic_cast<JnUiRWPropertySheet*>(CWnd::FromHandle(dlg.window()));
        ASSERT_NE(sheet, nullptr);
        auto* materials = dynamic_cast<QzUiMaterialAssignGrid*>(sheet->getProperty(QzUiMaterialPage::kGrid));
        ASSERT_NE(materials, nullptr);
        EXPECT_FALSE(materials->getVal().sourceEditable);
        dlg.cancel();
    });
    EXPECT_EQ(jig.onDialog(nullptr), QzUiPromptResult::kAskAgain);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(::IsWindowVisible(palette->GetSafeHwnd()));
    EXPECT_EQ(jig.data().width(), width);
    EXPECT_EQ(jig.data().styleId(), standard);
}

// The display tree the sheet leaves behind reaches what is placed: the placed window gets the
// tree's object level, its style the tree's style level.
TEST_F(RoofWindowJigTest, APlacedWindowAndItsStyleTakeTheDisplayTreesLevels) {
    KvDbObjectId standard;
    ASSERT_EQ(QelDbStyle::create(db, QelDbWindowStyle::desc(), qelarch::standardStyleName(), standard), Korv::eOk);
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db), Korv::eOk);
    const KvDbObjectId roof = addHip();
    QzDbDispPropsManager& tree = JnDbRoofWindowDisplayManager::baseInstance();
    tree.createDisplayPropsTree();
    QzDbTree* classNode = nullptr;
    ASSERT_EQ(JnDbRoofWindowDisplayManager::instance().createClassTree(classNode), Korv::eOk);
    ASSERT_NE(tree.getCurrentContent(ZevaDbRoofWindow::desc(), true), nullptr);
    // The plan shown at the style's level, the model at the window's own.
    const std::pair<const KvRxClass*, QzDispPropSourceData::Source> levels[] = {
        {ZevaDbDispRepRoofWindowPlan::desc(), QzDispPropSourceData::kStyle},
        {ZevaDbDispRepRoofWindowModel::desc(), QzDispPropSourceData::kEntity}};
    for (const auto& [repClass, level] : levels) {
        QzDbPropsData* data = nullptr;
        tree.getSourceDispProps(JnDbRoofWindowDisplayManager::representationName(db, repClass), level, data, true);
        ASSERT_NE(data, nullptr);
    }
    ASSERT_TRUE(tree.saveCurrentContent());

    run("ZEVA_ROOFWINDOW\n" + pick(roof, "5,1") + "@drag 4,1\n4,1\n\n");
    const std::vector<KvDbObjectId> placed = windows();
    ASSERT_EQ(placed.size(), 1u) << said();
    const KvDbObjectId planRep = QelDispRepManager::getDispRep(db, ZevaDbDispRepRoofWindowPlan::desc());
    const KvDbObjectId modelRep = QelDispRepManager::getDispRep(db, ZevaDbDispRepRoofWindowModel::desc());
    KvDbObjectId props;
    KvDbObject* object = nullptr;
    ASSERT_EQ(kvdbOpenObject(object, placed[0], KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(qeldisplay::getOverride(object, modelRep, props), Korv::eOk) << "the window's own model";
    object->close();
    ASSERT_EQ(read(placed[0]).styleId(), standard);
    ASSERT_EQ(kvdbOpenObject(object, standard, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(qeldisplay::getOverride(object, planRep, props), Korv::eOk) << "the style's plan";
    object->close();
    tree.createDisplayPropsTree();
}

// The sheet opened while placing starts from the style's display: the style has the roof-window
// representations of the configurations before the sheet shows.
TEST_F(RoofWindowJigTest, TheDialogKeywordGivesTheStyleTheConfigurationsRepresentationsFirst) {
    KvDbObjectId standard;
    ASSERT_EQ(QelDbStyle::create(db, QelDbWindowStyle::desc(), qelarch::standardStyleName(), standard), Korv::eOk);
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db), Korv::eOk);
    const auto styleHas = [&](const KvRxClass* repClass) {
        KvDbObject* style = nullptr;
        EXPECT_EQ(kvdbOpenObject(style, standard, KvDb::kForRead), Korv::eOk);
        KvDbObjectId props;
        const bool has = style != nullptr && qeldisplay::getOverride(style, QelDispRepManager::getDispRep(db, repClass),
                                                                     props) == Korv::eOk;
        if (style != nullptr) style->close();
        return has;
    };
    const KvDbObjectId roof = addHip();
    ASSERT_FALSE(styleHas(ZevaDbDispRepRoofWindowPlan::desc()));
    bool seen = false;
    ui().expectDialog({L"ZevaRoofUi", 1022}, [&](kvui::DialogDriver& dlg) {
        seen = true;
        EXPECT_TRUE(styleHas(ZevaDbDispRepRoofWindowPlan::desc()));
        EXPECT_TRUE(styleHas(ZevaDbDispRepRoofWindowModel::desc()));
        dlg.cancel();
    });
    run("ZEVA_ROOFWINDOW\n" + pick(roof, "5,1") + kv::toUtf8(baseText(10205)) + "\n\n");
    EXPECT_TRUE(seen) << said();
}

// The placing command in a drawing without window styles: while its palette and the sheet of its
// dialog keyword are open, the drawing lists no window style (the sheet offers "Standard" by
// name all the same); a run given up after the sheet leaves no style, and the first window
// placed makes "Standard" and records it.
TEST_F(RoofWindowJigTest, ThePaletteAndTheSheetFileNoStyleAndThePlacedWindowMakesTheStandardOne) {
    const KvDbObjectId roof = addHip();
    const auto styles = [&] {
        std::vector<std::wstring> names;
        KvDbObjectIdArray ids;
        EXPECT_EQ(QelDictWindowStyle(db).getNameList(names, ids), Korv::eOk);
        return names;
    };
    const std::vector<std::wstring> none, standard{L"Standard"};
    struct Row {
        const char* name;
        bool ok;
        std::string end; // after the sheet: give up, or a click on the south face and Enter
        std::vector<std::wstring> styles;
    };
    const Row rows[] = {{"given up", false, "^C\n", none}, {"placed", true, "6,1\n\n", standard}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        bool seen = false;
        ui().expectDialog({L"ZevaRoofUi", 1022}, [&](kvui::DialogDriver& dlg) {
            seen = true;
            EXPECT_EQ(styles(), none) << "nothing filed while the palette and the sheet are open";
            auto* sheet = dynamic_cast<JnUiRWPropertySheet*>(CWnd::FromHandle(dlg.window()));
            ASSERT_NE(sheet, nullptr);
            auto* combo = dynamic_cast<QzUiStyleCombo*>(sheet->getProperty(JnUiRWMainPage::kStyleCombo));
            ASSERT_NE(combo, nullptr);
            ASSERT_EQ(combo->GetCount(), 1);
            CString listed;
            combo->GetLBText(0, listed);
            EXPECT_STREQ(listed.GetString(), L"Standard");
            // Every page shown once (style, materials, display) with the standard style files nothing.
            for (int page : {1, 2, 3, 0}) {
                ASSERT_TRUE(dlg.page(page)) << page;
                EXPECT_EQ(styles(), none) << "after page " << page;
            }
            if (row.ok) dlg.ok();
            else dlg.cancel();
        });
        std::wstring error;
        (void)runScriptText("ZEVA_ROOFWINDOW\n" + pick(roof, "6,1") + kv::toUtf8(baseText(10205)) + "\n" + row.end,
                            &error);
        EXPECT_TRUE(seen) << said();
        EXPECT_EQ(styles(), row.styles);
        const std::vector<KvDbObjectId> placed = windows();
        ASSERT_EQ(placed.size(), row.ok ? 1u : 0u) << said();
        if (row.ok) {
            EXPECT_EQ(read(placed[0]).styleId(), QelDictWindowStyle(db).getAt(L"Standard"));
        }
    }
}

// Roof slabs 0.2 thick leaning at the pitch a, turned by phi about z and off the origin O: slab
// axes X = (cos phi, sin phi, 0), Y = (-sin phi cos a, cos phi cos a, sin a), Z = (sin phi sin a,
// -cos phi sin a, cos a); a top point (x, y) lies at O + x X + y Y + 0.2 Z, at height O.z + y sin a
// + 0.2 cos a over the slab's base O.z. A window at the parapet distance d stands on the top's
// level line y* = (d - 0.2 cos a) / sin a, in plan O + x* (cos phi, sin phi) + (y* cos a - 0.2 sin
// a)(-sin phi, cos phi), x* the click's x clipped to the line's ends. Each click lies at slab
// (x, 1) in plan, O + x (cos phi, sin phi) + (-sin phi, cos phi).
//  A 6 x 4, 25 deg, faces S (phi 0), O (12, -5, 3), d 1.0: y* = (1 - 0.181262) / 0.422618 =
//    1.937300, offset 1.937300 x 0.906308 - 0.084524 = 1.671267; click x 2 -> (14, -3.328733).
//  B 6 x 4, 45 deg, faces E (phi 90), O (-8, 20, 6), d 1.5: y* = (1.5 - 0.141421) / 0.707107 =
//    1.921320, offset 1.217157; click x 7 beyond the right side -> x* 6: (-9.217157, 26).
//  C half round r 5 on its diameter, 25 deg, faces N (phi 180), O (40, 10, 2.5), d 1.0: y* as A;
//    the line ends on the arc at x = 5 + sqrt(25 - 1.937300^2) = 9.609432; click x 11 ->
//    (40 - 9.609432, 10 - 1.671267) = (30.390568, 8.328733).
//  D 6 x 3 with a half round r 3 on its top side, 45 deg, faces W (phi 270), O (5, -30, 0), d 3.0:
//    y* = (3 - 0.141421) / 0.707107 = 4.042641, in the round top: the line ends at x = 3 -
//    sqrt(9 - 1.042641^2) = 0.187012 on the left; click x -1 -> (5 + 2.717157, -30 - 0.187012).
// Refused, nothing placed, the distance, its height and the top's range O.z + 0.2 cos a .. O.z +
// y_max sin a + 0.2 cos a (less O.z) said, the script ended at the click:
//  E 6 x 4, 45 deg, faces S, O (0, 0, 1), d 0.1 below the lowest top point 0.141421 (range to
//    4 x 0.707107 + 0.141421 = 2.969848), height 1.1.
//  F half round r 5, 25 deg, faces E, O (-20, 5, 4), d 0.15 below 0.181262 (to 2.294353), height 4.15.
//  G 6 x 3 from y 2 to 5 (its eave edge up the slope), 25 deg, faces N, O (30, -10, 0), the shipped
//    1.0 below 2 x 0.422618 + 0.181262 = 1.026498 (to 2.294353).
//  H half round r 2, 45 deg, faces W, O (3, 3, 2), d 2.0 above the highest top point 1.555635.
// Before, every refused row placed a window at the plan origin and said nothing.
TEST_F(RoofWindowJigTest, ABoundWindowStandsOnTheLevelLineOfItsHeightOrIsRefusedNamingIt) {
    enum Shape { kRect, kRaisedRect, kHalfRound, kRoundTop };
    struct Row {
        const char* name;
        Shape shape;
        double r; // the round's radius
        double pitch, phi;
        KvGePoint3d origin;
        double distance, clickX;
        bool placed;
        KvGePoint2d at;                 // the window's plan position, when placed
        double height, lowest, highest; // the refusal's figures
    };
    const Row rows[] = {
        {"A", kRect, 0, 25, 0, KvGePoint3d(12, -5, 3), 1.0, 2, true, KvGePoint2d(14, -3.328733), 0, 0, 0},
        {"B", kRect, 0, 45, 90, KvGePoint3d(-8, 20, 6), 1.5, 7, true, KvGePoint2d(-9.217157, 26), 0, 0, 0},
        {"C", kHalfRound, 5, 25, 180, KvGePoint3d(40, 10, 2.5), 1.0, 11, true, KvGePoint2d(30.390568, 8.328733), 0, 0,
         0},
        {"D", kRoundTop, 3, 45, 270, KvGePoint3d(5, -30, 0), 3.0, -1, true, KvGePoint2d(7.717157, -30.187012), 0, 0, 0},
        {"E", kRect, 0, 45, 0, KvGePoint3d(0, 0, 1), 0.1, 3, false, {}, 1.1, 0.141421, 2.969848},
        {"F", kHalfRound, 5, 25, 90, KvGePoint3d(-20, 5, 4), 0.15, 5, false, {}, 4.15, 0.181262, 2.294353},
        {"G", kRaisedRect, 0, 25, 180, KvGePoint3d(30, -10, 0), 1.0, 3, false, {}, 1.0, 1.026498, 2.294353},
        {"H", kHalfRound, 2, 45, 270, KvGePoint3d(3, 3, 2), 2.0, 2, false, {}, 4.0, 0.141421, 1.555635},
    };
    const double kDeg = std::acos(-1.0) / 180.0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const KvDbObjectId& id : windows()) {
            ZevaDbRoofWindow* w = nullptr;
            ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForWrite), Korv::eOk);
            EXPECT_EQ(w->erase(), Korv::eOk);
            w->close();
        }
        kv::Transcript::instance().clear();
        const double a = row.pitch * kDeg, phi = row.phi * kDeg, r = row.r;
        KvArray<KvGePoint2d> pts;
        KvArray<double> bulges;
        const auto corner = [&](double x, double y, double b) {
            pts.append(KvGePoint2d(x, y));
            bulges.append(b);
        };
        switch (row.shape) {
        case kRect: corner(0, 0, 0), corner(6, 0, 0), corner(6, 4, 0), corner(0, 4, 0); break;
        case kRaisedRect: corner(0, 2, 0), corner(6, 2, 0), corner(6, 5, 0), corner(0, 5, 0); break;
        case kHalfRound: corner(0, 0, 0), corner(2 * r, 0, 1); break;
        case kRoundTop: corner(0, 0, 0), corner(2 * r, 0, 0), corner(2 * r, r, 1), corner(0, r, 0); break;
        }
        auto* slab = new QelDbRoofSlab;
        QelGeProfile outline;
        ASSERT_EQ(outline.appendRing(QelGeRing(pts, bulges)), Korv::eOk);
        ASSERT_EQ(slab->setOutline(outline), Korv::eOk);
        ASSERT_EQ(slab->setThickness(0.2), Korv::eOk);
        const KvGeVector3d X(std::cos(phi), std::sin(phi), 0),
            Y(-std::sin(phi) * std::cos(a), std::cos(phi) * std::cos(a), std::sin(a)),
            Z(std::sin(phi) * std::sin(a), -std::cos(phi) * std::sin(a), std::cos(a));
        KvGeMatrix3d ecs;
        ecs.setCoordSystem(row.origin, X, Y, Z);
        ASSERT_EQ(slab->setEcs(ecs), Korv::eOk);
        ASSERT_EQ(slab->setLocation(row.origin), Korv::eOk);
        const KvDbObjectId id = testkit::addEntity(db, slab);
        {
            QzRegistry_ stored(L"RoofWindow", KvDb::kForWrite, CString(), false);
            ASSERT_TRUE(stored.setBool(L"FromParapet", true));
            stored.setMeasurementDep(true); // a length, in the drawing's units
            ASSERT_TRUE(stored.setDouble(L"ParapetDistance", row.distance));
        }
        char click[64];
        std::snprintf(click, sizeof click, "%.6f,%.6f", row.origin.x + row.clickX * std::cos(phi) - std::sin(phi),
                      row.origin.y + row.clickX * std::sin(phi) + std::cos(phi));
        const std::string script = "ZEVA_ROOFWINDOW\n" + pick(id, click) + click + "\n\n";
        // Outside the top's range the palette already says so when the roof is picked.
        int rangeMessages = 0;
        if (!row.placed)
            ui().expectMessageBox([&](const kvui::MessageBoxRequest&) {
                ++rangeMessages;
                return IDOK;
            });
        std::wstring error;
        const bool ran = runScriptText(script, &error);
        const std::vector<KvDbObjectId> placed = windows();
        if (row.placed) {
            EXPECT_TRUE(ran) << kv::toUtf8(error);
            ASSERT_EQ(placed.size(), 1u) << said();
            const JnDbRoofWindowData d = read(placed[0]);
            EXPECT_NEAR(d.position().x, row.at.x, 1e-5);
            EXPECT_NEAR(d.position().y, row.at.y, 1e-5);
            continue;
        }
        EXPECT_FALSE(ran) << "the script goes on after the refused click";
        EXPECT_EQ(rangeMessages, 1);
        EXPECT_TRUE(placed.empty()) << "a window was placed at "
                                    << (placed.empty() ? 0.0 : read(placed[0]).position().x);
        EXPECT_NE(error.find(L"refused the answer"), std::wstring::npos) << kv::toUtf8(error);
        // The text's four places, in order: the distance, its height, the top's lowest and highest.
        std::wstring text = roofText(4050);
        for (double v : {row.distance, row.height, row.lowest, row.highest})
            text.replace(text.find(L"%s"), 2, kv::fromUtf8(fixed4(v)));
        EXPECT_EQ(count(text), 1) << said();
        EXPECT_NE(error.find(text), std::wstring::npos) << kv::toUtf8(error);
        queue().clear();
    }
}

} // namespace
