#pragma once
/// \file The face model of a roof: faces that partition the roof's plan, each
/// with its own solid and two sections (0 the underside, 1 the top), and the
/// roof's plan outline with its edges (register "roof faces").
#include <vector>

#include "kvge/KvGePoint2d.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeVector3d.h"
#include "qelprofile/QelGeProfile.h"
#include "volumod/Body.h"

/// One section of a roof face: the face's plan polygon lifted onto a plane, in
/// the roof's own coordinates.
class KV_EXPORT QelRoofSection {
public:
    /// The plane as n . p + d = 0 with the unit normal n pointing up (and out
    /// over the face's eave), signed like Volumod::Plane.
    void getPlane(double& a, double& b, double& c, double& d) const;
    Volumod::Plane plane() const;
    KvGeVector3d normal() const { return mNormal; }
    /// Slope of the plane against the horizontal, radians.
    double slopeAngle() const { return mSlope; }
    /// Lowest height of the section.
    double baseHeight() const;
    /// The polygon's corners, counter-clockwise seen from above.
    const std::vector<KvGePoint3d>& vertexLoop() const { return mLoop; }
    /// Where the horizontal plane at height h meets the section: the corners
    /// within tol of h and the crossings of its edges, in loop order, each once.
    std::vector<KvGePoint3d> pointsAtHeight(double h, double tol) const;
    /// The non-eave edges (ridge, hip, valley, verge): start, middle and end points.
    void edgeLines(std::vector<KvGePoint3d>& starts, std::vector<KvGePoint3d>& middles,
                   std::vector<KvGePoint3d>& ends) const;
    /// The section's characteristic segment: its first edge on the face's own outline edge (the
    /// eave), else its first edge; false for a section without edges.
    bool characteristicSegment(KvGePoint3d& start, KvGePoint3d& end) const;

    // Built by the roof.
    QelRoofSection(const KvGeVector3d& normal, double d, double slope, std::vector<KvGePoint3d> loop,
                   std::vector<bool> eaveEdges);
    QelRoofSection() = default;

private:
    KvGeVector3d mNormal{0, 0, 1};
    double mD = 0.0, mSlope = 0.0;
    std::vector<KvGePoint3d> mLoop;
    std::vector<bool> mEave; ///< edge k (loop[k] -> loop[k+1]) lies on the face's own outline edge
};

/// One roof face: the part of the plan where its edge's plane is the lowest.
class KV_EXPORT QelRoofFaceGeometry {
public:
    /// The outline edge the face belongs to.
    int edgeIndex() const { return mEdge; }
    /// A face with a plan polygon of positive area.
    bool isValid() const { return mPlan.size() >= 3; }
    const std::vector<KvGePoint2d>& planPolygon() const { return mPlan; }
    /// Section 0 (underside) or 1 (top); null for another index.
    const QelRoofSection* section(int index) const;
    /// The face's solid: the prism over the plan polygon between the underside
    /// and the top. 1 on success, 0 otherwise (the body empty). The tolerance is
    /// accepted; the solid is exact.
    int buildBody(Volumod::Body& body, double tol = 0.0) const;

    // Built by the roof.
    QelRoofFaceGeometry(int edge, std::vector<KvGePoint2d> plan, QelRoofSection under, QelRoofSection top);
    QelRoofFaceGeometry() = default;

private:
    int mEdge = -1;
    std::vector<KvGePoint2d> mPlan;
    QelRoofSection mSections[2];
};

/// One edge of the roof's plan outline (with the overhangs), at the eave height.
struct KV_EXPORT QelRoofOutlineEdge {
    KvGePoint3d start, end;
    double overhang = 0.0;
    double slope = 0.0;
    bool gable = false;
    int kind = 0;
    /// A gable edge, or a slope within tol of a right angle.
    bool isGable(double tol) const;
};

/// The roof's plan outline: the outline moved out by each edge's overhang.
class KV_EXPORT QelRoofOutline {
public:
    int numEdges() const { return static_cast<int>(mEdges.size()); }
    /// Null outside the range.
    const QelRoofOutlineEdge* edge(int index) const;
    /// The plan corners in order (edge i runs from point i to point i + 1).
    const std::vector<KvGePoint2d>& planPoints() const { return mPoints; }
    double area() const;
    /// The outline as a profile of one counter-clockwise ring.
    QelGeProfile profile() const;

    // Filled by the roof.
    std::vector<KvGePoint2d> mPoints;
    std::vector<QelRoofOutlineEdge> mEdges;
};
