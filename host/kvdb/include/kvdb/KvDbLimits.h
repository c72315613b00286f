#pragma once
/// \file The coordinates a drawing can hold.
///
/// A drawing's extents, and every height or coordinate a building object takes, stay within
/// ±kCoordinateLimit drawing units: there a double still resolves a millionth of a unit, and
/// lengths, areas and volumes measured from such coordinates stay finite. 1e10 is 10,000 km in
/// a millimetre drawing, more than any building and its site needs.
#include <cmath>

namespace kvdb {

inline constexpr double kCoordinateLimit = 1.0e10;

/// A finite value within ±kCoordinateLimit.
inline bool isDrawingCoordinate(double value) { return std::isfinite(value) && std::fabs(value) <= kCoordinateLimit; }

} // namespace kvdb
