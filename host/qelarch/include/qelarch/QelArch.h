#pragma once
/// \file Value types of the architecture objects that modules keep in their own records.
namespace QelArch {
/// Where a wall's body lies relative to its base line: to the left of it, centred on it, to the
/// right of it, or on the base line with the wall's own offset.
enum WallJustifType { kLeft = 0, kCenter = 1, kRight = 2, kBaseline = 3 };
} // namespace QelArch
