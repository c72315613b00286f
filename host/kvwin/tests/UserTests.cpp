// The window table, messages, focus, timers on the virtual clock, hooks and
// the clipboard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "UiTestSupport.h"
#include "kvbase/Clock.h"

using namespace kvwintest;

namespace {

std::vector<UINT>* gLog = nullptr;
WNDPROC gPrevious = nullptr;

LRESULT loggingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (gLog) gLog->push_back(m);
    return CallWindowProcW(gPrevious, h, m, w, l);
}

} // namespace

TEST(KvwinUser, HandlesAreNeverReusedAndChildrenAreFoundById) {
    HWND top = plainWindow();
    HWND a = CreateWindowExW(0, L"Button", L"a", WS_CHILD, 0, 0, 10, 10, top,
                             reinterpret_cast<HMENU>(static_cast<intptr_t>(5)), nullptr, nullptr);
    ASSERT_TRUE(a);
    EXPECT_EQ(GetDlgItem(top, 5), a);
    EXPECT_EQ(GetDlgCtrlID(a), 5);
    EXPECT_EQ(GetParent(a), top);
    ASSERT_TRUE(DestroyWindow(a));
    EXPECT_FALSE(IsWindow(a));
    EXPECT_EQ(GetDlgItem(top, 5), nullptr);
    HWND b = CreateWindowExW(0, L"Button", L"b", WS_CHILD, 0, 0, 10, 10, top,
                             reinterpret_cast<HMENU>(static_cast<intptr_t>(5)), nullptr, nullptr);
    EXPECT_NE(a, b) << "a destroyed window's handle must not come back";
    EXPECT_EQ(GetDlgItem(top, 5), b);
    // Destroying the parent destroys the child.
    DestroyWindow(top);
    EXPECT_FALSE(IsWindow(b));
    EXPECT_EQ(CreateWindowExW(0, L"NoSuchClass", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST(KvwinUser, ProcedureHookingSeesMessagesAndCallsThePrevious) {
    HWND top = plainWindow();
    std::vector<UINT> log;
    gLog = &log;
    gPrevious =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(loggingProc)));
    ASSERT_TRUE(gPrevious);
    SetWindowTextW(top, L"neu");
    wchar_t buf[16];
    EXPECT_EQ(GetWindowTextW(top, buf, 16), 3);
    EXPECT_STREQ(buf, L"neu");
    EXPECT_EQ(log, (std::vector<UINT>{WM_SETTEXT, WM_GETTEXT}));
    gLog = nullptr;
    DestroyWindow(top);
}

TEST(KvwinUser, KillFocusNamesTheNewWindowAndActivationFollowsDestruction) {
    HWND top = plainWindow();
    HWND e1 = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, top,
                              reinterpret_cast<HMENU>(static_cast<intptr_t>(1)), nullptr, nullptr);
    HWND e2 = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, 0, 30, 50, 20, top,
                              reinterpret_cast<HMENU>(static_cast<intptr_t>(2)), nullptr, nullptr);
    SetFocus(e1);
    std::vector<std::pair<UINT, WPARAM>> seen;
    kvwin::setMessageObserver([&](HWND h, UINT m, WPARAM w, LPARAM) {
        if (h == e1 && m == WM_KILLFOCUS) seen.push_back({m, w});
    });
    SetFocus(e2);
    kvwin::setMessageObserver(nullptr);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(reinterpret_cast<HWND>(seen[0].second), e2);
    EXPECT_EQ(GetFocus(), e2);
    EXPECT_EQ(GetActiveWindow(), top);
    HWND second = plainWindow();
    SetActiveWindow(second);
    EXPECT_EQ(GetActiveWindow(), second);
    DestroyWindow(second);
    EXPECT_EQ(GetActiveWindow(), top) << "the previous window is active again";
    DestroyWindow(top);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST(KvwinUser, GetMessageAnswersMinusOneWhenNothingCanArriveAndTimersFollowTheVirtualClock) {
    // A fixed time: only the virtual advances move the clock, so a loaded machine's real
    // milliseconds between the steps cannot make the timer due early.
    ::setenv("KORVEX_FIXED_TIME", "2024-05-01T10:00:00", 1);
    struct Unfix {
        ~Unfix() { ::unsetenv("KORVEX_FIXED_TIME"); }
    } unfix;
    MSG m{};
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {}
    EXPECT_EQ(GetMessageW(&m, nullptr, 0, 0), -1);
    HWND top = plainWindow();
    ASSERT_EQ(SetTimer(top, 7, 500, nullptr), 7u);
    EXPECT_EQ(GetMessageW(&m, nullptr, 0, 0), -1) << "not due yet";
    kv::Clock::advance(499);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    kv::Clock::advance(1);
    ASSERT_EQ(GetMessageW(&m, nullptr, 0, 0), TRUE);
    EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) << "the timer restarted";
    EXPECT_TRUE(KillTimer(top, 7));
    kv::Clock::advance(1000);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    PostMessageW(top, WM_USER + 1, 3, 4);
    PostQuitMessage(2);
    ASSERT_EQ(GetMessageW(&m, nullptr, 0, 0), TRUE);
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 1));
    EXPECT_EQ(GetMessageW(&m, nullptr, 0, 0), FALSE) << "WM_QUIT";
    EXPECT_EQ(m.wParam, 2u);
    DestroyWindow(top);
}

