#pragma once
// CWnd over the windows of the USER layer: message maps (static tables searched
// by the window procedure, base class after derived class), reflection of
// control notifications, owner-draw and colour messages to the control's own
// object, the PreTranslateMessage walk, subclassing, PostNcDestroy and dynamic
// creation.
#include <type_traits>

#include "kvwin/windows.h"
#include "mfcx/CString.h"
#include "mfcx/collections.h"
#include "mfcx/gdi.h"

typedef ULONG_PTR DWORD_PTR;

class CWnd;
class CCmdTarget;
class CScrollBar;
class CDataExchange;

// ---- run-time classes (dynamic creation of windows) ---------------------------

struct KV_EXPORT CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    CRuntimeClass* (*m_pfnGetBaseClass)();
    CObject* (*m_pfnCreateObject)();
    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
    // A class registered through IMPLEMENT_DYNCREATE, by name; null when unknown.
    static CRuntimeClass* FromName(const char* name);
};
#define RUNTIME_CLASS(cls) (cls::GetThisClass())

#define DECLARE_DYNAMIC(cls)                                                                                           \
public:                                                                                                                \
    static CRuntimeClass* GetThisClass();                                                                              \
    CRuntimeClass* GetRuntimeClass() const override;
#define DECLARE_DYNCREATE(cls)                                                                                         \
    DECLARE_DYNAMIC(cls)                                                                                               \
    static CObject* CreateObject();

#define KV_IMPLEMENT_RUNTIMECLASS(cls, base, create)                                                                   \
    CRuntimeClass* cls::GetThisClass() {                                                                               \
        static CRuntimeClass rc = {#cls, static_cast<int>(sizeof(cls)), &base::GetThisClass, create};                  \
        return &rc;                                                                                                    \
    }                                                                                                                  \
    CRuntimeClass* cls::GetRuntimeClass() const { return cls::GetThisClass(); }
#define IMPLEMENT_DYNAMIC(cls, base) KV_IMPLEMENT_RUNTIMECLASS(cls, base, nullptr)
#define IMPLEMENT_DYNCREATE(cls, base)                                                                                 \
    CObject* cls::CreateObject() { return new cls; }                                                                   \
    KV_IMPLEMENT_RUNTIMECLASS(cls, base, &cls::CreateObject)                                                           \
    static const bool kvRegistered_##cls = mfcx::registerRuntimeClass(cls::GetThisClass());
#define DYNAMIC_DOWNCAST(cls, p) ((p) != nullptr && (p)->IsKindOf(RUNTIME_CLASS(cls)) ? static_cast<cls*>(p) : nullptr)

namespace mfcx {
KV_EXPORT bool registerRuntimeClass(CRuntimeClass* cls);
}

// ---- message maps -------------------------------------------------------------

// A handler: casts the target to the map's class and calls the member; true
// when the message counts as handled (result in *result).
typedef bool (*AFX_MSG_THUNK)(CCmdTarget* target, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // window message (WM_REFLECT_BASE + m for reflected ones)
    UINT nCode;    // notification code (WM_COMMAND, WM_NOTIFY)
    UINT nID;      // first control id
    UINT nLastID;  // last control id
    AFX_MSG_THUNK thunk;
};
struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Reflected messages reach the control's own object under this offset.
#define WM_REFLECT_BASE 0xBC00

class KV_EXPORT CCmdTarget : public CObject {
public:
    static CRuntimeClass* GetThisClass();
    virtual CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* cls) const;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    friend class CWnd;
};

#define DECLARE_MESSAGE_MAP()                                                                                          \
protected:                                                                                                             \
    static const AFX_MSGMAP* GetThisMessageMap();                                                                      \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                                         \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }                                  \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                                                  \
        typedef theClass ThisClass;                                                                                    \
        typedef baseClass TheBaseClass;                                                                                \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                                                              \
    { 0, 0, 0, 0, nullptr }                                                                                            \
    }                                                                                                                  \
    ;                                                                                                                  \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};                      \
    return &messageMap;                                                                                                \
    }

