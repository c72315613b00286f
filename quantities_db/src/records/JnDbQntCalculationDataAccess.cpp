// Field access of the take-off records (calculation, range, selection).
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"

JnDbQntCalculationData::~JnDbQntCalculationData() = default;
JnDbRangeData::~JnDbRangeData() = default;
JnDbSelectionData::~JnDbSelectionData() = default;

void JnDbQntRoomCalculationData::setRoomAt(const int& i, QzQntRoomData& room) {
    if (i >= 0 && i < mRooms.GetSize()) mRooms[i] = room;
    else mRooms.Add(room);
    modifyState(kRooms, true);
}

void JnDbRangeData::compare(const JnDbRangeData&) {}
void JnDbSelectionData::compare(const JnDbSelectionData&) {}
