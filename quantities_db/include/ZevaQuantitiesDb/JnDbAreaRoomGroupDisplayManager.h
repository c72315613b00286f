#pragma once
/// \file The display side of room groups as the room-group manager needs it:
/// a new group starts without display overrides of its own.
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvbase/ErrorStatus.h"

class KvDbObject;

class ZEVA_QNTDB_API JnDbAreaRoomGroupDisplayManager {
public:
    static JnDbAreaRoomGroupDisplayManager& instance();
    virtual ~JnDbAreaRoomGroupDisplayManager();
    JnDbAreaRoomGroupDisplayManager(const JnDbAreaRoomGroupDisplayManager&) = delete;
    JnDbAreaRoomGroupDisplayManager& operator=(const JnDbAreaRoomGroupDisplayManager&) = delete;

    /// Takes every display override off the object (open for write); the
    /// display properties they pointed to stay in the drawing. 3 null object.
    [[nodiscard]] virtual Korv::ErrorStatus removeOverrides(KvDbObject* object) = 0;

protected:
    JnDbAreaRoomGroupDisplayManager() = default;
};
