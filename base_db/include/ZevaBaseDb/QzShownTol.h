#pragma once
/// \file How near a measure counts as the decimal figure it stands for when a file shows it.

#include "ZevaBaseDb/ZevaBaseDbApi.h"

namespace QzDbUtils {

/// How near, relative to itself, a measure counts as the decimal figure it stands for when it
/// is shown (a half, a value's own count of decimals): far from the origin a measure keeps only
/// the digits its site coordinates leave, and the same wall must show the same there.
inline constexpr double kShownRelTol = 1e-8;
/// For a value scaled to steps of its last shown decimal: how far from a step's mark (or a half
/// step's) it still counts as on it by kShownRelTol, never more than a thousandth of a step.
[[nodiscard]] ZEVA_BASEDB_API double shownMeasureTol(double scaled);

} // namespace QzDbUtils
