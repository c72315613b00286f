/// \file The style/object branch of the selection tree: kinds, styles, entries,
/// components and the root of the tree.
#include "ZevaGaebExportDb/JnDbExtMatSelectionData.h"

#include "ZevaGaebExportDb/JnDbExtCatalogDataGroup.h"
#include "SelectionTreeRules.h"

namespace tr = zg::tree;

JnDbMatId JnDbSelectionDataObjectType::mContextMaterialId;
int JnDbSelectionDataObjectType::mContextObjectType = -1;

namespace {
template <class List>
JnDbSelectionDataComponent* parentIn(List& children, const JnDbExtCatalogData* material) {
    for (INT_PTR i = 0; i < children.GetSize(); ++i)
        if (JnDbSelectionDataComponent* found = children[i].getParrent(material)) return found;
    return nullptr;
}

template <class List>
void sortIn(List& children) {
    for (INT_PTR i = 0; i < children.GetSize(); ++i) children[i].sort();
}
} // namespace

// ---- component ----

JnDbSelectionDataComponent::JnDbSelectionDataComponent() { reset(); }

bool JnDbSelectionDataComponent::operator==(const JnDbSelectionDataComponent& o) const {
    if (this == &o) return true;
    return tr::sameChildren(materialArray, o.materialArray) && mName == o.mName && mIndex == o.mIndex &&
           JnDbTreeItem::operator==(o);
}

void JnDbSelectionDataComponent::reset() {
    materialArray.SetSize(0, 128);
    mName.Empty();
    mIndex = -1;
}

JnDbSelectionDataComponent* JnDbSelectionDataComponent::getParrent(const JnDbExtCatalogData* material) {
    for (INT_PTR i = 0; i < materialArray.GetSize(); ++i)
        if (&materialArray[i] == material) return this;
    return nullptr;
}

void JnDbSelectionDataComponent::sort() { JnDbExtCatalogDataGroup::sort(materialArray); }

void JnDbSelectionDataComponent::setName(const wchar_t* name) {
    if (name != nullptr) mName = name;
}

void JnDbSelectionDataComponent::setStatus(Status status, bool on, bool recurse) {
    if (status == JnDbExtCatalogDataStatus::kBit16) return;
    mStatus.setModified(status, on);
    if (recurse) tr::setChildren(materialArray, status, on, recurse);
}

void JnDbSelectionDataComponent::switchStatus(Status from, Status to, bool recurse) {
    if (recurse) tr::switchChildren(materialArray, from, to, recurse);
    tr::clearWhenRemoved(*this, to);
}

int JnDbSelectionDataComponent::calculateChildNumber(bool) {
    mChildNumber = static_cast<int>(materialArray.GetSize());
    return mChildNumber;
}

int JnDbSelectionDataComponent::calculateSelectedChildNumber(bool prune, bool setBit) {
    if (mSelectionDataType == kSelectionObjects) return tr::leafSelected(*this);
    return tr::listSelected(*this, materialArray, prune, setBit);
}

// ---- entry ----

JnDbSelectionDataObject::JnDbSelectionDataObject() { reset(); }

bool JnDbSelectionDataObject::operator==(const JnDbSelectionDataObject& o) const {
    if (this == &o) return true;
    return tr::sameChildren(componentArray, o.componentArray) && mName == o.mName && mType == o.mType &&
           mSelectionDataType == o.mSelectionDataType && mId == o.mId && JnDbTreeItem::operator==(o);
}

void JnDbSelectionDataObject::reset() {
    componentArray.RemoveAll();
    mName.Empty();
    mId = KvDbObjectId();
}

JnDbSelectionDataComponent* JnDbSelectionDataObject::getParrent(const JnDbExtCatalogData* material) {
    return parentIn(componentArray, material);
}

void JnDbSelectionDataObject::sort() { sortIn(componentArray); }

int JnDbSelectionDataObject::overrideState() const {
    if (mType == kStyleEntry) return JnDbExtCatalogData::kOverriddenType0;
    if (mType == kObjectEntry) return JnDbExtCatalogData::kOverriddenType1;
    return JnDbExtCatalogData::kUnset;
}

void JnDbSelectionDataObject::setName(const wchar_t* name) {
    if (name != nullptr) mName = name;
}

void JnDbSelectionDataObject::setStatus(Status status, bool on, bool recurse) {
    if (!tr::isContainerBit(status)) return;
    mStatus.setModified(status, on);
    if (recurse) tr::setChildren(componentArray, status, on, recurse);
}

