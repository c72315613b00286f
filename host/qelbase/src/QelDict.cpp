// Framework dictionaries of a drawing.
#include "qelbase/QelDict.h"

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbIdMapping.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelDbGeo.h"

QelDict::QelDict(const wchar_t* key, KvRxClass* recordClass, KvDbDatabase* db)
    : mKey(key ? key : L""), mClass(recordClass), mDb(db ? db : kvdbHostApplicationServices()->workingDatabase()) {}

Korv::ErrorStatus QelDict::dictionaryId(KvDbObjectId& id, bool create) const {
    id = KvDbObjectId();
    if (!isUsable()) return Korv::eNoDrawing;
    KvDbDictionary* nod = nullptr;
    Korv::ErrorStatus es = mDb->getNamedObjectsDictionary(nod, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    es = nod->getAt(mKey.c_str(), id);
    if (es == Korv::eOk || !create) {
        nod->close();
        return es == Korv::eOk ? es : Korv::eKeyAbsent;
    }
    if ((es = nod->upgradeOpen()) != Korv::eOk) {
        nod->close();
        return es;
    }
    auto* dict = new KvDbDictionary;
    es = nod->setAt(mKey.c_str(), dict, id);
    if (es != Korv::eOk) delete dict;
    else dict->close();
    nod->close();
    return es;
}

bool QelDict::has(const wchar_t* name) const { return !getAt(name).isNull(); }

KvDbObjectId QelDict::getAt(const wchar_t* name) const {
    KvDbObjectId dictId, id;
    if (!name || !*name || dictionaryId(dictId) != Korv::eOk) return id;
    KvDbDictionary* dict = nullptr;
    if (kvdbOpenObject(dict, dictId, KvDb::kForRead) != Korv::eOk) return id;
    if (dict->getAt(name, id) != Korv::eOk) id = KvDbObjectId(); // missing or erased
    dict->close();
    return id;
}

Korv::ErrorStatus QelDict::getNameList(std::vector<std::wstring>& names, KvDbObjectIdArray& ids) const {
    names.clear();
    ids.setLogicalLength(0);
    if (!isUsable()) return Korv::eNoDrawing;
    KvDbObjectId dictId;
    if (dictionaryId(dictId) != Korv::eOk) return Korv::eOk;
    KvDbDictionary* dict = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(dict, dictId, KvDb::kForRead); es != Korv::eOk) return es;
    KvDbDictionaryIterator* it = dict->newIterator();
    for (; !it->done(); it->next()) {
        if (it->objectId().isErased()) continue;
        names.emplace_back(it->name());
        ids.append(it->objectId());
    }
    delete it;
    dict->close();
    return Korv::eOk;
}

Korv::ErrorStatus QelDict::addNewRecord(const wchar_t* name, QelDbDictRecord* record, KvDbObjectId& id) {
    id = KvDbObjectId();
    if (!isUsable()) return Korv::eNoDrawing;
    if (!name || !*name) return Korv::eInvalidKey;
    if (!record || (mClass && !record->isKindOf(mClass))) return Korv::eWrongClass;
    KvDbObjectId dictId;
    if (Korv::ErrorStatus es = dictionaryId(dictId, true); es != Korv::eOk) return es;
    KvDbDictionary* dict = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(dict, dictId, KvDb::kForWrite); es != Korv::eOk) return es;
    if (dict->has(name)) {
        dict->close();
        return Korv::eDuplicateKey;
    }
    Korv::ErrorStatus es = dict->setAt(name, record, id);
    dict->close();
    if (es == Korv::eOk) record->close();
    return es;
}

Korv::ErrorStatus QelDict::recordName(KvDbObjectId id, std::wstring& name) {
    KvDbObject* record = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(record, id, KvDb::kForRead); es != Korv::eOk) return es;
    const KvDbObjectId owner = record->ownerId();
    record->close();
    KvDbDictionary* dict = nullptr;
    if (owner.isNull() || kvdbOpenObject(dict, owner, KvDb::kForRead) != Korv::eOk) return Korv::eKeyAbsent;
    const Korv::ErrorStatus es = dict->nameAt(id, name);
    dict->close();
    return es;
}

KvDbObjectId QelDict::copyDefinition(KvDbDatabase* target, const wchar_t* key, KvDbObjectId source,
                                     bool reuseSameName) {
    if (target == nullptr || key == nullptr || source.isNull()) return KvDbObjectId();
    if (source.database() == target) return source;
    std::wstring name;
    if (recordName(source, name) != Korv::eOk) return KvDbObjectId();
    const QelDict dict(key, nullptr, target);
    KvDbObjectId dictId;
    if (dict.dictionaryId(dictId, true) != Korv::eOk) return KvDbObjectId();
    if (reuseSameName) {
        const KvDbObjectId same = dict.getAt(name.c_str());
        if (!same.isNull()) return same;
    }
    KvDbObjectIdArray ids;
    ids.append(source);
    KvDbIdMapping map;
    if (target->wblockCloneObjects(ids, dictId, map, reuseSameName ? KvDb::kDrcIgnore : KvDb::kDrcMangleName) !=
        Korv::eOk)
        return KvDbObjectId();
    KvDbIdPair pair(source, KvDbObjectId(), false);
    return map.compute(pair) ? pair.value() : KvDbObjectId();
}

Korv::ErrorStatus QelDict::nameOf(KvDbObjectId id, std::wstring& name) const {
    KvDbObjectId dictId;
    if (Korv::ErrorStatus es = dictionaryId(dictId); es != Korv::eOk) return es;
    KvDbDictionary* dict = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(dict, dictId, KvDb::kForRead); es != Korv::eOk) return es;
    Korv::ErrorStatus es = dict->nameAt(id, name);
    dict->close();
    return es;
}
