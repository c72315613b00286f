#pragma once
/// \file Identity of an object as the user sees it in the current drawing, also
/// inside (nested) external references: the object's identifier, the handle of
/// the external-reference block reference it is seen through, and the handles
/// of the references enclosing that one, outermost first.
///
/// Equality and ordering agree: two values are equal exactly when neither is
/// less than the other (paths compare element by element, in order), so values
/// work as keys of ordered maps and in sets.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvdb/KvDbObjectId.h"

class ZEVA_BASEDB_API QzDbObjectId {
public:
    QzDbObjectId();
    QzDbObjectId(const KvDbObjectId& id, const KvDbHandle& xrefHandle, const QzArray<KvDbHandle>& refPath);
    QzDbObjectId(const QzDbObjectId& other);
    QzDbObjectId& operator=(const QzDbObjectId& other);
    ~QzDbObjectId();

    KvDbObjectId& getId() { return mId; }
    const KvDbObjectId& getId() const { return mId; }
    KvDbHandle& getXRefHandle() { return mXRefHandle; }
    const KvDbHandle& getXRefHandle() const { return mXRefHandle; }
    QzArray<KvDbHandle>& getRefPath() { return mRefPath; }
    const QzArray<KvDbHandle>& getRefPath() const { return mRefPath; }
    void setId(const KvDbObjectId& id) { mId = id; }
    void setXRefHandle(const KvDbHandle& h) { mXRefHandle = h; }
    void setRefPath(const QzArray<KvDbHandle>& path) { mRefPath.Copy(path); }
    /// Null identifier, null handle, empty path.
    void setNull();

    /// The object's own handle (in the database that holds it).
    KvDbHandle handle() const { return mId.handle(); }
    /// The database of the identifier; null for a null identifier.
    KvDbDatabase* database() const { return mId.database(); }
    bool isNull() const { return mId.isNull(); }
    bool isValid() const { return mId.isValid(); }

    bool operator==(const QzDbObjectId& other) const;
    bool operator!=(const QzDbObjectId& other) const { return !(*this == other); }
    /// Identifier, then external-reference handle, then path length, then the
    /// path's handles from the outermost on (all as unsigned numbers).
    bool operator<(const QzDbObjectId& other) const;
    bool operator>(const QzDbObjectId& other) const { return other < *this; }

private:
    KvDbObjectId mId;
    KvDbHandle mXRefHandle;
    QzArray<KvDbHandle> mRefPath;
};