void JnDbSelectionDataObject::switchStatus(Status from, Status to, bool recurse) {
    if (recurse) tr::switchChildren(componentArray, from, to, recurse);
    tr::clearWhenRemoved(*this, to);
}

int JnDbSelectionDataObject::calculateChildNumber(bool drop) {
    mChildNumber = tr::childSum(componentArray, drop);
    return mChildNumber;
}

int JnDbSelectionDataObject::calculateSelectedChildNumber(bool prune, bool setBit) {
    return tr::listSelected(*this, componentArray, prune, setBit);
}

// ---- style ----

JnDbSelectionDataStyle::JnDbSelectionDataStyle() { reset(); }

bool JnDbSelectionDataStyle::operator==(const JnDbSelectionDataStyle& o) const {
    if (this == &o) return true;
    return tr::sameChildren(objectArray, o.objectArray) && mName == o.mName &&
           mSelectionDataType == o.mSelectionDataType && mIsValid == o.mIsValid && JnDbTreeItem::operator==(o);
}

void JnDbSelectionDataStyle::reset() {
    objectArray.RemoveAll();
    mName.Empty();
    mIsValid = false;
}

JnDbSelectionDataComponent* JnDbSelectionDataStyle::getParrent(const JnDbExtCatalogData* material) {
    return parentIn(objectArray, material);
}

void JnDbSelectionDataStyle::sort() { sortIn(objectArray); }

void JnDbSelectionDataStyle::setName(const wchar_t* name) {
    if (name != nullptr) mName = name;
}

void JnDbSelectionDataStyle::setStatus(Status status, bool on, bool recurse) {
    if (!tr::isContainerBit(status)) return;
    mStatus.setModified(status, on);
    if (recurse) tr::setChildren(objectArray, status, on, recurse);
}

void JnDbSelectionDataStyle::switchStatus(Status from, Status to, bool recurse) {
    tr::switchChildren(objectArray, from, to, recurse);
    tr::clearWhenRemoved(*this, to);
}

int JnDbSelectionDataStyle::calculateChildNumber(bool drop) {
    int sum = 0;
    for (INT_PTR i = 0; i < objectArray.GetSize();) {
        const int n = objectArray[i].calculateChildNumber(drop);
        if (n == 0) {
            const JnDbSelectionDataObject& first = objectArray[0];
            if (drop || first.getType() == JnDbSelectionDataObject::kObjectEntry || first.getChildNumber() == 0) {
                objectArray.RemoveAt(i);
                continue;
            }
        }
        sum += n;
        ++i;
    }
    mChildNumber = sum;
    return sum;
}

int JnDbSelectionDataStyle::calculateSelectedChildNumber(bool prune, bool setBit) {
    if (mSelectionDataType != kSelectionObjects) return tr::leafSelected(*this);
    return tr::listSelected(*this, objectArray, prune, setBit);
}

// ---- object kind ----

JnDbSelectionDataObjectType::JnDbSelectionDataObjectType() { reset(); }

bool JnDbSelectionDataObjectType::operator==(const JnDbSelectionDataObjectType& o) const {
    if (this == &o) return true;
    return tr::sameChildren(styleArray, o.styleArray) && mName == o.mName && mType == o.mType &&
           mSelectionDataType == o.mSelectionDataType && mHasStyle == o.mHasStyle && JnDbTreeItem::operator==(o);
}

void JnDbSelectionDataObjectType::reset() {
    styleArray.RemoveAll();
    mName.Empty();
    mType = -1;
    mHasStyle = false;
}

JnDbSelectionDataComponent* JnDbSelectionDataObjectType::getParrent(const JnDbExtCatalogData* material) {
    return parentIn(styleArray, material);
}

void JnDbSelectionDataObjectType::sort() { sortIn(styleArray); }

void JnDbSelectionDataObjectType::setName(const wchar_t* name) {
    if (name != nullptr) mName = name;
}

void JnDbSelectionDataObjectType::setStatus(Status status, bool on, bool recurse) {
    if (!tr::isContainerBit(status)) return;
    mStatus.setModified(status, on);
    if (recurse) tr::setChildren(styleArray, status, on, recurse);
}

void JnDbSelectionDataObjectType::switchStatus(Status from, Status to, bool recurse) {
    tr::switchChildren(styleArray, from, to, recurse);
    tr::clearWhenRemoved(*this, to);
}

int JnDbSelectionDataObjectType::calculateChildNumber(bool drop) {
    mChildNumber = tr::childSumDroppingEmpty(styleArray, drop);
    return mChildNumber;
}

int JnDbSelectionDataObjectType::calculateSelectedChildNumber(bool prune, bool setBit) {
    return tr::listSelected(*this, styleArray, prune, setBit);
}

