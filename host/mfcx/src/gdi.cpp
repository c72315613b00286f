#include "mfcx/gdi.h"

#include <unordered_map>

#include "mfcx/CWnd.h"
#include "mfcx/module.h"

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ object) {
    if (!object) return FALSE;
    DeleteObject();
    m_hObject = object;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    BOOL ok = ::DeleteObject(m_hObject);
    m_hObject = nullptr;
    return ok;
}

BOOL CFont::CreatePointFont(int pointSizeTenths, LPCWSTR faceName, CDC*) {
    LOGFONTW lf{};
    // 96 pixels per inch: height = points * 96 / 72.
    lf.lfHeight = -MulDiv(pointSizeTenths, 96, 720);
    if (faceName) wcsncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL CBitmap::LoadBitmap(UINT id) { return Attach(::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id))); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

CSize CBitmap::GetBitmapDimension() const {
    BITMAP bm{};
    if (!GetObject(sizeof(bm), &bm)) return CSize();
    return CSize(bm.bmWidth, bm.bmHeight);
}

CDC::~CDC() {
    if (m_owned && m_hDC) ::DeleteDC(m_hDC);
}

CDC* CDC::FromHandle(HDC dc) {
    static auto* wrappers = new std::unordered_map<HDC, CDC*>();
    if (!dc) return nullptr;
    CDC*& w = (*wrappers)[dc];
    if (!w) w = new CDC();
    w->m_hDC = dc;
    return w;
}

BOOL CDC::Attach(HDC dc) {
    if (!dc) return FALSE;
    m_hDC = dc;
    m_owned = false;
    return TRUE;
}

HDC CDC::Detach() {
    HDC h = m_hDC;
    m_hDC = nullptr;
    m_owned = false;
    return h;
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
    m_hDC = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
    m_owned = m_hDC != nullptr;
    return m_owned ? TRUE : FALSE;
}

BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    BOOL ok = ::DeleteDC(m_hDC);
    m_hDC = nullptr;
    m_owned = false;
    return ok;
}

namespace {
// Wrappers of objects a device context hands back; they do not own them.
template <class Wrapper = CGdiObject>
Wrapper* wrapperOf(HGDIOBJ h) {
    static auto* wrappers = new std::unordered_map<HGDIOBJ, Wrapper*>();
    if (!h) return nullptr;
    Wrapper*& w = (*wrappers)[h];
    if (!w) {
        w = new Wrapper();
        w->m_hObject = h;
    }
    return w;
}
} // namespace

CGdiObject* CDC::SelectObject(CGdiObject* object) {
    if (!object) return nullptr;
    return wrapperOf(::SelectObject(m_hDC, object->m_hObject));
}

CPalette* CDC::SelectPalette(CPalette* palette, BOOL forceBackground) {
    HPALETTE old = ::SelectPalette(m_hDC, palette ? static_cast<HPALETTE>(*palette) : nullptr, forceBackground);
    return wrapperOf<CPalette>(old);
}

CGdiObject* CDC::SelectStockObject(int index) { return wrapperOf(::SelectObject(m_hDC, ::GetStockObject(index))); }

void CDC::FillSolidRect(LPCRECT r, COLORREF color) {
    HBRUSH b = ::CreateSolidBrush(color);
    ::FillRect(m_hDC, r, b);
    ::DeleteObject(b);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, color);
}

void CDC::Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight) {
    int x = r->left, y = r->top, cx = r->right - r->left, cy = r->bottom - r->top;
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

CSize CDC::GetTextExtent(const CString& text) const {
    SIZE s{0, 0};
    ::GetTextExtentPoint32W(m_hDC, text, text.GetLength(), &s);
    return CSize(s);
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::BeginPaint(m_hWnd, &m_ps)); }
CPaintDC::~CPaintDC() {
    ::EndPaint(m_hWnd, &m_ps);
    Detach();
}

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::GetWindowDC(m_hWnd)); }
CWindowDC::~CWindowDC() { ::ReleaseDC(m_hWnd, Detach()); }

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::GetDC(m_hWnd)); }
CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }
