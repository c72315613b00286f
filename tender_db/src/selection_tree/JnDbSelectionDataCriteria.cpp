/// \file The criteria branch of the selection tree: stories, layers, refurbishment
/// classes and building-part property criteria.
#include "ZevaGaebExportDb/JnDbSelectionDataObjects.h"

#include "SelectionTreeRules.h"

namespace tr = zg::tree;

// ---- one story, layer or class ----

bool JnDbSelectionDataString::operator==(const JnDbSelectionDataString& o) const {
    if (this == &o) return true;
    return mName == o.mName && mRefurbishClassification == o.mRefurbishClassification && JnDbTreeItem::operator==(o);
}

void JnDbSelectionDataString::setName(const wchar_t* name) {
    if (name != nullptr) mName = name;
}

void JnDbSelectionDataString::setStatus(Status status, bool on, bool) { mStatus.setModified(status, on); }
void JnDbSelectionDataString::switchStatus(Status from, Status to, bool) { mStatus.switchModified(from, to); }

int JnDbSelectionDataString::calculateChildNumber(bool) {
    mChildNumber = 1;
    return 1;
}

int JnDbSelectionDataString::calculateSelectedChildNumber(bool, bool) { return tr::leafSelected(*this); }

// ---- the list of stories, layers or classes ----

bool JnDbSelectionDataStrings::operator==(const JnDbSelectionDataStrings& o) const {
    if (this == &o) return true;
    return tr::sameInOrder(stringArray, o.stringArray) && JnDbTreeItem::operator==(o);
}

int JnDbSelectionDataStrings::containsString(const wchar_t* name) const {
    if (name == nullptr) return -1;
    for (INT_PTR i = 0; i < stringArray.GetSize(); ++i)
        if (stringArray[i].getName() == name) return static_cast<int>(i);
    return -1;
}

int JnDbSelectionDataStrings::containsRefurbishClasification(int classification) const {
    for (INT_PTR i = 0; i < stringArray.GetSize(); ++i)
        if (stringArray[i].getRefurbishClassification() == classification) return static_cast<int>(i);
    return -1;
}

void JnDbSelectionDataStrings::setStatus(Status status, bool on, bool recurse) {
    mStatus.setModified(status, on);
    if (recurse) tr::setChildren(stringArray, status, on, recurse);
}

void JnDbSelectionDataStrings::switchStatus(Status from, Status to, bool recurse) {
    mStatus.switchModified(from, to);
    if (recurse) tr::switchChildren(stringArray, from, to, recurse);
}

int JnDbSelectionDataStrings::calculateChildNumber(bool drop) {
    mChildNumber = tr::childSum(stringArray, drop);
    return mChildNumber;
}

int JnDbSelectionDataStrings::calculateSelectedChildNumber(bool prune, bool setBit) {
    return tr::listSelected(*this, stringArray, prune, setBit);
}

// ---- property criterion ----

bool JnDbSelectionCriterion::operator==(const JnDbSelectionCriterion& o) const {
    if (property != o.property || propOperator != o.propOperator || textValue != o.textValue ||
        valueKind != o.valueKind)
        return false;
    switch (valueKind) {
    case kKindBool: return value.b == o.value.b;
    case kKindInt16:
    case kKindInt32: return value.i == o.value.i;
    case kKindDouble: return value.d == o.value.d; // exact: two NaN values differ
    default: return true;
    }
}

bool JnDbSelectionDataBPProp::operator==(const JnDbSelectionDataBPProp& o) const {
    if (this == &o) return true;
    return JnDbTreeItem::operator==(o) && JnDbSelectionCriterion::operator==(o) && mName == o.mName &&
           mValueList == o.mValueList && mOperatorList == o.mOperatorList;
}

void JnDbSelectionDataBPProp::setName(const wchar_t* name) {
    if (name != nullptr) mName = name;
}

void JnDbSelectionDataBPProp::setStatus(Status status, bool on, bool) { mStatus.setModified(status, on); }
void JnDbSelectionDataBPProp::switchStatus(Status from, Status to, bool) { mStatus.switchModified(from, to); }

int JnDbSelectionDataBPProp::calculateChildNumber(bool) {
    mChildNumber = 1;
    return 1;
}

int JnDbSelectionDataBPProp::calculateSelectedChildNumber(bool, bool) { return tr::leafSelected(*this); }

// ---- the criteria of one kind ----

bool JnDbSelectionDataBPProps::operator==(const JnDbSelectionDataBPProps& o) const {
    if (this == &o) return true;
    return mName == o.mName && mType == o.mType && tr::sameInOrder(propArray, o.propArray) &&
           JnDbTreeItem::operator==(o);
}

void JnDbSelectionDataBPProps::setName(const wchar_t* name) {
    if (name != nullptr) mName = name;
}

