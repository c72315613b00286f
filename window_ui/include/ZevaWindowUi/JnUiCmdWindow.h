#pragma once
/// \file The command group of the window plug-in: its four commands, the object
/// context menus of window objects and structural members, and the entry of
/// the framework's modify command.
#include <initializer_list>

#include "kvbase/export.h"
#include "ZevaBaseUi/ZevaUiCommandTable.h"
#include "mfcx/CString.h"
#include "qelbase/QelApp.h"

class KV_EXPORT JnUiCmdWindow : public QelUiCmd {
public:
    /// One row of the command table.
    using Command = zeva::ui::CommandRow;
    /// The four rows in registration order.
    static const Command* commands(int& count);

    ~JnUiCmdWindow() override;
    /// Registers the table's rows under the local name of the module's resource
    /// string of the identifier, also for demand loading.
    void registerCommands() override;
    void unRegisterCommands() override;

    /// Menu 1040 when every selected object is a window object (window, door,
    /// opening, window assembly, roof window), trimmed by what the selection
    /// allows; menu 13009 when every one is a structural member; else none.
    void getContexts(CStringArray& contexts) override;
    HMENU getContextMenu(const CString& context, const KvDbObjectIdArray& selection) override;
    /// Item 1041 runs the reveals command on the selection; 32771 asks for
    /// command 7005, which the group does not register (nothing runs).
    const QelCmdEntry* getMenuCommand(UINT menuItem) override;
    /// 1041 and 32771 by identifier; 1043 and 1044 type the muntins command with
    /// its project or create keyword. True when handled.
    bool onMenuCommand(UINT menuItem) override;
    /// The architecture framework's base entity class; its index.
    int getHandledClasses(std::vector<KvRxClass*>& classes) override;

    /// Which flow the modify command's ids select: the first window assembly
    /// selects the assembly flow, the first structural member the member flow.
    enum class ModifyFlow { None, Assemblies, Members };
    static ModifyFlow modifyFlow(const KvDbObjectIdArray& objects);
    /// Runs the flow the ids select; always true.
    bool modifyObjects(KvRxClass* objectClass, const KvDbObjectIdArray& objects, bool flag, int& result) override;

    static void muntins();
    static void reveals();
    static void parametricWda();
    static void structureStyle();
};

namespace zeva::window {
/// String `id` of the resource module "ZevaWindowUi" (empty when it has none).
KV_EXPORT CString text(unsigned id);
/// String `id` of the shared resource module "ZevaBaseUi" (shared keywords and messages).
KV_EXPORT CString baseUiText(unsigned id);
/// Prints a new line and string `id` of "ZevaWindowUi" on the command line.
KV_EXPORT void printMessage(unsigned id);
/// Prints message `id` for an answer the prompt cannot use and asks again for: a script that
/// gave the answer ends at its line with the message.
KV_EXPORT void refuseAnswer(unsigned id);
/// Prints messages `ids`, each on a new line, for a step that cannot be done and ends the
/// command: a script that runs it ends at the line read last with them.
KV_EXPORT void failCommand(std::initializer_list<unsigned> ids);

/// "ZEVA_MUNTINS": refused (4012) while the drawing holds legacy window blocks;
/// otherwise the keyword chooses projecting a window or creating muntins.
KV_EXPORT void cmdMuntins();
/// A window (not a corner window) or roof window projected at a point with
/// the drawing's next projection number.
KV_EXPORT void projectWindow();
/// Lines drawn over one projection turned into muntin blocks, one per pane
/// pass, attached to the window; the projection is erased at the end.
KV_EXPORT void createFreeMuntins();
/// "ZEVA_PARAMETRICALREVEALS": the reveals of the selected anchored openings
/// (4008 when none is anchored) edited in the reveals dialog; on OK applied
/// (4009 when that fails) and stored as the last values.
KV_EXPORT void cmdParametricalReveals();
/// The modify command's assembly flow: the assemblies' style chosen in the
/// parametric assembly dialog (in multiple-selection mode for assemblies of
/// different styles) and given to all of them on OK.
KV_EXPORT void modifyAssemblies(const KvDbObjectIdArray& ids);
/// The member-style worker of "ZEVA_PARAMETRICALSTRUCTURESTYLE" (no ids) and of
/// the modify command's member flow: the style edited in the member-style
/// sheet; on OK the last settings are stored and the members given the style
/// (members of different styles ask first; No changes nothing).
KV_EXPORT void editStructureStyle(const KvDbObjectIdArray& ids);
} // namespace zeva::window
