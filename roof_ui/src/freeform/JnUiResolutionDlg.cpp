/// \file The surface-resolution dialog of "ZEVA_MSA".
#include "ZevaRoofUi/JnUiResolutionDlg.h"

#include <algorithm>

#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiUtils.h"

namespace {
int clampResolution(int value) {
    return std::clamp(value, JnUiResolutionDlg::kLowest, JnUiResolutionDlg::kHighest);
}

QzUiIntEdit* resolutionField(QzUiCompositeProperty& dialog, unsigned id) {
    return dynamic_cast<QzUiIntEdit*>(dialog.getProperty(id));
}
} // namespace

JnUiResolutionDlg::JnUiResolutionDlg(int pathResolution, int profileResolution, CWnd* parent)
    : QzUiDialog(L"ZevaRoofUi", 1007, parent, 3), mPath(clampResolution(pathResolution)),
      mProfile(clampResolution(profileResolution)) {
    for (const auto& [id, value] :
         {std::pair<unsigned, int>{kPathResolution, mPath}, {kProfileResolution, mProfile}}) {
        auto* field = new QzUiIntEdit(id);
        field->setRangeLimits(kLowest, kHighest);
        field->setIntervalType(QzUiMessenger::kClosed);
        field->setVal(value);
        addProperty(field);
    }
}

JnUiResolutionDlg::~JnUiResolutionDlg() = default;

QelRmCString JnUiResolutionDlg::getHelpFileName() { return QzUiUtils::getHelpFileNameRoof(); }

BOOL JnUiResolutionDlg::OnInitDialog() {
    const BOOL result = QzUiDialog::OnInitDialog();
    EnableSaveRestore(L"Freeform\\MSA\\Dialog", L"ResolutionDlg Position");
    return result;
}

void JnUiResolutionDlg::OnOK() {
    // A value outside 3…256 or no whole number keeps the dialog open with the field's message.
    if (!UpdateData(TRUE)) return;
    if (QzUiIntEdit* path = resolutionField(*this, kPathResolution)) mPath = path->getVal();
    if (QzUiIntEdit* profile = resolutionField(*this, kProfileResolution)) mProfile = profile->getVal();
    QzUiDialog::OnOK();
}
