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
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStair.h"
#include "qelarch/QelDbWall.h"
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

    HWND other = ::CreateWindowExW(0, L"Static", L"Palette", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    const HWND before = ::SetActiveWindow(other);
    EXPECT_TRUE(key(VK_F1)) << "another window: consumed";
    (void)::SetActiveWindow(before != nullptr ? before : kvedGetKorvFrame()->m_hWnd);
    ::DestroyWindow(other);
    EXPECT_EQ(kvedCopiedCommandTexts().size(), 1u) << "with nothing typed";
}

TEST_F(LayersAndHookTest, InsertInASlabCommandTypesTheOptionAndTheNextJustification) {
    auto* slab = new QelDbSlab;  // in creation: in no drawing
    kvopm::Palette palette;
    palette.selectMemoryObjects({slab});
    (void)palette.isEnabled(text(2011));  // the palette asks the hook entry about the object
    ASSERT_NE(zeva::priorities::hookEntry(), nullptr);
    EXPECT_TRUE(zeva::priorities::hookEntry()->inCreation());
    EXPECT_EQ(zeva::priorities::slabJustificationState(), 3);

    std::vector<std::wstring> typed;
    auto readBack = [&] {
        wchar_t line[512] = {};
        for (int i = 0; i < 2; ++i)
            if (kvedGetString(1, L"", line) == RTNORM) typed.emplace_back(line);
    };
    bool handled = false;
    inCommand(L"HostTestGroup", L"QELSLABADD", [&] {
        handled = key(VK_INSERT);
        readBack();
    });
    EXPECT_TRUE(handled);
    EXPECT_EQ(typed, (std::vector<std::wstring>{text(2011), text(2007)}));
    EXPECT_EQ(zeva::priorities::slabJustificationState(), 0);
    typed.clear();
    inCommand(L"HostTestGroup", L"QELROOFSLABADD", [&] {
        (void)key(VK_INSERT);
        readBack();
    });
    EXPECT_EQ(typed, (std::vector<std::wstring>{text(2011), text(2008)}));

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
    typed.clear();
    inCommand(L"HostTestGroup", L"QELSLAB", [&] {
        (void)key(VK_INSERT);
        readBack();
    });
    EXPECT_EQ(typed, (std::vector<std::wstring>{text(2011), text(2011)}));
    EXPECT_EQ(zeva::priorities::slabJustificationState(), 7);

    // An object of the drawing in the palette: the key is passed on.
    palette.select({wall()});
    (void)palette.isEnabled(text(2011));
    EXPECT_FALSE(zeva::priorities::hookEntry()->inCreation());
    bool passed = true;
    inCommand(L"HostTestGroup", L"QELSLABADD2", [&] { passed = !key(VK_INSERT); });
    EXPECT_TRUE(passed);
    palette.select({});
    delete slab;
}

TEST_F(LayersAndHookTest, WithoutAJustifyValueTheStateStaysThree) {
    zeva::priorities::setSlabJustificationState(4);
    auto* slab = new QelDbSlab;
    kvopm::Palette palette;
    palette.selectMemoryObjects({slab});
    (void)palette.isEnabled(text(2011));
    inCommand(L"HostTestGroup", L"QELSLABADD", [&] {
        (void)key(VK_INSERT);
        wchar_t line[512] = {};
        (void)kvedGetString(1, L"", line);
        (void)kvedGetString(1, L"", line);
        EXPECT_EQ(std::wstring(line), text(2007)) << "from 3";
    });
    EXPECT_EQ(zeva::priorities::slabJustificationState(), 0);
    palette.select({});
    delete slab;
}

TEST_F(LayersAndHookTest, InsertInAWallMemberOrStairCommandAdvancesTheJustificationOfTheObjectInCreation) {
    auto* wallInCreation = new QelDbWall;
    ASSERT_EQ(wallInCreation->setJustification(3), Korv::eOk);
    auto* member = new QelsDbMember;
    ASSERT_EQ(member->setJustification(9), Korv::eOk);
    auto* stair = new QelDbStair;
    ASSERT_EQ(stair->setJustification(2), Korv::eOk);
    auto* outside = new QelsDbMember;
    ASSERT_EQ(outside->setJustification(12), Korv::eOk);
    struct Case {
        const char* what;
        KvDbObject* object;
        const wchar_t* command;
        std::function<int()> justification;
        int expected;
    };
    const Case cases[] = {
        {"a wall from 3", wallInCreation, L"QELWALLADD", [&] { return wallInCreation->justification(); }, 0},
        {"the wall again", wallInCreation, L"QELWALL", [&] { return wallInCreation->justification(); }, 1},
        {"a member from 9", member, L"QELSCOLUMNADD", [&] { return member->justification(); }, 0},
        {"a stair from 2", stair, L"QELSTAIRADD", [&] { return stair->justification(); }, 0},
        {"a value outside the cycle", outside, L"QELSBEAMADD", [&] { return outside->justification(); }, 12},
    };
    CWnd* commandLine = kvedGetKorvDockCmdLine();
    ASSERT_NE(commandLine, nullptr);
    for (const Case& c : cases) {
        kvopm::Palette palette;
        palette.selectMemoryObjects({c.object});
        (void)palette.isEnabled(text(2011));
        const int before = palette.changeNotifications();
        ::SetFocus(nullptr);
        bool handled = false;
        inCommand(L"HostTestGroup", c.command, [&] { handled = key(VK_INSERT); });
        EXPECT_TRUE(handled) << c.what;
        EXPECT_EQ(c.justification(), c.expected) << c.what;
        EXPECT_GT(palette.changeNotifications(), before) << c.what << ": the palette shows it";
        EXPECT_EQ(::GetFocus(), commandLine->m_hWnd) << c.what << ": the focus is back on the command line";
        palette.select({});
    }

    // A wall command while the palette shows a slab: the slab has no wall interface.
    auto* slab = new QelDbSlab;
    kvopm::Palette palette;
    palette.selectMemoryObjects({slab});
    (void)palette.isEnabled(text(2011));
    bool passed = false;
    inCommand(L"HostTestGroup", L"QELWALLADD2", [&] { passed = !key(VK_INSERT); });
    EXPECT_TRUE(passed) << "not a wall command either";
    inCommand(L"HostTestGroup", L"QELSTAIR", [&] { passed = !key(VK_INSERT); });
    EXPECT_TRUE(passed) << "the slab offers no stair interface";
    palette.select({});
    for (KvDbObject* o : std::initializer_list<KvDbObject*>{wallInCreation, member, stair, outside, slab}) delete o;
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
