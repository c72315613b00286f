#pragma once
/// \file The framework's grid control: a table of cells with heading rows and
/// columns, typed values, colours, fonts, images, in-place editors, selection,
/// resizing, sorting marks, a context menu and row and column copies through
/// the clipboard. Every grid of the system derives from QzUiGridCtrl.
#include <cstdint>
#include <map>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiExtTooltip.h"
#include "ZevaBaseUi/QzUiGridTitleTip.h"
#include "kvbase/export.h"
#include "kvdb/KvCmColor.h"
#include "kvwin/controls.h"
#include "mfcx/CWnd.h"
#include "mfcx/controls.h"

#ifndef CLR_DEFAULT
#define CLR_DEFAULT 0xFF000000
#endif
#ifndef LVN_INSERTITEM
#define LVN_INSERTITEM (LVN_FIRST - 2)
#endif
#ifndef LVN_BEGINLABELEDITW
#define LVN_BEGINLABELEDITW (LVN_FIRST - 75)
#endif
#ifndef LVN_ENDLABELEDITW
#define LVN_ENDLABELEDITW (LVN_FIRST - 76)
#endif
#ifndef ID_EDIT_COPY
#define ID_EDIT_COPY 0xE122
#endif
#ifndef ID_EDIT_CUT
#define ID_EDIT_CUT 0xE123
#endif
#ifndef ID_EDIT_PASTE
#define ID_EDIT_PASTE 0xE125
#endif

class CDataExchange;

struct KV_EXPORT QzCellID {
    int row = -1;
    int col = -1;
    QzCellID() = default;
    QzCellID(int r, int c) : row(r), col(c) {}
    bool isValid() const { return row >= 0 && col >= 0; }
    bool operator==(const QzCellID& o) const { return row == o.row && col == o.col; }
    bool operator!=(const QzCellID& o) const { return !(*this == o); }
};

// Inclusive bounds.
struct KV_EXPORT QzCellRange {
    int minRow = -1;
    int minCol = -1;
    int maxRow = -1;
    int maxCol = -1;
    QzCellRange() = default;
    QzCellRange(int r0, int c0, int r1, int c1) : minRow(r0), minCol(c0), maxRow(r1), maxCol(c1) {}
    bool contains(int row, int col) const { return row >= minRow && row <= maxRow && col >= minCol && col <= maxCol; }
};

// The rows of a multi-row selection, in the order given.
class KV_EXPORT QzMultiCellRange : public QzArray<int> {
public:
    bool contains(const QzCellID& cell) const;
    bool containsRow(int row) const;
};

class KV_EXPORT QzCellItem : public CObject {
public:
    QzCellItem();
    UINT state = 0;
    UINT format = 0;
    CString text;
    CString tipText;
    KvCmColor colour;
    int image = -1;
    COLORREF bkColour = CLR_DEFAULT;
    COLORREF fgColour = CLR_DEFAULT;
    int64_t param = 0;
    LOGFONTW font{};
    UINT editType = 0;
};

// The record of getItemData / setItemData (elsewhere called QzUiGridItem).
struct KV_EXPORT QzCellData {
    QzCellData();
    QzCellID cell;
    QzCellItem item;
    UINT mask = 0;
    int intValue = 0;
    double doubleValue = 0.0;
    double precision = 0.01;
    KvCmColor colour;
};

// What the grid sends its owner with WM_NOTIFY.
struct QzGridNotify {
    NMHDR hdr;
    QzCellID cell;
};

