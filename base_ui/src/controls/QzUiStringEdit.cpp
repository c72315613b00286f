/// \file Bound text fields and text combo boxes: exchange with the window, the
/// name and number checks and the notification of the container.
#include "ZevaBaseUi/QzUiStringEdit.h"

#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "controls/BoundControl.h"
#include "kvdb/KvDbUnitsText.h"
#include "kvdb/resbuf.h"

using zeva::ui::detail::liveDialog;

namespace {

// Texts are read through a buffer of 256 characters: at most 255 are kept.
constexpr int kStringTextLimit = 255;

CString windowText(CWnd& window) {
    CString text;
    window.GetWindowText(text);
    return text.GetLength() > kStringTextLimit ? text.Left(kStringTextLimit) : text;
}

// The first exchange binds the control to its dialog item and initialises it;
// false when the exchange has no live dialog.
template <class Control, class T>
bool bindOnFirstExchange(Control& control, QzUiLeafProperty<T>& leaf, CDataExchange* pDX) {
    if (!leaf.isInit()) {
        if (!pDX) return false;
        DDX_Control(pDX, static_cast<int>(leaf.getId()), control);
        if (control.GetSafeHwnd()) leaf.setInit();
        (void)leaf.initialize();
    }
    return liveDialog(pDX);
}

// The multiple-selection handling of a combo box: false when the exchange ends here.
template <class T>
bool comboMultiSelect(CComboBox& combo, QzUiLeafProperty<T>& leaf, CDataExchange* pDX) {
    const CString& varies = QzUiUtils::getMultipleSelectionString();
    if (pDX->m_bSaveAndValidate) {
        if (!leaf.isMultiSelectModeEnabled()) return true;
        CString text;
        const int selected = combo.GetCurSel();
        if (selected >= 0) combo.GetLBText(selected, text);
        else combo.GetWindowText(text);
        if (text == varies) {
            leaf.setMultiSelect();
            return false;
        }
        leaf.resetMultiSelect();
        return true;
    }
    if (!leaf.isMultiSelect()) return true;
    int index = combo.FindString(-1, varies.GetString());
    if (index < 0) index = combo.InsertString(combo.GetCount(), varies.GetString());
    combo.SetCurSel(index);
    return false;
}

} // namespace

namespace zeva::ui::detail {

bool comboBeginExchange(CComboBox& combo, QzUiLeafProperty<CString>& leaf, CDataExchange* pDX) {
    return bindOnFirstExchange(combo, leaf, pDX) && comboMultiSelect(combo, leaf, pDX);
}
bool comboBeginExchange(CComboBox& combo, QzUiLeafProperty<int>& leaf, CDataExchange* pDX) {
    return bindOnFirstExchange(combo, leaf, pDX) && comboMultiSelect(combo, leaf, pDX);
}
bool staticBeginExchange(CStatic& control, QzUiLeafProperty<CString>& leaf, CDataExchange* pDX) {
    return bindOnFirstExchange(control, leaf, pDX);
}
bool staticBeginExchange(CStatic& control, QzUiLeafProperty<double>& leaf, CDataExchange* pDX) {
    return bindOnFirstExchange(control, leaf, pDX);
}
bool staticBeginExchange(CStatic& control, QzUiLeafProperty<unsigned int>& leaf, CDataExchange* pDX) {
    return bindOnFirstExchange(control, leaf, pDX);
}

} // namespace zeva::ui::detail

// ---- QzUiStringEdit ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(QzUiStringEdit, CStatic)
ON_CONTROL_REFLECT(EN_KILLFOCUS, OnEditKillfocus)
END_MESSAGE_MAP()

QzUiStringEdit::QzUiStringEdit(unsigned int id) : QzUiLeafProperty<CString>(id) {}
QzUiStringEdit::~QzUiStringEdit() = default;

bool QzUiStringEdit::beginExchange(CDataExchange* pDX) {
    if (!bindOnFirstExchange(*this, *this, pDX)) return false;
    if (pDX->m_bSaveAndValidate) {
        if (isMultiSelectModeEnabled()) {
            if (windowText(*this) == QzUiUtils::getMultipleSelectionString()) {
                setMultiSelect();
                return false;
            }
            resetMultiSelect();
        }
    } else if (isMultiSelect()) {
        SetWindowText(QzUiUtils::getMultipleSelectionString());
        return false;
    }
    return true;
}

