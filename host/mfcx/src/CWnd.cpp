#include "mfcx/CWnd.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>

#include "kvwin/headless.h"

namespace {

std::unordered_map<HWND, CWnd*>& permanentMap() {
    static auto* m = new std::unordered_map<HWND, CWnd*>();
    return *m;
}

// Wrappers of windows without an object of their own. Handles are never
// reused, so a wrapper of a destroyed window is never found again.
std::unordered_map<HWND, CWnd*>& temporaryMap() {
    static auto* m = new std::unordered_map<HWND, CWnd*>();
    return *m;
}

std::map<std::string, CRuntimeClass*>& runtimeClasses() {
    static auto* m = new std::map<std::string, CRuntimeClass*>();
    return *m;
}

CWnd* gPendingCreate = nullptr;
HHOOK gCbtHook = nullptr;

LRESULT cbtProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && gPendingCreate) {
        CWnd* wnd = gPendingCreate;
        gPendingCreate = nullptr;
        HWND hwnd = reinterpret_cast<HWND>(wParam);
        wnd->SubclassWindow(hwnd);
    }
    return CallNextHookEx(gCbtHook, code, wParam, lParam);
}

bool isCtlColor(UINT m) { return m >= WM_CTLCOLORMSGBOX && m <= WM_CTLCOLORSTATIC; }

// Searches the maps of `target`, most derived first, and calls the first entry
// that matches. Control ids are checked when `id` is given.
bool dispatchMaps(CCmdTarget* target, const AFX_MSGMAP* map, UINT key, UINT code, bool checkCode, const UINT* id,
                  UINT realMessage, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e && e->thunk; ++e) {
            if (e->nMessage != key) continue;
            if (checkCode && e->nCode != code) continue;
            if (id && (*id < e->nID || *id > e->nLastID)) continue;
            if (e->thunk(target, realMessage, wParam, lParam, result)) return true;
        }
        if (!map->pfnGetBaseMap) break;
    }
    return false;
}

} // namespace

// ---- run-time classes --------------------------------------------------------------

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* c = this; c; c = c->m_pfnGetBaseClass ? c->m_pfnGetBaseClass() : nullptr)
        if (c == base) return TRUE;
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(const char* name) {
    auto it = runtimeClasses().find(name ? name : "");
    return it == runtimeClasses().end() ? nullptr : it->second;
}

namespace mfcx {

bool registerRuntimeClass(CRuntimeClass* cls) {
    if (!cls) return false;
    runtimeClasses()[cls->m_lpszClassName] = cls;
    return true;
}

UINT ctlColorKind(UINT message) { return isCtlColor(message) ? message - WM_CTLCOLORMSGBOX : CTLCOLOR_STATIC; }

void hookWindowCreate(CWnd* wnd) {
    if (!gCbtHook) gCbtHook = SetWindowsHookExW(WH_CBT, &cbtProc, nullptr, GetCurrentThreadId());
    gPendingCreate = wnd;
}

bool unhookWindowCreate() {
    bool used = gPendingCreate == nullptr;
    gPendingCreate = nullptr;
    return used;
}

} // namespace mfcx

CRuntimeClass* CCmdTarget::GetThisClass() {
    static CRuntimeClass rc = {"CCmdTarget", static_cast<int>(sizeof(CCmdTarget)), nullptr, nullptr};
    return &rc;
}
CRuntimeClass* CCmdTarget::GetRuntimeClass() const { return GetThisClass(); }
BOOL CCmdTarget::IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}
const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// ---- CWnd ---------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const AFX_MSGMAP* CWnd::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, entries};
    return &map;
}
const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

CWnd::CWnd() = default;

