/// \file The sub-areas dialog of one building part.
#include "ZevaQuantitiesUi/JnUiBPQQntSubAreas.h"

#include "ZevaBaseUi/QzUiUtils.h"

namespace {
const wchar_t* const kSubAreasSection = L"BP_Quantitities\\Dialog";
} // namespace

JnUiBPQQntSubAreas::JnUiBPQQntSubAreas(UINT templateId, int ply, CWnd* parent)
    : QzUiDialog(L"ZevaQuantitiesUi", templateId, parent, 3, false, false, 0, 0, false, 1416) {
    addProperty(new JnUiBPQSubAreasGrid(1138, ply));
}

JnUiBPQQntSubAreas::~JnUiBPQQntSubAreas() = default;

QelRmCString JnUiBPQQntSubAreas::getHelpFileName() { return QzUiUtils::getHelpFileNameAreasQuantitiesGaeb(); }

BOOL JnUiBPQQntSubAreas::OnInitDialog() {
    (void)QzUiDialog::OnInitDialog();
    EnableSaveRestore(kSubAreasSection, L"BPQQntSubAreas Position");
    return TRUE;
}

void JnUiBPQQntSubAreas::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (GetSafeHwnd()) UpdateData(FALSE);
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(child, code);
}

bool JnUiBPQQntSubAreas::restoreDialogSettings() {
    if (JnUiBPQSubAreasGrid* grid = subAreasGrid()) {
        grid->restoreColumnSizesFromReg(1138, kSubAreasSection);
        if (grid->allowSorting()) grid->restoreSortOrderFromReg(1138, kSubAreasSection);
    }
    return true;
}

bool JnUiBPQQntSubAreas::saveDialogSettings() {
    if (JnUiBPQSubAreasGrid* grid = subAreasGrid()) {
        grid->saveColumnSizesToReg(1138, kSubAreasSection);
        if (grid->allowSorting()) grid->saveSortOrderToReg(1138, kSubAreasSection);
    }
    return true;
}

JnUiBPQSubAreasGrid* JnUiBPQQntSubAreas::subAreasGrid() const {
    return dynamic_cast<JnUiBPQSubAreasGrid*>(getProperty(1138));
}
