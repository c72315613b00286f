// The roof-window side of the command group: the edit that writes the sheet's values into
// the selected roof windows (each keeping its place and roof, moving only when its height
// changed), the question before differing windows, the display-properties working tree
// emptied at every end, and the pick of a roof window's values.
#include <algorithm>
#include <cmath>
#include <map>

#include "RoofCommandTestSupport.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaRoofDb/JnDbRoofWindowData.h"
#include "ZevaRoofDb/JnDbRoofWindowDisplayManager.h"
#include "ZevaRoofDb/JnDbRoofWindowManager.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "ZevaRoofDb/ZevaRoofClasses.h"
#include "ZevaRoofUi/JnUiRoofCommandHelpers.h"
#include "ZevaRoofUi/JnUiRoofWindowEdit.h"
#include "kvbase/WriteFailure.h"
#include "kvcore/KvEdInput.h"
#include "kvui/UiDriver.h"
#include "qelarch/QelAssemblyStyleDicts.h"
#include "qelarch/QelDbSlab.h"
#include "qelbase/QelResMgr.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/WindowPixels.h"
#include "ZevaBaseUi/QzUiDispPropGrid.h"
#include "ZevaBaseUi/QzUiDispPropPage.h"
#include "ZevaBaseUi/QzUiDynPreview.h"
#include "ZevaBaseUi/QzUiMainPreviewGroup.h"
#include "ZevaRoofUi/JnUiRWMainPage.h"
#include "ZevaRoofUi/JnUiRWPropertySheet.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbStyles.h"

namespace {

class RoofWindowCommandTest : public roofuitest::RoofCommandTest {
protected:
    // A shed roof over (x,0)-(x+6,2.5) rising 45 degrees along y from its eave at `z`.
    KvDbObjectId addShed(double x, double z) {
        auto* roof = new QelDbRoof;
        std::vector<QelRoofEdge> edges(4);
        edges[0].slope = KvGe::kPi / 4.0;
        for (int i = 1; i < 4; ++i) edges[i].gable = true;
        EXPECT_EQ(roof->set({{0, 0}, {6, 0}, {6, 2.5}, {0, 2.5}}, edges, 2.0), Korv::eOk);
        EXPECT_EQ(roof->setLocation(KvGePoint3d(x, 0, z)), Korv::eOk);
        return testkit::addEntity(db, roof);
    }
    // A flat roof slab over (x,0)-(x+6,4).
    KvDbObjectId addFlatSlab(double x) {
        auto* slab = new QelDbRoofSlab;
        KvArray<KvGePoint2d> pts;
        for (const KvGePoint2d& p : {KvGePoint2d(0, 0), KvGePoint2d(6, 0), KvGePoint2d(6, 4), KvGePoint2d(0, 4)})
            pts.append(p);
        QelGeProfile outline;
        EXPECT_EQ(outline.appendRing(QelGeRing(pts)), Korv::eOk);
        EXPECT_EQ(slab->setOutline(outline), Korv::eOk);
        EXPECT_EQ(slab->setLocation(KvGePoint3d(x, 0, 3)), Korv::eOk);
        return testkit::addEntity(db, slab);
    }
    KvDbObjectId addWindow(const KvDbObjectId& roof, const KvGePoint2d& at, double width = 0.78) {
        JnDbRoofWindowData data;
        data.setMasterRoofId(roof);
        data.setWidth(width);
        data.setHeight(1.18);
        data.setFromParapet(false);
        data.setHeadDist(1.7);
        data.setPosition(at);
        ZevaDbRoofWindow* window = nullptr;
        EXPECT_EQ(JnDbRoofWindowManager::instance().createEntity(data, window), Korv::eOk);
        if (window == nullptr) return KvDbObjectId();
        const KvDbObjectId id = testkit::addEntity(db, window);
        // Placed on its roof once it is in the drawing.
        EXPECT_EQ(kvdbOpenObject(window, id, KvDb::kForWrite), Korv::eOk);
        data.markAllModified();
        EXPECT_EQ(JnDbRoofWindowManager::instance().applyEntityData(window, data), Korv::eOk);
        window->close();
        return id;
    }
    // A window placed and erased again: its id no longer opens.
    KvDbObjectId addErasedWindow(const KvDbObjectId& roof, const KvGePoint2d& at) {
        const KvDbObjectId id = addWindow(roof, at);
        KvDbObject* window = nullptr;
        EXPECT_EQ(kvdbOpenObject(window, id, KvDb::kForWrite), Korv::eOk);
        if (window == nullptr) return id;
        EXPECT_EQ(window->erase(), Korv::eOk);
        window->close();
        return id;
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
    static double elevation(const KvDbObjectId& id) {
        ZevaDbRoofWindow* window = nullptr;
        EXPECT_EQ(kvdbOpenObject(window, id, KvDb::kForRead), Korv::eOk);
        const double z = window != nullptr ? window->location().z : 0.0;
        if (window != nullptr) window->close();
        return z;
    }
    static KvDbObjectIdArray list(std::initializer_list<KvDbObjectId> ids) {
        KvDbObjectIdArray out;
        for (const KvDbObjectId& id : ids) out.append(id);
        return out;
    }
    // Puts a class node into the display-properties working tree, as the sheet's pages do.
    void fillDisplayTree() {
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db), Korv::eOk);
        QzDbTree* node = nullptr;
        ASSERT_EQ(QzDbDispPropsManager::instance().readClassFromDwg(QelDbRoof::desc(), node, false), Korv::eOk);
        ASSERT_TRUE(displayTreeFilled());
    }
    static bool displayTreeFilled() {
        int64_t index = -1;
        return QzDbDispPropsManager::instance().findClassNode(QelDbRoof::desc(), index) != nullptr;
    }
};

