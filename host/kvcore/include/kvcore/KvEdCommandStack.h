#pragma once
/// \file Registered commands: groups of commands by global and local name,
/// and the stack of commands in progress.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"

namespace KvEd {
enum CommandFlags {
    kModal = 0,
    kTransparent = 1,
    kUsePickSet = 2,
    kRedraw = 4,
    kNoHistory = 8,
    kNoUndoMarker = 16,
    kSession = 0x200000
};
} // namespace KvEd

typedef void (*KvRxFunctionPtr)();
class KvDbDatabase;

class KV_EXPORT KvEdCommandStack {
public:
    static KvEdCommandStack& instance();

    /// Adds a command to a group; 23 when the group holds the global name already.
    [[nodiscard]] Korv::ErrorStatus addCommand(const wchar_t* groupName, const wchar_t* globalName,
                                               const wchar_t* localName, int flags, std::function<void()> handler,
                                               int commandId = -1);
    [[nodiscard]] Korv::ErrorStatus removeCmd(const wchar_t* groupName, const wchar_t* globalName);
    [[nodiscard]] Korv::ErrorStatus removeGroup(const wchar_t* groupName);
    /// Looks a command up by global name, or local name, without regard to case
    /// (a leading "_" forces the global name, a leading "." is ignored).
    bool lookupCmd(const wchar_t* name, std::wstring* group = nullptr, std::wstring* globalName = nullptr) const;
    /// Looks a command up by its global name in every group (without regard to
    /// case); its local name and flags. False when no group has it.
    bool lookupGlobalCmd(const wchar_t* globalName, std::wstring* localName = nullptr, int* flags = nullptr) const;
    /// Runs a registered command; 22 when there is none of that name (editor
    /// reactors hear unknownCommand). The command is on the stack while it runs.
    /// Editor reactors hear commandWillStart, then commandEnded, or
    /// commandCancelled when a prompt of the command was cancelled (Escape, or
    /// no input for it), or commandFailed when the handler threw (runCommand then
    /// answers 20033, the message in lastError()). While a modal command runs, the
    /// current document is locked and, unless the command has kNoUndoMarker, an
    /// undo group named by the command is open on its drawing.
    [[nodiscard]] Korv::ErrorStatus runCommand(const wchar_t* name);

    enum Outcome { kEnded = 0, kCancelled = 1, kFailed = 2 };
    /// How the last command run through runCommand ended.
    Outcome lastOutcome() const { return mLastOutcome; }
    const std::wstring& lastError() const { return mLastError; }

    /// A registered command: its group, names, and the module that added it while it started
    /// ("" for commands added otherwise, the host's own among them).
    struct CommandInfo {
        std::wstring group, global, local, module;
    };
    /// Every registered command in the order they were added.
    std::vector<CommandInfo> commands() const;

    /// Commands in progress, outermost first (global names).
    const std::vector<std::wstring>& activeCommands() const { return mActive; }
    bool isCommandActive() const { return !mActive.empty(); }
    /// The outermost command in progress as it started on drawing `db`: the closed undo groups
    /// the drawing had then, and whether the command opened the group it records into (none was
    /// open). False when no command run through runCommand is in progress on that drawing.
    bool undoAtCommandStart(const KvDbDatabase* db, int& groups, bool& ownGroup) const;

    /// Scoped: a command in progress (also for host commands run by scripts).
    class KV_EXPORT Scope {
    public:
        explicit Scope(const wchar_t* globalName);
        ~Scope();
    };

private:
    struct Entry {
        std::wstring group, global, local;
        int flags, id;
        std::function<void()> handler;
        std::wstring module;
    };
    const Entry* find(const wchar_t* name) const;
    std::vector<Entry> mEntries;
    std::vector<std::wstring> mActive;
    // The drawing (by serial), its closed undo groups and whether the outermost command opened
    // its own group, as that command started; serial 0 while none runs.
    struct UndoStart {
        uint64_t serial = 0;
        int groups = 0;
        bool ownGroup = false;
    } mUndoStart;
    Outcome mLastOutcome = kEnded;
    std::wstring mLastError;
};

namespace kvcore {
/// The runs of the host commands the stand-in only records (AUDIT, -PURGE, LAYERSTATE), in
/// order: the command's name, then each answer it read, joined by "|" ("AUDIT|N").
KV_EXPORT std::vector<std::wstring>& recordedCommandRuns();
} // namespace kvcore
