#pragma once
/// \file The room side of the quantity calculation service: for each area room the
/// building parts that bound it (walls, floor and ceiling slabs, roofs, roof slabs,
/// members), their bodies, and the room-side records of each of them. The class
/// derives from the building-part engine and is itself derived from by the output
/// managers; the calculation service's `instance()` makes the most derived class.
#include <array>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupData.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"
#include "ZevaQuantitiesDb/JnRoomOpeningHelper.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "kvbase/ErrorStatus.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeVector3d.h"
#include "mfcx/CString.h"
#include "qelprofile/QelGeProfile.h"
#include "volumod/Body.h"

class KvDbEntity;
class KvDbObject;
class KvRxClass;
class QelDbGeo;
class ZevaDbAreaRoom;
class ZevaDbRoomGroup;
class ZevaQntSubArea;
class ZevaDbQntRoomCalculation;
class ZevaQntRoom;
class ZevaQntSubEntity;

class ZEVA_QNTDB_API JnDbQntRoomCalculationManager : public JnDbQntCalculationManagerImp {
public:
    using QzQntRoomData = JnDbQntRoomCalculationData::QzQntRoomData;

    // ---- records -----------------------------------------------------------------

    /// A slab met by the current room; `ceiling` is set for a ceiling candidate.
    struct ZEVA_QNTDB_API JnSlabArea {
        QzDbObjectId slab;
        bool ceiling = false;
    };

    /// Body and geometric values of one bounding object, kept in the body map while
    /// rooms are calculated. A new record has a null class, empty bodies, zero points
    /// and vectors, identity matrices, zero reals and default planes.
    struct ZEVA_QNTDB_API JnBodyRecord {
        JnBodyRecord();
        JnBodyRecord(const JnBodyRecord& other);
        JnBodyRecord(JnBodyRecord&& other) noexcept;
        JnBodyRecord& operator=(const JnBodyRecord& other);
        JnBodyRecord& operator=(JnBodyRecord&& other) noexcept;
        /// Empties both bodies before they go.
        ~JnBodyRecord();

        /// Exact run-time class of the object.
        KvRxClass* objectClass = nullptr;
        Volumod::Body body;
        /// Empty when built; the context preparation may fill it.
        Volumod::Body secondBody;
        /// Smallest and largest x, y, z over the body's vertices.
        KvGePoint3d lowerCorner, upperCorner;
        KvGeMatrix3d objectMatrix, secondMatrix;
        KvGePoint3d location;
        KvGeVector3d normal, direction;
        /// Wall: its base height; slab: its thickness; 0 otherwise.
        double size = 0.0;
        /// Slab: its slope angle; 0 otherwise.
        double slope = 0.0;
        int shapeClass = 0;
        /// Slabs and roof slabs: the planes of the top and the bottom face.
        Volumod::Plane topPlane, bottomPlane;
    };
    using BodyMap = std::map<QzDbObjectId, JnBodyRecord>;

    /// The geometry and bounding objects of the room being calculated.
    struct ZEVA_QNTDB_API JnRoomContext {
        QzDbObjectId room;
        /// The room's profile in world coordinates, segments with absolute reference data.
        QelGeProfile roomOutline;
        /// The room outline with the segments of columns standing in it.
        QelGeProfile outlineWithColumns;
        /// The room outline in which the segments of columns belong to the neighbouring wall.
        QelGeProfile workingOutline;
        KvGeMatrix3d roomMatrix;
        double baseElevation = 0.0;
        double lowestWallTop = 4294967295.0;
        double highestWallTop = -4294967295.0;
        QzArray<QzDbObjectId> walls, ceilingSlabs, floorSlabs, roofs, roofSlabs, members;
        double topElevation = 0.0;
        double bottomElevation = 0.0;
        Volumod::Plane topPlane, bottomPlane;
        /// The wall to which each column segment was given.
        std::map<QzDbObjectId, QzDbObjectId> columnWalls;
        /// Reduction and change flags of the room in the stored calculation (0, true, true for a new room).
        double storedReduction = 0.0;
        bool storedWallAreaChanged = true;
        bool storedSlabAreaChanged = true;
    };

    // ---- life ------------------------------------------------------------------------

    /// Members at their defaults; the material names read from the materials file
    /// (resource text 5044 alone when it names none), the first being the default material.
    JnDbQntRoomCalculationManager();
    ~JnDbQntRoomCalculationManager() override;

    // ---- operations of the service (room side) ----------------------------------------

