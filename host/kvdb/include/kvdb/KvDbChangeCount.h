#pragma once
/// \file The change count of a drawing: what is worked out from a drawing's objects may be
/// kept as long as the count stays the same.
#include <cstdint>
#include <vector>

#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

class KvDbDatabase;

/// Grows with every change of the drawing: each append, first change of a write open, close or
/// downgrade of a modified write open, erase and un-erase, each state put back (cancel, undo,
/// aborted transaction) and each header variable set. 0 for a null drawing; the counts of two
/// drawings are not comparable (tell drawings apart by KvDbDatabase::serialNumber).
KV_EXPORT uint64_t kvdbChangeCount(const KvDbDatabase* db);

/// The drawing's objects open for write at the moment (0 for a null drawing). Within one write
/// open only the first change moves the change count: what is worked out while this answers more
/// than 0 may follow a half-made change and is not to be kept. An object deleted while open for
/// write keeps counting (so nothing is kept for its drawing from then on).
KV_EXPORT long kvdbObjectsOpenForWrite(const KvDbDatabase* db);

/// The modification stamp of one object: grows whenever the object is changed (the first change
/// of a write open), a write open of it ends (close, downgrade or cancel, changed or not), it is
/// erased or un-erased (so does its owner's: what the owner holds changed), and each state put
/// back (undo). 0 for a null or unknown id and for an object not changed since it came into its
/// drawing (read, appended or copied in: the write open it came with moves nothing but its
/// owner's stamp). Stamps come from one counter of the process: a stamp once read never comes back for
/// that object, and two objects never share one (other than 0). What is worked out from objects
/// may be kept while their stamps stand still, as long as none of them is open for write.
KV_EXPORT uint64_t kvdbModificationStamp(KvDbObjectId id);

/// Notes the objects opened (in any mode, on this thread) while it lives, so that what is worked
/// out from them can be keyed on their stamps. Records nest: an outer one notes what inner ones
/// noted too.
class KV_EXPORT KvDbOpenRecord {
public:
    KvDbOpenRecord();
    ~KvDbOpenRecord();
    KvDbOpenRecord(const KvDbOpenRecord&) = delete;
    KvDbOpenRecord& operator=(const KvDbOpenRecord&) = delete;
    /// The objects opened so far, each once, in no particular order.
    std::vector<KvDbObjectId> opened() const;
    /// Notes an open (the host's open calls it).
    static void note(KvDbObjectId id);

private:
    KvDbOpenRecord* mOuter;
    std::vector<KvDbObjectId> mOpened;
};
