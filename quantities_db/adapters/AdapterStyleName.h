#pragma once
// The name of a style in its class's style dictionary, as the adapters' style texts read it.
#include <string>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "qelarch/QelDbStyles.h"

namespace qzadapters {

// False, `name` untouched, when the drawing's dictionary of that style class cannot be read
// or does not hold the style.
inline bool styleNameOf(KvDbDatabase* db, const KvRxClass* styleClass, const KvDbObjectId& styleId,
                        std::wstring& name) {
    KvDbDictionary* nod = nullptr;
    if (db == nullptr || db->getNamedObjectsDictionary(nod, KvDb::kForRead) != Korv::eOk) return false;
    KvDbObjectId dictId;
    const bool has = nod->getAt(qelarch::styleDictionaryName(styleClass), dictId) == Korv::eOk;
    (void)nod->close();
    KvDbDictionary* dict = nullptr;
    if (!has || kvdbOpenObject(dict, dictId, KvDb::kForRead) != Korv::eOk) return false;
    std::wstring found;
    const bool named = dict->nameAt(styleId, found) == Korv::eOk;
    (void)dict->close();
    if (named) name = found;
    return named;
}

} // namespace qzadapters