TEST_F(RoofWindowCommandTest, ASizeChangeKeepsEachWindowsPlaceRoofAndHeight) {
    const KvDbObjectId low = addShed(0, 0), high = addShed(10, 3);
    const KvDbObjectId a = addWindow(low, KvGePoint2d(2, 1)), b = addWindow(high, KvGePoint2d(13, 1.2));
    const JnDbRoofWindowData oldB = read(b);
    const double za = elevation(a), zb = elevation(b);

    JnDbRoofWindowData edited = read(a);
    edited.setWidth(1.14);
    zeva::roofui::applyRoofWindowEdit(list({a, b}), edited, QzDbMaterialData());

    const JnDbRoofWindowData newA = read(a), newB = read(b);
    EXPECT_NEAR(newA.width(), 1.14, 1e-9);
    EXPECT_NEAR(newB.width(), 1.14, 1e-9);
    EXPECT_EQ(newB.masterRoofId(), high) << "each keeps its own roof";
    EXPECT_TRUE(newB.position().isEqualTo(oldB.position())) << "and its own place";
    EXPECT_NEAR(elevation(a), za, 1e-9);
    EXPECT_NEAR(elevation(b), zb, 1e-9);
    EXPECT_NEAR(edited.width(), 1.14, 1e-12) << "the edited record is left alone";
}

TEST_F(RoofWindowCommandTest, ANewHeadDistanceMovesAWindowUpItsRoofButNotOnAFlatRoof) {
    const KvDbObjectId shed = addShed(0, 0), flat = addFlatSlab(10);
    const KvDbObjectId a = addWindow(shed, KvGePoint2d(2, 1)), b = addWindow(flat, KvGePoint2d(12, 2));
    const JnDbRoofWindowData oldA = read(a), oldB = read(b);

    JnDbRoofWindowData edited = read(a);
    edited.setHeadDist(edited.headDist() + 0.5);
    zeva::roofui::applyRoofWindowEdit(list({a, b}), edited, QzDbMaterialData());

    const JnDbRoofWindowData newA = read(a), newB = read(b);
    EXPECT_NEAR(newA.headDist(), oldA.headDist() + 0.5, 1e-6);
    EXPECT_GT(newA.position().y, oldA.position().y + 1e-3) << "up the slope, away from the eave";
    EXPECT_NEAR(newA.position().x, oldA.position().x, 1e-6);
    EXPECT_TRUE(newB.position().isEqualTo(oldB.position())) << "a flat roof has no other height to go to";
}

