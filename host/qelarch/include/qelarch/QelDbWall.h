#pragma once
/// \file Walls and the openings anchored in them.
///
/// Geometry rules (register): the baseline runs along the middle of the wall at
/// the elevation of its start point; the wall occupies width/2 on each side and
/// rises by its base height. The coordinate system has its origin at the start
/// point, x along the chord start -> end, z up. A straight wall's body is the
/// box [0, L] x [-W/2, W/2] x [0, H] in it, minus the hole of every anchored
/// opening; a curved wall's body is the annular sector between the radii r -
/// W/2 and r + W/2 (arcs faceted, kArcChordsPerTurn per full turn).
#include <memory>

#include "qelprofile/QelGeProfile.h"
#include <string>
#include <vector>

#include "kvbase/KvArray.h"
#include "kvge/KvGeCircArc3d.h"
#include "kvge/KvGeCurve2d.h"
#include "qelarch/QelBuildingComponents.h"
#include "qelarch/QelWallCutLine.h"
#include "qelbase/QelDbGeo.h"

class KvDbLine;
class QelDbOpeningBase;
class QelDbWallStyle;

/// An object the wall is attached to (register "wall attached-object items"): the item's
/// kind and the attached object's id. Kind 2 ties the wall to a slab or mass element it
/// stands in or against.
struct QelWallAttachedItem {
    int kind = 0;
    KvDbObjectId object;
};

/// An object the wall interferes with (register "wall settings").
struct QelWallInterference {
    KvDbObjectId object;
};

/// A reference to an object that cuts the wall's plan display: the object, the external-reference
/// block references it is seen through (outermost first; empty for an object of the wall's own
/// drawing), the drawing that holds it and a kind (register "wall cutting references").
struct QelWallCutReference {
    KvDbObjectId object;
    std::vector<KvDbObjectId> referenceChain;
    KvDbDatabase* database = nullptr;
    int kind = 0;
};

/// While one lives, walls keep the bodies (`bodyLocal`) they make, by object, and hand out
/// copies of them when asked again: for a run that reads many walls more than once (a wall's
/// extents through its plan, then its model body) and changes none of them or their openings.
/// Scopes nest; the last to end forgets the bodies.
class KV_EXPORT QelWallBodyMemo {
public:
    QelWallBodyMemo();
    ~QelWallBodyMemo();
    QelWallBodyMemo(const QelWallBodyMemo&) = delete;
    QelWallBodyMemo& operator=(const QelWallBodyMemo&) = delete;
};

/// While one lives, windows and doors keep the framed bodies they make by the sizes they are made
/// of (as within a wall body memo), and walls keep nothing: for a run that may change a wall
/// (a reference wall's opening switch) but reads many openings of the same sizes.
class KV_EXPORT QelFramedBodyMemo {
public:
    QelFramedBodyMemo();
    ~QelFramedBodyMemo();
    QelFramedBodyMemo(const QelFramedBodyMemo&) = delete;
    QelFramedBodyMemo& operator=(const QelFramedBodyMemo&) = delete;
};

class KV_EXPORT QelDbWall : public QelDbGeo {
public:
    KV_DECLARE_MEMBERS(QelDbWall);
    /// Layer key "WALL".
    bool layerKey(std::wstring& key) const override;
    QelDbWall();
    ~QelDbWall() override;

    /// A straight wall (bulge 0) or a curved one (bulge: tangent of a quarter of
    /// the included angle, positive counter-clockwise). 3 for coincident points or
    /// a non-positive width or height.
    [[nodiscard]] Korv::ErrorStatus set(const KvGePoint3d& start, const KvGePoint3d& end, double width,
                                        double baseHeight, double bulge = 0.0);
    KvGePoint3d startPoint() const { return mStart; }
    KvGePoint3d endPoint() const { return mEnd; }
    double bulge() const { return mBulge; }
    double width() const { return mWidth; }
    double baseHeight() const { return mHeight; }
    /// 1 straight, 2 curved.
    int baselineKind() const { return mBulge == 0.0 ? 1 : 2; }
    /// The baseline arc (a new arc the caller deletes); null for a straight wall.
    KvGeCircArc3d* getBaselineArc() const;
    /// Unit direction from start to end (in XY).
    KvGeVector3d direction() const;
    double length() const;