    /// Recalculates the rooms of a stored room calculation into `records`: 15 without
    /// settings, the status of reading the calculation, 3 when the room-calculation
    /// dictionary or the calculation does not open, else the status of the last step
    /// that failed. The room caches and the facet deviation are as before on every path.
    [[nodiscard]] Korv::ErrorStatus collectRoomsOfCalculation(const KvDbObjectId& calculation,
                                                              JnDbQntRoomCalculationData& records) override;
    /// The room whose measuring the solid modeler broke off with an error in the last
    /// collectRoomsOfCalculation (it passes the modeler's error on); null after a run
    /// that ended, or broke off elsewhere.
    const QzDbObjectId& refusedRoom() const { return mRefusedRoom; }
    /// That room as a message names it: its number and description, and its storey (empty
    /// when it has none). False when there is none or it does not open.
    bool refusedRoomName(CString& name, CString& storey) const;
    /// The room take-off for the areas service. With `name` the stored calculation of
    /// that name is read; without, the rooms (all area rooms when `rooms` is empty) are
    /// measured anew and the entries of the last used stored calculation carried over.
    /// Always 0; a room, calculation or dictionary that does not open gives a shorter list.
    [[nodiscard]] Korv::ErrorStatus calculateRooms(const KvDbObjectIdArray& rooms, QzArray<QzRoomQntData>& records,
                                                   const CString& name) override;
    /// Switch the priorities' cutting bodies, the object cache and the adapters' body
    /// caches on (off); switching on empties the body map unless already on, switching
    /// off always empties it. Always 0.
    [[nodiscard]] Korv::ErrorStatus activateRoomBodyCaches() override;
    [[nodiscard]] Korv::ErrorStatus deactivateRoomBodyCaches() override;
    /// True when the room's refurbishment classification is 1 (`ignoreDemolished` set) or 2 (clear).
    bool matchesRefurbishClassification(const ZevaDbAreaRoom* room, bool ignoreDemolished) override;
    /// An area room is left out as matchesRefurbishClassification leaves it out; a room
    /// group when it has members and every one of them (nested groups and rooms of other
    /// drawings followed) would be; any other object is kept.
    bool getRoomSurfacesForFloorFinish(const KvDbObject* object, bool ignoreDemolished,
                                       const CString& drawingName) override;
    /// The floor finish of every member room (nested groups followed; members in other
    /// drawings read from those drawings, an empty entry when they cannot be read):
    /// 3 null id, 15 when the group does not open.
    [[nodiscard]] Korv::ErrorStatus getRoomGroupFloorFinishes(const KvDbObjectId& group,
                                                              QzArray<CString>& finishes) override;
    // Kept free; they answer 1 whatever they are given.
    [[nodiscard]] Korv::ErrorStatus reservedOperation1() override;
    [[nodiscard]] Korv::ErrorStatus reservedOperation3() override;

    // ---- stored room calculations ------------------------------------------------------

    /// A new stored calculation that belongs to no drawing yet (the caller owns it), with
    /// the data applied: the status of applyRoomCalculationData.
    [[nodiscard]] Korv::ErrorStatus createRoomCalculation(JnDbQntRoomCalculationData& data,
                                                          ZevaDbQntRoomCalculation*& calculation) override;
    /// The stored calculation (or, for a null id, the drawing's rooms and groups all
    /// selected) into `data`: 3 no dictionary or range dictionary, 22 record does not open.
    [[nodiscard]] Korv::ErrorStatus getRoomCalculationData(const KvDbObjectId& calculation,
                                                           JnDbQntRoomCalculationData& data) override;
    /// The all-rooms flag: 3 (and false) for a null or invalid id, 22 when it does not open.
    [[nodiscard]] Korv::ErrorStatus getAllRoomsSelected(const KvDbObjectId& calculation, bool& all) override;
    /// Writes the fields the data's mask names into the record (open for write); 15 null record.
    [[nodiscard]] Korv::ErrorStatus applyRoomCalculationData(ZevaDbQntRoomCalculation* calculation,
                                                             JnDbQntRoomCalculationData& data) override;
    /// Stores the data under its name in the working drawing, made when new; true when stored.
    bool saveRoomCalculation(JnDbQntRoomCalculationData& data) override;
    /// The selection entries of the drawing's room groups, then its rooms, each part by number.
    void getRoomSelectionList(const ZevaDbQntRoomCalculation* calculation,
                              QzArray<JnDbQntRoomCalculationData::QzQntRoomSelectionData>& out);
    /// Orders entries by their number text (equal numbers keep their order).
    static void sortSelectionByNumber(QzArray<JnDbQntRoomCalculationData::QzQntRoomSelectionData>& entries);
    /// One record per quantity number of a record that stands for several (types 1, 12,
    /// 13, 14); records of other types once, as they are.
    void splitSubEntitiesByQuantityNumber(const QzArray<QzQntSubEntityData>& in, QzArray<QzQntSubEntityData>& out);
    void splitSubAreasByQuantityNumber(const QzArray<QzQntSubAreaData>& in, QzArray<QzQntSubAreaData>& out);
    [[nodiscard]] Korv::ErrorStatus writeStoredRoom(ZevaQntRoom& stored, const QzQntRoomData& room);
    [[nodiscard]] Korv::ErrorStatus writeStoredSubEntity(ZevaQntSubEntity& stored, const QzQntSubEntityData& record);
    [[nodiscard]] Korv::ErrorStatus writeStoredSubArea(ZevaQntSubArea& stored, const QzQntSubAreaData& record);

    // ---- room records, VOB sums and names ---------------------------------------------------

    /// The wall area above a band of height `x` at the wall's foot (openings count as
    /// lying wholly above it): 2 not a wall-like record, 15 no wall record.
    [[nodiscard]] virtual Korv::ErrorStatus getWallAreaAboveHeight(const QzQntEntityData& record, double x,
                                                                   double& area);
    /// The areas service's name for the same operation.
    [[nodiscard]] Korv::ErrorStatus getWallAreaBelowHeight(const QzQntEntityData& record, double x,
                                                           double& area) override;
    /// Fills the record (entity id and room-object kind set) for one object at the room;
    /// 15 when the room does not open.
    [[nodiscard]] Korv::ErrorStatus createRoomSubEntityData(const QzDbObjectId& room, QzQntSubEntityData& record,
                                                            QzArray<int> naming) override;
    /// Fills one sub-area record (entity id and type set); 0.
    [[nodiscard]] Korv::ErrorStatus createRoomSubAreaData(QzQntSubAreaData& record, QzArray<int> naming,
                                                          bool withInternalId) override;
    /// The VOB sum of the sub-areas into the entity's record: 2 blocks, 15 no or wrong record.
    [[nodiscard]] Korv::ErrorStatus sumSubAreaVobAreas(QzQntEntityData& record) override;
    [[nodiscard]] Korv::ErrorStatus readSubAreaData(const ZevaQntSubArea* stored, QzQntSubAreaData& record);
    [[nodiscard]] Korv::ErrorStatus readBlankSubAreaQuantities(const ZevaQntSubArea* stored, QzQntSubAreaData& record);
    /// The sub-entity kind of the object (0 when it does not open).
    int getSubEntityKindById(const QzDbObjectId& object);
    /// Appends the records, merging those of one output group under one number list; false.
    bool mergeRoomSubEntities(const QzArray<QzQntSubEntityData>& in, QzArray<QzQntSubEntityData>& out);
    /// Adds a quantity number to the entity's record: 2 for slab types.
    [[nodiscard]] Korv::ErrorStatus addQuantityId(unsigned int id, QzQntEntityData& record, bool clear);
    /// Sets the selected flag of every entry that is a member room of the group
    /// (id, reference handle and path) to `select`: 15 when the group does not open.
    [[nodiscard]] Korv::ErrorStatus
    selectRoomsOfGroup(const QzDbObjectId& group, QzArray<JnDbQntRoomCalculationData::QzQntRoomSelectionData>& rooms,
                       bool select);
    /// Numbers the default names of the sub-areas (start values used when asked); 0.
    [[nodiscard]] virtual Korv::ErrorStatus numberRoomSubAreaNames(QzArray<QzQntSubAreaData>& subAreas,
                                                                   QzArray<int> start, bool useStart);
    /// Numbers the default descriptions of the room objects and their sub-areas; 0.
    [[nodiscard]] virtual Korv::ErrorStatus numberRoomEntityDescriptions(QzArray<QzQntSubEntityData>& records,
                                                                         QzArray<int> start, bool useStart);

