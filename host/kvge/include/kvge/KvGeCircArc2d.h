#pragma once
/// \file 2D circular arcs. The parameter is the angle θ in [startAng, endAng]:
/// P(θ) = centre + r·(cos θ · ref + sin θ · ref⊥), where ref⊥ is ref turned +90° for a
/// counter-clockwise arc and −90° for a clockwise one. A full circle has the
/// interval [0, 2π].

#include <kvge/KvGeCurve2d.h>

class KvGeLinearEnt2d;

class KV_EXPORT KvGeCircArc2d : public KvGeCurve2d {
public:
    KvGeCircArc2d(); ///< unit circle about the origin
    KvGeCircArc2d(const KvGePoint2d& center, double radius);
    KvGeCircArc2d(const KvGePoint2d& center, double radius, double startAng, double endAng,
                  const KvGeVector2d& refVec = KvGeVector2d::kXAxis, bool isClockWise = false);
    /// The arc from start through pnt to end. Collinear points give a degenerate arc
    /// (radius 0); use set() to learn about it.
    KvGeCircArc2d(const KvGePoint2d& start, const KvGePoint2d& pnt, const KvGePoint2d& end);
    /// The arc from start to end with the bulge (tan of a quarter of the included angle,
    /// positive counter-clockwise). bulgeFlag false reads the value as the arc's
    /// sagitta-to-half-chord ratio; both readings are the same number.
    KvGeCircArc2d(const KvGePoint2d& start, const KvGePoint2d& end, double bulge, bool bulgeFlag = true);

    KvGe::EntityId type() const override { return KvGe::kCircArc2d; }
    bool isKindOf(KvGe::EntityId t) const override { return t == KvGe::kCircArc2d || KvGeCurve2d::isKindOf(t); }
    KvGeEntity2d* copy() const override { return new KvGeCircArc2d(*this); }

    /// Three-point form; false (arc unchanged) for collinear or coincident points.
    bool set(const KvGePoint2d& start, const KvGePoint2d& pnt, const KvGePoint2d& end);
    KvGeCircArc2d& set(const KvGePoint2d& center, double radius, double startAng, double endAng,
                       const KvGeVector2d& refVec = KvGeVector2d::kXAxis, bool isClockWise = false);
    /// Bulge form; false for coincident end points or a zero bulge.
    bool set(const KvGePoint2d& start, const KvGePoint2d& end, double bulge);

    KvGePoint2d center() const { return center_; }
    double radius() const { return radius_; }
    double startAng() const { return startAng_; }
    double endAng() const { return endAng_; }
    KvGeVector2d refVec() const { return ref_; }
    bool isClockWise() const { return cw_; }
    KvGePoint2d startPoint() const { return evalPoint(startAng_); }
    KvGePoint2d endPoint() const { return evalPoint(endAng_); }
    /// Included angle, endAng − startAng (positive).
    double sweep() const { return endAng_ - startAng_; }
    /// Signed bulge: tan(sweep / 4), negative for a clockwise arc.
    double bulge() const;
    KvGeCircArc2d& setCenter(const KvGePoint2d& c) {
        center_ = c;
        return *this;
    }
    KvGeCircArc2d& setRadius(double r) {
        radius_ = r;
        return *this;
    }
    KvGeCircArc2d& setAngles(double startAng, double endAng);
    KvGeCircArc2d& setRefVec(const KvGeVector2d& v);
    KvGeCircArc2d& setToComplement();

    void getInterval(KvGeInterval& range) const override { range.set(startAng_, endAng_); }
    KvGePoint2d evalPoint(double param) const override;
    double paramOf(const KvGePoint2d& p, const KvGeTol& tol = KvGeContext::gTol) const override;
    KvGePoint2d closestPointTo(const KvGePoint2d& p, const KvGeTol& tol = KvGeContext::gTol) const override;
    KvGeVector2d tangentAt(double param) const override;
    using KvGeCurve2d::length;
    double length(double fromParam, double toParam, double tol = 1e-9) const override;
    bool isClosed(const KvGeTol& tol = KvGeContext::gTol) const override;
    KvGeCurve2d& reverseParam() override;
    KvGeEntity2d& transformBy(const KvGeMatrix2d& m) override;
    bool isEqualTo(const KvGeEntity2d& other, const KvGeTol& tol = KvGeContext::gTol) const override;
    void getSplitCurves(double param, KvGeCurve2d*& piece1, KvGeCurve2d*& piece2) const override;
    /// True when p lies inside the full circle.
    bool isInside(const KvGePoint2d& p, const KvGeTol& tol = KvGeContext::gTol) const;
    /// True when the angle (from the reference vector, in the arc's sense) lies in the arc.
    bool containsAngle(double param, double tol = 1e-12) const;

    /// Meeting points with a line or segment (0, 1 or 2; a tangent gives one).
    bool intersectWith(const KvGeLinearEnt2d& line, int& numInt, KvGePoint2d& p1, KvGePoint2d& p2,
                       const KvGeTol& tol = KvGeContext::gTol) const;
    /// Meeting points with another arc (0, 1 or 2); coincident circles give none.
    bool intersectWith(const KvGeCircArc2d& arc, int& numInt, KvGePoint2d& p1, KvGePoint2d& p2,
                       const KvGeTol& tol = KvGeContext::gTol) const;

private:
    KvGePoint2d center_;
    double radius_ = 1.0;
    double startAng_ = 0.0;
    double endAng_ = KvGe::kTwoPi;
    KvGeVector2d ref_{1.0, 0.0};
    bool cw_ = false;
};
