#pragma once
/// \file Faceting of arcs: how many chords a full turn of an arc becomes for a
/// faceting given as (deviation, maximum segments), and a ring's vertex list at
/// such a faceting. The solid modeler's bodies have planar faces only, so every
/// arc of a body is a chain of chords; the profile extrusion and the building
/// objects' body generators take their chord counts from this rule.
#include <kvbase/export.h>
#include <kvge/KvArray.h>
#include <kvge/KvGePoint2d.h>

class QelGeRing;

namespace qelprofile {

/// The framework's angle constant c of the faceting rule: a deviation d stands
/// for n chords per turn when 1 − cos(c / n) ≤ d (c = π: half the angle of one
/// chord of a full turn, so d is the chord's height over the radius).
constexpr double kFacetAngle = 3.14159265358979323846;
/// The standard maximum of chords per turn of the profile extrusion.
constexpr int kStandardMaxSegments = 128;
/// The chord tolerance of arcs that are measured (the bodies of a drawing's curved objects, the
/// hatches of plan regions): no chord more than this share of the radius inside its arc, that is
/// 71 chords per turn (`chordsPerTurn(kMeasuredArcDeviation, kStandardMaxSegments)`).
constexpr double kMeasuredArcDeviation = 1e-3;

/// Chords per full turn for the faceting: a negative (or non-finite) deviation
/// takes the maximum; otherwise the fewest n with 1 − cos(c / n) ≤ deviation,
/// capped at the maximum. A maximum below 1 counts as 1.
KV_EXPORT int chordsPerTurn(double deviation, int maxSegments);
/// The deviation that stands for n chords per turn: 1 − cos(c / n) (n below 1
/// counts as 1).
KV_EXPORT double deviationForChords(int chordsPerTurn);
/// Chords of one arc of the given sweep (radians) at n chords per turn: its share
/// of the turn rounded up, at least 2.
KV_EXPORT int chordsOfArc(double sweep, int chordsPerTurn);

/// The ring's vertex list at a faceting: the start point of every segment and,
/// for an arc, the inner points of its chords (chordsOfArc of the arc's sweep at
/// chordsPerTurn(deviation, maxSegments)). The ring is closed, so its first
/// vertex is not repeated at the end. `points` is emptied first.
KV_EXPORT void ringVertices(const QelGeRing& ring, double deviation, KvArray<KvGePoint2d>& points,
                            int maxSegments = kStandardMaxSegments);

} // namespace qelprofile
