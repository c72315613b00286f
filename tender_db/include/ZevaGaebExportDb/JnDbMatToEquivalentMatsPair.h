#pragma once
/// \file One collision of an assignment run: a material already on a component and the
/// materials being assigned (and their replacements) that have its code. The pointers
/// hold while the tree and the caller's material list are unchanged.
#include <list>
#include <map>
#include <utility>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaGaebExportDb/JnDbExtCatalogData.h"
#include "kvdb/KvDbObjectId.h"

struct ZEVA_GAEBDB_API JnDbMatToEquivalentMatsPair {
    JnDbExtCatalogData* material = nullptr;
    QzArray<JnDbExtCatalogData*> equivalents;
};

/// The pairs of one run; new pairs go to the front.
using JnDbMatToEquivalentMatsPairs = std::list<JnDbMatToEquivalentMatsPair>;

/// The materials of one drawing object (or style) by code, gathered while aliases are
/// set: ordered by object id, then code (ordinal, case-sensitive).
class ZEVA_GAEBDB_API JnFastListMaterialAliases {
public:
    /// Registers `material` under (id, its code) unless it is there already.
    void add(const KvDbObjectId& id, JnDbExtCatalogData* material);
    /// Links each group's materials with each other; a material alone loses its aliases.
    void distribute();

private:
    struct Key {
        KvDbObjectId id;
        CString code;
        bool operator<(const Key& o) const;
    };
    std::map<Key, QzArray<JnDbExtCatalogData*>> mGroups;
};
