#pragma once
// The in-place editors of the grid: a child window with id 8 over the edited
// cell that stores its text into the grid when it loses the focus and then
// closes itself.
#include "ZevaBaseUi/QzUiGridCtrl.h"
#include "mfcx/controls.h"

// What every editor and edit field keeps about its edit.
struct QzUiGridEditState {
    QzUiGridEditState(QzUiGridCtrl* grid, const CString& text, int row, int col, UINT firstKey)
        : gridWindow(grid->GetSafeHwnd()), initialText(text), row(row), col(col), exitOnArrows(firstKey != 1) {}
    // The grid, looked up through its window: an editor left behind by a grid
    // object that is gone finds none.
    QzUiGridCtrl* grid() const { return dynamic_cast<QzUiGridCtrl*>(CWnd::FromHandlePermanent(gridWindow)); }
    HWND gridWindow;
    CString initialText;
    int row, col;
    int lastKey = 0;
    bool exitOnArrows;
    bool ending = false;
};

class QzUiGridInPlaceEdit : public CEdit {
public:
    QzUiGridInPlaceEdit(QzUiGridCtrl* grid, CRect& rect, DWORD style, const CString& text, int row, int col,
                        UINT firstKey);
    BOOL PreTranslateMessage(MSG* msg) override;
    void PostNcDestroy() override;
    void OnKillFocus(CWnd* newWindow);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    UINT OnGetDlgCode() { return DLGC_WANTALLKEYS; }
    QzUiGridEditState state;

protected:
    void endWith(UINT key);
    CRect mEditRect;
    DECLARE_MESSAGE_MAP()
};

class QzUiGridInPlaceSpin : public QzUiGridInPlaceEdit {
public:
    QzUiGridInPlaceSpin(QzUiGridCtrl* grid, CRect& rect, DWORD style, DWORD side, const CString& text, int row, int col,
                        UINT firstKey);
    ~QzUiGridInPlaceSpin() override;

private:
    CSpinButtonCtrl* mSpin = nullptr;
};

class QzUiGridInPlaceComboBox;
class QzUiGridInPlaceButton;

// The edit field of a combo box or button editor (id 1001).
class QzUiGridInPlaceFieldEdit : public CEdit {
public:
    explicit QzUiGridInPlaceFieldEdit(CComboBox* owner, bool buttonOwner) : mOwner(owner), mButtonOwner(buttonOwner) {}
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnKillFocus(CWnd* newWindow);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    bool ending = false;

private:
    CComboBox* mOwner;
    bool mButtonOwner;
    DECLARE_MESSAGE_MAP()
};

class QzUiGridInPlaceComboBox : public CComboBox {
public:
    QzUiGridInPlaceComboBox(QzUiGridCtrl* grid, CRect& rect, DWORD style, const CString& text, int row, int col,
                            UINT firstKey);
    BOOL PreTranslateMessage(MSG* msg) override;
    void PostNcDestroy() override;
    void OnKillFocus(CWnd* newWindow);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    void OnEditUpdate();
    void OnSelChange();
    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override;
    // The end step: the key goes to the grid, the grid saves, the window closes.
    void endStep();
    QzUiGridEditState state;

private:
    QzUiGridInPlaceFieldEdit mField{this, false};
    bool mAutoComplete = true;
    int mDropDownItems = 10;
    CImageList* mImageList = nullptr;
    DECLARE_MESSAGE_MAP()
};

class QzUiGridInPlaceButton : public CComboBox {
public:
    QzUiGridInPlaceButton(QzUiGridCtrl* grid, CRect& rect, const CString& text, int row, int col, UINT firstKey,
                          bool editable, bool keepText);
    BOOL PreTranslateMessage(MSG* msg) override;
    void PostNcDestroy() override;
    void OnKillFocus(CWnd* newWindow);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    void OnDropDown();
    void OnCloseUp();
    void endStep();
    bool inDialog() const { return mInDialog; }
    QzUiGridEditState state;

private:
    QzUiGridInPlaceFieldEdit mField{this, true};
    bool mInDialog = false;
    bool mKeepText;
    DECLARE_MESSAGE_MAP()
};
