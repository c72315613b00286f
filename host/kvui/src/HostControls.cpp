#include "kvui/HostControls.h"

#include <cmath>
#include <cstdlib>

#include "kvbase/strings.h"
#include "mfcx/module.h"
#include "qelbase/QelResMgr.h"

namespace {

std::wstring decimalSeparator() {
    wchar_t buf[8] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buf, 8) <= 0 || !buf[0]) return L".";
    return buf;
}

// "%g"-like text of a real in the user locale with up to `digits` significant digits.
std::wstring localeReal(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", digits, v == 0 ? 0.0 : v);
    std::wstring s = kv::fromUtf8(buf);
    size_t p = s.find(L'.');
    if (p != std::wstring::npos) s.replace(p, 1, decimalSeparator());
    return s;
}

void drawBitmap(HDC dc, HBITMAP bmp, int x, int y, int w, int h) {
    HDC mem = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    ::BitBlt(dc, x, y, w, h, mem, 0, 0, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
}

constexpr double kPi = 3.14159265358979323846;

} // namespace

// ---- bitmap buttons -----------------------------------------------------------------

BOOL CWqUiOwnerDrawButton::AutoLoad(UINT id, CWnd* parent) {
    // A button that its dialog subclassed already keeps that.
    if (!(m_hWnd && parent && m_hWnd == ::GetDlgItem(parent->GetSafeHwnd(), static_cast<int>(id))) &&
        !SubclassDlgItem(id, parent))
        return FALSE;
    CString name;
    GetWindowText(name);
    std::wstring n = name.GetString();
    if (!LoadBitmaps((n + L"U").c_str(), (n + L"D").c_str(), (n + L"F").c_str(), (n + L"X").c_str())) return FALSE;
    if (m_autoSize) SizeToContent();
    return TRUE;
}

BOOL CWqUiOwnerDrawButton::LoadBitmaps(LPCWSTR up, LPCWSTR down, LPCWSTR focus, LPCWSTR disabled) {
    // Under a scoped switch to a module's resources the bitmaps come from there.
    HINSTANCE res = QelResMgr::currentModule() ? nullptr : AfxGetResourceHandle();
    if (!up || !m_up.Attach(::LoadBitmapW(res, up))) return FALSE;
    if (down) (void)m_down.Attach(::LoadBitmapW(res, down)); // the optional states fall back to up
    if (focus) (void)m_focus.Attach(::LoadBitmapW(res, focus));
    if (disabled) (void)m_disabled.Attach(::LoadBitmapW(res, disabled));
    return TRUE;
}

CSize CWqUiOwnerDrawButton::bitmapSize() const { return m_up.m_hObject ? m_up.GetBitmapDimension() : CSize(); }

void CWqUiOwnerDrawButton::SizeToContent() {
    CSize s = bitmapSize();
    if (s.cx > 0) SetWindowPos(nullptr, 0, 0, s.cx, s.cy, SWP_NOMOVE | SWP_NOZORDER);
}

