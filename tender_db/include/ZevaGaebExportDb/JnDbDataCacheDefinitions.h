#pragma once
/// \file The property-set manager's definition cache: which work-position definition was
/// made for which material, per drawing.
#include <cstddef>
#include <cstdint>
#include <unordered_set>

#include "ZevaGaebExportDb/JnDbMatId.h"
#include "ZevaGaebExportDb/JnFastList.h"
#include "ZevaGaebExportDb/ZevaGaebExportDbApi.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

/// One element of the definition cache: a material (key, name, catalogue type, owner
/// kind) and the definition made for it, in the drawing it was made in.
struct ZEVA_GAEBDB_API JnDbDataCacheDefinition : JnFastListNode<JnDbDataCacheDefinition> {
    JnDbMatId mMatId;
    KvDbObjectId mDefinitionId;
    CString mName;
    int mCatalogType = -1;
    bool mAppliesToObjects = true;
    /// The serial number of the drawing whose definition it is.
    uint64_t mDrawing = 0;

    bool operator<(const JnDbDataCacheDefinition& o) const;
    bool operator>(const JnDbDataCacheDefinition& o) const { return o < *this; }
    bool operator==(const JnDbDataCacheDefinition& o) const;
    /// Equal elements (the definition id plays no part) hash the same.
    size_t hash() const;
};

/// The cache's elements in key order (ascending, a new element after its equals, owned),
/// and beside them a hash index of the first element of each key: a look-up costs one
/// hash and one comparison however many definitions a drawing has, and finds the element
/// a search of the ordered list finds. Elements change their key only while they are out
/// of the cache.
class ZEVA_GAEBDB_API JnDbDataCacheDefinitions {
public:
    JnDbDataCacheDefinitions() : mList(true, 0) {}
    JnDbDataCacheDefinitions(const JnDbDataCacheDefinitions&) = delete;
    JnDbDataCacheDefinitions& operator=(const JnDbDataCacheDefinitions&) = delete;
    ~JnDbDataCacheDefinitions() { clear(); }

    /// Inserts after the elements of an equal key and takes ownership; always true.
    bool insert(JnDbDataCacheDefinition* element);
    /// The first element equal to `key`; null when there is none.
    JnDbDataCacheDefinition* find(const JnDbDataCacheDefinition& key) const;
    /// Takes `element` out (it is not freed); false when it is not in the cache.
    bool remove(JnDbDataCacheDefinition* element);
    /// Frees every element.
    void clear();
    JnDbDataCacheDefinition* first() const { return mList.first(); }
    /// The list's invariants, and the index holding exactly the first element of each key (tests).
    bool isConsistent() const;

private:
    struct Hash {
        size_t operator()(const JnDbDataCacheDefinition* e) const { return e->hash(); }
    };
    struct Equal {
        bool operator()(const JnDbDataCacheDefinition* a, const JnDbDataCacheDefinition* b) const { return *a == *b; }
    };

    JnFastList<JnDbDataCacheDefinition> mList;
    std::unordered_set<const JnDbDataCacheDefinition*, Hash, Equal> mFirstOfKey;
};
