/// \file Bound list controls: check list boxes (with row buttons), the list box
/// with disabled rows, the list view, the progress bar and the slider.
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiCheckListBox.h"
#include "ZevaBaseUi/QzUiListBox.h"
#include "controls/BoundControl.h"
#include "kvwin/gdi.h"
#include "kvwin/gdiextra.h"

namespace {

// The first exchange binds the control to its dialog item and initialises it.
template <class Control, class T>
void bindControl(Control& control, QzUiLeafProperty<T>& leaf, CDataExchange* pDX) {
    if (leaf.isInit() || !pDX) return;
    DDX_Control(pDX, static_cast<int>(leaf.getId()), control);
    if (control.GetSafeHwnd()) leaf.setInit();
    (void)leaf.initialize();
}

// The width of a row's text in the list's font.
int listTextWidth(CWnd& list, const CString& text) {
    HDC dc = ::GetDC(list.GetSafeHwnd());
    if (!dc) return 0;
    HGDIOBJ old = nullptr;
    if (CFont* font = list.GetFont()) old = ::SelectObject(dc, static_cast<HFONT>(*font));
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.GetString(), text.GetLength(), &size);
    if (old) ::SelectObject(dc, old);
    ::ReleaseDC(list.GetSafeHwnd(), dc);
    return size.cx;
}

int widestRow(CListBox& list) {
    int widest = 0;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        list.GetText(i, text);
        widest = std::max(widest, listTextWidth(list, text));
    }
    return widest;
}

} // namespace

// ---- QzUiCheckListBox ------------------------------------------------------------------

BEGIN_MESSAGE_MAP(QzUiCheckListBox, CCheckListBox)
ON_CONTROL_REFLECT(LBN_SELCHANGE, OnCLSelChange)
ON_CONTROL_REFLECT(CLBN_CHKCHANGE, OnLBCheckSelChange)
END_MESSAGE_MAP()

QzUiCheckListBox::QzUiCheckListBox(unsigned int id) : QzUiLeafProperty<QzArray<bool>>(id) {}
QzUiCheckListBox::~QzUiCheckListBox() = default;

int QzUiCheckListBox::textWidth(const CString& text) { return listTextWidth(*this, text); }

int QzUiCheckListBox::AddString(const wchar_t* text, bool enabled) {
    const int index = CCheckListBox::AddString(text);
    Enable(GetCount() - 1, enabled ? TRUE : FALSE);
    updateScrollWidthForString(CString(text ? text : L""));
    return index;
}

int QzUiCheckListBox::DeleteString(unsigned int index) {
    const int result = CCheckListBox::DeleteString(index);
    updateScrollWidth();
    return result;
}

void QzUiCheckListBox::ResetContent() {
    CCheckListBox::ResetContent();
    updateScrollWidth();
}

void QzUiCheckListBox::updateScrollWidth() {
    m_maxWidth = widestRow(*this) + 3 * ::GetSystemMetrics(SM_CXBORDER) + ::GetSystemMetrics(SM_CXVSCROLL);
    SetHorizontalExtent(m_maxWidth);
}

void QzUiCheckListBox::updateScrollWidthForString(const CString& text) {
    const int width = textWidth(text) + ::GetSystemMetrics(SM_CXBORDER) + ::GetSystemMetrics(SM_CXVSCROLL);
    if (width <= m_maxWidth) return;
    m_maxWidth = width;
    SetHorizontalExtent(m_maxWidth);
}

void QzUiCheckListBox::checkAll(bool check) {
    QzArray<bool> states;
    getValue(states);
    for (INT_PTR i = 0; i < states.GetSize(); ++i)
        if (IsEnabled(static_cast<int>(i))) states[i] = check;
    setVal(states);
}

void QzUiCheckListBox::getValue(QzArray<bool>& states) {
    states.RemoveAll();
    for (int i = 0; GetSafeHwnd() && i < GetCount(); ++i) states.Add(GetCheck(i) != 0);
}

void QzUiCheckListBox::exchangeData(CDataExchange* pDX) {
    bindControl(*this, *this, pDX);
    if (pDX && GetSafeHwnd()) convert(pDX);
}

