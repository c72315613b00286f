/// \file Worksheet dialogs: drawing switching blocked while they exist, the
/// keep-focus answer, and the close of a modeless worksheet that cancels the
/// running command.
#include "ZevaBaseUi/JnUiDlgWorksheet.h"

#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdFrame.h"

BEGIN_MESSAGE_MAP(JnUiDlgWorksheet, QzUiDialog)
ON_WM_CLOSE()
ON_WM_SYSCOMMAND()
ON_MESSAGE(KV_WM_KEEPFOCUS, onKorvKeepFocus)
END_MESSAGE_MAP()

JnUiDlgWorksheet::JnUiDlgWorksheet(const CString& moduleName, UINT templateId, UINT resizeLayoutId, CWnd* parent,
                                   int resizeFlags, bool clearCancel)
    : QzUiDialog(moduleName, templateId, parent, resizeFlags, false, false, 0, 0, false, resizeLayoutId, CString(),
                 false),
      mTemplateId(templateId), clearCancelOnClose(clearCancel) {
    mActivationDisabled = KvApDocManager::instance().disableDocumentActivation() == Korv::eOk;
}

JnUiDlgWorksheet::~JnUiDlgWorksheet() {
    if (isModeless) JnUiDlgWorksheet::DestroyWindow();
    // A worksheet never shown must not leave drawing switching off for good.
    enableDocumentActivationOnce();
}

void JnUiDlgWorksheet::enableDocumentActivationOnce() {
    if (!mActivationDisabled) return;
    mActivationDisabled = false;
    (void)KvApDocManager::instance().enableDocumentActivation();
}

BOOL JnUiDlgWorksheet::Create(UINT templateId, CWnd* parent) { return QzUiDialog::Create(templateId, parent); }

BOOL JnUiDlgWorksheet::DestroyWindow() {
    enableDocumentActivationOnce();
    return GetSafeHwnd() ? CWnd::DestroyWindow() : TRUE;
}

bool JnUiDlgWorksheet::help() { return QzUiDialog::help(); }

void JnUiDlgWorksheet::DoDataExchange(CDataExchange* pDX) {
    keepFocus = true;
    QzUiDialog::DoDataExchange(pDX);
    keepFocus = false;
}

BOOL JnUiDlgWorksheet::OnInitDialog() {
    QzUiDialog::OnInitDialog();
    loadQZIcon();
    return TRUE;
}

void JnUiDlgWorksheet::OnSysCommand(UINT id, LPARAM lParam) {
    if ((id & 0xFFF0) == SC_CONTEXTHELP) {
        (void)help();
        return;
    }
    QzUiDialog::OnSysCommand(id, lParam);
    keepFocus = true;
}

BOOL JnUiDlgWorksheet::PreTranslateMessage(MSG* msg) {
    if (isModeless && msg && msg->message == WM_KEYDOWN &&
        (msg->wParam == VK_ESCAPE || msg->wParam == VK_CANCEL || msg->wParam == VK_RETURN)) {
        SendMessage(WM_CLOSE);
        return TRUE;
    }
    return QzUiDialog::PreTranslateMessage(msg);
}

void JnUiDlgWorksheet::OnClose() {
    QzUiDialog::OnClose();
    if (!closedByPrompt && isModeless) {
        KvApDocManager& docs = KvApDocManager::instance();
        if (KvApDocument* doc = docs.curDocument()) (void)docs.sendStringToExecute(doc, L"\x1b", true, false, false);
        m_wasCanceled = true;
    }
    keepFocus = false;
    CWnd* target = kvedGetKorvDockCmdLine();
    if (target == nullptr) target = kvedGetKorvFrame();
    if (target != nullptr) target->SetFocus();
    if (clearCancelOnClose) setCancelled(false);
}

BEGIN_MESSAGE_MAP(JnUiDlgWorksheetModal, JnUiDlgWorksheet)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

BOOL JnUiDlgWorksheetModal::OnInitDialog() {
    JnUiDlgWorksheet::OnInitDialog();
    return TRUE;
}

void JnUiDlgWorksheetModal::OnOK() {
    (void)saveDialogSettings();
    QzUiDialog::OnOK();
}

void JnUiDlgWorksheetModal::OnCancel() { CDialog::OnCancel(); }