    // ---- room groups ----------------------------------------------------------------------

    /// One row of a room selection list: a room and whether it is selected.
    struct ZEVA_QNTDB_API JnRoomEntry {
        QzDbObjectId room;
        bool selected = false;
    };
    /// Sets the flag of every entry that stands for a member room of the group; 15 when
    /// the group does not open.
    [[nodiscard]] virtual Korv::ErrorStatus markRoomsOfRoomGroup(const KvDbObjectId& group,
                                                                 QzArray<JnRoomEntry>& entries, bool flag);
    /// True when every member room is new (`newRooms`) or existing, nested groups and
    /// rooms of other drawings followed; unreadable drawings count as matching.
    virtual bool roomGroupMatchesRefurbishClassification(const ZevaDbRoomGroup* group, bool newRooms, CString path);
    bool xrefRoomMatchesRefurbishClassification(const JnDbAreaRoomGroupData::SubRoom& member, bool newRooms);

    // ---- surfaces of bounding walls ---------------------------------------------------------

    /// The room-side contact area, height and length of a wall and its cut body:
    /// 15 no wall adapter, 3 no wall, ring or prism or equal planes (adapter values),
    /// 153 a cut failed.
    [[nodiscard]] virtual Korv::ErrorStatus
    calculateRoomWallContact(const KvDbEntity* wall, double& area, double& height, double& length,
                             Volumod::Body& cutWall, QelGeProfile& outline, const Volumod::Body& columns,
                             const Volumod::Body& subtraction, const QzArray<KvDbObjectId>& columnIds,
                             const Volumod::Plane& top, const Volumod::Plane& bottom, const KvGeMatrix3d& xref);
    /// The two outermost points and the summed length of the wall's segments in the
    /// outline's first ring: 3 no ring (points unchanged when the wall made none).
    [[nodiscard]] Korv::ErrorStatus getWallExtentOnOutline(const QelGeProfile& outline, const QzDbObjectId& wall,
                                                           KvGePoint3d& start, KvGePoint3d& end, double& length);
    /// Whether an opening or window assembly of the wall lies strictly between the two points,
    /// by their lengths along the wall's baseline from its start (an arc for a curved wall):
    /// the object counts by the centroid of its plan outline, a corner window by the middle
    /// of its leg in this wall. False for another kind of object or one without outline.
    bool isHostedObjectBetween(const KvDbEntity* object, const KvDbEntity* wall, const KvGePoint3d& p1,
                               const KvGePoint3d& p2, const KvGeMatrix3d& xref);

    // ---- boundary segments and lengths along objects ------------------------------------

    /// Replaces the profile's rings by the room's boundary segments with absolute
    /// reference data, columns bridged; 15 with no profile or a room that does not open.
    [[nodiscard]] Korv::ErrorStatus getRoomBoundarySegments(const QzDbObjectId& room, QelGeProfile* profile) override;
    /// Length of a straight wall's boundary segments in `contour`; with several
    /// directions also the vertical contact area. 2 when the wall made no segment of
    /// the contour handed to the body step.
    [[nodiscard]] Korv::ErrorStatus getRoomBoundaryLengthAlongObject(const QelGeProfile& contour,
                                                                     const KvDbEntity* wall, const QzDbObjectId& wallId,
                                                                     bool& severalDirections, double& contactArea,
                                                                     double& length) override;
    /// The component bodies of a wall, member, slab or roof united: 15 null object,
    /// 335 kind without components, 3 no valid body or a failed union.
    [[nodiscard]] Korv::ErrorStatus getUnitedComponentBody(const KvDbEntity* object, bool switch1, bool switch2,
                                                           Volumod::Body& body);

    // ---- settings, meter -------------------------------------------------------------------

    /// Copies the room settings of the working drawing's settings object; 15 (nothing
    /// changed) when the drawing has none.
    [[nodiscard]] Korv::ErrorStatus readRoomSettings();

    // ---- room context ---------------------------------------------------------------------

    /// One run of rooms, held by whoever measures rooms one after another without changing
    /// the drawing (calculateRooms holds one): the objects each class offers, their plan
    /// extents, the touch answers, the model set the bodies are streamed in and the entries'
    /// texts are found once for all rooms of the run, and forgotten however the run ends.
    class ZEVA_QNTDB_API RoomRun {
    public:
        explicit RoomRun(JnDbQntRoomCalculationManager& manager);
        ~RoomRun();
        RoomRun(const RoomRun&) = delete;
        RoomRun& operator=(const RoomRun&) = delete;

