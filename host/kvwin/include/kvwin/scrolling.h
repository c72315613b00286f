#pragma once
// Window scroll bars shown and hidden, scrolling a window's content and
// confining the cursor. Nothing is on a screen: scrolling repaints the
// uncovered and the moved area, and the confined cursor is only remembered.
#include "kvwin/user.h"

#define SB_BOTH 3
#define ESB_ENABLE_BOTH 0x0000
#define ESB_DISABLE_LTUP 0x0001
#define ESB_DISABLE_LEFT 0x0001
#define ESB_DISABLE_UP 0x0001
#define ESB_DISABLE_RTDN 0x0002
#define ESB_DISABLE_RIGHT 0x0002
#define ESB_DISABLE_DOWN 0x0002
#define ESB_DISABLE_BOTH 0x0003

// Adds or removes WS_HSCROLL / WS_VSCROLL (the client area changes with them); SB_CTL shows or
// hides the scroll bar control.
KV_EXPORT BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
// Enables or disables a bar's arrows (both: the whole bar); shows and hides nothing. FALSE when
// the arrows already were as asked.
KV_EXPORT BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);
// Invalidates the part of `clip` (or the client area) that the move touches.
KV_EXPORT BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* rect, const RECT* clip);
// Null frees the cursor.
KV_EXPORT BOOL ClipCursor(const RECT* rect);
KV_EXPORT BOOL GetClipCursor(LPRECT rect);
