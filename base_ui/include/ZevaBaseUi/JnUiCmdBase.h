#pragma once
/// \file The framework's command object. The architecture framework owns it once
/// the application object handed it over.
#include "kvbase/export.h"
#include "qelbase/QelApp.h"

class KV_EXPORT JnUiCmdBase : public QelUiCmd {
public:
    /// Requests the modify command "ZEVA_MODIFY" once, and only when the areas,
    /// roof or window plug-in is loaded; later calls do nothing. True when this
    /// call made the request.
    bool registerModifyCommandOnce();
    /// Whether "ZEVA_MODIFY" has been requested by this command object.
    bool modifyCommandRequested() const { return mModifyRequested; }

private:
    bool mModifyRequested = false;
};
