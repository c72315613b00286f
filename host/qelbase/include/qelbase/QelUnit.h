#pragma once
// The framework's built-in units and the linear unit of a drawing.
#include "kvbase/export.h"

class KvDbDatabase;

namespace QelUnit {

enum BuiltinUnits {
    kNoUnit = 0,
    kMeter = 2,
    kDecimeter = 23,
    kCentimeter = 24,
    kMillimeter = 25,
    kFoot = 30,
    kInch = 31,
    // Area units.
    kSquareMeter = 55,
    kSquareFoot = 56,
    kSquareCentimeter = 67,
    kSquareDecimeter = 69,
    kSquareInch = 74,
    kSquareYard = 93,
    kSquareMillimeter = 178,
    // Volume units.
    kCubicMeter = 96,
    kCubicCentimeter = 103,
    kCubicFoot = 130,
    kCubicInch = 135,
    kCubicMillimeter = 143,
    kCubicYard = 153,
    kCubicDecimeter = 177,
};

/// The drawing's linear unit as a built-in unit code, taken from its insertion
/// units; kNoUnit for a null drawing or insertion units that name no length unit
/// the framework knows.
KV_EXPORT int linearUnitOf(const KvDbDatabase* db);

/// How many of the unit make one metre (1000 for millimetres); 0 for kNoUnit and
/// codes that are not length units.
KV_EXPORT double unitsPerMeter(int unitCode);

/// How many square metres one of the area unit makes (1e-6 for square
/// millimetres); 0 for codes that are not area units.
KV_EXPORT double squareMetersPerUnit(int areaCode);

} // namespace QelUnit
