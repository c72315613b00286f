// The layer entries, the keyboard-hook entry and the key filter: F1 during the system's own
// commands, Insert during the slab add commands, and the keys that reset the justification.
#include <string>
#include <vector>

#include "PrioritiesUiTestSupport.h"
#include "kvbase/strings.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaPrioritiesUi/JnUiOPMPriorities.h"
#include "kvcom/oleauto.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdFrame.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvOpm.h"
#include "kvdb/KvDbEntity.h"
#include "kvwin/registry.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStair.h"
#include "qelarch/QelDbWall.h"
#include "kvcore/KvEdSysVars.h"
#include "qelbase/QelRmCString.h"
#include "testkit/ModelSpace.h"

namespace {

class LayersAndHookTest : public prioritiesuitest::PrioritiesUiHostTest {
protected:
    void TearDown() override {
        (void)KvEdCommandStack::instance().removeGroup(L"ZevaTestGroup");
        (void)KvEdCommandStack::instance().removeGroup(L"HostTestGroup");
        PrioritiesUiHostTest::TearDown();
    }
    KvDbObjectId wall(const wchar_t* layer = nullptr) {
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 0.24, 2.5), Korv::eOk);
        if (layer != nullptr) {
            EXPECT_EQ(w->setLayer(layer), Korv::eOk);
        }
        return testkit::addEntity(db, w);
    }
    static std::wstring layerOf(const KvDbObjectId& id) {
        KvDbObjectPointer<KvDbEntity> e(id, KvDb::kForRead);
        return e->layer();
    }
    static bool key(WPARAM vk) {
        MSG m{};
        m.message = WM_KEYDOWN;
        m.wParam = vk;
        return zeva::priorities::filterKeyMessage(&m);
    }
    // Runs `body` inside a command of that group and name, so that "cmdnames" names it.
    void inCommand(const wchar_t* group, const wchar_t* name, std::function<void()> body) {
        ASSERT_EQ(KvEdCommandStack::instance().addCommand(group, name, name, 0, std::move(body)), Korv::eOk);
        run(kv::toUtf8(name) + "\n");
    }
};

TEST_F(LayersAndHookTest, TheCurrentLayerEntryShowsZeroOnTheCurrentLayerOneOnceAfterChoosingItAndZeroMovesTheObject) {
    const KvDbObjectId onCurrent = wall();
    kvopm::Palette palette;
    palette.select({onCurrent});
    const std::wstring row = text(8005);
    EXPECT_EQ(palette.value(row).value, _variant_t(0L));
    ASSERT_EQ(palette.setValue(row, _variant_t(1L)), kvopm::PaletteStatus::kOk);
    EXPECT_EQ(palette.value(row).value, _variant_t(1L)) << "right after the choice";
    EXPECT_EQ(palette.value(row).value, _variant_t(0L)) << "nothing was moved";

    (void)testkit::addLayer(*db, L"Andere", false);
    const KvDbObjectId elsewhere = wall(L"Andere");
    palette.select({elsewhere});
    EXPECT_EQ(palette.value(row).value, _variant_t(1L));
    ASSERT_EQ(palette.setValue(row, _variant_t(0L)), kvopm::PaletteStatus::kOk);
    EXPECT_EQ(layerOf(elsewhere), layerOf(onCurrent)) << "moved onto the current layer";
    EXPECT_EQ(palette.value(row).value, _variant_t(0L));
}

TEST_F(LayersAndHookTest, TheLayerEntryShowsAndMovesTheLayerInTheFrameworksLayerControl) {
    (void)testkit::addLayer(*db, L"Neu", false);
    const KvDbObjectId id = wall();
    kvopm::Palette palette;
    palette.select({id});
    const std::wstring row = text(8006);
    EXPECT_EQ(palette.display(row).progId, L"QelX.QelPeCtrlLayer.8.2");
    EXPECT_EQ(palette.value(row).text(), layerOf(id));
    ASSERT_EQ(palette.setValue(row, _variant_t(L"Neu")), kvopm::PaletteStatus::kOk);
    EXPECT_EQ(layerOf(id), L"Neu");
}

