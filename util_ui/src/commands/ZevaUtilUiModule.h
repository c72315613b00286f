#pragma once
/// \file What the sources of the drawing-utilities plug-in share: the module name, its extension
/// module and its resource texts.
#include "mfcx/CString.h"
#include "mfcx/module.h"

namespace zeva::utilui {
inline constexpr const wchar_t* kModuleName = L"ZevaUtilUi";
AFX_EXTENSION_MODULE* extensionModule();
/// Text `id` of the resource module "ZevaUtilUi" (empty when it has none).
CString text(unsigned id);
} // namespace zeva::utilui
