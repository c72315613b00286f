/// \file The selection-criteria page: a named take-off selection shown in and
/// edited through four check lists, stored through the selection service.
#include "JnUiBPQBuildPartRows.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiCheckListBox.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaQuantitiesDb/JnDbSelectionManager.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesUi/JnUiBPQMainPage.h"
#include "ZevaQuantitiesUi/JnUiBPQPages.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "ZevaQuantitiesUi/JnUiQntPropSheet.h"
#include "ZevaQuantitiesUi/JnUiQuantitiesDialogManager.h"
#include "kvwin/user.h"

namespace {

enum : unsigned {
    kChooser = 1060,
    kName = 1061,
    kDescriptionText = 1086,
    kNew = 1042,
    kRemove = 1063,
    kImport = 1065,
    kStories = 1026,
    kStoriesAll = 1029,
    kLayers = 1027,
    kLayersAll = 1031,
    kParts = 1028,
    kPartsAll = 1032,
    kClasses = 1149,
    kClassesAll = 1033,
    kCriteria = 1148
};

template <class T>
T* bound(const QzUiCompositeProperty* page, unsigned id) {
    return dynamic_cast<T*>(page->getProperty(id));
}

// The sorted-free check of a name among the record's names (case counts).
bool holds(const QzArray<QelRmCString>& names, const CString& name) {
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        if (CString(names[i].GetString()) == name) return true;
    return false;
}

} // namespace

JnUiBPQSelCritPage::JnUiBPQSelCritPage() : QzUiPropertyPage(L"ZevaQuantitiesUi", 1002, 0, 1411) {
    addProperty(new QzUiCatalogGroup(kChooser, kName, kDescriptionText, kNew, kRemove, kImport, 0,
                                     ZevaDictSelection::desc(), nullptr, false));
    for (auto [list, all] :
         {std::pair{kStories, kStoriesAll}, {kLayers, kLayersAll}, {kParts, kPartsAll}, {kClasses, kClassesAll}}) {
        addProperty(new QzUiCheckListBox(list));
        addProperty(new QzUiButton(all, false));
    }
    addProperty(new QzUiButton(kCriteria, false));
    // An import or export of another sheet must not carry its style names over.
    QzUiStyleManager::instance().resetImportExport();
}

JnUiBPQSelCritPage::~JnUiBPQSelCritPage() = default;

void JnUiBPQSelCritPage::getBuildPartNames(QzArray<CString>& names) { zeva::quantities::bprows::names(names); }

void JnUiBPQSelCritPage::getRefurbishClassNames(QzArray<CString>& names) {
    names.RemoveAll();
    for (unsigned id : {5220u, 5221u, 5222u, 5226u}) names.Add(zeva::quantities::text(id));
}

void JnUiBPQSelCritPage::fillLists() {
    const auto fill = [&](unsigned id, const QzArray<CString>& rows, bool greyed) {
        auto* list = bound<QzUiCheckListBox>(this, id);
        if (list == nullptr) return;
        QzArray<bool> states;
        if (list->GetSafeHwnd()) list->ResetContent();
        for (INT_PTR r = 0; r < rows.GetSize(); ++r) {
            if (list->GetSafeHwnd())
                (void)list->AddString(rows[r].GetString(),
                                      !greyed || zeva::quantities::bprows::enabled(static_cast<int>(r)));
            states.Add(false);
        }
        list->setVal(states);
    };
    JnDbSelectionManager::instance().getAllDwgStories(mStories);
    JnDbSelectionManager::instance().getAllDwgLayers(mLayers);
    QzArray<CString> parts, classes;
    getBuildPartNames(parts);
    getRefurbishClassNames(classes);
    fill(kStories, mStories, false);
    fill(kLayers, mLayers, false);
    fill(kParts, parts, true);
    fill(kClasses, classes, false);
    mListsFilled = true;
}

bool JnUiBPQSelCritPage::initialize() {
    const bool refurbishment = queryIfRefurbish() != nullptr;
    for (unsigned id : {unsigned(kStories), unsigned(kLayers), unsigned(kParts), unsigned(kClasses)})
        if (auto* list = bound<QzUiCheckListBox>(this, id); list && list->GetSafeHwnd())
            list->SetHorizontalExtent(100000);
    if (!refurbishment)
        for (unsigned id : {unsigned(kClasses), unsigned(kClassesAll)})
            if (auto* window = dynamic_cast<CWnd*>(getProperty(id)); window && window->GetSafeHwnd())
                window->EnableWindow(FALSE);
    fillLists();
    CString name;
    if (auto* sheet = dynamic_cast<JnUiQntPropSheet*>(getContainer()))
        if (JnUiBPQMainPage* main = sheet->mainPage())
            if (auto* combo = dynamic_cast<QzUiStyleCombo*>(main->getProperty(1077))) name = combo->getVal();
    if (auto* combo = bound<QzUiStyleCombo>(this, kName)) combo->setVal(name);
    if (!name.IsEmpty()) {
        mSelection.setStrSel(name.GetString());
        // A name the drawing does not hold (the main page's new name) starts with no criteria.
        (void)JnDbSelectionManager::instance().getSelectionData(mSelection);
        selectSelection(name);
    }
    (void)removeProperty(1058);
    if (GetSafeHwnd())
        if (CWnd* item = GetDlgItem(1058)) item->EnableWindow(FALSE);
    return true;
}

