#pragma once
/// \file Floor-area styles by name for the display-properties pages: the
/// description of a style read, a style created or updated with its
/// description and the display properties being edited.
#include "ZevaQuantitiesDb/JnDbAreaFloorManager.h"
#include "kvbase/export.h"

class KvRxClass;

class KV_EXPORT JnUiAreaFloorStyleManager {
public:
    /// The one manager, made on first use and kept until the plug-in unloads.
    static JnUiAreaFloorStyleManager* instance();
    virtual ~JnUiAreaFloorStyleManager();

    /// The description of the style named in `data`; false for an empty name
    /// or one no style has (the record is then unchanged). The class is not consulted.
    bool getStyleData(JnDbAreaFloorStyleData& data, const KvRxClass* styleClass);
    /// Creates or updates the style named in `data`; false for an empty name or
    /// when the drawing refuses it (a new style that cannot be added is deleted).
    bool saveStyleData(const JnDbAreaFloorStyleData& data);

private:
    JnUiAreaFloorStyleManager() = default;
};
