#pragma once
/// \file A profile: an ordered list of closed rings (counter-clockwise areas, clockwise
/// holes) with point location, measures and booleans under a tolerance.

#include <string>

#include <qelprofile/QelGeRing.h>

class KV_EXPORT QelGeProfile {
public:
    /// Point location against a profile.
    enum PointLocation { kInside = 0, kOutside = 1, kOnBoundary = 2 };
    enum BoolOp { kUnion = 0, kSubtract = 1, kIntersect = 2 };

    QelGeProfile() = default;
    QelGeProfile(const QelGeProfile& other);
    QelGeProfile& operator=(const QelGeProfile& other);
    virtual ~QelGeProfile();
    virtual QelGeProfile* clone() const { return new QelGeProfile(*this); }

    /// A tag text that travels with the profile (copied with it, never filed);
    /// empty by default.
    const std::wstring& name() const { return name_; }
    void setName(const std::wstring& name) { name_ = name; }

    int numRings() const { return rings_.length(); }
    bool isEmpty() const { return rings_.isEmpty(); }
    QelGeRing* ringAt(int i); ///< null outside the range
    const QelGeRing* ringAt(int i) const;
    /// Appends and takes ownership; 3 for null.
    [[nodiscard]] Korv::ErrorStatus appendRing(QelGeRing* ring);
    [[nodiscard]] Korv::ErrorStatus appendRing(const QelGeRing& ring); ///< a copy
    [[nodiscard]] Korv::ErrorStatus insertRingAt(int i, QelGeRing* ring);
    /// Appends for a caller with nothing to test: a copy of `ring`, or `ring` itself, owned. The one
    /// refusal of appendRing is a null ring, which appends and owns nothing, so a null pointer here
    /// (a ring its maker could not build) adds no ring and loses none.
    void takeRing(const QelGeRing& ring) { (void)appendRing(ring); }
    void takeRing(QelGeRing* ring) { (void)appendRing(ring); }
    /// Appends copies of all rings of the other profile.
    void appendRings(const QelGeProfile& other);
    /// Removes the ring from the profile and hands it to the caller; null outside the range.
    QelGeRing* detachRingAt(int i);
    [[nodiscard]] Korv::ErrorStatus removeRingAt(int i);
    void removeAllRings();
    /// Numbers the rings' identifiers 0, 1, 2 … in order.
    void renumberRings();

    /// Sum of the rings' signed areas.
    double area() const;
    KvGePoint2d centroid() const; ///< area centroid over all rings, holes subtracted
    /// The start of the first ring's first segment; the origin for an empty profile.
    KvGePoint2d startPoint() const { return rings_.isEmpty() ? KvGePoint2d() : rings_[0]->startPoint(); }
    /// A point well inside: the centroid when it lies inside with a margin of a tenth of
    /// the inscribed-circle estimate, else the best point of a fixed 64 × 64 grid (then
    /// refined twice), ties to the lower row and column. False for an empty profile.
    bool centerPoint(KvGePoint2d& p, const KvGeTol& tol = KvGeContext::gTol) const;
    void getExtents(KvGePoint2d& lo, KvGePoint2d& hi) const;    ///< false-free: zeros when empty
    bool isValid(const KvGeTol& tol = KvGeContext::gTol) const; ///< rings present, each valid
    PointLocation pointLocation(const KvGePoint2d& p, const KvGeTol& tol = KvGeContext::gTol) const;

    void reverse();
    void transformBy(const KvGeMatrix3d& m);
    void transformBy(const KvGeMatrix2d& m);
    void translateBy(const KvGeVector2d& v);
    void scaleBy(double sx, double sy, const KvGeTol& tol = KvGeContext::gTol);
    /// Scales the profile about its extents' lower-left corner so that its extents become
    /// width (along x) by depth (along y). 3 (nothing changed) for an empty profile, extents
    /// without width or depth, or a size that is not positive and finite.
    [[nodiscard]] Korv::ErrorStatus resize(double width, double depth);
    /// The point the profile is placed by: the centre of its extents (the origin when empty).
    KvGePoint2d referencePoint() const;
    void mergeCollinear(const KvGeTol& tol = KvGeContext::gTol);
    /// Every ring cleaned up; rings left without area are removed.
    void cleanUp(const KvGeTol& tol = KvGeContext::gTol);
    /// Works out anew what the profile keeps worked out of its rings (the stand-in keeps
    /// nothing: a change of the rings is seen at once).
    void update() {}
    /// Puts the rings in the profile's order: the ring of the largest area first and counter-
    /// clockwise, the others clockwise (holes). With `cleanUp`, rings are cleaned up first and
    /// those left without area removed.
    void normalize(bool cleanUp, const KvGeTol& tol = KvGeContext::gTol);

    /// Booleans under the tolerance t = tol.equalPoint(): arcs stay arcs with their
    /// source centre and radius. A new profile owned by the caller, or null when the
    /// result is empty, the tolerance is not positive or an operand has no ring to work on.
    QelGeProfile* booleanOp(const QelGeProfile& other, BoolOp op, const KvGeTol& tol = KvGeContext::gTol) const;
    QelGeProfile* unite(const QelGeProfile& other, const KvGeTol& tol = KvGeContext::gTol) const {
        return booleanOp(other, kUnion, tol);
    }
    QelGeProfile* subtract(const QelGeProfile& other, const KvGeTol& tol = KvGeContext::gTol) const {
        return booleanOp(other, kSubtract, tol);
    }
    QelGeProfile* intersect(const QelGeProfile& other, const KvGeTol& tol = KvGeContext::gTol) const {
        return booleanOp(other, kIntersect, tol);
    }
    /// The part on the right of the directed line from a to b (null when nothing is left).
    QelGeProfile* clipByLine(const KvGePoint2d& a, const KvGePoint2d& b, const KvGeTol& tol = KvGeContext::gTol) const;
    /// Splits along the infinite line through a and b into the right and left parts
    /// (either may be null); false for coincident points.
    bool splitByLine(const KvGePoint2d& a, const KvGePoint2d& b, QelGeProfile*& right, QelGeProfile*& left,
                     const KvGeTol& tol = KvGeContext::gTol) const;
    /// Offsets every ring uniformly (see QelGeRing::offset); null when nothing is left.
    QelGeProfile* offset(double distance, const KvGeTol& tol = KvGeContext::gTol) const;

private:
    KvArray<QelGeRing*> rings_;
    std::wstring name_;
};

/// Walks the rings of a profile in order.
class KV_EXPORT QelGeRingIterator {
public:
    explicit QelGeRingIterator(const QelGeProfile& profile) : profile_(&profile) {}
    void start() { i_ = 0; }
    bool done() const { return i_ >= profile_->numRings(); }
    void next() { ++i_; }
    int index() const { return i_; }
    const QelGeRing* ring() const { return profile_->ringAt(i_); }
    QelGeRing* ring() { return const_cast<QelGeProfile*>(profile_)->ringAt(i_); }

private:
    const QelGeProfile* profile_;
    int i_ = 0;
};
