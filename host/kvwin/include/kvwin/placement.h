#pragma once
// Window placement (normal rectangle, show command, flags), the window icons,
// context help and the few system values the dialog bases ask for.
#include "kvwin/user.h"

struct WINDOWPLACEMENT {
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};
typedef WINDOWPLACEMENT* LPWINDOWPLACEMENT;

// WM_HELP's record.
struct HELPINFO {
    UINT cbSize;
    int iContextType;
    int iCtrlId;
    HANDLE hItemHandle;
    ULONG_PTR dwContextId;
    POINT MousePos;
};
typedef HELPINFO* LPHELPINFO;

#define WM_SETICON 0x0080
#define ICON_SMALL 0
#define ICON_BIG 1
#define SC_CONTEXTHELP 0xF180
#define SM_CXSMSIZE 52
#define SM_CYMENUSIZE 55
#define TTS_BALLOON 0x40
#ifndef ID_HELP
#define ID_HELP 0xE146
#endif

// The normal rectangle is the window rectangle (screen coordinates for a
// top-level window, the parent's client coordinates for a child); showCmd is
// SW_SHOWMINIMIZED (2) or SW_SHOWMAXIMIZED (3) with WS_MINIMIZE or WS_MAXIMIZE, else
// SW_SHOWNORMAL, whether the window is visible or not; flags are 0.
// False for an unknown window or a length other than sizeof(WINDOWPLACEMENT).
KV_EXPORT BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement);
// Moves the window to the normal rectangle; a non-zero showCmd is then passed to
// ShowWindow, 0 leaves the visibility as it is.
KV_EXPORT BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement);
