#pragma once
// Short lists of (key, object) pairs kept in insertion order: the entries of a
// dictionary and the protocol extensions of a class.
#include <utility>
#include <vector>

namespace kvrx {

template <typename K, typename V, typename Key>
V findPair(const std::vector<std::pair<K, V>>& list, const Key& key) {
    for (const auto& e : list)
        if (e.first == key) return e.second;
    return nullptr;
}

// Replaces the object under key, or appends a new pair; returns the object replaced.
template <typename K, typename V, typename Key>
V putPair(std::vector<std::pair<K, V>>& list, const Key& key, V object) {
    for (auto& e : list) {
        if (e.first == key) {
            V old = e.second;
            e.second = object;
            return old;
        }
    }
    list.emplace_back(key, object);
    return nullptr;
}

// Removes the pair under key; returns its object.
template <typename K, typename V, typename Key>
V takePair(std::vector<std::pair<K, V>>& list, const Key& key) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->first == key) {
            V old = it->second;
            list.erase(it);
            return old;
        }
    }
    return nullptr;
}

} // namespace kvrx
