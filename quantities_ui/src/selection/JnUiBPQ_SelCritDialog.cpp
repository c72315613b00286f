/// \file The selection-criteria dialog: the building-part list, the property
/// list of the current type, and keeping both in step with the edited copy.
#include "ZevaQuantitiesUi/JnUiBPQ_SelCritDialog.h"

#include "JnUiBPQBuildPartRows.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiCheckListBox.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "kvwin/user.h"

namespace {

template <class T>
T* boundChild(const QzUiCompositeProperty* dialog, unsigned id) {
    return dynamic_cast<T*>(dialog->getProperty(id));
}

} // namespace

JnUiBPQ_SelCritDialog::JnUiBPQ_SelCritDialog(CWnd* parent)
    : QzUiDialog(L"ZevaQuantitiesUi", kTemplate, parent, 3, false, false, 0, 0, false, 1410) {
    addProperty(new QzUiCheckListBox(kParts));
    auto* all = new QzUiButton(kPartsAll, false);
    all->setVal(0);
    addProperty(all);
    addProperty(new QzUiCheckListBox(kProperties));
    auto* operators = new QzUiEnumCombo<JnBPProp::BPOperator>(kOperator);
    operators->setShowTooltips(false);
    for (int code : operatorCodes(5))
        operators->registerString(zeva::quantities::qntDbText(code == 0   ? 5006
                                                              : code == 1 ? 5171
                                                              : code == 2 ? 5170
                                                                          : 5168),
                                  JnBPProp::BPOperator(code));
    operators->setVal(JnBPProp::kEqual);
    addProperty(operators);
}

JnUiBPQ_SelCritDialog::~JnUiBPQ_SelCritDialog() = default;

void JnUiBPQ_SelCritDialog::setSelectionData(const JnDbSelectionData& data, int row) {
    mSelection = data;
    mSelection.setStrSel(data.strSel());
    mSelection.setDescription(data.description());
    mCurrentRow = row;
}

bool JnUiBPQ_SelCritDialog::getSelectionData(JnDbSelectionData& data, int& row) const {
    data = mSelection;
    data.setStrSel(mSelection.strSel());
    data.setDescription(mSelection.description());
    row = mCurrentRow;
    return true;
}

BOOL JnUiBPQ_SelCritDialog::OnInitDialog() {
    (void)QzUiDialog::OnInitDialog();
    EnableSaveRestore(L"BP_Quantitities\\Dialog", L"SelectionCriteriaDialog Position");
    return TRUE;
}

int JnUiBPQ_SelCritDialog::selectedRow(unsigned listId) const {
    auto* list = boundChild<QzUiCheckListBox>(this, listId);
    if (list == nullptr || !list->GetSafeHwnd()) return -1;
    return list->GetCurSel();
}

void JnUiBPQ_SelCritDialog::selectRow(unsigned listId, int row) {
    auto* list = boundChild<QzUiCheckListBox>(this, listId);
    if (list != nullptr && list->GetSafeHwnd()) list->SetCurSel(row);
}

bool JnUiBPQ_SelCritDialog::initialize() {
    for (unsigned id : {unsigned(kParts), unsigned(kProperties)})
        if (auto* list = boundChild<QzUiCheckListBox>(this, id); list && list->GetSafeHwnd())
            list->SetHorizontalExtent(100000);
    fillBuildPartList();
    fillPropertyList();
    buildValueControls();
    selectRow(kParts, mCurrentRow);
    fillPropertyList();
    showBuildPartChecks();
    buildValueControls();
    showPropertyChecks();
    // The value combo stays bound: a value picked there right after opening is stored.
    updateControlStates();
    return true;
}

