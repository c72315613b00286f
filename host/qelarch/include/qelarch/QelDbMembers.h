#pragma once
/// \file Structural members (columns, beams, braces between a start and an
/// end point) and the grid-assembly family (curtain-wall layouts, curtain-wall
/// units, door and window assemblies) standing at their location with a height.
///
/// Geometry rules (register): a member's coordinate system has its origin at the
/// start point and z along the axis; x is the horizontal perpendicular (world Z x
/// axis) or world X for a vertical member, y = z x x. A straight member's body is the
/// loft of each of its style's components between the component's start and end shapes
/// at their stations (register); where they give none, its style's first component
/// profile (the first shape entry's plan detail) swept from the start to the end point;
/// without such a profile, the box of the rectangular cross-section
/// (width along x, depth along y, centred on the axis). A grid assembly's coordinate system has its
/// origin at the baseline's start, x along the chord, z up; its body is the prism
/// of its plan outline (the band of its depth centred on the baseline; an arc
/// baseline gives an annular sector) from its base up by its height, open in the cells that
/// hold a door, window or opening (the opening stands in the cell instead of its infill).
#include <string>
#include <vector>

#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGeCurve2d.h"
#include "kvge/KvGeCurve3d.h"
#include "kvge/KvGePoint2d.h"
#include "kvge/KvGePoint3d.h"
#include "qelarch/QelBuildingComponents.h"
#include "qelarch/QelWallCutLine.h"
#include "qelbase/QelDbGeo.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

class KvDbCurve;
class KvDbPolyline;

class KV_EXPORT QelsDbMember : public QelDbGeo {
public:
    KV_DECLARE_MEMBERS(QelsDbMember);
    enum MemberType { kBeam = 0, kColumn = 1, kBrace = 2 };
    /// Shape of the member's axis: 0 straight, 1 curved.
    enum ShapeType { kStraight = 0, kCurved = 1 };
    QelsDbMember();
    ~QelsDbMember() override;

    KvGePoint3d startPoint() const {
        assertReadEnabled();
        return mStart;
    }
    KvGePoint3d endPoint() const {
        assertReadEnabled();
        return mEnd;
    }
    int memberType() const {
        assertReadEnabled();
        return mType;
    }
    int shapeType() const {
        assertReadEnabled();
        return mShape;
    }
    /// Cross-section: width along the member's x, depth along its y.
    double sectionWidth() const {
        assertReadEnabled();
        return mWidth;
    }
    double sectionDepth() const {
        assertReadEnabled();
        return mDepth;
    }
    /// Unit vector from the start to the end point.
    KvGeVector3d axis() const;
    double length() const;
    /// The point of the member's axis nearest to `point`: on the segment from the start to the
    /// end point, or with `extend` on its unbounded line (the chord for a bent member).
    KvGePoint3d closestPointTo(const KvGePoint3d& point, bool extend = false) const;
    /// 3 for equal or non-finite points or an unknown type.
    [[nodiscard]] Korv::ErrorStatus set(const KvGePoint3d& start, const KvGePoint3d& end, int type,
                                        int shape = kStraight);
    /// 3 for a width or depth that is not positive and finite.
    [[nodiscard]] Korv::ErrorStatus setSection(double width, double depth);
    /// The cross-section in the member's x/y: its style's first component profile, else
    /// the rectangle of the section width and depth, counter-clockwise.
    void crossSection(QelGeProfile& profile) const;
    /// The plan outline in world XY: the cross-section at the start point for a
    /// vertical member; 2 (not applicable) and an empty profile for any other.
    [[nodiscard]] Korv::ErrorStatus planOutline(QelGeProfile& profile) const;

    /// The bend of a curved member: its path is the circular arc from the start to the end
    /// point in the plane of the member's z and x axes whose middle lies bulge x length / 2
    /// along x from the chord's middle (the tangent of a quarter of the arc's angle; 0: the
    /// straight axis). The body is the cross-section swept along the arc, its chords
    /// following the drawing's faceting, with mitred joints.
    double bulge() const {
        assertReadEnabled();
        return mBulge;
    }
    /// 3 for a value that is not finite or above 1 in size, or a bend on a straight member.
    [[nodiscard]] Korv::ErrorStatus setBulge(double bulge);
    /// The length along the path (the arc's for a bent member).
    double pathLength() const;

