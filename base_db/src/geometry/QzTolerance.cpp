/// \file Scoped tolerances, debug switches and midpoints.

#include "ZevaBaseDb/QzTolerance.h"

#include "QzGeomInternal.h"

#include <kvge/KvGeInterval.h>
#include <volumod/Epsilon.h>

#include <cmath>
#include <memory>

#if ZEVA_GEOM_HAVE_KVDB
#include <kvdb/KvDbDatabase.h>
#include <kvdb/KvDbHostApplicationServices.h>
#include <qelbase/QelUnit.h>
#endif

namespace qzgeom {
double metresToDrawingUnits(const KvDbDatabase* db) {
#if ZEVA_GEOM_HAVE_KVDB
    if (!db) return 1.0;
    // A drawing without a length unit counts as metres.
    double f = QelUnit::unitsPerMeter(QelUnit::linearUnitOf(db));
    return f > 0.0 ? f : 1.0;
#else
    (void)db;
    return 1.0;
#endif
}
KvDbDatabase* workingDatabase() {
#if ZEVA_GEOM_HAVE_KVDB
    return kvdbHostApplicationServices()->workingDatabase();
#else
    return nullptr;
#endif
}
KvGeTol toleranceForDatabase(const KvDbDatabase* db, double pointTol, double vectorTol) {
    double f = metresToDrawingUnits(db);
    return KvGeTol(std::fabs(pointTol) * f, std::fabs(vectorTol) * f);
}
} // namespace qzgeom

QzTolerance::QzTolerance(KvDbDatabase* db, const double& pointTol, const double& vectorTol,
                         const double& modelerEpsMetres)
    : mSavedEqualPoint(KvGeContext::gTol.equalPoint()), mSavedEqualVector(KvGeContext::gTol.equalVector()),
      mSavedEpsAbs(Volumod::gEpsAbs) {
    // The modeler epsilon is converted with the working drawing's units.
    double eps = modelerEpsMetres * qzgeom::metresToDrawingUnits(qzgeom::workingDatabase());
    if (db) {
        KvGeTol t = qzgeom::toleranceForDatabase(db, pointTol, vectorTol);
        KvGeContext::gTol.setEqualPoint(t.equalPoint());
        KvGeContext::gTol.setEqualVector(t.equalVector());
        // Scaled once more by the factor applied to the point tolerance.
        double factor = pointTol != 0.0 ? t.equalPoint() / pointTol : 1.0;
        Volumod::setEpsAbs(factor * std::fabs(eps));
    } else {
        KvGeContext::gTol.setEqualPoint(pointTol);
        KvGeContext::gTol.setEqualVector(vectorTol);
        Volumod::setEpsAbs(eps);
    }
}

QzTolerance::~QzTolerance() {
    KvGeContext::gTol.setEqualPoint(mSavedEqualPoint);
    KvGeContext::gTol.setEqualVector(mSavedEqualVector);
    Volumod::setEpsAbs(mSavedEpsAbs);
}

QzDbDialogDebugData& QzDbDebug::data() {
    static QzDbDialogDebugData gData;
    return gData;
}

KvGePoint2d midPoint2d(const KvGePoint2d& p, const KvGePoint2d& q) { return {(p.x + q.x) / 2, (p.y + q.y) / 2}; }
KvGePoint3d midPoint3d(const KvGePoint3d& p, const KvGePoint3d& q) {
    return {(p.x + q.x) / 2, (p.y + q.y) / 2, (p.z + q.z) / 2};
}
KvGePoint2d curveMidPoint2d(const KvGeCurve2d& c) {
    static const KvGeInterval kProto(1e-12);
    KvGeInterval i(kProto);
    c.getInterval(i);
    return c.evalPoint((i.lowerBound() + i.upperBound()) / 2);
}
KvGePoint3d curveMidPoint3d(const KvGeCurve3d& c) {
    static const KvGeInterval kProto(1e-12);
    KvGeInterval i(kProto);
    c.getInterval(i);
    return c.evalPoint((i.lowerBound() + i.upperBound()) / 2);
}