// A window whose new height misses its roof is told so and keeps its values; the next
// window still takes the edited ones, not the old values of the one before.
TEST_F(RoofWindowCommandTest, AWindowThatCannotTakeTheValuesKeepsItsOwnAndTheNextStillTakesThem) {
    const KvDbObjectId shed = addShed(0, 0), flat = addFlatSlab(10);
    const KvDbObjectId a = addWindow(shed, KvGePoint2d(2, 1)), b = addWindow(flat, KvGePoint2d(12, 2), 0.94);
    const JnDbRoofWindowData oldA = read(a);

    JnDbRoofWindowData edited = read(a);
    edited.setHeadDist(50.0); // far above the shed's ridge
    edited.setWidth(1.34);
    std::vector<std::wstring> boxes;
    ui().expectMessageBox([&](const kvui::MessageBoxRequest& box) {
        boxes.push_back(box.text);
        return IDOK;
    });
    zeva::roofui::applyRoofWindowEdit(list({a, b}), edited, QzDbMaterialData());
    EXPECT_EQ(boxes, std::vector<std::wstring>{roofText(4044)});

    const JnDbRoofWindowData newA = read(a), newB = read(b);
    EXPECT_NEAR(newA.headDist(), oldA.headDist(), 1e-9);
    EXPECT_NEAR(newA.width(), oldA.width(), 1e-9);
    EXPECT_TRUE(newA.position().isEqualTo(oldA.position()));
    EXPECT_NEAR(newB.width(), 1.34, 1e-9);
    EXPECT_NEAR(newB.headDist(), 50.0, 1e-9);
}

TEST_F(RoofWindowCommandTest, DifferingWindowsAskFirstAndEveryEndOfTheEditEmptiesTheDisplayTree) {
    const KvDbObjectId shed = addShed(0, 0);
    const KvDbObjectId a = addWindow(shed, KvGePoint2d(1, 1)), b = addWindow(shed, KvGePoint2d(4, 1), 1.14);
    // A window that no longer opens ends the edit before anything is asked.
    const KvDbObjectId gone = addErasedWindow(shed, KvGePoint2d(2.5, 1.5));
    JnUiCmdDormex* group = cmd();
    ASSERT_NE(group, nullptr);

    struct Case {
        int answer; // to the question; 0: none asked
        KvDbObjectIdArray ids;
        int result;
        bool treeEmptied;
    };
    const Case cases[] = {{IDNO, list({a, b}), 0, false},
                          {IDYES, list({a, b}), 1, true},
                          {0, list({a}), 1, true},
                          {0, list({a, b, gone}), 0, false}};
    for (const Case& c : cases) {
        fillDisplayTree();
        int questions = 0;
        if (c.answer != 0)
            ui().expectMessageBox([&](const kvui::MessageBoxRequest& box) {
                ++questions;
                EXPECT_EQ(box.text, moduleText(L"ZevaBaseUi", 10428));
                EXPECT_EQ(box.caption, L"Korvex");
                return c.answer;
            });
        if (c.result == 1) ui().expectDialog({L"ZevaRoofUi", 1022}, [](kvui::DialogDriver& dlg) { dlg.cancel(); });
        int result = -1;
        EXPECT_TRUE(group->modifyObjects(ZevaDbRoofWindow::desc(), c.ids, false, result));
        EXPECT_EQ(result, c.result) << c.answer;
        EXPECT_EQ(questions, c.answer != 0 ? 1 : 0);
        EXPECT_EQ(displayTreeFilled(), !c.treeEmptied) << c.answer;
    }
    // The sheet was cancelled: nothing changed.
    EXPECT_NEAR(read(b).width(), 1.14, 1e-9);

    // The placement command empties the tree too.
    fillDisplayTree();
    run("ZEVA_ROOFWINDOW\n^C\n");
    EXPECT_FALSE(displayTreeFilled());
}

