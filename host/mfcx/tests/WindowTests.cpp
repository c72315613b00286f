// The window layer of mfcx: message maps (derived before base), reflection of
// control notifications to the control's object, subclassing with the previous
// procedure kept, self-deleting windows and dynamic creation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mfcx/controls.h"

namespace {

std::vector<std::wstring>& log() {
    static std::vector<std::wstring> l;
    return l;
}

class Base : public CWnd {
public:
    void OnOne() { log().push_back(L"base one"); }
    void OnTwo() { log().push_back(L"base two"); }
    LRESULT OnPing(WPARAM w, LPARAM) {
        log().push_back(L"ping " + std::to_wstring(w));
        return 7;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Base, CWnd)
ON_COMMAND(1, OnOne)
ON_COMMAND(2, OnTwo)
ON_MESSAGE(WM_APP + 1, OnPing)
END_MESSAGE_MAP()

class Derived : public Base {
public:
    void OnTwoHere() { log().push_back(L"derived two"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Derived, Base)
ON_COMMAND(2, OnTwoHere)
END_MESSAGE_MAP()

// A button that handles its own click (reflection) and lets the parent hear it too.
class SelfButton : public CButton {
public:
    BOOL OnClickedHere() {
        log().push_back(L"button itself");
        return FALSE; // the parent may handle it as well
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(SelfButton, CButton)
ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClickedHere)
END_MESSAGE_MAP()

class Parent : public CWnd {
public:
    void OnButton() { log().push_back(L"parent"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Parent, CWnd)
ON_BN_CLICKED(100, OnButton)
END_MESSAGE_MAP()

class SelfDeleting : public CWnd {
public:
    static constexpr UINT kDestroyYourself = WM_APP + 7;
    static int deleted;
    ~SelfDeleting() override { ++deleted; }
    void PostNcDestroy() override { delete this; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kDestroyYourself) {
            DestroyWindow();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};
int SelfDeleting::deleted = 0;

class Creatable : public CWnd {
    DECLARE_DYNCREATE(Creatable)
};
IMPLEMENT_DYNCREATE(Creatable, CWnd)

WNDPROC gOldProc = nullptr;
LRESULT hookProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_APP + 2) return 42;
    return CallWindowProcW(gOldProc, h, m, w, l);
}

} // namespace

TEST(WindowLayer, MessageMapsSearchTheDerivedClassFirst) {
    log().clear();
    Derived d;
    ASSERT_TRUE(d.CreateEx(0, L"Static", L"d", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    d.SendMessage(WM_COMMAND, MAKEWPARAM(1, 0), 0);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(2, 0), 0);
    EXPECT_EQ(d.SendMessage(WM_APP + 1, 5, 0), 7);
    EXPECT_EQ(log(), (std::vector<std::wstring>{L"base one", L"derived two", L"ping 5"}));
    EXPECT_EQ(CWnd::FromHandlePermanent(d.m_hWnd), &d);
    d.DestroyWindow();
    EXPECT_EQ(d.m_hWnd, nullptr);
}

TEST(WindowLayer, NotificationsReachTheControlsObjectFirst) {
    log().clear();
    Parent p;
    ASSERT_TRUE(p.CreateEx(0, L"Static", L"p", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    SelfButton b;
    ASSERT_TRUE(b.Create(L"OK", WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 40, 20), &p, 100));
    p.SendMessage(WM_COMMAND, MAKEWPARAM(100, BN_CLICKED), reinterpret_cast<LPARAM>(b.m_hWnd));
    EXPECT_EQ(log(), (std::vector<std::wstring>{L"button itself", L"parent"}));
    p.DestroyWindow();
    EXPECT_EQ(b.m_hWnd, nullptr) << "the child went with its parent";
}

TEST(WindowLayer, SubclassingKeepsThePreviousProcedureAndSelfDeletingWindowsGo) {
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, L"Static", L"w", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    gOldProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(w.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&hookProc)));
    EXPECT_EQ(w.SendMessage(WM_APP + 2), 42);
    w.SetWindowText(L"Titel");
    CString t;
    w.GetWindowText(t);
    EXPECT_EQ(std::wstring(t.GetString()), L"Titel") << "other messages pass to the object and the class";
    w.DestroyWindow();

    auto* s = new SelfDeleting();
    ASSERT_TRUE(s->CreateEx(0, L"Static", L"s", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    HWND h = s->m_hWnd;
    SelfDeleting::deleted = 0;
    ::DestroyWindow(h);
    EXPECT_EQ(SelfDeleting::deleted, 1);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);

    // Destroyed through its own DestroyWindow, the object is gone before the call returns:
    // the call must not touch it afterwards (the sanitizer run sees it).
    auto* own = new SelfDeleting();
    ASSERT_TRUE(own->CreateEx(0, L"Static", L"own", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    h = own->m_hWnd;
    EXPECT_TRUE(own->DestroyWindow());
    EXPECT_EQ(SelfDeleting::deleted, 2);
    EXPECT_FALSE(::IsWindow(h));

    // The same from inside one of its own message handlers.
    auto* inHandler = new SelfDeleting();
    ASSERT_TRUE(inHandler->CreateEx(0, L"Static", L"in", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    h = inHandler->m_hWnd;
    ::SendMessageW(h, SelfDeleting::kDestroyYourself, 0, 0);
    EXPECT_EQ(SelfDeleting::deleted, 3);
    EXPECT_FALSE(::IsWindow(h));
}

TEST(WindowLayer, DynamicCreationByName) {
    CRuntimeClass* rc = CRuntimeClass::FromName("Creatable");
    ASSERT_NE(rc, nullptr);
    CObject* o = rc->CreateObject();
    auto* w = dynamic_cast<CWnd*>(o);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_FALSE(w->IsKindOf(RUNTIME_CLASS(CDialog)));
    delete o;
    EXPECT_EQ(CRuntimeClass::FromName("Unbekannt"), nullptr);
}

TEST(WindowLayer, PictureHolderAndClipboardSource) {
    CPictureHolder holder;
    EXPECT_TRUE(holder.IsEmpty());
    EXPECT_EQ(holder.GetPictureDispatch(), nullptr);
    ASSERT_TRUE(holder.CreateFromBitmap(::CreateBitmap(16, 8, 1, 32, nullptr), nullptr, TRUE));
    LPPICTUREDISP pic = holder.GetPictureDispatch();
    ASSERT_NE(pic, nullptr);
    LONG w = 0, h = 0;
    EXPECT_EQ(pic->get_Size(&w, &h), S_OK);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 8);
    pic->Release();

    HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE, 6 * sizeof(wchar_t));
    wcscpy(static_cast<wchar_t*>(::GlobalLock(mem)), L"Wand\n");
    ::GlobalUnlock(mem);
    COleDataSource source;
    source.CacheGlobalData(CF_UNICODETEXT, mem);
    ASSERT_TRUE(source.SetClipboard());
    ASSERT_TRUE(::OpenClipboard(nullptr));
    HANDLE got = ::GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(::GlobalLock(got))), L"Wand\n");
    ::GlobalUnlock(got);
    ::CloseClipboard();
}
