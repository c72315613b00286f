/// \file The end-caps dialog of the dormer window page.
#include "ZevaRoofUi/JnUiEndcapsDlg.h"

#include "DormerStyleLookup.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include "qelarch/QelDbEndcapStyles.h"

JnUiEndcapsDlg::JnUiEndcapsDlg(UINT templateId, UINT resizeLayoutId, CWnd* parent)
    : QzUiDialog(L"ZevaRoofUi", templateId, parent, 2, false, false, 0, 0, false, resizeLayoutId),
      mTemplateId(templateId) {
    addProperty(new QzUiStringComboBox(kStyleCombo));
}

JnUiEndcapsDlg::~JnUiEndcapsDlg() = default;

BOOL JnUiEndcapsDlg::OnInitDialog() {
    (void)QzUiDialog::OnInitDialog();
    EnableSaveRestore(L"Dormer\\Dialog", L"OpeningEndcaps Position");
    QzArray<CString> names = zeva::roofui::styles::names(QelDbOpeningEndcapStyle::desc());
    const CString none = zeva::roofui::text(5010);
    if (auto* combo = dynamic_cast<QzUiStringComboBox*>(getProperty(kStyleCombo))) {
        if (combo->GetSafeHwnd()) {
            (void)combo->AddStrings(names);
            (void)combo->InsertString(0, none);
            (void)combo->SetCurSel(0);
        }
        CString shown;
        if (mEndcapStyleId.isNull() || !mEndcapStyleId.isValid()) shown = none;
        else (void)zeva::roofui::styles::nameOf(QelDbOpeningEndcapStyle::desc(), mEndcapStyleId, shown);
        combo->setVal(shown);
    }
    UpdateData(FALSE);
    return TRUE;
}

void JnUiEndcapsDlg::getEndcapStyleId(KvDbObjectId& id) const {
    // Cleared before the look-up: the no-style entry, or a name that names nothing, is no style.
    id = KvDbObjectId();
    if (auto* combo = dynamic_cast<QzUiStringComboBox*>(getProperty(kStyleCombo)))
        id = zeva::roofui::styles::idByName(QelDbOpeningEndcapStyle::desc(), combo->getVal());
}

void JnUiEndcapsDlg::childWasChanged(QzUiAbstractProperty* child, unsigned int) {
    if (GetSafeHwnd()) UpdateData(FALSE);
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(child, 0);
}