// Two windows of 0.78 and 0.94 edited together (the question answered Yes, the sheet shows the
// first's values, OK): with a reader holding the second from before the command it cannot be
// opened for write and keeps its 0.94, the first keeps 0.78; the command says so with the
// status and counts as refused. With nothing held both are 0.78, silently.
TEST_F(RoofWindowCommandTest, AWindowTheDrawingDoesNotLetTakeTheEditIsNamedAndCountedAsFailed) {
    const KvDbObjectId shed = addShed(0, 0);
    const KvDbObjectId a = addWindow(shed, KvGePoint2d(1, 1)), b = addWindow(shed, KvGePoint2d(4, 1), 0.94);
    const std::wstring format = roofText(4048);
    const std::wstring lead = format.substr(0, format.find(L'%'));
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "held by a reader" : "nothing held");
        KvDbObject* reader = nullptr;
        if (held) {
            ASSERT_EQ(kvdbOpenObject(reader, b, KvDb::kForRead), Korv::eOk);
        }
        ui().expectMessageBox(IDYES);
        ui().expectDialog({L"ZevaRoofUi", 1022}, [](kvui::DialogDriver& dlg) { dlg.ok(); });
        const int said = count(lead);
        const int refusedBefore = kv::refusedCommandCount();
        int result = -1;
        EXPECT_TRUE(cmd()->modifyObjects(ZevaDbRoofWindow::desc(), list({a, b}), false, result));
        if (reader != nullptr) reader->close();
        EXPECT_EQ(result, 1);
        EXPECT_EQ(count(lead) - said, held ? 1 : 0) << kv::toUtf8(transcript());
        EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, held ? 1 : 0);
        EXPECT_NEAR(read(a).width(), 0.78, 1e-9);
        EXPECT_NEAR(read(b).width(), held ? 0.94 : 0.78, 1e-9);
    }
}

// An edit whose window cannot be read (erased, or held open for write by another step) stops
// before the sheet, changes nothing and says so with the status; it counts as refused, so a
// script run ends non-zero. The row with nothing wrong shows the sheet (cancelled) silently.
TEST_F(RoofWindowCommandTest, AnEditWhoseWindowCannotBeReadSaysSoAndCountsAsRefused) {
    const KvDbObjectId shed = addShed(0, 0);
    const KvDbObjectId a = addWindow(shed, KvGePoint2d(1, 1)), b = addWindow(shed, KvGePoint2d(4, 1), 0.94);
    const KvDbObjectId gone = addErasedWindow(shed, KvGePoint2d(2.5, 1.5));
    const std::wstring format = roofText(4052);
    const std::wstring lead = format.substr(0, format.find(L'%'));
    struct Case {
        const char* name;
        KvDbObjectIdArray ids;
        KvDbObjectId heldForWrite; // null: none
        Korv::ErrorStatus status;  // eOk: the sheet is shown
    };
    const Case cases[] = {{"one window held for write", list({a}), a, Korv::eNeedsReadOpen},
                          {"the first of two held for write", list({a, b}), a, Korv::eNeedsReadOpen},
                          {"the second of two held for write", list({a, b}), b, Korv::eNeedsReadOpen},
                          {"an erased window last", list({a, b, gone}), KvDbObjectId(), Korv::eWasErased},
                          {"an erased window alone", list({gone}), KvDbObjectId(), Korv::eWasErased},
                          {"nothing wrong", list({a}), KvDbObjectId(), Korv::eOk}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvDbObject* writer = nullptr;
        if (!c.heldForWrite.isNull()) {
            ASSERT_EQ(kvdbOpenObject(writer, c.heldForWrite, KvDb::kForWrite), Korv::eOk);
        }
        if (c.status == Korv::eOk)
            ui().expectDialog({L"ZevaRoofUi", 1022}, [](kvui::DialogDriver& dlg) { dlg.cancel(); });
        const int said = count(lead);
        const int refusedBefore = kv::refusedCommandCount();
        int result = -1;
        EXPECT_TRUE(cmd()->modifyObjects(ZevaDbRoofWindow::desc(), c.ids, false, result));
        if (writer != nullptr) writer->close();
        EXPECT_EQ(result, c.status == Korv::eOk ? 1 : 0);
        EXPECT_EQ(count(lead) - said, c.status == Korv::eOk ? 0 : 1) << kv::toUtf8(transcript());
        EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, c.status == Korv::eOk ? 0 : 1);
        if (c.status != Korv::eOk) {
            CString line;
            line.Format(format.c_str(), static_cast<int>(c.status), QelResMgr::statusText(c.status));
            EXPECT_NE(transcript().find(line.GetString()), std::wstring::npos) << kv::toUtf8(transcript());
        }
        EXPECT_NEAR(read(a).width(), 0.78, 1e-9);
        EXPECT_NEAR(read(b).width(), 0.94, 1e-9);
    }
}