    /// Style components (at least one: "Wall" over the whole width).
    const std::vector<QelWallComponent>& components() const { return mComps; }
    [[nodiscard]] Korv::ErrorStatus setComponents(const std::vector<QelWallComponent>& comps);

    /// Openings anchored in the wall.
    const std::vector<KvDbObjectId>& openings() const { return mOpenings; }
    [[nodiscard]] Korv::ErrorStatus addOpening(KvDbObjectId opening);
    [[nodiscard]] Korv::ErrorStatus removeOpening(KvDbObjectId opening);
    /// Every opening anchored in the wall, each once in anchoring order, erased ones
    /// included: the wall's own list, then what is anchored in those openings (nothing
    /// anchors in an opening yet, so today this is the wall's own list).
    std::vector<KvDbObjectId> anchoredOpenings() const;
    /// The objects the wall is drawn together with (its anchored openings; with `all`, erased
    /// ones included), appended to `ids`.
    void associatedObjects(KvDbObjectIdArray& ids, bool all) const;
    /// The wall's plan geometry in its own coordinates: one profile per piece (the stand-in's
    /// wall is one piece, the section of its gross body at half its height; a curved wall's
    /// piece has the true arcs of its two faces). 3 for a wall without body.
    [[nodiscard]] Korv::ErrorStatus planGeometryPieces(std::vector<QelGeProfile>& pieces) const;

    /// Set by the object cache on the wall copies it makes for measuring; a copy that
    /// is measured together with another wall clears it for the time. Kept in memory
    /// only (not filed, not copied): a copy of a copy is a wall of its own.
    bool isTemporaryCopy() const {
        assertReadEnabled();
        return mTemporaryCopy;
    }
    void setTemporaryCopy(bool temporary) {
        assertWriteEnabled();
        mTemporaryCopy = temporary;
    }

    /// The opening switch: on (the default), the anchored openings cut the wall's body
    /// (`bodyLocal`, and `getComponentBodies` with optO); off, the wall measures as if it had
    /// none. Kept in memory only (not filed, not copied).
    bool isOpeningSwitchOn() const {
        assertReadEnabled();
        return mOpeningSwitch;
    }
    void setOpeningSwitch(bool on) {
        assertWriteEnabled();
        mOpeningSwitch = on;
    }
    /// Re-evaluates the wall with its style (needs a write open): takes the components of
    /// the wall's style over again as `applyStyle` does. eOk with nothing changed for a wall
    /// without a style; the style's open status when it does not open.
    [[nodiscard]] Korv::ErrorStatus evaluateWithStyle();

    /// The wall's attached-object items, in the order they were added.
    int numAttachedItems() const {
        assertReadEnabled();
        return static_cast<int>(mItems.size());
    }
    /// 8 outside the range.
    [[nodiscard]] Korv::ErrorStatus getAttachedItem(int index, QelWallAttachedItem& item) const;
    /// Appends an item (needs a write open); 16 for a null object id, 3 for a negative kind.
    [[nodiscard]] Korv::ErrorStatus addAttachedItem(int kind, KvDbObjectId object);
    /// 8 outside the range.
    [[nodiscard]] Korv::ErrorStatus removeAttachedItem(int index);

    /// Takes the style's components over (when it has any) and makes it the
    /// wall's style. 3 for a null style or one outside a drawing.
    [[nodiscard]] Korv::ErrorStatus applyStyle(const QelDbWallStyle* style);
    /// Index of the component with the identifier; -1 when there is none.
    int componentIndexOfId(Korv::UInt16 id) const;

