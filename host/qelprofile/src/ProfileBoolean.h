#pragma once
// Private: the set operations on rings behind the profile booleans, ring offsets and
// ring relations.

#include <qelprofile/QelGeProfile.h>

#include <vector>

namespace qelprofile {

enum class Op { kUnion, kDifference, kIntersection };
enum class Fill { kNonZero, kPositive };

/// Runs the set operation on the rings (subject op clip) under the tolerance t and
/// re-fits arcs. A new profile, or null when the result is empty or t is not positive.
QelGeProfile* ringBoolean(const std::vector<const QelGeRing*>& subject, const std::vector<const QelGeRing*>& clip,
                          Op op, Fill fill, double t);

/// Chord error of an arc of the radius and sweep linearised for tolerance t.
KV_EXPORT double chordError(double radius, double sweep, double t);

/// Points of the ring as the booleans see them (arcs as chains of chords), without
/// the closing repeat of the first point.
KV_EXPORT void linearise(const QelGeRing& ring, double t, std::vector<KvGePoint2d>& pts);

/// θ − sin θ, without losing digits at small angles.
double thetaMinusSin(double th);
/// Signed area between the arc and its chord (positive for counter-clockwise arcs).
double arcSegmentArea(const KvGeCircArc2d& arc);

} // namespace qelprofile