void JnUiBPQ_SelCritDialog::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (child == nullptr) return;
    switch (child->getId()) {
    case kParts:
        updateBuildPartsFromChecks();
        fillPropertyList();
        buildValueControls();
        showPropertyChecks();
        updateControlStates();
        break;
    case kPartsAll:
        applyCheckAll(kParts, kPartsAll);
        updateBuildPartsFromChecks();
        updateControlStates();
        break;
    case kProperties: {
        updateCriteriaFromChecks();
        buildValueControls();
        showPropertyChecks();
        updateControlStates();
        // Only a criterion just ticked takes the controls' content now; a stored
        // one is shown, not written back (showing rounds lengths).
        if (getCurrentCriterion().valueType == JnBPProp::kNoValue) storeCriterionValue();
        break;
    }
    case kOperator:
    case kValueList: storeCriterionValue(); break;
    case kValueText:
        if (getProperty(kValueText) != nullptr) storeCriterionValue();
        break;
    default: break;
    }
    if (GetSafeHwnd()) UpdateData(FALSE);
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(child, code);
    auto* operators = dynamic_cast<CWnd*>(getProperty(kOperator));
    auto* values = dynamic_cast<CWnd*>(getProperty(kValueList));
    if (operators && values && operators->GetSafeHwnd() && values->GetSafeHwnd() && !operators->IsWindowEnabled())
        values->EnableWindow(FALSE);
}

// ---- ticks ----------------------------------------------------------------------------------

QzArray<int> JnUiBPQ_SelCritDialog::tickedBuildParts() const {
    auto* list = boundChild<QzUiCheckListBox>(this, kParts);
    return list != nullptr ? zeva::quantities::bprows::tickedCodes(list->getVal()) : QzArray<int>();
}

QzArray<int> JnUiBPQ_SelCritDialog::tickedPropertyCodes() const {
    QzArray<int> codes;
    if (auto* list = boundChild<QzUiCheckListBox>(this, kProperties)) {
        const QzArray<bool>& states = list->getVal();
        for (INT_PTR r = 0; r < states.GetSize(); ++r)
            if (states[r]) codes.Add(propertyCodeAt(static_cast<int>(r)));
    }
    return codes;
}

void JnUiBPQ_SelCritDialog::updateBuildPartsFromChecks() {
    if (auto* list = boundChild<QzUiCheckListBox>(this, kParts)) {
        QzArray<JnBPSelection> parts(mSelection.buildPartsArray());
        zeva::quantities::bprows::applyTicks(list->getVal(), parts);
        mSelection.setBuildPartsArray(parts);
    }
    updateCheckAllButton(kParts);
}

void JnUiBPQ_SelCritDialog::updateCriteriaFromChecks() {
    const int row = selectedRow(kParts);
    const int code = codeOfRow(row < 0 ? 0 : row);
    QzArray<JnBPSelection> parts(mSelection.buildPartsArray());
    INT_PTR at = -1;
    for (INT_PTR i = 0; i < parts.GetSize() && at < 0; ++i)
        if (parts[i].bpType == code) at = i;
    auto* list = boundChild<QzUiCheckListBox>(this, kProperties);
    if (at < 0 || list == nullptr) return;
    QzArray<int> codes;
    getPropertyCodes(code, codes);
    QzArray<JnBPProp>& criteria = parts[at].propArray;
    const QzArray<bool>& states = list->getVal();
    for (INT_PTR r = 0; r < states.GetSize() && r < codes.GetSize(); ++r) {
        if (states[r]) continue;
        for (INT_PTR c = 0; c < criteria.GetSize(); ++c)
            if (criteria[c].property == codes[r]) {
                criteria.RemoveAt(c);
                break;
            }
    }
    const QzArray<int> ticked = tickedPropertyCodes();
    for (INT_PTR t = 0; t < ticked.GetSize(); ++t) {
        bool present = false;
        for (INT_PTR c = 0; c < criteria.GetSize() && !present; ++c) present = criteria[c].property == ticked[t];
        if (present || ticked[t] == 0) continue;
        JnBPProp criterion;
        criterion.property = JnBPProp::BPProperty(ticked[t]);
        criteria.Add(criterion);
    }
    mSelection.setBuildPartsArray(parts);
}

void JnUiBPQ_SelCritDialog::showBuildPartChecks() {
    if (auto* list = boundChild<QzUiCheckListBox>(this, kParts))
        list->setVal(zeva::quantities::bprows::ticksOf(mSelection.buildPartsArray()));
    updateCheckAllButton(kParts);
}

