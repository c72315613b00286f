// Registered commands and the stack of commands in progress.
#include "kvcore/KvEdCommandStack.h"
#include "kvrx/KvRxDynamicLinker.h"
#include "kvcore/KvApDocManager.h"
#include "kvbase/compat.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEditorReactor.h"
#include "kvdb/KvDbDatabase.h"

#include "EditorShared.h"

static int compareNoCase(const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()); }

KvEdCommandStack& KvEdCommandStack::instance() {
    static KvEdCommandStack s;
    return s;
}

Korv::ErrorStatus KvEdCommandStack::addCommand(const wchar_t* group, const wchar_t* global, const wchar_t* local,
                                               int flags, std::function<void()> handler, int id) {
    if (!group || !global || !*global) return Korv::eBadInput;
    for (const Entry& e : mEntries)
        if (compareNoCase(e.group, group) == 0 && compareNoCase(e.global, global) == 0) return Korv::eDuplicateKey;
    const KvRxDynamicLinker* linker = KvRxDynamicLinker::instance();
    mEntries.push_back({group, global, local ? local : global, flags, id, std::move(handler),
                        linker != nullptr ? linker->startingModule() : std::wstring()});
    return Korv::eOk;
}

std::vector<KvEdCommandStack::CommandInfo> KvEdCommandStack::commands() const {
    std::vector<CommandInfo> list;
    list.reserve(mEntries.size());
    for (const Entry& e : mEntries) list.push_back({e.group, e.global, e.local, e.module});
    return list;
}

Korv::ErrorStatus KvEdCommandStack::removeCmd(const wchar_t* group, const wchar_t* global) {
    for (auto it = mEntries.begin(); it != mEntries.end(); ++it)
        if (compareNoCase(it->group, group ? group : L"") == 0 &&
            compareNoCase(it->global, global ? global : L"") == 0) {
            mEntries.erase(it);
            return Korv::eOk;
        }
    return Korv::eKeyAbsent;
}

Korv::ErrorStatus KvEdCommandStack::removeGroup(const wchar_t* group) {
    size_t before = mEntries.size();
    for (auto it = mEntries.begin(); it != mEntries.end();)
        it = compareNoCase(it->group, group ? group : L"") == 0 ? mEntries.erase(it) : it + 1;
    return before == mEntries.size() ? Korv::eKeyAbsent : Korv::eOk;
}

const KvEdCommandStack::Entry* KvEdCommandStack::find(const wchar_t* name) const {
    if (!name) return nullptr;
    // Leading "." (the built-in command, not a redefinition) and "_" (the
    // global name) come in either order: "_.UNDO", "._UNDO".
    std::wstring n(name);
    bool globalOnly = false;
    while (!n.empty() && (n[0] == L'.' || n[0] == L'_')) {
        if (n[0] == L'_') globalOnly = true;
        n.erase(0, 1);
    }
    for (const Entry& e : mEntries)
        if (compareNoCase(e.global, n) == 0) return &e;
    if (!globalOnly)
        for (const Entry& e : mEntries)
            if (compareNoCase(e.local, n) == 0) return &e;
    return nullptr;
}

bool KvEdCommandStack::lookupCmd(const wchar_t* name, std::wstring* group, std::wstring* global) const {
    const Entry* e = find(name);
    if (!e) return false;
    if (group) *group = e->group;
    if (global) *global = e->global;
    return true;
}

bool KvEdCommandStack::lookupGlobalCmd(const wchar_t* globalName, std::wstring* localName, int* flags) const {
    if (!globalName || !*globalName) return false;
    for (const Entry& e : mEntries) {
        if (_wcsicmp(e.global.c_str(), globalName) != 0) continue;
        if (localName) *localName = e.local;
        if (flags) *flags = e.flags;
        return true;
    }
    return false;
}