// ---- style branch ----

JnDbSelectionData_::JnDbSelectionData_() { reset(); }

bool JnDbSelectionData_::operator==(const JnDbSelectionData_& o) const {
    if (this == &o) return true;
    return mSelectionDataType == o.mSelectionDataType && tr::sameChildren(objectTypeArray, o.objectTypeArray) &&
           JnDbTreeItem::operator==(o);
}

void JnDbSelectionData_::reset() { objectTypeArray.RemoveAll(); }

JnDbSelectionDataComponent* JnDbSelectionData_::getParrent(const JnDbExtCatalogData* material) {
    return parentIn(objectTypeArray, material);
}

void JnDbSelectionData_::sort() { sortIn(objectTypeArray); }

Korv::ErrorStatus JnDbSelectionData_::markForDelete() {
    switchStatus(JnDbExtCatalogDataStatus::kSelected, JnDbExtCatalogDataStatus::kRemove, true);
    return Korv::eOk;
}

void JnDbSelectionData_::setStatus(Status status, bool on, bool recurse) {
    if (!tr::isContainerBit(status)) return;
    mStatus.setModified(status, on);
    if (recurse) tr::setChildren(objectTypeArray, status, on, recurse);
}

void JnDbSelectionData_::switchStatus(Status from, Status to, bool recurse) {
    tr::switchChildren(objectTypeArray, from, to, recurse);
    tr::clearWhenRemoved(*this, to);
}

int JnDbSelectionData_::calculateChildNumber(bool drop) {
    mChildNumber = tr::childSumDroppingEmpty(objectTypeArray, drop);
    return mChildNumber;
}

int JnDbSelectionData_::calculateSelectedChildNumber(bool prune, bool setBit) {
    int count = 0;
    bool unselected = false;
    for (INT_PTR i = 0; i < objectTypeArray.GetSize();) {
        JnDbSelectionDataObjectType& type = objectTypeArray[i];
        if (type.styleArray.GetSize() == 0) { // kinds without styles are neither counted nor pruned
            ++i;
            continue;
        }
        if (type.calculateSelectedChildNumber(prune, setBit) == 0) {
            if (prune) {
                objectTypeArray.RemoveAt(i);
                continue;
            }
            if (!tr::isSelected(type)) unselected = true;
        } else {
            ++count;
            if (!tr::isSelected(type)) unselected = true;
        }
        ++i;
    }
    if (!prune && setBit) mStatus.setModified(tr::kSelectedBit, !unselected);
    mSelectedChildNumber = count;
    return count;
}

// ---- root ----

bool JnDbExtMatSelectionData::operator==(const JnDbExtMatSelectionData& o) const {
    if (this == &o) return true;
    return mStyleName == o.mStyleName && mDescription == o.mDescription && mStyleSelection == o.mStyleSelection &&
           mObjectSelection == o.mObjectSelection;
}

void JnDbExtMatSelectionData::setStyleName(const wchar_t* name) {
    if (name != nullptr) mStyleName = name;
}

void JnDbExtMatSelectionData::setDescription(const wchar_t* text) {
    if (text != nullptr) mDescription = text;
}

void JnDbExtMatSelectionData::setStatus(Status status, bool on, bool) {
    if (status != 1 && status != 2 && status != 4 && status != 8) return;
    // The branches' own bits only, never deeper.
    mStatus.setModified(status, on);
    mStyleSelection.getStatus().setModified(status, on);
    mObjectSelection.getStatus().setModified(status, on);
}

void JnDbExtMatSelectionData::switchStatus(Status from, Status to, bool recurse) {
    if (recurse) {
        mStyleSelection.switchStatus(from, to, recurse);
        mObjectSelection.switchStatus(from, to, recurse);
    }
    tr::clearWhenRemoved(*this, to);
}

int JnDbExtMatSelectionData::calculateChildNumber(bool drop) {
    mChildNumber = mStyleSelection.calculateChildNumber(drop) + mObjectSelection.calculateChildNumber(drop);
    return mChildNumber;
}

int JnDbExtMatSelectionData::calculateSelectedChildNumber(bool prune, bool setBit) {
    const int styles = mStyleSelection.calculateSelectedChildNumber(prune, setBit);
    const int criteria = mObjectSelection.calculateSelectedChildNumber(prune, setBit);
    if (!prune && setBit) mStatus.setModified(tr::kSelectedBit, styles >= 1 && criteria >= 1);
    mSelectedChildNumber = (styles > 0 ? 1 : 0) + (criteria > 0 ? 1 : 0);
    return mSelectedChildNumber;
}
