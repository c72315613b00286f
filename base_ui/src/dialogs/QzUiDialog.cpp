// The dialog base: placement persistence, collapse, roll-up, cancel tracking and help.
#include "ZevaBaseUi/QzUiDialog.h"

#include <cwchar>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "dialogs/DialogCommon.h"
#include "kvcore/KvEdFrame.h"
#include "kvwin/controls.h"
#include "kvwin/dialogs.h"
#include "mfcx/gdi.h"
#include "qelbase/QelResMgr.h"

using namespace zeva::ui::detail;

namespace {

CString suffixed(const CString& valueName, const wchar_t* suffix) {
    CString name;
    name.Format(L"%s%s", valueName.GetString(), suffix);
    return name;
}
} // namespace

BEGIN_MESSAGE_MAP(QzUiDialog, QelRmCDialog)
KV_MSG_ENTRY(WM_HELP, 0, 0, 0, *r_ = self_->OnHelpInfo(reinterpret_cast<HELPINFO*>(l_)); return true;)
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_WM_SYSCOMMAND()
ON_COMMAND(ID_HELP, OnHelp)
KV_MSG_ENTRY(WM_SIZING, 0, 0, 0, self_->OnSizing(static_cast<UINT>(w_), reinterpret_cast<RECT*>(l_)); *r_ = TRUE;
             return true;)
ON_WM_SIZE()
KV_MSG_ENTRY(WM_GETMINMAXINFO, 0, 0, 0, self_->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(l_)); return true;)
ON_NOTIFY(NM_CLICK, QzUiDialog::kRollUpButtonId, OnRollUpDialog)
KV_MSG_ENTRY(WM_NCCREATE, 0, 0, 0, *r_ = self_->OnNcCreate(reinterpret_cast<CREATESTRUCTW*>(l_)); return true;)
END_MESSAGE_MAP()

QzUiDialog::QzUiDialog(const CString& moduleName, UINT templateId, CWnd* parent, int resizeFlags, bool ignoreEscape,
                       bool collapsible, UINT dividerId, UINT collapseButtonId, bool rollUp, UINT resizeLayoutId,
                       CString defaultSize, bool placeAtFrame)
    : QelRmCDialog(moduleName.GetString(), templateId, parent), QzUiCompositeProperty(templateId),
      QzUiResizeManager(resizeFlags), mResizeFlags(resizeFlags),
      // A resizable dialog cannot be cut at a divider.
      mCollapsible(collapsible && resizeFlags == 0), mDividerId(dividerId), mCollapseButtonId(collapseButtonId),
      mRollUpEnabled(rollUp), mDefaultSize(defaultSize), mPlaceAtFrame(placeAtFrame), mIgnoreEscape(ignoreEscape) {
    RM_Initialize(this, moduleName, resizeLayoutId);
}

QzUiDialog::~QzUiDialog() {
    if (mToolTip && ::IsWindow(mToolTip)) ::DestroyWindow(mToolTip);
}

BOOL QzUiDialog::OnNcCreate(CREATESTRUCTW* cs) {
    if (!Default()) return FALSE;
    if (!cs || (cs->style & WS_CHILD)) return TRUE;
    // The frame follows whether the dialog may be resized at all.
    const bool resizable = (mResizeFlags & (kVertical | kHorizontal)) != 0;
    if (resizable && !(cs->style & WS_THICKFRAME)) {
        cs->style = (cs->style & ~static_cast<LONG>(DS_MODALFRAME)) | WS_THICKFRAME;
        ModifyStyle(DS_MODALFRAME, WS_THICKFRAME);
    } else if (!resizable && (cs->style & WS_THICKFRAME)) {
        cs->style = (cs->style & ~static_cast<LONG>(WS_THICKFRAME)) | DS_MODALFRAME;
        ModifyStyle(WS_THICKFRAME, DS_MODALFRAME);
    }
    return TRUE;
}

CSize QzUiDialog::frameGrowth() const {
    return CSize(2 * (GetSystemMetrics(SM_CXFRAME) - GetSystemMetrics(SM_CXDLGFRAME)),
                 2 * (GetSystemMetrics(SM_CYFRAME) - GetSystemMetrics(SM_CYDLGFRAME)));
}

