// The grid's sizes, geometry, painting and scroll bars.
#include <algorithm>

#include "QzUiGridInternal.h"
#include "ZevaBaseUi/QzUiGridCtrl.h"
#include "kvwin/gdiextra.h"
#include "kvwin/scrolling.h"

namespace {

// Paints into a bitmap of the clip box and copies it to the target once.
class OffscreenDC : public CDC {
public:
    explicit OffscreenDC(CDC* target) : mTarget(target) {
        target->GetClipBox(&mRect);
        if (CreateCompatibleDC(target) && mBitmap.CreateCompatibleBitmap(target, mRect.Width(), mRect.Height())) {
            mOld = SelectObject(&mBitmap);
            ::SetWindowOrgEx(m_hDC, mRect.left, mRect.top, nullptr);
            mMemory = true;
        }
    }
    ~OffscreenDC() override {
        if (!mMemory) return;
        mTarget->BitBlt(mRect.left, mRect.top, mRect.Width(), mRect.Height(), this, mRect.left, mRect.top, SRCCOPY);
        SelectObject(mOld);
    }
    bool isMemory() const { return mMemory; }

private:
    CDC* mTarget;
    CRect mRect;
    CBitmap mBitmap;
    CBitmap* mOld = nullptr;
    bool mMemory = false;
};

bool imageSize(CImageList* list, int image, CSize& size) {
    if (!list || image < 0 || image >= list->GetImageCount()) return false;
    BITMAP info{};
    if (!::GetObjectW(list->image(image), sizeof(info), &info)) return false;
    size = CSize(info.bmWidth, info.bmHeight);
    return true;
}

} // namespace

// ---- sizes

int QzUiGridCtrl::rowHeight(int row) const {
    return row < 0 || row >= mRowCount ? -1 : static_cast<int>(mRowHeights[row]);
}

int QzUiGridCtrl::columnWidth(int col) const {
    return col < 0 || col >= mColumnCount ? -1 : static_cast<int>(mColumnWidths[col]);
}

bool QzUiGridCtrl::setRowHeight(int row, int height) {
    if (row < 0 || row >= mRowCount || height < 0) return false;
    mRowHeights[row] = static_cast<UINT>(height);
    return true;
}

int QzUiGridCtrl::limitFixedColumnWidth(int col, int width) const {
    if (col >= mFixedColumnCount || !m_hWnd) return width;
    CRect client;
    GetClientRect(&client);
    // Some scrollable space stays visible beside a heading column.
    return width >= client.Width() ? client.Width() - 2 : width;
}

bool QzUiGridCtrl::setColumnWidth(int col, int width) {
    if (col < 0 || col >= mColumnCount || width < 0) return false;
    mColumnWidths[col] = static_cast<UINT>(limitFixedColumnWidth(col, width));
    mColumnWidthsGiven = true;
    return true;
}

void QzUiGridCtrl::growColumnsToTexts() {
    if (!m_hWnd) return;
    CClientDC dc(this);
    bool grown = false;
    for (int col = 0; col < mColumnCount; ++col) {
        int width = 0;
        for (int row = 0; row < mRowCount; ++row)
            width = std::max(width, static_cast<int>(cellExtent(QzCellID(row, col), &dc).cx));
        width = limitFixedColumnWidth(col, width);
        if (width > columnWidth(col)) {
            mColumnWidths[col] = static_cast<UINT>(width);
            grown = true;
        }
    }
    if (grown) resetScrollBars();
}

namespace {
// The summed extent of the first count rows or columns.
template <class Sum, class Extent>
Sum extentOfFirst(int count, Extent extent) {
    Sum total = 0;
    for (int i = 0; i < count; ++i) total += extent(i);
    return total;
}
} // namespace

int QzUiGridCtrl::fixedRowHeight() const {
    return extentOfFirst<int>(mFixedRowCount, [this](int row) { return rowHeight(row); });
}