Korv::ErrorStatus KvEdCommandStack::runCommand(const wchar_t* name) {
    const Entry* e = find(name);
    if (!e) {
        std::wstring n = name ? name : L"";
        kvedEditor()->forEachReactor([&](KvEditorReactor* r) { r->unknownCommand(n.c_str()); });
        return Korv::eKeyAbsent;
    }
    std::function<void()> handler = e->handler;
    const std::wstring global = e->global;
    const int flags = e->flags;
    const bool outermost = mActive.empty();
    kvcore::InputQueue& input = kvcore::InputQueue::instance();
    const bool cancelledBefore = input.cancelled();
    input.setCancelled(false);
    // A refusal no runner took (a command run outside a script line) is not this command's.
    if (kvcore::InputQueue::Refusal stale; outermost) (void)input.takeRefusal(stale);

    kvedEditor()->forEachReactor([&](KvEditorReactor* r) { r->commandWillStart(global.c_str()); });
    bool failed = false;
    std::wstring error;
    {
        Scope scope(global.c_str());
        // The implicit lock and undo group of a modal command.
        KvApDocManager& dm = KvApDocManager::instance();
        KvApDocument* doc = (flags & KvEd::kTransparent) || (flags & KvEd::kSession) ? nullptr : dm.curDocument();
        KvDbDatabase* db = doc ? doc->database() : nullptr;
        if (doc) (void)dm.lockDocument(doc, KvAp::kWrite, global.c_str()); // fails for no document only
        const bool undoGroup = db && !(flags & KvEd::kNoUndoMarker);
        // What U inside this command may take back: only what was recorded after it started.
        if (outermost)
            mUndoStart = db != nullptr ? UndoStart{db->serialNumber(), db->numUndoGroups(),
                                                   undoGroup && db->undoGroupDepth() == 0}
                                       : UndoStart();
        if (undoGroup) (void)db->beginUndoGroup(global.c_str()); // cannot fail
        try {
            if (handler) handler();
        } catch (const std::exception& ex) {
            failed = true;
            error = kv::fromUtf8(ex.what());
        } catch (...) {
            failed = true;
            error = L"unknown exception";
        }
        const bool cancelled = input.cancelled();
        mLastOutcome = failed ? kFailed : cancelled ? kCancelled : kEnded;
        mLastError = error;
        // The end notifications come while the command is still in progress:
        // what reactors change then belongs to the command and its undo group.
        kvedEditor()->forEachReactor([&](KvEditorReactor* r) {
            if (failed) r->commandFailed(global.c_str());
            else if (cancelled) r->commandCancelled(global.c_str());
            else r->commandEnded(global.c_str());
        });
        // The document may have been closed by the command.
        KvApDocument* still = nullptr;
        for (KvApDocument* d : dm.documents())
            if (doc && d == doc && d->database() == db) still = d;
        if (still && undoGroup && db->undoGroupDepth() > 0) (void)db->endUndoGroup(); // a group is open: cannot fail
        if (still) (void)dm.unlockDocument(still);                                    // the lock taken above
    }
    const bool cancelled = mLastOutcome == kCancelled;
    if (outermost) mUndoStart = UndoStart();
    if (outermost) input.endCommand();
    else input.setCancelled(cancelledBefore || cancelled);
    return failed ? Korv::eInternalFailure : Korv::eOk;
}

bool KvEdCommandStack::undoAtCommandStart(const KvDbDatabase* db, int& groups, bool& ownGroup) const {
    if (db == nullptr || mActive.empty() || mUndoStart.serial == 0 || mUndoStart.serial != db->serialNumber())
        return false;
    groups = mUndoStart.groups;
    ownGroup = mUndoStart.ownGroup;
    return true;
}

namespace {
// The runs of the commands in progress, innermost last.
std::vector<uint64_t>& commandRuns() {
    static std::vector<uint64_t> runs;
    return runs;
}
uint64_t gLastRun = 0;
} // namespace

uint64_t kvcore::detail::currentCommandRun() { return commandRuns().empty() ? 0 : commandRuns().back(); }

KvEdCommandStack::Scope::Scope(const wchar_t* globalName) {
    KvEdCommandStack::instance().mActive.push_back(globalName ? globalName : L"");
    commandRuns().push_back(++gLastRun);
}
KvEdCommandStack::Scope::~Scope() {
    KvEdCommandStack::instance().mActive.pop_back();
    commandRuns().pop_back();
}
