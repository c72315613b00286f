// Imperial lengths and areas as text.
#include "qelbase/QelUnitFormat.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "kvdb/KvDbUnitsText.h"
#include "kvdb/resbuf.h"
#include "qelbase/QelUnit.h"

namespace qelbase {

double squareFeetPerSquareUnit(int linearUnit) {
    switch (linearUnit) {
    case QelUnit::kInch: return 1.0 / 144.0;
    case QelUnit::kFoot: return 1.0;
    default: return 0.0;
    }
}

std::wstring formatImperialLength(double length, int linearUnit, int precision) {
    if (!std::isfinite(length)) return std::wstring();
    double inches = 0.0;
    if (linearUnit == QelUnit::kInch) inches = length;
    else if (linearUnit == QelUnit::kFoot) inches = length * 12.0;
    else return std::wstring();
    wchar_t text[128] = {};
    constexpr int kArchitectural = 4;
    if (kvdbRToS(inches, kArchitectural, std::clamp(precision, 0, 8), text, 128) != RTNORM) return std::wstring();
    return text;
}

std::wstring formatImperialArea(double area, int linearUnit, int precision) {
    const double factor = squareFeetPerSquareUnit(linearUnit);
    if (factor == 0.0 || !std::isfinite(area)) return std::wstring();
    wchar_t text[128] = {};
    std::swprintf(text, 128, L"%.*f", std::clamp(precision, 0, 8), area * factor);
    return text;
}

} // namespace qelbase
