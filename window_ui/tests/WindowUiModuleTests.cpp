// The window plug-in loaded through the dynamic linker: what it registers,
// which modules it needs, its two context menus and the modify entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZevaBaseDbTesting/RoofModuleClasses.h"
#include "ZevaWindowUi/JnUiCmdWindow.h"
#include "ZevaWindowUi/ZevaUiAppWindow.h"
#include "kvbase/strings.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KorvAppInfo.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxService.h"
#include "kvwin/user.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDict.h"
#include "testkit/HostFixture.h"
#include "testkit/ModelSpace.h"

namespace {

class WindowUiModuleTest : public testkit::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaWindowUi"));
        std::wstring error;
        ASSERT_TRUE(runScriptText("@new\n", &error)) << kv::toUtf8(error);
        db = kvdbHostApplicationServices()->workingDatabase();
        ASSERT_NE(db, nullptr);
    }
    JnUiCmdWindow* cmd() {
        ZevaUiAppWindow* app = ZevaUiAppWindow::getApp();
        if (app == nullptr || app->cmdObjects().empty()) return nullptr;
        return dynamic_cast<JnUiCmdWindow*>(app->cmdObjects().front());
    }
    // The items of the menu offered for the objects; {0} when none is offered.
    std::vector<UINT> menuFor(const std::vector<KvDbObjectId>& ids) {
        KvDbObjectIdArray selection;
        for (const KvDbObjectId& id : ids) selection.append(id);
        HMENU menu = cmd()->getContextMenu(QelUiCmd::objectContextKey(), selection);
        if (menu == nullptr) return {0};
        std::vector<UINT> items;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) items.push_back(GetMenuItemID(menu, i));
        DestroyMenu(menu);
        return items;
    }
    KvDbObjectId add(KvDbEntity* entity) { return testkit::addEntity(db, entity); }

    KvDbDatabase* db = nullptr;
};

TEST_F(WindowUiModuleTest, RegistersItsFourCommandsInTableOrderAndForDemandLoading) {
    ZevaUiAppWindow* app = ZevaUiAppWindow::getApp();
    ASSERT_NE(app, nullptr);
    ASSERT_NE(cmd(), nullptr);
    const auto& entries = cmd()->commandEntries();
    ASSERT_EQ(entries.size(), 4u);
    const std::pair<const wchar_t*, int> table[] = {{L"ZEVA_MUNTINS", 7001},
                                                    {L"ZEVA_PARAMETRICALREVEALS", 7003},
                                                    {L"ZEVA_PARAMETRICALWDA", 7002},
                                                    {L"ZEVA_PARAMETRICALSTRUCTURESTYLE", 7004}};
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i]->globalName, table[i].first);
        EXPECT_EQ(entries[i]->id, table[i].second);
        EXPECT_EQ(entries[i]->flags, 2);
        EXPECT_EQ(entries[i]->localName, std::wstring(zeva::window::text(table[i].second).GetString()));
        EXPECT_TRUE(KvEdCommandStack::instance().lookupCmd(table[i].first));
    }

    QelRmCString group;
    KorvApp::LoadReasons reasons = KorvApp::kLoadDisabled;
    app->getRegistryInfo(group, reasons);
    EXPECT_STREQ(group.GetString(), L"Trelvo Extensions");
    EXPECT_EQ(reasons, 14);
    KorvAppInfo info(L"ZevaWindowUi", nullptr);
    ASSERT_EQ(info.readFromRegistry(), KorvAppInfo::eOk);
    EXPECT_EQ(info.loadReason(), 14);
    EXPECT_EQ(info.commands().size(), 4u);

    std::vector<KvRxClass*> classes;
    EXPECT_EQ(cmd()->getHandledClasses(classes), 0);
    EXPECT_EQ(classes.front(), QelDbGeo::desc());
}

