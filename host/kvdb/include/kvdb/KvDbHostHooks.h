#pragma once
/// \file Hooks that higher host libraries install into the database.
#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvbase/export.h"

class KvDbDatabase;
class KvDbEntity;

namespace kvdb {
/// Asked before every write open (and upgrade) of an object of `db`; a status
/// other than eOk refuses the open with that status. The editor installs the
/// document-lock check here.
typedef Korv::ErrorStatus (*WriteOpenGuard)(KvDbDatabase* db);
KV_EXPORT void setWriteOpenGuard(WriteOpenGuard guard);

/// Explodes entities of classes that have no explode of their own (the
/// framework's objects, through their display). Answers 2 when it cannot; the
/// pieces are new entities outside any database.
typedef Korv::ErrorStatus (*ExplodeHook)(const KvDbEntity* entity, KvArray<void*>& pieces);
KV_EXPORT void setExplodeHook(ExplodeHook hook);
KV_EXPORT ExplodeHook explodeHook();

/// Registers the run-time classes of the database library (idempotent).
KV_EXPORT void initClasses();
} // namespace kvdb
