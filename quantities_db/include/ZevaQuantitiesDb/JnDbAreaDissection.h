#pragma once
/// \file The area dissection: a room outline cut into simple figures (circle segments for
/// its arcs; triangles, rectangles, squares, parallelograms, rhombi and trapezoids for the
/// rest), each with its area formula, and the cutting and ring repair it needs.
///
/// Everything runs on the user-interface thread: the step counter is module-wide and the
/// host geometry's global tolerance process-wide, so dissections must not overlap.
#include <cstdint>

#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvbase/KvArray.h"
#include "kvge/KvGeLinearEnt2d.h"
#include "kvge/KvGePoint2d.h"
#include "mfcx/CString.h"

class KvDbDatabase;
class QelGeProfile;
class QelGeRing;
class QelGeSegment2d;

namespace JnDbAreaDissection {

/// Result of a dissection.
enum JnDissectRet : int32_t {
    kDissectOk = 0,               ///< the figures cover the profile's area
    kDissectSelfIntersecting = 1, ///< a ring crosses or touches itself; nothing dissected
    kDissectNoCut = 2,            ///< a piece was no figure and no edge line cut it
    kDissectTooManySteps = 3,     ///< more than 501 steps of the recursive cutting
    kDissectCurvesFailed = 4,     ///< reserved: the extraction of circle segments failed
    kDissectAreaMismatch = 5,     ///< the figures differ from the profile's area by more than 1 %
    kDissectInvalidInput = 6,     ///< a point is not finite, a segment has no curve or an arc no radius
};

/// The figure of one ring of a dissection profile (one bit each).
enum JnDissectShape : int32_t {
    kShapeNone = 0,
    kShapeTriangle = 1,
    kShapeRightTriangle = 2,
    kShapeSquare = 4,
    kShapeRectangle = 8,
    kShapeParallelogram = 16,
    kShapeRhombus = 32,
    kShapeTrapezoid = 64,
    kShapeCircleSegment = 128,
};

// ---- dissection ----------------------------------------------------------------------

/// Cuts `profile` (a working copy: arcs become chords, holes are merged, segments joined)
/// into figures appended to `dissection` (which the caller empties). `triangulate` splits
/// every four-sided figure into two triangles. The caller's global tolerance is restored
/// on every path. After a failure `dissection` may hold the figures found so far.
[[nodiscard]] ZEVA_QNTDB_API JnDissectRet dissect(QelGeProfile& profile, QelGeProfile& dissection, bool triangulate);
/// The dissection of a fresh copy of `profile` (left as it is) into `dissection`, which is
/// emptied first and left empty unless the result is kDissectOk.
[[nodiscard]] ZEVA_QNTDB_API JnDissectRet dissectCopy(const QelGeProfile& profile, QelGeProfile& dissection,
                                                      bool triangulate);
/// Dissects a profile without arcs, outline by outline (one step of the step counter).
[[nodiscard]] ZEVA_QNTDB_API JnDissectRet extractKnownShapes(QelGeProfile& profile, QelGeProfile& dissection);
/// Dissects one outline with its holes by cutting it along edge lines.
[[nodiscard]] ZEVA_QNTDB_API JnDissectRet doRecursiveTrapezoidation(QelGeProfile& profile, QelGeProfile& dissection);
/// Moves the circle segment of every arc into `dissection` (counter-clockwise for an arc
/// that bulges out of its ring's area, clockwise for one that cuts into it) and leaves the
/// chords in `profile`. Arcs whose segment would hold another vertex are halved first.
ZEVA_QNTDB_API bool extractCurves(QelGeProfile& profile, QelGeProfile& dissection);
/// Replaces every four-segment ring by two counter-clockwise triangles (diagonal 1–3).
ZEVA_QNTDB_API void triangulateProfile(QelGeProfile& profile);
/// True when a ring crosses or touches itself.
ZEVA_QNTDB_API bool areSelfIntersectingRings(const QelGeProfile& profile);

// ---- figures and formulas --------------------------------------------------------------

/// Recognises the figure of a ring and writes the dimensions it has (the others keep
/// their values); false (kShapeNone) for rings that are not 2, 3 or 4 segments long. The
/// three line segments are not written.
ZEVA_QNTDB_API bool shapeDetector(const QelGeRing& ring, JnDissectShape& shape, double& first, double& second,
                                  double& third, KvGeLineSeg2d& seg1, KvGeLineSeg2d& seg2, KvGeLineSeg2d& seg3);
/// The area formula (dimensions at the drawing's length precision, the user's decimal
/// symbol) and the signed area of one figure (a clockwise circle segment counts negative).
/// Where the formula so printed would not work out to the area at the area precision, its
/// dimensions take more decimals, as many as it needs (up to nine).
/// False when the ring is no figure, or for a circle segment of radius 0 (outputs unchanged).
[[nodiscard]] ZEVA_QNTDB_API bool getShapeFormula(KvDbDatabase* database, const QelGeRing& ring, CString& formula,
                                                  double& area);
/// Empties a ring, so that its shape formula gives the area 0: the rings of a contour
/// that a reduction left without area keep their outline but must count nothing.
ZEVA_QNTDB_API void clearShapeRing(QelGeRing& ring);
/// A ring that is not cut any further: 2 or 3 segments, or 4 with a parallel opposite pair.
ZEVA_QNTDB_API bool isKnownShape(const QelGeRing& ring);
/// For four segments: the longer and the shorter side of the parallel pair.
ZEVA_QNTDB_API void getParallelSegments(const QelGeRing& ring, int& longer, int& shorter);
/// Index of the longest side (the earliest of nearly equal ones); -1 without segments.
ZEVA_QNTDB_API int longestSegment(const QelGeRing& ring);
/// The longest side of the first ring; -1 for a profile without rings.
ZEVA_QNTDB_API int longestSegment(const QelGeProfile& profile);

// ---- cutting and ring repair -----------------------------------------------------------

/// Appends the parts of `profile` on the left of `line` to `left`, those on its right to
/// `right`. Callers pass `precise` false; a cut that does not separate cleanly is redone
/// once with a fine tolerance.
ZEVA_QNTDB_API void splitProfile(const QelGeProfile& profile, const KvGeLine2d& line, QelGeProfile& left,
                                 QelGeProfile& right, bool precise);
/// 0 vertices on both sides, 1 all off-line vertices on the left, 2 all on the right,
/// 3 none off the line (or no vertices).
ZEVA_QNTDB_API unsigned short profileLocation(const QelGeProfile& profile, const KvGeLine2d& line);
/// The side of the first vertex off the line; false when every vertex lies on it.
ZEVA_QNTDB_API bool profileOnLeftSide(const QelGeProfile& profile, const KvGeLine2d& line);
ZEVA_QNTDB_API bool pointOnLeftSide(const KvGePoint2d& point, const KvGeLine2d& line);
/// The turning angle at p2, counter-clockwise, 0 to 2π.
ZEVA_QNTDB_API double leftAngle(const KvGePoint2d& p1, const KvGePoint2d& p2, const KvGePoint2d& p3);
/// Splits the first outline at one reflex vertex where it touches itself.
ZEVA_QNTDB_API void splitSelfIntersectingRing(QelGeProfile& profile);
/// Merges holes that overlap each other or the outline and subtracts them.
ZEVA_QNTDB_API void joinHoles(QelGeProfile& profile);
/// Joins every hole that touches the outline into the outline.
ZEVA_QNTDB_API void joinIntersectingRings(QelGeProfile& profile);
/// Closes gaps between consecutive segments.
ZEVA_QNTDB_API void fixProfile(QelGeProfile& profile);
/// Merges collinear neighbouring segments at a tolerance of 0.00001.
ZEVA_QNTDB_API void joinColinearSegments(QelGeProfile& profile);
/// Deletes every segment of the list and empties it.
ZEVA_QNTDB_API void killVertexArray(KvArray<QelGeSegment2d*>& segments);

} // namespace JnDbAreaDissection
