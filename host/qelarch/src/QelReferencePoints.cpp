/// \file Reference points of structural members and slabs.
#include "qelarch/QelReferencePoints.h"

#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbSlab.h"

namespace qelarch {

KvGePoint3d referencePoint(const QelsDbMember* member) {
    if (member == nullptr) return KvGePoint3d();
    const KvGePoint3d s = member->startPoint(), e = member->endPoint();
    return KvGePoint3d((s.x + e.x) * 0.5, (s.y + e.y) * 0.5, (s.z + e.z) * 0.5);
}

Korv::ErrorStatus referencePoint(const QelDbSlab* slab, KvGePoint3d& point) {
    if (slab == nullptr) return Korv::eBadInput;
    KvGePoint2d inner;
    if (!slab->outline().centerPoint(inner)) return Korv::eBadInput;
    point = slab->getEcs() * KvGePoint3d(inner.x, inner.y, 0.0);
    return Korv::eOk;
}

} // namespace qelarch
