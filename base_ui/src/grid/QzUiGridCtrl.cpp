// The grid control: construction, cells, typed values, rows and columns,
// options and destruction.
#include "ZevaBaseUi/QzUiGridCtrl.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>

#include "../core/LocaleText.h"
#include "QzUiGridInternal.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "kvwin/scrolling.h"
#include "mfcx/CDialog.h"
#include "mfcx/CFile.h"
#include "mfcx/module.h"
#include "qelbase/QelResMgr.h"

namespace {

constexpr const wchar_t* kGridClass = L"QzUiGridCtrl";
constexpr int kCursorColumnResize = 12079;
constexpr int kCursorRowResize = 12080;
constexpr int kCursorColumnSelect = 12081;
constexpr int kCursorRowSelect = 12082;
constexpr int kImageStrip = 12083;
constexpr int kImageWidth = 16;
// Lines per wheel notch beyond which the setting is taken as a mistake.
constexpr int kMaxWheelLines = 100;

using zeva::ui::detail::localeText;

// The grid's default font: the message font of the system's metrics.
LOGFONTW messageFont() {
    LOGFONTW font{};
    HGDIOBJ stock = GetStockObject(DEFAULT_GUI_FONT);
    if (!stock || GetObjectW(stock, sizeof(font), &font) == 0) {
        font.lfHeight = -12;
        font.lfWeight = FW_NORMAL;
        wcscpy(font.lfFaceName, L"Segoe UI");
    }
    return font;
}

// A displayed name of a host colour.
CString colourName(const KvCmColor& colour) {
    CString text;
    if (colour.isByLayer()) text = L"VONLAYER";
    else if (colour.isByBlock()) text = L"VONBLOCK";
    else if (colour.isByColor()) text.Format(L"%d,%d,%d", colour.red(), colour.green(), colour.blue());
    else if (colour.isNone()) text = L"";
    else text.Format(L"%d", colour.colorIndex());
    return text;
}

} // namespace

int zeva::grid::wheelLines() {
    const unsigned lines = QzUiUtils::getMouseWheelScrollLines();
    if (lines == 0xFFFFFFFFu) return -1;
    return lines > static_cast<unsigned>(kMaxWheelLines) ? kMaxWheelLines : static_cast<int>(lines);
}

// ---- cell types

bool QzMultiCellRange::containsRow(int row) const {
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (GetAt(i) == row) return true;
    return false;
}

bool QzMultiCellRange::contains(const QzCellID& cell) const { return containsRow(cell.row); }

QzCellItem::QzCellItem() { kv::setConstantColorIndex<0>(colour); }

QzCellData::QzCellData() { kv::setConstantColorIndex<0>(colour); }

// ---- construction

IMPLEMENT_DYNCREATE(QzUiGridCtrl, CWnd)

QzUiGridCtrl::QzUiGridCtrl() { construct(CString(), 0, 0, 0, 0); }

QzUiGridCtrl::QzUiGridCtrl(const CString& resourceModule, int rows, int columns, int fixedRows, int fixedColumns,
                           const CString& defaultColumnWidths, bool buttonKeepsText)
    : mDefaultColumnWidths(defaultColumnWidths), mButtonKeepsText(buttonKeepsText) {
    construct(resourceModule, rows, columns, fixedRows, fixedColumns);
}

