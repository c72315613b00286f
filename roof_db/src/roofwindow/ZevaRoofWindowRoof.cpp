/// \file A roof window's slope in its roof and its roof's thickness.
#include "roofwindow/ZevaRoofWindowRoof.h"

#include <cmath>

#include "ZevaBaseDb/ZevaIfDormex.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"

namespace zr {

namespace {
// Below this a sine or cosine counts as zero: the tangent term it divides is not finite.
constexpr double kZeroAngleTerm = 1e-9;
} // namespace

SlopeTangents slopeTangents(const KvGeVector3d& x, const KvGeVector3d& z) {
    SlopeTangents s;
    const KvGeVector3d up(0.0, 0.0, 1.0), axis = -x.normal();
    const KvGeVector3d zn = z.normal();
    s.alpha = std::atan2(up.crossProduct(zn).dotProduct(axis), up.dotProduct(zn));
    const double sine = std::sin(s.alpha), cosine = std::cos(s.alpha);
    s.hasTan = std::fabs(cosine) > kZeroAngleTerm;
    s.hasCot = std::fabs(sine) > kZeroAngleTerm;
    if (s.hasTan) s.tan = sine / cosine;
    if (s.hasCot) s.cot = cosine / sine;
    return s;
}

double roofThickness(const KvDbObject* roof, double otherwise) {
    if (roof == nullptr) return otherwise;
    if (roof->isA() == QelDbRoof::desc()) return static_cast<const QelDbRoof*>(roof)->thickness();
    if (roof->isA() == QelDbRoofSlab::desc()) {
        // The slab's thickness value: what its components make of its base thickness.
        const auto* slab = static_cast<const QelDbRoofSlab*>(roof);
        return slab->overallThickness(slab->thickness());
    }
    if (roof->isA() == QelDbMassElem::desc()) {
        // A composite roof: its thickness is measured through its body, as the service does it.
        double measured = 0.0;
        ZevaIfDormex* service = queryIfDormex();
        if (service != nullptr && service->getRoofThicknessAt(roof, measured, nullptr)) return measured;
    }
    return otherwise;
}

double roofWindowRoofThickness(const KvDbObjectId& roofId, double otherwise) {
    KvDbObject* object = nullptr;
    // A roof open for write while its windows are placed is read through a notify open.
    if (kvdbOpenObject(object, roofId, KvDb::kForRead) != Korv::eOk &&
        kvdbOpenObject(object, roofId, KvDb::kForNotify) != Korv::eOk)
        return otherwise;
    const double t = roofThickness(object, otherwise);
    object->close();
    return t;
}

} // namespace zr
