/// \file Openings seen in plan.
#include "qelarch/QelOpeningPlan.h"

#include <cmath>
#include <memory>

#include "kvge/KvGeLineSeg2d.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"

namespace qelarch {

Korv::ErrorStatus openingPlanSection(const QelDbOpeningBase* opening, double depth, QelGeProfile& out) {
    if (opening == nullptr || !std::isfinite(depth) || depth <= 0) return Korv::eBadInput;
    const KvGeMatrix3d ecs = opening->getEcs();
    const double w = opening->width();
    const KvGePoint3d local[4] = {{0, -depth / 2, 0}, {w, -depth / 2, 0}, {w, depth / 2, 0}, {0, depth / 2, 0}};
    KvGePoint2d corner[4];
    for (int i = 0; i < 4; ++i) {
        const KvGePoint3d p = ecs * local[i];
        corner[i] = KvGePoint2d(p.x, p.y);
    }
    auto ring = std::make_unique<QelGeRing>();
    for (int i = 0; i < 4; ++i) {
        auto* seg = new QelGeSegment2d(corner[i], corner[(i + 1) % 4], 0.0);
        if (ring->appendSegment(seg) != Korv::eOk) return Korv::eBadInput;
    }
    if (ring->isClockwise()) ring->reverse();
    return out.appendRing(ring.release());
}

Korv::ErrorStatus planMiddle(const QelDbGeo* object, KvGePoint3d& middle) {
    if (object == nullptr) return Korv::eBadInput;
    Volumod::Body body;
    if (object->bodyWorld(body) != Korv::eOk || body.isNull()) return Korv::eModelerFailed;
    const Volumod::Point3d mid = body.interval().mid();
    middle = KvGePoint3d(mid.x, mid.y, object->location().z);
    return Korv::eOk;
}

} // namespace qelarch
