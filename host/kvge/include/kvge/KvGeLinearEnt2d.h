#pragma once
/// \file Straight 2D curves: unbounded lines and segments. The parameter t gives
/// base + t·d; for a segment d = end − start, so the interval is [0, 1].

#include <kvge/KvGeCurve2d.h>

class KV_EXPORT KvGeLinearEnt2d : public KvGeCurve2d {
public:
    bool isKindOf(KvGe::EntityId t) const override { return t == KvGe::kLinearEnt2d || KvGeCurve2d::isKindOf(t); }
    KvGePoint2d pointOnLine() const { return base_; }
    KvGeVector2d direction() const; ///< unit direction
    KvGePoint2d evalPoint(double t) const override { return base_ + d_ * t; }
    double paramOf(const KvGePoint2d& p, const KvGeTol& tol = KvGeContext::gTol) const override;
    KvGeVector2d tangentAt(double) const override { return d_; }
    /// Meeting point of the two (bounded) linear entities; false when they are parallel
    /// or the meeting point lies outside either.
    bool intersectWith(const KvGeLinearEnt2d& other, KvGePoint2d& p, const KvGeTol& tol = KvGeContext::gTol) const;
    bool isParallelTo(const KvGeLinearEnt2d& other, const KvGeTol& tol = KvGeContext::gTol) const;
    bool isColinearTo(const KvGeLinearEnt2d& other, const KvGeTol& tol = KvGeContext::gTol) const;
    bool isPerpendicularTo(const KvGeLinearEnt2d& other, const KvGeTol& tol = KvGeContext::gTol) const;
    KvGeEntity2d& transformBy(const KvGeMatrix2d& m) override;
    KvGeCurve2d& reverseParam() override;

protected:
    KvGePoint2d base_;
    KvGeVector2d d_{1.0, 0.0};
};

/// Unbounded line through a point along a direction.
class KV_EXPORT KvGeLine2d : public KvGeLinearEnt2d {
public:
    KvGeLine2d(); ///< the X axis
    KvGeLine2d(const KvGePoint2d& p, const KvGeVector2d& dir);
    KvGeLine2d(const KvGePoint2d& p1, const KvGePoint2d& p2);
    static const KvGeLine2d kXAxis;
    static const KvGeLine2d kYAxis;
    KvGeLine2d& set(const KvGePoint2d& p, const KvGeVector2d& dir);
    KvGeLine2d& set(const KvGePoint2d& p1, const KvGePoint2d& p2);
    KvGe::EntityId type() const override { return KvGe::kLine2d; }
    bool isKindOf(KvGe::EntityId t) const override { return t == KvGe::kLine2d || KvGeLinearEnt2d::isKindOf(t); }
    KvGeEntity2d* copy() const override { return new KvGeLine2d(*this); }
    void getInterval(KvGeInterval& range) const override { range.set(); }
    bool isEqualTo(const KvGeEntity2d& other, const KvGeTol& tol = KvGeContext::gTol) const override;
};

class KV_EXPORT KvGeLineSeg2d : public KvGeLinearEnt2d {
public:
    KvGeLineSeg2d(); ///< (0,0) to (1,0)
    KvGeLineSeg2d(const KvGePoint2d& start, const KvGePoint2d& end);
    KvGeLineSeg2d& set(const KvGePoint2d& start, const KvGePoint2d& end);
    KvGe::EntityId type() const override { return KvGe::kLineSeg2d; }
    bool isKindOf(KvGe::EntityId t) const override { return t == KvGe::kLineSeg2d || KvGeLinearEnt2d::isKindOf(t); }
    KvGeEntity2d* copy() const override { return new KvGeLineSeg2d(*this); }
    void getInterval(KvGeInterval& range) const override { range.set(0.0, 1.0); }
    KvGePoint2d startPoint() const { return base_; }
    KvGePoint2d endPoint() const { return base_ + d_; }
    KvGePoint2d midPoint() const { return base_ + d_ * 0.5; }
    double length() const { return d_.length(); }
    double length(double fromParam, double toParam, double tol = 1e-9) const override;
    KvGePoint2d closestPointTo(const KvGePoint2d& p, const KvGeTol& tol = KvGeContext::gTol) const override;
    bool isEqualTo(const KvGeEntity2d& other, const KvGeTol& tol = KvGeContext::gTol) const override;
    void getSplitCurves(double param, KvGeCurve2d*& piece1, KvGeCurve2d*& piece2) const override;
};
