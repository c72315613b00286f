/// \file The member-style sheet's material page.
#include "ZevaWindowUi/QzUiStructuralMembersMaterialPage.h"

#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseDb/ZevaDbStatus.h"
#include "ZevaBaseUi/QzUiMaterialAssignGrid.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbStyles.h"

namespace {
const wchar_t kMaterialGridSection[] = L"StructuralMembers\\Dialog";
}

QzUiStructuralMembersMaterialPage::QzUiStructuralMembersMaterialPage() : QzUiMaterialPage(QelsDbMember::desc()) {
    // The grid learns its columns now; the page still binds at the first data exchange.
    (void)QzUiMaterialPage::initialize();
    resetInit();
}

bool QzUiStructuralMembersMaterialPage::selectStyle(const CString& style) {
    auto* grid = dynamic_cast<QzUiMaterialAssignGrid*>(getProperty(kGrid));
    if (style.IsEmpty() || grid == nullptr) return false;
    KvDbObjectId id;
    if (!QzUiStyleManager::instance().getStyleId(QelsDbMemberStyle::desc(), style, id, nullptr)) return false;
    QelsDbMemberStyle* member = nullptr;
    if (kvdbOpenObject(member, id, KvDb::kForRead) != Korv::eOk || member == nullptr) return false;
    QzDbMaterialData record = grid->getVal();
    const bool editable = record.sourceEditable;
    const Korv::ErrorStatus read =
        zeva::unlessMissing(QzDbMaterialManager::instance().getMaterialData(nullptr, member, record));
    record.sourceEditable = editable;
    member->close();
    if (read != Korv::eOk) return false; // the grid keeps what it showed
    grid->setVal(record);
    return true;
}

bool QzUiStructuralMembersMaterialPage::saveDialogSettings() {
    if (auto* grid = dynamic_cast<QzUiMaterialAssignGrid*>(getProperty(kGrid))) {
        grid->saveColumnSizesToReg(kGrid, kMaterialGridSection);
        if (grid->allowSorting()) grid->saveSortOrderToReg(kGrid, kMaterialGridSection);
    }
    return true;
}

bool QzUiStructuralMembersMaterialPage::restoreDialogSettings() {
    if (auto* grid = dynamic_cast<QzUiMaterialAssignGrid*>(getProperty(kGrid))) {
        grid->restoreColumnSizesFromReg(kGrid, kMaterialGridSection);
        if (grid->allowSorting()) grid->restoreSortOrderFromReg(kGrid, kMaterialGridSection);
    }
    return true;
}
