// The grid's cell model, typed values, structure, layout, selection and the
// widths and sort order kept in the registry.
#include <algorithm>
#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "kvbase/strings.h"

using gridtest::GridFixture;
using gridtest::Locale;

namespace {

QzCellData dataOf(const QzCellID& cell, UINT mask) {
    QzCellData data;
    data.cell = cell;
    data.mask = mask;
    return data;
}

} // namespace

TEST(QzUiGridCellModelTest, IntegerTextsReadDigitsOnly) {
    Locale de("de-DE");
    QzUiGridCtrl grid(CString(), 1, 1, 0, 0, CString(), true);
    struct Case {
        const wchar_t* text;
        bool ok;
        int value;
    };
    for (const Case& c : {Case{L"12", true, 12}, Case{L"0030", true, 30}, Case{L"0", true, 0}, Case{L"1x", false, 0},
                          Case{L"-2", false, 0}, Case{L"", false, 0}, Case{L"1.234", true, 1234}}) {
        grid.setItemText(QzCellID(0, 0), c.text);
        QzCellData data = dataOf(QzCellID(0, 0), QzUiGridCtrl::maskIntValue);
        EXPECT_EQ(grid.getItemData(&data), c.ok) << kv::toUtf8(c.text);
        if (c.ok) {
            EXPECT_EQ(data.intValue, c.value) << kv::toUtf8(c.text);
        }
    }
}

TEST(QzUiGridCellModelTest, DecimalTextsTakeEitherPoint) {
    Locale de("de-DE");
    QzUiGridCtrl grid(CString(), 1, 1, 0, 0, CString(), true);
    struct Case {
        const wchar_t* text;
        bool ok;
        double value;
    };
    for (const Case& c : {Case{L"1,5", true, 1.5}, Case{L"1.5", true, 1.5}, Case{L"1.2,5", false, 0.0},
                          Case{L"abc", false, 0.0}, Case{L",", false, 0.0}}) {
        grid.setItemText(QzCellID(0, 0), c.text);
        QzCellData data = dataOf(QzCellID(0, 0), QzUiGridCtrl::maskDoubleValue);
        EXPECT_EQ(grid.getItemData(&data), c.ok) << kv::toUtf8(c.text);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(data.doubleValue, c.value) << kv::toUtf8(c.text);
        }
    }
}

TEST(QzUiGridCellModelTest, TypedValuesBecomeTexts) {
    Locale de("de-DE");
    QzUiGridCtrl grid(CString(), 1, 1, 0, 0, CString(), true);
    const QzCellID cell(0, 0);
    struct Case {
        UINT mask;
        double value;
        double precision;
        const wchar_t* text;
    };
    const Case cases[] = {
        {QzUiGridCtrl::maskRoundedValue, 12.3456, 1, L"12.3"},
        {QzUiGridCtrl::maskRoundedValue, -4.3219, 2, L"-4.32"},
        {QzUiGridCtrl::maskCurrencyValue, 98765.4, 0, L"98.765,40"},
        {QzUiGridCtrl::maskRoundedNearest, 1.25, 0.1, L"1.3"},
        {QzUiGridCtrl::maskRoundedUp, 1.21, 0.1, L"1.3"},
        {QzUiGridCtrl::maskTruncated, 1.29, 0.1, L"1.2"},
        {QzUiGridCtrl::maskTruncated, 1.3, 0.2, L"1.2"},
        {QzUiGridCtrl::maskRoundedNearest, 7.0, 5, L"5"},
    };
    for (const Case& c : cases) {
        QzCellData data = dataOf(cell, c.mask);
        data.doubleValue = c.value;
        data.precision = c.precision;
        ASSERT_TRUE(grid.setItemData(&data));
        EXPECT_EQ(grid.itemText(cell), CString(c.text)) << c.mask << " " << c.value;
    }
    EXPECT_EQ(grid.itemParam(cell), 98765); // set by the currency, left by the rounded modes
    QzCellData both = dataOf(cell, QzUiGridCtrl::maskIntValue | QzUiGridCtrl::maskDistValue);
    both.intValue = 7;
    both.doubleValue = 2.5;
    ASSERT_TRUE(grid.setItemData(&both));
    EXPECT_EQ(grid.itemText(cell), CString(L"7"));
}

