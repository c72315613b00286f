// In-place editing: the grid's editing protocol, its data hooks and the
// editors laid over a cell.
#include <algorithm>

#include "QzUiGridInPlace.h"
#include "QzUiGridInternal.h"
#include "ZevaBaseUi/QzUiResources.h"

using zeva::grid::isNavigationKey;

namespace {

enum CheckText : unsigned { kTextChecked = 10535, kTextUnchecked = 10536, kTextOn = 10578, kTextOff = 10579 };

// Keys 1 (left button), Return and Backspace put the caret behind the text;
// any other key selects all of it.
void placeCaret(CEdit& edit, UINT key) {
    if (key == 1 || key == VK_RETURN || key == VK_BACK) edit.SetSel(edit.GetWindowTextLength(), -1);
    else edit.SetSel(0, -1);
}

bool ctrlHeld() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

int blankWidth(QzUiGridCtrl* grid) {
    CClientDC dc(grid);
    CFont font;
    font.CreateFontIndirect(&grid->font());
    CFont* old = dc.SelectObject(&font);
    const int width = dc.GetTextExtent(CString(L" ")).cx;
    dc.SelectObject(old);
    return width;
}

// Hands a closed editor to its grid for deleting, or deletes it when the grid
// object is gone.
void retire(CWnd* editor, const QzUiGridEditState& state) {
    if (QzUiGridCtrl* grid = state.grid()) grid->retireEditor(editor);
    else delete editor;
}

// Stores the editor's text into its grid with the key that ended the edit; the
// editor closes itself when the grid took the edit.
void storeAndClose(HWND editor, const QzUiGridEditState& state) {
    QzUiGridCtrl* grid = state.grid();
    if (!grid) return;
    grid->setLastEndKey(state.lastKey);
    const int result = grid->saveInPlaceEdit(QzCellID(state.row, state.col), static_cast<UINT>(state.lastKey));
    if (result != 0 && ::IsWindow(editor)) ::PostMessageW(editor, WM_CLOSE, 0, 0);
}

void focusGrid(const QzUiGridEditState& state) {
    if (QzUiGridCtrl* grid = state.grid()) grid->SetFocus();
}

// Whether the window taking the focus leaves the edit unsaved.
bool focusGoesToCancel(CWnd* newWindow) { return newWindow && newWindow->GetDlgCtrlID() == IDCANCEL; }

} // namespace

// ---- the grid's editing protocol

namespace {
QzUiGridEditState* stateOf(CWnd* editor) {
    if (auto* edit = dynamic_cast<QzUiGridInPlaceEdit*>(editor)) return &edit->state;
    if (auto* combo = dynamic_cast<QzUiGridInPlaceComboBox*>(editor)) return &combo->state;
    if (auto* button = dynamic_cast<QzUiGridInPlaceButton*>(editor)) return &button->state;
    return nullptr;
}
} // namespace

void QzUiGridCtrl::dropEditor() {
    if (!m_hWnd) return;
    HWND window = ::GetDlgItem(m_hWnd, kEditorId);
    if (!window) return;
    CWnd* editor = CWnd::FromHandlePermanent(window);
    // Closing with the grid saves nothing.
    if (QzUiGridEditState* state = stateOf(editor)) state->ending = true;
    if (HWND field = ::GetDlgItem(window, kEditFieldId))
        if (auto* edit = dynamic_cast<QzUiGridInPlaceFieldEdit*>(CWnd::FromHandlePermanent(field))) edit->ending = true;
    ::DestroyWindow(window);
}

void QzUiGridCtrl::retireEditor(CWnd* editor) {
    mRetiredEditors.Add(editor);
    if (m_hWnd) PostMessage(zeva::grid::kFreeEditorsMessage);
}

LRESULT QzUiGridCtrl::OnFreeEditors(WPARAM, LPARAM) {
    for (INT_PTR i = 0; i < mRetiredEditors.GetSize(); ++i) delete mRetiredEditors[i];
    mRetiredEditors.RemoveAll();
    return 0;
}

bool QzUiGridCtrl::isEditControlCreated() const { return m_hWnd && ::GetDlgItem(m_hWnd, kEditorId) != nullptr; }

