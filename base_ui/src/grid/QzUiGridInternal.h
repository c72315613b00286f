#pragma once
// Window-system values the grid uses that the platform headers leave out.
#include "kvwin/windows.h"

#ifndef CS_VREDRAW
#define CS_VREDRAW 0x0001
#endif
#ifndef CS_HREDRAW
#define CS_HREDRAW 0x0002
#endif
#ifndef CS_DBLCLKS
#define CS_DBLCLKS 0x0008
#endif
#ifndef CS_SAVEBITS
#define CS_SAVEBITS 0x0800
#endif
#ifndef WM_SYSCOLORCHANGE
#define WM_SYSCOLORCHANGE 0x0015
#endif
#ifndef WM_SETTINGCHANGE
#define WM_SETTINGCHANGE 0x001A
#endif
#ifndef WM_NCMOUSEMOVE
#define WM_NCMOUSEMOVE 0x00A0
#endif
#ifndef WM_NCLBUTTONDOWN
#define WM_NCLBUTTONDOWN 0x00A1
#endif
#ifndef WM_NCRBUTTONDOWN
#define WM_NCRBUTTONDOWN 0x00A4
#endif
#ifndef WM_NCMBUTTONDOWN
#define WM_NCMBUTTONDOWN 0x00A7
#endif
#ifndef WM_SYSCHAR
#define WM_SYSCHAR 0x0106
#endif
#ifndef WM_MBUTTONDOWN
#define WM_MBUTTONDOWN 0x0207
#endif
#ifndef VK_INSERT
#define VK_INSERT 0x2D
#endif
#ifndef FW_SEMIBOLD
#define FW_SEMIBOLD 600
#endif
#ifndef HWND_TOPMOST
#define HWND_TOPMOST (reinterpret_cast<HWND>(static_cast<intptr_t>(-1)))
#endif
#ifndef GMEM_DDESHARE
#define GMEM_DDESHARE 0x2000
#endif
#ifndef SB_LINELEFT
#define SB_LINELEFT 0
#define SB_LINERIGHT 1
#define SB_PAGELEFT 2
#define SB_PAGERIGHT 3
#define SB_LEFT 6
#define SB_RIGHT 7
#endif

namespace zeva::grid {
// The user's lines per wheel notch, -1 for a page per notch, at most 100.
int wheelLines();
// Whether a key leaves an in-place editor or moves the current cell.
inline bool isNavigationKey(unsigned key) {
    return key == VK_PRIOR || key == VK_NEXT || (key >= VK_LEFT && key <= VK_DOWN);
}
} // namespace zeva::grid
#ifndef UDS_ALIGNLEFT
#define UDS_ALIGNLEFT 0x0008
#endif
namespace zeva::grid {
// Posted to a grid to delete its closed editors.
constexpr UINT kFreeEditorsMessage = WM_APP + 0x3A1;
} // namespace zeva::grid
#ifndef CB_SETHORIZONTALEXTENT
#define CB_SETHORIZONTALEXTENT 0x015E
#endif
