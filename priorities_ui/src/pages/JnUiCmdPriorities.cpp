/// \file The priorities command group: the pages it adds to the host's sheets.
#include "ZevaPrioritiesUi/JnUiCmdPriorities.h"

JnUiCmdPriorities::~JnUiCmdPriorities() = default;

void JnUiCmdPriorities::addPropertyPages(CPropertySheet* /*sheet*/) {}
