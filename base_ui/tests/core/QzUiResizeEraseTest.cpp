// The resize manager's background work: the client area is filled around the
// managed controls, or the controls that like it are clipped out of the DC.
#include <gtest/gtest.h>

#include "ZevaBaseUi/QzUiResizeManager.h"
#include "kvwin/controls.h"
#include "kvwin/gdiextra.h"
#include "kvwin/windows.h"
#include "mfcx/gdi.h"
#include "testkit/UiFixture.h"

namespace {

class ResizeEraseTest : public testkit::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        static bool registered = false;
        if (!registered) {
            WNDCLASSW wc{};
            wc.lpfnWndProc = ::DefWindowProcW;
            wc.lpszClassName = L"KvEraseDialog";
            wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
            ::RegisterClassW(&wc);
            registered = true;
        }
        mWindow.Attach(::CreateWindowExW(0, L"KvEraseDialog", L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                         nullptr, nullptr, nullptr));
        child(1001, 10, 10, BS_PUSHBUTTON); // push button: erased around, not clipped
        child(1002, 10, 50, BS_CHECKBOX);   // check box: erased over, clipped
        mManager.RM_Initialize(&mWindow, L"", 0);
        mManager.AddControl(1001, 0, 0, true, 1, 1, 1, 1);
        mManager.AddControl(1002, 0, 0, true, 1, 1, 1, 1);
        mDc.Attach(::GetDC(mWindow.GetSafeHwnd()));
        fill(RGB(0, 0, 0));
    }
    void TearDown() override {
        ::ReleaseDC(mWindow.GetSafeHwnd(), mDc.Detach());
        mWindow.DestroyWindow();
        UiFixture::TearDown();
    }
    void child(int id, int x, int y, DWORD style) {
        ::CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | style, x, y, 80, 20, mWindow.GetSafeHwnd(),
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }
    void fill(COLORREF colour) {
        RECT all{0, 0, 200, 100};
        HBRUSH b = ::CreateSolidBrush(colour);
        ::FillRect(mDc.m_hDC, &all, b);
        ::DeleteObject(b);
    }
    COLORREF at(int x, int y) { return ::GetPixel(mDc.m_hDC, x, y); }

    CWnd mWindow;
    QzUiResizeManager mManager{0};
    CDC mDc;
};


TEST_F(ResizeEraseTest, EraseFillsTheClientAroundControlsWithoutLowStyleBits) {
    ::IntersectClipRect(mDc.m_hDC, 0, 0, 5, 5); // a clip of the caller is removed first
    EXPECT_EQ(mManager.RM_OnEraseBkgnd(&mDc, QzUiResizeManager::kEraseBackground), 1);
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    EXPECT_EQ(at(150, 80), window);
    EXPECT_EQ(at(20, 15), RGB(0, 0, 0)); // inside the push button
    EXPECT_EQ(at(20, 55), window);       // the check box has style bits
    EXPECT_EQ(mManager.RM_OnEraseBkgnd(&mDc, QzUiResizeManager::kNone), 0);
}

TEST_F(ResizeEraseTest, ClippingKeepsTheControlsThatLikeItOutOfLaterDrawing) {
    EXPECT_EQ(mManager.RM_OnEraseBkgnd(&mDc, QzUiResizeManager::kClipControls), 1);
    fill(RGB(255, 0, 0));
    EXPECT_EQ(at(150, 80), RGB(255, 0, 0));
    EXPECT_EQ(at(20, 15), RGB(255, 0, 0)); // a plain push button does not like clipping
    EXPECT_EQ(at(20, 55), RGB(0, 0, 0));   // the check box is clipped out
    HRGN clip = ::CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(::GetClipRgn(mDc.m_hDC, clip), 1);
    EXPECT_FALSE(::PtInRegion(clip, 20, 55));
    ::DeleteObject(clip);
}

TEST_F(ResizeEraseTest, AWindowThatClipsItsChildrenNeedsNothing) {
    mWindow.ModifyStyle(0, WS_CLIPCHILDREN);
    EXPECT_EQ(mManager.RM_OnEraseBkgnd(&mDc, QzUiResizeManager::kEraseBackground), 1);
    EXPECT_EQ(at(150, 80), RGB(0, 0, 0));
}

} // namespace
