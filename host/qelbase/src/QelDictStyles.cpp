// What the style manager asks of a style dictionary beyond filing records:
// presence, the exact look-up, renaming and which records may be purged.
#include "qelbase/QelDict.h"

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"

bool QelDict::isPresent() const {
    KvDbObjectId id;
    return isUsable() && dictionaryId(id) == Korv::eOk;
}

Korv::ErrorStatus QelDict::getIdExact(const wchar_t* name, KvDbObjectId& id) const {
    if (!name || !*name) return Korv::eKeyAbsent;
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    if (Korv::ErrorStatus es = getNameList(names, ids); es != Korv::eOk) return es;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            id = ids[static_cast<int>(i)];
            return Korv::eOk;
        }
    }
    return Korv::eKeyAbsent;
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
