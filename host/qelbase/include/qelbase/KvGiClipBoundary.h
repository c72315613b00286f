#pragma once
/// \file A clip boundary of the world-draw interface: the plan polygon an entity is drawn
/// inside, with the front and back clip planes along the normal and the two transformations
/// from the boundary's space into the model and from the model into the clip space.
#include <vector>

#include "kvbase/export.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePoint2d.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeVector3d.h"

struct KvGiClipBoundary {
    KvGeVector3d normal = KvGeVector3d(0, 0, 1);
    KvGePoint3d point;
    /// The boundary's corners in its plane (counter-clockwise; closed implicitly).
    std::vector<KvGePoint2d> points;
    KvGeMatrix3d xToClipSpace;
    KvGeMatrix3d inverseBlockRefXForm;
    bool clippingFront = false;
    bool clippingBack = false;
    double frontClipZ = 0.0;
    double backClipZ = 0.0;
    bool drawBoundary = false;
};

/// The boundaries pushed on a stream that clips, innermost last, and what they keep of world
/// linework and hatches: the parts of lines, arcs and hatch regions that lie inside every boundary (its corners in clip
/// space, edges included, and between its front and back planes where those are switched on).
/// A clipped arc stays an arc. A boundary of fewer than three corners restricts nothing in its
/// plane.
class KV_EXPORT KvGiClipStack {
public:
    /// Keeps a copy of the boundary.
    void push(const KvGiClipBoundary& boundary) { mBoundaries.push_back(boundary); }
    /// Drops the innermost boundary (nothing when there is none).
    void pop() {
        if (!mBoundaries.empty()) mBoundaries.pop_back();
    }
    int depth() const { return static_cast<int>(mBoundaries.size()); }
    bool empty() const { return mBoundaries.empty(); }
    /// The pushed boundaries, outermost first.
    const std::vector<KvGiClipBoundary>& boundaries() const { return mBoundaries; }

    struct Segment {
        KvGePoint3d start, end;
    };
    /// The pieces of the world segment that the boundaries keep, from its start to its end (the
    /// whole segment when nothing is pushed).
    std::vector<Segment> clipSegment(const KvGePoint3d& start, const KvGePoint3d& end) const;
    /// One piece of a clipped arc or circle: counter-clockwise about the normal from start to end;
    /// `full` marks a whole circle kept (start and end then coincide).
    struct ArcPiece {
        KvGePoint3d start, end;
        bool full = false;
    };
    /// The pieces of the world arc (counter-clockwise about the normal from start to end; a start
    /// equal to the end is a whole turn) that the boundaries keep, in arc order.
    std::vector<ArcPiece> clipArc(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal,
                                  const KvGePoint3d& start, const KvGePoint3d& end) const;
    /// The same for a whole circle.
    std::vector<ArcPiece> clipCircle(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal) const;
    /// The loops of a hatch (closed point lists in one plane parallel to the boundaries', first
    /// point not repeated; holes inside outer loops) cut down to the region every boundary keeps:
    /// the loops of that region, none when nothing is left (the loops as they are when nothing
    /// is pushed). A hatch outside a boundary's front or back plane is left out whole.
    std::vector<std::vector<KvGePoint3d>> clipLoops(const std::vector<std::vector<KvGePoint3d>>& loops) const;

private:
    std::vector<KvGiClipBoundary> mBoundaries;
};