    // ---- body queries (wall coordinates; register "wall bodies") -------------------------
    /// One new body per component (null for a component without a body), which
    /// the caller deletes; the list is emptied first (what it held is not freed). Switches: optC clean-up with
    /// connected walls, optO cut the anchored openings, optBm apply the body modifiers; opt3d, optM, optI and optOe
    /// change nothing in the stand-in. 153 when the modeler fails.
    [[nodiscard]] Korv::ErrorStatus getComponentBodies(KvArray<void*>& bodies, bool opt3d, bool optC, bool optM,
                                                       bool optO, bool optI, bool optBm, bool optOe) const;
    /// The body that optO subtracts from every component it overlaps (the modeler's
    /// interference value 2) for an opening anchored in this wall, in wall coordinates:
    /// the opening's hole through the wall's widest reach (the width, or any component
    /// edge further out), on both sides. 3 for a null opening or one anchored elsewhere.
    [[nodiscard]] Korv::ErrorStatus openingCutter(const QelDbOpeningBase* opening, Volumod::Body& hole) const;
    /// The wall's two faces across it (y in wall coordinates): the outer edges of its
    /// components, or -W/2 and W/2 without components.
    void faceOffsets(double& first, double& second) const;
    /// Whether the component bodies with clean-up, openings and body modifiers (optC, optO,
    /// optBm) unite to the same solid as the wall's body (`bodyLocal`), told from the wall's
    /// data alone: a straight wall without floor line, body modifiers or body parts whose
    /// components stand side by side over exactly its width (its height each), no end of it
    /// against another wall's middle while its clean-up is on, and every anchored object an
    /// opening anchored in this wall (a window assembly cuts only the body). The holes of the
    /// two then differ only beyond the wall's faces.
    bool componentsUniteToBody() const;
    /// The union of the component bodies under the same switches.
    [[nodiscard]] Korv::ErrorStatus getShrinkWrapBody(Volumod::Body& body, bool optC, bool optM, bool optO, bool optI,
                                                      bool optBm) const;
    /// The plan outline of each component (wall coordinates), one profile per component in
    /// component order: the downward faces of its body (cleaned up with the connected walls,
    /// body modifiers applied, openings not cut) seen from above, counter-clockwise rings
    /// united, placed across the base line as the straight wall's body lies by its
    /// justification. A component without a body gives an empty profile. 3 for a wall without any
    /// component body, 153 when the modeler fails.
    [[nodiscard]] Korv::ErrorStatus getPlanOutlineComponents(std::vector<QelGeProfile>& components) const;
    /// The plan edge of a component (new curve for the caller; null for another
    /// index) in the wall's own coordinates: side true the left (+Y) edge, false
    /// the right one, from parameter t0 to t1 of the baseline (0 start, 1 end).
    /// The height is accepted; components are upright, so their edges are the
    /// same at every height.
    KvGeCurve2d* componentEdge(int index, bool leftSide, double t0, double t1, double height) const;
    /// The outermost components with a body: first the one on the right side,
    /// then the one on the left side. 3 when no component has a body.
    [[nodiscard]] Korv::ErrorStatus outermostComponents(double height, int& right, int& left) const;

    // ---- connections and clean-up --------------------------------------------------------
    const std::vector<QelWallConnection>& connections() const {
        assertReadEnabled();
        return mConnections;
    }
    /// Recomputes the connections from the walls of the same block and clean-up
    /// group whose baselines touch this one (the style is accepted: components do
    /// not change where walls meet). Needs a write open.
    [[nodiscard]] Korv::ErrorStatus recomputeCleanup(const QelDbWallStyle* style = nullptr);
    /// Recomputes the connections of every wall of the block at once (the same
    /// lists as recomputing each wall; walls not open elsewhere). The block's open
    /// status, or the first wall's that cannot be written (the others are done).
    [[nodiscard]] static Korv::ErrorStatus recomputeCleanupOfBlock(KvDbObjectId blockId);
    bool isCleanupOff() const {
        assertReadEnabled();
        return mCleanupOff;
    }
    void setCleanupOff(bool off) {
        assertWriteEnabled();
        mCleanupOff = off;
    }
    /// The wall's clean-up group (a QelDbCleanupGroupDef); null for none.
    KvDbObjectId cleanupGroupId() const {
        assertReadEnabled();
        return mCleanupGroup;
    }
    void setCleanupGroupId(KvDbObjectId group) {
        assertWriteEnabled();
        mCleanupGroup = group;
    }
    /// The clean-up radius: how far from the wall's ends the framework looks for
    /// walls to clean up with (0 for a new wall). Kept, filed and scaled with the
    /// drawing's units; 3 for a negative or non-finite radius.
    double cleanupRadius() const {
        assertReadEnabled();
        return mCleanupRadius;
    }
    [[nodiscard]] Korv::ErrorStatus setCleanupRadius(double radius);

