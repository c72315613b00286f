// Outside traffic through GetMessageW's wait hook, and the process's command line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "kvbase/WinPath.h"
#include "kvwin/headless.h"
#include "kvwin/kernel.h"
#include "kvwin/user.h"

namespace {

std::vector<WPARAM> gDelivered;
void deliver(WPARAM value) { gDelivered.push_back(value); }

TEST(ThreadQueue, TheWaitHookFeedsGetMessageUntilNothingCanArrive) {
    gDelivered.clear();
    int arrivals = 3;
    kvwin::setMessageWaitHook([&] {
        if (arrivals == 0) return false;
        PostThreadMessageW(GetCurrentThreadId(), kvwin::kThreadCallMessage, static_cast<WPARAM>(arrivals--),
                           reinterpret_cast<LPARAM>(&deliver));
        return true;
    });
    MSG msg{};
    int loops = 0;
    BOOL got = 0;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
        DispatchMessageW(&msg);
        ++loops;
    }
    kvwin::setMessageWaitHook(nullptr);
    EXPECT_EQ(got, -1);
    EXPECT_EQ(loops, 3);
    EXPECT_EQ(gDelivered, (std::vector<WPARAM>{3, 2, 1}));

    // A quit posted while handling traffic ends the loop before the hook waits again.
    kvwin::setMessageWaitHook([&] {
        PostThreadMessageW(GetCurrentThreadId(), WM_QUIT, 0, 0);
        return true;
    });
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), FALSE);
    kvwin::setMessageWaitHook(nullptr);
}

TEST(CommandLine, StartsWithTheProgramsWindowsPath) {
    char exe[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    const std::wstring path = kv::WinPath::toWindows(exe);
    const std::wstring wide = GetCommandLineW();
    const std::wstring expected = path.find(L' ') == std::wstring::npos ? path : L"\"" + path + L"\"";
    EXPECT_EQ(wide.substr(0, expected.size()), expected);
    EXPECT_EQ(std::string(GetCommandLineA()).size(), wide.size());
}

} // namespace
