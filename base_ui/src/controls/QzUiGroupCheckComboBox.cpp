/// \file The group check combo box: grouped checked items, the title made of
/// them, the checks toggled in the open list and the selection kept in the
/// settings.
#include "ZevaBaseUi/QzUiGroupCheckComboBox.h"

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "controls/BoundControl.h"
#include "kvwin/gdi.h"
#include "kvwin/gdiextra.h"

namespace {

// Cleared by a toggle in the open list so that the button release keeps it open.
bool s_closeList = true;

constexpr int kCheckColumn = 20;

int lineHeight(HDC dc) {
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    return tm.tmHeight + tm.tmExternalLeading;
}

} // namespace

// ---- helper ---------------------------------------------------------------------------

QzUiGroupCheckComboBox* QzUiGroupCheckComboHelper::activeCombo() {
    QzUiComboHelper* active = activeHelper();
    return active ? dynamic_cast<QzUiGroupCheckComboBox*>(active->getComboBox()) : nullptr;
}

CString QzUiGroupCheckComboHelper::GetItemText(int index) {
    QzUiGroupCheckComboBox* combo = activeCombo();
    if (!combo) return CString();
    return combo->isHeader(index) ? combo->GetText(index) : CString(L"  ") + combo->GetText(index);
}

int QzUiGroupCheckComboHelper::GetListItemSpacer(int) {
    HDC dc = getToolTipDC();
    if (!dc) return 4;
    const int spacer = lineHeight(dc) + 4;
    ::ReleaseDC(getToolTipHWND(), dc);
    return spacer;
}

CString QzUiGroupCheckComboHelper::GetEditText() {
    QzUiGroupCheckComboBox* combo = activeCombo();
    return combo ? combo->GetTitleText() : CString();
}

bool QzUiGroupCheckComboHelper::isItemBold(int index) {
    QzUiGroupCheckComboBox* combo = activeCombo();
    return combo && combo->isHeader(index);
}

LRESULT QzUiGroupCheckComboHelper::ListBoxWndProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    QzUiGroupCheckComboBox* combo = activeCombo();
    if (!combo) return 0;
    switch (message) {
    case WM_CHAR: {
        if (wParam != L' ' || !combo->GetDroppedState()) return 0;
        const int current = combo->GetCurSel();
        if (current < 0) return 0;
        combo->SetCheck(current, combo->GetCheck(current) == 0, true, true);
        combo->updateTitleText();
        ::InvalidateRect(list, nullptr, FALSE);
        return -1;
    }
    case WM_LBUTTONDOWN: {
        RECT client{};
        ::GetClientRect(list, &client);
        const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (!::PtInRect(&client, p)) return 0;
        s_closeList = false;
        const int itemHeight = static_cast<int>(::SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
        if (itemHeight <= 0) return 0;
        const int row = static_cast<int>(::SendMessageW(list, LB_GETTOPINDEX, 0, 0)) + p.y / itemHeight;
        RECT column = client;
        column.right = kCheckColumn;
        RECT item{};
        const bool rowExists =
            ::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)) != LB_ERR;
        if (::PtInRect(&column, p)) {
            if (rowExists && ::PtInRect(&item, p)) {
                combo->SetCheck(row, combo->GetCheck(row) == 0, true, true);
                ::InvalidateRect(list, nullptr, FALSE);
                combo->SendMessage(QzUiGroupCheckComboBox::kSelectionChanged, static_cast<WPARAM>(row), 0);
                combo->updateTitleText();
            }
        } else if (combo->toggleCheckedItem(row)) {
            combo->SendMessage(QzUiGroupCheckComboBox::kSelectionChanged, static_cast<WPARAM>(row), 0);
            s_closeList = true;
            combo->updateTitleText();
        }
        return 0;
    }
    case WM_LBUTTONUP: return s_closeList ? 0 : -2;
    default: return 0;
    }
}

