// The visibility manager: the tree's check images and what clicks on them switch, the order of
// the kinds, and "ZEVA_VMG" from preparing the data to applying it (planes manager, area
// hatching, "REGENALL").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlanesUiTestSupport.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaPlanesUi/JnUiCmdPlanes.h"
#include "ZevaPlanesUi/JnUiVizDlg.h"
#include "kvcore/KvEditorReactor.h"
#include "kvwin/controls.h"
#include "qelarch/QelDbSlab.h"

namespace {

using Driver = kvui::DialogDriver;
using Manager = ZevaDbPlanesManager;
using Kinds = std::vector<std::pair<Manager::EntityViz, bool>>;

// The tree of a running dialog: items by path, their images and clicks on the images.
struct Tree {
    Driver& d;
    HWND hwnd;
    explicit Tree(Driver& driver) : d(driver), hwnd(driver.control(1011)) {}
    HTREEITEM find(const std::wstring& path) const {
        CTreeCtrl* tree = static_cast<CTreeCtrl*>(CWnd::FromHandle(hwnd));
        return tree->FindPath(path.c_str());
    }
    int image(const std::wstring& path) const {
        TVITEMW it{};
        it.mask = TVIF_HANDLE | TVIF_IMAGE;
        it.hItem = find(path);
        if (it.hItem == nullptr || !SendMessageW(hwnd, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it))) return -1;
        return it.iImage;
    }
    // A click on the item's image (the 16 pixels left of its text).
    void clickImage(const std::wstring& path) {
        RECT r{};
        ASSERT_TRUE(TreeView_GetItemRect(hwnd, find(path), &r, TRUE)) << kv::toUtf8(path);
        d.clickAt(1011, POINT{r.left - 10, (r.top + r.bottom) / 2});
    }
    void clickText(const std::wstring& path) {
        RECT r{};
        ASSERT_TRUE(TreeView_GetItemRect(hwnd, find(path), &r, TRUE));
        d.clickAt(1011, POINT{r.left + 4, (r.top + r.bottom) / 2});
    }
    bool bold(const std::wstring& path) const {
        TVITEMW it{};
        it.mask = TVIF_HANDLE | TVIF_STATE;
        it.hItem = find(path);
        it.stateMask = TVIS_BOLD;
        SendMessageW(hwnd, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
        return (it.state & TVIS_BOLD) != 0;
    }
};

struct VisibilityDialogTest : PlanesUiTest {
    static Manager::JnVizData entry(Kinds connected, Kinds unconnected) {
        Manager::JnVizData d;
        d.drawingName = L"House";
        d.currentDrawing = true;
        d.connected = std::move(connected);
        d.unconnected = std::move(unconnected);
        return d;
    }
    // Runs the dialog on the list with `handler`; the list is replaced on OK.
    bool run(JnUiVizDlg::VizList& list, const std::function<void(Driver&)>& handler) {
        ui().expectDialog({L"ZevaPlanesUi", 1003}, handler);
        return zeva::planes::viz::run(list);
    }
    static std::wstring label(int id) { return zeva::planes::text(static_cast<unsigned>(id)).GetString(); }
    static std::wstring connectedPath(int labelId) { return L"House/" + label(5050) + L"/" + label(labelId); }
};

TEST_F(VisibilityDialogTest, AGroupImageShowsItsKindsAndAClickSwitchesThemAll) {
    // Walls (5001) and slabs (5012) connected, both shown; unconnected only the walls.
    JnUiVizDlg::VizList list = {
        entry({{Manager::kWall, true}, {Manager::kSlab, true}}, {{Manager::kWall, true}, {Manager::kSlab, false}})};
    const std::wstring connected = L"House/" + label(5050), unconnected = L"House/" + label(5051);
    ASSERT_TRUE(run(list, [&](Driver& d) {
        Tree t(d);
        EXPECT_TRUE(t.bold(L"House")) << "the working drawing";
        EXPECT_EQ(t.image(L"House"), JnUiVizDlg::kDrawingImage);
        EXPECT_EQ(t.image(connected), JnUiVizDlg::kChecked);
        EXPECT_EQ(t.image(unconnected), JnUiVizDlg::kPartly);
        EXPECT_EQ(t.find(L"House/" + label(5052)), nullptr) << "no hatching without the areas plug-in";

        t.clickImage(connected);
        EXPECT_EQ(t.image(connected), JnUiVizDlg::kUnchecked);
        EXPECT_EQ(t.image(connectedPath(5001)), JnUiVizDlg::kUnchecked);
        EXPECT_EQ(t.image(connectedPath(5012)), JnUiVizDlg::kUnchecked);
        t.clickImage(connected);
        EXPECT_EQ(t.image(connectedPath(5012)), JnUiVizDlg::kChecked) << "a second click shows them again";

        t.clickImage(unconnected); // mixed: all become visible
        EXPECT_EQ(t.image(unconnected), JnUiVizDlg::kChecked);
        EXPECT_EQ(t.image(unconnected + L"/" + label(5012)), JnUiVizDlg::kChecked);

        t.clickText(connectedPath(5001)); // the text only selects
        EXPECT_EQ(t.image(connectedPath(5001)), JnUiVizDlg::kChecked);
        d.ok();
    }));
    ASSERT_EQ(list.size(), 1u);
    for (const auto& k : list[0].unconnected) EXPECT_TRUE(k.second) << k.first;
    for (const auto& k : list[0].connected) EXPECT_TRUE(k.second) << k.first;
}

TEST_F(VisibilityDialogTest, KindsAreSortedByLabelAndTwoClicksRestoreAKind) {
    // Labels: slabs "Decken" < doors "Türen" < walls "Wände" in German, in English
    // "Doors" < "Slabs" < "Walls": either way not the order of the kinds.
    JnUiVizDlg::VizList list = {entry({{Manager::kWall, true}, {Manager::kDoor, false}, {Manager::kSlab, true}}, {})};
    JnUiVizDlg probe(nullptr);
    std::vector<std::wstring> labels = {probe.label(Manager::kWall).GetString(),
                                        probe.label(Manager::kDoor).GetString(),
                                        probe.label(Manager::kSlab).GetString()};
    std::vector<std::wstring> sorted = labels;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_NE(sorted, labels) << "the fixture needs kinds out of label order";

    ASSERT_TRUE(run(list, [&](Driver& d) {
        Tree t(d);
        const std::wstring group = L"House/" + label(5050);
        EXPECT_EQ(t.image(group), JnUiVizDlg::kPartly);
        const std::wstring wall = connectedPath(5001);
        t.clickImage(wall);
        EXPECT_EQ(t.image(wall), JnUiVizDlg::kUnchecked);
        t.clickImage(wall);
        EXPECT_EQ(t.image(wall), JnUiVizDlg::kChecked);
        EXPECT_EQ(t.image(group), JnUiVizDlg::kPartly) << "the group as before the clicks";
        // The tree lists the kinds in label order.
        CTreeCtrl* tree = static_cast<CTreeCtrl*>(CWnd::FromHandle(t.hwnd));
        std::vector<std::wstring> shown;
        for (HTREEITEM c = tree->GetChildItem(t.find(group)); c; c = tree->GetNextSiblingItem(c))
            shown.push_back(tree->GetItemText(c).GetString());
        EXPECT_EQ(shown, sorted);
        d.ok();
    }));
    std::vector<std::wstring> returned;
    for (const auto& k : list[0].connected) returned.push_back(probe.label(k.first).GetString());
    EXPECT_EQ(returned, sorted) << "OK returns the sorted order";
}

TEST_F(VisibilityDialogTest, CancelReturnsNothing) {
    JnUiVizDlg::VizList list = {entry({{Manager::kWall, true}}, {})};
    EXPECT_FALSE(run(list, [&](Driver& d) {
        Tree(d).clickImage(connectedPath(5001));
        d.cancel();
    }));
    EXPECT_TRUE(list[0].connected[0].second);
}

// The areas service as "ZEVA_VMG" uses it: three switches, and whether reading them works.
struct HatchingAreas : ZevaIfAreas {
    bool room = true, floorArea = false, group = false;
    bool readable = true;
    int sets = 0;
    bool getHatching(bool& r, bool& f, bool& g) override {
        if (!readable) return false;
        r = room, f = floorArea, g = group;
        return true;
    }
    bool setHatching(bool r, bool f, bool g) override {
        ++sets;
        room = r, floorArea = f, group = g;
        return true;
    }
};

struct CommandCounter : KvEditorReactor {
    int regenAll = 0;
    void commandWillStart(const wchar_t* name) override {
        if (std::wstring(name) == L"REGENALL") ++regenAll;
    }
};

struct VisibilityCommandTest : VisibilityDialogTest {
    HatchingAreas areas;
    std::unique_ptr<testkit::AttachedService<ZevaIfAreas>> attached;
    CommandCounter counter;
    void SetUp() override {
        VisibilityDialogTest::SetUp();
        newDrawing();
        attached = std::make_unique<testkit::AttachedService<ZevaIfAreas>>(L"ZevaDbVarsAreasQuantities", &areas);
        KvEditor::instance()->addReactor(&counter);
    }
    void TearDown() override {
        KvEditor::instance()->removeReactor(&counter);
        attached.reset();
        ZevaDbApp::setLoadedUiModules(QzArray<CString>());
        VisibilityDialogTest::TearDown();
    }
    void areasUiLoaded() {
        QzArray<CString> names;
        names.Add(L"ZevaPlanesUi");
        names.Add(L"ZevaAreasUi");
        ZevaDbApp::setLoadedUiModules(names);
    }
    std::wstring hatching(int p) const { return L"House/" + label(5052) + L"/" + label(5052 + p); }
};

TEST_F(VisibilityCommandTest, HidingUnconnectedSlabsReachesTheSlabs) {
    const KvDbObjectId slabId = testkit::addEntity(db, new QelDbSlab);
    ui().expectDialog({L"ZevaPlanesUi", 1003}, [&](Driver& d) {
        Tree t(d);
        // The drawing's name comes from "DWGNAME"; the path below it is the same.
        CTreeCtrl* tree = static_cast<CTreeCtrl*>(CWnd::FromHandle(t.hwnd));
        const std::wstring name = tree->GetItemText(tree->GetRootItem()).GetString();
        EXPECT_EQ(name.find(L'.'), std::wstring::npos) << "without extension: " << kv::toUtf8(name);
        t.clickImage(name + L"/" + label(5051) + L"/" + label(5012));
        d.ok();
    });
    JnUiCmdPlanes::visibilityManager();
    KvDbEntity* slab = nullptr;
    ASSERT_EQ(kvdbOpenObject(slab, slabId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(slab->visibility(), 1) << "invisible";
    slab->close();
    Manager* m = manager();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->isUnconnectedVisible(Manager::kSlab));
    EXPECT_TRUE(m->isVisible(Manager::kSlab));
    m->close();
    EXPECT_EQ(counter.regenAll, 0) << "no areas plug-in: no hatching, no regeneration";
}

TEST_F(VisibilityCommandTest, AChangedHatchingSwitchIsStoredAndRegeneratesOnce) {
    areasUiLoaded();
    auto answer = [&](bool change) {
        ui().expectDialog({L"ZevaPlanesUi", 1003}, [&, change](Driver& d) {
            Tree t(d);
            CTreeCtrl* tree = static_cast<CTreeCtrl*>(CWnd::FromHandle(t.hwnd));
            const std::wstring name = tree->GetItemText(tree->GetRootItem()).GetString();
            const std::wstring group = name + L"/" + label(5052) + L"/" + label(5055);
            EXPECT_EQ(t.image(name + L"/" + label(5052)), JnUiVizDlg::kHatchingImage);
            EXPECT_EQ(t.image(name + L"/" + label(5052) + L"/" + label(5053)), JnUiVizDlg::kChecked);
            if (change) t.clickImage(group);
            d.ok();
        });
        JnUiCmdPlanes::visibilityManager();
    };
    answer(false);
    EXPECT_EQ(counter.regenAll, 0) << "OK without a change";
    answer(true);
    EXPECT_EQ(counter.regenAll, 1);
    EXPECT_TRUE(areas.group);
    EXPECT_TRUE(areas.room) << "the others kept";
}

// When the service cannot read its switches they show off; storing them would switch the
// room hatching off, so only the regeneration follows the user's change.
TEST_F(VisibilityCommandTest, SwitchesThatCouldNotBeReadAreNotStored) {
    areasUiLoaded();
    areas.readable = false;
    ui().expectDialog({L"ZevaPlanesUi", 1003}, [&](Driver& d) {
        Tree t(d);
        CTreeCtrl* tree = static_cast<CTreeCtrl*>(CWnd::FromHandle(t.hwnd));
        const std::wstring name = tree->GetItemText(tree->GetRootItem()).GetString();
        EXPECT_EQ(t.image(name + L"/" + label(5052) + L"/" + label(5053)), JnUiVizDlg::kUnchecked);
        t.clickImage(name + L"/" + label(5052) + L"/" + label(5054));
        d.ok();
    });
    JnUiCmdPlanes::visibilityManager();
    EXPECT_EQ(areas.sets, 0);
    EXPECT_TRUE(areas.room) << "the user's room hatching stays on";
    EXPECT_EQ(counter.regenAll, 1);
}

} // namespace
