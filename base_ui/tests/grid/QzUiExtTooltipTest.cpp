// The extended tooltip: where it is placed next to its cell on the desktop, how
// it wraps when neither side has room, and that keys hide it.
#include <gtest/gtest.h>

#include <string>

#include "ZevaBaseUi/QzUiExtTooltip.h"
#include "testkit/UiFixture.h"

namespace {

class ExtTooltipTest : public testkit::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ASSERT_TRUE(
            mParent.CreateEx(0, L"STATIC", L"Grid", WS_POPUP | WS_VISIBLE, CRect(100, 100, 1900, 1060), nullptr, 0));
        mParent.SetFocus();
        ASSERT_TRUE(mTip.Create(&mParent));
    }
    void TearDown() override {
        mTip.DestroyWindow();
        mParent.DestroyWindow();
        UiFixture::TearDown();
    }
    // A cell given in screen coordinates, in the parent's client coordinates.
    CRect cellAt(int left, int top, int width, int height) {
        CRect r(left, top, left + width, top + height);
        mParent.ScreenToClient(&r);
        return r;
    }
    CRect desktop() const {
        RECT d{};
        if (!::GetWindowRect(::GetDesktopWindow(), &d) || d.right <= d.left)
            d = RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
        return CRect(d);
    }
    CRect shownAt(CRect cell, const CString& text, int reserve = 0) {
        mTip.Hide();
        mTip.Show(cell, text, 0, nullptr, nullptr, reserve);
        CRect r;
        mTip.GetWindowRect(&r);
        return r;
    }
    CWnd mParent;
    QzUiExtTooltip mTip;
};

TEST_F(ExtTooltipTest, PlacedBelowTheCellOrWhereTheDesktopLeavesRoom) {
    const CRect desk = desktop();
    // Fits: the top-left corner at the cell's bottom-left corner.
    CRect r = shownAt(cellAt(200, 200, 50, 20), L"<b>Wand</b>");
    EXPECT_TRUE(mTip.IsWindowVisible());
    EXPECT_EQ(r.TopLeft(), CPoint(200, 220));
    EXPECT_EQ(mTip.titleRect(), CRect(0, 0, 50, 20));
    EXPECT_EQ(mTip.hoverRect(), CRect(200, 200, 250, 220)) << "the cell in screen coordinates";

    // Shown again while visible: only the hover area moves.
    mTip.Show(cellAt(300, 300, 50, 20), L"anders", 0, nullptr, nullptr, 0);
    CRect again;
    mTip.GetWindowRect(&again);
    EXPECT_EQ(again, r);
    EXPECT_EQ(mTip.hoverRect(), CRect(300, 300, 350, 320));

    // Too wide for the room to the right: it ends at the cell's left edge.
    r = shownAt(cellAt(desk.right - 60, 200, 50, 20), L"Eine recht lange Zeile, die nicht daneben passt");
    EXPECT_EQ(r.right, desk.right - 60);
    EXPECT_EQ(r.top, 220);

    // Too tall for the room below: above the cell.
    r = shownAt(cellAt(200, desk.bottom - 60, 50, 20), L"a\nb\nc\nd\ne\nf\ng\nh\ni\nj");
    EXPECT_EQ(r.bottom, desk.bottom - 60);
    EXPECT_EQ(r.left, 200);
}

TEST_F(ExtTooltipTest, WrappedToTheLargerSideWithFixedAutoCells) {
    // Fits on neither side: wrapped to the room on the right (the larger one);
    // a reserve larger than the room leaves the automatic cells one pixel.
    const CRect desk = desktop();
    const int left = desk.Width() / 2 - 60;
    const std::wstring text = L"<table><tr><td width=auto>a</td></tr></table>" + std::wstring(400, L'W');
    const CRect r = shownAt(cellAt(left, 200, 50, 20), text.c_str(), 5000);
    EXPECT_EQ(r.left, left);
    EXPECT_LE(r.right, desk.right);
    EXPECT_NE(mTip.drawer().preparedText().find(L"<td width=1>"), std::wstring::npos);
    EXPECT_EQ(mTip.drawer().maxWidth(), desk.Width() - left);
}

TEST_F(ExtTooltipTest, AKeyHidesItAndGoesToTheParent) {
    shownAt(cellAt(200, 200, 50, 20), L"Wand");
    ASSERT_TRUE(mTip.IsWindowVisible());
    MSG msg{};
    msg.hwnd = mTip.m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_RETURN;
    EXPECT_TRUE(mTip.PreTranslateMessage(&msg));
    EXPECT_FALSE(mTip.IsWindowVisible());
    MSG posted{};
    ASSERT_TRUE(PeekMessageW(&posted, mParent.m_hWnd, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_EQ(posted.wParam, static_cast<WPARAM>(VK_RETURN));
    mTip.Show(CRect(), L"x");
    EXPECT_FALSE(mTip.IsWindowVisible()) << "an empty cell rectangle shows nothing";
}

} // namespace
