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
