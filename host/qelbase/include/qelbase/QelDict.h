#pragma once
/// \file A framework dictionary of a drawing: records of one class filed by name
/// under a key of the named-objects dictionary ("QEL_WALL_STYLES",
/// "QEL_MATERIAL_DEFS", "QEL_LAYERKEY_STYLES" ...). The dictionary itself is made
/// on the first record added.
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "kvrx/KvRxObject.h"

class KvDbDatabase;
class KvDbDictionary;
class KvRxClass;
class QelDbDictRecord;

class KV_EXPORT QelDict : public KvRxObject {
public:
    KV_DECLARE_MEMBERS(QelDict);
    /// The dictionary `key` of `db` (the working drawing when null) holding
    /// records of `recordClass` (null: any framework dictionary record).
    QelDict(const wchar_t* key, KvRxClass* recordClass, KvDbDatabase* db = nullptr);
    /// The form with a standard entry: records of `recordClass`, the standard
    /// entry made of `standardClass` when `withStandardEntry` is set (see
    /// openDictionary).
    QelDict(const wchar_t* key, KvRxClass* recordClass, KvRxClass* standardClass, bool withStandardEntry,
            KvDbDatabase* db);
    QelDict(const QelDict&) = default;
    QelDict& operator=(const QelDict&) = default;
    ~QelDict() override;

    /// Name of the standard entry of dictionaries that have one.
    static const wchar_t* standardEntryName() { return L"Standard"; }
    /// Opens the dictionary for use: unless `noCreate`, a missing dictionary is
    /// made, and unless `noStandardEntries` ensureStandardEntries runs on it.
    /// 124 unusable, 22 missing with `noCreate`.
    [[nodiscard]] Korv::ErrorStatus openDictionary(bool noCreate = false, bool noStandardEntries = false);
    /// Makes the standard entry (a record of the standard class filed under
    /// standardEntryName()) when the dictionary has none; nothing for a
    /// dictionary without standard entry. `dict` is open for read or write.
    [[nodiscard]] virtual Korv::ErrorStatus ensureStandardEntries(KvDbDictionary* dict);
    /// Gives a standard entry made by ensureStandardEntries its standard values before it is
    /// filed; a failure leaves the entry unmade (the status is passed on). Nothing by default.
    [[nodiscard]] virtual Korv::ErrorStatus initStandardEntry(QelDbDictRecord* record);
    /// The standard entry's id: the record filed under standardEntryName(),
    /// else the first record; null when the dictionary is missing or empty.
    virtual KvDbObjectId standardEntryId() const;
    bool hasStandardEntry() const { return mWithStandard; }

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
    /// The name a framework record (a style, a definition …) is filed under in the
    /// dictionary that owns it, whichever that is: the open's status, 22 when its owner is
    /// no dictionary that lists it.
    [[nodiscard]] static Korv::ErrorStatus recordName(KvDbObjectId id, std::wstring& name);
    /// The definition of the target drawing that stands for `source` (a record of the
    /// dictionary `key` in another drawing), copied there with its name by a write-block clone
    /// when needed: with `reuseSameName` a record of the same name in the target is taken as
    /// it is, otherwise a same-named one keeps its name and the copy is filed under a new one.
    /// A source already in the target is its own answer; null for a null source or drawing, a
    /// source not filed in such a dictionary, or a copy that fails.
    static KvDbObjectId copyDefinition(KvDbDatabase* target, const wchar_t* key, KvDbObjectId source,
                                       bool reuseSameName);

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
    KvRxClass* mStandardClass = nullptr;
    bool mWithStandard = false;
    KvDbDatabase* mDb;
};
