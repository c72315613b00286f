// The grid in use: title tip, mouse, keys, wheel, context menu, clipboard and
// in-place editors, driven through window messages.
#include <gtest/gtest.h>

#include <cstring>

#include "GridTestSupport.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "kvbase/strings.h"

using gridtest::GridFixture;

namespace {

// A grid that counts its hooks and can refuse edits.
class CountingGrid : public QzUiGridCtrl {
public:
    CountingGrid(int rows, int columns, int fixedRows, int fixedColumns)
        : QzUiGridCtrl(CString(), rows, columns, fixedRows, fixedColumns, CString(), true) {}
    bool afterEndInPlaceEdit(const QzCellID& cell, UINT key) override {
        ++edits;
        lastKey = key;
        (void)cell;
        return !refuse;
    }
    void updateAfterPaste() override { ++pastes; }
    using QzUiGridCtrl::setClickDownCell;
    int edits = 0;
    int pastes = 0;
    UINT lastKey = 0;
    bool refuse = false;
};

class InteractionTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        mGrid = std::make_unique<CountingGrid>(4, 3, 1, 1);
        place(*mGrid, 400, 200);
        for (int col = 0; col < 3; ++col) mGrid->setColumnWidth(col, 80);
        for (int row = 0; row < 4; ++row) {
            mGrid->setRowHeight(row, 20);
            for (int col = 1; col < 3; ++col) {
                mGrid->setItemText(QzCellID(row, col), L"abc");
                mGrid->setItemEditType(QzCellID(row, col), QzUiGridCtrl::editText);
            }
        }
        mGrid->SetFocus();
    }
    void TearDown() override {
        mGrid.reset();
        GridFixture::TearDown();
    }
    HWND editor() const { return GetDlgItem(mGrid->GetSafeHwnd(), QzUiGridCtrl::kEditorId); }
    void click(const QzCellID& cell) {
        const CPoint p = centre(*mGrid, cell);
        const LPARAM at = MAKELPARAM(p.x, p.y);
        mGrid->SendMessage(WM_MOUSEMOVE, 0, at);
        mGrid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        mGrid->SendMessage(WM_LBUTTONUP, 0, at);
    }
    void typeInto(HWND window, const wchar_t* text) {
        for (const wchar_t* c = text; *c; ++c) SendMessageW(window, WM_CHAR, *c, 0);
    }
    std::unique_ptr<CountingGrid> mGrid;
};


TEST_F(InteractionTest, TitleTipShowsForATextOnePixelTooWideAndAKeyHidesIt) {
    const QzCellID cell(1, 1);
    CClientDC dc(mGrid.get());
    CFont font;
    font.CreateFontIndirect(mGrid->itemFont(cell));
    CFont* old = dc.SelectObject(&font);
    const int needed = dc.GetTextExtent(CString(L" abc ")).cx;
    dc.SelectObject(old);

    const CPoint at = centre(*mGrid, cell);
    mGrid->setColumnWidth(1, needed);
    mGrid->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(4 + mGrid->columnWidth(0), at.y));
    EXPECT_FALSE(mGrid->titleTip().IsWindowVisible());

    mGrid->setColumnWidth(1, needed - 1);
    mGrid->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(4 + mGrid->columnWidth(0), at.y));
    ASSERT_TRUE(mGrid->titleTip().IsWindowVisible());

    mGrid->setCurrentCell(cell);
    mGrid->SetFocus();
    kvwin::postKey(VK_DOWN);
    kvwin::pumpMessages();
    EXPECT_FALSE(mGrid->titleTip().IsWindowVisible());
    EXPECT_EQ(mGrid->currentCell(), QzCellID(2, 1));
}