void QzUiGridCtrl::beginInPlaceEdit(const QzCellID& cell, UINT key) {
    ensureVisible(cell);
    CRect rect;
    if (!isValid(cell) || !isCellEditable(cell) || !isCellVisible(cell) || !getCellRect(cell, &rect)) return;
    sendMessageToParent(cell, static_cast<int>(LVN_BEGINLABELEDITW));
    switch (itemEditType(cell)) {
    case editText: createEditControl(cell, key); break;
    case editButton:
    case editButtonText: createButtonControl(cell, key); break;
    case editCheckBox: createCheckBoxControl(cell, key); break;
    case editComboBox: createComboBoxControl(cell, 0, key); break;
    case editSpin: createSpinControl(cell, key); break;
    case editDropList: createComboBoxControl(cell, CBS_DROPDOWNLIST, key); break;
    case editDropDown: createComboBoxControl(cell, CBS_DROPDOWN, key); break;
    default: break;
    }
}

namespace {
DWORD alignmentOf(UINT format) {
    if (format & DT_RIGHT) return ES_RIGHT;
    if (format & DT_CENTER) return ES_CENTER;
    return ES_LEFT;
}
} // namespace

bool QzUiGridCtrl::createEditControl(const QzCellID& cell, UINT key) {
    CRect rect;
    if (!getCellRect(cell, &rect) || !cellItem(cell)) return false;
    new QzUiGridInPlaceEdit(this, rect, alignmentOf(itemFormat(cell)), itemText(cell), cell.row, cell.col, key);
    return true;
}

bool QzUiGridCtrl::createSpinControl(const QzCellID& cell, UINT key) {
    CRect rect;
    if (!getCellRect(cell, &rect) || !cellItem(cell)) return false;
    const DWORD alignment = alignmentOf(itemFormat(cell));
    new QzUiGridInPlaceSpin(this, rect, alignment, alignment == ES_RIGHT ? UDS_ALIGNLEFT : UDS_ALIGNRIGHT,
                            itemText(cell), cell.row, cell.col, key);
    return true;
}

bool QzUiGridCtrl::createComboBoxControl(const QzCellID& cell, UINT style, UINT key) {
    CRect rect;
    if (!getCellRect(cell, &rect) || !cellItem(cell)) return false;
    DWORD comboStyle = style;
    if (comboStyle == 0) getComboBoxStyle(comboStyle);
    new QzUiGridInPlaceComboBox(this, rect, comboStyle, itemText(cell), cell.row, cell.col, key);
    return true;
}

bool QzUiGridCtrl::createButtonControl(const QzCellID& cell, UINT key) {
    CRect rect;
    if (!getCellRect(cell, &rect) || !cellItem(cell)) return false;
    new QzUiGridInPlaceButton(this, rect, itemText(cell), cell.row, cell.col, key, itemEditType(cell) != editButton,
                              mButtonKeepsText);
    return true;
}

bool QzUiGridCtrl::createCheckBoxControl(const QzCellID& cell, UINT key) {
    if (!cellItem(cell)) return false;
    CString text = itemText(cell);
    int image = itemImage(cell);
    getCheckBoxData(text, image);
    setItemImage(cell, image);
    setModified(cell, true);
    setItemText(cell, text);
    afterEndInPlaceEdit(cell, key);
    setModified(cell, false);
    invalidateCellRect(cell);
    sendMessageToParent(cell, static_cast<int>(LVN_ENDLABELEDITW));
    return true;
}

