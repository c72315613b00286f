#pragma once
/// \file The point and vector tolerances most of the module's plan geometry compares with.

namespace zq {

/// Points closer than this are the same point.
constexpr double kEqualPoint = 0.00001;
/// Unit vectors closer than this are the same direction.
constexpr double kEqualVector = 0.000001;

} // namespace zq
