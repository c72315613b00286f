#pragma once
/// \file Base of bounded and unbounded 2D curves. Parameters: see each curve.

#include <kvge/KvArray.h>
#include <kvge/KvGeEntity2d.h>
#include <kvge/KvGeInterval.h>

class KV_EXPORT KvGeCurve2d : public KvGeEntity2d {
public:
    bool isKindOf(KvGe::EntityId t) const override { return t == KvGe::kCurve2d || KvGeEntity2d::isKindOf(t); }
    /// Parameter range; unbounded for infinite lines.
    virtual void getInterval(KvGeInterval& range) const = 0;
    virtual KvGePoint2d evalPoint(double param) const = 0;
    /// Parameter of the point of the curve nearest to p.
    virtual double paramOf(const KvGePoint2d& p, const KvGeTol& tol = KvGeContext::gTol) const = 0;
    virtual KvGePoint2d closestPointTo(const KvGePoint2d& p, const KvGeTol& tol = KvGeContext::gTol) const;
    double distanceTo(const KvGePoint2d& p, const KvGeTol& tol = KvGeContext::gTol) const;
    bool isOn(const KvGePoint2d& p, const KvGeTol& tol = KvGeContext::gTol) const;
    bool isOn(const KvGePoint2d& p, double& param, const KvGeTol& tol = KvGeContext::gTol) const;
    virtual bool hasStartPoint(KvGePoint2d& p) const;
    virtual bool hasEndPoint(KvGePoint2d& p) const;
    virtual bool isClosed(const KvGeTol& tol = KvGeContext::gTol) const;
    /// Arc length between two parameters (Gauss quadrature where there is no formula).
    virtual double length(double fromParam, double toParam, double tol = 1e-9) const;
    double length() const; ///< whole bounded curve
    /// Reverses the direction of the parameter; the point set stays.
    virtual KvGeCurve2d& reverseParam() = 0;
    /// Exactly n points (n ≥ 2) evenly spaced by parameter from start to end.
    virtual void getSamplePoints(int n, KvArray<KvGePoint2d>& points) const;
    /// Splits at the parameter; the pieces are new curves owned by the caller, null for
    /// a piece of no length.
    virtual void getSplitCurves(double param, KvGeCurve2d*& piece1, KvGeCurve2d*& piece2) const;
    /// Derivative dP/dparam (numerical unless overridden).
    virtual KvGeVector2d tangentAt(double param) const;
};
