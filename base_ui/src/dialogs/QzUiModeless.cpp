/// \file The modeless dialog beside a drag prompt: its shared position, the
/// keywords its buttons type, the keys that end the prompt and the close that
/// cancels the running command.
#include "ZevaBaseUi/QzUiModeless.h"

#include <cwctype>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiJigPrompt.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdFrame.h"

namespace {

constexpr const wchar_t* kPositionSection = L"General\\Dialogs";
// The button action whose keyword is the first two characters of its text.
constexpr int kTwoCharacterKeyword = 10202;

CRect parentClientOnScreen(CWnd& dialog) {
    CRect client(0, 0, 0, 0);
    HWND parent = ::GetParent(dialog.GetSafeHwnd());
    if (!parent) parent = ::GetWindow(dialog.GetSafeHwnd(), GW_OWNER);
    if (!parent) return client;
    ::GetClientRect(parent, &client);
    POINT origin{0, 0};
    ::ClientToScreen(parent, &origin);
    client.OffsetRect(origin.x, origin.y);
    return client;
}

} // namespace

BEGIN_MESSAGE_MAP(QzUiModeless, QzUiDialog)
ON_WM_CLOSE()
KV_MSG_ENTRY(WM_HELP, 0, 0, 0, *r_ = self_->OnHelpInfo(reinterpret_cast<HELPINFO*>(l_)); return true;)
ON_WM_SYSCOMMAND()
ON_MESSAGE(KV_WM_KEEPFOCUS, onKorvKeepFocus)
END_MESSAGE_MAP()

QzUiModeless::QzUiModeless(const CString& moduleName, UINT templateId, CWnd* parent)
    : QzUiDialog(moduleName, templateId, parent) {
    mActivationDisabled = KvApDocManager::instance().disableDocumentActivation() == Korv::eOk;
}

QzUiModeless::QzUiModeless(const CString& moduleName, UINT templateId, QzUiJigPrompt* prompt, bool collapsible,
                           UINT dividerId, UINT collapseButtonId, UINT resizeLayoutId)
    : QzUiDialog(moduleName, templateId, kvedGetKorvFrame(), resizeLayoutId ? 2 : 0, false, collapsible, dividerId,
                 collapseButtonId, false, resizeLayoutId, CString(), true),
      mPrompt(prompt) {
    mActivationDisabled = KvApDocManager::instance().disableDocumentActivation() == Korv::eOk;
}

QzUiModeless::~QzUiModeless() {
    QzUiModeless::DestroyWindow();
    // A dialog never shown must not leave drawing switching off for good.
    enableDocumentActivationOnce();
}

void QzUiModeless::enableDocumentActivationOnce() {
    if (!mActivationDisabled) return;
    mActivationDisabled = false;
    (void)KvApDocManager::instance().enableDocumentActivation();
}

void QzUiModeless::enable(bool on) {
    if (GetSafeHwnd()) EnableWindow(on ? TRUE : FALSE);
}

bool QzUiModeless::isEnabled() { return GetSafeHwnd() && IsWindowEnabled(); }

void QzUiModeless::EnableSaveRestoreFlags(CString section, bool collapsed, bool rolledUp) {
    mFlagsSection = section;
    mInitialCollapsed = collapsed;
    mInitialRolledUp = rolledUp;
    setCollapsed(collapsed);
    setRolledUp(rolledUp);
}

void QzUiModeless::DoDataExchange(CDataExchange* pDX) {
    mKeepFocus = true;
    QzUiDialog::DoDataExchange(pDX);
    mKeepFocus = false;
}

void QzUiModeless::OnSysCommand(UINT id, LPARAM lParam) {
    QzUiDialog::OnSysCommand(id, lParam);
    mKeepFocus = true;
}

BOOL QzUiModeless::PreTranslateMessage(MSG* msg) {
    if (msg && msg->message == WM_KEYDOWN &&
        (msg->wParam == VK_ESCAPE || msg->wParam == VK_CANCEL || msg->wParam == VK_RETURN)) {
        if (mPrompt) mPrompt->setEscape(true);
        else mModelessWasClosed = true;
        SendMessage(WM_CLOSE);
        return TRUE;
    }
    return QzUiDialog::PreTranslateMessage(msg);
}

