#include <gtest/gtest.h>

#include <algorithm>

#include "kvrx/KorvAppInfo.h"
#include "kvwin/registry.h"
#include "testkit/TempDir.h"

TEST(KorvAppInfo, WriteReadAndDeleteWithCommands) {
    testkit::TempDir reg("kvrx-appinfo");
    kvwin::registrySetFolder(reg.path);

    KorvAppInfo info(L"TestApp", L"C:\\Bin\\TestApp.mox");
    info.setAppDesc(L"a test application");
    info.setLoadReason(static_cast<KorvApp::LoadReasons>(KorvApp::kOnCommandInvocation | KorvApp::kOnLoadRequest));
    info.addCommand(L"TESTGROUP", L"TESTCMD", L"TESTBEFEHL");
    info.addCommand(L"TESTGROUP", L"OTHER", nullptr);
    EXPECT_EQ(info.writeToRegistry(), KorvAppInfo::eOk);
    EXPECT_EQ(KorvAppInfo().writeToRegistry(), KorvAppInfo::eBadInput) << "no application name";

    KorvAppInfo back(L"TestApp", nullptr);
    ASSERT_EQ(back.readFromRegistry(), KorvAppInfo::eOk);
    EXPECT_STREQ(back.moduleName(), L"C:\\Bin\\TestApp.mox");
    EXPECT_STREQ(back.appDesc(), L"a test application");
    EXPECT_EQ(back.loadReason(), 12);
    ASSERT_EQ(back.commands().size(), 2u);
    EXPECT_EQ(back.commands()[0], std::make_pair(std::wstring(L"TESTCMD"), std::wstring(L"TESTBEFEHL")));
    EXPECT_EQ(back.commands()[1].second, L"OTHER") << "a command without local name keeps its global name";

    auto apps = KorvAppInfo::registeredApplications();
    EXPECT_NE(std::find(apps.begin(), apps.end(), L"TestApp"), apps.end());
    EXPECT_EQ(back.delFromRegistry(), KorvAppInfo::eOk);
    EXPECT_EQ(back.readFromRegistry(), KorvAppInfo::eNotFound);
    EXPECT_EQ(back.delFromRegistry(), KorvAppInfo::eNotFound);

    kvwin::registrySetFolder(std::string());
}

TEST(KorvAppInfo, WriteCommandNameAddsToTheRecordWithoutChangingIt) {
    testkit::TempDir reg("kvrx-appinfo-cmd");
    kvwin::registrySetFolder(reg.path);

    KorvAppInfo info(L"TestApp", L"C:\\Bin\\TestApp.mox");
    info.setLoadReason(static_cast<KorvApp::LoadReasons>(KorvApp::kOnKorvexStartup | KorvApp::kOnLoadRequest));
    ASSERT_EQ(info.writeToRegistry(), KorvAppInfo::eOk);
    EXPECT_EQ(info.writeCommandNameToRegistry(L"TESTCMD", L"TESTBEFEHL"), KorvAppInfo::eOk);
    EXPECT_EQ(info.writeCommandNameToRegistry(L"OTHER", L""), KorvAppInfo::eOk);
    EXPECT_EQ(info.writeCommandNameToRegistry(L"", L"X"), KorvAppInfo::eBadInput);
    EXPECT_EQ(KorvAppInfo().writeCommandNameToRegistry(L"TESTCMD", L"X"), KorvAppInfo::eBadInput);

    KorvAppInfo back(L"TestApp", nullptr);
    ASSERT_EQ(back.readFromRegistry(), KorvAppInfo::eOk);
    EXPECT_STREQ(back.moduleName(), L"C:\\Bin\\TestApp.mox");
    EXPECT_EQ(back.loadReason(), 10);
    ASSERT_EQ(back.commands().size(), 2u);
    auto has = [&](const wchar_t* g, const wchar_t* l) {
        return std::find(back.commands().begin(), back.commands().end(),
                         std::make_pair(std::wstring(g), std::wstring(l))) != back.commands().end();
    };
    EXPECT_TRUE(has(L"TESTCMD", L"TESTBEFEHL"));
    EXPECT_TRUE(has(L"OTHER", L"OTHER")) << "an empty local name takes the global one";
    EXPECT_EQ(back.delFromRegistry(), KorvAppInfo::eOk);
}
