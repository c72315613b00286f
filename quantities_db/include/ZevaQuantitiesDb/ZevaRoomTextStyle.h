#pragma once
/// \file The text style of room stamps: found by a configurable name
/// ("AreaRoom\\Text", "TextStyle", default "TrelvoAR") and made on demand
/// with the font and height kept per style in the user's settings.
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

/// Sets `styleId` to the room text style of the working drawing, making it
/// when missing; left as it was without a drawing or when it cannot be had.
ZEVA_QNTDB_API void ensureRoomTextStyle(KvDbObjectId& styleId);
/// Makes the text style `name` in the working drawing (a font the host
/// refuses becomes "txt.shx"), or, when it exists, records its font and
/// height in the settings of that style.
ZEVA_QNTDB_API void makeRoomTextStyle(const CString& name, double height, const CString& font);
