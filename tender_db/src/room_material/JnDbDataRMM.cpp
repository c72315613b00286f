/// \file The room-material model: rooms grouped by description, their quantity types,
/// the kinds, styles and objects that bound them and the sub-areas facing the room,
/// with the status protocol of its items.
#include "ZevaGaebExportDb/JnDbDataRMM.h"

#include "ZevaGaebExportDb/JnDbExtCatalogDataGroup.h"
#include "../selection_tree/SelectionTreeRules.h"

namespace tr = zg::tree;

JnDbMatId JnDbDataRMMRoom::mContextMaterialId;

namespace {

template <class List>
JnDbDataRMMSubArea* parentAmong(List& children, const JnDbExtCatalogData* material) {
    for (INT_PTR i = 0; i < children.GetSize(); ++i)
        if (JnDbDataRMMSubArea* found = children[i].getParent(material)) return found;
    return nullptr;
}

/// Counts the children with a selected child; with `setBit` the item is ticked exactly
/// when every child is (an item without children too).
template <class List>
int countSelected(JnDbTreeItem& item, List& children, bool setBit) {
    int count = 0;
    for (INT_PTR i = 0; i < children.GetSize(); ++i)
        if (children[i].calculateSelectedChildNumber(setBit) != 0) ++count;
    item.setSelectedChildNumber(count);
    if (setBit) item.getStatus().setModified(tr::kSelectedBit, count == children.GetSize());
    return count;
}

template <class List>
void sortAll(List& children) {
    for (INT_PTR i = 0; i < children.GetSize(); ++i) children[i].sort();
}

} // namespace

// ---- JnDbDataRMM ----

JnDbDataRMM::JnDbDataRMM() { reset(); }

bool JnDbDataRMM::operator==(const JnDbDataRMM& o) const {
    if (this == &o) return true;
    return children == o.children && sameItem(o);
}

void JnDbDataRMM::reset() { children.RemoveAll(); }

JnDbDataRMMSubArea* JnDbDataRMM::getParent(const JnDbExtCatalogData* material) {
    return parentAmong(children, material);
}

void JnDbDataRMM::setStatus(Status status, bool on, bool recurse) {
    if (status != 1 && status != 4 && status != 8) return;
    mStatus.setModified(status, on);
    if (recurse) tr::setChildren(children, status, on, recurse);
}

void JnDbDataRMM::switchStatus(Status from, Status to, bool recurse) {
    tr::switchChildren(children, from, to, recurse);
    tr::clearWhenRemoved(*this, to);
}

int JnDbDataRMM::calculateChildNumber(bool prune) {
    mChildNumber = tr::childSumDroppingEmpty(children, prune);
    return mChildNumber;
}

int JnDbDataRMM::calculateSelectedChildNumber(bool setBit) {
    for (INT_PTR i = 0; i < children.GetSize(); ++i)
        if (children[i].children.GetSize() > 0) children[i].calculateSelectedChildNumber(setBit);
    return mSelectedChildNumber;
}

Korv::ErrorStatus JnDbDataRMM::markForDelete() {
    switchStatus(JnDbExtCatalogDataStatus::kSelected, JnDbExtCatalogDataStatus::kRemove, true);
    return Korv::eOk;
}

void JnDbDataRMM::sort() { sortAll(children); }

// ---- JnDbDataRMMRoomDescription ----

JnDbDataRMMRoomDescription::JnDbDataRMMRoomDescription() { reset(); }

bool JnDbDataRMMRoomDescription::operator==(const JnDbDataRMMRoomDescription& o) const {
    if (this == &o) return true;
    return children == o.children && sameItem(o);
}

void JnDbDataRMMRoomDescription::reset() {
    JnDbDataRMMItem::reset();
    children.RemoveAll();
}

JnDbDataRMMSubArea* JnDbDataRMMRoomDescription::getParent(const JnDbExtCatalogData* material) {
    return parentAmong(children, material);
}

void JnDbDataRMMRoomDescription::setStatus(Status status, bool on, bool recurse) {
    if (status != 1 && status != 4 && status != 8 && status != 32) return;
    mStatus.setModified(status, on);
    if (recurse) tr::setChildren(children, status, on, recurse);
}

void JnDbDataRMMRoomDescription::switchStatus(Status from, Status to, bool recurse) {
    tr::switchChildren(children, from, to, recurse);
    tr::clearWhenRemoved(*this, to);
}

int JnDbDataRMMRoomDescription::calculateChildNumber(bool prune) {
    mChildNumber = tr::childSumDroppingEmpty(children, prune);
    return mChildNumber;
}

int JnDbDataRMMRoomDescription::calculateSelectedChildNumber(bool setBit) {
    return countSelected(*this, children, setBit);
}

void JnDbDataRMMRoomDescription::sort() { sortAll(children); }