    private:
        struct Held;
        JnDbQntRoomCalculationManager& mManager;
        std::unique_ptr<Held> mHeld;
    };

    /// Fills the room context for the room: 0, or the status with which the room did
    /// not open (the context then keeps its previous content). Without a room run the
    /// drawing is walked for the room's neighbours of every class.
    [[nodiscard]] virtual Korv::ErrorStatus prepareRoomContext(const QzDbObjectId& room);
    /// The room's height and volume as its measuring finds the room: from its floor up to its
    /// top (the highest top of its bounding walls, lowered to a ceiling slab's underside), and
    /// under roofs without a ceiling slab the volume up to the roofs' underside; `area` is the
    /// floor the volume stands on. False where the room does not open or has no wall to end it.
    [[nodiscard]] bool measureRoomSpace(const KvDbObjectId& room, double area, double& height, double& volume);
    /// The objects of class `cls` near the room (replacing `out`); 15 without a class.
    [[nodiscard]] Korv::ErrorStatus collectObjectsAtRoom(KvRxClass* cls, QzArray<QzDbObjectId>& out, int unused,
                                                         bool roofLikeOnly);
    /// The columns at the room (replacing `out`); 15 without a room.
    [[nodiscard]] Korv::ErrorStatus collectColumnsAtRoom(const ZevaDbAreaRoom* room, QzArray<QzDbObjectId>& out,
                                                         bool freeStandingOnly, bool unused);
    [[nodiscard]] Korv::ErrorStatus classifySlabs();
    /// Kind 4 works on the ceiling slabs, 2 on the floor slabs.
    [[nodiscard]] Korv::ErrorStatus selectBoundingSlabs(int kind);
    void giveColumnSegmentsToWall(QelGeProfile& outline, const KvDbObjectId& column, const KvDbHandle& columnXRefHandle,
                                  const QzArray<KvDbHandle>& columnRefPath, const QzDbObjectId& wall);
    /// The body record of the object in the body map, built when asked and missing; null when none.
    JnBodyRecord* getBoundingBodyRecord(const QzDbObjectId& object, bool build);
    /// True when the object opens and is a column.
    bool isColumnId(const KvDbObjectId& id);

    // ---- tolerance comparisons (fixed tolerance 1e-6) ---------------------------------------
    static constexpr double kRoomTol = 1e-6;
    static bool isEqualTol(double a, double b) { return (a > b ? a - b : b - a) < kRoomTol; }
    static bool isGreaterTol(double a, double b) { return a - b > kRoomTol; }
    static bool isLessTol(double a, double b) { return b - a > kRoomTol; }
    static bool isGreaterOrEqualTol(double a, double b) { return a > b - kRoomTol; }
    static bool isLessOrEqualTol(double a, double b) { return a < b + kRoomTol; }
    static double maxTol(double a, double b) { return isGreaterTol(a, b) ? a : b; }
    static double minTol(double a, double b) { return isLessTol(a, b) ? a : b; }
    /// The solid modeler's squared normal tolerance, read at each call.
    static double normalEpsilonSquared();

    // ---- body records ---------------------------------------------------------------------

    /// Builds the record of the object and stores it in the body map under `object`.
    /// Objects of external references are measured on a transformed temporary copy,
    /// erased again before the record is stored. An object that does not open gets no record.
    void createBoundingBodyRecord(const QzDbObjectId& object);
    /// The thin body along a free-curve curtain wall's baseline; `body` stays empty
    /// for any other object.
    void createCurtainWallBaselineBody(const QelDbGeo* assembly, Volumod::Body& body);
    /// Extents of the body's vertices; always 0.
    [[nodiscard]] Korv::ErrorStatus getBodyExtents(const Volumod::Body& body, KvGePoint3d& lower, KvGePoint3d& upper);

    // ---- room calculation run ---------------------------------------------------------------

    /// The sub-entity records of one room for the range word (bit 0 walls, 1 floor side,
    /// 2 ceiling side, 3 the room's floor); 15 when the room does not open.
    [[nodiscard]] Korv::ErrorStatus collectRoomSubEntities(const QzDbObjectId& room, unsigned short rangeWord,
                                                           QzArray<QzQntSubEntityData>& out);
    /// What collectRoomSubEntities does, without noting the room when the modeler fails.
    [[nodiscard]] Korv::ErrorStatus measureRoomSubEntities(const QzDbObjectId& room, unsigned short rangeWord,
                                                           QzArray<QzQntSubEntityData>& out);
    /// Appends the record of the room's own floor (type 14, kind 4).
    void addRoomFloorSubEntity(QzArray<QzQntSubEntityData>& out);
    /// Measures the rooms anew (range 0xFFFF).
    void calculateNewRooms(const QzArray<QzDbObjectId>& rooms, QzArray<QzQntRoomData>& out);
    /// Recalculates the selected rooms of the open stored calculation; 15 when its range does not open.
    [[nodiscard]] Korv::ErrorStatus recalculateStoredRooms(const ZevaDbQntRoomCalculation* calculation,
                                                           const QzArray<QzQntRoomData>& stored,
                                                           QzArray<QzQntRoomData>& out);
    /// Every stored room of the open calculation as a data record.
    void readStoredRooms(const ZevaDbQntRoomCalculation* calculation, QzArray<QzQntRoomData>& out);
    void readStoredRoom(const ZevaQntRoom& stored, QzQntRoomData& out);
    /// The name of a new room object ("%s%d_%s"): 3 for a null id or a class without a name rule.
    [[nodiscard]] Korv::ErrorStatus nameBoundingObject(const KvDbObjectId& object, CString& name, int runningNumber);
    /// Area of a roof under the room, in the plane of a ceiling slab; 15 when the slab is no
    /// planar object or the roof does not open.
    [[nodiscard]] Korv::ErrorStatus getRoofAreaInSlabPlane(const KvDbEntity* slab, const QzDbObjectId& slabId,
                                                           const QzDbObjectId& roofId, double& area);
    /// Sets the working drawing's facet deviation for `segments` per turn; nothing when
    /// the faceting settings do not open.
    void setFacetSegments(int segments);
    /// Adds to a ceiling slab's entry the roofs under it whose area in the slab's plane
    /// counts (`onlyNew`: roofs the entry lists already are passed over).
    void addRoofsUnderSlab(QzRoomQntEntityData& object, const QzDbObjectId& slabId, bool onlyNew);
    /// Puts the refurbishment label of the object's state in front of or behind the name.
    void decorateWithRefurbishLabel(const KvDbObject* object, CString& name);
    /// The area of the roof's top faces above the room, in the slab's plane: composite
    /// roofs through the freeform adapter; 2 for a roof no adapter measures.
    [[nodiscard]] Korv::ErrorStatus roofAreaInPlane(QelDbGeo* roof, const QzDbObjectId& roofId,
                                                    const Volumod::Plane& plane, double& area);

