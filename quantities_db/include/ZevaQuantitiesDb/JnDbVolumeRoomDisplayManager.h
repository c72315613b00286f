#pragma once
/// \file The display manager of volume rooms: applies edited display
/// properties to a room. Only what the volume-room manager needs is here.
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvbase/ErrorStatus.h"

class KvDbObject;
class QzDbPropsData;

class ZEVA_QNTDB_API JnDbVolumeRoomDisplayManager {
public:
    static JnDbVolumeRoomDisplayManager& instance();
    virtual ~JnDbVolumeRoomDisplayManager();
    /// Applies display-properties data to a room. Volume rooms have no
    /// representations of their own yet: 3 for a null room or data, else 1
    /// (nothing applied).
    [[nodiscard]] virtual Korv::ErrorStatus applyDispProps(KvDbObject* room, const QzDbPropsData* data);
};
