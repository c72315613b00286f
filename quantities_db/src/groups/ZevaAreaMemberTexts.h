#pragma once
/// \file The texts and area an evaluation entry or a group member shows for
/// its object (a room group or an area room).
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "mfcx/CString.h"
#include "kvdb/KvDbObjectId.h"

namespace zq {
/// Number, description and story of the object with the story in front where
/// the room's display asks for it; as area a group's area (its living area
/// with `groupLivingArea`) or a room's living area (-1.0) or its main outline
/// less `reduction` percent. False when the id opens as neither.
bool memberTexts(const KvDbObjectId& id, double reduction, bool groupLivingArea, CString& number, CString& description,
                 CString& level, double& area);
/// Whether the id opens as an area room.
bool isAreaRoom(const KvDbObjectId& id);
} // namespace zq
