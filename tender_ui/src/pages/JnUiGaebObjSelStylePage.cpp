/// \file The object-selection-style page of the tender sheet.
#include "ZevaGaebExportUi/JnUiGaebObjSelStylePage.h"

#include "../materials/GaebMaterialDialogs.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaGaebExportDb/JnDbExtMatSelectionManager.h"
#include "ZevaGaebExportDb/ZevaDictExtMaterialStyle.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebManualSelDlg.h"
#include "ZevaGaebExportUi/JnUiGaebObjSelStyleGrid.h"
#include "ZevaGaebExportUi/JnUiGaebPropSheet.h"

namespace {
using zeva::gaebui::childControl;
using zeva::gaebui::kDialogSection;

// Whether an object kind belongs to a module that is not loaded.
bool hiddenKind(int kind) {
    const JnDbExtMatSelectionManager& engine = JnDbExtMatSelectionManager::instance();
    if (!engine.considerAreasData() && kind >= 67 && kind <= 70) return true;
    if (!engine.considerDormexData() && (kind == 65 || kind == 66 || kind == 71)) return true;
    if (!engine.considerRefrbData() && (kind == 72 || kind == 73)) return true;
    return false;
}

bool allModulesPresent() {
    const JnDbExtMatSelectionManager& engine = JnDbExtMatSelectionManager::instance();
    return engine.considerAreasData() && engine.considerDormexData() && engine.considerRefrbData();
}

// The kinds of absent modules stand at the end of the list: the last six entries are looked at.
template <class Array>
void removeHidden(Array& list) {
    if (allModulesPresent()) return;
    int examined = 0;
    for (INT_PTR i = list.GetSize() - 1; i >= 0 && examined < 6; --i, ++examined)
        if (hiddenKind(list[i].getType())) list.RemoveAt(i);
}

template <class Array>
void putBack(Array& edited, const Array& stored) {
    if (allModulesPresent()) return;
    for (INT_PTR i = 0; i < stored.GetSize(); ++i)
        if (i >= edited.GetSize() || edited[i].getType() != stored[i].getType()) edited.InsertAt(i, stored[i]);
}
} // namespace

JnUiGaebObjSelStylePage::JnUiGaebObjSelStylePage(const CString& moduleName, UINT templateId, UINT captionId)
    : QzUiPropertyPage(moduleName, templateId, captionId, 1059) {
    setModified(false);
    mManualSelection.setSelectionDataType(kSelectionManual);
    addProperty(new QzUiCatalogGroup(kChooser, kStyleList, kDescription, kSaveAs, kDeleteStyle, kImportExport, kKeynote,
                                     ZevaDictExtMatSelection::desc(), nullptr, false));
    addProperty(new JnUiGaebObjSelStyleGrid(kGrid));
    addProperty(new QzUiStringStatic(kManualCount));
    addProperty(new QzUiButton(kManualButton, false));
}

JnUiGaebObjSelStyleGrid* JnUiGaebObjSelStylePage::grid() { return childControl<JnUiGaebObjSelStyleGrid>(*this, kGrid); }
QzUiCatalogGroup* JnUiGaebObjSelStylePage::chooser() { return childControl<QzUiCatalogGroup>(*this, kChooser); }

HWND JnUiGaebObjSelStylePage::sheetWindow() const {
    CWnd* parent = GetSafeHwnd() != nullptr ? GetParent() : nullptr;
    return parent != nullptr ? parent->GetSafeHwnd() : nullptr;
}

void JnUiGaebObjSelStylePage::filterObjectTypes(JnDbSelectionData_& styles) { removeHidden(styles.objectTypeArray); }

void JnUiGaebObjSelStylePage::filterBuildingPartKinds(JnDbSelectionDataObjects& objects) {
    removeHidden(objects.getBuildPartsArray().propsArray);
}

void JnUiGaebObjSelStylePage::restoreObjectTypes(JnDbSelectionData_& edited, const JnDbSelectionData_& stored) {
    putBack(edited.objectTypeArray, stored.objectTypeArray);
}

void JnUiGaebObjSelStylePage::restoreBuildingPartKinds(JnDbSelectionDataObjects& edited,
                                                       const JnDbSelectionDataObjects& stored) {
    putBack(edited.getBuildPartsArray().propsArray, stored.getBuildPartsArray().propsArray);
}

int JnUiGaebObjSelStylePage::manualCount() const {
    JnDbSelectionData_ shown = mManualSelection;
    filterObjectTypes(shown);
    KvDbObjectIdArray ids;
    QzArray<int> kinds;
    // Only a tree of another kind than styles or manual entries answers a failure, and it lists none.
    (void)shown.getAllEntities(ids, kinds, 1);
    return ids.length();
}

