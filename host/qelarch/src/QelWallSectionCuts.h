#pragma once
// Interruptions of a straight wall's plan section: crossing walls and openings.
#include "kvbase/ErrorStatus.h"
#include "qelarch/QelWallSection.h"

namespace qelarch {
/// Subtracts from every component of the straight wall's section the band of each straight
/// wall that crosses it and stands before it in the block, and (when the options ask) the
/// hole of each opening spanning the cut height. 153 when a subtraction fails.
[[nodiscard]] Korv::ErrorStatus cutWallSection(const QelDbWall* wall, const QelWallSectionOptions& options,
                                               QelWallSection& section);
} // namespace qelarch
