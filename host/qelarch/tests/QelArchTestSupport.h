#pragma once
// Fixtures the building-object tests share: appending to model space, a plain
// wall, an anchored box, the volume of an object's body and rectangular rings.
#include <gtest/gtest.h>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDbAnchor.h"
#include "qelbase/QelDbGeo.h"
#include "qelprofile/QelGeRing.h"
#include "testkit/ModelSpace.h"
#include "volumod/Body.h"

namespace qelarchtest {

/// Appends the entity to the drawing's model space and closes it.
inline KvDbObjectId append(KvDbDatabase& db, KvDbEntity* e) {
    const KvDbObjectId id = testkit::appendToModelSpace(db, e);
    EXPECT_FALSE(id.isNull());
    return id;
}

/// Appends the entity to the drawing's model space and leaves it open for write.
inline KvDbObjectId appendOpen(KvDbDatabase& db, KvDbEntity* e) {
    KvDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    KvDbObjectId id;
    EXPECT_EQ(ms->appendKvDbEntity(id, e), Korv::eOk);
    ms->close();
    return id;
}

/// A 1 x 1 x 1 box in model space tied to the anchor (open for write; both are closed).
inline KvDbObjectId anchoredBox(KvDbDatabase& db, QelDbAnchor* anchor) {
    auto* box = new QelDbMassElem;
    EXPECT_EQ(box->setBox(1, 1, 1), Korv::eOk);
    const KvDbObjectId id = appendOpen(db, box);
    EXPECT_EQ(box->setAnchor(anchor), Korv::eOk);
    anchor->close();
    box->close();
    return id;
}

/// A straight wall 2.5 high from (x0, y0) to (x1, y1) in model space.
inline KvDbObjectId addWall(KvDbDatabase& db, double x0, double y0, double x1, double y1, double width) {
    auto* w = new QelDbWall;
    EXPECT_EQ(w->set(KvGePoint3d(x0, y0, 0), KvGePoint3d(x1, y1, 0), width, 2.5), Korv::eOk);
    return append(db, w);
}

/// The volume of the object's body in world coordinates.
inline double worldVolume(const QelDbGeo* g) {
    Volumod::Body b;
    EXPECT_EQ(g->bodyWorld(b), Korv::eOk);
    return b.volume();
}

/// The same for an object of a drawing; -1 when it cannot be opened.
inline double worldVolume(KvDbObjectId id) {
    QelDbGeo* g = nullptr;
    if (kvdbOpenObject(g, id, KvDb::kForRead) != Korv::eOk) return -1;
    const double volume = worldVolume(g);
    g->close();
    return volume;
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

using testkit::addBlock;

} // namespace qelarchtest