void QzUiGridCtrl::construct(const CString& resourceModule, int rows, int columns, int fixedRows, int fixedColumns) {
    const CString module = resourceModule.IsEmpty() ? CString(zeva::ui::kResourceModule) : resourceModule;

    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    if (!GetClassInfoExW(nullptr, kGridClass, &existing)) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = &DefWindowProcW;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_3DFACE + 1));
        wc.lpszClassName = kGridClass;
        RegisterClassExW(&wc);
    }
    // OLE needs no set-up in this process; the grid has nothing to undo.
    mOleInitialized = false;

    mWindowTextColour = GetSysColor(COLOR_WINDOWTEXT);
    mWindowColour = GetSysColor(COLOR_WINDOW);
    mFaceColour = GetSysColor(COLOR_BTNFACE);
    mShadowColour = GetSysColor(COLOR_BTNSHADOW);
    mGridColour = RGB(192, 192, 192);
    mMouseWheelScrollLines = zeva::grid::wheelLines();

    // Grids of the quantities and areas plug-ins never offer copy and paste.
    mAllowCopyPaste = !(module == L"ZevaQuantitiesUi" || module == L"ZevaAreasUi");
    mFont = messageFont();

    setRowCountImpl(rows, true);
    setColumnCountImpl(columns, true);
    setFixedRowCountImpl(fixedRows);
    setFixedColumnCountImpl(fixedColumns);

    mTextColour = mWindowTextColour;
    mTextBkColour = mWindowColour;
    mGridBkColour = mShadowColour;
    mFixedTextColour = mWindowTextColour;
    mFixedBkColour = mFaceColour;
    mSelectedCells.clear();

    QelRmResourceSwitch resources(zeva::ui::kResourceModule);
    mColumnResizeCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(kCursorColumnResize));
    mRowResizeCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(kCursorRowResize));
    mColumnSelectCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(kCursorColumnSelect));
    mRowSelectCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(kCursorRowSelect));
    mArrowCursor = LoadCursorW(nullptr, IDC_ARROW);
    mImageList = new CImageList;
    mImageList->Create(kImageWidth, kImageWidth, 0, 0, 1);
    CBitmap strip;
    if (strip.Attach(LoadBitmapW(nullptr, MAKEINTRESOURCEW(kImageStrip)))) mImageList->Add(&strip, RGB(0, 255, 0));
}

QzUiGridCtrl::~QzUiGridCtrl() {
    dropEditor();
    deleteAllItems();
    if (m_hWnd) DestroyWindow();
    OnFreeEditors(0, 0);
    delete mImageList;
    if (mContextMenu) {
        mContextMenu->DestroyMenu();
        delete mContextMenu;
    }
    // Row and column copies of any grid leave the clipboard with the grids.
    if (::OpenClipboard(nullptr)) {
        if (::IsClipboardFormatAvailable(clipboardFormat())) ::EmptyClipboard();
        ::CloseClipboard();
    }
}

void QzUiGridCtrl::createTipWindows() {
    if (mTitleTips && !mTitleTip.GetSafeHwnd()) mTitleTip.Create(this);
    if (mExtTitleTips && !mExtTooltip.GetSafeHwnd()) mExtTooltip.Create(this);
}

BOOL QzUiGridCtrl::Create(const RECT& rect, CWnd* parent, UINT id, DWORD style) {
    if (!CWnd::Create(kGridClass, L"", style, rect, parent, id)) return FALSE;
    createTipWindows();
    mRowHeights.SetSize(mRowCount);
    mColumnWidths.SetSize(mColumnCount);
    for (int i = 0; i < mRowCount; ++i) mRowHeights[i] = static_cast<UINT>(mDefaultRowHeight);
    for (int i = 0; i < mColumnCount; ++i) mColumnWidths[i] = static_cast<UINT>(mDefaultColumnWidth);
    resetScrollBars();
    return TRUE;
}

BOOL QzUiGridCtrl::SubclassWindow(HWND hwnd) {
    if (!CWnd::SubclassWindow(hwnd)) return FALSE;
    createTipWindows();
    return TRUE;
}

void QzUiGridCtrl::PreSubclassWindow() {
    CWnd::PreSubclassWindow();
    CFont made;
    made.CreateFontIndirect(&mFont);
    OnSetFont(reinterpret_cast<WPARAM>(made.GetSafeHandle()), FALSE);
    made.DeleteObject();
    resetScrollBars();
}

