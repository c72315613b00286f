#pragma once
/// \file Curve operations in the plan (register "curve operations"): where a polyline or spline
/// meets a line or circle, the distance along a curve at a point, the point at half its length,
/// and the pieces it splits into at points.
#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvbase/export.h"
#include "kvge/KvGePoint2d.h"
#include "kvge/KvGePoint3d.h"

class KvDbCurve;
class KvGeCurve2d;
class KvGePlane;

/// The points where `curve` (a lightweight polyline or a spline) meets `other` (a line or a
/// circle) in plan, appended in their order along `curve`, at the curve's height there. With
/// `extendOther` the line counts as extended without end; the curve is never extended. A point
/// where two segments join is given once. 3 for null input or other kinds.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus kvdbIntersectCurve(const KvDbCurve* curve, const KvDbCurve* other,
                                                             bool extendOther, KvArray<KvGePoint3d>& points);
/// The length along a lightweight polyline or spline from its start to a point on it (in plan,
/// within 1e-6); 3 for other kinds and points off the curve.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus kvdbDistAtPoint(const KvDbCurve* curve, const KvGePoint3d& point,
                                                          double& dist);
/// The point at half the length of a lightweight polyline or spline; 3 for other kinds and
/// curves without length.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus kvdbMidPoint(const KvDbCurve* curve, KvGePoint3d& point);
/// The pieces of a lightweight polyline or spline between the given points on it (in their
/// order along the curve; points off the curve or at its ends are passed over), appended as new
/// entities outside any drawing of the curve's class (polylines keep elevation and exact arcs;
/// spline pieces run through the spline's points as fit splines). 3 for other kinds or when no
/// point splits the curve (nothing appended).
[[nodiscard]] KV_EXPORT Korv::ErrorStatus kvdbSplitCurve(const KvDbCurve* curve, const KvArray<KvGePoint3d>& points,
                                                         KvArray<void*>& pieces);
/// The orthogonal projection of a line or a spline onto `plane`, as a new entity of the curve's
/// class outside any drawing (the caller owns it), with the curve's layer, colour, line type,
/// line-type scale and line weight: a line's ends and a spline's fit points and tangents (or
/// control points, weights and knots) are projected, a line's normal becomes the plane's. 3
/// (nothing handed out) for null input and other kinds.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus kvdbGetOrthoProjectedCurve(const KvDbCurve* curve, const KvGePlane& plane,
                                                                     KvDbCurve*& projected);
/// Points along a 2D curve from its start to its end, evenly by parameter, so close that no
/// chord strays more than `deviation` from the curve (a line gives its two ends; a range no
/// longer than `intervalTol` its start only). 3 for null input, a deviation that is not
/// positive or an unbounded curve.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus kvdbSampleCurve2d(const KvGeCurve2d* curve, double intervalTol,
                                                            double deviation, KvArray<KvGePoint2d>& points);
