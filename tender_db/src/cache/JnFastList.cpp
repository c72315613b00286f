/// \file The index of the fast list: search, insertion with splits, removal with merges.
#include "ZevaGaebExportDb/JnFastList.h"

#include <algorithm>

JnFastListIndex::JnFastListIndex(int order) : mRoot(&mRootNode), mOrder(order) {}

// The elements are gone (the list clears itself first); the index nodes go with their blocks.
JnFastListIndex::~JnFastListIndex() = default;

JnFastListIndexNode* JnFastListIndex::newNode() {
    JnFastListIndexNode* node = mFreeNodes;
    if (node != nullptr) {
        mFreeNodes = node->nextNode();
    } else {
        if (mBlockUsed == mBlockSize) {
            // Blocks grow four times over, from 2 up to 1024 nodes: a list that splits
            // rarely wastes little.
            mBlockSize = mBlockSize == 0 ? 2 : std::min<uint32_t>(mBlockSize * 4, 1024);
            mBlocks.emplace_back(new JnFastListIndexNode[mBlockSize]);
            mBlockUsed = 0;
        }
        node = &mBlocks.back()[mBlockUsed++];
    }
    *node = JnFastListIndexNode();
    return node;
}

void JnFastListIndex::freeNode(JnFastListIndexNode* node) {
    *node = JnFastListIndexNode();
    node->mNext = mFreeNodes;
    mFreeNodes = node;
}

JnFastListIndexNode* JnFastListIndex::top() const {
    JnFastListIndexNode* t = mRoot;
    while (t->parent != nullptr) t = t->parent;
    return t;
}

inline bool JnFastListIndex::stops(const JnFastLink* key, const JnFastKey& fast, const JnFastLink* e,
                                   const JnFastKey& eKey, int mode, Less less) {
    // key < e when the key's compare key is the smaller, e < key when it is the larger.
    const int c = JnFastKey::compare(fast, eKey);
    switch (mode) {
    case 0: return c != 0 ? c < 0 : less(key, e);
    case 1: return c != 0 ? c > 0 : less(e, key);
    case 2: return c != 0 ? c < 0 : !less(e, key);
    default: return c != 0 ? c > 0 : !less(key, e);
    }
}

void JnFastListIndex::setItem(JnFastListIndexNode* x, JnFastLink* item) {
    x->firstItem = item;
    x->mKey = item != nullptr ? item->mKey : JnFastKey();
}

JnFastListIndex::Found JnFastListIndex::search(const JnFastLink* key, const JnFastKey& fast, int mode,
                                               Less less) const {
    Found found;
    if (mRoot->firstItem == nullptr) {
        found.leaf = mRoot;
        return found;
    }
    JnFastListIndexNode* start = top();
    // Each element is compared with the key once: a node's first element is its first
    // child's, already found not to stop one level up, and the first element of the node
    // the walk stopped at begins the first child past the ones descended into. A node
    // holds its first element's compare key, so the walk down reads the nodes only
    // unless compare keys tie.
    bool startKnown = false;               // the start node's first element does not stop
    const JnFastLink* knownStop = nullptr; // an element found to stop (null: none)
    for (;;) {
        JnFastListIndexNode* previous = nullptr;
        JnFastListIndexNode* into = nullptr;
        for (JnFastListIndexNode* node = start; node != nullptr; node = node->nextNode()) {
            const bool known = node == start && startKnown;
            if (!known && (node->firstItem == knownStop || stops(key, fast, node->firstItem, node->mKey, mode, less))) {
                if (previous == nullptr) {
                    // The key belongs before the first element of the list.
                    found.stop = mRoot->firstItem;
                    found.leaf = mRoot;
                    found.beforeFirst = true;
                    return found;
                }
                into = previous;
                knownStop = node->firstItem;
                break;
            }
            previous = node;
        }
        if (into == nullptr) into = previous;
        if (into->firstChild != nullptr) {
            start = into->firstChild;
            startKnown = true;
            continue;
        }
        // The walk went past the leaf's first element and, when there is a next leaf,
        // stopped at that leaf's first element: the stop element lies after the one and
        // at or before the other. The leaf's entries hold its elements in key order with
        // their compare keys: the first entry that stops is the plain scan's answer, and
        // elements are read only where compare keys tie.
        const std::vector<JnFastLeafEntry>& entries = into->entries;
        const uint32_t n = static_cast<uint32_t>(entries.size());
        uint32_t i = 1;
        while (i < n && !stops(key, fast, entries[i].item, entries[i].key, mode, less)) ++i;
        found.predecessor = entries[i - 1].item;
        found.leaf = into;
        found.index = i;
        if (i < n) {
            found.stop = entries[i].item;
        } else if (JnFastListIndexNode* next = into->nextNode()) {
            found.stop = next->firstItem;
            found.leaf = next;
            found.index = 0;
        }
        return found;
    }
}