// ---- JnDbDataRMMRoom ----

JnDbDataRMMRoom::JnDbDataRMMRoom() { reset(); }

bool JnDbDataRMMRoom::operator==(const JnDbDataRMMRoom& o) const {
    if (this == &o) return true;
    return children == o.children && mId == o.mId && sameItem(o);
}

void JnDbDataRMMRoom::reset() {
    JnDbDataRMMItem::reset();
    children.RemoveAll();
}

JnDbDataRMMSubArea* JnDbDataRMMRoom::getParent(const JnDbExtCatalogData* material) {
    return parentAmong(children, material);
}

void JnDbDataRMMRoom::setStatus(Status status, bool on, bool recurse) {
    if (status != 1 && status != 4 && status != 8 && status != 32) return;
    mStatus.setModified(status, on);
    if (recurse) tr::setChildren(children, status, on, recurse);
}

void JnDbDataRMMRoom::switchStatus(Status from, Status to, bool recurse) {
    tr::switchChildren(children, from, to, recurse);
    tr::clearWhenRemoved(*this, to);
}

int JnDbDataRMMRoom::calculateChildNumber(bool prune) {
    mChildNumber = tr::childSumDroppingEmpty(children, prune);
    return mChildNumber;
}

int JnDbDataRMMRoom::calculateSelectedChildNumber(bool setBit) { return countSelected(*this, children, setBit); }

void JnDbDataRMMRoom::sort() { sortAll(children); }

// ---- JnDbDataRMMQuantityType ----

JnDbDataRMMQuantityType::JnDbDataRMMQuantityType() { reset(); }

bool JnDbDataRMMQuantityType::operator==(const JnDbDataRMMQuantityType& o) const {
    if (this == &o) return true;
    return children == o.children && mRoomQuantityType == o.mRoomQuantityType && sameItem(o);
}

void JnDbDataRMMQuantityType::reset() {
    JnDbDataRMMItem::reset();
    children.RemoveAll();
    mRoomQuantityType = 0;
}

JnDbDataRMMSubArea* JnDbDataRMMQuantityType::getParent(const JnDbExtCatalogData* material) {
    return parentAmong(children, material);
}

void JnDbDataRMMQuantityType::setStatus(Status status, bool on, bool recurse) {
    if (status != 1 && status != 4 && status != 8) return;
    mStatus.setModified(status, on);
    if (recurse) tr::setChildren(children, status, on, recurse);
}

void JnDbDataRMMQuantityType::switchStatus(Status from, Status to, bool recurse) {
    if (recurse) tr::switchChildren(children, from, to, recurse);
    tr::clearWhenRemoved(*this, to);
}

int JnDbDataRMMQuantityType::calculateChildNumber(bool prune) {
    mChildNumber = tr::childSumDroppingEmpty(children, prune);
    return mChildNumber;
}

int JnDbDataRMMQuantityType::calculateSelectedChildNumber(bool setBit) {
    return countSelected(*this, children, setBit);
}

void JnDbDataRMMQuantityType::sort() { sortAll(children); }

// ---- JnDbDataRMMObjectType ----

bool JnDbDataRMMObjectType::operator==(const JnDbDataRMMObjectType& o) const {
    if (this == &o) return true;
    return children == o.children && mType == o.mType && mHasStyle == o.mHasStyle && sameItem(o);
}

JnDbDataRMMSubArea* JnDbDataRMMObjectType::getParent(const JnDbExtCatalogData* material) {
    return parentAmong(children, material);
}

void JnDbDataRMMObjectType::setStatus(Status status, bool on, bool recurse) {
    if (status != 1 && status != 4 && status != 8) return;
    mStatus.setModified(status, on);
    if (recurse) tr::setChildren(children, status, on, recurse);
}

void JnDbDataRMMObjectType::switchStatus(Status from, Status to, bool recurse) {
    tr::switchChildren(children, from, to, recurse);
    tr::clearWhenRemoved(*this, to);
}

int JnDbDataRMMObjectType::calculateChildNumber(bool prune) {
    mChildNumber = tr::childSumDroppingEmpty(children, prune);
    return mChildNumber;
}

int JnDbDataRMMObjectType::calculateSelectedChildNumber(bool setBit) { return countSelected(*this, children, setBit); }

void JnDbDataRMMObjectType::sort() { sortAll(children); }

// ---- JnDbDataRMMStyle ----

JnDbDataRMMStyle::JnDbDataRMMStyle() { reset(); }

bool JnDbDataRMMStyle::operator==(const JnDbDataRMMStyle& o) const {
    if (this == &o) return true;
    return children == o.children && mIsValid == o.mIsValid && sameItem(o);
}

void JnDbDataRMMStyle::reset() {
    JnDbDataRMMItem::reset();
    children.RemoveAll();
    mIsValid = false;
}