TEST(KvwinUser, CaptureRoutesMouseInputAndWindowFromPointFindsTheDeepestChild) {
    HWND top = plainWindow(300, 200);
    HWND b = CreateWindowExW(0, L"Button", L"B", WS_CHILD | WS_VISIBLE, 10, 20, 40, 20, top,
                             reinterpret_cast<HMENU>(static_cast<intptr_t>(9)), nullptr, nullptr);
    EXPECT_EQ(WindowFromPoint(POINT{100 + 15, 100 + 25}), b);
    EXPECT_EQ(WindowFromPoint(POINT{100 + 200, 100 + 150}), top);
    EXPECT_EQ(WindowFromPoint(POINT{5, 5}), nullptr);
    SetCapture(b);
    POINT p{200, 150};
    kvwin::postClick(top, &p);
    MSG m{};
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, b) << "the capture window takes mouse input";
    EXPECT_EQ(GET_X_LPARAM(m.lParam), 190);
    ReleaseCapture();
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {}
    DestroyWindow(top);
}

namespace {
std::vector<std::wstring>* gEvents = nullptr;
LRESULT cbtHook(int code, WPARAM w, LPARAM l) {
    if (gEvents && code == HCBT_CREATEWND) gEvents->push_back(L"cbt-create");
    return CallNextHookEx(nullptr, code, w, l);
}
LRESULT procA(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_NCCREATE && gEvents) gEvents->push_back(L"A:nccreate");
    return DefWindowProcW(h, m, w, l);
}
LRESULT procB(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_NCCREATE && gEvents) gEvents->push_back(L"B:nccreate");
    return DefWindowProcW(h, m, w, l);
}
} // namespace

TEST(KvwinUser, ClassesPerInstanceAndTheCreationHookComeFirst) {
    // Two resource-module instances register the same class name.
    static int moduleA = 0, moduleB = 0;
    auto instA = reinterpret_cast<HINSTANCE>(&moduleA), instB = reinterpret_cast<HINSTANCE>(&moduleB);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpszClassName = L"QzUiGridCtrl";
    wc.lpfnWndProc = procA;
    wc.hInstance = instA;
    ASSERT_TRUE(RegisterClassExW(&wc));
    EXPECT_FALSE(RegisterClassExW(&wc)) << "twice for the same instance";
    wc.lpfnWndProc = procB;
    wc.hInstance = instB;
    ASSERT_TRUE(RegisterClassExW(&wc));
    std::vector<std::wstring> events;
    gEvents = &events;
    HHOOK hook = SetWindowsHookExW(WH_CBT, cbtHook, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(hook);
    HWND a = CreateWindowExW(0, L"QzUiGridCtrl", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, instA, nullptr);
    HWND b = CreateWindowExW(0, L"qzuigridctrl", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, instB, nullptr);
    UnhookWindowsHookEx(hook);
    gEvents = nullptr;
    EXPECT_EQ(events, (std::vector<std::wstring>{L"cbt-create", L"A:nccreate", L"cbt-create", L"B:nccreate"}));
    DestroyWindow(a);
    DestroyWindow(b);
    EXPECT_TRUE(UnregisterClassW(L"QzUiGridCtrl", instA));
    EXPECT_TRUE(UnregisterClassW(L"QzUiGridCtrl", instB));
}

TEST(KvwinUser, ClipboardKeepsRegisteredFormats) {
    UINT f = RegisterClipboardFormatW(L"Korvex Objects");
    EXPECT_GE(f, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormatW(L"korvex objects"), f);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr)) << "already open";
    EmptyClipboard();
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(GlobalLock(mem), "abc", 4);
    SetClipboardData(f, mem);
    CloseClipboard();
    EXPECT_TRUE(IsClipboardFormatAvailable(f));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(GetClipboardData(f))), "abc");
    EmptyClipboard();
    CloseClipboard();
    wchar_t name[32];
    EXPECT_GT(GetClipboardFormatNameW(f, name, 32), 0);
    EXPECT_STREQ(name, L"Korvex Objects");
}

TEST(KvwinUser, FixedPaletteMetricsAndRectangles) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(240, 240, 240));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(MulDiv(7, 6, 4), 11) << "halves round away from zero";
    EXPECT_EQ(MulDiv(-7, 6, 4), -11);
    EXPECT_EQ(MulDiv(1, 2, 0), -1);
    DestroyWindow(plainWindow()); // registers the class
    HWND top = CreateWindowExW(0, L"KvTestPlain", L"", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 200, 100, nullptr,
                               nullptr, nullptr, nullptr);
    RECT c{};
    GetClientRect(top, &c);
    EXPECT_EQ(c.right, 200 - 2 * GetSystemMetrics(SM_CXDLGFRAME));
    EXPECT_EQ(c.bottom, 100 - GetSystemMetrics(SM_CYCAPTION) - 2 * GetSystemMetrics(SM_CYDLGFRAME));
    DestroyWindow(top);
}
