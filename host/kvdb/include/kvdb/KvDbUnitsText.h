#pragma once
/// \file Distances and angles as text in the working drawing's units and
/// precisions (LUNITS, LUPREC, AUNITS, AUPREC), and back.
///
/// Linear units: 1 scientific, 2 decimal, 3 engineering (feet and decimal
/// inches), 4 architectural (feet and fractional inches), 5 fractional. Angular
/// units: 0 decimal degrees, 1 degrees/minutes/seconds, 2 grads, 3 radians.
/// A unit or precision of -1 takes the drawing's setting. Results: RTNORM, or
/// RTERROR for a unit, precision or text that cannot be used or a buffer too
/// small (the buffer then holds an empty text and the value is unchanged).
#include <cstddef>

#include "kvbase/export.h"

[[nodiscard]] KV_EXPORT int kvdbRToS(double value, int unit, int precision, wchar_t* text, size_t size);
[[nodiscard]] KV_EXPORT int kvdbDisToF(const wchar_t* text, int unit, double* value);
/// `value` in radians.
[[nodiscard]] KV_EXPORT int kvdbAngToS(double value, int unit, int precision, wchar_t* text, size_t size);
/// The result in radians.
[[nodiscard]] KV_EXPORT int kvdbAngToF(const wchar_t* text, int unit, double* value);