TEST_F(InteractionTest, AClickOpensTheEditorWithTheWholeTextSelected) {
    click(QzCellID(2, 1));
    ASSERT_NE(editor(), nullptr);
    DWORD start = 9, end = 9;
    SendMessageW(editor(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 3u);
    EXPECT_EQ(mGrid->currentCell(), QzCellID(2, 1));
    // The owner hears of the click as of a button's.
    EXPECT_GT(kvwin::pumpMessages(), 0);
}

TEST_F(InteractionTest, HeadingClicksSortAndTabWraps) {
    mGrid->setAllowSorting(true);
    click(QzCellID(0, 1));
    EXPECT_EQ(mGrid->getSortingColumn(), 1);
    EXPECT_EQ(mGrid->getSortingDirection(), 1);
    click(QzCellID(0, 1));
    EXPECT_EQ(mGrid->getSortingDirection(), 2);

    mGrid->setCurrentCell(QzCellID(1, 2));
    mGrid->SendMessage(WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(mGrid->currentCell(), QzCellID(2, 1));
    EXPECT_EQ(editor(), nullptr);
}

TEST(QzUiGridSortTest, TheFirstHeadingClickOnColumnZeroTurnsTheDirection) {
    testkit::TempDir registry("zeva-grid-sort");
    kvwin::registrySetFolder(registry.path);
    gridtest::Parent parent;
    parent.CreateEx(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0);
    QzUiGridCtrl grid(CString(), 3, 2, 1, 0, CString(), true);
    ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 200), &parent, 7, WS_CHILD | WS_VISIBLE));
    grid.setColumnWidth(0, 80);
    grid.setAllowSorting(true);
    const LPARAM at = MAKELPARAM(40, 4);
    grid.SendMessage(WM_MOUSEMOVE, 0, at);
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    grid.SendMessage(WM_LBUTTONUP, 0, at);
    EXPECT_EQ(grid.getSortingColumn(), 0);
    EXPECT_EQ(grid.getSortingDirection(), 2);
    grid.DestroyWindow();
    parent.DestroyWindow();
    kvwin::pumpMessages();
    kvwin::registrySetFolder(std::string());
}

TEST_F(InteractionTest, WheelNotchesScrollByTheUsersSetting) {
    std::vector<WPARAM> scrolls;
    kvwin::setMessageObserver([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
        if (hwnd == mGrid->GetSafeHwnd() && message == WM_VSCROLL) scrolls.push_back(wParam);
    });
    mGrid->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    kvwin::pumpMessages();
    EXPECT_EQ(scrolls, (std::vector<WPARAM>{SB_LINEUP, SB_LINEUP, SB_LINEUP}));

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, KEY_WRITE, &key), ERROR_SUCCESS);
    const wchar_t page[] = L"-1";
    RegSetValueExW(key, L"WheelScrollLines", 0, REG_SZ, reinterpret_cast<const BYTE*>(page), sizeof(page));
    RegCloseKey(key);
    mGrid->SendMessage(0x001A /* WM_SETTINGCHANGE */, 0, 0);
    scrolls.clear();
    mGrid->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    kvwin::pumpMessages();
    kvwin::setMessageObserver(nullptr);
    EXPECT_EQ(scrolls, (std::vector<WPARAM>{SB_PAGEDOWN}));
}

TEST_F(InteractionTest, DraggingABorderWidensTheColumn) {
    const int before = mGrid->columnWidth(1);
    const int border = mGrid->columnWidth(0) + before; // left edge of column 2
    mGrid->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(border, 5));
    EXPECT_EQ(mGrid->mouseMode(), 4);
    mGrid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(border, 5));
    mGrid->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(border + 25, 5));
    mGrid->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(border + 25, 5));
    EXPECT_EQ(mGrid->columnWidth(1), before + 25);
    EXPECT_EQ(mGrid->mouseMode(), 0);
}

// ---- commands

TEST_F(InteractionTest, ContextMenuWithNothingSelectedOffersOnlyAppend) {
    mGrid->setAllowAddRows(true);
    mGrid->disableTrack();
    mGrid->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(mGrid->GetSafeHwnd()), MAKELPARAM(10, 10));
    ASSERT_NE(mGrid->contextMenu(), nullptr);
    ASSERT_EQ(mGrid->contextMenu()->GetMenuItemCount(), 1);
    EXPECT_EQ(mGrid->contextMenu()->GetMenuItemID(0), static_cast<UINT>(QzUiGridCtrl::cmdInsertRowBelow));
    mGrid->SendMessage(WM_COMMAND, QzUiGridCtrl::cmdInsertRowBelow, 0);
    EXPECT_EQ(mGrid->rows(), 5);
}

