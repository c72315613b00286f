#pragma once
/// \file Static geometry functions: tolerant comparison and clean-up of reals and
/// coordinates, small measures, arc sampling, point projections and transforms,
/// point-list and ring clean-up, ring sides and equality of geometry.

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"

#include <kvbase/ErrorStatus.h>
#include <kvbase/KvArray.h>
#include <kvge/KvGeCircArc2d.h>
#include <kvge/KvGeCircArc3d.h>
#include <kvge/KvGeEllipArc3d.h>
#include <kvge/KvGeLinearEnt3d.h>
#include <kvge/KvGeMatrix2d.h>
#include <kvge/KvGeMatrix3d.h>
#include <kvge/KvGePlane.h>

class QelGeProfile;
class QelGeRing;
class QelGeSegment2d;
class KvDbArc;
class KvDbCurve;
class KvDbEntity;
class KvDbHatch;
class KvDbLine;
class KvDbPolyline;
class KvDb2dPolyline;
class KvDb3dPolyline;
class KvDbSpline;
class KvDbMline;
class QelDbGeo;
namespace Volumod {
class Body;
class Face;
class PolygonVertexData;
} // namespace Volumod

class ZEVA_BASEDB_API QzDbGeometryUtils {
public:
    /// Side of a point relative to a direction.
    enum Position { kLeft = 0, kRight = 1, kBehind = 2 };

    // ---- reals and coordinates ----------------------------------------------------
    /// equalResult when |a − b| < 1e-6, else −1 (a < b) or +1.
    static int compareDouble(double a, double b, int equalResult);
    /// Snaps v to 0 below eps and to a whole number within eps of it.
    static void checkDouble(double& v, double eps);
    /// Coordinates with |c| < eps become 0 (points, vectors, arrays: no snapping to whole
    /// numbers); matrices are cleaned entry by entry with checkDouble.
    static void checkEps(KvGePoint2d& p, double eps);
    static void checkEps(KvGeVector2d& v, double eps);
    static void checkEps(KvGePoint3d& p, double eps);
    static void checkEps(KvGeVector3d& v, double eps);
    static void checkEps(KvArray<KvGePoint2d>& pts, double eps);
    static void checkEps(KvArray<KvGePoint3d>& pts, double eps);
    static void checkEps(KvGePoint3d*& pts, int count, double eps);
    static void checkEps(KvGeMatrix2d& m, double eps);
    static void checkEps(KvGeMatrix3d& m, double eps);
    /// Appends p unless a point of the array lies closer than 1e-6.
    static void appendUniquePointToArray(KvArray<KvGePoint3d>& pts, const KvGePoint3d& p);

    // ---- small measures -----------------------------------------------------------
    /// Signed radius of the arc with the bulge between the points (sign of the bulge).
    static double circleRadiusFromBulge(const KvGePoint3d& p1, const KvGePoint3d& p2, double bulge);
    /// Twice the signed triangle area, truncated toward zero to an int.
    static int area(const KvGePoint2d& p1, const KvGePoint2d& p2, const KvGePoint2d& p3);
    /// Twice the polygon's area along its normal (not halved); zero for fewer than 3 points.
    static KvGeVector3d area3d(const KvArray<KvGePoint3d>& pts);
    /// (p2 − p1) × (p3 − p2).
    static KvGeVector3d area3d(const KvGePoint3d& p1, const KvGePoint3d& p2, const KvGePoint3d& p3);
    /// p3 lies on the left of the line directed from p1 to p2 (by the sign of the cross
    /// product, for every direction).
    static bool isUp(const KvGePoint2d& p1, const KvGePoint2d& p2, const KvGePoint2d& p3);
    static Position getPointSide(const KvGeVector3d& direction, const KvGePoint3d& origin, const KvGePoint3d& point);
    /// A far-apart pair in one pass; 3 for fewer than two points (outputs untouched).
    [[nodiscard]] static Korv::ErrorStatus getPointsLength(const KvArray<KvGePoint3d>& pts, int& first, int& second);