CWnd::~CWnd() {
    if (m_hWnd && ::IsWindow(m_hWnd) && !m_temporary) {
        // An object that goes before its window takes the window with it.
        HWND h = m_hWnd;
        if (m_pfnSuper) ::SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        permanentMap().erase(h);
        m_hWnd = nullptr;
        ::DestroyWindow(h);
    }
    if (m_hWnd) {
        auto it = permanentMap().find(m_hWnd);
        if (it != permanentMap().end() && it->second == this) permanentMap().erase(it);
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    auto it = permanentMap().find(hwnd);
    return it == permanentMap().end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    if (CWnd* w = FromHandlePermanent(hwnd)) return w;
    CWnd*& temp = temporaryMap()[hwnd];
    if (!temp) {
        temp = new CWnd();
        temp->m_hWnd = hwnd;
        temp->m_temporary = true;
    }
    return temp;
}

BOOL CWnd::Attach(HWND hwnd) {
    if (!hwnd || m_hWnd || FromHandlePermanent(hwnd)) return FALSE;
    m_hWnd = hwnd;
    permanentMap()[hwnd] = this;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND h = m_hWnd;
    if (h) {
        auto it = permanentMap().find(h);
        if (it != permanentMap().end() && it->second == this) permanentMap().erase(it);
    }
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    if (!Attach(hwnd)) return FALSE;
    PreSubclassWindow();
    auto old =
        reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&KvAfxWndProc)));
    m_pfnSuper = old == &KvAfxWndProc ? nullptr : old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    if (!parent) return FALSE;
    HWND h = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
    return h ? SubclassWindow(h) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
    if (m_hWnd && m_pfnSuper) ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

// A window made without a class name gets the framework's plain child window class
// "AfxWnd" (registered on first use: default window procedure, no background brush).
BOOL CWnd::PreCreateWindow(CREATESTRUCTW& cs) {
    if (cs.lpszClass != nullptr) return TRUE;
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &DefWindowProcW;
        wc.lpszClassName = L"AfxWnd";
        return ::RegisterClassW(&wc) != 0;
    }();
    cs.lpszClass = registered ? L"AfxWnd" : nullptr;
    return registered ? TRUE : FALSE;
}
void CWnd::PreSubclassWindow() {}

void CWnd::CenterWindow(CWnd* alternate) {
    if (!m_hWnd) return;
    RECT self{};
    ::GetWindowRect(m_hWnd, &self);
    const int width = self.right - self.left;
    const int height = self.bottom - self.top;
    RECT area{};
    if (GetStyle() & WS_CHILD) {
        HWND parent = ::GetParent(m_hWnd);
        if (!parent) return;
        ::GetClientRect(parent, &area);
        ::SetWindowPos(m_hWnd, nullptr, (area.right - width) / 2, (area.bottom - height) / 2, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    RECT desktop{};
    ::GetClientRect(::GetDesktopWindow(), &desktop);
    HWND over = alternate ? alternate->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
    if (over && ::IsWindowVisible(over)) ::GetWindowRect(over, &area);
    else area = desktop;
    int left = area.left + (area.right - area.left - width) / 2;
    int top = area.top + (area.bottom - area.top - height) / 2;
    left = std::max(desktop.left, std::min(left, desktop.right - width));
    top = std::max(desktop.top, std::min(top, desktop.bottom - height));
    ::SetWindowPos(m_hWnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
void CWnd::PostNcDestroy() {}
BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }
void CWnd::DoDataExchange(CDataExchange*) {}
BOOL CWnd::ContinueModal() { return m_hWnd && !kvwin::dialogEnded(m_hWnd); }
void CWnd::EndModalLoop(int result) { ::EndDialog(m_hWnd, result); }

BOOL CWnd::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id, void*) {
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID param) {
    CREATESTRUCTW cs{};
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = static_cast<LONG>(style);
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.hwndParent = parent ? parent->m_hWnd : nullptr;
    cs.hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id));
    cs.lpCreateParams = param;
    if (!PreCreateWindow(cs)) return FALSE;
    mfcx::hookWindowCreate(this);
    HWND h = nullptr;
    try {
        h = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx,
                              cs.cy, cs.hwndParent, cs.hMenu, nullptr, cs.lpCreateParams);
    } catch (...) {
        mfcx::unhookWindowCreate();
        throw;
    }
    mfcx::unhookWindowCreate();
    if (!h) {
        Detach();
        return FALSE;
    }
    return m_hWnd == h;
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    HWND h = m_hWnd;
    // A window whose messages come through the framework gets WM_NCDESTROY, which lets go of it
    // and may delete this object (PostNcDestroy): then nothing here may touch it afterwards.
    const bool throughFramework = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(h, GWLP_WNDPROC)) == &KvAfxWndProc;
    BOOL ok = ::DestroyWindow(h);
    // A window attached without subclassing never saw WM_NCDESTROY here.
    if (!throughFramework && m_hWnd == h && !::IsWindow(h)) Detach();
    return ok;
}