// ---- the combo box ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(QzUiGroupCheckComboBox, CComboBox)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_MESSAGE(WM_MOUSEWHEEL, OnMouseWheel)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_MESSAGE(WM_MOUSEHOVER, OnMouseOver)
ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
ON_CONTROL_REFLECT(CBN_DROPDOWN, OnDropDown)
ON_CONTROL_REFLECT(CBN_CLOSEUP, OnCloseUp)
ON_MESSAGE(QzUiGroupCheckComboBox::kSelectionChanged, OnSelectionChanged)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

QzUiGroupCheckComboBox::QzUiGroupCheckComboBox(unsigned int id, CWnd* messageOwner)
    : QzUiLeafProperty<QzArray<int>>(id), mHelper(this), m_messageOwner(messageOwner) {}

QzUiGroupCheckComboBox::~QzUiGroupCheckComboBox() {
    deleteRecords();
    delete m_boldFont;
    delete m_backBrush;
}

BOOL QzUiGroupCheckComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    style = (style & ~0xFu) | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS;
    return CComboBox::Create(style, rect, parent, id);
}

void QzUiGroupCheckComboBox::PreSubclassWindow() {
    CComboBox::PreSubclassWindow();
    if (m_toolTip == 1) mHelper.InstallHookForListboxAndEditbox();
}

tagCHECKCOMBOITEM* QzUiGroupCheckComboBox::GetCustomItemData(int index) {
    if (!GetSafeHwnd() || index < 0 || index >= GetCount()) return nullptr;
    return reinterpret_cast<tagCHECKCOMBOITEM*>(CComboBox::GetItemData(index));
}

int QzUiGroupCheckComboBox::SetCustomItemData(int index, tagCHECKCOMBOITEM* record) {
    if (!GetSafeHwnd() || index < 0 || index >= GetCount()) return -1;
    return CComboBox::SetItemData(index, reinterpret_cast<DWORD_PTR>(record));
}

void QzUiGroupCheckComboBox::deleteRecords() {
    if (GetSafeHwnd()) {
        for (int i = 0; i < GetCount(); ++i) {
            delete GetCustomItemData(i);
            CComboBox::SetItemData(i, 0);
        }
    }
    m_curListItem = nullptr;
    m_groupSizes.clear();
}

int QzUiGroupCheckComboBox::AddString(const wchar_t* text, int group, COLORREF textColor, COLORREF selTextColor) {
    if (!GetSafeHwnd() || group > m_groupCount + 1) return -1;
    auto* record = new tagCHECKCOMBOITEM;
    record->textColor = textColor;
    record->selTextColor = selTextColor;
    record->group = group;
    record->text = text ? text : L"";
    if (group > m_groupCount) {
        ++m_groupCount;
        record->flags |= kHeaderFlag;
    }
    const int position = record->flags & kHeaderFlag ? -1 : memberPosition(group);
    if (position < -1) {
        delete record;
        return -1;
    }
    const int index = position < 0 ? CComboBox::AddString(record->text.GetString())
                                   : CComboBox::InsertString(position, record->text.GetString());
    if (index < 0 || SetCustomItemData(index, record) == CB_ERR) {
        delete record;
        return -1;
    }
    if (group >= 0) {
        if (static_cast<size_t>(group) >= m_groupSizes.size()) m_groupSizes.resize(static_cast<size_t>(group) + 1, 0);
        ++m_groupSizes[static_cast<size_t>(group)];
    }
    m_curListItem = record;
    return index;
}

int QzUiGroupCheckComboBox::memberPosition(int group) {
    // The list stays ordered by group (a header opens the next group at the end,
    // a member goes behind the last item of its group), so a member's place is
    // the first item of a later group. The group sizes give it at once; the two
    // items around it confirm it, and where they do not (items put in by other
    // means) the list is halved. -2 when an item has no record.
    const int count = GetCount();
    if (group >= 0) {
        int expected = 0;
        for (size_t g = 0; g <= static_cast<size_t>(group) && g < m_groupSizes.size(); ++g) expected += m_groupSizes[g];
        if (expected <= count) {
            const tagCHECKCOMBOITEM* before = expected > 0 ? GetCustomItemData(expected - 1) : nullptr;
            const tagCHECKCOMBOITEM* after = expected < count ? GetCustomItemData(expected) : nullptr;
            if ((expected == 0 || (before && before->group <= group)) &&
                (expected == count || (after && after->group > group)))
                return expected < count ? expected : -1;
        }
    }
    int low = 0, high = count;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const tagCHECKCOMBOITEM* other = GetCustomItemData(middle);
        if (!other) return -2;
        if (other->group > group) high = middle;
        else low = middle + 1;
    }
    return low < count ? low : -1;
}

