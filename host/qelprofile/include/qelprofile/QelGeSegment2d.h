#pragma once
/// \file One segment of a ring or chain: owns one 2D line segment or circular arc.

#include <kvbase/export.h>
#include <kvge/KvGeCircArc2d.h>
#include <kvge/KvGeLinearEnt2d.h>
#include <kvge/KvGeMatrix3d.h>

#include <memory>

#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"

class KvDbDwgFiler;
class KvDbDatabase;

/// The object a boundary segment stands for (a space's edge bounded by a wall, a
/// line ...): its id, the block references through which it is reached (outermost
/// first, empty for an object of the segment's own drawing) and its drawing.
struct KV_EXPORT QelGeSegmentSource {
    KvDbObjectId objectId;
    KvArray<KvDbObjectId> path;
    KvDbDatabase* database = nullptr;
};

class KV_EXPORT QelGeSegment2d {
public:
    QelGeSegment2d() = default; ///< empty: no curve
    /// Takes ownership of the curve (a KvGeLineSeg2d or KvGeCircArc2d).
    explicit QelGeSegment2d(KvGeCurve2d* curve) : curve_(curve) {}
    QelGeSegment2d(const KvGePoint2d& start, const KvGePoint2d& end);               ///< a line
    QelGeSegment2d(const KvGePoint2d& start, const KvGePoint2d& end, double bulge); ///< line or arc
    QelGeSegment2d(const QelGeSegment2d& other);
    QelGeSegment2d& operator=(const QelGeSegment2d& other);
    virtual ~QelGeSegment2d();
    /// A copy of the same class, owned by the caller. Derived segments that carry data
    /// override it.
    virtual QelGeSegment2d* clone() const { return new QelGeSegment2d(*this); }
    /// Takes over the curve (and, in derived classes, their data) of another segment.
    virtual void copyFrom(const QelGeSegment2d& other);

    /// DWG filing of the curve (kind, start, end, bulge); derived segments file their
    /// own data after it. The bodies are in QelGeProfileFiling.cpp.
    [[nodiscard]] virtual Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const;
    [[nodiscard]] virtual Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer);
    /// The class name profile filing records for the segment; reading creates the
    /// segment again through the run-time class of that name.
    virtual const wchar_t* filingClassName() const { return L"QelGeSegment2d"; }

    const KvGeCurve2d* curve() const { return curve_; }
    KvGeCurve2d* curve() { return curve_; }
    /// Replaces the curve (the old one is freed; the segment takes the new one).
    void setCurve(KvGeCurve2d* curve);
    /// Hands the curve to the caller; the segment is empty afterwards.
    KvGeCurve2d* releaseCurve();
    bool isEmpty() const { return curve_ == nullptr; }
    bool isLine() const;
    bool isArc() const;
    const KvGeLineSeg2d* line() const; ///< null unless a line
    const KvGeCircArc2d* arc() const;  ///< null unless an arc

    KvGePoint2d startPoint() const; ///< origin for an empty segment
    KvGePoint2d endPoint() const;
    KvGePoint2d midPoint() const; ///< the point at the middle of the curve
    double length() const;
    /// tan(sweep/4), negative for a clockwise arc; 0 for a line or an empty segment.
    double bulge() const;
    /// Moves the start (end) point; an arc keeps its bulge, so its centre moves.
    void setStartPoint(const KvGePoint2d& p);
    void setEndPoint(const KvGePoint2d& p);
    void reverse();
    void transformBy(const KvGeMatrix2d& m);
    /// Signed area between the segment and the origin (the segment's share of a ring's
    /// area), exact for arcs.
    double areaContribution() const;
    /// Unit tangent at the start (end) in the direction of travel.
    KvGeVector2d startTangent() const;
    KvGeVector2d endTangent() const;
    /// Distance from p to the segment.
    double distanceTo(const KvGePoint2d& p) const;
    bool isOn(const KvGePoint2d& p, const KvGeTol& tol = KvGeContext::gTol) const;
    /// True when the segment contains both points (the segment containment test).
    bool contains(const KvGePoint2d& a, const KvGePoint2d& b, const KvGeTol& tol = KvGeContext::gTol) const;
    /// Meeting points with another segment (up to two); overlapping pieces give their ends.
    int intersectWith(const QelGeSegment2d& other, KvGePoint2d& p1, KvGePoint2d& p2,
                      const KvGeTol& tol = KvGeContext::gTol) const;
    void getExtents(KvGePoint2d& lo, KvGePoint2d& hi) const;

    /// The segment's source reference (null when it has none); copied with the
    /// segment, not filed with it (the objects that keep such segments file it).
    const QelGeSegmentSource* sourceReference() const { return source_.get(); }
    /// Replaces the source reference with a copy (null removes it).
    void setSourceReference(const QelGeSegmentSource* source);
    /// The segment's one-byte data code (0 unless set; opening outlines mark their
    /// sides with it); copied with the segment, not filed with it.
    unsigned char code() const { return code_; }
    void setCode(unsigned char code) { code_ = code; }

private:
    unsigned char code_ = 0;
    KvGeCurve2d* curve_ = nullptr;
    std::unique_ptr<QelGeSegmentSource> source_;
};
