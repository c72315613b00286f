#pragma once
/// \file What the module core asks of the managers of area rooms and room
/// groups. Their full behaviour belongs to the room and group parts of the
/// areas side; here they answer with settable values (test doubles until
/// those parts arrive).
#include "ZevaQuantitiesDb/JnDbAreaRoomData.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorManager.h"

class QelDbMassGroup;
class ZevaDbAreaFloorStyle;
class ZevaDbFloorArea;
class ZevaDbRoomGroup;
class ZevaDbAreaRoom;
class ZevaDbAreaRoomGroupStyle;
class ZevaDbAreaRoomStyle;

/// The extended data of an area style that a style copy moves: the extended
/// description and the free attributes.
struct ZEVA_QNTDB_API JnDbAreaStyleData {
    QelRmCString extDescription;
    QzArray<JnDbAreaRoomData::FreeAttr> freeAttributes;
};

// The area-room manager is JnDbAreaRoomManager.h.


// The floor-area manager: JnDbAreaFloorManager.h. Room-group styles carry no
// extended data yet: their operations move nothing until the group style gets fields.

class ZEVA_QNTDB_API JnDbVolumeRoomManager {
public:
    static QelDbMassGroup* currentVolumeRoom();
    static void setCurrentVolumeRoom(QelDbMassGroup* volumeRoom);
};

class ZEVA_QNTDB_API JnDbAreaRoomGroupManager {
public:
    /// Updates all room groups of the working drawing (with `selectedOnly`
    /// only the list of selected rooms is emptied); counted.
    static void updateAllRoomGroups(bool selectedOnly);
    static int updateCount();
    static void getStyleData(const ZevaDbAreaRoomGroupStyle* style, JnDbAreaStyleData& data);
    [[nodiscard]] static Korv::ErrorStatus setStyleData(ZevaDbAreaRoomGroupStyle* style,
                                                        const JnDbAreaStyleData& data);
    static ZevaDbRoomGroup* currentRoomGroup();
    static void setCurrentRoomGroup(ZevaDbRoomGroup* group);
};
