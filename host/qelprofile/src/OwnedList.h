// Bounds-checked handling of the owning pointer lists of profiles (rings) and
// chains (segments), and the extents over such a list. The list owns what it
// holds; detaching hands ownership back.
#pragma once

#include <kvbase/ErrorStatus.h>
#include <kvge/KvGePoint2d.h>

#include <algorithm>

namespace qelprofile_detail {

template <typename T, typename List>
T* ownedAt(const List& list, int i) {
    return i >= 0 && i < list.length() ? list[i] : nullptr;
}
template <typename T, typename List>
[[nodiscard]] Korv::ErrorStatus appendOwned(List& list, T* item) {
    if (!item) return Korv::eBadInput;
    list.append(item);
    return Korv::eOk;
}
template <typename T, typename List>
[[nodiscard]] Korv::ErrorStatus insertOwnedAt(List& list, int i, T* item) {
    if (!item || i < 0 || i > list.length()) return Korv::eBadInput;
    list.insertAt(i, item);
    return Korv::eOk;
}
template <typename T, typename List>
T* detachOwnedAt(List& list, int i) {
    if (i < 0 || i >= list.length()) return nullptr;
    T* item = list[i];
    list.removeAt(i);
    return item;
}
template <typename T, typename List>
[[nodiscard]] Korv::ErrorStatus removeOwnedAt(List& list, int i) {
    T* item = detachOwnedAt<T>(list, i);
    if (!item) return Korv::eBadInput;
    delete item;
    return Korv::eOk;
}
template <typename List>
void removeAllOwned(List& list) {
    for (auto* item : list) delete item;
    list.removeAll();
}

// Grows lo-hi to hold the box a-b; the first box (first set) becomes lo-hi.
inline void growExtents(const KvGePoint2d& a, const KvGePoint2d& b, KvGePoint2d& lo, KvGePoint2d& hi, bool& first) {
    if (first) {
        lo = a;
        hi = b;
        first = false;
        return;
    }
    lo.set(std::min(lo.x, a.x), std::min(lo.y, a.y));
    hi.set(std::max(hi.x, b.x), std::max(hi.y, b.y));
}

// Box around the extents of the items that are not skipped; (0,0)-(0,0) when
// none is left.
template <typename List, typename Skip>
void extentsOfAll(const List& list, Skip skip, KvGePoint2d& lo, KvGePoint2d& hi) {
    lo.set(0, 0);
    hi.set(0, 0);
    bool first = true;
    for (auto* item : list) {
        if (skip(*item)) continue;
        KvGePoint2d a, b;
        item->getExtents(a, b);
        growExtents(a, b, lo, hi, first);
    }
}

} // namespace qelprofile_detail
