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

QelRmCString ext(const wchar_t* e) { return QelRmCString(e); }
std::wstring text(const CString& s) { return s.GetString(); }

bool endsWith(const CString& s, const wchar_t* tail) {
    const CString t(tail);
    return s.GetLength() >= t.GetLength() && s.Right(t.GetLength()) == t;
}

} // namespace

TEST_F(TmpFiles, NamesCountUpInTheSystemsFolderAndSkipTakenNames) {
    QzDbTmpFileManager m;
    EXPECT_EQ(text(m.trashDirPath()), kv::WinPath::toWindows(dir.path) + L"\\Zeva 2020 temp files");
    EXPECT_FALSE(m.isTrashDirCreated());
    QelRmCString name = L"unchanged";
    QelRmCString wmf = ext(L"wmf");
    ASSERT_TRUE(m.getNewFileName(wmf, name));
    EXPECT_TRUE(m.isTrashDirCreated()) << "made on demand";
    EXPECT_EQ(text(name), text(m.trashDirPath()) + L"\\JnTmp000001.wmf");
    EXPECT_FALSE(present("JnTmp000001.wmf")) << "the file is not created";

    QzDbTmpFileManager fresh;  // a new process: the counter starts again
    touch("JnTmp000001.bmp");
    QelRmCString bmp = ext(L"bmp");
    ASSERT_TRUE(fresh.getNewFileName(bmp, name));
    EXPECT_TRUE(endsWith(name, L"JnTmp000002.bmp")) << name.GetString();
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
    QelRmCString name;
    QelRmCString wmf = ext(L"wmf");
    ASSERT_TRUE(m.getNewFileName(wmf, name));
    EXPECT_TRUE(endsWith(name, L"JnTmp000008.wmf")) << name.GetString();
}

TEST_F(TmpFiles, AFolderDeletedFromOutsideComesBackAndAnImpossibleOneFails) {
    QzDbTmpFileManager m;
    ASSERT_TRUE(m.createTrashDir());
    ASSERT_TRUE(RemoveDirectoryW(m.trashDirPath()));
    QelRmCString name;
    QelRmCString wmf = ext(L"wmf");
    ASSERT_TRUE(m.getNewFileName(wmf, name));
    EXPECT_TRUE(m.isTrashDirCreated());

    setenv("TMPDIR", dir.native("missing/deeper").c_str(), 1);
    QzDbTmpFileManager nowhere;
    QelRmCString kept = L"kept";
    EXPECT_FALSE(nowhere.getNewFileName(wmf, kept));
    EXPECT_EQ(text(kept), L"kept");
    nowhere.removeAllTmpFiles();  // nothing to search: nothing happens
}