    // ---- bounding objects -------------------------------------------------------------------

    /// Measures one bounding object at the room by its exact class (Part of the run, the
    /// record service and the merge of stored rooms).
    [[nodiscard]] Korv::ErrorStatus calculateBoundingObject(QzQntSubEntityData& record, bool initialise,
                                                            const QelGeProfile& outline, const QzDbObjectId& room,
                                                            bool surfaceNumbers, bool setKind, const bool* clip);
    /// The run's form: initialised, kind set, clipped; `wallSide` chooses the surface numbers.
    [[nodiscard]] virtual Korv::ErrorStatus calculateBoundingObject(QzQntSubEntityData& record,
                                                                    const QelGeProfile& outline,
                                                                    const QzDbObjectId& room, bool wallSide);
    [[nodiscard]] Korv::ErrorStatus calculateWallSurface(QzQntSubEntityData& record, bool initialise,
                                                         const QelGeProfile& outline, const QzDbObjectId& room,
                                                         bool surfaceNumbers);
    [[nodiscard]] Korv::ErrorStatus calculateVirtualBoundarySurface(QzQntSubEntityData& record, bool initialise,
                                                                    bool surfaceNumbers);
    /// The reveal depths of an opening's two sides in the wall; 15 missing adapters or objects, 2 another kind.
    [[nodiscard]] Korv::ErrorStatus getOpeningRevealDepths(KvDbEntity* wall, KvDbEntity* opening, double& first,
                                                           double& second);
    /// The union of the convex hulls of the wall's columns; `second` stays empty. 0.
    [[nodiscard]] Korv::ErrorStatus collectAdjoiningColumnHulls(const QzDbObjectId& wall, Volumod::Body& hulls,
                                                                Volumod::Body& second);
    [[nodiscard]] Korv::ErrorStatus calculateSlabSurface(QzQntSubEntityData& record, bool initialise,
                                                         const QzDbObjectId& room, const bool* clip);
    /// The section of a column inside the room outline as its sub-area's footing area;
    /// `added` is the full footing of a column of lower priority than the slab, else 0.
    /// 15 no outline or column, 2 no section or none inside the room.
    [[nodiscard]] Korv::ErrorStatus getColumnSectionInRoom(const KvDbEntity* slab, const QelGeProfile& outline,
                                                           const KvDbObjectId& column, QzQntSubAreaData& sub,
                                                           double& added);
    /// Keeps (`keep` on) or drops the ids whose bodies meet the object's body; 15 no object.
    /// A member's contact area with the slab into the sub-area's beam record: 0 when it lies
    /// against the slab; 15 no slab, 2 no body record, 153 the modeler failed, 20033 a contact
    /// below 1e-5 (touching along an edge). Any status but 0 leaves the member out.
    [[nodiscard]] Korv::ErrorStatus getMemberSlabContactArea(const QzDbObjectId& member, const KvDbEntity* slab,
                                                             const QzDbObjectId& slabId, QzQntSubAreaData& sub);
    /// The room's working outline extruded from the base elevation to 100 above `top`, placed
    /// by the room matrix; 153 without an outline or when the modeler fails.
    [[nodiscard]] Korv::ErrorStatus roomPrismUpTo(double top, Volumod::Body& prism) const;
    /// Appends the sub-areas of the room's own floor sub-areas on its floor slab: deductions
    /// counted in full only, rings of this slab's outline not recorded as holes already,
    /// those without creating objects as the room's own polyline areas.
    void appendFloorSubAreas(const ZevaDbAreaRoom* room, const QzDbObjectId& roomId, const QzDbObjectId& slabId,
                             bool initialise, QzArray<QzQntSubAreaData>& subs);
    [[nodiscard]] Korv::ErrorStatus filterIdsByInterference(const KvDbEntity* object, const QzDbObjectId& id,
                                                            QzArray<QzDbObjectId>& ids, bool keep);
    [[nodiscard]] Korv::ErrorStatus calculateRoofSurface(QzQntSubEntityData& record, bool initialise);
    [[nodiscard]] Korv::ErrorStatus calculateRoofSlabSurface(QzQntSubEntityData& record, bool initialise,
                                                             const bool* clip);
    /// Appends each face of the body in the plane or not below it (1e-8), once.
    static void getFacesNotBelowPlane(const Volumod::Body& body, const Volumod::Plane& plane,
                                      QzArray<Volumod::Face*>& faces);
    [[nodiscard]] virtual Korv::ErrorStatus readSubEntityData(const ZevaQntSubEntity& stored,
                                                              QzQntSubEntityData& record);
    /// Copies the stored reduction into `recalculated` and matches its sub-entities with the stored ones.
    [[nodiscard]] virtual Korv::ErrorStatus mergeStoredRoom(const QzQntRoomData& stored, QzQntRoomData& recalculated);

