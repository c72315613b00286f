// The display-properties tree: nodes, change tracking and visitors.
#include "ZevaBaseDb/QzDbTree.h"

#include <cwchar>

#include "ZevaBaseDb/QzDbNodeData.h"

namespace {
wchar_t* copyName(const wchar_t* name) {
    if (!name) return nullptr;
    size_t n = std::wcslen(name);
    auto* c = new wchar_t[n + 1];
    std::wmemcpy(c, name, n + 1);
    return c;
}
bool sameName(const wchar_t* a, const wchar_t* b) { return a && b && std::wcscmp(a, b) == 0; }
} // namespace

// ---- node data base ---------------------------------------------------------------------

QzDbAbstractNodeData::~QzDbAbstractNodeData() { mOwnerNode = nullptr; }
QzDbAbstractNodeData* QzDbAbstractNodeData::clone() const { return new QzDbAbstractNodeData(); }
void QzDbAbstractNodeData::clear() {}

void QzDbAbstractNodeData::markModified() const {
    // The owner node is the tree's; marking it is the one change data makes there.
    if (mOwnerNode) const_cast<QzDbAbstractTree*>(mOwnerNode)->modifyStatus(QzDbAbstractTree::kModified, true);
}

// ---- abstract node ----------------------------------------------------------------------

QzDbAbstractTree::QzDbAbstractTree(const wchar_t* name) : mName(copyName(name)) {}
QzDbAbstractTree::~QzDbAbstractTree() { QzDbAbstractTree::clear(); }

void QzDbAbstractTree::setName(const wchar_t* name) {
    wchar_t* c = copyName(name);
    delete[] mName;
    mName = c;
}

QzDbAbstractTree* QzDbAbstractTree::clone() const {
    auto* c = new QzDbAbstractTree(mName);
    c->mType = mType;
    return c;
}

void QzDbAbstractTree::modifyStatus(const Status& bits, const bool& on) {
    if (on && (mStatus & bits) == 0) mStatus = static_cast<uint16_t>(mStatus | bits);
    else if (!on && (mStatus & bits) != 0) mStatus = static_cast<uint16_t>(mStatus & ~bits);
}

void QzDbAbstractTree::clear() {
    delete[] mName;
    mName = nullptr;
    mType = -1;
    mStatus = kUnchanged;
}

// ---- tree node --------------------------------------------------------------------------

QzDbTree::QzDbTree(const wchar_t* name) : QzDbAbstractTree(name) {}

QzDbTree::~QzDbTree() {
    detachFromOwner();
    delete mData;
    mData = nullptr;
    deleteChildren();
}

void QzDbTree::detachFromOwner() {
    if (!mOwner) return;
    QzDbAbstractTree* owner = mOwner;
    owner->remove(static_cast<QzDbAbstractTree*>(this));
    mOwner = nullptr;
}

void QzDbTree::deleteChildren() {
    for (INT_PTR i = mChildren.GetSize() - 1; i >= 0; --i) {
        QzDbAbstractTree* c = mChildren[i];
        remove(c);
        delete c;
    }
}

int64_t QzDbTree::add(QzDbAbstractTree* node) {
    if (!node || node->owner() || !node->name() || !*node->name()) return -1;
    if (child(node->name())) return -1;
    node->setOwner(this);
    modifyStatus(kModified, true);
    return mChildren.Add(node);
}

QzDbAbstractTree* QzDbTree::child(const wchar_t* name) const {
    if (!name || !*name) return nullptr;
    for (INT_PTR i = 0; i < mChildren.GetSize(); ++i)
        if (sameName(mChildren[i]->name(), name)) return mChildren[i];
    return nullptr;
}

QzDbAbstractTree* QzDbTree::remove(const wchar_t* name) {
    QzDbAbstractTree* c = child(name);
    if (!c) return nullptr;
    c->setOwner(nullptr);
    mChildren.RemoveAt(mChildren.find(c));
    modifyStatus(kModified, true);
    c->modifyStatus(kRemoved, true);
    return c;
}

bool QzDbTree::remove(QzDbAbstractTree* node) {
    INT_PTR at = mChildren.find(node);
    if (at < 0) return false;
    mChildren.RemoveAt(at);
    node->setOwner(nullptr);
    modifyStatus(kModified, true);
    node->modifyStatus(kRemoved, true);
    return true;
}

QzDbAbstractTree* QzDbTree::clone() const {
    auto* copy = new QzDbTree(name());
    copy->setType(type());
    copy->setStatus(kCloned);
    for (INT_PTR i = 0; i < mChildren.GetSize(); ++i) {
        auto* c = dynamic_cast<QzDbTree*>(mChildren[i]);
        if (!c) continue;
        QzDbAbstractTree* cc = c->clone();
        if (copy->add(cc) < 0) delete cc;
    }
    if (mData) copy->setNodeData(mData->clone());
    return copy;
}

void QzDbTree::accept(QzDbTreeVisitor& visitor) { visitor.visitChild(this); }

void QzDbTree::setNodeData(QzDbAbstractNodeData* data) {
    // The data the node holds already stays as it is (deleting it first would
    // leave the node holding freed memory).
    if (data && data == mData) return;
    delete mData;
    mData = nullptr;
    if (!data) return;
    mData = data;
    modifyStatus(kModified, true);
    data->setOwnerNode(this);
}

void QzDbTree::clear() {
    QzDbAbstractTree::clear();
    detachFromOwner();
    if (mData) {
        mData->clear();
        delete mData;
        mData = nullptr;
    }
    deleteChildren();
}

// ---- visitors ---------------------------------------------------------------------------

QzDbTreeVisitor::~QzDbTreeVisitor() { delete[] mNodeName; }

void QzDbTreeVisitor::visitChild(QzDbTree* node) {
    if (!node) return;
    delete[] mNodeName;
    mNodeName = copyName(node->name());
    mIsRoot = node->owner() == nullptr;
    mIsLeaf = node->children().GetSize() == 0;
}

void QzDispWorkWithVisitor::visitWorkWithChild(QzDbTree* node) {
    QzDbTreeVisitor::visitChild(node);
    mResult = node ? dynamic_cast<QzDbObjForData*>(node->nodeData()) : nullptr;
}

void QzDispViewVisitor::visitViewChild(QzDbTree* node) {
    QzDbTreeVisitor::visitChild(node);
    mResult = node ? dynamic_cast<QzDbViewData*>(node->nodeData()) : nullptr;
}

void QzDispPropsVisitor::visitPropsChild(QzDbTree* node) {
    QzDbTreeVisitor::visitChild(node);
    mResult = node ? dynamic_cast<QzDbPropsData*>(node->nodeData()) : nullptr;
}
