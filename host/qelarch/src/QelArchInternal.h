#pragma once
#include "qelprofile/QelGeFaceting.h"
#include "qelarch/QelWallCutLine.h"
// Helpers shared by the building objects' sources.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint2d.h"
#include "kvge/KvGePoint3d.h"
#include "qelprofile/QelGeProfile.h"
#include "volumod/Body.h"

struct QelRoofEdge;

class KvDbDwgFiler;
class KvDbEntity;
class QelDbGeo;
class QelDbOpeningBase;
class QelDispCompEnt;
class QelDispCompHatch;
class QelStreamKorv;
class QelGeRing;
class QelDbWall;
class QelDbGridAssembly;
struct QelWallComponent;
struct QelBodyModifier;
using QelBodyPartList = std::vector<QelBodyModifier>;
struct QelRoofSlabEdgeCut;
struct QelOpeningFrame;
class KvDbDatabase;

namespace qelarch {
/// The sizes a framed opening body (frame, inner ring, glass) is made of.
struct FramedBodyKey {
    double width = 0, height = 0, frameWidth = 0, sashWidth = 0, depth = 0;
    bool frame = false, sash = false, glass = false;
    bool operator<(const FramedBodyKey& o) const;
};
/// While a body memo scope (QelWallBodyMemo) lives: the framed body made before of the same
/// sizes, copied into `body` (false when none was kept or no scope lives).
bool keptFramedBody(const FramedBodyKey& key, Volumod::Body& body);
/// Keeps the framed body of the sizes while a scope lives (nothing without one).
void keepFramedBody(const FramedBodyKey& key, const Volumod::Body& body);
/// Whether a frame `frameWidth` wide leaves no hole in an opening `width` x `height`: the frame
/// is a closed ring (a door's as a window's, its bottom member included), so its members meet
/// once twice its width reaches the smaller side. The body is then one block, and the plan's
/// jambs each reach the middle with no glass or leaf between them.
inline bool frameFillsOpening(double width, double height, double frameWidth) {
    return 2.0 * frameWidth >= std::min(width, height);
}
/// A length a shape can be built with: finite and above zero.
inline bool finitePositive(double v) { return std::isfinite(v) && v > 0.0; }
/// A built-in default given in millimetres, in the drawing's units (unchanged for a drawing
/// without a known length unit, or none).
double fromMillimetres(const KvDbDatabase* db, double millimetres);
/// The frame of an opening without a style: the built-in frame in the drawing's units.
QelOpeningFrame standardFrameIn(const KvDbDatabase* db);
/// The point scaled about the world origin.
inline KvGePoint3d scaled(const KvGePoint3d& p, double f) { return KvGePoint3d(p.x * f, p.y * f, p.z * f); }
/// The points of a segment from its start (end excluded), arcs sampled.
void sampleSegment(const KvGePoint2d& a, const KvGePoint2d& b, double bulge, int chordsPerTurn,
                   std::vector<KvGePoint2d>& out);
std::vector<KvGePoint2d> ringPolygon(const QelGeRing& ring, int chordsPerTurn);
/// Chords per full turn of the arcs of a drawing's object bodies (curved walls, slabs, roof slabs,
/// mass elements, curved members): the drawing's faceting, but never coarser than a sagitta of
/// `kCurvedWallSagitta` of the radius (71 per turn), so that the body (its shadow, its faces) stays
/// within about a tenth of a percent of the arc's figures at any radius.
constexpr double kCurvedWallSagitta = qelprofile::kMeasuredArcDeviation;
int curvedWallChordsPerTurn(const KvDbDatabase* db);
/// Chords per turn of a profile's arcs in a body extruded from it: the curved walls' rule in a
/// drawing, the standard faceting outside one.
int arcChordsPerTurn(const QelGeProfile& profile, const KvDbDatabase* db);
/// The shoelace area: positive for a counter-clockwise polygon.
double signedArea(const std::vector<KvGePoint2d>& polygon);
/// The band between radii r0 and r1 of the arc from s to e about c (radius r, bulge b): a new
/// counter-clockwise ring of the two true arcs and the two radial ends, each corner mapped by
/// `map`.
QelGeRing* arcBand(const KvGePoint2d& c, double r, const KvGePoint2d& s, const KvGePoint2d& e, double b, double r0,
                   double r1, const std::function<KvGePoint2d(const KvGePoint2d&)>& map);
/// The faces of the straight skeleton of a simple counter-clockwise outline: faces[i] is the
/// region whose nearest outline edge is edge i, counter-clockwise from that edge's start. False
/// (faces empty or partial) where the skeleton cannot be had.
bool straightSkeletonFaces(const std::vector<KvGePoint2d>& outline, std::vector<std::vector<KvGePoint2d>>& faces);
/// Whether a roof's faces are its outline's straight skeleton: a concave outline (a corner turns
/// clockwise) whose edges all slope at one pitch and reach out alike (no gable, no edge of no
/// length). Other outlines take the lower envelope of the edge planes.
bool roofTakesSkeleton(const std::vector<KvGePoint2d>& outline, const std::vector<QelRoofEdge>& edges);
/// The faces of the weighted straight skeleton of a simple counter-clockwise outline: edge i's
/// line moves in by speeds[i] per unit of height (0: it stays, a gable), faces[i] is the plan of
/// its face counter-clockwise from the edge's start (empty for an edge that stays). False (faces
/// empty) where the skeleton cannot be had.
bool weightedSkeletonFaces(const std::vector<KvGePoint2d>& outline, const std::vector<double>& speeds,
                           std::vector<std::vector<KvGePoint2d>>& faces);
/// Whether a roof's faces are its outline's weighted skeleton: a concave outline with a gable or
/// edges of different pitches, every edge of some length, none reaching in.
bool roofTakesWeightedSkeleton(const std::vector<KvGePoint2d>& outline, const std::vector<QelRoofEdge>& edges);
/// The solid under a weighted-skeleton roof's faces (plans by edge, as roofSkeletonPlans gives
/// them), built face by face: the plate, each face's top, a wall over each gable and each step.
/// False (body empty) where the faces do not close into a solid. Exported, with the plans, for
/// the roof tests.
KV_EXPORT bool roofSkeletonSolid(const std::vector<KvGePoint2d>& outline, const std::vector<QelRoofEdge>& edges,
                                 double plate, const std::vector<std::vector<KvGePoint2d>>& plans, Volumod::Body& body);
/// The plans of a skeleton roof's faces by edge (empty for a gable), by whichever skeleton the
/// roof takes; false where it takes none or the skeleton cannot be had.
KV_EXPORT bool roofSkeletonPlans(const std::vector<KvGePoint2d>& outline, const std::vector<QelRoofEdge>& edges,
                                 std::vector<std::vector<KvGePoint2d>>& plans);
/// The polygon without the corners where it goes straight on (the modeler's unions of prisms
/// over neighbouring plans fail on a side that passes a neighbour's corner as a corner of its own).
std::vector<KvGePoint2d> withoutStraightCorners(std::vector<KvGePoint2d> polygon);
/// The prism of a polygon from z0 up by height.
Volumod::Body prism(const std::vector<KvGePoint2d>& polygon, double z0, double height);
/// Where a straight curtain wall's end meets a wall's end: the corner's member the curtain wall's
/// body takes in, and the wall's own footprint, which it gives up (curtain-wall coordinates,
/// counter-clockwise).
struct CurtainWallAtWallEnd {
    std::vector<KvGePoint2d> member, wallFootprint;
    // The footprint is taken away together with the next one's (walls meeting at a corner, whose
    // footprints share a line).
    bool withNext = false;
};
/// The plan of a straight curtain wall's body in its own coordinates, counter-clockwise: its band,
/// cut where the corner's member begins at an end joined in plan to another curtain wall, and
/// that member added at the ends where this curtain wall draws it. At an end that meets a wall's
/// end the band runs on to the end point, and `atWallEnds` says what the body adds and gives up
/// there. Empty when curved; then `atWallEnds` holds, at an end on a straight wall's length or where
/// walls meet, the walls' footprints the faceted band gives up, and where it shares a member with
/// other curtain walls, the piece of its first facet it gives up and the member it takes in (or,
/// where it keeps its band over another's, the other's band up to where that one stops).
std::vector<KvGePoint2d> curtainWallBodyOutline(const QelDbGridAssembly& wall,
                                                std::vector<CurtainWallAtWallEnd>& atWallEnds);
/// The gross body of a straight wall cut on the lines its plan outline is cut on where it joins
/// other walls (wall coordinates); false (body unchanged) where the plan draws no join.
bool joinedGrossBody(const QelDbWall& wall, Volumod::Body& body);
/// Reads the version that opens an object's own fields: the filer's error when
/// reading fails, eNewerVersion when it is below 1 or above newest, else eOk.
[[nodiscard]] Korv::ErrorStatus readVersion(KvDbDwgFiler* f, Korv::Int16 newest);
/// The same, handing out the version read (for fields added in later versions).
[[nodiscard]] Korv::ErrorStatus readVersion(KvDbDwgFiler* f, Korv::Int16 newest, Korv::Int16& version);
/// Applies a (non-sweep) body modifier to a component's body: 0 unite (an empty
/// body takes the modifier's), 1 subtract, 2 replace. Modeler failures throw.
void applyBodyModifier(const QelBodyModifier& modifier, Volumod::Body& body);
/// Applies a list's parts to a whole body: with `joinCodes` false by the body-modifier codes
/// (add, subtract, replace; parts that `skip` names or that sweep a profile are left out), with
/// it true by the parts shown where objects meet (`removeCode` taken away, the others added).
/// eModelerFailed (the body emptied) when the modeler refuses a step; an empty list leaves the body as it is.
[[nodiscard]] Korv::ErrorStatus applyBodyParts(const QelBodyPartList& list, bool joinCodes, int removeCode,
                                               Volumod::Body& body,
                                               const std::function<bool(const QelBodyModifier&)>& skip = {});
/// A wall's parts applied to its whole body: the body modifiers that belong to no component,
/// then the parts it shows where it meets other objects (2 taken away). Nothing for a wall
/// without parts.
[[nodiscard]] Korv::ErrorStatus applyWallParts(const QelDbWall& wall, Volumod::Body& body);
/// One wall component's body in wall coordinates (empty for width 0).
[[nodiscard]] Korv::ErrorStatus wallComponentBody(const QelDbWall* wall, const QelWallComponent& component,
                                                  Volumod::Body& body);
/// Files a cut line (null: none) and reads it back (3 and nothing read for a count above
/// 100000 or a non-finite point).
void writeCutLine(KvDbDwgFiler* f, const QelWallCutLine* line);
[[nodiscard]] Korv::ErrorStatus readCutLine(KvDbDwgFiler* f, QelWallCutLine& line, bool& present);
/// The point of the wall's baseline at that length along it from its start.
KvGePoint3d baselinePointAt(const QelDbWall& wall, double length);
/// Where an object `width` wide anchored in the wall `offset` along its baseline and `sill`
/// above its base stands: a straight wall's coordinate system moved there; in a curved wall the
/// baseline point at that arc length, x along the chord to the point one width further on, z the
/// wall's. 3 when those two points coincide.
[[nodiscard]] Korv::ErrorStatus placeInWall(const QelDbWall& wall, double offset, double width, double sill,
                                            KvGeMatrix3d& ecs);
/// A hole an opening cuts, made in the wall's coordinates as for a straight wall (from the
/// opening's offset along x), moved where the opening stands in a curved wall: through
/// the opening's own coordinate system. Nothing for a straight wall.
void placeHoleInWall(const QelDbWall& wall, const QelDbOpeningBase& opening, Volumod::Body& hole);
// How far beyond its faces a splayed or rebated hole must reach in the wall: 0 in a straight
// wall, in a curved one the sagitta of its farthest face over the hole's width.
double holeBeyondFaces(const QelDbWall& wall, const QelDbOpeningBase& opening);
/// The plan outline of a building object: its world body cut at its base elevation plus
/// the cut-plane height of the display configuration, or just above its bottom when that
/// plane misses it; `z` is the height of the cut. False when there is nothing to cut.
bool planCut(const QelDbGeo& geo, QelGeProfile& cut, double& z);
/// The same with the cut plane the height above the object's base elevation.
KV_EXPORT bool planCut(const QelDbGeo& geo, double cutHeight, QelGeProfile& cut, double& z);
// A curved wall's plan cut with its arcs back: the section of its faceted body runs along
// chords whose ends lie on the circles of the wall's faces and component edges; each run of
// such chords becomes the arc through its ends, and a chord piece cut short by a plane across
// the wall (a jamb) ends where that plane meets the circle. A straight wall's cut is left.
void restoreWallArcs(const QelDbWall& wall, QelGeProfile& cut);
// The same for a profile in other coordinates than the world's: `toProfile` takes world points
// there (a rigid motion, the wall's own coordinates among them).
void restoreWallArcs(const QelDbWall& wall, QelGeProfile& cut, const KvGeMatrix3d& toProfile);
/// One piece of a plan cut and the components that draw it: its boundary with the line, its area
/// with the hatch (each when present and visible), under the display component numbers given.
struct PlanCutPiece {
    QelGeProfile region;
    const QelDispCompEnt* line = nullptr;
    const QelDispCompHatch* hatch = nullptr;
    int lineIndex = 0, hatchIndex = 0;
    /// The wall component the piece shows (-1: none, the piece takes part in no join).
    int component = -1;
    /// With `ownOutline`, the boundary drawn is these open lines instead of the region's rings:
    /// what is left of the rings where a joined wall draws the line or none is drawn.
    struct Chain {
        std::vector<KvGePoint2d> points;
    };
    std::vector<Chain> outline;
    /// Rings drawn whole beside the chains (those with arcs, which take part in no join).
    QelGeProfile wholeRings;
    bool ownOutline = false;
    /// A curved wall's piece: per ring of the region, the segments an earlier ply draws (empty:
    /// every segment drawn).
    std::vector<std::vector<bool>> drawnByEarlier;
};
/// A straight wall's plan pieces joined with the straight walls it meets (behaviour register,
/// "Walls joined in plan"): each component piece is cut and extended as the wall's joined
/// section gives that component (L mitred, T at the other wall's face), and its outline leaves
/// out the lines it shares with the same component of a wall of the same style, and the lines
/// it shares with another wall's piece that stands before it in the block. Curved walls join
/// alike (their pieces drawn with their arcs, segments left out one by one); a straight wall
/// stopped at a curved wall's face leaves its end's arc to that wall. Pieces of walls without
/// connections and pieces of no component stay as they are.
void joinWallPlanPieces(const QelDbWall& wall, std::vector<PlanCutPiece>& pieces);
/// The boundaries of the pieces in order, then their hatches, each under its component (colour,
/// linetype, lineweight, the component object and its number pushed for the time).
// With `keepArcs`, or for a piece whose segments are left out one by one, the arcs of a piece's
// region are streamed as arcs (a curved wall's plan cut with its arcs restored); otherwise every
// ring is one closed polyline.
void streamPlanCutPieces(QelStreamKorv& stream, const std::vector<PlanCutPiece>& pieces, double z,
                         bool keepArcs = false);
/// The host's object snap of building objects (kvdb::setOsnapHook): the nearest point of
/// the plan outline, at the height of the cut.
[[nodiscard]] Korv::ErrorStatus snapToPlanOutline(const KvDbEntity* entity, KvDb::OsnapMode mode,
                                                  const KvGePoint3d& pick, KvArray<KvGePoint3d>& points);
/// The body of a roof slab whose side faces lean by their edges' angles (slab coordinates),
/// from z0 to z1 over its underside (a ply's slice of it): 3 when the cuts do not match the
/// outer ring, 153 when the modeler refuses.
[[nodiscard]] Korv::ErrorStatus leaningSlabBody(const QelGeProfile& outline, double z0, double z1,
                                                const std::vector<QelRoofSlabEdgeCut>& cuts, Volumod::Body& body,
                                                const KvDbDatabase* db);
} // namespace qelarch
