#pragma once
/// \file Which parts of a room's contour each bounding object forms: the room's
/// boundary segments with the full identity of their objects, the length of a
/// straight wall along the room and its vertical contact area, the united
/// component body of a building part, and the prism of a room ring. The room
/// calculation manager answers its boundary operations through these.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGeVector3d.h"

#include <vector>

class KvDbObject;
class ZevaDbAreaRoom;
class QelGeProfile;
class QelGeRing;
class QelGeSegment2d;
namespace Volumod {
class Body;
}

namespace qntroom {

/// The reference path of an object seen from the room's drawing: the room's path,
/// then the room's external-reference handle (when not null), then the object's
/// own path.
ZEVA_QNTDB_API QzArray<KvDbHandle> absolutePath(const KvDbHandle& roomXRefHandle, const QzArray<KvDbHandle>& roomPath,
                                                const QzArray<KvDbHandle>& ownPath);
/// Gives an object id the room's point of view: an object of the room's own drawing
/// (null external-reference handle) takes the room's handle and path, any other
/// keeps its handle and gets the absolute path.
ZEVA_QNTDB_API void makeAbsolute(QzDbObjectId& id, const QzDbObjectId& room);
/// The same for every contour segment of every ring (segments of another class are
/// left alone); a segment decides by its external-reference id.
ZEVA_QNTDB_API void makeSegmentsAbsolute(QelGeProfile& profile, const QzDbObjectId& room);
/// The dormer walls standing inside the room's outline (the walls of its dormer-wall floor
/// sub-areas), each from the room's point of view, added to `walls` unless listed already.
ZEVA_QNTDB_API void addDormerWalls(const ZevaDbAreaRoom& areaRoom, const QzDbObjectId& room,
                                   QzArray<QzDbObjectId>& walls);

/// The segment is a contour segment of the object (id, external-reference handle
/// and path all equal).
ZEVA_QNTDB_API bool isSegmentOf(const QelGeSegment2d* seg, const KvDbObjectId& id, const KvDbHandle& xrefHandle,
                                const QzArray<KvDbHandle>& path);

/// While the first ring's contour segments come from more than one object, moves
/// the first segment to the end as long as the first and the last segment are
/// contour segments of the same creating object, so that no object's run of
/// segments is split across the ring's start. Other profiles stay unchanged.
ZEVA_QNTDB_API void rotateRingToObjectBoundary(QelGeProfile& profile);

/// The order a room's faces are taken, named and numbered in, wherever its outline starts: the
/// indices of the ring's segments from its lowest corner (the leftmost of the lowest) round the
/// room anticlockwise seen from above. Empty for a ring without segments.
ZEVA_QNTDB_API std::vector<int> segmentsRoundTheRoom(const QelGeRing& ring);

/// The room's contour, every segment carrying its object's identity as seen from
/// the working drawing, transformed by the room's external-reference matrix, with
/// the notches of the columns among `boundingObjects` bridged by segments that
/// carry no object, rotated to an object boundary. 15 without profile or when the
/// room does not open (the profile is then empty), else 0.
[[nodiscard]] ZEVA_QNTDB_API Korv::ErrorStatus
roomBoundarySegments(const QzDbObjectId& room, const QzArray<QzDbObjectId>& boundingObjects, QelGeProfile* profile);

/// The united component bodies of a wall, structural member, slab or roof (exact
/// classes), in world coordinates; the two switches go to the adapter. 15 null
/// object, 335 another class, 3 no valid body or a failed union (body empty).
[[nodiscard]] ZEVA_QNTDB_API Korv::ErrorStatus unitedComponentBody(const KvDbObject* object, bool switchA, bool switchB,
                                                                   Volumod::Body& body);

/// How a straight wall bounds the room: `length` sums the wall's line segments in
/// the first ring (ends perpendicular to the wall and repeats of a direction left
/// out); when the wall bounds the room in more than one direction `several` is set
/// and `area` is the contact area of the wall's part inside the room, measured on
/// the room prism (`roomMatrix` places the contour). A curved wall or no wall gives
/// false, 0, 0. 2 when no ring is left without the wall, else 0.
[[nodiscard]] ZEVA_QNTDB_API Korv::ErrorStatus
roomBoundaryLengthAlongObject(const QelGeProfile& contour, const KvDbObject* wall, const QzDbObjectId& wallId,
                              const KvGeMatrix3d& roomMatrix, bool& several, double& area, double& length);

/// A mass element that the object kinds catalogue calls a complex roof.
ZEVA_QNTDB_API bool isRoofLikeMassElement(const KvDbObject* object);

/// The prism of a room ring: the ring (in its XY plane) swept along the unit
/// `normal` by `height`, arcs faceted. A room body needs a positive height: a
/// non-positive or non-finite height, a zero normal or a ring without area gives 3
/// with the body empty.
[[nodiscard]] ZEVA_QNTDB_API Korv::ErrorStatus extrudeRoomRing(const QelGeRing& ring, const KvGeVector3d& normal,
                                                               double height, Volumod::Body& body);
/// The same with the arcs faceted by the deviation and maximum segment count of a
/// drawing's faceting settings.
[[nodiscard]] ZEVA_QNTDB_API Korv::ErrorStatus extrudeRoomRing(const QelGeRing& ring, const KvGeVector3d& normal,
                                                               double height, Volumod::Body& body, double deviation,
                                                               int maxSegments);


namespace testing {
/// The room calculation cuts a wall's openings from each ply and unites the holed plies, as
/// it did before it cut them once from the united plies (a test compares the two).
ZEVA_QNTDB_API void cutOpeningsPerPly(bool perPly);
/// The booleans on the united plies of the next `walls` walls fail, as the modeler refuses
/// some, so that those walls are measured the way by plies.
ZEVA_QNTDB_API void failUnitedPlies(int walls);
/// Off, every wall's room body is made of its plies, as before the model body served walls
/// whose data says the two are one solid (a test and a benchmark compare the two ways).
ZEVA_QNTDB_API void shareModelBodies(bool share);
/// How many room wall bodies the model body has served since the process started.
ZEVA_QNTDB_API long long modelBodiesShared();
} // namespace testing

} // namespace qntroom
