// Section outlines of the bodies of drawing objects.
#include <memory>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePlane.h"
#include "qelarch/QelArchGeometry.h"
#include "qelbase/QelDbGeo.h"
#include "qelprofile/QelGeProfile.h"
#include "volumod/Body.h"

Korv::ErrorStatus QzDbProfileUtils::getProfile(const QelDbGeo* entity, Volumod::Body& body, QelStreamKorv* stream,
                                               const KvGePlane& plane, QelGeProfile*& profile,
                                               bool keepSectionCoordinates) {
    profile = nullptr;
    if (entity == nullptr) return Korv::eBadInput;
    QzArray<Volumod::Body*> bodies;
    bodies.Add(&body);
    KvArray<int> indices;
    indices.append(0);
    QzDbBodyUtils::updateDisplayedGeometry(entity, bodies, indices, stream);

    const Korv::ErrorStatus failed = Korv::eModelerFailed; // 153
    try {
        KvGePoint3d origin;
        KvGeVector3d u, v;
        plane.getCoordSystem(origin, u, v);
        const KvGeVector3d n = plane.normal();
        // A body wholly above the plane is cut just above its lowest point; the
        // plane's own axes are kept, its origin moved along the normal.
        KvGePoint3d through = plane.pointOnPlane();
        if (!body.isNull()) {
            Volumod::Point3d lo = body.interval(10 * Volumod::gEpsAbs).lower();
            if (lo.z > through.z) through = KvGePoint3d(lo.x, lo.y, lo.z + 0.001);
        }
        origin += n * (through - origin).dotProduct(n);
        KvGeMatrix3d toPlane;
        toPlane.setToAlignCoordSys(origin, u, v, n, KvGePoint3d::kOrigin, KvGeVector3d::kXAxis, KvGeVector3d::kYAxis,
                                   KvGeVector3d::kZAxis);
        Volumod::Body inPlane(body);
        inPlane.transform(Volumod::Transf3d(toPlane));
        std::unique_ptr<QelGeProfile> result(new QelGeProfile());
        if (QelSectionTool::section(inPlane, 0.0, *result) != Korv::eOk) return failed;
        if (result->numRings() == 0 || !result->isValid()) return failed;
        if (!keepSectionCoordinates) result->transformBy(entity->getEcs());
        profile = result.release();
        return Korv::eOk;
    } catch (...) {
        return failed;
    }
}