JnDbDataRMMSubArea* JnDbDataRMMStyle::getParent(const JnDbExtCatalogData* material) {
    return parentAmong(children, material);
}

void JnDbDataRMMStyle::setStatus(Status status, bool on, bool recurse) {
    if (status != 1 && status != 4 && status != 8) return;
    mStatus.setModified(status, on);
    if (recurse) tr::setChildren(children, status, on, recurse);
}

void JnDbDataRMMStyle::switchStatus(Status from, Status to, bool recurse) {
    tr::switchChildren(children, from, to, recurse);
    tr::clearWhenRemoved(*this, to);
}

int JnDbDataRMMStyle::calculateChildNumber(bool prune) {
    int sum = 0;
    for (INT_PTR i = 0; i < children.GetSize();) {
        const int n = children[i].calculateChildNumber(prune);
        if (n == 0) {
            // Objects under a style entry that carries materials receive them and stay.
            const JnDbDataRMMObject& first = children[0];
            if (prune || first.getType() == 1 || first.getChildNumber() == 0) {
                children.RemoveAt(i);
                continue;
            }
        }
        sum += n;
        ++i;
    }
    mChildNumber = sum;
    return sum;
}

int JnDbDataRMMStyle::calculateSelectedChildNumber(bool setBit) { return countSelected(*this, children, setBit); }

void JnDbDataRMMStyle::sort() { sortAll(children); }

// ---- JnDbDataRMMObject ----

JnDbDataRMMObject::JnDbDataRMMObject() { reset(); }

bool JnDbDataRMMObject::operator==(const JnDbDataRMMObject& o) const {
    if (this == &o) return true;
    return children == o.children && mId == o.mId && mType == o.mType && sameItem(o);
}

void JnDbDataRMMObject::reset() {
    JnDbDataRMMItem::reset();
    children.RemoveAll();
    mId = KvDbObjectId();
}

JnDbDataRMMSubArea* JnDbDataRMMObject::getParent(const JnDbExtCatalogData* material) {
    return parentAmong(children, material);
}

void JnDbDataRMMObject::setStatus(Status status, bool on, bool recurse) {
    if (status != 1 && status != 4 && status != 8) return;
    mStatus.setModified(status, on);
    if (recurse) tr::setChildren(children, status, on, recurse);
}

void JnDbDataRMMObject::switchStatus(Status from, Status to, bool recurse) {
    if (recurse) tr::switchChildren(children, from, to, recurse);
    tr::clearWhenRemoved(*this, to);
}

int JnDbDataRMMObject::calculateChildNumber(bool prune) {
    mChildNumber = tr::childSum(children, prune);
    return mChildNumber;
}

int JnDbDataRMMObject::calculateSelectedChildNumber(bool setBit) { return countSelected(*this, children, setBit); }

void JnDbDataRMMObject::sort() { sortAll(children); }

// ---- JnDbDataRMMSubArea ----

JnDbDataRMMSubArea::JnDbDataRMMSubArea() { reset(); }

bool JnDbDataRMMSubArea::operator==(const JnDbDataRMMSubArea& o) const {
    if (this == &o) return true;
    return materialArray == o.materialArray && mId == o.mId && mAutomatic == o.mAutomatic &&
           mSubAreaId == o.mSubAreaId && sameItem(o);
}

void JnDbDataRMMSubArea::reset() {
    JnDbDataRMMItem::reset();
    materialArray.SetSize(0, 128);
    mId = KvDbObjectId();
    mAutomatic = true;
    mSubAreaId = 0;
}

JnDbDataRMMSubArea* JnDbDataRMMSubArea::getParent(const JnDbExtCatalogData* material) {
    for (INT_PTR i = 0; i < materialArray.GetSize(); ++i)
        if (&materialArray[i] == material) return this;
    return nullptr;
}

void JnDbDataRMMSubArea::setStatus(Status status, bool on, bool recurse) {
    if (status == JnDbExtCatalogDataStatus::kBit16) return;
    mStatus.setModified(status, on);
    if (recurse) tr::setChildren(materialArray, status, on, recurse);
}

void JnDbDataRMMSubArea::switchStatus(Status from, Status to, bool recurse) {
    if (recurse) tr::switchChildren(materialArray, from, to, recurse);
    tr::clearWhenRemoved(*this, to);
}

int JnDbDataRMMSubArea::calculateChildNumber(bool) {
    mChildNumber = static_cast<int>(materialArray.GetSize());
    return mChildNumber;
}

int JnDbDataRMMSubArea::calculateSelectedChildNumber(bool) { return tr::leafSelected(*this); }

void JnDbDataRMMSubArea::sort() { JnDbExtCatalogDataGroup::sort(materialArray); }
