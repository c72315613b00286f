#pragma once
// Small plan-geometry helpers shared by the roof-plan operations of the roof-representation
// service (not exported).
#include <memory>
#include <vector>

#include "kvbase/KvArray.h"
#include "kvdb/KvDbObject.h"
#include "kvge/KvGeLineSeg2d.h"
#include "kvge/KvGePoint2d.h"
#include "kvge/KvGeTol.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

class KvDbEntity;
class QelStreamKorv;

namespace jnroof {

using ProfilePtr = std::unique_ptr<QelGeProfile>;

/// Snap distance of cut edges and the roof-edge distance of dormers.
constexpr double kSnap = 1e-5;
/// Segment coincidence of plan edges and points: what the booleans give far from the origin lies
/// a few ulps of its coordinates (1e-9 at millions of metres) off the edge it was cut from, beyond
/// the host's point tolerance, and would be taken for apart from it.
inline const KvGeTol kCoincidence(1e-6, 1e-6);
/// Start value of the closest-segment searches.
constexpr double kStartDistance = 1e10;
/// Angle tolerance of upward and downward faces.
constexpr double kFaceAngleTol = 1e-5;
constexpr double kHalfPi = 1.5707963267948966;

/// A ring of straight segments through the points, consecutive duplicates dropped; null when
/// fewer than three distinct points remain.
QelGeRing* ringThrough(const KvArray<KvGePoint2d>& points);

/// A profile holding a copy of the one ring.
QelGeProfile single(const QelGeRing& ring);

/// Replaces `target` by `result` when the boolean gave one (and frees it); false otherwise,
/// `target` unchanged.
bool takeResult(QelGeProfile& target, QelGeProfile* result);

/// The profile's pieces: each counter-clockwise ring with the clockwise rings (its holes) that
/// lie inside it, in ring order; a clockwise ring inside none stands alone. `heads`, when given,
/// receives each piece's first ring (its index in `profile`).
std::vector<QelGeProfile> islands(const QelGeProfile& profile, std::vector<int>* heads = nullptr);

/// Keeps only the ring of the largest signed area (the first of equal ones).
void keepLargestRing(QelGeProfile& profile);

/// The straight line through a segment's end points.
inline KvGeLineSeg2d chordOf(const QelGeSegment2d& seg) { return KvGeLineSeg2d(seg.startPoint(), seg.endPoint()); }

/// Distance from p to the bounded segment.
double distanceToSegment(const KvGeLineSeg2d& seg, const KvGePoint2d& p);

/// The point where the infinite lines through the two segments meet; false for parallel lines.
bool lineMeet(const KvGeLineSeg2d& a, const KvGeLineSeg2d& b, KvGePoint2d& p);

/// Opens the object for read as T; false (null) when it does not open or is of another class.
template <class T>
bool openAs(const KvDbObjectId& id, T*& object) {
    object = nullptr;
    if (id.isNull() || kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) {
        object = nullptr;
        return false;
    }
    return true;
}

/// A roof slab's "OVERHANG" (a real in its extended data; 0 when absent or of another type).
double roofSlabOverhang(const KvDbObject* slab);

/// The entity's geometric extents as one counter-clockwise ring; empty when it has none.
QelGeProfile extentsProfile(const KvDbEntity* entity);

/// One segment as one line or one true arc at the height `z` of the stream's coordinates.
void drawSegment(QelStreamKorv* stream, const QelGeSegment2d& seg, double z = 0.0);

/// Starts the ring at segment k (its first k segments move, in order, to its end).
void startRingAt(QelGeRing& ring, int k);

} // namespace jnroof
