#pragma once
/// \file Planes. A plane has an origin and two unit axes; its normal is u × v.

#include <kvge/KvGeEntity3d.h>

class KvGeLinearEnt3d;
class KvGeLine3d;

class KV_EXPORT KvGePlanarEnt : public KvGeEntity3d {
public:
    KvGe::EntityId type() const override { return KvGe::kPlanarEnt; }
    bool isKindOf(KvGe::EntityId t) const override { return t == KvGe::kPlanarEnt || KvGeEntity3d::isKindOf(t); }
    KvGePoint3d pointOnPlane() const { return origin_; }
    KvGeVector3d normal() const { return normal_; }
    void getCoordSystem(KvGePoint3d& origin, KvGeVector3d& axis1, KvGeVector3d& axis2) const {
        origin = origin_;
        axis1 = u_;
        axis2 = v_;
    }
    KvGePoint3d closestPointTo(const KvGePoint3d& p) const;
    bool isOn(const KvGePoint3d& p, const KvGeTol& tol = KvGeContext::gTol) const override;
    bool isParallelTo(const KvGePlanarEnt& other, const KvGeTol& tol = KvGeContext::gTol) const;
    bool isCoplanarTo(const KvGePlanarEnt& other, const KvGeTol& tol = KvGeContext::gTol) const;
    bool isPerpendicularTo(const KvGePlanarEnt& other, const KvGeTol& tol = KvGeContext::gTol) const;
    KvGeEntity3d& transformBy(const KvGeMatrix3d& m) override;
    bool isEqualTo(const KvGeEntity3d& other, const KvGeTol& tol = KvGeContext::gTol) const override;

protected:
    KvGePoint3d origin_;
    KvGeVector3d u_ = KvGeVector3d::kXAxis;
    KvGeVector3d v_ = KvGeVector3d::kYAxis;
    KvGeVector3d normal_ = KvGeVector3d::kZAxis;
};

class KV_EXPORT KvGePlane : public KvGePlanarEnt {
public:
    KvGePlane(); ///< the XY plane
    /// Through the point with the normal; the axes follow the arbitrary-axis rule.
    KvGePlane(const KvGePoint3d& origin, const KvGeVector3d& normal);
    /// Through origin, spanned by the two axes (normalised; v made perpendicular to u).
    KvGePlane(const KvGePoint3d& origin, const KvGeVector3d& u, const KvGeVector3d& v);
    /// Through three points: origin p1, axes toward p2 and (in the plane) p3.
    KvGePlane(const KvGePoint3d& p1, const KvGePoint3d& p2, const KvGePoint3d& p3);
    /// a·x + b·y + c·z + d = 0.
    KvGePlane(double a, double b, double c, double d);

    static const KvGePlane kXYPlane;
    static const KvGePlane kYZPlane;
    static const KvGePlane kZXPlane;

    KvGe::EntityId type() const override { return KvGe::kPlane; }
    bool isKindOf(KvGe::EntityId t) const override { return t == KvGe::kPlane || KvGePlanarEnt::isKindOf(t); }
    KvGeEntity3d* copy() const override { return new KvGePlane(*this); }

    KvGePlane& set(const KvGePoint3d& origin, const KvGeVector3d& normal);
    KvGePlane& set(const KvGePoint3d& origin, const KvGeVector3d& u, const KvGeVector3d& v);
    KvGePlane& set(double a, double b, double c, double d);
    void getCoefficients(double& a, double& b, double& c, double& d) const;
    double signedDistanceTo(const KvGePoint3d& p) const;
    double distanceTo(const KvGePoint3d& p) const;
    /// Meeting point with a line; false when the line is parallel to the plane.
    bool intersectWith(const KvGeLinearEnt3d& line, KvGePoint3d& p, const KvGeTol& tol = KvGeContext::gTol) const;
    /// Line where two planes meet; false when they are parallel.
    bool intersectWith(const KvGePlane& other, KvGeLine3d& line, const KvGeTol& tol = KvGeContext::gTol) const;
};
