#pragma once
/// \file Tolerances the contour engines (plan section and 2D elements) share.

namespace qzcontour {

/// The tolerance of the exact point and vector tests of the engines.
constexpr double kFineTol = 0.0000000001;
/// A segment whose bulge is smaller than this counts as a straight line.
constexpr double kMinBulge = 0.00001;
/// The shortest contour segment (metres, scaled to the drawing's unit).
constexpr double kMinSegmentMetres = 0.0001;

/// The tolerance points with coordinates as large as `far` can be told apart at: a point found
/// by intersecting curves there is right to some units of the coordinates' last digit. Within
/// about 10 km of the origin it is below the fine tolerance.
constexpr double coordinateTol(double far) { return far * 1e-14; }

} // namespace qzcontour