TEST_F(LayersAndHookTest, F1IsTheSystemsHelpOnlyDuringItsOwnCommandsAndIsSwallowedOutsideTheMainWindow) {
    kvedClearCopiedCommandTexts();
    EXPECT_FALSE(key(VK_F1)) << "no command runs";
    bool ours = false, theirs = true;
    QelRmCString help;
    ASSERT_TRUE(help.loadString(L"ZevaBaseUi", 10703));
    // The help command the copied text runs transparently, inside the command's next prompt.
    bool helpRan = false;
    ASSERT_EQ(KvEdCommandStack::instance().addCommand(L"ZevaTestGroup", help.GetString(), help.GetString(),
                                                      KvEd::kTransparent, [&] { helpRan = true; }),
              Korv::eOk);
    ASSERT_EQ(KvEdCommandStack::instance().addCommand(L"ZevaTestGroup", L"ZEVA_AREA_GROUP", L"ZEVA_AREA_GROUP", 0,
                                                      [&] {
                                                          ours = key(VK_F1);
                                                          wchar_t line[512] = {};
                                                          (void)kvedGetString(1, L"", line);
                                                      }),
              Korv::eOk);
    run("ZEVA_AREA_GROUP\nweiter\n");
    inCommand(L"HostTestGroup", L"HOSTCOMMAND", [&] { theirs = key(VK_F1); });
    EXPECT_TRUE(ours);
    EXPECT_FALSE(theirs) << "the host shows its own help";
    ASSERT_EQ(kvedCopiedCommandTexts().size(), 1u);
    EXPECT_EQ(kvedCopiedCommandTexts()[0], std::wstring(256, L'\b') + L"'" + help.GetString() + L"\n");
    EXPECT_TRUE(helpRan) << "the help command reaches the command line";

    HWND other =
        ::CreateWindowExW(0, L"Static", L"Palette", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    const HWND before = ::SetActiveWindow(other);
    EXPECT_TRUE(key(VK_F1)) << "another window: consumed";
    (void)::SetActiveWindow(before != nullptr ? before : kvedGetKorvFrame()->m_hWnd);
    ::DestroyWindow(other);
    EXPECT_EQ(kvedCopiedCommandTexts().size(), 1u) << "with nothing typed";
}

// F1 looks at the outermost command: a transparent command that interrupts one of the
// system's commands keeps the help ours, one inside a host command keeps it the host's.
TEST_F(LayersAndHookTest, F1FollowsTheOuterCommandWhenATransparentCommandIsNested) {
    kvedClearCopiedCommandTexts();
    std::wstring names;
    bool insideOurs = false, insideTheirs = true;
    bool* answer = nullptr;
    ASSERT_EQ(KvEdCommandStack::instance().addCommand(L"HostTestGroup", L"PEEK", L"PEEK", KvEd::kTransparent,
                                                      [&] {
                                                          resbuf rb = {};
                                                          if (kvedGetVar(L"CMDNAMES", &rb) == RTNORM) {
                                                              names = rb.resval.rstring;
                                                              kvutDelString(rb.resval.rstring);
                                                          }
                                                          *answer = key(VK_F1);
                                                      }),
              Korv::eOk);
    const auto promptOnce = [] {
        wchar_t line[512] = {};
        (void)kvedGetString(1, L"", line);
    };
    answer = &insideOurs;
    ASSERT_EQ(KvEdCommandStack::instance().addCommand(L"ZevaTestGroup", L"ZEVA_AREA_GROUP", L"ZEVA_AREA_GROUP", 0,
                                                      promptOnce),
              Korv::eOk);
    run("ZEVA_AREA_GROUP\n'PEEK\nweiter\n");
    EXPECT_EQ(names, L"ZEVA_AREA_GROUP'PEEK");
    EXPECT_TRUE(insideOurs);
    answer = &insideTheirs;
    ASSERT_EQ(KvEdCommandStack::instance().addCommand(L"HostTestGroup", L"HOSTCOMMAND", L"HOSTCOMMAND", 0, promptOnce),
              Korv::eOk);
    run("HOSTCOMMAND\n'PEEK\nweiter\n");
    EXPECT_EQ(names, L"HOSTCOMMAND'PEEK");
    EXPECT_FALSE(insideTheirs);
}

TEST_F(LayersAndHookTest, InsertInASlabCommandTypesTheOptionAndTheNextJustification) {
    EXPECT_EQ(zeva::priorities::slabJustificationState(), 3);
    const std::wstring typed = L"[slab] justification ";
    // The add command shows its slab in the palette; Insert at its first prompt types the option
    // and the keyword after 3, which its next prompts read.
    run("QELSLABADD\n@key INSERT\n0,0,0\n4,3,0\n");
    ASSERT_NE(zeva::priorities::hookEntry(), nullptr);
    EXPECT_TRUE(zeva::priorities::hookEntry()->inCreation());
    EXPECT_EQ(count(typed + text(2007)), 1);
    EXPECT_EQ(zeva::priorities::slabJustificationState(), 0);
    run("QELROOFSLABADD\n@key INSERT\n0,0,0\n4,3,0\n");
    EXPECT_EQ(count(typed + text(2008)), 1) << "roof slabs share the state";

    // An Escape while no command runs: the add dialog's stored justification is read again.
    HKEY profile = QzRegistry_::openCurrentProfileRegistryKey(KEY_READ | KEY_WRITE);
    ASSERT_NE(profile, nullptr);
    HKEY dialog = nullptr;
    ASSERT_EQ(RegCreateKeyExW(profile, L"Dialogs\\QelArchCore80-SlabAdd", 0, nullptr, 0, KEY_WRITE, nullptr, &dialog,
                              nullptr),
              ERROR_SUCCESS);
    const DWORD seven = 7;
    ASSERT_EQ(RegSetValueExW(dialog, L"Justify", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&seven), sizeof(seven)),
              ERROR_SUCCESS);
    RegCloseKey(dialog);
    RegCloseKey(profile);
    EXPECT_FALSE(key(VK_ESCAPE));
    EXPECT_EQ(zeva::priorities::slabJustificationState(), 4);
    run("QELSLAB\n@key INSERT\n0,0,0\n4,3,0\n");
    EXPECT_EQ(count(typed + text(2011)), 1) << "a justification of its own: the option twice";
    EXPECT_EQ(zeva::priorities::slabJustificationState(), 7);
}

