#pragma once
/// \file Texts of the tender plug-in's resource modules and its command-line messages.
#include "kvbase/export.h"
#include "kvwin/user.h"
#include "mfcx/CString.h"

namespace zeva::gaebui {
/// String `id` of "ZevaGaebExportUi" (empty when it has none).
KV_EXPORT CString text(unsigned id);
/// String `id` of "ZevaGaebExportDb".
KV_EXPORT CString dbText(unsigned id);
/// String `id` of "ZevaBaseUi".
KV_EXPORT CString baseUiText(unsigned id);
/// A plain message box with text `id` of "ZevaGaebExportUi" owned by `owner` (null: the
/// host's main frame), no caption; answers the button pressed.
KV_EXPORT int messageBox(unsigned id, unsigned type, HWND owner = nullptr, const CString& extra = CString());
} // namespace zeva::gaebui
