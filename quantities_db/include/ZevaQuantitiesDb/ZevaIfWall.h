#pragma once
/// \file The wall adapter: pointed at one host wall with setObject, it measures the wall for
/// the quantity take-off. It never opens, closes or owns the wall; the caller keeps it open
/// for read while it asks. Bodies and curves are cached per wall and operation while the
/// caches are on (a calculation run switches them on at its start and off at its end).
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "ZevaQuantitiesDb/ZevaIfAdapterFrame.h"
#include "kvbase/ErrorStatus.h"
#include "kvge/KvGePoint2d.h"
#include "kvge/KvGePoint3d.h"

class KvDbObject;
class KvGeCircArc3d;
class KvGeCurve3d;
class KvGeLineSeg3d;
class KvGePlane;
class KvGeVector3d;
class KvRxObject;
class QelDbWall;
class QelGePolyline2d;
class QelDbWallStyle;
class QelRmCString;
class QzQntWallData;
class QzQntWallPlyData;
class QzQuantitiesData;
namespace Volumod {
class Body;
class Face;
class Plane;
} // namespace Volumod

class ZEVA_QNTDB_API ZevaIfWall {
public:
    /// The plan points of one component's two edges (left: side flag true).
    struct JnWallPoints {
        KvGePoint2d leftStart;
        KvGePoint2d leftEnd;
        KvGePoint2d rightStart;
        KvGePoint2d rightEnd;
    };
    /// A curve-cache entry: one owned wall curve or one owned component-point table.
    struct JnCurveEntry {
        std::unique_ptr<KvGeCurve3d> curve;
        std::unique_ptr<QzArray<JnWallPoints>> points;
    };

    virtual ~ZevaIfWall();
    /// The adapter singleton, created on first use.
    static ZevaIfWall* instance();
    /// The wall the following calls measure (null: none); kept unchecked.
    void setObject(KvRxObject* object) { mObject = object; }
    KvRxObject* object() const { return mObject; }

