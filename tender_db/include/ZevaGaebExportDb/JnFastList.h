#pragma once
/// \file A sorted doubly linked list with a multi-level index over it: insertions and
/// look-ups descend the index level by level and scan one leaf run of elements only.
/// Leaf index nodes cover runs of elements (split at 30, merged below 10), inner nodes
/// runs of nodes of the level below (split at 8, merged below 3). Every element's
/// compare key is made once, when it is inserted; the index holds the keys beside its
/// nodes, so a search reads the index's own memory and an element only where keys tie.
#include <cassert>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "ZevaGaebExportDb/ZevaGaebExportDbApi.h"

/// A short compare key made once from an element's key: whenever two compare keys
/// differ, their elements sort as the compare keys do; equal compare keys say nothing
/// and the elements' own comparison decides. An element type without one leaves it
/// zero, so its elements are always compared themselves.
struct JnFastKey {
    uint64_t hi = 0;
    uint64_t lo = 0;
    /// -1, 0 or 1 as `a` sorts before, ties with or sorts after `b`.
    static int compare(const JnFastKey& a, const JnFastKey& b) {
        if (a.hi != b.hi) return a.hi < b.hi ? -1 : 1;
        if (a.lo != b.lo) return a.lo < b.lo ? -1 : 1;
        return 0;
    }
};

/// The links of a list element (and of an index node on its level), with the compare
/// key of the element (of an index node: of its first element).
struct ZEVA_GAEBDB_API JnFastLink {
    JnFastLink* mPrev = nullptr;
    JnFastLink* mNext = nullptr;
    JnFastKey mKey;
    bool isLinked() const { return mPrev != nullptr || mNext != nullptr; }
    /// Links this between `prev` and `next` (either may be null); always true.
    bool InsertThisBetween(JnFastLink* prev, JnFastLink* next) {
        mPrev = prev;
        mNext = next;
        if (prev) prev->mNext = this;
        if (next) next->mPrev = this;
        return true;
    }
    /// Joins the neighbours and clears both links; always true.
    bool Remove(void* = nullptr) {
        if (mPrev) mPrev->mNext = mNext;
        if (mNext) mNext->mPrev = mPrev;
        mPrev = mNext = nullptr;
        return true;
    }
};

/// The link every element type of a JnFastList begins with.
template <class T>
struct JnFastListNode : JnFastLink {
    JnFastListNode() = default;
    /// The links are copied as they are (elements are never copied by the lists).
    JnFastListNode(const JnFastListNode&) = default;
    JnFastListNode& operator=(const JnFastListNode&) = default;
    /// An element leaves its list through the list (remove, popFront) before it goes.
    ~JnFastListNode() {
        assert(!isLinked() && "a fast-list element destroyed while linked");
        if (isLinked()) Remove();
    }
    T* next() const { return static_cast<T*>(static_cast<JnFastListNode*>(mNext)); }
    T* previous() const { return static_cast<T*>(static_cast<JnFastListNode*>(mPrev)); }
};

/// An element of a leaf with its compare key.
struct JnFastLeafEntry {
    JnFastKey key;
    JnFastLink* item = nullptr;
};

/// One node of the index.
struct ZEVA_GAEBDB_API JnFastListIndexNode : JnFastLink {
    uint32_t count = 0;
    /// On the leaf level: the node's elements in list order with their compare keys, so
    /// that a search compares the keys side by side instead of walking scattered
    /// elements (empty on the levels above).
    std::vector<JnFastLeafEntry> entries;
    JnFastListIndexNode* parent = nullptr;     ///< set on the first child of a parent only
    JnFastListIndexNode* firstChild = nullptr; ///< null on the leaf level
    JnFastLink* firstItem = nullptr;
    JnFastListIndexNode* nextNode() const { return static_cast<JnFastListIndexNode*>(mNext); }
    JnFastListIndexNode* prevNode() const { return static_cast<JnFastListIndexNode*>(mPrev); }
};

/// The index and its algorithms, shared by every element type; the element order comes
/// from the type's comparison, handed in as a function.
class ZEVA_GAEBDB_API JnFastListIndex {
public:
    static constexpr uint32_t kLeafSplit = 30, kInnerSplit = 8, kLeafMerge = 10, kInnerMerge = 3;
    /// Key comparisons: `less(a, b)` is "a sorts before b".
    using Less = bool (*)(const JnFastLink* a, const JnFastLink* b);
    using Equal = bool (*)(const JnFastLink* a, const JnFastLink* b);

    explicit JnFastListIndex(int order);
    JnFastListIndex(const JnFastListIndex&) = delete;
    JnFastListIndex& operator=(const JnFastListIndex&) = delete;
    ~JnFastListIndex();

