#pragma once
/// \file The ring of a contour profile that holds a point, shared by the room and the 2D contour
/// engines.
#include <vector>

#include "kvge/KvGePoint2d.h"
#include "qelprofile/QelGeProfile.h"

namespace zq {
/// Among the rings (all, or the candidates in ascending order) that hold the point inside, the
/// one of the smallest absolute area, the first on ties; -1 when none does.
int smallestRingHolding(const QelGeProfile& profile, const KvGePoint2d& p, const std::vector<int>* candidates);
} // namespace zq