    /// The wall style's name from the style dictionary of the wall's drawing: 3 null object,
    /// 46 not a wall; 0 otherwise (the text untouched when the dictionary cannot be read).
    [[nodiscard]] virtual Korv::ErrorStatus getStyleName(KvDbObject* object, QelRmCString& text);
    /// The wall style's description (text emptied first): 3 null object, 46 not a wall,
    /// the style's open status when it cannot be opened.
    [[nodiscard]] virtual Korv::ErrorStatus getStyleDescription(KvDbObject* object, QelRmCString& text);
    /// The host's notes of the wall, with the host's status.
    [[nodiscard]] virtual Korv::ErrorStatus getNotes(KvDbObject* object, QelRmCString& text);
    /// The host's component bodies of the wall in its own coordinates (position = component,
    /// null for a component without body), cached per wall and switch set while the cache is
    /// on and retried once at a finer modeler epsilon: 15 without wall, 153 when the host
    /// query threw, else the host's status. The caller passes an empty list and owns the bodies.
    [[nodiscard]] virtual Korv::ErrorStatus getIfComponentBodies(QelDbWall* wall, KvArray<void*>& bodies, bool opt3d,
                                                                 bool optC, bool optM, bool optO, bool optI, bool optBm,
                                                                 bool optOe);
    /// The host's shrink-wrap body of the wall in its own coordinates, cached and retried
    /// like the component bodies.
    [[nodiscard]] virtual Korv::ErrorStatus getIfShrinkWrapBody(QelDbWall* wall, Volumod::Body& body, bool optC,
                                                                bool optM, bool optO, bool optI, bool optBm);
    /// Cuts the body in place, keeping the part opposite the plane's normal; retried once
    /// at a finer epsilon from the untouched body. False when both cuts fail (body unchanged).
    virtual bool sectionBody(Volumod::Body& body, const Volumod::Plane& plane);
    /// The room calculation's bodies of the current wall in world coordinates with their
    /// component numbers (the caller passes empty lists and owns the bodies): with the
    /// openings cut, and, when the drawing asks to consider refurbishment in room
    /// quantities, without the openings of the unwanted state (erased for the time of the
    /// host query and restored on every path). flagS/flagR apply the displayed-geometry cut
    /// for the wall and for each opening. False without a wall, for a wall open for write,
    /// when the host bodies fail, the modeler refuses a displayed-geometry cut or an anchored
    /// object is neither an opening nor a window assembly (the lists are then empty).
    virtual bool simpleBody(QzArray<Volumod::Body*>& bodies, KvArray<int>& componentNumbers, bool flagR, bool flagS);
    /// The same bodies with the openings not cut, and the openings' cutters (world
    /// coordinates) that simpleBody subtracts from every ply they overlap, so that a caller
    /// who unites the plies cuts each opening once (the caller passes empty lists and owns
    /// all bodies). False as for simpleBody.
    virtual bool simpleBodyAndCutters(QzArray<Volumod::Body*>& bodies, KvArray<int>& componentNumbers,
                                      QzArray<Volumod::Body*>& cutters, bool flagR, bool flagS);
    /// Whether the room's wall body (simpleBody's plies with flagR and flagS, cut by
    /// updateDisplayedGeometryWithRoofs and united) is the solid the wall shows in the model
    /// (its body streamed through the current model set), so that the one serves for the
    /// other: a wall of the working drawing whose components unite to its body, shown by
    /// the host's own model representation (no displayed-geometry cut, no roofs cutting it),
    /// not a dormer's wall and without openings the room quantities leave out.
    virtual bool roomBodyIsModelBody(QelDbWall* wall);
    /// Cuts the given bodies (world coordinates) in place: by the roofs that cut the wall
    /// when walls are shown by this system's own representations (nothing at all when the
    /// priorities switch the wall/mass-element relation off), and a dormer wall by its
    /// dormer's planes. The wall is only read; the list keeps its length and order.
    virtual void updateDisplayedGeometryWithRoofs(QelDbWall* wall, QzArray<Volumod::Body*>& bodies);
    // ---- component bodies (world coordinates; the caller passes empty lists and owns the
    // bodies; entry k belongs to the component numbers[k], components without a body are
    // left out). Cached per wall and switch set while the body cache is on.
    /// As the host gives them cleaned up with the walls they meet, body modifiers applied;
    /// flagS applies the displayed-geometry cut, flagR once more for each anchored opening.
    /// False without a wall, when the host bodies fail, the modeler refuses a displayed-geometry
    /// cut or an anchored object is neither an opening nor a window assembly (the lists are
    /// then empty): uncut bodies would overstate the wall.
    virtual bool components(QzArray<Volumod::Body*>& bodies, KvArray<int>& componentNumbers, bool flagR, bool flagS);
    /// Without openings; flagS: the displayed-geometry cut leaving slabs and mass elements
    /// out, and a dormer wall cut by its dormer's planes; flagBm: body modifiers applied.
    /// False as for components.
    virtual bool componentsWithoutOpenings(QzArray<Volumod::Body*>& bodies, KvArray<int>& componentNumbers, bool flagR,
                                           bool flagS, bool flagBm);
    /// As componentsWithoutOpenings, with what walls joining from the side took given back,
    /// cut by the roofs (flagUr) and always by the displayed geometry (flagS: without slab
    /// and mass-element cutters, else without any roof, slab or mass-element cutter). False as
    /// for components, and when the roofs' cut throws.
    virtual bool componentsWithoutOpenings2(QzArray<Volumod::Body*>& bodies, KvArray<int>& componentNumbers, bool flagR,
                                            bool flagS, bool flagBm, bool flagUr);

    // ---- plies, materials, width, height, volume
    /// Distance of each component's left (right) edge from the outermost left (right)
    /// component's: 3 no object, 2 not a wall, else the style's open status.
    [[nodiscard]] virtual Korv::ErrorStatus getPlyOffsets(QzArray<double>& left, QzArray<double>& right);
    /// The components' materials (as many as the style has components and names): 3 null
    /// object or no style, 46 not a wall, else the material manager's status.
    [[nodiscard]] virtual Korv::ErrorStatus getMaterial(KvDbObject* object, QzArray<QelRmCString>& materials);
    /// The materials appended to the text, separated by "; ".
    [[nodiscard]] virtual Korv::ErrorStatus getMaterial(KvDbObject* object, QelRmCString& text);
    /// From the outermost left to the outermost right component edge: 46 not a wall.
    [[nodiscard]] virtual Korv::ErrorStatus getWidth(KvDbObject* object, double& width);
    /// The lower of the heights on either side of a vertical cut along the baseline: 3 null
    /// object or no baseline, 15 not a wall, 335 no bodies, 153 the modeler failed.
    [[nodiscard]] virtual Korv::ErrorStatus getHeight(const KvDbObject* object, bool option, double& height);
    /// The volume of each component with a body, after what walls it runs into took:
    /// volumes[component number] (the caller's table holds kMaxComponents entries; later
    /// components are not measured). 3 null object or no bodies, 46 not a wall.
    [[nodiscard]] virtual Korv::ErrorStatus getVolume(KvDbObject* object, double* volumes, bool option);
    /// The volume of the whole wall: 46 not a wall, else the style's open status.
    [[nodiscard]] Korv::ErrorStatus getVolume(double& volume);

