#pragma once
/// \file A framework dictionary of a drawing: records of one class filed by name
/// under a key of the named-objects dictionary ("QEL_WALL_STYLES",
/// "QEL_MATERIAL_DEFS", "QEL_LAYERKEY_STYLES" ...). The dictionary itself is made
/// on the first record added.
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"

class KvDbDatabase;
class KvRxClass;
class QelDbDictRecord;

class KV_EXPORT QelDict {
public:
    /// The dictionary `key` of `db` (the working drawing when null) holding
    /// records of `recordClass` (null: any framework dictionary record).
    QelDict(const wchar_t* key, KvRxClass* recordClass, KvDbDatabase* db = nullptr);

    /// False without a drawing or key.
    bool isUsable() const { return mDb != nullptr && !mKey.empty(); }
    KvDbDatabase* database() const { return mDb; }
    const std::wstring& key() const { return mKey; }
    KvRxClass* recordClass() const { return mClass; }

    /// The dictionary's id; with `create` it is made when missing. 124 unusable,
    /// 22 missing (without `create`).
    [[nodiscard]] Korv::ErrorStatus dictionaryId(KvDbObjectId& id, bool create = false) const;
    /// Whether a record of that name (not erased) is filed; names compare without
    /// regard to case.
    bool has(const wchar_t* name) const;
    /// The record of that name; null id when there is none.
    KvDbObjectId getAt(const wchar_t* name) const;
    /// Names and ids of all records in key order (erased ones left out). 124
    /// unusable; an absent dictionary gives empty lists and eOk.
    [[nodiscard]] Korv::ErrorStatus getNameList(std::vector<std::wstring>& names, KvDbObjectIdArray& ids) const;
    /// Files a new record (not in a database, of the record class) under the name
    /// and closes it. 124 unusable, 24 empty name, 23 taken name, 46 a record of
    /// another class; on failure the caller keeps `record`.
    [[nodiscard]] Korv::ErrorStatus addNewRecord(const wchar_t* name, QelDbDictRecord* record, KvDbObjectId& id);
    /// The name a record is filed under; 22 when it is not in this dictionary.
    [[nodiscard]] Korv::ErrorStatus nameOf(KvDbObjectId id, std::wstring& name) const;

    // ---- what the style manager asks of a style dictionary (QelDictStyles.cpp)
    /// Whether the dictionary exists in the drawing.
    bool isPresent() const;
    /// The record filed under exactly that name (case counts); 22 when there is none.
    [[nodiscard]] Korv::ErrorStatus getIdExact(const wchar_t* name, KvDbObjectId& id) const;
    /// Files the record `oldName` (exact) under `newName`. 22 no such record, 23 the
    /// new name is taken, 24 an empty new name; nothing changes on failure.
    [[nodiscard]] Korv::ErrorStatus rename(const wchar_t* oldName, const wchar_t* newName);
    /// Leaves in `ids` only the records that nothing refers to.
    [[nodiscard]] Korv::ErrorStatus reduceToPurgeable(KvDbObjectIdArray& ids) const;

private:
    std::wstring mKey;
    KvRxClass* mClass;
    KvDbDatabase* mDb;
};
