#pragma once
/// \file Resource texts the areas plug-in reads: its own, the framework's and
/// the quantities module's, by identifier.
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"

class CWnd;
struct JnUiQuaXMLOutputConfig;

namespace zeva::areas {
/// The quantities XML writer's configuration of this plug-in (its texts and story labels).
KV_EXPORT const JnUiQuaXMLOutputConfig& quantitiesXmlConfig();
/// String `id` of the resource module "ZevaAreasUi" (empty when it has none).
KV_EXPORT CString text(unsigned id);
/// String `id` of "ZevaBaseUi".
KV_EXPORT CString baseUiText(unsigned id);
/// String `id` of "ZevaQuantitiesDb".
KV_EXPORT CString qntDbText(unsigned id);
/// Prints string `id` of "ZevaAreasUi" on a new line of the command line.
KV_EXPORT void printMessage(unsigned id);
/// Prints string `id` as `printMessage` for an answer the prompt cannot use and asks
/// again: a script that gave the answer ends at its line with the message.
KV_EXPORT void refuseAnswer(unsigned id);
/// Says that values the user confirmed were not stored: string `id` of "ZevaAreasUi" with the
/// status (its "%d" and "%s"), and the command counts as refused, so a script run ends with
/// status 1.
KV_EXPORT void reportUnsaved(unsigned id, Korv::ErrorStatus status);
/// Asks with the open-file dialog for an existing drawing (*.dwg) or template
/// (*.dwt) file; false when the user cancels.
KV_EXPORT bool askDrawingFile(CWnd* parent, CString& path);
} // namespace zeva::areas
