/// \file The definition cache: element order and equality, and the hash index of the
/// first element of each key kept beside the ordered list.
#include "ZevaGaebExportDb/JnDbDataCacheDefinitions.h"

#include <cwchar>
#include <functional>
#include <string>

namespace {
int compareText(const CString& a, const CString& b) { return std::wcscmp(a.GetString(), b.GetString()); }
} // namespace

bool JnDbDataCacheDefinition::operator<(const JnDbDataCacheDefinition& o) const {
    if (mDrawing != o.mDrawing) return mDrawing < o.mDrawing;
    if (const int byKey = mMatId.compare(o.mMatId); byKey != 0) return byKey < 0;
    if (mCatalogType != o.mCatalogType) return mCatalogType < o.mCatalogType;
    if (mAppliesToObjects != o.mAppliesToObjects) return !mAppliesToObjects;
    return compareText(mName, o.mName) < 0;
}

bool JnDbDataCacheDefinition::operator==(const JnDbDataCacheDefinition& o) const {
    return mDrawing == o.mDrawing && mMatId == o.mMatId && mCatalogType == o.mCatalogType &&
           mAppliesToObjects == o.mAppliesToObjects && mName == o.mName;
}

size_t JnDbDataCacheDefinition::hash() const {
    size_t h = JnDbMatId::mixHash(std::hash<uint64_t>()(mDrawing), mMatId.hash());
    h = JnDbMatId::mixHash(h, std::hash<int>()(mCatalogType));
    h = JnDbMatId::mixHash(h, mAppliesToObjects ? 1 : 0);
    return JnDbMatId::mixHash(h, std::hash<std::wstring>()(mName.str()));
}

bool JnDbDataCacheDefinitions::insert(JnDbDataCacheDefinition* element) {
    (void)mList.insert(element);
    // An equal key already indexed keeps its place: the new element went in after it.
    (void)mFirstOfKey.insert(element);
    return true;
}

JnDbDataCacheDefinition* JnDbDataCacheDefinitions::find(const JnDbDataCacheDefinition& key) const {
    const auto found = mFirstOfKey.find(&key);
    // The index holds the cache's own elements, which it hands out for change.
    return found != mFirstOfKey.end() ? const_cast<JnDbDataCacheDefinition*>(*found) : nullptr;
}

bool JnDbDataCacheDefinitions::remove(JnDbDataCacheDefinition* element) {
    JnDbDataCacheDefinition* next = element->next();
    if (!mList.remove(element)) return false;
    const auto indexed = mFirstOfKey.find(element);
    if (indexed != mFirstOfKey.end() && *indexed == element) {
        mFirstOfKey.erase(indexed);
        // The next element of the same key, when there is one, is now the first.
        if (next != nullptr && *next == *element) (void)mFirstOfKey.insert(next);
    }
    return true;
}

void JnDbDataCacheDefinitions::clear() {
    mFirstOfKey.clear();
    mList.clear();
}

bool JnDbDataCacheDefinitions::isConsistent() const {
    if (!mList.isConsistent()) return false;
    size_t firsts = 0;
    for (const JnDbDataCacheDefinition* e = mList.first(); e != nullptr; e = e->next()) {
        const JnDbDataCacheDefinition* previous = e->previous();
        if (previous != nullptr && *previous == *e) continue;
        ++firsts;
        const auto indexed = mFirstOfKey.find(e);
        if (indexed == mFirstOfKey.end() || *indexed != e) return false;
    }
    return firsts == mFirstOfKey.size();
}
