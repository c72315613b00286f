#pragma once
/// \file A clip boundary of the world-draw interface: the plan polygon an entity is drawn
/// inside, with the front and back clip planes along the normal and the two transformations
/// from the boundary's space into the model and from the model into the clip space.
#include <vector>

#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePoint2d.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeVector3d.h"

struct KvGiClipBoundary {
    KvGeVector3d normal = KvGeVector3d(0, 0, 1);
    KvGePoint3d point;
    /// The boundary's corners in its plane (counter-clockwise; closed implicitly).
    std::vector<KvGePoint2d> points;
    KvGeMatrix3d xToClipSpace;
    KvGeMatrix3d inverseBlockRefXForm;
    bool clippingFront = false;
    bool clippingBack = false;
    double frontClipZ = 0.0;
    double backClipZ = 0.0;
    bool drawBoundary = false;
};
