#pragma once
/// \file Identifier mapping of deep clone and write-block clone: each source
/// object to its clone (or to the existing record it was mapped onto).
#include <map>
#include <memory>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

class KvDbDatabase;

class KV_EXPORT KvDbIdPair {
public:
    KvDbIdPair() = default;
    KvDbIdPair(const KvDbObjectId& key, const KvDbObjectId& value, bool isCloned, bool isPrimary = false,
               bool isOwnerXlated = true)
        : mKey(key), mValue(value), mCloned(isCloned), mPrimary(isPrimary), mOwnerXlated(isOwnerXlated) {}
    KvDbObjectId key() const { return mKey; }
    KvDbObjectId value() const { return mValue; }
    /// True when the value is a new copy; false when the key was mapped onto an
    /// existing object (a symbol record of the same name in the destination).
    bool isCloned() const { return mCloned; }
    /// True for the objects the caller asked for.
    bool isPrimary() const { return mPrimary; }
    bool isOwnerXlated() const { return mOwnerXlated; }
    void setKey(const KvDbObjectId& k) { mKey = k; }
    void setValue(const KvDbObjectId& v) { mValue = v; }
    void setIsCloned(bool c) { mCloned = c; }
    void setIsPrimary(bool p) { mPrimary = p; }
    void setIsOwnerXlated(bool x) { mOwnerXlated = x; }

private:
    KvDbObjectId mKey, mValue;
    bool mCloned = false, mPrimary = false, mOwnerXlated = true;
};

class KV_EXPORT KvDbIdMapping {
public:
    KvDbIdMapping();
    ~KvDbIdMapping();
    [[nodiscard]] Korv::ErrorStatus assign(const KvDbIdPair& pair);
    /// Fills the pair of `pair.key()`; false when the key is not mapped.
    bool compute(KvDbIdPair& pair) const;
    bool change(const KvDbIdPair& pair);
    bool del(const KvDbObjectId& key);
    [[nodiscard]] Korv::ErrorStatus destDb(KvDbDatabase*& db) const;
    [[nodiscard]] Korv::ErrorStatus setDestDb(KvDbDatabase* db);
    [[nodiscard]] Korv::ErrorStatus origDb(KvDbDatabase*& db) const;
    KvDb::DeepCloneType deepCloneContext() const { return mContext; }
    KvDb::DuplicateRecordCloning duplicateRecordCloning() const { return mDrc; }
    /// The pairs in the order of their keys.
    const std::map<KvDbObjectId, KvDbIdPair>& pairs() const { return mPairs; }

    // Host internals.
    void setOrigDb(KvDbDatabase* db) { mOrig = db; }
    void setContext(KvDb::DeepCloneType c) { mContext = c; }
    void setDuplicateRecordCloning(KvDb::DuplicateRecordCloning d) { mDrc = d; }

private:
    std::map<KvDbObjectId, KvDbIdPair> mPairs;
    KvDbDatabase* mDest = nullptr;
    KvDbDatabase* mOrig = nullptr;
    KvDb::DeepCloneType mContext = KvDb::kDcCopy;
    KvDb::DuplicateRecordCloning mDrc = KvDb::kDrcNotApplicable;
};