void JnUiBPQ_SelCritDialog::showPropertyChecks() {
    int row = selectedRow(kParts);
    if (row < 0) row = 0;
    mCurrentRow = row;
    const int code = codeOfRow(row);
    auto* parts = boundChild<QzUiCheckListBox>(this, kParts);
    const bool rowTicked = parts != nullptr && row < parts->getVal().GetSize() && parts->getVal()[row];
    QzArray<JnBPProp> criteria;
    const QzArray<JnBPSelection>& entries = mSelection.buildPartsArray();
    if (entries.GetSize() > 0 && rowTicked)
        for (INT_PTR i = 0; i < entries.GetSize(); ++i)
            if (entries[i].bpType == code) {
                criteria = entries[i].propArray;
                break;
            }
    auto* list = boundChild<QzUiCheckListBox>(this, kProperties);
    if (list == nullptr) return;
    QzArray<int> codes;
    getPropertyCodes(code, codes);
    QzArray<bool> states;
    for (INT_PTR r = 0; r < codes.GetSize(); ++r) {
        bool ticked = false;
        for (INT_PTR c = 0; c < criteria.GetSize() && !ticked; ++c) ticked = criteria[c].property == codes[r];
        states.Add(ticked);
    }
    list->setVal(states);
    int propertyRow = selectedRow(kProperties);
    if (propertyRow < 0) propertyRow = 0;
    if (propertyRow < states.GetSize() && states[propertyRow]) showCriterionValue(getCurrentCriterion());
}

void JnUiBPQ_SelCritDialog::updateCheckAllButton(unsigned listId) {
    auto* list = boundChild<QzUiCheckListBox>(this, listId);
    if (list == nullptr || listId != kParts) return;
    bool all = true;
    const QzArray<bool>& states = list->getVal();
    for (INT_PTR r = 0; r < states.GetSize() && all; ++r)
        if (zeva::quantities::bprows::enabled(static_cast<int>(r))) all = states[r];
    if (auto* button = boundChild<QzUiButton>(this, kPartsAll)) button->setVal(all ? 1 : 0);
}

void JnUiBPQ_SelCritDialog::applyCheckAll(unsigned listId, unsigned buttonId) {
    auto* list = boundChild<QzUiCheckListBox>(this, listId);
    auto* button = boundChild<QzUiButton>(this, buttonId);
    if (list == nullptr || button == nullptr) return;
    QzArray<bool> states(list->getVal());
    for (INT_PTR r = 0; r < states.GetSize(); ++r)
        if (listId != kParts || zeva::quantities::bprows::enabled(static_cast<int>(r)))
            states[r] = button->getVal() == 1;
    list->setVal(states);
}

void JnUiBPQ_SelCritDialog::updateControlStates() {
    auto* parts = boundChild<QzUiCheckListBox>(this, kParts);
    auto* properties = boundChild<QzUiCheckListBox>(this, kProperties);
    auto* operators = dynamic_cast<CWnd*>(getProperty(kOperator));
    if (parts == nullptr || properties == nullptr || operators == nullptr) return;
    const int row = selectedRow(kParts);
    bool enabled = row >= 0 && row < parts->getVal().GetSize() && parts->getVal()[row];
    if (properties->GetSafeHwnd()) properties->EnableWindow(enabled ? TRUE : FALSE);
    const int propertyRow = selectedRow(kProperties);
    enabled = enabled && propertyRow >= 0 && propertyRow < properties->getVal().GetSize() &&
              properties->getVal()[propertyRow];
    if (operators->GetSafeHwnd()) operators->EnableWindow(enabled ? TRUE : FALSE);
    if (GetSafeHwnd()) {
        int bpRow = 0, copy = 0, pRow = 0, property = 0;
        // Without a selected row the indexes stay 0: no property of its own.
        (void)getCurrentIndexes(bpRow, copy, pRow, property);
        if (CWnd* edit = GetDlgItem(kValueText)) {
            edit->EnableWindow(enabled ? TRUE : FALSE);
            // The number of elements takes digits only.
            if (property == 24) edit->ModifyStyle(0, ES_NUMBER);
            else edit->ModifyStyle(ES_NUMBER, 0);
        }
        if (CWnd* combo = GetDlgItem(kValueList)) combo->EnableWindow(enabled ? TRUE : FALSE);
    }
}