    // ---- curves and faces
    /// The wall's outer edge on one side (world coordinates, at the base level): a line
    /// segment for a straight wall, an arc for a curved one, copied into `curve` when it is
    /// of that kind. 335 no object, 46 not a wall or a curve of the other kind, 15 no edge.
    [[nodiscard]] virtual Korv::ErrorStatus getWallCurve(bool leftSide, KvGeCurve3d& curve);
    /// Sorts the faces of one component by side (straight wall: left/right, curved wall:
    /// convex/concave). 335 no object, 46 not a wall, 3 index beyond the components.
    [[nodiscard]] virtual Korv::ErrorStatus getFaces(const QzArray<Volumod::Face*>& faces, const int& index,
                                                     QzArray<Volumod::Face*>& first, QzArray<Volumod::Face*>& second);
    /// Sorts the body's faces by direction alone (across the wall, or radially); with
    /// sweptOnly only for a swept component. False without body, wall or such a component.
    virtual bool getFacesSweeps(Volumod::Body* body, const int& index, QzArray<Volumod::Face*>& first,
                                QzArray<Volumod::Face*>& second, bool sweptOnly);

    // ---- lengths
    /// Left, middle and right length of each component with a body, in tables indexed by
    /// component number (kMaxComponents entries). 3 no object or bodies, 46 not a wall,
    /// 2 neither straight nor curved, 335 curved without arc.
    [[nodiscard]] virtual Korv::ErrorStatus getLength(KvDbObject* object, double* left, double* middle, double* right,
                                                      bool flagR);
    /// The plan lengths of the wall's outer edges: 3 no object, 46 not a wall, 335 no edge.
    [[nodiscard]] virtual Korv::ErrorStatus getLength(KvDbObject* object, double& rightEdge, double& leftEdge);
    /// The length along the baseline: 3 no object or baseline, 46 not a wall, 153 modeler failure.
    [[nodiscard]] virtual Korv::ErrorStatus getMiddleLength(const KvDbObject* object, double& length, bool flagR,
                                                            bool flagS);

    // ---- areas and the quantity record
    /// One side of the whole wall (side true: left): the area of the outermost component's
    /// faces on that side with their side neighbours, and their height. 335 no object,
    /// 46 not a wall, 3 no bodies, 153 the union failed.
    [[nodiscard]] virtual Korv::ErrorStatus getArea(double& area, double& height, bool side, bool flagR);
    /// The component table: per component number (kMaxComponents entries each) the left,
    /// middle and right area, the start and end front areas and the left, middle and right
    /// height. 3 no object or bodies, 46 not a wall, 2 neither straight nor curved, 335
    /// curved without arc; else the status of the last component measure.
    [[nodiscard]] Korv::ErrorStatus getArea(KvDbObject* object, double* const leftArea, double* const middleArea,
                                            double* const rightArea, double* const startFront, double* const endFront,
                                            double* const leftHeight, double* const middleHeight,
                                            double* const rightHeight, bool flagR);
    /// The area of the wall's surface half-way through its thickness: 3 no object, 46 not a
    /// wall, 153 the union failed or the wall's bodies could not be had (area 0).
    [[nodiscard]] virtual Korv::ErrorStatus getMiddleArea(const KvDbObject* object, double& area, bool flagR,
                                                          bool flagS);
    /// A new wall record in `record` (the caller deletes it, also on a failure status) filled
    /// under the flags of word 1: 0x8 style texts, 0x40 volume, 0x2000 area (with
    /// mCalcFromOwner); width, height, material, style name and the plies always, the length
    /// with mCalcFromOwner. 46 not a wall, 6 no memory (record null), else the style's status.
    [[nodiscard]] virtual Korv::ErrorStatus getQuantities(const uint64_t& word1, const uint64_t& word2,
                                                          QzQuantitiesData*& record, bool noRefurbishFilter,
                                                          QzArray<uint16_t> refurbishStates);

