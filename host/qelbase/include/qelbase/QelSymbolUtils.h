#pragma once
/// \file The framework's symbol utilities: the standard symbols it gives the
/// display components it sets up.
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbObjectId.h"

namespace QelSymbolUtils {
/// The linetype components are given by default: the drawing's "Continuous"
/// (null without a drawing).
inline KvDbObjectId linetypeId(KvDbDatabase* db) { return db != nullptr ? db->continuousLinetype() : KvDbObjectId(); }
} // namespace QelSymbolUtils
