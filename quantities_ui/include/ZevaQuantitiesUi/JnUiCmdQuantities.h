#pragma once
/// \file The command group of the quantities plug-in: building-part quantities,
/// room quantities and the quantity-identifier switch, and the guard they open with.
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"
#include "qelbase/QelApp.h"

class KV_EXPORT JnUiCmdQuantities : public QelUiCmd {
public:
    ~JnUiCmdQuantities() override;
    /// Registers "ZEVA_BPQUANTITIES" (7001), "ZEVA_ROOMQUANTITIES" (7002) and
    /// "ZEVA_QUANTITYID" (7003) under their local names, also for demand loading.
    void registerCommands() override;
    void unRegisterCommands() override;

    /// True when a command may run: false (after printing the framework's
    /// message 10620, or 10665) while a reference is edited in place or a
    /// drawing comparison runs.
    static bool editGuard();

    static void bpQuantities();
    static void roomQuantities();
    static void quantityId();
};

class CWnd;
struct JnUiQuaXMLOutputConfig;

namespace zeva::quantities {
/// The quantities XML writer's configuration of this plug-in: its messages and story
/// labels, room descriptions with their story.
KV_EXPORT const JnUiQuaXMLOutputConfig& quantitiesXmlConfig();
/// String `id` of the resource module "ZevaQuantitiesUi" (empty when it has none).
KV_EXPORT CString text(unsigned id);
/// String `id` of "ZevaBaseUi".
KV_EXPORT CString baseUiText(unsigned id);
/// String `id` of "ZevaQuantitiesDb".
KV_EXPORT CString qntDbText(unsigned id);
/// Prints a new line and string `id` of "ZevaQuantitiesUi" on the command line.
KV_EXPORT void printMessage(unsigned id);
/// A calculation (4043), selection (4044) or range (4045) of `name` that the drawing did not
/// take, or a calculation it did not give (4047): said in a box over the sheet of `page` and on
/// the command line with the status (none: eOk), and counted as refused, so that a script run
/// ends with status 1.
KV_EXPORT void reportNotStored(unsigned id, const CString& name, Korv::ErrorStatus status, CWnd* page);
/// Metres per length unit of the working drawing (1 without a known unit): lengths
/// are shown and written times it, areas times its square, volumes times its cube.
KV_EXPORT double drawingUnitFactor();
} // namespace zeva::quantities
