// Dialog resizing: the layout grammar, anchoring per size event, the sizing
// edge, the grip and the size limits.
#include <gtest/gtest.h>

#include "ZevaBaseUi/QzUiResizeManager.h"
#include "kvwin/controls.h"
#include "kvwin/windows.h"
#include "testkit/UiFixture.h"

namespace {

class ResizeTest : public testkit::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        addResourceModule(L"KvTestResize",
                          "[resize 7]\n"
                          "1001|resize|MOVE|\n"
                          "1002|resize|MOVE\n" // no closing bar: nothing
                          "1003|FIXED|FIXED|\n"
                          "1003|MOVE|FIXED|rest\n" // the later line wins
                          "1004|RELATIVE 30|NONE|\n"
                          "50|FIXED|FIXED|\n" // replaced by the grip's own entry
                          "0|MOVE|MOVE|\n"
                          "[resize 8]\n"
                          "1005|DELTARESIZE 150 50|DELTARESIZE 50|\n");
        mWindow.Attach(CreateWindowExW(0, L"STATIC", L"Dialog", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                       nullptr, nullptr));
        child(1001, 10, 10, 100, 20);
        child(1002, 10, 40, 100, 20);
        child(1003, 10, 70, 100, 20);
        child(1004, 140, 100, 40, 20); // centre at 160 = 40 % of 400
        child(1005, 10, 130, 100, 20);
    }
    void TearDown() override {
        mWindow.DestroyWindow();
        UiFixture::TearDown();
    }
    HWND child(int id, int x, int y, int w, int h, const wchar_t* cls = L"BUTTON", DWORD style = 0) {
        return CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE | style, x, y, w, h, mWindow.GetSafeHwnd(),
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }
    CRect rectOf(int id) {
        CRect r;
        GetWindowRect(GetDlgItem(mWindow.GetSafeHwnd(), id), &r);
        MapWindowPoints(nullptr, mWindow.GetSafeHwnd(), reinterpret_cast<LPPOINT>(&r), 2);
        return r;
    }
    const QzUiResizeItemData* entry(const QzUiResizeManager& m, unsigned id) {
        for (const auto& e : m.entries())
            if (e.id == id) return &e;
        return nullptr;
    }
    void resizeTo(QzUiResizeManager& m, int w, int h, unsigned edge) {
        m.RM_OnSizing(edge, nullptr);
        SetWindowPos(mWindow.GetSafeHwnd(), nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER);
        m.RM_OnSize(0, w, h);
    }
    CWnd mWindow;
};

TEST_F(ResizeTest, LayoutLinesGiveModesAndParameters) {
    QzUiResizeManager m(QzUiResizeManager::kVertical | QzUiResizeManager::kHorizontal);
    EXPECT_EQ(m.RM_OnInitDialog(0), 0); // no window yet
    m.RM_Initialize(&mWindow, L"KvTestResize", 7);
    EXPECT_EQ(m.RM_OnInitDialog(8), 1);
    EXPECT_EQ(m.entries().size(), 5u);
    const auto* grow = entry(m, 1001);
    ASSERT_NE(grow, nullptr);
    EXPECT_EQ(grow->horizontalMode, QzUiResizeManager::kDelta);
    EXPECT_EQ(grow->horizontal1, 0.0);
    EXPECT_EQ(grow->horizontal2, 1.0);
    EXPECT_EQ(grow->verticalMode, QzUiResizeManager::kMove);
    EXPECT_FALSE(grow->flag);
    EXPECT_EQ(entry(m, 1002), nullptr);
    EXPECT_EQ(entry(m, 1003)->horizontalMode, QzUiResizeManager::kMove);
    EXPECT_EQ(entry(m, 50)->horizontalMode, QzUiResizeManager::kMove);
    EXPECT_EQ(entry(m, 50)->verticalMode, QzUiResizeManager::kMove);
    EXPECT_NEAR(entry(m, 1004)->horizontal1, 0.4, 1e-12);
    const auto* delta = entry(m, 1005);
    EXPECT_EQ(delta->horizontal1, 0.0);
    EXPECT_NEAR(delta->horizontal2, 0.5, 1e-7);
    EXPECT_NEAR(delta->vertical1, 0.5, 1e-7);
    EXPECT_EQ(delta->vertical2, 0.0);
    EXPECT_EQ(m.IsSizeIconVisible(), 1);

    QzUiResizeItemData token;
    m.StringToFlag(L"DELTAZOOM", token, true);
    EXPECT_EQ(token.horizontalMode, QzUiResizeManager::kDelta);
    EXPECT_EQ(token.horizontal1, -1.0);
    m.StringToFlag(L"zoom", token, false);
    EXPECT_EQ(token.verticalMode, QzUiResizeManager::kZoom);
    EXPECT_EQ(m.UpdateControlRect(4711, nullptr), -1);
    EXPECT_EQ(m.UpdateControlRect(1001, nullptr), 0);
}

