#pragma once
/// \file Free-form shapes: a rectangle of a width and a height swept along a drawn curve (line,
/// lightweight or 2D polyline with bulges, 3D polyline, arc, ellipse or spline). Arcs become
/// chords by the drawing's SURFTAB1; when that makes the pieces very small the user is asked
/// once whether to keep the count, lower it to 18 or cancel.
#include "ZevaBaseDb/QzDbFreeformData.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeVector3d.h"

namespace Volumod {
class Body;
}

class JnFreeformShape {
public:
    JnFreeformShape() = default;
    virtual ~JnFreeformShape() = default;
    JnFreeformShape(const JnFreeformShape&) = delete;
    JnFreeformShape& operator=(const JnFreeformShape&) = delete;
    /// The solid in world coordinates; the body is assigned on success only.
    virtual QzDbFreeformData::ErrorStatus createBody(Volumod::Body& body) = 0;

protected:
    /// The fine-segmentation question during one createBody: 0 not asked, 1 lowered to 18,
    /// 2 kept, 3 cancelled.
    int mResolutionAnswer = 1;
};

class JnFreeformShapeLineToSolid : public JnFreeformShape {
public:
    JnFreeformShapeLineToSolid(const KvDbObjectId& sourceId, double width, double height);
    /// 0; 1 when the source cannot be read (no curve among them) or the sweep fails, 2 when the
    /// section cannot be made, 7 when the user cancelled, 8 with fewer than two path points.
    /// The source curve is only read.
    QzDbFreeformData::ErrorStatus createBody(Volumod::Body& body) override;

    /// The area of the triangle of three points.
    static double triangleArea(const KvGePoint3d& a, const KvGePoint3d& b, const KvGePoint3d& c);
    /// Drops repeated points (a last one equal to the first removes the first) and, with
    /// `removeCollinear`, middle points of triangles under 0.005; 153 below two points.
    static int cleanOutlinePoints(KvArray<KvGePoint3d>& points, bool removeCollinear);

private:
    int collectOutlinePoints(KvArray<KvGePoint3d>& points, bool& closed);
    /// Asks the question for pieces of `radius` at `count` per turn (when it is due); false
    /// when the user cancelled.
    bool askResolution(double radius, int count);
    bool askResolutionForArea(double area, int count);
    /// The points from `from` to `to` round `centre` about `normal` by `sweep` (signed,
    /// radians), in pieces of at most a `count`-th of a turn; the two ends included.
    static void arcPoints(const KvGePoint3d& centre, const KvGePoint3d& from, const KvGePoint3d& to,
                          const KvGeVector3d& normal, double sweep, int count, KvArray<KvGePoint3d>& points);
    void tessellateBulge(const KvGePoint3d& start, const KvGePoint3d& end, double bulge, const KvGeVector3d& normal,
                         int count, KvArray<KvGePoint3d>& points);
    static int readSurfaceTabulation();

    KvDbObjectId mSourceId;
    double mWidth;
    double mHeight;
};

namespace zr {
/// The free-form body check: the composite-roof check with strict planarity.
int validateFreeformBody(const Volumod::Body& body, bool checkIntersections);
} // namespace zr
