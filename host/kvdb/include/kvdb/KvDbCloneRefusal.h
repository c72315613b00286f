#pragma once
/// \file A test hook of the clone operations: a clone can fail in the field (memory, a
/// record the destination refuses) in ways a small test drawing cannot show, so tests
/// may have the copy of chosen objects refused.
#include <functional>

#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

namespace kvdb {
/// While set, a clone (deep or write-block) stops at the first object named by the caller
/// for which `refuse` answers true and answers 5 (eNotApplicable), as a failed copy does:
/// the objects copied before it stay. An empty function ends the refusals.
KV_EXPORT void setCloneRefusal(std::function<bool(const KvDbObjectId& source)> refuse);
} // namespace kvdb
