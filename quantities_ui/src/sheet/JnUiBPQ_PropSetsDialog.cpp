/// \file The property-set dialog of one building-part type of a take-off range.
#include "ZevaQuantitiesUi/JnUiBPQ_PropSetsDialog.h"

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiCheckListBox.h"
#include "ZevaBaseUi/QzUiListBox.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbPropSetsManager.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"

namespace {
enum : unsigned { kSetList = 1143, kPropertyList = 1142, kProgress = 1144, kAllSets = 10600, kWorkPositions = 10601 };
// The state-image bits of a list-view row: image 1 unchecked, 2 checked.
UINT stateImage(int image) { return static_cast<UINT>(image) << 12; }
} // namespace

JnUiBPQ_PropSetsDialog::JnUiBPQ_PropSetsDialog()
    : QzUiDialog(L"ZevaQuantitiesUi", 1405, nullptr, 3, false, false, 0, 0, false, 1414) {
    auto* sets = new QzUiCheckListBox(kSetList);
    sets->enableMultiSelectMode(true);
    sets->setMultiSelect();
    addProperty(sets);
    addProperty(new JnUiListCtrl(kPropertyList));
    addProperty(new JnUiProgressCtrl(kProgress));
    addProperty(new QzUiButton(kAllSets, false));
    addProperty(new QzUiButton(kWorkPositions, false));
}

// Cells the notifications may still touch live until the dialog goes.
JnUiBPQ_PropSetsDialog::~JnUiBPQ_PropSetsDialog() = default;

QelRmCString JnUiBPQ_PropSetsDialog::getHelpFileName() { return QzUiUtils::getHelpFileNameAreasQuantitiesGaeb(); }

void JnUiBPQ_PropSetsDialog::setPropSetsRange(int typeIndex, const QzDbPropSetsRange& range,
                                              bool checkAllWorkPositions) {
    mTypeIndex = typeIndex;
    mRange = range;
    mCheckAllWorkPositions = checkAllWorkPositions;
}

int JnUiBPQ_PropSetsDialog::state(int set, int property) const {
    if (set < 0 || set >= listedSetCount() || property < 0 ||
        property >= static_cast<int>(mStates[static_cast<size_t>(set)].size()))
        return -1;
    return *mStates[static_cast<size_t>(set)][static_cast<size_t>(property)];
}

void JnUiBPQ_PropSetsDialog::setState(int set, int property, int value) {
    if (state(set, property) < 0) return;
    *mStates[static_cast<size_t>(set)][static_cast<size_t>(property)] = value;
}

void JnUiBPQ_PropSetsDialog::fillFromRange() {
    mListed.clear();
    mStates.clear();
    QzArray<int> indexes;
    JnDbPropSetsManager::instance().getEntityIndexes(mTypeIndex, mRange.propSets, indexes);
    QzArray<QzPropSetData> listed;
    for (INT_PTR i = 0; i < indexes.GetSize(); ++i) {
        if (indexes[i] < 0 || indexes[i] >= mRange.propSets.GetSize()) continue;
        mListed.push_back(indexes[i]);
        listed.Add(mRange.propSets[indexes[i]]);
        mStates.emplace_back(static_cast<size_t>(mRange.propSets[indexes[i]].propNames.GetSize()), nullptr);
    }
    mCommonNumbers.RemoveAll();
    JnDbPropSetsManager::instance().getCommonRanges(mTypeIndex, listed, mCommonNumbers);
    for (size_t i = 0; i < mStates.size(); ++i)
        for (size_t j = 0; j < mStates[i].size(); ++j) {
            if (mStates[i][j] != nullptr) continue;
            mOwnedCells.push_back(std::make_unique<int>(0));
            int* cell = mOwnedCells.back().get();
            mStates[i][j] = cell;
            const int number = i < static_cast<size_t>(mCommonNumbers.GetSize()) &&
                                       j < static_cast<size_t>(mCommonNumbers[i].GetSize())
                                   ? mCommonNumbers[i][j]
                                   : -1;
            if (number == -1) continue;
            for (size_t k = 0; k < mStates.size() && k < static_cast<size_t>(mCommonNumbers.GetSize()); ++k)
                for (INT_PTR m = 0; m < mCommonNumbers[k].GetSize(); ++m)
                    if (mCommonNumbers[k][m] == number) {
                        if (static_cast<size_t>(m) < mStates[k].size()) mStates[k][static_cast<size_t>(m)] = cell;
                        break;
                    }
        }
    // The stored choice: -1 starts the next set of the range; an index past a
    // set's properties (its definition changed since) is ignored.
    if (mTypeIndex >= 0 && mTypeIndex < mRange.typeSelections.GetSize()) {
        const QzArray<int>& stored = mRange.typeSelections[mTypeIndex];
        int setNumber = -1;
        for (INT_PTR v = 0; v < stored.GetSize(); ++v) {
            if (stored[v] == -1) {
                ++setNumber;
                continue;
            }
            for (size_t i = 0; i < mListed.size(); ++i)
                if (mListed[i] == setNumber) setState(static_cast<int>(i), stored[v], 1);
        }
    }
    mSelected.clear();
    auto* sets = dynamic_cast<QzUiCheckListBox*>(getProperty(kSetList));
    if (sets != nullptr && sets->GetSafeHwnd() && !mListed.empty()) {
        sets->ResetContent();
        for (int i = 0; i < listedSetCount(); ++i) (void)sets->AddString(listedSet(i).name.GetString(), true);
        updateSetChecks();
        sets->SetSel(0, TRUE);
        mSelected.push_back(0);
        fillPropertyList();
    } else if (!mListed.empty()) {
        mSelected.push_back(0);
    }
}

