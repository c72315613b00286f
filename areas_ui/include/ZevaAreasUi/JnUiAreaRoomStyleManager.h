#pragma once
/// \file The description and free attributes of an area-room style, read and
/// written by the style's name in the current drawing (a missing style is made
/// when written), with the current display properties of area rooms.
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "kvbase/export.h"

class KvRxClass;

class KV_EXPORT JnUiAreaRoomStyleManager {
public:
    /// The manager, made on first use and kept until the plug-in unloads.
    static JnUiAreaRoomStyleManager& instance();
    virtual ~JnUiAreaRoomStyleManager();

    /// The description and free attributes of the style named in `data`; false
    /// (and `data` unchanged) for an empty or unknown name or a style that does
    /// not open. The class is not used.
    bool getStyleData(JnDbAreaRoomStyleData& data, const KvRxClass* styleDictionaryClass = nullptr);
    /// Writes description and free attributes into the style named in `data`,
    /// making it when there is none; false for an empty name or when the style
    /// cannot be opened or filed (the drawing then stays as it was).
    bool setStyleData(const JnDbAreaRoomStyleData& data);

private:
    JnUiAreaRoomStyleManager() = default;
};
