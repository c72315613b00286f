/// \file Stored selections and ranges to and from their data records.
#include "ZevaQuantitiesDb/JnDbTakeOffManagers.h"

#include "TakeOffByName.h"
#include "ZevaQuantitiesDb/JnDbRangeManager.h"
#include "ZevaQuantitiesDb/JnDbSelectionManager.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"

Korv::ErrorStatus JnDbSelectionCopy::getSelectionData(const ZevaDbSelection* record, JnDbSelectionData& data) {
    return JnDbSelectionManager::instance().getSelectionData(record, data);
}

Korv::ErrorStatus JnDbSelectionCopy::applySelectionData(ZevaDbSelection* record, const JnDbSelectionData& data) {
    JnDbSelectionData copy(data);
    copy.setDescription(data.description());
    copy.setState(data.state());
    return JnDbSelectionManager::instance().applySelectionData(record, copy);
}

Korv::ErrorStatus JnDbRangeCopy::getRangeData(const ZevaDbBuildPartsRange* record, JnDbRangeData& data) {
    return JnDbRangeManager::instance().getRangeData(record, data);
}

Korv::ErrorStatus JnDbRangeCopy::applyRangeData(ZevaDbBuildPartsRange* record, const JnDbRangeData& data) {
    JnDbRangeData copy(data);
    copy.setDescription(data.description());
    copy.setEntityCheckAllWorkPositions(data.entityCheckAllWorkPositions());
    copy.setState(data.state());
    return JnDbRangeManager::instance().applyRangeData(record, copy);
}

Korv::ErrorStatus JnDbRangeCopy::getRoomRangeData(const ZevaDbRoomRange* record, JnDbRangeData& data) {
    return JnDbRangeManager::instance().getRoomRangeData(record, data);
}

Korv::ErrorStatus JnDbRangeCopy::applyRoomRangeData(ZevaDbRoomRange* record, const JnDbRangeData& data) {
    JnDbRangeData copy(data);
    copy.setDescription(data.description());
    copy.setState(data.state());
    return JnDbRangeManager::instance().applyRoomRangeData(record, copy);
}