TEST_F(ResizeTest, ControlsFollowTheSizeAndTheSizingEdge) {
    QzUiResizeManager m(QzUiResizeManager::kVertical | QzUiResizeManager::kHorizontal);
    m.RM_Initialize(&mWindow, L"KvTestResize", 7);
    ASSERT_EQ(m.RM_OnInitDialog(0), 1);
    resizeTo(m, 500, 350, WMSZ_BOTTOMRIGHT);
    EXPECT_EQ(rectOf(1001), CRect(10, 60, 210, 80));    // grows by 100, moves down 50
    EXPECT_EQ(rectOf(1003), CRect(110, 70, 210, 90));   // moves right only
    EXPECT_EQ(rectOf(1004), CRect(180, 100, 220, 120)); // centre stays at 40 % (200 of 500)

    // Only the right edge: no vertical change, whatever the height does.
    resizeTo(m, 600, 400, WMSZ_RIGHT);
    EXPECT_EQ(rectOf(1001), CRect(10, 60, 310, 80));
    EXPECT_EQ(rectOf(1003).top, 70);
    // No recorded edge (maximising): both directions.
    resizeTo(m, 600, 420, 0);
    // Moves follow the change since the previous size event only.
    EXPECT_EQ(rectOf(1001), CRect(10, 80, 310, 100));
}

TEST_F(ResizeTest, AMovedComboBoxEndsWithItsSelectionAtTheStart) {
    CComboBox combo;
    combo.SubclassWindow(child(2100, 10, 200, 100, 80, L"ComboBox", CBS_DROPDOWN));
    combo.SetWindowText(L"Wand");
    combo.SetEditSel(0, -1);
    QzUiResizeManager m(QzUiResizeManager::kVertical | QzUiResizeManager::kHorizontal);
    m.RM_Initialize(&mWindow, L"KvTestResize", 0);
    ASSERT_EQ(m.RM_OnInitDialog(0), 1);
    m.AddControl(2100, QzUiResizeManager::kMove, QzUiResizeManager::kFixed, true, -1, -1, -1, -1);
    resizeTo(m, 450, 300, WMSZ_RIGHT);
    EXPECT_EQ(rectOf(2100).left, 60);
    const DWORD selection = static_cast<DWORD>(combo.SendMessage(CB_GETEDITSEL, 0, 0));
    EXPECT_EQ(LOWORD(selection), 0);
    EXPECT_EQ(HIWORD(selection), 0);
    combo.UnsubclassWindow();
}

TEST_F(ResizeTest, SizeLimitsKeepTheInitialSizeInAFixedDirection) {
    QzUiResizeManager m(QzUiResizeManager::kVertical);
    MINMAXINFO info{};
    info.ptMaxTrackSize = {9999, 9999};
    info.ptMaxSize = {9999, 9999};
    m.RM_OnGetMinMaxInfo(&info); // nothing before the grip exists
    EXPECT_EQ(info.ptMinTrackSize.x, 0);
    m.RM_Initialize(&mWindow, L"KvTestResize", 0);
    ASSERT_EQ(m.RM_OnInitDialog(0), 1);
    m.RM_OnGetMinMaxInfo(&info);
    EXPECT_EQ(info.ptMinTrackSize.x, 400);
    EXPECT_EQ(info.ptMinTrackSize.y, 300);
    EXPECT_EQ(info.ptMaxTrackSize.x, 400);
    EXPECT_EQ(info.ptMaxSize.x, 400);
    EXPECT_EQ(info.ptMaxTrackSize.y, 9999);

    QzUiResizeManager fixed(0);
    fixed.RM_Initialize(&mWindow, L"KvTestResize", 0);
    ASSERT_EQ(fixed.RM_OnInitDialog(0), 1);
    EXPECT_EQ(fixed.IsSizeIconVisible(), 0);
    EXPECT_TRUE(fixed.entries().empty());
}

TEST_F(ResizeTest, ClippingAndRefreshByClassAndStyle) {
    QzUiResizeManager m(0);
    const struct {
        const wchar_t* cls;
        DWORD style;
        int clips, refresh;
    } cases[] = {
        {L"Button", BS_GROUPBOX, 0, 0},     {L"Button", BS_PUSHBUTTON, 0, 0},
        {L"Button", BS_OWNERDRAW, 1, 0},    {L"Static", SS_LEFT, 0, 1},
        {L"Static", SS_BITMAP, 1, 1},       {L"Static", SS_ICON, 1, 0},
        {L"Static", SS_ICON | 0x200, 0, 0}, {L"Edit", 0, 1, 0},
    };
    int id = 2000;
    for (const auto& c : cases) {
        HWND w = child(id++, 0, 0, 10, 10, c.cls, c.style);
        EXPECT_EQ(m.LikesClipping(w), c.clips) << c.cls << " " << c.style;
        EXPECT_EQ(m.NeedsRefresh(w), c.refresh) << c.cls << " " << c.style;
    }
}

} // namespace
