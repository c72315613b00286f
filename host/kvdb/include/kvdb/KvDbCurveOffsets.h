#pragma once
/// \file Offset curves of drawing curves (register "offset curves").
#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvbase/export.h"

class KvDbCurve;

/// The curve at `distance` beside a planar curve, appended to `offsetCurves` as new
/// entities outside any drawing (the caller deletes them): a positive distance lies to the
/// right of the direction of travel, which for arcs and circles (counter-clockwise about
/// +Z) is outward. Lines (measured in plan, their heights kept), arcs and circles whose
/// normal is +Z, and lightweight polylines whose normal is +Z, segment by segment: an arc
/// segment keeps its centre and angle, two straight segments that no longer meet are
/// extended or trimmed to their crossing, zero-length segments are left out.
/// 3 for a null curve, a distance that is not finite or a curve of another plane; 46 for
/// another curve class; 2 when the offset degenerates (a radius that would not stay
/// positive, a straight segment turned round, segments that no longer meet at a joint
/// involving an arc, or no segment at all). Nothing is appended on failure.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus kvdbGetOffsetCurves(const KvDbCurve* curve, double distance,
                                                              KvArray<void*>& offsetCurves);
