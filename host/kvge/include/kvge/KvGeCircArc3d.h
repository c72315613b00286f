#pragma once
/// \file 3D circular arcs. P(θ) = centre + r·(cos θ · ref + sin θ · (normal × ref)),
/// θ in [startAng, endAng], counter-clockwise about the normal.

#include <kvge/KvGeCurve3d.h>

class KvGeLinearEnt3d;
class KvGePlanarEnt;

class KV_EXPORT KvGeCircArc3d : public KvGeCurve3d {
public:
    KvGeCircArc3d(); ///< unit circle in the XY plane
    KvGeCircArc3d(const KvGePoint3d& center, const KvGeVector3d& normal, double radius);
    /// refVec is made perpendicular to the normal; the angles count from it.
    KvGeCircArc3d(const KvGePoint3d& center, const KvGeVector3d& normal, const KvGeVector3d& refVec, double radius,
                  double startAng, double endAng);
    /// The arc from start through pnt to end; collinear points give radius 0.
    KvGeCircArc3d(const KvGePoint3d& start, const KvGePoint3d& pnt, const KvGePoint3d& end);

    KvGe::EntityId type() const override { return KvGe::kCircArc3d; }
    bool isKindOf(KvGe::EntityId t) const override { return t == KvGe::kCircArc3d || KvGeCurve3d::isKindOf(t); }
    KvGeEntity3d* copy() const override { return new KvGeCircArc3d(*this); }

    bool set(const KvGePoint3d& start, const KvGePoint3d& pnt, const KvGePoint3d& end);
    KvGeCircArc3d& set(const KvGePoint3d& center, const KvGeVector3d& normal, double radius);
    KvGeCircArc3d& set(const KvGePoint3d& center, const KvGeVector3d& normal, const KvGeVector3d& refVec, double radius,
                       double startAng, double endAng);

    KvGePoint3d center() const { return center_; }
    KvGeVector3d normal() const { return normal_; }
    KvGeVector3d refVec() const { return ref_; }
    double radius() const { return radius_; }
    double startAng() const { return startAng_; }
    double endAng() const { return endAng_; }
    KvGePoint3d startPoint() const { return evalPoint(startAng_); }
    KvGePoint3d endPoint() const { return evalPoint(endAng_); }
    KvGeCircArc3d& setCenter(const KvGePoint3d& c) {
        center_ = c;
        return *this;
    }
    KvGeCircArc3d& setRadius(double r) {
        radius_ = r;
        return *this;
    }
    KvGeCircArc3d& setAngles(double startAng, double endAng);
    KvGeCircArc3d& setAxes(const KvGeVector3d& normal, const KvGeVector3d& refVec);
    void getPlane(KvGePlane& plane) const;

    void getInterval(KvGeInterval& range) const override { range.set(startAng_, endAng_); }
    KvGePoint3d evalPoint(double param) const override;
    double paramOf(const KvGePoint3d& p, const KvGeTol& tol = KvGeContext::gTol) const override;
    KvGePoint3d closestPointTo(const KvGePoint3d& p, const KvGeTol& tol = KvGeContext::gTol) const override;
    KvGeVector3d tangentAt(double param) const override;
    using KvGeCurve3d::length;
    double length(double fromParam, double toParam, double tol = 1e-9) const override;
    bool isClosed(const KvGeTol& tol = KvGeContext::gTol) const override;
    bool isPlanar(KvGePlane& plane, const KvGeTol& tol = KvGeContext::gTol) const override;
    KvGeCurve3d& reverseParam() override;
    KvGeEntity3d& transformBy(const KvGeMatrix3d& m) override;
    bool isEqualTo(const KvGeEntity3d& other, const KvGeTol& tol = KvGeContext::gTol) const override;
    void getSplitCurves(double param, KvGeCurve3d*& piece1, KvGeCurve3d*& piece2) const override;
    bool containsAngle(double param, double tol = 1e-12) const;

    /// Meeting points with a line (0, 1 or 2). A line in the arc's plane is cut with the
    /// circle; a line crossing the plane meets the arc at most in its piercing point.
    bool intersectWith(const KvGeLinearEnt3d& line, int& numInt, KvGePoint3d& p1, KvGePoint3d& p2,
                       const KvGeTol& tol = KvGeContext::gTol) const;
    /// Meeting points with a coplanar arc (0, 1 or 2); other arcs: none.
    bool intersectWith(const KvGeCircArc3d& arc, int& numInt, KvGePoint3d& p1, KvGePoint3d& p2,
                       const KvGeTol& tol = KvGeContext::gTol) const;

private:
    KvGePoint3d center_;
    KvGeVector3d normal_{0.0, 0.0, 1.0};
    KvGeVector3d ref_{1.0, 0.0, 0.0};
    double radius_ = 1.0;
    double startAng_ = 0.0;
    double endAng_ = KvGe::kTwoPi;
};
