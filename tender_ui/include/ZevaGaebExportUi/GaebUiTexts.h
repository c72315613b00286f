#pragma once
/// \file Texts of the tender plug-in's resource modules and its command-line messages.
#include "kvbase/ErrorStatus.h"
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
/// Whether a write of materials onto drawing objects went through (`es` 0). When it did not,
/// the object named by `object` and the status are said on the command line and the command
/// counts as refused, so that a script run ends non-zero.
KV_EXPORT bool materialsWritten(Korv::ErrorStatus es, const CString& object);
/// The lines of a work-position set the tender cache could not read: the bills are written
/// without its positions (4069), the sheet's pages list the positions without them (4071).
enum UnreadableSetLine : unsigned { kUnreadableSetInBills = 4069, kUnreadableSetOnSheet = 4071 };
/// Names every work-position set the tender cache could not read, each on a line of its own
/// (the drawing, the set, its object and the status), then their count (4070). The command
/// counts as refused, once: not again when it was refused since `refusedBefore` (the count
/// of refused commands when it started). Nothing when every set was read.
KV_EXPORT void nameUnreadableSets(UnreadableSetLine line, int refusedBefore);
} // namespace zeva::gaebui