int QzUiGroupCheckComboBox::DeleteString(unsigned int index) {
    if (!GetSafeHwnd() || index >= static_cast<unsigned>(GetCount())) return -1;
    tagCHECKCOMBOITEM* record = GetCustomItemData(static_cast<int>(index));
    if (record == m_curListItem) m_curListItem = nullptr;
    if (record && record->group >= 0 && static_cast<size_t>(record->group) < m_groupSizes.size() &&
        m_groupSizes[static_cast<size_t>(record->group)] > 0)
        --m_groupSizes[static_cast<size_t>(record->group)];
    delete record;
    return CComboBox::DeleteString(index);
}

void QzUiGroupCheckComboBox::ResetContent() {
    deleteRecords();
    m_groupCount = 0;
    m_previousSelection = 0;
    if (GetSafeHwnd()) CComboBox::ResetContent();
}

CString QzUiGroupCheckComboBox::GetText(int index) {
    tagCHECKCOMBOITEM* record = GetCustomItemData(index);
    return record ? record->text : CString();
}

void QzUiGroupCheckComboBox::SetText(int index, const CString& text) {
    if (tagCHECKCOMBOITEM* record = GetCustomItemData(index)) record->text = text;
}

int QzUiGroupCheckComboBox::SetItemData(int index, unsigned long long data) {
    tagCHECKCOMBOITEM* record = GetCustomItemData(index);
    if (!record) return -1;
    record->itemData = data;
    return 0;
}

unsigned long long QzUiGroupCheckComboBox::GetItemData(int index) {
    tagCHECKCOMBOITEM* record = GetCustomItemData(index);
    return record ? record->itemData : 0;
}

int QzUiGroupCheckComboBox::GetItemGroup(int index) {
    tagCHECKCOMBOITEM* record = GetCustomItemData(index);
    return record ? record->group : -1;
}

bool QzUiGroupCheckComboBox::isHeader(int index) {
    tagCHECKCOMBOITEM* record = GetCustomItemData(index);
    return record && (record->flags & kHeaderFlag);
}

int QzUiGroupCheckComboBox::GetHeaderPos(int group) {
    for (int i = 0; GetSafeHwnd() && i < GetCount(); ++i)
        if (GetItemGroup(i) == group) return i;
    return -1;
}

HWND QzUiGroupCheckComboBox::GetEditBox() const {
    HWND edit = mHelper.getComboInfo().hwndItem;
    return edit && ::IsWindow(edit) ? edit : nullptr;
}

HWND QzUiGroupCheckComboBox::GetListBox() const {
    HWND list = mHelper.getComboInfo().hwndList;
    return list && ::IsWindow(list) ? list : nullptr;
}

int QzUiGroupCheckComboBox::GetCheck(int index) {
    tagCHECKCOMBOITEM* record = GetCustomItemData(index);
    return record ? static_cast<int>(record->flags & kCheckedFlag) : 0;
}

int QzUiGroupCheckComboBox::SetCheck(int index, bool check, bool propagate, bool save) {
    if (!GetSafeHwnd() || index < 0 || index >= GetCount()) return -1;
    tagCHECKCOMBOITEM* record = GetCustomItemData(index);
    if (!record) record = new tagCHECKCOMBOITEM;
    record->flags = check ? (record->flags | kCheckedFlag) : (record->flags & ~kCheckedFlag);
    const int result = SetCustomItemData(index, record);
    if (propagate) {
        const int group = record->group;
        if (record->flags & kHeaderFlag) {
            for (int i = index + 1; i < GetCount() && GetItemGroup(i) == group; ++i) SetCheck(i, check, false, false);
        } else {
            const int header = GetHeaderPos(group);
            bool all = true;
            for (int i = header + 1; header >= 0 && i < GetCount() && GetItemGroup(i) == group; ++i)
                all = all && GetCheck(i) != 0;
            if (header >= 0) SetCheck(header, all, false, false);
        }
    }
    if (save) saveDataFromCombo();
    return result;
}

