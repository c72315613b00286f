#pragma once
// USER without a screen: the window table, classes, messages, focus, capture,
// timers on the virtual clock, system colours and metrics, the clipboard and
// menus. Windows are objects in a table; nothing is shown. Only the W names
// are declared (no generic-name macros: they would rename members such as
// CString::LoadString).
#include "kvwin/types.h"
#include "kvwin/msgbox.h"

struct KvWindowTag;
typedef KvWindowTag* HWND;
struct KvMenuTag;
typedef KvMenuTag* HMENU;
struct KvGdiTag;
typedef KvGdiTag* HDC;
typedef KvGdiTag* HGDIOBJ;
typedef KvGdiTag* HBITMAP;
typedef KvGdiTag* HBRUSH;
typedef KvGdiTag* HPEN;
typedef KvGdiTag* HFONT;
typedef KvGdiTag* HRGN;
typedef KvGdiTag* HENHMETAFILE;
typedef KvGdiTag* HPALETTE;
struct KvIconTag;
typedef KvIconTag* HICON;
typedef KvIconTag* HCURSOR;
typedef void* HGLOBAL;
typedef HANDLE HRSRC;
typedef DWORD COLORREF;
typedef WORD ATOM;

struct POINT {
    LONG x, y;
};
typedef POINT* LPPOINT;
struct SIZE {
    LONG cx, cy;
};
typedef SIZE* LPSIZE;
struct RECT {
    LONG left, top, right, bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

#define RGB(r, g, b)                                                                                                   \
    (static_cast<COLORREF>((static_cast<BYTE>(r)) | (static_cast<DWORD>(static_cast<BYTE>(g)) << 8) |                  \
                           (static_cast<DWORD>(static_cast<BYTE>(b)) << 16)))
#define GetRValue(c) (static_cast<BYTE>((c)&0xFF))
#define GetGValue(c) (static_cast<BYTE>(((c) >> 8) & 0xFF))
#define GetBValue(c) (static_cast<BYTE>(((c) >> 16) & 0xFF))
#define MAKELONG(lo, hi)                                                                                               \
    (static_cast<LONG>((static_cast<DWORD>(static_cast<WORD>(lo))) | (static_cast<DWORD>(static_cast<WORD>(hi)) << 16)))
#define MAKEWPARAM(lo, hi) (static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(lo, hi))))
#define MAKELPARAM(lo, hi) (static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(lo, hi))))
#define LOWORD(l) (static_cast<WORD>(static_cast<uintptr_t>(l) & 0xFFFF))
#define HIWORD(l) (static_cast<WORD>((static_cast<uintptr_t>(l) >> 16) & 0xFFFF))
#define GET_X_LPARAM(lp) (static_cast<int>(static_cast<short>(LOWORD(lp))))
#define GET_Y_LPARAM(lp) (static_cast<int>(static_cast<short>(HIWORD(lp))))
#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)

typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void (*TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

// Data one window hands another (WM_COPYDATA, the data pointed to by lParam).
#define WM_COPYDATA 0x004A
struct COPYDATASTRUCT {
    ULONG_PTR dwData;
    DWORD cbData;
    void* lpData;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;

struct WNDCLASSEXW {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
    HICON hIconSm;
};
// Class styles (kept with the class; the stand-in's drawing does not depend on them).
#ifndef CS_VREDRAW
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#endif
struct WNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
};

struct CREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy, cx, y, x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};

struct WINDOWPOS {
    HWND hwnd, hwndInsertAfter;
    int x, y, cx, cy;
    UINT flags;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore, fIncUpdate;
    BYTE rgbReserved[32];
};

// Window messages.
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define MA_ACTIVATE 1
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_DELETEITEM 0x002D
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_NOTIFY 0x004E
#define WM_HELP 0x0053
#define WM_CONTEXTMENU 0x007B
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCHITTEST 0x0084
#define WM_GETDLGCODE 0x0087
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENUPOPUP 0x0117
#define WM_ENTERIDLE 0x0121
#define WM_CTLCOLORMSGBOX 0x0132
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSCROLLBAR 0x0137
#define WM_CTLCOLORSTATIC 0x0138
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_MOUSEWHEEL 0x020A
#define WHEEL_DELTA 120
#define GET_WHEEL_DELTA_WPARAM(wParam) (static_cast<short>(HIWORD(wParam)))
#define WM_PARENTNOTIFY 0x0210
#define WM_CAPTURECHANGED 0x0215
#define WM_MOUSEHOVER 0x02A1
#define WM_MOUSELEAVE 0x02A3
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_USER 0x0400
#define WM_APP 0x8000

// Window styles.
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_TRANSPARENT 0x00000020L
#define WS_EX_TOOLWINDOW 0x00000080L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_CONTROLPARENT 0x00010000L
#define WS_EX_STATICEDGE 0x00020000L

#define CW_USEDEFAULT (static_cast<int>(0x80000000))
#define HWND_DESKTOP (static_cast<HWND>(nullptr))
#define HWND_MESSAGE (reinterpret_cast<HWND>(static_cast<intptr_t>(-3)))

// Window long indexes.
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWLP_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWLP_USERDATA (-21)
#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC 8
#define DWLP_USER 16

// ShowWindow.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOW 5
#define SW_SHOWNA 8

// SetWindowPos: where the window goes in its siblings' z-order (unless SWP_NOZORDER).
#ifndef HWND_TOP
#define HWND_TOP (reinterpret_cast<HWND>(static_cast<intptr_t>(0)))
#endif
#ifndef HWND_BOTTOM
#define HWND_BOTTOM (reinterpret_cast<HWND>(static_cast<intptr_t>(1)))
#endif
#ifndef HWND_TOPMOST
#define HWND_TOPMOST (reinterpret_cast<HWND>(static_cast<intptr_t>(-1)))
#endif
#ifndef HWND_NOTOPMOST
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(static_cast<intptr_t>(-2)))
#endif
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020 // accepted; the frame follows the style at once anyway
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOOWNERZORDER 0x0200 // accepted; owners keep their place

