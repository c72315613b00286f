#pragma once
/// \file Tolerances given in metres for one drawing, and the drawing setup's conversion
/// of its lengths to metres.
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvge/KvGeTol.h"

class KvDbDatabase;

/// A geometry tolerance whose point tolerance is given in metres and held in the
/// drawing's linear unit (the vector tolerance is a ratio and stays). A drawing without
/// a known length unit (or none) counts as a metre drawing.
class KV_EXPORT QelGeTol : public KvGeTol {
public:
    QelGeTol(double equalPointMetres, double equalVector, const KvDbDatabase* db);
};

namespace QelUnit {
/// How the drawing setup converts the drawing's lengths to metres (unit code 2):
/// `mode` 0 when nothing is to convert (a metre drawing, or no known unit; factor 1),
/// 1 when lengths are multiplied by `factor` (metres per drawing unit). 124 for a null
/// drawing (mode 0, factor 1).
[[nodiscard]] KV_EXPORT Korv::ErrorStatus conversionToMeters(const KvDbDatabase* db, int& mode, double& factor);
/// The drawing setup's unit mode: 1 when lengths are shown in another unit than
/// the drawing's (metres, for a known unit other than metre), else 0. Any
/// drawing, side drawings read from a file included; 0 for none.
KV_EXPORT int unitMode(const KvDbDatabase* db);
/// The length factor of unit kind `kind` (2 = metre; variant 0 only) between the
/// drawing's unit and the shown one: direction 0 stored to shown, 1 shown to
/// stored, one undoing the other. 1 for a drawing in unit mode 0, for no drawing
/// and for any other kind, variant or direction.
KV_EXPORT double lengthFactor(const KvDbDatabase* db, int kind, int variant, int direction);
/// The area-scaling mode of the drawing's unit settings: 1 when its areas are
/// shown scaled by the square of the stored-to-shown length factor (exactly in
/// unit mode 1), else 0.
KV_EXPORT int areaScalingMode(const KvDbDatabase* db);
} // namespace QelUnit
