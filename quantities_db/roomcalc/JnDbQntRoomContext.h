#pragma once
/// \file The room context of the room calculation: the outline, heights and planes
/// of the room being calculated and the objects around it (bounding walls, ceiling
/// and floor slabs, roofs, roof slabs, beams), and its preparation. The room
/// calculation manager keeps the context and its body records; it prepares a room
/// through `RoomContextBuilder`, which reads the records through `RoomBodies`.
#include <functional>
#include <map>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvbase/ErrorStatus.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePoint3d.h"
#include "qelprofile/QelGeProfile.h"
#include "volumod/Geometry.h"

class KvRxClass;
namespace Volumod {
class Body;
}

namespace qntroom {

/// Start values of the lowest and highest wall top (2^32 - 1): a room without
/// walls keeps them, so its top lies that far below its base.
inline constexpr double kNoWallTop = 4294967295.0;

/// What the preparation reads of an object's body record.
struct BoundingBody {
    /// Exact run-time class of the object.
    const KvRxClass* cls = nullptr;
    /// The object's solid (world coordinates), owned by the record.
    const Volumod::Body* body = nullptr;
    /// Smallest and largest x, y, z over the body's vertices.
    KvGePoint3d lower, upper;
    /// Slabs and roof slabs: the planes of the top and the bottom face.
    Volumod::Plane topPlane, bottomPlane;
};

/// The body records of the objects around rooms.
class RoomBodies {
public:
    virtual ~RoomBodies() = default;
    /// The record of the object, built when it is missing; null when none can be had.
    virtual const BoundingBody* find(const QzDbObjectId& id) = 0;
};

/// A slab met by the current room, flagged when it is a ceiling candidate.
struct SlabArea {
    QzDbObjectId slab;
    bool ceiling = false;
};

struct RoomContext {
    QzDbObjectId room;
    /// The room's profile, rotated to an object boundary, with absolute references.
    QelGeProfile roomOutline;
    /// The room's boundary segments with the notches of its columns closed.
    QelGeProfile outlineWithColumns;
    /// The room outline in which columns standing in a wall line belong to that wall.
    QelGeProfile workingOutline;
    KvGeMatrix3d roomMatrix;
    double baseElevation = 0.0;
    double lowestWallTop = kNoWallTop;
    double highestWallTop = -kNoWallTop;
    QzArray<QzDbObjectId> walls, ceilingSlabs, floorSlabs, roofs, roofSlabs, members;
    double topElevation = 0.0;
    double bottomElevation = 0.0;
    Volumod::Plane topPlane, bottomPlane;
    /// Column -> the wall its outline segments were given to.
    std::map<QzDbObjectId, QzDbObjectId> columnWalls;
    double storedReduction = 0.0;
    bool storedWallAreaChanged = true;
    bool storedSlabAreaChanged = true;
};

/// Drops the ids whose refurbishment state the run leaves out (the manager's
/// refurbishment filter); empty when no filter applies.
using RoomIdFilter = std::function<void(QzArray<QzDbObjectId>&)>;

/// Fills a room context. Every operation holds the room calculation's tolerances
/// (1e-5, 1e-6, modeler 1e-5) for its run; failed unions, interference tests and
/// cuts never end it.
class ZEVA_QNTDB_API RoomContextBuilder {
public:
    RoomContextBuilder(RoomContext& context, RoomBodies& bodies, std::vector<SlabArea>& slabAreas,
                       RoomIdFilter filter = RoomIdFilter());

    /// Prepares the context for the room: 0, or the status with which the room did
    /// not open (the context then keeps its previous content).
    [[nodiscard]] Korv::ErrorStatus prepare(const QzDbObjectId& room);
    /// The objects of exactly class `cls` near the room (at its height, their plan
    /// meeting its outline); with `roofLikeOnly` only mass elements that count as
    /// roofs. 15 without class (the list unchanged), else 0.
    [[nodiscard]] Korv::ErrorStatus collectObjectsAtRoom(KvRxClass* cls, QzArray<QzDbObjectId>& out,
                                                         bool roofLikeOnly);
    /// The columns near the room; with `freeStandingOnly` without the room's own
    /// bounding objects. 15 for a null room (the list unchanged), else 0.
    [[nodiscard]] Korv::ErrorStatus collectColumnsAtRoom(const QzDbObjectId& room, QzArray<QzDbObjectId>& out,
                                                         bool freeStandingOnly);
    /// Sorts the slabs near the room into ceiling and floor candidates, keeps the roof
    /// slabs connected to the walls and lowers the top and raises the bottom by them.
    [[nodiscard]] Korv::ErrorStatus classifySlabs();
    /// Keeps of the ceiling (kind 4) or floor (kind 2) candidates the nearest ones
    /// that touch the walls (ceilings: or the roofs, roof slabs).
    [[nodiscard]] Korv::ErrorStatus selectBoundingSlabs(int kind);

private:
    void readWallTops();
    void giveColumnsToWalls();
    Volumod::Body wallsBody() const;

    RoomContext& mContext;
    RoomBodies& mBodies;
    std::vector<SlabArea>& mSlabAreas;
    RoomIdFilter mFilter;
};

/// Gives the column's segments of the outline's first ring to the wall: its id, the
/// definition of its external reference, its reference handle, path and handle.
ZEVA_QNTDB_API void giveColumnSegmentsToWall(QelGeProfile& outline, const KvDbObjectId& column, const KvDbHandle& columnXRefHandle,
                              const QzArray<KvDbHandle>& columnPath, const QzDbObjectId& wall);
/// The object opens and is a column.
ZEVA_QNTDB_API bool isColumnId(const KvDbObjectId& id);
/// Removes null ids and every repeat of an id met before; first occurrences keep
/// their order.
ZEVA_QNTDB_API void removeNullsAndRepeats(QzArray<QzDbObjectId>& ids);

} // namespace qntroom
