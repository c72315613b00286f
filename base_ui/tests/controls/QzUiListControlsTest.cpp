// Check list boxes, the list box with disabled rows and the slider: extents,
// check-all, what each notification reports, the row button's place, the grey
// rows, and the slider's codes.
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiCheckListBox.h"
#include "ZevaBaseUi/QzUiListBox.h"
#include "kvwin/gdi.h"

namespace {

class ListControlsTest : public controltest::ControlFixture {
protected:
    int width(CWnd& list, const wchar_t* text) {
        HDC dc = ::GetDC(list.GetSafeHwnd());
        HGDIOBJ old = list.GetFont() ? ::SelectObject(dc, static_cast<HFONT>(*list.GetFont())) : nullptr;
        SIZE size{};
        ::GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
        if (old) ::SelectObject(dc, old);
        ::ReleaseDC(list.GetSafeHwnd(), dc);
        return size.cx;
    }
    std::vector<bool> states(const QzArray<bool>& value) {
        std::vector<bool> out;
        for (INT_PTR i = 0; i < value.GetSize(); ++i) out.push_back(value[i]);
        return out;
    }
};

TEST_F(ListControlsTest, CheckListExtentsChecksAndNotifications) {
    child(WC_LISTBOXW, LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 1001, 10, 10, 150, 100);
    auto* list = bind(new QzUiCheckListBox(1001));
    const int border = ::GetSystemMetrics(SM_CXBORDER), scroll = ::GetSystemMetrics(SM_CXVSCROLL);
    list->AddString(L"A");
    list->AddString(L"Ein viel längerer Eintrag", false);
    list->AddString(L"Decke");
    EXPECT_EQ(list->GetHorizontalExtent(), width(*list, L"Ein viel längerer Eintrag") + border + scroll);
    list->DeleteString(1);
    EXPECT_EQ(list->GetHorizontalExtent(), width(*list, L"Decke") + 3 * border + scroll);
    list->AddString(L"aus", false);

    // checkAll leaves the disabled row and changes no row on screen.
    list->checkAll(true);
    EXPECT_EQ(states(list->getVal()), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(list->GetCheck(0), 0);
    ASSERT_TRUE(mRoot.UpdateData(FALSE));
    EXPECT_EQ(list->GetCheck(1), 1);

    // A short value unchecks the rows it has no entry for.
    QzArray<bool> shortValue;
    shortValue.Add(true);
    list->setVal(shortValue);
    ASSERT_TRUE(mRoot.UpdateData(FALSE));
    EXPECT_EQ(list->GetCheck(0), 1);
    EXPECT_EQ(list->GetCheck(1), 0);
    EXPECT_EQ(list->GetCheck(2), 0);

    // A click in the check column: code 2 and the new states; a selection: code 1.
    const POINT checkColumn{4, 16 + 8};
    kvwin::postClick(list->GetSafeHwnd(), &checkColumn);
    (void)kvwin::pumpMessages();
    EXPECT_EQ(states(list->getVal()), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(states(list->getOldVal()), (std::vector<bool>{true}));
    ASSERT_FALSE(mRoot.changed.empty());
    EXPECT_EQ(mRoot.changed.back(), (std::pair<unsigned, unsigned>{1001, 2}));
    mRoot.changed.clear();
    ASSERT_TRUE(controltest::selectItem(list->GetSafeHwnd(), 0));
    EXPECT_EQ(mRoot.changed.front(), (std::pair<unsigned, unsigned>{1001, 1}));
    // The disabled row does not toggle.
    const POINT disabledRow{4, 2 * 16 + 8};
    kvwin::postClick(list->GetSafeHwnd(), &disabledRow);
    (void)kvwin::pumpMessages();
    EXPECT_EQ(list->GetCheck(2), 0);
}

TEST_F(ListControlsTest, RowButtonsSitAtTheRightEndOfTheirRow) {
    const RECT item{0, 16, 150, 32};
    const RECT r = JnUiCheckListBoxEx::buttonRect(item);
    EXPECT_EQ(r.left, 150 - 28);
    EXPECT_EQ(r.right, 150 - 4);
    EXPECT_EQ(r.top, 16);
    EXPECT_EQ(r.bottom, 32);

    child(WC_LISTBOXW, LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 1001, 10, 10, 150, 100);
    child(WC_BUTTONW, 0, 1002, 200, 10, 30, 20);
    auto* button = bind(new QzUiButton(1002, false));
    auto* list = bind(new JnUiCheckListBoxEx(1001));
    list->AddString(L"Ohne", true, 0);
    list->AddString(L"Mit", true, 1002);
    list->AddString(L"Unbekannt", true, 4711);
    EXPECT_EQ(::GetParent(button->GetSafeHwnd()), list->GetSafeHwnd());
    list->Invalidate();
    list->UpdateWindow();
    RECT row{};
    list->GetItemRect(1, &row);
    RECT placed{};
    ::GetWindowRect(button->GetSafeHwnd(), &placed);
    POINT corner{placed.left, placed.top};
    ::ScreenToClient(list->GetSafeHwnd(), &corner);
    EXPECT_EQ(corner.x, row.right - 28);
    EXPECT_EQ(corner.y, row.top);
    EXPECT_EQ(placed.right - placed.left, 24);
    EXPECT_TRUE(button->IsWindowVisible());
}

TEST_F(ListControlsTest, ListBoxSelectionGreyRowsAndExtent) {
    child(WC_LISTBOXW, LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 1001, 10, 10, 150, 100);
    auto* list = bind(new QzUiListBox(1001));
    list->AddString(L"Wand");
    list->AddString(L"Grau", false);
    list->InsertString(2, L"Eingefügt");
    EXPECT_TRUE(list->IsItemEnabled(0));
    EXPECT_FALSE(list->IsItemEnabled(1));
    EXPECT_FALSE(list->IsItemEnabled(2)) << "an inserted row has no enabled flag yet";
    EXPECT_TRUE(list->IsItemEnabled(99));
    const int border = ::GetSystemMetrics(SM_CXBORDER);
    EXPECT_EQ(list->GetHorizontalExtent(), width(*list, L"Eingefügt") + 3 * border);

    list->setVal(-1);
    ASSERT_TRUE(mRoot.UpdateData(FALSE));
    EXPECT_EQ(list->GetCurSel(), -1);
    ASSERT_TRUE(mRoot.UpdateData(TRUE));
    EXPECT_EQ(list->getVal(), -1);
    ASSERT_TRUE(controltest::selectItem(list->GetSafeHwnd(), 0));
    EXPECT_EQ(mRoot.changed, (std::vector<std::pair<unsigned, unsigned>>{{1001, 0}}));
    ASSERT_TRUE(controltest::selectItem(list->GetSafeHwnd(), 0));
    EXPECT_EQ(mRoot.changed.size(), 1u) << "the same row again reports nothing";

    // A disabled row is drawn grey, also when selected.
    const auto snapshotRow = [&](int row, bool selected) {
        list->SetCurSel(selected ? row : -1);
        const kvwin::Image image = kvwin::snapshot(mRoot.GetSafeHwnd());
        RECT r{};
        list->GetItemRect(row, &r);
        POINT origin{r.left, r.top};
        ::MapWindowPoints(list->GetSafeHwnd(), mRoot.GetSafeHwnd(), &origin, 1);
        return std::make_pair(
            testkit::countColor(image, RECT{origin.x, origin.y, origin.x + 60, origin.y + 16}, RGB(128, 128, 128)),
            testkit::countColor(image, RECT{origin.x, origin.y, origin.x + 60, origin.y + 16},
                                ::GetSysColor(COLOR_HIGHLIGHT)));
    };
    const auto grey = snapshotRow(1, true);
    EXPECT_GT(grey.first, 0) << "grey text";
    EXPECT_EQ(grey.second, 0) << "no highlight on a disabled row";
    const auto normal = snapshotRow(0, true);
    EXPECT_EQ(normal.first, 0);
    EXPECT_GT(normal.second, 0);
}

TEST_F(ListControlsTest, SliderReportsTheReleasedThumbAsCodeOne) {
    child(TRACKBAR_CLASSW, 0, 1001, 10, 10, 150, 30);
    auto* slider = bind(new QzUiSliderCtrl(1001));
    slider->SetRange(0, 10, TRUE);
    slider->SetPos(4);
    mRoot.SendMessage(WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 4), reinterpret_cast<LPARAM>(slider->GetSafeHwnd()));
    EXPECT_EQ(mRoot.changed, (std::vector<std::pair<unsigned, unsigned>>{{1001, 1}}));
    EXPECT_EQ(slider->getVal(), 4);
    slider->SetPos(6);
    mRoot.SendMessage(WM_HSCROLL, MAKEWPARAM(TB_PAGEDOWN, 0), reinterpret_cast<LPARAM>(slider->GetSafeHwnd()));
    EXPECT_EQ(mRoot.changed.back(), (std::pair<unsigned, unsigned>{1001, 0}));
    // No movement: nothing.
    mRoot.SendMessage(WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider->GetSafeHwnd()));
    EXPECT_EQ(mRoot.changed.size(), 2u);
}

} // namespace