class KV_EXPORT QzUiGridCtrl : public CWnd {
    DECLARE_DYNCREATE(QzUiGridCtrl)
public:
    enum ItemState : UINT {
        cellFocused = 0x1,
        cellSelected = 0x2,
        cellFramed = 0x4,
        cellReadOnly = 0x8,
        cellModified = 0x20,
        cellNoCheckBox = 0x40,
        cellChecked = 0x80,
        cellHasTip = 0x10000,
    };
    enum EditType : UINT {
        editNone = 0,
        editText = 1,
        editButton = 2,
        editButtonText = 3,
        editCheckBox = 4,
        editComboBox = 5,
        editSpin = 6,
        editTreeItem = 7,
        editDropList = 8,
        editDropDown = 9,
    };
    enum DataMask : UINT {
        maskState = 0x1,
        maskFormat = 0x2,
        maskText = 0x4,
        maskImage = 0x8,
        maskBkColour = 0x10,
        maskFgColour = 0x20,
        maskParam = 0x40,
        maskFont = 0x80,
        maskEditType = 0x100,
        maskIntValue = 0x200,
        maskDistValue = 0x400,
        maskAngValue = 0x800,
        maskRoundedValue = 0x1000,
        maskColour = 0x2000,
        maskDoubleValue = 0x4000,
        maskCurrencyValue = 0x8000,
        maskTipText = 0x10000,
        maskLocaleDouble = 0x20000,
        maskStateMerge = 0x40000,
        maskRoundedUp = 0x80000,
        maskRoundedNearest = 0x100000,
        maskTruncated = 0x200000,
    };
    // Command ids of the context menu.
    enum Command : UINT {
        cmdInsertRowAbove = 1,
        cmdInsertRowBelow = 2,
        cmdInsertColLeft = 3,
        cmdInsertColRight = 4,
        cmdDeleteRow = 5,
        cmdDeleteCol = 6,
        cmdDeleteRows = 7,
    };
    // Control id of the in-place editor, of the edit field of a combo box and
    // of a spin button.
    static constexpr int kEditorId = 8;
    static constexpr int kEditFieldId = 1001;
    static constexpr UINT_PTR kAutoScrollTimer = 513;
    static constexpr UINT kStoreOnlyKey = 21;

    QzUiGridCtrl();
    // `defaultColumnWidths`: widths in pixels separated by "$" or ",", used
    // when the registry holds none. The module name only decides whether the
    // grid offers copy and paste.
    QzUiGridCtrl(const CString& resourceModule, int rows, int columns, int fixedRows, int fixedColumns,
                 const CString& defaultColumnWidths, bool buttonKeepsText);
    ~QzUiGridCtrl() override;

    // ---- window
    virtual BOOL Create(const RECT& rect, CWnd* parent, UINT id, DWORD style = WS_CHILD | WS_TABSTOP | WS_VISIBLE);
    using CWnd::Create;
    BOOL SubclassWindow(HWND hwnd);
    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    static void DDX_GridControl(CDataExchange* dx, int id, QzUiGridCtrl& grid);

    // ---- counts and structure
    int rows() const { return mRowCount; }
    int columns() const { return mColumnCount; }
    int fixedRows() const { return mFixedRowCount; }
    int fixedColumns() const { return mFixedColumnCount; }
    // A negative count or the present one changes nothing; any other is taken (cells made or
    // removed), so nothing is answered.
    virtual void setRowCount(int count, bool redraw = true);
    virtual void setColumnCount(int count, bool redraw = true);
    virtual bool setFixedRowCount(int count);
    virtual bool setFixedColumnCount(int count);
    int insertRow(const CString& heading, int row = -1);
    int insertColumn(const CString& heading, UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE, int col = -1);
    bool deleteRow(int row);
    bool deleteColumn(int col);
    bool deleteAllItems();

    // ---- cells
    QzCellItem* cellItem(const QzCellID& cell) const;
    QzCellItem* createCellItem(int row, int col) const;
    void emptyCellItem(QzCellItem* item, const QzCellID& cell);
    CString itemText(const QzCellID& cell) const;
    bool setItemText(const QzCellID& cell, const CString& text);
    UINT itemState(const QzCellID& cell) const;
    virtual bool setItemState(const QzCellID& cell, UINT state);
    UINT itemFormat(const QzCellID& cell) const;
    bool setItemFormat(const QzCellID& cell, UINT format);
    int itemImage(const QzCellID& cell) const;
    bool setItemImage(const QzCellID& cell, int image);
    int64_t itemParam(const QzCellID& cell) const;
    bool setItemParam(const QzCellID& cell, int64_t param);
    const LOGFONTW* itemFont(const QzCellID& cell) const;
    bool setItemFont(const QzCellID& cell, const LOGFONTW* font);
    COLORREF itemBkColour(const QzCellID& cell) const;
    bool setItemBkColour(const QzCellID& cell, COLORREF colour);
    COLORREF itemFgColour(const QzCellID& cell) const;
    bool setItemFgColour(const QzCellID& cell, COLORREF colour);
    KvCmColor itemColor(const QzCellID& cell) const;
    bool setItemColor(const QzCellID& cell, const KvCmColor& colour);
    bool setItemColorValue(const QzCellID& cell, const KvCmColor& colour) { return setItemColor(cell, colour); }
    UINT itemEditType(const QzCellID& cell) const;
    bool setItemEditType(const QzCellID& cell, UINT type);
    bool getItemData(QzCellData* data) const;
    bool setItemData(QzCellData* data);
    /// setItemData for a cell of rows the caller has just filled the grid with: such a cell is in
    /// the grid, so the one refusal left is a distance the unit settings give no text for, which
    /// leaves the cell without it; grid building goes on either way.
    void fillItemData(QzCellData* data) { (void)setItemData(data); }
    bool setItemIntValue(const QzCellID& cell, int value);
    // `unitMode`: 2 decimal, -1 the drawing's unit mode.
    bool setItemDistValue(const QzCellID& cell, double value, int unitMode = -1);
    bool setItemAngValue(const QzCellID& cell, double value);
    bool setItemDoubleValue(const QzCellID& cell, double value, double decimals);
    bool isValid(const QzCellID& cell) const;
    bool isValid(const QzCellRange& range) const;
    bool isValid(int row, int col) const { return isValid(QzCellID(row, col)); }
    bool isCellFixed(const QzCellID& cell) const;
    bool isCellEditable(const QzCellID& cell) const;
    bool isCellModified(const QzCellID& cell) const;