int QzUiGridCtrl::saveInPlaceEdit(const QzCellID& cell, UINT key) {
    if (!m_hWnd) return -1;
    HWND editorWindow = ::GetDlgItem(m_hWnd, kEditorId);
    CWnd* editor = CWnd::FromHandlePermanent(editorWindow);
    if (!editor) return -1;
    if (mClickSaveState == 1) mClickSaveState = 2;
    else if (mClickSaveState == 2) return -1;

    CString text;
    editor->GetWindowText(text);
    auto* combo = dynamic_cast<QzUiGridInPlaceComboBox*>(editor);
    // An empty combo-box choice is not stored.
    if (text.IsEmpty() && (key == 0 || key == VK_RETURN) && combo) return -1;

    QzUiGridEditState* state = stateOf(editor);
    // The editor's own cell: the current cell may have moved meanwhile.
    const QzCellID edited = state ? QzCellID(state->row, state->col) : mCurrentCell;

    const CString old = itemText(edited);
    if (text != old) {
        setModified(edited, true);
        setItemText(edited, text);
        if (state) state->ending = true;
        if (!afterEndInPlaceEdit(edited, key)) {
            setItemText(edited, old);
            setModified(edited, false);
            if (editor->IsWindowVisible()) {
                editor->SetFocus();
                editor->SendMessage(combo ? CB_SETEDITSEL : EM_SETSEL, 0, combo ? MAKELPARAM(0, -1) : -1);
                if (state) state->ending = false;
            }
            setIsModified(true);
            return 0;
        }
        if (state) state->ending = false;
    }
    if (key != kStoreOnlyKey) {
        editor->SendMessage(WM_CLOSE);
        setModified(edited, false);
        invalidateCellRect(cell);
        sendMessageToParent(cell, static_cast<int>(LVN_ENDLABELEDITW));
    }
    if (key == VK_TAB || isNavigationKey(key)) OnKeyDown(key, 0, 0);
    setIsModified(true);
    return 1;
}

bool QzUiGridCtrl::endInPlaceEdit(const QzCellID& cell, UINT key) {
    const int result = saveInPlaceEdit(cell, key);
    if (result == 0) return false;
    if (result == 1 && (key == VK_TAB || isNavigationKey(key))) beginInPlaceEdit(mCurrentCell, key);
    return true;
}

void QzUiGridCtrl::setModified(const QzCellID& cell, bool modified) {
    if (cell.row <= 0 || cell.col <= 0) {
        mCellsModified = modified;
    } else if (modified) {
        setItemState(cell, itemState(cell) | cellModified);
        mCellsModified = true;
    } else {
        setItemState(cell, itemState(cell) & ~cellModified);
    }
    if (!mCellsModified)
        for (int row = 0; row < mRowCount; ++row)
            for (int col = 0; col < mColumnCount; ++col) {
                const QzCellID each(row, col);
                if (itemState(each) & cellModified) setItemState(each, itemState(each) & ~cellModified);
            }
    if (modified) setIsModified(true);
}

int64_t QzUiGridCtrl::sendMessageToParent(const QzCellID& cell, int code) const {
    if (!m_hWnd) return 0;
    QzGridNotify notify{};
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    notify.hdr.code = static_cast<UINT>(code);
    notify.cell = cell;
    CWnd* owner = GetOwner();
    if (!owner || !owner->m_hWnd) return 0;
    return owner->SendMessage(WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}

// ---- hooks

bool QzUiGridCtrl::afterEndInPlaceEdit(const QzCellID&, UINT) { return true; }
bool QzUiGridCtrl::beforeSortItems(const QzCellID&) { return true; }
bool QzUiGridCtrl::afterSortItems(const QzCellID&, int) { return true; }
bool QzUiGridCtrl::afterInsertRowCol(const QzCellID&) {
    setIsModified(true);
    return true;
}
bool QzUiGridCtrl::beforeDeleteRowCol(const QzCellID&) { return true; }
bool QzUiGridCtrl::afterDeleteRowCol(const QzCellID&) {
    setIsModified(true);
    return true;
}
bool QzUiGridCtrl::afterNewSelection(const QzCellID&) { return true; }

void QzUiGridCtrl::getComboBoxItems(CStringArray& items) const {
    for (const wchar_t* choice : {L"Choice 1", L"Choice 2", L"Choice 3", L"Choice 4", L"Choice 5"}) items.Add(choice);
}

void QzUiGridCtrl::getComboBoxImages(CWordArray&) const {}

void QzUiGridCtrl::getComboBoxStyle(DWORD& style) const { style = CBS_DROPDOWN; }

void QzUiGridCtrl::getSpinButtonData(CSpinButtonCtrl* spin) const {
    if (spin && spin->m_hWnd) spin->SetRange32(-100, 100);
}

void QzUiGridCtrl::getCheckBoxData(CString& text, int& image) const {
    const CString checked = zeva::ui::text(kTextChecked), unchecked = zeva::ui::text(kTextUnchecked);
    const CString on = zeva::ui::text(kTextOn), off = zeva::ui::text(kTextOff);
    if (text == unchecked) {
        text = checked;
        image += 1;
    } else if (text == checked) {
        text = unchecked;
        image -= 1;
    } else if (text == on) {
        text = off;
        image += 1;
    } else if (text == off) {
        text = on;
        image -= 1;
    }
}

void QzUiGridCtrl::callButtonDialog(CWnd* editor) {
    CColorDialog dialog(0, 0, editor);
    // Cancel keeps the text the editor had.
    if (dialog.DoModal() == IDOK && editor) {
        CString text;
        text.Format(L"%d", static_cast<int>(dialog.GetColor()));
        editor->SetWindowText(text);
    }
    afterEndInPlaceEdit(mCurrentCell, 0);
}

// ---- plain editor

BEGIN_MESSAGE_MAP(QzUiGridInPlaceEdit, CEdit)
ON_WM_KILLFOCUS()
ON_WM_CHAR()
ON_WM_KEYDOWN()
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

QzUiGridInPlaceEdit::QzUiGridInPlaceEdit(QzUiGridCtrl* grid, CRect& rect, DWORD style, const CString& text, int row,
                                         int col, UINT firstKey)
    : state(grid, text, row, col, firstKey), mEditRect(rect) {
    if (!Create(style | WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect, grid, QzUiGridCtrl::kEditorId)) {
        grid->retireEditor(this);
        return;
    }
    SetFont(grid->GetFont());
    SetWindowText(text);
    SetFocus();
    placeCaret(*this, firstKey);
}

BOOL QzUiGridInPlaceEdit::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_SYSCHAR) return TRUE;
    return CEdit::PreTranslateMessage(msg);
}