LONG QzUiDialog::fontHeight() const { return dialogFontHeight(*this); }

BOOL QzUiDialog::OnInitDialog() {
    (void)QelRmCDialog::OnInitDialog();
    loadQZIcon();
    (void)RM_OnInitDialog(0);
    GetWindowRect(&expandedRect);
    const CSize grow = frameGrowth();
    expandedRect.InflateRect(grow.cx, grow.cy);
    if (mDividerId != 0) {
        if (HWND divider = ::GetDlgItem(m_hWnd, static_cast<int>(mDividerId))) ::ShowWindow(divider, SW_HIDE);
    }
    disableControlsOnCollapse(mCollapsed);
    if (mRollUpEnabled && mCaptionButtons.attachToWindow(this, 0)) {
        (void)mCaptionButtons.addButton(CRect(0, 0, 0, 0), kRollUpButtonId, QzUiCaptionBitmapButton::kStandardLook, 0);
        showRollUpButton(mRolledUp);
    }
    if (!mToolTip) {
        mToolTip = ::CreateWindowExW(0, TOOLTIPS_CLASSW, L"", TTS_ALWAYSTIP | TTS_BALLOON, 0, 0, 0, 0, m_hWnd, nullptr,
                                     nullptr, nullptr);
    }
    return TRUE;
}

void QzUiDialog::loadQZIcon() { removeWindowIcons(*this); }

void QzUiDialog::DoDataExchange(CDataExchange* pDX) {
    QelRmCDialog::DoDataExchange(pDX);
    if (!mCancelled) exchangeData(pDX);
}

void QzUiDialog::exchangeData(CDataExchange* pDX) {
    // Exchanges that another window started are not this tree's business.
    if (!pDX || pDX->m_pDlgWnd != this) return;
    for (QzUiPropertyIterator it = getIterator(); !it.isDone(); it.next()) it.current()->exchangeData(pDX);
    finishFirstExchange(*this, pDX);
}

void QzUiDialog::childWasChanged(QzUiAbstractProperty* child, unsigned int /*code*/) {
    if (!UpdateData(TRUE)) return;
    if (mCollapsible && child && child->getId() == mCollapseButtonId) setCollapsed(!mCollapsed);
}

BOOL QzUiDialog::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        if (mIgnoreEscape) {
            mCancelled = false;
            return TRUE;
        }
        mCancelled = true;
    } else if (msg->message == WM_LBUTTONDOWN) {
        if (HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL)) mCancelled = (msg->hwnd == cancel);
    }
    return QelRmCDialog::PreTranslateMessage(msg);
}

void QzUiDialog::OnClose() {
    mCancelled = true;
    Default();
}

void QzUiDialog::OnOK() {
    (void)saveDialogSettings();
    QelRmCDialog::OnOK();
}

void QzUiDialog::OnDestroy() {
    // The owner's procedure goes back while the window still exists.
    if (mRollUpEnabled) (void)mCaptionButtons.detachFromWindow();
    Default();
    if (mSaveRestoreEnabled && !mCancelled) SaveWindowRect();
}

void QzUiDialog::EnableSaveRestore(const wchar_t* section, const wchar_t* valueName) {
    mRegistrySection = section;
    mRegistryValueName = valueName;
    mSaveRestoreEnabled = true;
    LoadWindowRect();
}

