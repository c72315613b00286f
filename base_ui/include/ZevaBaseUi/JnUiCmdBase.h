#pragma once
/// \file The framework's command object: the framework's own commands, the
/// object context menu entry that starts the modify command, and the routine
/// that registers one framework command with the host and for demand loading.
/// The architecture framework owns it once the application object handed it over.
#include "kvbase/export.h"
#include "kvwin/registry.h"
#include "qelbase/QelApp.h"

class KV_EXPORT JnUiCmdBase : public QelUiCmd {
public:
    /// Identifiers of the framework's commands (also the resource identifiers of
    /// their local names) and of the context menu.
    enum : int {
        kModifyId = 10702,
        kHelpId = 10703,
        kVersionId = 10712,
        kRegistryId = 10717,
        kUtilitiesId = 10721,
        kContextMenuId = 12001,
        kModifyMenuItem = 12007
    };

    ~JnUiCmdBase() override;

    /// "ZEVA_REGISTRY", "ZEVA_BNO", "ZEVA_HELP", "ZEVA_UTILITIES", in this order.
    void registerCommands() override;
    void getContexts(CStringArray& contexts) override;
    /// Menu 12001 (its item at position 1 removed, item 12007 with data 255)
    /// when every selected object is of a class the modify command edits; else null.
    HMENU getContextMenu(const CString& context, const KvDbObjectIdArray& selection) override;
    /// The entry of "ZEVA_MODIFY" for item 12007; null for any other item.
    const QelCmdEntry* getMenuCommand(UINT menuItem) override;

    /// Registers "ZEVA_MODIFY" once, and only when the areas, roof or window
    /// plug-in is loaded; later calls do nothing. True when this call registered it.
    bool registerModifyCommandOnce();
    /// Whether "ZEVA_MODIFY" has been registered.
    bool modifyCommandRequested() const { return mModifyRequested; }

    /// The registration routine of every framework command: the architecture
    /// framework's registration, then the demand-load registration under the
    /// local name (text `id` of "ZevaBaseUi").
    static Korv::ErrorStatus registerFrameworkCommand(QelUiCmd* cmd, const wchar_t* globalName, int id,
                                                      void (*handler)(), int flags);

    /// The commands' handlers.
    static void resetRegistry();
    static void printVersion();
    static void help();
    static void utilities();
    static void modify();

    /// Resets the settings key `key` (open, its path ending with a backslash)
    /// below the product key, keeping the remembered task-dialog answers and the
    /// values of "General\UNIT_MM" other than its six file paths.
    static void resetRegistryKey(HKEY key, const CString& path);

private:
    bool mModifyRequested = false;
};