    // ---- arcs sampled -------------------------------------------------------------
    /// 40 points per full turn (an even count), at least minCount, from start to end.
    [[nodiscard]] static Korv::ErrorStatus getArcSegments(const KvGeCircArc2d& arc, KvArray<KvGePoint2d>& pts,
                                                          int minCount);
    [[nodiscard]] static Korv::ErrorStatus getArcSegments(const KvGeCircArc3d& arc, KvArray<KvGePoint3d>& pts,
                                                          int minCount);
    [[nodiscard]] static Korv::ErrorStatus getArcSegments(const KvGeEllipArc3d& arc, KvArray<KvGePoint3d>& pts,
                                                          int minCount);

    // ---- profiles as polylines --------------------------------------------------------
    /// One closed lightweight polyline per ring (at elevation 0, the ring's arcs as
    /// bulges), appended to the list and owned by the caller. Nothing for a null profile
    /// or when the host has no working drawing.
    static void convertProfileToPoly(const QelGeProfile* profile, QzArray<KvDbPolyline*>& polylines);

    // ---- polyline points --------------------------------------------------------------
    /// World points of a lightweight polyline (arcs divided into 20 steps, the first
    /// point repeated when closed); empty for anything else or an entity not open for read.
    static void plineToVertexData(const KvDbEntity* entity, KvArray<KvGePoint3d>& points);
    /// Replaces every arc segment by its sample points (at least 3); the status of a
    /// failed arc query, else 0.
    [[nodiscard]] static Korv::ErrorStatus removePolylineArcs(KvDbPolyline& polyline);
    /// Puts the polyline into the plane: normal, elevation, vertices projected along the
    /// normal; 15 for null.
    [[nodiscard]] static Korv::ErrorStatus projectPoly(KvDbPolyline* polyline, double elevation,
                                                       const KvGePlane& plane);
    /// Closed flag, or start and end within 2e-6.
    static bool isClosed(const KvDbPolyline* polyline);

    // ---- projections and transforms -------------------------------------------------
    /// The point in the plane's coordinates with x negated; 3 for a point off the plane.
    [[nodiscard]] static Korv::ErrorStatus pointFromWCSToXYPlane(KvGePoint3d& point, const KvGePlane& plane);
    /// Radial projection onto the arc's full circle.
    [[nodiscard]] static Korv::ErrorStatus projectOnCurve(const KvGeCircArc3d& arc, const KvGePoint3d& point,
                                                          KvGePoint3d& out);
    /// Projection onto the plane through the segment's start whose normal is the
    /// perpendicular of the segment's direction.
    [[nodiscard]] static Korv::ErrorStatus projectOnCurve(const KvGeLineSeg3d& seg, const KvGePoint3d& point,
                                                          KvGePoint3d& out);
    /// Splits the segment's curve at the fraction of its parameter range: first and
    /// second become new segments owned by the caller (the old first is not freed).
    static void splitSegment(const double& fraction, QelGeSegment2d*& first, QelGeSegment2d*& second);
    /// Selection sort by distance from the reference; distances within 1e-6 keep their order.
    static void sortPnts(const KvGePoint3d& reference, const bool& nearestFirst, KvArray<KvGePoint3d>& pts);
    /// Unit axes, translation divided by the former scale.
    static void normalize(KvGeMatrix3d& m);
    static void transformBy(KvGePoint3d*& pts, const int& count, const KvGeMatrix3d& m);
    static void transformBy(KvArray<KvGePoint3d>& pts, const KvGeMatrix3d& m);

    // ---- point-list and ring clean-up -----------------------------------------------
    /// Removes points on the straight line between their neighbours (a closed
    /// polygon); returns the number of points left.
    static int cleanColinearElements(KvArray<KvGePoint3d>& pts);
    /// Removes ring segments shorter than minLength and closes the rings again.
    static void killZeroLengthSegments(QelGeProfile& profile, double minLength);
    /// Turns runs of straight segments through four concyclic vertices into arcs and
    /// merges cocircular neighbouring arcs; 6 when a segment cannot be created.
    [[nodiscard]] static Korv::ErrorStatus joinCocircularSegments(QelGeRing& ring);
    /// Deletes every record (the array keeps its now dangling entries).
    static void cleanUpVertexDataPtrArray(QzArray<Volumod::PolygonVertexData*>& records);

