/// \file The output run: settings, file names, the writers and the final message.
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"

bool JnUiGaebOutputManager::runOutput() { return false; }
