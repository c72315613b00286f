#pragma once
/// \file Base of bounded and unbounded 3D curves.

#include <kvge/KvArray.h>
#include <kvge/KvGeEntity3d.h>
#include <kvge/KvGeInterval.h>

class KvGePlane;

class KV_EXPORT KvGeCurve3d : public KvGeEntity3d {
public:
    bool isKindOf(KvGe::EntityId t) const override { return t == KvGe::kCurve3d || KvGeEntity3d::isKindOf(t); }
    virtual void getInterval(KvGeInterval& range) const = 0;
    virtual KvGePoint3d evalPoint(double param) const = 0;
    virtual double paramOf(const KvGePoint3d& p, const KvGeTol& tol = KvGeContext::gTol) const = 0;
    virtual KvGePoint3d closestPointTo(const KvGePoint3d& p, const KvGeTol& tol = KvGeContext::gTol) const;
    /// The nearest point and its parameter.
    void getClosestPointTo(const KvGePoint3d& p, KvGePoint3d& point, double& param,
                           const KvGeTol& tol = KvGeContext::gTol) const;
    double distanceTo(const KvGePoint3d& p, const KvGeTol& tol = KvGeContext::gTol) const;
    bool isOn(const KvGePoint3d& p, const KvGeTol& tol = KvGeContext::gTol) const override;
    bool isOn(const KvGePoint3d& p, double& param, const KvGeTol& tol = KvGeContext::gTol) const;
    virtual bool hasStartPoint(KvGePoint3d& p) const;
    virtual bool hasEndPoint(KvGePoint3d& p) const;
    virtual bool isClosed(const KvGeTol& tol = KvGeContext::gTol) const;
    /// True when the curve lies in one plane; the plane is returned. A straight line is
    /// not planar (its plane is not determined).
    virtual bool isPlanar(KvGePlane& plane, const KvGeTol& tol = KvGeContext::gTol) const;
    virtual double length(double fromParam, double toParam, double tol = 1e-9) const;
    double length() const;
    virtual KvGeCurve3d& reverseParam() = 0;
    virtual void getSamplePoints(int n, KvArray<KvGePoint3d>& points) const;
    virtual void getSplitCurves(double param, KvGeCurve3d*& piece1, KvGeCurve3d*& piece2) const;
    virtual KvGeVector3d tangentAt(double param) const;
};
