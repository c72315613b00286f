#pragma once
/// \file A closed chain of line and arc segments. Counter-clockwise rings (positive
/// signed area) are areas, clockwise rings holes.

#include <qelprofile/QelGePolyline2d.h>

class QelGeProfile;

class KV_EXPORT QelGeRing : public QelGePolyline2d {
public:
    /// Point location against a ring. 2 and 3 both mean "on the ring".
    enum PointLocation {
        kOnVertex = 2,  ///< on the ring, at a segment end
        kOnSegment = 3, ///< on the ring, inside a segment
        kInside = 4,
        kOutside = 5,
    };
    /// Relation of this ring to another ring or to a profile.
    enum Relation {
        kRelIntersecting = 1,       ///< the boundaries cross or the regions overlap partly
        kRelContains = 3,           ///< the other lies inside this ring
        kRelInside = 6,             ///< this ring lies inside the other (a hole in an island)
        kRelCoincident = 7,         ///< the same outline, the same orientation
        kRelCoincidentReversed = 8, ///< the same outline, opposite orientation
        kRelDisjoint = 9,
    };

    QelGeRing() = default;
    /// A polygon of straight segments through the points. A last point equal to the
    /// first closes the polygon and adds no vertex; otherwise a closing segment is added.
    explicit QelGeRing(const KvArray<KvGePoint2d>& points);
    /// Points with one bulge per point (the bulge of the segment starting there); same
    /// closing rule. Missing bulges count as 0.
    QelGeRing(const KvArray<KvGePoint2d>& points, const KvArray<double>& bulges);
    QelGeRing(const QelGeRing& other);
    QelGeRing& operator=(const QelGeRing& other);
    ~QelGeRing() override;
    virtual QelGeRing* clone() const { return new QelGeRing(*this); }

    /// A kept identifier, copied with the ring (0 by default).
    int id() const { return id_; }
    void setId(int id) { id_ = id; }

    /// Signed area, exact for arcs: positive counter-clockwise.
    double area() const;
    bool isClockwise() const { return area() < 0.0; }
    /// Reverses the direction of travel (and every segment).
    void reverse();
    /// Makes the ring counter-clockwise (true) or clockwise (false).
    void setOrientation(bool counterClockwise);
    /// Area centroid, exact for arcs; the first vertex for a ring without area.
    KvGePoint2d centroid() const;
    /// Scales by separate factors about the origin. With sx ≠ sy arcs become chains of
    /// lines whose chord error is at most the point tolerance.
    void scaleBy(double sx, double sy, const KvGeTol& tol = KvGeContext::gTol);

    /// The segment ends meet (each end equals the next start, the last end the first start).
    bool isClosed(const KvGeTol& tol = KvGeContext::gTol) const;
    /// At least two segments, closed, no segment shorter than the point tolerance, an
    /// area and no self-intersection.
    bool isValid(const KvGeTol& tol = KvGeContext::gTol) const;
    /// Two segments that are not neighbours meet, or neighbours overlap.
    bool isSelfIntersecting(const KvGeTol& tol = KvGeContext::gTol) const;
    PointLocation pointLocation(const KvGePoint2d& p, const KvGeTol& tol = KvGeContext::gTol) const;
    /// Winding number of the ring around p (p not on the ring).
    int windingNumber(const KvGePoint2d& p) const;
    /// Distance from p to the nearest segment; index of that segment (−1 for none).
    double distanceTo(const KvGePoint2d& p, int* segmentIndex = nullptr) const;
    /// This ring lies inside the other (region containment, boundaries may touch).
    bool isInside(const QelGeRing& other, const KvGeTol& tol = KvGeContext::gTol) const;
    Relation relationTo(const QelGeRing& other, const KvGeTol& tol = KvGeContext::gTol) const;
    Relation relationTo(const QelGeProfile& profile, const KvGeTol& tol = KvGeContext::gTol) const;
    /// Points where the segment crosses or touches the ring, ordered along the segment.
    int crossings(const QelGeSegment2d& seg, KvArray<KvGePoint2d>& points,
                  const KvGeTol& tol = KvGeContext::gTol) const;
    /// Restarts the ring at the vertex nearest p (the segment order turns); false when
    /// no vertex lies within the tolerance.
    bool restartAt(const KvGePoint2d& p, const KvGeTol& tol = KvGeContext::gTol);

    /// Sets each segment's start to the previous segment's end, closing small gaps.
    void closeGaps();
    /// Removes segments shorter than minLength (and closes the gaps).
    void removeShortSegments(double minLength);
    /// Joins neighbouring collinear lines and neighbouring arcs of one circle.
    void mergeCollinear(const KvGeTol& tol = KvGeContext::gTol);
    /// Short segments, gaps and collinear neighbours cleaned up.
    void cleanUp(const KvGeTol& tol = KvGeContext::gTol);

    /// Offsets every segment by its own distance: a positive distance moves the segment
    /// to the left of its direction of travel, which for a counter-clockwise ring is
    /// inwards. Lines shift, arcs change radius, neighbours are re-joined at their
    /// meeting point (or by a line where they do not meet) and loops are removed.
    /// Appends the resulting rings (owned by the caller) to out; false when distances
    /// has fewer entries than the ring segments or nothing is left.
    bool offset(const KvArray<double>& distances, KvArray<QelGeRing*>& out,
                const KvGeTol& tol = KvGeContext::gTol) const;
    bool offset(double distance, KvArray<QelGeRing*>& out, const KvGeTol& tol = KvGeContext::gTol) const;

private:
    int id_ = 0;
};
