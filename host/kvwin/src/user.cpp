// USER without a screen: the window table (handles never reused), classes,
// the message queue, focus, activation, capture, timers on the virtual clock,
// system colours and metrics, and the in-process clipboard.
#include <algorithm>
#include <cstring>
#include <deque>
#include <new>
#include <stdexcept>

#include "kvbase/Clock.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvwin/gdi.h"
#include "kvwin/nonclient.h"
#include "kvwin/placement.h"
#include "user_internal.h"

namespace kvwin::detail {
namespace {

struct ClassKey {
    std::wstring lowerName;
    HINSTANCE instance;
    bool operator<(const ClassKey& o) const {
        return lowerName != o.lowerName ? lowerName < o.lowerName : instance < o.instance;
    }
};

enum class Route { Direct, Mouse, Keyboard };
struct Queued {
    MSG msg;
    Route route;
};

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT elapse;
    TIMERPROC proc;
    int64_t due;
};

struct Hook {
    int kind;
    HOOKPROC proc;
};

struct UserState {
    std::unordered_map<uintptr_t, std::unique_ptr<Window>> windows;
    uintptr_t nextHandle = 0x10000;
    std::map<ClassKey, std::shared_ptr<WindowClass>> classes;
    std::vector<HWND> topLevel; // creation order
    std::deque<Queued> queue;
    bool quitPosted = false;
    int quitCode = 0;
    std::vector<Timer> timers;
    UINT_PTR nextTimerId = 0x7000;
    HWND focus = nullptr;
    HWND capture = nullptr;
    std::vector<HWND> active; // activation order, last is active
    POINT cursor{0, 0};
    MSG current{};
    std::vector<std::unique_ptr<Hook>> hooks;
    MessageObserver observer;
    MessageWaitHook waitHook;
    int sendDepth = 0;
    bool keyDown[256] = {};
    int keyHeldPolls[256] = {};
};

UserState& st() {
    static UserState s;
    return s;
}

std::wstring lower(std::wstring s) {
    for (auto& c : s) c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

LRESULT callHooks(int code, WPARAM wParam, LPARAM lParam) {
    for (auto it = st().hooks.rbegin(); it != st().hooks.rend(); ++it) {
        if ((*it)->kind == WH_CBT && (*it)->proc) return (*it)->proc(code, wParam, lParam);
    }
    return 0;
}

void removeChild(Window& parent, HWND child, int id) {
    auto& c = parent.children;
    c.erase(std::remove(c.begin(), c.end(), child), c.end());
    auto it = parent.childById.find(id);
    if (it != parent.childById.end() && it->second == child) {
        parent.childById.erase(it);
        for (HWND h : c) {
            Window* w = win(h);
            if (w && w->id == id) {
                parent.childById[id] = h;
                break;
            }
        }
    }
}

} // namespace

Window* win(HWND hwnd) {
    if (!hwnd) return nullptr;
    auto it = st().windows.find(reinterpret_cast<uintptr_t>(hwnd));
    return it == st().windows.end() ? nullptr : it->second.get();
}

HWND handleOf(const Window* w) { return w ? reinterpret_cast<HWND>(w->handle) : nullptr; }

RECT nonClientInsets(DWORD style, DWORD exStyle) {
    int b = 0;
    if (style & WS_THICKFRAME) b = GetSystemMetrics(SM_CXFRAME);
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) b = GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER) b = GetSystemMetrics(SM_CXBORDER);
    if (exStyle & WS_EX_CLIENTEDGE) b += GetSystemMetrics(SM_CXEDGE);
    RECT r{b, b, b, b};
    if ((style & WS_CAPTION) == WS_CAPTION)
        r.top += GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    if (style & WS_VSCROLL) r.right += GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL) r.bottom += GetSystemMetrics(SM_CYHSCROLL);
    return r;
}

POINT clientOrigin(HWND hwnd) {
    POINT p{0, 0};
    for (Window* w = win(hwnd); w; w = win(w->parent)) {
        RECT in = nonClientInsets(w->style, w->exStyle);
        p.x += w->rect.left + in.left;
        p.y += w->rect.top + in.top;
        if (!(w->style & WS_CHILD)) break;
    }
    return p;
}

HWND rootOf(HWND hwnd) {
    Window* w = win(hwnd);
    while (w && (w->style & WS_CHILD) && win(w->parent)) w = win(w->parent);
    return handleOf(w);
}

void notifyParent(HWND control, UINT code) {
    Window* w = win(control);
    if (!w || !w->parent) return;
    SendMessageW(w->parent, WM_COMMAND, MAKEWPARAM(w->id, code), reinterpret_cast<LPARAM>(control));
}

LRESULT notifyParent(HWND control, NMHDR& header) {
    Window* w = win(control);
    if (!w || !w->parent) return 0;
    header.hwndFrom = control;
    header.idFrom = static_cast<UINT_PTR>(w->id);
    return SendMessageW(w->parent, WM_NOTIFY, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&header));
}

void transcriptLine(const std::wstring& text) { kv::Transcript::instance().write(text + L"\n"); }

// Takes the next message for GetMessage/PeekMessage; routes input to the
// capture or focus window at the time it is taken.
bool takeMessage(MSG& out, HWND filter, UINT lo, UINT hi, bool remove) {
    auto& s = st();
    auto matches = [&](const MSG& m) {
        if (filter && m.hwnd != filter && !IsChild(filter, m.hwnd)) return false;
        if (lo == 0 && hi == 0) return true;
        return m.message >= lo && m.message <= hi;
    };
    // A held scroll-bar thumb takes the mouse input first, as the system's drag loop does.
    for (auto it = s.queue.begin(); thumbDragActive() && it != s.queue.end();) {
        if (it->route != Route::Mouse) {
            ++it;
            continue;
        }
        const MSG m = it->msg;
        s.queue.erase(it);
        s.cursor = m.pt;
        if (m.message == WM_LBUTTONUP) s.keyDown[VK_LBUTTON] = false;
        thumbDragTakes(m);
        it = s.queue.begin(); // the drag's messages may have posted more
    }
    for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
        Queued q = *it;
        if (q.route == Route::Keyboard) {
            HWND target = s.focus ? s.focus : GetActiveWindow();
            q.msg.hwnd = target;
        } else if (q.route == Route::Mouse && s.capture && q.msg.hwnd != s.capture) {
            POINT p = q.msg.pt;
            ScreenToClient(s.capture, &p);
            q.msg.hwnd = s.capture;
            q.msg.lParam = MAKELPARAM(p.x, p.y);
        } else if (q.route == Route::Mouse && !s.capture) {
            (void)nonClientForm(q.msg);
        }
        if (!matches(q.msg)) continue;
        if (remove) s.queue.erase(it);
        if (remove && q.route == Route::Mouse)
            mouseRouted(q.msg.hwnd, q.msg.message >= WM_NCMOUSEMOVE && q.msg.message <= WM_NCRBUTTONDBLCLK);
        out = q.msg;
        if (q.route == Route::Mouse) s.cursor = q.msg.pt;
        if (out.message == WM_KEYDOWN && out.wParam < 256) s.keyDown[out.wParam] = true;
        if (out.message == WM_KEYUP && out.wParam < 256) s.keyDown[out.wParam] = false;
        if (out.message == WM_LBUTTONDOWN) s.keyDown[VK_LBUTTON] = true;
        if (out.message == WM_LBUTTONUP) s.keyDown[VK_LBUTTON] = false;
        return true;
    }
    // Due timers, earliest first.
    int64_t now = kv::processMillis();
    Timer* best = nullptr;
    for (auto& t : s.timers) {
        if (t.due > now) continue;
        if (filter && t.hwnd != filter && !IsChild(filter, t.hwnd)) continue;
        if (!(lo == 0 && hi == 0) && (WM_TIMER < lo || WM_TIMER > hi)) continue;
        if (!best || t.due < best->due) best = &t;
    }
    if (best) {
        out = MSG{best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), static_cast<DWORD>(now),
                  s.cursor};
        if (remove) best->due = now + best->elapse;
        return true;
    }
    if (s.quitPosted && !filter) {
        out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0, static_cast<DWORD>(now), s.cursor};
        if (remove) s.quitPosted = false;
        return true;
    }
    return false;
}