namespace {

// Depth-first search below a window for a control id; the dialog's own
// children come first because GetDlgItem already tried them.
HWND findDescendantItem(HWND parent, int id) {
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(child) == id) return child;
        if (HWND below = findDescendantItem(child, id)) return below;
    }
    return nullptr;
}

} // namespace

void QzUiGridCtrl::DDX_GridControl(CDataExchange* dx, int id, QzUiGridCtrl& grid) {
    if (grid.GetSafeHwnd()) return;
    if (!dx) AfxThrowNotSupportedException();
    HWND dialog = dx->m_pDlgWnd ? dx->m_pDlgWnd->GetSafeHwnd() : nullptr;
    HWND item = dialog ? ::GetDlgItem(dialog, id) : nullptr;
    if (!item && dialog) item = findDescendantItem(dialog, id);
    if (item) {
        // A grid inside a group or tab window of the dialog: the exchange's
        // focus-on-failure still has to reach it.
        dx->m_hWndLastControl = item;
        dx->m_bEditLastControl = FALSE;
    } else {
        item = dx->PrepareCtrl(id); // the host's missing-control assertion
    }
    if (!grid.SubclassWindow(item)) AfxThrowNotSupportedException();
}

// ---- counts and structure

void QzUiGridCtrl::setRowCount(int count, bool redraw) { setRowCountImpl(count, redraw); }
void QzUiGridCtrl::setColumnCount(int count, bool redraw) { setColumnCountImpl(count, redraw); }
bool QzUiGridCtrl::setFixedRowCount(int count) { return setFixedRowCountImpl(count); }
bool QzUiGridCtrl::setFixedColumnCount(int count) { return setFixedColumnCountImpl(count); }

void QzUiGridCtrl::setRowCountImpl(int count, bool redraw) {
    if (count < 0 || count == mRowCount) return;
    if (count < mFixedRowCount) mFixedRowCount = count;
    if (mCurrentCell.row >= count) setCurrentCell(QzCellID());
    for (int row = mRowCount - 1; row >= count; --row) {
        auto* cells = mCells[row];
        for (int col = mColumnCount - 1; col >= 0; --col) {
            emptyCellItem((*cells)[col], QzCellID(row, col));
            delete (*cells)[col];
        }
        delete cells;
    }
    const int old = mRowCount;
    mRowCount = count;
    mCells.SetSize(count);
    mRowHeights.SetSize(count);
    for (int row = old; row < count; ++row) {
        mRowHeights[row] = static_cast<UINT>(mDefaultRowHeight);
        auto* cells = new CArray<QzCellItem*, QzCellItem*>;
        cells->SetSize(mColumnCount);
        for (int col = 0; col < mColumnCount; ++col) (*cells)[col] = createCellItem(row, col);
        mCells[row] = cells;
    }
    if (m_hWnd && redraw) {
        resetScrollBars();
        Invalidate();
    }
}

void QzUiGridCtrl::setColumnCountImpl(int count, bool redraw) {
    if (count < 0 || count == mColumnCount) return;
    if (count < mFixedColumnCount) mFixedColumnCount = count;
    if (mCurrentCell.col >= count) setCurrentCell(QzCellID());
    for (int row = 0; row < mRowCount; ++row) {
        auto* cells = mCells[row];
        for (int col = mColumnCount - 1; col >= count; --col) {
            emptyCellItem((*cells)[col], QzCellID(row, col));
            delete (*cells)[col];
        }
        cells->SetSize(count);
    }
    const int old = mColumnCount;
    mColumnCount = count;
    mColumnWidths.SetSize(count);
    for (int col = old; col < count; ++col) {
        mColumnWidths[col] = static_cast<UINT>(mDefaultColumnWidth);
        for (int row = 0; row < mRowCount; ++row) (*mCells[row])[col] = createCellItem(row, col);
    }
    if (m_hWnd && redraw) {
        resetScrollBars();
        Invalidate();
    }
}

