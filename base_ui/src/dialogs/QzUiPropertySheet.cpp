// The property sheet and page: side panel or button row, remembered placement
// and last tab, cancel and OK tracking, exchange of the active page only, and
// help that follows the active page.
#include "ZevaBaseUi/QzUiPropertySheet.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiMRUButton.h"
#include "ZevaBaseUi/QzUiMaterialPage.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "dialogs/DialogCommon.h"
#include "kvwin/controls.h"
#include "kvwin/dialogs.h"
#include "kvwin/placement.h"
#include "kvwin/sizing.h"
#include "mfcx/gdi.h"

using namespace zeva::ui::detail;

namespace {

// The caption string of every sheet.
constexpr UINT kSheetCaption = 10503;
// A stored placement must leave this much room around the active page.
constexpr int kPanelExtraWidth = 245;
constexpr int kPanelExtraHeight = 64;
constexpr int kRowExtraWidth = 26;
constexpr int kRowExtraHeight = 94;

CRect windowRect(HWND window) {
    CRect rect;
    ::GetWindowRect(window, &rect);
    return rect;
}

} // namespace

// ---- QzUiPropertyPage --------------------------------------------------------------------

BEGIN_MESSAGE_MAP(QzUiPropertyPage, QelRmCPropertyPage)
KV_MSG_ENTRY(WM_SIZING, 0, 0, 0, self_->OnSizing(static_cast<UINT>(w_), reinterpret_cast<RECT*>(l_)); *r_ = TRUE;
             return true;)
ON_WM_SIZE()
KV_MSG_ENTRY(WM_GETMINMAXINFO, 0, 0, 0, self_->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(l_)); return true;)
END_MESSAGE_MAP()

QzUiPropertyPage::QzUiPropertyPage(const CString& moduleName, UINT templateId, UINT hostResourceId, UINT resizeLayoutId)
    : QelRmCPropertyPage(moduleName.GetString(), templateId, hostResourceId), QzUiCompositeProperty(templateId),
      QzUiResizeManager(0) {
    RM_Initialize(this, moduleName, resizeLayoutId);
}

QzUiPropertyPage::~QzUiPropertyPage() = default;

BOOL QzUiPropertyPage::OnInitDialog() {
    (void)QelRmCPropertyPage::OnInitDialog();
    (void)RM_OnInitDialog(0);
    HideSizeIcon(); // a page never shows a size grip
    return TRUE;
}

void QzUiPropertyPage::OnOK() {
    (void)saveDialogSettings();
    QelRmCPropertyPage::OnOK();
}

void QzUiPropertyPage::DoDataExchange(CDataExchange* pDX) { exchangeData(pDX); }

bool QzUiPropertyPage::isCancelled() const {
    const auto* sheet = dynamic_cast<const QzUiPropertySheet*>(getContainer());
    return sheet && sheet->isCancelled();
}

void QzUiPropertyPage::exchangeData(CDataExchange* pDX) {
    if (isCancelled()) pDX->Fail();
    for (QzUiPropertyIterator it = getIterator(); !it.isDone(); it.next()) it.current()->exchangeData(pDX);
    finishFirstExchange(*this, pDX);
}

void QzUiPropertyPage::enablePage(bool enable) {
    for (QzUiPropertyIterator it = getIterator(); !it.isDone(); it.next())
        if (auto* window = dynamic_cast<CWnd*>(it.current()); window && window->GetSafeHwnd())
            window->EnableWindow(enable ? TRUE : FALSE);
    if (enable) (void)initialize();
}

void QzUiPropertyPage::OnSizing(UINT edge, RECT* rect) {
    Default();
    RM_OnSizing(edge, rect);
}

void QzUiPropertyPage::OnSize(UINT type, int cx, int cy) {
    Default();
    RM_OnSize(type, cx, cy);
}

void QzUiPropertyPage::OnGetMinMaxInfo(MINMAXINFO* info) { RM_OnGetMinMaxInfo(info); }

// ---- QzUiPropertySheet -------------------------------------------------------------------

BEGIN_MESSAGE_MAP(QzUiPropertySheet, QelRmCPropertySheet)
KV_MSG_ENTRY(WM_SIZING, 0, 0, 0, self_->OnSizing(static_cast<UINT>(w_), reinterpret_cast<RECT*>(l_)); *r_ = TRUE;
             return true;)
