/// \file The transparent bitmap control and the masked drawing it shares with
/// the most-recently-used buttons.
#include "ZevaBaseUi/QzUiTransparentBitmap.h"

#include "controls/BoundControl.h"
#include "kvwin/gdiextra.h"
#include "mfcx/CFile.h"
#include "mfcx/module.h"
#include "qelbase/QelResMgr.h"

namespace {

// Raster operation "destination AND NOT source".
constexpr DWORD kAndNotSource = 0x00220326;

// The instance the module's dialog templates and bitmaps are loaded from.
// The named module's own resources when it is loaded (a plug-in's pictures lie
// in its own resource module, not in the executable's); else the current ones.
HINSTANCE moduleResources(const CString& moduleName) {
    if (!moduleName.IsEmpty())
        if (HINSTANCE module = ::GetModuleHandleW(moduleName.GetString())) return module;
    QelRmResourceSwitch scope(moduleName.GetString());
    return AfxGetResourceHandle();
}

} // namespace

void zeva::ui::detail::drawTransparent(HDC target, int x, int y, HBITMAP bitmap, COLORREF transparent,
                                       COLORREF background) {
    BITMAP info{};
    if (!target || !bitmap || !::GetObjectW(bitmap, sizeof info, &info)) return;
    const int w = info.bmWidth, h = info.bmHeight;
    HDC source = ::CreateCompatibleDC(target), mask = ::CreateCompatibleDC(target);
    HDC image = ::CreateCompatibleDC(target), back = ::CreateCompatibleDC(target);
    HGDIOBJ oldSource = ::SelectObject(source, bitmap);
    ::SetBkColor(source, transparent);
    // Mask: the transparent colour white, everything else black.
    HBITMAP maskBitmap = ::CreateBitmap(w, h, 1, 1, nullptr);
    HGDIOBJ oldMask = ::SelectObject(mask, maskBitmap);
    ::BitBlt(mask, 0, 0, w, h, source, 0, 0, SRCCOPY);
    // Image: the source with the transparent pixels blacked out.
    HBITMAP imageBitmap = ::CreateCompatibleBitmap(source, w, h);
    HGDIOBJ oldImage = ::SelectObject(image, imageBitmap);
    ::BitBlt(image, 0, 0, w, h, source, 0, 0, SRCCOPY);
    ::BitBlt(image, 0, 0, w, h, mask, 0, 0, kAndNotSource);
    // Back: the background where the mask is white, then the image on it.
    HBITMAP backBitmap = ::CreateCompatibleBitmap(source, w, h);
    HGDIOBJ oldBack = ::SelectObject(back, backBitmap);
    RECT all{0, 0, w, h};
    HBRUSH face = ::CreateSolidBrush(background);
    ::FillRect(back, &all, face);
    ::DeleteObject(face);
    ::BitBlt(back, 0, 0, w, h, mask, 0, 0, SRCAND);
    ::BitBlt(back, 0, 0, w, h, image, 0, 0, SRCINVERT);
    ::BitBlt(target, x, y, w, h, back, 0, 0, SRCCOPY);
    ::SelectObject(back, oldBack);
    ::SelectObject(image, oldImage);
    ::SelectObject(mask, oldMask);
    ::SelectObject(source, oldSource);
    ::DeleteObject(backBitmap);
    ::DeleteObject(imageBitmap);
    ::DeleteObject(maskBitmap);
    ::DeleteDC(back);
    ::DeleteDC(image);
    ::DeleteDC(mask);
    ::DeleteDC(source);
}

BEGIN_MESSAGE_MAP(QzUiTransparentBitmap, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

QzUiTransparentBitmap::QzUiTransparentBitmap(unsigned int id, unsigned int bitmapId, CString moduleName,
                                             COLORREF transparent)
    : QzUiAbstractProperty(id) {
    HINSTANCE instance = moduleResources(moduleName);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (!::GetClassInfoExW(instance, kClassName, &existing)) {
        WNDCLASSW wc{};
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = instance;
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        wc.lpszClassName = kClassName;
        if (!::RegisterClassW(&wc)) AfxThrowResourceException();
    }
    setBitmapId(bitmapId, moduleName, transparent);
}

QzUiTransparentBitmap::~QzUiTransparentBitmap() = default;

void QzUiTransparentBitmap::setBitmapId(unsigned int bitmapId, CString moduleName, COLORREF transparent) {
    mBitmapId = bitmapId;
    mTransparent = transparent;
    mInstance = moduleResources(moduleName);
    mBitmap.DeleteObject();
    {
        QelRmResourceSwitch scope(moduleName.GetString());
        HBITMAP loaded = ::LoadBitmapW(mInstance, MAKEINTRESOURCEW(bitmapId & 0xFFFF));
        if (loaded) mBitmap.Attach(loaded);
    }
    if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

BOOL QzUiTransparentBitmap::Create(LPCWSTR, LPCWSTR, DWORD style, const RECT& rect, CWnd* parent, UINT id, void*) {
    const BOOL created = CWnd::Create(kClassName, L"", style, rect, parent, id);
    if (created && parent) SendMessage(WM_SETFONT, static_cast<WPARAM>(parent->SendMessage(WM_GETFONT)), FALSE);
    return created;
}

void QzUiTransparentBitmap::exchangeData(CDataExchange* pDX) {
    if (isInit() || !pDX) return;
    DDX_Control(pDX, static_cast<int>(getId()), *this);
    if (GetSafeHwnd()) setInit();
    (void)initialize();
}

void QzUiTransparentBitmap::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    ::FillRect(dc.m_hDC, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    if (mBitmap.m_hObject)
        zeva::ui::detail::drawTransparent(dc.m_hDC, 0, 0, static_cast<HBITMAP>(mBitmap.m_hObject), mTransparent,
                                          ::GetSysColor(COLOR_BTNFACE));
}
