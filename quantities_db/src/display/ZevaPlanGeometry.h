#pragma once
/// \file Plan geometry the area representations share: plan points and directions as
/// 3D ones, and the reading direction of labels.
#include "kvge/KvGePoint2d.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeTol.h"
#include "kvge/KvGeVector2d.h"
#include "kvge/KvGeVector3d.h"

namespace zq {

/// The plan point at the height `z`.
inline KvGePoint3d to3d(const KvGePoint2d& p, double z = 0.0) { return KvGePoint3d(p.x, p.y, z); }
/// The plan direction as a horizontal one.
inline KvGeVector3d to3d(const KvGeVector2d& v) { return KvGeVector3d(v.x, v.y, 0.0); }

/// The tolerance of the angle tests of labels.
constexpr double kLabelAngleTol = 1e-6;
/// Whether a label at the angle `a` (0 to 2 pi) to the X axis reads upside down: the
/// angle lies in the left half.
inline bool readsUpsideDown(double a) {
    return a > KvGe::kPi / 2 + kLabelAngleTol && a < 3 * KvGe::kPi / 2 - kLabelAngleTol;
}

} // namespace zq