void JnFastListIndex::setFirstItem(JnFastListIndexNode* x, JnFastLink* item) {
    for (JnFastListIndexNode* n = x; n != nullptr; n = n->parent) setItem(n, item);
}

void JnFastListIndex::setFirstChild(JnFastListIndexNode* x, JnFastListIndexNode* child) {
    if (x->firstChild != nullptr) x->firstChild->parent = nullptr;
    x->firstChild = child;
    if (child == nullptr) return;
    if (child->parent != nullptr && child->parent != x) child->parent->firstChild = nullptr;
    child->parent = x;
    setFirstItem(x, child->firstItem);
}

JnFastListIndexNode* JnFastListIndex::getParent(JnFastListIndexNode* x) {
    for (JnFastListIndexNode* n = x; n != nullptr; n = n->prevNode())
        if (n->parent != nullptr) return n->parent;
    return nullptr;
}

void JnFastListIndex::insert(JnFastLink* element, Less less) {
    const Found f = search(element, element->mKey, mOrder == 1 ? 1 : 0, less);
    JnFastListIndexNode* leaf = f.beforeFirst ? mRoot : f.leaf;
    element->InsertThisBetween(f.beforeFirst ? nullptr : f.predecessor, f.stop);
    JnFastLeafEntry entry;
    entry.key = element->mKey;
    entry.item = element;
    leaf->entries.insert(leaf->entries.begin() + (f.beforeFirst ? 0 : f.index), entry);
    onInsert(leaf, element);
}

void JnFastListIndex::onInsert(JnFastListIndexNode* x, JnFastLink* entry) {
    ++x->count;
    const bool leaf = x->firstChild == nullptr;
    if (x->firstItem == nullptr) setItem(x, leaf ? entry : static_cast<JnFastListIndexNode*>(entry)->firstItem);
    if (leaf && entry->mNext == x->firstItem) setFirstItem(x, entry);
    if (x->count >= (leaf ? kLeafSplit : kInnerSplit)) split(x);
}

void JnFastListIndex::split(JnFastListIndexNode* x) {
    const bool leaf = x->firstChild == nullptr;
    const uint32_t n = x->count;
    JnFastListIndexNode* y = newNode();
    y->InsertThisBetween(x, x->mNext);
    y->count = n / 2;
    x->count = n - n / 2;
    if (leaf) {
        y->entries.assign(x->entries.begin() + x->count, x->entries.end());
        x->entries.resize(x->count);
        setItem(y, y->entries.front().item);
    } else {
        JnFastListIndexNode* c = x->firstChild;
        for (uint32_t i = 0; i < x->count && c != nullptr; ++i) c = c->nextNode();
        setFirstChild(y, c);
    }
    if (x->prevNode() == nullptr && x->parent == nullptr) {
        // x was the top: a new top above it.
        JnFastListIndexNode* t = newNode();
        t->count = 1;
        setFirstChild(t, x);
    }
    if (JnFastListIndexNode* p = getParent(y)) onInsert(p, y);
}

void JnFastListIndex::removeNode(JnFastListIndexNode* x) {
    if (JnFastListIndexNode* prev = x->prevNode()) {
        prev->count += x->count;
        prev->entries.insert(prev->entries.end(), x->entries.begin(), x->entries.end());
    }
    if (x->firstChild != nullptr) {
        x->firstChild->parent = nullptr;
        x->firstChild = nullptr;
    }
    x->count = 0;
    setItem(x, nullptr);
    x->Remove();
    freeNode(x);
}

void JnFastListIndex::takeEntry(JnFastListIndexNode* leaf, uint32_t index) {
    leaf->entries.erase(leaf->entries.begin() + index);
}