TEST_F(WindowUiModuleTest, RequiredModulesWithAndWithoutTheGuiService) {
    ZevaUiAppWindow* app = ZevaUiAppWindow::getApp();
    ASSERT_NE(app, nullptr);
    const std::vector<std::wstring> seven = {L"ZevaBaseDb", L"QelBase80",        L"QelCore80",   L"ZevaWindowDb",
                                             L"ZevaBaseUi", L"ZevaPrioritiesUi", L"ZevaPlanesUi"};
    auto required = [app] {
        QelRmCStringArray names;
        app->getRequiredModules(names);
        std::vector<std::wstring> out;
        for (INT_PTR i = 0; i < names.GetSize(); ++i) out.push_back(names[i].GetString());
        return out;
    };
    const bool hadService = KvRxService::cast(kvrxServiceDictionary()->at(L"QelGuiBase80")) != nullptr;
    if (hadService) {
        ASSERT_TRUE(kvrxUnregisterService(L"QelGuiBase80"));
    }
    EXPECT_EQ(required(), seven);

    ASSERT_NE(kvrxRegisterService(L"QelGuiBase80"), nullptr);
    std::vector<std::wstring> eight = seven;
    eight.insert(eight.begin() + 3, L"QelGuiBase80");
    EXPECT_EQ(required(), eight);
    if (!hadService) (void)kvrxUnregisterService(L"QelGuiBase80");
}

TEST_F(WindowUiModuleTest, ContextMenusFollowTheSelection) {
    ASSERT_NE(cmd(), nullptr);
    testkit::RoofModuleClasses roofClasses;
    const KvDbObjectId window = add(new QelDbWindow);
    const KvDbObjectId window2 = add(new QelDbWindow);
    const KvDbObjectId door = add(new QelDbDoor);
    const KvDbObjectId opening = add(new QelDbOpening);
    const KvDbObjectId assembly = add(new QelDbWindowAssembly);
    const KvDbObjectId roofWindow = add(new testkit::ZevaDbRoofWindow);
    const KvDbObjectId member = add(new QelsDbMember);
    const KvDbObjectId member2 = add(new QelsDbMember);
    const KvDbObjectId wall = add(new QelDbWall);

    const std::vector<UINT> complete = {1044, 1041, 1043};
    const std::vector<UINT> noReveals = {1044, 1043};
    const std::vector<UINT> noProjection = {1044, 1041};
    const struct {
        std::vector<KvDbObjectId> ids;
        std::vector<UINT> items;
        const char* what;
    } cases[] = {
        {{window}, complete, "one window"},
        {{roofWindow}, noReveals, "one roof window"},
        {{door}, noProjection, "one door"},
        {{opening}, noProjection, "one opening"},
        {{assembly}, noProjection, "one assembly"},
        {{window, window2}, noProjection, "two windows"},
        {{roofWindow, window}, noProjection, "a roof window and a window"},
        {{member, member2}, {32771}, "members only"},
        {{window, wall}, {0}, "a window and a wall"},
        {{member, window}, {0}, "a member and a window"},
        {{wall}, {0}, "a wall"},
    };
    for (const auto& c : cases) EXPECT_EQ(menuFor(c.ids), c.items) << c.what;

    KvDbObjectIdArray one;
    one.append(window);
    EXPECT_EQ(cmd()->getContextMenu(L"OTHER", one), nullptr);
    // Objects and their drawing go before the roof classes do.
    for (const KvDbObjectId& id : {window, window2, door, opening, assembly, roofWindow, member, member2, wall}) {
        KvDbObject* o = nullptr;
        if (kvdbOpenObject(o, id, KvDb::kForWrite) == Korv::eOk) {
            (void)o->erase();
            o->close();
        }
    }
    ASSERT_TRUE(runScriptText("@close\n"));
}

