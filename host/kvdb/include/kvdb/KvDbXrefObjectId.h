#pragma once
/// \file Identifiers of objects inside attached drawings, kept as the block of
/// the external reference plus the object's handle in the attached drawing,
/// and resolved to the identifier the object has while the reference is
/// loaded. Also: the check that refuses counts running past a record's data,
/// and the notification that the references of a drawing were resolved again.
#include <functional>

#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"

class KvDbDatabase;
class KvDbDwgFiler;

class KV_EXPORT KvDbXrefObjectId {
public:
    KvDbXrefObjectId() = default;
    /// Sets block and handle: 16 for a null block or handle, 2 when the block
    /// is not an external reference (the identifier stays unset).
    [[nodiscard]] Korv::ErrorStatus setXrefId(KvDbObjectId xrefBlockId, const KvDbHandle& handle);
    /// The identifier of the object in the attached drawing: 16 while unset,
    /// 2 when the reference is not resolved, 100 when the handle is unknown
    /// there (then `id` is null).
    [[nodiscard]] Korv::ErrorStatus resolveObjectId(KvDbObjectId& id) const;
    bool isXref() const { return !mBlock.isNull(); }
    bool isNull() const { return mBlock.isNull() || mHandle.isNull(); }
    bool isValid() const { return mBlock.isValid() && !mHandle.isNull(); }
    KvDbObjectId xrefBlockId() const { return mBlock; }
    const KvDbHandle& handle() const { return mHandle; }
    void setNull();

private:
    KvDbObjectId mBlock;
    KvDbHandle mHandle;
};

/// Refuses a count of elements, each at least `minBytesPerElement` bytes,
/// that runs past the filer's remaining input: sets the filer status to 358
/// (corrupt) and returns it; eOk otherwise (also when the filer cannot tell).
[[nodiscard]] KV_EXPORT Korv::ErrorStatus kvdbCheckCount(KvDbDwgFiler* filer, uint64_t count,
                                                         uint64_t minBytesPerElement);

/// Reference-resolve events: `handler` runs with the host drawing after its
/// references were resolved, reloaded, unloaded or detached. Returns a key for
/// removal.
KV_EXPORT int kvdbAddXrefResolveHandler(std::function<void(KvDbDatabase*)> handler);
KV_EXPORT void kvdbRemoveXrefResolveHandler(int key);
/// Runs the handlers (the reference functions call it; tests may too).
KV_EXPORT void kvdbNotifyXrefsResolved(KvDbDatabase* db);