void QzUiGridInPlaceEdit::PostNcDestroy() { retire(this, state); }

void QzUiGridInPlaceEdit::endWith(UINT key) {
    state.lastKey = static_cast<int>(key);
    focusGrid(state);
}

void QzUiGridInPlaceEdit::OnKillFocus(CWnd* newWindow) {
    Default();
    if (focusGoesToCancel(newWindow)) return;
    if (newWindow && newWindow->GetDlgCtrlID() == 0 && newWindow->GetSafeHwnd() != state.gridWindow) return;
    if (state.ending) return;
    storeAndClose(m_hWnd, state);
}

void QzUiGridInPlaceEdit::OnChar(UINT ch, UINT, UINT) {
    if (ch == VK_TAB || ch == VK_RETURN) {
        endWith(ch);
        return;
    }
    if (ch == VK_ESCAPE) {
        SetWindowText(state.initialText);
        endWith(ch);
        return;
    }
    Default();
    // The editor grows to the right while the text does not fit.
    CString text;
    GetWindowText(text);
    CClientDC dc(this);
    CFont* font = GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    const int width = dc.GetTextExtent(text + L"  ").cx;
    if (old) dc.SelectObject(old);
    if (mEditRect.Width() < width) {
        CRect client;
        if (QzUiGridCtrl* grid = state.grid()) grid->GetClientRect(&client);
        mEditRect.right = std::min<int>(mEditRect.left + width, client.right);
        MoveWindow(mEditRect);
    }
}

void QzUiGridInPlaceEdit::OnKeyDown(UINT key, UINT, UINT) {
    if (isNavigationKey(key) && (state.exitOnArrows || ctrlHeld())) {
        endWith(key);
        return;
    }
    Default();
}

QzUiGridInPlaceSpin::QzUiGridInPlaceSpin(QzUiGridCtrl* grid, CRect& rect, DWORD style, DWORD side, const CString& text,
                                         int row, int col, UINT firstKey)
    : QzUiGridInPlaceEdit(grid, rect, style, text, row, col, firstKey) {
    if (!m_hWnd) return;
    mSpin = new CSpinButtonCtrl;
    if (mSpin->CreateEx(0, UPDOWN_CLASSW, L"", WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | side, rect, grid,
                        QzUiGridCtrl::kEditFieldId)) {
        mSpin->SetBuddy(this);
        grid->getSpinButtonData(mSpin);
    }
}