    // ---- body modifiers ------------------------------------------------------------------
    int numBodyModifiers() const {
        assertReadEnabled();
        return static_cast<int>(mModifiers.size());
    }
    /// Modifiers that are sweeps.
    int numSweepModifiers() const;
    /// Null outside the range.
    const QelBodyModifier* bodyModifier(int index) const;
    /// 3 for another operation code or an empty body.
    [[nodiscard]] Korv::ErrorStatus addBodyModifier(int opCode, Korv::UInt16 componentId, const Volumod::Body& body);
    /// 3 for a null profile definition.
    [[nodiscard]] Korv::ErrorStatus addSweepModifier(Korv::UInt16 componentId, KvDbObjectId profileDef);
    /// 8 outside the range.
    [[nodiscard]] Korv::ErrorStatus removeBodyModifier(int index);
    /// The body-part lists (register "body-part lists"): 0 the body modifiers, 1 the parts
    /// the wall shows where it meets other objects; an empty list for another number.
    const QelBodyPartList& bodyParts(int list) const;
    /// Appends a part to list 0 (as addBodyModifier for no component) or 1; 3 for another
    /// list, a code outside 0 to 2 or an empty body.
    [[nodiscard]] Korv::ErrorStatus addBodyPart(int list, int opCode, const Volumod::Body& body);

    // ---- placement -----------------------------------------------------------------------
    /// World to wall coordinates.
    KvGeMatrix3d worldToWall() const { return getEcs().inverse(); }
    KvGeVector3d yAxis() const;
    /// The normal the base line was given (the z axis unless setBaseLine said otherwise).
    KvGeVector3d normal() const { return mNormal; }

