// The test folder: made under TMPDIR, and removed with its content also when
// the test that owned it stops early.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "testkit/TempDir.h"

namespace fs = std::filesystem;

TEST(TempDir, LivesUnderTmpdirAndGoesWithItsContent) {
    testkit::TempDir outer("tempdir-outer");
    const char* old = std::getenv("TMPDIR");
    std::string saved = old ? old : "";
    ::setenv("TMPDIR", outer.path.c_str(), 1);
    std::string made;
    {
        testkit::TempDir dir("probe");
        made = dir.path;
        EXPECT_EQ(fs::path(made).parent_path(), fs::path(outer.path)) << made;
        EXPECT_EQ(fs::path(made).filename().string().rfind("probe-", 0), 0u) << made;
        fs::create_directories(dir.native("a/b"));
        std::ofstream(dir.native("a/b/f.txt")) << "x";
        EXPECT_EQ(dir.file("a.dwg"), L"Z:" + fs::path(dir.native("a.dwg")).wstring());
    }
    EXPECT_FALSE(fs::exists(made)) << "a nested folder and file go with it";
    try {
        testkit::TempDir dir("probe");
        made = dir.path;
        throw std::runtime_error("a test stops early");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(fs::exists(made)) << "also when the test stops early";
    if (old) ::setenv("TMPDIR", saved.c_str(), 1);
    else ::unsetenv("TMPDIR");
    EXPECT_TRUE(fs::is_empty(outer.path));
}
