#pragma once
/// \file The change count of a drawing: what is worked out from a drawing's objects may be
/// kept as long as the count stays the same.
#include <cstdint>

#include "kvbase/export.h"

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
