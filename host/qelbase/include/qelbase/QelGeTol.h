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
} // namespace QelUnit