    /// The vertical extent of the member's body (a column's length, a level beam's depth).
    double height() const;
    /// The start and end offsets: how far the member's body stays off its ends along the
    /// path (0 when new). Measured paths and bodies of the stand-in run the whole length.
    double startOffset() const {
        assertReadEnabled();
        return mStartOffset;
    }
    double endOffset() const {
        assertReadEnabled();
        return mEndOffset;
    }
    /// 3 for offsets that are not finite.
    [[nodiscard]] Korv::ErrorStatus setStartOffset(double offset);
    [[nodiscard]] Korv::ErrorStatus setEndOffset(double offset);

    /// The three justifications (the host's enumeration values, stored unchanged): of the
    /// whole cross-section, of the components, and the insertion point's (5 when new).
    int justCrossSection() const {
        assertReadEnabled();
        return mJustCross;
    }
    int justComponents() const {
        assertReadEnabled();
        return mJustComps;
    }
    int justification() const {
        assertReadEnabled();
        return mJust;
    }
    [[nodiscard]] Korv::ErrorStatus setJustCrossSection(int value);
    [[nodiscard]] Korv::ErrorStatus setJustComponents(int value);
    [[nodiscard]] Korv::ErrorStatus setJustification(int value);
    /// Two-point placement with the direction of the member's y: its x becomes y x z, and
    /// the direction is kept through later placements while it stays off the axis. 3 as
    /// `set`, or for a direction that is zero or along the axis (within 1e-9).
    [[nodiscard]] Korv::ErrorStatus set(const KvGePoint3d& start, const KvGePoint3d& end, int type,
                                        const KvGeVector3d& yDirection);
    /// The member's own direction of y given at placement (zero: the axis rule).
    KvGeVector3d yDirection() const {
        assertReadEnabled();
        return mYDir;
    }
    /// Brings the member's derived state (its coordinate system) up to date with its fields.
    [[nodiscard]] Korv::ErrorStatus update();
    /// Places a curved member along the circular arc from `start` through `middle` to `end`
    /// in the plane of `normal`: the chord from start to end, the bend from the middle's
    /// distance off the chord. 3 for points that are not finite or lie on one line, a zero
    /// normal or one not across the chord, an arc whose middle lies off the plane of the
    /// member's z and x (the stand-in bends only there) or that is more than a half circle.
    [[nodiscard]] Korv::ErrorStatus setArc(const KvGePoint3d& start, const KvGePoint3d& middle, const KvGePoint3d& end,
                                           const KvGeVector3d& normal, int type);
    /// Places the member along a lightweight polyline in the plane of `normal`: a polyline of
    /// one arc segment bends the member along it (setArc), any other runs from its first to
    /// its last vertex. 3 for fewer than two vertices, a zero normal, or as setArc.
    [[nodiscard]] Korv::ErrorStatus setAlongPolyline(const KvDbPolyline& path, const KvGeVector3d& normal, int type);
    /// The turn of the cross-section about the axis, radians (0 when new).
    double roll() const {
        assertReadEnabled();
        return mRoll;
    }
    /// 3 for a value that is not finite.
    [[nodiscard]] Korv::ErrorStatus setRoll(double roll);
    /// The object that controls the member's placement: its anchor (null when free).
    KvDbObjectId controllingObjectId() const { return anchorId(); }
    const std::wstring& notes() const {
        assertReadEnabled();
        return mNotes;
    }
    /// The members this one is joined to by connectToMember, in joining order; filed with the
    /// member (records before version 4 have none).
    const std::vector<KvDbObjectId>& memberConnections() const {
        assertReadEnabled();
        return mMemberConnections;
    }
    /// Joins the member (open for write) to another member: 45 when not open for write, 3 for a
    /// null member or the member itself; a member joined already is not added again.
    [[nodiscard]] Korv::ErrorStatus connectToMember(const QelsDbMember* other);
    [[nodiscard]] Korv::ErrorStatus setNotes(const wchar_t* notes);
    /// The two body-part lists (register "body-part lists"): 0 the parts that change the
    /// member's body, 1 the parts it shows where it meets other objects; an empty list for
    /// another number. The member's body applies both: list 0 by the body-modifier codes (0 add,
    /// 1 subtract, 2 replace), then list 1 (2 taken away, 0 and 1 added).
    const QelBodyPartList& bodyParts(int list) const;
    /// 3 for another list, a code outside 0 to 2 or an empty body.
    [[nodiscard]] Korv::ErrorStatus addBodyPart(int list, int opCode, const Volumod::Body& body);
    /// New curves of the member's path between the offsets (the caller deletes them):
    /// one line segment from start to end, or the arc of a bent member; `setting` is not
    /// used by the stand-in. 3 when the offsets leave no path.
    [[nodiscard]] Korv::ErrorStatus getPathCurves(double startOffset, double endOffset, int setting,
                                                  std::vector<KvGeCurve3d*>& curves) const;
    /// A new profile of the member's section in the plane through `point` with `normal`:
    /// - a plane across the path at one of its points (the normal along the path's tangent
    ///   there, within 0.02 rad on a bent member; a bent member also across its chord at its
    ///   start or end point): the
    ///   cross-section in the member's x/y (its coordinate system's translation not applied);
    /// - a horizontal plane through a level member: its plan section (planSection) at the
    ///   plane's height;
    /// 2 (none) for any other plane.
    [[nodiscard]] Korv::ErrorStatus section(const KvGePoint3d& point, const KvGeVector3d& normal,
                                            QelGeProfile*& profile) const;
    /// The plan section of a level member (its axis horizontal, so its y points up) at the
    /// height c above its axis, in plan coordinates relative to the start point: one
    /// counter-clockwise ring per stretch [q0, q1] of the cross-section's line y = c. For a
    /// straight member the rectangle of the stretch along the axis; for a bent one the
    /// ring of two concentric exact arcs round the path's centre (radii |r + q0| and |r + q1|,
    /// r the path's signed radius) joined by the radial lines of its end faces. 2 when the
    /// line misses the section or a stretch reaches past the path's centre.
    [[nodiscard]] Korv::ErrorStatus planSection(double c, QelGeProfile& profile) const;
    /// Whether the point lies on the member's path (within 1e-6), and the path's direction
    /// there (a unit vector, from the start towards the end).
    bool tangentAt(const KvGePoint3d& point, KvGeVector3d& tangent) const;

