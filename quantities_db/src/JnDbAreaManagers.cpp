/// \file The room and group manager operations the module core uses.
#include "ZevaQuantitiesDb/JnDbAreaManagers.h"

#include "ZevaQuantitiesDb/ZevaQntClasses.h"

namespace {
int gGroupUpdates = 0;
ZevaDbRoomGroup* gCurrentGroup = nullptr;
QelDbMassGroup* gCurrentVolumeRoom = nullptr;
} // namespace

void JnDbAreaRoomGroupManager::updateAllRoomGroups(bool) { ++gGroupUpdates; }
int JnDbAreaRoomGroupManager::updateCount() { return gGroupUpdates; }

void JnDbAreaRoomGroupManager::getStyleData(const ZevaDbAreaRoomGroupStyle*, JnDbAreaStyleData&) {}
Korv::ErrorStatus JnDbAreaRoomGroupManager::setStyleData(ZevaDbAreaRoomGroupStyle* style, const JnDbAreaStyleData&) {
    return style == nullptr ? Korv::eBadInput : Korv::eOk;
}

ZevaDbRoomGroup* JnDbAreaRoomGroupManager::currentRoomGroup() { return gCurrentGroup; }
void JnDbAreaRoomGroupManager::setCurrentRoomGroup(ZevaDbRoomGroup* group) { gCurrentGroup = group; }
QelDbMassGroup* JnDbVolumeRoomManager::currentVolumeRoom() { return gCurrentVolumeRoom; }
void JnDbVolumeRoomManager::setCurrentVolumeRoom(QelDbMassGroup* volumeRoom) { gCurrentVolumeRoom = volumeRoom; }