    /// Records in `relations` the slabs and mass elements that meet each wall of the list:
    /// those of a lower display priority whose united bodies overlap the wall's body, and
    /// the slabs and mass elements the wall's attached-object items of kind 2 name
    /// (break-throughs and volume rooms never; composite roofs only through an item). A
    /// wall gets an entry only when some candidate lies below its priority; an entry that
    /// is there already stays. Always 0; this adapter and the structure and freeform
    /// adapters point at the last object handled afterwards.
    [[nodiscard]] virtual Korv::ErrorStatus
    getSlabsAndMassElemFor(const QzArray<QzDbObjectId>& walls,
                           std::map<QzDbObjectId, QzArray<QzDbObjectId>>& relations);

    /// Whether area and length come from the wall's own side measures (the default).
    virtual void setBCalcFromOwner(bool calc) { mCalcFromOwner = calc; }
    /// Switches body and curve caches; `clear` deletes what they hold.
    virtual void setBodyCacheActive(bool active, bool clear);

    const QzAdapterBodyCache& bodyCache() const { return mBodyCache; }
    bool isCurveCacheActive() const { return mCurveCacheActive; }
    bool calcFromOwner() const { return mCalcFromOwner; }

    /// The vertical extent of the distinct vertices on the faces' edge loops (null faces
    /// skipped): 3 for an empty list, height 0.
    [[nodiscard]] static Korv::ErrorStatus getMaximumHeight(const QzArray<Volumod::Face*>& faces, double& height);

