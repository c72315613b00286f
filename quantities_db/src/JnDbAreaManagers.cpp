/// \file The room and group manager operations the module core uses.
#include "ZevaQuantitiesDb/JnDbAreaManagers.h"

#include "ZevaQuantitiesDb/ZevaQntClasses.h"

namespace {
bool gStoryToName = false, gStoryToNumber = false;
int gGroupUpdates = 0;
ZevaDbAreaRoom* gCurrentRoom = nullptr;
ZevaDbRoomGroup* gCurrentGroup = nullptr;
ZevaDbFloorArea* gCurrentFloorArea = nullptr;
QelDbMassGroup* gCurrentVolumeRoom = nullptr;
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

void JnDbAreaRoomManager::getStyleData(const ZevaDbAreaRoomStyle* style, JnDbAreaStyleData& data) {
    if (style == nullptr) return;
    data.extDescription = style->extDescription();
    data.freeAttributes = style->freeAttributes();
}

Korv::ErrorStatus JnDbAreaRoomManager::setStyleData(ZevaDbAreaRoomStyle* style, const JnDbAreaStyleData& data) {
    if (style == nullptr) return Korv::eBadInput;
    if (Korv::ErrorStatus es = style->setExtDescription(data.extDescription); es != Korv::eOk) return es;
    style->setFreeAttributes(data.freeAttributes);
    return Korv::eOk;
}

void JnDbAreaRoomGroupManager::getStyleData(const ZevaDbAreaRoomGroupStyle*, JnDbAreaStyleData&) {}
Korv::ErrorStatus JnDbAreaRoomGroupManager::setStyleData(ZevaDbAreaRoomGroupStyle* style, const JnDbAreaStyleData&) {
    return style == nullptr ? Korv::eBadInput : Korv::eOk;
}
void JnDbAreaFloorManager::getStyleData(const ZevaDbAreaFloorStyle*, JnDbAreaStyleData&) {}
Korv::ErrorStatus JnDbAreaFloorManager::setStyleData(ZevaDbAreaFloorStyle* style, const JnDbAreaStyleData&) {
    return style == nullptr ? Korv::eBadInput : Korv::eOk;
}

ZevaDbAreaRoom* JnDbAreaRoomManager::currentRoom() { return gCurrentRoom; }
void JnDbAreaRoomManager::setCurrentRoom(ZevaDbAreaRoom* room) { gCurrentRoom = room; }
ZevaDbRoomGroup* JnDbAreaRoomGroupManager::currentRoomGroup() { return gCurrentGroup; }
void JnDbAreaRoomGroupManager::setCurrentRoomGroup(ZevaDbRoomGroup* group) { gCurrentGroup = group; }
ZevaDbFloorArea* JnDbAreaFloorManager::currentFloorArea() { return gCurrentFloorArea; }
void JnDbAreaFloorManager::setCurrentFloorArea(ZevaDbFloorArea* floorArea) { gCurrentFloorArea = floorArea; }
QelDbMassGroup* JnDbVolumeRoomManager::currentVolumeRoom() { return gCurrentVolumeRoom; }
void JnDbVolumeRoomManager::setCurrentVolumeRoom(QelDbMassGroup* volumeRoom) { gCurrentVolumeRoom = volumeRoom; }
