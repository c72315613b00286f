/// \file The priority and umbrella entries of roofs and the frame the plug-in's entries share.
#include "ZevaPrioritiesUi/JnUiOPMPriorities.h"

#include "ZevaPrioritiesUi/ZevaUiAppPriorities.h"

JnUiOPMPriorityField::JnUiOPMPriorityField() { setDispId(kDispId); }

JnUiOPMUmbrellaField::JnUiOPMUmbrellaField() { setDispId(kDispId); }
