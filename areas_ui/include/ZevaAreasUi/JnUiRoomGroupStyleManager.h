#pragma once
/// \file The description and free attributes of a room-group style, read and
/// written by the style's name in the current drawing (a missing style is made
/// when written), with the current display properties of room groups.
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiRoomGroupStyleManager {
public:
    /// The manager, made on first use and kept until the plug-in unloads.
    static JnUiRoomGroupStyleManager& instance();
    virtual ~JnUiRoomGroupStyleManager();
    JnUiRoomGroupStyleManager(const JnUiRoomGroupStyleManager&) = delete;
    JnUiRoomGroupStyleManager& operator=(const JnUiRoomGroupStyleManager&) = delete;

    /// The description and free attributes of the style named in `data`; false
    /// (and `data` unchanged) for an empty or unknown name or a style that does
    /// not open.
    bool getStyleData(JnDbAreaRoomGroupStyleData& data);
    /// Writes description and free attributes into the style named in `data`,
    /// making it when there is none; false for an empty name or when the style
    /// cannot be opened or filed (the drawing then stays as it was).
    bool setStyleData(const JnDbAreaRoomGroupStyleData& data);

private:
    JnUiRoomGroupStyleManager() = default;
};
