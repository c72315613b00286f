#pragma once
/// \file Whether two bodies touch or overlap, without measuring what they share.
#include <kvbase/export.h>
#include <volumod/Body.h>

namespace Volumod {

/// True exactly when `a.interfere(b)` would answer 1 or 2: the surfaces meet, or one body lies
/// inside the other. No boolean is run, so the common volume is never built.
KV_EXPORT bool meets(const Body& a, const Body& b);

} // namespace Volumod