TEST_F(RoofWindowCommandTest, PickingARoofWindowReadsItsValuesAndAnythingElseReadsNothing) {
    const KvDbObjectId shed = addShed(0, 0);
    const KvDbObjectId a = addWindow(shed, KvGePoint2d(2, 1), 0.94);
    const KvDbObjectId line = addLine(KvGePoint3d(0, 10, 0), KvGePoint3d(1, 10, 0));
    kvcore::InputQueue& q = kvcore::InputQueue::instance();

    JnDbRoofWindowData data;
    QzDbMaterialData material;
    q.pick(line, KvGePoint3d(0.5, 10, 0));
    q.pick(a, KvGePoint3d(2, 1, 0));
    EXPECT_TRUE(zeva::roofui::pickRoofWindowData(data, material));
    EXPECT_NEAR(data.width(), 0.94, 1e-9);
    EXPECT_EQ(data.masterRoofId(), shed);
    EXPECT_EQ(count(L"Das gewählte Objekt hat keinen zulässigen Typ."), 1) << "a line is asked again";

    JnDbRoofWindowData untouched;
    q.escape();
    EXPECT_FALSE(zeva::roofui::pickRoofWindowData(untouched, material));
    EXPECT_DOUBLE_EQ(untouched.width(), 0.0);
    q.clear();
}

