/// \file The attribute tree: keyed cells and the nodes that own them.
#include "ZevaQuantitiesDb/QzAttrNode.h"

#include <algorithm>

QzAttrLeaf::QzAttrLeaf() = default;
QzAttrLeaf::~QzAttrLeaf() = default;

void QzAttrLeaf::set(const CString& key, const VARIANT& value, const QzDbObjectId& id) {
    mValue.Clear();
    kvcomCheck(VariantCopy(&mValue, &value));
    mKey = key;
    mId = id;
}

QzAttrNode::~QzAttrNode() {
    for (QzAttrLeaf* c : mChildren) delete c;
}

void QzAttrNode::addChild(QzAttrLeaf* child) {
    if (child != nullptr) mChildren.push_back(child);
}

QzAttrLeaf* QzAttrNode::child(int i) const {
    return i >= 0 && i < childCount() ? mChildren[static_cast<size_t>(i)] : nullptr;
}

void QzAttrNode::sortChildren(const std::function<bool(const QzAttrLeaf&, const QzAttrLeaf&)>& less) {
    std::stable_sort(mChildren.begin(), mChildren.end(),
                     [&](const QzAttrLeaf* a, const QzAttrLeaf* b) { return less(*a, *b); });
}