void QzUiDialog::LoadWindowRect() {
    CString text;
    {
        QzRegistry_ registry(mRegistrySection, KvDb::kForRead, CString(), true);
        if (!registry.getString(mRegistryValueName.GetString(), text, CString())) text.Empty();
    }
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(WINDOWPLACEMENT);
    StoredPlacement stored;
    if (parsePlacement(text, stored)) {
        // Written under another dialog font: the whole record no longer fits.
        if (stored.fontHeight != fontHeight()) return;
        placement.rcNormalPosition = stored.rect;
        placement.showCmd = static_cast<UINT>(stored.showCmd);
        placement.flags = static_cast<UINT>(stored.flags);
        ::SetWindowPlacement(m_hWnd, &placement);
    } else {
        applyDefaultPlacement(placement);
    }
    if (mCollapsible) {
        bool collapsed = mCollapsed;
        QzRegistry_ registry(mRegistrySection, KvDb::kForRead, CString(), true);
        if (registry.getBool(suffixed(mRegistryValueName, L"_Collapsed").GetString(), collapsed,
                             mCollapsed ? CString(L"1") : CString(L"0")))
            mCollapsed = collapsed;
        disableControlsOnCollapse(mCollapsed);
    }
    if (mRollUpEnabled) {
        bool rolled = mRolledUp;
        QzRegistry_ registry(mRegistrySection, KvDb::kForRead, CString(), true);
        if (registry.getBool(suffixed(mRegistryValueName, L"_RolledUp").GetString(), rolled,
                             mRolledUp ? CString(L"1") : CString(L"0")))
            mRolledUp = rolled;
        if (mRolledUp) rollUpDialog();
    }
}

void QzUiDialog::applyDefaultPlacement(WINDOWPLACEMENT& placement) {
    if (mDefaultSize.IsEmpty()) {
        ::GetWindowPlacement(m_hWnd, &placement);
        const CSize grow = frameGrowth();
        RECT& r = placement.rcNormalPosition;
        const int width = r.right - r.left + grow.cx;
        const int height = r.bottom - r.top + grow.cy;
        if (CWnd* frame = kvedGetKorvFrame()) {
            POINT origin{0, 0};
            ::ClientToScreen(frame->GetSafeHwnd(), &origin);
            r.left = origin.x;
            r.top = origin.y;
        }
        if (mPlaceAtFrame) {
            r.top += GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENUSIZE) + grow.cy + 10;
            r.left += GetSystemMetrics(SM_CXFRAME) - GetSystemMetrics(SM_CXDLGFRAME);
        } else {
            r.top = (GetSystemMetrics(SM_CYFULLSCREEN) - height) / 2;
            r.left = (GetSystemMetrics(SM_CXFULLSCREEN) - width) / 2;
        }
        r.right = r.left + width;
        r.bottom = r.top + height;
        ::SetWindowPlacement(m_hWnd, &placement);
        return;
    }
    int width = 0;
    int height = 0;
    if (std::swscanf(mDefaultSize.GetString(), L"%d,%d", &width, &height) != 2) return;
    RECT desktop{};
    ::GetClientRect(::GetDesktopWindow(), &desktop);
    RECT& r = placement.rcNormalPosition;
    r.left = (desktop.right - desktop.left - width) / 2;
    r.top = (desktop.bottom - desktop.top - height) / 2;
    r.right = r.left + width;
    r.bottom = r.top + height;
    ::SetWindowPlacement(m_hWnd, &placement);
}

void QzUiDialog::SaveWindowRect() {
    const CString text = placementText(m_hWnd, fontHeight());
    if (text.IsEmpty()) return;
    QzRegistry_ registry(mRegistrySection, KvDb::kForWrite, CString(), true);
    zeva::remembered(registry.setString(mRegistryValueName.GetString(), text.GetString()));
    if (mCollapsible)
        zeva::remembered(registry.setBool(suffixed(mRegistryValueName, L"_Collapsed").GetString(), mCollapsed));
    if (mRollUpEnabled)
        zeva::remembered(registry.setBool(suffixed(mRegistryValueName, L"_RolledUp").GetString(), mRolledUp));
}

void QzUiDialog::collapseDialog() {
    if (!mCollapsible || mCollapsed) return;
    HWND divider = mDividerId ? ::GetDlgItem(m_hWnd, static_cast<int>(mDividerId)) : nullptr;
    if (!divider) return;
    CRect window;
    CRect client;
    GetWindowRect(&window);
    GetClientRect(&client);
    const int nonClient = window.Height() - client.bottom;
    CRect cut;
    ::GetWindowRect(divider, &cut);
    ScreenToClient(&cut);
    CRect onParent = window;
    if (HWND parent = ::GetParent(m_hWnd); parent && (GetStyle() & WS_CHILD))
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&onParent), 2);
    MoveWindow(onParent.left, onParent.top, window.Width(), cut.top + nonClient, TRUE);
    mCollapsed = true;
    disableControlsOnCollapse(true);
}