    // ---- options
    bool allowAddRows() const { return mAllowAddRows; }
    void setAllowAddRows(bool on) { mAllowAddRows = on; }
    bool allowAddColumns() const { return mAllowAddColumns; }
    void setAllowAddColumns(bool on) { mAllowAddColumns = on; }
    bool allowOnlyAppend() const { return mAllowOnlyAppend; }
    void setAllowOnlyAppend(bool on) { mAllowOnlyAppend = on; }
    bool allowCustomItems() const { return mCustomItemsEnabled; }
    void setCustomItemsEnabled(bool on) { mCustomItemsEnabled = on; }
    bool allowSorting() const { return mAllowSorting; }
    void setAllowSorting(bool on) { mAllowSorting = on; }
    bool allowCopyPaste() const { return mAllowCopyPaste; }
    void setAllowCopyPaste(bool on) { mAllowCopyPaste = on; }
    int getSortingColumn() const { return mSortingColumn; }
    void setSortingColumn(int col) { mSortingColumn = col; }
    int getSortingDirection() const { return mSortingDirection; }
    void setSortingDirection(int direction) { mSortingDirection = direction; }
    COLORREF textColor() const { return mTextColour; }
    void setTextColor(COLORREF c) { mTextColour = c; }
    COLORREF textBkColor() const { return mTextBkColour; }
    void setTextBkColor(COLORREF c) { mTextBkColour = c; }
    COLORREF bkColor() const { return mGridBkColour; }
    void setBkColor(COLORREF c) { mGridBkColour = c; }
    COLORREF fixedTextColor() const { return mFixedTextColour; }
    void setFixedTextColor(COLORREF c) { mFixedTextColour = c; }
    COLORREF fixedBkColor() const { return mFixedBkColour; }
    void setFixedBkColor(COLORREF c) { mFixedBkColour = c; }
    COLORREF gridColor() const { return mGridColour; }
    void setGridColor(COLORREF c) { mGridColour = c; }
    int gridLines() const { return mGridLines; }
    void setGridLines(int lines);
    bool hasTitleTips() const { return mTitleTips; }
    void setTitleTips(bool on) { mTitleTips = on; }
    bool hasExtTitleTips() const { return mExtTitleTips; }
    void setExtTitleTips(bool on) { mExtTitleTips = on; }
    CImageList* imageList() const { return mImageList; }
    // The grid takes the list and frees the one it replaces.
    void setImageList(CImageList* list);
    bool isColumnResize() const { return mColumnResize; }
    void setColumnResize(bool on) { mColumnResize = on; }
    bool isRowResize() const { return mRowResize; }
    void setRowResize(bool on) { mRowResize = on; }
    bool isDoubleBuffering() const { return mDoubleBuffering; }
    void setDoubleBuffering(bool on) { mDoubleBuffering = on; }
    bool isEditable() const { return mEditable; }
    void setEditable(bool on) { mEditable = on; }
    bool isHandleTabKey() const { return mHandleTabKey; }
    void setHandleTabKey(bool on) { mHandleTabKey = on; }
    bool isModified() const { return mModified; }
    void setIsModified(bool on) { mModified = on; }
    bool useDataChangedFlag() const { return mUseDataChangedFlag; }
    void setUseDataChangedFlag(bool on) { mUseDataChangedFlag = on; }
    void setFixedColumn3D(bool on) { mFixedColumn3D = on; }
    void disableTrack() { mTrack = false; }
    bool isSelectable() const { return mSelectable; }
    void setSelectable(bool on);
    bool canMultiCellRange() const { return mCanMultiCellRange; }
    void setCanMultiCellRange(const bool& on) { mCanMultiCellRange = on; }
    BOOL IsVisibleHScroll() const { return (mScrollBarsVisible & 1) != 0; }
    BOOL IsVisibleVScroll() const { return (mScrollBarsVisible & 2) != 0; }
    void EnableScrollBars(int bar, BOOL enable = TRUE);
    int mouseWheelScrollLines() const { return mMouseWheelScrollLines; }
    int mouseMode() const { return mMouseMode; }
    int lastEndKey() const { return mLastEndKey; }
    int margin() const { return mMargin; }
    int defaultRowHeight() const { return mDefaultRowHeight; }
    int defaultColumnWidth() const { return mDefaultColumnWidth; }
    const LOGFONTW& font() const { return mFont; }

