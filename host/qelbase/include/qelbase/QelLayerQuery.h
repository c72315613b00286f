#pragma once
/// \file The framework's layer query: whether a layer is off, frozen and locked.
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

/// Writes the layer's off, frozen and locked states into the pointers that are
/// not null; `flag` is accepted and not used. Answers the status of opening the
/// layer (the pointers stay untouched when it fails).
[[nodiscard]] KV_EXPORT Korv::ErrorStatus qelQueryLayer(const KvDbObjectId& layer, bool* off, bool* frozen,
                                                        bool* locked, bool flag);
