/// \file Operations of the area-room manager that are not built yet: each
/// answers as if there were nothing to do. A line goes when its operation lands.
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"

// ---- room geometry ----
bool JnDbAreaRoomDataManagerImp::getRoofEdgeContour(const KvGePoint2d&, const KvDbObject*, QelGeProfile&, const KvGeMatrix3d&) { return false; }
Korv::ErrorStatus JnDbAreaRoomDataManagerImp::getEnclosingBody(const void*, Volumod::Body&) { return Korv::eNotImplemented; }
Korv::ErrorStatus JnDbAreaRoomDataManagerImp::splitBodyIntoParts(const Volumod::Body&, Volumod::Body&) { return Korv::eNotImplemented; }