void postRouted(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool mouse, POINT screen) {
    MSG m{hwnd, msg, wParam, lParam, static_cast<DWORD>(kv::processMillis()), screen};
    st().queue.push_back({m, mouse ? Route::Mouse : (hwnd ? Route::Direct : Route::Keyboard)});
}

void postFront(const MSG& m) { st().queue.push_front({m, Route::Direct}); }

} // namespace kvwin::detail

using namespace kvwin::detail;

namespace kvwin {

void setMessageObserver(MessageObserver observer) { st().observer = std::move(observer); }
void setMessageWaitHook(MessageWaitHook hook) { st().waitHook = std::move(hook); }

void postClick(HWND window, const POINT* clientPoint) {
    POINT c = clientPoint ? *clientPoint : POINT{};
    if (!clientPoint) {
        RECT r{};
        GetClientRect(window, &r);
        c = {r.right / 2, r.bottom / 2};
    }
    POINT s = c;
    ClientToScreen(window, &s);
    LPARAM lp = MAKELPARAM(c.x, c.y);
    postRouted(window, WM_MOUSEMOVE, 0, lp, true, s);
    postRouted(window, WM_LBUTTONDOWN, MK_LBUTTON, lp, true, s);
    postRouted(window, WM_LBUTTONUP, 0, lp, true, s);
}

void postDoubleClick(HWND window, const POINT* clientPoint) {
    postClick(window, clientPoint);
    POINT c = clientPoint ? *clientPoint : windowCentre(window);
    if (!clientPoint) ScreenToClient(window, &c);
    POINT s = c;
    ClientToScreen(window, &s);
    LPARAM lp = MAKELPARAM(c.x, c.y);
    postRouted(window, WM_LBUTTONDBLCLK, MK_LBUTTON, lp, true, s);
    postRouted(window, WM_LBUTTONUP, 0, lp, true, s);
}

void postRightClick(HWND window, const POINT* clientPoint) {
    POINT c = clientPoint ? *clientPoint : windowCentre(window);
    if (!clientPoint) ScreenToClient(window, &c);
    POINT s = c;
    ClientToScreen(window, &s);
    LPARAM lp = MAKELPARAM(c.x, c.y);
    postRouted(window, WM_RBUTTONDOWN, MK_RBUTTON, lp, true, s);
    postRouted(window, WM_RBUTTONUP, 0, lp, true, s);
    postRouted(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELPARAM(s.x, s.y), true, s);
}

void postKey(UINT vk) {
    postRouted(nullptr, WM_KEYDOWN, vk, 1, false, st().cursor);
    postRouted(nullptr, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u), false, st().cursor);
}

void postChars(const std::wstring& text) {
    for (wchar_t c : text) postRouted(nullptr, WM_CHAR, static_cast<WPARAM>(c), 1, false, st().cursor);
}

POINT windowCentre(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    POINT p{r.right / 2, r.bottom / 2};
    ClientToScreen(window, &p);
    return p;
}

} // namespace kvwin

// ---------------------------------------------------------------- classes

ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
    if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    ClassKey key{lower(wc->lpszClassName), wc->hInstance};
    if (st().classes.count(key)) {
        SetLastError(1410); // ERROR_CLASS_ALREADY_EXISTS
        return 0;
    }
    auto c = std::make_shared<WindowClass>();
    c->name = wc->lpszClassName;
    c->proc = wc->lpfnWndProc;
    c->style = wc->style;
    c->wndExtra = wc->cbWndExtra;
    c->instance = wc->hInstance;
    c->background = wc->hbrBackground;
    c->cursor = wc->hCursor;
    st().classes[key] = c;
    return static_cast<ATOM>(0xC000 + st().classes.size());
}

ATOM RegisterClassW(const WNDCLASSW* wc) {
    if (!wc) return 0;
    WNDCLASSEXW ex{sizeof(WNDCLASSEXW), wc->style,        wc->lpfnWndProc,   wc->cbClsExtra,
                   wc->cbWndExtra,      wc->hInstance,    wc->hIcon,         wc->hCursor,
                   wc->hbrBackground,   wc->lpszMenuName, wc->lpszClassName, nullptr};
    return RegisterClassExW(&ex);
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance) {
    if (!className || IS_INTRESOURCE(className)) return FALSE;
    return st().classes.erase(ClassKey{lower(className), instance}) ? TRUE : FALSE;
}

namespace {
// A class of the instance first, then a class registered without instance
// (the built-in and global ones), then one of any instance.
std::shared_ptr<WindowClass> findClass(LPCWSTR className, HINSTANCE instance) {
    registerStandardClasses();
    if (!className || IS_INTRESOURCE(className)) return nullptr;
    std::wstring l = lower(className);
    auto& c = st().classes;
    auto it = c.find({l, instance});
    if (it != c.end()) return it->second;
    it = c.find({l, nullptr});
    if (it != c.end()) return it->second;
    for (auto& [k, v] : c)
        if (k.lowerName == l) return v;
    return nullptr;
}
} // namespace

BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR className, WNDCLASSEXW* out) {
    auto c = findClass(className, instance);
    if (!c || !out) return FALSE;
    *out = WNDCLASSEXW{sizeof(WNDCLASSEXW), c->style,    c->proc,         0,
                       c->wndExtra,         c->instance, nullptr,         c->cursor,
                       c->background,       nullptr,     c->name.c_str(), nullptr};
    return TRUE;
}

int GetClassNameW(HWND hwnd, LPWSTR buffer, int maxCount) {
    Window* w = win(hwnd);
    if (!w || !buffer || maxCount <= 0) return 0;
    std::wstring n = w->cls->name.substr(0, static_cast<size_t>(maxCount - 1));
    std::wcscpy(buffer, n.c_str());
    return static_cast<int>(n.size());
}

