// The grid's answers to the user: mouse, keyboard, wheel, scroll bars, size,
// font and colour changes.
#include <algorithm>

#include "QzUiGridInternal.h"
#include "ZevaBaseUi/QzUiGridCtrl.h"
#include "kvwin/scrolling.h"

namespace {
bool keyHeld(int key) { return (GetKeyState(key) & 0x8000) != 0; }
} // namespace

BEGIN_MESSAGE_MAP(QzUiGridCtrl, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_SIZE()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
KV_MSG_ENTRY(WM_SETCURSOR, 0, 0, 0, *r_ = self_->OnSetCursor(LOWORD(l_)); return true;)
KV_MSG_ENTRY(WM_MOUSEWHEEL, 0, 0, 0,
             *r_ = self_->OnMouseWheel(LOWORD(w_), static_cast<short>(HIWORD(w_)),
                                       CPoint(GET_X_LPARAM(l_), GET_Y_LPARAM(l_)));
             return true;)
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_GETDLGCODE()
ON_WM_TIMER()
KV_MSG_ENTRY(WM_CAPTURECHANGED, 0, 0, 0, self_->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(l_)));
             return true;)
ON_MESSAGE(WM_SETFONT, OnSetFont)
ON_MESSAGE(WM_GETFONT, OnGetFont)
KV_MSG_ENTRY(WM_SYSCOLORCHANGE, 0, 0, 0, self_->OnSysColorChange(); return true;)
KV_MSG_ENTRY(WM_SETTINGCHANGE, 0, 0, 0, self_->OnSettingChange(); return true;)
KV_MSG_ENTRY(WM_ENABLE, 0, 0, 0, self_->OnEnable(static_cast<BOOL>(w_)); return true;)
ON_WM_CONTEXTMENU()
ON_COMMAND(QzUiGridCtrl::cmdInsertRowAbove, OnInsertRowAbove)
ON_COMMAND(QzUiGridCtrl::cmdInsertRowBelow, OnInsertRowBelow)
ON_COMMAND(QzUiGridCtrl::cmdInsertColLeft, OnInsertColLeft)
ON_COMMAND(QzUiGridCtrl::cmdInsertColRight, OnInsertColRight)
ON_COMMAND(QzUiGridCtrl::cmdDeleteRow, OnDeleteRow)
ON_COMMAND(QzUiGridCtrl::cmdDeleteCol, OnDeleteCol)
ON_COMMAND(QzUiGridCtrl::cmdDeleteRows, OnDeleteRows)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_COMMAND(ID_EDIT_CUT, OnEditCut)
ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
ON_MESSAGE(zeva::grid::kFreeEditorsMessage, OnFreeEditors)
END_MESSAGE_MAP()

BOOL QzUiGridCtrl::PreTranslateMessage(MSG* msg) {
    // Delete is taken here only when it is meant for the grid itself; an
    // in-place editor keeps its forward delete.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_DELETE && msg->hwnd == m_hWnd) {
        OnKeyDown(VK_DELETE, LOWORD(msg->lParam), HIWORD(msg->lParam));
        return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
}

// ---- resize areas

bool QzUiGridCtrl::mouseOverColumnResizeArea(POINT point) const {
    if (point.y >= fixedRowHeight()) return false;
    const QzCellID cell = cellFromPt(point);
    POINT origin{};
    if (!getCellOrigin(cell, &origin)) return false;
    const int left = origin.x;
    const int right = left + columnWidth(cell.col);
    return (point.x - left <= mResizeCaptureRange && cell.col != 0) || right - point.x <= mResizeCaptureRange;
}

bool QzUiGridCtrl::mouseOverRowResizeArea(POINT point) const {
    if (point.x >= fixedColumnWidth()) return false;
    const QzCellID cell = cellFromPt(point);
    POINT origin{};
    if (!getCellOrigin(cell, &origin)) return false;
    const int top = origin.y;
    const int bottom = top + rowHeight(cell.row);
    return (point.y - top <= mResizeCaptureRange && cell.row != 0) || bottom - point.y <= mResizeCaptureRange;
}

