#pragma once
// Process-wide tolerances of the solid modeler and the keep-inputs switch.
//
// Every operation reads these once when it starts and works with its own copy,
// so a change while an operation runs on another thread does not reach it.
#include <kvbase/export.h>

namespace Volumod {

// Absolute distance epsilon (drawing units): points closer than this coincide.
KV_EXPORT extern double gEpsAbs;
// Normal epsilon: two unit normals whose difference is shorter than this are equal.
KV_EXPORT extern double gEpsNor;
// gEpsNor squared, kept in step by setEpsNor.
KV_EXPORT extern double gEpsNorSqrd;

KV_EXPORT void setEpsAbs(double eps);
KV_EXPORT void setEpsNor(double eps);

// When true, a failing boolean or section leaves its operands as they were
// before the call (the operation still throws Volumod::ErrorCode).
KV_EXPORT bool keepInputBodiesWhenBooleanOperationsFail();
KV_EXPORT void setKeepInputBodiesWhenBooleanOperationsFail(bool keep);

// Defaults restored by resetEpsilons(): gEpsAbs 1e-6, gEpsNor 1e-6, keep-inputs true.
KV_EXPORT void resetEpsilons();

} // namespace Volumod
