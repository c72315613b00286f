#pragma once
#include <cstddef>

// The non-client area of windows: frame and caption metrics, the system's
// non-client parameters, hit testing, painting and the mouse messages of the
// frame and caption, mouse tracking, and sizing by an edge as a user's drag does.
#include "kvwin/gdiextra.h"
#include "kvwin/headless.h"
#include "kvwin/sizing.h"
#include "kvwin/user.h"

// Metrics of the caption buttons (SM_CXSIZE: width of a caption button).
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CYSMCAPTION 51
#ifndef SM_CXSMSIZE
#define SM_CXSMSIZE 52
#endif
#define SM_CYSMSIZE 53

// Messages of the non-client area.
#define WM_NCCALCSIZE 0x0083
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
#define WM_NCRBUTTONDBLCLK 0x00A6
#define WM_RBUTTONDBLCLK 0x0206
#define WM_NCMOUSEHOVER 0x02A0
#define WM_NCMOUSELEAVE 0x02A2
#define WM_THEMECHANGED 0x031A

// WM_NCHITTEST answers besides HTNOWHERE, HTCLIENT, HTCAPTION and HTCLOSE.
#define HTERROR (-2)
#define HTTRANSPARENT (-1)
#define HTSYSMENU 3
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTMINBUTTON 8
#define HTMAXBUTTON 9
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18
#define HTHELP 21

// System commands besides SC_CLOSE, SC_SIZE and SC_CONTEXTHELP.
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_RESTORE 0xF120

// Extended styles of the caption.
#define WS_EX_CONTEXTHELP 0x00000400L
#define WS_EX_RIGHT 0x00001000L

#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800

// WM_HELP's context types.
#define HELPINFO_WINDOW 0x0001
#define HELPINFO_MENUITEM 0x0002

// Minimized and maximized windows: the stand-in shows every window normal.
KV_EXPORT BOOL IsIconic(HWND hwnd);
KV_EXPORT BOOL IsZoomed(HWND hwnd);

// Mouse tracking: WM_MOUSELEAVE (WM_NCMOUSELEAVE with TME_NONCLIENT) is posted
// once when the mouse leaves the client (non-client) area of the window.
struct TRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
};
typedef TRACKMOUSEEVENT* LPTRACKMOUSEEVENT;
#define TME_HOVER 0x00000001
#define TME_LEAVE 0x00000002
#define TME_NONCLIENT 0x00000010
#define TME_QUERY 0x40000000
#define TME_CANCEL 0x80000000
KV_EXPORT BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track);

// The system's parameters: the non-client metrics (fonts and sizes of captions,
// menus, status and message texts), the gradient-caption setting (on) and the lines
// a notch of the mouse wheel scrolls (the profile's "WheelScrollLines").
#define SPI_GETWHEELSCROLLLINES 0x0068
#define WHEEL_PAGESCROLL 0xFFFFFFFFu
#define SPI_GETNONCLIENTMETRICS 0x0029
#define SPI_SETNONCLIENTMETRICS 0x002A
#define SPI_GETGRADIENTCAPTIONS 0x1008
#define SPI_SETGRADIENTCAPTIONS 0x1009
struct NONCLIENTMETRICSW {
    UINT cbSize;
    int iBorderWidth;
    int iScrollWidth;
    int iScrollHeight;
    int iCaptionWidth;
    int iCaptionHeight;
    LOGFONTW lfCaptionFont;
    int iSmCaptionWidth;
    int iSmCaptionHeight;
    LOGFONTW lfSmCaptionFont;
    int iMenuWidth;
    int iMenuHeight;
    LOGFONTW lfMenuFont;
    LOGFONTW lfStatusFont;
    LOGFONTW lfMessageFont;
    int iPaddedBorderWidth;
};
// The classic size of the record, without iPaddedBorderWidth (500 bytes with the
// platform's 2-byte characters); SPI_GETNONCLIENTMETRICS takes it and the full size.
#define KV_NONCLIENTMETRICS_CLASSIC_SIZE (offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth))
// SPI_GETGRADIENTCAPTIONS: pvParam points to a BOOL. SPI_SETGRADIENTCAPTIONS:
// pvParam is the new value itself (cast to a pointer). SPI_GETWHEELSCROLLLINES: pvParam
// points to a UINT (WHEEL_PAGESCROLL for a page a notch).
KV_EXPORT BOOL SystemParametersInfoW(UINT action, UINT uiParam, void* pvParam, UINT winIni);

namespace kvwin {
// Posts a mouse message as the mouse at a screen point produces it: to the
// capture window, else to the window under the point. There WM_NCHITTEST
// decides: a non-client answer turns the message into its WM_NC… form with the
// hit code and the screen point. Without a window under the point only the
// leave notifications of TrackMouseEvent are posted.
KV_EXPORT void postMouseAt(UINT message, POINT screen);
// Sizing by an edge (WMSZ_…) to a proposed window rectangle, as a drag of the
// frame does: WM_SIZING may change the rectangle, WM_GETMINMAXINFO limits it
// (the moving edges give way), then the window is moved there.
KV_EXPORT BOOL sizeByEdge(HWND window, UINT edge, RECT proposed);
} // namespace kvwin