// ---------------------------------------------------------------- windows

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
    auto cls = findClass(className, instance);
    if (!cls) {
        SetLastError(1407); // ERROR_CANNOT_FIND_WND_CLASS
        return nullptr;
    }
    if ((style & WS_CHILD) && !win(parent)) {
        SetLastError(1406); // ERROR_TLW_WITH_WSCHILD
        return nullptr;
    }
    auto& s = st();
    auto w = std::make_unique<Window>();
    w->handle = s.nextHandle;
    s.nextHandle += 4;
    w->cls = cls;
    w->proc = cls->proc;
    w->style = style;
    w->exStyle = exStyle;
    if (x == CW_USEDEFAULT) x = 0;
    if (y == CW_USEDEFAULT) y = 0;
    if (width == CW_USEDEFAULT) width = 640;
    if (height == CW_USEDEFAULT) height = 480;
    w->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    w->instance = instance;
    w->text = windowName && !IS_INTRESOURCE(windowName) ? windowName : L"";
    w->extra.assign(static_cast<size_t>(std::max(0, cls->wndExtra) / sizeof(LONG_PTR) + 1), 0);
    HWND hwnd = handleOf(w.get());
    if (style & WS_CHILD) {
        w->parent = parent;
        w->id = static_cast<int>(reinterpret_cast<intptr_t>(menuOrId));
    } else {
        w->owner = parent ? rootOf(parent) : nullptr;
    }
    Window* raw = w.get();
    if (_wcsicmp(cls->name.c_str(), L"#32770") == 0) applyPendingDialog(*raw);
    s.windows.emplace(raw->handle, std::move(w));
    if (raw->style & WS_CHILD) {
        Window* p = win(parent);
        p->children.push_back(hwnd);
        p->childById.emplace(raw->id, hwnd);
    } else {
        s.topLevel.push_back(hwnd);
    }
    CREATESTRUCTW cs{param,      instance,  menuOrId, parent, height, width, y, x, static_cast<LONG>(style),
                     windowName, className, exStyle};
    CBT_CREATEWNDW cbt{&cs, nullptr};
    if (callHooks(HCBT_CREATEWND, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&cbt)) != 0) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!SendMessageW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!IsWindow(hwnd)) return nullptr;
    RECT cr{};
    GetClientRect(hwnd, &cr);
    SendMessageW(hwnd, WM_SIZE, 0, MAKELPARAM(cr.right, cr.bottom));
    if ((style & WS_CHILD) && !(exStyle & WS_EX_NOPARENTNOTIFY) && win(parent))
        SendMessageW(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, raw->id), reinterpret_cast<LPARAM>(hwnd));
    return hwnd;
}

namespace {
void sendDestroy(HWND hwnd) {
    Window* w = win(hwnd);
    if (!w) return;
    w->destroying = true;
    SendMessageW(hwnd, WM_DESTROY, 0, 0);
    w = win(hwnd);
    if (!w) return;
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) sendDestroy(c);
}
void sendNcDestroyAndErase(HWND hwnd) {
    Window* w = win(hwnd);
    if (!w) return;
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) sendNcDestroyAndErase(c);
    SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
    auto& s = st();
    w = win(hwnd);
    if (!w) return;
    if (w->parent) {
        if (Window* p = win(w->parent)) removeChild(*p, hwnd, w->id);
    } else {
        s.topLevel.erase(std::remove(s.topLevel.begin(), s.topLevel.end(), hwnd), s.topLevel.end());
    }
    s.active.erase(std::remove(s.active.begin(), s.active.end(), hwnd), s.active.end());
    s.timers.erase(std::remove_if(s.timers.begin(), s.timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                   s.timers.end());
    for (auto it = s.queue.begin(); it != s.queue.end();) {
        if (it->msg.hwnd == hwnd) it = s.queue.erase(it);
        else ++it;
    }
    if (s.focus == hwnd) s.focus = nullptr;
    if (s.capture == hwnd) s.capture = nullptr;
    s.windows.erase(reinterpret_cast<uintptr_t>(hwnd));
}
} // namespace

BOOL DestroyWindow(HWND hwnd) {
    Window* w = win(hwnd);
    if (!w) {
        SetLastError(1400); // ERROR_INVALID_WINDOW_HANDLE
        return FALSE;
    }
    if (w->destroying) return TRUE;
    callHooks(HCBT_DESTROYWND, reinterpret_cast<WPARAM>(hwnd), 0);
    // Owned top-level windows go first.
    std::vector<HWND> owned;
    for (HWND t : st().topLevel)
        if (Window* o = win(t); o && o->owner == hwnd) owned.push_back(t);
    for (HWND o : owned) DestroyWindow(o);
    auto& s = st();
    if (s.focus && (s.focus == hwnd || IsChild(hwnd, s.focus))) {
        HWND old = s.focus;
        s.focus = nullptr;
        SendMessageW(old, WM_KILLFOCUS, 0, 0);
    }
    if (s.capture && (s.capture == hwnd || IsChild(hwnd, s.capture))) ReleaseCapture();
    if (Window* ww = win(hwnd); ww && ww->parent && !(ww->exStyle & WS_EX_NOPARENTNOTIFY))
        SendMessageW(ww->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, ww->id), reinterpret_cast<LPARAM>(hwnd));
    sendDestroy(hwnd);
    sendNcDestroyAndErase(hwnd);
    // The previously active window becomes active again.
    if (!s.active.empty() && s.focus == nullptr) {
        HWND a = s.active.back();
        if (IsWindow(a)) SendMessageW(a, WM_ACTIVATE, 1, 0);
    }
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return win(hwnd) ? TRUE : FALSE; }

HWND GetParent(HWND hwnd) {
    Window* w = win(hwnd);
    if (!w) return nullptr;
    return (w->style & WS_CHILD) ? w->parent : w->owner;
}

