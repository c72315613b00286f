#pragma once
/// \file 3D elliptical arcs. P(θ) = centre + a·cos θ · major + b·sin θ · minor,
/// θ in [startAng, endAng].

#include <kvge/KvGeCurve3d.h>

class KvGeCircArc3d;

class KV_EXPORT KvGeEllipArc3d : public KvGeCurve3d {
public:
    KvGeEllipArc3d(); ///< unit circle in the XY plane
    KvGeEllipArc3d(const KvGePoint3d& center, const KvGeVector3d& majorAxis, const KvGeVector3d& minorAxis,
                   double majorRadius, double minorRadius, double startAng = 0.0, double endAng = KvGe::kTwoPi);
    explicit KvGeEllipArc3d(const KvGeCircArc3d& arc);

    KvGe::EntityId type() const override { return KvGe::kEllipArc3d; }
    bool isKindOf(KvGe::EntityId t) const override { return t == KvGe::kEllipArc3d || KvGeCurve3d::isKindOf(t); }
    KvGeEntity3d* copy() const override { return new KvGeEllipArc3d(*this); }
    KvGeEllipArc3d& set(const KvGePoint3d& center, const KvGeVector3d& majorAxis, const KvGeVector3d& minorAxis,
                        double majorRadius, double minorRadius, double startAng = 0.0, double endAng = KvGe::kTwoPi);

    KvGePoint3d center() const { return center_; }
    KvGeVector3d majorAxis() const { return major_; }
    KvGeVector3d minorAxis() const { return minor_; }
    KvGeVector3d normal() const { return major_.crossProduct(minor_); }
    double majorRadius() const { return a_; }
    double minorRadius() const { return b_; }
    double startAng() const { return startAng_; }
    double endAng() const { return endAng_; }
    KvGePoint3d startPoint() const { return evalPoint(startAng_); }
    KvGePoint3d endPoint() const { return evalPoint(endAng_); }
    KvGeEllipArc3d& setAngles(double startAng, double endAng);

    void getInterval(KvGeInterval& range) const override { range.set(startAng_, endAng_); }
    KvGePoint3d evalPoint(double param) const override;
    double paramOf(const KvGePoint3d& p, const KvGeTol& tol = KvGeContext::gTol) const override;
    KvGeVector3d tangentAt(double param) const override;
    bool isClosed(const KvGeTol& tol = KvGeContext::gTol) const override;
    bool isPlanar(KvGePlane& plane, const KvGeTol& tol = KvGeContext::gTol) const override;
    KvGeCurve3d& reverseParam() override;
    KvGeEntity3d& transformBy(const KvGeMatrix3d& m) override;
    bool isEqualTo(const KvGeEntity3d& other, const KvGeTol& tol = KvGeContext::gTol) const override;

private:
    KvGePoint3d center_;
    KvGeVector3d major_{1.0, 0.0, 0.0};
    KvGeVector3d minor_{0.0, 1.0, 0.0};
    double a_ = 1.0;
    double b_ = 1.0;
    double startAng_ = 0.0;
    double endAng_ = KvGe::kTwoPi;
};