void JnFastListIndex::onRemove(JnFastListIndexNode* x, JnFastLink* entry) {
    --x->count;
    const bool leaf = x->firstChild == nullptr;
    if (leaf && entry == x->firstItem) setFirstItem(x, entry->mNext);
    if (!leaf && entry == x->firstChild) setFirstChild(x, static_cast<JnFastListIndexNode*>(entry)->nextNode());
    const bool isTop = x->prevNode() == nullptr && x->parent == nullptr;
    if (!isTop && x->count >= (leaf ? kLeafMerge : kInnerMerge)) return;
    if (isTop && !(x->count == 1 && x->firstChild != nullptr)) return;
    if (JnFastListIndexNode* prev = x->prevNode()) {
        (void)prev;
        if (JnFastListIndexNode* p = getParent(x)) onRemove(p, x);
        removeNode(x);
    } else if (JnFastListIndexNode* next = x->nextNode()) {
        if (JnFastListIndexNode* p = getParent(next)) onRemove(p, next);
        removeNode(next);
    } else if (isTop && x->count == 1 && x->firstChild != nullptr) {
        JnFastListIndexNode* child = x->firstChild;
        child->parent = nullptr;
        x->firstChild = nullptr;
        freeNode(x);
    }
}

JnFastLink* JnFastListIndex::find(const JnFastLink* key, const JnFastKey& fast, Less less, Equal equal) const {
    const Found f = search(key, fast, mOrder == 1 ? 3 : 2, less);
    return f.stop != nullptr && equal(f.stop, key) ? f.stop : nullptr;
}

bool JnFastListIndex::remove(JnFastLink* element, const JnFastKey& fast, Less less, Equal equal) {
    const Found f = search(element, fast, mOrder == 1 ? 3 : 2, less);
    JnFastListIndexNode* leaf = f.leaf;
    uint32_t index = f.index;
    for (JnFastLink* e = f.stop; e != nullptr && equal(e, element); e = e->mNext, ++index) {
        if (leaf->nextNode() != nullptr && leaf->nextNode()->firstItem == e) {
            leaf = leaf->nextNode();
            index = 0;
        }
        if (e == element) {
            takeEntry(leaf, index);
            onRemove(leaf, element);
            element->Remove();
            return true;
        }
    }
    return false;
}

JnFastLink* JnFastListIndex::popFront() {
    JnFastLink* first = mRoot->firstItem;
    if (first == nullptr) return nullptr;
    takeEntry(mRoot, 0);
    onRemove(mRoot, first);
    first->Remove();
    return first;
}

namespace {
// A node holds its first element's compare key.
bool keyOfFirst(const JnFastListIndexNode* n) {
    return JnFastKey::compare(n->mKey, n->firstItem != nullptr ? n->firstItem->mKey : JnFastKey()) == 0;
}
} // namespace

bool JnFastListIndex::isConsistent(Less less) const {
    // The chain is sorted, the leaves cover it without gaps, their entries mirror it and
    // every node holds its first element's compare key.
    uint32_t total = 0;
    JnFastLink* expected = mRoot->firstItem;
    for (JnFastListIndexNode* leaf = mRoot; leaf != nullptr; leaf = leaf->nextNode()) {
        if (leaf->firstItem != expected || !keyOfFirst(leaf)) return false;
        if (leaf->entries.size() != leaf->count) return false;
        JnFastLink* e = leaf->firstItem;
        for (uint32_t i = 0; i < leaf->count; ++i) {
            if (e == nullptr || leaf->entries[i].item != e || JnFastKey::compare(leaf->entries[i].key, e->mKey) != 0)
                return false;
            if (e->mNext != nullptr) {
                const bool wrong = mOrder == 1 ? less(e, e->mNext) : less(e->mNext, e);
                if (wrong) return false;
            }
            e = e->mNext;
        }
        expected = e;
        total += leaf->count;
    }
    if (expected != nullptr) return false;
    // Each higher level covers the one below.
    for (JnFastListIndexNode* level = mRoot->parent; level != nullptr; level = level->parent) {
        JnFastListIndexNode* first = level;
        while (first->prevNode() != nullptr) first = first->prevNode();
        (void)total;
        for (JnFastListIndexNode* n = first; n != nullptr; n = n->nextNode()) {
            if (n->firstChild == nullptr || n->firstChild->parent != n || n->firstItem != n->firstChild->firstItem ||
                !keyOfFirst(n))
                return false;
            JnFastListIndexNode* c = n->firstChild;
            for (uint32_t i = 1; i < n->count; ++i) {
                c = c->nextNode();
                if (c == nullptr || c->parent != nullptr) return false;
            }
        }
    }
    return top()->prevNode() == nullptr && top()->nextNode() == nullptr;
}