QzUiGridInPlaceSpin::~QzUiGridInPlaceSpin() {
    if (mSpin && mSpin->m_hWnd) mSpin->DestroyWindow();
    delete mSpin;
}

// ---- edit field of the combo box and button editors

BEGIN_MESSAGE_MAP(QzUiGridInPlaceFieldEdit, CEdit)
ON_WM_KILLFOCUS()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
END_MESSAGE_MAP()

BOOL QzUiGridInPlaceFieldEdit::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_SYSCHAR) return TRUE;
    if (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) {
        ::TranslateMessage(msg);
        ::DispatchMessageW(msg);
        return TRUE;
    }
    return CEdit::PreTranslateMessage(msg);
}

void QzUiGridInPlaceFieldEdit::OnKillFocus(CWnd* newWindow) {
    Default();
    if (focusGoesToCancel(newWindow)) return;
    if (mButtonOwner && static_cast<QzUiGridInPlaceButton*>(mOwner)->inDialog()) return;
    if (ending) return;
    const HWND self = m_hWnd;
    if (mButtonOwner) static_cast<QzUiGridInPlaceButton*>(mOwner)->endStep();
    else static_cast<QzUiGridInPlaceComboBox*>(mOwner)->endStep();
    // The owner (and this field with it) may be gone by now.
    if (::IsWindow(self)) ending = true;
}

void QzUiGridInPlaceFieldEdit::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if ((isNavigationKey(key) && ctrlHeld()) || key == VK_TAB) {
        mOwner->SendMessage(WM_KEYDOWN, key, MAKELPARAM(repeat, flags));
        return;
    }
    Default();
}

void QzUiGridInPlaceFieldEdit::OnKeyUp(UINT key, UINT repeat, UINT flags) {
    const bool ends = key == VK_TAB || key == VK_ESCAPE || (!mButtonOwner && key == VK_RETURN);
    if (ends) {
        mOwner->SendMessage(WM_KEYUP, key, MAKELPARAM(repeat, flags));
        return;
    }
    Default();
}

// ---- combo box editor

BEGIN_MESSAGE_MAP(QzUiGridInPlaceComboBox, CComboBox)
ON_WM_KILLFOCUS()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_CONTROL_REFLECT(CBN_EDITUPDATE, OnEditUpdate)
ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()

QzUiGridInPlaceComboBox::QzUiGridInPlaceComboBox(QzUiGridCtrl* grid, CRect& rect, DWORD style, const CString& text,
                                                 int row, int col, UINT firstKey)
    : state(grid, text, row, col, firstKey) {
    CRect drop = rect;
    drop.bottom -= 5;
    const int height = drop.Height();
    drop.bottom += mDropDownItems * height + GetSystemMetrics(SM_CYHSCROLL);
    if (!Create(style | WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | CBS_OWNERDRAWVARIABLE | CBS_AUTOHSCROLL |
                    CBS_HASSTRINGS,
                drop, grid, QzUiGridCtrl::kEditorId)) {
        grid->retireEditor(this);
        return;
    }
    SetFont(grid->GetFont());
    CStringArray items;
    grid->getComboBoxItems(items);
    CWordArray images;
    grid->getComboBoxImages(images);
    if (images.GetSize() > 0) mImageList = grid->imageList();
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        const int index = AddString(items[i]);
        if (i < images.GetSize() && mImageList && images[i] < mImageList->GetImageCount())
            SetItemData(index, images[i]);
    }
    SendMessage(CB_SETHORIZONTALEXTENT, 0);
    if (FindStringExact(-1, text) >= 0) SetCurSel(FindStringExact(-1, text));
    else if (SelectString(-1, text) < 0) SetWindowText(text);
    if ((style & CBS_DROPDOWNLIST) == CBS_DROPDOWNLIST) {
        SetFocus();
        return;
    }
    HWND field = ::GetDlgItem(m_hWnd, QzUiGridCtrl::kEditFieldId);
    if (field) mField.SubclassWindow(field);
    if (mField.m_hWnd) {
        mField.SetFocus();
        placeCaret(mField, firstKey);
    } else {
        SetFocus();
    }
}

BOOL QzUiGridInPlaceComboBox::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN) mAutoComplete = !(msg->wParam == VK_DELETE || msg->wParam == VK_BACK);
    return CComboBox::PreTranslateMessage(msg);
}

