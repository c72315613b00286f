#include "kvui/ColorCombos.h"

#include "kvbase/transcript.h"
#include "kvcore/KvEdFrame.h"

namespace kvui {

std::wstring colorDisplayName(const KvCmColor& c) { return c.colorNameForDisplay(); }

} // namespace kvui

namespace {

COLORREF swatchOf(const KvCmColor& c) {
    Korv::UInt32 rgb = c.entityColor().trueColor();
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// An owner-drawn entry: a swatch, then the name.
void drawEntry(LPDRAWITEMSTRUCT dis, const std::wstring& name, const KvCmColor* color) {
    CDC* dc = CDC::FromHandle(dis->hDC);
    CRect r(dis->rcItem);
    bool selected = (dis->itemState & ODS_SELECTED) != 0;
    dc->FillSolidRect(&r, ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    CRect swatch(r.left + 2, r.top + 2, r.left + 2 + (r.Height() - 4), r.bottom - 2);
    if (color && !color->isByLayer() && !color->isByBlock() && !color->isNone()) {
        dc->FillSolidRect(&swatch, RGB(0, 0, 0));
        swatch.DeflateRect(1, 1);
        dc->FillSolidRect(&swatch, swatchOf(*color));
    }
    CRect text(r.left + r.Height() + 2, r.top, r.right, r.bottom);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc->DrawText(CString(name.c_str()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

// "Andere…" chosen: the colour dialog asks the UI driver; false when cancelled.
bool chooseOther(CWnd* owner, KvCmColor& color) {
    CHOOSECOLORW cc{};
    COLORREF custom[16] = {};
    cc.lStructSize = sizeof(cc);
    cc.hwndOwner = owner ? owner->m_hWnd : nullptr;
    cc.rgbResult = swatchOf(color);
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!::ChooseColorW(&cc)) return false;
    color.setRGB(GetRValue(cc.rgbResult), GetGValue(cc.rgbResult), GetBValue(cc.rgbResult));
    return true;
}

bool isSelChange(UINT message, WPARAM wParam) { return message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE; }

} // namespace

// ---- palette indexes ------------------------------------------------------------------

int CKvUiColorComboBox::indexOfData(DWORD_PTR data) {
    if (data == kByLayerData) return 256;
    if (data == kByBlockData) return 0;
    return static_cast<int>(data);
}

void CKvUiColorComboBox::AddFixedItems() {
    for (int i = 1; i <= 7; ++i) {
        KvCmColor c;
        (void)c.setColorIndex(static_cast<Korv::UInt16>(i)); // 1 to 7 are valid indexes
        SetItemData(AddString(kvui::colorDisplayName(c).c_str()), static_cast<DWORD_PTR>(i));
    }
}

int CKvUiColorComboBox::FindItemByColorIndex(int colorIndex) const {
    for (int i = 0, n = GetCount(); i < n; ++i) {
        DWORD_PTR d = GetItemData(i);
        if (d != kOtherData && indexOfData(d) == colorIndex) return i;
    }
    return CB_ERR;
}

int CKvUiColorComboBox::AddColorToMRU(int colorIndex) {
    if (m_hWnd && GetCount() == 0) AddItems();
    int found = FindItemByColorIndex(colorIndex);
    if (found >= 0) return found;
    KvCmColor c;
    if (c.setColorIndex(static_cast<Korv::UInt16>(colorIndex)) != Korv::eOk) return CB_ERR;
    CKvUiMRUComboBox::AddItemToMRU(CString(kvui::colorDisplayName(c).c_str()), static_cast<DWORD_PTR>(colorIndex));
    return FindItemByColorIndex(colorIndex);
}

int CKvUiColorComboBox::GetCurrentItemColorIndex() const {
    int i = GetCurSel();
    if (i < 0) return 256;
    DWORD_PTR d = GetItemData(i);
    return d == kOtherData ? 256 : indexOfData(d);
}

void CKvUiColorComboBox::DrawItem(LPDRAWITEMSTRUCT dis) {
    if (static_cast<int>(dis->itemID) < 0) return;
    CString name;
    GetLBText(static_cast<int>(dis->itemID), name);
    KvCmColor c;
    DWORD_PTR d = dis->itemData;
    if (d != kOtherData) (void)c.setColorIndex(static_cast<Korv::UInt16>(indexOfData(d))); // listed indexes are valid
    drawEntry(dis, name.GetString(), d == kOtherData ? nullptr : &c);
}

BOOL CKvUiColorComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (isSelChange(message, wParam) && GetCurSel() >= 0 && GetItemData(GetCurSel()) == kOtherData) {
        KvCmColor c;
        kv::setConstantColorIndex<7>(c); // the dialog starts on white
        if (chooseOther(GetParent(), c)) {
            int index = KvCmEntityColor::lookUpACI(c.red(), c.green(), c.blue());
            SetCurSel(AddColorToMRU(index));
        } else {
            SetCurSel(-1);
        }
    }
    return CKvUiMRUComboBox::OnChildNotify(message, wParam, lParam, result);
}

// ---- colours of every kind ---------------------------------------------------------------

DWORD_PTR CKvUiTrueColorComboBox::dataOf(const KvCmColor& color) {
    if (color.isByLayer()) return kByLayerData;
    if (color.isByBlock()) return kByBlockData;
    for (size_t i = 0; i < m_colors.size(); ++i)
        if (m_colors[i] == color) return static_cast<DWORD_PTR>(i);
    m_colors.push_back(color);
    return static_cast<DWORD_PTR>(m_colors.size() - 1);
}

KvCmColor CKvUiTrueColorComboBox::colorOfData(DWORD_PTR data) const {
    KvCmColor c;
    if (data == kByBlockData) c.setByBlock();
    else if (data != kByLayerData && data != kOtherData && data < m_colors.size()) c = m_colors[data];
    return c;
}

void CKvUiTrueColorComboBox::AddFixedItems() {
    for (int i = 1; i <= 7; ++i) {
        KvCmColor c;
        (void)c.setColorIndex(static_cast<Korv::UInt16>(i)); // 1 to 7 are valid indexes
        SetItemData(AddString(kvui::colorDisplayName(c).c_str()), dataOf(c));
    }
}

int CKvUiTrueColorComboBox::FindItemByColor(const KvCmColor& color) const {
    for (int i = 0, n = GetCount(); i < n; ++i) {
        DWORD_PTR d = GetItemData(i);
        if (d != kOtherData && colorOfData(d) == color) return i;
    }
    return CB_ERR;
}

int CKvUiTrueColorComboBox::AddColorToMRU(const KvCmColor& color) {
    if (m_hWnd && GetCount() == 0) AddItems();
    int found = FindItemByColor(color);
    if (found >= 0) return found;
    CKvUiMRUComboBox::AddItemToMRU(CString(kvui::colorDisplayName(color).c_str()), dataOf(color));
    return FindItemByColor(color);
}

KvCmColor CKvUiTrueColorComboBox::GetCurrentItemColor() const {
    int i = GetCurSel();
    return i < 0 ? KvCmColor() : colorOfData(GetItemData(i));
}

void CKvUiTrueColorComboBox::DrawItem(LPDRAWITEMSTRUCT dis) {
    if (static_cast<int>(dis->itemID) < 0) return;
    CString name;
    GetLBText(static_cast<int>(dis->itemID), name);
    KvCmColor c = colorOfData(dis->itemData);
    drawEntry(dis, name.GetString(), dis->itemData == kOtherData ? nullptr : &c);
}

BOOL CKvUiTrueColorComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (isSelChange(message, wParam) && GetCurSel() >= 0 && GetItemData(GetCurSel()) == kOtherData) {
        KvCmColor c;
        kv::setConstantColorIndex<7>(c); // the dialog starts on white
        if (chooseOther(GetParent(), c)) SetCurSel(AddColorToMRU(c));
        else SetCurSel(-1);
    }
    return CKvUiMRUComboBox::OnChildNotify(message, wParam, lParam, result);
}
