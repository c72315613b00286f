/// \file The dialog beside the width and height prompts of "ZEVA_MWA".
#include "ZevaRoofUi/JnUiMWAModeless.h"

#include "ZevaBaseDb/QzDbEraseOpened.h"
#include "ZevaBaseDb/QzDbFreeformData.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaRoofDb/JnDbCompRoofManager.h"
#include "ZevaRoofUi/JnUiDormexDialogManager.h"
#include "ZevaRoofUi/JnUiRoofCommandHelpers.h"
#include "kvcore/KvApDocManager.h"
#include "qelarch/QelDbMassElem.h"

namespace {
QzUiDistEdit* distanceField(QzUiCompositeProperty& dialog, unsigned id) {
    return dynamic_cast<QzUiDistEdit*>(dialog.getProperty(id));
}

// The freeform body from the dialog's values, made at once. The button works beside
// the command's prompt, so the drawing is locked here for the time of the change.
void mwaBuildBody(const QzLineToSolidData& record) {
    KvApDocManager& docs = KvApDocManager::instance();
    KvApDocument* doc = docs.curDocument();
    if (doc == nullptr || docs.lockDocument(doc, KvAp::kWrite) != Korv::eOk) return;
    JnDbCompRoofManager& manager = JnDbCompRoofManager::instance();
    QelDbMassElem* element = nullptr;
    (void)manager.createEntity(element);
    if (element != nullptr) {
        zeva::roofui::putOnKeyLayer(element, zeva::roofui::kCompositeRoofLayerKey);
        KvDbObjectId id;
        if (!zeva::roofui::appendToCurrentSpace(element, id)) {
            delete element;
        } else {
            const int status = manager.completeFreeRoof(element, record);
            if (status != 0) {
                zeva::roofui::showFreeformError(status);
                zeva::eraseOpened(element);
            }
            element->close();
        }
    }
    (void)docs.unlockDocument(doc);
}
} // namespace

BEGIN_MESSAGE_MAP(JnUiMWAModeless, QzUiModeless)
ON_EN_SETFOCUS(2132, OnSetfocusEdit)
ON_EN_SETFOCUS(2136, OnSetfocusEdit)
END_MESSAGE_MAP()

JnUiMWAModeless::JnUiMWAModeless(QzLineToSolidData* record, CWnd* /*parent*/)
    : QzUiModeless(L"ZevaRoofUi", 1005, nullptr, false, 0, 0, 12148), mRecord(record) {
    addProperty(new QzUiBitmapButton(kBuild, L"ZevaRoofUi"));
    for (const unsigned id : {kWidth, kHeight}) {
        auto* field = new QzUiDistEdit(id);
        // Greater than 0, at most 1,000,000.
        field->setIntervalType(QzUiMessenger::kOpenClosed);
        field->setRangeLimits(0.0, 1000000.0);
        addProperty(field);
    }
}

JnUiMWAModeless::~JnUiMWAModeless() {
    // The last values stay for the next run, however the command ended.
    if (mRecord != nullptr) JnUiDormexDialogManager::instance().saveFreeformDefaults(*mRecord);
}

QelRmCString JnUiMWAModeless::getHelpFileName() { return QzUiUtils::getHelpFileNameRoof(); }

BOOL JnUiMWAModeless::OnInitDialog() {
    const BOOL result = QzUiModeless::OnInitDialog();
    EnableSaveRestore(L"Freeform\\MWA\\Dialog", L"ResolutionDlg Position");
    updateFromData();
    return result;
}

void JnUiMWAModeless::updateFromData() {
    if (mRecord == nullptr) return;
    if (QzUiDistEdit* width = distanceField(*this, kWidth)) width->setVal(mRecord->mWidth);
    if (QzUiDistEdit* height = distanceField(*this, kHeight)) height->setVal(mRecord->mHeight);
    if (GetSafeHwnd() != nullptr) (void)UpdateData(FALSE);
}

void JnUiMWAModeless::childWasChanged(QzUiAbstractProperty* child, unsigned int /*code*/) {
    if (modelessWasClosed() || child == nullptr || mRecord == nullptr) return;
    // A refused value leaves the record as it was.
    if (UpdateData(TRUE)) {
        if (child->getId() == kBuild) {
            mwaBuildBody(*mRecord);
            setKeepFocus(false);
            // Closing by hand cancels the command's pending prompt (one Escape), so the
            // command ends without a further prompt and takes the dialog down.
            SendMessage(WM_CLOSE);
            return;
        }
        auto* field = dynamic_cast<QzUiDistEdit*>(child);
        if (field != nullptr && child->getId() == kWidth) mRecord->mWidth = field->getVal();
        if (field != nullptr && child->getId() == kHeight) mRecord->mHeight = field->getVal();
    }
    (void)UpdateData(FALSE);
    setKeepFocus(false);
}