// ---- showing a selection --------------------------------------------------------------------

void JnUiBPQSelCritPage::loadSelection(const CString& name) {
    JnDbSelectionData record;
    record.setStrSel(name.GetString());
    if (name.IsEmpty() || !JnDbSelectionManager::instance().getSelectionData(record)) return;
    mSelection = record;
    mSelection.setStrSel(record.strSel());
    mSelection.setDescription(record.description());
    showStories();
    showLayers();
    showBuildParts();
    showRefurbishClasses();
}

void JnUiBPQSelCritPage::showStories() {
    if (auto* list = bound<QzUiCheckListBox>(this, kStories)) {
        QzArray<bool> states;
        for (INT_PTR r = 0; r < mStories.GetSize(); ++r) states.Add(holds(mSelection.storyArray(), mStories[r]));
        list->setVal(states);
    }
    updateAllButton(kStories);
}

void JnUiBPQSelCritPage::showLayers() {
    if (auto* list = bound<QzUiCheckListBox>(this, kLayers)) {
        QzArray<bool> states;
        for (INT_PTR r = 0; r < mLayers.GetSize(); ++r) states.Add(holds(mSelection.layerArray(), mLayers[r]));
        list->setVal(states);
    }
    updateAllButton(kLayers);
}

void JnUiBPQSelCritPage::showBuildParts() {
    if (auto* list = bound<QzUiCheckListBox>(this, kParts))
        list->setVal(zeva::quantities::bprows::ticksOf(mSelection.buildPartsArray()));
    updateAllButton(kParts);
}

void JnUiBPQSelCritPage::showRefurbishClasses() {
    if (auto* list = bound<QzUiCheckListBox>(this, kClasses)) {
        QzArray<bool> states;
        for (int r = 0; r < 4; ++r) states.Add(false);
        const auto& classes = mSelection.refurbishClassificationArray();
        for (INT_PTR i = 0; i < classes.GetSize(); ++i)
            if (classes[i] >= 0 && classes[i] <= 3) states[static_cast<int>(classes[i])] = true;
        list->setVal(states);
    }
    updateAllButton(kClasses);
}

void JnUiBPQSelCritPage::updateAllButton(unsigned listId) {
    auto* list = bound<QzUiCheckListBox>(this, listId);
    if (list == nullptr) return;
    bool allTicked = true;
    const QzArray<bool>& states = list->getVal();
    for (INT_PTR r = 0; r < states.GetSize() && allTicked; ++r) {
        if (listId == kParts && !zeva::quantities::bprows::enabled(static_cast<int>(r))) continue;
        allTicked = states[r];
    }
    const unsigned buttonId = listId == kStories  ? kStoriesAll
                              : listId == kLayers ? kLayersAll
                              : listId == kParts  ? kPartsAll
                                                  : kClassesAll;
    if (auto* button = bound<QzUiButton>(this, buttonId)) button->setVal(allTicked ? 1 : 0);
}

// ---- from the lists into the edited selection ----------------------------------------------

QzArray<int> JnUiBPQSelCritPage::tickedBuildParts() const {
    auto* list = bound<QzUiCheckListBox>(this, kParts);
    return list != nullptr ? zeva::quantities::bprows::tickedCodes(list->getVal()) : QzArray<int>();
}

void JnUiBPQSelCritPage::updateStoriesFromChecks() {
    if (auto* list = bound<QzUiCheckListBox>(this, kStories)) {
        QzArray<QelRmCString> stories;
        const QzArray<bool>& states = list->getVal();
        for (INT_PTR r = 0; r < states.GetSize() && r < mStories.GetSize(); ++r)
            if (states[r]) stories.Add(QelRmCString(mStories[r].GetString()));
        mSelection.setStoryArray(stories);
    }
    updateAllButton(kStories);
}