void QzUiCheckListBox::convert(CDataExchange* pDX) {
    if (pDX->m_bSaveAndValidate) {
        QzArray<bool> states;
        getValue(states);
        save();
        setVal(states);
        return;
    }
    // Rows the value has no entry for are unchecked, not read past its end.
    const QzArray<bool>& value = getVal();
    for (int i = 0; i < GetCount(); ++i) SetCheck(i, i < value.GetSize() && value[i] ? 1 : 0);
}

void QzUiCheckListBox::OnCLSelChange() {
    if (getContainer()) getContainer()->childWasChanged(this, 1);
}

void QzUiCheckListBox::OnLBCheckSelChange() {
    QzArray<bool> states;
    getValue(states);
    setVal(states);
    if (getContainer()) getContainer()->childWasChanged(this, 2);
}

// ---- JnUiCheckListBoxEx ----------------------------------------------------------------

BEGIN_MESSAGE_MAP(JnUiCheckListBoxEx, QzUiCheckListBox)
ON_WM_VSCROLL()
END_MESSAGE_MAP()

JnUiCheckListBoxEx::JnUiCheckListBoxEx(unsigned int id) : QzUiCheckListBox(id) {}
JnUiCheckListBoxEx::~JnUiCheckListBoxEx() = default;

RECT JnUiCheckListBoxEx::buttonRect(const RECT& item) {
    RECT r = item;
    r.right -= 4;
    r.left = r.right - 24;
    return r;
}

int JnUiCheckListBoxEx::AddString(const wchar_t* text, bool enabled, unsigned int buttonId) {
    const int index = QzUiCheckListBox::AddString(text, enabled);
    QzUiButton* button = nullptr;
    if (buttonId != 0 && getContainer()) {
        button = dynamic_cast<QzUiButton*>(getContainer()->getProperty(buttonId));
        if (button && button->GetSafeHwnd()) {
            ::SetParent(button->GetSafeHwnd(), GetSafeHwnd());
            button->ShowWindow(SW_HIDE);
            button->setFixForVista(true);
        } else {
            button = nullptr;
        }
    }
    m_buttons.Add(button);
    return index;
}

void JnUiCheckListBoxEx::ResetContent() {
    m_buttons.RemoveAll();
    QzUiCheckListBox::ResetContent();
}