// GetWindow.
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

// PeekMessage.
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

// Keys.
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_F1 0x70
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008

// WM_GETDLGCODE answers.
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// WM_NCHITTEST answers.
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTCLOSE 20

// WM_SYSCOMMAND.
#define SC_CLOSE 0xF060

// System colours (a fixed classic palette; see the behaviour register).
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_HOTLIGHT 26
#define COLOR_GRADIENTACTIVECAPTION 27
#define COLOR_GRADIENTINACTIVECAPTION 28
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT

// System metrics (a fixed table; the desktop is 1920 x 1080).
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CXVIRTUALSCREEN 78
#define SM_CYVIRTUALSCREEN 79
#define SM_CMONITORS 80

// Classes.
KV_EXPORT ATOM RegisterClassExW(const WNDCLASSEXW* wc);
KV_EXPORT ATOM RegisterClassW(const WNDCLASSW* wc);
KV_EXPORT BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
KV_EXPORT BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR className, WNDCLASSEXW* out);
KV_EXPORT int GetClassNameW(HWND hwnd, LPWSTR buffer, int maxCount);

// Windows.
KV_EXPORT HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                               int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param);
KV_EXPORT BOOL DestroyWindow(HWND hwnd);
KV_EXPORT BOOL IsWindow(HWND hwnd);
KV_EXPORT HWND GetParent(HWND hwnd);
KV_EXPORT HWND SetParent(HWND hwnd, HWND parent);
KV_EXPORT HWND GetWindow(HWND hwnd, UINT cmd);
KV_EXPORT HWND GetTopWindow(HWND hwnd);
KV_EXPORT HWND GetDesktopWindow();
KV_EXPORT BOOL IsChild(HWND parent, HWND hwnd);
KV_EXPORT HWND GetAncestor(HWND hwnd, UINT flags);
#define GA_PARENT 1
#define GA_ROOT 2
#define GA_ROOTOWNER 3
KV_EXPORT HWND GetDlgItem(HWND dialog, int id);
KV_EXPORT int GetDlgCtrlID(HWND hwnd);
KV_EXPORT HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);
typedef BOOL (*WNDENUMPROC)(HWND, LPARAM);
KV_EXPORT BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);

KV_EXPORT LONG_PTR GetWindowLongPtrW(HWND hwnd, int index);
KV_EXPORT LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);
KV_EXPORT LONG GetWindowLongW(HWND hwnd, int index);
KV_EXPORT LONG SetWindowLongW(HWND hwnd, int index, LONG value);
KV_EXPORT BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE data);
KV_EXPORT HANDLE GetPropW(HWND hwnd, LPCWSTR name);
KV_EXPORT HANDLE RemovePropW(HWND hwnd, LPCWSTR name);

KV_EXPORT int GetWindowTextW(HWND hwnd, LPWSTR buffer, int maxCount);
KV_EXPORT int GetWindowTextLengthW(HWND hwnd);
KV_EXPORT BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);

KV_EXPORT BOOL ShowWindow(HWND hwnd, int cmd);
KV_EXPORT BOOL IsWindowVisible(HWND hwnd);
KV_EXPORT BOOL EnableWindow(HWND hwnd, BOOL enable);
KV_EXPORT BOOL IsWindowEnabled(HWND hwnd);