void QzUiGridInPlaceComboBox::PostNcDestroy() {
    if (mField.m_hWnd) mField.UnsubclassWindow();
    retire(this, state);
}

void QzUiGridInPlaceComboBox::endStep() { storeAndClose(m_hWnd, state); }

void QzUiGridInPlaceComboBox::OnKillFocus(CWnd* newWindow) {
    Default();
    if (focusGoesToCancel(newWindow) || mField.m_hWnd || state.ending) return;
    endStep();
}

void QzUiGridInPlaceComboBox::OnKeyDown(UINT key, UINT, UINT) {
    if ((isNavigationKey(key) && (state.exitOnArrows || ctrlHeld())) || key == VK_TAB) {
        state.lastKey = static_cast<int>(key);
        focusGrid(state);
        return;
    }
    Default();
}

void QzUiGridInPlaceComboBox::OnKeyUp(UINT key, UINT, UINT) {
    if (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE) {
        if (key == VK_ESCAPE) SetWindowText(state.initialText);
        state.lastKey = static_cast<int>(key);
        focusGrid(state);
        return;
    }
    Default();
}

void QzUiGridInPlaceComboBox::OnEditUpdate() {
    if (!mAutoComplete) return;
    CString typed;
    GetWindowText(typed);
    const int length = typed.GetLength();
    const LRESULT selection = SendMessage(CB_GETEDITSEL);
    const bool known = selection != -1;
    const int start = LOWORD(selection), end = HIWORD(selection);
    if (SelectString(-1, typed) < 0) {
        SetWindowText(typed);
        if (known) SetEditSel(start, end);
    }
    if (!known || end >= length) SetEditSel(length, -1);
    else SetEditSel(start, end);
    if (QzUiGridCtrl* grid = state.grid()) grid->afterEndInPlaceEdit(QzCellID(state.row, state.col), 0);
}

void QzUiGridInPlaceComboBox::OnSelChange() {
    CString text;
    GetWindowText(text);
    const int selected = GetCurSel();
    if (selected >= 0) GetLBText(selected, text);
    SetWindowText(text);
    if (QzUiGridCtrl* grid = state.grid())
        grid->saveInPlaceEdit(QzCellID(state.row, state.col), QzUiGridCtrl::kStoreOnlyKey);
}

