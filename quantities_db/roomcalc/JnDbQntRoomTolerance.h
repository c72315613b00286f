#pragma once
/// \file The fixed-tolerance comparisons of the room calculation: every height,
/// elevation and extent test of a room and its bounding objects compares reals
/// within 1e-6, independent of the host's current tolerances.
#include <cmath>

namespace qntroom {

inline constexpr double kRoomTol = 1e-6;

inline bool isEqualTol(double a, double b) { return std::fabs(a - b) < kRoomTol; }
inline bool isGreaterTol(double a, double b) { return a - b > kRoomTol; }
inline bool isLessTol(double a, double b) { return b - a > kRoomTol; }
inline bool isGreaterOrEqualTol(double a, double b) { return a > b - kRoomTol; }
inline bool isLessOrEqualTol(double a, double b) { return a < b + kRoomTol; }
inline double maxTol(double a, double b) { return isGreaterTol(a, b) ? a : b; }
inline double minTol(double a, double b) { return isLessTol(a, b) ? a : b; }

} // namespace qntroom