// One entry; `body` uses self_ (the object), w_, l_ and r_ (result) and returns
// whether the message was handled.
#define KV_MSG_ENTRY(msg, code, id, lastId, body)                                                                      \
    {static_cast<UINT>(msg), static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(lastId),                \
     [](CCmdTarget* t_, UINT m_, WPARAM w_, LPARAM l_, LRESULT* r_) -> bool {                                          \
         auto* self_ = static_cast<ThisClass*>(t_);                                                                    \
         (void)self_;                                                                                                  \
         (void)m_;                                                                                                     \
         (void)w_;                                                                                                     \
         (void)l_;                                                                                                     \
         (void)r_;                                                                                                     \
         body                                                                                                          \
     }},

#define KV_CTL(code, id, fn) KV_MSG_ENTRY(WM_COMMAND, code, id, id, self_->fn(); return true;)
#define ON_COMMAND(id, fn) KV_CTL(0, id, fn)
#define ON_COMMAND_RANGE(id1, id2, fn)                                                                                 \
    KV_MSG_ENTRY(WM_COMMAND, 0, id1, id2, self_->fn(static_cast<UINT>(LOWORD(w_))); return true;)
#define ON_CONTROL(code, id, fn) KV_CTL(code, id, fn)
#define ON_CONTROL_RANGE(code, id1, id2, fn)                                                                           \
    KV_MSG_ENTRY(WM_COMMAND, code, id1, id2, self_->fn(static_cast<UINT>(LOWORD(w_))); return true;)
#define ON_BN_CLICKED(id, fn) KV_CTL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) KV_CTL(BN_DOUBLECLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) KV_CTL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) KV_CTL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) KV_CTL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) KV_CTL(EN_KILLFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn) KV_CTL(CBN_SELCHANGE, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) KV_CTL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) KV_CTL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) KV_CTL(CBN_CLOSEUP, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) KV_CTL(CBN_KILLFOCUS, id, fn)
#define ON_CBN_SELENDOK(id, fn) KV_CTL(CBN_SELENDOK, id, fn)
#define ON_LBN_SELCHANGE(id, fn) KV_CTL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) KV_CTL(LBN_DBLCLK, id, fn)
#define ON_STN_CLICKED(id, fn) KV_CTL(STN_CLICKED, id, fn)
#define ON_NOTIFY(code, id, fn)                                                                                        \
    KV_MSG_ENTRY(WM_NOTIFY, code, id, id, self_->fn(reinterpret_cast<NMHDR*>(l_), r_); return true;)
#define ON_NOTIFY_RANGE(code, id1, id2, fn)                                                                            \
    KV_MSG_ENTRY(WM_NOTIFY, code, id1, id2,                                                                            \
                 self_->fn(static_cast<UINT>(reinterpret_cast<NMHDR*>(l_)->idFrom), reinterpret_cast<NMHDR*>(l_), r_); \
                 return true;)
#define ON_CONTROL_REFLECT(code, fn) KV_MSG_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, self_->fn(); return true;)
#define ON_CONTROL_REFLECT_EX(code, fn)                                                                                \
    KV_MSG_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, return self_->fn() != FALSE;)
#define ON_NOTIFY_REFLECT(code, fn)                                                                                    \
    KV_MSG_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, self_->fn(reinterpret_cast<NMHDR*>(l_), r_); return true;)
#define ON_NOTIFY_REFLECT_EX(code, fn)                                                                                 \
    KV_MSG_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, return self_->fn(reinterpret_cast<NMHDR*>(l_), r_) != FALSE;)
// HBRUSH CtlColor(CDC*, UINT ctlColor): the control paints its own colours.
#define ON_WM_CTLCOLOR_REFLECT()                                                                                       \
    KV_MSG_ENTRY(WM_REFLECT_BASE + WM_CTLCOLORSTATIC, 0, 0, 0,                                                         \
                 *r_ = reinterpret_cast<LRESULT>(self_->CtlColor(CDC::FromHandle(reinterpret_cast<HDC>(w_)),           \
                                                                 mfcx::ctlColorKind(m_ - WM_REFLECT_BASE)));           \
                 return *r_ != 0;)
#define ON_MESSAGE(msg, fn) KV_MSG_ENTRY(msg, 0, 0, 0, *r_ = self_->fn(w_, l_); return true;)
#define ON_REGISTERED_MESSAGE(var, fn) KV_MSG_ENTRY(var, 0, 0, 0, *r_ = self_->fn(w_, l_); return true;)
#define ON_WM_PAINT() KV_MSG_ENTRY(WM_PAINT, 0, 0, 0, self_->OnPaint(); return true;)
#define ON_WM_ERASEBKGND()                                                                                             \
    KV_MSG_ENTRY(WM_ERASEBKGND, 0, 0, 0, *r_ = self_->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(w_)));        \
                 return true;)
