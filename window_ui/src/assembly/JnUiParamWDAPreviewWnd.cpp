/// \file The component picture: white pixels show the button face, the rest of
/// the picture is drawn over it, stretched to the window.
#include "ZevaWindowUi/JnUiParamWDAPreviewWnd.h"

#include "kvwin/gdi.h"
#include "kvwin/user.h"
#include "qelbase/QelResMgr.h"

namespace {

HBITMAP loadPicture(UINT id) {
    QelRmResourceSwitch scope(L"ZevaWindowUi");
    return LoadBitmapW(nullptr, MAKEINTRESOURCEW(id));
}

// A memory context holding `bitmap`; gives the previous bitmap back and goes with the scope.
class MemoryDc {
public:
    MemoryDc(HDC compatible, HBITMAP bitmap) : mDc(CreateCompatibleDC(compatible)) {
        if (mDc != nullptr) mPrevious = SelectObject(mDc, bitmap);
    }
    ~MemoryDc() {
        if (mDc == nullptr) return;
        SelectObject(mDc, mPrevious);
        DeleteDC(mDc);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    HDC get() const { return mDc; }

private:
    HDC mDc;
    HGDIOBJ mPrevious = nullptr;
};

} // namespace

BEGIN_MESSAGE_MAP(JnUiParamWDAPreviewWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

JnUiParamWDAPreviewWnd::JnUiParamWDAPreviewWnd()
    : mDoor(loadPicture(1041)), mWindow(loadPicture(1040)), mEmpty(loadPicture(1042)) {}

JnUiParamWDAPreviewWnd::~JnUiParamWDAPreviewWnd() {
    for (HBITMAP b : {mDoor, mWindow, mEmpty})
        if (b != nullptr) DeleteObject(b);
    if (GetSafeHwnd() != nullptr) DestroyWindow();
}

void JnUiParamWDAPreviewWnd::setKind(int kind) {
    mKind = kind;
    if (GetSafeHwnd() != nullptr) ::InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
}

void JnUiParamWDAPreviewWnd::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(GetSafeHwnd(), &ps);
    RECT client;
    ::GetClientRect(GetSafeHwnd(), &client);
    (void)drawPicture(dc, client);
    EndPaint(GetSafeHwnd(), &ps);
}

bool JnUiParamWDAPreviewWnd::drawPicture(HDC dc, const RECT&) {
    mCurrent = mKind == 1 ? mDoor : mKind == 2 ? mWindow : mEmpty;
    (void)drawTransparent(dc);
    return true;
}

bool JnUiParamWDAPreviewWnd::drawTransparent(HDC target) {
    const COLORREF transparent = RGB(255, 255, 255);
    RECT client;
    ::GetClientRect(GetSafeHwnd(), &client);
    FillRect(target, &client, GetSysColorBrush(COLOR_BTNFACE));
    if (mCurrent == nullptr) return true;
    BITMAP info = {};
    GetObjectW(mCurrent, sizeof(info), &info);
    const int w = info.bmWidth, h = info.bmHeight;

    MemoryDc source(target, mCurrent);
    HBITMAP maskBitmap = CreateBitmap(w, h, 1, 1, nullptr);
    HBITMAP imageBitmap = CreateCompatibleBitmap(source.get(), w, h);
    HBITMAP resultBitmap = CreateCompatibleBitmap(source.get(), w, h);
    {
        MemoryDc mask(target, maskBitmap);
        SetBkColor(source.get(), transparent);
        BitBlt(mask.get(), 0, 0, w, h, source.get(), 0, 0, SRCCOPY); // white where the picture is white

        MemoryDc image(target, imageBitmap);
        BitBlt(image.get(), 0, 0, w, h, source.get(), 0, 0, SRCCOPY);
        BitBlt(image.get(), 0, 0, w, h, mask.get(), 0, 0, 0x00220326); // the transparent pixels black

        MemoryDc result(target, resultBitmap);
        const RECT whole = {0, 0, w, h};
        FillRect(result.get(), &whole, GetSysColorBrush(COLOR_BTNFACE));
        BitBlt(result.get(), 0, 0, w, h, mask.get(), 0, 0, SRCAND);
        BitBlt(result.get(), 0, 0, w, h, image.get(), 0, 0, SRCINVERT);
        StretchBlt(target, 0, 0, client.right - client.left, client.bottom - client.top, result.get(), 0, 0, w, h,
                   SRCCOPY);
    }
    for (HBITMAP b : {resultBitmap, imageBitmap, maskBitmap}) DeleteObject(b);
    return true;
}
