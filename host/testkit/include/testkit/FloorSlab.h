#pragma once
/// \file A floor slab of the building model for test drawings (the storey floor a roof stands on).
#include <gtest/gtest.h>

#include <initializer_list>

#include "kvbase/KvArray.h"
#include "kvge/KvGePoint2d.h"
#include "kvge/KvGePoint3d.h"
#include "qelarch/QelDbSlab.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "testkit/ModelSpace.h"

namespace testkit {

/// Appends to model space a slab with the plan outline `outline` (one ring, world
/// coordinates), `thickness` thick, its underside at `bottom`; a refused setter is a test
/// failure. Returns the slab's id.
inline KvDbObjectId addFloorSlab(KvDbDatabase& db, std::initializer_list<KvGePoint2d> outline, double thickness,
                                 double bottom) {
    auto* floor = new QelDbSlab;
    QelGeProfile plan;
    KvArray<KvGePoint2d> ring;
    for (const KvGePoint2d& p : outline) ring.append(p);
    EXPECT_EQ(plan.appendRing(QelGeRing(ring)), Korv::eOk);
    EXPECT_EQ(floor->setOutline(plan), Korv::eOk);
    EXPECT_EQ(floor->setThickness(thickness), Korv::eOk);
    EXPECT_EQ(floor->setLocation(KvGePoint3d(0, 0, bottom)), Korv::eOk);
    return addEntity(&db, floor);
}

} // namespace testkit