TEST_F(WindowUiModuleTest, MenuItemsRunTheirCommands) {
    ASSERT_NE(cmd(), nullptr);
    EXPECT_EQ(cmd()->getMenuCommand(1041), cmd()->commandEntry(7003)) << "reveals on the right-clicked objects";
    EXPECT_EQ(cmd()->getMenuCommand(32771), nullptr) << "no command 7005 in this group";
    EXPECT_FALSE(cmd()->onMenuCommand(32771)) << "an unknown identifier is not done";
    EXPECT_FALSE(cmd()->onMenuCommand(40000));
    type(L"^C"); // the reveals command's selection prompt
    EXPECT_TRUE(cmd()->onMenuCommand(1041));

    // Project and create type the muntins command with the keyword answered.
    std::vector<std::wstring> lines;
    ASSERT_TRUE(cmd()->onMenuCommand(1043));
    kvDocManagerPtr()->runPendingCommandText([&](const std::wstring& line, bool) { lines.push_back(line); });
    ASSERT_TRUE(cmd()->onMenuCommand(1044));
    kvDocManagerPtr()->runPendingCommandText([&](const std::wstring& line, bool) { lines.push_back(line); });
    const std::wstring local = zeva::window::text(7001).GetString();
    EXPECT_EQ(lines, (std::vector<std::wstring>{local, zeva::window::text(2003).GetString(), local,
                                                zeva::window::text(2004).GetString()}));
}

TEST_F(WindowUiModuleTest, ModifyPicksTheFlowOfTheFirstAssemblyOrMember) {
    ASSERT_NE(cmd(), nullptr);
    const KvDbObjectId line = add(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    const KvDbObjectId assembly = add(new QelDbWindowAssembly);
    const KvDbObjectId member = add(new QelsDbMember);
    using Flow = JnUiCmdWindow::ModifyFlow;
    const struct {
        std::vector<KvDbObjectId> ids;
        Flow flow;
    } cases[] = {{{line, assembly, member}, Flow::Assemblies},
                 {{line, member, assembly}, Flow::Members},
                 {{line}, Flow::None},
                 {{}, Flow::None}};
    for (const auto& c : cases) {
        KvDbObjectIdArray ids;
        for (const KvDbObjectId& id : c.ids) ids.append(id);
        EXPECT_EQ(JnUiCmdWindow::modifyFlow(ids), c.flow);
        // The assembly flow asks in the assembly dialog (cancelled here).
        if (c.flow == Flow::Assemblies)
            ui().expectDialog({L"ZevaWindowUi", 1051}, [](kvui::DialogDriver& d) { d.cancel(); });
        int result = 0;
        EXPECT_TRUE(cmd()->modifyObjects(nullptr, ids, false, result));
    }
    EXPECT_EQ(zeva::window::getRoofService(), nullptr) << "no roof module loaded";
}

TEST_F(WindowUiModuleTest, AColumnTheHostAddsHasTheStandardStyleSoTheModifyCommandOpensItsSheet) {
    std::wstring error;
    ASSERT_TRUE(runScriptText("QELSCOLUMNADD\n0,0,0\n0,0,2.5\nQELSBEAMADD\n0,0,2.5\n4,0,2.5\n", &error))
        << kv::toUtf8(error);
    const QelDict styles(qelarch::styleDictionaryName(QelsDbMemberStyle::desc()), QelsDbMemberStyle::desc(), db);
    const KvDbObjectId standard = styles.getAt(L"Standard");
    ASSERT_FALSE(standard.isNull()) << "the first member files the style";
    KvDbObjectIdArray members;
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
    for (const KvDbObjectId& id : ms->entityIds()) {
        QelsDbMember* member = nullptr;
        if (kvdbOpenObject(member, id, KvDb::kForRead) != Korv::eOk) continue;
        EXPECT_EQ(member->styleId(), standard) << "both members share the one style";
        member->close();
        members.append(id);
    }
    ms->close();
    ASSERT_EQ(members.length(), 2);
    // The modify command's member flow opens the member-style sheet on the members' style.
    bool shown = false;
    ui().expectDialog({L"ZevaWindowUi", 11019}, [&](kvui::DialogDriver& d) {
        shown = true;
        d.cancel();
    });
    ASSERT_TRUE(runScriptText("ZEVA_MODIFY\n@select class:QelsDbMember\n\n", &error)) << kv::toUtf8(error);
    EXPECT_TRUE(shown);
}

} // namespace
