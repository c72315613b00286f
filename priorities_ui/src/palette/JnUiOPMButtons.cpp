/// \file The display-properties, style-manager and original-size entries.
#include "ZevaPrioritiesUi/JnUiOPMPriorities.h"

JnUiOPMOriginalSize::JnUiOPMOriginalSize() { setDispId(kDispId); }

void JnUiOPMOriginalSize::setDefaultValue(const VARIANT& value) { registerProperty(getClassName(), value); }

JnUiOPMDispProps::JnUiOPMDispProps() { setDispId(kDispId); }

JnUiOPMStyleMgr::JnUiOPMStyleMgr() { setDispId(kDispId); }
