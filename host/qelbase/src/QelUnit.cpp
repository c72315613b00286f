#include "qelbase/QelUnit.h"

#include "kvdb/KvDbDatabase.h"

namespace QelUnit {

int linearUnitOf(const KvDbDatabase* db) {
    if (!db) return kNoUnit;
    switch (db->insunits()) {
    case 1: return kInch;
    case 2: return kFoot;
    case 4: return kMillimeter;
    case 5: return kCentimeter;
    case 6: return kMeter;
    case 14: return kDecimeter;
    default: return kNoUnit;
    }
}

double unitsPerMeter(int unitCode) {
    switch (unitCode) {
    case kMeter: return 1.0;
    case kDecimeter: return 10.0;
    case kCentimeter: return 100.0;
    case kMillimeter: return 1000.0;
    case kFoot: return 1.0 / 0.3048;
    case kInch: return 1.0 / 0.0254;
    default: return 0.0;
    }
}

double squareMetersPerUnit(int areaCode) {
    switch (areaCode) {
    case kSquareMeter: return 1.0;
    case kSquareDecimeter: return 1e-2;
    case kSquareCentimeter: return 1e-4;
    case kSquareMillimeter: return 1e-6;
    case kSquareFoot: return 0.3048 * 0.3048;
    case kSquareInch: return 0.0254 * 0.0254;
    case kSquareYard: return 0.9144 * 0.9144;
    default: return 0.0;
    }
}

} // namespace QelUnit