void QzUiGridCtrl::setCursorForMode() {
    HCURSOR cursor = mArrowCursor;
    if (mMouseMode == 4) cursor = mColumnResizeCursor;
    if (mMouseMode == 3) cursor = mRowResizeCursor;
    if (mMouseMode == 2) cursor = mColumnSelectCursor;
    if (mMouseMode == 1) cursor = mRowSelectCursor;
    ::SetCursor(cursor);
}

BOOL QzUiGridCtrl::OnSetCursor(UINT hitTest) {
    if (hitTest != HTCLIENT) return static_cast<BOOL>(Default());
    setCursorForMode();
    return TRUE;
}

// ---- mouse

namespace {
// Inverts a two-pixel tracking line.
void invertLine(CWnd* grid, int x0, int y0, int x1, int y1) {
    CDC* dc = grid->GetDC();
    if (!dc) return;
    dc->PatBlt(x0, y0, std::max(2, x1 - x0), std::max(2, y1 - y0), DSTINVERT);
    grid->ReleaseDC(dc);
}
} // namespace

void QzUiGridCtrl::OnMouseMove(UINT flags, CPoint point) {
    const QzCellID cell = cellFromPt(point);
    QzCellData data;
    data.cell = cell;
    data.mask = maskState | maskFormat | maskText | maskParam | maskEditType | maskTipText;
    if (!isValid(cell) || !getItemData(&data)) return;
    CRect client;
    GetClientRect(&client);
    const bool buttonDown = (flags & MK_LBUTTON) != 0;
    if (!buttonDown || mMouseMode == 0) {
        int mode = 0;
        if (mColumnResize && mouseOverColumnResizeArea(point)) mode = 4;
        else if (mRowResize && mouseOverRowResizeArea(point)) mode = 3;
        else if (point.y < fixedRowHeight()) mode = 2;
        else if (point.x < fixedColumnWidth()) mode = 1;
        if (mode != mMouseMode) {
            mMouseMode = mode;
            setCursorForMode();
        }
        if (mMouseMode <= 2) {
            CRect textRect, cellRect;
            if (getTextRect(cell, &textRect) && getCellRect(cell, &cellRect)) {
                const bool hasTip = (data.item.state & cellHasTip) != 0;
                if (mTitleTips && !hasTip) mTitleTip.Show(textRect, data.item.text, 0, &cellRect, itemFont(cell));
                else if (mExtTitleTips && hasTip)
                    mExtTooltip.Show(cellRect, data.item.tipText, 0, &cellRect, itemFont(cell), 0);
            }
        }
    } else if (isValid(mClickDownCell)) {
        if (mMouseMode == 5) {
            invertLine(this, client.left, mLastMousePoint.y, client.right, mLastMousePoint.y + 2);
            invertLine(this, client.left, point.y, client.right, point.y + 2);
        } else if (mMouseMode == 6) {
            invertLine(this, mLastMousePoint.x, client.top, mLastMousePoint.x + 2, client.bottom);
            invertLine(this, point.x, client.top, point.x + 2, client.bottom);
        } else if ((mMouseMode == 7 || mMouseMode == 8 || mMouseMode == 9) && cell != mCurrentCell) {
            select(cell);
            if (!isCellFixed(cell)) setCurrentCell(cell);
        }
    }
    mLastMousePoint = point;
}

