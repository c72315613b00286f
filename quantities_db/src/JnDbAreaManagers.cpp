/// \file The room and group manager operations the module core uses.
#include "ZevaQuantitiesDb/JnDbAreaManagers.h"

namespace {
bool gStoryToName = false, gStoryToNumber = false;
int gGroupUpdates = 0;
} // namespace

void JnDbAreaRoomManager::getStoryNaming(const ZevaDbAreaRoom*, bool& toName, bool& toNumber) {
    toName = gStoryToName;
    toNumber = gStoryToNumber;
}

void JnDbAreaRoomManager::setStoryNaming(bool toName, bool toNumber) {
    gStoryToName = toName;
    gStoryToNumber = toNumber;
}

void JnDbAreaRoomGroupManager::updateAllRoomGroups(bool) { ++gGroupUpdates; }
int JnDbAreaRoomGroupManager::updateCount() { return gGroupUpdates; }