    [[nodiscard]] Korv::ErrorStatus bodyLocal(Volumod::Body& body) const override;
    /// Moves start and end point (and so the coordinate system).
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& scale) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    /// The solid of each style component that gives one, in the member's own coordinates and
    /// component order, with the component's index (the body-part lists not applied): the pieces
    /// the straight member's body unites. Empty for a bent member, one without style, or a style
    /// whose components give no solid (the member's body is then one piece of its own). 153 when
    /// the modeler fails.
    [[nodiscard]] Korv::ErrorStatus componentPiecesLocal(std::vector<std::pair<int, Volumod::Body>>& pieces) const;

private:
    void updateEcs();
    /// The cross-section of the member's style (its first component's first shape); false without.
    bool styleSection(QelGeProfile& profile) const;
    /// The member's body before its body-part lists.
    [[nodiscard]] Korv::ErrorStatus ownBodyLocal(Volumod::Body& body) const;
    /// The straight member's body from its style's components (built false when none gives one).
    [[nodiscard]] Korv::ErrorStatus componentBodies(Volumod::Body& body, bool& built) const;
    KvGePoint3d mStart, mEnd{0, 0, 1};
    /// The path's points in the member's own coordinates (a bent member's arc by `chords`).
    std::vector<KvGePoint3d> pathPointsLocal(int chords) const;
    int mType = kColumn, mShape = kStraight;
    double mWidth = 0.3, mDepth = 0.3, mBulge = 0.0;
    double mStartOffset = 0.0, mEndOffset = 0.0, mRoll = 0.0;
    int mJustCross = 0, mJustComps = 0, mJust = 5;
    KvGeVector3d mYDir{0, 0, 0};
    std::wstring mNotes;
    std::vector<KvDbObjectId> mMemberConnections;
    QelBodyPartList mBodyParts[2];
};

/// An edge of a grid assembly's frame layout (a frame or mullion member): a 2D curve in the
/// assembly's elevation (x along the baseline, y up from the base) from its start to its end
/// point, straight or a circular arc by its bulge (the tangent of a quarter of its included
/// angle, positive counter-clockwise; 0 straight), the element definition of the assembly's
/// style whose frame definition sizes the member (-1: none), and the mark that excludes the
/// edge from the layout.
struct KV_EXPORT QelGridFrameEdge {
    KvGePoint2d start, end;
    int elementDef = -1;
    bool excluded = false;
    double bulge = 0.0;
    /// A new 2D curve of the edge (the caller deletes it): a line segment, or the arc.
    KvGeCurve2d* curve() const;
};

