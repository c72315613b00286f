/// \file The room and group manager operations the module core uses.
#include "ZevaQuantitiesDb/JnDbAreaManagers.h"

#include "ZevaQuantitiesDb/ZevaQntClasses.h"

namespace {
QelDbMassGroup* gCurrentVolumeRoom = nullptr;
} // namespace


QelDbMassGroup* JnDbVolumeRoomManager::currentVolumeRoom() { return gCurrentVolumeRoom; }
void JnDbVolumeRoomManager::setCurrentVolumeRoom(QelDbMassGroup* volumeRoom) { gCurrentVolumeRoom = volumeRoom; }