bool QzUiGridCtrl::setFixedRowCountImpl(int count) {
    if (count < 0) return false;
    if (count > mRowCount) setRowCount(count, true);
    // A cell that turns into a heading cell cannot stay current.
    if (mCurrentCell.row < count) setCurrentCell(QzCellID());
    mFixedRowCount = count;
    if (m_hWnd) Invalidate();
    return true;
}

bool QzUiGridCtrl::setFixedColumnCountImpl(int count) {
    if (count < 0) return false;
    if (count > mColumnCount) setColumnCount(count, true);
    if (mCurrentCell.col < count) setCurrentCell(QzCellID());
    mFixedColumnCount = count;
    if (m_hWnd) Invalidate();
    return true;
}

int QzUiGridCtrl::insertRow(const CString& heading, int row) {
    if (row >= 0 && row >= mRowCount) return -1;
    resetSelectedRange();
    if (mColumnCount == 0) setColumnCount(1, true);
    auto* cells = new CArray<QzCellItem*, QzCellItem*>;
    if (row < 0) {
        row = mRowCount;
        mRowHeights.Add(0);
        mCells.Add(cells);
    } else {
        mRowHeights.InsertAt(row, 0u);
        mCells.InsertAt(row, cells);
    }
    mRowCount += 1;
    cells->SetSize(mColumnCount);
    for (int col = 0; col < mColumnCount; ++col) (*cells)[col] = createCellItem(row, col);
    setItemText(QzCellID(row, 0), heading);
    mRowHeights[row] = static_cast<UINT>(textExtent(heading, true).cy);
    if (mCurrentCell.row != -1 && row < mCurrentCell.row) mCurrentCell.row += 1;
    resetScrollBars();
    setIsModified(true);
    return row;
}

int QzUiGridCtrl::insertColumn(const CString& heading, UINT format, int col) {
    if (col >= 0 && col >= mColumnCount) return -1;
    resetSelectedRange();
    if (mRowCount == 0) setRowCount(1, true);
    if (col < 0) {
        col = mColumnCount;
        mColumnWidths.Add(0);
        for (int row = 0; row < mRowCount; ++row) mCells[row]->Add(nullptr);
    } else {
        mColumnWidths.InsertAt(col, 0u);
        for (int row = 0; row < mRowCount; ++row) mCells[row]->InsertAt(col, static_cast<QzCellItem*>(nullptr));
    }
    mColumnCount += 1;
    for (int row = 0; row < mRowCount; ++row) (*mCells[row])[col] = createCellItem(row, col);
    setItemText(QzCellID(0, col), heading);
    for (int row = 0; row < mRowCount; ++row) setItemFormat(QzCellID(row, col), format);
    mColumnWidths[col] = static_cast<UINT>(textExtent(heading, true).cx);
    if (mCurrentCell.col != -1 && col < mCurrentCell.col) mCurrentCell.col += 1;
    resetScrollBars();
    setIsModified(true);
    return col;
}

bool QzUiGridCtrl::deleteRow(int row) {
    if (row < 0 || row >= mRowCount || !mCells[row]) return false;
    resetSelectedRange();
    auto* cells = mCells[row];
    for (int col = 0; col < mColumnCount; ++col) {
        emptyCellItem((*cells)[col], QzCellID(row, col));
        delete (*cells)[col];
    }
    delete cells;
    mCells.RemoveAt(row);
    mRowHeights.RemoveAt(row);
    mRowCount -= 1;
    if (row < mFixedRowCount) mFixedRowCount -= 1;
    if (mCurrentCell.row == row) mCurrentCell = QzCellID();
    else if (mCurrentCell.row > row) mCurrentCell.row -= 1;
    resetScrollBars();
    setIsModified(true);
    return true;
}