#define ON_WM_DRAWITEM()                                                                                               \
    KV_MSG_ENTRY(WM_DRAWITEM, 0, 0, 0, self_->OnDrawItem(static_cast<int>(w_), reinterpret_cast<DRAWITEMSTRUCT*>(l_)); \
                 *r_ = TRUE; return true;)
#define ON_WM_MEASUREITEM()                                                                                            \
    KV_MSG_ENTRY(WM_MEASUREITEM, 0, 0, 0,                                                                              \
                 self_->OnMeasureItem(static_cast<int>(w_), reinterpret_cast<MEASUREITEMSTRUCT*>(l_));                 \
                 *r_ = TRUE; return true;)
#define ON_WM_CTLCOLOR()                                                                                               \
    KV_MSG_ENTRY(WM_CTLCOLORSTATIC, 0, 0, 0,                                                                           \
                 *r_ = reinterpret_cast<LRESULT>(self_->OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(w_)),         \
                                                                   CWnd::FromHandle(reinterpret_cast<HWND>(l_)),       \
                                                                   mfcx::ctlColorKind(m_)));                           \
                 return true;)
#define ON_WM_TIMER() KV_MSG_ENTRY(WM_TIMER, 0, 0, 0, self_->OnTimer(static_cast<UINT_PTR>(w_)); return true;)
#define KV_MOUSE(msg, fn)                                                                                              \
    KV_MSG_ENTRY(msg, 0, 0, 0, self_->fn(static_cast<UINT>(w_), CPoint(GET_X_LPARAM(l_), GET_Y_LPARAM(l_)));           \
                 return true;)
#define ON_WM_LBUTTONDOWN() KV_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() KV_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() KV_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() KV_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() KV_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_MOUSEMOVE() KV_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define KV_KEY(msg, fn)                                                                                                \
    KV_MSG_ENTRY(msg, 0, 0, 0,                                                                                         \
                 self_->fn(static_cast<UINT>(w_), static_cast<UINT>(LOWORD(l_)), static_cast<UINT>(HIWORD(l_)));       \
                 return true;)
#define ON_WM_KEYDOWN() KV_KEY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() KV_KEY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() KV_KEY(WM_CHAR, OnChar)
#define ON_WM_SIZE()                                                                                                   \
    KV_MSG_ENTRY(WM_SIZE, 0, 0, 0, self_->OnSize(static_cast<UINT>(w_), LOWORD(l_), HIWORD(l_)); return true;)
#define ON_WM_DESTROY() KV_MSG_ENTRY(WM_DESTROY, 0, 0, 0, self_->OnDestroy(); return true;)
#define ON_WM_CLOSE() KV_MSG_ENTRY(WM_CLOSE, 0, 0, 0, self_->OnClose(); return true;)
#define ON_WM_CREATE()                                                                                                 \
    KV_MSG_ENTRY(WM_CREATE, 0, 0, 0, *r_ = self_->OnCreate(reinterpret_cast<CREATESTRUCTW*>(l_)); return true;)
#define ON_WM_SETFOCUS()                                                                                               \
    KV_MSG_ENTRY(WM_SETFOCUS, 0, 0, 0, self_->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(w_))); return true;)
#define ON_WM_KILLFOCUS()                                                                                              \
    KV_MSG_ENTRY(WM_KILLFOCUS, 0, 0, 0, self_->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(w_))); return true;)
#define ON_WM_SHOWWINDOW()                                                                                             \
    KV_MSG_ENTRY(WM_SHOWWINDOW, 0, 0, 0, self_->OnShowWindow(static_cast<BOOL>(w_), static_cast<UINT>(l_));            \
                 return true;)
#define KV_SCROLL(msg, fn)                                                                                             \
    KV_MSG_ENTRY(msg, 0, 0, 0,                                                                                         \
                 self_->fn(static_cast<UINT>(LOWORD(w_)), static_cast<UINT>(HIWORD(w_)),                               \
                           reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(l_))));               \
                 return true;)
#define ON_WM_HSCROLL() KV_SCROLL(WM_HSCROLL, OnHScroll)
#define ON_WM_VSCROLL() KV_SCROLL(WM_VSCROLL, OnVScroll)
#define ON_WM_CONTEXTMENU()                                                                                            \
    KV_MSG_ENTRY(WM_CONTEXTMENU, 0, 0, 0,                                                                              \
                 self_->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(w_)),                                    \
                                      CPoint(GET_X_LPARAM(l_), GET_Y_LPARAM(l_)));                                     \
                 return true;)
