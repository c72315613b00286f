#pragma once
/// \file A wall's roof line under a roof: the top edge that follows the roof's underside.
#include <memory>
#include <string>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "qelarch/QelWallCutLine.h"

class QelDbWall;
class QelDbRoof;

namespace qelarch {
/// The roof line a straight wall takes under the roof: the roof's underside above the wall's
/// middle line (across its width), a vertex at each end and wherever that line crosses the edge
/// of a roof face (eave, verge, ridge, hip, valley), two at one place where it leaves the roof;
/// where no face lies above, the wall's own height. Heights above the wall's base. 3 with `why`
/// for a curved wall, a wall or roof that does not stand upright, and a roof that comes down to
/// the wall's base; 22 (no line) when no face of the roof lies above the wall anywhere.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus roofLineUnder(const QelDbWall& wall, const QelDbRoof& roof,
                                                        std::unique_ptr<QelWallCutLine>& line, std::wstring& why);
} // namespace qelarch