    // ---- sub-areas and the smaller bounding objects -------------------------------------------

    [[nodiscard]] Korv::ErrorStatus calculateOpeningSubArea(QzQntSubAreaData& record, bool initialise,
                                                            bool withoutQuantityId);
    [[nodiscard]] Korv::ErrorStatus calculateMassElementSubArea(QzQntSubAreaData& record, bool initialise);
    [[nodiscard]] Korv::ErrorStatus calculatePolylineSubArea(QzQntSubAreaData& record, bool initialise);
    [[nodiscard]] Korv::ErrorStatus calculateStructureSubArea(QzQntSubAreaData& record, bool initialise);
    /// Length (arcs along their arc) and, when closed, area of a polyline: 15 null record
    /// or a polyline that does not open, else the quantity number's status.
    [[nodiscard]] Korv::ErrorStatus getPolylineQuantities(const QzDbObjectId& polyline, QzQntPLineData* record,
                                                          bool initialise);
    [[nodiscard]] Korv::ErrorStatus calculateBlockAtRoom(QzQntSubEntityData& record, bool initialise);
    [[nodiscard]] Korv::ErrorStatus calculateMvBlockAtRoom(QzQntSubEntityData& record, bool initialise);
    [[nodiscard]] Korv::ErrorStatus calculatePolylineAtRoom(QzQntSubEntityData& record, bool initialise);
    /// A curtain wall on a straight or arc baseline, or a window assembly, as a room boundary:
    /// the part of its elevation facing the room (between its boundary stretch's ends and the
    /// room's bottom and top). 15 no assembly adapter or an object that does not open, else 0.
    [[nodiscard]] Korv::ErrorStatus calculateAssemblyAtRoom(QzQntSubEntityData& record, bool initialise);
    /// A curtain wall on a free curve: the union of those parts over each of its segments of
    /// the room contour (area 0 when it made none). 15 as above, else 0.
    [[nodiscard]] Korv::ErrorStatus calculateCurtainWallContourAtRoom(QzQntSubEntityData& record, bool initialise);
    /// The ends of the object's stretch of the profile's first ring (its segments cut out and
    /// the gap closed by one segment of the object), carried by `matrix`: 2 when the object
    /// made no segment (the points stay as they are).
    /// The numbers of the outline rings of the slab (or roof slab) that the refurbishment
    /// module's ring markers mark as refurbished (emptied first; nothing without the service).
    void collectRefurbishedSlabRings(const QzDbObjectId& slab, QzArray<int>& rings);
    [[nodiscard]] Korv::ErrorStatus getBoundarySegmentEnds(const QelGeProfile& profile, const QzDbObjectId& object,
                                                           const KvGeMatrix3d& matrix, KvGePoint3d& start,
                                                           KvGePoint3d& end);
    /// Inserts the whole-surface sub-area of a polyline room object: 15 no polyline record.
    [[nodiscard]] Korv::ErrorStatus addPolylineMainSubArea(QzQntSubEntityData& record);
    /// The sub-area kind of an object by its exact class (0 for anything else).
    static int getSubEntityKind(const KvDbObject* object);

    // ---- record finishing ------------------------------------------------------------------------

    /// Subtract on, type 1, VOB area and volume on, unfinished VOB area off, the surface.
    static void initDeductionSubArea(QzQntSubAreaData& record, const CString& surface);
    /// The object's quantity number as the record's first number (label made when missing).
    [[nodiscard]] Korv::ErrorStatus setQuantityNumber(KvDbEntity* object, const QzDbObjectId& id,
                                                      QzQuantitiesData* record);
    [[nodiscard]] Korv::ErrorStatus setQuantityNumberById(const QzDbObjectId& id, QzQuantitiesData* record);
    /// Appends the room's surface numbers along the object.
    [[nodiscard]] Korv::ErrorStatus addSurfaceNumbers(const QzDbObjectId& room, const QzDbObjectId& object,
                                                      QzQuantitiesData* record);
    /// Merges equal sub-areas into one that lists their numbers; 0, or eNotCreated where a
    /// copy of a sub-area found no memory and lost its record.
    [[nodiscard]] Korv::ErrorStatus mergeEqualSubAreas(QzQntSubEntityData& record);
    [[nodiscard]] Korv::ErrorStatus addSubAreaQuantityNumber(unsigned int number, QzQntSubAreaData& record,
                                                             bool replace);
    [[nodiscard]] Korv::ErrorStatus insertWholeWallSubArea(QzQntSubEntityData& record);
    [[nodiscard]] Korv::ErrorStatus insertWholeSlabSubArea(QzQntSubEntityData& record);
    static bool isSlabRingRecord(const QzQntSubAreaData& record);
    /// Whether the sub-area is a whole-surface one made before: a piece of the surface itself
    /// (type 1, kind 1) with no object of its own.
    static bool isWholeSurfaceSubArea(const QzQntSubAreaData& sub);

    // ---- carrying the user's settings of a stored calculation over to a fresh run ---------------

