#pragma once
/// \file Reading and writing a range or selection record by its name in one of
/// the current drawing's dictionaries: one shape for every record kind, so the
/// managers differ only in how they decode and apply their data.
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbTransactionManager.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelRmCString.h"

namespace zq::takeoff {

inline KvDbDatabase* currentDrawing() { return kvdbHostApplicationServices()->workingDatabase(); }

/// The head of a stored range's fields: the framework version (kept as the record's), the
/// record version (newer than `current`: 301) and the settings migration of the record's
/// drawing, which a range read needs first.
Korv::ErrorStatus readRangeHead(QelDbDictRecord* record, KvDbDwgFiler* filer, short current, short& version);

/// The description of a range or selection record.
inline QelRmCString descriptionOf(const QelDbDictRecord* record) { return QelRmCString(record->description().c_str()); }

/// Opens `id` as a Record: 16 null id, 46 another class (closed again).
template <class Record>
Korv::ErrorStatus openRecord(Record*& out, KvDbObjectId id, KvDb::OpenMode mode) {
    return zq::openAs(out, id, [&](KvDbObject*& o) { return kvdbOpenObject(o, id, mode); });
}

/// The record of `name` in the dictionary: eOk with its id, 22 when there is
/// none (also while the dictionary itself is missing), 124 without a usable
/// dictionary, 24 for an empty name.
template <class Dict>
Korv::ErrorStatus lookUp(const Dict& dict, const wchar_t* name, KvDbObjectId& id) {
    id = KvDbObjectId();
    if (name == nullptr || *name == 0) return Korv::eInvalidKey;
    if (!dict.isUsable()) return Korv::eNoDrawing;
    id = dict.getAt(name);
    return id.isNull() ? Korv::eKeyAbsent : Korv::eOk;
}

/// Opens the record of `name` for read and hands it to `decode`; false when
/// the name is empty or unknown or the record does not open.
template <class Dict, class Record, class Decode>
bool readByName(const wchar_t* name, Decode decode) {
    const Dict dict(currentDrawing());
    KvDbObjectId id;
    if (lookUp(dict, name, id) != Korv::eOk) return false;
    Record* record = nullptr;
    if (openRecord(record, id, KvDb::kForRead) != Korv::eOk) return false;
    (void)decode(record);
    record->close();
    return true;
}

/// Writes through `apply` into the record of `name`, made by `make` (a new
/// record in no drawing, or null) and filed under the name when missing.
/// With `throughTransaction` a record that does not open for write is got for
/// write in a transaction of the drawing. A new record's id goes to `newId`.
template <class Dict, class Record, class Apply, class Make>
bool writeByName(const wchar_t* name, Apply apply, Make make, bool throughTransaction, KvDbObjectId* newId) {
    const Dict dict(currentDrawing());
    KvDbObjectId id;
    const Korv::ErrorStatus found = lookUp(dict, name, id);
    if (found == Korv::eOk) {
        Record* record = nullptr;
        if (openRecord(record, id, KvDb::kForWrite) == Korv::eOk) {
            (void)apply(record);
            record->close();
            return true;
        }
        KvDbTransactionManager* tm = throughTransaction ? dict.database()->transactionManager() : nullptr;
        if (tm == nullptr || tm->startTransaction() == nullptr) return false;
        KvDbObject* object = nullptr;
        Record* inTransaction = nullptr;
        if (tm->getObject(object, id, KvDb::kForWrite) == Korv::eOk) inTransaction = Record::cast(object);
        if (inTransaction != nullptr) (void)apply(inTransaction);
        (void)tm->endTransaction();
        return inTransaction != nullptr;
    }
    if (found != Korv::eKeyAbsent) return false;
    Record* created = make();
    if (created == nullptr) return false;
    Dict filing(currentDrawing());
    KvDbObjectId added;
    if (filing.addNewRecord(name, created, added) != Korv::eOk) {
        delete created;
        return false;
    }
    if (newId != nullptr) *newId = added;
    return true;
}

} // namespace zq::takeoff