void QzUiGroupCheckComboBox::SelectAll(bool check) {
    for (int i = 0; GetSafeHwnd() && i < GetCount(); ++i) SetCheck(i, check, true, false);
}

bool QzUiGroupCheckComboBox::toggleCheckedItem(int index) {
    if (getSelectionCount(true) >= 2) return false;
    for (int i = 0; i < GetCount(); ++i)
        if (GetCheck(i)) SetCheck(i, false, true, false);
    SetCheck(index, true, true, false);
    saveDataFromCombo();
    return true;
}

int QzUiGroupCheckComboBox::getSelectionCount(bool includeHeaders) {
    int count = 0;
    for (int i = 0; GetSafeHwnd() && i < GetCount(); ++i)
        if (GetCheck(i) && (includeHeaders || !isHeader(i))) ++count;
    return count;
}

int QzUiGroupCheckComboBox::getSelItemIndex(bool includeHeaders) {
    int found = -2;
    for (int i = 0; GetSafeHwnd() && i < GetCount(); ++i) {
        if (!GetCheck(i)) continue;
        if (found != -2) return -1;
        if (!isHeader(i) || includeHeaders) found = i;
    }
    return found;
}

void QzUiGroupCheckComboBox::updateTitleText() {
    if (!m_changeTitleWithSelection) return;
    const QzArray<int>& value = getVal();
    CString title, run;
    int lastGroup = 0;
    const auto closeRun = [&]() {
        if (m_includeGroupsInTitle) {
            CString withCaption;
            withCaption.Format(L"%s _ %s", run.GetString(), GetText(GetHeaderPos(lastGroup)).GetString());
            run = withCaption;
        }
        if (title.IsEmpty()) {
            title = run;
        } else {
            CString joined;
            joined.Format(L"%s | %s", title.GetString(), run.GetString());
            title = joined;
        }
    };
    for (INT_PTR k = 0; k < value.GetSize(); ++k) {
        const int j = value[k];
        if (isHeader(j)) continue;
        const int g = GetItemGroup(j);
        if (g != lastGroup) {
            if (!run.IsEmpty()) closeRun();
            run.Empty();
            lastGroup = g;
        }
        if (run.IsEmpty()) {
            run = GetText(j);
        } else {
            CString joined;
            joined.Format(L"%s ; %s", run.GetString(), GetText(j).GetString());
            run = joined;
        }
    }
    if (!run.IsEmpty()) closeRun();
    if (title.IsEmpty()) {
        for (int i = 0; GetSafeHwnd() && i < GetCount(); ++i)
            if (isHeader(i)) {
                title = GetText(i);
                break;
            }
    }
    m_titleText = title;
    if (GetSafeHwnd()) {
        Invalidate(TRUE);
        UpdateWindow();
    }
}

void QzUiGroupCheckComboBox::SetBackColor(COLORREF color) {
    delete m_backBrush;
    m_backBrush = new CBrush(color);
    if (GetSafeHwnd()) {
        Invalidate(TRUE);
        UpdateWindow();
    }
}

void QzUiGroupCheckComboBox::SetFont(CFont* font, BOOL) {
    if (m_normalFont || !font) return;
    m_normalFont = font;
    if (GetSafeHwnd()) CWnd::SetFont(font, TRUE);
    LOGFONTW lf{};
    if (!font->GetLogFont(&lf)) return;
    lf.lfWeight = 700;
    delete m_boldFont;
    m_boldFont = new CFont;
    m_boldFont->CreateFontIndirect(&lf);
    if (GetSafeHwnd()) SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), lf.lfHeight);
}

void QzUiGroupCheckComboBox::saveDataFromCombo() {
    QzArray<int> checked;
    for (int i = 0; GetSafeHwnd() && i < GetCount(); ++i)
        if (GetCheck(i)) checked.Add(i);
    save();
    setVal(checked);
}