    /// Empties the object cache unless it is to be kept.
    void resetObjectCache();
    /// Whether the two sub-areas may be combined into one: equal flags, kinds, surface
    /// and refurbishment key, then equal quantities for the kinds that have them
    /// (area rooms never combine).
    bool isSameQntSubArea(const QzQntSubAreaData& a, const QzQntSubAreaData& b) const;
    /// Whether the two room objects are written as one group; every sub-area of the
    /// one must match every sub-area of the other.
    bool isSameQntSubEntityGroup(const QzQntSubEntityData& a, const QzQntSubEntityData& b) const;
    /// Per-kind comparisons of two quantity records; false when either is null.
    static bool isSameBeamGroup(const QzQntBeamData* a, const QzQntBeamData* b);
    static bool isSameColumnGroup(const QzQntColumnData* a, const QzQntColumnData* b);
    static bool isSameFilingGroup(const QzQntFilingData* a, const QzQntFilingData* b);
    static bool isSamePLineGroup(const QzQntPLineData* a, const QzQntPLineData* b);
    static bool isSameSlabGroup(const QzQntSlabData* a, const QzQntSlabData* b);
    static bool isSameWallGroup(const QzQntWallData* a, const QzQntWallData* b);
    /// Gives the fresh sub-areas the stored ones' user settings and adds the stored ones
    /// the run no longer found (recalculated; those the user fixed, type 3, as they were).
    /// `keepVobArea` is dropped once a matched piece changed its area. Always 0.
    [[nodiscard]] Korv::ErrorStatus mergeStoredSubAreas(const QzArray<QzQntSubAreaData>& stored,
                                                        QzArray<QzQntSubAreaData>& fresh, bool keepVobArea);
    /// The same for the room objects of one room; stored objects the run no longer found
    /// are measured again with `profile` and `room`. Always 0.
    [[nodiscard]] Korv::ErrorStatus mergeStoredSubEntities(const QzArray<QzQntSubEntityData>& stored,
                                                           QzArray<QzQntSubEntityData>& fresh,
                                                           const QelGeProfile& profile, const QzDbObjectId& room);
    /// Carries the stored room's reduction and settings into the fresh room and groups
    /// its objects; 15 (only the reduction copied) when the area room does not open.
    [[nodiscard]] Korv::ErrorStatus updateRoomFromStored(const QzQntRoomData& stored, QzQntRoomData& fresh);
    /// Turns the profile's first ring so that it starts where one building part's run of
    /// segments starts; a ring of one building part stays as it is.
    static void rotateRingToPartBoundary(QelGeProfile& profile);
    /// The refurbishment state of the building part, or -1 without a refurbishment service.
    int refurbishKeyOf(const QzDbObjectId& part) const;
    /// Whether the room refurbishment filter leaves a piece of this reference type out.
    bool refurbishFilterExcludes(short refType) const;

    void setRoomRefurbishFilter(bool on, bool ignoreDemolished) {
        mConsiderRFBToRMM = on;
        mIgnoreDemolishedToRMM = ignoreDemolished;
    }
    /// The wall rule of deductions: with the switch on, openings under the minimum stay in the wall.
    void setRoomWallArea(bool on) { mRoomWallArea = on; }
    /// The VOB switches: the first for wall-like room objects, the second for floor and ceiling sides.
    void setRoomVobSwitches(bool walls, bool slabs) {
        mRoomVobWalls = walls;
        mRoomVobSlabs = slabs;
    }
    QzArray<QzDbObjectId>& partsLeftOut() { return mPartsLeftOut; }
    std::map<QzDbObjectId, QzDbObjectId>& objectCache() { return mObjectCache; }
    void setKeepObjectCache(bool keep) { mKeepObjectCache = keep; }
    QzArray<int>& runningNumbers() { return mRunningNumbers; }

    // ---- the room take-off's sub-areas and finishing steps as the merge calls them ---------
    /// The quantities of one sub-area by its object's class: 2 no rules for the class, 15 no
    /// object or adapter, 80 a ring beyond the slab's outline.
    [[nodiscard]] virtual Korv::ErrorStatus calculateSubArea(QzQntSubAreaData& record, const CString& surface,
                                                             bool initialise, bool withoutQuantityId);
    /// Prepares a room object's sub-areas before the stored ones are merged in.
    [[nodiscard]] virtual Korv::ErrorStatus prepareSubEntitySubAreas(QzQntSubEntityData& record);
    /// Combines the room object's equal sub-areas (by `isSameQntSubArea`).
    [[nodiscard]] virtual Korv::ErrorStatus combineEqualSubAreas(QzQntSubEntityData& record);
    /// Completes a merged or re-added room object.
    virtual void completeSubEntity(QzQntSubEntityData& record);
    /// Completes a polyline room object (type 14) after its sub-areas were computed.
    [[nodiscard]] virtual Korv::ErrorStatus completePolylineSubEntity(QzQntSubEntityData& record);
    /// Groups a room's objects (by `isSameQntSubEntityGroup`) into `groups`.
    [[nodiscard]] virtual Korv::ErrorStatus groupSubEntities(const QzArray<QzQntSubEntityData>& records,
                                                             QzArray<QzQntSubEntityData>& groups);

    // ---- helpers of the room objects ---------------------------------------------------------

    /// Subtract off, calculation type 1.
    static void setSubEntityDefaults(QzQntSubEntityData& record);
    /// 1 straight wall, 2 curved wall or arc curtain wall, 3 free-curve curtain wall,
    /// 4 assembly whose style has a custom grid, 0 anything else (null included).
    static int getBoundaryShapeClass(const KvDbObject* object);
    /// True only for a structural member of member type 1.
    static bool isColumnMember(const KvDbObject* object);

    // ---- state --------------------------------------------------------------------------------
    const JnRoomContext& roomContext() const { return mContext; }
    JnRoomContext& roomContext() { return mContext; }
    const BodyMap& bodyMap() const { return mBodyMap; }
    bool roomCachesActive() const { return mRoomCachesActive; }
    const QzArray<CString>& materialNames() const { return mMaterialNames; }
    const CString& defaultMaterial() const { return mDefaultMaterial; }
    const QzArray<int>& runningNumbers() const { return mRunningNumbers; }
    bool recalculating() const { return mRecalculating; }

protected:
    /// Re-reads the material names and the default material.
    void readMaterialNames();
    /// Empties the body map unless the room caches are on.
    void clearBodyMapUnlessCached();