HWND SetParent(HWND hwnd, HWND parent) {
    Window* w = win(hwnd);
    if (!w) return nullptr;
    HWND old = w->parent;
    if (Window* p = win(old)) removeChild(*p, hwnd, w->id);
    else st().topLevel.erase(std::remove(st().topLevel.begin(), st().topLevel.end(), hwnd), st().topLevel.end());
    w->parent = parent;
    if (Window* p = win(parent)) {
        // As on Windows, the window comes to the top of its new parent's children.
        p->children.insert(p->children.begin(), hwnd);
        p->childById.emplace(w->id, hwnd);
    } else {
        st().topLevel.push_back(hwnd);
    }
    return old;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
    Window* w = win(hwnd);
    if (!w) return nullptr;
    if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
    if (cmd == GW_OWNER) return w->owner;
    const std::vector<HWND>* sib = nullptr;
    if (Window* p = win(w->parent); p && (w->style & WS_CHILD)) sib = &p->children;
    else sib = &st().topLevel;
    auto it = std::find(sib->begin(), sib->end(), hwnd);
    if (it == sib->end()) return nullptr;
    switch (cmd) {
    case GW_HWNDFIRST: return sib->front();
    case GW_HWNDLAST: return sib->back();
    case GW_HWNDNEXT: return (it + 1) == sib->end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == sib->begin() ? nullptr : *(it - 1);
    default: return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd) {
    if (!hwnd) return st().topLevel.empty() ? nullptr : st().topLevel.back();
    return GetWindow(hwnd, GW_CHILD);
}

HWND GetDesktopWindow() { return nullptr; }

BOOL IsChild(HWND parent, HWND hwnd) {
    Window* w = win(hwnd);
    while (w && (w->style & WS_CHILD)) {
        if (w->parent == parent) return TRUE;
        w = win(w->parent);
    }
    return FALSE;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    Window* w = win(hwnd);
    if (!w) return nullptr;
    if (flags == GA_PARENT) return (w->style & WS_CHILD) ? w->parent : nullptr;
    HWND r = rootOf(hwnd);
    if (flags == GA_ROOTOWNER)
        while (Window* o = win(win(r)->owner)) r = handleOf(o);
    return r;
}

HWND GetDlgItem(HWND dialog, int id) {
    Window* w = win(dialog);
    if (!w) return nullptr;
    auto it = w->childById.find(id);
    return it == w->childById.end() ? nullptr : it->second;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = win(hwnd);
    return w ? w->id : 0;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    for (HWND h : st().topLevel) {
        Window* w = win(h);
        if (!w) continue;
        if (className && _wcsicmp(className, w->cls->name.c_str()) != 0) continue;
        if (windowName && w->text != windowName) continue;
        return h;
    }
    return nullptr;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    Window* w = win(parent);
    if (!w || !proc) return FALSE;
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) {
        if (!IsWindow(c)) continue;
        if (!proc(c, lParam)) return TRUE;
        EnumChildWindows(c, proc, lParam);
    }
    return TRUE;
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
    Window* w = win(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(GetParent(hwnd));
    case GWLP_ID: return w->id;
    case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA: return w->userData;
    default: break;
    }
    if (w->isDialog && index >= 0 && index <= DWLP_USER) {
        if (index == DWLP_MSGRESULT) return w->msgResult;
        if (index == DWLP_DLGPROC) return reinterpret_cast<LONG_PTR>(w->dlgProc);
        return w->dlgUser;
    }
    if (index >= 0 && static_cast<size_t>(index) / sizeof(LONG_PTR) < w->extra.size())
        return w->extra[static_cast<size_t>(index) / sizeof(LONG_PTR)];
    SetLastError(1413); // ERROR_INVALID_INDEX
    return 0;
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    Window* w = win(hwnd);
    if (!w) return 0;
    LONG_PTR old = GetWindowLongPtrW(hwnd, index);
    switch (index) {
    case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); return old;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); return old;
    case GWLP_HWNDPARENT: w->owner = reinterpret_cast<HWND>(value); return old;
    case GWLP_ID: {
        if (Window* p = win(w->parent)) {
            removeChild(*p, hwnd, w->id);
            w->id = static_cast<int>(value);
            p->children.push_back(hwnd);
            p->childById.emplace(w->id, hwnd);
        } else {
            w->id = static_cast<int>(value);
        }
        return old;
    }
    case GWL_STYLE: w->style = static_cast<DWORD>(value); return old;
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); return old;
    case GWLP_USERDATA: w->userData = value; return old;
    default: break;
    }
    if (w->isDialog && index >= 0 && index <= DWLP_USER) {
        if (index == DWLP_MSGRESULT) w->msgResult = value;
        else if (index == DWLP_DLGPROC) w->dlgProc = reinterpret_cast<DLGPROC>(value);
        else w->dlgUser = value;
        return old;
    }
    if (index >= 0 && static_cast<size_t>(index) / sizeof(LONG_PTR) < w->extra.size())
        w->extra[static_cast<size_t>(index) / sizeof(LONG_PTR)] = value;
    return old;
}

LONG GetWindowLongW(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtrW(hwnd, index)); }
LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
    return static_cast<LONG>(SetWindowLongPtrW(
        hwnd, index,
        index == GWL_STYLE || index == GWL_EXSTYLE ? static_cast<LONG_PTR>(static_cast<DWORD>(value)) : value));
}

BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE data) {
    Window* w = win(hwnd);
    if (!w || !name) return FALSE;
    w->props[name] = data;
    return TRUE;
}

HANDLE GetPropW(HWND hwnd, LPCWSTR name) {
    Window* w = win(hwnd);
    if (!w || !name) return nullptr;
    auto it = w->props.find(name);
    return it == w->props.end() ? nullptr : it->second;
}

HANDLE RemovePropW(HWND hwnd, LPCWSTR name) {
    Window* w = win(hwnd);
    if (!w || !name) return nullptr;
    auto it = w->props.find(name);
    if (it == w->props.end()) return nullptr;
    HANDLE h = it->second;
    w->props.erase(it);
    return h;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int maxCount) {
    if (!buffer || maxCount <= 0) return 0;
    return static_cast<int>(
        SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd) { return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L"")) ? TRUE : FALSE;
}

