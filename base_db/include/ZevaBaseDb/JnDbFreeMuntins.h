#pragma once
/// \file Free muntins: the contours of a window projection, temporary muntin
/// walls along the user's lines, the muntin body cut to a pane, pane picking and
/// the ring order of projections.
#include <cstdint>

#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint2d.h"
#include "kvge/KvGePoint3d.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"

class KvDbEntity;
class KvDbPolyline;
class QelGeProfile;
namespace Volumod {
class Body;
}

namespace jnwindow {

/// The tagged polylines of one projection of the window: visible ones are outer
/// contours, invisible ones pane contours ordered by contour index (equal
/// indexes in model-space order). 335 unless both lists have an entry.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus
getProjectionContours(KvDbObjectId windowId, int projectionNumber, KvDbObjectIdArray& outer, KvDbObjectIdArray& panes);
/// The body of the window (a temporary copy showing frame, sash and glass) laid
/// into the projection plane at the point: turned by -90 degrees about the X
/// axis through the point, its depth centred on the point's z. 3 not an entity,
/// 335 no roof service for a roof window, no display properties or no body; 6
/// when the roof service gives no host window for the object.
/// Draws the front view of the window or roof window with its top corner at
/// the point: closed polylines tagged with the window and the number, visible
/// outlines with index -1, invisible pane outlines with their ring index. 3 no
/// object or number, 6/15/24/335 and passed-through statuses as the steps fail
/// (polylines drawn before a failure stay); the temporary window never stays.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus projectWindow(KvDbEntity* object, const KvGePoint3d& point,
                                                              const int32_t* number);
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus
getWindowBodyInProjection(KvDbObjectId windowId, const KvGePoint3d& point, Volumod::Body& body);
/// The width of a polyline segment: its start width when start and end agree
/// within 1e-6, else half the absolute sum; 500 when the widths cannot be read.
ZEVA_BASEDB_API double getSegmentWidth(const KvDbPolyline* polyline, unsigned int index);
/// Invisible walls of the style "temp_style" along the lines and polyline
/// segments (`width` wide, `depth` high; a segment's own width wins). False for
/// an empty list, a missing dictionary, an existing "temp_style", or when no
/// wall was made (the style is removed again then).
ZEVA_BASEDB_API bool createMuntinWalls(const KvDbObjectIdArray& lines, double width, double depth,
                                       KvDbObjectIdArray& walls);
/// The walls' bodies cut to the first pane contour, minus the window body, in
/// the window's depth. False without walls or pane contours.
ZEVA_BASEDB_API bool createMuntinBody(const KvDbObjectIdArray& walls, const KvDbObjectIdArray& paneContours,
                                      const Volumod::Body& windowBody, Volumod::Body& body);
/// Erases the walls (unlocking a locked layer for the moment) and "temp_style".
ZEVA_BASEDB_API void eraseMuntinWalls(const KvDbObjectIdArray& walls);
/// The pane (from the second pane contour on) that holds the point, its number
/// and its contour id (appended). False when no pane holds it.
ZEVA_BASEDB_API bool pickPaneContour(const KvGePoint2d& point, const KvDbObjectIdArray& paneContours,
                                     const QelGeProfile* shape, int& paneNumber, KvDbObjectIdArray& picked);
/// Adds the ring of the largest absolute area first, then the others in order.
/// 3 empty profile, 335 no working drawing, 24 no ring with area.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus addLargestRingFirst(const QelGeProfile& profile, QelGeProfile& target);
/// As addLargestRingFirst; with more than two rings and `keep` off the ring of
/// the second-largest area is left out.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus addLargestRingFirstDropSecond(const QelGeProfile& profile, bool keep,
                                                                              QelGeProfile& target);

} // namespace jnwindow