bool QzUiGridCtrl::deleteColumn(int col) {
    if (col < 0 || col >= mColumnCount) return false;
    resetSelectedRange();
    for (int row = 0; row < mRowCount; ++row) {
        auto* cells = mCells[row];
        if (!cells) return false;
        emptyCellItem((*cells)[col], QzCellID(row, col));
        delete (*cells)[col];
        cells->RemoveAt(col);
    }
    mColumnWidths.RemoveAt(col);
    mColumnCount -= 1;
    if (col < mFixedColumnCount) mFixedColumnCount -= 1;
    if (mCurrentCell.col == col) mCurrentCell = QzCellID();
    else if (mCurrentCell.col > col) mCurrentCell.col -= 1;
    resetScrollBars();
    setIsModified(true);
    return true;
}

bool QzUiGridCtrl::deleteAllItems() {
    resetSelectedRange();
    mColumnWidths.RemoveAll();
    mRowHeights.RemoveAll();
    for (int row = mRowCount - 1; row >= 0; --row) {
        auto* cells = mCells[row];
        if (!cells) continue;
        for (int col = mColumnCount - 1; col >= 0; --col) {
            emptyCellItem((*cells)[col], QzCellID(row, col));
            delete (*cells)[col];
        }
        delete cells;
    }
    mCells.RemoveAll();
    mCurrentCell = QzCellID();
    mRowCount = mFixedRowCount = mColumnCount = mFixedColumnCount = 0;
    resetScrollBars();
    return true;
}

// ---- cells

QzCellItem* QzUiGridCtrl::cellItem(const QzCellID& cell) const {
    if (!isValid(cell)) return nullptr;
    auto* cells = mCells[cell.row];
    return cells ? (*cells)[cell.col] : nullptr;
}

QzCellItem* QzUiGridCtrl::createCellItem(int row, int col) const {
    auto* item = new QzCellItem;
    if (row > 0 && col >= 0 && col < mColumnCount) item->format = itemFormat(QzCellID(row - 1, col));
    item->font = mFont;
    return item;
}

void QzUiGridCtrl::emptyCellItem(QzCellItem* item, const QzCellID& cell) {
    if (!item) return;
    setItemState(cell, 0);
    item->text.Empty();
    kv::setConstantColorIndex<0>(item->colour);
}

CString QzUiGridCtrl::itemText(const QzCellID& cell) const {
    const QzCellItem* item = cellItem(cell);
    return item ? item->text : CString();
}

bool QzUiGridCtrl::setItemText(const QzCellID& cell, const CString& text) {
    QzCellItem* item = cellItem(cell);
    if (!item) return false;
    item->text = text;
    mTextsChanged = true;
    return true;
}

UINT QzUiGridCtrl::itemState(const QzCellID& cell) const {
    const QzCellItem* item = cellItem(cell);
    return item ? item->state : 0;
}

namespace {
uint64_t selectionKey(const QzCellID& cell) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(cell.col)) << 32) | static_cast<uint32_t>(cell.row);
}
} // namespace

bool QzUiGridCtrl::setItemState(const QzCellID& cell, UINT state) {
    QzCellItem* item = cellItem(cell);
    if (!item) return false;
    const uint64_t key = selectionKey(cell);
    const bool was = (item->state & cellSelected) != 0;
    const bool will = (state & cellSelected) != 0;
    if (was && !will) mSelectedCells.erase(key);
    if (!was && will) mSelectedCells[key] = cell;
    item->state = state;
    return true;
}

UINT QzUiGridCtrl::itemFormat(const QzCellID& cell) const {
    const QzCellItem* item = cellItem(cell);
    return item ? item->format : 0;
}

bool QzUiGridCtrl::setItemFormat(const QzCellID& cell, UINT format) {
    QzCellItem* item = cellItem(cell);
    if (!item) return false;
    item->format = format;
    return true;
}

int QzUiGridCtrl::itemImage(const QzCellID& cell) const {
    const QzCellItem* item = cellItem(cell);
    return item ? item->image : -1;
}

