#pragma once
/// \file Lengths and areas of imperial drawings as text. Both take their value
/// in the drawing's own units (inches in an inch drawing, feet in a foot
/// drawing; a length, or an area in square drawing units) together with the
/// drawing's linear unit code.
#include <string>

#include "kvbase/export.h"

namespace qelbase {
/// How many square feet one square drawing unit is: 1/144 for inches, 1 for
/// feet; 0 for a unit that is not imperial.
KV_EXPORT double squareFeetPerSquareUnit(int linearUnit);
/// A length in feet and inches, architectural (`1'-6 1/2"`, fractions down to
/// 1/2^precision, precision 0 to 8). Empty for a unit that is not imperial or
/// a value that is not finite.
KV_EXPORT std::wstring formatImperialLength(double length, int linearUnit, int precision);
/// An area in square feet with `precision` decimals (0 to 8) and "." as the
/// decimal point: 14,400 square inches give "100.00" at precision 2. Empty for
/// a unit that is not imperial or a value that is not finite.
KV_EXPORT std::wstring formatImperialArea(double area, int linearUnit, int precision);
} // namespace qelbase