// The sheet's display page edits the window's own level in the working trees, which the edit
// loads before the sheet opens and writes into the window after OK.
TEST_F(RoofWindowCommandTest, TheWindowsOwnDisplayPropertiesEditedInTheSheetReachIt) {
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db), Korv::eOk);
    const KvDbObjectId a = addWindow(addShed(0, 0), KvGePoint2d(1, 1));
    const auto overrides = [&] {
        ZevaDbRoofWindow* window = nullptr;
        EXPECT_EQ(kvdbOpenObject(window, a, KvDb::kForRead), Korv::eOk);
        const int n = window != nullptr ? qeldisplay::numDispPropsOverrides(window) : -1;
        if (window != nullptr) window->close();
        return n;
    };
    const int before = overrides();
    QzDbDispPropsManager& tree = QzDbDispPropsManager::instance();
    ui().expectDialog({L"ZevaRoofUi", 1022}, [&](kvui::DialogDriver& dlg) {
        int64_t index = -1;
        EXPECT_NE(tree.findClassNode(ZevaDbRoofWindow::desc(), index), nullptr) << "the trees are there";
        const CString model =
            JnDbRoofWindowDisplayManager::representationName(db, ZevaDbDispRepRoofWindowModel::desc());
        ASSERT_FALSE(model.IsEmpty());
        ASSERT_NE(tree.getCurrentContent(ZevaDbRoofWindow::desc(), true), nullptr);
        QzDbPropsData* own = nullptr;
        tree.getSourceDispProps(model, QzDispPropSourceData::kEntity, own, true);
        ASSERT_NE(own, nullptr);
        ASSERT_TRUE(tree.changeSource(model, QzDispPropSourceData::kEntity));
        ASSERT_TRUE(tree.saveCurrentContent());
        dlg.ok();
    });
    int result = -1;
    EXPECT_TRUE(cmd()->modifyObjects(ZevaDbRoofWindow::desc(), list({a}), false, result));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(overrides(), before + 1) << "the window's own model properties";
    EXPECT_FALSE(displayTreeFilled()) << "and the working tree is emptied again";
}

} // namespace
namespace {
// The pixels of a window's own picture other than its most common colour (its ground).
int drawnPixels(HWND window) {
    const kvwin::Image picture = kvwin::snapshot(window);
    std::map<COLORREF, int> counts;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) ++counts[picture.colorAt(x, y)];
    int ground = 0;
    for (const auto& [colour, n] : counts) ground = std::max(ground, n);
    return picture.width * picture.height - ground;
}

