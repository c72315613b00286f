#pragma once
/// \file Which quantity keys state an object's size as drawn rather than a quantity of it, and
/// the decimals a figure as drawn shows. The building-part workbook and the building-part XML ask
/// the same list and the same rule, so that a 36.5 cm wall reads 0.365 in both at two decimals. A
/// dimension is never summed; every other number (areas, volumes, the lengths a take-off measures
/// and sums such as a rim or a wall's length, prices) is a quantity and is stated at the drawing's
/// decimals.
#include <algorithm>
#include <cmath>
#include <set>

#include "ZevaBaseDb/QzShownTol.h"
#include "mfcx/CString.h"

inline const std::set<CString>& qntDimensionKeys() {
    static const std::set<CString> keys = {
        // the sizes of a wall, slab, opening, door, window, column or beam, an arch's rise
        L"_Thickness", L"_Width", L"_Height", L"_Depth", L"_Rise", L"_Radius", L"_A", L"_B", L"_C",
        // a roof's pitch, level, ridge height and overhangs
        L"_Angle", L"_Elevation", L"_RidgeHeight", L"_Extension", L"_GableExtension",
        // a stair's step
        L"_RiserHeight", L"_TreadDepth"};
    return keys;
}

/// Whether an attribute named as its key without the leading "_" ("Width", "Thickness") states a
/// dimension.
inline bool qntIsDimensionName(const wchar_t* name) { return qntDimensionKeys().count(CString(L"_") + name) != 0; }

/// The decimals a figure as drawn shows: the precision's, or the value's own when it has up to
/// three more (a wall of 0.175 at two decimals shows 0.175, a window 1.2345 wide shows 1.2345). A
/// value with still more decimals (a computed 1/3, a ridge height from a pitch) is shown at the
/// precision.
inline double qntDrawnDecimals(double value, double precision) {
    const int least = static_cast<int>(precision);
    if (!std::isfinite(value) || least < 0 || least > 12) return precision;
    double scaled = value;
    for (int i = 0; i < least; ++i) scaled *= 10.0;
    for (int decimals = least; decimals <= least + 3; ++decimals, scaled *= 10.0) {
        // A measure far from the origin keeps fewer digits: within its own it has the decimals.
        // Never more than a thousandth of the step those decimals show: a figure a few
        // hundredths of a step off (258.40384975 at five) is an irrational one, and a tolerance
        // of a share of the value would let the last digits' noise decide how many decimals the
        // same figure shows (258.40 at the origin, 258.40385 in site coordinates).
        const double tol =
            std::min(1e-3, std::max(1e-9 * std::max(1.0, std::fabs(scaled)), QzDbUtils::shownMeasureTol(scaled)));
        if (std::fabs(scaled - std::round(scaled)) <= tol) return static_cast<double>(decimals);
    }
    return precision;
}