BOOL ShowWindow(HWND hwnd, int cmd) {
    Window* w = win(hwnd);
    if (!w) return FALSE;
    BOOL was = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    bool show = cmd != SW_HIDE;
    if (show == static_cast<bool>(was)) return was;
    SendMessageW(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if ((w = win(hwnd)) == nullptr) return was;
    if (show) w->style |= WS_VISIBLE;
    else w->style &= ~static_cast<DWORD>(WS_VISIBLE);
    w->needsPaint = true;
    return was;
}

BOOL IsWindowVisible(HWND hwnd) {
    for (Window* w = win(hwnd); w; w = win(w->parent)) {
        if (!(w->style & WS_VISIBLE)) return FALSE;
        if (!(w->style & WS_CHILD)) break;
    }
    return win(hwnd) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = win(hwnd);
    if (!w) return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (static_cast<bool>(enable) == !wasDisabled) return wasDisabled;
    if (enable) w->style &= ~static_cast<DWORD>(WS_DISABLED);
    else w->style |= WS_DISABLED;
    if (!enable && st().focus == hwnd) SetFocus(nullptr);
    SendMessageW(hwnd, WM_ENABLE, enable, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = win(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    Window* w = win(hwnd);
    if (!w || !rect) return FALSE;
    *rect = w->rect;
    if ((w->style & WS_CHILD) && w->parent) {
        POINT o = clientOrigin(w->parent);
        OffsetRect(rect, o.x, o.y);
    }
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    Window* w = win(hwnd);
    if (!w || !rect) return FALSE;
    RECT in = nonClientInsets(w->style, w->exStyle);
    rect->left = rect->top = 0;
    rect->right = std::max<LONG>(0, w->rect.right - w->rect.left - in.left - in.right);
    rect->bottom = std::max<LONG>(0, w->rect.bottom - w->rect.top - in.top - in.bottom);
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* w = win(hwnd);
    if (!w) return FALSE;
    // A child window's place among its siblings: at the top (HWND_TOP; the topmost switches
    // count as the top for child windows), at the bottom, or just below the sibling named.
    if (!(flags & SWP_NOZORDER) && (w->style & WS_CHILD) && insertAfter != hwnd)
        if (Window* p = win(w->parent)) {
            auto& c = p->children;
            const bool top = insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST;
            const bool bottom = insertAfter == HWND_BOTTOM;
            if (top || bottom || std::find(c.begin(), c.end(), insertAfter) != c.end()) {
                c.erase(std::remove(c.begin(), c.end(), hwnd), c.end());
                if (top) c.insert(c.begin(), hwnd);
                else if (bottom) c.push_back(hwnd);
                else c.insert(std::find(c.begin(), c.end(), insertAfter) + 1, hwnd);
            }
        }
    RECT old = w->rect;
    if (!(flags & SWP_NOMOVE)) {
        w->rect.right = x + (w->rect.right - w->rect.left);
        w->rect.bottom = y + (w->rect.bottom - w->rect.top);
        w->rect.left = x;
        w->rect.top = y;
    }
    if (!(flags & SWP_NOSIZE)) {
        w->rect.right = w->rect.left + std::max(0, cx);
        w->rect.bottom = w->rect.top + std::max(0, cy);
    }
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    if (!win(hwnd)) return TRUE;
    WINDOWPOS wp{hwnd, insertAfter, x, y, cx, cy, flags};
    SendMessageW(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    w = win(hwnd);
    if (!w) return TRUE;
    if (old.left != w->rect.left || old.top != w->rect.top)
        SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(w->rect.left, w->rect.top));
    if ((w = win(hwnd)) && (old.right - old.left != w->rect.right - w->rect.left ||
                            old.bottom - old.top != w->rect.bottom - w->rect.top)) {
        RECT cr{};
        GetClientRect(hwnd, &cr);
        SendMessageW(hwnd, WM_SIZE, 0, MAKELPARAM(cr.right, cr.bottom));
    }
    if ((w = win(hwnd))) w->needsPaint = true;
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    if (!win(hwnd) || !point) return FALSE;
    POINT o = clientOrigin(hwnd);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    if (!win(hwnd) || !point) return FALSE;
    POINT o = clientOrigin(hwnd);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT a = from ? clientOrigin(from) : POINT{0, 0};
    POINT b = to ? clientOrigin(to) : POINT{0, 0};
    for (UINT i = 0; i < count; ++i) {
        points[i].x += a.x - b.x;
        points[i].y += a.y - b.y;
    }
    return MAKELONG(a.x - b.x, a.y - b.y);
}

namespace {
HWND deepestChildAt(HWND parent, POINT screen) {
    Window* w = win(parent);
    if (!w) return nullptr;
    POINT o = clientOrigin(parent);
    for (HWND c : w->children) {
        Window* cw = win(c);
        if (!cw || !(cw->style & WS_VISIBLE)) continue;
        RECT r = cw->rect;
        OffsetRect(&r, o.x, o.y);
        if (PtInRect(&r, screen)) {
            HWND d = deepestChildAt(c, screen);
            return d ? d : c;
        }
    }
    return nullptr;
}

// A shown floating window below `parent` whose window rectangle holds the point (its deepest child
// there), searched before the rest: it lies over everything of its root.
HWND floatingAt(HWND parent, POINT screen) {
    Window* w = win(parent);
    if (!w) return nullptr;
    for (HWND c : w->children) {
        Window* cw = win(c);
        if (!cw || !(cw->style & WS_VISIBLE)) continue;
        if (cw->floating) {
            RECT r{};
            GetWindowRect(c, &r);
            if (PtInRect(&r, screen)) {
                HWND d = deepestChildAt(c, screen);
                return d ? d : c;
            }
        }
        if (HWND f = floatingAt(c, screen)) return f;
    }
    return nullptr;
}
} // namespace

HWND WindowFromPoint(POINT screenPoint) {
    auto& tl = st().topLevel;
    for (auto it = tl.rbegin(); it != tl.rend(); ++it) {
        Window* w = win(*it);
        if (!w || !(w->style & WS_VISIBLE)) continue;
        if (HWND f = floatingAt(*it, screenPoint)) return f;
        if (!PtInRect(&w->rect, screenPoint)) continue;
        HWND d = deepestChildAt(*it, screenPoint);
        return d ? d : *it;
    }
    return nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
    Window* w = win(parent);
    if (!w) return nullptr;
    for (HWND c : w->children) {
        Window* cw = win(c);
        if (cw && PtInRect(&cw->rect, clientPoint)) return c;
    }
    RECT cr{};
    GetClientRect(parent, &cr);
    return PtInRect(&cr, clientPoint) ? parent : nullptr;
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (!rect) return FALSE;
    RECT in = nonClientInsets(style, exStyle);
    rect->left -= in.left;
    rect->top -= in.top + (menu ? GetSystemMetrics(SM_CYMENU) : 0);
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}

// ---------------------------------------------------------------- rectangles

BOOL SetRect(LPRECT r, int left, int top, int right, int bottom) {
    if (!r) return FALSE;
    *r = RECT{left, top, right, bottom};
    return TRUE;
}
BOOL SetRectEmpty(LPRECT r) { return SetRect(r, 0, 0, 0, 0); }
BOOL IsRectEmpty(const RECT* r) { return !r || r->right <= r->left || r->bottom <= r->top ? TRUE : FALSE; }
BOOL PtInRect(const RECT* r, POINT p) {
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom ? TRUE : FALSE;
}
BOOL OffsetRect(LPRECT r, int dx, int dy) {
    if (!r) return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}
BOOL InflateRect(LPRECT r, int dx, int dy) {
    if (!r) return FALSE;
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}
BOOL IntersectRect(LPRECT out, const RECT* a, const RECT* b) {
    if (!out || !a || !b) return FALSE;
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        SetRectEmpty(out);
        return FALSE;
    }
    *out = r;
    return TRUE;
}
BOOL UnionRect(LPRECT out, const RECT* a, const RECT* b) {
    if (!out || !a || !b) return FALSE;
    if (IsRectEmpty(a)) *out = *b;
    else if (IsRectEmpty(b)) *out = *a;
    else
        *out = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                    std::max(a->bottom, b->bottom)};
    return IsRectEmpty(out) ? FALSE : TRUE;
}
BOOL EqualRect(const RECT* a, const RECT* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom ? TRUE
                                                                                                              : FALSE;
}
BOOL CopyRect(LPRECT out, const RECT* in) {
    if (!out || !in) return FALSE;
    *out = *in;
    return TRUE;
}

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    int64_t p = static_cast<int64_t>(number) * numerator;
    int64_t d = denominator;
    if (d < 0) {
        p = -p;
        d = -d;
    }
    // Rounds half away from zero, as Windows does.
    int64_t q = p >= 0 ? (p + d / 2) / d : -((-p + d / 2) / d);
    if (q > INT32_MAX || q < INT32_MIN) return -1;
    return static_cast<int>(q);
}

// ---------------------------------------------------------------- messages

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = win(hwnd);
    if (!w || !w->proc) return 0;
    auto& s = st();
    if (s.observer) s.observer(hwnd, msg, wParam, lParam);
    ++s.sendDepth;
    LRESULT r = w->proc(hwnd, msg, wParam, lParam);
    --s.sendDepth;
    return r;
}

BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !win(hwnd)) return FALSE;
    MSG m{hwnd, msg, wParam, lParam, static_cast<DWORD>(kv::processMillis()), st().cursor};
    st().queue.push_back({m, Route::Direct});
    return TRUE;
}

