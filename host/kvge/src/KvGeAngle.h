#pragma once
// Angles as the curves keep them: in [0, 2π).
#include <kvge/KvGeTol.h>

#include <cmath>

namespace kvge::detail {

inline double wrapTwoPi(double a) {
    double r = std::fmod(a, KvGe::kTwoPi);
    if (r < 0) r += KvGe::kTwoPi;
    if (r >= KvGe::kTwoPi) r = 0.0;
    return r;
}

} // namespace kvge::detail
