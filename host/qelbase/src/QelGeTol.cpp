// Tolerances in metres for a drawing and the setup's conversion to metres.
#include "qelbase/QelGeTol.h"

#include "qelbase/QelUnit.h"

namespace {
double unitsPerMetreOf(const KvDbDatabase* db) {
    const double perMetre = QelUnit::unitsPerMeter(QelUnit::linearUnitOf(db));
    return perMetre > 0 ? perMetre : 1.0;
}
} // namespace

QelGeTol::QelGeTol(double equalPointMetres, double equalVector, const KvDbDatabase* db)
    : KvGeTol(equalPointMetres * unitsPerMetreOf(db), equalVector) {}

Korv::ErrorStatus QelUnit::conversionToMeters(const KvDbDatabase* db, int& mode, double& factor) {
    mode = 0;
    factor = 1.0;
    if (db == nullptr) return Korv::eNoDrawing;
    const double perMetre = unitsPerMeter(linearUnitOf(db));
    if (perMetre > 0 && perMetre != 1.0) {
        mode = 1;
        factor = 1.0 / perMetre;
    }
    return Korv::eOk;
}

int QelUnit::unitMode(const KvDbDatabase* db) {
    int mode = 0;
    double factor = 1.0;
    (void)conversionToMeters(db, mode, factor);
    return mode;
}

double QelUnit::lengthFactor(const KvDbDatabase* db, int kind, int variant, int direction) {
    if (kind != kMeter || variant != 0 || (direction != 0 && direction != 1)) return 1.0;
    int mode = 0;
    double factor = 1.0;
    if (conversionToMeters(db, mode, factor) != Korv::eOk || mode != 1 || !(factor > 0)) return 1.0;
    return direction == 0 ? factor : 1.0 / factor;
}

int QelUnit::areaScalingMode(const KvDbDatabase* db) { return unitMode(db); }
