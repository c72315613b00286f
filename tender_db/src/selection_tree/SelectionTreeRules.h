#pragma once
/// \file The counting and ticking rules that most items of the selection and
/// room-material trees share.
#include "ZevaGaebExportDb/JnDbTreeItem.h"

namespace zg::tree {

constexpr int kSelectedBit = JnDbExtCatalogDataStatus::kSelected;
constexpr int kRemovedBit = JnDbExtCatalogDataStatus::kRemove;

inline bool isSelected(const JnDbTreeItem& item) { return item.getStatus().isModified(kSelectedBit); }

/// Containers of the style branches accept only the tick, removal and override bits.
inline bool isContainerBit(int status) { return status == 1 || status == 4 || status == 8; }

/// The selected child number of an item without children: 1 when ticked.
inline int leafSelected(JnDbTreeItem& item) {
    const int n = isSelected(item) ? 1 : 0;
    item.setSelectedChildNumber(n);
    return n;
}

/// Counts the children with a selected child; prunes the others when asked, and without
/// pruning lets the item's own tick follow "no child unselected" (an empty list is ticked).
template <class List>
int listSelected(JnDbTreeItem& item, List& children, bool prune, bool setBit) {
    int count = 0;
    bool unselected = false;
    for (INT_PTR i = 0; i < children.GetSize();) {
        if (children[i].calculateSelectedChildNumber(prune, setBit) == 0) {
            unselected = true;
            if (prune) {
                children.RemoveAt(i);
                continue;
            }
        } else {
            ++count;
        }
        ++i;
    }
    if (!prune && setBit) item.getStatus().setModified(kSelectedBit, !unselected);
    item.setSelectedChildNumber(count);
    return count;
}

/// The sum of the children's child numbers.
template <class List>
int childSum(List& children, bool drop) {
    int sum = 0;
    for (INT_PTR i = 0; i < children.GetSize(); ++i) sum += children[i].calculateChildNumber(drop);
    return sum;
}

/// The sum of the children's child numbers; children with none are removed.
template <class List>
int childSumDroppingEmpty(List& children, bool drop) {
    int sum = 0;
    for (INT_PTR i = 0; i < children.GetSize();) {
        const int n = children[i].calculateChildNumber(drop);
        if (n == 0) {
            children.RemoveAt(i);
            continue;
        }
        sum += n;
        ++i;
    }
    return sum;
}

template <class List>
void setChildren(List& children, JnDbTreeItem::Status status, bool on, bool recurse) {
    for (INT_PTR i = 0; i < children.GetSize(); ++i) children[i].setStatus(status, on, recurse);
}

template <class List>
void switchChildren(List& children, JnDbTreeItem::Status from, JnDbTreeItem::Status to, bool recurse) {
    for (INT_PTR i = 0; i < children.GetSize(); ++i) children[i].switchStatus(from, to, recurse);
}

/// After the children: a container switched to removal loses all its bits.
inline void clearWhenRemoved(JnDbTreeItem& item, int to) {
    if (to == kRemovedBit) item.getStatus().setNoneModified();
}

/// Order-free comparison of two children lists (each child of `b` has an equal one in `a`).
template <class List>
bool sameChildren(const List& a, const List& b) {
    return a == b;
}

/// Entry-by-entry comparison in order.
template <class List>
bool sameInOrder(const List& a, const List& b) {
    if (a.GetSize() != b.GetSize()) return false;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (!(a[i] == b[i])) return false;
    return true;
}

} // namespace zg::tree
