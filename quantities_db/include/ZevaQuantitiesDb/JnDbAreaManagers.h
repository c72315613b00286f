#pragma once
/// \file What the module core asks of the managers of area rooms and room
/// groups. Their full behaviour belongs to the room and group parts of the
/// areas side; here they answer with settable values (test doubles until
/// those parts arrive).
#include "ZevaQuantitiesDb/JnDbAreaRoomData.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomManager.h"

class QelDbMassGroup;
class ZevaDbAreaFloorStyle;
class ZevaDbFloorArea;
class ZevaDbRoomGroup;
class ZevaDbAreaRoom;
class ZevaDbAreaRoomGroupStyle;
class ZevaDbAreaRoomStyle;


// The area-room manager is JnDbAreaRoomManager.h.


// The floor-area manager: JnDbAreaFloorManager.h.

// The volume-room manager: JnDbVolumeRoomManager.h.

// The room-group manager: JnDbAreaRoomGroupManager.h.