BOOL PostThreadMessageW(DWORD, UINT msg, WPARAM wParam, LPARAM lParam) {
    MSG m{nullptr, msg, wParam, lParam, static_cast<DWORD>(kv::processMillis()), st().cursor};
    st().queue.push_back({m, Route::Direct});
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    st().quitPosted = true;
    st().quitCode = exitCode;
}

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT lo, UINT hi) {
    if (!msg) return -1;
    // Nothing queued: outside traffic may still come in through the wait hook.
    while (!takeMessage(*msg, hwnd, lo, hi, true)) {
        kvwin::MessageWaitHook hook = st().waitHook;
        if (!hook || !hook()) return -1;
    }
    st().current = *msg;
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT lo, UINT hi, UINT remove) {
    MSG m{};
    if (!takeMessage(m, hwnd, lo, hi, (remove & PM_REMOVE) != 0)) return FALSE;
    if (msg) *msg = m;
    if (remove & PM_REMOVE) st().current = m;
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg) {
    if (!msg) return 0;
    if (!msg->hwnd && msg->message == kvwin::kThreadCallMessage && msg->lParam) {
        reinterpret_cast<void (*)(WPARAM)>(msg->lParam)(msg->wParam);
        return 0;
    }
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, static_cast<UINT_PTR>(msg->wParam),
                                                 static_cast<DWORD>(kv::processMillis()));
        return 0;
    }
    if (!msg->hwnd) return 0;
    if (msg->message >= WM_MOUSEMOVE && msg->message <= WM_MOUSEWHEEL) relayToTooltips(*msg);
    if (msg->message == WM_PAINT) return UpdateWindow(msg->hwnd);
    return SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN) return FALSE;
    wchar_t c = 0;
    UINT vk = static_cast<UINT>(msg->wParam);
    bool shift = st().keyDown[VK_SHIFT];
    if (vk == VK_SPACE) c = L' ';
    else if (vk == VK_RETURN) c = L'\r';
    else if (vk == VK_ESCAPE) c = 0x1B;
    else if (vk == VK_BACK) c = 0x08;
    else if (vk == VK_TAB) c = L'\t';
    else if (vk >= '0' && vk <= '9') c = static_cast<wchar_t>(vk);
    else if (vk >= 'A' && vk <= 'Z') c = static_cast<wchar_t>(shift ? vk : vk + 32);
    if (!c) return FALSE;
    postFront(MSG{msg->hwnd, WM_CHAR, static_cast<WPARAM>(c), msg->lParam, msg->time, msg->pt});
    return TRUE;
}

BOOL WaitMessage() {
    MSG m{};
    return takeMessage(m, nullptr, 0, 0, false) ? TRUE : FALSE;
}