void JnUiGaebObjSelStylePage::showCount() {
    CString count;
    count.Format(L"%d", manualCount());
    if (auto* text = dynamic_cast<QzUiLeafProperty<CString>*>(getProperty(kManualCount))) text->setVal(count);
}

bool JnUiGaebObjSelStylePage::buildTree(const CString& name, JnDbExtMatSelectionData& fresh, bool initManual) {
    JnDbExtMatSelectionData stored;
    fresh.getStyleSelection().setSelectionDataType(kSelectionStyles);
    stored.getStyleSelection().setSelectionDataType(kSelectionStyles);
    KvDbObjectIdArray manual;
    const bool read = JnDbExtMatSelectionManager::instance().getStyleData(name, stored, manual) == Korv::eOk;
    fresh.init();
    for (JnDbExtMatSelectionData* tree : {&fresh, &stored}) {
        filterObjectTypes(tree->getStyleSelection());
        filterBuildingPartKinds(tree->getObjectSelection());
    }
    if (read) (void)fresh.markForSelection(stored);
    if (initManual) mManualSelection.init(nullptr, nullptr);
    (void)mManualSelection.addManualEntities(manual);
    return read;
}

BOOL JnUiGaebObjSelStylePage::OnInitDialog() {
    QzUiPropertyPage::OnInitDialog();
    auto* list = childControl<QzUiStyleCombo>(*this, kStyleList);
    const CString name = list != nullptr ? list->getVal() : CString();
    JnDbExtMatSelectionData stored;
    KvDbObjectIdArray manual;
    stored.getStyleSelection().setSelectionDataType(kSelectionStyles);
    if (JnDbExtMatSelectionManager::instance().getStyleData(name, stored, manual) != Korv::eOk) return FALSE;
    JnDbExtMatSelectionData fresh;
    (void)buildTree(name, fresh, true);
    if (JnUiGaebObjSelStyleGrid* g = grid()) {
        g->clearTree(true, true);
        g->setVal(fresh);
        g->restoreTreeNodeStateFromReg(kGrid, kDialogSection);
        g->fillGrid();
    }
    showCount();
    UpdateData(FALSE);
    return TRUE;
}

bool JnUiGaebObjSelStylePage::askSaveChanges() {
    if (!isModified()) return true;
    const int answer = ::MessageBoxW(sheetWindow(), zeva::gaebui::baseUiText(10429).GetString(),
                                     zeva::gaebui::baseUiText(10611).GetString(), MB_YESNOCANCEL | MB_ICONWARNING);
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) (void)saveStyle();
    else revertStyle();
    setModified(false);
    return true;
}

bool JnUiGaebObjSelStylePage::loadStyle(const CString& name) {
    QzUiCatalogGroup* c = chooser();
    if (!askSaveChanges() && mStyleSwitching && c != nullptr) {
        // Cancel keeps the edits: the style they belong to is shown again, nothing loads.
        (void)c->selectStyle(c->getOldName(), false);
        return false;
    }
    if (c != nullptr) {
        (void)c->selectStyle(name, true);
        c->getKeynoteFromCurrentStyle();
    }
    JnDbExtMatSelectionData fresh;
    (void)buildTree(name, fresh, false);
    if (JnUiGaebObjSelStyleGrid* g = grid()) {
        g->clearTree(false, true);
        g->setVal(fresh);
        g->fillGrid();
    }
    showCount();
    return true;
}

void JnUiGaebObjSelStylePage::revertStyle() {
    QzUiCatalogGroup* c = chooser();
    JnDbExtMatSelectionData fresh;
    // A style that cannot be read reverts to the fresh tree without its ticks.
    (void)buildTree(c != nullptr ? c->getSelectedName() : CString(), fresh, false);
    if (c != nullptr) c->getKeynoteFromCurrentStyle(); // an unsaved keynote goes with the other edits
    if (JnUiGaebObjSelStyleGrid* g = grid()) {
        g->clearTree(false, true);
        g->setVal(fresh);
        g->fillGrid();
    }
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, 5);
}

void JnUiGaebObjSelStylePage::collectStyleData(JnDbExtMatSelectionData& data) {
    QzUiCatalogGroup* c = chooser();
    JnUiGaebObjSelStyleGrid* g = grid();
    if (c == nullptr || g == nullptr) return;
    data = g->getVal();
    data.setStyleName(mStyleSwitching ? c->getOldName() : c->getSelectedName());
    data.setDescription(mStyleSwitching ? c->getOldDescription() : c->getSelectedDescription());
    JnDbExtMatSelectionData stored;
    stored.getStyleSelection().setSelectionDataType(kSelectionStyles);
    KvDbObjectIdArray manual;
    if (JnDbExtMatSelectionManager::instance().getStyleData(data.getStyleName(), stored, manual) != Korv::eOk)
        stored.init();
    restoreObjectTypes(data.getStyleSelection(), stored.getStyleSelection());
    restoreBuildingPartKinds(data.getObjectSelection(), stored.getObjectSelection());
}

