#pragma once
/// \file The running command as dormers and roof windows see it: its name, compared without
/// regard to case in both forms ("MIRROR" and "_MIRROR"), and whether it works on a roof.
#include <string>

#include "ZevaRoofDb/ZevaRoofRx.h"

namespace zr {

/// The name of the command in progress; empty when none runs.
ZEVA_ROOFDB_API std::wstring runningCommand();
/// Whether `command` is the host command `name` (upper case, no "_"), in either form.
ZEVA_ROOFDB_API bool isCommand(const std::wstring& command, const wchar_t* name);

/// True when the editor's selection for the running command holds a roof: a host roof, a roof
/// slab or a mass element that is no dormer roof and is not anchored to a dormer, window, door,
/// window assembly, opening or roof window (one whose anchor or anchored-to object does not
/// open counts as a roof). False without a selection.
ZEVA_ROOFDB_API bool isRoofSelected();

} // namespace zr
