#pragma once
// What the files of the window service share beyond the public header.
#include "ZevaBaseDb/JnDbWindowManager.h"

namespace jnwindow {
/// Reveal lengths compare with this tolerance.
constexpr double kLengthTol = 1e-5;
[[nodiscard]] Korv::ErrorStatus createRevealEndcapStyle(KvDbObjectId wallId, KvDbObjectId openingId,
                                                        KvRxClass* openingClass, const JnDbRevealsData& data,
                                                        KvDbObjectId& out);
} // namespace jnwindow
