#pragma once
// The name of a style in its class's style dictionary, as the adapters' style texts read it.
#include <string>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "qelarch/QelDbStyles.h"

namespace qzadapters {

// 335 when the drawing's dictionary of that style class cannot be read, 22 when it does not
// hold the style; `name` is set only on success.
[[nodiscard]] inline Korv::ErrorStatus styleNameOf(KvDbDatabase* db, const KvRxClass* styleClass,
                                                   const KvDbObjectId& styleId, std::wstring& name) {
    KvDbDictionary* nod = nullptr;
    if (db == nullptr || db->getNamedObjectsDictionary(nod, KvDb::kForRead) != Korv::eOk) return Korv::eDataMissing;
    KvDbObjectId dictId;
    const bool has = nod->getAt(qelarch::styleDictionaryName(styleClass), dictId) == Korv::eOk;
    (void)nod->close();
    KvDbDictionary* dict = nullptr;
    if (!has || kvdbOpenObject(dict, dictId, KvDb::kForRead) != Korv::eOk) return Korv::eDataMissing;
    std::wstring found;
    const bool named = dict->nameAt(styleId, found) == Korv::eOk;
    (void)dict->close();
    if (!named) return Korv::eKeyAbsent;
    name = found;
    return Korv::eOk;
}

} // namespace qzadapters