bool QzUiGridCtrl::setItemImage(const QzCellID& cell, int image) {
    QzCellItem* item = cellItem(cell);
    if (!item) return false;
    item->image = image;
    return true;
}

int64_t QzUiGridCtrl::itemParam(const QzCellID& cell) const {
    const QzCellItem* item = cellItem(cell);
    return item ? item->param : 0;
}

bool QzUiGridCtrl::setItemParam(const QzCellID& cell, int64_t param) {
    QzCellItem* item = cellItem(cell);
    if (!item) return false;
    item->param = param;
    return true;
}

const LOGFONTW* QzUiGridCtrl::itemFont(const QzCellID& cell) const {
    const QzCellItem* item = cellItem(cell);
    return item ? &item->font : &mFont;
}

bool QzUiGridCtrl::setItemFont(const QzCellID& cell, const LOGFONTW* font) {
    QzCellItem* item = cellItem(cell);
    if (!item || !font) return false;
    item->font = *font;
    return true;
}

COLORREF QzUiGridCtrl::itemBkColour(const QzCellID& cell) const {
    const QzCellItem* item = cellItem(cell);
    return item ? item->bkColour : 0;
}

bool QzUiGridCtrl::setItemBkColour(const QzCellID& cell, COLORREF colour) {
    QzCellItem* item = cellItem(cell);
    if (!item) return false;
    item->bkColour = colour;
    return true;
}

COLORREF QzUiGridCtrl::itemFgColour(const QzCellID& cell) const {
    const QzCellItem* item = cellItem(cell);
    return item ? item->fgColour : 0;
}

bool QzUiGridCtrl::setItemFgColour(const QzCellID& cell, COLORREF colour) {
    QzCellItem* item = cellItem(cell);
    if (!item) return false;
    item->fgColour = colour;
    return true;
}

KvCmColor QzUiGridCtrl::itemColor(const QzCellID& cell) const {
    const QzCellItem* item = cellItem(cell);
    if (item) return item->colour;
    KvCmColor none;
    kv::setConstantColorIndex<0>(none);
    return none;
}

bool QzUiGridCtrl::setItemColor(const QzCellID& cell, const KvCmColor& colour) {
    QzCellItem* item = cellItem(cell);
    if (!item) return false;
    item->colour = colour;
    return true;
}

UINT QzUiGridCtrl::itemEditType(const QzCellID& cell) const {
    const QzCellItem* item = cellItem(cell);
    return item ? item->editType : 0;
}

bool QzUiGridCtrl::setItemEditType(const QzCellID& cell, UINT type) {
    QzCellItem* item = cellItem(cell);
    if (!item) return false;
    item->editType = type;
    return true;
}

// ---- typed values

namespace {

// A multiple of the increment, shown with the increment's decimals.
bool roundedText(unsigned short mode, double increment, double value, CString& text) {
    CString raw;
    if (QzDbUtils::round(mode, increment, value, raw) != Korv::eOk) return false;
    const double rounded = std::wcstod(raw, nullptr);
    CString format;
    format.Format(L"%%.%df", QzUiUtils::countDecimals(increment));
    text.Format(format, rounded);
    return true;
}

// A decimal number with "." or the user's decimal separator as the point;
// the whole text must be read.
bool readDecimal(const CString& text, double& value) {
    if (!QzUiUtils::isDoubleForLocale(text)) return false;
    CString plain = text;
    const CString decimal = localeText(LOCALE_SDECIMAL);
    if (!decimal.IsEmpty() && decimal != L".") plain.Replace(decimal, L".");
    plain.Trim();
    if (plain.IsEmpty()) return false;
    wchar_t* end = nullptr;
    const double read = std::wcstod(plain, &end);
    if (end == plain.GetString() || *end != L'\0') return false;
    value = read;
    return true;
}

} // namespace

