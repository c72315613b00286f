#pragma once
/// \file Straight 3D curves. The parameter t gives base + t·d; for a segment
/// d = end − start, so the interval is [0, 1].

#include <kvge/KvGeCurve3d.h>

class KvGePlanarEnt;

class KV_EXPORT KvGeLinearEnt3d : public KvGeCurve3d {
public:
    bool isKindOf(KvGe::EntityId t) const override { return t == KvGe::kLinearEnt3d || KvGeCurve3d::isKindOf(t); }
    KvGePoint3d pointOnLine() const { return base_; }
    KvGeVector3d direction() const; ///< unit direction
    KvGePoint3d evalPoint(double t) const override { return base_ + d_ * t; }
    double paramOf(const KvGePoint3d& p, const KvGeTol& tol = KvGeContext::gTol) const override;
    KvGeVector3d tangentAt(double) const override { return d_; }
    bool isPlanar(KvGePlane& plane, const KvGeTol& tol = KvGeContext::gTol) const override;
    /// Meeting point of the two linear entities (bounded ones within their bounds);
    /// false when they are parallel, skew or miss.
    bool intersectWith(const KvGeLinearEnt3d& other, KvGePoint3d& p, const KvGeTol& tol = KvGeContext::gTol) const;
    /// Meeting point with a plane.
    bool intersectWith(const KvGePlanarEnt& plane, KvGePoint3d& p, const KvGeTol& tol = KvGeContext::gTol) const;
    bool isParallelTo(const KvGeLinearEnt3d& other, const KvGeTol& tol = KvGeContext::gTol) const;
    bool isColinearTo(const KvGeLinearEnt3d& other, const KvGeTol& tol = KvGeContext::gTol) const;
    bool isPerpendicularTo(const KvGeLinearEnt3d& other, const KvGeTol& tol = KvGeContext::gTol) const;
    KvGeEntity3d& transformBy(const KvGeMatrix3d& m) override;
    KvGeCurve3d& reverseParam() override;

protected:
    KvGePoint3d base_;
    KvGeVector3d d_{1.0, 0.0, 0.0};
};

class KV_EXPORT KvGeLine3d : public KvGeLinearEnt3d {
public:
    KvGeLine3d(); ///< the X axis
    KvGeLine3d(const KvGePoint3d& p, const KvGeVector3d& dir);
    KvGeLine3d(const KvGePoint3d& p1, const KvGePoint3d& p2);
    static const KvGeLine3d kXAxis;
    static const KvGeLine3d kYAxis;
    static const KvGeLine3d kZAxis;
    KvGeLine3d& set(const KvGePoint3d& p, const KvGeVector3d& dir);
    KvGeLine3d& set(const KvGePoint3d& p1, const KvGePoint3d& p2);
    KvGe::EntityId type() const override { return KvGe::kLine3d; }
    bool isKindOf(KvGe::EntityId t) const override { return t == KvGe::kLine3d || KvGeLinearEnt3d::isKindOf(t); }
    KvGeEntity3d* copy() const override { return new KvGeLine3d(*this); }
    void getInterval(KvGeInterval& range) const override { range.set(); }
    bool isEqualTo(const KvGeEntity3d& other, const KvGeTol& tol = KvGeContext::gTol) const override;
};

class KV_EXPORT KvGeLineSeg3d : public KvGeLinearEnt3d {
public:
    KvGeLineSeg3d(); ///< (0,0,0) to (1,0,0)
    KvGeLineSeg3d(const KvGePoint3d& start, const KvGePoint3d& end);
    KvGeLineSeg3d& set(const KvGePoint3d& start, const KvGePoint3d& end);
    KvGe::EntityId type() const override { return KvGe::kLineSeg3d; }
    bool isKindOf(KvGe::EntityId t) const override { return t == KvGe::kLineSeg3d || KvGeLinearEnt3d::isKindOf(t); }
    KvGeEntity3d* copy() const override { return new KvGeLineSeg3d(*this); }
    void getInterval(KvGeInterval& range) const override { range.set(0.0, 1.0); }
    KvGePoint3d startPoint() const { return base_; }
    KvGePoint3d endPoint() const { return base_ + d_; }
    KvGePoint3d midPoint() const { return base_ + d_ * 0.5; }
    double length() const { return d_.length(); }
    double length(double fromParam, double toParam, double tol = 1e-9) const override;
    KvGePoint3d closestPointTo(const KvGePoint3d& p, const KvGeTol& tol = KvGeContext::gTol) const override;
    bool isEqualTo(const KvGeEntity3d& other, const KvGeTol& tol = KvGeContext::gTol) const override;
    void getSplitCurves(double param, KvGeCurve3d*& piece1, KvGeCurve3d*& piece2) const override;
};