    BodyMap mBodyMap;
    JnRoomContext mContext;
    bool mRecalculating = false;
    double mRoomLengthPrecision = 0.01;
    double mRoomAreaPrecision = 0.01;
    bool mRoomWallArea = true;
    double mRoomMinWallArea = 2.5;
    bool mRoomFloorSlabArea = true;
    double mRoomMinFloorSlabArea = 0.1;
    QzArray<CString> mMaterialNames;
    CString mDefaultMaterial;
    QzArray<JnSlabArea> mSlabAreas;
    std::map<std::uint32_t, KvDbObjectId> mSubEntityNumbers;
    std::map<std::uint32_t, KvDbObjectId> mSubAreaNumbers;
    QzDbObjectId mCurrentBoundingObject;
    QzDbObjectId mRefusedRoom;
    QzArray<int> mRunningNumbers;
    bool mRoomCachesActive = false;
    bool mConsiderRFBToRMM = true;
    bool mIgnoreDemolishedToRMM = true;
    bool mRoomVobWalls = false;
    bool mRoomVobSlabs = false;
    /// Building parts a recalculation does not add again.
    QzArray<QzDbObjectId> mPartsLeftOut;
    /// Temporary copies of objects by the object they stand for, kept across runs on request.
    std::map<QzDbObjectId, QzDbObjectId> mObjectCache;
    bool mKeepObjectCache = false;

    /// An object collectObjectsAtRoom looks at before it looks at the room: it opens, is of
    /// the class asked for and passed the refurbishment and roof-like filters. Once its body
    /// record was built in a run, `plan` holds the record's plan extents (lower x, lower y,
    /// upper x, upper y).
    struct JnRoomCandidate {
        QzDbObjectId id;
        bool beam = false;
        bool planKnown = false;
        std::array<double, 4> plan{};
    };
    /// The objects of a class to look at; kept per class while a room run lasts.
    std::vector<JnRoomCandidate>& roomCandidates(KvRxClass* cls, bool roofLikeOnly);
    /// What does not change from one room to the next of one run (the drawing is only read):
    /// the candidates per class and roof-like switch with their plan extents, and the answers
    /// of the touch tests between two objects' body records (first object's body tested
    /// against the second's). Used while `mRunMemoActive`; emptied when a run starts and
    /// when it ends.
    bool mRunMemoActive = false;
    /// Set by the last `calculateRoomWallContact` that measured a dormer's wall by its face
    /// towards the dormer's space: the face's two ends along the wall (world), the room's side
    /// on the left going from the first to the second, so that the wall's openings are taken
    /// over that stretch as over a wall's stretch of the outline.
    bool mContactByDormerFace = false;
    KvGePoint3d mDormerFaceFirst, mDormerFaceSecond;
    std::map<std::pair<KvRxClass*, bool>, std::vector<JnRoomCandidate>> mRunCandidates;
    std::map<std::pair<QzDbObjectId, QzDbObjectId>, bool> mRunTouches;
    /// Records built in a room only to learn that the object lies beyond it (their ids in
    /// `mRunMissed` until the room ends): kept for the room they do meet, where they are used
    /// once instead of built again. Never more than the first room of a run held anyway.
    std::set<QzDbObjectId> mRunMissed;
    BodyMap mRunSpareRecords;
    /// The objects of the classes a room's context looks at, found in one walk of the
    /// drawing when a run first asks for one of them.
    std::map<KvRxClass*, QzArray<QzDbObjectId>> mRunClassObjects;
    /// Within a run, the candidates of a class whose plan extents are known, by their lowest
    /// x, with the widest extent among them: a room looks only at those whose extents can
    /// reach its own, and at the candidates without known extents. Rebuilt after a room
    /// learnt new extents.
    struct JnPlanIndex {
        bool stale = true;
        double widest = 0.0;
        std::vector<std::pair<double, size_t>> byLowX;
        std::vector<size_t> unknown;
    };
    std::map<std::pair<KvRxClass*, bool>, JnPlanIndex> mRunPlanIndex;
    /// Within a run, the area rooms filed by the walls they run along, made when a wall's
    /// first opening asks which room it faces.
    std::unique_ptr<JnRoomOpeningHelper::RoomsAlongWalls> mRunRoomsAlongWalls;
    /// Those rooms within a run (made on first use), null outside one.
    const JnRoomOpeningHelper::RoomsAlongWalls* runRoomsAlongWalls();
    /// The objects of exactly the class as the cache manager lists them (model space and
    /// references); within a run from `mRunClassObjects`.
    void objectsOfClass(KvRxClass* cls, QzArray<QzDbObjectId>& ids);
    /// Empties the candidates, touch answers and spare records and switches their use.
    void setRunMemoActive(bool active);
    /// Whether the body of `a` touches or overlaps the body of `b` (both the objects' body
    /// records); within a run each ordered pair is tested once.
    bool recordsTouch(const QzDbObjectId& a, const Volumod::Body& bodyA, const QzDbObjectId& b,
                      const Volumod::Body& bodyB);
};

/// The room manager as the calculation service makes it while no output module installs
/// its managers: the output operations write nothing and answer 1. Tests and samples use it too.
class ZEVA_QNTDB_API JnDbQntRoomCalculationStandIn : public JnDbQntRoomCalculationManager {
public:
    JnDbQntRoomCalculationStandIn();
    ~JnDbQntRoomCalculationStandIn() override;
    [[nodiscard]] Korv::ErrorStatus outputPropertySets(const QzQuantitiesData* quantities, QzAttrNode* node) override;
    [[nodiscard]] Korv::ErrorStatus outputRoomObject(const JnDbQntRoomCalculationData& data, int kind,
                                                     QzAttrNode* node) override;
    [[nodiscard]] Korv::ErrorStatus outputEntityQuantities(const QzArray<QzQntEntityData>& records,
                                                           const QzQntEntityType* typeCode, QzAttrNode* node,
                                                           bool* wpWritten) override;
};
