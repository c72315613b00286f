// What the style manager asks of a style dictionary beyond filing records:
// presence, the exact look-up, renaming and which records may be purged.
#include "qelbase/QelDict.h"

#include <cwchar>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"

bool QelDict::isPresent() const {
    KvDbObjectId id;
    return isUsable() && dictionaryId(id) == Korv::eOk;
}

Korv::ErrorStatus QelDict::getIdExact(const wchar_t* name, KvDbObjectId& id) const {
    if (!name || !*name) return Korv::eKeyAbsent;
    if (!isUsable()) return Korv::eNoDrawing;
    KvDbObjectId dictId;
    if (dictionaryId(dictId) != Korv::eOk) return Korv::eKeyAbsent;
    KvDbDictionary* dict = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(dict, dictId, KvDb::kForRead); es != Korv::eOk) return es;
    // Keys compare without regard to case, so the dictionary holds at most one
    // entry the name can be; it counts when its filed spelling is the name's own.
    KvDbObjectId found;
    const bool live = dict->getAt(name, found) == Korv::eOk; // missing or erased: no
    const wchar_t* filed = live ? dict->filedKey(name) : nullptr;
    const bool exact = filed && std::wcscmp(filed, name) == 0;
    dict->close();
    if (!exact) return Korv::eKeyAbsent;
    id = found;
    return Korv::eOk;
}

Korv::ErrorStatus QelDict::rename(const wchar_t* oldName, const wchar_t* newName) {
    if (!isUsable()) return Korv::eNoDrawing;
    if (!newName || !*newName) return Korv::eInvalidKey;
    KvDbObjectId id;
    if (Korv::ErrorStatus es = getIdExact(oldName, id); es != Korv::eOk) return es;
    if (has(newName)) return Korv::eDuplicateKey;
    KvDbObjectId dictId;
    if (Korv::ErrorStatus es = dictionaryId(dictId); es != Korv::eOk) return es;
    KvDbDictionary* dict = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(dict, dictId, KvDb::kForWrite); es != Korv::eOk) return es;
    const Korv::ErrorStatus es = dict->setName(oldName, newName);
    dict->close();
    return es;
}

Korv::ErrorStatus QelDict::reduceToPurgeable(KvDbObjectIdArray& ids) const {
    if (!isUsable()) return Korv::eNoDrawing;
    return database()->purge(ids);
}
