#pragma once
/// \file Access to the Windows visual styles, bound at run time by name, so
/// owner-drawn controls can draw themed when styles are available and fall
/// back to their classic drawing when an operation answers 0.
#include "kvbase/compat.h"
#include "kvbase/export.h"
#include "kvwin/gdi.h"
#include "kvwin/user.h"

using HTHEME = HANDLE;
struct MARGINS {
    int cxLeftWidth;
    int cxRightWidth;
    int cyTopHeight;
    int cyBottomHeight;
};
struct TRIVERTEX;

class KV_EXPORT QzUiXPThemeUtil {
public:
    QzUiXPThemeUtil();
    virtual ~QzUiXPThemeUtil();
    QzUiXPThemeUtil(const QzUiXPThemeUtil&) = delete;
    QzUiXPThemeUtil& operator=(const QzUiXPThemeUtil&) = delete;

    // 1 when a theme was opened; 0 without the library, a window, active
    // styles, or when a theme is open already.
    int openThemeData(HWND window, const wchar_t* classList);
    void closeThemeData();
    int isThemeActive();
    // The others: 1 when the library function was called, 0 when that was not possible.
    int drawThemeBackground(HDC dc, int part, int state, const RECT* rect);
    int drawThemeText(HDC dc, int part, int state, const wchar_t* text, int length, DWORD flags, DWORD flags2,
                      const RECT* rect);
    int getCurrentThemeName(wchar_t* fileName, int fileNameSize, wchar_t* colorName, int colorNameSize,
                            wchar_t* sizeName, int sizeNameSize);
    int getThemeColor(int part, int state, int property, COLORREF* color);
    int getThemeEnumValue(int part, int state, int property, int* value);
    int getThemeFilename(int part, int state, int property, wchar_t* buffer, int size);
    int getThemeInt(int part, int state, int property, int* value);
    int getThemeMargins(int part, int state, int property, MARGINS* margins);
    int getThemePosition(int part, int state, int property, POINT* point);
    // 1 or 0 from the library; -1 when no theme is open or the entry point is missing.
    int isThemeBackgroundPartiallyTransparent(int part, int state);
    // A bitmap of the current visual style ("\" and "." of the name read as "_"); null when none.
    HBITMAP loadThemeBitmap(const wchar_t* resourceName);
    int gradientFill(HDC dc, TRIVERTEX* vertices, unsigned vertexCount, void* mesh, unsigned meshCount, unsigned mode);
    int transparentBlt(HDC destination, int x, int y, int width, int height, HDC source, int xSource, int ySource,
                       int widthSource, int heightSource, unsigned transparentColour);

    bool isThemeOpen() const { return mTheme != nullptr; }

private:
    template <class Function>
    Function themeEntry(const char* name) const;
    template <class Function>
    Function imageEntry(const char* name) const;

    HINSTANCE mThemeLibrary = nullptr;
    HINSTANCE mStyleModule = nullptr;
    HINSTANCE mImageLibrary = nullptr;
    HTHEME mTheme = nullptr;
};
