/// \file The dissection display of an area room: warning marks, face labels,
/// face outline and edge length labels.
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaRoom.h"

void ZevaDbDispRepAreaRoom::drawDissection(ZevaDispRepTDataAreaRoom&, QelDbVarsDwgSetup*, const KvGeMatrix3d&,
                                           const KvGeMatrix3d&) const {}
