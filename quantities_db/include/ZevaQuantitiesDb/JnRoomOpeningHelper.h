#pragma once
/// \file Which doors, windows, openings and window assemblies open onto an area
/// room, and how much floor area such an opening takes within its wall. The room's
/// contour segments name the wall behind each stretch of the outline; an opening
/// faces the side of its wall its anchor names. Make one on the stack; a run over many
/// openings of a drawing it only reads hands it the rooms filed by wall once.
#include <map>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvbase/ErrorStatus.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePoint3d.h"

class QelDbGeo;
class QelDbOpeningBase;
class QelDbWall;
class QelDbWindow;
class QelDbWindowAssembly;
class QelGeProfile;
class ZevaDbAreaRoom;

class ZEVA_QNTDB_API JnRoomOpeningHelper {
public:
    /// The area rooms of the drawing in the cache manager's order, each filed under the walls
    /// its outline's first ring runs along. Made once for a run that only reads the drawing,
    /// so that the room an opening faces is looked for among the rooms along its wall alone.
    class ZEVA_QNTDB_API RoomsAlongWalls {
    public:
        /// Lists and files the rooms of the working drawing (and its references).
        void build();
        const QzArray<QzDbObjectId>& rooms() const { return mRooms; }
        /// The positions in `rooms()` an object on the wall may face, in their order: the
        /// rooms along the wall and those that did not open when they were filed.
        std::vector<INT_PTR> candidates(const KvDbObjectId& wall) const;

    private:
        QzArray<QzDbObjectId> mRooms;
        std::map<KvDbObjectId, std::vector<INT_PTR>> mByWall;
        std::vector<INT_PTR> mUnopened;
    };

    JnRoomOpeningHelper() = default;
    /// With `rooms` (may be null) the faced room is looked for among its rooms along the wall.
    explicit JnRoomOpeningHelper(const RoomsAlongWalls* rooms) : mRoomsAlongWalls(rooms) {}

    /// The sum of `openingArea` over the openings of the room's walls that open onto it.
    double openingsArea(const ZevaDbAreaRoom* room, const QzDbObjectId& roomId) const;
    /// The threshold area: the same sum over the doors alone (their passages' floor area).
    double thresholdArea(const ZevaDbAreaRoom* room, const QzDbObjectId& roomId) const;
    /// The first area room the opening (or assembly) faces: eOk with `room` set, or
    /// eNotApplicable when there is none.
    [[nodiscard]] Korv::ErrorStatus findRoomOfOpening(const QelDbOpeningBase* opening, const QzDbObjectId& openingId,
                                                      QzDbObjectId& room) const;
    [[nodiscard]] Korv::ErrorStatus findRoomOfAssembly(const QelDbWindowAssembly* assembly,
                                                       const QzDbObjectId& assemblyId, QzDbObjectId& room) const;
    /// The plan area of the opening within its wall (0 without a wall to open).
    double openingArea(const QelDbOpeningBase* opening) const;
    /// The wall's plan outline as contour segments naming it, appended to `out`:
    /// eOk, the status of the wall section, or QzGeContourEng::kDegenerateGeometry
    /// when its components cannot be united. With reveals, openings cut the section.
    [[nodiscard]] int getWallOutline(const QelDbWall* wall, QelGeProfile& out, bool withReveals) const;
    /// The largest of the wall's width and each component's offset plus that width.
    double wallThickness(const QelDbWall* wall) const;
    /// Where the first ring runs along the wall (the wall's id, insert handle and
    /// path): the first matching segment's start and the last one's end. eBadInput
    /// when the profile has no ring, eNothingThere without a wall; points keep their
    /// values when no segment matches.
    [[nodiscard]] Korv::ErrorStatus roomStretchAlongWall(const QelGeProfile& profile, const QelDbWall* wall,
                                                         const QzDbObjectId& wallId, KvGePoint3d& start,
                                                         KvGePoint3d& end) const;
    bool assemblyFacesRoom(const QelDbWindowAssembly* assembly, const QzDbObjectId& assemblyId,
                           const ZevaDbAreaRoom* room, const QzDbObjectId& roomId) const;
    bool openingFacesRoom(const QelDbOpeningBase* opening, const QzDbObjectId& openingId, const ZevaDbAreaRoom* room,
                          const QzDbObjectId& roomId) const;
    /// Whether the point lies strictly between the stretch's ends along the wall's
    /// baseline (all seen through the wall's reference transformation `m`).
    bool isWithinStretch(const KvGePoint3d& mid, const QelDbWall* wall, const KvGePoint3d& start,
                         const KvGePoint3d& end, const KvGeMatrix3d& m) const;
    /// Whether a room whose outline runs from `start` to `end` along the wall lies on
    /// the wall's left.
    void roomSideOfWall(const QelDbWall* wall, const KvGePoint3d& start, const KvGePoint3d& end, bool& left,
                        const KvGeMatrix3d& m) const;
    static bool isGreater(double a, double b) { return a - b > kMargin; }
    static bool isLess(double a, double b) { return b - a > kMargin; }

    /// The plan middle of a corner window's leg in its current wall, in its own drawing's
    /// coordinates (Z = 0); the origin, with `bothWalls` false, when either wall of its
    /// corner record cannot be opened. False for a null window, one that is no corner
    /// window, or a leg that gives no middle.
    bool cornerWindowMiddle(const QelDbWindow* window, KvGePoint3d& mid, bool& bothWalls) const;

private:
    static constexpr double kMargin = 0.000001;
    const RoomsAlongWalls* mRoomsAlongWalls = nullptr;
    double facingOpeningsArea(const ZevaDbAreaRoom* room, const QzDbObjectId& roomId, bool doorsOnly) const;
    /// The middle in plan, seen from the current drawing, that decides which room an
    /// opening (assembly) faces; false when it has none.
    bool openingMiddle(const QelDbOpeningBase* opening, const QzDbObjectId& openingId, KvGePoint3d& middle) const;
    bool assemblyMiddle(const QelDbWindowAssembly* assembly, const QzDbObjectId& assemblyId, KvGePoint3d& middle) const;
    /// The first area room (in the cache's order) the object with this middle faces.
    [[nodiscard]] Korv::ErrorStatus findFacedRoom(const QelDbGeo* object, const KvGePoint3d& middle,
                                                  const QzDbObjectId& objectId, QzDbObjectId& out) const;
    /// `middle`: the object's middle in plan, seen from the current drawing.
    bool facesRoom(const QelDbGeo* object, const KvGePoint3d& middle, const QzDbObjectId& objectId,
                   const ZevaDbAreaRoom* room, const QzDbObjectId& roomId) const;
};