    // ---- ring sides -----------------------------------------------------------------
    /// Sorts the ring's segments to the sides of its bounding box; true when every
    /// segment got a side. Lists untouched for a null ring or fewer than two segments.
    static bool getSegmentIndexesBySides(const QelGeRing* ring, KvArray<int>& bottom, KvArray<int>& top,
                                         KvArray<int>& left, KvArray<int>& right);
    /// Moves the profile so that the upper-left corner of its box lies at the origin.
    static void getExtentTranslateToOrigin(QelGeProfile& profile, KvGePoint2d& minPoint, KvGePoint2d& maxPoint);

    // ---- equality -------------------------------------------------------------------
    /// Geometry only (layer, colour … never take part). Lines, arcs and curves compare
    /// under the tolerance in force; the others under a default scope.
    static bool equalLines(const KvDbLine& a, const KvDbLine& b);
    static bool equalArcs(const KvDbArc& a, const KvDbArc& b);
    static bool equalPolylines(const KvDbPolyline& a, const KvDbPolyline& b);
    static bool equalCurves(const KvDbCurve& a, const KvDbCurve& b);
    static bool equalHatches(const KvDbHatch& a, const KvDbHatch& b);
    /// Types, thickness, normals, elevation, then the vertices walked in parallel
    /// (type, position, bulge, widths); the closed flag is not compared.
    static bool equal2dPolylines(const KvDb2dPolyline& a, const KvDb2dPolyline& b);
    /// Types, then the vertices walked in parallel (type, position).
    static bool equal3dPolylines(const KvDb3dPolyline& a, const KvDb3dPolyline& b);
    /// Degree, null state, fit data (tolerance and points) or control points and weights.
    static bool equalSplines(const KvDbSpline& a, const KvDbSpline& b);
    /// Normals, justification, style, vertices.
    static bool equalMlines(const KvDbMline& a, const KvDbMline& b);

    // ---- explode and markers ----------------------------------------------------------
    /// Breaks an entity (open for read) into lines, circles, ellipses and curves that
    /// cannot be broken further; arcs met on the way become 20 chords, bodies their
    /// section at mid-height. The pieces are new and outside any drawing (a curve
    /// passed in comes back as itself); the caller deletes them.
    static KvArray<void*> explodeEnt(KvDbEntity* entity, bool dropNamedBlocks);
    /// A red circle through p1 and p2 with a cross of two diameters, appended to the
    /// working drawing and left open; the status of the last append.
    [[nodiscard]] static Korv::ErrorStatus createRedCrossCircle(const KvGePoint3d& p1, const KvGePoint3d& p2,
                                                                QzArray<KvDbEntity*>& entities);
    /// Whether the framework object is attached through the framework's infill anchor.
    static bool isInfillEntity(const QelDbGeo* entity);
    /// Ring counts, then the rings pairwise in order (under the tolerance in force).
    static bool equalProfiles(const QelGeProfile& a, const QelGeProfile& b);
    /// Segment counts, orientation, then the vertex cycles (under a default scope).
    static bool equalRings(const QelGeRing& a, const QelGeRing& b);

    // ---- body helpers (modeler) ----
    /// Where the face's outline crosses the plane, ordered along the crossing line;
    /// false (and an empty list) for a null face, a face parallel or perpendicular
    /// to the plane, or fewer than two points.
    static bool getIntersectionPnts(const Volumod::Face* face, const KvGePlane& plane, const KvGeTol& tol,
                                    KvArray<KvGePoint3d>& pts);
    /// The ring's start points (elevation 0) and one modeler arc record per arc
    /// segment (null for straight ones), for building extrusion bodies.
    static void ringToVertexData(const QelGeRing& ring, KvArray<KvGePoint3d>& points,
                                 QzArray<Volumod::PolygonVertexData*>& vertexData, int& count, KvGePoint3d& lastEnd,
                                 int approximation);
    /// Transforms the body and every body chained after it.
    static void transformBy(Volumod::Body*& body, const KvGeMatrix3d& m);
    /// Transforms every chain of the list.
    static void transformBy(KvArray<void*>& bodies, const KvGeMatrix3d& m);
    // ---- end of body helpers ----
};
