/// \file Bound statics: the load direction shows the value, the save direction
/// only notes the multiple-selection text.
#include "ZevaBaseUi/QzUiStatic.h"

#include "ZevaBaseUi/QzUiUtils.h"
#include "controls/BoundControl.h"
#include "kvdb/KvDbUnitsText.h"
#include "kvdb/resbuf.h"
#include "kvwin/gdi.h"
#include "mfcx/module.h"
#include "qelbase/QelResMgr.h"

using zeva::ui::detail::liveDialog;
using zeva::ui::detail::staticBeginExchange;

namespace {

constexpr int kStaticTextLimit = 256;

// The save direction of a static: the multiple-selection mark only. False when
// nothing else is to be done.
template <class T>
bool staticSyncNeeded(CStatic& control, QzUiLeafProperty<T>& leaf, CDataExchange* pDX) {
    const CString& varies = QzUiUtils::getMultipleSelectionString();
    if (pDX->m_bSaveAndValidate) {
        if (leaf.isMultiSelectModeEnabled()) {
            CString text;
            control.GetWindowText(text);
            if (text == varies) {
                leaf.setMultiSelect();
                return false;
            }
            leaf.resetMultiSelect();
        }
        return true;
    }
    if (leaf.isMultiSelect()) {
        control.SetWindowText(varies);
        return false;
    }
    return true;
}

// The text, set only when it differs from the one shown.
void setTextWhenChanged(CStatic& control, const CString& text) {
    if (text.GetLength() > kStaticTextLimit) {
        control.SetWindowText(text);
        return;
    }
    CString shown;
    control.GetWindowText(shown);
    if (shown.GetLength() > kStaticTextLimit - 1) shown = shown.Left(kStaticTextLimit - 1);
    if (!(shown == text)) control.SetWindowText(text);
}

} // namespace

QzUiDistStatic::QzUiDistStatic(unsigned int id) : QzUiLeafProperty<double>(id) { initVal(0.0); }
QzUiDistStatic::~QzUiDistStatic() = default;

void QzUiDistStatic::exchangeData(CDataExchange* pDX) {
    if (!staticBeginExchange(*this, *this, pDX)) return;
    if (staticSyncNeeded(*this, *this, pDX)) syncronize(pDX);
}

void QzUiDistStatic::syncronize(CDataExchange* pDX) {
    if (pDX->m_bSaveAndValidate) return;
    wchar_t buffer[kStaticTextLimit] = {};
    if (kvdbRToS(getVal(), -1, 2, buffer, kStaticTextLimit) != RTNORM) return;
    setTextWhenChanged(*this, CString(buffer));
}

QzUiDistPrecStatic::QzUiDistPrecStatic(unsigned int id) : QzUiDistStatic(id) {}
QzUiDistPrecStatic::~QzUiDistPrecStatic() = default;

void QzUiDistPrecStatic::syncronize(CDataExchange* pDX) {
    if (pDX->m_bSaveAndValidate) return;
    CString text;
    if (!QzUiUtils::distToString(getVal(), text, static_cast<int>(precision), units)) text.Empty();
    SetWindowText(text);
}

QzUiStringStatic::QzUiStringStatic(unsigned int id) : QzUiLeafProperty<CString>(id) {}
QzUiStringStatic::~QzUiStringStatic() = default;

void QzUiStringStatic::exchangeData(CDataExchange* pDX) {
    if (!staticBeginExchange(*this, *this, pDX)) return;
    if (staticSyncNeeded(*this, *this, pDX)) syncronize(pDX);
}

void QzUiStringStatic::syncronize(CDataExchange* pDX) {
    if (pDX->m_bSaveAndValidate) return;
    CString shown;
    GetWindowText(shown);
    if (shown.GetLength() > kStaticTextLimit - 1) shown = shown.Left(kStaticTextLimit - 1);
    if (!(getVal() == shown)) SetWindowText(getVal());
}

QzUiBitmapStatic::QzUiBitmapStatic(unsigned int id, const CString& module)
    : QzUiLeafProperty<unsigned int>(id), moduleName(module) {
    initVal(0u);
}
QzUiBitmapStatic::~QzUiBitmapStatic() = default;

void QzUiBitmapStatic::exchangeData(CDataExchange* pDX) {
    if (!isInit()) {
        if (!pDX) return;
        DDX_Control(pDX, static_cast<int>(getId()), *this);
        if (GetSafeHwnd()) setInit();
        (void)initialize();
    }
    if (pDX && GetSafeHwnd()) syncronize(pDX);
}

void QzUiBitmapStatic::syncronize(CDataExchange* pDX) {
    if (pDX->m_bSaveAndValidate || getVal() == getId()) return;
    HBITMAP bitmap = nullptr;
    {
        QelRmResourceSwitch scope(moduleName.GetString());
        bitmap = ::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(getVal() & 0xFFFF));
    }
    if (!bitmap) return; // a missing bitmap keeps the image shown
    if (HBITMAP previous = SetBitmap(bitmap)) (void)::DeleteObject(previous);
}
