/// \file The dialog beside the width and height prompts of "ZEVA_MWA".
#include "ZevaRoofUi/JnUiMWAModeless.h"

#include "ZevaBaseDb/QzDbFreeformData.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiUtils.h"

namespace {
QzUiDistEdit* distanceField(QzUiCompositeProperty& dialog, unsigned id) {
    return dynamic_cast<QzUiDistEdit*>(dialog.getProperty(id));
}
} // namespace

BEGIN_MESSAGE_MAP(JnUiMWAModeless, QzUiModeless)
ON_EN_SETFOCUS(2132, OnSetfocusEdit)
ON_EN_SETFOCUS(2136, OnSetfocusEdit)
END_MESSAGE_MAP()

JnUiMWAModeless::JnUiMWAModeless(QzLineToSolidData* record, CWnd* parent)
    : QzUiModeless(L"ZevaRoofUi", 1005, parent), mRecord(record) {
    for (const unsigned id : {kWidth, kHeight}) {
        auto* field = new QzUiDistEdit(id);
        // Greater than 0, at most 1,000,000.
        field->setIntervalType(QzUiMessenger::kOpenClosed);
        field->setRangeLimits(0.0, 1000000.0);
        addProperty(field);
    }
}

JnUiMWAModeless::~JnUiMWAModeless() = default;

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
        auto* field = dynamic_cast<QzUiDistEdit*>(child);
        if (field != nullptr && child->getId() == kWidth) mRecord->mWidth = field->getVal();
        if (field != nullptr && child->getId() == kHeight) mRecord->mHeight = field->getVal();
    }
    (void)UpdateData(FALSE);
    setKeepFocus(false);
}
