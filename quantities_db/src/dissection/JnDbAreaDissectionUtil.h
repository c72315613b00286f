#pragma once
/// \file Helpers shared by the dissection's sources (not exported).
#include <vector>

#include "kvdb/KvDbHostApplicationServices.h"
#include "kvge/KvGePoint2d.h"
#include "qelbase/QelGeTol.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace JnDbAreaDissection {
namespace detail {

/// The tolerance of the dissection's steps, in drawing units.
constexpr double kDissectTol = 0.00001;

inline KvDbDatabase* workingDb() {
    return kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
}

/// The host's tolerance for the working drawing from the global tolerance's values.
inline QelGeTol globalTolForDrawing() {
    return QelGeTol(KvGeContext::gTol.equalPoint(), KvGeContext::gTol.equalVector(), workingDb());
}

/// The start points of the ring's segments, in ring order.
inline std::vector<KvGePoint2d> vertexPoints(const QelGeRing& ring) {
    std::vector<KvGePoint2d> pts;
    pts.reserve(static_cast<size_t>(ring.numSegments()));
    for (int i = 0; i < ring.numSegments(); ++i) pts.push_back(ring.segmentAt(i)->startPoint());
    return pts;
}

/// The vertex points of all rings, rings in order.
inline std::vector<KvGePoint2d> vertexPoints(const QelGeProfile& profile) {
    std::vector<KvGePoint2d> pts;
    for (int r = 0; r < profile.numRings(); ++r) {
        std::vector<KvGePoint2d> ring = vertexPoints(*profile.ringAt(r));
        pts.insert(pts.end(), ring.begin(), ring.end());
    }
    return pts;
}

/// A polygon ring of straight segments through the points (closed back to the first).
inline QelGeRing* polygonRing(const std::vector<KvGePoint2d>& pts) {
    KvArray<KvGePoint2d> arr;
    for (const KvGePoint2d& p : pts) arr.append(p);
    return new QelGeRing(arr);
}

/// The ring's side i as a line segment from its start to its end point.
inline KvGeLineSeg2d side(const QelGeRing& ring, int i) {
    const QelGeSegment2d* s = ring.segmentAt(i);
    return KvGeLineSeg2d(s->startPoint(), s->endPoint());
}

/// The host's self-intersection test of a ring (a vertex touching another segment counts),
/// looking only at segments whose boxes meet.
bool touchesItself(const QelGeRing& ring);

/// Removes every ring with fewer than `minSegments` segments, last to first.
inline void removeRingsBelow(QelGeProfile& profile, int minSegments) {
    for (int i = profile.numRings() - 1; i >= 0; --i)
        if (profile.ringAt(i)->numSegments() < minSegments) (void)profile.removeRingAt(i); // valid index
}

} // namespace detail
} // namespace JnDbAreaDissection
