// What a prism-shaped hole through a curved wall takes off its plies measured on the wall's own
// circles and on the outline's own curves, where the modeler's bodies have both as chords: shared by
// the openings anchored in a curved wall and the assemblies standing in one.
#pragma once

#include <utility>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePoint3d.h"

class QelGeProfile;
namespace Volumod {
class Body;
}

namespace curvedhole {

/// What a ply between the radii of `ply` (its faceted body, the wall's centre `centre`, both in
/// the wall's coordinates) loses to the prism `hole` of `outline` (x along, z up in the object's
/// coordinates, `wallToObject` from the wall's): `v` measured on the chorded hole, and where that
/// is the whole chorded prism through the ply, the integral over the ply's radii of the outline
/// unrolled there.
double removedOnArcs(double v, const Volumod::Body& hole, const Volumod::Body& ply, const QelGeProfile& outline,
                     const KvGeMatrix3d& wallToObject, const KvGePoint3d& centre);

/// Per ply side (`radii` the sides' circles about the wall's centre, 0 where a side takes nothing):
/// a side whose measured area is the whole prism `local` (the hole in the object's coordinates)
/// unrolled on its circle takes `outline` unrolled there instead; `foot` is the centre's x in the
/// object's coordinates. A hole the wall's top, a neighbour or a corner cuts keeps its faces.
void takeOutlineOnArcs(const QelGeProfile& outline, const Volumod::Body& local, double foot, QzArray<double>& left,
                       QzArray<double>& right, const std::vector<std::pair<double, double>>& radii);

} // namespace curvedhole
