/// \file The general bound combo boxes and the two unbound ones that hear of
/// selection changes.
#include "ZevaBaseUi/QzUiComboBox.h"

#include "controls/BoundControl.h"

using zeva::ui::detail::comboBeginExchange;

// ---- QzUiComboBox ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(QzUiComboBox, CComboBox)
ON_CONTROL_REFLECT(CBN_KILLFOCUS, OnCBKillfocus)
ON_CONTROL_REFLECT(CBN_SELENDOK, OnCBSelendOk)
ON_CONTROL_REFLECT(CBN_EDITUPDATE, OnCBEditUpdate)
ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChange)
ON_CONTROL_REFLECT(CBN_DROPDOWN, OnDropDown)
ON_CONTROL_REFLECT(CBN_CLOSEUP, OnCloseUp)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_MESSAGE(WM_MOUSEHOVER, OnMouseOver)
END_MESSAGE_MAP()

QzUiComboBox::QzUiComboBox(unsigned int id) : QzUiLeafProperty<int>(id), mHelper(this) { initVal(0); }
QzUiComboBox::~QzUiComboBox() = default;

void QzUiComboBox::exchangeData(CDataExchange* pDX) {
    if (!comboBeginExchange(*this, *this, pDX)) return;
    convert(pDX);
    if (pDX->m_bSaveAndValidate) checkRange(pDX);
}

void QzUiComboBox::convert(CDataExchange* pDX) {
    if (pDX->m_bSaveAndValidate) {
        save();
        setVal(GetCurSel());
        return;
    }
    SetCurSel(getVal() >= 0 && getVal() < GetCount() ? getVal() : -1);
}

void QzUiComboBox::checkRange(CDataExchange*) {}

void QzUiComboBox::informTheParent(unsigned int code) {
    bool changed = false;
    if (code == 1) {
        CString itemText;
        if (getVal() >= 0 && getVal() < GetCount()) GetLBText(getVal(), itemText);
        CString typed;
        GetWindowText(typed);
        // From the second item on, the first one last.
        const int found = FindStringExact(0, typed.GetString());
        if (found >= 0) {
            CString foundText;
            GetLBText(found, foundText);
            if (foundText.CompareNoCase(typed) == 0) SetCurSel(found);
        }
        changed = !(typed == itemText);
    } else if (code == 0) {
        setVal(GetCurSel());
        changed = getVal() != getOldVal();
    }
    if (!changed) return;
    CWnd* parent = GetParent();
    if (!parent || !parent->UpdateData(TRUE)) return;
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, code);
}

void QzUiComboBox::OnCBKillfocus() { informTheParent(1); }
void QzUiComboBox::OnCBSelendOk() { informTheParent(0); }
void QzUiComboBox::OnCBEditUpdate() { LimitText(255); }
void QzUiComboBox::OnDropDown() {
    if (showTooltips) mHelper.HandleOnDropDown();
}
void QzUiComboBox::OnCloseUp() {
    // This combo box makes itself the active helper again when its list closes.
    if (showTooltips) mHelper.HandleOnDropDown();
}
ZEVA_UI_COMBO_HELPER_MOUSE(QzUiComboBox, CComboBox)

// ---- QzUiHelperCombo ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(QzUiHelperCombo, CComboBox)
ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChange)
ON_CONTROL_REFLECT(CBN_DROPDOWN, OnDropDown)
ON_CONTROL_REFLECT(CBN_CLOSEUP, OnCloseUp)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_MESSAGE(WM_MOUSEHOVER, OnMouseOver)
END_MESSAGE_MAP()

QzUiHelperCombo::QzUiHelperCombo() : mHelper(this) {}
QzUiHelperCombo::~QzUiHelperCombo() = default;

void QzUiHelperCombo::OnSelChange() {
    CWnd* parent = GetParent();
    if (parent && parent->UpdateData(TRUE)) extendedChangeNotify();
}
ZEVA_UI_COMBO_HELPER_HANDLERS(QzUiHelperCombo, CComboBox)

// ---- QzUiHelperImageCombo ----------------------------------------------------------------

BEGIN_MESSAGE_MAP(QzUiHelperImageCombo, CComboBoxEx)
ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()

QzUiHelperImageCombo::QzUiHelperImageCombo() = default;
QzUiHelperImageCombo::~QzUiHelperImageCombo() = default;

void QzUiHelperImageCombo::OnSelChange() {
    CWnd* parent = GetParent();
    if (parent && parent->UpdateData(TRUE)) imageChangeNotify();
}