void JnUiGaebObjSelStylePage::applyStyle(JnDbExtMatSelectionData& data) {
    if (data.getStyleName().IsEmpty()) return;
    (void)data.calculateSelectedChildNumber(true, true);
    (void)JnDbExtMatSelectionManager::instance().applyStyleData(data);
}

CString JnUiGaebObjSelStylePage::saveStyle() {
    JnDbExtMatSelectionData data;
    data.getStyleSelection().setSelectionDataType(kSelectionStyles);
    collectStyleData(data);
    applyStyle(data);
    // The keynote the chooser holds belongs to the style being saved.
    if (!data.getStyleName().IsEmpty())
        if (QzUiCatalogGroup* c = chooser()) c->setKeynoteToCurrentStyle(data.getStyleName());
    setModified(false);
    return data.getStyleName();
}

bool JnUiGaebObjSelStylePage::deleteStyle(const CString& name) {
    QzUiCatalogGroup* c = chooser();
    if (c == nullptr || !c->remove(name)) return false;
    // The edits belonged to the deleted style: saving them now would bring it back or
    // overwrite the style shown next.
    setModified(false);
    CString first;
    if (auto* list = childControl<QzUiStyleCombo>(*this, kStyleList))
        if (list->GetSafeHwnd() != nullptr && list->GetCount() > 0) list->GetLBText(0, first);
    (void)loadStyle(first);
    return true;
}

bool JnUiGaebObjSelStylePage::rescanStyles() {
    QzUiCatalogGroup* c = chooser();
    return c != nullptr && c->rescanStyleList();
}

void JnUiGaebObjSelStylePage::pickByHand() {
    auto* sheet = dynamic_cast<JnUiGaebPropSheet*>(getContainer());
    if (sheet == nullptr) return;
    sheet->displayDialog(false);
    JnDbSelectionData_ shown = mManualSelection;
    filterObjectTypes(shown);
    JnUiGaebManualSelDlg dialog(nullptr);
    dialog.setSelectionData(shown, sheet);
    if (dialog.DoModal() == IDOK) {
        JnDbSelectionData_ picked;
        (void)dialog.getSelectionData(picked); // a copy of the dialog's record: always true
        restoreObjectTypes(picked, mManualSelection);
        mManualSelection = picked;
        (void)JnDbExtMatSelectionManager::instance().applyManualData(mManualSelection);
        showCount();
    }
    sheet->displayDialog(true);
}

void JnUiGaebObjSelStylePage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    QzUiCatalogGroup* c = chooser();
    if (child == nullptr || c == nullptr) return;
    switch (child->getId()) {
    case kChooser:
        switch (code) {
        case QzUiCatalogGroup::kSelectionChanged:
            mStyleSwitching = true;
            // False when the question was cancelled: the chooser shows the previous style again, with its edits.
            (void)loadStyle(c->getSelectedName());
            break;
        case QzUiCatalogGroup::kSavedAs: {
            const CString name = saveStyle();
            if (!name.IsEmpty()) setModified(false);
            (void)rescanStyles();
            (void)loadStyle(name);
            break;
        }
        // False only for a name the list does not hold: nothing was deleted and the page is unchanged.
        case QzUiCatalogGroup::kDeleted: (void)deleteStyle(c->getSelectedName()); break;
        case QzUiCatalogGroup::kImportExport:
            (void)rescanStyles();
            // False when the question was cancelled: the chooser shows the previous style again, with its edits.
            (void)loadStyle(c->getSelectedName());
            break;
        case QzUiCatalogGroup::kKeynote: setModified(true); break;
        default: break;
        }
        break;
    case kManualButton: pickByHand(); break;
    case kGrid:
        if (code != 0) setModified(true);
        break;
    default: break;
    }
    if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, 0);
    mStyleSwitching = false;
}

BOOL JnUiGaebObjSelStylePage::OnKillActive() {
    if (JnUiGaebObjSelStyleGrid* g = grid())
        if (g->isEditControlCreated() && !g->endInPlaceEdit(g->currentCell(), 13)) return FALSE;
    if (isModified() && !askSaveChanges()) return FALSE;
    return QzUiPropertyPage::OnKillActive();
}

bool JnUiGaebObjSelStylePage::saveDialogSettings() {
    if (JnUiGaebObjSelStyleGrid* g = grid()) {
        g->saveColumnSizesToReg(kGrid, kDialogSection);
        g->saveTreeNodeStateToReg(kGrid, kDialogSection);
    }
    return true;
}

bool JnUiGaebObjSelStylePage::restoreDialogSettings() {
    if (JnUiGaebObjSelStyleGrid* g = grid()) g->restoreColumnSizesFromReg(kGrid, kDialogSection);
    return true;
}