void QzUiStringEdit::exchangeData(CDataExchange* pDX) {
    if (beginExchange(pDX)) syncronize(pDX);
}

void QzUiStringEdit::syncronizeText(CDataExchange* pDX) { syncronize(pDX); }

void QzUiStringEdit::syncronize(CDataExchange* pDX) {
    if (!liveDialog(pDX)) return;
    if (pDX->m_bSaveAndValidate) {
        // Only marks the control for a failed exchange: the window it answers is not needed.
        (void)pDX->PrepareEditCtrl(static_cast<int>(getId()));
        const CString text = windowText(*this);
        save();
        setVal(text);
        return;
    }
    if (!(getVal() == windowText(*this))) SetWindowText(getVal());
}

void QzUiStringEdit::OnEditKillfocus() {
    CWnd* parent = GetParent();
    if (!parent || !parent->UpdateData(TRUE)) return;
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, 0);
}

BOOL QzUiStringEdit::PreTranslateMessage(MSG* msg) {
    const BOOL result = CStatic::PreTranslateMessage(msg);
    // Enter commits the field before the dialog sees the key.
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) QzUiStringEdit::OnEditKillfocus();
    return result;
}

// ---- QzUiStringEditValidate --------------------------------------------------------------

BEGIN_MESSAGE_MAP(QzUiStringEditValidate, QzUiStringEdit)
ON_CONTROL_REFLECT(EN_KILLFOCUS, OnEditKillfocus)
END_MESSAGE_MAP()

QzUiStringEditValidate::QzUiStringEditValidate(unsigned int id) : QzUiStringEdit(id) {}
QzUiStringEditValidate::~QzUiStringEditValidate() = default;

void QzUiStringEditValidate::exchangeData(CDataExchange* pDX) {
    if (!beginExchange(pDX)) return;
    // Saving takes the text as it is; only loading checks the name.
    if (pDX->m_bSaveAndValidate) QzUiStringEdit::syncronizeText(pDX);
    else syncronize(pDX);
}

void QzUiStringEditValidate::syncronize(CDataExchange* pDX) {
    if (!liveDialog(pDX)) return;
    const CString shown = windowText(*this);
    valid = QzUiUtils::checkValidName(this, getVal(), false);
    if (!valid) SetFocus();
    if (getVal() == shown) return;
    if (QzUiUtils::checkValidName(this, getVal(), true)) SetWindowText(getVal());
}

void QzUiStringEditValidate::OnEditKillfocus() {
    CWnd* parent = GetParent();
    if (!parent || !parent->UpdateData(TRUE)) return;
    valid = QzUiUtils::checkValidName(this, getVal(), true);
    if (!valid) {
        SetFocus();
        return;
    }
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, 0);
}

// ---- QzUiStringComboBox ------------------------------------------------------------------

BEGIN_MESSAGE_MAP(QzUiStringComboBox, CComboBox)
ON_CONTROL_REFLECT(CBN_KILLFOCUS, OnCBKillfocus)
ON_CONTROL_REFLECT(CBN_SELENDOK, OnCBSelendOk)
ON_CONTROL_REFLECT(CBN_EDITUPDATE, OnCBEditUpdate)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_CONTROL_REFLECT(CBN_DROPDOWN, OnDropDown)
ON_CONTROL_REFLECT(CBN_CLOSEUP, OnCloseUp)
ON_MESSAGE(WM_MOUSEHOVER, OnMouseOver)
END_MESSAGE_MAP()

QzUiStringComboBox::QzUiStringComboBox(unsigned int id) : QzUiLeafProperty<CString>(id), mHelper(this) {}
QzUiStringComboBox::~QzUiStringComboBox() = default;

bool QzUiStringComboBox::AddStrings(QzArray<CString>& strings) {
    ResetContent();
    for (INT_PTR i = 0; i < strings.GetSize(); ++i) {
        const int added = AddString(strings[i].GetString());
        if (added == CB_ERR || added == CB_ERRSPACE) return false;
    }
    return true;
}

void QzUiStringComboBox::exchangeData(CDataExchange* pDX) {
    if (!zeva::ui::detail::comboBeginExchange(*this, *this, pDX)) return;
    convert(pDX);
    if (pDX->m_bSaveAndValidate) checkRange(pDX);
}

