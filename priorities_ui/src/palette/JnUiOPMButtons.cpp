/// \file The display-properties, style-manager and original-size entries.
#include "ZevaPrioritiesUi/JnUiOPMPriorities.h"

JnUiOPMOriginalSize::JnUiOPMOriginalSize()
    : JnUiOPMEntry({kDispId, VT_I4, 8015, 8017, L"Original Size", 10019, 8016, 511, 272, true}) {}

void JnUiOPMOriginalSize::setDefaultValue(const VARIANT& value) { rememberDefault(value); }

JnUiOPMDispProps::JnUiOPMDispProps()
    : JnUiOPMEntry({kDispId, VT_I4, 8008, 8013, L"Custom property", -12, 21487, 787, 787, false}) {}

JnUiOPMStyleMgr::JnUiOPMStyleMgr()
    : JnUiOPMEntry({kDispId, VT_BSTR, 8007, 8012, L"Custom property", -12, 21487, 786, 786, false}) {}
