#pragma once
// Fixtures the building-object tests share: appending to model space and
// rectangular rings.
#include <gtest/gtest.h>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelprofile/QelGeRing.h"
#include "testkit/ModelSpace.h"

namespace qelarchtest {

/// Appends the entity to the drawing's model space and closes it.
inline KvDbObjectId append(KvDbDatabase& db, KvDbEntity* e) {
    const KvDbObjectId id = testkit::appendToModelSpace(db, e);
    EXPECT_FALSE(id.isNull());
    return id;
}

/// A rectangle's ring, counter-clockwise (clockwise for a hole).
inline QelGeRing* rectRing(double x0, double y0, double x1, double y1, bool hole = false) {
    KvArray<KvGePoint2d> p;
    p.append(KvGePoint2d(x0, y0));
    p.append(KvGePoint2d(x1, y0));
    p.append(KvGePoint2d(x1, y1));
    p.append(KvGePoint2d(x0, y1));
    auto* r = new QelGeRing(p);
    r->setOrientation(!hole);
    return r;
}

} // namespace qelarchtest
