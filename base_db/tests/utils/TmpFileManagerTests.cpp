// Temporary file names: numbering, taken names, files that cannot be deleted
// and a folder that disappears or cannot be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "ZevaBaseDb/QzDbTmpFileManager.h"
#include "kvbase/WinPath.h"
#include "kvwin/files.h"
#include "testkit/TempDir.h"

namespace {

// The user's temporary folder is a test folder while the fixture lives.
struct TmpFiles : ::testing::Test {
    testkit::TempDir dir{"tmpfiles"};
    std::string savedTmp;
    bool hadTmp = false;
    void SetUp() override {
        const char* t = std::getenv("TMPDIR");
        hadTmp = t != nullptr;
        if (t) savedTmp = t;
        setenv("TMPDIR", dir.path.c_str(), 1);
    }
    void TearDown() override {
        kvwin::setDeleteRefusal(nullptr);
        if (hadTmp) setenv("TMPDIR", savedTmp.c_str(), 1);
        else unsetenv("TMPDIR");
    }
    std::string trash() const { return dir.native("Zeva 2020 temp files"); }
    void touch(const std::string& name) { std::ofstream(trash() + "/" + name) << "x"; }
    bool present(const std::string& name) const { return std::ifstream(trash() + "/" + name).good(); }
};

std::wstring text(const CString& s) { return s.GetString(); }

// The next name with the extension; empty when none is handed out.
std::wstring next(QzDbTmpFileManager& m, const wchar_t* extension) {
    QelRmCString e(extension), name;
    return m.getNewFileName(e, name) ? text(name) : std::wstring();
}

bool endsWith(const std::wstring& s, const std::wstring& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}


TEST_F(TmpFiles, NamesCountUpInTheSystemsFolderAndSkipTakenNames) {
    QzDbTmpFileManager m;
    EXPECT_EQ(text(m.trashDirPath()), kv::WinPath::toWindows(dir.path) + L"\\Zeva 2020 temp files");
    EXPECT_FALSE(m.isTrashDirCreated());
    EXPECT_EQ(next(m, L"wmf"), text(m.trashDirPath()) + L"\\JnTmp000001.wmf");
    EXPECT_TRUE(m.isTrashDirCreated()) << "made on demand";
    EXPECT_FALSE(present("JnTmp000001.wmf")) << "the file is not created";

    QzDbTmpFileManager fresh;  // a new process: the counter starts again
    touch("JnTmp000001.bmp");
    EXPECT_TRUE(endsWith(next(fresh, L"bmp"), L"JnTmp000002.bmp"));
}

TEST_F(TmpFiles, RemovingLeavesHeldFilesAndCountsOnAboveThem) {
    QzDbTmpFileManager m;
    ASSERT_TRUE(m.createTrashDir());
    for (const char* f : {"JnTmp000003.wmf", "JnTmp000007.wmf", "JnTmp000009.bmp", "JnTmpABC.wmf", "other.wmf"})
        touch(f);
    kvwin::setDeleteRefusal([](const std::wstring& p) {
        return p.find(L"JnTmp000007") != std::wstring::npos || p.find(L"JnTmpABC") != std::wstring::npos;
    });
    m.removeAllTmpFiles();
    EXPECT_TRUE(present("JnTmp000007.wmf"));
    EXPECT_TRUE(present("JnTmpABC.wmf")) << "held too, but its name has no number";
    EXPECT_FALSE(present("JnTmp000003.wmf"));
    EXPECT_FALSE(present("JnTmp000009.bmp")) << "every extension";
    EXPECT_TRUE(present("other.wmf")) << "not the system's";
    EXPECT_TRUE(endsWith(next(m, L"wmf"), L"JnTmp000008.wmf"));
}

TEST_F(TmpFiles, AFolderDeletedFromOutsideComesBackAndAnImpossibleOneFails) {
    QzDbTmpFileManager m;
    ASSERT_TRUE(m.createTrashDir());
    ASSERT_TRUE(RemoveDirectoryW(m.trashDirPath()));
    EXPECT_FALSE(next(m, L"wmf").empty());
    EXPECT_TRUE(m.isTrashDirCreated());

    setenv("TMPDIR", dir.native("missing/deeper").c_str(), 1);
    QzDbTmpFileManager nowhere;
    QelRmCString wmf = L"wmf", kept = L"kept";
    EXPECT_FALSE(nowhere.getNewFileName(wmf, kept));
    EXPECT_EQ(text(kept), L"kept");
    nowhere.removeAllTmpFiles();  // nothing to search: nothing happens

    // A temporary path longer than the 200-character buffer: C:\ instead.
    setenv("TMPDIR", (dir.path + "/" + std::string(220, 'x')).c_str(), 1);
    QzDbTmpFileManager tooLong;
    EXPECT_EQ(text(tooLong.trashDirPath()), L"C:\\Zeva 2020 temp files");
}

} // namespace
