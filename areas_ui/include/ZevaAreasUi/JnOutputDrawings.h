#pragma once
/// \file Where an evaluated room or room group lives, across drawings: its
/// identity (`SubRoomGroup`) and the resolver that finds it in the current
/// drawing, in an attached external reference or in another drawing file,
/// which it reads once per path and keeps until it goes. The spreadsheet
/// outputs of the area evaluation share both.
#include <cstddef>
#include <unordered_map>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/AreaEvalData.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class KvDbDatabase;
class KvDbObject;

/// Identity of an evaluated object. Two identities are equal when drawing path
/// (exact text), handle, reference block and handle path are; the object id,
/// valid only in the database it was opened from, takes no part.
struct KV_EXPORT SubRoomGroup {
    KvDbObjectId objectId;
    KvDbHandle handle;
    CString dwgPath; ///< empty for the current drawing
    KvDbObjectId xrefBlockId;
    QzArray<KvDbHandle> handlePath; ///< nested reference objects, outermost first

    bool operator==(const SubRoomGroup& other) const;
    bool operator!=(const SubRoomGroup& other) const { return !(*this == other); }
    /// A hash over the compared fields.
    std::size_t hash() const;
    /// The identity of an object reached through `handlePath` and, when not
    /// null, the reference object `refHandle` after it.
    static SubRoomGroup make(const KvDbObjectId& objectId, const KvDbHandle& handle, const CString& dwgPath,
                             const KvDbObjectId& xrefBlockId, const QzArray<KvDbHandle>& handlePath,
                             const KvDbHandle& refHandle);
};

/// The room identity of the living-area forms and the room reference of the
/// net-floor-area collection are this record.
using RoomsHandle = SubRoomGroup;
using Rooms = SubRoomGroup;

/// A list of identities with a hash index, so that finding one does not scan
/// the list.
class KV_EXPORT SubRoomGroupList {
public:
    const QzArray<SubRoomGroup>& items() const { return mItems; }
    INT_PTR size() const { return mItems.GetSize(); }
    const SubRoomGroup& operator[](INT_PTR i) const { return mItems[i]; }
    /// Index of the first equal identity, -1 when there is none.
    INT_PTR find(const SubRoomGroup& identity) const;
    bool contains(const SubRoomGroup& identity) const { return find(identity) >= 0; }
    INT_PTR add(const SubRoomGroup& identity);
    /// Replaces the list (the index is rebuilt).
    void assign(const QzArray<SubRoomGroup>& items);
    void clear();

private:
    QzArray<SubRoomGroup> mItems;
    std::unordered_multimap<std::size_t, INT_PTR> mIndex;
};

/// The drawings an output reads objects from. Side drawings are read from a
/// file once per exact path text and deleted unsaved with the resolver.
class KV_EXPORT JnOutputDrawings {
public:
    JnOutputDrawings() = default;
    JnOutputDrawings(const JnOutputDrawings&) = delete;
    JnOutputDrawings& operator=(const JnOutputDrawings&) = delete;
    ~JnOutputDrawings();

    /// The drawing read from `path` (from the cache when read before); with a
    /// handle, also the id of that handle in it. Null when the file cannot be
    /// read or the handle is not in it.
    KvDbDatabase* openSideDatabase(const CString& path, const KvDbHandle& handle, KvDbObjectId& objectId);
    /// The drawing of the external reference whose block is `xrefBlockId`
    /// (resolving the block's drawing's references once when it is not
    /// loaded) with the object of `handle` opened for read into `object`, which
    /// the caller closes. Null when the block, its drawing or the object is missing.
    static KvDbDatabase* openXrefDatabase(const KvDbObjectId& xrefBlockId, const KvDbHandle& handle,
                                          KvDbObject*& object);
    /// The full path with which the reference of a block was attached, else the
    /// block's own path name; empty when the block does not open.
    static CString xrefPath(const KvDbObjectId& xrefBlockId);
    /// The attached full path of a drawing when it is a reference drawing,
    /// else its file name.
    static CString attachedPathOf(KvDbDatabase* db);
    /// The file name of a drawing; empty when it has none.
    static CString fileNameOf(KvDbDatabase* db);

    /// Finds and opens (for read) the object of an evaluation entry: current
    /// drawing, attached reference, or drawing file by path (which replaces the
    /// entry's object id by the one found there). On success `identity` is
    /// the object's and `object` is open for the caller to close; otherwise
    /// `identity` holds only the entry's drawing path and false is returned.
    bool resolveEntry(AreaEvalData& entry, SubRoomGroup& identity, KvDbObject*& object);

    /// How many drawing files were read.
    int readCount() const { return mReads; }
    /// The drawings read so far, in reading order, and their paths.
    const QzArray<KvDbDatabase*>& sideDatabases() const { return mDatabases; }
    const QzArray<CString>& sideDatabasePaths() const { return mPaths; }

private:
    QzArray<KvDbDatabase*> mDatabases;
    QzArray<CString> mPaths;
    int mReads = 0;
};
