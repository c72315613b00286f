#pragma once
/// \file 2D B-splines (a hatch's spline edges): degree, knots, control points and, for a rational
/// spline, one weight per control point. An affine matrix maps a B-spline onto the B-spline of
/// the mapped control points with the same knots and weights, so a spline seen through an uneven
/// scale or a shear stays exactly one of these.

#include <optional>
#include <vector>

#include <kvge/KvGeCurve2d.h>

class KV_EXPORT KvGeSpline2d : public KvGeCurve2d {
public:
    KvGeSpline2d() = default;
    /// `weights` empty for a non-rational spline, else one per control point. The parameter runs
    /// over [knots[degree], knots[n]] for n control points.
    KvGeSpline2d(int degree, const std::vector<double>& knots, const std::vector<KvGePoint2d>& controlPoints,
                 const std::vector<double>& weights = {});
    /// Whether degree, knots, control points and weights make a spline: degree ≥ 1, at least
    /// degree + 1 control points, n + degree + 1 knots that never fall, a parameter range of some
    /// length, finite values and positive weights.
    bool isValid() const;

    KvGe::EntityId type() const override { return KvGe::kSplineEnt2d; }
    bool isKindOf(KvGe::EntityId t) const override { return t == KvGe::kSplineEnt2d || KvGeCurve2d::isKindOf(t); }
    KvGeEntity2d* copy() const override { return new KvGeSpline2d(*this); }

    int degree() const { return degree_; }
    const std::vector<double>& knots() const { return knots_; }
    const std::vector<KvGePoint2d>& controlPoints() const { return points_; }
    const std::vector<double>& weights() const { return weights_; }
    bool isRational() const { return !weights_.empty(); }
    /// A periodic spline is drawn from its knots and control points as any other (they already
    /// wrap round); the flag is kept so that the spline goes back out as it came.
    bool isPeriodic() const { return periodic_; }
    void setPeriodic(bool periodic) { periodic_ = periodic; }
    /// The points the spline was fitted through and the end tangents given with them (none when
    /// the file gave none). They describe the curve the control points already hold and are kept
    /// beside them, carried by every transformation.
    const std::vector<KvGePoint2d>& fitPoints() const { return fitPoints_; }
    const std::optional<KvGeVector2d>& startTangent() const { return startTangent_; }
    const std::optional<KvGeVector2d>& endTangent() const { return endTangent_; }
    void setFitData(const std::vector<KvGePoint2d>& fitPoints, const std::optional<KvGeVector2d>& startTangent,
                    const std::optional<KvGeVector2d>& endTangent);

    void getInterval(KvGeInterval& range) const override;
    KvGePoint2d evalPoint(double param) const override;
    KvGeVector2d tangentAt(double param) const override;
    /// The parameter of the nearest point, found by sampling and refining.
    double paramOf(const KvGePoint2d& p, const KvGeTol& tol = KvGeContext::gTol) const override;
    KvGeCurve2d& reverseParam() override;
    /// The control points and fit points go to their images, the tangents to the images of their
    /// directions; knots, weights and the periodic flag stay.
    KvGeEntity2d& transformBy(const KvGeMatrix2d& m) override;
    bool isEqualTo(const KvGeEntity2d& other, const KvGeTol& tol = KvGeContext::gTol) const override;
    /// ∫ P × P' dt over the whole spline (twice the signed area it sweeps about the origin):
    /// Gauss quadrature on each knot span, exact for a non-rational spline.
    double sweptArea2() const;

private:
    // The homogeneous point (x w, y w, w) and its derivative at t.
    void homogeneous(double t, double out[3], double derivative[3]) const;
    int degree_ = 1;
    std::vector<double> knots_{0.0, 0.0, 1.0, 1.0};
    std::vector<KvGePoint2d> points_{KvGePoint2d(0, 0), KvGePoint2d(1, 0)};
    std::vector<double> weights_;
    bool periodic_ = false;
    std::vector<KvGePoint2d> fitPoints_;
    std::optional<KvGeVector2d> startTangent_, endTangent_;
};