void JnUiCheckListBoxEx::DrawItem(LPDRAWITEMSTRUCT dis) {
    QzUiCheckListBox::DrawItem(dis);
    if (!dis || !(dis->itemAction & (ODA_SELECT | ODA_DRAWENTIRE))) return;
    const int row = static_cast<int>(dis->itemID);
    if (row < 0 || row >= m_buttons.GetSize() || !m_buttons[row]) return;
    RECT face = buttonRect(dis->rcItem);
    if (m_themeUtil.openThemeData(GetSafeHwnd(), L"BUTTON")) {
        m_themeUtil.drawThemeBackground(dis->hDC, 1, 5, &face);
        face.bottom += 2;
        m_themeUtil.drawThemeText(dis->hDC, 1, 5, L"...", 3, DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0, &face);
        m_themeUtil.closeThemeData();
    } else {
        ::DrawFrameControl(dis->hDC, &face, DFC_BUTTON, DFCS_BUTTONPUSH);
        ::SetBkMode(dis->hDC, TRANSPARENT);
        ::DrawTextW(dis->hDC, L"...", 3, &face, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    moveButtons(!((dis->itemAction & ODA_DRAWENTIRE) && m_themeUtil.isThemeActive()));
    showButton(row, SW_SHOWNORMAL);
}

void JnUiCheckListBoxEx::moveButtons(bool force) {
    for (INT_PTR i = 0; i < m_buttons.GetSize(); ++i) {
        QzUiButton* button = m_buttons[i];
        if (!button || !button->GetSafeHwnd()) continue;
        RECT current{};
        ::GetWindowRect(button->GetSafeHwnd(), &current);
        POINT corners[2] = {{current.left, current.top}, {current.right, current.bottom}};
        ::ScreenToClient(GetSafeHwnd(), &corners[0]);
        ::ScreenToClient(GetSafeHwnd(), &corners[1]);
        RECT item{};
        GetItemRect(static_cast<int>(i), &item);
        RECT target = buttonRect(item);
        if (m_scrolling) {
            target.top += 1;
            target.bottom += 1;
        }
        const bool differs = corners[0].x != target.left || corners[0].y != target.top ||
                             corners[1].x != target.right || corners[1].y != target.bottom;
        if (!differs && !force) continue;
        button->ShowWindow(SW_HIDE);
        ::MoveWindow(button->GetSafeHwnd(), target.left, target.top, target.right - target.left,
                     target.bottom - target.top, FALSE);
    }
}

void JnUiCheckListBoxEx::showButton(int row, int showCommand) {
    if (row < 0 || row >= m_buttons.GetSize() || !m_buttons[row] || !m_buttons[row]->GetSafeHwnd()) return;
    QzUiButton* button = m_buttons[row];
    const bool visible = button->IsWindowVisible() != FALSE;
    if (m_themeUtil.isThemeActive() && visible == (showCommand != SW_HIDE)) return;
    button->ShowWindow(showCommand);
    if (showCommand != SW_HIDE) {
        button->Invalidate(TRUE);
        button->UpdateWindow();
    }
}

void JnUiCheckListBoxEx::OnVScroll(UINT, UINT, CScrollBar* bar) {
    Default();
    if (bar) return;
    m_scrolling = true;
    moveButtons(false);
    for (INT_PTR i = 0; i < m_buttons.GetSize(); ++i) {
        QzUiButton* button = m_buttons[i];
        if (!button || !button->GetSafeHwnd()) continue;
        RECT item{};
        GetItemRect(static_cast<int>(i), &item);
        const bool shown = item.right - item.left > 0;
        button->ShowWindow(shown ? SW_SHOW : SW_HIDE);
        if (shown) {
            button->Invalidate(TRUE);
            button->UpdateWindow();
        }
    }
    m_scrolling = false;
}

// ---- QzUiListBox -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(QzUiListBox, CListBox)
ON_CONTROL_REFLECT(LBN_SELCHANGE, OnLBSelChange)
END_MESSAGE_MAP()

QzUiListBox::QzUiListBox(unsigned int id) : QzUiLeafProperty<int>(id) { initVal(0); }
QzUiListBox::~QzUiListBox() = default;

void QzUiListBox::PreSubclassWindow() {
    ModifyStyle(0, LBS_HASSTRINGS | LBS_WANTKEYBOARDINPUT);
    CListBox::PreSubclassWindow();
}

int QzUiListBox::AddString(const wchar_t* text, bool enabled) {
    const int index = CListBox::AddString(text);
    CListBox::SetItemData(GetCount() - 1, enabled ? 1 : 0);
    if (index >= 0) updateWidth(CString(text ? text : L""));
    return index;
}

int QzUiListBox::InsertString(int index, const wchar_t* text) {
    const int result = CListBox::InsertString(index, text);
    if (result >= 0) updateWidth(CString(text ? text : L""));
    return result;
}

int QzUiListBox::DeleteString(unsigned int index) {
    const int result = CListBox::DeleteString(index);
    if (result >= 0) {
        m_maxWidth = GetCount() > 0 ? widestRow(*this) + 3 * ::GetSystemMetrics(SM_CXBORDER) : 0;
        SetHorizontalExtent(m_maxWidth);
    }
    return result;
}

void QzUiListBox::ResetContent() {
    CListBox::ResetContent();
    m_maxWidth = 0;
}

void QzUiListBox::updateWidth(const CString& text) {
    const int width = listTextWidth(*this, text) + 3 * ::GetSystemMetrics(SM_CXBORDER);
    if (width <= m_maxWidth) return;
    m_maxWidth = width;
    SetHorizontalExtent(m_maxWidth);
}

BOOL QzUiListBox::IsItemEnabled(unsigned int index) const {
    if (!GetSafeHwnd() || index >= static_cast<unsigned>(GetCount())) return TRUE;
    return (CListBox::GetItemData(static_cast<int>(index)) & 1) ? TRUE : FALSE;
}

void QzUiListBox::exchangeData(CDataExchange* pDX) {
    bindControl(*this, *this, pDX);
    if (pDX && GetSafeHwnd()) convert(pDX);
}

void QzUiListBox::convert(CDataExchange* pDX) {
    if (pDX->m_bSaveAndValidate) {
        save();
        setVal(GetCurSel());
        return;
    }
    SetCurSel(getVal());
}

void QzUiListBox::DrawItem(LPDRAWITEMSTRUCT dis) {
    if (!dis) return;
    const int row = static_cast<int>(dis->itemID);
    if (row >= 0 && (dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) {
        const bool disabled = !IsWindowEnabled() || !IsItemEnabled(static_cast<unsigned>(row));
        COLORREF text = disabled ? RGB(128, 128, 128) : ::GetSysColor(COLOR_WINDOWTEXT);
        COLORREF back = ::GetSysColor(COLOR_WINDOW);
        if (text == back) text = RGB(192, 192, 192);
        if (!disabled && (dis->itemState & ODS_SELECTED)) {
            text = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
            back = ::GetSysColor(COLOR_HIGHLIGHT);
        }
        const COLORREF oldText = ::SetTextColor(dis->hDC, text);
        const COLORREF oldBack = ::SetBkColor(dis->hDC, back);
        CString label;
        GetText(row, label);
        ::ExtTextOutW(dis->hDC, dis->rcItem.left + 2, dis->rcItem.top + 2, ETO_OPAQUE, &dis->rcItem, label.GetString(),
                      static_cast<UINT>(label.GetLength()), nullptr);
        ::SetTextColor(dis->hDC, oldText);
        ::SetBkColor(dis->hDC, oldBack);
    }
    if (dis->itemAction & ODA_FOCUS) ::DrawFocusRect(dis->hDC, &dis->rcItem);
}

void QzUiListBox::OnLBSelChange() {
    setVal(GetCurSel());
    if (getVal() != getOldVal() && getContainer()) getContainer()->childWasChanged(this, 0);
}

// ---- JnUiListCtrl, JnUiProgressCtrl --------------------------------------------------------

JnUiListCtrl::JnUiListCtrl(unsigned int id) : QzUiLeafProperty<int>(id) { initVal(0); }
JnUiListCtrl::~JnUiListCtrl() = default;
void JnUiListCtrl::exchangeData(CDataExchange* pDX) { bindControl(*this, *this, pDX); }

JnUiProgressCtrl::JnUiProgressCtrl(unsigned int id) : QzUiLeafProperty<int>(id) { initVal(0); }
JnUiProgressCtrl::~JnUiProgressCtrl() = default;
void JnUiProgressCtrl::exchangeData(CDataExchange* pDX) { bindControl(*this, *this, pDX); }

// ---- QzUiSliderCtrl --------------------------------------------------------------------

BEGIN_MESSAGE_MAP(QzUiSliderCtrl, CSliderCtrl)
KV_MSG_ENTRY(WM_REFLECT_BASE + WM_HSCROLL, 0, 0, 0, self_->HScroll(LOWORD(w_), HIWORD(w_)); return true;)
KV_MSG_ENTRY(WM_REFLECT_BASE + WM_VSCROLL, 0, 0, 0, self_->HScroll(LOWORD(w_), HIWORD(w_)); return true;)
END_MESSAGE_MAP()

QzUiSliderCtrl::QzUiSliderCtrl(unsigned int id) : QzUiLeafProperty<int>(id) { initVal(0); }
QzUiSliderCtrl::~QzUiSliderCtrl() = default;

void QzUiSliderCtrl::exchangeData(CDataExchange* pDX) {
    bindControl(*this, *this, pDX);
    if (pDX && GetSafeHwnd()) convert(pDX);
}

void QzUiSliderCtrl::convert(CDataExchange* pDX) {
    if (pDX->m_bSaveAndValidate) {
        const int position = GetPos();
        save();
        setVal(position);
        return;
    }
    SetPos(getVal());
}

void QzUiSliderCtrl::HScroll(UINT code, UINT) { informTheParent(code); }

void QzUiSliderCtrl::informTheParent(UINT code) {
    CWnd* parent = GetParent();
    if (!parent || !parent->UpdateData(TRUE) || !getContainer()) return;
    if (getVal() != getOldVal()) getContainer()->childWasChanged(this, code == TB_THUMBPOSITION ? 1 : 0);
}
