#pragma once
/// \file An open chain of segments; base of the closed ring.

#include <kvbase/ErrorStatus.h>
#include <kvge/KvArray.h>
#include <qelprofile/QelGeSegment2d.h>

class KV_EXPORT QelGePolyline2d {
public:
    QelGePolyline2d() = default;
    QelGePolyline2d(const QelGePolyline2d& other);
    QelGePolyline2d& operator=(const QelGePolyline2d& other);
    virtual ~QelGePolyline2d();

    int numSegments() const { return segs_.length(); }
    bool isEmpty() const { return segs_.isEmpty(); }
    /// The segment at the index (owned by the chain); null outside the range.
    QelGeSegment2d* segmentAt(int i);
    const QelGeSegment2d* segmentAt(int i) const;
    /// Appends and takes ownership; 3 (invalid input) for null, the segment is then
    /// not taken.
    [[nodiscard]] Korv::ErrorStatus appendSegment(QelGeSegment2d* seg);
    /// Appends a copy.
    [[nodiscard]] Korv::ErrorStatus appendSegment(const QelGeSegment2d& seg);
    /// Inserts before the index (0 … numSegments) and takes ownership.
    [[nodiscard]] Korv::ErrorStatus insertSegmentAt(int i, QelGeSegment2d* seg);
    /// Frees the segment at the index; 3 outside the range.
    [[nodiscard]] Korv::ErrorStatus removeSegmentAt(int i);
    /// Removes the segment from the chain and hands it to the caller; null outside the range.
    QelGeSegment2d* detachSegmentAt(int i);
    void removeAllSegments();
    KvGePoint2d startPoint() const;
    KvGePoint2d endPoint() const;
    double length() const;
    void getExtents(KvGePoint2d& lo, KvGePoint2d& hi) const;
    /// Vertices (segment start points, then the last end point) and bulges.
    void getVertices(KvArray<KvGePoint2d>& points, KvArray<double>& bulges) const;
    void transformBy(const KvGeMatrix2d& m);
    void transformBy(const KvGeMatrix3d& m);
    void translateBy(const KvGeVector2d& v);

protected:
    KvArray<QelGeSegment2d*> segs_;
};