// The sheet as the modify command opens it on a roof window: the display page lists the
// window's representations from the trees the command made, its view switches show their texts
// whole, and the three-dimensional preview
// shows the window from the start, above its frame on the sheet, uncovered, and still after a
// style is chosen.
// The modify command's sheet on a window of style "Skylight" in a drawing without "Standard":
// while it is open the drawing lists "Skylight" alone, the sheet offers "Standard" by name too.
// Cancelled, or OK'd with the window's own style, the drawing keeps "Skylight" alone and the
// window its style; OK'd with "Standard", the OK makes it and the window records it.
TEST_F(RoofWindowCommandTest, TheModifySheetFilesNoStyleWhileOpenAndOnlyItsOkMakesTheStandardOne) {
    KvDbObjectId skylight;
    ASSERT_EQ(QelDbStyle::create(db, QelDbWindowStyle::desc(), L"Skylight", skylight), Korv::eOk);
    const auto styles = [&] {
        std::vector<std::wstring> names;
        KvDbObjectIdArray ids;
        EXPECT_EQ(QelDictWindowStyle(db).getNameList(names, ids), Korv::eOk);
        return names;
    };
    const std::vector<std::wstring> own{L"Skylight"}, both{L"Skylight", L"Standard"};
    struct Row {
        const char* name;
        const wchar_t* chosen; // null: cancel
        std::vector<std::wstring> styles;
        const wchar_t* style;
    };
    const Row rows[] = {{"cancelled", nullptr, own, L"Skylight"},
                        {"own style", L"Skylight", own, L"Skylight"},
                        {"standard", L"Standard", both, L"Standard"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const KvDbObjectId window = addWindow(addShed(0, 0), KvGePoint2d(1, 1));
        {
            ZevaDbRoofWindow* w = nullptr;
            ASSERT_EQ(kvdbOpenObject(w, window, KvDb::kForWrite), Korv::eOk);
            JnDbRoofWindowData data;
            ASSERT_EQ(JnDbRoofWindowManager::instance().getEntityData(w, data), Korv::eOk);
            data.setStyleId(skylight);
            data.markAllModified();
            ASSERT_EQ(JnDbRoofWindowManager::instance().applyEntityData(w, data), Korv::eOk);
            w->close();
        }
        bool seen = false;
        ui().expectDialog({L"ZevaRoofUi", 1022}, [&](kvui::DialogDriver& dlg) {
            seen = true;
            EXPECT_EQ(styles(), own) << "nothing filed while the sheet is open";
            auto* sheet = dynamic_cast<JnUiRWPropertySheet*>(CWnd::FromHandle(dlg.window()));
            ASSERT_NE(sheet, nullptr);
            auto* combo = dynamic_cast<QzUiStyleCombo*>(sheet->getProperty(JnUiRWMainPage::kStyleCombo));
            ASSERT_NE(combo, nullptr);
            std::vector<std::wstring> listed;
            for (int i = 0; i < combo->GetCount(); ++i) {
                CString text;
                combo->GetLBText(i, text);
                listed.emplace_back(text.GetString());
            }
            EXPECT_EQ(listed, both);
            // Every page shown once (style, materials, display) files nothing either.
            for (int page : {1, 2, 3, 0}) {
                ASSERT_TRUE(dlg.page(page)) << page;
                EXPECT_EQ(styles(), own) << "after page " << page;
            }
            if (row.chosen == nullptr) {
                dlg.cancel();
                return;
            }
            (void)dlg.select(JnUiRWMainPage::kStyleCombo, row.chosen);
            dlg.ok();
        });
        std::wstring error;
        EXPECT_TRUE(runScriptText("ZEVA_MODIFY\n" + pick(window) + "\n", &error)) << kv::toUtf8(error);
        EXPECT_TRUE(seen);
        EXPECT_EQ(styles(), row.styles);
        EXPECT_EQ(read(window).styleId(), QelDictWindowStyle(db).getAt(row.style));
    }
}

// A window without a style in a drawing without window styles: the sheet shows "Standard" and
// its preview files its own style only for the while it draws; cancelled, the drawing still has no
// window-style dictionary, and OK'd unchanged, the OK makes "Standard" and the window records it.
TEST_F(RoofWindowCommandTest, TheModifySheetOnAWindowWithoutStyleMakesTheStandardStyleOnlyOnOk) {
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "ok" : "cancel");
        const KvDbObjectId window = addWindow(addShed(0, 0), KvGePoint2d(1, 1));
        ASSERT_TRUE(read(window).styleId().isNull());
        ui().expectDialog({L"ZevaRoofUi", 1022}, [&](kvui::DialogDriver& dlg) {
            auto* sheet = dynamic_cast<JnUiRWPropertySheet*>(CWnd::FromHandle(dlg.window()));
            ASSERT_NE(sheet, nullptr);
            auto* combo = dynamic_cast<QzUiStyleCombo*>(sheet->getProperty(JnUiRWMainPage::kStyleCombo));
            ASSERT_NE(combo, nullptr);
            EXPECT_STREQ(combo->getVal().GetString(), L"Standard");
            EXPECT_TRUE(QelDictWindowStyle(db).getAt(L"Standard").isNull());
            if (ok) dlg.ok();
            else dlg.cancel();
        });
        std::wstring error;
        EXPECT_TRUE(runScriptText("ZEVA_MODIFY\n" + pick(window) + "\n", &error)) << kv::toUtf8(error);
        const KvDbObjectId standard = QelDictWindowStyle(db).getAt(L"Standard");
        EXPECT_EQ(QelDictWindowStyle(db).isPresent(), ok);
        EXPECT_EQ(standard.isNull(), !ok);
        EXPECT_EQ(read(window).styleId(), standard);
    }
}