void QzUiGridCtrl::OnLButtonDown(UINT flags, CPoint point) {
    mClickSaveState = 1;
    if (!endInPlaceEdit(mCurrentCell, static_cast<UINT>(mLastEndKey))) return;
    SetFocus();
    mClickDownPoint = point;
    mClickDownCell = cellFromPt(point);
    if (!isValid(mClickDownCell)) return;

    if (!mCanMultiCellRange) {
        mSelectionStartCell = mClickDownCell;
        if (mClickDownCell == mCurrentCell) {
            mMouseMode = 10;
            return;
        }
    }
    if (mMouseMode < 1 || mMouseMode > 4) {
        setCurrentCell(QzCellID());
        setCurrentCell(
            QzCellID(std::max(mClickDownCell.row, mFixedRowCount), std::max(mClickDownCell.col, mFixedColumnCount)));
    }
    SetCapture();
    if (mMouseMode == 0) {
        if (mColumnResize && mouseOverColumnResizeArea(point)) {
            mMouseMode = 4;
            setCursorForMode();
        } else if (mRowResize && mouseOverRowResizeArea(point)) {
            mMouseMode = 3;
            setCursorForMode();
        }
    }

    CRect client;
    GetClientRect(&client);
    if (mMouseMode == 4) {
        mMouseMode = 6;
        POINT origin{};
        if (!getCellOrigin(QzCellID(0, mClickDownCell.col), &origin)) return;
        invertLine(this, point.x, client.top, point.x + 2, client.bottom);
        if (point.x - origin.x <= mResizeCaptureRange) {
            // The press is on the left border: the column to the left is meant.
            if (mClickDownCell.col == topleftNonFixedCell().col) mClickDownCell.col = mFixedColumnCount;
            mClickDownCell.col -= 1;
            if (!getCellOrigin(QzCellID(0, mClickDownCell.col), &origin)) return;
        }
        CRect confine(origin.x, client.top, client.right, client.bottom);
        ClientToScreen(&confine);
        ::ClipCursor(&confine);
        mLastMousePoint = point;
        return;
    }
    if (mMouseMode == 3) {
        mMouseMode = 5;
        POINT origin{};
        if (!getCellOrigin(QzCellID(mClickDownCell.row, 0), &origin)) return;
        invertLine(this, client.left, point.y, client.right, point.y + 2);
        if (point.y - origin.y <= mResizeCaptureRange) {
            if (mClickDownCell.row == topleftNonFixedCell().row) mClickDownCell.row = mFixedRowCount;
            mClickDownCell.row -= 1;
            if (!getCellOrigin(QzCellID(mClickDownCell.row, 0), &origin)) return;
        }
        CRect confine(client.left, origin.y, client.right, client.bottom);
        ClientToScreen(&confine);
        ::ClipCursor(&confine);
        mLastMousePoint = point;
        return;
    }

    if (mMouseMode == 2 || mMouseMode == 1) setCurrentCell(QzCellID());
    if (mCanMultiCellRange) {
        const bool ctrl = (flags & MK_CONTROL) != 0;
        const bool shift = (flags & MK_SHIFT) != 0;
        const int row = mClickDownCell.row;
        if (!ctrl && !shift) {
            if (mClickDownCell.col < mFixedColumnCount) {
                setSelectedMultiCellRange(row, row, false);
            } else if (mMultiCellRows.containsRow(row)) {
                mMouseMode = 10;
                sendMessageToParent(mCurrentCell, static_cast<int>(LVN_ITEMCHANGED));
            } else {
                QzMultiCellRange none;
                unselectMultiCells(none, false);
                select(mClickDownCell);
                mMultiCellRows.RemoveAll();
                mMultiCellRows.Add(row);
                mMouseMode = 10;
                sendMessageToParent(mClickDownCell, static_cast<int>(LVN_ITEMCHANGED));
            }
            mSelectionStartCell = mClickDownCell;
        } else if (ctrl && !shift) {
            bool removed = false;
            for (INT_PTR i = 0; i < mMultiCellRows.GetSize(); ++i)
                if (mMultiCellRows[i] == row) {
                    mMultiCellRows.RemoveAt(i);
                    removed = true;
                    break;
                }
            if (!removed) mMultiCellRows.Add(row);
            QzMultiCellRange rows = selectedMultiCellRange();
            setSelectedMultiCellRange(rows, false);
            mSelectionStartCell = mClickDownCell;
        } else {
            QzMultiCellRange rows;
            if (ctrl) rows = selectedMultiCellRange();
            const int lo = std::min(mSelectionStartCell.row, row), hi = std::max(mSelectionStartCell.row, row);
            for (int r = lo; r <= hi; ++r)
                if (!ctrl || !rows.containsRow(r)) rows.Add(r);
            if (ctrl) mSelectionStartCell = mClickDownCell;
            setSelectedMultiCellRange(rows, false);
        }
    } else if (mClickDownCell.row < mFixedRowCount) {
        if (mMouseMode == 2 && mAllowSorting && mClickDownCell.col >= mFixedColumnCount &&
            beforeSortItems(mClickDownCell)) {
            mSortingDirection = (mClickDownCell.col == mSortingColumn && mSortingDirection == 1) ? 2 : 1;
            mSortingColumn = mClickDownCell.col;
            afterSortItems(mClickDownCell, mSortingDirection);
        }
        mMouseMode = 8;
        select(mClickDownCell);
    } else if (mClickDownCell.col < mFixedColumnCount) {
        mMouseMode = 7;
        select(mClickDownCell);
        afterNewSelection(mClickDownCell);
    } else {
        mMouseMode = 9;
        select(mClickDownCell);
        mMouseMode = 10;
        afterNewSelection(mClickDownCell);
    }
    mTimerId = SetTimer(kAutoScrollTimer, static_cast<UINT>(mTimerInterval));
    mLastMousePoint = point;
}