int QzUiGridCtrl::fixedColumnWidth() const {
    return extentOfFirst<int>(mFixedColumnCount, [this](int col) { return columnWidth(col); });
}

long QzUiGridCtrl::virtualHeight() const {
    return extentOfFirst<long>(mRowCount, [this](int row) { return rowHeight(row); });
}

long QzUiGridCtrl::virtualWidth() const {
    return extentOfFirst<long>(mColumnCount, [this](int col) { return columnWidth(col); });
}

CSize QzUiGridCtrl::cellExtent(const QzCellID& cell, CDC* dc) {
    LOGFONTW font = *itemFont(cell);
    if (isCellFixed(cell)) font.lfWeight = FW_SEMIBOLD;
    CFont made;
    made.CreateFontIndirect(&font);
    CFont* old = dc->SelectObject(&made);
    CSize text = dc->GetTextExtent(itemText(cell));
    dc->SelectObject(old);
    text.cx += 4 * mMargin;
    text.cy += 2 * mMargin;
    CSize image(0, 0);
    imageSize(mImageList, itemImage(cell), image);
    return CSize(image.cx + text.cx, std::max(text.cy, image.cy));
}

CSize QzUiGridCtrl::textExtent(const CString& text, bool bold) {
    if (!m_hWnd) {
        // Without a window the grid measures with a memory context.
        CDC dc;
        if (!dc.CreateCompatibleDC(nullptr)) return CSize(0, 0);
        LOGFONTW font = mFont;
        if (bold) font.lfWeight = FW_SEMIBOLD;
        CFont made;
        made.CreateFontIndirect(&font);
        CFont* old = dc.SelectObject(&made);
        CSize size = dc.GetTextExtent(text);
        dc.SelectObject(old);
        return CSize(size.cx + 2 * mMargin, size.cy + 2 * mMargin);
    }
    CClientDC dc(this);
    LOGFONTW font = mFont;
    if (bold) font.lfWeight = FW_SEMIBOLD;
    CFont made;
    made.CreateFontIndirect(&font);
    CFont* old = dc.SelectObject(&made);
    CSize size = dc.GetTextExtent(text);
    dc.SelectObject(old);
    return CSize(size.cx + 2 * mMargin, size.cy + 2 * mMargin);
}

void QzUiGridCtrl::autoSize(bool keepColumnWidths) {
    if (!m_hWnd) return;
    CClientDC dc(this);
    if (!keepColumnWidths)
        for (int col = 0; col < mColumnCount; ++col) mColumnWidths[col] = 0;
    for (int row = 0; row < mRowCount; ++row) mRowHeights[row] = 0;
    for (int col = 0; col < mColumnCount; ++col) {
        for (int row = 0; row < mRowCount; ++row) {
            const CSize extent = cellExtent(QzCellID(row, col), &dc);
            if (!keepColumnWidths) mColumnWidths[col] = std::max(mColumnWidths[col], static_cast<UINT>(extent.cx));
            mRowHeights[row] = std::max(mRowHeights[row], static_cast<UINT>(extent.cy));
        }
    }
    for (int col = 0; col < mFixedColumnCount; ++col)
        mColumnWidths[col] = static_cast<UINT>(limitFixedColumnWidth(col, columnWidth(col)));
    resetScrollBars();
    Invalidate();
}

bool QzUiGridCtrl::autoSizeColumn(int col) {
    if (col < 0 || col >= mColumnCount || !m_hWnd) return false;
    CClientDC dc(this);
    int width = 0;
    for (int row = 0; row < mRowCount; ++row)
        width = std::max(width, static_cast<int>(cellExtent(QzCellID(row, col), &dc).cx));
    mColumnWidths[col] = static_cast<UINT>(limitFixedColumnWidth(col, width));
    resetScrollBars();
    return true;
}

