#pragma once
// What the bound controls share: whether an exchange still has its dialog, and
// the first steps of an edit field's exchange and of leaving an edited field.
#include "ZevaBaseUi/QzUiProperty.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "kvwin/user.h"
#include "mfcx/CDialog.h"
#include "mfcx/controls.h"

namespace zeva::ui::detail {

// The exchange has a dialog window that still exists.
inline bool liveDialog(CDataExchange* pDX) {
    return pDX && pDX->m_pDlgWnd && pDX->m_pDlgWnd->GetSafeHwnd() && ::IsWindow(pDX->m_pDlgWnd->GetSafeHwnd());
}

// Binds the field to its dialog item on the first exchange that has a window,
// and handles the multiple-selection text. False when nothing is left to convert.
template <class T>
bool beginEditExchange(CEdit& edit, QzUiLeafProperty<T>& leaf, CDataExchange* pDX) {
    if (!leaf.isInit()) {
        if (!liveDialog(pDX)) return false;
        DDX_Control(pDX, static_cast<int>(leaf.getId()), edit);
        if (edit.GetSafeHwnd()) leaf.setInit();
        (void)leaf.initialize();
    }
    if (!liveDialog(pDX)) return false;
    if (pDX->m_bSaveAndValidate) {
        if (leaf.isMultiSelectModeEnabled()) {
            CString text;
            edit.GetWindowText(text);
            if (text == QzUiUtils::getMultipleSelectionString()) {
                leaf.setMultiSelect(); // the value keeps its old content
                return false;
            }
            leaf.resetMultiSelect();
        }
    } else if (leaf.isMultiSelect()) {
        edit.SetWindowText(QzUiUtils::getMultipleSelectionString());
        return false;
    }
    return true;
}

// Leaving an edited field: the parent's exchange runs, and the container hears
// of a changed value (or when `alsoNotify` says so). A failed exchange keeps the
// modified flag so that the next focus loss tries again.
template <class T, class Extra>
void finishEditing(CEdit& edit, QzUiLeafProperty<T>& leaf, Extra alsoNotify) {
    if (!leaf.isModified()) return;
    CWnd* parent = edit.GetParent();
    if (!parent || !parent->UpdateData(TRUE)) return;
    const bool changed = !(leaf.getVal() == leaf.getOldVal()); // a NaN counts as changed
    if ((changed || alsoNotify()) && leaf.getContainer()) leaf.getContainer()->childWasChanged(&leaf, 0);
    leaf.setModified(false);
}

} // namespace zeva::ui::detail

namespace zeva::ui::detail {

// The first steps of a bound combo box's or static's exchange (binding on the
// first exchange, the live dialog, the multiple-selection text of a combo box);
// false when the exchange ends there.
bool comboBeginExchange(CComboBox& combo, QzUiLeafProperty<CString>& leaf, CDataExchange* pDX);
bool comboBeginExchange(CComboBox& combo, QzUiLeafProperty<int>& leaf, CDataExchange* pDX);
bool staticBeginExchange(CStatic& control, QzUiLeafProperty<CString>& leaf, CDataExchange* pDX);
bool staticBeginExchange(CStatic& control, QzUiLeafProperty<double>& leaf, CDataExchange* pDX);
bool staticBeginExchange(CStatic& control, QzUiLeafProperty<unsigned int>& leaf, CDataExchange* pDX);

} // namespace zeva::ui::detail

// The handlers every framework combo box with a tooltip helper (`mHelper`) and
// a tooltip switch (`showTooltips`) shares: drop-down, close-up, mouse and
// hover go to the helper while the switch is on; the hooks are installed when
// the window is subclassed.
#define ZEVA_UI_COMBO_HELPER_HANDLERS(Class, Base)                                                                     \
    void Class::OnDropDown() {                                                                                         \
        if (showTooltips) mHelper.HandleOnDropDown();                                                                  \
    }                                                                                                                  \
    void Class::OnCloseUp() {                                                                                          \
        if (showTooltips) mHelper.HandleOnCloseUp();                                                                   \
    }                                                                                                                  \
    ZEVA_UI_COMBO_HELPER_MOUSE(Class, Base)

// The mouse, hover and subclassing part of the handlers above.
#define ZEVA_UI_COMBO_HELPER_MOUSE(Class, Base)                                                                        \
    void Class::OnMouseMove(UINT flags, CPoint point) {                                                                \
        if (showTooltips) mHelper.HandleOnMouseMove(flags, point);                                                     \
        Default();                                                                                                     \
    }                                                                                                                  \
    void Class::OnLButtonDown(UINT flags, CPoint point) {                                                              \
        if (showTooltips) mHelper.HandleOnLButtonDown(flags, point);                                                   \
        Default();                                                                                                     \
    }                                                                                                                  \
    void Class::OnLButtonUp(UINT, CPoint) { Default(); }                                                               \
    LRESULT Class::OnMouseOver(WPARAM wParam, LPARAM lParam) {                                                         \
        return showTooltips ? mHelper.HandleOnMouseOver(wParam, lParam) : -1;                                          \
    }                                                                                                                  \
    void Class::PreSubclassWindow() {                                                                                  \
        Base::PreSubclassWindow();                                                                                     \
        if (showTooltips) mHelper.InstallHookForListboxAndEditbox();                                                   \
    }

#define ZEVA_UI_COMBO_HELPER_MESSAGES()                                                                                \
    ON_CONTROL_REFLECT(CBN_DROPDOWN, OnDropDown)                                                                       \
    ON_CONTROL_REFLECT(CBN_CLOSEUP, OnCloseUp)                                                                         \
    ON_WM_MOUSEMOVE()                                                                                                  \
    ON_WM_LBUTTONDOWN()                                                                                                \
    ON_WM_LBUTTONUP()                                                                                                  \
    ON_MESSAGE(WM_MOUSEHOVER, OnMouseOver)

namespace zeva::ui::detail {

// Draws the bitmap at (x, y) of the context with the pixels of `transparent`
// in `background`: a mask of the transparent pixels, the image with them
// blacked out, both combined on the background (memory contexts compatible
// with the target).
void drawTransparent(HDC target, int x, int y, HBITMAP bitmap, COLORREF transparent, COLORREF background);

} // namespace zeva::ui::detail

class CWqUiBitmapButton;

namespace zeva::ui::detail {

// Loads the button's bitmap for item `id` from the module's resources and
// centres it in the button; false when it could not be loaded.
bool loadCentredBitmap(CWqUiBitmapButton& button, const CString& moduleName, UINT id, CWnd* parent);
// The button's tooltip (its window text), made on the first message once the
// button has a window; mouse messages are relayed to it.
void relayButtonTooltip(CWnd& button, CToolTipCtrl*& tip, MSG* msg, DWORD style);

} // namespace zeva::ui::detail