void JnDbSelectionDataBPProps::setStatus(Status status, bool on, bool) {
    mPreviousStatus = mStatus;
    mStatus.setModified(status, on);
}

void JnDbSelectionDataBPProps::switchStatus(Status from, Status to, bool recurse) {
    mStatus.switchModified(from, to);
    if (recurse) tr::switchChildren(propArray, from, to, recurse);
}

int JnDbSelectionDataBPProps::calculateChildNumber(bool drop) {
    mChildNumber = tr::childSum(propArray, drop);
    return mChildNumber;
}

int JnDbSelectionDataBPProps::calculateSelectedChildNumber(bool prune, bool setBit) {
    if (tr::isSelected(*this)) {
        for (INT_PTR i = 0; i < propArray.GetSize();) {
            if (propArray[i].calculateSelectedChildNumber(prune, setBit) == 0 && prune) {
                propArray.RemoveAt(i);
                continue;
            }
            ++i;
        }
    } else if (prune) {
        propArray.RemoveAll();
    } else {
        // The kind was unticked since the last count: its criteria follow; otherwise a
        // ticked criterion ticks the kind.
        if (mPreviousStatus.isModified(tr::kSelectedBit)) {
            for (INT_PTR i = 0; i < propArray.GetSize(); ++i)
                propArray[i].setStatus(JnDbExtCatalogDataStatus::kSelected, false, false);
        } else {
            for (INT_PTR i = 0; i < propArray.GetSize(); ++i) {
                if (tr::isSelected(propArray[i])) {
                    setStatus(JnDbExtCatalogDataStatus::kSelected, true, false);
                    break;
                }
            }
        }
        mPreviousStatus.setNoneModified();
    }
    return tr::leafSelected(*this);
}

// ---- the criteria of all kinds ----

bool JnDbSelectionDataBP::operator==(const JnDbSelectionDataBP& o) const {
    if (this == &o) return true;
    return tr::sameInOrder(propsArray, o.propsArray) && JnDbTreeItem::operator==(o);
}

void JnDbSelectionDataBP::setStatus(Status status, bool on, bool recurse) {
    mStatus.setModified(status, on);
    if (recurse) tr::setChildren(propsArray, status, on, recurse);
}

void JnDbSelectionDataBP::switchStatus(Status from, Status to, bool recurse) {
    mStatus.switchModified(from, to);
    if (recurse) tr::switchChildren(propsArray, from, to, recurse);
}

int JnDbSelectionDataBP::calculateChildNumber(bool drop) {
    mChildNumber = tr::childSum(propsArray, drop);
    return mChildNumber;
}

int JnDbSelectionDataBP::calculateSelectedChildNumber(bool prune, bool setBit) {
    return tr::listSelected(*this, propsArray, prune, setBit);
}

// ---- the criteria branch ----

bool JnDbSelectionDataObjects::operator==(const JnDbSelectionDataObjects& o) const {
    if (this == &o) return true;
    return mStoryArray == o.mStoryArray && mLayerArray == o.mLayerArray && mRefurbishArray == o.mRefurbishArray &&
           mBuildPartsArray == o.mBuildPartsArray;
}

void JnDbSelectionDataObjects::setStatus(Status status, bool on, bool recurse) {
    if (status != 1 && status != 2 && status != 4 && status != 8) return;
    mStatus.setModified(status, on);
    mStoryArray.setStatus(status, on, recurse);
    mLayerArray.setStatus(status, on, recurse);
    mRefurbishArray.setStatus(status, on, recurse);
    mBuildPartsArray.setStatus(status, on, recurse);
}

void JnDbSelectionDataObjects::switchStatus(Status from, Status to, bool recurse) {
    if (recurse) {
        mStoryArray.switchStatus(from, to, recurse);
        mLayerArray.switchStatus(from, to, recurse);
        mRefurbishArray.switchStatus(from, to, recurse);
        mBuildPartsArray.switchStatus(from, to, recurse);
    }
    tr::clearWhenRemoved(*this, to);
}

int JnDbSelectionDataObjects::calculateChildNumber(bool drop) {
    mChildNumber = mStoryArray.calculateChildNumber(drop) + mLayerArray.calculateChildNumber(drop) +
                   mRefurbishArray.calculateChildNumber(drop) + mBuildPartsArray.calculateChildNumber(drop);
    return mChildNumber;
}

int JnDbSelectionDataObjects::calculateSelectedChildNumber(bool prune, bool setBit) {
    JnDbTreeItem* lists[4] = {&mStoryArray, &mLayerArray, &mRefurbishArray, &mBuildPartsArray};
    int ticked = 0;
    for (JnDbTreeItem* list : lists) {
        list->calculateSelectedChildNumber(prune, setBit);
        if (tr::isSelected(*list)) ++ticked;
    }
    if (!prune && setBit) mStatus.setModified(tr::kSelectedBit, ticked == 4);
    mSelectedChildNumber = ticked;
    return ticked;
}