void QzUiDialog::expandDialog() {
    if (!mCollapsible || !mCollapsed) return;
    SetWindowPos(nullptr, 0, 0, expandedRect.Width(), expandedRect.Height(), SWP_NOMOVE | SWP_NOZORDER);
    mCollapsed = false;
    disableControlsOnCollapse(false);
}

void QzUiDialog::disableControlsOnCollapse(bool collapsed) {
    if (!mCollapsible) return;
    if (auto* button = dynamic_cast<QzUiBitmapButton*>(getProperty(mCollapseButtonId)))
        (void)button->loadBitmap(collapsed ? L"BMP_EXPAND" : L"BMP_COLLAPSE", QelRmCString(L"ZevaBaseUi"));
}

void QzUiDialog::rollUpDialog() {
    if (!mRollUpEnabled) return;
    mRolledUp = true;
    const int caption =
        (GetExStyle() & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CXSMSIZE) : GetSystemMetrics(SM_CYCAPTION);
    const int border = (GetStyle() & WS_THICKFRAME) ? GetSystemMetrics(SM_CXFRAME) : GetSystemMetrics(SM_CXDLGFRAME);
    GetWindowRect(&unrolledRect);
    SetWindowPos(nullptr, unrolledRect.left, unrolledRect.top, unrolledRect.Width(), caption + 2 * border, 0);
    showRollUpButton(true);
}

void QzUiDialog::rollDownDialog() {
    if (!mRollUpEnabled) return;
    mRolledUp = false;
    SetWindowPos(nullptr, 0, 0, unrolledRect.Width(), unrolledRect.Height(), SWP_NOMOVE | SWP_NOZORDER);
    showRollUpButton(false);
}

void QzUiDialog::showRollUpButton(bool rolledUp) {
    QzUiCaptionBitmapButton* button = mCaptionButtons.buttonById(kRollUpButtonId);
    if (!button) return;
    HBITMAP glyph = nullptr;
    {
        QelRmResourceSwitch scope(L"ZevaBaseUi");
        glyph = static_cast<HBITMAP>(
            ::LoadImageW(nullptr, rolledUp ? L"BMP_ROLLDOWN" : L"BMP_ROLLUP", IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
    }
    (void)button->setToolTipText(rolledUp ? L"RollDown dialog" : L"RollUp dialog");
    (void)button->setGlyph(glyph); // a copy is kept
    if (glyph) ::DeleteObject(glyph);
}

void QzUiDialog::OnRollUpDialog(NMHDR* /*header*/, LRESULT* /*result*/) {
    if (!mRollUpEnabled) return;
    mRolledUp ? rollDownDialog() : rollUpDialog();
}

void QzUiDialog::OnSize(UINT type, int cx, int cy) {
    if (mRolledUp) return;
    Default();
    RM_OnSize(type, cx, cy);
}

void QzUiDialog::OnSizing(UINT edge, RECT* rect) {
    if (mRolledUp) return;
    Default();
    RM_OnSizing(edge, rect);
}

void QzUiDialog::OnGetMinMaxInfo(MINMAXINFO* info) { RM_OnGetMinMaxInfo(info); }

QelRmCString QzUiDialog::getHelpFileName() { return QzUiUtils::getHelpFileNameBase(); }

bool QzUiDialog::help() { return openHelp(m_hWnd, getHelpFileName(), getHelpId()); }

void QzUiDialog::OnHelp() { (void)help(); }

BOOL QzUiDialog::OnHelpInfo(HELPINFO* /*info*/) { return help() ? TRUE : FALSE; }

void QzUiDialog::OnSysCommand(UINT id, LPARAM /*lParam*/) {
    if ((id & 0xFFF0) == SC_CONTEXTHELP) {
        (void)help();
        return;
    }
    Default();
}

void QzUiDialog::displayDialog(bool show) { displayInsteadOfHost(*this, show); }