LRESULT KvAfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (!wnd) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    CWnd::CurrentMessage saved = wnd->m_current;
    wnd->m_current = {message, wParam, lParam};
    LRESULT r = 0;
    // A handler may destroy its own window, and the object may delete itself with it: the
    // object is touched afterwards only while the window still belongs to it.
    auto stillOurs = [&] { return CWnd::FromHandlePermanent(hwnd) == wnd; };
    try {
        r = wnd->WindowProc(message, wParam, lParam);
    } catch (...) {
        if (stillOurs()) wnd->m_current = saved;
        throw;
    }
    if (message == WM_NCDESTROY) {
        // The window is gone: the object lets go of it and may delete itself.
        if (wnd->m_pfnSuper) ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(wnd->m_pfnSuper));
        wnd->m_pfnSuper = nullptr;
        wnd->Detach();
        wnd->PostNcDestroy();
        return r;
    }
    if (stillOurs()) wnd->m_current = saved;
    return r;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper) return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() { return DefWindowProc(m_current.message, m_current.wParam, m_current.lParam); }

BOOL CWnd::ReflectChildNotify(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    CWnd* c = FromHandlePermanent(child);
    return c ? c->OnChildNotify(message, wParam, lParam, result) : FALSE;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    LRESULT r = 0;
    bool handled = false;
    if (message == WM_COMMAND) {
        handled = dispatchMaps(this, GetMessageMap(), WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), true, nullptr,
                               WM_REFLECT_BASE + message, wParam, lParam, &r);
    } else if (message == WM_NOTIFY) {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        handled = dispatchMaps(this, GetMessageMap(), WM_REFLECT_BASE + WM_NOTIFY, hdr->code, true, nullptr,
                               WM_REFLECT_BASE + message, wParam, lParam, &r);
    } else if (isCtlColor(message)) {
        handled = dispatchMaps(this, GetMessageMap(), WM_REFLECT_BASE + WM_CTLCOLORSTATIC, 0, false, nullptr,
                               WM_REFLECT_BASE + message, wParam, lParam, &r);
    } else {
        handled = dispatchMaps(this, GetMessageMap(), WM_REFLECT_BASE + message, 0, false, nullptr,
                               WM_REFLECT_BASE + message, wParam, lParam, &r);
    }
    if (handled && result) *result = r;
    return handled ? TRUE : FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    auto ctrl = reinterpret_cast<HWND>(lParam);
    LRESULT r = 0;
    if (ctrl && ReflectChildNotify(ctrl, WM_COMMAND, wParam, lParam, &r)) return TRUE;
    UINT id = LOWORD(wParam);
    return dispatchMaps(this, GetMessageMap(), WM_COMMAND, HIWORD(wParam), true, &id, WM_COMMAND, wParam, lParam, &r);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (!hdr) return FALSE;
    if (ReflectChildNotify(hdr->hwndFrom, WM_NOTIFY, wParam, lParam, result)) return TRUE;
    UINT id = static_cast<UINT>(hdr->idFrom);
    return dispatchMaps(this, GetMessageMap(), WM_NOTIFY, hdr->code, true, &id, WM_NOTIFY, wParam, lParam, result);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        *result = 0;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        LRESULT r = 0;
        if (!OnNotify(wParam, lParam, &r)) return FALSE;
        *result = r;
        return TRUE;
    }
    // Owner-draw and colour messages go to the control's object first.
    HWND child = nullptr;
    if (message == WM_DRAWITEM && lParam) child = reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem;
    else if (message == WM_MEASUREITEM && wParam) child = ::GetDlgItem(m_hWnd, static_cast<int>(wParam));
    else if (isCtlColor(message)) child = reinterpret_cast<HWND>(lParam);
    else if ((message == WM_HSCROLL || message == WM_VSCROLL) && lParam)
        child = reinterpret_cast<HWND>(lParam); // a scroll-bar control or a slider
    if (child && child != m_hWnd && ReflectChildNotify(child, message, wParam, lParam, result)) return TRUE;
    UINT key = isCtlColor(message) ? static_cast<UINT>(WM_CTLCOLORSTATIC) : message;
    return dispatchMaps(this, GetMessageMap(), key, 0, false, nullptr, message, wParam, lParam, result) ? TRUE : FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
    for (HWND h = msg->hwnd; h; h = ::GetParent(h)) {
        CWnd* w = FromHandlePermanent(h);
        if (w && w->PreTranslateMessage(msg)) return TRUE;
        if (h == stop) break;
    }
    return FALSE;
}