#define ON_WM_GETDLGCODE() KV_MSG_ENTRY(WM_GETDLGCODE, 0, 0, 0, *r_ = self_->OnGetDlgCode(); return true;)
#define ON_WM_SYSCOMMAND()                                                                                             \
    KV_MSG_ENTRY(WM_SYSCOMMAND, 0, 0, 0, self_->OnSysCommand(static_cast<UINT>(w_), l_); return true;)
#define ON_WM_NCDESTROY() KV_MSG_ENTRY(WM_NCDESTROY, 0, 0, 0, self_->OnNcDestroy(); return true;)

namespace mfcx {
// CTLCOLOR_* kind of a WM_CTLCOLOR… message.
KV_EXPORT UINT ctlColorKind(UINT message);
} // namespace mfcx
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6

// ---- CWnd ---------------------------------------------------------------------

class KV_EXPORT CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The object of a window: its permanent one, else a wrapper kept until the
    // window is destroyed. Null for a null handle.
    static CWnd* FromHandle(HWND hwnd);
    static CWnd* FromHandlePermanent(HWND hwnd);
    BOOL Attach(HWND hwnd);
    HWND Detach();
    // Routes the window's messages through this object (the previous procedure
    // handles what the map leaves).
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    virtual BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                        void* context = nullptr);
    virtual BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                          CWnd* parent, UINT id, LPVOID param = nullptr);
    virtual BOOL DestroyWindow();
    virtual BOOL PreCreateWindow(CREATESTRUCTW& cs);
    virtual void PreSubclassWindow();
    // After WM_NCDESTROY; the window is gone (self-deleting windows delete this).
    virtual void PostNcDestroy();
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A message the parent reflects to the control's object (WM_COMMAND,
    // WM_NOTIFY, WM_DRAWITEM, WM_MEASUREITEM, WM_CTLCOLOR…); TRUE when handled.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual void DoDataExchange(CDataExchange* dx);
    virtual BOOL UpdateData(BOOL saveAndValidate = TRUE);
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int result);
    // Calls PreTranslateMessage of the message's window and its parents up to
    // `stop` (included); TRUE when one handled it.
    static BOOL WalkPreTranslateTree(HWND stop, MSG* msg);

    // Window access.
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    CWnd* GetOwner() const {
        return FromHandle(::GetWindow(m_hWnd, GW_OWNER) ? ::GetWindow(m_hWnd, GW_OWNER) : ::GetParent(m_hWnd));
    }
    CWnd* GetTopLevelParent() const;
    CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
    void GetDlgItem(int id, HWND* out) const { *out = ::GetDlgItem(m_hWnd, id); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    int SetDlgCtrlID(int id) { return static_cast<int>(::SetWindowLongPtrW(m_hWnd, GWLP_ID, id)); }
    CWnd* GetWindow(UINT cmd) const { return FromHandle(::GetWindow(m_hWnd, cmd)); }
    CWnd* GetNextDlgTabItem(CWnd* control, BOOL previous = FALSE) const {
        return FromHandle(::GetNextDlgTabItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
    }
    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    static CWnd* GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
    static CWnd* GetCapture() { return FromHandle(::GetCapture()); }
    CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
    static CWnd* GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }
    BOOL IsChild(const CWnd* wnd) const { return wnd && ::IsChild(m_hWnd, wnd->m_hWnd); }

    // Texts and states.
    void SetWindowText(LPCWSTR text) { ::SetWindowTextW(m_hWnd, text); }
    void GetWindowText(CString& out) const;
    int GetWindowText(LPWSTR buffer, int maxCount) const { return ::GetWindowTextW(m_hWnd, buffer, maxCount); }
    int GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }
    void SetDlgItemText(int id, LPCWSTR text) { ::SetDlgItemTextW(m_hWnd, id, text); }
    int GetDlgItemText(int id, CString& out) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE) { ::SetDlgItemInt(m_hWnd, id, value, isSigned); }
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const {
        return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
    }
    void CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
    UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
    void CheckRadioButton(int first, int last, int check) { ::CheckRadioButton(m_hWnd, first, last, check); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE)); }
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;
    void SetRedraw(BOOL redraw = TRUE) { SendMessage(WM_SETREDRAW, redraw, 0); }
    HICON SetIcon(HICON icon, BOOL) { return icon; }

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::PostMessageW(m_hWnd, message, wParam, lParam);
    }
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendDlgItemMessageW(m_hWnd, id, message, wParam, lParam);
    }
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE);
    int MessageBox(LPCWSTR text, LPCWSTR caption = nullptr, UINT type = MB_OK) {
        return ::MessageBoxW(m_hWnd, text, caption, type);
    }

    // Geometry and painting.
    void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
    void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
    void MoveWindow(int x, int y, int w, int h, BOOL repaint = TRUE) { ::MoveWindow(m_hWnd, x, y, w, h, repaint); }
    void MoveWindow(LPCRECT r, BOOL repaint = TRUE) {
        MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, repaint);
    }
    BOOL SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags) {
        return ::SetWindowPos(m_hWnd, after ? after->m_hWnd : nullptr, x, y, cx, cy, flags);
    }
    void ScreenToClient(LPPOINT p) const { ::ScreenToClient(m_hWnd, p); }
    void ScreenToClient(LPRECT r) const;
    void ClientToScreen(LPPOINT p) const { ::ClientToScreen(m_hWnd, p); }
    void ClientToScreen(LPRECT r) const;
    // Centres a child in its parent's client area, a pop-up over `alternate`
    // (else its owner) when that is visible, else on the desktop; kept on the desktop.
    void CenterWindow(CWnd* alternate = nullptr);
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void InvalidateRect(LPCRECT r, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, r, erase); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    BOOL RedrawWindow(LPCRECT r = nullptr, HRGN rgn = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE) {
        return ::RedrawWindow(m_hWnd, r, rgn, flags);
    }
    CDC* GetDC();
    int ReleaseDC(CDC* dc);
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr) {
        return ::SetTimer(m_hWnd, id, elapse, proc);
    }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

    // Default handlers that message maps name.
    void OnPaint() { Default(); }
    BOOL OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
    void OnDrawItem(int, DRAWITEMSTRUCT*) { Default(); }
    void OnMeasureItem(int, MEASUREITEMSTRUCT*) { Default(); }
    HBRUSH OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
    void OnTimer(UINT_PTR) { Default(); }
    void OnLButtonDown(UINT, CPoint) { Default(); }
    void OnLButtonUp(UINT, CPoint) { Default(); }
    void OnLButtonDblClk(UINT, CPoint) { Default(); }
    void OnRButtonDown(UINT, CPoint) { Default(); }
    void OnRButtonUp(UINT, CPoint) { Default(); }
    void OnMouseMove(UINT, CPoint) { Default(); }
    void OnKeyDown(UINT, UINT, UINT) { Default(); }
    void OnKeyUp(UINT, UINT, UINT) { Default(); }
    void OnChar(UINT, UINT, UINT) { Default(); }
    void OnSize(UINT, int, int) { Default(); }
    void OnDestroy() { Default(); }
    void OnClose() { Default(); }
    int OnCreate(CREATESTRUCTW*) { return static_cast<int>(Default()); }
    void OnSetFocus(CWnd*) { Default(); }
    void OnKillFocus(CWnd*) { Default(); }
    void OnShowWindow(BOOL, UINT) { Default(); }
    void OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
    void OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
    void OnContextMenu(CWnd*, CPoint) { Default(); }
    UINT OnGetDlgCode() { return static_cast<UINT>(Default()); }
    void OnSysCommand(UINT, LPARAM) { Default(); }
    void OnNcDestroy() { Default(); }

protected:
    // The message being handled, passed on to the default procedure.
    LRESULT Default();
    // Sends the current message to the control's object (reflection); TRUE when handled.
    static BOOL ReflectChildNotify(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    WNDPROC m_pfnSuper = nullptr; // the procedure before subclassing

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

private:
    friend LRESULT KvAfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend struct KvWndAccess;
    bool m_temporary = false;
    struct CurrentMessage {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } m_current{0, 0, 0};
};

// The window procedure of every window that has an object.
KV_EXPORT LRESULT KvAfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

namespace mfcx {
// The next window created (CreateEx, CDialog) gets this object before its first message.
KV_EXPORT void hookWindowCreate(CWnd* wnd);
KV_EXPORT bool unhookWindowCreate();
} // namespace mfcx
