// The host's support search path: the user's writable support folder, named by the option,
// else the environment, else the host's home; made at start, first on the path (KORVPREFIX),
// the product's Support folder searched after it. A folder that cannot be made, or cannot
// stand in a search path, stops the start with its reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include "korvex/Host.h"
#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/resbuf.h"
#include "kvwin/registry.h"
#include "testkit/HostFixture.h"
#include "testkit/TempDir.h"

namespace {

std::wstring supportPrefix() {
    resbuf rb{};
    std::wstring value;
    if (kvedGetVar(L"KORVPREFIX", &rb) == RTNORM && rb.restype == RTSTR && rb.resval.rstring != nullptr) {
        value = rb.resval.rstring;
        kvutDelString(rb.resval.rstring);
    }
    return value;
}

bool isFolder(const std::string& native) {
    struct stat sb {};
    return ::stat(native.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode);
}

// Starts a host of its own on `supportDir` (with KORVEX_SUPPORT_DIR = `env` when given);
// false with the host's message when the start fails.
bool startWith(const testkit::TempDir& dir, const std::string& supportDir, const char* env, std::string& prefix,
               std::string& error) {
    if (env != nullptr) setenv("KORVEX_SUPPORT_DIR", env, 1);
    else unsetenv("KORVEX_SUPPORT_DIR");
    kvhost::Options o;
    o.registryDir = dir.native("registry");
    o.echo = false;
    o.supportDir = supportDir;
    bool ok = false;
    {
        kvhost::Host host(o);
        ok = host.start();
        error = kv::toUtf8(host.error());
        prefix = kv::WinPath::toNative(supportPrefix());
        host.shutdown();
    }
    unsetenv("KORVEX_SUPPORT_DIR");
    kvwin::registrySetFolder(std::string());
    return ok;
}

TEST(SupportFolderAtStart, TheOptionThenTheEnvironmentThenTheHomeNameTheFolder) {
    testkit::TempDir dir("kvsupport");
    const std::string option = dir.native("option/support"), env = dir.native("env/support");
    const struct {
        std::string given;
        const char* env;
        std::string expected;
    } cases[] = {{option, env.c_str(), option}, {"", env.c_str(), env}, {"", nullptr, kv::korvexHome() + "/support"}};
    for (const auto& c : cases) {
        std::string prefix, error;
        ASSERT_TRUE(startWith(dir, c.given, c.env, prefix, error)) << error;
        EXPECT_EQ(prefix, c.expected);
        EXPECT_TRUE(isFolder(c.expected)) << c.expected << " is made";
    }
}

TEST(SupportFolderAtStart, AFolderThatCannotBeMadeOrSearchedStopsTheStart) {
    testkit::TempDir dir("kvsupport");
    std::ofstream(dir.native("plain")) << "x";
    const struct {
        std::string folder;
        const char* reason;
    } cases[] = {{dir.native("plain/support"), "the support folder cannot be made"},
                 {dir.native("a;b/support"), "holds a \";\""}};
    for (const auto& c : cases) {
        std::string prefix, error;
        EXPECT_FALSE(startWith(dir, c.folder, nullptr, prefix, error)) << c.folder;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find(c.folder), std::string::npos) << "the message names the folder: " << error;
    }
    EXPECT_FALSE(isFolder(dir.native("a;b"))) << "nothing is made for a folder that is refused";
}

class UserSupportFolder : public testkit::HostFixture {
protected:
    void SetUp() override {
        options.supportDir = mine.native("user/support");
        HostFixture::SetUp();
    }
    testkit::TempDir mine{"kvsupport"};
};

TEST_F(UserSupportFolder, IsSearchedBeforeTheProductsSupportFolder) {
    const std::string folder = options.supportDir;
    ASSERT_TRUE(isFolder(folder));
    EXPECT_EQ(kvdbSupportPath(), supportPrefix()) << "the file look-up follows the variable";
    std::wstring found;
    ASSERT_EQ(kvdbHostApplicationServices()->findFile(found, L"korviso.pat"), Korv::eOk);
    EXPECT_NE(kv::WinPath::toNative(found).find("/Support/korviso.pat"), std::string::npos)
        << "the product's file while the user has none: " << kv::toUtf8(found);
    std::ofstream(folder + "/korviso.pat") << "*MINE\n";
    ASSERT_EQ(kvdbHostApplicationServices()->findFile(found, L"korviso.pat"), Korv::eOk);
    EXPECT_EQ(kv::WinPath::toNative(found), folder + "/korviso.pat") << "the user's file comes first";
}

} // namespace
