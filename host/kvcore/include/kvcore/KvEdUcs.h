#pragma once
/// \file The current user coordinate system of a document (world by default)
/// and point conversion between world and user coordinates. Prompts hand out
/// points as typed, that is in user coordinates.
#include "kvbase/export.h"
#include "kvcore/KvEdInput.h"
#include "kvge/KvGeMatrix3d.h"

/// Converts a point (disp 0) or a displacement (disp 1) between coordinate
/// systems named by RTSHORT items: 0 world, 1 user (2 display is taken as
/// user). RTNORM, or RTERROR for another kind of system.
[[nodiscard]] KV_EXPORT int kvedTrans(const ads_point point, const resbuf* from, const resbuf* to, int disp,
                                      ads_point result);

namespace kvcore {
/// The current document's UCS (user to world); identity without a document.
KV_EXPORT KvGeMatrix3d currentUcs();
/// Sets the current document's UCS; false without a document.
KV_EXPORT bool setCurrentUcs(const KvGeMatrix3d& ucsToWorld);
} // namespace kvcore