    // ---- settings (register "wall settings") ----------------------------------------------
    /// The base width: the width of the components the style defines by it; the wall's width.
    double baseWidth() const {
        assertReadEnabled();
        return mWidth;
    }
    /// 3 for a non-positive or non-finite width.
    [[nodiscard]] Korv::ErrorStatus setBaseWidth(double width);
    /// 3 for a non-positive or non-finite height.
    [[nodiscard]] Korv::ErrorStatus setBaseHeight(double height);
    /// The base line from start to end (end at the start's height) with its normal; width and
    /// height stay. 3 for coincident points in plan or a zero normal.
    [[nodiscard]] Korv::ErrorStatus setBaseLine(const KvGePoint3d& start, const KvGePoint3d& end,
                                                const KvGeVector3d& normal);
    /// Where the body lies across the base line: 0 on its left, 1 centred (a new wall), 2 on its
    /// right, 3 on its right as well (the base line on the left face).
    int justification() const {
        assertReadEnabled();
        return mJustification;
    }
    /// 3 outside 0..3.
    [[nodiscard]] Korv::ErrorStatus setJustification(int justification);
    bool isGraphLine() const {
        assertReadEnabled();
        return mGraphLine;
    }
    void setGraphLine(bool on) {
        assertWriteEnabled();
        mGraphLine = on;
    }
    /// The objects the wall interferes with, in the order they were added.
    const std::vector<QelWallInterference>& interferences() const {
        assertReadEnabled();
        return mInterferences;
    }
    /// 16 for a null id; an object already listed is not added twice.
    [[nodiscard]] Korv::ErrorStatus addInterference(KvDbObjectId object);
    /// Removes the object's entry; `removed` receives the ids taken out. 22 when it is not listed.
    [[nodiscard]] Korv::ErrorStatus removeInterference(KvDbObjectId object, KvDbObjectIdArray& removed);
    /// The anchor-state operation: only recorded (how often it was called and the last value),
    /// in memory.
    void setAnchorState(bool on) {
        assertWriteEnabled();
        mAnchorState = on;
        ++mAnchorStateCalls;
    }
    int anchorStateCalls() const { return mAnchorStateCalls; }
    /// The floor line (null for none): the wall's bottom edge follows it.
    const QelWallCutLine* floorLine() const {
        assertReadEnabled();
        return mFloorLine.get();
    }
    /// Takes a floor line over (the wall then owns it; null removes the wall's line). 3, the
    /// caller keeping the line, for a line of another kind or form, one with fewer than two
    /// vertices or an invalid vertex.
    [[nodiscard]] Korv::ErrorStatus setFloorLine(QelWallCutLine* line);
    /// The roof line (null for none): the wall's top edge follows it, up or down from the base
    /// height.
    const QelWallCutLine* roofLine() const {
        assertReadEnabled();
        return mRoofLine.get();
    }
    /// Takes a roof line over as setFloorLine takes a floor line (kind 0 here).
    [[nodiscard]] Korv::ErrorStatus setRoofLine(QelWallCutLine* line);
    /// How far a straight wall's roof line rises above its height at its highest (0 without a
    /// line, for a line wholly below the height, one that gives no body, and a curved wall).
    double roofLineRise() const;
    /// The references to the objects that cut the wall's plan display, in the order added.
    int numCutReferences() const {
        assertReadEnabled();
        return static_cast<int>(mCutReferences.size());
    }
    /// Null outside the list.
    const QelWallCutReference* cutReferenceAt(int index) const;
    /// 3 for a reference without an object, or to an object the wall already references.
    [[nodiscard]] Korv::ErrorStatus addCutReference(const QelWallCutReference& reference);
    /// 8 outside the list.
    [[nodiscard]] Korv::ErrorStatus removeCutReferenceAt(int index);
    /// The baseline's midpoint (on the arc for a curved wall), world coordinates.
    KvGePoint3d midPoint() const;
    /// The baseline arc in world (false) or wall coordinates (true); null for a straight wall.
    KvGeCircArc3d* getArc(bool wallCoordinates) const;

    /// The wall without its openings, in its own coordinates.
    [[nodiscard]] Korv::ErrorStatus grossBodyLocal(Volumod::Body& body) const;
    [[nodiscard]] Korv::ErrorStatus bodyLocal(Volumod::Body& body) const override;
    /// The wall's bottom and top relative to its base: the lowest and highest z its body reaches
    /// in wall coordinates (a floor line, component offsets and body modifiers included). 3 for
    /// a wall without a body (both 0 then).
    [[nodiscard]] Korv::ErrorStatus getBottomAndTopElevation(double& bottom, double& top) const;
    /// Scales the baseline's points, the width, the height and the components.
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& scale) override;
    /// Moves the baseline (and so the coordinate system); sizes follow the transform's scale.
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    // The body as bodyLocal makes it, without the memo.
    [[nodiscard]] Korv::ErrorStatus ownBodyLocal(Volumod::Body& body) const;
    void updateEcs();
    void writeCutReferences(KvDbDwgFiler* filer) const;
    [[nodiscard]] Korv::ErrorStatus readCutReferences(KvDbDwgFiler* filer);
    KvGePoint3d mStart, mEnd{1, 0, 0};
    double mBulge = 0.0, mWidth = 0.25, mHeight = 2.5;
    std::vector<QelWallComponent> mComps;
    std::vector<KvDbObjectId> mOpenings;
    std::vector<QelWallConnection> mConnections;
    std::vector<QelBodyModifier> mModifiers;
    std::vector<QelWallAttachedItem> mItems;
    bool mCleanupOff = false;
    double mCleanupRadius = 0.0;
    bool mTemporaryCopy = false;
    bool mOpeningSwitch = true;
    KvDbObjectId mCleanupGroup;
    KvGeVector3d mNormal{0, 0, 1};
    int mJustification = 1;
    bool mGraphLine = false;
    std::vector<QelWallInterference> mInterferences;
    bool mAnchorState = false;
    int mAnchorStateCalls = 0;
    std::unique_ptr<QelWallCutLine> mFloorLine, mRoofLine;
    std::vector<QelWallCutReference> mCutReferences;
    QelBodyPartList mJoinParts;
    // The straight body with the floor line as its bottom edge and the roof line as its top edge
    // (the straight edge where the wall has no such line): the elevation swept over the width
    // from `left`. With `beyond` a cutter for a body that reaches past the wall's ends: the top
    // runs on that far past both ends as its end pieces run, the bottom lies well under the
    // base. False when the lines give no body.
    bool cutLineBody(Volumod::Body& body, double left, double width, double beyond = 0.0) const;
};

