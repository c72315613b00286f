/// \file Visual styles bound at run time: a missing library, entry point or
/// closed theme only makes an operation answer that nothing was done.
#include "ZevaBaseUi/QzUiXPThemeUtil.h"

#include <new>
#include <string>

#include "kvwin/kernel.h"
#include "kvwin/modules.h"
#include "mfcx/module.h"

namespace {

using IsThemeActiveFn = BOOL (*)();
using OpenThemeDataFn = HTHEME (*)(HWND, LPCWSTR);
using CloseThemeDataFn = HRESULT (*)(HTHEME);
using DrawThemeBackgroundFn = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, const RECT*);
using DrawThemeTextFn = HRESULT (*)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, DWORD, const RECT*);
using GetCurrentThemeNameFn = HRESULT (*)(LPWSTR, int, LPWSTR, int, LPWSTR, int);
using GetThemeColorFn = HRESULT (*)(HTHEME, int, int, int, COLORREF*);
using GetThemeIntFn = HRESULT (*)(HTHEME, int, int, int, int*);
using GetThemeFilenameFn = HRESULT (*)(HTHEME, int, int, int, LPWSTR, int);
using GetThemeMarginsFn = HRESULT (*)(HTHEME, HDC, int, int, int, const RECT*, MARGINS*);
using GetThemePositionFn = HRESULT (*)(HTHEME, int, int, int, POINT*);
using IsThemeBackgroundPartiallyTransparentFn = BOOL (*)(HTHEME, int, int);
using GradientFillFn = BOOL (*)(HDC, TRIVERTEX*, ULONG, void*, ULONG, ULONG);
using TransparentBltFn = BOOL (*)(HDC, int, int, int, int, HDC, int, int, int, int, UINT);

constexpr int kNameSize = 260;

// Visual styles exist from Windows 5.1 on.
bool stylesSupported() {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (!::GetVersionExW(&info)) return false;
    return info.dwMajorVersion > 5 || (info.dwMajorVersion == 5 && info.dwMinorVersion >= 1);
}

} // namespace

template <class Function>
Function QzUiXPThemeUtil::themeEntry(const char* name) const {
    if (!mThemeLibrary) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(mThemeLibrary, name)));
}

template <class Function>
Function QzUiXPThemeUtil::imageEntry(const char* name) const {
    if (!mImageLibrary) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(mImageLibrary, name)));
}

QzUiXPThemeUtil::QzUiXPThemeUtil() {
    if (stylesSupported()) mThemeLibrary = AfxLoadLibrary(L"UxTheme.dll");
    mImageLibrary = AfxLoadLibrary(L"msimg32.dll");
}

QzUiXPThemeUtil::~QzUiXPThemeUtil() {
    closeThemeData();
    if (mThemeLibrary) AfxFreeLibrary(mThemeLibrary);
    if (mImageLibrary) AfxFreeLibrary(mImageLibrary);
}

int QzUiXPThemeUtil::openThemeData(HWND window, const wchar_t* classList) {
    if (!mThemeLibrary || !window || mTheme) return 0;
    auto active = themeEntry<IsThemeActiveFn>("IsThemeActive");
    auto open = themeEntry<OpenThemeDataFn>("OpenThemeData");
    if (!active || !active() || !open) return 0;
    mTheme = open(window, classList);
    if (!mTheme) return 0;
    wchar_t fileName[kNameSize] = {}, colorName[kNameSize] = {}, sizeName[kNameSize] = {};
    auto name = themeEntry<GetCurrentThemeNameFn>("GetCurrentThemeName");
    if (name && name(fileName, kNameSize, colorName, kNameSize, sizeName, kNameSize) >= 0)
        mStyleModule = AfxLoadLibrary(fileName);
    if (!mStyleModule) {
        closeThemeData();
        return 0;
    }
    return 1;
}

void QzUiXPThemeUtil::closeThemeData() {
    if (mTheme) {
        if (auto close = themeEntry<CloseThemeDataFn>("CloseThemeData")) close(mTheme);
        mTheme = nullptr;
    }
    if (mStyleModule) {
        AfxFreeLibrary(mStyleModule);
        mStyleModule = nullptr;
    }
}

int QzUiXPThemeUtil::isThemeActive() {
    auto active = themeEntry<IsThemeActiveFn>("IsThemeActive");
    return active ? static_cast<int>(active()) : 0;
}

