#pragma once
// Bodies and faces the body and display tests build on.
#include "volumod/Body.h"

/// The box with its lowest corner at (x, y, z) and the extents dx, dy, dz.
inline Volumod::Body boxBody(double x, double y, double z, double dx, double dy, double dz) {
    return Volumod::Body::box(Volumod::Point3d(x, y, z), Volumod::Vector3d(dx, dy, dz));
}

/// The first face of the body whose unit normal is n's direction (within 1e-9); null when none is.
inline Volumod::Face* faceWithNormal(const Volumod::Body& b, const Volumod::Vector3d& n) {
    for (Volumod::Face* f = b.faceList(); f; f = f->next())
        if (f->plane().normal().isEqual(n.normal(), 1e-9)) return f;
    return nullptr;
}
