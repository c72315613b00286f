#pragma once
/// \file The framework's list of name and object-id pairs (the records of a style
/// dictionary, for instance), in the order they were appended.
#include <string>
#include <utility>
#include <vector>

#include "kvdb/KvDbObjectId.h"

class QelStrObjIdList {
public:
    void removeAll() { mItems.clear(); }
    void append(const wchar_t* name, const KvDbObjectId& id) { mItems.emplace_back(name ? name : L"", id); }
    int length() const { return static_cast<int>(mItems.size()); }
    bool isEmpty() const { return mItems.empty(); }
    /// Entry `index`; the caller keeps to 0 .. length() - 1.
    const std::wstring& nameAt(int index) const { return mItems[static_cast<size_t>(index)].first; }
    const KvDbObjectId& idAt(int index) const { return mItems[static_cast<size_t>(index)].second; }
    /// The position of the first entry with that id; -1 when none.
    int findPosition(const KvDbObjectId& id) const {
        for (size_t i = 0; i < mItems.size(); ++i)
            if (mItems[i].second == id) return static_cast<int>(i);
        return -1;
    }
    /// The name of the first entry with that id; false, `name` unchanged, when none.
    bool nameOf(const KvDbObjectId& id, std::wstring& name) const {
        const int at = findPosition(id);
        if (at < 0) return false;
        name = mItems[static_cast<size_t>(at)].first;
        return true;
    }
    /// The id of the first entry of that name (exact); null when none.
    KvDbObjectId find(const wchar_t* name) const {
        for (const auto& item : mItems)
            if (name != nullptr && item.first == name) return item.second;
        return KvDbObjectId();
    }

private:
    std::vector<std::pair<std::wstring, KvDbObjectId>> mItems;
};
