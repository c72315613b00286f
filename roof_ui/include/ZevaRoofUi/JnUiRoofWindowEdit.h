#pragma once
/// \file The roof-window edit of the modify command: the values edited in the
/// roof-window sheet written into every selected roof window.
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

class JnDbRoofWindowData;
struct QzDbMaterialData;

namespace zeva::roofui {
/// Distances that differ by more than this move a window to its new height.
constexpr double kRoofWindowDistanceTolerance = 0.001;

/// Writes `edited` and `material` into each roof window of `ids` that opens for write.
/// Each window keeps its own position and roof; a window whose placement mode or
/// distance changed moves to the new height on its own roof (unless that roof's upper
/// surface is flat). A window that cannot take the values is told with text 4044 and
/// keeps its own. `edited` itself is not changed.
KV_EXPORT void applyRoofWindowEdit(const KvDbObjectIdArray& ids, const JnDbRoofWindowData& edited,
                                   const QzDbMaterialData& material);
} // namespace zeva::roofui
