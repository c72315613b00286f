#pragma once
/// \file The command group of the areas plug-in: its 24 commands, the guard the
/// handlers open with, and how a handler reports an exception that leaves its
/// prompts or sheets.
#include <functional>

#include "kvbase/export.h"
#include "ZevaBaseUi/ZevaUiCommandTable.h"
#include "qelbase/QelApp.h"

class KV_EXPORT JnUiCmdAreas : public QelUiCmd {
public:
    /// One row of the command table.
    using Command = zeva::ui::CommandRow;
    /// The 24 rows in registration order.
    static const Command* commands(int& count);

    ~JnUiCmdAreas() override;
    /// Registers the table's rows with the host under the local name of the
    /// module's resource string of the identifier, and for demand loading.
    void registerCommands() override;
    void unRegisterCommands() override;

    /// The object context menu: menu 1549 for area rooms, none while a
    /// reference is edited in place or drawings are compared.
    void getContexts(CStringArray& contexts) override;
    HMENU getContextMenu(const CString& context, const KvDbObjectIdArray& selection) override;
    /// Items 32771 and 32772 run the associativity command with its manual or
    /// automatic answer already typed; the label prefixes are reread for every item.
    bool onMenuCommand(UINT menuItem) override;
    /// Area rooms; the index at which their class was appended.
    int getHandledClasses(std::vector<KvRxClass*>& classes) override;
    /// Edits the selected objects by the class of the first: one area room, several
    /// area rooms together, one room group or one floor area in its sheet; on OK the record goes
    /// back into the objects. False when refused (guard, unreadable first object,
    /// several objects of a kind edited one at a time, a class it does not edit).
    bool modifyObjects(KvRxClass* objectClass, const KvDbObjectIdArray& objects, bool flag, int& result) override;

    /// True when the command may run: false (after printing the framework's
    /// message 10620, or 10665) while a reference is edited in place or a
    /// drawing comparison runs.
    static bool editGuard();
    /// Runs `body`; a modeler error, a host error status or any other exception
    /// that leaves it prints messages 10417, 10418 or 10419 and is swallowed.
    /// False when an exception was caught.
    static bool runCaught(const std::function<void()>& body);
};

/// Several area rooms in one sheet (mode 2): what the user sets there goes into
/// every room, the fields left showing several values stay each room's own.
/// Ids of other classes are left out.
KV_EXPORT void editAreaRooms(const KvArray<KvDbObjectId>& ids);