TEST_F(InteractionTest, CopyAndPasteARow) {
    mGrid->setAllowAddRows(true);
    mGrid->setItemText(QzCellID(1, 0), L"x");
    mGrid->setItemText(QzCellID(1, 1), L"");
    mGrid->setItemText(QzCellID(1, 2), L"yz");
    mGrid->setSelectedRange(1, 0, 1, 2);
    mGrid->SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);

    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE text = GetClipboardData(CF_TEXT);
    HANDLE record = GetClipboardData(QzUiGridCtrl::clipboardFormat());
    ASSERT_NE(text, nullptr);
    ASSERT_NE(record, nullptr);
    const std::vector<BYTE> expectedText = {0x78, 0x09, 0x20, 0x09, 0x79, 0x7A, 0x00};
    ASSERT_EQ(GlobalSize(text), expectedText.size());
    EXPECT_EQ(std::memcmp(GlobalLock(text), expectedText.data(), expectedText.size()), 0);
    GlobalUnlock(text);
    ASSERT_EQ(GlobalSize(record), 8u);
    int32_t fields[2] = {};
    std::memcpy(fields, GlobalLock(record), 8);
    GlobalUnlock(record);
    CloseClipboard();
    EXPECT_EQ(fields[0], 1);
    EXPECT_EQ(fields[1], 1);

    mGrid->setSelectedRange(1, 0, 1, 2);
    mGrid->SendMessage(WM_COMMAND, ID_EDIT_PASTE, 0);
    EXPECT_EQ(mGrid->pastes, 0); // onto itself

    mGrid->setSelectedRange(3, 0, 1, 2);
    mGrid->setSelectedRange(3, 0, 3, 2);
    mGrid->SendMessage(WM_COMMAND, ID_EDIT_PASTE, 0);
    EXPECT_EQ(mGrid->pastes, 3);
    EXPECT_EQ(mGrid->itemText(QzCellID(3, 0)), CString(L"x"));
    EXPECT_EQ(mGrid->itemText(QzCellID(3, 1)), CString(L""));
    EXPECT_EQ(mGrid->itemText(QzCellID(3, 2)), CString(L"yz"));
}

TEST_F(InteractionTest, PasteTakesOnlyItsOwnWholeRecords) {
    mGrid->setAllowAddRows(true);
    mGrid->setItemText(QzCellID(1, 1), L"source");
    auto offer = [](const std::vector<int32_t>& fields, size_t bytes) {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
        std::memcpy(GlobalLock(memory), fields.data(), bytes);
        GlobalUnlock(memory);
        SetClipboardData(QzUiGridCtrl::clipboardFormat(), memory);
        CloseClipboard();
    };
    auto pasteOnRow2 = [this] {
        mGrid->setSelectedRange(2, 0, 2, 2);
        mGrid->SendMessage(WM_COMMAND, ID_EDIT_PASTE, 0);
    };
    offer({1, 1}, 8); // well formed, but no grid made it
    pasteOnRow2();
    offer({1}, 4); // short
    pasteOnRow2();
    EXPECT_EQ(mGrid->pastes, 0);
    EXPECT_EQ(mGrid->itemText(QzCellID(2, 1)), CString(L"abc"));

    // A record of this grid whose row went away in the meantime.
    mGrid->setSelectedRange(3, 0, 3, 2);
    mGrid->SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);
    mGrid->setRowCount(3, true);
    pasteOnRow2();
    EXPECT_EQ(mGrid->pastes, 0);
}

TEST_F(InteractionTest, DestroyingAGridEmptiesOnlyItsOwnClipboardFormat) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 2);
    std::memcpy(GlobalLock(memory), "a", 2);
    GlobalUnlock(memory);
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();
    mGrid.reset();
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));

    CountingGrid other(3, 3, 0, 0);
    other.setSelectedRange(1, 0, 1, 2);
    other.OnEditCopy();
    ASSERT_TRUE(IsClipboardFormatAvailable(QzUiGridCtrl::clipboardFormat()));
    { CountingGrid gone(1, 1, 0, 0); }
    EXPECT_FALSE(IsClipboardFormatAvailable(QzUiGridCtrl::clipboardFormat()));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

