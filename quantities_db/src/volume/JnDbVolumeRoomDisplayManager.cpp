/// \file The display manager of volume rooms (only what creating a room asks of it).
#include "ZevaQuantitiesDb/JnDbVolumeRoomDisplayManager.h"

JnDbVolumeRoomDisplayManager::~JnDbVolumeRoomDisplayManager() = default;

JnDbVolumeRoomDisplayManager& JnDbVolumeRoomDisplayManager::instance() {
    static JnDbVolumeRoomDisplayManager manager;
    return manager;
}

Korv::ErrorStatus JnDbVolumeRoomDisplayManager::applyDispProps(KvDbObject* room, const QzDbPropsData* data) {
    if (room == nullptr || data == nullptr) return Korv::eBadInput;
    return Korv::eNotImplemented;
}