DWORD GetMessagePos() { return static_cast<DWORD>(MAKELONG(st().current.pt.x, st().current.pt.y)); }
LONG GetMessageTime() { return static_cast<LONG>(st().current.time); }
DWORD GetCurrentThreadId() { return 1; }
BOOL InSendMessage() { return FALSE; }

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = win(hwnd);
    if (!w) return 0;
    switch (msg) {
    case WM_NCCREATE: return TRUE;
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        w->needsPaint = true;
        return TRUE;
    case WM_GETTEXT: {
        auto* buf = reinterpret_cast<LPWSTR>(lParam);
        if (!buf || wParam == 0) return 0;
        size_t n = std::min(w->text.size(), static_cast<size_t>(wParam) - 1);
        std::wmemcpy(buf, w->text.data(), n);
        buf[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_SETFONT: w->font = reinterpret_cast<HFONT>(wParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(w->font);
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_ERASEBKGND: {
        HBRUSH b = w->cls->background;
        if (!b) return 0;
        if (reinterpret_cast<uintptr_t>(b) <= 64)
            b = GetSysColorBrush(static_cast<int>(reinterpret_cast<uintptr_t>(b)) - 1);
        RECT r{};
        GetClientRect(hwnd, &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, b);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_NCHITTEST: return defaultNonClientHitTest(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT: defaultNonClientPaint(hwnd, wParam > 1 ? reinterpret_cast<HRGN>(wParam) : nullptr); return 0;
    case WM_NCACTIVATE: return TRUE;
    case WM_NCLBUTTONDOWN:
        // A press on a caption button counts as its click.
        if (wParam == HTCLOSE) PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
        else if (wParam == HTHELP) PostMessageW(hwnd, WM_SYSCOMMAND, SC_CONTEXTHELP, lParam);
        else scrollBarPressed(hwnd, wParam, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageW(hwnd, WM_CLOSE, 0, 0);
        if ((wParam & 0xFFF0) == SC_CONTEXTHELP) {
            // Context-help mode ends at once: the window itself is the item asked about.
            HELPINFO info{sizeof(HELPINFO), HELPINFO_WINDOW, w->id, hwnd, 0, st().cursor};
            SendMessageW(hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        }
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
        SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    case WM_MOUSEACTIVATE: return 1; // MA_ACTIVATE
    case WM_KEYUP:
        // The context-menu key asks for the window's menu at no particular point.
        if (wParam == 0x5D)
            return SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(-1, -1));
        return 0;
    case WM_HELP:
    case WM_CONTEXTMENU:
        if ((w->style & WS_CHILD) && w->parent) return SendMessageW(w->parent, msg, wParam, lParam);
        return 0;
    default: return 0;
    }
}

// ---------------------------------------------------------------- focus

HWND SetFocus(HWND hwnd) {
    auto& s = st();
    HWND old = s.focus;
    if (hwnd && !win(hwnd)) return nullptr;
    if (hwnd == old) return old;
    if (hwnd) {
        HWND root = rootOf(hwnd);
        if (GetActiveWindow() != root) SetActiveWindow(root);
    }
    s.focus = hwnd;
    if (old && win(old)) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd && s.focus == hwnd && win(hwnd)) SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus() { return st().focus; }

HWND SetActiveWindow(HWND hwnd) {
    auto& s = st();
    HWND old = GetActiveWindow();
    if (!hwnd || !win(hwnd)) return old;
    hwnd = rootOf(hwnd);
    if (hwnd == old) return old;
    callHooks(HCBT_ACTIVATE, reinterpret_cast<WPARAM>(hwnd), 0);
    s.active.erase(std::remove(s.active.begin(), s.active.end(), hwnd), s.active.end());
    s.active.push_back(hwnd);
    if (old) SendMessageW(old, WM_ACTIVATE, 0, reinterpret_cast<LPARAM>(hwnd));
    SendMessageW(hwnd, WM_ACTIVATE, 1, reinterpret_cast<LPARAM>(old));
    return old;
}

HWND GetActiveWindow() {
    auto& s = st();
    while (!s.active.empty() && !win(s.active.back())) s.active.pop_back();
    return s.active.empty() ? nullptr : s.active.back();
}

HWND GetForegroundWindow() { return GetActiveWindow(); }
BOOL SetForegroundWindow(HWND hwnd) { return SetActiveWindow(hwnd) != hwnd || hwnd ? TRUE : FALSE; }

HWND SetCapture(HWND hwnd) {
    HWND old = st().capture;
    st().capture = win(hwnd) ? hwnd : nullptr;
    if (old && old != hwnd) SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

HWND GetCapture() { return st().capture; }

BOOL ReleaseCapture() {
    HWND old = st().capture;
    st().capture = nullptr;
    if (old) SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

SHORT GetKeyState(int key) {
    if (key < 0 || key > 255) return 0;
    return st().keyDown[key] ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetAsyncKeyState(int key) {
    if (key < 0 || key > 255) return 0;
    int& held = st().keyHeldPolls[key];
    if (held > 0) {
        --held;
        return static_cast<SHORT>(0x8000);
    }
    return GetKeyState(key);
}

namespace kvwin {
void holdKey(UINT virtualKey, int polls) {
    if (virtualKey < 256) st().keyHeldPolls[virtualKey] = polls > 0 ? polls : 0;
}
} // namespace kvwin

BOOL GetCursorPos(LPPOINT p) {
    if (!p) return FALSE;
    *p = st().cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    st().cursor = POINT{x, y};
    return TRUE;
}

namespace {
HCURSOR& currentCursor() {
    static HCURSOR current = nullptr;
    return current;
}
} // namespace
HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = currentCursor();
    currentCursor() = cursor;
    return old;
}
HCURSOR GetCursor() { return currentCursor(); }
// Loaded cursors are shared by everyone who loads them and stay.
BOOL DestroyCursor(HCURSOR cursor) { return cursor != nullptr ? TRUE : FALSE; }

ULONG_PTR GetClassLongPtrW(HWND hwnd, int index) {
    kvwin::detail::Window* w = kvwin::detail::win(hwnd);
    if (!w || !w->cls || index != GCLP_HCURSOR) return 0;
    return reinterpret_cast<ULONG_PTR>(w->cls->cursor);
}
ULONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    kvwin::detail::Window* w = kvwin::detail::win(hwnd);
    if (!w || !w->cls || index != GCLP_HCURSOR) return 0;
    const ULONG_PTR previous = reinterpret_cast<ULONG_PTR>(w->cls->cursor);
    w->cls->cursor = reinterpret_cast<HCURSOR>(value);
    return previous;
}

namespace {
struct PseudoIcons {
    std::map<std::wstring, std::unique_ptr<int>> named;
    std::map<uintptr_t, std::unique_ptr<int>> numbered;
};
PseudoIcons& pseudoIcons() {
    static auto* icons = new PseudoIcons();
    return *icons;
}
HICON pseudoIcon(LPCWSTR name) {
    PseudoIcons& icons = pseudoIcons();
    std::unique_ptr<int>& slot =
        IS_INTRESOURCE(name) ? icons.numbered[reinterpret_cast<uintptr_t>(name)] : icons.named[name];
    if (!slot) slot = std::make_unique<int>(0);
    return reinterpret_cast<HICON>(slot.get());
}
} // namespace

bool kvwin::detail::isLoadedIcon(HICON icon) {
    if (icon == nullptr) return false;
    const PseudoIcons& icons = pseudoIcons();
    for (const auto& e : icons.named)
        if (reinterpret_cast<HICON>(e.second.get()) == icon) return true;
    for (const auto& e : icons.numbered)
        if (reinterpret_cast<HICON>(e.second.get()) == icon) return true;
    return false;
}

HCURSOR LoadCursorW(HINSTANCE, LPCWSTR name) { return name ? pseudoIcon(name) : nullptr; }
HICON LoadIconW(HINSTANCE, LPCWSTR name) { return name ? pseudoIcon(name) : nullptr; }
// Loaded icons are shared and stay; a made one is gone afterwards.
BOOL DestroyIcon(HICON icon) {
    if (kvwin::detail::isLoadedIcon(icon)) return TRUE;
    return kvwin::detail::destroyMadeIcon(icon) ? TRUE : FALSE;
}
BOOL MessageBeep(UINT) { return TRUE; }

// ---------------------------------------------------------------- timers

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    auto& s = st();
    if (hwnd && !win(hwnd)) return 0;
    if (!hwnd) id = s.nextTimerId++;
    int64_t due = kv::processMillis() + std::max<UINT>(elapse, 10);
    for (auto& t : s.timers) {
        if (t.hwnd == hwnd && t.id == id) {
            t = Timer{hwnd, id, std::max<UINT>(elapse, 10), proc, due};
            return id ? id : 1;
        }
    }
    s.timers.push_back(Timer{hwnd, id, std::max<UINT>(elapse, 10), proc, due});
    return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto& t = st().timers;
    auto n = t.size();
    t.erase(std::remove_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == hwnd && x.id == id; }), t.end());
    return n != t.size() ? TRUE : FALSE;
}

// ---------------------------------------------------------------- hooks

HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE, DWORD) {
    if (idHook != WH_CBT || !proc) return nullptr;
    st().hooks.push_back(std::make_unique<Hook>(Hook{idHook, proc}));
    return reinterpret_cast<HHOOK>(st().hooks.back().get());
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    auto& h = st().hooks;
    auto it = std::find_if(h.begin(), h.end(),
                           [&](const std::unique_ptr<Hook>& x) { return reinterpret_cast<HHOOK>(x.get()) == hook; });
    if (it == h.end()) return FALSE;
    h.erase(it);
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    auto& h = st().hooks;
    bool found = false;
    for (auto it = h.rbegin(); it != h.rend(); ++it) {
        if (found && (*it)->proc) return (*it)->proc(code, wParam, lParam);
        if (reinterpret_cast<HHOOK>(it->get()) == hook) found = true;
    }
    return 0;
}

// ---------------------------------------------------------------- system

DWORD GetSysColor(int index) {
    static const COLORREF palette[31] = {RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219),
                                         RGB(240, 240, 240), RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),
                                         RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(180, 180, 180), RGB(244, 247, 252),
                                         RGB(171, 171, 171), RGB(51, 153, 255),  RGB(255, 255, 255), RGB(240, 240, 240),
                                         RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(67, 78, 84),
                                         RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),
                                         RGB(255, 255, 225), RGB(0, 0, 0),       RGB(0, 102, 204),   RGB(185, 209, 234),
                                         RGB(215, 228, 242), RGB(51, 153, 255),  RGB(240, 240, 240)};
    if (index < 0 || index >= 31) return 0;
    return palette[index];
}

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXVIRTUALSCREEN: return 1920;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN: return 1080;
    case SM_CYFULLSCREEN: return 1080 - 22;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 17;
    case SM_CYCAPTION: return 22;
    case SM_CXSIZE:
    case SM_CYSIZE: return 21;
    case SM_CYSMCAPTION: return 18;
    case SM_CXSMSIZE:
    case SM_CYSMSIZE: return 17;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYMENU: return 20;
    case SM_CXMIN: return 136;
    case SM_CYMIN: return 39;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CMONITORS: return 1;
    default: return 0;
    }
}

UINT GetDoubleClickTime() { return 500; }

// ---------------------------------------------------------------- clipboard

