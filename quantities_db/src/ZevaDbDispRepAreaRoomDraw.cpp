/// \file Drawing of an area room: hatch, contour, stamp frame, connection
/// lines and sub-areas.
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaRoom.h"

#include "qelbase/QelStreamKorv.h"

bool ZevaDbDispRepAreaRoom::draw(QelStreamKorv*, ZevaDispRepTDataAreaRoom&) const { return true; }

bool ZevaDbDispRepAreaRoom::isSpecialStream(const QelStreamKorv*) { return false; }

void ZevaDbDispRepAreaRoom::registerStampFrame(ZevaDispRepTDataAreaRoom&, const QelGeRing&) const {}

void ZevaDbDispRepAreaRoom::drawSubArea(ZevaDispRepTDataAreaRoom&, ZevaAreaRoomStampContext&, int, bool,
                                        const KvGeMatrix3d&, const KvGeMatrix3d&, const KvGeMatrix3d&) const {}