int QzUiXPThemeUtil::drawThemeBackground(HDC dc, int part, int state, const RECT* rect) {
    auto draw = mTheme ? themeEntry<DrawThemeBackgroundFn>("DrawThemeBackground") : nullptr;
    if (!draw) return 0;
    draw(mTheme, dc, part, state, rect, nullptr);
    return 1;
}

int QzUiXPThemeUtil::drawThemeText(HDC dc, int part, int state, const wchar_t* text, int length, DWORD flags,
                                   DWORD flags2, const RECT* rect) {
    auto draw = themeEntry<DrawThemeTextFn>("DrawThemeText");
    if (!draw) return 0;
    draw(mTheme, dc, part, state, text, length, flags, flags2, rect);
    return 1;
}

int QzUiXPThemeUtil::getCurrentThemeName(wchar_t* fileName, int fileNameSize, wchar_t* colorName, int colorNameSize,
                                         wchar_t* sizeName, int sizeNameSize) {
    auto name = themeEntry<GetCurrentThemeNameFn>("GetCurrentThemeName");
    if (!name) return 0;
    name(fileName, fileNameSize, colorName, colorNameSize, sizeName, sizeNameSize);
    return 1;
}

int QzUiXPThemeUtil::getThemeColor(int part, int state, int property, COLORREF* color) {
    auto get = mTheme ? themeEntry<GetThemeColorFn>("GetThemeColor") : nullptr;
    if (!get) return 0;
    get(mTheme, part, state, property, color);
    return 1;
}

int QzUiXPThemeUtil::getThemeEnumValue(int part, int state, int property, int* value) {
    auto get = mTheme ? themeEntry<GetThemeIntFn>("GetThemeEnumValue") : nullptr;
    if (!get) return 0;
    get(mTheme, part, state, property, value);
    return 1;
}

int QzUiXPThemeUtil::getThemeFilename(int part, int state, int property, wchar_t* buffer, int size) {
    auto get = mTheme ? themeEntry<GetThemeFilenameFn>("GetThemeFilename") : nullptr;
    if (!get) return 0;
    get(mTheme, part, state, property, buffer, size);
    return 1;
}

int QzUiXPThemeUtil::getThemeInt(int part, int state, int property, int* value) {
    auto get = mTheme ? themeEntry<GetThemeIntFn>("GetThemeInt") : nullptr;
    if (!get) return 0;
    get(mTheme, part, state, property, value);
    return 1;
}

int QzUiXPThemeUtil::getThemeMargins(int part, int state, int property, MARGINS* margins) {
    auto get = mTheme ? themeEntry<GetThemeMarginsFn>("GetThemeMargins") : nullptr;
    if (!get) return 0;
    get(mTheme, nullptr, part, state, property, nullptr, margins);
    return 1;
}

int QzUiXPThemeUtil::getThemePosition(int part, int state, int property, POINT* point) {
    auto get = mTheme ? themeEntry<GetThemePositionFn>("GetThemePosition") : nullptr;
    if (!get) return 0;
    get(mTheme, part, state, property, point);
    return 1;
}

int QzUiXPThemeUtil::isThemeBackgroundPartiallyTransparent(int part, int state) {
    auto get =
        mTheme ? themeEntry<IsThemeBackgroundPartiallyTransparentFn>("IsThemeBackgroundPartiallyTransparent") : nullptr;
    if (!get) return -1;
    return get(mTheme, part, state) ? 1 : 0;
}

HBITMAP QzUiXPThemeUtil::loadThemeBitmap(const wchar_t* resourceName) {
    if (!mStyleModule || !resourceName) return nullptr;
    try {
        std::wstring name(resourceName);
        for (wchar_t& c : name)
            if (c == L'\\' || c == L'.') c = L'_';
        return ::LoadBitmapW(mStyleModule, name.c_str());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

int QzUiXPThemeUtil::gradientFill(HDC dc, TRIVERTEX* vertices, unsigned vertexCount, void* mesh, unsigned meshCount,
                                  unsigned mode) {
    auto fill = imageEntry<GradientFillFn>("GradientFill");
    if (!fill) return 0;
    fill(dc, vertices, vertexCount, mesh, meshCount, mode);
    return 1;
}

int QzUiXPThemeUtil::transparentBlt(HDC destination, int x, int y, int width, int height, HDC source, int xSource,
                                    int ySource, int widthSource, int heightSource, unsigned transparentColour) {
    auto blt = imageEntry<TransparentBltFn>("TransparentBlt");
    if (!blt) return 0;
    blt(destination, x, y, width, height, source, xSource, ySource, widthSource, heightSource, transparentColour);
    return 1;
}