    /// The size of the per-component tables (volumes, lengths, areas).
    static constexpr int kMaxComponents = 20;
    /// The outward directions at both ends of the arc (from its second sample to its first,
    /// from its last but one to its last, of 111): 335 when it cannot be sampled. Members'
    /// curved ends are measured by it too.
    [[nodiscard]] static Korv::ErrorStatus getDirection(const KvGeCircArc3d& arc, KvGeVector3d& startDirection,
                                                        KvGeVector3d& endDirection);

protected:
    ZevaIfWall();
    /// The plan points of one edge of a component (wall coordinates, at half the base
    /// height; the origin when the host has none): 15 without a wall, else the style's open status.
    [[nodiscard]] Korv::ErrorStatus getComponentPoints(QelDbWall* wall, const int& index, const bool& leftSide,
                                                       KvGePoint2d& start, KvGePoint2d& end);
    /// The polyline's line segments and arcs as 3D curves at z 0 (both lists emptied first).
    static void intoKvGeCurves(QelGePolyline2d* polyline, QzArray<KvGeLineSeg3d>& lines, QzArray<KvGeCircArc3d>& arcs);
    /// The face's plane through the centre of its bounding box: 3 without a face.
    [[nodiscard]] static Korv::ErrorStatus getPlane(Volumod::Face* face, KvGePlane& plane);
    /// The width of one component: the x extent of its sweep profile or the y extent of
    /// its replacing body modifier (useModifiers), else the distance of its two edges.
    [[nodiscard]] Korv::ErrorStatus getPlyWidth(QelDbWall* wall, QelDbWallStyle* style, const int& component,
                                                double& width, bool useModifiers);
    /// Side and middle lengths of one straight component body between the wall's ends: 153
    /// when the modeler refused the middle cut (the middle is then 0, the sides are kept).
    [[nodiscard]] Korv::ErrorStatus getLinearLength(QelDbWall* wall, Volumod::Body* body, const KvGeLineSeg3d& leftEdge,
                                                    const KvGeLineSeg3d& rightEdge, double& left, double& middle,
                                                    double& right);
    /// The plan distance of the face vertices nearest to start and end: 3 without faces.
    [[nodiscard]] static Korv::ErrorStatus getLinearLength(const QzArray<Volumod::Face*>& faces,
                                                           const KvGePoint2d& start, const KvGePoint2d& end,
                                                           double& length);
    /// Convex, middle and concave lengths of one curved component body.
    [[nodiscard]] Korv::ErrorStatus getArcLength(QelDbWall* wall, Volumod::Body* body, const KvGePoint3d& centre,
                                                 const double& width, double& convex, double& middle, double& concave,
                                                 bool outermostRight, bool outermostLeft);
    /// The arc through the face vertices nearest to start and end: 3 without faces.
    [[nodiscard]] static Korv::ErrorStatus getArcLength(const QzArray<Volumod::Face*>& faces, const KvGePoint2d& start,
                                                        const KvGePoint2d& end, double& length);
    /// Left, middle and right area and height of one straight component body: 153 when the
    /// modeler refused the middle cut (the middle is then 0, the sides are kept).
    [[nodiscard]] Korv::ErrorStatus getLinearArea(QelDbWall* wall, Volumod::Body* body, const KvGeLineSeg3d& leftEdge,
                                                  const KvGeLineSeg3d& rightEdge, double& leftArea, double& middleArea,
                                                  double& rightArea, double& leftHeight, double& middleHeight,
                                                  double& rightHeight);
    /// The same by face direction alone (swept components): one height.
    [[nodiscard]] static Korv::ErrorStatus getLinearAreaSweep(QelDbWall* wall, Volumod::Body* body, double& leftArea,
                                                              double& middleArea, double& rightArea, double& height);
    /// Convex (left), middle and concave (right) area and height of one curved component body.
    /// The middle surface of a curved component: the body cut by each convex face's plane moved
    /// half the width towards the centre; the faces of the cut facing out (within 10 degrees).
    void arcMiddleFaces(Volumod::Body& body, const QzArray<Volumod::Face*>& convex, const KvGePoint3d& centre,
                        double width, QzArray<Volumod::Face*>& middle);
    /// The area and the length along the arc of that middle surface on `meanRadius` (false when
    /// there is none): where a joint's cut meets a curved wall at a slant its sides' mean is not
    /// its middle.
    bool arcMiddle(const Volumod::Body& body, const KvGePoint3d& centre, double width, double meanRadius, double& area,
                   double& length);
    /// The area and the length along the arc of a curved wall's middle surface, its bodies cut at
    /// the walls it runs into (3 without an arc, 153 when the modeler fails).
    Korv::ErrorStatus jointMiddle(QelDbWall* wall, bool flagR, double& area, double& length);
    /// The mean radius and the width between the left edge of component `left` and the right edge
    /// of component `right` of a curved wall.
    void arcRadii(QelDbWall* wall, int left, int right, double& meanRadius, double& width);
    [[nodiscard]] Korv::ErrorStatus getArcArea(QelDbWall* wall, Volumod::Body* body, const KvGePoint3d& centre,
                                               const double& width, const double& meanRadius, double& leftArea,
                                               double& middleArea, double& rightArea, double& leftHeight,
                                               double& middleHeight, double& rightHeight, bool rightEdge,
                                               bool leftEdge);
    /// The same by face direction alone (swept components of curved walls): one height.
    [[nodiscard]] static Korv::ErrorStatus getArcAreaSweep(QelDbWall* wall, Volumod::Body* body, double& leftArea,
                                                           double& middleArea, double& rightArea, double& height);
    /// The areas of the body's faces in the start and in the end plane: 3 without a body.
    [[nodiscard]] static Korv::ErrorStatus getFrontArea(const Volumod::Plane& startPlane,
                                                        const Volumod::Plane& endPlane, Volumod::Body* body,
                                                        double& startArea, double& endArea);
    /// One ply record per component that passes the refurbishment filter: 335 no object,
    /// 46 not a wall, else the style's open status.
    [[nodiscard]] Korv::ErrorStatus getPlyQuantities(QzArray<QzQntWallPlyData>& plies, bool noRefurbishFilter,
                                                     QzArray<uint16_t> refurbishStates);
    /// Adds the reveal areas of the wall's anchored openings (the reveal adapter's) to the
    /// record: totals under flags 0x10 (inner) and 0x20 (outer), per ply when an opening
    /// gives lists of equal length. Unless the caller switches the refurbishment filter off
    /// (and with the refurbishment service there) only openings of the asked states count,
    /// and their lists lose the components the ply records leave out, so that entry k stays
    /// with ply k.
    void addRevealAreas(QelDbWall* wall, const KvDbObject* style, uint64_t word1, QzQntWallData& data,
                        bool noRefurbishFilter, const QzArray<uint16_t>& refurbishStates);
    /// The faces with normal n of the body cut through `at` (normal n, the part opposite n
    /// kept): the cut surface half-way through a component. The cut body is kept in `cut`.
    /// False when the modeler refused the cut (no faces, `cut` empty).
    [[nodiscard]] bool middleFaces(const Volumod::Body& body, const KvGePoint3d& at, const KvGeVector3d& n,
                                   Volumod::Body& cut, QzArray<Volumod::Face*>& faces);
    /// Subtracts from each body the bodies of the walls this wall runs into (T-junctions;
    /// walls meeting end to end are left alone). 153 when the modeler refused a cut: that body
    /// keeps what the refused cut should have taken, the other cuts are still made. Without
    /// `connections` only the joints with curved walls, which the host's clean-up leaves whole.
    /// The bodies that cut, in drawing coordinates, are appended to `tools` when it is given.
    [[nodiscard]] Korv::ErrorStatus cutByWallsRunInto(QelDbWall* wall, QzArray<Volumod::Body*>& bodies,
                                                      bool connections = true,
                                                      std::vector<Volumod::Body>* tools = nullptr);
    /// Whether the wall, clean-up on, runs into a wall at a joint with a curved wall (a T the
    /// host's clean-up leaves whole, so that the style's edges run on through it).
    bool runsIntoCurvedJoint(const QelDbWall* wall) const;
    /// The lengths of the wall's outer sides (the left edge's component's left side, the right
    /// edge's component's right side) on its bodies cut at the walls it runs into: along their
    /// arcs on a curved wall, along their lines on a straight one.
    Korv::ErrorStatus cutEdgeLengths(QelDbWall* wall, int leftmost, int rightmost, double& rightEdge, double& leftEdge);
    /// Which component bodies a measure takes: componentsWithoutOpenings(flagR, true, true),
    /// componentsWithoutOpenings2(flagR, flagS, true, true) or components(flagR, flagS).
    enum class BodyVariant { kWithoutOpenings, kWithoutOpenings2, kComponents };
    /// The variant's bodies of `object` (the adapter pointed at it meanwhile), appended to
    /// the lists; false when the variant fails.
    bool bodiesOf(const KvDbObject* object, BodyVariant variant, bool flagR, bool flagS,
                  QzArray<Volumod::Body*>& bodies, KvArray<int>& numbers);
    /// The variant's bodies of `object` after what the walls it runs into took (with
    /// componentsWithoutOpenings2, flagS set): 3 no object or no bodies, 46 not a wall, 153
    /// when a wall it runs into could not be cut off (its measures would hold that wall's share).
    [[nodiscard]] Korv::ErrorStatus trimmedBodiesOf(KvDbObject* object, BodyVariant variant, bool flagR,
                                                    QzArray<Volumod::Body*>& bodies, KvArray<int>& numbers);
    /// Points the adapter at another object for one scope (the measures that take an
    /// object ask the component variants, which measure the current object).
    class MeasuredObject {
    public:
        MeasuredObject(ZevaIfWall& adapter, const KvDbObject* object);
        ~MeasuredObject();
        MeasuredObject(const MeasuredObject&) = delete;
        MeasuredObject& operator=(const MeasuredObject&) = delete;