void QzUiGridInPlaceComboBox::DrawItem(LPDRAWITEMSTRUCT dis) {
    const int count = GetCount();
    const int item = (dis->itemState & ODS_COMBOBOXEDIT) ? GetCurSel() : static_cast<int>(dis->itemID);
    if (item < 0 || item >= count) return;
    CDC* dc = CDC::FromHandle(dis->hDC);
    const bool selected = (dis->itemState & ODS_SELECTED) != 0;
    CRect rect(dis->rcItem);
    dc->FillSolidRect(rect, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    dc->SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    int left = rect.left + 2;
    const auto image = static_cast<int>(GetItemData(item));
    if (mImageList && image >= 0 && image < mImageList->GetImageCount()) {
        BITMAP info{};
        ::GetObjectW(mImageList->image(image), sizeof(info), &info);
        mImageList->Draw(dc, image, CPoint(left, rect.top + (rect.Height() - info.bmHeight) / 2), 0);
        left += info.bmWidth + 2;
    }
    CString text;
    GetLBText(item, text);
    dc->SetBkMode(TRANSPARENT);
    CRect textRect(left, rect.top, rect.right, rect.bottom);
    dc->DrawText(text, textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (dis->itemState & ODS_FOCUS) dc->DrawFocusRect(rect);
}

void QzUiGridInPlaceComboBox::MeasureItem(LPMEASUREITEMSTRUCT mis) {
    if (static_cast<int>(mis->itemID) < 0 || static_cast<int>(mis->itemID) >= GetCount()) return;
    QzUiGridCtrl* grid = state.grid();
    if (!grid) return;
    CClientDC dc(grid);
    CFont font;
    font.CreateFontIndirect(&grid->font());
    CFont* old = dc.SelectObject(&font);
    UINT height = static_cast<UINT>(dc.GetTextExtent(CString(L"Wg")).cy + 1);
    dc.SelectObject(old);
    const auto image = static_cast<int>(GetItemData(static_cast<int>(mis->itemID)));
    if (mImageList && image >= 0 && image < mImageList->GetImageCount()) {
        BITMAP info{};
        ::GetObjectW(mImageList->image(image), sizeof(info), &info);
        height = std::max(height, static_cast<UINT>(info.bmHeight + 1));
    }
    mis->itemHeight = std::max(mis->itemHeight, height);
}

// ---- button editor

BEGIN_MESSAGE_MAP(QzUiGridInPlaceButton, CComboBox)
ON_WM_KILLFOCUS()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_CONTROL_REFLECT(CBN_DROPDOWN, OnDropDown)
ON_CONTROL_REFLECT(CBN_CLOSEUP, OnCloseUp)
END_MESSAGE_MAP()

QzUiGridInPlaceButton::QzUiGridInPlaceButton(QzUiGridCtrl* grid, CRect& rect, const CString& text, int row, int col,
                                             UINT firstKey, bool editable, bool keepText)
    : state(grid, text, row, col, firstKey), mKeepText(keepText) {
    const DWORD style = (editable ? (WS_VSCROLL | CBS_DROPDOWN) : CBS_DROPDOWNLIST) | WS_CHILD | WS_VISIBLE |
                        WS_BORDER | CBS_AUTOHSCROLL;
    const int least = GetSystemMetrics(SM_CXVSCROLL) + 2 * blankWidth(grid);
    if (rect.Width() < least) rect.right = rect.left + least;
    if (!Create(style, rect, grid, QzUiGridCtrl::kEditorId)) {
        grid->retireEditor(this);
        return;
    }
    SetFont(grid->GetFont());
    SendMessage(CB_SETHORIZONTALEXTENT, 0);
    if (editable) {
        SetWindowText(text);
    } else {
        AddString(text);
        SetCurSel(0);
    }
    HWND field = ::GetDlgItem(m_hWnd, QzUiGridCtrl::kEditFieldId);
    if (field) mField.SubclassWindow(field);
    if (mField.m_hWnd) {
        mField.SetFocus();
        placeCaret(mField, firstKey);
    } else {
        SetFocus();
    }
}

BOOL QzUiGridInPlaceButton::PreTranslateMessage(MSG* msg) { return CComboBox::PreTranslateMessage(msg); }

void QzUiGridInPlaceButton::PostNcDestroy() {
    if (mField.m_hWnd) mField.UnsubclassWindow();
    retire(this, state);
}

void QzUiGridInPlaceButton::endStep() { storeAndClose(m_hWnd, state); }

void QzUiGridInPlaceButton::OnKillFocus(CWnd* newWindow) {
    Default();
    if (focusGoesToCancel(newWindow) || mField.m_hWnd || mInDialog || state.ending) return;
    endStep();
}

void QzUiGridInPlaceButton::OnKeyDown(UINT key, UINT, UINT) {
    if ((isNavigationKey(key) && (state.exitOnArrows || ctrlHeld())) || key == VK_TAB) {
        state.lastKey = static_cast<int>(key);
        focusGrid(state);
        return;
    }
    Default();
}

void QzUiGridInPlaceButton::OnKeyUp(UINT key, UINT, UINT) {
    if (key == VK_TAB || key == VK_ESCAPE) {
        if (key == VK_ESCAPE) SetWindowText(state.initialText);
        state.lastKey = static_cast<int>(key);
        focusGrid(state);
        return;
    }
    Default();
}

void QzUiGridInPlaceButton::OnDropDown() { PostMessage(CB_SHOWDROPDOWN, FALSE); }

void QzUiGridInPlaceButton::OnCloseUp() {
    mInDialog = true;
    QzUiGridCtrl* grid = state.grid();
    if (!grid) return;
    const QzCellID cell(state.row, state.col);
    if (mKeepText) {
        grid->callButtonDialog(this);
        grid->afterEndInPlaceEdit(cell, 0);
    } else {
        SetCurSel(0);
        grid->callButtonDialog(this);
        grid->afterEndInPlaceEdit(cell, 0);
        ResetContent();
        AddString(grid->itemText(grid->currentCell()));
        SetCurSel(0);
    }
    mInDialog = false;
}
