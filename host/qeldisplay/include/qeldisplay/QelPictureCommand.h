#pragma once
/// \file BMPOUT, the editor's picture of the drawing's plan as a bitmap file (see the behaviour
/// register). The command is registered when the display system is loaded; the host process
/// calls installPictureCommand at start so that it is there before any module is loaded.
#include "kvbase/export.h"

namespace qeldisplay {

/// Registers BMPOUT once (later calls do nothing).
KV_EXPORT void installPictureCommand();

} // namespace qeldisplay
