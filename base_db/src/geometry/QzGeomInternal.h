#pragma once
// Module-internal helpers of the geometry functions: midpoints, and the drawing-unit
// conversion the tolerance scopes use.

#include <kvge/KvGeCurve2d.h>
#include <kvge/KvGeCurve3d.h>
#include <kvge/KvGeTol.h>

class KvDbDatabase;

KvGePoint2d midPoint2d(const KvGePoint2d& p, const KvGePoint2d& q);
KvGePoint3d midPoint3d(const KvGePoint3d& p, const KvGePoint3d& q);
/// The point at the middle of the curve's parameter interval.
KvGePoint2d curveMidPoint2d(const KvGeCurve2d& curve);
KvGePoint3d curveMidPoint3d(const KvGeCurve3d& curve);

namespace qzgeom {
/// Factor from metres to the units of the drawing (1 without a drawing, for metre
/// drawings and for drawings without units).
double metresToDrawingUnits(const KvDbDatabase* db);
/// The working drawing of the host, or null.
KvDbDatabase* workingDatabase();
/// The tolerance for a drawing: both values (given in metres) scaled to its units.
KvGeTol toleranceForDatabase(const KvDbDatabase* db, double pointTol, double vectorTol);
} // namespace qzgeom
