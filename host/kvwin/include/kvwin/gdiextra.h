#pragma once
// GDI beyond the basic drawing: complex regions, gradient fills (msimg32),
// frame controls, icons and images loaded with their colour mapping.
#include "kvwin/gdi.h"

// Regions made of several rectangles; a DC clipped to one draws inside its parts.
#ifndef RGN_XOR
#define RGN_XOR 3
#endif
#ifndef RGN_DIFF
#define RGN_DIFF 4
#endif
KV_EXPORT int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode);
KV_EXPORT int OffsetRgn(HRGN region, int dx, int dy);
KV_EXPORT BOOL EqualRgn(HRGN a, HRGN b);
KV_EXPORT BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
KV_EXPORT BOOL RectInRegion(HRGN region, const RECT* rect);
KV_EXPORT BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
// Clipping of a DC by regions (device coordinates) and by a logical rectangle.
KV_EXPORT int ExtSelectClipRgn(HDC dc, HRGN region, int mode);
KV_EXPORT int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
// 1 and the clipping region, 0 without clipping, -1 on error.
KV_EXPORT int GetClipRgn(HDC dc, HRGN region);
// Window regions (window coordinates); the window owns the region handed over.
KV_EXPORT int SetWindowRgn(HWND window, HRGN region, BOOL redraw);
KV_EXPORT int GetWindowRgn(HWND window, HRGN region);

// Gradient fills (GRADIENT_FILL_RECT_H and _V; triangles are refused).
typedef unsigned short COLOR16;
struct TRIVERTEX {
    LONG x;
    LONG y;
    COLOR16 Red;
    COLOR16 Green;
    COLOR16 Blue;
    COLOR16 Alpha;
};
struct GRADIENT_RECT {
    ULONG UpperLeft;
    ULONG LowerRight;
};
#define GRADIENT_FILL_RECT_H 0x00000000
#define GRADIENT_FILL_RECT_V 0x00000001
#define GRADIENT_FILL_TRIANGLE 0x00000002
KV_EXPORT BOOL GradientFill(HDC dc, TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, ULONG mode);

// Frame controls: caption buttons, scroll arrows, push buttons, check boxes and radio buttons in the classic look.
#define DFC_CAPTION 1
#define DFC_MENU 2
#define DFC_SCROLL 3
#define DFC_BUTTON 4
#define DFCS_CAPTIONCLOSE 0x0000
#define DFCS_CAPTIONMIN 0x0001
#define DFCS_CAPTIONMAX 0x0002
#define DFCS_CAPTIONRESTORE 0x0003
#define DFCS_CAPTIONHELP 0x0004
#define DFCS_SCROLLUP 0x0000
#define DFCS_SCROLLDOWN 0x0001
#define DFCS_SCROLLLEFT 0x0002
#define DFCS_SCROLLRIGHT 0x0003
#define DFCS_BUTTONCHECK 0x0000
#define DFCS_BUTTONRADIO 0x0004
#define DFCS_BUTTON3STATE 0x0008
#define DFCS_BUTTONPUSH 0x0010
#define DFCS_INACTIVE 0x0100
#define DFCS_PUSHED 0x0200
#define DFCS_CHECKED 0x0400
#define DFCS_FLAT 0x4000
#define DFCS_MONO 0x8000
KV_EXPORT BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state);

// Icons: stock icons (LoadIconW with a null instance) draw as small coloured
// signs; icons made by CreateIconIndirect draw their own pixels through their mask.
#define IDI_HAND MAKEINTRESOURCEW(32513)
#define IDI_QUESTION MAKEINTRESOURCEW(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCEW(32515)
#define IDI_ASTERISK MAKEINTRESOURCEW(32516)
#define IDI_WINLOGO MAKEINTRESOURCEW(32517)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK
struct ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};
#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
#define DI_DEFAULTSIZE 0x0008
KV_EXPORT HICON CreateIconIndirect(ICONINFO* info);
KV_EXPORT BOOL GetIconInfo(HICON icon, ICONINFO* info);
KV_EXPORT BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerFree,
                          UINT flags);
KV_EXPORT BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

// Images from the resource modules.
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define LR_DEFAULTCOLOR 0x0000
#define LR_MONOCHROME 0x0001
#define LR_LOADFROMFILE 0x0010
#define LR_LOADTRANSPARENT 0x0020
#define LR_DEFAULTSIZE 0x0040
#define LR_LOADMAP3DCOLORS 0x1000
#define LR_CREATEDIBSECTION 0x2000
#define LR_SHARED 0x8000
// LR_LOADMAP3DCOLORS maps the greys RGB(128,128,128), RGB(192,192,192) and
// RGB(223,223,223) to COLOR_3DSHADOW, COLOR_3DFACE and COLOR_3DLIGHT;
// LR_LOADTRANSPARENT maps the colour of the top-left pixel to COLOR_WINDOW
// (COLOR_3DFACE together with LR_LOADMAP3DCOLORS); LR_MONOCHROME makes a
// 1-bpp bitmap. A width or height other than 0 stretches the bitmap.
KV_EXPORT HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height, UINT flags);
