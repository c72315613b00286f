// The insertion prompt of parametric assemblies: picks taken back newest first, the end of the
// prompt on Enter, and the add keyword that presets the host's add dialog and starts it, whose
// assembly goes into the wall its point lies on.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaWindowDb/JnDbAssemblyStyleManager.h"
#include "ZevaWindowUi/JnUiCmdWindow.h"
#include "ZevaWindowUi/JnUiParamWDAModeless.h"
#include "ZevaWindowUi/JnUiParamWDAPrompt.h"
#include "kvbase/strings.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvui/HostSheets.h"
#include "kvwin/registry.h"
#include "qelarch/QelAssemblyStyleDicts.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelUiSelection.h"
#include "testkit/HostFixture.h"
#include "testkit/ModelSpace.h"

namespace {

using kvcore::InputQueue;

class AssemblyPromptTest : public testkit::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaWindowUi"));
        std::wstring error;
        ASSERT_TRUE(runScriptText("@new\n", &error)) << kv::toUtf8(error);
        db = kvdbHostApplicationServices()->workingDatabase();
        ASSERT_EQ(db->setInsunits(4), Korv::eOk) << "a millimetre drawing";
        KvDbObjectId made;
        ASSERT_EQ(JnDbAssemblyStyleManager::instance().getParametricStandardStyle(made), Korv::eOk);
        ASSERT_EQ(JnDbAssemblyStyleManager::getStandardParametricStyleName(standardName), Korv::eOk);
        ASSERT_EQ(QelDictWindowAssemblyStyle().getIdExact(standardName.GetString(), standard), Korv::eOk);
        ASSERT_EQ(QelDbStyle::create(db, QelDbWindowAssemblyStyle::desc(), L"Schlicht", plain), Korv::eOk);
        profile = kvdbHostApplicationServices()->getCurrentProfileRegistryKey();
    }
    void TearDown() override {
        InputQueue::instance().clear();
        HostFixture::TearDown();
    }
    static void choose(JnUiParamWDAPrompt& prompt, const wchar_t* style) {
        ASSERT_NE(prompt.palette(), nullptr);
        prompt.palette()->setStyleName(style);
        prompt.palette()->showStyleName();
    }
    KvDbObjectId assembly(const KvDbObjectId& style, double width, double height) {
        auto* a = new QelDbWindowAssembly;
        EXPECT_EQ(a->setBaseline(KvGePoint3d(0, 0, 0), KvGePoint3d(width, 0, 0)), Korv::eOk);
        EXPECT_EQ(a->setHeight(height), Korv::eOk);
        EXPECT_EQ(a->setStyleId(style), Korv::eOk);
        return testkit::addEntity(db, a);
    }
    struct State {
        KvDbObjectId style;
        double width, height;
    };
    static State stateOf(const KvDbObjectId& id) {
        QelDbWindowAssembly* a = nullptr;
        EXPECT_EQ(kvdbOpenObject(a, id, KvDb::kForRead), Korv::eOk);
        State s{a->styleId(), a->width(), a->height()};
        a->close();
        return s;
    }
    static void setStyleSize(const KvDbObjectId& style, double width, double height) {
        QelDbWindowAssemblyStyle* s = nullptr;
        ASSERT_EQ(kvdbOpenObject(s, style, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(s->setDefaultWidth(width), Korv::eOk);
        EXPECT_EQ(s->setDefaultHeight(height), Korv::eOk);
        s->close();
    }
    static std::wstring opmKey() {
        return std::wstring(QzRegistry_::get_key_QZ_OPTRA_PATH()) + L"OPM\\Use Original size\\UNIT_MM";
    }
    static DWORD opmSwitch() {
        HKEY key = nullptr;
        DWORD value = 0, type = 0, bytes = sizeof(value);
        if (RegOpenKeyExW(HKEY_CURRENT_USER, opmKey().c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return 99;
        if (RegQueryValueExW(key, L"QelDbWindowAssembly", nullptr, &type, reinterpret_cast<BYTE*>(&value), &bytes) !=
            ERROR_SUCCESS)
            value = 0;
        RegCloseKey(key);
        return value;
    }
    void createKeys() {
        ASSERT_TRUE(kvui::AddWindowAssemblySettings::createKeys(profile));
        HKEY key = nullptr;
        ASSERT_EQ(
            RegCreateKeyExW(HKEY_CURRENT_USER, opmKey().c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
        RegCloseKey(key);
    }
    std::vector<std::wstring> pendingLines() {
        std::vector<std::wstring> lines;
        kvDocManagerPtr()->runPendingCommandText([&](const std::wstring& line, bool) { lines.push_back(line); });
        return lines;
    }

    KvDbDatabase* db = nullptr;
    CString standardName;
    KvDbObjectId standard, plain;
    std::wstring profile;
};

TEST_F(AssemblyPromptTest, TwoPicksUndoneTwiceRestoreTheOriginalStyleAndSizeNewestFirst) {
    const KvDbObjectId picked = assembly(plain, 500, 700);
    JnUiParamWDAPrompt prompt;
    EXPECT_EQ(prompt.onUndo(nullptr), 30) << "nothing to undo";

    choose(prompt, standardName.GetString());
    prompt.applyStyleToPicked(picked);
    const State first = stateOf(picked);
    EXPECT_EQ(first.style, standard);
    EXPECT_GT(first.width, 1000) << "a parametric style brings its size";
    choose(prompt, L"Schlicht");
    prompt.applyStyleToPicked(picked);
    EXPECT_EQ(stateOf(picked).style, plain);
    EXPECT_EQ(prompt.undoDepth(), 2);

    EXPECT_EQ(prompt.onUndo(nullptr), 30);
    State s = stateOf(picked);
    EXPECT_EQ(s.style, standard) << "the newest pick is taken back first";
    EXPECT_DOUBLE_EQ(s.width, first.width);
    EXPECT_DOUBLE_EQ(s.height, first.height);
    EXPECT_EQ(prompt.onUndo(nullptr), 30);
    s = stateOf(picked);
    EXPECT_EQ(s.style, plain);
    EXPECT_DOUBLE_EQ(s.width, 500);
    EXPECT_DOUBLE_EQ(s.height, 700);
    EXPECT_EQ(prompt.undoDepth(), 0);

    // What is no window assembly: 4022, nothing recorded.
    const KvDbObjectId line = testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    prompt.applyStyleToPicked(line);
    EXPECT_EQ(prompt.undoDepth(), 0);
    EXPECT_NE(transcript().find(zeva::window::text(4022).GetString()), std::wstring::npos);
}

TEST_F(AssemblyPromptTest, APickInThePromptRestylesAndEnterEndsItLikeEscape) {
    const KvDbObjectId picked = assembly(plain, 500, 700);
    {
        JnUiParamWDAPrompt prompt;
        choose(prompt, standardName.GetString());
        InputQueue::instance().type(L"NOKEYWORD"); // no keyword: asked again
        InputQueue::instance().pick(picked, KvGePoint3d(250, 0, 0));
        InputQueue::instance().enter();
        EXPECT_EQ(prompt.doPrompt(), 20);
        EXPECT_TRUE(prompt.escape());
        EXPECT_EQ(prompt.undoDepth(), 1);
        EXPECT_EQ(stateOf(picked).style, standard);
    }
    JnUiParamWDAPrompt prompt;
    InputQueue::instance().escape();
    EXPECT_EQ(prompt.doPrompt(), 20);
    EXPECT_TRUE(prompt.escape());
}

TEST_F(AssemblyPromptTest, TheAddKeywordPresetsTheHostDialogAndStartsIt) {
    ASSERT_EQ(db->setInsunits(6), Korv::eOk) << "a metre drawing";
    setStyleSize(standard, 1.01, 2.135);
    createKeys();
    {
        JnUiParamWDAPrompt prompt;
        choose(prompt, standardName.GetString());
        EXPECT_EQ(prompt.onAddWithHostCommand(nullptr), 10);
    }
    kvui::AddWindowAssemblySettings read;
    ASSERT_TRUE(read.read(profile, true));
    EXPECT_EQ(read.styleName, standardName.GetString());
    EXPECT_EQ(read.height, L"2135");
    EXPECT_EQ(read.length, L"1010");
    EXPECT_EQ(read.sillHeightMode, 1u);
    EXPECT_EQ(read.insertHeight, L"0");
    EXPECT_EQ(opmSwitch(), 1u);
    const std::vector<std::wstring> lines = pendingLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], L"_DoorWinAssemblyAdd");

    // The host's command prints what it read and places one assembly of the style.
    InputQueue::instance().point(KvGePoint3d(5, 5, 0));
    ASSERT_EQ(KvEdCommandStack::instance().runCommand(L"_DoorWinAssemblyAdd"), Korv::eOk);
    EXPECT_NE(transcript().find(L"Height=2135 Length=1010 isSillHt=1 InsertHt=0"), std::wstring::npos);
    InputQueue::instance().selectClass(L"QelDbWindowAssembly");
    QelUiSelectionPrompt all(L"", {QelDbWindowAssembly::desc()});
    ASSERT_EQ(all.run(), 3);
    ASSERT_EQ(all.ids().length(), 1);
    EXPECT_EQ(stateOf(all.ids()[0]).style, standard);
}

TEST_F(AssemblyPromptTest, TheHostsAddCommandSetsTheAssemblyIntoTheWallItsPointLiesOn) {
    ASSERT_EQ(db->setInsunits(6), Korv::eOk) << "a metre drawing";
    setStyleSize(standard, 1.01, 2.135);
    createKeys();
    auto* wall = new QelDbWall;
    ASSERT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(10, 0, 0), 0.3, 2.5), Korv::eOk);
    const KvDbObjectId wallId = testkit::addEntity(db, wall);
    // The assembly is 1.01 wide and centred on the point: offset = distance along - 0.505. The
    // dialog's unit is the millimetre the preset height 2135 stands for: an insertion height of
    // 900 is a sill of 900 x 2.135 / 2135 = 0.9. The wall's band is 0.15 to either side of its
    // baseline and ends with it.
    struct Case {
        const char* name;
        KvGePoint3d at;
        const wchar_t* insertHeight;
        bool anchored;
        double offset, sill;
    } cases[] = {
        {"on the baseline", KvGePoint3d(5, 0, 0), L"0", true, 4.495, 0.0},
        {"inside the band, a sill preset", KvGePoint3d(2, 0.12, 0), L"900", true, 1.495, 0.9},
        {"beside the band", KvGePoint3d(5, 0.2, 0), L"0", false, 0, 0},
        {"beyond the wall's end", KvGePoint3d(10.5, 0, 0), L"0", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            JnUiParamWDAPrompt prompt;
            choose(prompt, standardName.GetString());
            EXPECT_EQ(prompt.onAddWithHostCommand(nullptr), 10);
        }
        (void)pendingLines();
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER,
                                (kvui::AddWindowAssemblySettings::dialogKey(profile) + L"\\UNIT_MM").c_str(), 0,
                                KEY_SET_VALUE, &key),
                  ERROR_SUCCESS);
        RegSetValueExW(key, L"InsertHt", 0, REG_SZ, reinterpret_cast<const BYTE*>(c.insertHeight),
                       static_cast<DWORD>((std::wcslen(c.insertHeight) + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
        InputQueue::instance().point(c.at);
        ASSERT_EQ(KvEdCommandStack::instance().runCommand(L"_DoorWinAssemblyAdd"), Korv::eOk);
        KvDbObjectIdArray ids;
        {
            InputQueue::instance().selectClass(L"QelDbWindowAssembly");
            QelUiSelectionPrompt all(L"", {QelDbWindowAssembly::desc()});
            ASSERT_EQ(all.run(), 3);
            ids = all.ids();
        }
        ASSERT_GE(ids.length(), 1);
        QelDbWindowAssembly* made = nullptr;
        ASSERT_EQ(kvdbOpenObject(made, ids[ids.length() - 1], KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(made->wallId(), c.anchored ? wallId : KvDbObjectId());
        if (c.anchored) {
            EXPECT_NEAR(made->offset(), c.offset, 1e-9);
            EXPECT_NEAR(made->sill(), c.sill, 1e-9);
        }
        (void)made->erase();
        made->close();
    }
}

TEST_F(AssemblyPromptTest, ANonParametricStyleIsTheOnlyValueTheAddKeywordWrites) {
    createKeys();
    {
        JnUiParamWDAPrompt prompt;
        choose(prompt, L"Schlicht");
        EXPECT_EQ(prompt.onAddWithHostCommand(nullptr), 10);
    }
    kvui::AddWindowAssemblySettings read;
    ASSERT_TRUE(read.read(profile, true));
    EXPECT_EQ(read.styleName, L"Schlicht");
    EXPECT_TRUE(read.height.empty());
    EXPECT_TRUE(read.length.empty());
    EXPECT_EQ(read.sillHeightMode, 0u);
    EXPECT_EQ(opmSwitch(), 0u);
    EXPECT_EQ(pendingLines().size(), 1u) << "the host command starts all the same";
}

} // namespace