TEST_F(LayersAndHookTest, InsertPassesOnWhileThePaletteShowsAnObjectOfTheDrawing) {
    const KvDbObjectId inDrawing = wall();
    kvopm::Palette palette;
    bool passed = false;
    // The palette moves to the drawing's wall while the slab command waits for its first corner.
    kvhost::registerScriptCommand(
        L"showwall",
        [&](kvhost::Host&, const std::wstring&, std::wstring&) {
            palette.select({inDrawing});
            (void)palette.isEnabled(text(2011));
            passed = !key(VK_INSERT);
            return true;
        },
        true);
    run("QELSLABADD\n@showwall\n0,0,0\n4,3,0\n");
    kvhost::registerScriptCommand(L"showwall", {});
    EXPECT_FALSE(zeva::priorities::hookEntry()->inCreation());
    EXPECT_TRUE(passed);
    EXPECT_EQ(zeva::priorities::slabJustificationState(), 3) << "nothing typed";
    palette.select({});
}

TEST_F(LayersAndHookTest, WithoutAJustifyValueTheStateStaysThree) {
    zeva::priorities::setSlabJustificationState(4);
    run("QELSLABADD\n@key INSERT\n0,0,0\n4,3,0\n");
    EXPECT_EQ(count(L"[slab] justification " + text(2007)), 1) << "from 3";
    EXPECT_EQ(zeva::priorities::slabJustificationState(), 0);
}

