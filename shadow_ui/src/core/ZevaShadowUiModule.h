#pragma once
/// \file Module statics of ZevaShadowUi shared between its entry, its application object and its
/// dialogs.
#include "kvbase/compat.h"
#include "mfcx/CString.h"

struct AFX_EXTENSION_MODULE;

namespace zeva::shadowui {
/// The module's name, as it registers and loads its resources.
inline constexpr const wchar_t* kModuleName = L"ZevaShadowUi";
/// The registry section of the dialogs' placements.
inline constexpr const wchar_t* kDialogSection = L"Shadow\\Dialog";
AFX_EXTENSION_MODULE* extensionModule();
/// The module's resource text `id` (empty when the resource module lacks it).
CString text(unsigned id);
/// Shows the module's message `id` with the system's caption "Korvex"; the box's answer.
int messageBox(unsigned id, unsigned type, HWND owner);
} // namespace zeva::shadowui