CWnd* CWnd::GetTopLevelParent() const {
    HWND h = m_hWnd;
    while (HWND p = ::GetParent(h)) h = p;
    return FromHandle(h);
}

void CWnd::GetWindowText(CString& out) const {
    int n = ::GetWindowTextLengthW(m_hWnd);
    std::wstring buf(static_cast<size_t>(n) + 1, L'\0');
    ::GetWindowTextW(m_hWnd, buf.data(), n + 1);
    buf.resize(std::wcslen(buf.c_str()));
    out = buf.c_str();
}

int CWnd::GetDlgItemText(int id, CString& out) const {
    HWND h = ::GetDlgItem(m_hWnd, id);
    if (!h) {
        out.Empty();
        return 0;
    }
    FromHandle(h)->GetWindowText(out);
    return out.GetLength();
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
    DWORD s = GetStyle();
    DWORD n = (s & ~remove) | add;
    if (n == s) return FALSE;
    ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(n));
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT) {
    DWORD s = GetExStyle();
    DWORD n = (s & ~remove) | add;
    if (n == s) return FALSE;
    ::SetWindowLongW(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(n));
    return TRUE;
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}

CFont* CWnd::GetFont() const {
    // The fonts belong to their windows; their wrappers live as long as the
    // process (never destroyed, like the other singletons of the window layer).
    static auto* wrappers = new std::unordered_map<HGDIOBJ, CFont*>;
    auto h = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
    if (!h) return nullptr;
    CFont*& f = (*wrappers)[h];
    if (!f) {
        f = new CFont();
        f->m_hObject = h;
    }
    return f;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep) {
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        ::SendMessageW(c, message, wParam, lParam);
        if (deep) FromHandle(c)->SendMessageToDescendants(message, wParam, lParam, TRUE);
    }
}

void CWnd::ScreenToClient(LPRECT r) const {
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&r->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&r->right));
}

void CWnd::ClientToScreen(LPRECT r) const {
    ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&r->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&r->right));
}

CDC* CWnd::GetDC() {
    auto* dc = new CDC();
    dc->Attach(::GetDC(m_hWnd));
    return dc;
}

int CWnd::ReleaseDC(CDC* dc) {
    if (!dc) return 0;
    int r = ::ReleaseDC(m_hWnd, dc->Detach());
    delete dc;
    return r;
}