/// The common base of openings, windows and doors anchored in a straight wall:
/// the left edge lies `offset` along the baseline from the wall's start, the
/// sill `sill` above the wall's base. The hole is the box [0, w] x [-W/2, W/2] x
/// [0, h] in the object's own coordinates (those of the wall moved to
/// (offset, 0, sill)).
class KV_EXPORT QelDbOpeningBase : public QelDbGeo {
public:
    KV_DECLARE_MEMBERS(QelDbOpeningBase);
    ~QelDbOpeningBase() override;
    double width() const { return mWidth; }
    double height() const { return mHeight; }
    double offset() const { return mOffset; }
    double sill() const { return mSill; }
    KvDbObjectId wallId() const { return mWall; }
    /// Size of the opening; 3 for non-positive values.
    [[nodiscard]] Korv::ErrorStatus setSize(double width, double height);
    /// Anchors the opening (open for write) in the wall (open for write): both
    /// sides of the anchor are set (a centred opening-to-wall anchor) and the
    /// opening's coordinate system follows the wall: `offset` along the baseline
    /// (a curved wall's arc length), the opening along the chord of its width
    /// there. 3 for a null wall.
    [[nodiscard]] Korv::ErrorStatus anchorTo(QelDbWall* wall, double offset, double sill);
    /// The hole in the wall's coordinates: the outline of shapeCode() (QelOpenShape) through
    /// the whole wall thickness (y from -wallWidth to wallWidth); the rectangle when the shape
    /// gives no outline. A splayed hole has the outline on one of the wall's faces (y =
    /// firstFace or secondFace) and, over the splay's depth from the other face, widens along
    /// the wall to the outline widened by the splay at each side on that face (every outline
    /// point keeps its height, so head and sill stay level); it goes on a little beyond both
    /// faces. A rebate then narrows it over the rebate's depth (setRebate). A splayed or rebated
    /// hole reaches at least `beyondFaces` beyond both faces (a curved wall's faces stand off
    /// the planes across the opening's chord).
    [[nodiscard]] Korv::ErrorStatus holeInWall(double wallWidth, double firstFace, double secondFace,
                                               Volumod::Body& body, double beyondFaces = 0.0) const;
    /// The splay of the jambs: how much wider the hole is on the splayed face of the wall at
    /// each jamb (0: none), whether that is the wall's second face (+y) or its first, and how
    /// deep into the wall from that face the splay reaches (0: through the whole wall).
    double splay() const {
        assertReadEnabled();
        return mSplay;
    }
    bool splayOnSecondFace() const {
        assertReadEnabled();
        return mSplayOnSecondFace;
    }
    double splayDepth() const {
        assertReadEnabled();
        return mSplayDepth;
    }
    /// 3 for a negative or non-finite splay or depth. A depth of 0 or of at least the wall's
    /// thickness splays through the whole wall.
    [[nodiscard]] Korv::ErrorStatus setSplay(double splay, bool onSecondFace, double depth = 0.0);
    /// A rebate: over its depth from one face (the second, +y, or the first) the wall stands
    /// inside the outline by the width at the jambs (2 sides), the jambs and the sill (3) or
    /// every side (4). Width or depth 0: none. It is left out where it would meet the splay or
    /// close the outline. 3 for a negative or non-finite width or depth or sides outside 2..4.
    double rebateWidth() const {
        assertReadEnabled();
        return mRebateWidth;
    }
    double rebateDepth() const {
        assertReadEnabled();
        return mRebateDepth;
    }
    bool rebateOnSecondFace() const {
        assertReadEnabled();
        return mRebateOnSecondFace;
    }
    int rebateSides() const {
        assertReadEnabled();
        return mRebateSides;
    }
    [[nodiscard]] Korv::ErrorStatus setRebate(double width, double depth, bool onSecondFace, int sides = 4);
    /// The opening's plan line: a new line entity (outside any drawing, the caller
    /// deletes it) along its width on the wall's middle line, in world coordinates,
    /// from its left edge to its right edge at the sill.
    KvDbLine* planLine() const;
    /// Height of the arch above the rectangle of an arched shape (0 none).
    double rise() const {
        assertReadEnabled();
        return mRise;
    }
    /// 3 for a negative or non-finite rise.
    [[nodiscard]] Korv::ErrorStatus setRise(double rise);
    /// The frame flag: width and height are measured to the outside of the frame (true)
    /// or are the clear opening (false, the default).
    bool measuredToFrameOutside() const {
        assertReadEnabled();
        return mToFrameOutside;
    }
    [[nodiscard]] Korv::ErrorStatus setMeasuredToFrameOutside(bool outside);
    /// The shape code (QelOpenShape::ShapeType) of the outline: a plain opening's own,
    /// a window's or door's from its style.
    virtual int shapeCode() const { return ownShapeType(); }
    /// A plain opening's own shape code and profile definition (windows and doors take
    /// theirs from their style).
    int ownShapeType() const {
        assertReadEnabled();
        return mOwnShape;
    }
    /// 3 outside 0..14.
    [[nodiscard]] Korv::ErrorStatus setOwnShapeType(int shape);
    KvDbObjectId ownProfileId() const {
        assertReadEnabled();
        return mOwnProfile;
    }
    void setOwnProfileId(KvDbObjectId id) {
        assertWriteEnabled();
        mOwnProfile = id;
    }
    [[nodiscard]] Korv::ErrorStatus bodyLocal(Volumod::Body& body) const override;
    /// Scales the size, the offset and the sill.
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& scale) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