    /// The element's compare key is set before (mKey).
    void insert(JnFastLink* element, Less less);
    /// `fast` is the compare key of `key`.
    JnFastLink* find(const JnFastLink* key, const JnFastKey& fast, Less less, Equal equal) const;
    bool remove(JnFastLink* element, const JnFastKey& fast, Less less, Equal equal);
    /// Unlinks and returns the first element; null for an empty list.
    JnFastLink* popFront();
    JnFastListIndexNode* root() const { return mRoot; }
    int order() const { return mOrder; }
    /// Checks the invariants (tests): the chain, counts, first items and parent links.
    bool isConsistent(Less less) const;

private:
    struct Found {
        JnFastLink* stop = nullptr;
        JnFastListIndexNode* leaf = nullptr;
        JnFastLink* predecessor = nullptr;
        uint32_t index = 0; ///< the place of `stop` among the entries of `leaf`
        bool beforeFirst = false;
    };
    Found search(const JnFastLink* key, const JnFastKey& fast, int mode, Less less) const;
    // Whether the walk stops at `e` (of compare key `eKey`, read from where the caller
    // has it): the compare keys decide unless they tie.
    static bool stops(const JnFastLink* key, const JnFastKey& fast, const JnFastLink* e, const JnFastKey& eKey,
                      int mode, Less less);
    // A node's first element, with its compare key.
    static void setItem(JnFastListIndexNode* x, JnFastLink* item);
    void onInsert(JnFastListIndexNode* x, JnFastLink* entry);
    // Takes the entry at `index` off the leaf's entries.
    static void takeEntry(JnFastListIndexNode* leaf, uint32_t index);
    void onRemove(JnFastListIndexNode* x, JnFastLink* entry);
    void split(JnFastListIndexNode* x);
    void removeNode(JnFastListIndexNode* x);
    static void setFirstItem(JnFastListIndexNode* x, JnFastLink* item);
    static void setFirstChild(JnFastListIndexNode* x, JnFastListIndexNode* child);
    static JnFastListIndexNode* getParent(JnFastListIndexNode* x);
    JnFastListIndexNode* top() const;
    // Index nodes come from blocks of this list, so that a search's walk over them stays
    // in a small stretch of memory however scattered the elements are.
    JnFastListIndexNode* newNode();
    void freeNode(JnFastListIndexNode* node);

    JnFastListIndexNode mRootNode; ///< the leaf level's first node lives as long as the list
    std::vector<std::unique_ptr<JnFastListIndexNode[]>> mBlocks;
    uint32_t mBlockUsed = 0;                   ///< nodes handed out of the last block
    uint32_t mBlockSize = 0;                   ///< size of the last block
    JnFastListIndexNode* mFreeNodes = nullptr; ///< nodes given back, linked through mNext
    JnFastListIndexNode* mRoot;
    int mOrder;
};

namespace jnfastlist {
template <class T, class = void>
struct HasFastKey : std::false_type {};
template <class T>
struct HasFastKey<T, std::void_t<decltype(std::declval<const T&>().fastKey())>> : std::true_type {};
} // namespace jnfastlist

/// A sorted list of elements of T (T begins with JnFastListNode<T> and has operator<,
/// operator> and operator==; it may have `JnFastKey fastKey() const`, a compare key that
/// agrees with operator<). With `owns`, elements left at clear and destruction are freed.
template <class T>
class JnFastList {
public:
    explicit JnFastList(bool owns = true, int order = 0) : mIndex(order), mOwns(owns) {}
    JnFastList(const JnFastList&) = delete;
    JnFastList& operator=(const JnFastList&) = delete;
    ~JnFastList() { clear(); }

    /// Inserts after the elements of an equal key; always true.
    bool insert(T* element) {
        element->mKey = fastKey(*element);
        mIndex.insert(element, &less);
        return true;
    }
    /// The first element equal to `key`; null when there is none.
    T* find(const T& key) const { return cast(mIndex.find(&key, fastKey(key), &less, &equal)); }
    /// Takes `element` out of the list (it is not freed); false when it is not in it. The
    /// search goes by the compare key the element was inserted with.
    bool remove(T* element) { return mIndex.remove(element, element->mKey, &less, &equal); }
    /// Takes the first element out: with `free`, frees it and returns true; otherwise
    /// returns it (null for an empty list, result `wasEmpty`).
    T* popFront() { return cast(mIndex.popFront()); }
    bool popFrontAndFree() {
        T* first = popFront();
        delete first;
        return first != nullptr;
    }
    void clear() {
        while (T* first = popFront())
            if (mOwns) delete first;
    }
    T* first() const { return cast(mIndex.root()->firstItem); }
    const JnFastListIndexNode* root() const { return mIndex.root(); }
    bool owns() const { return mOwns; }
    bool isConsistent() const { return mIndex.isConsistent(&less); }

private:
    static T* cast(JnFastLink* link) { return static_cast<T*>(static_cast<JnFastListNode<T>*>(link)); }
    static const T* cast(const JnFastLink* link) {
        return static_cast<const T*>(static_cast<const JnFastListNode<T>*>(link));
    }
    static JnFastKey fastKey(const T& e) {
        if constexpr (jnfastlist::HasFastKey<T>::value) return e.fastKey();
        else return JnFastKey();
    }
    static bool less(const JnFastLink* a, const JnFastLink* b) { return *cast(a) < *cast(b); }
    static bool equal(const JnFastLink* a, const JnFastLink* b) { return *cast(a) == *cast(b); }

    JnFastListIndex mIndex;
    bool mOwns;
};
