/// \file Drag and selection prompts, and how a prompt closes its modeless dialog.
#include "ZevaBaseUi/QzUiJigPrompt.h"

#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseUi/QzUiModeless.h"
#include "ZevaBaseUi/QzUiSelectPrompt.h"
#include "kvcore/KvEdInput.h"

void qzUiClosePromptDialog(QzUiModeless*& dialog) {
    if (dialog == nullptr) return;
    QzUiModeless* d = dialog;
    dialog = nullptr;
    d->setClosedByPrompt(true); // the prompt ends anyway: closing must not cancel the input
    if (d->GetSafeHwnd() != nullptr) d->SendMessage(WM_CLOSE);
    delete d;
}

// ---- drag prompt ----

QzUiJigPrompt::QzUiJigPrompt(CString itemString, const CString& baseText, QzUiPromptItemBase* firstItem,
                             QzUiPromptItemBase* next)
    : QzUiPrompt(itemString, baseText, firstItem, next) {}

QzUiJigPrompt::~QzUiJigPrompt() { qzUiClosePromptDialog(mpModeless); }

void QzUiJigPrompt::setModelessDialog(QzUiModeless* dialog) {
    if (dialog == mpModeless) return;
    qzUiClosePromptDialog(mpModeless);
    mpModeless = dialog;
}

int QzUiJigPrompt::dragRunningKeywords(const int& lastSampled) {
    for (;;) {
        const DragStatus status = drag();
        if (status == kNormal) return 1;
        if (status == kCancel || status == kNull) return 0;
        if (status >= kKW1) {
            (void)callSelectedItem(static_cast<int>(status));
            setDispPrompt(L"%s", mDisplayText.GetString());
            continue;
        }
        if (status == kOther) return lastSampled == kCancel || lastSampled == kNull ? 0 : 1;
        return 0;
    }
}

int QzUiJigPrompt::doPrompt() {
    for (;;) {
        getPromptStrings(mDisplayText, mKeywordList);
        setDispPrompt(L"%s", mDisplayText.GetString());
        const int result = jigHandler();
        int loopResult = 0;
        if (endsLoop(result, loopResult)) return loopResult;
    }
}

int QzUiJigPrompt::jigHandler() { return QzUiPromptResult::kDone; }
void QzUiJigPrompt::updatePromptKeywords(int) {}
KvEdJig::DragStatus QzUiJigPrompt::sampler() { return kNull; }
bool QzUiJigPrompt::update() { return true; }
KvDbEntity* QzUiJigPrompt::entity() const { return nullptr; }

CString QzUiJigPrompt::getLayerName(const wchar_t* layerKey) {
    QzDbLayerName name(layerKey != nullptr ? layerKey : L"", true, true);
    return CString(name.layerName().c_str());
}

// ---- selection prompt ----

QzUiSelectPrompt::QzUiSelectPrompt(CString itemString, const CString& baseText, QzUiPromptItemBase* firstItem,
                                   QzUiPromptItemBase* next)
    : QzUiJigPrompt(itemString, baseText, firstItem, next) {}

QzUiSelectPrompt::~QzUiSelectPrompt() { qzUiClosePromptDialog(mpSelectDialog); }

void QzUiSelectPrompt::setSelectDialog(QzUiModeless* dialog) {
    if (dialog == mpSelectDialog) return;
    qzUiClosePromptDialog(mpSelectDialog);
    mpSelectDialog = dialog;
}

KvDbObjectId QzUiSelectPrompt::selectedEntity() const {
    KvDbObjectId id;
    if (kvdbGetObjectId(id, mEntity) != Korv::eOk) return KvDbObjectId();
    return id;
}

int QzUiSelectPrompt::doPrompt() {
    for (;;) {
        CString display, keywords;
        getPromptStrings(display, keywords);
        kvedInitGet(RSG_OTHER, keywords.GetString());
        const int rc = kvedEntSel(display.GetString(), mEntity, mPickPoint);
        int result = QzUiPromptResult::kAskAgain;
        if (rc == RTNORM) return QzUiPromptResult::kDone;
        if (rc == RTCAN) return QzUiPromptResult::kCancel;
        if (rc == RTNONE) {
            result = callDefault();
        } else if (rc == RTKWORD) {
            wchar_t buffer[512] = {0};
            if (kvedGetInput(buffer, sizeof(buffer) / sizeof(buffer[0])) == RTNORM)
                result = callSelectedItem(CString(buffer));
        }
        int loopResult = 0;
        if (endsLoop(result, loopResult, true)) return loopResult;
    }
}