bool QzUiGridCtrl::setItemData(QzCellData* data) {
    if (!data) return false;
    QzCellItem* item = cellItem(data->cell);
    if (!item) return false;
    const UINT mask = data->mask;
    mTextsChanged = true;
    if (mask & maskState) setItemState(data->cell, data->item.state);
    if (mask & maskStateMerge)
        setItemState(data->cell, (item->state & ~(cellNoCheckBox | cellChecked | cellHasTip)) | data->item.state);
    if (mask & maskFormat) item->format = data->item.format;
    if (mask & maskText) item->text = data->item.text;
    if (mask & maskImage) item->image = data->item.image;
    if (mask & maskBkColour) item->bkColour = data->item.bkColour;
    if (mask & maskFgColour) item->fgColour = data->item.fgColour;
    if (mask & maskParam) item->param = data->item.param;
    if (mask & maskFont) item->font = data->item.font;
    if (mask & maskEditType) item->editType = data->item.editType;

    CString text;
    if (mask & maskIntValue) {
        item->text.Format(L"%d", data->intValue);
    } else if (mask & maskDistValue) {
        if (!QzUiUtils::distToString(data->doubleValue, text)) return false;
        item->text = text;
    } else if (mask & maskRoundedValue) {
        QzUiUtils::round(data->precision, data->doubleValue, text, false);
        item->text = text;
    } else if (mask & (maskRoundedUp | maskRoundedNearest | maskTruncated)) {
        const unsigned short mode = (mask & maskRoundedUp) ? 2 : (mask & maskRoundedNearest) ? 3 : 1;
        if (!roundedText(mode, data->precision, data->doubleValue, text)) return false;
        item->text = text;
    } else if (mask & maskCurrencyValue) {
        item->text = QzUiUtils::currencyToString(data->doubleValue, false);
        item->param = static_cast<int64_t>(std::trunc(data->doubleValue));
    } else if (mask & maskLocaleDouble) {
        item->text = QzUiUtils::doubleToString(data->doubleValue);
        item->param = static_cast<int64_t>(std::trunc(data->doubleValue));
    } else if (mask & maskAngValue) {
        if (!QzUiUtils::angToString(data->doubleValue, text)) return false;
        item->text = text;
    } else if (mask & maskColour) {
        item->colour = data->colour;
        item->text = colourName(data->colour);
    } else if (mask & maskDoubleValue) {
        QzUiUtils::round(data->precision, data->doubleValue, text, false);
        item->text = text;
    } else if (mask & maskTipText) {
        item->tipText = data->item.tipText;
    }
    return true;
}

bool QzUiGridCtrl::getItemData(QzCellData* data) const {
    if (!data) return false;
    const QzCellItem* item = cellItem(data->cell);
    if (!item) return false;
    const UINT mask = data->mask;
    if (mask & (maskState | maskStateMerge)) data->item.state = item->state;
    if (mask & maskFormat) data->item.format = item->format;
    if (mask & maskText) data->item.text = item->text;
    if (mask & maskImage) data->item.image = item->image;
    if (mask & maskBkColour) data->item.bkColour = item->bkColour;
    if (mask & maskFgColour) data->item.fgColour = item->fgColour;
    if (mask & maskParam) data->item.param = item->param;
    if (mask & maskFont) data->item.font = item->font;
    if (mask & maskEditType) data->item.editType = item->editType;

    const CString& text = item->text;
    constexpr UINT readsText =
        maskIntValue | maskDistValue | maskCurrencyValue | maskLocaleDouble | maskAngValue | maskDoubleValue;
    const UINT firstTyped = mask & (readsText | maskColour | maskTipText);
    const bool textFirst =
        (firstTyped & readsText) &&
        !((mask & maskColour) &&
          !(mask & (maskIntValue | maskDistValue | maskCurrencyValue | maskLocaleDouble | maskAngValue)));
    if (textFirst && text.IsEmpty()) return false;

    if (mask & maskIntValue) {
        // Only digits once the thousands separators are gone; the value is read
        // from that cleaned text, so "1.234" in a German locale is 1234.
        if (!QzUiUtils::isIntForLocale(text)) return false;
        CString digits;
        for (int i = 0; i < text.GetLength(); ++i)
            if (text[i] >= L'0' && text[i] <= L'9') digits.AppendChar(text[i]);
        if (digits.IsEmpty()) return false;
        const long long value = std::wcstoll(digits, nullptr, 10);
        if (value > 0x7FFFFFFFLL) return false;
        data->intValue = static_cast<int>(value);
        return true;
    }
    if (mask & maskDistValue) return QzUiUtils::stringToDist(text, data->doubleValue);
    if (mask & maskCurrencyValue) {
        data->doubleValue = QzUiUtils::currencyToDouble(text);
        return true;
    }
    if (mask & maskLocaleDouble) {
        if (!QzUiUtils::isDoubleForLocale(text)) return false;
        data->doubleValue = QzUiUtils::stringToDouble(text);
        return true;
    }
    if (mask & maskAngValue) return QzUiUtils::stringToAng(text, data->doubleValue);
    if (mask & maskColour) {
        data->colour = item->colour;
        return true;
    }
    if (mask & maskDoubleValue) return readDecimal(text, data->doubleValue);
    if (mask & maskTipText) data->item.tipText = item->tipText;
    return true;
}

