#pragma once
/// \file What a roof window reads of its master roof: the roof's thickness and the slope of the
/// window in it, shared by its coordinate system and its cut bodies.
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGeVector3d.h"

class KvDbObject;

namespace zr {

/// The slope α of a roof window: the angle from the world z axis to the window's z axis, measured
/// about the window's −x axis (45° for a window on a 45° roof), with its tangent and cotangent.
/// A level window (α 0 or π) has no finite cotangent, a plumb one (α ±90°) no finite tangent.
struct SlopeTangents {
    double alpha = 0.0;
    double tan = 0.0, cot = 0.0;
    bool hasTan = false, hasCot = false;
};
SlopeTangents slopeTangents(const KvGeVector3d& x, const KvGeVector3d& z);

/// The thickness of a roof window's master roof, by its exact class: a host roof's, a roof slab's,
/// a composite roof's (a mass element) as the roof service measures it without a point;
/// `otherwise` for another object, a roof that does not open or a composite roof not measured.
double roofWindowRoofThickness(const KvDbObjectId& roofId, double otherwise);
/// The same for a roof already open.
double roofThickness(const KvDbObject* roof, double otherwise);

} // namespace zr