protected:
    QelDbOpeningBase();
    /// Thickness of the wall when the object was anchored (0 when free).
    double anchoredWallWidth() const { return mWallWidth; }

private:
    double mWidth = 1.0, mHeight = 1.0, mOffset = 0.0, mSill = 0.0, mWallWidth = 0.0;
    KvDbObjectId mWall;
    double mRise = 0.0;
    bool mToFrameOutside = false;
    int mOwnShape = 0;
    KvDbObjectId mOwnProfile;
    double mSplay = 0.0;
    bool mSplayOnSecondFace = true;
    double mSplayDepth = 0.0;
    double mRebateWidth = 0.0, mRebateDepth = 0.0;
    bool mRebateOnSecondFace = false;
    int mRebateSides = 4;

    // The hole through the wall before the rebate.
    [[nodiscard]] Korv::ErrorStatus throughHole(double wallWidth, double firstFace, double secondFace,
                                                Volumod::Body& body, double beyondFaces) const;
};

/// A plain opening (a hole without frame).
class KV_EXPORT QelDbOpening : public QelDbOpeningBase {
public:
    KV_DECLARE_MEMBERS(QelDbOpening);
    /// Layer key "OPENING".
    bool layerKey(std::wstring& key) const override;
    QelDbOpening();
    ~QelDbOpening() override;
};

namespace qelarch::testing {
/// Makes the next `n` additions of a cut reference to any wall refuse with 3 (0 switches the
/// hook off), for the paths of callers whose additions all fail.
KV_EXPORT void refuseCutReferences(int n);
} // namespace qelarch::testing
