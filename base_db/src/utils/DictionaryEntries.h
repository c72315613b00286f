#pragma once
// The entries of a dictionary of the named-objects dictionary, for the display
// functions that walk representations, sets and configurations.
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"

namespace zevadb {

/// The named-objects dictionary's entries of the display representations' sets
/// and configurations.
constexpr const wchar_t* kDispRepSetsDict = L"QEL_DISP_REP_SETS";
constexpr const wchar_t* kDispRepConfigsDict = L"QEL_DISP_REP_CONFIGURATIONS";

/// The ids of the entries of the named-objects dictionary's entry `key`, in the
/// dictionary's order; empty when the drawing, the entry or its open is missing.
inline KvDbObjectIdArray namedDictionaryEntries(KvDbDatabase* db, const wchar_t* key) {
    KvDbObjectIdArray ids;
    KvDbDictionary* nod = nullptr;
    if (db == nullptr || db->getNamedObjectsDictionary(nod, KvDb::kForRead) != Korv::eOk) return ids;
    KvDbObjectId dictId;
    const bool has = nod->getAt(key, dictId) == Korv::eOk;
    nod->close();
    KvDbDictionary* dict = nullptr;
    if (!has || kvdbOpenObject(dict, dictId, KvDb::kForRead) != Korv::eOk) return ids;
    KvDbDictionaryIterator* it = dict->newIterator();
    for (; !it->done(); it->next()) ids.append(it->objectId());
    delete it;
    dict->close();
    return ids;
}

} // namespace zevadb