bool JnUiBPQ_PropSetsDialog::isSetChecked(int set) const {
    if (set < 0 || set >= listedSetCount()) return false;
    for (int* cell : mStates[static_cast<size_t>(set)])
        if (*cell != 1) return false;
    return true;
}

void JnUiBPQ_PropSetsDialog::collectProperties(QzArray<CString>& names, QzArray<CString>& texts,
                                               QzArray<int>& states) const {
    for (int b : mSelected) {
        if (b < 0 || b >= listedSetCount()) continue;
        const QzPropSetData& set = listedSet(b);
        for (INT_PTR j = 0; j < set.propNames.GetSize(); ++j) {
            INT_PTR k = -1;
            for (INT_PTR n = 0; n < names.GetSize() && k < 0; ++n)
                if (names[n] == set.propNames[j]) k = n;
            const int value = state(b, static_cast<int>(j));
            if (k >= 0) {
                if (value != 1) states[k] = 0;
            } else {
                names.Add(set.propNames[j]);
                texts.Add(j < set.propValues.GetSize() ? set.propValues[j] : CString());
                states.Add(value);
            }
        }
    }
}

void JnUiBPQ_PropSetsDialog::setPropertyState(const CString& name, int value) {
    for (int b : mSelected) {
        if (b < 0 || b >= listedSetCount()) continue;
        const QzPropSetData& set = listedSet(b);
        for (INT_PTR j = 0; j < set.propNames.GetSize(); ++j)
            if (set.propNames[j] == name) {
                setState(b, static_cast<int>(j), value);
                break;
            }
    }
}

QzArray<int> JnUiBPQ_PropSetsDialog::storedChoice() const {
    QzArray<int> choice;
    for (INT_PTR s = 0; s < mRange.propSets.GetSize(); ++s) {
        choice.Add(-1);
        for (int i = 0; i < listedSetCount(); ++i) {
            if (listedSet(i).name != mRange.propSets[s].name) continue;
            for (size_t j = 0; j < mStates[static_cast<size_t>(i)].size(); ++j)
                if (*mStates[static_cast<size_t>(i)][j] == 1) choice.Add(static_cast<int>(j));
            break;
        }
    }
    return choice;
}

void JnUiBPQ_PropSetsDialog::fillPropertyList() {
    auto* list = dynamic_cast<JnUiListCtrl*>(getProperty(kPropertyList));
    if (list == nullptr || !list->GetSafeHwnd()) return;
    mFilling = true;
    list->DeleteAllItems();
    while (list->DeleteColumn(0)) {}
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
    (void)list->InsertColumn(0, zeva::quantities::text(5218).GetString(), LVCFMT_LEFT, 120);
    (void)list->InsertColumn(1, zeva::quantities::text(5219).GetString(), LVCFMT_LEFT, 120);
    QzArray<CString> names, texts;
    QzArray<int> states;
    collectProperties(names, texts, states);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const int row = list->InsertItem(static_cast<int>(i), names[i].GetString());
        (void)list->SetItemText(row, 1, texts[i].GetString());
        (void)list->SetItemState(row, stateImage(states[i] == 1 ? 2 : 1), LVIS_STATEIMAGEMASK);
        (void)list->SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
    }
    updateSetChecks();
    mFilling = false;
}

void JnUiBPQ_PropSetsDialog::readListChecks() {
    auto* list = dynamic_cast<JnUiListCtrl*>(getProperty(kPropertyList));
    if (list == nullptr || !list->GetSafeHwnd()) return;
    for (int row = 0; row < list->GetItemCount(); ++row) {
        if ((list->GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) == 0) continue;
        const bool checked = (list->GetItemState(row, LVIS_STATEIMAGEMASK) >> 12) == 2;
        setPropertyState(list->GetItemText(row, 0), checked ? 1 : 0);
    }
}