ON_WM_SIZE()
KV_MSG_ENTRY(WM_GETMINMAXINFO, 0, 0, 0, self_->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(l_)); return true;)
ON_WM_ERASEBKGND()
KV_MSG_ENTRY(WM_HELP, 0, 0, 0, *r_ = self_->OnHelpInfo(reinterpret_cast<HELPINFO*>(l_)); return true;)
ON_COMMAND(ID_HELP, OnHelp)
ON_WM_CREATE()
END_MESSAGE_MAP()

QzUiPropertySheet::QzUiPropertySheet(CWnd* parent, UINT selectPage, UINT sheetId, UINT resizeFlags, CString defaultSize,
                                     UINT resizeLayoutId)
    : QelRmCPropertySheet(zeva::ui::kResourceModule, kSheetCaption, parent, selectPage), QzUiCompositeProperty(sheetId),
      QzUiResizeManager(static_cast<int>(resizeFlags)), mDefaultSize(defaultSize), mResizeFlags(resizeFlags),
      mResizeLayoutId(resizeLayoutId) {
    // The sheet has a Help button of its own until the side panel brings one.
    m_psh.dwFlags |= PSH_HASHELP;
    RM_Initialize(this, zeva::ui::kResourceModule, 0);
}

QzUiPropertySheet::~QzUiPropertySheet() {
    // The tree deletes the pages before the host sheet forgets them: let go of them first.
    while (GetPageCount() > 0) RemovePage(0);
}

int QzUiPropertySheet::OnCreate(CREATESTRUCTW* /*cs*/) {
    if (Default() == -1) return -1;
    if ((mResizeFlags & (kVertical | kHorizontal)) != 0) {
        // A sheet that may be resized gets a sizing frame around the same client area.
        CRect rect;
        GetClientRect(&rect);
        ModifyStyle(DS_MODALFRAME, WS_POPUP | WS_THICKFRAME);
        ::AdjustWindowRectEx(&rect, GetStyle(), FALSE, GetExStyle()); // sheets have no menu bar
        SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(),
                     SWP_NOOWNERZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE);
    }
    return 0;
}

BOOL QzUiPropertySheet::OnInitDialog() {
    const BOOL result = QelRmCPropertySheet::OnInitDialog();
    loadQZIcon();
    if (HWND apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW)) ::DestroyWindow(apply);
    mMruAndPreview ? placeSidePanel() : placeButtonRow();
    (void)RM_OnInitDialog(mResizeLayoutId);
    // The page windows (id 0) and the tab control grow with the sheet.
    std::vector<UINT> growing;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const UINT id = static_cast<UINT>(::GetDlgCtrlID(child));
        if (id == 0 || id == AFX_IDC_TAB_CONTROL) growing.push_back(id);
    }
    for (UINT id : growing) AddControl(id, kGrow, kGrow, false, -1, -1, -1, -1);
    UpdateData(FALSE);
    return result;
}

void QzUiPropertySheet::placeSidePanel() {
    auto* panel = new QelRmCDialog(zeva::ui::kResourceModule, getId(), this);
    if (!panel->Create(getId(), this)) {
        // Without its panel template the sheet keeps its own buttons rather than none.
        delete panel;
        placeButtonRow();
        return;
    }
    for (int id : {IDOK, IDCANCEL, IDHELP})
        if (HWND button = ::GetDlgItem(m_hWnd, id)) ::DestroyWindow(button);
    CRect panelClient;
    panel->GetClientRect(&panelClient);
    CRect client;
    GetClientRect(&client);
    const int shift = client.Width();

    CRect sheet = windowRect(m_hWnd);
    sheet.right += panelClient.Width();
    if (CPropertyPage* page = GetActivePage(); page && page->GetSafeHwnd()) {
        const CRect pageRect = windowRect(page->GetSafeHwnd());
        sheet.bottom = pageRect.bottom + (pageRect.left - sheet.left);
    }
    MoveWindow(sheet.left, sheet.top, sheet.Width(), sheet.Height(), TRUE);
    CenterWindow();

    // Taken first, since every child moved out of the panel leaves its list.
    std::vector<HWND> children;
    if (HWND first = ::GetWindow(panel->GetSafeHwnd(), GW_CHILD)) {
        for (HWND child = first; child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            children.push_back(child);
            if (::GetWindow(child, GW_HWNDNEXT) == first) break;
        }
    }
    CFont* font = GetFont();
    // A window given a new parent comes to the top of its children, so the panel's controls move
    // from its bottom up and keep their order (tab order, group boxes over what they group).
    std::reverse(children.begin(), children.end());
    for (HWND child : children) {
        CRect rect = windowRect(child);
        ::MapWindowPoints(nullptr, panel->GetSafeHwnd(), reinterpret_cast<POINT*>(&rect), 2);
        rect.OffsetRect(shift, 0);
        if (font) ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), FALSE);
        ::SetParent(child, m_hWnd);
        ::MoveWindow(child, rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
    }
    addPreviewGroup();
    panel->DestroyWindow();
    delete panel;
}

