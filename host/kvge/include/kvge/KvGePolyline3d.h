#pragma once
/// \file 3D polyline through fit points; the parameter runs from 0 at the first point
/// by 1 per segment.

#include <kvge/KvGeCurve3d.h>

class KV_EXPORT KvGePolyline3d : public KvGeCurve3d {
public:
    KvGePolyline3d() = default;
    explicit KvGePolyline3d(const KvArray<KvGePoint3d>& points) : pts_(points) {}
    KvGe::EntityId type() const override { return KvGe::kPolyline3d; }
    bool isKindOf(KvGe::EntityId t) const override { return t == KvGe::kPolyline3d || KvGeCurve3d::isKindOf(t); }
    KvGeEntity3d* copy() const override { return new KvGePolyline3d(*this); }
    int numFitPoints() const { return pts_.length(); }
    KvGePoint3d fitPointAt(int i) const { return pts_[i]; }
    KvGePolyline3d& setFitPointAt(int i, const KvGePoint3d& p) {
        pts_[i] = p;
        return *this;
    }
    const KvArray<KvGePoint3d>& points() const { return pts_; }

    void getInterval(KvGeInterval& range) const override;
    KvGePoint3d evalPoint(double param) const override;
    double paramOf(const KvGePoint3d& p, const KvGeTol& tol = KvGeContext::gTol) const override;
    using KvGeCurve3d::length;
    double length(double fromParam, double toParam, double tol = 1e-9) const override;
    bool isPlanar(KvGePlane& plane, const KvGeTol& tol = KvGeContext::gTol) const override;
    KvGeCurve3d& reverseParam() override {
        pts_.reverse();
        return *this;
    }
    KvGeEntity3d& transformBy(const KvGeMatrix3d& m) override;
    bool isEqualTo(const KvGeEntity3d& other, const KvGeTol& tol = KvGeContext::gTol) const override;

private:
    KvArray<KvGePoint3d> pts_;
};