void JnUiBPQ_PropSetsDialog::updateSetChecks() {
    auto* sets = dynamic_cast<QzUiCheckListBox*>(getProperty(kSetList));
    if (sets == nullptr || mListed.empty()) return;
    QzArray<bool> checks;
    for (int i = 0; i < listedSetCount(); ++i) checks.Add(isSetChecked(i));
    sets->setVal(checks);
}

void JnUiBPQ_PropSetsDialog::updateButtons() {
    if (mBusy) return;
    if (listedSetCount() == 0) return;
    bool all = true, allWork = true, anyWork = false;
    for (int i = 0; i < listedSetCount(); ++i) {
        all = all && isSetChecked(i);
        if (listedSet(i).workPosition) {
            anyWork = true;
            allWork = allWork && isSetChecked(i);
        }
    }
    if (auto* button = dynamic_cast<QzUiButton*>(getProperty(kAllSets))) button->setVal(all ? 1 : 0);
    if (anyWork)
        if (auto* button = dynamic_cast<QzUiButton*>(getProperty(kWorkPositions))) button->setVal(allWork ? 1 : 0);
}

int JnUiBPQ_PropSetsDialog::setSetChecked(int set, int value, bool withList) {
    if (set < 0 || set >= listedSetCount()) return -1;
    for (int* cell : mStates[static_cast<size_t>(set)]) *cell = value;
    updateSetChecks();
    auto* list = dynamic_cast<JnUiListCtrl*>(getProperty(kPropertyList));
    if (!withList || list == nullptr || !list->GetSafeHwnd()) return withList ? -1 : 0;
    if (mSelected.empty() || mSelected.front() != set) return -1;
    for (int row = 0; row < list->GetItemCount(); ++row)
        (void)list->SetItemState(row, stateImage(value == 1 ? 2 : 1), LVIS_STATEIMAGEMASK);
    return 0;
}

bool JnUiBPQ_PropSetsDialog::initialize() {
    if (auto* progress = dynamic_cast<JnUiProgressCtrl*>(getProperty(kProgress)); progress && progress->GetSafeHwnd())
        progress->ShowWindow(SW_HIDE);
    fillFromRange();
    if (mCheckAllWorkPositions) {
        mBusy = true;
        for (int i = 0; i < listedSetCount(); ++i)
            if (listedSet(i).workPosition) (void)setSetChecked(i, 1, true);
        mBusy = false;
    }
    if (auto* button = dynamic_cast<QzUiButton*>(getProperty(kWorkPositions))) {
        button->setVal(mCheckAllWorkPositions ? 1 : 0);
        if (button->GetSafeHwnd()) button->ShowWindow(ZevaDbApp::isLoadedGaebExportUi() ? SW_SHOW : SW_HIDE);
    }
    updateButtons();
    return true;
}

BOOL JnUiBPQ_PropSetsDialog::OnInitDialog() {
    (void)QzUiDialog::OnInitDialog();
    EnableSaveRestore(L"BP_Quantitities\\Dialog", L"PropertySetsDialog Position");
    return TRUE;
}

void JnUiBPQ_PropSetsDialog::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (child == nullptr) return;
    const unsigned id = child->getId();
    if (id == kWorkPositions || id == kAllSets) {
        const int value = static_cast<QzUiButton*>(child)->getVal() == 1 ? 1 : 0;
        mBusy = true;
        for (int i = 0; i < listedSetCount(); ++i)
            if (id == kAllSets || listedSet(i).workPosition) (void)setSetChecked(i, value, true);
        mBusy = false;
        updateButtons();
    } else if (id == kPropertyList) {
        if (!mFilling) {
            readListChecks();
            updateSetChecks();
            updateButtons();
        }
    } else if (id == kSetList) {
        auto* sets = static_cast<QzUiCheckListBox*>(child);
        if (getProperty(kAllSets) != nullptr && sets->GetSafeHwnd() && sets->GetCount() > 0) {
            mSelected.clear();
            for (int i = 0; i < sets->GetCount(); ++i)
                if (sets->GetSel(i) > 0) mSelected.push_back(i);
            if (code == 2) {
                const QzArray<bool>& checks = sets->getVal();
                for (int i : mSelected)
                    if (i < checks.GetSize()) (void)setSetChecked(i, checks[i] ? 1 : 0, false);
            }
            fillPropertyList();
            updateButtons();
        }
    }
    if (GetSafeHwnd()) UpdateData(FALSE);
}

void JnUiBPQ_PropSetsDialog::OnOK() {
    readListChecks();
    const QzArray<int> choice = storedChoice();
    if (mTypeIndex >= 0 && mTypeIndex < mRange.typeSelections.GetSize()) mRange.typeSelections[mTypeIndex] = choice;
    if (auto* button = dynamic_cast<QzUiButton*>(getProperty(kWorkPositions)))
        mCheckAllWorkPositions = button->getVal() == 1;
    QzUiDialog::OnOK();
}

void JnUiBPQ_PropSetsDialog::OnCancel() { QzUiDialog::OnCancel(); }
