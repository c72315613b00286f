/// \file Bound buttons: check state exchange with the multiple-selection
/// mark, click filtering (after the button's own release processing, or
/// never from keys) and the centred bitmap of the bitmap button.
#include "ZevaBaseUi/QzUiButton.h"

#include "ZevaBaseUi/QzUiResources.h"
#include "controls/BoundControl.h"
#include "kvwin/controls.h"
#include "mfcx/CDialog.h"
#include "qelbase/QelResMgr.h"

using zeva::ui::detail::liveDialog;

namespace {

constexpr DWORD kBalloonTip = 0x40; // TTS_BALLOON

} // namespace

BEGIN_MESSAGE_MAP(QzUiButton, CButton)
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

QzUiButton::QzUiButton(unsigned int id, bool fixForVista) : QzUiLeafProperty<int>(id), mFixForVista(fixForVista) {}
QzUiButton::~QzUiButton() = default;

void QzUiButton::OnClicked() {
    if (mFixForVista && mAcceptNotification) return;
    if (mIgnoreClickFromKey && !mInsideButtonUp) return;
    CWnd* parent = GetParent();
    if (!parent || !parent->UpdateData(TRUE)) return;
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, 0);
}

void QzUiButton::OnLButtonUp(UINT, CPoint) {
    mInsideButtonUp = true;
    Default(); // toggles the state and sends the click notification
    mInsideButtonUp = false;
    if (mFixForVista) {
        mAcceptNotification = false;
        OnClicked();
        mAcceptNotification = true;
    }
}

void QzUiButton::exchangeData(CDataExchange* pDX) {
    if (!isInit()) {
        if (!liveDialog(pDX)) return;
        DDX_Control(pDX, static_cast<int>(getId()), *this);
        if (GetSafeHwnd()) setInit();
        (void)initialize();
    }
    if (!liveDialog(pDX)) return;
    if (pDX->m_bSaveAndValidate) {
        if (isMultiSelectModeEnabled()) {
            if (GetCheck() == BST_INDETERMINATE) {
                setMultiSelect();
                return;
            }
            resetMultiSelect();
        }
    } else if (isMultiSelect()) {
        SetCheck(BST_INDETERMINATE);
        return;
    }
    syncronizeData(pDX);
}

void QzUiButton::syncronizeData(CDataExchange* pDX) {
    if (pDX->m_bSaveAndValidate) {
        save();
        getVal() = GetCheck();
    } else {
        SetCheck(getVal());
    }
}

BEGIN_MESSAGE_MAP(QzUiBitmapButton, CWqUiBitmapButton)
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
ON_WM_DESTROY()
END_MESSAGE_MAP()

QzUiBitmapButton::QzUiBitmapButton(unsigned int id) : QzUiBitmapButton(id, zeva::ui::kResourceModule) {}

QzUiBitmapButton::QzUiBitmapButton(unsigned int id, const CString& moduleName)
    : QzUiLeafProperty<int>(id), mModuleName(moduleName) {}

QzUiBitmapButton::~QzUiBitmapButton() { delete mToolTip; }

int QzUiBitmapButton::loadBitmap(const wchar_t* bitmapName, QelRmCString moduleName) {
    QelRmResourceSwitch scope(moduleName.GetString());
    return LoadBitmaps(bitmapName);
}

void QzUiBitmapButton::exchangeData(CDataExchange* pDX) {
    if (!isInit()) {
        if (!liveDialog(pDX)) return;
        DDX_Control(pDX, static_cast<int>(getId()), *this);
        if (GetSafeHwnd()) {
            setInit();
            // A bitmap that cannot be loaded leaves the button with its text.
            (void)zeva::ui::detail::loadCentredBitmap(*this, mModuleName, getId(), pDX->m_pDlgWnd);
        }
    }
    if (!liveDialog(pDX) || pDX->m_bSaveAndValidate || !GetSafeHwnd()) return;
    // The value is the dialog's to set; the window only shows it.
    const UINT state = GetState() & BST_PUSHED;
    if (getVal() == 1) {
        if (!state) SetState(TRUE);
    } else if (state) {
        SetState(FALSE);
    }
}

void QzUiBitmapButton::OnClicked() {
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, 0);
}

BOOL QzUiBitmapButton::PreTranslateMessage(MSG* msg) {
    zeva::ui::detail::relayButtonTooltip(*this, mToolTip, msg, TTS_ALWAYSTIP | kBalloonTip);
    return CWnd::PreTranslateMessage(msg);
}

bool zeva::ui::detail::loadCentredBitmap(CWqUiBitmapButton& button, const CString& moduleName, UINT id, CWnd* parent) {
    QelRmResourceSwitch scope(moduleName.GetString());
    button.SetAutoSizeToBitmap(FALSE);
    const BOOL loaded = button.AutoLoad(id, parent);
    CRect rect;
    button.GetWindowRect(&rect);
    const CSize bitmap = button.CalcBitmapSize();
    button.SetBitmapOffsets(static_cast<int>((rect.Width() - bitmap.cx) * 0.5),
                            static_cast<int>((rect.Height() - bitmap.cy) * 0.5));
    return loaded != FALSE;
}

void zeva::ui::detail::relayButtonTooltip(CWnd& button, CToolTipCtrl*& tip, MSG* msg, DWORD style) {
    if (!tip && button.GetSafeHwnd()) {
        CString text;
        button.GetWindowText(text);
        if (!text.IsEmpty()) {
            tip = new CToolTipCtrl;
            tip->Create(&button, style);
            tip->AddTool(&button, text.GetString());
        }
    }
    if (tip && tip->GetSafeHwnd()) {
        tip->Activate(TRUE);
        if (msg && (msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONUP || msg->message == WM_MOUSEMOVE))
            tip->RelayEvent(msg);
    }
}

void QzUiBitmapButton::OnDestroy() {
    if (mToolTip && mToolTip->GetSafeHwnd()) mToolTip->DelTool(this);
    CWqUiBitmapButton::OnDestroy();
}
