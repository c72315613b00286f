/// \file The member-style sheet's display-properties page.
#include "ZevaWindowUi/QzUiStructuralMembersDispPropsPage.h"

#include "ZevaBaseUi/QzUiDispPropGrid.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaWindowDb/QzDbStructuralMemberDisplayManager.h"
#include "ZevaWindowUi/JnUiCmdWindow.h"
#include "ZevaWindowUi/QzUiStructuralMembersOtherDlg.h"
#include "ZevaWindowUi/QzUiStructureDialogManager.h"
#include "qelarch/QelDbMembers.h"

namespace {
const wchar_t kDisplayGridSection[] = L"StructuralMembers\\Dialog";
using SourceCombo = QzUiEnumCombo<QzDispPropSourceData::Source>;
} // namespace

QzUiStructuralMembersDispPropsPage::QzUiStructuralMembersDispPropsPage(const wchar_t* layerKey)
    : QzUiDispPropPage(layerKey, QelsDbMember::desc()) {
    auto* sources = dynamic_cast<SourceCombo*>(getProperty(kSourceCombo));
    if (sources == nullptr) return;
    sources->registerString(zeva::window::baseUiText(10549), QzDispPropSourceData::kSysDef);
    sources->registerString(zeva::window::text(11540), QzDispPropSourceData::kStyle);
    // The style command edits a style without objects: no object level to choose.
    if (QzUiStructureDialogManager::instance().mode() != 0)
        sources->registerString(zeva::window::text(11541), QzDispPropSourceData::kEntity);
    sources->setVal(QzDispPropSourceData::kSysDef);
}

bool QzUiStructuralMembersDispPropsPage::initialize() {
    const bool result = QzUiDispPropPage::initialize();
    if (GetSafeHwnd())
        for (int id : {int(kCurrentLayerCheck), int(kLayerCombo), int(kLayerGroup)})
            if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
    return result;
}

bool QzUiStructuralMembersDispPropsPage::showOthersDialog(const CString& representation,
                                                          QzDbPropsData* data) {
    if (data == nullptr) return false;
    QzUiStructuralMembersOtherDlg dialog(representation, this);
    (void)dialog.loadFromProps(*data);
    if (dialog.DoModal() != IDOK) return false;
    (void)dialog.applyToProps(*data);
    return true;
}

bool QzUiStructuralMembersDispPropsPage::hasOthers(const CString& representation) {
    return QzDbStructuralMemberDisplayManager::instance().attachViewOtherData(representation);
}

bool QzUiStructuralMembersDispPropsPage::saveDialogSettings() {
    if (auto* grid = dynamic_cast<QzUiGridCtrl*>(getProperty(kGrid))) {
        grid->saveColumnSizesToReg(kGrid, kDisplayGridSection);
        if (grid->allowSorting()) grid->saveSortOrderToReg(kGrid, kDisplayGridSection);
    }
    return true;
}

bool QzUiStructuralMembersDispPropsPage::restoreDialogSettings() {
    if (auto* grid = dynamic_cast<QzUiGridCtrl*>(getProperty(kGrid))) {
        grid->restoreColumnSizesFromReg(kGrid, kDisplayGridSection);
        if (grid->allowSorting()) grid->restoreSortOrderFromReg(kGrid, kDisplayGridSection);
    }
    return true;
}
