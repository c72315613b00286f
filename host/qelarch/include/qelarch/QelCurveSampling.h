#pragma once
/// \file Points along a drawing curve at a resolution, and the curve's own coordinate
/// system (its plane), as the framework's objects that run along a free curve use them.
///
/// Rules (register): a line gives its two end points; a lightweight polyline gives its
/// vertices in order (the closing vertex again for a closed one), each arc segment
/// divided into `resolution` equal chords, repeated vertices kept as they are; a spline
/// gives the host's spline samples with `resolution` points per span (its fit points
/// when it has fit data); an arc or a circle whose normal is +Z is divided into
/// `resolution` equal chords counter-clockwise (a circle from angle 0 round to it again). The coordinate system of a
/// polyline is its plane at its elevation (planes parallel to XY), of a line and a spline the plane through the first
/// sample with the samples' normal (world Z when the samples are collinear and horizontal, else the vertical plane
/// through them), axes by the arbitrary-axis rule.
#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvbase/export.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePoint3d.h"

class KvDbCurve;

namespace qelarch {

/// The points along the curve in world coordinates (emptied first): 3 for a null curve
/// or a resolution below 1, 46 for a curve class without sampling, 2 for fewer than two
/// points.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus sampleCurve(const KvDbCurve* curve, int resolution,
                                                      KvArray<KvGePoint3d>& points);
/// The curve's coordinate system (its plane to world); statuses as `sampleCurve`.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus curveCoordinateSystem(const KvDbCurve* curve, KvGeMatrix3d& ecs);

} // namespace qelarch