void QzUiStringComboBox::convert(CDataExchange* pDX) {
    if (pDX->m_bSaveAndValidate) {
        // Only marks the control for a failed exchange: the window it answers is not needed.
        (void)pDX->PrepareEditCtrl(static_cast<int>(getId()));
        save();
        CString text;
        const int selected = GetCurSel();
        if (GetDroppedState() && selected >= 0) GetLBText(selected, text);
        else GetWindowText(text);
        setVal(text);
        return;
    }
    int index = FindStringExact(-1, getVal().GetString());
    if (index < 0) index = FindString(-1, getVal().GetString());
    SetCurSel(index);
}

void QzUiStringComboBox::checkRange(CDataExchange* pDX) {
    if (!isRangeEnabled() || !liveDialog(pDX) || isMultiSelect()) return;
    const CString text = getVal();
    double parsed = 0.0;
    const bool ok = QzUiUtils::stringToDist(text, parsed, -1);
    const long long n = ok ? static_cast<long long>(parsed) : 0;
    const wchar_t last = text.IsEmpty() ? L'\0' : text[text.GetLength() - 1];
    if (!ok || (n == 0 && text != L"0") || text.IsEmpty() || last < L'0' || last > L'9') {
        invalidValueMessage(pDX, text);
        pDX->Fail();
    }
    if (n < _wtoi(getLowRange().GetString())) {
        closedRangeUnderflowMessage(pDX, getLowRange());
        pDX->Fail();
    }
    if (n > _wtoi(getHighRange().GetString())) {
        closedRangeOverflowMessage(pDX, getHighRange());
        pDX->Fail();
    }
}

void QzUiStringComboBox::informTheParent(unsigned int code) {
    CWnd* parent = GetParent();
    if (!parent || !parent->UpdateData(TRUE)) return;
    QzUiCompositeProperty* container = getContainer();
    if (!container) return;
    if (!checkOldVal || !(getVal() == getOldVal())) container->childWasChanged(this, code);
}

void QzUiStringComboBox::OnCBKillfocus() { informTheParent(1); }
void QzUiStringComboBox::OnCBSelendOk() {
    if (informOnSelEndOk) informTheParent(0);
}
void QzUiStringComboBox::OnCBEditUpdate() { LimitText(kStringTextLimit); }
ZEVA_UI_COMBO_HELPER_HANDLERS(QzUiStringComboBox, CComboBox)

// ---- QzUiStringComboBoxValidate ----------------------------------------------------------

BEGIN_MESSAGE_MAP(QzUiStringComboBoxValidate, QzUiStringComboBox)
ON_CONTROL_REFLECT(CBN_KILLFOCUS, OnCBKillfocus)
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

QzUiStringComboBoxValidate::QzUiStringComboBoxValidate(unsigned int id) : QzUiStringComboBox(id) {
    informOnSelEndOk = false;
}
QzUiStringComboBoxValidate::~QzUiStringComboBoxValidate() = default;

void QzUiStringComboBoxValidate::OnKillFocus(CWnd*) {
    Default();
    killFocusPending = true;
}

void QzUiStringComboBoxValidate::OnCBKillfocus() { QzUiStringComboBox::OnCBKillfocus(); }

void QzUiStringComboBoxValidate::checkRange(CDataExchange* pDX) {
    if (!liveDialog(pDX)) return;
    CString text;
    GetWindowText(text);
    if (doubleType) {
        m_validData = checkValidDouble(text);
    } else {
        CString copy = text;
        m_validData = QzUiUtils::checkValidName(this, copy, true);
    }
    if (!m_validData) pDX->Fail();
    if (killFocusPending && getContainer()) {
        getContainer()->childWasChanged(this, 0);
        killFocusPending = false;
    }
}

bool QzUiStringComboBoxValidate::checkValidDouble(CString& text) {
    double v = 0.0;
    CString message;
    if (kvdbDisToF(text.GetString(), 2, &v) != RTNORM) {
        message = zeva::ui::text(10404);
    } else if (v < 0.0) {
        message = zeva::ui::text(10407);
    } else if (v > 0.0 && v < 1e-16) {
        message.Format(zeva::ui::text(10408).GetString(), text.GetString());
    } else if (v > 1000000.0) {
        message.Format(zeva::ui::text(10416).GetString(), L"1000000.00");
    }
    if (message.IsEmpty()) return true;
    SetFocus();
    CWnd* parent = GetParent();
    ::MessageBoxW(parent ? parent->GetSafeHwnd() : nullptr, message.GetString(),
                  zeva::ui::text(zeva::ui::kTextCaption).GetString(), MB_OK | MB_ICONWARNING);
    return false;
}
