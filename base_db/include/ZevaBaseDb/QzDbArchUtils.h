#pragma once
/// \file Functions on architecture objects: anchors and coordinate systems,
/// style classes and styles, the per-object visibility flag, roof shapes,
/// railing splits, plan projections, and a few tests on dimensions, streams
/// and walls. Part of namespace QzDbEntityUtils; no state beyond the
/// ignore-visibility switch and the object-snap class list.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePoint3d.h"
#include "qelbase/QelRmCString.h"

class KvDbEntity;
class KvRxClass;
class QelDbDispRepConfig;
class QelDbGeo;
class QelDbRailing;
class QelDbRoof;
class QelDbWall;
class QelGePolyline2d;
class QelGeProfile;
class QelStreamKorv;
class QelWallInterference;

namespace QzDbEntityUtils {

/// Name of the xrecord that keeps an object's visibility flag.
ZEVA_BASEDB_API extern const wchar_t* const kVisibilityXRecord; // "ZINTARELX2003_VISIBILITY"

/// Roof shape codes of getRoofShape.
enum RoofShape : short {
    kRoofShapeUnknown = -1,
    kRoofShapeHip = 0,
    kRoofShapeFlat = 1,
    kRoofShapeGable = 2,
    kRoofShapeMansard = 3,
    kRoofShapeShed = 4,
};

// ---- anchors and coordinate systems ---------------------------------------------------
/// Anchors the object to the reference by a new reference anchor that keeps the
/// reference's coordinate system. 6 when the anchor cannot be made; open and
/// host statuses.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus anchorEntToEnt(KvDbObjectId object, KvDbObjectId reference);
/// Copies the source into the target (open for write) and anchors the target to
/// the source's reference. 3 for a missing object or wrong open states. The
/// target is closed and reopened for write by its identifier at the end; when
/// that fails, `target` is null and the status is the open's.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus copyFromWithAnchor(QelDbGeo*& target, QelDbGeo* source);
/// Moves the object (open for write) to the coordinate system, keeping a mass
/// element on a railing or stair anchored to its reference's current system.
/// 26 for no object, 45 for one not open for write, 2 for an object whose own
/// system is singular, 3 for a singular `ecs`; else the object's answer to the
/// move (an object or anchor that refuses it stays where it was).
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus setEcs(QelDbGeo* object, const KvGeMatrix3d& ecs);

// ---- styles ---------------------------------------------------------------------------------
/// The style class of an object class (exact classes only); null when it has none.
ZEVA_BASEDB_API KvRxClass* getStyleClass(KvRxClass* cls);
ZEVA_BASEDB_API KvDbObjectId getStyleId(QelDbGeo* object);
ZEVA_BASEDB_API KvDbObjectId getStyleId(KvDbObjectId object);
/// 15 null object, 3 not open for write or a kind without styles; else the
/// object's set-style status.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus setStyleId(QelDbGeo* object, const KvDbObjectId& style);

// ---- visibility -----------------------------------------------------------------------------
ZEVA_BASEDB_API bool isVisible(const QelDbGeo* object);
/// 3 for a null object; else the xrecord manager's status.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus setVisibility(QelDbGeo* object, bool visible);
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus setIgnoreVisibility(bool ignore);

// ---- roofs, railings, projections ---------------------------------------------------------
/// 3 null roof, 335 a face, edge or the roof edges missing; `shape` a RoofShape.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus getRoofShape(const QelDbRoof* roof, short& shape);
/// Hands the pieces of the railing's path, split at one or two points, to up to
/// three railings (null ones are skipped). 45 when a railing cannot be made
/// writable, 335 when a path is refused.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus splitRailing(QelDbRailing* first, QelDbRailing* second,
                                                             QelDbRailing* third, const KvDbObjectId& railing,
                                                             const KvGePoint3d& pointA, const KvGePoint3d& pointB);
/// A new copy of the polyline owned by the caller (an old copy is deleted). 15
/// for a null source; the status of the last append.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus copyPolyline(const QelGePolyline2d* source, QelGePolyline2d*& copy);
/// The union of the plan projections of a roof's, roof slab's or mass
/// element's bodies (mode 1: outline projection, else the second projection).
ZEVA_BASEDB_API void getObjectProjectionProfile(const QelDbGeo* object, QelGeProfile& profile, int mode);

// ---- tests and settings ---------------------------------------------------------------------
/// An architecture dimension whose measured objects are all plain points (or none).
ZEVA_BASEDB_API bool isQelDimensionManual(KvDbEntity* entity);
/// Whether the stream is exactly one of the framework's object-snap streams.
ZEVA_BASEDB_API bool isOSnapStream(QelStreamKorv* stream);
/// Whether a representation drawing into the stream leaves out pushing and
/// popping its clip boundary: pass-through streams, the extents stream,
/// streams that pick objects, and graphics-interface streams drawing the
/// hidden-line pass or a thumbnail.
ZEVA_BASEDB_API bool shouldSkipPushPopClipboundary(QelStreamKorv* stream);
/// Empties the array and answers false.
ZEVA_BASEDB_API bool getWallInterferences(QelDbWall* wall, QzArray<QelWallInterference*>& interferences);
/// 124 no working drawing, 15 no drawing setup; else the never-clean-up option.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus wallNeverCleanup(bool& never);

// ---- display configurations (inside the module) ------------------------------------------------
/// The display configuration of that name in the working drawing opened in the
/// mode; null when there is none. The caller closes it.
QelDbDispRepConfig* openDispRepConfigByName(QelRmCString name, KvDb::OpenMode mode);

} // namespace QzDbEntityUtils
