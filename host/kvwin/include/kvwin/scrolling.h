#pragma once
// Window scroll bars shown and hidden, scrolling a window's content and
// confining the cursor. Nothing is on a screen: scrolling repaints the
// uncovered and the moved area, and the confined cursor is only remembered.
#include "kvwin/user.h"

#define SB_BOTH 3
#define ESB_ENABLE_BOTH 0x0000
#define ESB_DISABLE_BOTH 0x0003

// Adds or removes WS_HSCROLL / WS_VSCROLL; the client area changes with them.
KV_EXPORT BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
// Without a screen an enabled bar is a shown one.
KV_EXPORT BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);
// Invalidates the part of `clip` (or the client area) that the move touches.
KV_EXPORT BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* rect, const RECT* clip);
// Null frees the cursor.
KV_EXPORT BOOL ClipCursor(const RECT* rect);
KV_EXPORT BOOL GetClipCursor(LPRECT rect);