void QzUiGridCtrl::OnLButtonUp(UINT, CPoint point) {
    const int keptPos = scrollPos32(SB_VERT);
    mClickSaveState = 0;
    ::ClipCursor(nullptr);
    if (::GetCapture() == m_hWnd) {
        ::ReleaseCapture();
        KillTimer(kAutoScrollTimer);
        mTimerId = 0;
    }
    CRect client;
    GetClientRect(&client);
    if (mMouseMode == 10) {
        beginInPlaceEdit(mCurrentCell, VK_END);
    } else if (mMouseMode == 6) {
        invertLine(this, mLastMousePoint.x, client.top, mLastMousePoint.x + 2, client.bottom);
        if (point != mClickDownPoint) {
            POINT origin{};
            if (!getCellOrigin(mClickDownCell, &origin)) return;
            setColumnWidth(mClickDownCell.col, point.x - origin.x);
            resetScrollBars();
            Invalidate();
        }
    } else if (mMouseMode == 5) {
        invertLine(this, client.left, mLastMousePoint.y, client.right, mLastMousePoint.y + 2);
        if (point != mClickDownPoint) {
            POINT origin{};
            if (!getCellOrigin(mClickDownCell, &origin)) return;
            setRowHeight(mClickDownCell.row, point.y - origin.y);
            resetScrollBars();
            Invalidate();
        }
    }
    mMouseMode = 0;
    ::SetCursor(mArrowCursor);
    if (keepScrollOnClick && scrollPos32(SB_VERT) != keptPos) setScrollPos32(SB_VERT, keptPos, true);
    if (isValid(mClickDownCell)) {
        CWnd* owner = GetOwner();
        if (owner && owner->m_hWnd)
            owner->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(m_hWnd));
    }
}

void QzUiGridCtrl::OnLButtonDblClk(UINT, CPoint point) {
    if (mMouseMode != 4 && mMouseMode != 3) return;
    const QzCellID cell = cellFromPt(point);
    POINT origin{};
    if (!getCellOrigin(cell, &origin)) return;
    if (mMouseMode == 4) {
        int col = cell.col;
        if (point.x - origin.x <= mResizeCaptureRange) {
            if (col == topleftNonFixedCell().col) col = mFixedColumnCount;
            col -= 1;
        }
        autoSizeColumn(col);
    } else {
        int row = cell.row;
        if (point.y - origin.y <= mResizeCaptureRange) {
            if (row == topleftNonFixedCell().row) row = mFixedRowCount;
            row -= 1;
        }
        autoSizeRow(row);
    }
    Invalidate();
}