TEST(QzUiGridCellModelTest, CurrencySetsTheParamAndStatesMerge) {
    Locale de("de-DE");
    QzUiGridCtrl grid(CString(), 1, 1, 0, 0, CString(), true);
    const QzCellID cell(0, 0);
    QzCellData money = dataOf(cell, QzUiGridCtrl::maskCurrencyValue);
    money.doubleValue = 98765.4;
    ASSERT_TRUE(grid.setItemData(&money));
    EXPECT_EQ(grid.itemParam(cell), 98765);

    ASSERT_TRUE(grid.setItemState(cell, 0x83));
    QzCellData merge = dataOf(cell, QzUiGridCtrl::maskStateMerge);
    merge.item.state = 0x10000;
    ASSERT_TRUE(grid.setItemData(&merge));
    EXPECT_EQ(grid.itemState(cell), 0x10003u);
    grid.setItemState(cell, QzUiGridCtrl::cellSelected);
    grid.setItemState(cell, QzUiGridCtrl::cellSelected);
    EXPECT_EQ(grid.selectedCount(), 1);
    grid.setItemState(cell, 0);
    EXPECT_EQ(grid.selectedCount(), 0);
    EXPECT_FALSE(grid.getItemData(nullptr));
    QzCellData outside = dataOf(QzCellID(3, 3), QzUiGridCtrl::maskText);
    EXPECT_FALSE(grid.setItemData(&outside));
}

TEST(QzUiGridCellModelTest, OnlyTheTwoPlugInsGoWithoutCopyAndPaste) {
    EXPECT_FALSE(QzUiGridCtrl(L"ZevaAreasUi", 0, 0, 0, 0, CString(), true).allowCopyPaste());
    EXPECT_FALSE(QzUiGridCtrl(L"ZevaQuantitiesUi", 0, 0, 0, 0, CString(), true).allowCopyPaste());
    EXPECT_TRUE(QzUiGridCtrl(L"zevaareasui", 0, 0, 0, 0, CString(), true).allowCopyPaste());
    EXPECT_TRUE(QzUiGridCtrl(CString(), 0, 0, 0, 0, CString(), true).allowCopyPaste());
}

TEST(QzUiGridCellModelTest, RowsAndColumnsComeAndGo) {
    QzUiGridCtrl grid(CString(), 5, 2, 4, 0, CString(), true);
    grid.setFixedRowCount(4);
    grid.setCurrentCell(QzCellID(4, 1));
    grid.setRowCount(3, true);
    EXPECT_EQ(grid.currentCell(), QzCellID());
    EXPECT_EQ(grid.fixedRows(), 3);
    EXPECT_EQ(grid.rows(), 3);

    EXPECT_EQ(grid.insertRow(L"x", 7), -1);
    EXPECT_EQ(grid.rows(), 3);
    grid.setItemFormat(QzCellID(2, 1), DT_RIGHT);
    EXPECT_EQ(grid.insertRow(L"new", -1), 3);
    EXPECT_EQ(grid.itemFormat(QzCellID(3, 1)), static_cast<UINT>(DT_RIGHT));
    EXPECT_EQ(grid.itemText(QzCellID(3, 0)), CString(L"new"));
    EXPECT_TRUE(grid.isModified());

    QzUiGridCtrl empty(CString(), 0, 0, 0, 0, CString(), true);
    EXPECT_EQ(empty.insertRow(L"first", -1), 0);
    EXPECT_EQ(empty.columns(), 1);
    EXPECT_TRUE(empty.deleteColumn(0));
    EXPECT_EQ(empty.columns(), 0);
    EXPECT_FALSE(empty.deleteRow(5));
    empty.setIsModified(false);
    EXPECT_TRUE(empty.deleteAllItems());
    EXPECT_FALSE(empty.isModified());
    EXPECT_EQ(empty.rows(), 0);
}

