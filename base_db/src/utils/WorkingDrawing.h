#pragma once
// The drawing the host works in: what most functions of the module act on when
// the caller names no drawing.
#include "kvdb/KvDbHostApplicationServices.h"

namespace zevadb {

/// The host's working drawing; null while no drawing is open.
inline KvDbDatabase* workingDb() { return kvdbHostApplicationServices()->workingDatabase(); }

/// `db`, or the working drawing when `db` is null.
inline KvDbDatabase* dbOrWorking(KvDbDatabase* db) { return db ? db : workingDb(); }

} // namespace zevadb