void QzUiGroupCheckComboBox::setDataInCombo() {
    const QzArray<int> value = getVal();
    for (int i = 0; GetSafeHwnd() && i < GetCount(); ++i) SetCheck(i, value.contains(i), true, false);
}

bool QzUiGroupCheckComboBox::saveSelectionToReg(const CString& section) {
    QzRegistry_ registry(section, KvDb::kForWrite, CString(), false);
    KvArray<int> checked;
    for (int i = 0; GetSafeHwnd() && i < GetCount(); ++i)
        if (GetCheck(i)) checked.append(i);
    CString name;
    name.Format(L"%d", static_cast<int>(getId()));
    return registry.setIntArray(name.GetString(), checked);
}

bool QzUiGroupCheckComboBox::restoreSelectionFromReg(const CString& section) {
    QzRegistry_ registry(section, KvDb::kForWrite, CString(), false);
    KvArray<int> stored;
    CString name;
    name.Format(L"%d", static_cast<int>(getId()));
    if (!registry.getIntArray(name.GetString(), stored)) return false;
    // Only indices of items the list holds: a stored list of another fill (or
    // a damaged value) must not put indices of nothing into the value.
    QzArray<int> kept;
    const int count = GetSafeHwnd() ? GetCount() : 0;
    for (int k = 0; k < stored.length(); ++k) {
        if (stored[k] < 0 || stored[k] >= count) continue;
        SetCheck(stored[k], true, false, false);
        kept.Add(stored[k]);
    }
    setVal(kept);
    return true;
}

void QzUiGroupCheckComboBox::exchangeData(CDataExchange* pDX) {
    if (!isInit()) {
        if (!pDX) return;
        DDX_Control(pDX, static_cast<int>(getId()), *this);
        if (GetSafeHwnd()) setInit();
        (void)initialize();
    }
    if (pDX && GetSafeHwnd()) convert(pDX);
}

void QzUiGroupCheckComboBox::convert(CDataExchange* pDX) {
    if (pDX->m_bSaveAndValidate) {
        // Only marks the control for a failed exchange: the window it answers is not needed.
        (void)pDX->PrepareEditCtrl(static_cast<int>(getId()));
        saveDataFromCombo();
    } else {
        setDataInCombo();
    }
    updateTitleText();
}

void QzUiGroupCheckComboBox::DrawItem(LPDRAWITEMSTRUCT dis) {
    if (!dis) return;
    HDC dc = dis->hDC;
    const bool field = (dis->itemState & ODS_COMBOBOXEDIT) != 0;
    if (!field && static_cast<int>(dis->itemID) < 0) return;
    CString text;
    bool checked = false, header = false;
    COLORREF textColor = ::GetSysColor(COLOR_WINDOWTEXT), selColor = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    if (field) {
        text = m_titleText;
    } else {
        tagCHECKCOMBOITEM* record = GetCustomItemData(static_cast<int>(dis->itemID));
        if (!record) return;
        text = record->text;
        checked = (record->flags & kCheckedFlag) != 0;
        header = (record->flags & kHeaderFlag) != 0;
        textColor = record->textColor;
        selColor = record->selTextColor;
    }
    if (!m_normalFont || !m_boldFont) SetFont(GetFont());
    RECT textRect = dis->rcItem;
    if (!field) {
        RECT cell = dis->rcItem;
        cell.left = 0;
        cell.right = lineHeight(dc) + 6;
        ::FillRect(dc, &cell, ::GetSysColorBrush(COLOR_WINDOW));
        cell.top += 1;
        cell.bottom -= 1;
        ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
        ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
        ::DrawFrameControl(dc, &cell, DFC_BUTTON, DFCS_BUTTONCHECK | (checked ? DFCS_CHECKED : 0));
        textRect.left = cell.right;
    }
    const bool selected = (dis->itemState & ODS_SELECTED) != 0;
    ::SetBkColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    ::SetTextColor(dc, selected ? selColor : textColor);
    CFont* font = header ? m_boldFont : m_normalFont;
    HGDIOBJ old = font ? ::SelectObject(dc, static_cast<HFONT>(*font)) : nullptr;
    if (!field && !header) text = CString(L"  ") + text;
    // The ground, then the text: one too long for the box ends on a whole word with "...".
    ::ExtTextOutW(dc, textRect.left + 4, textRect.top, ETO_OPAQUE, &textRect, L"", 0, nullptr);
    RECT drawn{textRect.left + 4, textRect.top, textRect.right, textRect.bottom};
    ::DrawTextW(dc, text.GetString(), text.GetLength(), &drawn, DT_SINGLELINE | DT_NOPREFIX | DT_WORD_ELLIPSIS);
    if (selected && (dis->itemState & ODS_FOCUS)) ::DrawFocusRect(dc, &textRect);
    if (old) ::SelectObject(dc, old);
}

