// Profiles drawn into a stream, profiles of the framework's profile definitions,
// and the outlines of faces and bodies projected into a plane.
#include <memory>

#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePlane.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelbase/QelStreamKorv.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"

void QzDbProfileUtils::streamProfileAsShell(const QelGeProfile& profile, QelStreamKorv* stream,
                                            KvGiVisibility visibility) {
    if (stream == nullptr) return;
    QzArray<QelGeProfile*> pieces;
    splitProfile(&profile, pieces);
    for (int i = static_cast<int>(pieces.GetSize()) - 1; i >= 0; --i) {
        std::unique_ptr<QelGeProfile> piece(pieces[i]);
        if (piece) stream->streamProfileShell(*piece, visibility);
    }
}

namespace {
// Opens the definition and copies its profile; false when it cannot be opened.
bool copyDefinition(const KvDbObjectId& definition, QelGeProfile& profile) {
    if (!QzDbUtils::checkId(definition)) return false;
    QelDbProfileDef* def = nullptr;
    if (kvdbOpenObject(def, definition, KvDb::kForRead) != Korv::eOk) return false;
    profile = def->profile();
    def->close();
    return true;
}
} // namespace

bool QzDbProfileUtils::getCustomProfile(const KvDbObjectId& definition, const double& width, const double& height,
                                        QelGeProfile& profile) {
    profile.removeAllRings();
    if (!copyDefinition(definition, profile)) return false;
    if (!profile.isValid() || profile.numRings() < 1) return false;
    KvGePoint2d lo, hi;
    profile.getExtents(lo, hi);
    double w = std::fabs(hi.x - lo.x), h = std::fabs(lo.y - hi.y);
    // A definition without extent in one direction cannot be scaled to a size.
    double tol = KvGeContext::gTol.equalPoint();
    if (w < tol || h < tol) return false;
    profile.scaleBy(width / w, height / h);
    return true;
}

bool QzDbProfileUtils::getProfileSize(const KvDbObjectId& definition, double& width, double& height) {
    QelGeProfile profile;
    if (!copyDefinition(definition, profile) || !profile.isValid()) return false;
    KvGePoint2d lo, hi;
    profile.getExtents(lo, hi);
    width = std::fabs(hi.x - lo.x);
    height = std::fabs(hi.y - lo.y);
    return true;
}

Korv::ErrorStatus QzDbProfileUtils::getFaceProfile(Volumod::Face* face, const KvGePlane& plane, QelGeProfile& profile) {
    if (face == nullptr) return Korv::eInvalidDrawing; // 20: no face
    KvGePoint3d origin;
    KvGeVector3d u, v;
    plane.getCoordSystem(origin, u, v);
    KvGeMatrix3d toPlane;
    toPlane.setToAlignCoordSys(origin, u, v, plane.normal(), KvGePoint3d::kOrigin, KvGeVector3d::kXAxis,
                               KvGeVector3d::kYAxis, KvGeVector3d::kZAxis);
    profile.removeAllRings();
    KvArray<KvGePoint2d> pts;
    Volumod::Edge* e = face->edgeLoop();
    for (int i = 0; i < face->edgeCount() && e; ++i, e = e->next()) {
        Volumod::Point3d p = e->point();
        KvGePoint3d q = toPlane * plane.closestPointTo(KvGePoint3d(p.x, p.y, p.z));
        pts.append(KvGePoint2d(q.x, q.y));
    }
    std::unique_ptr<QelGeRing> ring(new QelGeRing(pts));
    if (ring->numSegments() == 0) return Korv::eNotCreated;
    if (ring->area() < 0) {
        pts.reverse();
        ring.reset(new QelGeRing(pts));
        if (ring->numSegments() == 0) return Korv::eNotCreated;
    }
    return profile.appendRing(ring.release());
}

Korv::ErrorStatus QzDbProfileUtils::getBodyProfile(Volumod::Body& body, const KvGePlane& plane, QelGeProfile& profile) {
    profile.removeAllRings();
    int count = body.faceCount();
    Volumod::Face* f = body.faceList();
    for (int i = 0; i < count && f; ++i, f = f->next()) {
        QelGeProfile faceProfile;
        if (getFaceProfile(f, plane, faceProfile) != Korv::eOk) continue;
        std::unique_ptr<QelGeProfile> u(profile.unite(faceProfile, KvGeContext::gTol));
        if (u) profile = *u;
    }
    return Korv::eOk;
}
