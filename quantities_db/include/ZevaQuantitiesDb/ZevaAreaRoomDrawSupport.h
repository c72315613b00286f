#pragma once
/// \file Geometry and bookkeeping of the area room plan drawing that needs no
/// stream: stamp frames, connection lines, the outline kept for room groups,
/// warning marks and the stored placements of the dissection labels.
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvArray.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePoint2d.h"
#include "kvge/KvGePoint3d.h"
#include "mfcx/CString.h"
#include "qelprofile/QelGeRing.h"

class KvDbDatabase;
class ZevaDbAreaRoom;

namespace zq {

/// The frame of a stamp and the point its first line starts from.
struct StampFrame {
    double width = 0.0, height = 0.0;
    /// Top-left, top-right, bottom-right, bottom-left.
    QelGeRing ring;
    KvGePoint3d origin;
};

/// The lines one stamp field stands on: with `cut` a new line at every "|",
/// else the text whole. Measuring and drawing take the same lines, so the
/// frame fits what is drawn.
ZEVA_QNTDB_API KvArray<CString> stampFieldLines(const CString& text, bool cut);

/// Grows the measured stamp by a tenth and sorts its display orders.
ZEVA_QNTDB_API void finishStampLayout(double& width, double& height, KvArray<int>& orders);
/// The frame of a stamp of the finished size: centred on the stamp point (the
/// room stamp) or starting at it and growing to the right (a sub-area stamp);
/// the first line starts a twentieth of the size inside the top-left corner.
ZEVA_QNTDB_API StampFrame stampFrame(double width, double height, const KvGePoint2d& stampPoint, bool centred);

/// The point nearest `from` where the segment from `from` to `to` crosses the
/// ring (a touch at `from` itself does not count); false when it does not cross.
ZEVA_QNTDB_API bool nearestCrossing(const QelGeRing& ring, const KvGePoint2d& from, const KvGePoint2d& to,
                                    KvGePoint2d& crossing);

/// The connection line of a stamp moved away from its room: wanted only when
/// the segment from the anchor to the stamp point crosses the room's outer
/// ring; it then ends where it first meets the stamp frame (or at the stamp
/// point when it does not meet it). False when no line is wanted.
ZEVA_QNTDB_API bool connectionLine(const QelGeRing& outer, const QelGeRing& frame, const KvGePoint2d& anchor,
                                   const KvGePoint2d& stampPoint, KvGePoint2d& end);

/// Whether two outlines have the same vertices in the same order (within 1e-9
/// relative to their size): the outline kept for room groups is written only
/// when it changed.
ZEVA_QNTDB_API bool sameOutline(const QelGeRing& a, const QelGeRing& b);

/// Keeps the stamp outline of a room for the room groups, which look it up
/// with points of the drawing: `drawnRing` is the outline as drawn (room
/// matrix and stamp rotation applied); seen through an external reference
/// whose transform equals `streamTransform`, it is moved by that transform and
/// kept under the reference and its path. The grouping manager is written
/// only when the kept outline differs, with the object relation graph of `db`
/// (the drawing that keeps it) on hold; true when it was written.
ZEVA_QNTDB_API bool keepStampOutline(const KvDbObjectId& roomId, const QelGeRing& drawnRing,
                                     const KvGeMatrix3d& streamTransform, KvDbDatabase* db);

/// The radius of the mark of an area that is not dissected: an eighth of the
/// mean size of its extents, positive for any extents.
ZEVA_QNTDB_API double warningMarkRadius(const KvGePoint2d& lo, const KvGePoint2d& hi);

/// The five stored lists of the edge labels of one area position, or empty
/// lists when the room keeps none for it or its lists disagree in length
/// (a drawing written by another build may hold shorter matrix lists).
struct EdgeLabelLists {
    KvArray<KvGePoint3d> positions;
    QzArray<KvGeMatrix3d> placements, rotations;
    KvArray<KvGePoint2d> starts, ends;
    bool isEmpty() const { return positions.isEmpty(); }
};
ZEVA_QNTDB_API EdgeLabelLists storedEdgeLabels(const ZevaDbAreaRoom& room, int position);

/// Face-label offsets of all positions after one drawing pass: `faceCounts`
/// holds the faces of each position (0 the room, j + 1 sub-area j). Stored
/// offsets are kept, missing ones are appended at the origin. `write` tells
/// whether the room must store the result; `dissected` holds one flag per
/// position when the warning marks were drawn (empty otherwise).
struct FaceOffsets {
    QzArray<KvArray<KvGePoint3d>> lists;
    bool write = false;
};
ZEVA_QNTDB_API FaceOffsets faceLabelOffsets(const QzArray<KvArray<KvGePoint3d>>& stored, const KvArray<int>& faceCounts,
                                            const std::vector<bool>& notDissected);

} // namespace zq
