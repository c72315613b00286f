// Temporary file names: numbering, taken names, files that cannot be deleted
// and a folder that disappears or cannot be made.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "ZevaBaseDb/QzDbTmpFileManager.h"
#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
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
        unsetenv("KORVEX_USER");
    }
    void TearDown() override {
        kvwin::setDeleteRefusal(nullptr);
        unsetenv("KORVEX_USER");
        if (hadTmp) setenv("TMPDIR", savedTmp.c_str(), 1);
        else unsetenv("TMPDIR");
    }
    // The folder of this process for the user "user" (KORVEX_USER unset).
    static std::string folderName(const char* user = "user") {
        return "Zeva 2020 temp files " + std::string(user) + " " + std::to_string(getpid());
    }
    std::string trash() const { return dir.native(folderName()); }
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
    EXPECT_EQ(text(m.trashDirPath()), kv::WinPath::toWindows(trash()));
    EXPECT_FALSE(m.isTrashDirCreated());
    EXPECT_EQ(next(m, L"wmf"), text(m.trashDirPath()) + L"\\JnTmp000001.wmf");
    EXPECT_TRUE(m.isTrashDirCreated()) << "made on demand";
    EXPECT_FALSE(present("JnTmp000001.wmf")) << "the file is not created";
    touch("JnTmp000002.bmp");
    EXPECT_TRUE(endsWith(next(m, L"bmp"), L"JnTmp000003.bmp"));
    struct stat st;
    ASSERT_EQ(stat(trash().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "for its owner only";
}

// A folder of the name that this manager did not make (an ended process's, or
// another user's it cannot write in) is left alone: the manager makes its own,
// and neither hands out nor removes the other's files. Users differ by name.
TEST_F(TmpFiles, EachUserAndRunHasItsOwnFolderAndRemovesOnlyItsOwnFiles) {
    QzDbTmpFileManager first;
    ASSERT_TRUE(first.createTrashDir());
    touch("JnTmp000001.wmf"); // the first user's picture, still in use

    setenv("KORVEX_USER", "zweiter", 1);
    QzDbTmpFileManager second;
    EXPECT_EQ(next(second, L"wmf"), kv::WinPath::toWindows(dir.native(folderName("zweiter"))) + L"\\JnTmp000001.wmf");
    std::ofstream(dir.native(folderName("zweiter")) + "/JnTmp000001.wmf") << "second";
    second.removeAllTmpFiles();
    EXPECT_TRUE(present("JnTmp000001.wmf")) << "the first user's file stays";
    EXPECT_FALSE(std::ifstream(dir.native(folderName("zweiter")) + "/JnTmp000001.wmf").good());
    struct stat st;
    EXPECT_NE(stat(dir.native(folderName("zweiter")).c_str(), &st), 0) << "an emptied folder goes";
    EXPECT_EQ(next(second, L"wmf"), kv::WinPath::toWindows(dir.native(folderName("zweiter"))) + L"\\JnTmp000001.wmf")
        << "and comes back with the next name";

    // A left-over folder of the name, not writable for this user.
    setenv("KORVEX_USER", "dritter", 1);
    const std::string stale = dir.native(folderName("dritter"));
    ASSERT_EQ(mkdir(stale.c_str(), 0500), 0);
    QzDbTmpFileManager third;
    const std::wstring name = next(third, L"wmf");
    EXPECT_EQ(name, kv::WinPath::toWindows(stale) + L" (2)\\JnTmp000001.wmf");
    std::ofstream(kv::WinPath::toNative(name)) << "picture";
    EXPECT_TRUE(std::ifstream(kv::WinPath::toNative(name)).good()) << "the evaluation can write its picture";
    third.removeAllTmpFiles();
    chmod(stale.c_str(), 0700);

    QzDbTmpFileManager unused; // made no folder: removes nothing
    unused.removeAllTmpFiles();
    EXPECT_TRUE(present("JnTmp000001.wmf"));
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
    nowhere.removeAllTmpFiles(); // nothing to search: nothing happens

    // A temporary path longer than the 200-character buffer: C:\ instead.
    setenv("TMPDIR", (dir.path + "/" + std::string(220, 'x')).c_str(), 1);
    QzDbTmpFileManager tooLong;
    EXPECT_EQ(text(tooLong.trashDirPath()), L"C:\\" + kv::fromUtf8(folderName()));
}

} // namespace

namespace {

// A process id that runs no process: a child that has ended and been waited for.
pid_t endedProcess() {
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    int status = 0;
    (void)waitpid(pid, &status, 0);
    return pid;
}

// Folders that killed processes left (this user's, of an ended process id, also one with a count)
// go with the system's files in them when the manager makes its folder; a folder of a process that
// runs, another user's, one holding other files and one of another name stay.
TEST_F(TmpFiles, FoldersOfEndedProcessesAreRemovedThoseOfRunningOnesNever) {
    const std::string ended = std::to_string(endedProcess());
    const std::string running = std::to_string(getppid());
    const struct {
        std::string folder;
        const char* file;
        bool removed;
    } cases[] = {
        {"Zeva 2020 temp files user " + ended, "JnTmp000001.wmf", true},
        {"Zeva 2020 temp files user " + ended + " (2)", "JnTmp000004.bmp", true},
        {"Zeva 2020 temp files user " + running, "JnTmp000001.wmf", false},
        {"Zeva 2020 temp files zweiter " + ended, "JnTmp000001.wmf", false},
        {"Zeva 2020 temp files user " + ended + "x", "JnTmp000001.wmf", false},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(mkdir(dir.native(c.folder).c_str(), 0700), 0) << c.folder;
        std::ofstream(dir.native(c.folder) + "/" + c.file) << "x";
    }
    // A folder of an ended process that also holds a file of another program keeps that file.
    const std::string mixed = "Zeva 2020 temp files user " + std::to_string(endedProcess());
    ASSERT_EQ(mkdir(dir.native(mixed).c_str(), 0700), 0);
    std::ofstream(dir.native(mixed) + "/JnTmp000002.wmf") << "x";
    std::ofstream(dir.native(mixed) + "/notes.txt") << "x";

    QzDbTmpFileManager m;
    ASSERT_TRUE(m.createTrashDir());
    struct stat st;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(stat(dir.native(c.folder).c_str(), &st) != 0, c.removed);
    }
    EXPECT_FALSE(std::ifstream(dir.native(mixed) + "/JnTmp000002.wmf").good());
    EXPECT_TRUE(std::ifstream(dir.native(mixed) + "/notes.txt").good());
    EXPECT_EQ(text(m.trashDirPath()), kv::WinPath::toWindows(trash())) << "its own folder under the plain name";
}

} // namespace
