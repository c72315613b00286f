#pragma once
/// \file The upper surfaces of a roof (host roof, roof slab or mass element) as world polygons:
/// what roof windows sit on and are measured against.
#include <vector>

#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeVector3d.h"

class QelDbGeo;

namespace zr {

/// One upper surface: its corners in order (world) and the number of the face it belongs to
/// (a host roof's face, 0 for a roof slab, the order of a composite roof's upper faces). A
/// composite roof's face also brings the outward normal of its plane (world); it stays zero for
/// the other roofs.
struct RoofSurface {
    std::vector<KvGePoint3d> corners;
    int face = -1;
    KvGeVector3d normal;
};

/// Host roofs give the tops of their faces (faces without a top are left out), roof slabs their
/// top face, mass elements the upper faces of their first component body as the composite-roof
/// manager gives them, with the face's vertices from its lowest edge (the manager's order). False
/// for another object or none.
bool upperSurfaces(const QelDbGeo* roof, std::vector<RoofSurface>& surfaces);

} // namespace zr
