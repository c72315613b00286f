// A hole's body measured against a curved wall's true rings: the wall's faces are cylinders
// about a vertical axis, the hole a polyhedron of plane faces (a splayed or rebated hole, a
// prism across the wall). The faceted wall body leaves every figure off by its chords; these
// take them on the circles themselves.
#pragma once

#include <functional>

#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeVector3d.h"
#include "volumod/Body.h"

namespace holering {
// The area of the cylinder of radius r about the vertical axis through `centre` that lies
// inside the body, between the heights z0 and z1.
double cylinderArea(const Volumod::Body& body, const KvGePoint3d& centre, double r, double z0, double z1);
// The body's volume between the cylinders of radii r0 < r1 and the heights z0 and z1.
double ringVolume(const Volumod::Body& body, const KvGePoint3d& centre, double r0, double r1, double z0, double z1);
// The area of the body's faces between the cylinders of radii r0 < r1 and the heights z0 and
// z1, without those in the plane `skip` (either way round) when one is given.
double faceAreaInRing(const Volumod::Body& body, const KvGePoint3d& centre, double r0, double r1, double z0, double z1,
                      const Volumod::Plane* skip = nullptr);
// The same for the faces the filter takes.
double faceAreaInRing(const Volumod::Body& body, const KvGePoint3d& centre, double r0, double r1, double z0, double z1,
                      const std::function<bool(const Volumod::Face&)>& takes);
// The plan area between the cylinders of radii r0 < r1 of the body's level faces the filter
// takes, within the strip of plan points p with s0 <= (p - origin) . along <= s1 (`along` a
// horizontal direction).
double levelFaceAreaInRingAndStrip(const Volumod::Body& body, const KvGePoint3d& centre, double r0, double r1,
                                   const std::function<bool(const Volumod::Face&)>& takes, const KvGePoint3d& origin,
                                   const KvGeVector3d& along, double s0, double s1);
} // namespace holering