BOOL QzUiModeless::OnInitDialog() {
    const BOOL result = QzUiDialog::OnInitDialog();
    long left = 0, top = 0;
    {
        QzRegistry_ registry(kPositionSection, KvDb::kForRead, CString(), false);
        registry.getLong(L"ModelessLeft", left, L"0");
        registry.getLong(L"ModelessTop", top, L"0");
    }
    const CRect client = parentClientOnScreen(*this);
    CRect window;
    GetWindowRect(&window);
    const long x = std::max(0L, client.left + left), y = std::max(0L, client.top + top);
    MoveWindow(static_cast<int>(x), static_cast<int>(y), window.Width(), window.Height(), TRUE);
    if (!mFlagsSection.IsEmpty()) {
        mFlagsSection.MakeUpper();
        QzRegistry_ flags(mFlagsSection, KvDb::kForRead, mFlagsSection, false);
        bool collapsed = false, rolledUp = false;
        flags.getBool(L"Collapsed", collapsed, mInitialCollapsed ? L"1" : L"0");
        setCollapsed(collapsed);
        flags.getBool(L"RolledUp", rolledUp, mInitialRolledUp ? L"1" : L"0");
        setRolledUp(rolledUp);
    }
    return result;
}

BOOL QzUiModeless::DestroyWindow() {
    if (!GetSafeHwnd()) return TRUE;
    CRect window;
    GetWindowRect(&window);
    const CRect client = parentClientOnScreen(*this);
    {
        QzRegistry_ registry(kPositionSection, KvDb::kForWrite, CString(), false);
        zeva::remembered(registry.setLong(L"ModelessLeft", window.left - client.left));
        zeva::remembered(registry.setLong(L"ModelessTop", window.top - client.top));
    }
    if (!mFlagsSection.IsEmpty()) {
        mFlagsSection.MakeUpper();
        QzRegistry_ flags(mFlagsSection, KvDb::kForWrite, CString(), false);
        zeva::remembered(flags.setBool(L"Collapsed", isCollapsed()));
        zeva::remembered(flags.setBool(L"RolledUp", isRolledUp()));
    }
    enableDocumentActivationOnce();
    return CWnd::DestroyWindow();
}

void QzUiModeless::OnClose() {
    QzUiDialog::OnClose();
    if (!mClosedByPrompt) {
        setCancelled(true);
        KvApDocManager& docs = KvApDocManager::instance();
        if (KvApDocument* doc = docs.curDocument()) (void)docs.sendStringToExecute(doc, L"\x1b", true, false, false);
    }
    // Also a close by hand without a prompt counts as closed (the prompts read it).
    if (!mPrompt) mModelessWasClosed = true;
    mKeepFocus = false;
    CWnd* target = kvedGetKorvDockCmdLine();
    if (target == nullptr) target = kvedGetKorvFrame();
    if (target != nullptr) target->SetFocus();
    setCancelled(false);
}

void QzUiModeless::doButtonAction(int stringId) { doButtonAction(QelRmCString(zeva::ui::kResourceModule), stringId); }

void QzUiModeless::doButtonAction(QelRmCString moduleName, int stringId) {
    const QelRmCString text(moduleName.GetString(), static_cast<UINT>(stringId));
    CString keyword = stringId == kTwoCharacterKeyword ? text.Left(2) : getKeywordFromStrings(text);
    keyword += L"\n";
    KvApDocManager& docs = KvApDocManager::instance();
    if (KvApDocument* doc = docs.curDocument())
        (void)docs.sendStringToExecute(doc, keyword.GetString(), false, true, false);
    mKeepFocus = true;
}

CString QzUiModeless::getKeywordFromStrings(CString text) {
    CString result;
    CString t = text;
    for (;;) {
        const int space = t.Find(L' ');
        if (space < 0) {
            result = t;
            break;
        }
        const CString word = t.Left(space + 1);
        CString rest = space + 1 < t.GetLength() ? t.Mid(space + 1) : CString();
        rest.TrimLeft();
        bool upper = false;
        for (int i = 0; i < word.GetLength() && !upper; ++i) {
            const wchar_t c = word[i];
            upper = c <= 255 && std::iswupper(static_cast<wint_t>(c));
        }
        if (upper) {
            result = word;
            break;
        }
        // A blank after the last word ends the search there: that word is the keyword.
        if (rest.IsEmpty()) {
            result = word;
            break;
        }
        t = rest;
    }
    result.Trim();
    return result;
}
