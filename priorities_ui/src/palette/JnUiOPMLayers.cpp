/// \file The layer entries and the keyboard hook.
#include "ZevaPrioritiesUi/JnUiOPMPriorities.h"
#include "kvwin/user.h"

JnUiOPMHook::JnUiOPMHook()
    : JnUiOPMEntry({kDispId, VT_I2, 2011, 0, L"Custom property", -12, 21487, 513, 513, false}) {}

JnUiOPMCurrentLayer::JnUiOPMCurrentLayer()
    : JnUiOPMEntry({kDispId, VT_I4, 8005, 8011, L"Custom property", -12, 21487, 511, 514, true}) {}

JnUiOPMLayer::JnUiOPMLayer()
    : JnUiOPMEntry({kDispId, VT_BSTR, 8006, 8014, L"Custom property", -12, 21487, 511, 514, false}) {}

namespace zeva::priorities {
bool keyboardHook(MSG* /*message*/) { return false; }
} // namespace zeva::priorities
