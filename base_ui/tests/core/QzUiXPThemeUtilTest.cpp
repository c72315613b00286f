// Visual styles bound at run time: without the theme library every theme
// operation answers 0; with a stand-in library the open theme is kept once.
#include <gtest/gtest.h>

#include <cwchar>

#include "../UiTestSupport.h"
#include "ZevaBaseUi/QzUiXPThemeUtil.h"
#include "kvwin/modules.h"
#include "kvwin/windows.h"

namespace {

int gOpened = 0;
int gClosed = 0;
BOOL gActive = TRUE;

BOOL fakeIsThemeActive() { return gActive; }
HTHEME fakeOpenThemeData(HWND, LPCWSTR) {
    ++gOpened;
    return reinterpret_cast<HTHEME>(static_cast<uintptr_t>(0x100 + gOpened));
}
HRESULT fakeCloseThemeData(HTHEME) {
    ++gClosed;
    return 0;
}
HRESULT fakeGetCurrentThemeName(LPWSTR file, int size, LPWSTR, int, LPWSTR, int) {
    std::wcsncpy(file, L"FakeStyle.msstyles", static_cast<size_t>(size));
    return 0;
}
HRESULT fakeGetThemeColor(HTHEME, int, int, int, COLORREF* color) {
    *color = 0x00112233;
    return 0;
}
BOOL fakePartiallyTransparent(HTHEME, int, int) { return FALSE; }

using uitest::proc;

void installFakeThemeLibrary() {
    kvwin::registerPseudoModule(L"FakeStyle.msstyles");
    kvwin::registerPseudoModule(L"UxTheme.dll",
                                {{"IsThemeActive", proc(&fakeIsThemeActive)},
                                 {"OpenThemeData", proc(&fakeOpenThemeData)},
                                 {"CloseThemeData", proc(&fakeCloseThemeData)},
                                 {"GetCurrentThemeName", proc(&fakeGetCurrentThemeName)},
                                 {"GetThemeColor", proc(&fakeGetThemeColor)},
                                 {"IsThemeBackgroundPartiallyTransparent", proc(&fakePartiallyTransparent)}});
}

HWND makeWindow() {
    return CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
}

TEST(XPThemeUtil, WithoutTheThemeLibraryEveryThemeOperationAnswersZero) {
    QzUiXPThemeUtil theme;
    HWND window = makeWindow();
    EXPECT_EQ(theme.openThemeData(window, L"WINDOW"), 0);
    EXPECT_EQ(theme.isThemeActive(), 0);
    COLORREF color = 0;
    EXPECT_EQ(theme.getThemeColor(1, 1, 1, &color), 0);
    EXPECT_EQ(theme.isThemeBackgroundPartiallyTransparent(1, 1), -1);
    EXPECT_EQ(theme.loadThemeBitmap(L"a\\b.bmp"), nullptr);
    // The image library is the host's own.
    HDC dc = GetDC(window);
    EXPECT_EQ(theme.transparentBlt(dc, 0, 0, 1, 1, dc, 0, 0, 1, 1, 0), 1);
    ReleaseDC(window, dc);
    DestroyWindow(window);
}

TEST(XPThemeUtil, ThemeOpensOnceAndClosesWithTheObject) {
    installFakeThemeLibrary();
    HWND window = makeWindow();
    {
        QzUiXPThemeUtil theme;
        EXPECT_EQ(theme.openThemeData(nullptr, L"WINDOW"), 0);
        EXPECT_EQ(theme.openThemeData(window, L"WINDOW"), 1);
        EXPECT_EQ(theme.openThemeData(window, L"BUTTON"), 0);
        EXPECT_EQ(gOpened, 1);
        COLORREF color = 0;
        EXPECT_EQ(theme.getThemeColor(1, 1, 1, &color), 1);
        EXPECT_EQ(color, 0x00112233u);
        EXPECT_EQ(theme.isThemeBackgroundPartiallyTransparent(1, 1), 0);
        // An entry point the library lacks.
        int value = 0;
        EXPECT_EQ(theme.getThemeInt(1, 1, 1, &value), 0);
    }
    EXPECT_EQ(gClosed, 1);

    gActive = FALSE;
    QzUiXPThemeUtil inactive;
    EXPECT_EQ(inactive.openThemeData(window, L"WINDOW"), 0);
    EXPECT_EQ(inactive.getThemeColor(1, 1, 1, nullptr), 0);
    DestroyWindow(window);
}

} // namespace
