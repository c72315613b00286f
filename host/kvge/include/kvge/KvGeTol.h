#pragma once
/// \file Geometric tolerances and the process-wide default tolerance.

#include <kvbase/export.h>

/// A pair of tolerances: points closer than equalPoint are equal; unit vectors whose
/// difference is shorter than equalVector are equal (and zero-length vectors are
/// those shorter than equalVector).
class KV_EXPORT KvGeTol {
public:
    KvGeTol();
    KvGeTol(double equalPoint, double equalVector) : point_(equalPoint), vector_(equalVector) {}
    double equalPoint() const { return point_; }
    double equalVector() const { return vector_; }
    void setEqualPoint(double v) { point_ = v; }
    void setEqualVector(double v) { vector_ = v; }

private:
    double point_;
    double vector_;
};

/// Process-wide geometry settings. `gTol` is the default tolerance of every query that
/// takes a `KvGeTol`; tolerance scopes set it and put it back.
struct KvGeContext {
    KV_EXPORT static KvGeTol gTol;
};

namespace KvGe {
/// Default equal-point and equal-vector tolerances of a fresh process.
constexpr double kDefaultEqualPoint = 1e-10;
constexpr double kDefaultEqualVector = 1e-12;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kHalfPi = 0.5 * kPi;

/// Entity type numbers (`type()`). 10, 11, 22, 23 and 36 are filed in drawings and
/// tested by module code; the others are ours.
enum EntityId {
    kEntity2d = 1,
    kEntity3d = 2,
    kCurve2d = 3,
    kCurve3d = 4,
    kPointEnt2d = 5,
    kPointEnt3d = 6,
    kCircArc2d = 10,
    kCircArc3d = 11,
    kEllipArc2d = 12,
    kEllipArc3d = 13,
    kLinearEnt2d = 18,
    kLinearEnt3d = 19,
    kLine2d = 20,
    kLine3d = 21,
    kLineSeg2d = 22,
    kLineSeg3d = 23,
    kRay2d = 24,
    kRay3d = 25,
    kPolyline2d = 30,
    kPolyline3d = 31,
    kSplineEnt2d = 36,
    kSplineEnt3d = 37,
    kPlanarEnt = 40,
    kPlane = 41,
    kCompositeCurve2d = 45,
    kCompositeCurve3d = 46,
};
} // namespace KvGe
