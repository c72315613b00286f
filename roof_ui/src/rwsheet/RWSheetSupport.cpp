/// \file Helpers the roof-window sheet's pages share.
#include "RWSheetSupport.h"

#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseDb/QzDbTree.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiGridCtrl.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaRoofDb/JnDbRoofWindowDisplayManager.h"
#include "ZevaRoofUi/JnUiRWPropertySheet.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelAssemblyStyleDicts.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelStyleSupport.h"

namespace zeva::roofui::rw {

JnUiRWPropertySheet* sheetOf(const QzUiAbstractProperty* property) {
    for (const QzUiAbstractProperty* p = property; p != nullptr; p = p->getContainer())
        if (auto* sheet = dynamic_cast<JnUiRWPropertySheet*>(p->getContainer())) return sheet;
    return nullptr;
}

void enableWindow(QzUiAbstractProperty* control, bool enable) {
    if (auto* window = dynamic_cast<CWnd*>(control); window != nullptr && window->GetSafeHwnd())
        window->EnableWindow(enable ? TRUE : FALSE);
}

void enableDistance(QzUiDistEdit* field, bool enable) {
    if (field == nullptr) return;
    field->enableRange(enable);
    enableWindow(field, enable);
}

bool isSet(QzUiAbstractProperty* button) {
    auto* b = dynamic_cast<QzUiButton*>(button);
    return b != nullptr && b->getVal() == 1;
}

void setButton(QzUiAbstractProperty* button, int value) {
    auto* b = dynamic_cast<QzUiButton*>(button);
    if (b == nullptr) return;
    b->setVal(value);
    if (b->GetSafeHwnd()) b->SetCheck(value);
}

WindowStyleCombo::WindowStyleCombo(unsigned id) : QzUiStyleCombo(id, QelDbWindowStyle::desc()) {}

bool WindowStyleCombo::initialize() {
    if (!QzUiStyleCombo::initialize()) return false;
    const wchar_t* standard = qelarch::standardStyleName();
    if (FindStringExact(-1, standard) >= 0) return true;
    (void)AddString(standard);
    EnableWindow(TRUE);
    if (getVal().CompareNoCase(standard) == 0) SetCurSel(FindStringExact(-1, standard));
    return true;
}

KvDbObjectId windowStyleId(const CString& name) {
    CString plain = name;
    QzUiStyleManager& styles = QzUiStyleManager::instance();
    (void)styles.removeNamePrefix(plain);
    KvDbObjectId id;
    if (plain.IsEmpty() || !styles.getStyleId(QelDbWindowStyle::desc(), plain, id, nullptr)) return KvDbObjectId();
    return id;
}

CString windowStyleName(const KvDbObjectId& id) {
    QzUiStyleManager& styles = QzUiStyleManager::instance();
    CString name;
    if (id.isNull() || !styles.getStyleName(QelDbWindowStyle::desc(), id, name, nullptr)) {
        // The standard style stands in, looked up only: one the drawing lacks is still shown by
        // its name, and made only when a command's OK hands a window that style.
        name = qelarch::standardStyleName();
        if (KvDbDatabase* drawing = kvdbHostApplicationServices()->workingDatabase()) {
            const KvDbObjectId standard = QelDictWindowStyle(drawing).getAt(QelDict::standardEntryName());
            if (!standard.isNull() && !styles.getStyleName(QelDbWindowStyle::desc(), standard, name, nullptr))
                name.Empty(); // a style that cannot be named (erased, or of another class) shows an empty name
        }
    }
    (void)styles.removeNamePrefix(name);
    return name;
}

void readLastUsedSize(QzSizeData& out, const wchar_t* height, const wchar_t* width, const wchar_t* rise) {
    QzRegistry_ settings(L"RoofWindow", KvDb::kForRead, L"ROOFWINDOW", true);
    settings.getDouble(L"Height", out.height, height);
    settings.getDouble(L"Width", out.width, width);
    settings.getDouble(L"Rise", out.rise, rise);
    out.leaf = 0.0;
}

bool commitCellEdit(QzUiGridCtrl* grid) {
    constexpr UINT kEnterKey = 13;
    if (grid == nullptr || !grid->GetSafeHwnd() || !grid->isEditControlCreated()) return true;
    return grid->endInPlaceEdit(grid->currentCell(), kEnterKey);
}

void saveGridLayout(QzUiGridCtrl* grid, unsigned id) {
    if (grid == nullptr || !grid->GetSafeHwnd()) return;
    grid->saveColumnSizesToReg(id, kDialogSection);
    if (grid->allowSorting()) grid->saveSortOrderToReg(id, kDialogSection);
}

void restoreGridLayout(QzUiGridCtrl* grid, unsigned id) {
    if (grid == nullptr || !grid->GetSafeHwnd()) return;
    grid->restoreColumnSizesFromReg(id, kDialogSection);
    if (grid->allowSorting()) grid->restoreSortOrderFromReg(id, kDialogSection);
}

bool representationIsA(const CString& name, const KvRxClass* repClass) {
    if (name.IsEmpty() || repClass == nullptr) return false;
    int64_t index = -1;
    QzDbTree* node = JnDbRoofWindowDisplayManager::baseInstance().findCurrentView(name, index);
    if (node == nullptr) return false;
    QzDispViewVisitor visitor;
    node->accept(visitor);
    const QzDbViewData* view = visitor.view();
    return view != nullptr && view->viewClass() != nullptr && view->viewClass()->isDerivedFrom(repClass);
}

} // namespace zeva::roofui::rw
