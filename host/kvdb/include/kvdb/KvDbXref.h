#pragma once
/// \file External references: drawings attached to a drawing through a block
/// table record that names the file. Resolving reads the file into a separate
/// database owned by the host drawing; its objects keep their own identifiers.
/// The attached database is never saved by the host: objects may be opened for
/// write and changed in memory (calculations do so and restore what they
/// changed), and a reload, unload, detach or the host's deletion discards them.
#include <string>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

class KvDbDatabase;

namespace KvDb {
/// Status of a block table record as an external reference.
enum XrefStatus {
    kXrfNotAnXref = 0,
    kXrfResolved = 1,
    kXrfUnloaded = 2,
    kXrfUnreferenced = 3,
    kXrfFileNotFound = 4,
    kXrfUnresolved = 5
};
} // namespace KvDb

/// Attaches a drawing: a new block table record `blockName` with the saved path
/// `path` (as given: absolute, or relative to the host drawing's folder), then
/// resolves it. The caller inserts block references of `blockId`. Statuses: 23
/// name taken, 24 bad name, 3 empty path. A file that cannot be read or a cycle
/// leaves the record unresolved (eOk: the record exists).
[[nodiscard]] KV_EXPORT Korv::ErrorStatus kvdbAttachXref(KvDbDatabase* db, const wchar_t* path,
                                                         const wchar_t* blockName, KvDbObjectId& blockId);
/// Resolves every external-reference record of `db` that is not unloaded and
/// not yet resolved (with `doNewOnly` false, resolved ones are read again);
/// nested references resolve recursively. A file that is missing gives status
/// 4, one that is damaged or in a cycle (a drawing that attaches itself, directly
/// or through others) 5; the host drawing is never refused because of them.
/// Also run at the end of readDwgFile.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus kvdbResolveCurrentXRefs(KvDbDatabase* db, bool useThreadEngine = false,
                                                                  bool doNewOnly = false);
/// Reads the given references again (unloaded ones are loaded); changes made in
/// memory are discarded.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus kvdbReloadXrefs(KvDbDatabase* db, const KvDbObjectIdArray& blockIds);
/// Unloads: the attached database goes away, the record stays (status 2).
[[nodiscard]] KV_EXPORT Korv::ErrorStatus kvdbUnloadXrefs(KvDbDatabase* db, const KvDbObjectIdArray& blockIds);
/// Detaches: erases the record and every block reference of it, the attached
/// database goes away.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus kvdbDetachXref(KvDbDatabase* db, KvDbObjectId blockId);
/// Binds: the record becomes an ordinary block holding copies of the attached
/// model space; layers and linetypes are copied as "<block>$0$<name>" (with
/// `insertBind` under their own names, reusing an existing one).
[[nodiscard]] KV_EXPORT Korv::ErrorStatus kvdbBindXrefs(KvDbDatabase* db, const KvDbObjectIdArray& blockIds,
                                                        bool insertBind);
/// The full path of the file an attached database was read from; 2 (not
/// applicable) for a database that is not an attached one.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus kvdbOriginalXrefFullPathFor(const KvDbDatabase* xrefDb,
                                                                      std::wstring& fullPath);
/// The drawing an attached database belongs to (null for other databases).
KV_EXPORT KvDbDatabase* kvdbXrefHostDatabase(const KvDbDatabase* xrefDb);

namespace kvdb {
/// Test switch: write opens of objects of attached databases are refused with
/// 320 (lock violation) while set.
KV_EXPORT void setStrictXrefWrites(bool strict);
} // namespace kvdb