bool QzUiGridCtrl::autoSizeRow(int row) {
    if (row < 0 || row >= mRowCount || !m_hWnd) return false;
    CClientDC dc(this);
    int height = 0;
    for (int col = 0; col < mColumnCount; ++col)
        height = std::max(height, static_cast<int>(cellExtent(QzCellID(row, col), &dc).cy));
    mRowHeights[row] = static_cast<UINT>(height);
    resetScrollBars();
    return true;
}

namespace {
// Spreads `room - total` over the sizes so that they add up to `room`.
void spread(CArray<UINT, UINT>& sizes, long total, long room) {
    const INT_PTR count = sizes.GetSize();
    if (count == 0) return;
    const long difference = room - total;
    const long share = difference / static_cast<long>(count);
    for (INT_PTR i = 0; i < count; ++i) sizes[i] = static_cast<UINT>(static_cast<long>(sizes[i]) + share);
    const long rest = (difference <= 0 ? -difference : difference) % static_cast<long>(count);
    for (long i = 0; i < rest; ++i)
        sizes[i] = static_cast<UINT>(static_cast<long>(sizes[i]) + (difference <= 0 ? -1 : 1));
}
} // namespace

void QzUiGridCtrl::expandColumnsToFit() {
    if (mColumnCount == 0 || !m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    spread(mColumnWidths, virtualWidth(), client.Width());
    Invalidate();
}

void QzUiGridCtrl::expandRowsToFit() {
    if (mRowCount == 0 || !m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    spread(mRowHeights, virtualHeight(), client.Height());
    Invalidate();
}

void QzUiGridCtrl::expandToFit() {
    expandColumnsToFit();
    expandRowsToFit();
    expandColumnsToFit();
}

// ---- geometry

QzCellID QzUiGridCtrl::topleftNonFixedCell() const {
    const int hPos = scrollPos32(SB_HORZ);
    const int vPos = scrollPos32(SB_VERT);
    int col = mFixedColumnCount;
    for (int x = 0; x < hPos && col < mColumnCount - 1; ++col) x += columnWidth(col);
    int row = mFixedRowCount;
    for (int y = 0; y < vPos && row < mRowCount - 1; ++row) y += rowHeight(row);
    return QzCellID(row, col);
}

bool QzUiGridCtrl::getCellOrigin(const QzCellID& cell, POINT* origin) const {
    if (!isValid(cell) || !origin) return false;
    const QzCellID top = topleftNonFixedCell();
    if (cell.row >= mFixedRowCount && cell.row < top.row) return false;
    if (cell.col >= mFixedColumnCount && cell.col < top.col) return false;
    int x = 0;
    if (cell.col < mFixedColumnCount) {
        for (int col = 0; col < cell.col; ++col) x += columnWidth(col);
    } else {
        x = fixedColumnWidth();
        for (int col = top.col; col < cell.col; ++col) x += columnWidth(col);
    }
    int y = 0;
    if (cell.row < mFixedRowCount) {
        for (int row = 0; row < cell.row; ++row) y += rowHeight(row);
    } else {
        y = fixedRowHeight();
        for (int row = top.row; row < cell.row; ++row) y += rowHeight(row);
    }
    origin->x = x;
    origin->y = y;
    return true;
}

bool QzUiGridCtrl::getCellRect(const QzCellID& cell, RECT* rect) const {
    POINT origin{};
    if (!rect || !getCellOrigin(cell, &origin)) return false;
    rect->left = origin.x;
    rect->top = origin.y;
    rect->right = origin.x + columnWidth(cell.col) - 1;
    rect->bottom = origin.y + rowHeight(cell.row) - 1;
    return true;
}

bool QzUiGridCtrl::getTextRect(const QzCellID& cell, RECT* rect) const {
    if (!cellItem(cell) || !getCellRect(cell, rect)) return false;
    CSize image;
    if (imageSize(mImageList, itemImage(cell), image)) rect->left += mMargin + image.cx;
    return true;
}

namespace {
// The index of the cell under coordinate p along one axis: fixed cells count from 0,
// scrolled ones from the first visible; -1 outside (or on a fixed cell when not allowed).
template <class Extent>
int indexAlong(int p, int fixedExtent, bool allowFixed, int firstScrolled, int count, int fixedCount, Extent extent) {
    if (p < 0 || (p < fixedExtent && !allowFixed)) return -1;
    const bool inFixed = p < fixedExtent;
    int pos = inFixed ? 0 : fixedExtent;
    int i = inFixed ? 0 : firstScrolled;
    const int end = inFixed ? fixedCount : count;
    while (i < end) {
        pos += extent(i);
        if (pos > p) break;
        ++i;
    }
    return i < end ? i : -1;
}
} // namespace

QzCellID QzUiGridCtrl::cellFromPt(POINT point, bool allowFixed) const {
    const QzCellID top = topleftNonFixedCell();
    QzCellID cell;
    cell.col = indexAlong(point.x, fixedColumnWidth(), allowFixed, top.col, mColumnCount, mFixedColumnCount,
                          [this](int c) { return columnWidth(c); });
    cell.row = indexAlong(point.y, fixedRowHeight(), allowFixed, top.row, mRowCount, mFixedRowCount,
                          [this](int r) { return rowHeight(r); });
    return cell;
}

QzCellRange QzUiGridCtrl::visibleNonFixedCellRange(RECT* cellsRect) const {
    CRect client;
    if (m_hWnd) GetClientRect(&client);
    const QzCellID top = topleftNonFixedCell();
    int bottom = fixedRowHeight();
    int row = top.row;
    for (; row < mRowCount; ++row) {
        bottom += rowHeight(row);
        if (bottom >= client.bottom) {
            bottom = client.bottom;
            break;
        }
    }
    const int maxRow = std::min(row, mRowCount - 1);
    int right = fixedColumnWidth();
    int col = top.col;
    for (; col < mColumnCount; ++col) {
        right += columnWidth(col);
        if (right >= client.right) {
            right = client.right;
            break;
        }
    }
    const int maxCol = std::min(col, mColumnCount - 1);
    if (cellsRect) SetRect(cellsRect, 0, 0, right, bottom);
    return QzCellRange(top.row, top.col, maxRow, maxCol);
}

QzCellRange QzUiGridCtrl::unobstructedNonFixedCellRange() const {
    CRect client;
    if (m_hWnd) GetClientRect(&client);
    const QzCellID top = topleftNonFixedCell();
    int bottom = fixedRowHeight();
    int row = top.row;
    for (; row < mRowCount; ++row) {
        bottom += rowHeight(row);
        if (bottom >= client.bottom) break;
    }
    int maxRow = std::min(row, mRowCount - 1);
    if (row < mRowCount && bottom > client.bottom && maxRow > 0) maxRow -= 1;
    int right = fixedColumnWidth();
    int col = top.col;
    for (; col < mColumnCount; ++col) {
        right += columnWidth(col);
        if (right >= client.right) break;
    }
    int maxCol = std::min(col, mColumnCount - 1);
    if (col < mColumnCount && right > client.right && maxCol > 0) maxCol -= 1;
    return QzCellRange(top.row, top.col, maxRow, maxCol);
}

bool QzUiGridCtrl::isCellVisible(const QzCellID& cell) const {
    if (!m_hWnd || !isValid(cell)) return false;
    const QzCellID top = topleftNonFixedCell();
    if (cell.col >= mFixedColumnCount && cell.col < top.col) return false;
    if (cell.row >= mFixedRowCount && cell.row < top.row) return false;
    CRect client;
    GetClientRect(&client);
    int x = 0;
    if (cell.col >= mFixedColumnCount) {
        x = fixedColumnWidth();
        for (int col = top.col; col < cell.col; ++col) {
            x += columnWidth(col);
            if (x >= client.right) return false;
        }
    } else {
        for (int col = 0; col < cell.col; ++col) x += columnWidth(col);
    }
    if (x >= client.right) return false;
    int y = 0;
    if (cell.row >= mFixedRowCount) {
        y = fixedRowHeight();
        for (int row = top.row; row < cell.row; ++row) {
            y += rowHeight(row);
            if (y >= client.bottom) return false;
        }
    } else {
        for (int row = 0; row < cell.row; ++row) y += rowHeight(row);
    }
    return y < client.bottom;
}

// ---- painting

void QzUiGridCtrl::OnPaint() {
    // Widths no one gave are the grid's to choose: the columns show the texts written since the
    // last painting whole.
    if (mTextsChanged && !mColumnWidthsGiven) growColumnsToTexts();
    mTextsChanged = false;
    CPaintDC dc(this);
    if (mDoubleBuffering) {
        OffscreenDC memory(&dc);
        drawGrid(memory.isMemory() ? static_cast<CDC*>(&memory) : static_cast<CDC*>(&dc));
    } else {
        drawGrid(&dc);
    }
}

BOOL QzUiGridCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

bool QzUiGridCtrl::eraseBkgnd(CDC* dc) {
    CRect clip;
    if (dc->GetClipBox(&clip) == 0) return false;
    CRect visible;
    visibleNonFixedCellRange(&visible);
    const int fixedWidth = fixedColumnWidth();
    const int fixedHeight = fixedRowHeight();
    if (clip.left < fixedWidth && clip.top < visible.bottom)
        dc->FillSolidRect(CRect(clip.left, clip.top, fixedWidth, visible.bottom), mFixedBkColour);
    if (clip.top < fixedHeight && fixedWidth < clip.right && clip.left < visible.right)
        dc->FillSolidRect(CRect(fixedWidth - 1, clip.top, visible.right, fixedHeight), mFixedBkColour);
    CRect both;
    if (both.IntersectRect(&visible, &clip))
        dc->FillSolidRect(
            CRect(std::max<int>(both.left, fixedWidth), std::max<int>(both.top, fixedHeight), both.right, both.bottom),
            mTextBkColour);
    if (visible.right < clip.right)
        dc->FillSolidRect(CRect(visible.right, clip.top, clip.right, clip.bottom), mGridBkColour);
    if (visible.bottom < clip.bottom && clip.left < visible.right)
        dc->FillSolidRect(CRect(clip.left, visible.bottom, visible.right, clip.bottom), mGridBkColour);
    return true;
}

void QzUiGridCtrl::drawGrid(CDC* dc) {
    CRect clip;
    if (dc->GetClipBox(&clip) == 0) return;
    eraseBkgnd(dc);
    const int fixedHeight = fixedRowHeight();
    const int fixedWidth = fixedColumnWidth();
    const QzCellID top = topleftNonFixedCell();
    CRect visibleRect;
    const QzCellRange visible = visibleNonFixedCellRange(&visibleRect);

    // Heading corner.
    int y = 0;
    for (int row = 0; row < mFixedRowCount; ++row) {
        int x = 0;
        for (int col = 0; col < mFixedColumnCount; ++col) {
            const CRect rect(x, y, x + columnWidth(col) - 1, y + rowHeight(row) - 1);
            drawFixedCell(dc, QzCellID(row, col), rect, false);
            x += columnWidth(col);
        }
        y += rowHeight(row);
    }
    // Heading columns beside the visible rows, heading rows above the visible
    // columns, then the visible cells; walks stop past the clip box.
    auto walk = [&](int firstRow, int lastRow, int startY, int firstCol, int lastCol, int startX, bool fixed) {
        int rowTop = startY;
        for (int row = firstRow; row <= lastRow; ++row) {
            const int rowBottom = rowTop + rowHeight(row) - 1;
            if (rowTop > clip.bottom) break;
            if (rowBottom >= clip.top) {
                int left = startX;
                for (int col = firstCol; col <= lastCol; ++col) {
                    const int right = left + columnWidth(col) - 1;
                    if (left > clip.right) break;
                    if (right >= clip.left) {
                        const CRect rect(left, rowTop, right, rowBottom);
                        if (fixed) drawFixedCell(dc, QzCellID(row, col), rect, false);
                        else drawCell(dc, QzCellID(row, col), rect, false);
                    }
                    left = right + 1;
                }
            }
            rowTop = rowBottom + 1;
        }
    };
    walk(top.row, visible.maxRow, fixedHeight, 0, mFixedColumnCount - 1, 0, true);
    walk(0, mFixedRowCount - 1, 0, top.col, visible.maxCol, fixedWidth, true);
    walk(top.row, visible.maxRow, fixedHeight, top.col, visible.maxCol, fixedWidth, false);

    CPen pen;
    if (!pen.CreatePen(PS_SOLID, 0, mGridColour)) return;
    CPen* old = dc->SelectObject(&pen);
    if (mGridLines == 2 || mGridLines == 3) {
        int x = fixedWidth;
        for (int col = top.col; col <= visible.maxCol; ++col) {
            x += columnWidth(col);
            dc->MoveTo(x - 1, fixedHeight);
            dc->LineTo(x - 1, visibleRect.bottom);
        }
    }
    if (mGridLines == 1 || mGridLines == 3) {
        int yy = fixedHeight;
        for (int row = top.row; row <= visible.maxRow; ++row) {
            yy += rowHeight(row);
            dc->MoveTo(fixedWidth, yy - 1);
            dc->LineTo(visibleRect.right, yy - 1);
        }
    }
    dc->SelectObject(old);
}

bool QzUiGridCtrl::drawFixedCell(CDC* dc, const QzCellID& cell, CRect rect, bool) {
    QzCellData data;
    data.cell = cell;
    data.mask = maskState | maskFormat | maskText | maskImage | maskBkColour | maskFgColour;
    if (!getItemData(&data)) return false;
    const bool looksNormal = !mFixedColumn3D && cell.col < mFixedColumnCount && cell.row >= mFixedRowCount;
    const COLORREF background =
        data.item.bkColour != CLR_DEFAULT ? data.item.bkColour : (looksNormal ? mTextBkColour : mFixedBkColour);
    dc->FillSolidRect(CRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1), background);
    dc->SetTextColor(data.item.fgColour != CLR_DEFAULT ? data.item.fgColour : mFixedTextColour);
    const int saved = dc->SaveDC();
    CFont font;
    font.CreateFontIndirect(itemFont(cell));
    dc->SelectObject(&font);

    CPen light(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    CPen dark(PS_SOLID, 1, GetSysColor(looksNormal ? COLOR_BTNFACE : COLOR_3DDKSHADOW));
    CPen* old = dc->SelectObject(&light);
    dc->MoveTo(rect.right, rect.top);
    dc->LineTo(rect.left, rect.top);
    dc->LineTo(rect.left, rect.bottom);
    dc->SelectObject(&dark);
    dc->MoveTo(rect.right, rect.top);
    dc->LineTo(rect.right, rect.bottom);
    dc->LineTo(rect.left, rect.bottom);
    dc->SelectObject(old);
    rect.DeflateRect(1, 1);

    dc->SetBkMode(TRANSPARENT);
    rect.left += mMargin;
    rect.right -= mMargin;
    CSize image;
    if (imageSize(mImageList, data.item.image, image)) {
        mImageList->Draw(dc, data.item.image, rect.TopLeft(), 0);
        rect.left += mMargin + image.cx;
    }
    if (mAllowSorting && cell.col == mSortingColumn && mSortingColumn >= mFixedColumnCount &&
        cell.row < mFixedRowCount) {
        if (mSortingDirection != 0) {
            CRect mark(rect.left, rect.top, rect.left + 15, rect.bottom);
            ::DrawFrameControl(dc->GetSafeHdc(), &mark, DFC_SCROLL,
                               DFCS_FLAT | (mSortingDirection == 1 ? DFCS_SCROLLDOWN : DFCS_SCROLLUP));
        }
        rect.left += 18;
    }
    dc->DrawText(data.item.text, rect, data.item.format);
    dc->RestoreDC(saved);
    return true;
}

bool QzUiGridCtrl::drawCell(CDC* dc, const QzCellID& cell, CRect rect, bool) {
    QzCellData data;
    data.cell = cell;
    data.mask = maskState | maskFormat | maskText | maskImage | maskBkColour | maskFgColour;
    if (!getItemData(&data)) return false;
    COLORREF background = data.item.bkColour != CLR_DEFAULT ? data.item.bkColour : mTextBkColour;
    const COLORREF foreground = data.item.fgColour != CLR_DEFAULT ? data.item.fgColour : mTextColour;
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    const CRect extended(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
    const UINT state = data.item.state;
    if (state & cellFocused) {
        dc->FillSolidRect(extended, background);
        CPen black(PS_SOLID, 1, RGB(0, 0, 0));
        CPen* oldPen = dc->SelectObject(&black);
        HGDIOBJ oldBrush = dc->SelectObject(GetStockObject(HOLLOW_BRUSH));
        dc->Rectangle(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
        dc->SetTextColor(foreground);
        rect.DeflateRect(1, 1);
    } else if (state & cellSelected) {
        background = GetSysColor(COLOR_HIGHLIGHT);
        dc->FillSolidRect(extended, background);
        dc->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        dc->FillSolidRect(extended, background);
        dc->SetTextColor(foreground);
    }
    if (state & cellFramed) {
        CPen black(PS_SOLID, 1, RGB(0, 0, 0));
        CPen* oldPen = dc->SelectObject(&black);
        HGDIOBJ oldBrush = dc->SelectObject(GetStockObject(HOLLOW_BRUSH));
        dc->Rectangle(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
    }
    CFont font;
    font.CreateFontIndirect(itemFont(cell));
    dc->SelectObject(&font);
    rect.left += mMargin;
    rect.right -= mMargin;
    CSize image;
    if (imageSize(mImageList, data.item.image, image)) {
        if (cell.col == mColumnCount - 1 || cell.row == mRowCount - 1) {
            // Composed first, so that an image never spills out of the grid.
            CDC memory;
            CBitmap bitmap;
            if (memory.CreateCompatibleDC(dc) && bitmap.CreateCompatibleBitmap(dc, 16, 16)) {
                CBitmap* oldBitmap = memory.SelectObject(&bitmap);
                memory.FillSolidRect(0, 0, 16, 16, background);
                mImageList->Draw(&memory, data.item.image, CPoint(0, 0), 0);
                dc->BitBlt(rect.left, rect.top, std::min(16, rect.Width() + 2), std::min(16, rect.Height() + 1),
                           &memory, 0, 0, SRCCOPY);
                memory.SelectObject(oldBitmap);
            }
        } else {
            mImageList->Draw(dc, data.item.image, rect.TopLeft(), 0);
        }
        rect.left += mMargin + image.cx;
    }
    dc->DrawText(data.item.text, rect, data.item.format);
    dc->RestoreDC(saved);
    return true;
}

bool QzUiGridCtrl::redrawCell(const QzCellID& cell, CDC* dc) {
    CRect rect;
    if (!isCellVisible(cell) || !getCellRect(cell, &rect)) return false;
    // Without a screen that keeps pixels, a cell is painted with the rest of
    // the window at the next paint.
    (void)dc;
    InvalidateRect(CRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1), TRUE);
    return true;
}

bool QzUiGridCtrl::invalidateCellRect(const QzCellID& cell) {
    CRect rect;
    if (!m_hWnd || !isCellVisible(cell) || !getCellRect(cell, &rect)) return false;
    InvalidateRect(CRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1), TRUE);
    return true;
}

// ---- scroll bars

void QzUiGridCtrl::EnableScrollBars(int bar, BOOL enable) {
    if (bar == SB_HORZ || bar == SB_BOTH) {
        if (m_hWnd) ::ShowScrollBar(m_hWnd, SB_HORZ, enable);
        mScrollBarsVisible = enable ? (mScrollBarsVisible | 1) : (mScrollBarsVisible & ~1);
    }
    if (bar == SB_VERT || bar == SB_BOTH) {
        if (m_hWnd) ::ShowScrollBar(m_hWnd, SB_VERT, enable);
        mScrollBarsVisible = enable ? (mScrollBarsVisible | 2) : (mScrollBarsVisible & ~2);
    }
}

void QzUiGridCtrl::resetScrollBars() {
    if (!m_hWnd) return;
    // The client area as it is without bars.
    CRect client;
    ::GetWindowRect(m_hWnd, &client);
    client.OffsetRect(-client.left, -client.top);
    const DWORD style = GetStyle();
    RECT frame{0, 0, 0, 0};
    ::AdjustWindowRectEx(&frame, style & ~(WS_HSCROLL | WS_VSCROLL), FALSE, GetExStyle());
    client.right -= frame.right - frame.left;
    client.bottom -= frame.bottom - frame.top;
    const int fixedWidth = fixedColumnWidth();
    const int fixedHeight = fixedRowHeight();
    if (client.left + fixedWidth >= client.right || client.top + fixedHeight >= client.bottom) return;

    CRect visible(fixedWidth, fixedHeight, client.right, client.bottom);
    const CRect virtualArea(fixedWidth, fixedHeight, virtualWidth(), virtualHeight());
    if (visible.Height() < virtualArea.Height()) visible.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (visible.Width() < virtualArea.Width()) visible.bottom -= GetSystemMetrics(SM_CYHSCROLL);

    if (visible.Height() < virtualArea.Height()) {
        EnableScrollBars(SB_VERT, TRUE);
        mVScrollMax = virtualArea.Height() - 1;
    } else {
        EnableScrollBars(SB_VERT, FALSE);
        mVScrollMax = 0;
    }
    if (visible.Width() < virtualArea.Width()) {
        EnableScrollBars(SB_HORZ, TRUE);
        mHScrollMax = virtualArea.Width() - 1;
    } else {
        EnableScrollBars(SB_HORZ, FALSE);
        mHScrollMax = 0;
    }
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_PAGE, 0, 0, 0, 0, 0};
    info.nPage = static_cast<UINT>(mHScrollMax > 0 ? visible.Width() : 0);
    ::SetScrollInfo(m_hWnd, SB_HORZ, &info, FALSE);
    info.nPage = static_cast<UINT>(mVScrollMax > 0 ? visible.Height() : 0);
    ::SetScrollInfo(m_hWnd, SB_VERT, &info, FALSE);
    ::SetScrollRange(m_hWnd, SB_VERT, 0, mVScrollMax, TRUE);
    ::SetScrollRange(m_hWnd, SB_HORZ, 0, mHScrollMax, TRUE);
}

void QzUiGridCtrl::updateScrollBars() {
    resetScrollBars();
    if (m_hWnd) Invalidate();
}

int QzUiGridCtrl::scrollPos32(int bar, bool tracking) const {
    if (!m_hWnd) return 0;
    SCROLLINFO info{sizeof(SCROLLINFO), static_cast<UINT>(tracking ? SIF_TRACKPOS : SIF_POS), 0, 0, 0, 0, 0};
    if (!::GetScrollInfo(m_hWnd, bar, &info)) return 0;
    return tracking ? info.nTrackPos : info.nPos;
}

bool QzUiGridCtrl::setScrollPos32(int bar, int pos, bool redraw) {
    if (!m_hWnd) return false;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
    return ::SetScrollInfo(m_hWnd, bar, &info, redraw) != 0 || pos == 0;
}
