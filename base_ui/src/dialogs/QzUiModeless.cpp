/// \file The modeless dialog base: closing it by hand ends the waiting prompt.
#include "ZevaBaseUi/QzUiModeless.h"

#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdFrame.h"

QzUiModeless::QzUiModeless(const CString& moduleName, UINT templateId, CWnd* parent)
    : QzUiDialog(moduleName, templateId, parent) {}

QzUiModeless::~QzUiModeless() = default;

void QzUiModeless::OnClose() {
    if (!mClosedByPrompt) {
        setCancelled(true);
        KvApDocManager& docs = KvApDocManager::instance();
        if (KvApDocument* doc = docs.curDocument()) (void)docs.sendStringToExecute(doc, L"\x1b", false, false, false);
    }
    mModelessWasClosed = true;
    mKeepFocus = false;
    CWnd* target = kvedGetKorvDockCmdLine();
    if (target == nullptr) target = kvedGetKorvFrame();
    if (target != nullptr) target->SetFocus();
    Default();
}
