/// \file The texts of room and sub-area stamps: fields, units, rounding,
/// labels and suffixes, measuring and the frame.
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaRoom.h"

bool ZevaDbDispRepAreaRoom::readStampContext(ZevaAreaRoomStampContext& ctx, QelDbVarsDwgSetup* setup) const {
    ctx.setup = setup;
    return true;
}

void ZevaDbDispRepAreaRoom::readStampLabels(ZevaAreaRoomStampContext& ctx) const { ctx.labelsRead = true; }

CString ZevaDbDispRepAreaRoom::formatStampArea(const ZevaAreaRoomStampContext&, double) const { return CString(); }

CString ZevaDbDispRepAreaRoom::formatStampLength(const ZevaAreaRoomStampContext&, double) const { return CString(); }

void ZevaDbDispRepAreaRoom::layoutRoomStamp(ZevaDispRepTDataAreaRoom&, ZevaAreaRoomStampContext&,
                                            ZevaAreaRoomStampLayout&) const {}

void ZevaDbDispRepAreaRoom::layoutSubAreaStamp(ZevaDispRepTDataAreaRoom&, ZevaAreaRoomStampContext&, int,
                                               const KvGeMatrix3d&, ZevaAreaRoomStampLayout&) const {}

void ZevaDbDispRepAreaRoom::streamRoomStamp(ZevaDispRepTDataAreaRoom&, const ZevaAreaRoomStampLayout&) const {}

void ZevaDbDispRepAreaRoom::streamSubAreaStamp(ZevaDispRepTDataAreaRoom&, const ZevaAreaRoomStampLayout&,
                                               const KvGePoint3d&) const {}