TEST(QzUiGridCellModelTest, SelectionKeysKeepRowsApartPastSixteenBits) {
    QzUiGridCtrl grid(CString(), 65537, 1, 0, 0, CString(), true);
    grid.setItemState(QzCellID(0, 0), QzUiGridCtrl::cellSelected);
    grid.setItemState(QzCellID(65536, 0), QzUiGridCtrl::cellSelected);
    EXPECT_EQ(grid.selectedCount(), 2);
    const QzCellRange range = grid.selectedCellRange();
    EXPECT_EQ(range.minRow, 0);
    EXPECT_EQ(range.maxRow, 65536);
}

// ---- with a window

using QzUiGridLayoutTest = GridFixture;

TEST_F(QzUiGridLayoutTest, ExpandColumnsToFitSpreadsTheRest) {
    struct Case {
        int width;
        std::vector<int> expected;
    };
    for (const Case& c : {Case{131, {43, 33, 33, 22}}, Case{110, {37, 27, 28, 18}}}) {
        QzUiGridCtrl grid(CString(), 1, 4, 0, 0, CString(), true);
        place(grid, c.width, 200);
        const int widths[] = {40, 30, 30, 20};
        for (int col = 0; col < 4; ++col) grid.setColumnWidth(col, widths[col]);
        grid.expandColumnsToFit();
        for (int col = 0; col < 4; ++col) EXPECT_EQ(grid.columnWidth(col), c.expected[static_cast<size_t>(col)]);
    }
}

TEST_F(QzUiGridLayoutTest, HeadingColumnsStayNarrowerThanTheGrid) {
    QzUiGridCtrl grid(CString(), 2, 3, 1, 1, CString(), true);
    place(grid, 300, 200);
    ASSERT_TRUE(grid.setColumnWidth(0, 5000));
    EXPECT_EQ(grid.columnWidth(0), 298);
    ASSERT_TRUE(grid.setColumnWidth(2, 5000));
    EXPECT_EQ(grid.columnWidth(2), 5000);
    EXPECT_FALSE(grid.setColumnWidth(1, -1));
}

// Widths no one gave are the grid's: when it paints, each column is widened to its widest text
// (header or cell) and a wider one keeps its width; once a width is given (by the program, the
// stored layout or the user's drag) the grid leaves every column as it is.
TEST_F(QzUiGridLayoutTest, ColumnsNoOneGaveWidthsShowTheirTextsWhole) {
    const auto widest = [](QzUiGridCtrl& grid, int col) {
        CClientDC dc(&grid);
        int width = 0;
        for (int row = 0; row < grid.rows(); ++row)
            width = std::max(width, static_cast<int>(grid.cellExtent(QzCellID(row, col), &dc).cx));
        return width;
    };
    for (const bool given : {false, true}) {
        SCOPED_TRACE(given ? "a width given" : "no width given");
        QzUiGridCtrl grid(CString(), 3, 2, 1, 0, CString(), true);
        place(grid, 500, 200);
        (void)grid.setItemText(QzCellID(0, 0), L"Parameter");
        (void)grid.setItemText(QzCellID(0, 1), L"Wert");
        (void)grid.setItemText(QzCellID(1, 0), L"A - Länge der Gaube");
        (void)grid.setItemText(QzCellID(2, 1), L"1234567.8900");
        if (given) {
            ASSERT_TRUE(grid.setColumnWidth(1, 20));
        }
        const int before0 = grid.columnWidth(0), before1 = grid.columnWidth(1);
        (void)kvwin::snapshot(grid.GetSafeHwnd()); // painted as the user sees it
        for (int col = 0; col < 2; ++col) {
            const int needed = widest(grid, col);
            ASSERT_GT(needed, 0);
            const int before = col == 0 ? before0 : before1;
            EXPECT_EQ(grid.columnWidth(col), given ? before : std::max(needed, before)) << col;
        }
        if (!given) {
            EXPECT_GT(grid.columnWidth(1), before1) << "the value column was narrower than its value";
            // Painting again with nothing new written changes nothing.
            const int after = grid.columnWidth(1);
            (void)kvwin::snapshot(grid.GetSafeHwnd());
            EXPECT_EQ(grid.columnWidth(1), after);
        }
    }
}