void JnUiBPQSelCritPage::updateLayersFromChecks() {
    if (auto* list = bound<QzUiCheckListBox>(this, kLayers)) {
        QzArray<QelRmCString> layers;
        const QzArray<bool>& states = list->getVal();
        for (INT_PTR r = 0; r < states.GetSize() && r < mLayers.GetSize(); ++r)
            if (states[r]) layers.Add(QelRmCString(mLayers[r].GetString()));
        mSelection.setLayerArray(layers);
    }
    updateAllButton(kLayers);
}

void JnUiBPQSelCritPage::updateRefurbishClassesFromChecks() {
    if (auto* list = bound<QzUiCheckListBox>(this, kClasses)) {
        QzArray<JnDbSelectionData::RefurbishClassification> classes;
        const QzArray<bool>& states = list->getVal();
        for (INT_PTR r = 0; r < states.GetSize() && r < 4; ++r)
            if (states[r]) classes.Add(JnDbSelectionData::RefurbishClassification(r));
        mSelection.setRefurbishClassificationArray(classes);
    }
    updateAllButton(kClasses);
}

void JnUiBPQSelCritPage::updateBuildPartsFromChecks() {
    if (auto* list = bound<QzUiCheckListBox>(this, kParts)) {
        QzArray<JnBPSelection> parts(mSelection.buildPartsArray());
        zeva::quantities::bprows::applyTicks(list->getVal(), parts);
        mSelection.setBuildPartsArray(parts);
    }
    updateAllButton(kParts);
}

void JnUiBPQSelCritPage::applyCheckAll(unsigned listId, unsigned buttonId) {
    auto* list = bound<QzUiCheckListBox>(this, listId);
    auto* button = bound<QzUiButton>(this, buttonId);
    if (list == nullptr || button == nullptr) return;
    if (list->GetSafeHwnd()) {
        list->checkAll(button->getVal() == 1);
        return;
    }
    // Without a window the greyed rows are those the missing services leave out.
    QzArray<bool> states(list->getVal());
    for (INT_PTR r = 0; r < states.GetSize(); ++r)
        if (listId != kParts || zeva::quantities::bprows::enabled(static_cast<int>(r)))
            states[r] = button->getVal() == 1;
    list->setVal(states);
}

// ---- choosing and storing -------------------------------------------------------------------

void JnUiBPQSelCritPage::getEditedSelection(JnDbSelectionData& record) {
    if (auto* chooser = bound<QzUiCatalogGroup>(this, kChooser)) {
        mSelection.setStrSel(chooser->getSelectedName().GetString());
        mSelection.setDescription(chooser->getSelectedDescription().GetString());
    }
    record = mSelection;
    record.setStrSel(mSelection.strSel());
    record.setDescription(mSelection.description());
}

bool JnUiBPQSelCritPage::storeUnder(const CString& name, const CString& description) {
    mSelection.setStrSel(name.GetString());
    mSelection.setDescription(description.GetString());
    if (!JnDbSelectionManager::instance().saveSelection(mSelection)) {
        // The page keeps the edits: they can be stored again or under another name.
        setModified(true);
        zeva::quantities::reportNotStored(4044, name, Korv::eOk, this);
        return false;
    }
    setModified(false);
    return true;
}

CString JnUiBPQSelCritPage::storeSelection() {
    JnDbSelectionData record;
    getEditedSelection(record);
    if (!storeUnder(CString(mSelection.strSel().GetString()), CString(mSelection.description().GetString())))
        return CString();
    return CString(mSelection.strSel().GetString());
}

bool JnUiBPQSelCritPage::querySaveChanges() {
    if (!isModified()) return true;
    setModified(false);
    CWnd* sheet = GetParent();
    const int answer = ::MessageBoxW(sheet != nullptr ? sheet->GetSafeHwnd() : GetSafeHwnd(),
                                     zeva::quantities::baseUiText(10429).GetString(),
                                     zeva::quantities::text(5002).GetString(), MB_YESNOCANCEL | MB_ICONWARNING);
    if (answer == IDYES) {
        auto* chooser = bound<QzUiCatalogGroup>(this, kChooser);
        const bool stored = mSwitching && chooser != nullptr
                                ? storeUnder(chooser->getOldName(), chooser->getOldDescription())
                                : !storeSelection().IsEmpty();
        if (!stored) return false; // not stored: the edits stay, as on Cancel
        if (auto* propSheet = dynamic_cast<JnUiQntPropSheet*>(getContainer())) propSheet->clearResults();
        return true;
    }
    if (answer == IDNO) {
        if (GetSafeHwnd()) UpdateData(FALSE);
        if (!mSwitching) reloadSelection();
        return true;
    }
    setModified(true);
    return false;
}

