#pragma once
/// \file The room-group creation prompt of "ZEVA_AREA_GROUP": the rooms of the
/// group are selected, the group's stamp point picked, and the group is made
/// from the last-used group settings; the next group number is stepped.
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupData.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiGroupPrompt {
public:
    /// Loads the last-used room-group settings (dialog mode 0).
    JnUiGroupPrompt();
    /// Saves the record, with its stepped number, as the last-used settings.
    virtual ~JnUiGroupPrompt();
    JnUiGroupPrompt(const JnUiGroupPrompt&) = delete;
    JnUiGroupPrompt& operator=(const JnUiGroupPrompt&) = delete;

    /// Runs the creation to its end: 10 when a group was made, 20 cancelled.
    int doPrompt();

    JnDbAreaRoomGroupData& groupData() { return mGroupData; }

private:
    JnDbAreaRoomGroupData mGroupData;
};