void CWqUiOwnerDrawButton::DrawItem(LPDRAWITEMSTRUCT dis) {
    CBitmap* bmp = &m_up;
    if ((dis->itemState & ODS_SELECTED) && m_down.m_hObject) bmp = &m_down;
    else if ((dis->itemState & ODS_FOCUS) && m_focus.m_hObject) bmp = &m_focus;
    else if ((dis->itemState & ODS_DISABLED) && m_disabled.m_hObject) bmp = &m_disabled;
    CRect r(dis->rcItem);
    if (bmp->m_hObject) {
        drawBitmap(dis->hDC, *bmp, r.left, r.top, r.Width(), r.Height());
        return;
    }
    // Without bitmaps: a classic button face with the text.
    CDC* dc = CDC::FromHandle(dis->hDC);
    dc->FillSolidRect(&r, ::GetSysColor(COLOR_BTNFACE));
    dc->Draw3dRect(&r, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    CString text;
    GetWindowText(text);
    dc->SetBkMode(TRANSPARENT);
    dc->DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CWqUiBitmapButton::SizeToContent() {
    CSize s = bitmapSize();
    if (s.cx > 0) SetWindowPos(nullptr, 0, 0, s.cx + 2 * kFrame, s.cy + 2 * kFrame, SWP_NOMOVE | SWP_NOZORDER);
}

void CWqUiBitmapButton::DrawItem(LPDRAWITEMSTRUCT dis) {
    CDC* dc = CDC::FromHandle(dis->hDC);
    CRect r(dis->rcItem);
    bool pressed = (dis->itemState & ODS_SELECTED) != 0;
    dc->FillSolidRect(&r, ::GetSysColor(COLOR_BTNFACE));
    dc->Draw3dRect(&r, ::GetSysColor(pressed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT),
                   ::GetSysColor(pressed ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
    CBitmap* bmp = (dis->itemState & ODS_DISABLED) && m_disabled.m_hObject ? &m_disabled : &m_up;
    CSize s = bitmapSize();
    if (!bmp->m_hObject || s.cx <= 0) {
        // Without a picture the button shows its caption.
        CString text;
        GetWindowText(text);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(::GetSysColor((dis->itemState & ODS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
        dc->DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        return;
    }
    // The bitmap sits in the middle; pressed, it moves one pixel down and right.
    int x = r.left + (m_hasOffset ? m_offset.x : (r.Width() - s.cx) / 2) + (pressed ? 1 : 0);
    int y = r.top + (m_hasOffset ? m_offset.y : (r.Height() - s.cy) / 2) + (pressed ? 1 : 0);
    drawBitmap(dis->hDC, *bmp, x, y, s.cx, s.cy);
}

// ---- combo boxes -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWqUiComboBox, CComboBox)
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

void CWqUiComboBox::OnMouseMove(UINT, CPoint) {
    ++m_mouseMoves;
    Default();
}

void CKvUiMRUComboBox::PreSubclassWindow() { CWqUiComboBox::PreSubclassWindow(); }

void CKvUiMRUComboBox::AddItems() {
    ResetContent();
    if (m_byLayer) SetItemData(AddString(L"VonLayer"), kByLayerData);
    if (m_byBlock) SetItemData(AddString(L"VonBlock"), kByBlockData);
    for (const auto& [text, data] : m_mru) SetItemData(AddString(text), data);
    AddFixedItems();
    if (m_other) SetItemData(AddString(L"Andere…"), kOtherData);
}

int CKvUiMRUComboBox::AddItemToMRU(const CString& text, DWORD_PTR data) {
    for (auto it = m_mru.begin(); it != m_mru.end(); ++it)
        if (it->second == data) {
            m_mru.erase(it);
            break;
        }
    m_mru.insert(m_mru.begin(), {text, data});
    if (m_mru.size() > 8) m_mru.resize(8);
    if (m_hWnd) AddItems();
    return (m_byLayer ? 1 : 0) + (m_byBlock ? 1 : 0);
}

void CKvUiMRUComboBox::OnDropDown() { m_dropped = true; }
void CKvUiMRUComboBox::OnCloseUp() { m_dropped = false; }

BOOL CKvUiMRUComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_DROPDOWN) OnDropDown();
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_CLOSEUP) OnCloseUp();
    // The parent still hears the notification.
    return CWqUiComboBox::OnChildNotify(message, wParam, lParam, result);
}

namespace {
const int kLineWeights[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                            53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
}

CString CKvUiLineWeightComboBox::lineWeightText(int lw) {
    switch (lw) {
    case -1: return CString(L"VonLayer");
    case -2: return CString(L"VonBlock");
    case -3: return CString(L"Vorgabe");
    default: break;
    }
    std::wstring s = localeReal(lw / 100.0, 3);
    if (s.find(decimalSeparator()) == std::wstring::npos) s += decimalSeparator() + L"00";
    else if (s.size() - s.find(decimalSeparator()) - decimalSeparator().size() == 1) s += L"0";
    return CString((s + L" mm").c_str());
}

void CKvUiLineWeightComboBox::AddFixedItems() {
    SetItemData(AddString(lineWeightText(-3)), static_cast<DWORD_PTR>(-3));
    for (int lw : kLineWeights) SetItemData(AddString(lineWeightText(lw)), static_cast<DWORD_PTR>(lw));
}

int CKvUiLineWeightComboBox::FindItemByLineWeight(int lw) const {
    for (int i = 0, n = GetCount(); i < n; ++i) {
        DWORD_PTR d = GetItemData(i);
        int v = d == kByLayerData ? -1 : d == kByBlockData ? -2 : static_cast<int>(static_cast<intptr_t>(d));
        if (v == lw && d != kOtherData) return i;
    }
    return CB_ERR;
}

int CKvUiLineWeightComboBox::GetCurrentItemLineWeight() const {
    int i = GetCurSel();
    if (i < 0) return -3;
    DWORD_PTR d = GetItemData(i);
    if (d == kByLayerData) return -1;
    if (d == kByBlockData) return -2;
    return static_cast<int>(static_cast<intptr_t>(d));
}

void CKvUiPlotStyleNamesComboBox::AddFixedItems() {
    for (const auto& n : m_names) AddString(n);
}

CString CKvUiPlotStyleNamesComboBox::GetCurrentPlotStyleName() const {
    CString s;
    int i = GetCurSel();
    if (i >= 0) GetLBText(i, s);
    return s;
}

void CKvUiAngleComboBox::AddItems() {
    ResetContent();
    for (int deg = 0; deg < 360; deg += 15) AddString(localeReal(deg, 6).c_str());
}

bool CKvUiAngleComboBox::GetCurrentAngle(double& radians) const {
    CString text;
    GetWindowText(text);
    double degrees = 0;
    if (!CKvUiNumericEdit::parse(text.GetString(), CKvUiNumericEdit::kReal, degrees)) return false;
    radians = degrees * kPi / 180.0;
    return true;
}

void CKvUiAngleComboBox::SetCurrentAngle(double radians) {
    double degrees = std::round(radians * 180.0 / kPi * 1e6) / 1e6;
    std::wstring t = localeReal(degrees, 10);
    int i = FindStringExact(-1, t.c_str());
    if (i >= 0) SetCurSel(i);
    else SetWindowText(t.c_str());
}

// ---- numeric edits ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CKvUiNumericEdit, CEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

bool CKvUiNumericEdit::parse(const std::wstring& raw, int kind, double& value) {
    std::wstring text = kv::trimmed(raw);
    if (text.empty()) return false;
    // The user's decimal separator and the point are both read.
    std::wstring dec = decimalSeparator();
    size_t p = text.find(dec);
    if (p != std::wstring::npos) text.replace(p, dec.size(), L".");
    std::string narrow = kv::toUtf8(text);
    char* end = nullptr;
    if (kind == kInteger) {
        long v = std::strtol(narrow.c_str(), &end, 10);
        if (!end || *end) return false;
        value = static_cast<double>(v);
        return true;
    }
    double v = std::strtod(narrow.c_str(), &end);
    if (!end || *end || !std::isfinite(v)) return false;
    value = v;
    return true;
}

std::wstring CKvUiNumericEdit::format(double value, int kind) {
    if (kind == kInteger) return std::to_wstring(static_cast<long long>(std::llround(value)));
    return localeReal(value, kind == kDistance || kind == kLength ? 10 : 15);
}

bool CKvUiNumericEdit::GetValue(double& value) const {
    CString text;
    GetWindowText(text);
    double v = 0;
    if (!parse(text.GetString(), m_kind, v) || v < m_min || v > m_max) return false;
    value = v;
    return true;
}

void CKvUiNumericEdit::SetValue(double value) { SetWindowText(format(value, m_kind).c_str()); }

void CKvUiNumericEdit::OnChar(UINT ch, UINT, UINT) {
    auto c = static_cast<wchar_t>(ch);
    bool allowed = std::iswdigit(c) || c == L'-' || c == L'+' || c < 0x20; // control keys pass
    if (m_kind != kInteger) {
        std::wstring dec = decimalSeparator();
        allowed = allowed || c == L'.' || c == L',' || (!dec.empty() && c == dec[0]) || c == L'e' || c == L'E';
    }
    if (allowed) Default(); // a key that cannot belong to the number is dropped
}

void DDX_KvLength(CDataExchange* dx, int id, CKvUiNumericEdit& edit, double& value) {
    DDX_Control(dx, id, edit);
    if (!dx->m_bSaveAndValidate) {
        edit.SetValue(value);
        return;
    }
    double typed = 0.0;
    if (!edit.GetValue(typed)) {
        AfxMessageBox(L"Bitte geben Sie eine Zahl ein.", MB_ICONEXCLAMATION);
        dx->Fail();
        return;
    }
    value = typed;
}