    // ---- layout (grid/QzUiGridLayout.cpp)
    int rowHeight(int row) const;
    int columnWidth(int col) const;
    bool setRowHeight(int row, int height);
    // A width set here counts as given (by the program, the stored layout or the user's drag).
    bool setColumnWidth(int col, int width);
    // Whether any column width was given; while none was, the widths are the grid's own choice.
    bool columnWidthsGiven() const { return mColumnWidthsGiven; }
    // Widens each column that is narrower than its widest cell text to that text; wider
    // columns keep their width.
    void growColumnsToTexts();
    int fixedRowHeight() const;
    int fixedColumnWidth() const;
    long virtualHeight() const;
    long virtualWidth() const;
    void autoSize(bool keepColumnWidths = false);
    bool autoSizeColumn(int col);
    bool autoSizeRow(int row);
    void expandColumnsToFit();
    void expandRowsToFit();
    void expandToFit();
    bool getCellOrigin(const QzCellID& cell, POINT* origin) const;
    bool getCellRect(const QzCellID& cell, RECT* rect) const;
    virtual bool getTextRect(const QzCellID& cell, RECT* rect) const;
    QzCellID cellFromPt(POINT point, bool allowFixed = true) const;
    QzCellID topleftNonFixedCell() const;
    QzCellRange visibleNonFixedCellRange(RECT* cellsRect = nullptr) const;
    QzCellRange unobstructedNonFixedCellRange() const;
    bool isCellVisible(const QzCellID& cell) const;
    virtual CSize textExtent(const CString& text, bool bold = false);
    virtual CSize cellExtent(const QzCellID& cell, CDC* dc);
    virtual bool eraseBkgnd(CDC* dc);
    virtual void drawGrid(CDC* dc);
    virtual bool drawFixedCell(CDC* dc, const QzCellID& cell, CRect rect, bool eraseBkgnd);
    virtual bool drawCell(CDC* dc, const QzCellID& cell, CRect rect, bool eraseBkgnd);
    virtual bool redrawCell(const QzCellID& cell, CDC* dc = nullptr);
    bool invalidateCellRect(const QzCellID& cell);
    void resetScrollBars();
    void updateScrollBars();
    int scrollPos32(int bar, bool tracking = false) const;
    bool setScrollPos32(int bar, int pos, bool redraw = true);

    // ---- selection and persistence (grid/QzUiGridSelection.cpp)
    QzCellID currentCell() const { return mCurrentCell; }
    QzCellID setCurrentCell(const QzCellID& cell);
    virtual void select(const QzCellID& cell);
    void setSelectedRange(int minRow, int minCol, int maxRow, int maxCol, bool forceRedraw = false);
    void setSelectedRange(const QzCellRange& range, bool forceRedraw = false);
    void resetSelectedRange();
    QzCellRange selectedCellRange() const;
    int selectedCount() const { return static_cast<int>(mSelectedCells.size()); }
    void setSelectedMultiCellRange(const QzMultiCellRange& rows, bool forceRedraw = false);
    void setSelectedMultiCellRange(int firstRow, int lastRow, bool forceRedraw = false);
    QzMultiCellRange selectedMultiCellRange() const;
    void unselectMultiCells(const QzMultiCellRange& rows, const bool& forceRedraw);
    virtual void saveColumnSizesToReg(UINT id, const CString& section);
    virtual void restoreColumnSizesFromReg(UINT id, const CString& section);
    virtual void saveSortOrderToReg(UINT id, const CString& section);
    virtual void restoreSortOrderFromReg(UINT id, const CString& section);

