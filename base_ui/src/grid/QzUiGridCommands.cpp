// The grid's context menu, its row and column commands and the copies of a
// row or column through the clipboard.
#include <cstring>
#include <string>

#include "QzUiGridInternal.h"
#include "ZevaBaseUi/QzUiGridCtrl.h"
#include "ZevaBaseUi/QzUiResources.h"

namespace {

constexpr UINT kFormatCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
enum MenuText : unsigned {
    kTextAppendRow = 10572,
    kTextDeleteRow = 10573,
    kTextInsertRowAbove = 10574,
    kTextInsertRowBelow = 10575,
    kTextCopy = 10576,
    kTextPaste = 10577,
    kTextDeleteRows = 10594,
};
enum CopyKind : int32_t { kColumnCopy = 0, kRowCopy = 1 };

// The copy this process put on the clipboard last: the grid that made it and
// the record's memory, so that a paste takes only a record that is ours and
// unchanged.
struct LastCopy {
    HWND source = nullptr;
    HANDLE record = nullptr;
};
LastCopy& lastCopy() {
    static LastCopy copy;
    return copy;
}

struct Shape {
    bool menuRowLine, rowLine, columnLine, severalRows;
};
Shape shapeOf(const QzCellRange& r) {
    return Shape{r.minRow == r.maxRow && r.minCol <= r.maxCol, r.minRow == r.maxRow && r.minCol < r.maxCol,
                 r.minRow < r.maxRow && r.minCol == r.maxCol, r.minRow < r.maxRow && r.minCol <= r.maxCol};
}

HGLOBAL globalCopy(const void* bytes, size_t size) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, size);
    if (!memory) return nullptr;
    void* target = GlobalLock(memory);
    if (!target) {
        GlobalFree(memory);
        return nullptr;
    }
    std::memcpy(target, bytes, size);
    GlobalUnlock(memory);
    return memory;
}

} // namespace

UINT QzUiGridCtrl::clipboardFormat() {
    static const UINT format = RegisterClipboardFormatW(L"CF_ZINTARELX");
    return format;
}

// ---- context menu

