// The boundary of a body filed in a grid by boxes: the real edges (in the order of the walk over
// the faces and their loops) and the faces, so that finding the vertex, edge or face a point lies
// on looks only at those whose box comes near the point. The index answers which entities may
// hold the point; the caller's own tests decide, in the walk's order, so the entity found is the
// one the walk over every face finds.
//
// An edge's start point equal to p within eps, or the edge within eps of p, means p lies in the
// edge's box widened by eps. A face holds p when p is within eps of its plane and, seen along the
// plane normal's largest axis, inside its outline or within gEpsAbs of an edge: the two other
// coordinates then lie in the outline's box (widened by gEpsAbs), and the third differs from the
// plane's height over the outline, which lies within the heights of the outline's points less
// their distance from the plane, by at most the distance over that axis's share of the normal,
// √3 / |n| times the distance (and the points' distance) at the most.
#pragma once

#include "volumod/Body.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace Volumod {

class BoundaryIndex {
public:
    // Filed for tolerances up to `reach` (a larger one is answered by the caller's own walk).
    BoundaryIndex(const Body& body, double reach);

    double reach() const { return mReach; }
    // What rounding may move a figure by (a billionth of the body's size).
    double slack() const { return mSlack; }
    const Interval3d& box() const { return mBox; }

    struct EdgeEntry {
        Edge* edge;
        double lo[3], hi[3];
    };
    struct FaceEntry {
        Face* face;
        double lo[3], hi[3];
        double spread; // how far beyond its box a point the face holds may lie, per unit tolerance
        double off;    // ... and the part of that from the points' distance from the plane
    };
    const std::vector<EdgeEntry>& edges() const { return mEdges; }
    const std::vector<FaceEntry>& faces() const { return mFaces; }

    // The ids (positions in edges() and faces()) filed in the cell of p, ascending; false when
    // p lies outside every cell (then no entity comes near it).
    bool near(const Point3d& p, std::vector<int>& edgeIds, std::vector<int>& faceIds) const;

    // The body's faces as triangles, made by the first question that casts rays and kept with
    // the index, which every change of the body lets go of: a body asked about many points is
    // triangulated once, not once per point.
    struct Triangle {
        Point3d a, b, c;
        Face* face;
    };
    const std::vector<Triangle>& triangles(const Body& body) const;

private:
    int cellOf(int k, double v) const;
    template <class Each>
    void cells(const double lo[3], const double hi[3], Each each) const;

    double mReach = 0.0;
    double mSlack = 1e-9;
    Interval3d mBox;
    std::vector<EdgeEntry> mEdges;
    std::vector<FaceEntry> mFaces;
    double mLow[3] = {0, 0, 0}, mCell[3] = {1, 1, 1};
    int mSide[3] = {0, 0, 0};
    std::vector<std::vector<int>> mEdgeCells, mFaceCells;
    mutable std::once_flag mTrianglesMade;
    mutable std::vector<Triangle> mTriangles;
};

} // namespace Volumod