    // ---- interaction (grid/QzUiGridInput.cpp)
    void ensureVisible(const QzCellID& cell);
    bool mouseOverColumnResizeArea(POINT point) const;
    bool mouseOverRowResizeArea(POINT point) const;
    bool keepScrollOnClick = false;

    // ---- commands (grid/QzUiGridCommands.cpp)
    void OnInsertRowAbove();
    void OnInsertRowBelow();
    void OnInsertColLeft();
    void OnInsertColRight();
    void OnDeleteRow();
    void OnDeleteCol();
    void OnDeleteRows();
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    CMenu* contextMenu() const { return mContextMenu; }
    QzUiGridTitleTip& titleTip() { return mTitleTip; }
    // The registered clipboard format "CF_ZINTARELX".
    static UINT clipboardFormat();

    // ---- editing (grid/QzUiGridEditing.cpp)
    virtual void beginInPlaceEdit(const QzCellID& cell, UINT key);
    virtual bool endInPlaceEdit(const QzCellID& cell, UINT key);
    virtual int saveInPlaceEdit(const QzCellID& cell, UINT key);
    bool isEditControlCreated() const;
    bool createEditControl(const QzCellID& cell, UINT key);
    bool createSpinControl(const QzCellID& cell, UINT key);
    bool createComboBoxControl(const QzCellID& cell, UINT style, UINT key);
    bool createButtonControl(const QzCellID& cell, UINT key);
    bool createCheckBoxControl(const QzCellID& cell, UINT key);
    void setModified(const QzCellID& cell, bool modified);
    int64_t sendMessageToParent(const QzCellID& cell, int code) const;
    void setLastEndKey(int key) { mLastEndKey = key; }

    // ---- hooks (derived grids)
    virtual bool afterEndInPlaceEdit(const QzCellID& cell, UINT key);
    virtual bool beforeSortItems(const QzCellID& cell);
    virtual bool afterSortItems(const QzCellID& cell, int direction);
    virtual bool afterInsertRowCol(const QzCellID& cell);
    virtual bool beforeDeleteRowCol(const QzCellID& cell);
    virtual bool afterDeleteRowCol(const QzCellID& cell);
    virtual bool afterNewSelection(const QzCellID& cell);
    virtual void getComboBoxItems(CStringArray& items) const;
    virtual void getComboBoxImages(CWordArray& images) const;
    virtual void getComboBoxStyle(DWORD& style) const;
    virtual void getSpinButtonData(CSpinButtonCtrl* spin) const;
    virtual void getCheckBoxData(CString& text, int& image) const;
    virtual void callButtonDialog(CWnd* editor);
    virtual void pasteData(QzCellID source, QzCellID target);
    virtual void updateAfterPaste();

    // ---- message handlers
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnSize(UINT type, int cx, int cy);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    BOOL OnSetCursor(UINT hitTest);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    UINT OnGetDlgCode();
    void OnTimer(UINT_PTR id);
    void OnCaptureChanged(CWnd* window);
    LRESULT OnSetFont(WPARAM font, LPARAM redraw);
    LRESULT OnGetFont(WPARAM, LPARAM);
    void OnSysColorChange();
    void OnSettingChange();
    void OnEnable(BOOL enabled);
    void OnContextMenu(CWnd* window, CPoint point);

protected:
    // The selected cells (keys (col << 32) | row) and the selection anchor, for
    // grids that select by their own rules.
    const std::map<uint64_t, QzCellID>& selectedCellMap() const { return mSelectedCells; }
    void clearSelectedCells() { mSelectedCells.clear(); }
    QzCellID selectionStartCell() const { return mSelectionStartCell; }
    void setMouseMode(int mode) { mMouseMode = mode; }
    // Builds the context menu of the grid's commands into contextMenu() (null
    // when it offers none), without showing it.
    CMenu* buildContextMenu();
    bool trackContextMenu() const { return mTrack; }
    // Takes a menu as contextMenu(), freeing the one it replaces.
    void replaceContextMenu(CMenu* menu);
    bool destroyInPlaceEdit() { return true; }
    QzCellID clickDownCell() const { return mClickDownCell; }
    void setClickDownCell(const QzCellID& cell) { mClickDownCell = cell; }
    void setMouseWheelScrollLines(int lines) { mMouseWheelScrollLines = lines; }
    // Column widths kept by column title rather than by index, for grids whose
    // shown columns vary (grid/GridWidthsByTitle.cpp). The value named by the
    // decimal id holds title, width, title, width, ...
    // Merges the current widths into the stored list: a known title gets its
    // width replaced, an unknown one is appended with its width.
    void saveWidthsByTitle(UINT id, const CString& key) const;
    // Applies the stored widths to the columns whose titles match; when nothing
    // is stored and `storeWhenAbsent`, the grid's own save runs first (so the
    // content-sized widths become the stored ones). Scroll bars follow.
    void restoreWidthsByTitle(UINT id, const CString& key, bool storeWhenAbsent);