/// A cell of a grid assembly's grid, in the assembly's elevation: whether it is a cell of
/// the finished grid (false for one merged into a neighbour), whether the grid closes it
/// with a panel, its own outline (a closed ring; empty: none, then its bounds stand for
/// it), its bounds, the infill object it holds (null: none), and the bulge of each of the
/// outline's sides (the side starting at the same index; empty: all straight), so that a
/// cell along an arc edge has that arc as its side.
struct KV_EXPORT QelGridCell {
    bool inGrid = true;
    bool panel = false;
    std::vector<KvGePoint2d> outline;
    KvGePoint2d lower, upper;
    KvDbObjectId infillId;
    std::vector<double> outlineBulges;
    /// The cell's region as one counter-clockwise ring: its own outline, else the rectangle
    /// of its bounds.
    QelGeRing outlineRing() const;
};

/// Base of the grid assemblies: placed at its location, as high as its height,
/// running along its baseline with its depth centred on it.
class KV_EXPORT QelDbGridAssembly : public QelDbGeo {
public:
    KV_DECLARE_MEMBERS(QelDbGridAssembly);
    ~QelDbGridAssembly() override;
    double height() const {
        assertReadEnabled();
        return mHeight;
    }
    /// 3 for a height that is not positive.
    [[nodiscard]] Korv::ErrorStatus setHeight(double height);

    /// Baseline: 0 straight, 1 arc, 2 free curve (arcs and free curves: curtain-wall layouts only).
    int baselineType() const {
        assertReadEnabled();
        return !mCurve.isNull() ? 2 : mBulge == 0.0 ? 0 : 1;
    }
    /// The curve of a free-curve baseline (a separate drawing entity the assembly refers
    /// to; null for a straight or arc baseline).
    KvDbObjectId baselineCurveId() const {
        assertReadEnabled();
        return mCurve;
    }
    KvGePoint3d startPoint() const { return location(); }
    KvGePoint3d endPoint() const;
    /// Bulge of an arc baseline (tangent of a quarter of the included angle), 0 when straight.
    double bulge() const {
        assertReadEnabled();
        return mBulge;
    }
    /// Chord length of the baseline.
    double chordLength() const {
        assertReadEnabled();
        return mLength;
    }
    double depth() const {
        assertReadEnabled();
        return mDepth;
    }
    double frameWidth() const {
        assertReadEnabled();
        return mFrameWidth;
    }
    /// Places the baseline from start to end (the location becomes the start, z up).
    /// 3 for points less than 1e-9 apart in plan, non-finite values, or a non-zero bulge
    /// on a class other than the curtain-wall layout.
    /// A straight or arc baseline replaces a free curve.
    [[nodiscard]] Korv::ErrorStatus setBaseline(const KvGePoint3d& start, const KvGePoint3d& end, double bulge = 0.0);
    /// Runs the curtain-wall layout along the curve (a line, lightweight polyline or
    /// spline that opens for read and samples into two or more points, see
    /// QelCurveSampling.h); the chord is placed from the curve's start to its end point
    /// when they lie apart in plan. A null id goes back to the chord as a straight
    /// baseline. 3 for another assembly class, else the curve's open or sampling status.
    [[nodiscard]] Korv::ErrorStatus setBaselineCurve(const KvDbObjectId& curve);
    /// Sets the chord length, keeping the start and the direction; 3 for a value that is not
    /// positive and finite.
    [[nodiscard]] Korv::ErrorStatus setChordLength(double length);
    /// 3 for a depth that is not positive or a frame width that is negative (both finite).
    [[nodiscard]] Korv::ErrorStatus setDepth(double depth);
    [[nodiscard]] Korv::ErrorStatus setFrameWidth(double width);
    /// The outline in plan (one counter-clockwise ring, arcs exact) in object
    /// coordinates, or in world XY.
    [[nodiscard]] Korv::ErrorStatus planOutlineLocal(QelGeProfile& profile) const;
    [[nodiscard]] Korv::ErrorStatus planOutline(QelGeProfile& profile) const;
    /// The baseline as a new drawing entity at the base (the caller deletes it): a line from
    /// the start to the end point, a counter-clockwise arc for an arc baseline; null for a
    /// free curve (the curve is an entity of its own).
    KvDbCurve* planLine() const;
    /// The cut lines of the elevation's top and bottom edge (null: a straight edge).
    const QelWallCutLine* topCutLine() const {
        assertReadEnabled();
        return mHasTop ? &mTop : nullptr;
    }
    const QelWallCutLine* bottomCutLine() const {
        assertReadEnabled();
        return mHasBottom ? &mBottom : nullptr;
    }
    /// Sets (a line with at least two points) or clears (null) a cut line; 3 for fewer points.
    [[nodiscard]] Korv::ErrorStatus setCutLine(bool top, const QelWallCutLine* line);
    /// The frame layout: the grid's frame and mullion edges in order (none: the assembly
    /// has no frame layout of its own).
    const std::vector<QelGridFrameEdge>& frameEdges() const {
        assertReadEnabled();
        return mEdges;
    }
    /// 3 for a point or bulge that is not finite, an edge of no length or an element
    /// definition below -1 (nothing changed then).
    [[nodiscard]] Korv::ErrorStatus setFrameEdges(const std::vector<QelGridFrameEdge>& edges);
    /// The cells of the grid in order.
    const std::vector<QelGridCell>& cells() const {
        assertReadEnabled();
        return mCells;
    }
    /// 3 for bounds that are not finite or whose lower corner lies above or right of the
    /// upper one, an outline of one or two points or with a point that is not finite, or
    /// side bulges that are not finite or not one per outline point (nothing changed then).
    [[nodiscard]] Korv::ErrorStatus setCells(const std::vector<QelGridCell>& cells);

