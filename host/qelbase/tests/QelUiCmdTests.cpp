// Command objects: the framework's command registration and the object context
// menu that asks every command object of the started applications.
#include <gtest/gtest.h>

#include <vector>

#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvui/UiDriver.h"
#include "kvwin/registry.h"
#include "qelbase/QelApp.h"
#include "testkit/TempDir.h"

namespace {

int gCmdTag = 0;
int gRuns = 0;
void modifyHandler() { ++gRuns; }

class MenuCmd : public QelUiCmd {
public:
    void registerCommands() override { registered = addCommand(L"QELTESTMODIFY", 501, &modifyHandler, 2); }
    void getContexts(CStringArray& contexts) override { contexts.Add(objectContextKey()); }
    HMENU getContextMenu(const CString& context, const KvDbObjectIdArray& selection) override {
        if (context != objectContextKey() || selection.length() < offerFrom) return nullptr;
        HMENU m = CreatePopupMenu();
        AppendMenuW(m, MF_STRING, 601, L"Bearbeiten");
        AppendMenuW(m, MF_STRING, 602, L"Anderes");
        return m;
    }
    const QelCmdEntry* getMenuCommand(UINT item) override { return item == 601 ? commandEntry(501) : nullptr; }
    Korv::ErrorStatus registered = Korv::eNotImplemented;
    int offerFrom = 1;
};

class MenuApp : public QelAppCrx {
public:
    MenuApp() : QelAppCrx(L"QelMenuTestApp", reinterpret_cast<HINSTANCE>(&gCmdTag), nullptr, L"QelMenuTestApp") {}
    Korv::ErrorStatus createCmdObject() override {
        cmd = new MenuCmd();
        return registerCmdObject(cmd);
    }
    MenuCmd* cmd = nullptr;
};

class QelUiCmdTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvwin::registrySetFolder(reg.path);
        gRuns = 0;
        driver.setPolicy(kvui::UiPolicy::Fail);
        driver.install();
    }
    void TearDown() override {
        EXPECT_TRUE(driver.failures().empty()) << "UI driver failures";
        driver.uninstall();
        kvcore::setPickFirst({});
        kvwin::registrySetFolder(std::string());
    }
    testkit::TempDir reg{"qeluicmd-reg"};
    kvui::UiDriver driver;
};

TEST_F(QelUiCmdTest, CommandsRegisterUnderTheApplicationAndLeaveWithIt) {
    MenuApp app;
    ASSERT_EQ(QelAppMox::entryDispatcher(&app, KvRx::kInitAppMsg, &gCmdTag), KvRx::kRetOK);
    ASSERT_EQ(app.cmd->registered, Korv::eOk);
    const QelCmdEntry* e = app.cmd->commandEntry(501);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->group, L"QelMenuTestApp");
    EXPECT_EQ(e->localName, L"QELTESTMODIFY") << "no resource text: the global name";
    EXPECT_EQ(e->flags, 2);
    EXPECT_EQ(app.cmd->commandEntry(502), nullptr);
    EXPECT_EQ(app.cmd->addCommand(L"QELTESTMODIFY", 503, &modifyHandler, 0), Korv::eDuplicateKey);
    EXPECT_EQ(app.cmd->addCommand(L"", 504, &modifyHandler, 0), Korv::eBadInput);
    EXPECT_TRUE(KvEdCommandStack::instance().lookupCmd(L"QELTESTMODIFY"));
    // By identifier: a registered one runs, an unknown one is not done.
    EXPECT_TRUE(app.cmd->runCommand(501));
    EXPECT_EQ(gRuns, 1);
    EXPECT_FALSE(app.cmd->runCommand(7005));
    EXPECT_EQ(gRuns, 1);
    ASSERT_EQ(QelAppMox::entryDispatcher(&app, KvRx::kUnloadAppMsg, nullptr), KvRx::kRetOK);
    EXPECT_FALSE(KvEdCommandStack::instance().lookupCmd(L"QELTESTMODIFY"));
}

TEST_F(QelUiCmdTest, ObjectContextMenuRunsTheChosenItemsCommandOnTheSelection) {
    MenuApp app;
    ASSERT_EQ(QelAppMox::entryDispatcher(&app, KvRx::kInitAppMsg, &gCmdTag), KvRx::kRetOK);
    KvDbDatabase db(true, false);
    KvDbObjectIdArray selection;
    selection.append(db.currentSpaceId());
    selection.append(db.currentSpaceId());

    std::vector<UINT> offered;
    driver.expectMenu([&](HMENU menu) {
        for (int i = 0; i < GetMenuItemCount(menu); ++i) offered.push_back(GetMenuItemID(menu, i));
        return 601u;
    });
    EXPECT_EQ(qel::runObjectContextMenu(selection), 601u);
    EXPECT_EQ(offered, (std::vector<UINT>{601, 602}));
    EXPECT_EQ(gRuns, 1);

    driver.expectMenu(602); // an item without a command entry does nothing
    EXPECT_EQ(qel::runObjectContextMenu(selection), 602u);
    EXPECT_EQ(gRuns, 1);

    app.cmd->offerFrom = 3; // nothing offered: no menu is shown
    EXPECT_EQ(qel::runObjectContextMenu(selection), 0u);
    EXPECT_EQ(qel::runObjectContextMenu(KvDbObjectIdArray()), 0u);
    ASSERT_EQ(QelAppMox::entryDispatcher(&app, KvRx::kUnloadAppMsg, nullptr), KvRx::kRetOK);
}

} // namespace