    DECLARE_MESSAGE_MAP()

private:
    friend class QzUiGridInPlaceEdit;
    friend class QzUiGridInPlaceSpin;
    friend class QzUiGridInPlaceComboBox;
    friend class QzUiGridInPlaceButton;
    friend class QzUiGridInPlaceFieldEdit;
    struct RowArray;

    void construct(const CString& resourceModule, int rows, int columns, int fixedRows, int fixedColumns);
    void setRowCountImpl(int count, bool redraw);
    void setColumnCountImpl(int count, bool redraw);
    bool setFixedRowCountImpl(int count);
    bool setFixedColumnCountImpl(int count);
    void createTipWindows();
    int limitFixedColumnWidth(int col, int width) const;
    bool noteCopy(int kind, int index);
    void setCursorForMode();

public:
    // Closed editors are deleted from the message loop, never while one of
    // their own handlers may still be running.
    void retireEditor(CWnd* editor);

private:
    // Closes an open editor without saving (the grid is going).
    void dropEditor();
    LRESULT OnFreeEditors(WPARAM, LPARAM);
    void applyFont(const LOGFONTW& font);
    void followSystemColours();

    // Cells and sizes.
    int mRowCount = 0, mColumnCount = 0, mFixedRowCount = 0, mFixedColumnCount = 0;
    CArray<UINT, UINT> mRowHeights, mColumnWidths;
    QzArray<CArray<QzCellItem*, QzCellItem*>*> mCells;
    int mDefaultRowHeight = 10, mDefaultColumnWidth = 30, mMargin = 0;

    // Colours.
    COLORREF mTextColour = 0, mTextBkColour = 0, mGridBkColour = 0, mFixedTextColour = 0, mFixedBkColour = 0;
    COLORREF mGridColour = 0;
    COLORREF mWindowTextColour = 0, mWindowColour = 0, mFaceColour = 0, mShadowColour = 0;

    // Options.
    int mGridLines = 3;
    bool mEditable = true, mCellsModified = false, mSelectable = true, mHandleTabKey = true;
    bool mDoubleBuffering = true, mTitleTips = true, mExtTitleTips = false;
    bool mAllowAddRows = false, mAllowAddColumns = false, mAllowOnlyAppend = true, mFixedColumn3D = true;
    bool mAllowCopyPaste = true, mTrack = true, mCustomItemsEnabled = false;
    bool mRowResize = true, mColumnResize = true;
    int mMouseWheelScrollLines = 3;
    int mTimerInterval = 25, mResizeCaptureRange = 3;
    UINT_PTR mTimerId = 0;

    // Interaction.
    int mLastEndKey = 0, mClickSaveState = 0, mMouseMode = 0;
    QzCellID mClickDownCell, mSelectionStartCell, mCurrentCell;
    CPoint mClickDownPoint, mLastMousePoint;
    int mVScrollMax = 0, mHScrollMax = 0;
    int mScrollBarsVisible = 0;

    // Font, images, selection, tips, menu.
    LOGFONTW mFont{};
    CFont mFontObject;
    CImageList* mImageList = nullptr;
    // Keys are (col << 32) | row: rows past 65535 keep keys of their own.
    std::map<uint64_t, QzCellID> mSelectedCells;
    QzMultiCellRange mMultiCellRows;
    bool mCanMultiCellRange = false;
    QzUiGridTitleTip mTitleTip;
    QzUiExtTooltip mExtTooltip;
    CMenu* mContextMenu = nullptr;
    bool mOleInitialized = false;
    HCURSOR mColumnResizeCursor = nullptr, mRowResizeCursor = nullptr, mColumnSelectCursor = nullptr,
            mRowSelectCursor = nullptr, mArrowCursor = nullptr;
    bool mModified = false, mUseDataChangedFlag = false, mAllowSorting = false;
    int mSortingColumn = 0, mSortingDirection = 1;
    CString mDefaultColumnWidths;
    bool mButtonKeepsText = true;
    bool mColumnWidthsGiven = false, mTextsChanged = false;
    QzArray<CWnd*> mRetiredEditors;
};
