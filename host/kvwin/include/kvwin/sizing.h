#pragma once
// Window sizing: the size-limit and sizing-edge messages and deferred
// window positioning (a batch of SetWindowPos calls applied at the end).
#include "kvwin/user.h"

#ifndef WM_GETMINMAXINFO
#define WM_GETMINMAXINFO 0x0024
#endif
#ifndef WM_SIZING
#define WM_SIZING 0x0214
#endif
#ifndef WMSZ_LEFT
#define WMSZ_LEFT 1
#define WMSZ_RIGHT 2
#define WMSZ_TOP 3
#define WMSZ_TOPLEFT 4
#define WMSZ_TOPRIGHT 5
#define WMSZ_BOTTOM 6
#define WMSZ_BOTTOMLEFT 7
#define WMSZ_BOTTOMRIGHT 8
#endif
#ifndef SC_SIZE
#define SC_SIZE 0xF000
#endif

#ifndef KV_MINMAXINFO_DEFINED
#define KV_MINMAXINFO_DEFINED
struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};
typedef MINMAXINFO* LPMINMAXINFO;
#endif

struct KvDeferTag;
typedef KvDeferTag* HDWP;

// The batch holds the positions; EndDeferWindowPos applies them in order.
// A null batch or a window that no longer exists makes DeferWindowPos answer null
// (the batch is then released).
KV_EXPORT HDWP BeginDeferWindowPos(int count);
KV_EXPORT HDWP DeferWindowPos(HDWP batch, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
KV_EXPORT BOOL EndDeferWindowPos(HDWP batch);