void QzUiPropertySheet::placeButtonRow() {
    HWND ok = ::GetDlgItem(m_hWnd, IDOK);
    if (!ok) return;
    const int width = windowRect(ok).Width();
    const int x0 = (windowRect(m_hWnd).Width() - 3 * width) / 2;
    int x = x0;
    for (int id : {IDOK, IDCANCEL, IDHELP}) {
        if (HWND button = ::GetDlgItem(m_hWnd, id)) {
            CRect rect = windowRect(button);
            ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
            ::MoveWindow(button, x, rect.top, rect.Width(), rect.Height(), TRUE);
        }
        x += width;
    }
}

void QzUiPropertySheet::loadQZIcon() { removeWindowIcons(*this); }

void QzUiPropertySheet::displayDialog(bool show) { displayInsteadOfHost(*this, show); }

void QzUiPropertySheet::DoDataExchange(CDataExchange* pDX) { exchangeData(pDX); }

void QzUiPropertySheet::exchangeData(CDataExchange* pDX) {
    if (mCancelled) return;
    for (QzUiPropertyIterator it = getIterator(); !it.isDone(); it.next()) {
        if (auto* page = dynamic_cast<QzUiPropertyPage*>(it.current())) {
            if (!page->GetSafeHwnd() || page != GetActivePage()) continue;
            // A page that refuses its values refuses them for the sheet too.
            if (!page->UpdateData(pDX->m_bSaveAndValidate) && pDX->m_bSaveAndValidate) pDX->Fail();
            continue;
        }
        it.current()->exchangeData(pDX);
    }
    finishFirstExchange(*this, pDX);
}

BOOL QzUiPropertySheet::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        mCancelled = true;
    } else if (msg->message == WM_LBUTTONDOWN) {
        if (HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL)) mCancelled = (msg->hwnd == cancel);
    }
    return QelRmCPropertySheet::PreTranslateMessage(msg);
}

BOOL QzUiPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDOK) {
        mOkPressed = true;
        (void)saveDialogSettings();
        // Saved before the pages validate: the placement is kept even when a page refuses to close.
        if (mSaveRestoreEnabled) SaveWindowRect();
    }
    return QelRmCPropertySheet::OnCommand(wParam, lParam);
}

BOOL QzUiPropertySheet::OnEraseBkgnd(CDC* /*dc*/) {
    Default();
    return TRUE;
}

void QzUiPropertySheet::EnableSaveRestore(const wchar_t* section, const wchar_t* valueName, int rememberLastTab) {
    mRegistrySection = section;
    mRegistryValueName = valueName;
    mRememberLastTab = rememberLastTab;
    mSaveRestoreEnabled = true;
    LoadWindowRect();
}

CString QzUiPropertySheet::lastTabName() const {
    CString name;
    name.Format(L"%s LastTab", mRegistryValueName.GetString());
    return name;
}

void QzUiPropertySheet::LoadWindowRect() {
    QzRegistry_ registry(mRegistrySection, KvDb::kForRead, CString(), false);
    CString text;
    if (!registry.getString(mRegistryValueName.GetString(), text)) text.Empty();
    StoredPlacement stored;
    if (parsePlacement(text, stored)) {
        // Another dialog font, or too small for the page: the whole record is ignored, the tab too.
        if (stored.fontHeight != dialogFontHeight(*this)) return;
        CPropertyPage* page = GetActivePage();
        if (page && page->GetSafeHwnd()) {
            const CRect pageRect = windowRect(page->GetSafeHwnd());
            const int width = stored.rect.right - stored.rect.left;
            const int height = stored.rect.bottom - stored.rect.top;
            if (width < pageRect.Width() + (mMruAndPreview ? kPanelExtraWidth : kRowExtraWidth) ||
                height < pageRect.Height() + (mMruAndPreview ? kPanelExtraHeight : kRowExtraHeight))
                return;
        }
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(WINDOWPLACEMENT);
        placement.rcNormalPosition = stored.rect;
        placement.showCmd = static_cast<UINT>(stored.showCmd);
        placement.flags = static_cast<UINT>(stored.flags);
        ::SetWindowPlacement(m_hWnd, &placement);
    } else {
        int width = 0;
        int height = 0;
        if (!mDefaultSize.IsEmpty() && std::swscanf(mDefaultSize.GetString(), L"%d,%d", &width, &height) == 2) {
            RECT desktop{};
            ::GetClientRect(::GetDesktopWindow(), &desktop);
            const int left = (desktop.right - desktop.left - width) / 2;
            const int top = (desktop.bottom - desktop.top - height) / 2;
            MoveWindow(left, top, width, height, TRUE);
        }
    }
    if (mRememberLastTab == 0 || GetPageCount() == 0) return;
    short tab = 0;
    registry.getShort(lastTabName().GetString(), tab, CString(L"0"));
    // A stored index beyond the pages opens the last one, one below zero (or no number) the first.
    const int index = std::clamp(static_cast<int>(tab), 0, GetPageCount() - 1);
    (void)SetActivePage(index);
}