void QzUiGridCtrl::OnTimer(UINT_PTR id) {
    if (id != kAutoScrollTimer) return;
    CPoint p;
    ::GetCursorPos(&p);
    ScreenToClient(&p);
    CRect client;
    GetClientRect(&client);
    const int x = std::max<int>(client.left, std::min<int>(p.x, client.right));
    const int y = std::max<int>(client.top, std::min<int>(p.y, client.bottom));
    if (p.y > client.bottom) {
        OnKeyDown(VK_DOWN, 0, 0);
        select(cellFromPt(CPoint(x, client.bottom)));
    } else if (p.y < fixedRowHeight()) {
        OnKeyDown(VK_UP, 0, 0);
        select(cellFromPt(CPoint(x, fixedRowHeight() + 1)));
    }
    if (p.x > client.right) {
        OnKeyDown(VK_RIGHT, 0, 0);
        select(cellFromPt(CPoint(client.right, y)));
    } else if (p.x < fixedColumnWidth()) {
        OnKeyDown(VK_LEFT, 0, 0);
        select(cellFromPt(CPoint(fixedColumnWidth() + 1, y)));
    }
}

void QzUiGridCtrl::OnCaptureChanged(CWnd* window) {
    if (window != this && mTimerId) {
        KillTimer(kAutoScrollTimer);
        mTimerId = 0;
    }
}

// ---- keyboard

UINT QzUiGridCtrl::OnGetDlgCode() {
    UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (mHandleTabKey && !keyHeld(VK_CONTROL)) code |= DLGC_WANTTAB;
    return code;
}

void QzUiGridCtrl::OnChar(UINT ch, UINT, UINT) {
    if (!keyHeld(VK_CONTROL) && mMouseMode == 0 && !(mHandleTabKey && ch == VK_TAB)) beginInPlaceEdit(mCurrentCell, ch);
    Default();
}

