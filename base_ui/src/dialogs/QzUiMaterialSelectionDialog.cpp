/// \file The material selection dialog: a check list where checking a name
/// unchecks the one checked before.
#include "ZevaBaseUi/QzUiMaterialSelectionDialog.h"

#include "dialogs/DialogCommon.h"
#include "ZevaBaseUi/QzUiCheckListBox.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "kvwin/windows.h"

QzUiMaterialSelectionDialog::QzUiMaterialSelectionDialog(const QzArray<CString>& names, const QzArray<bool>& flags,
                                                         CWnd* parent)
    : QzUiDialog(zeva::ui::kResourceModule, kTemplate, parent, 3, false, false, 0, 0, false, kResizeLayout),
      names(names), selection(flags), previousSelection(flags) {
    addProperty(new QzUiCheckListBox(kNameList));
}

QzUiMaterialSelectionDialog::~QzUiMaterialSelectionDialog() = default;

void QzUiMaterialSelectionDialog::getSelection(QzArray<bool>& flags) const { flags = selection; }

BOOL QzUiMaterialSelectionDialog::OnInitDialog() {
    QzUiDialog::OnInitDialog();
    return TRUE;
}

bool QzUiMaterialSelectionDialog::initialize() {
    auto* list = dynamic_cast<QzUiCheckListBox*>(getProperty(kNameList));
    if (!list || !list->GetSafeHwnd()) return true;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) (void)list->AddString(names[i].GetString(), true);
    list->setVal(selection);
    list->SetHorizontalExtent(zeva::ui::detail::textExtentWithMargin(*list, names, 4));
    return true;
}

void QzUiMaterialSelectionDialog::childWasChanged(QzUiAbstractProperty*, unsigned int) {
    auto* list = dynamic_cast<QzUiCheckListBox*>(getProperty(kNameList));
    if (!list) return;
    const QzArray<bool> now = list->getVal();
    // A plain change of the selected row leaves the ticks as they are.
    bool changed = now.GetSize() != previousSelection.GetSize();
    for (INT_PTR i = 0; !changed && i < now.GetSize(); ++i) changed = now[i] != previousSelection[i];
    if (!changed) return;
    selection = now;
    // A name checked before and still checked gives way to the newly checked one.
    for (INT_PTR i = 0; i < selection.GetSize(); ++i)
        if (selection[i] && i < previousSelection.GetSize() && previousSelection[i]) selection[i] = false;
    list->setVal(selection);
    previousSelection = selection;
    UpdateData(FALSE);
}
