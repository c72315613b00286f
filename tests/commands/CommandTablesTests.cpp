// Every plug-in's command table, read back from the framework's one registration loop: each
// plug-in registers one table, every row was taken by the host (no refusal kept), the global
// names are unique across all plug-ins, the identifiers within a plug-in, and every row has a
// name and a handler.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "ZevaBaseUi/ZevaUiCommandTable.h"
#include "kvbase/strings.h"
#include "testkit/HostFixture.h"

namespace {

// The plug-ins with commands of their own (the list of tests/commands/CMakeLists.txt).
const wchar_t* const kPlugins[] = {L"ZevaAreasUi",  L"ZevaQuantitiesUi", L"ZevaGaebExportUi", L"ZevaRoofUi",
                                   L"ZevaWindowUi", L"ZevaPlanesUi",     L"ZevaUtilUi",       L"ZevaShadowUi"};

struct CommandTablesTest : testkit::HostFixture {
    void SetUp() override {
        moduleStubs = false; // the plug-ins themselves, not stand-ins
        HostFixture::SetUp();
    }
};

TEST_F(CommandTablesTest, EveryPluginRegistersOneTableOfUniqueNamedCommandsWithHandlers) {
    for (const wchar_t* plugin : kPlugins) ASSERT_TRUE(loadModule(plugin)) << kv::toUtf8(plugin);

    std::map<std::wstring, zeva::ui::CommandTable> byModule;
    for (const zeva::ui::CommandTable& table : zeva::ui::registeredCommandTables())
        EXPECT_TRUE(byModule.emplace(table.module, table).second) << "one table per plug-in";
    std::map<std::wstring, std::wstring> owners; // global name -> plug-in
    for (const wchar_t* plugin : kPlugins) {
        SCOPED_TRACE(kv::toUtf8(plugin));
        auto found = byModule.find(plugin);
        ASSERT_NE(found, byModule.end()) << "the plug-in registered its table";
        const zeva::ui::CommandTable& table = found->second;
        EXPECT_EQ(table.status, Korv::eOk) << "the host took every row";
        EXPECT_GT(table.count, 0u);
        std::set<int> ids;
        for (size_t i = 0; i < table.count; ++i) {
            const zeva::ui::CommandRow& row = table.rows[i];
            ASSERT_NE(row.globalName, nullptr);
            const std::wstring name = row.globalName;
            SCOPED_TRACE(kv::toUtf8(name));
            EXPECT_FALSE(name.empty());
            EXPECT_NE(row.handler, nullptr);
            EXPECT_TRUE(ids.insert(row.id).second) << "identifier " << row.id << " twice";
            const auto [owner, fresh] = owners.emplace(name, plugin);
            EXPECT_TRUE(fresh) << "also a command of " << kv::toUtf8(owner->second);
        }
    }
}

} // namespace