void JnUiBPQSelCritPage::selectSelection(const CString& name) {
    (void)querySaveChanges();
    if (auto* chooser = bound<QzUiCatalogGroup>(this, kChooser)) {
        (void)chooser->selectStyle(name, false);
        loadSelection(name);
    }
}

void JnUiBPQSelCritPage::reloadSelection() {
    auto* chooser = bound<QzUiCatalogGroup>(this, kChooser);
    const CString name = chooser != nullptr ? chooser->getSelectedName() : CString();
    JnDbSelectionData record;
    record.setStrSel(name.GetString());
    // A name the catalogue lists but the drawing cannot give starts with no criteria.
    (void)JnDbSelectionManager::instance().getSelectionData(record);
    mSelection = record;
    mSelection.setStrSel(record.strSel());
    mSelection.setDescription(record.description());
    selectSelection(name);
    if (QzUiCompositeProperty* sheet = getContainer()) sheet->childWasChanged(this, 5);
}

void JnUiBPQSelCritPage::rescanSelections() {
    if (auto* chooser = bound<QzUiCatalogGroup>(this, kChooser)) (void)chooser->rescanStyleList();
}

void JnUiBPQSelCritPage::editCriteria() {
    JnDbSelectionData record;
    getEditedSelection(record);
    auto* list = bound<QzUiCheckListBox>(this, kParts);
    int row = list != nullptr && list->GetSafeHwnd() && list->GetCurSel() >= 0 ? list->GetCurSel() : 0;
    if (!JnUiQuantitiesDialogManager::instance().editSelectionCriteria(record, row)) return;
    mSelection = record;
    mSelection.setStrSel(record.strSel());
    mSelection.setDescription(record.description());
    showBuildParts();
    setModified(true);
    if (list != nullptr && list->GetSafeHwnd()) list->SetCurSel(row);
}

BOOL JnUiBPQSelCritPage::OnKillActive() {
    if (isModified() && !querySaveChanges()) return FALSE;
    return QzUiPropertyPage::OnKillActive();
}

void JnUiBPQSelCritPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    auto* chooser = bound<QzUiCatalogGroup>(this, kChooser);
    if (child == nullptr || chooser == nullptr) return;
    unsigned forward = 0;
    switch (child->getId()) {
    case kStories:
        if (code == 2) {
            setModified(true);
            updateStoriesFromChecks();
        }
        break;
    case kLayers:
        if (code == 2) {
            setModified(true);
            updateLayersFromChecks();
        }
        break;
    case kParts:
        updateBuildPartsFromChecks();
        if (code == 2) setModified(true);
        break;
    case kClasses:
        updateRefurbishClassesFromChecks();
        if (code == 2) setModified(true);
        break;
    case kStoriesAll:
        applyCheckAll(kStories, kStoriesAll);
        updateStoriesFromChecks();
        setModified(true);
        break;
    case kLayersAll:
        applyCheckAll(kLayers, kLayersAll);
        updateLayersFromChecks();
        setModified(true);
        break;
    case kPartsAll:
        applyCheckAll(kParts, kPartsAll);
        updateBuildPartsFromChecks();
        setModified(true);
        break;
    case kClassesAll:
        applyCheckAll(kClasses, kClassesAll);
        updateRefurbishClassesFromChecks();
        setModified(true);
        break;
    case kCriteria: editCriteria(); break;
    case kChooser:
        forward = code <= 4 ? code : 0;
        if (code == 1) {
            const CString chosen = chooser->getSelectedName();
            mSwitching = true;
            const bool go = querySaveChanges();
            mSwitching = false;
            if (go) {
                selectSelection(chosen);
            } else if (QzUiStyleCombo* combo = chooser->combo()) {
                // Cancel keeps the edits: the old selection stays chosen, silently.
                combo->setVal(chooser->getOldName());
            }
        } else if (code == 2) {
            selectSelection(storeSelection());
            rescanSelections();
        } else if (code == 3) {
            // The prompt comes while the chooser still names the deleted selection.
            (void)querySaveChanges();
            const CString gone = chooser->getSelectedName();
            (void)chooser->remove(gone);
            QzUiStyleCombo* combo = chooser->combo();
            if (combo != nullptr && combo->GetSafeHwnd() && combo->GetCount() > 0) {
                CString first;
                combo->GetLBText(0, first);
                combo->setVal(first);
                selectSelection(first);
            }
            setModified(false);
        } else if (code == 4) {
            rescanSelections();
            reloadSelection();
        }
        break;
    default: break;
    }
    if (GetSafeHwnd()) UpdateData(FALSE);
    if (QzUiCompositeProperty* sheet = getContainer()) sheet->childWasChanged(child, forward);
}
