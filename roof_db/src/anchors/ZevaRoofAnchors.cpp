/// \file The anchors of roof windows and dormers to their roofs, and of dormer roofs and walls
/// to their dormer.
#include "ZevaRoofDb/ZevaRoofClasses.h"
#include "core/ZevaRoofShellFiling.h"

ZR_DEFINE_FILED_CLASS(ZevaDbAnchorDormerToComplexRoof, QelDbAnchorToRef, L"QelDbAnchorToRef")
ZR_DEFINE_FILED_CLASS(ZevaDbAnchorDormerToRoof, QelDbAnchorToRef, L"QelDbAnchorToRef")
ZR_DEFINE_FILED_CLASS(ZevaDbAnchorDormerToRoofSlab, QelDbAnchorToRef, L"QelDbAnchorToRef")
ZR_DEFINE_FILED_CLASS(ZevaDbAnchorRoofToDormer, QelDbAnchor, L"QelDbAnchorEntToLayoutCell")
ZR_DEFINE_FILED_CLASS(ZevaDbAnchorWallToDormer, QelDbAnchor, L"QelDbAnchorEntToLayoutNode")
