#pragma once
// Named dictionaries of run-time objects and the host's system registry.
// kvrxSysRegistry() holds "ClassDictionary" (the run-time classes by name),
// "ServiceDictionary" (KvRxService objects by name) and "DynamicLinker".
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kvrx/KvRxObject.h"

class KV_EXPORT KvRxIterator {
public:
    virtual ~KvRxIterator();
    virtual bool done() const = 0;
    // Moves to the next entry; false when the end is reached.
    virtual bool next() = 0;
    virtual KvRxObject* object() const = 0;
};

class KV_EXPORT KvRxDictionaryIterator : public KvRxIterator {
public:
    // The iterator works on a snapshot taken when it was made, so entries added
    // or removed while iterating do not disturb it.
    explicit KvRxDictionaryIterator(std::vector<std::pair<std::wstring, KvRxObject*>> entries);
    bool done() const override;
    bool next() override;
    KvRxObject* object() const override;
    const wchar_t* key() const;

private:
    std::vector<std::pair<std::wstring, KvRxObject*>> mEntries;
    size_t mPos = 0;
};

// A dictionary of objects by name. Keys are case-sensitive; iteration follows
// insertion order. The dictionary never deletes the objects it holds.
class KV_EXPORT KvRxDictionary : public KvRxObject {
public:
    KV_DECLARE_MEMBERS(KvRxDictionary);
    KvRxDictionary();
    ~KvRxDictionary() override;

    // The object under `key`; null when there is none (or the key is null).
    virtual KvRxObject* at(const wchar_t* key) const;
    // Enters `object` under `key` and returns the object it replaces (null when
    // the key was new). A null or empty key enters nothing and returns null.
    virtual KvRxObject* atPut(const wchar_t* key, KvRxObject* object);
    // Takes the entry out and returns its object (the caller owns it again);
    // null when there was no entry.
    virtual KvRxObject* remove(const wchar_t* key);
    virtual bool has(const wchar_t* key) const;
    virtual uint32_t numEntries() const;
    // A new iterator the caller deletes.
    virtual KvRxDictionaryIterator* newIterator() const;

private:
    std::vector<std::pair<std::wstring, KvRxObject*>> mEntries;
};

// The host's system registry; created on first use and kept for the process.
KV_EXPORT KvRxDictionary* kvrxSysRegistry();
// Shorthands for the entries of the system registry.
KV_EXPORT KvRxDictionary* kvrxClassDictionary();
KV_EXPORT KvRxDictionary* kvrxServiceDictionary();