TEST_F(LayersAndHookTest, InsertInAWallMemberOrStairCommandAdvancesTheJustificationOfTheObjectInCreation) {
    // Each add command appends its object; the justification it got is read from the drawing.
    struct Case {
        const char* what;
        const char* command;
        int presses;
        int expected; // from the new object's 1 (a member's 5)
    };
    const Case cases[] = {
        {"a wall once", "QELWALLADD", 1, 2},        {"a wall past 3", "QELWALL", 3, 0},
        {"a member past 9", "QELSCOLUMNADD", 5, 0}, {"a beam once", "QELSBEAMADD", 1, 6},
        {"a stair past 2", "QELSTAIRADD", 2, 0},    {"a stair once", "QELSTAIR", 1, 2},
    };
    for (const Case& c : cases) {
        std::string script = std::string(c.command) + "\n";
        for (int i = 0; i < c.presses; ++i) script += "@key INSERT\n";
        const int before = kvopm::hostPalette().changeNotifications();
        // A column stands upright; the others lie along x.
        run(script + (std::string(c.command) == "QELSCOLUMNADD" ? "0,0,0\n0,0,4\n" : "0,0,0\n4,0,0\n"));
        EXPECT_GT(kvopm::hostPalette().changeNotifications(), before) << c.what << ": the palette shows it";
        KvDbObjectId last;
        KvDbBlockTableRecord* space = nullptr;
        ASSERT_EQ(kvdbOpenObject(space, db->currentSpaceId(), KvDb::kForRead), Korv::eOk);
        for (const KvDbObjectId& id : space->entityIds()) last = id;
        space->close();
        KvDbObjectPointer<KvDbEntity> added(last, KvDb::kForRead);
        ASSERT_EQ(added.openStatus(), Korv::eOk) << c.what;
        int justification = -1;
        if (auto* w = QelDbWall::cast(added.object())) justification = w->justification();
        if (auto* m = QelsDbMember::cast(added.object())) justification = m->justification();
        if (auto* s = QelDbStair::cast(added.object())) justification = s->justification();
        EXPECT_EQ(justification, c.expected) << c.what;
    }
    CWnd* commandLine = kvedGetKorvDockCmdLine();
    ASSERT_NE(commandLine, nullptr);
    EXPECT_EQ(::GetFocus(), commandLine->m_hWnd) << "the focus is back on the command line";
}

TEST_F(LayersAndHookTest, AValueOutsideTheCycleIsWrittenBackAndAnObjectWithoutTheInterfaceGetsTheKeyPassedOn) {
    auto* member = new QelsDbMember;
    ASSERT_EQ(member->setJustification(12), Korv::eOk);
    auto* slab = new QelDbSlab;
    kvopm::Palette palette;
    KvDbObject* shown = nullptr;
    bool handled = false;
    // While the add command waits for its start point, the palette goes on to `shown`.
    kvhost::registerScriptCommand(
        L"insertwith",
        [&](kvhost::Host&, const std::wstring&, std::wstring&) {
            palette.selectMemoryObjects({shown});
            (void)palette.isEnabled(text(2011));
            handled = key(VK_INSERT);
            return true;
        },
        true);
    shown = member;
    run("QELSBEAMADD\n@insertwith\n0,0,0\n4,0,0\n");
    EXPECT_TRUE(handled);
    EXPECT_EQ(member->justification(), 12);
    shown = slab;
    run("QELWALLADD\n@insertwith\n0,0,0\n4,0,0\n");
    EXPECT_FALSE(handled) << "the slab offers no wall interface";
    kvhost::registerScriptCommand(L"insertwith", {});
    palette.select({});
    delete member;
    delete slab;
}

TEST_F(LayersAndHookTest, KeysAScriptPostsReachTheFilterThroughTheHostsMessageLoop) {
    zeva::priorities::setSlabJustificationState(2);
    run("@key INSERT\n");
    EXPECT_EQ(zeva::priorities::slabJustificationState(), 2) << "no command: Insert changes nothing";
    run("@key ESCAPE\n");
    EXPECT_EQ(zeva::priorities::slabJustificationState(), 4) << "Escape with no command: read the dialog's again";
    std::wstring error;
    EXPECT_FALSE(runScriptText("@key NOSUCHKEY\n", &error));
    EXPECT_NE(error.find(L"@key"), std::wstring::npos);
}

} // namespace
