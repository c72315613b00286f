#pragma once
// The polygon the conversion and the detach tests cut: 20 x 10 with a 2 x 2 hole near its
// lower left corner, in model space.
#include "kvdb/KvDbDatabase.h"
#include "kvge/KvGePoint2d.h"
#include "qelarch/QelDbPolygon.h"
#include "testkit/ModelSpace.h"

namespace utilui_testing {

/// The polygon's id; null when its outline was refused.
inline KvDbObjectId addPolygonWithHole(KvDbDatabase* db) {
    QelGeProfile profile;
    KvArray<KvGePoint2d> outer, hole;
    for (const KvGePoint2d& p : {KvGePoint2d(0, 0), KvGePoint2d(20, 0), KvGePoint2d(20, 10), KvGePoint2d(0, 10)})
        outer.append(p);
    for (const KvGePoint2d& p : {KvGePoint2d(2, 2), KvGePoint2d(2, 4), KvGePoint2d(4, 4), KvGePoint2d(4, 2)})
        hole.append(p);
    auto* polygon = new QelDbPolygon;
    if (profile.appendRing(QelGeRing(outer)) != Korv::eOk || profile.appendRing(QelGeRing(hole)) != Korv::eOk ||
        polygon->setProfile(profile) != Korv::eOk) {
        delete polygon;
        return KvDbObjectId();
    }
    return testkit::addEntity(db, polygon);
}

} // namespace utilui_testing
