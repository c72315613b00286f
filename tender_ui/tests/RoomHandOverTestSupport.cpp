#include "RoomHandOverTestSupport.h"

#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"

namespace gaebuitest {

std::shared_ptr<void> roomCalculationOf(const KvDbObjectIdArray& rooms) {
    auto calculation = std::make_shared<JnDbQntRoomCalculationData>();
    for (int i = 0; i < rooms.length(); ++i) {
        QzQntRoomData record;
        record.room.getId() = rooms[i];
        calculation->setRoomAt(i, record);
    }
    return calculation;
}

} // namespace gaebuitest
