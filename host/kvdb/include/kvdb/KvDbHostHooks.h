#pragma once
/// \file Hooks that higher host libraries install into the database.
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"

class KvDbDatabase;

namespace kvdb {
/// Asked before every write open (and upgrade) of an object of `db`; a status
/// other than eOk refuses the open with that status. The editor installs the
/// document-lock check here.
typedef Korv::ErrorStatus (*WriteOpenGuard)(KvDbDatabase* db);
KV_EXPORT void setWriteOpenGuard(WriteOpenGuard guard);

/// Registers the run-time classes of the database library (idempotent).
KV_EXPORT void initClasses();
} // namespace kvdb
