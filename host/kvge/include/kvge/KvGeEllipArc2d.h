#pragma once
/// \file 2D elliptical arcs, held by their centre and two conjugate half-diameters u and v:
/// P(t) = centre + u·cos t + v·sin t for t in [startAng, endAng]. Any affine matrix keeps this
/// form exactly (u and v go to their images), so an arc or ellipse seen through an uneven scale or
/// a shear is one of these. principalAxes gives the usual form (major axis, ratio, sense).

#include <kvge/KvGeCurve2d.h>

class KvGeCircArc2d;

class KV_EXPORT KvGeEllipArc2d : public KvGeCurve2d {
public:
    KvGeEllipArc2d() = default; ///< the unit circle about the origin, counter-clockwise
    KvGeEllipArc2d(const KvGePoint2d& center, const KvGeVector2d& u, const KvGeVector2d& v, double startAng,
                   double endAng);
    /// The same point set and direction as a circular arc.
    explicit KvGeEllipArc2d(const KvGeCircArc2d& arc);

    KvGe::EntityId type() const override { return KvGe::kEllipArc2d; }
    bool isKindOf(KvGe::EntityId t) const override { return t == KvGe::kEllipArc2d || KvGeCurve2d::isKindOf(t); }
    KvGeEntity2d* copy() const override { return new KvGeEllipArc2d(*this); }

    KvGePoint2d center() const { return center_; }
    KvGeVector2d firstAxis() const { return u_; }
    KvGeVector2d secondAxis() const { return v_; }
    double startAng() const { return startAng_; }
    double endAng() const { return endAng_; }
    KvGePoint2d startPoint() const { return evalPoint(startAng_); }
    KvGePoint2d endPoint() const { return evalPoint(endAng_); }
    /// The principal form P(t) = centre + major·cos s + minor·sin s with s = t − shift, minor the
    /// major turned +90° (counter-clockwise) or −90° (clockwise) and scaled by ratio ≤ 1.
    void principalAxes(KvGeVector2d& major, double& ratio, bool& clockwise, double& shift) const;

    void getInterval(KvGeInterval& range) const override { range.set(startAng_, endAng_); }
    KvGePoint2d evalPoint(double param) const override;
    KvGeVector2d tangentAt(double param) const override;
    /// The parameter of the nearest point, found on the arc by sampling and refining.
    double paramOf(const KvGePoint2d& p, const KvGeTol& tol = KvGeContext::gTol) const override;
    KvGeCurve2d& reverseParam() override;
    KvGeEntity2d& transformBy(const KvGeMatrix2d& m) override;
    bool isEqualTo(const KvGeEntity2d& other, const KvGeTol& tol = KvGeContext::gTol) const override;

private:
    KvGePoint2d center_;
    KvGeVector2d u_{1.0, 0.0}, v_{0.0, 1.0};
    double startAng_ = 0.0, endAng_ = KvGe::kTwoPi;
};
