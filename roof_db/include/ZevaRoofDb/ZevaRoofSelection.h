#pragma once
/// \file Whether the running command works on a roof: the objects dormers and roof windows
/// follow when a roof is mirrored or moved with them.
#include "ZevaRoofDb/ZevaRoofRx.h"

namespace zr {

/// True when the editor's selection for the running command holds a roof: a host roof, a roof
/// slab or a mass element that is no dormer roof and is not anchored to a dormer, window, door,
/// window assembly, opening or roof window (one whose anchor or anchored-to object does not
/// open counts as a roof). False without a selection.
ZEVA_ROOFDB_API bool isRoofSelected();

} // namespace zr
