#pragma once
// A plug-in loaded through the host's dynamic linker into a test host with one new
// drawing: the fixture the plug-ins' own tests start from.
#include <string>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelRmCString.h"
#include "testkit/HostFixture.h"

namespace testkit {

// A text of a module's resources in the current language.
inline std::wstring moduleText(const wchar_t* module, unsigned id) {
    QelRmCString s;
    s.loadString(module, id);
    return s.GetString();
}

class PluginHostTest : public HostFixture {
protected:
    explicit PluginHostTest(const wchar_t* module) : mModule(module) {}

    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(mModule));
        run("@new\n");
        db = kvdbHostApplicationServices()->workingDatabase();
        ASSERT_NE(db, nullptr);
    }

    // Runs script lines; a failing script fails the test.
    void run(const std::string& lines) {
        std::wstring error;
        EXPECT_TRUE(runScriptText(lines, &error)) << std::string(error.begin(), error.end());
    }

    // How often a text stands in the transcript.
    int count(const std::wstring& what) const {
        const std::wstring t = transcript();
        int n = 0;
        for (size_t p = t.find(what); p != std::wstring::npos; p = t.find(what, p + 1)) ++n;
        return n;
    }

    KvDbDatabase* db = nullptr;

private:
    const wchar_t* mModule;
};

} // namespace testkit
