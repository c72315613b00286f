// Bounds-checked handling of the owning pointer lists of profiles (rings) and
// chains (segments). The list owns what it holds; detaching hands ownership back.
#pragma once

#include <kvbase/ErrorStatus.h>

namespace qelprofile_detail {

template <typename T, typename List>
T* ownedAt(const List& list, int i) {
    return i >= 0 && i < list.length() ? list[i] : nullptr;
}
template <typename T, typename List>
Korv::ErrorStatus appendOwned(List& list, T* item) {
    if (!item) return Korv::eBadInput;
    list.append(item);
    return Korv::eOk;
}
template <typename T, typename List>
Korv::ErrorStatus insertOwnedAt(List& list, int i, T* item) {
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
Korv::ErrorStatus removeOwnedAt(List& list, int i) {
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

}  // namespace qelprofile_detail