void QzUiPropertySheet::SaveWindowRect() {
    QzRegistry_ registry(mRegistrySection, KvDb::kForWrite, CString(), false);
    const CString text = placementText(m_hWnd, dialogFontHeight(*this));
    if (!text.IsEmpty()) zeva::remembered(registry.setString(mRegistryValueName.GetString(), text.GetString()));
    if (mRememberLastTab == 0) return;
    const LRESULT selected = SendDlgItemMessage(AFX_IDC_TAB_CONTROL, TCM_GETCURSEL);
    zeva::remembered(registry.setShort(lastTabName().GetString(), static_cast<short>(selected)));
}

QelRmCString QzUiPropertySheet::getHelpFileName() { return QzUiUtils::getHelpFileNameBase(); }

void QzUiPropertySheet::enable(bool on) { EnableWindow(on ? TRUE : FALSE); }

bool QzUiPropertySheet::isEnabled() { return IsWindowEnabled() != FALSE; }

bool QzUiPropertySheet::help() {
    auto* page = dynamic_cast<QzUiPropertyPage*>(GetActivePage());
    return openHelp(m_hWnd, getHelpFileName(), page ? page->getHelpId() : 0);
}

void QzUiPropertySheet::OnHelp() { (void)help(); }

BOOL QzUiPropertySheet::OnHelpInfo(HELPINFO* /*info*/) { return help() ? TRUE : FALSE; }

void QzUiPropertySheet::OnSizing(UINT edge, RECT* rect) {
    Default();
    RM_OnSizing(edge, rect);
}

void QzUiPropertySheet::OnSize(UINT type, int cx, int cy) {
    Default();
    RM_OnSize(type, cx, cy);
}

void QzUiPropertySheet::OnGetMinMaxInfo(MINMAXINFO* info) { RM_OnGetMinMaxInfo(info); }

void QzUiPropertySheet::addMRUButtons(const KvRxClass* styleClass) {
    auto* collection = new QzUiMRUButtonCollection(kMruCollectionId, styleClass);
    for (UINT id = kFirstMruButtonId; id <= kLastMruButtonId; ++id)
        (void)collection->addProperty(new QzUiMRUButton(id, QzUiMRUButton::kText));
    (void)addProperty(collection);
}

QzDbMaterialData* QzUiPropertySheet::getMaterialData() {
    auto* page = dynamic_cast<QzUiMaterialPage*>(getProperty(kMaterialPageId));
    return page ? page->GetData() : nullptr;
}

void QzUiPropertySheet::setMaterialData(QzDbMaterialData* data) {
    if (auto* page = dynamic_cast<QzUiMaterialPage*>(getProperty(kMaterialPageId))) page->SetData(data);
}

bool QzUiPropertySheet::pageModified(unsigned id) const {
    const QzUiAbstractProperty* page = getProperty(id);
    return page && page->isModified();
}

void QzUiPropertySheet::setPageModified(unsigned id, bool modified) {
    if (QzUiAbstractProperty* page = getProperty(id)) page->setModified(modified);
}

bool QzUiPropertySheet::isMaterialPageModified() const { return pageModified(kMaterialPageId); }
void QzUiPropertySheet::setMaterialPageModified(bool modified) { setPageModified(kMaterialPageId, modified); }
bool QzUiPropertySheet::isDispPropsModified() const { return pageModified(kDisplayPropertiesPageId); }
void QzUiPropertySheet::setDispPropsModified(bool modified) { setPageModified(kDisplayPropertiesPageId, modified); }
