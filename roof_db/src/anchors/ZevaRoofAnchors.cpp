/// \file The anchors of roof windows and dormers to their roofs, and of dormer roofs and walls
/// to their dormer.
#include "ZevaRoofDb/ZevaRoofClasses.h"
#include "core/ZevaRoofShellFiling.h"

ZR_DEFINE_FILED_CLASS(ZevaDbAnchorWindowToRoof, QelDbAnchorToRef, L"QelDbAnchorToRef")
