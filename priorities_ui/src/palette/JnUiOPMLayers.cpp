/// \file The layer entries and the keyboard hook.
#include "ZevaPrioritiesUi/JnUiOPMPriorities.h"
#include "kvwin/user.h"

JnUiOPMHook::JnUiOPMHook() { setDispId(kDispId); }

JnUiOPMCurrentLayer::JnUiOPMCurrentLayer() { setDispId(kDispId); }

JnUiOPMLayer::JnUiOPMLayer() { setDispId(kDispId); }

namespace zeva::priorities {
bool keyboardHook(MSG* /*message*/) { return false; }
} // namespace zeva::priorities
