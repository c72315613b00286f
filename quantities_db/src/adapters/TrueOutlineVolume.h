// What the plies of a wall lose to an arch's, an oval's or an own outline's hole measured on its true outline,
// not on the chords the modeler cuts it with: for a rebated hole the narrowed outline in front
// of the rebate's step and the whole one behind it, for a hole the wall's top cuts the outline
// below the top; a splayed hole's outline is widened along the wall in front of the splay's
// start (a rebated one's on the face opposite the rebate). The same outlines line the hole's
// reveals.
#pragma once

#include <utility>
#include <vector>

#include "kvge/KvGePoint3d.h"
#include "volumod/Body.h"

class QelDbOpeningBase;
class QelDbWall;
class QelGeProfile;

namespace trueoutline {
// A ply in the opening's axes (x along the wall, y across, z up): in a straight wall the slab
// from p to q across the wall, in a curved wall the ring of radii p < q about the centre; its
// heights z0 .. z1.
struct Ply {
    double p = 0.0, q = 0.0, z0 = 0.0, z1 = 0.0;
};

// Each ply's volume inside the hole of an arch or an oval that is rebated (splayed from the other face
// too), splayed in a curved wall, or that the wall's top cuts (splayed too), and of a plain arch in a straight
// wall. `hole` is the modeler's hole in the opening's axes, `centre` the curved wall's centre there (unused in a
// straight wall). False where the opening is of no such kind or the wall gives no figures. `ownOutline`, where not
// empty, is an outline of the user's own (its (x, z) points in the opening's axes, its arcs as fine chords), taken
// as the arches are; one that is not convex as the plain prism the host cuts for it.
bool plyVolumes(const QelDbOpeningBase* opening, const QelDbWall* wall, int shapeCode, const Volumod::Body& hole,
                bool curved, const KvGePoint3d& centre, const std::vector<Ply>& plies, std::vector<double>& volumes,
                const std::vector<std::pair<double, double>>& ownOutline = {});

// An outline of one ring as a closed polyline of (x, z) points, its arcs in fine chords (as fine as
// the shapes' curves are measured); empty for none or several rings.
std::vector<std::pair<double, double>> outlinePoints(const QelGeProfile& outline);
} // namespace trueoutline