void QzUiGroupCheckComboBox::MeasureItem(LPMEASUREITEMSTRUCT mis) {
    if (!mis || !GetSafeHwnd()) return;
    CFont* font = GetFont();
    if (!font) return;
    HDC dc = ::GetDC(GetSafeHwnd());
    HGDIOBJ old = ::SelectObject(dc, static_cast<HFONT>(*font));
    if (old) {
        mis->itemHeight = static_cast<UINT>(lineHeight(dc) + 2);
        ::SelectObject(dc, old);
    }
    ::ReleaseDC(GetSafeHwnd(), dc);
}

int QzUiGroupCheckComboBox::OnCreate(CREATESTRUCTW* cs) {
    if (CComboBox::OnCreate(cs) == -1) return -1;
    delete m_backBrush;
    m_backBrush = new CBrush(::GetSysColor(COLOR_WINDOW));
    return 0;
}

void QzUiGroupCheckComboBox::OnDestroy() {
    deleteRecords();
    m_groupCount = 0;
    m_previousSelection = 0;
    Default();
}

LRESULT QzUiGroupCheckComboBox::OnMouseWheel(WPARAM, LPARAM) { return 1; }

void QzUiGroupCheckComboBox::OnMouseMove(UINT flags, CPoint point) {
    mHelper.HandleOnMouseMove(flags, point);
    Default();
}

void QzUiGroupCheckComboBox::OnLButtonDown(UINT flags, CPoint point) {
    mHelper.HandleOnLButtonDown(flags, point);
    Default();
}

void QzUiGroupCheckComboBox::OnLButtonUp(UINT, CPoint) { Default(); }

LRESULT QzUiGroupCheckComboBox::OnMouseOver(WPARAM wParam, LPARAM lParam) {
    return m_toolTip ? mHelper.HandleOnMouseOver(wParam, lParam) : -1;
}

LRESULT QzUiGroupCheckComboBox::OnMouseLeave(WPARAM, LPARAM) { return 0; }

void QzUiGroupCheckComboBox::OnDropDown() { mHelper.HandleOnDropDown(); }

void QzUiGroupCheckComboBox::OnCloseUp() {
    if (getSelectionCount(true) == 0 && m_showErrorOnEmptySelection) {
        ::MessageBoxW(m_messageOwner ? m_messageOwner->GetSafeHwnd() : nullptr, zeva::ui::text(10409).GetString(),
                      zeva::ui::text(zeva::ui::kTextCaption).GetString(), MB_OK | MB_ICONWARNING);
        SetFocus();
        ShowDropDown(TRUE);
        SetFocus();
    }
    mHelper.HandleOnCloseUp();
}

LRESULT QzUiGroupCheckComboBox::OnSelectionChanged(WPARAM wParam, LPARAM) {
    CWnd* parent = GetParent();
    if (!parent) return 1;
    if (parent->UpdateData(TRUE) && getContainer()) getContainer()->childWasChanged(this, 0);
    m_previousSelection = static_cast<int>(wParam);
    return 1;
}

HBRUSH QzUiGroupCheckComboBox::CtlColor(CDC*, UINT) {
    return m_backBrush ? static_cast<HBRUSH>(*m_backBrush) : nullptr;
}