void QzUiGridCtrl::OnKeyDown(UINT key, UINT, UINT) {
    // A key hides the tips and is the grid's.
    mTitleTip.Hide();
    mExtTooltip.Hide();
    if (!isValid(mCurrentCell)) {
        const QzCellRange range = selectedCellRange();
        const bool rowLine = range.minRow == range.maxRow && range.minCol < range.maxCol;
        const bool columnLine = range.minRow < range.maxRow && range.minCol == range.maxCol;
        const bool ctrl = keyHeld(VK_CONTROL);
        if (key == VK_DELETE && !ctrl) {
            if (mAllowAddRows && rowLine) OnDeleteRow();
            else if (mAllowAddColumns && columnLine) OnDeleteCol();
        } else if (key == VK_INSERT && !ctrl) {
            if (mAllowAddRows && (rowLine || range.maxRow == -1)) OnInsertRowBelow();
            else if (mAllowAddColumns && columnLine) OnInsertColRight();
        } else if (ctrl && (rowLine || columnLine) && (key == 'X' || key == 'C' || key == 'V')) {
            if (key == 'X') OnEditCut();
            if (key == 'C') OnEditCopy();
            if (key == 'V') OnEditPaste();
        } else {
            Default();
        }
        return;
    }

    QzCellID next = mCurrentCell;
    bool wrapped = false;
    const bool shift = keyHeld(VK_SHIFT);
    switch (key) {
    case VK_TAB:
        if (shift) {
            if (next.col > mFixedColumnCount) {
                next.col -= 1;
            } else if (next.col == mFixedColumnCount && next.row > mFixedRowCount) {
                next.row -= 1;
                next.col = mColumnCount - 1;
                wrapped = true;
            } else {
                Default();
            }
        } else {
            if (next.col < mColumnCount - 1) {
                next.col += 1;
            } else if (next.col == mColumnCount - 1 && next.row < mRowCount - 1) {
                next.row += 1;
                next.col = mFixedColumnCount;
                wrapped = true;
            } else {
                Default();
            }
        }
        break;
    case VK_PRIOR:
    case VK_NEXT: {
        const int before = topleftNonFixedCell().row;
        SendMessage(WM_VSCROLL, key == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0);
        const int d = topleftNonFixedCell().row - before;
        if (key == VK_PRIOR) next.row = d != 0 ? std::max(next.row + d, mFixedRowCount) : mFixedRowCount;
        else next.row = d != 0 ? std::min(next.row + d, mRowCount - 1) : mRowCount - 1;
        break;
    }
    case VK_END:
        SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
        next.row = mRowCount - 1;
        break;
    case VK_HOME:
        SendMessage(WM_VSCROLL, SB_TOP, 0);
        next.row = mFixedRowCount;
        break;
    case VK_LEFT:
        if (next.col > mFixedColumnCount) next.col -= 1;
        break;
    case VK_UP:
        if (next.row > mFixedRowCount) next.row -= 1;
        afterNewSelection(next);
        break;
    case VK_RIGHT:
        if (next.col < mColumnCount - 1) next.col += 1;
        break;
    case VK_DOWN:
        if (next.row < mRowCount - 1) next.row += 1;
        afterNewSelection(next);
        break;
    case VK_DELETE:
        if (isCellEditable(mCurrentCell)) {
            sendMessageToParent(mCurrentCell, static_cast<int>(LVN_BEGINLABELEDITW));
            setItemText(mCurrentCell, CString());
            setModified(mCurrentCell, true);
            sendMessageToParent(mCurrentCell, static_cast<int>(LVN_ENDLABELEDITW));
            redrawCell(mCurrentCell);
        }
        break;
    default: Default(); break;
    }
    if (next == mCurrentCell) return;
    if (mMouseMode == 0) {
        mMouseMode = 9;
        if (!shift || key == VK_TAB) mSelectionStartCell = next;
        select(next);
        mMouseMode = 0;
    }
    setCurrentCell(next);
    if (!isCellVisible(next)) {
        ensureVisible(next);
        if (key == VK_TAB && shift) {
            if (wrapped) {
                SendMessage(WM_VSCROLL, SB_LINEUP, 0);
                setScrollPos32(SB_HORZ, mHScrollMax);
            } else {
                SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
            }
        } else if (key == VK_TAB) {
            if (wrapped) {
                SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
                setScrollPos32(SB_HORZ, 0);
            } else {
                SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
            }
        } else if (key == VK_LEFT) {
            SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
        } else if (key == VK_UP) {
            SendMessage(WM_VSCROLL, SB_LINEUP, 0);
        } else if (key == VK_RIGHT) {
            SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
        } else if (key == VK_DOWN) {
            SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        }
        Invalidate();
    }
}

// ---- wheel and scrolling