    /// The solid a cell takes out of the assembly's body, in object coordinates: the cell's
    /// region swept across the assembly beyond both faces (on an arc baseline the band's
    /// piece between the cell's x bounds, measured along the arc, from its lower to its
    /// upper y). 3 for a cell of no extent on an arc, 153 when the modeler fails.
    [[nodiscard]] Korv::ErrorStatus cellHoleLocal(const QelGridCell& cell, Volumod::Body& hole) const;
    [[nodiscard]] Korv::ErrorStatus bodyLocal(Volumod::Body& body) const override;
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& scale) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    /// Sizes still at their built-in defaults (millimetres) take the drawing's units.
    void joinedDatabase() override;

protected:
    QelDbGridAssembly();

private:
    double mHeight = 2500.0, mLength = 1000.0, mDepth = 100.0, mFrameWidth = 50.0, mBulge = 0.0;
    // The sizes never set nor read (bits: height, length, depth, frame width).
    unsigned mBuiltInSizes = 0xF;
    KvDbObjectId mCurve;
    QelWallCutLine mTop, mBottom;
    bool mHasTop = false, mHasBottom = false;
    std::vector<QelGridFrameEdge> mEdges;
    std::vector<QelGridCell> mCells;
};

#define QELARCH_GRID_ASSEMBLY(CLASS_NAME)                                                                              \
    class KV_EXPORT CLASS_NAME : public QelDbGridAssembly {                                                            \
    public:                                                                                                            \
        KV_DECLARE_MEMBERS(CLASS_NAME);                                                                                \
        CLASS_NAME();                                                                                                  \
        ~CLASS_NAME() override;                                                                                        \
    };
QELARCH_GRID_ASSEMBLY(QelDbCurtainWallLayout)
QELARCH_GRID_ASSEMBLY(QelDbCurtainWallUnit)
#undef QELARCH_GRID_ASSEMBLY

class QelDbOpeningBase;

namespace qelarch {
/// Registers the member and grid-assembly classes (idempotent; runs when the library is loaded).
KV_EXPORT void initMemberClasses();
/// Places a door, window or opening (open for write) in a cell of the grid assembly (open for
/// write, in the same drawing): the opening gets an anchor to the assembly as its reference
/// (the layout-grid anchor), the cell holds it as its infill, and the opening stands at the
/// cell's lower corner in the assembly's elevation. 3 for a null object or a cell index
/// outside the cells, 34 for an object outside a drawing, else the anchor's status.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus placeInCell(QelDbOpeningBase* opening, QelDbGridAssembly* assembly, int cell);
/// Whether the object's anchor is a layout-grid anchor: an anchor to a reference that is a
/// grid assembly (the object sits in a cell of its grid). 2 when the anchor does not open.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus isInGridCell(const QelDbGeo* object, bool& inCell);
} // namespace qelarch

// Door/window assemblies are declared with windows and doors.
#include "qelarch/QelDbWindow.h"