namespace {
struct GlobalBlock {
    std::vector<unsigned char> bytes;
};
struct Clipboard {
    bool open = false;
    std::map<UINT, HGLOBAL> data;
    std::vector<std::wstring> formats; // registered, from 0xC000
};
// Never destroyed: what the clipboard holds at exit stays reachable.
Clipboard& clip() {
    static auto* c = new Clipboard();
    return *c;
}
// What the clipboard owns: a bitmap (format 2) is a GDI object, the rest global memory.
void releaseClipboardData(UINT format, HANDLE data) {
    if (format == CF_BITMAP) (void)DeleteObject(static_cast<HGDIOBJ>(data));
    else GlobalFree(data);
}
} // namespace

namespace {
// Resizes the block's bytes (new ones zero); false when the allocator refuses.
bool resizeBlock(GlobalBlock& b, SIZE_T bytes) {
    try {
        b.bytes.resize(bytes, 0);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}
} // namespace

// A size the allocator cannot give answers null, as on Windows.
HGLOBAL GlobalAlloc(UINT, SIZE_T bytes) {
    auto* b = new GlobalBlock;
    if (resizeBlock(*b, bytes)) return b;
    delete b;
    return nullptr;
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT) {
    auto* b = static_cast<GlobalBlock*>(mem);
    return b && resizeBlock(*b, bytes) ? b : nullptr;
}

HGLOBAL GlobalFree(HGLOBAL mem) {
    delete static_cast<GlobalBlock*>(mem);
    return nullptr;
}

LPVOID GlobalLock(HGLOBAL mem) {
    auto* b = static_cast<GlobalBlock*>(mem);
    return b && !b->bytes.empty() ? b->bytes.data() : nullptr;
}

BOOL GlobalUnlock(HGLOBAL) { return FALSE; }

SIZE_T GlobalSize(HGLOBAL mem) { return mem ? static_cast<GlobalBlock*>(mem)->bytes.size() : 0; }

BOOL OpenClipboard(HWND) {
    if (clip().open) return FALSE;
    clip().open = true;
    return TRUE;
}

BOOL CloseClipboard() {
    if (!clip().open) return FALSE;
    clip().open = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    if (!clip().open) return FALSE;
    for (auto& [f, m] : clip().data) releaseClipboardData(f, m);
    clip().data.clear();
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE mem) {
    if (!clip().open) return nullptr;
    auto& d = clip().data;
    if (auto it = d.find(format); it != d.end() && it->second != mem) releaseClipboardData(format, it->second);
    d[format] = mem;
    return mem;
}

HANDLE GetClipboardData(UINT format) {
    if (!clip().open) return nullptr;
    auto it = clip().data.find(format);
    return it == clip().data.end() ? nullptr : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) { return clip().data.count(format) ? TRUE : FALSE; }

UINT RegisterClipboardFormatW(LPCWSTR name) {
    if (!name || !*name) return 0;
    auto& f = clip().formats;
    for (size_t i = 0; i < f.size(); ++i)
        if (_wcsicmp(f[i].c_str(), name) == 0) return static_cast<UINT>(0xC000 + i);
    f.push_back(name);
    return static_cast<UINT>(0xC000 + f.size() - 1);
}

int GetClipboardFormatNameW(UINT format, LPWSTR buffer, int maxCount) {
    auto& f = clip().formats;
    if (format < 0xC000 || format - 0xC000 >= f.size() || !buffer || maxCount <= 0) return 0;
    std::wstring n = f[format - 0xC000].substr(0, static_cast<size_t>(maxCount - 1));
    std::wcscpy(buffer, n.c_str());
    return static_cast<int>(n.size());
}

// ---------------------------------------------------------------- scroll information

namespace {
SCROLLINFO* scrollOf(HWND hwnd, int bar) {
    Window* w = win(hwnd);
    if (!w || bar < SB_HORZ || bar > SB_CTL) return nullptr;
    return &w->scroll[bar == SB_VERT ? 1 : 0];
}
} // namespace

namespace kvwin::detail {

int storeScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw) {
    SCROLLINFO* s = scrollOf(hwnd, bar);
    if (!s || !info) return 0;
    // A shown bar asked to redraw is painted again with the window.
    Window* w = win(hwnd);
    const DWORD shown = bar == SB_HORZ ? WS_HSCROLL : bar == SB_VERT ? WS_VSCROLL : 0;
    if (redraw && (w->style & shown)) w->needsPaint = true;
    if (info->fMask & SIF_RANGE) {
        s->nMin = info->nMin;
        s->nMax = info->nMax;
    }
    if (info->fMask & SIF_PAGE) s->nPage = info->nPage;
    if (info->fMask & SIF_POS) s->nPos = info->nPos;
    int maxPos = s->nMax - std::max(0, static_cast<int>(s->nPage) - 1);
    s->nPos = std::max(s->nMin, std::min(s->nPos, maxPos));
    return s->nPos;
}

bool scrollBarNeeded(const SCROLLINFO& info) {
    const long long range = static_cast<long long>(info.nMax) - info.nMin + 1;
    return range > 1 && (info.nPage == 0 || static_cast<long long>(info.nPage) < range);
}

} // namespace kvwin::detail

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw) {
    if (!scrollOf(hwnd, bar) || !info) return 0;
    const int pos = storeScrollInfo(hwnd, bar, info, redraw);
    // A new range or page shows a window's bar when it leaves something to scroll (its arrows
    // enabled again) and hides it when not, unless SIF_DISABLENOSCROLL keeps it, inactive.
    if (bar == SB_CTL || !(info->fMask & (SIF_RANGE | SIF_PAGE))) return pos;
    Window* w = win(hwnd);
    const bool needed = scrollBarNeeded(w->scroll[bar == SB_VERT ? 1 : 0]);
    if (needed) w->scrollOff[bar == SB_VERT ? 1 : 0] = 0;
    showWindowBars(hwnd, bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL, needed || (info->fMask & SIF_DISABLENOSCROLL));
    return GetScrollPos(hwnd, bar);
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
    SCROLLINFO* s = scrollOf(hwnd, bar);
    if (!s || !info) return FALSE;
    if (info->fMask & SIF_RANGE) {
        info->nMin = s->nMin;
        info->nMax = s->nMax;
    }
    if (info->fMask & SIF_PAGE) info->nPage = s->nPage;
    if (info->fMask & SIF_POS) info->nPos = s->nPos;
    if (info->fMask & SIF_TRACKPOS) {
        int tracked = 0;
        info->nTrackPos = bar != SB_CTL && thumbTracked(hwnd, bar, &tracked) ? tracked : s->nPos;
    }
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    SCROLLINFO* s = scrollOf(hwnd, bar);
    if (!s) return 0;
    int old = s->nPos;
    SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(hwnd, bar, &si, redraw);
    return old;
}

int GetScrollPos(HWND hwnd, int bar) {
    SCROLLINFO* s = scrollOf(hwnd, bar);
    return s ? s->nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
    SCROLLINFO si{sizeof(si), SIF_RANGE, minPos, maxPos, 0, 0, 0};
    return scrollOf(hwnd, bar) ? (SetScrollInfo(hwnd, bar, &si, redraw), TRUE) : FALSE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos) {
    SCROLLINFO* s = scrollOf(hwnd, bar);
    if (!s) return FALSE;
    if (minPos) *minPos = s->nMin;
    if (maxPos) *maxPos = s->nMax;
    return TRUE;
}
