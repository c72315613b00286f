#pragma once
// The window table and the pixel surfaces shared by USER, the controls, the
// dialog manager and GDI.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "kvwin/headless.h"

namespace kvwin::detail {

struct WindowClass {
    std::wstring name;
    WNDPROC proc = nullptr;
    UINT style = 0;
    int wndExtra = 0;
    HINSTANCE instance = nullptr;
    HBRUSH background = nullptr;
    HCURSOR cursor = nullptr;
};

// The state a built-in control keeps (combo list, list-view rows …).
struct ControlState {
    virtual ~ControlState() = default;
};

struct Window {
    uintptr_t handle = 0;
    std::shared_ptr<WindowClass> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0, exStyle = 0;
    RECT rect{}; // in the parent's client coordinates (screen for top-level windows)
    HWND parent = nullptr, owner = nullptr;
    int id = 0;
    std::wstring text;
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    std::vector<LONG_PTR> extra;
    std::map<std::wstring, HANDLE> props;
    std::vector<HWND> children; // z-order: first is top
    std::unordered_map<int, HWND> childById;
    HFONT font = nullptr;
    bool destroying = false;
    bool needsPaint = true;
    SCROLLINFO scroll[2]{};
    UINT scrollOff[2]{}; // the arrows EnableScrollBar disabled (ESB_DISABLE_LTUP / _RTDN) of each bar
    // Drawn over its parent's siblings and beyond its parent's client area, and found there first
    // by the mouse, as a pop-up is: the dropped list of a combo box.
    bool floating = false;
    std::unique_ptr<ControlState> state;
    // Dialog manager.
    bool isDialog = false;
    DLGPROC dlgProc = nullptr;
    LONG_PTR msgResult = 0, dlgUser = 0;
    std::wstring dlgModule;
    int dlgId = 0;
    int fontSize = 8;
    bool ended = false;
    INT_PTR endResult = 0;
    int defId = IDOK;
};

Window* win(HWND hwnd);
HWND handleOf(const Window* w);
// The client rectangle size from the window size and the styles.
RECT nonClientInsets(DWORD style, DWORD exStyle);
// Client origin of a window in screen coordinates.
POINT clientOrigin(HWND hwnd);
HWND rootOf(HWND hwnd);
// Sends WM_COMMAND with a notification code to the parent.
void notifyParent(HWND control, UINT code);
// Sends WM_NOTIFY to the parent; returns the parent's answer.
LRESULT notifyParent(HWND control, NMHDR& header);
// Registers the built-in control classes (once).
void registerStandardClasses();
// Applied to a new "#32770" window before its first message.
void applyPendingDialog(Window& w);
LRESULT standardDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Classic painting of a built-in control (called from its WM_PAINT).
void paintControl(HWND hwnd, HDC dc);
// The end of every built-in control's procedure: WM_PAINT paints the control,
// WM_ERASEBKGND is taken as done, the rest goes to DefWindowProcW.
LRESULT controlDefaultProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Mouse messages reach the tooltips whose tools subclass the window.
void relayToTooltips(const MSG& m);

// A pixel surface: 32-bit BGRA, rows top-down unless bottomUp.
struct Surface {
    int width = 0, height = 0;
    bool bottomUp = false;
    bool mono = false; // a 1-bpp bitmap: only black and white pixels
    std::vector<uint32_t> pixels;
    uint32_t* row(int y) { return pixels.data() + static_cast<size_t>(bottomUp ? height - 1 - y : y) * width; }
    const uint32_t* row(int y) const {
        return pixels.data() + static_cast<size_t>(bottomUp ? height - 1 - y : y) * width;
    }
};
// The surface a window paints into (its root's buffer) and the window's client
// rectangle within it.
std::shared_ptr<Surface> windowSurface(HWND hwnd, RECT& clientInSurface, RECT& visibleInSurface);
// The part of its root's surface a child window may draw in: its parent's visible client area; a
// floating child's is the area its parent may draw in.
RECT childArea(HWND child);
// A DC over part of a surface (window DCs).
HDC createSurfaceDC(const std::shared_ptr<Surface>& surface, POINT origin, const RECT& clip);
// The pixel GDI writes for a colour: colour only, alpha 0 (as drawing on a real device).
inline uint32_t pixelOf(COLORREF c) {
    return (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}
inline COLORREF colorOf(uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }

// The exports of the pseudo module "msimg32.dll" (AlphaBlend, TransparentBlt).
std::map<std::string, FARPROC> msimg32Exports();

// Complex regions: the disjoint rectangles of a region (empty for an empty region) and their replacement.
bool regionParts(HRGN region, std::vector<RECT>& parts);
bool setRegionParts(HRGN region, const std::vector<RECT>& parts);
// A DC's clipping as parts in device coordinates (without a clip: what it may touch), the device
// offset of its region coordinates, and a new clipping from parts.
bool deviceClipParts(HDC dc, std::vector<RECT>& parts, POINT& origin, bool* clipped = nullptr);
bool setDeviceClipParts(HDC dc, const std::vector<RECT>& parts);
// The frame, caption and system buttons as the system draws and hit-tests them (nonclient.cpp).
LRESULT defaultNonClientHitTest(HWND hwnd, POINT screen);
void defaultNonClientPaint(HWND hwnd, HRGN region);
void scrollBarPressed(HWND hwnd, WPARAM hit, POINT screen);
// While a scroll bar's thumb is held, the mouse input drags it (nonclient.cpp): true for a message
// the drag took. `thumbTracked` gives the position a held thumb of the bar stands at.
bool thumbDragActive();
bool thumbDragTakes(const MSG& m);
bool thumbTracked(HWND hwnd, int bar, int* position);

// A window bar's information stored as SetScrollInfo stores it, without showing or hiding the bar
// (user.cpp); the controls that fit their bars to their content decide that themselves.
int storeScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw);
// Whether a bar's information leaves something to scroll: a range of more than one position that
// a page does not cover.
bool scrollBarNeeded(const SCROLLINFO& info);
// Adds or removes the WS_HSCROLL / WS_VSCROLL bits and, when the style changed, tells the window of
// its new client size (WM_SIZE); true when it changed (scrolling.cpp).
bool showWindowBars(HWND hwnd, DWORD bits, bool show);

// Scroll bars that follow a control's content (scrolling.cpp). A bar is never shown, shown only
// when the content needs more than a page, or always (inactive when it fits).
enum class BarShown { Never, WhenNeeded, Always };
struct BarContent {
    BarShown shown = BarShown::Never;
    int range = 0;        // the content's units: rows, lines or pixels
    int page = 0;         // the units the client area shows
    int* first = nullptr; // the control's first shown unit, kept within 0 ... range - page
};
// Fills range and page of both bars for a client area of the given size.
using MeasureContent = std::function<void(int width, int height, BarContent& vert, BarContent& horz)>;
// Shows or hides the bars (a WM_SIZE tells the control of its new client size), keeps the
// control's first units within their ranges and sets the scroll information from the content.
void fitScrollBars(HWND hwnd, BarContent vert, BarContent horz, const MeasureContent& measure);
// The first unit a WM_HSCROLL / WM_VSCROLL request asks for, within the bar's range; `line` units
// a line. Requests that move nothing answer the position.
int scrollTarget(HWND hwnd, int bar, WPARAM request, int line);
// Posts an input message (mouse: routed to the capture window when it is taken).
void postRouted(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool mouse, POINT screen);
// Turns a client mouse message over a non-client part (WM_NCHITTEST) into its WM_NC… form.
bool nonClientForm(MSG& m);
// A routed mouse message reached `target` (client or non-client): leave notifications of TrackMouseEvent.
void mouseRouted(HWND target, bool nonClient);

// Text of the transcript for modal things.
void transcriptLine(const std::wstring& text);

// Icons: whether the handle is a stock or resource icon or cursor that LoadIconW
// or LoadCursorW answered (user.cpp); dropping one that CreateIconIndirect made (gdiextra.cpp).
bool isLoadedIcon(HICON icon);
bool destroyMadeIcon(HICON icon);

} // namespace kvwin::detail
