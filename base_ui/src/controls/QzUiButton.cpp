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

constexpr DWORD kBalloonTip = 0x40;  // TTS_BALLOON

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
    Default();  // toggles the state and sends the click notification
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
            QelRmResourceSwitch scope(mModuleName.GetString());
            SetAutoSizeToBitmap(FALSE);
            (void)AutoLoad(getId(), pDX->m_pDlgWnd);
            CRect rect;
            GetWindowRect(&rect);
            const CSize bitmap = CalcBitmapSize();
            SetBitmapOffsets(static_cast<int>((rect.Width() - bitmap.cx) * 0.5),
                             static_cast<int>((rect.Height() - bitmap.cy) * 0.5));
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
    if (!mToolTip && GetSafeHwnd()) {
        CString text;
        GetWindowText(text);
        if (!text.IsEmpty()) {
            mToolTip = new CToolTipCtrl;
            mToolTip->Create(this, TTS_ALWAYSTIP | kBalloonTip);
            mToolTip->AddTool(this, text.GetString());
        }
    }
    if (mToolTip && mToolTip->GetSafeHwnd()) {
        mToolTip->Activate(TRUE);
        if (msg && (msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONUP || msg->message == WM_MOUSEMOVE))
            mToolTip->RelayEvent(msg);
    }
    return CWnd::PreTranslateMessage(msg);
}

void QzUiBitmapButton::OnDestroy() {
    if (mToolTip && mToolTip->GetSafeHwnd()) mToolTip->DelTool(this);
    CWqUiBitmapButton::OnDestroy();
}