// A grid wider than its window shows a horizontal scroll bar, and a press on the bar's right arrow
// brings the last column into view. The grid: 300 x 150 without a border, four columns of 100
// (400 > 300), three rows of 20: the bar takes 17 px from the bottom (client 300 x 133, no
// vertical bar for 60 px of rows); range 0 ... 399, page 300. The track is 300 - 2 x 17 = 266 px,
// the thumb 266 x 300 / 400 = 199 px: at position 0 it covers x 17 ... 216, so the track shows at
// x 250. The arrow scrolls by the first column shown, 100: column 3 then lies at 300 - 100 = 200
// ... 300, whole, and the thumb has moved 67 px x 100 / 100 to 84 ... 283, the track shows at x 50.
TEST_F(QzUiGridLayoutTest, AGridWiderThanItsWindowScrollsToItsLastColumn) {
    QzUiGridCtrl grid(CString(), 3, 4, 1, 0, CString(), true);
    place(grid, 300, 150);
    for (int col = 0; col < 4; ++col) ASSERT_TRUE(grid.setColumnWidth(col, 100));
    for (int row = 0; row < 3; ++row) grid.setRowHeight(row, 20);
    grid.updateScrollBars();
    CRect client;
    grid.GetClientRect(&client);
    ASSERT_EQ(client.Width(), 300);
    ASSERT_EQ(client.Height(), 133);
    const COLORREF track = RGB(250, 250, 250);
    EXPECT_EQ(testkit::colorAt(kvwin::snapshot(mParent.GetSafeHwnd()), 250, 141), track);
    EXPECT_NE(testkit::colorAt(kvwin::snapshot(mParent.GetSafeHwnd()), 50, 141), track) << "the thumb";
    CRect last;
    ASSERT_FALSE(grid.isCellVisible(QzCellID(1, 3)) && grid.getCellRect(QzCellID(1, 3), &last) &&
                 last.right < client.right)
        << "the last column is cut before scrolling";

    CPoint arrow(290, 141); // below the client area: the bar's right arrow (x 283 ... 300)
    kvwin::postClick(grid.GetSafeHwnd(), &arrow);
    kvwin::pumpMessages();
    EXPECT_EQ(grid.scrollPos32(SB_HORZ), 100);
    ASSERT_TRUE(grid.getCellRect(QzCellID(1, 3), &last));
    EXPECT_EQ(last.left, 200);
    EXPECT_EQ(last.right, 299) << "the cell's last pixel, the window's last column";
    EXPECT_EQ(testkit::colorAt(kvwin::snapshot(mParent.GetSafeHwnd()), 50, 141), track);
}

TEST_F(QzUiGridLayoutTest, HitTestingFindsCellsAndMisses) {
    QzUiGridCtrl grid(CString(), 3, 3, 1, 1, CString(), true);
    place(grid, 400, 200);
    for (int col = 0; col < 3; ++col) grid.setColumnWidth(col, 50);
    for (int row = 0; row < 3; ++row) grid.setRowHeight(row, 20);
    EXPECT_EQ(grid.cellFromPt(CPoint(75, 30)), QzCellID(1, 1));
    EXPECT_EQ(grid.cellFromPt(CPoint(160, 30)).col, -1);
    EXPECT_EQ(grid.cellFromPt(CPoint(10, 30), false).col, -1);
    EXPECT_EQ(grid.cellFromPt(CPoint(10, 30), true), QzCellID(1, 0));
    EXPECT_EQ(grid.cellFromPt(CPoint(75, 70)).row, -1);
}