BOOL QzUiGridCtrl::OnMouseWheel(UINT, short delta, CPoint) {
    if (mMouseWheelScrollLines == -1) {
        const int pages = delta / 120;
        for (int i = 0; i < std::abs(pages); ++i) PostMessage(WM_VSCROLL, pages > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0);
    } else {
        const int lines = delta * mMouseWheelScrollLines / 120;
        for (int i = 0; i < std::abs(lines); ++i) PostMessage(WM_VSCROLL, lines > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    }
    return static_cast<BOOL>(Default());
}

void QzUiGridCtrl::OnVScroll(UINT code, UINT, CScrollBar* bar) {
    if (bar) return;
    if (!endInPlaceEdit(mCurrentCell, static_cast<UINT>(mLastEndKey))) return;
    SetFocus();
    mTitleTip.Hide();
    mExtTooltip.Hide();
    const int pos = scrollPos32(SB_VERT);
    const QzCellID top = topleftNonFixedCell();
    CRect client;
    GetClientRect(&client);
    const int fixedHeight = fixedRowHeight();
    const CRect below(client.left, fixedHeight, client.right, client.bottom);
    const int page = client.Height() - fixedHeight;
    switch (code) {
    case SB_LINEDOWN:
        if (pos < mVScrollMax) {
            const int h = rowHeight(top.row);
            setScrollPos32(SB_VERT, pos + h);
            if (scrollPos32(SB_VERT) == pos) break;
            const CRect moved(client.left, fixedHeight + h, client.right, client.bottom);
            ::ScrollWindow(m_hWnd, 0, -h, &moved, nullptr);
            InvalidateRect(CRect(client.left, client.bottom - h, client.right, client.bottom));
        }
        break;
    case SB_LINEUP:
        if (pos > 0 && top.row > mFixedRowCount) {
            const int h = rowHeight(top.row - 1);
            setScrollPos32(SB_VERT, std::max(pos - h, 0));
            ::ScrollWindow(m_hWnd, 0, h, &below, nullptr);
            InvalidateRect(CRect(client.left, fixedHeight, client.right, fixedHeight + h));
        }
        break;
    case SB_PAGEDOWN:
        if (pos < mVScrollMax) {
            setScrollPos32(SB_VERT, std::min(pos + page, mVScrollMax));
            InvalidateRect(below);
        }
        break;
    case SB_PAGEUP:
        if (pos > 0) {
            setScrollPos32(SB_VERT, std::max(pos - page, 0));
            InvalidateRect(below);
        }
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        setScrollPos32(SB_VERT, scrollPos32(SB_VERT, true));
        if (topleftNonFixedCell() != top) InvalidateRect(below);
        break;
    case SB_TOP:
        if (pos > 0) {
            setScrollPos32(SB_VERT, 0);
            Invalidate();
        }
        break;
    case SB_BOTTOM:
        if (pos < mVScrollMax) {
            setScrollPos32(SB_VERT, mVScrollMax);
            Invalidate();
        }
        Invalidate();
        break;
    default: Invalidate(); break;
    }
}

void QzUiGridCtrl::OnHScroll(UINT code, UINT, CScrollBar*) {
    if (!endInPlaceEdit(mCurrentCell, static_cast<UINT>(mLastEndKey))) return;
    SetFocus();
    mTitleTip.Hide();
    mExtTooltip.Hide();
    const int pos = scrollPos32(SB_HORZ);
    const QzCellID top = topleftNonFixedCell();
    CRect client;
    GetClientRect(&client);
    const int fixedWidth = fixedColumnWidth();
    const CRect right(fixedWidth, client.top, client.right, client.bottom);
    const int page = client.Width() - fixedWidth;
    switch (code) {
    case SB_LINERIGHT:
        if (pos < mHScrollMax) {
            setScrollPos32(SB_HORZ, pos + columnWidth(top.col));
            if (scrollPos32(SB_HORZ) != pos) InvalidateRect(right);
        }
        break;
    case SB_LINELEFT:
        if (pos > 0 && top.col > mFixedColumnCount) {
            setScrollPos32(SB_HORZ, std::max(pos - columnWidth(top.col - 1), 0));
            InvalidateRect(right);
        }
        break;
    case SB_PAGERIGHT:
        if (pos < mHScrollMax) {
            setScrollPos32(SB_HORZ, std::min(pos + page, mHScrollMax));
            InvalidateRect(right);
        }
        break;
    case SB_PAGELEFT:
        if (pos > 0) {
            setScrollPos32(SB_HORZ, std::max(pos - page, 0));
            InvalidateRect(right);
        }
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        setScrollPos32(SB_HORZ, scrollPos32(SB_HORZ, true));
        if (topleftNonFixedCell() != top) InvalidateRect(right);
        break;
    case SB_LEFT:
        if (pos > 0) {
            setScrollPos32(SB_HORZ, 0);
            Invalidate();
        }
        break;
    case SB_RIGHT:
        if (pos < mHScrollMax) {
            setScrollPos32(SB_HORZ, mHScrollMax);
            Invalidate();
        }
        break;
    default: break;
    }
}

void QzUiGridCtrl::ensureVisible(const QzCellID& cell) {
    if (!m_hWnd) return;
    const QzCellRange range = visibleNonFixedCellRange();
    for (int i = 0; i < cell.col - range.maxCol; ++i) SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    for (int i = 0; i < range.minCol - cell.col; ++i) SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
    for (int i = 0; i < cell.row - range.maxRow; ++i) SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    for (int i = 0; i < range.minRow - cell.row; ++i) SendMessage(WM_VSCROLL, SB_LINEUP, 0);
    CRect rect, client;
    GetClientRect(&client);
    if (getCellRect(cell, &rect)) {
        if (rect.right > client.right) SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
        if (rect.bottom > client.bottom) SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    }
}

// ---- size, font, colours

void QzUiGridCtrl::OnSize(UINT, int, int) {
    if (!m_hWnd) return;
    updateScrollBars();
    if (endInPlaceEdit(mCurrentCell, static_cast<UINT>(mLastEndKey))) Default();
}

void QzUiGridCtrl::applyFont(const LOGFONTW& font) {
    mFont = font;
    for (int row = 0; row < mRowCount; ++row)
        for (int col = 0; col < mColumnCount; ++col) setItemFont(QzCellID(row, col), &mFont);
}

LRESULT QzUiGridCtrl::OnSetFont(WPARAM font, LPARAM) {
    const LRESULT result = Default();
    LOGFONTW described{};
    if (font && ::GetObjectW(reinterpret_cast<HGDIOBJ>(font), sizeof(described), &described) != 0) applyFont(described);
    if (!m_hWnd) return result;
    CClientDC dc(this);
    mFontObject.DeleteObject();
    mFontObject.CreateFontIndirect(&mFont);
    CFont* old = dc.SelectObject(&mFontObject);
    TEXTMETRICW tm{};
    dc.GetTextMetrics(&tm);
    mMargin = dc.GetTextExtent(CString(L" ")).cx;
    mDefaultRowHeight = tm.tmHeight + tm.tmExternalLeading + 2 * mMargin;
    mDefaultColumnWidth = 12 * tm.tmAveCharWidth + 2 * mMargin;
    dc.SelectObject(old);
    Invalidate();
    return result;
}

LRESULT QzUiGridCtrl::OnGetFont(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(mFontObject.GetSafeHandle()); }

void QzUiGridCtrl::followSystemColours() {
    auto follow = [](COLORREF& colour, COLORREF was, COLORREF now) {
        if (colour == was) colour = now;
    };
    const COLORREF windowText = GetSysColor(COLOR_WINDOWTEXT), window = GetSysColor(COLOR_WINDOW);
    const COLORREF face = GetSysColor(COLOR_BTNFACE), shadow = GetSysColor(COLOR_BTNSHADOW);
    follow(mTextColour, mWindowTextColour, windowText);
    follow(mTextBkColour, mWindowColour, window);
    follow(mGridBkColour, mShadowColour, shadow);
    follow(mFixedTextColour, mWindowTextColour, windowText);
    follow(mFixedBkColour, mFaceColour, face);
    mWindowTextColour = windowText;
    mWindowColour = window;
    mFaceColour = face;
    mShadowColour = shadow;
}

void QzUiGridCtrl::OnSysColorChange() {
    Default();
    followSystemColours();
}

void QzUiGridCtrl::OnSettingChange() {
    Default();
    followSystemColours();
    mMouseWheelScrollLines = zeva::grid::wheelLines();
}

void QzUiGridCtrl::OnEnable(BOOL enabled) {
    const COLORREF text = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    setTextColor(text);
    setFixedTextColor(text);
}
