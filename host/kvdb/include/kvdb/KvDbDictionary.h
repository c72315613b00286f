#pragma once
/// \file Dictionaries: objects that own other objects under text keys.
///
/// Keys compare without regard to case and entries iterate in key order.
/// getAt: 22 for a missing key, 81 for an entry whose object is erased (the
/// identifier is still handed out). setAt replaces the entry of an equal key and
/// erases the object it held.
#include <string>

#include "kvdb/KvDbObject.h"

class KvDbDictionaryIterator;
struct KvDbDictionaryImp;

class KV_EXPORT KvDbDictionary : public KvDbObject {
public:
    KV_DECLARE_MEMBERS(KvDbDictionary);
    KvDbDictionary();
    ~KvDbDictionary() override;

    [[nodiscard]] Korv::ErrorStatus getAt(const wchar_t* key, KvDbObject*& obj, KvDb::OpenMode mode) const;
    [[nodiscard]] Korv::ErrorStatus getAt(const wchar_t* key, KvDbObjectId& id) const;
    /// The key under which `id` is filed; 22 when it is not an entry.
    [[nodiscard]] Korv::ErrorStatus nameAt(KvDbObjectId id, std::wstring& key) const;
    bool has(const wchar_t* key) const;
    bool has(KvDbObjectId id) const;
    /// Number of entries, erased ones included.
    uint32_t numEntries() const;

    /// Files `obj` under the key; an object not yet in a database is added to
    /// this dictionary's database. Needs a write open (45 otherwise); 24 for an
    /// empty key; 3 for a null object.
    [[nodiscard]] Korv::ErrorStatus setAt(const wchar_t* key, KvDbObject* obj, KvDbObjectId& newId);
    [[nodiscard]] Korv::ErrorStatus setAt(const wchar_t* key, KvDbObject* obj) {
        KvDbObjectId id;
        return setAt(key, obj, id);
    }
    /// Removes the entry and gives up ownership of its object (not erased).
    [[nodiscard]] Korv::ErrorStatus remove(const wchar_t* key);
    [[nodiscard]] Korv::ErrorStatus remove(const wchar_t* key, KvDbObjectId& removedId);
    [[nodiscard]] Korv::ErrorStatus remove(KvDbObjectId id);
    /// Renames an entry; 23 when the new key is taken, 22 when the old is missing.
    [[nodiscard]] Korv::ErrorStatus setName(const wchar_t* oldName, const wchar_t* newName);

    /// A new iterator over the entries in key order; the caller deletes it.
    KvDbDictionaryIterator* newIterator() const;
    /// The same over the entries whose keys start with `prefix` without regard
    /// to case (costs what those entries cost, not the whole dictionary).
    KvDbDictionaryIterator* newIterator(const wchar_t* prefix) const;
    /// Whether an iterator would list nothing (no entry, or only erased objects).
    bool isEmpty() const;

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus subErase(bool erasing) override;

    // Host internals.
    KvDbDictionaryImp* imp() const { return mImp.get(); }
    /// The key as filed (its own spelling) of the entry whose key equals `key`
    /// without regard to case; null when there is none. Valid until the entries change.
    const wchar_t* filedKey(const wchar_t* key) const;

private:
    std::unique_ptr<KvDbDictionaryImp> mImp;
};

class KV_EXPORT KvDbDictionaryIterator {
public:
    virtual ~KvDbDictionaryIterator();
    bool done() const;
    bool next();
    const wchar_t* name() const;
    KvDbObjectId objectId() const;
    [[nodiscard]] Korv::ErrorStatus getObject(KvDbObject*& obj, KvDb::OpenMode mode);

    // Host internals.
    explicit KvDbDictionaryIterator(std::vector<std::pair<std::wstring, KvDbObjectId>> entries);

private:
    std::vector<std::pair<std::wstring, KvDbObjectId>> mEntries;
    size_t mPos = 0;
};