bool QzUiGridCtrl::setItemIntValue(const QzCellID& cell, int value) {
    QzCellItem* item = cellItem(cell);
    if (!item) return false;
    item->text.Format(L"%d", value);
    return true;
}

bool QzUiGridCtrl::setItemDistValue(const QzCellID& cell, double value, int unitMode) {
    QzCellItem* item = cellItem(cell);
    CString text;
    if (!item || !QzUiUtils::distToString(value, text, -1, unitMode)) return false;
    item->text = text;
    return true;
}

bool QzUiGridCtrl::setItemAngValue(const QzCellID& cell, double value) {
    QzCellItem* item = cellItem(cell);
    CString text;
    if (!item || !QzUiUtils::angToString(value, text)) return false;
    item->text = text;
    return true;
}

bool QzUiGridCtrl::setItemDoubleValue(const QzCellID& cell, double value, double decimals) {
    QzCellItem* item = cellItem(cell);
    if (!item) return false;
    QzUiUtils::round(decimals, value, item->text, false);
    return true;
}

bool QzUiGridCtrl::isValid(const QzCellID& cell) const {
    return cell.row >= 0 && cell.row < mRowCount && cell.col >= 0 && cell.col < mColumnCount;
}

bool QzUiGridCtrl::isValid(const QzCellRange& range) const {
    return range.minRow >= 0 && range.minCol >= 0 && range.maxRow >= 0 && range.maxCol >= 0 &&
           range.maxRow < mRowCount && range.maxCol < mColumnCount && range.maxRow >= range.minRow &&
           range.maxCol >= range.minCol;
}

bool QzUiGridCtrl::isCellFixed(const QzCellID& cell) const {
    return cell.row < mFixedRowCount || cell.col < mFixedColumnCount;
}

bool QzUiGridCtrl::isCellEditable(const QzCellID& cell) const {
    return mEditable && (itemState(cell) & cellReadOnly) == 0;
}

bool QzUiGridCtrl::isCellModified(const QzCellID& cell) const {
    if (cell.row <= 0 || cell.col <= 0) return mCellsModified;
    return (itemState(cell) & cellModified) != 0;
}

// ---- options

void QzUiGridCtrl::setGridLines(int lines) {
    mGridLines = lines;
    if (m_hWnd) Invalidate();
}

void QzUiGridCtrl::setImageList(CImageList* list) {
    if (list == mImageList) return;
    delete mImageList;
    mImageList = list;
}

void QzUiGridCtrl::setSelectable(bool on) {
    resetSelectedRange();
    mSelectable = on;
    resetSelectedRange();
}