TEST_F(InteractionTest, InsertingBelowTheLastRowAppends) {
    mGrid->setAllowOnlyAppend(false);
    mGrid->setClickDownCell(QzCellID(3, 0));
    mParent.codes.clear();
    mGrid->OnInsertRowBelow();
    EXPECT_EQ(mGrid->rows(), 5);
    ASSERT_FALSE(mParent.codes.empty());
    EXPECT_EQ(mParent.codes.back(), static_cast<int>(LVN_INSERTITEM));
    EXPECT_EQ(mParent.cells.back(), QzCellID(4, -1));
}

// ---- editing

TEST_F(InteractionTest, TypingOpensTheEditorWithoutTheCharacter) {
    mGrid->setCurrentCell(QzCellID(1, 1));
    mGrid->SendMessage(WM_CHAR, 'Q', 0);
    ASSERT_NE(editor(), nullptr);
    wchar_t text[16] = {};
    GetWindowTextW(editor(), text, 16);
    EXPECT_STREQ(text, L"abc");
    DWORD start = 9, end = 9;
    SendMessageW(editor(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 3u);
}

TEST_F(InteractionTest, EscapeRestoresTheTextAndStillEnds) {
    mGrid->setCurrentCell(QzCellID(1, 1));
    mGrid->setIsModified(false);
    mGrid->beginInPlaceEdit(QzCellID(1, 1), VK_RETURN);
    ASSERT_NE(editor(), nullptr);
    typeInto(editor(), L"zz");
    mParent.codes.clear();
    SendMessageW(editor(), WM_CHAR, VK_ESCAPE, 0);
    kvwin::pumpMessages();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(mGrid->itemText(QzCellID(1, 1)), CString(L"abc"));
    EXPECT_EQ(mGrid->edits, 0);
    EXPECT_EQ(mParent.codes, std::vector<int>{static_cast<int>(LVN_ENDLABELEDITW)});
    EXPECT_TRUE(mGrid->isModified());
}

TEST_F(InteractionTest, TabStoresAndMovesOnWithoutAnEditor) {
    mGrid->setCurrentCell(QzCellID(1, 1));
    mParent.codes.clear();
    mGrid->beginInPlaceEdit(QzCellID(1, 1), VK_BACK);
    SendMessageW(editor(), WM_CHAR, 'd', 0);
    SendMessageW(editor(), WM_CHAR, VK_TAB, 0);
    kvwin::pumpMessages();
    EXPECT_EQ(mGrid->itemText(QzCellID(1, 1)), CString(L"abcd"));
    EXPECT_EQ(mGrid->edits, 1);
    ASSERT_GE(mParent.codes.size(), 2u);
    EXPECT_EQ(mParent.codes[0], static_cast<int>(LVN_BEGINLABELEDITW));
    EXPECT_NE(std::find(mParent.codes.begin(), mParent.codes.end(), static_cast<int>(LVN_ENDLABELEDITW)),
              mParent.codes.end());
    EXPECT_EQ(mGrid->currentCell(), QzCellID(1, 2));
    EXPECT_EQ(editor(), nullptr);
}

TEST_F(InteractionTest, ARefusedValueGivesTheOldTextBack) {
    mGrid->refuse = true;
    mGrid->setCurrentCell(QzCellID(1, 1));
    mGrid->beginInPlaceEdit(QzCellID(1, 1), VK_BACK);
    SendMessageW(editor(), WM_CHAR, 'd', 0);
    EXPECT_FALSE(mGrid->endInPlaceEdit(QzCellID(1, 1), VK_RETURN));
    EXPECT_EQ(mGrid->itemText(QzCellID(1, 1)), CString(L"abc"));
    EXPECT_NE(editor(), nullptr);
}

TEST_F(InteractionTest, AComboChoiceIsStoredAtOnce) {
    mGrid->setItemEditType(QzCellID(1, 1), QzUiGridCtrl::editDropList);
    mGrid->setCurrentCell(QzCellID(1, 1));
    mGrid->beginInPlaceEdit(QzCellID(1, 1), 1);
    ASSERT_NE(editor(), nullptr);
    ASSERT_TRUE(kvwin::postSelect(editor(), 1));
    kvwin::pumpMessages();
    EXPECT_EQ(mGrid->itemText(QzCellID(1, 1)), CString(L"Choice 2"));
    EXPECT_EQ(mGrid->edits, 1);
}

TEST_F(InteractionTest, CheckBoxCellsToggleTheirTexts) {
    const CString unchecked = zeva::ui::text(10536), checked = zeva::ui::text(10535);
    ASSERT_FALSE(unchecked.IsEmpty());
    const QzCellID cell(2, 2);
    mGrid->setItemEditType(cell, QzUiGridCtrl::editCheckBox);
    mGrid->setItemText(cell, unchecked);
    mGrid->setItemImage(cell, 18);
    mGrid->beginInPlaceEdit(cell, 1);
    EXPECT_EQ(mGrid->itemText(cell), checked);
    EXPECT_EQ(mGrid->itemImage(cell), 19);
    mGrid->beginInPlaceEdit(cell, 1);
    EXPECT_EQ(mGrid->itemText(cell), unchecked);
    EXPECT_EQ(mGrid->itemImage(cell), 18);
    EXPECT_EQ(mGrid->edits, 2);
}

TEST_F(InteractionTest, FocusGoingToCancelSavesNothing) {
    CButton cancel;
    ASSERT_TRUE(cancel.CreateEx(0, L"BUTTON", L"Abbrechen", WS_CHILD | WS_VISIBLE, CRect(450, 10, 520, 30), &mParent,
                                IDCANCEL));
    mGrid->setCurrentCell(QzCellID(1, 1));
    mGrid->beginInPlaceEdit(QzCellID(1, 1), VK_BACK);
    SendMessageW(editor(), WM_CHAR, 'd', 0);
    cancel.SetFocus();
    kvwin::pumpMessages();
    EXPECT_EQ(mGrid->itemText(QzCellID(1, 1)), CString(L"abc"));
    EXPECT_EQ(mGrid->edits, 0);
    cancel.DestroyWindow();
}

TEST_F(InteractionTest, DeleteIsTheGridsOnlyWhenItIsAimedAtTheGrid) {
    mGrid->setCurrentCell(QzCellID(1, 1));
    mGrid->beginInPlaceEdit(QzCellID(1, 1), VK_RETURN);
    ASSERT_NE(editor(), nullptr);
    MSG toEditor{editor(), WM_KEYDOWN, VK_DELETE, 0, 0, {0, 0}};
    EXPECT_FALSE(mGrid->PreTranslateMessage(&toEditor));
    EXPECT_EQ(mGrid->itemText(QzCellID(1, 1)), CString(L"abc"));
    SendMessageW(editor(), WM_CHAR, VK_ESCAPE, 0);
    kvwin::pumpMessages();

    mParent.codes.clear();
    MSG toGrid{mGrid->GetSafeHwnd(), WM_KEYDOWN, VK_DELETE, 0, 0, {0, 0}};
    EXPECT_TRUE(mGrid->PreTranslateMessage(&toGrid));
    EXPECT_EQ(mGrid->itemText(QzCellID(1, 1)), CString());
    EXPECT_EQ(mParent.codes,
              (std::vector<int>{static_cast<int>(LVN_BEGINLABELEDITW), static_cast<int>(LVN_ENDLABELEDITW)}));
}

TEST_F(InteractionTest, ScrollingMovesTheFirstVisibleRowAndKeysFollow) {
    mGrid->setRowCount(40, true);
    for (int row = 0; row < 40; ++row) mGrid->setRowHeight(row, 20);
    mGrid->resetScrollBars();
    EXPECT_TRUE(mGrid->IsVisibleVScroll());
    EXPECT_FALSE(mGrid->IsVisibleHScroll());
    EXPECT_EQ(mGrid->topleftNonFixedCell().row, 1);
    mGrid->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(mGrid->topleftNonFixedCell().row, 2);
    mGrid->SendMessage(WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(mGrid->topleftNonFixedCell().row, 1);

    mGrid->setCurrentCell(QzCellID(1, 1));
    mGrid->SendMessage(WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(mGrid->currentCell(), QzCellID(39, 1));
    EXPECT_TRUE(mGrid->isCellVisible(QzCellID(39, 1)));
    mGrid->SendMessage(WM_KEYDOWN, VK_NEXT, 0); // no further page: the last row
    EXPECT_EQ(mGrid->currentCell(), QzCellID(39, 1));
    mGrid->SendMessage(WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(mGrid->currentCell(), QzCellID(1, 1));
    EXPECT_EQ(mGrid->topleftNonFixedCell().row, 1);
}

TEST_F(InteractionTest, DeletingSelectedRowsStopsAtTheHeadings) {
    mGrid->setAllowAddRows(true);
    mGrid->setRowCount(6, true);
    mGrid->setItemText(QzCellID(1, 0), L"keep");
    mGrid->setSelectedRange(0, 0, 3, 0);
    mParent.codes.clear();
    mGrid->OnDeleteRows();
    EXPECT_EQ(mGrid->rows(), 3); // rows 3, 2 and 1 went, the heading stayed
    EXPECT_EQ(mParent.codes, std::vector<int>(3, static_cast<int>(LVN_DELETEITEM)));
    EXPECT_EQ(mParent.cells.back(), QzCellID(1, -1));

    mGrid->setSelectedRange(1, 0, 2, 0);
    mGrid->OnDeleteRows();
    EXPECT_EQ(mGrid->rows(), 1);
}

TEST_F(InteractionTest, TheButtonEditorsDialogWritesAColourOnlyWhenChosen) {
    const QzCellID cell(1, 1);
    mGrid->setItemEditType(cell, QzUiGridCtrl::editButton);
    mGrid->setCurrentCell(cell);
    mGrid->beginInPlaceEdit(cell, 1);
    ASSERT_NE(editor(), nullptr);

    ui().expectColor([](COLORREF) { return std::optional<COLORREF>(); }); // Cancel
    SendMessageW(editor(), CB_SHOWDROPDOWN, TRUE, 0);
    kvwin::pumpMessages();
    wchar_t text[32] = {};
    GetWindowTextW(editor(), text, 32);
    EXPECT_STREQ(text, L"abc");

    ui().expectColor(RGB(1, 2, 3));
    SendMessageW(editor(), CB_SHOWDROPDOWN, TRUE, 0);
    kvwin::pumpMessages();
    mGrid->SetFocus();
    kvwin::pumpMessages();
    EXPECT_EQ(mGrid->itemText(cell), CString(L"197121"));
    EXPECT_EQ(editor(), nullptr);
}

TEST_F(InteractionTest, CellsWithTheirOwnTipShowTheExtendedTooltip) {
    QzUiGridCtrl grid(CString(), 2, 2, 1, 0, CString(), true);
    grid.setExtTitleTips(true);
    grid.setTitleTips(false);
    ASSERT_TRUE(grid.Create(CRect(0, 0, 200, 100), &mParent, 1115, WS_CHILD | WS_VISIBLE));
    grid.setRowHeight(1, 20);
    grid.setColumnWidth(0, 80);
    QzCellData data;
    data.cell = QzCellID(1, 0);
    data.mask = QzUiGridCtrl::maskStateMerge | QzUiGridCtrl::maskTipText;
    data.item.state = QzUiGridCtrl::cellHasTip;
    data.item.tipText = L"<b>Raum</b>";
    ASSERT_TRUE(grid.setItemData(&data));
    grid.SetFocus();
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, grid.rowHeight(0) + 5));
    HWND tip = FindWindowW(L"QzExtTitleTip", nullptr);
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(IsWindowVisible(tip));
    grid.DestroyWindow();
}

TEST_F(InteractionTest, AnEditGoesIntoItsOwnCellEvenWhenTheCurrentCellMoved) {
    mGrid->setCurrentCell(QzCellID(1, 1));
    mGrid->beginInPlaceEdit(QzCellID(1, 1), VK_BACK);
    ASSERT_NE(editor(), nullptr);
    SendMessageW(editor(), WM_CHAR, 'd', 0);
    mGrid->setCurrentCell(QzCellID(2, 2));
    EXPECT_TRUE(mGrid->endInPlaceEdit(QzCellID(1, 1), VK_RETURN));
    EXPECT_EQ(mGrid->itemText(QzCellID(1, 1)), CString(L"abcd"));
    EXPECT_EQ(mGrid->itemText(QzCellID(2, 2)), CString(L"abc"));
}

} // namespace
