// Framework dictionaries with a standard entry, and the run-time class of the
// dictionary objects (module dictionaries derive from it and register under it).
#include "qelbase/QelDict.h"

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelDbGeo.h"

KV_DEFINE_MEMBERS(QelDict, KvRxObject)

QelDict::QelDict(const wchar_t* key, KvRxClass* recordClass, KvRxClass* standardClass, bool withStandardEntry,
                 KvDbDatabase* db)
    : QelDict(key, recordClass, db) {
    mStandardClass = standardClass ? standardClass : recordClass;
    mWithStandard = withStandardEntry;
}

QelDict::~QelDict() = default;

Korv::ErrorStatus QelDict::openDictionary(bool noCreate, bool noStandardEntries) {
    KvDbObjectId dictId;
    Korv::ErrorStatus es = dictionaryId(dictId, !noCreate);
    if (es != Korv::eOk || noStandardEntries || !mWithStandard) return es;
    KvDbDictionary* dict = nullptr;
    if ((es = kvdbOpenObject(dict, dictId, KvDb::kForRead)) != Korv::eOk) return es;
    es = ensureStandardEntries(dict);
    dict->close();
    return es;
}

Korv::ErrorStatus QelDict::initStandardEntry(QelDbDictRecord*) { return Korv::eOk; }

Korv::ErrorStatus QelDict::ensureStandardEntries(KvDbDictionary* dict) {
    if (dict == nullptr) return Korv::eNullPointer;
    if (!mWithStandard) return Korv::eOk;
    if (dict->has(standardEntryName())) return Korv::eOk;
    if (mStandardClass == nullptr) return Korv::eKeyOrClassMissing;
    KvRxObject* made = mStandardClass->create();
    // The plain record class has no creation function of its own.
    if (made == nullptr && mStandardClass == QelDbDictRecord::desc()) made = new QelDbDictRecord;
    auto* record = QelDbDictRecord::cast(made);
    if (record == nullptr) {
        delete made;
        return Korv::eWrongClass;
    }
    if (Korv::ErrorStatus es = initStandardEntry(record); es != Korv::eOk) {
        delete record;
        return es;
    }
    const bool wasWrite = dict->isWriteEnabled();
    Korv::ErrorStatus es = wasWrite ? Korv::eOk : dict->upgradeOpen();
    KvDbObjectId id;
    if (es == Korv::eOk) es = dict->setAt(standardEntryName(), record, id);
    if (es != Korv::eOk) {
        delete record;
        return es;
    }
    record->close();
    if (!wasWrite) dict->downgradeOpen();
    return Korv::eOk;
}

KvDbObjectId QelDict::standardEntryId() const {
    KvDbObjectId id = getAt(standardEntryName());
    if (!id.isNull()) return id;
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    if (getNameList(names, ids) == Korv::eOk && ids.length() > 0) return ids[0];
    return KvDbObjectId();
}