void QzUiGridCtrl::OnContextMenu(CWnd*, CPoint point) {
    buildContextMenu();
    if (mContextMenu && mTrack) mContextMenu->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

void QzUiGridCtrl::replaceContextMenu(CMenu* menu) {
    if (menu == mContextMenu) return;
    if (mContextMenu) {
        mContextMenu->DestroyMenu();
        delete mContextMenu;
    }
    mContextMenu = menu;
}

CMenu* QzUiGridCtrl::buildContextMenu() {
    updateScrollBars();
    if (mContextMenu) {
        mContextMenu->DestroyMenu();
        delete mContextMenu;
        mContextMenu = nullptr;
    }
    const Shape shape = shapeOf(selectedCellRange());
    auto addCopyPaste = [this](CMenu* menu) {
        if (!mAllowCopyPaste) return;
        menu->AppendMenu(MF_STRING, ID_EDIT_COPY, zeva::ui::text(kTextCopy));
        menu->AppendMenu(MF_STRING, ID_EDIT_PASTE, zeva::ui::text(kTextPaste));
    };
    CMenu* menu = nullptr;
    if (mAllowAddRows && (shape.menuRowLine || shape.severalRows)) {
        menu = new CMenu;
        menu->CreatePopupMenu();
        if (mAllowOnlyAppend) {
            menu->AppendMenu(MF_STRING, cmdInsertRowBelow, zeva::ui::text(kTextAppendRow));
        } else {
            menu->AppendMenu(MF_STRING, cmdInsertRowAbove, zeva::ui::text(kTextInsertRowAbove));
            menu->AppendMenu(MF_STRING, cmdInsertRowBelow, zeva::ui::text(kTextInsertRowBelow));
        }
        if (shape.severalRows) menu->AppendMenu(MF_STRING, cmdDeleteRows, zeva::ui::text(kTextDeleteRows));
        else menu->AppendMenu(MF_STRING, cmdDeleteRow, zeva::ui::text(kTextDeleteRow));
        addCopyPaste(menu);
    } else if (mAllowAddColumns && shape.columnLine) {
        menu = new CMenu;
        menu->CreatePopupMenu();
        if (mAllowOnlyAppend) {
            menu->AppendMenu(MF_STRING, cmdInsertColRight, L"Add column");
        } else {
            menu->AppendMenu(MF_STRING, cmdInsertColLeft, L"Insert column left");
            menu->AppendMenu(MF_STRING, cmdInsertColRight, L"Insert column right");
        }
        menu->AppendMenu(MF_STRING, cmdDeleteCol, L"Delete column");
        addCopyPaste(menu);
    }
    if (!menu && mAllowAddRows && !shape.menuRowLine && !shape.columnLine) {
        mClickDownCell = QzCellID(mRowCount - 1, 0);
        menu = new CMenu;
        menu->CreatePopupMenu();
        menu->AppendMenu(MF_STRING, cmdInsertRowBelow, zeva::ui::text(kTextAppendRow));
    }
    if (menu && mCustomItemsEnabled) {
        menu->DestroyMenu();
        menu->CreatePopupMenu();
    }
    mContextMenu = menu;
    return mContextMenu;
}

// ---- inserting and deleting

void QzUiGridCtrl::OnInsertRowAbove() {
    if (mClickDownCell.isValid() && mClickDownCell.row > 0) {
        const int row = mClickDownCell.row;
        insertRow(L"New row", row);
        Invalidate();
        afterInsertRowCol(QzCellID(row, -1));
        sendMessageToParent(QzCellID(row, -1), static_cast<int>(LVN_INSERTITEM));
    }
    setIsModified(true);
}

void QzUiGridCtrl::OnInsertRowBelow() {
    if (mCurrentCell.isValid()) mClickDownCell = mCurrentCell;
    if (mClickDownCell.isValid() || mRowCount == 1) {
        int row = mClickDownCell.row + 1;
        // Below the last row means appending.
        if (mRowCount == 1 || mAllowOnlyAppend || row >= mRowCount) row = -1;
        const int inserted = insertRow(L"New row", row);
        Invalidate();
        const QzCellID cell(row < 0 ? inserted : row, -1);
        afterInsertRowCol(cell);
        sendMessageToParent(cell, static_cast<int>(LVN_INSERTITEM));
    }
    setIsModified(true);
}

void QzUiGridCtrl::OnInsertColLeft() {
    if (mClickDownCell.isValid() && mClickDownCell.col > 0) {
        const int col = mClickDownCell.col;
        insertColumn(L"New col", kFormatCentred, col);
        Invalidate();
        afterInsertRowCol(QzCellID(-1, col));
        sendMessageToParent(QzCellID(-1, col), static_cast<int>(LVN_INSERTITEM));
    }
    setIsModified(true);
}

void QzUiGridCtrl::OnInsertColRight() {
    if (mClickDownCell.isValid() || mColumnCount == 1) {
        int col = mClickDownCell.col + 1;
        if (mColumnCount == 1 || mAllowOnlyAppend || col >= mColumnCount) col = -1;
        const int inserted = insertColumn(L"New col", kFormatCentred, col);
        Invalidate();
        const QzCellID cell(-1, col < 0 ? inserted : col);
        afterInsertRowCol(cell);
        sendMessageToParent(cell, static_cast<int>(LVN_INSERTITEM));
    }
    setIsModified(true);
}

void QzUiGridCtrl::OnDeleteRow() {
    if (mClickDownCell.isValid()) {
        const int row = mClickDownCell.row;
        if (row < mFixedRowCount || row >= mRowCount || mRowCount <= mFixedRowCount) return;
        const QzCellID cell(row, -1);
        if (beforeDeleteRowCol(cell)) {
            deleteRow(row);
            Invalidate();
            afterDeleteRowCol(cell);
            sendMessageToParent(cell, static_cast<int>(LVN_DELETEITEM));
        }
    }
    setIsModified(true);
}

void QzUiGridCtrl::OnDeleteRows() {
    const QzCellRange range = selectedCellRange();
    for (int row = range.maxRow; row >= range.minRow; --row) {
        if (row < mFixedRowCount || row >= mRowCount || mRowCount <= mFixedRowCount) return;
        const QzCellID cell(row, -1);
        if (!beforeDeleteRowCol(cell)) continue;
        deleteRow(row);
        Invalidate();
        afterDeleteRowCol(cell);
        sendMessageToParent(cell, static_cast<int>(LVN_DELETEITEM));
    }
    setIsModified(true);
}

void QzUiGridCtrl::OnDeleteCol() {
    if (mClickDownCell.isValid()) {
        if (mColumnCount <= mFixedColumnCount) return;
        const int col = mClickDownCell.col;
        const QzCellID cell(-1, col);
        if (beforeDeleteRowCol(cell)) {
            deleteColumn(col);
            Invalidate();
            afterDeleteRowCol(cell);
            sendMessageToParent(cell, static_cast<int>(LVN_DELETEITEM));
        }
    }
    setIsModified(true);
}

// ---- clipboard

void QzUiGridCtrl::OnEditCut() { OnEditCopy(); }

void QzUiGridCtrl::OnEditCopy() {
    const QzCellRange range = selectedCellRange();
    const Shape shape = shapeOf(range);
    if (!isValid(range) || !(shape.rowLine || shape.columnLine)) return;
    CString text;
    for (int row = range.minRow; row <= range.maxRow; ++row) {
        for (int col = range.minCol; col <= range.maxCol; ++col) {
            const QzCellItem* item = cellItem(QzCellID(row, col));
            if (item && (item->state & cellSelected)) text += item->text.IsEmpty() ? CString(L" ") : item->text;
            if (col != range.maxCol) text += L"\t";
        }
        if (row != range.maxRow) text += L"\n";
    }
    const int bytes = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return;
    std::string ansi(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, ansi.data(), bytes, nullptr, nullptr);
    HGLOBAL textMemory = globalCopy(ansi.data(), ansi.size());
    if (!textMemory) return;
    const int32_t record[2] = {shape.rowLine ? kRowCopy : kColumnCopy, shape.rowLine ? range.minRow : range.minCol};
    HGLOBAL recordMemory = globalCopy(record, sizeof(record));

    COleDataSource source;
    source.CacheGlobalData(CF_TEXT, textMemory);
    if (recordMemory) source.CacheGlobalData(clipboardFormat(), recordMemory);
    if (!source.SetClipboard()) return;
    lastCopy() = LastCopy{m_hWnd, recordMemory};
}

void QzUiGridCtrl::OnEditPaste() {
    const QzCellRange range = selectedCellRange();
    const Shape shape = shapeOf(range);
    if (!mEditable || !isValid(range)) return;
    if (!((shape.rowLine && mAllowAddRows) || (shape.columnLine && mAllowAddColumns))) return;

    int32_t record[2] = {0, 0};
    if (!::OpenClipboard(m_hWnd)) return;
    HANDLE data = ::GetClipboardData(clipboardFormat());
    // Only a record of the grid's own size, made by this grid and unchanged since.
    bool usable =
        data && ::GlobalSize(data) == sizeof(record) && lastCopy().source == m_hWnd && lastCopy().record == data;
    if (usable) {
        const void* bytes = ::GlobalLock(data);
        usable = bytes != nullptr;
        if (usable) std::memcpy(record, bytes, sizeof(record));
        ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    if (!usable) return;

    const int sourceKind = record[0];
    const int sourceIndex = record[1];
    const int targetKind = shape.rowLine ? kRowCopy : kColumnCopy;
    const int targetIndex = shape.rowLine ? range.minRow : range.minCol;
    if (sourceKind != targetKind || sourceIndex == targetIndex) return;
    if (sourceKind == kRowCopy ? (sourceIndex < 0 || sourceIndex >= mRowCount)
                               : (sourceIndex < 0 || sourceIndex >= mColumnCount))
        return;

    CRect rect;
    if (targetKind == kRowCopy) {
        for (int col = range.minCol; col <= range.maxCol; ++col) {
            const QzCellID target(targetIndex, col);
            if (!isValid(target) || !isCellEditable(target) || !getCellRect(target, &rect)) return;
            sendMessageToParent(target, static_cast<int>(LVN_BEGINLABELEDITW));
            pasteData(QzCellID(sourceIndex, col), target);
            setCurrentCell(target);
            updateAfterPaste();
        }
    } else {
        for (int row = range.minRow; row <= range.maxRow; ++row) {
            const QzCellID target(row, targetIndex);
            if (!isValid(target) || !isCellEditable(target) || !getCellRect(target, &rect)) return;
            sendMessageToParent(target, static_cast<int>(LVN_BEGINLABELEDITW));
            pasteData(QzCellID(row, sourceIndex), target);
        }
    }
    Invalidate();
    setIsModified(true);
}

void QzUiGridCtrl::pasteData(QzCellID source, QzCellID target) {
    if (itemText(source) != itemText(target)) {
        setModified(target, true);
        setItemText(target, itemText(source));
    }
    endInPlaceEdit(target, 'V');
    setIsModified(true);
}

void QzUiGridCtrl::updateAfterPaste() {}
