#pragma once
// Extrusion of a profile into a solid body, with the faceting of arcs as a
// setting (the modeler's bodies have planar faces only).
#include <kvbase/ErrorStatus.h>
#include <kvbase/export.h>

class QelGeProfile;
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

} // namespace qelprofile
