#pragma once
/// \file Hooks that higher host libraries install into the database.
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"

class KvDbDatabase;
class KvDbEntity;
class KvDbExtents;
class KvDbObject;

namespace kvdb {
/// Asked before every write open (and upgrade) of an object of `db`; a status
/// other than eOk refuses the open with that status. The editor installs the
/// document-lock check here.
typedef Korv::ErrorStatus (*WriteOpenGuard)(KvDbDatabase* db);
KV_EXPORT void setWriteOpenGuard(WriteOpenGuard guard);

/// Asked after the drawing's guard, with the object itself, before every write open (and
/// upgrade); a status other than eOk refuses the open. The display library installs the
/// rule for display properties written during a draw here. Null: none.
typedef Korv::ErrorStatus (*ObjectWriteOpenGuard)(const KvDbObject* object);
KV_EXPORT void setObjectWriteOpenGuard(ObjectWriteOpenGuard guard);

/// Explodes entities of classes that have no explode of their own (the
/// framework's objects, through their display). Answers 2 when it cannot; the
/// pieces are new entities outside any database.
typedef Korv::ErrorStatus (*ExplodeHook)(const KvDbEntity* entity, KvArray<void*>& pieces);
KV_EXPORT void setExplodeHook(ExplodeHook hook);
KV_EXPORT ExplodeHook explodeHook();

/// Object snap of entities whose classes kvdb does not know (the framework's
/// building objects: their plan outline). Appends the snap points; 2 when it has none.
typedef Korv::ErrorStatus (*OsnapHook)(const KvDbEntity* entity, KvDb::OsnapMode mode, const KvGePoint3d& pickPoint,
                                       KvArray<KvGePoint3d>& snapPoints);
KV_EXPORT void setOsnapHook(OsnapHook hook);

/// Measures entities whose classes kvdb does not know (qelarch installs one for mass
/// elements: the box of the body in world coordinates), before kvdbGetGeomExtents falls
/// back to measuring their explode. Sets `extents` and answers eOk; 2 when it does not measure
/// the entity. Null: none.
typedef Korv::ErrorStatus (*ExtentsHook)(const KvDbEntity* entity, KvDbExtents& extents);
KV_EXPORT void setExtentsHook(ExtentsHook hook);

/// What LIST tells of entities whose classes kvdb does not know (qelarch installs one for
/// walls and openings: their baseline, width, height and place): appends "name value" lines
/// (the value as the user reads it, numbers with two decimals). Null: none.
typedef void (*ListHook)(const KvDbEntity* entity, std::vector<std::wstring>& lines);
KV_EXPORT void setListHook(ListHook hook);
KV_EXPORT ListHook listHook();

/// Registers the run-time classes of the database library (idempotent).
KV_EXPORT void initClasses();
} // namespace kvdb
