/// \file The bound text field with a maximum length.
#include "ZevaGaebExportUi/QzUiStringEditLimited.h"

#include "kvwin/controls.h"

BEGIN_MESSAGE_MAP(QzUiStringEditLimited, QzUiStringEdit)
ON_CONTROL_REFLECT(EN_UPDATE, OnEditUpdate)
END_MESSAGE_MAP()

QzUiStringEditLimited::QzUiStringEditLimited(unsigned int id, int maxLength)
    : QzUiStringEdit(id), mMaxLength(maxLength) {}

void QzUiStringEditLimited::OnEditUpdate() {
    if (GetSafeHwnd() == nullptr) return;
    if (GetWindowTextLength() > mMaxLength) SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(mMaxLength), 0);
}
