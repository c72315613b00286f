#pragma once
/// \file The editor's commands of the display system (see the behaviour register): BMPOUT, the
/// picture of the drawing's plan as a bitmap file, and DISPLAYCONFIG, the command line's form of
/// the drawing window's list of display configurations. They are registered when the display
/// system is loaded; the host process calls installDisplayCommands at start so that they are
/// there before any module is loaded.
#include <string>

#include "kvbase/export.h"

class KvDbObjectId;

namespace qeldisplay {

/// Registers the commands once (later calls do nothing).
KV_EXPORT void installDisplayCommands();

/// The name of a display configuration or set (empty when the id is null, does not open or is
/// neither), as DISPLAYCONFIG names them.
KV_EXPORT std::wstring recordName(const KvDbObjectId& id);

} // namespace qeldisplay
