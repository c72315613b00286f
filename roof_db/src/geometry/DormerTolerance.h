#pragma once
// The tolerances of the dormer geometry in the working drawing's units. Its lengths are given
// in metres and scaled once to the drawing; directions are compared as they are, whatever the
// unit (a scaled direction tolerance would let nearly parallel planes pass as parallel in a
// millimetre drawing).
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzTolerance.h"

namespace zr {
/// A length given in metres, in the working drawing's units.
inline double dormerLength(double metres) {
    QzDbUtils::transfFromMetersInDWGUnit(metres);
    return metres;
}

/// The equal-point tolerance 1e-5 m, the equal-vector tolerance 1e-6 and the modeler's
/// epsilon 1e-5 m for a scope.
class DormerTolerance : public QzTolerance {
public:
    DormerTolerance() : QzTolerance(nullptr, dormerLength(1e-5), 1e-6, 1e-5) {}
};
} // namespace zr