// Rectangles: the window rectangle in screen pixels, the client rectangle from
// the styles with the fixed metrics (caption, borders).
KV_EXPORT BOOL GetWindowRect(HWND hwnd, LPRECT rect);
KV_EXPORT BOOL GetClientRect(HWND hwnd, LPRECT rect);
KV_EXPORT BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
KV_EXPORT BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
KV_EXPORT BOOL ClientToScreen(HWND hwnd, LPPOINT point);
KV_EXPORT BOOL ScreenToClient(HWND hwnd, LPPOINT point);
KV_EXPORT int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
KV_EXPORT HWND WindowFromPoint(POINT screenPoint);
KV_EXPORT HWND ChildWindowFromPoint(HWND parent, POINT clientPoint);
KV_EXPORT BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);

// Rectangle helpers.
KV_EXPORT BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
KV_EXPORT BOOL SetRectEmpty(LPRECT rect);
KV_EXPORT BOOL IsRectEmpty(const RECT* rect);
KV_EXPORT BOOL PtInRect(const RECT* rect, POINT point);
KV_EXPORT BOOL OffsetRect(LPRECT rect, int dx, int dy);
KV_EXPORT BOOL InflateRect(LPRECT rect, int dx, int dy);
KV_EXPORT BOOL IntersectRect(LPRECT out, const RECT* a, const RECT* b);
KV_EXPORT BOOL UnionRect(LPRECT out, const RECT* a, const RECT* b);
KV_EXPORT BOOL EqualRect(const RECT* a, const RECT* b);
KV_EXPORT BOOL CopyRect(LPRECT out, const RECT* in);
KV_EXPORT int MulDiv(int number, int numerator, int denominator);

// Messages. The queue belongs to the process (one UI thread).
KV_EXPORT LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
KV_EXPORT BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
KV_EXPORT BOOL PostThreadMessageW(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
KV_EXPORT void PostQuitMessage(int exitCode);
// Takes the next posted message, else a due timer. When nothing is queued and
// no timer is due nothing can ever arrive (there is no user): -1, instead of
// waiting for ever. WM_QUIT gives 0.
KV_EXPORT BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
KV_EXPORT BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove);
KV_EXPORT LRESULT DispatchMessageW(const MSG* msg);
KV_EXPORT BOOL TranslateMessage(const MSG* msg);
KV_EXPORT BOOL WaitMessage();
KV_EXPORT LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
KV_EXPORT LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
KV_EXPORT DWORD GetMessagePos();
KV_EXPORT LONG GetMessageTime();
KV_EXPORT DWORD GetCurrentThreadId();
KV_EXPORT BOOL InSendMessage();

// Focus, activation, capture. WM_KILLFOCUS names the window that gets the focus.
KV_EXPORT HWND SetFocus(HWND hwnd);
KV_EXPORT HWND GetFocus();
KV_EXPORT HWND SetActiveWindow(HWND hwnd);
KV_EXPORT HWND GetActiveWindow();
KV_EXPORT HWND GetForegroundWindow();
KV_EXPORT BOOL SetForegroundWindow(HWND hwnd);
KV_EXPORT HWND SetCapture(HWND hwnd);
KV_EXPORT HWND GetCapture();
KV_EXPORT BOOL ReleaseCapture();
KV_EXPORT SHORT GetKeyState(int key);
// The key's state at the moment of the call: down (0x8000) while a key hold
// (kvwin::holdKey) has polls left, each call using one, else as GetKeyState.
KV_EXPORT SHORT GetAsyncKeyState(int key);
KV_EXPORT BOOL GetCursorPos(LPPOINT point);
KV_EXPORT BOOL SetCursorPos(int x, int y);
KV_EXPORT HCURSOR SetCursor(HCURSOR cursor);
KV_EXPORT HCURSOR GetCursor();
KV_EXPORT BOOL DestroyCursor(HCURSOR cursor);
// The class cursor (GCLP_HCURSOR) only; it belongs to the class, so every window
// of the class shares it. 0 for another index or an unknown window.
#define GCLP_HCURSOR (-12)
KV_EXPORT ULONG_PTR GetClassLongPtrW(HWND hwnd, int index);
KV_EXPORT ULONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR value);
KV_EXPORT HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
KV_EXPORT HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
KV_EXPORT BOOL DestroyIcon(HICON icon);
KV_EXPORT BOOL MessageBeep(UINT type);
#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_IBEAM MAKEINTRESOURCEW(32513)
#define IDC_WAIT MAKEINTRESOURCEW(32514)
#define IDC_CROSS MAKEINTRESOURCEW(32515)
#define IDC_SIZEALL MAKEINTRESOURCEW(32646)
#define IDC_HAND MAKEINTRESOURCEW(32649)
#define IDI_APPLICATION MAKEINTRESOURCEW(32512)

// Timers on the virtual clock: WM_TIMER is produced when the host's clock
// (kv::processMillis) has passed the due time.
KV_EXPORT UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
KV_EXPORT BOOL KillTimer(HWND hwnd, UINT_PTR id);

