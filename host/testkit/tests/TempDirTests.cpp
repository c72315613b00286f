// The test folder: made under TMPDIR, and removed with its content also when
// the test that owned it stops early.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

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
    } catch (const std::runtime_error&) {}
    EXPECT_FALSE(fs::exists(made)) << "also when the test stops early";
    if (old) ::setenv("TMPDIR", saved.c_str(), 1);
    else ::unsetenv("TMPDIR");
    EXPECT_TRUE(fs::is_empty(outer.path));
}

// A fuzz target's folder goes also when the process is killed or aborts, and
// with its content when the process ends normally.
TEST(WatchedTempDir, GoesWhenTheOwnerDiesWithoutUnwinding) {
    testkit::TempDir outer("watched-outer");
    for (int signal : {SIGKILL, SIGABRT, 0}) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            ::setenv("TMPDIR", outer.path.c_str(), 1);
            {
                testkit::WatchedTempDir dir("watched");
                std::ofstream(dir.native("in.bin")) << "x";
                const std::string line = dir.path() + "\n";
                if (::write(fds[1], line.data(), line.size()) < 0) ::_exit(2);
                if (signal) ::raise(signal);
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        std::string made;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') made += c;
        ::close(fds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_EQ(fs::path(made).parent_path(), fs::path(outer.path)) << signal;
        // The watcher removes the folder once it sees the pipe close.
        for (int i = 0; i < 500 && fs::exists(made); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(fs::exists(made)) << "signal " << signal;
    }
    EXPECT_TRUE(fs::is_empty(outer.path));
}