TEST_F(RoofWindowCommandTest, TheSheetOfTheModifyCommandListsTheRepresentationsAndShowsThePreview) {
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db), Korv::eOk);
    const KvDbObjectId a = addWindow(addShed(0, 0), KvGePoint2d(1, 1));
    bool ran = false;
    ui().expectDialog({L"ZevaRoofUi", 1022}, [&](kvui::DialogDriver& dlg) {
        ran = true;
        HWND sheet = dlg.window();
        const auto expectPreviewShows = [&](const char* when) {
            SCOPED_TRACE(when);
            HWND preview = ::GetDlgItem(sheet, static_cast<int>(QzUiDynPreview::kWindowId));
            ASSERT_NE(preview, nullptr);
            EXPECT_TRUE(::IsWindowVisible(preview));
            HWND frame = ::GetDlgItem(sheet, static_cast<int>(JnUiRWPropertySheet::kPreviewFrame));
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(::GetWindow(preview, GW_HWNDNEXT), frame) << "directly above its frame";
            EXPECT_EQ(testkit::coveredPixels(sheet, preview), 0);
            EXPECT_GT(drawnPixels(preview), 0) << "the window drawn";
        };
        expectPreviewShows("as the sheet opens");
        // The view switches above the preview show their whole texts ("Grundriss", "Form", "Modell").
        for (UINT view : {QzUiMainPreviewGroup::kFirstButton, QzUiMainPreviewGroup::kSecondButton,
                          QzUiMainPreviewGroup::kThirdButton}) {
            HWND item = ::GetDlgItem(sheet, static_cast<int>(view));
            ASSERT_NE(item, nullptr);
            RECT r{};
            ::GetWindowRect(item, &r);
            EXPECT_GE(r.right - r.left, 17 + testkit::textExtent(item)) << view;
        }
        (void)dlg.select(1028, 0);
        expectPreviewShows("after a style chosen");
        ASSERT_TRUE(dlg.page(3));
        HWND representations = nullptr;
        for (HWND c = ::GetWindow(sheet, GW_CHILD); c != nullptr && representations == nullptr;
             c = ::GetWindow(c, GW_HWNDNEXT))
            if (::IsWindowVisible(c)) representations = ::GetDlgItem(c, static_cast<int>(QzUiDispPropPage::kRepCombo));
        ASSERT_NE(representations, nullptr);
        // The representations by the names of their views, the active one flagged; sorted by name.
        std::vector<std::wstring> listed;
        for (LRESULT i = 0, n = ::SendMessageW(representations, CB_GETCOUNT, 0, 0); i < n; ++i) {
            wchar_t text[256] = {0};
            ::SendMessageW(representations, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            listed.emplace_back(text);
        }
        EXPECT_EQ(listed, (std::vector<std::wstring>{L"Modell (aktiv)", L"Plan (aktiv)", L"Schnitt"}));
        // The model representation's components by their German names, "Sichtbar" as check boxes
        // (the grid's images 19 ticked, 18 not), and no image where "Nach Material" is not offered.
        auto* shown = dynamic_cast<JnUiRWPropertySheet*>(CWnd::FromHandle(sheet));
        ASSERT_NE(shown, nullptr);
        auto* page = dynamic_cast<QzUiDispPropPage*>(shown->getProperty(QzUiPropertySheet::kDisplayPropertiesPageId));
        ASSERT_NE(page, nullptr);
        auto* grid = dynamic_cast<QzUiDispPropGrid*>(page->getProperty(QzUiDispPropPage::kGrid));
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->rows(), 4) << "a title row and three components";
        const int name = grid->columnOf(QzUiDispPropGrid::colName),
                  visible = grid->columnOf(QzUiDispPropGrid::colVisible);
        const wchar_t* const german[] = {L"Rahmen", L"Fl\u00fcgel", L"Glas"};
        for (int row = 1; row <= 3; ++row) {
            EXPECT_STREQ(grid->itemText(QzCellID(row, name)).GetString(), german[row - 1]);
            EXPECT_EQ(grid->itemImage(QzCellID(row, visible)), 19) << german[row - 1];
            EXPECT_EQ(grid->itemImage(QzCellID(row, visible + 1)), -1) << "no material switch offered";
        }
        dlg.cancel();
    });
    int result = -1;
    EXPECT_TRUE(cmd()->modifyObjects(ZevaDbRoofWindow::desc(), list({a}), false, result));
    EXPECT_TRUE(ran);
}
} // namespace
