// Worker threads: waiting on them with a time-out, their exit codes and their handles.
#include <gtest/gtest.h>

#include <atomic>

#include "kvwin/files.h"
#include "kvwin/threads.h"

namespace {

std::atomic<bool> gGo{false};
DWORD waitForGo(LPVOID parameter) {
    while (!gGo.load()) {}
    return *static_cast<DWORD*>(parameter);
}

TEST(Threads, AWaitTimesOutWhileTheThreadRunsAndEndsWithItsExitCode) {
    gGo = false;
    DWORD result = 42, id = 0;
    HANDLE thread = CreateThread(nullptr, 0, &waitForGo, &result, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    gGo = true;
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_FAILED) << "a closed handle";
    EXPECT_FALSE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
}

TEST(Threads, ClosingTheHandleOfARunningThreadLetsItFinish) {
    gGo = false;
    static DWORD result = 7;
    HANDLE thread = CreateThread(nullptr, 0, &waitForGo, &result, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(CloseHandle(thread));
    gGo = true; // the thread ends on its own; nothing it shares is gone
}

} // namespace