    private:
        ZevaIfWall& mAdapter;
        KvRxObject* mOld;
    };
    /// The wall's component bodies in world coordinates as if it had no openings and no
    /// clean-up (position = component, entries may be null; the caller passes an empty list
    /// and owns the bodies). Uses the object cache's temporary copy when it can; otherwise
    /// erases the openings and switches the clean-up off for the host query, restoring both
    /// on every path. 3 without a wall, else 0 (the list as far as it could be filled).
    [[nodiscard]] Korv::ErrorStatus getSimpleBodies(QelDbWall* wall, KvArray<void*>& bodies);
    /// Stores copies of the bodies under the key while the body cache is on.
    void storeBodies(const JnCacheData& key, const KvArray<void*>& bodies, const KvArray<int>& numbers);
    /// One wall's cut at the walls it runs into, as cutByWallsRunInto made it while the caches
    /// were on: kept for the next measure of the same bodies, as long as the wall and each wall
    /// it runs into keep their modification stamps.
    struct JnJointCut {
        std::vector<std::pair<KvDbObjectId, uint64_t>> walls; // the wall first, then those it runs into
        std::vector<uint64_t> input;                          // the bodies cut, as bodySignature gives them
        std::vector<Volumod::Body> bodies;                    // the same bodies after the cut
        std::vector<Volumod::Body> tools;
        Korv::ErrorStatus status = Korv::eOk;
    };
    /// The bodies' geometry bit for bit (corners, face planes, each loop's corners and edge
    /// kinds), in their order: two lists are equal when the bodies are the same.
    static std::vector<uint64_t> bodySignature(const QzArray<Volumod::Body*>& bodies);
    KvRxObject* mObject = nullptr;
    QzAdapterBodyCache mBodyCache;
    std::map<JnCacheData, JnCurveEntry> mCurveCache;
    std::map<std::pair<KvDbObjectId, bool>, JnJointCut> mJointCuts; // by the wall and `connections`
    bool mCurveCacheActive = false;
    bool mCalcFromOwner = true;

private:
    static QzAutoPtr<ZevaIfWall> mInstance;
};
