// Attaching a grid to its dialog item: an item inside a group window of the
// dialog is found among the dialog's descendants; an item that cannot be
// subclassed raises the not-supported exception.
#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "mfcx/CFile.h"

using gridtest::GridFixture;

namespace {

class GridAttachTest : public GridFixture {};

TEST_F(GridAttachTest, ItemInAGroupWindowAttachesAndATakenItemIsRefused) {
    CWnd group;
    ASSERT_TRUE(group.CreateEx(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 300, 200), &mParent, 500));
    CWnd placeholder;
    ASSERT_TRUE(placeholder.CreateEx(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, CRect(5, 5, 250, 150), &group, 1114));
    const HWND item = placeholder.Detach();

    QzUiGridCtrl grid(CString(), 3, 2, 1, 0, CString(), true);
    CDataExchange loading(&mParent, FALSE);
    QzUiGridCtrl::DDX_GridControl(&loading, 1114, grid);
    EXPECT_EQ(grid.GetSafeHwnd(), item);
    EXPECT_EQ(loading.m_hWndLastControl, item) << "a failed validation still finds the grid";
    QzUiGridCtrl::DDX_GridControl(&loading, 1114, grid); // attached already: nothing
    EXPECT_EQ(grid.GetSafeHwnd(), item);

    // The same item again, now owned by the first grid: subclassing fails.
    QzUiGridCtrl second(CString(), 3, 2, 1, 0, CString(), true);
    bool refused = false;
    try {
        QzUiGridCtrl::DDX_GridControl(&loading, 1114, second);
    } catch (CNotSupportedException* e) {
        refused = true;
        e->Delete();
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(second.GetSafeHwnd(), nullptr);
    grid.DestroyWindow();
    group.DestroyWindow();
}

} // namespace
