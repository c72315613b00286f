#pragma once
/// \file What the module core asks of the managers of area rooms and room
/// groups. Their full behaviour belongs to the room and group parts of the
/// areas side; here they answer with settable values (test doubles until
/// those parts arrive).
#include "ZevaQuantitiesDb/ZevaQntRx.h"

class ZevaDbAreaRoom;

class ZEVA_QNTDB_API JnDbAreaRoomManager {
public:
    /// Whether the room's style adds the story to its name and to its number.
    static void getStoryNaming(const ZevaDbAreaRoom* room, bool& toName, bool& toNumber);
    /// The answers getStoryNaming gives (both false at start).
    static void setStoryNaming(bool toName, bool toNumber);
};

class ZEVA_QNTDB_API JnDbAreaRoomGroupManager {
public:
    /// Updates all room groups of the working drawing (with `selectedOnly`
    /// only the list of selected rooms is emptied); counted.
    static void updateAllRoomGroups(bool selectedOnly);
    static int updateCount();
};
