/// \file The material dialog of the room result grid: at most five checked names.
#include "ZevaQuantitiesUi/JnUiRoomQntMaterialDialog.h"

#include <algorithm>

#include "JnUiRoomQntControlIds.h"
#include "ZevaBaseUi/QzUiCheckListBox.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "mfcx/gdi.h"

namespace {
int countChecked(const QzArray<bool>& checks) {
    int n = 0;
    for (INT_PTR i = 0; i < checks.GetSize(); ++i) n += checks[i] ? 1 : 0;
    return n;
}
} // namespace

JnUiRoomQntMaterialDialog::JnUiRoomQntMaterialDialog(QzArray<CString> names, QzArray<bool> checks, CWnd* parent)
    : QzUiDialog(L"ZevaQuantitiesUi", zeva::quantities::room::kMaterialTemplate, parent, 3, false, false, 0, 0, false,
                 1408, CString()),
      mMaterialNames(names), mChecked(checks), mPreviousChecked(checks), mCheckedCount(countChecked(checks)) {
    addProperty(new QzUiCheckListBox(zeva::quantities::room::kMaterialList));
}

JnUiRoomQntMaterialDialog::~JnUiRoomQntMaterialDialog() = default;

QelRmCString JnUiRoomQntMaterialDialog::getHelpFileName() { return QzUiUtils::getHelpFileNameAreasQuantitiesGaeb(); }

BOOL JnUiRoomQntMaterialDialog::OnInitDialog() {
    (void)QzUiDialog::OnInitDialog();
    EnableSaveRestore(L"Room_Quantitities\\Dialog", L"RoomQntMaterialDialog Position");
    return TRUE;
}

bool JnUiRoomQntMaterialDialog::initialize() {
    auto* list = dynamic_cast<QzUiCheckListBox*>(getProperty(zeva::quantities::room::kMaterialList));
    if (list == nullptr) return true;
    for (INT_PTR i = 0; i < mMaterialNames.GetSize(); ++i) (void)list->AddString(mMaterialNames[i], true);
    list->setVal(mChecked);
    if (!list->GetSafeHwnd()) return true;
    CDC* dc = list->GetDC();
    if (dc == nullptr) return true;
    CFont* old = dc->SelectObject(list->GetFont());
    TEXTMETRICW metrics = {};
    (void)dc->GetTextMetrics(&metrics);
    int widest = 0;
    for (int i = 0; i < list->GetCount(); ++i) {
        CString text;
        list->GetText(i, text);
        widest = std::max(widest, static_cast<int>(dc->GetTextExtent(text).cx) + 4 * metrics.tmAveCharWidth);
    }
    dc->SelectObject(old);
    list->ReleaseDC(dc);
    list->SetHorizontalExtent(widest);
    return true;
}

QzArray<bool> JnUiRoomQntMaterialDialog::limitChecks(const QzArray<bool>& now, const QzArray<bool>& before,
                                                     int& count) {
    QzArray<bool> checks = now;
    count = 0;
    for (INT_PTR i = 0; i < checks.GetSize(); ++i) count += checks[i] && i < before.GetSize() && before[i] ? 1 : 0;
    for (INT_PTR i = 0; i < checks.GetSize(); ++i) {
        const bool wasChecked = i < before.GetSize() && before[i];
        if (!checks[i] || wasChecked) continue;
        if (++count > kMaxChecked) {
            checks[i] = false;
            --count;
        }
    }
    return checks;
}

void JnUiRoomQntMaterialDialog::childWasChanged(QzUiAbstractProperty*, unsigned int) {
    if (auto* list = dynamic_cast<QzUiCheckListBox*>(getProperty(zeva::quantities::room::kMaterialList))) {
        mChecked = limitChecks(list->getVal(), mPreviousChecked, mCheckedCount);
        list->setVal(mChecked);
        mPreviousChecked = mChecked;
    }
    if (GetSafeHwnd()) UpdateData(FALSE);
}