// Painting happens only when asked.
KV_EXPORT BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
KV_EXPORT BOOL ValidateRect(HWND hwnd, const RECT* rect);
KV_EXPORT BOOL UpdateWindow(HWND hwnd);
KV_EXPORT BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);
#define RDW_INVALIDATE 0x0001
#define RDW_ERASE 0x0004
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
KV_EXPORT BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
KV_EXPORT HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
KV_EXPORT BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
KV_EXPORT HDC GetDC(HWND hwnd);
// The window a DC of GetDC or GetWindowDC draws into; null for other DCs.
KV_EXPORT HWND WindowFromDC(HDC dc);
KV_EXPORT HDC GetWindowDC(HWND hwnd);
KV_EXPORT int ReleaseDC(HWND hwnd, HDC dc);

// System colours and metrics.
KV_EXPORT DWORD GetSysColor(int index);
KV_EXPORT HBRUSH GetSysColorBrush(int index);
KV_EXPORT int GetSystemMetrics(int index);
KV_EXPORT UINT GetDoubleClickTime();

// Clipboard (in process) and global memory.
#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_UNICODETEXT 13
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
KV_EXPORT HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
KV_EXPORT HGLOBAL GlobalFree(HGLOBAL mem);
// Keeps the handle; new bytes are zero. Null (the block unchanged) when the
// size cannot be had.
KV_EXPORT HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags);
KV_EXPORT LPVOID GlobalLock(HGLOBAL mem);
KV_EXPORT BOOL GlobalUnlock(HGLOBAL mem);
KV_EXPORT SIZE_T GlobalSize(HGLOBAL mem);
KV_EXPORT BOOL OpenClipboard(HWND owner);
KV_EXPORT BOOL CloseClipboard();
KV_EXPORT BOOL EmptyClipboard();
// The clipboard owns the data afterwards: global memory, or for CF_BITMAP a
// bitmap, deleted with DeleteObject when the clipboard is emptied.
KV_EXPORT HANDLE SetClipboardData(UINT format, HANDLE mem);
KV_EXPORT HANDLE GetClipboardData(UINT format);
KV_EXPORT BOOL IsClipboardFormatAvailable(UINT format);
KV_EXPORT UINT RegisterClipboardFormatW(LPCWSTR name);
KV_EXPORT int GetClipboardFormatNameW(UINT format, LPWSTR buffer, int maxCount);

// Menus.
#define MF_STRING 0x0000
#define MF_ENABLED 0x0000
#define MF_UNCHECKED 0x0000
#define MF_BYCOMMAND 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_CHECKED 0x0008
#define MF_POPUP 0x0010
#define MF_SEPARATOR 0x0800
#define MF_BYPOSITION 0x0400
#define TPM_LEFTALIGN 0x0000
#define TPM_RIGHTBUTTON 0x0002
#define TPM_NONOTIFY 0x0080
#define TPM_RETURNCMD 0x0100
KV_EXPORT HMENU CreateMenu();
KV_EXPORT HMENU CreatePopupMenu();
KV_EXPORT BOOL DestroyMenu(HMENU menu);
KV_EXPORT BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR text);
KV_EXPORT BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text);
KV_EXPORT BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
KV_EXPORT BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
KV_EXPORT int GetMenuItemCount(HMENU menu);
KV_EXPORT UINT GetMenuItemID(HMENU menu, int position);
KV_EXPORT HMENU GetSubMenu(HMENU menu, int position);
KV_EXPORT int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int maxCount, UINT flags);
KV_EXPORT UINT GetMenuState(HMENU menu, UINT item, UINT flags);
KV_EXPORT DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
KV_EXPORT BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
// Item information: only the application's item data (MIIM_DATA) and the
// command identifier (MIIM_ID) are kept and handed out.
#define MIIM_ID 0x0002
#define MIIM_DATA 0x0020
struct MENUITEMINFOW {
    UINT cbSize;
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    void* hbmpChecked;
    void* hbmpUnchecked;
    ULONG_PTR dwItemData;
    LPWSTR dwTypeData;
    UINT cch;
    void* hbmpItem;
};
KV_EXPORT BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOW* info);
KV_EXPORT BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOW* info);
// A [menu N] section of the instance's resource module.
KV_EXPORT HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name);
// Asks the UI driver (kvwin::ModalKind::Menu) which command is chosen. With
// TPM_RETURNCMD the command is returned; otherwise WM_COMMAND goes to the owner.
// No answer: 0 and nothing is sent.
KV_EXPORT BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
KV_EXPORT BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, void* params);

// Message boxes ask the UI driver; without a driver the answer is the box's
// default button (and the transcript shows "[message box] caption: text").
KV_EXPORT int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
