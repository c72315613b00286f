#pragma once
/// \file The command group of the areas plug-in: its 24 commands, the guard the
/// handlers open with, and how a handler reports an exception that leaves its
/// prompts or sheets.
#include <functional>

#include "kvbase/export.h"
#include "qelbase/QelApp.h"

class KV_EXPORT JnUiCmdAreas : public QelUiCmd {
public:
    /// One row of the command table.
    struct Command {
        const wchar_t* globalName;
        int id;
        int flags;
        void (*handler)();
    };
    /// The host's command group of the plug-in's commands.
    static const wchar_t* groupName() { return L"ZEVA_AREAS"; }
    /// The 24 rows in registration order.
    static const Command* commands(int& count);

    ~JnUiCmdAreas() override;
    /// Registers the table's rows with the host under the local name of the
    /// module's resource string of the identifier, and for demand loading.
    void registerCommands() override;
    void unRegisterCommands() override;

    /// True when the command may run: false (after printing the framework's
    /// message 10620, or 10665) while a reference is edited in place or a
    /// drawing comparison runs.
    static bool editGuard();
    /// Runs `body`; a modeler error, a host error status or any other exception
    /// that leaves it prints messages 10417, 10418 or 10419 and is swallowed.
    /// False when an exception was caught.
    static bool runCaught(const std::function<void()>& body);
};
