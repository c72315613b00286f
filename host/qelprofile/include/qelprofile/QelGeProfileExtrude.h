#pragma once
// Extrusion of a profile into a solid body, with the faceting of arcs as a
// setting (the modeler's bodies have planar faces only).
#include <kvbase/ErrorStatus.h>
#include <kvbase/export.h>

class QelGeProfile;
class QelGeRing;
class KvGeVector3d;
namespace Volumod {
class Body;
}

namespace qelprofile {

/// The prism of the profile's region (its XY plane) from z = 0 to z = height.
/// Rings are taken largest first: counter-clockwise ones are added, clockwise
/// ones taken away, so holes and islands inside holes come out right. Each arc
/// becomes ceil(chordsPerTurn x its share of a full turn) chords, at least 2.
/// 3 (body empty) for an empty profile, a height that is not positive and
/// finite, chordsPerTurn below 1 or an empty result; 153 (body empty) when the
/// modeler fails.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus extrudeProfile(const QelGeProfile& profile, double height, int chordsPerTurn,
                                                         Volumod::Body& body);
/// The same with the faceting given as (deviation, maximum segments), the rule of
/// QelGeFaceting.h; the standard (−1, 128) takes 128 chords per turn. 3 (body
/// empty) also for a maximum below 1.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus extrudeProfile(const QelGeProfile& profile, double height,
                                                         Volumod::Body& body, double deviation = -1.0,
                                                         int maxSegments = 128);

/// The profile's body along the extrusion vector, faceted as extrudeProfile with
/// (deviation, maximum segments): the stand-in extrudes along ±Z only (a negative z runs the
/// prism from z = vector.z up to 0); `flag` is accepted and not used. 3 (body empty) for a
/// vector with x or y, a zero or non-finite one, or as extrudeProfile.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus profileBody(const QelGeProfile& profile, const KvGeVector3d& vector,
                                                      double deviation, int maxSegments, bool flag,
                                                      Volumod::Body& body);

/// The prism of one ring's region (its XY plane, either orientation) swept along
/// the direction; with bothSides the sweep runs from -direction to +direction.
/// Arcs are faceted as above. 3 (body empty) for a ring without area, a zero or
/// non-finite direction or chordsPerTurn below 1; 153 (body empty) when the
/// modeler fails.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus extrudeRing(const QelGeRing& ring, const KvGeVector3d& direction,
                                                      int chordsPerTurn, bool bothSides, Volumod::Body& body);
/// The same with the faceting given as (deviation, maximum segments), the rule of
/// QelGeFaceting.h (a deviation of 0 or below takes the maximum: (0.0, 128) gives 128
/// chords per turn); `bothSides` is the host call's flag. 3 (body empty) also for a
/// maximum below 1.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus extrudeRing(const QelGeRing& ring, const KvGeVector3d& direction,
                                                      double deviation, int maxSegments, bool bothSides,
                                                      Volumod::Body& body);

} // namespace qelprofile
