#pragma once
/// \file The architecture library's two tests that sort streams before building objects treat
/// them (register "stream tests").
#include "kvbase/export.h"

class QelStreamKorv;

namespace qelarch {
/// Whether the stream collects geometry instead of drawing it (its own answer); false for null.
KV_EXPORT bool isCollectingStreamTest(const QelStreamKorv* stream);
/// Whether the stream draws for picking (stream mode 4), object snaps or intersections; false
/// for null.
KV_EXPORT bool isSpecialStreamTest(const QelStreamKorv* stream);
} // namespace qelarch