TEST_F(QzUiGridLayoutTest, PaintingShowsHeadingsAndTheFocusFrame) {
    QzUiGridCtrl grid(CString(), 4, 3, 1, 1, CString(), true);
    place(grid, 300, 200);
    for (int col = 0; col < 3; ++col) grid.setColumnWidth(col, 60);
    for (int row = 0; row < 4; ++row) grid.setRowHeight(row, 20);
    grid.setCurrentCell(QzCellID(2, 1));
    const kvwin::Image image = kvwin::snapshot(grid.GetSafeHwnd());
    // Right half of the heading cells, away from their texts and frames.
    EXPECT_EQ(testkit::colorAt(image, 100, 10), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(testkit::colorAt(image, 30, 70), GetSysColor(COLOR_BTNFACE));
    CRect focus;
    ASSERT_TRUE(grid.getCellRect(QzCellID(2, 1), &focus));
    EXPECT_EQ(testkit::colorAt(image, focus.left, focus.top + 5), RGB(0, 0, 0));
    EXPECT_EQ(testkit::colorAt(image, focus.left + 5, focus.top), RGB(0, 0, 0));
    EXPECT_EQ(testkit::colorAt(image, focus.left + 20, focus.top + 10), GetSysColor(COLOR_WINDOW));
    // Outside the cells the grid's own background.
    EXPECT_EQ(testkit::colorAt(image, 250, 150), GetSysColor(COLOR_BTNSHADOW));
}

// ---- selection and the registry

using QzUiGridSelectionTest = GridFixture;

TEST_F(QzUiGridSelectionTest, RangesSelectOnlyWhatIsValid) {
    QzUiGridCtrl grid(CString(), 5, 4, 1, 1, CString(), true);
    grid.setSelectedRange(1, 1, 2, 2);
    EXPECT_EQ(grid.selectedCount(), 4);
    grid.setSelectedRange(3, 0, 1, 2);
    EXPECT_EQ(grid.selectedCount(), 0);
    const QzCellRange none = grid.selectedCellRange();
    EXPECT_EQ(none.minRow, 5);
    EXPECT_EQ(none.minCol, 4);
    EXPECT_EQ(none.maxRow, -1);
    EXPECT_EQ(none.maxCol, -1);
    EXPECT_FALSE(grid.isValid(none));

    grid.setCanMultiCellRange(true);
    grid.setSelectedMultiCellRange(2, 3);
    EXPECT_EQ(grid.selectedCount(), 8); // heading columns included
    grid.setSelectedMultiCellRange(5, 3);
    EXPECT_EQ(grid.selectedCount(), 0);
}

TEST_F(QzUiGridSelectionTest, ColumnWidthsAndSortOrderSurviveInTheRegistry) {
    const CString section(L"Room_Test\\Dialog");
    {
        QzUiGridCtrl grid(CString(), 2, 2, 1, 0, CString(), true);
        place(grid, 300, 200);
        grid.setColumnWidth(0, 90);
        grid.setColumnWidth(1, 60);
        grid.saveColumnSizesToReg(1114, section);
        grid.setSortingColumn(1);
        grid.setSortingDirection(2);
        grid.saveSortOrderToReg(1114, section);
        grid.DestroyWindow();
    }
    QzRegistry_ registry(section, KvDb::kForRead, CString(), false);
    CString stored;
    ASSERT_TRUE(registry.getString(L"1114", stored));
    EXPECT_EQ(stored, CString(L"90$60"));

    QzUiGridCtrl grid(CString(), 2, 3, 1, 0, CString(), true);
    place(grid, 300, 200);
    grid.restoreColumnSizesFromReg(1114, section);
    EXPECT_EQ(grid.columnWidth(0), 90);
    EXPECT_EQ(grid.columnWidth(1), 60);
    grid.restoreSortOrderFromReg(1114, section);
    EXPECT_EQ(grid.getSortingColumn(), 1);
    EXPECT_EQ(grid.getSortingDirection(), 2);
}

TEST_F(QzUiGridSelectionTest, BadStoredValuesChangeNothing) {
    const CString section(L"Room_Test\\Dialog");
    {
        QzRegistry_ registry(section, KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(registry.setString(L"7", L"abc$$12"));
        ASSERT_TRUE(registry.setString(L"8", L"75"));
        ASSERT_TRUE(registry.setString(L"7_sort", L"7"));
    }
    QzUiGridCtrl grid(CString(), 2, 3, 1, 0, L"100,50$", true);
    place(grid, 300, 200);
    grid.setItemText(QzCellID(0, 0), L"Raum");
    grid.restoreColumnSizesFromReg(7, section);
    // Garbage counts as no stored list: the default widths apply.
    EXPECT_EQ(grid.columnWidth(0), 100);
    EXPECT_EQ(grid.columnWidth(1), 50);
    EXPECT_EQ(grid.columnWidth(2), 0);
    grid.restoreColumnSizesFromReg(8, section);
    EXPECT_EQ(grid.columnWidth(0), 75);
    const int contentWidth = grid.columnWidth(1);
    EXPECT_EQ(contentWidth, grid.columnWidth(2)); // both sized to their (empty) content

    grid.setSortingColumn(2);
    grid.setSortingDirection(1);
    grid.restoreSortOrderFromReg(7, section);
    EXPECT_EQ(grid.getSortingColumn(), 2);
    EXPECT_EQ(grid.getSortingDirection(), 1);
}

TEST_F(QzUiGridLayoutTest, CellImagesLeaveTheirMaskColourOut) {
    kvwin::Image picture;
    picture.width = picture.height = 16;
    picture.pixels.assign(256, 0xFF00FF00u); // green: the mask colour
    for (int y = 6; y < 10; ++y)
        for (int x = 6; x < 10; ++x) picture.pixels[static_cast<size_t>(y * 16 + x)] = 0xFFFF0000u; // red
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.Attach(kvwin::bitmapOfImage(picture)));
    auto* images = new CImageList;
    images->Create(16, 16, 0, 0, 1);
    ASSERT_EQ(images->Add(&bitmap, RGB(0, 255, 0)), 0);

    QzUiGridCtrl grid(CString(), 3, 3, 1, 1, CString(), true);
    place(grid, 300, 200);
    grid.setImageList(images);
    for (int col = 0; col < 3; ++col) grid.setColumnWidth(col, 60);
    for (int row = 0; row < 3; ++row) grid.setRowHeight(row, 20);
    const QzCellID cell(1, 1);
    grid.setItemImage(cell, 0);
    grid.setItemBkColour(cell, RGB(0, 0, 255));
    CRect rect;
    ASSERT_TRUE(grid.getCellRect(cell, &rect));
    const kvwin::Image image = kvwin::snapshot(grid.GetSafeHwnd());
    const int left = rect.left + grid.margin();
    EXPECT_EQ(testkit::colorAt(image, left + 1, rect.top + 1), RGB(0, 0, 255));
    EXPECT_EQ(testkit::colorAt(image, left + 7, rect.top + 7), RGB(255, 0, 0));
}

TEST_F(QzUiGridSelectionTest, WheelLinesComeFromTheUsersSettingWithinBounds) {
    auto setLines = [](const wchar_t* text) {
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, KEY_WRITE, &key), ERROR_SUCCESS);
        RegSetValueExW(key, L"WheelScrollLines", 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                       static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    };
    EXPECT_EQ(QzUiGridCtrl().mouseWheelScrollLines(), 3); // a fresh profile
    struct Case {
        const wchar_t* stored;
        int lines;
    };
    for (const Case& c : {Case{L"5", 5}, Case{L"-1", -1}, Case{L"100000", 100}, Case{L"viele", 3}}) {
        setLines(c.stored);
        EXPECT_EQ(QzUiGridCtrl().mouseWheelScrollLines(), c.lines) << kv::toUtf8(c.stored);
    }
    EXPECT_EQ(QzUiUtils::getMouseWheelScrollLines(), 3u);
}

TEST_F(QzUiGridLayoutTest, TheSortingHeadingCarriesItsArrow) {
    QzUiGridCtrl grid(CString(), 3, 3, 1, 1, CString(), true);
    place(grid, 300, 200);
    for (int col = 0; col < 3; ++col) grid.setColumnWidth(col, 60);
    for (int row = 0; row < 3; ++row) grid.setRowHeight(row, 20);
    grid.setAllowSorting(true);
    grid.setSortingColumn(1);
    auto arrowPixels = [&](int direction) {
        grid.setSortingDirection(direction);
        const kvwin::Image image = kvwin::snapshot(grid.GetSafeHwnd());
        CRect heading;
        EXPECT_TRUE(grid.getCellRect(QzCellID(0, 1), &heading));
        const RECT mark{heading.left + 1 + grid.margin(), heading.top + 1, heading.left + 16 + grid.margin(),
                        heading.bottom};
        return image.countColor(mark, GetSysColor(COLOR_BTNTEXT));
    };
    EXPECT_GT(arrowPixels(1), 0);
    EXPECT_GT(arrowPixels(2), 0);
    EXPECT_EQ(arrowPixels(0), 0);
}
