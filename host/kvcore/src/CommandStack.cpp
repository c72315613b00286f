// Registered commands and the stack of commands in progress.
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvApDocManager.h"
#include "kvbase/compat.h"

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
    mEntries.push_back({group, global, local ? local : global, flags, id, std::move(handler)});
    return Korv::eOk;
}

Korv::ErrorStatus KvEdCommandStack::removeCmd(const wchar_t* group, const wchar_t* global) {
    for (auto it = mEntries.begin(); it != mEntries.end(); ++it)
        if (compareNoCase(it->group, group ? group : L"") == 0 && compareNoCase(it->global, global ? global : L"") == 0) {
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
    std::wstring n(name);
    while (!n.empty() && n[0] == L'.') n.erase(0, 1);
    bool globalOnly = !n.empty() && n[0] == L'_';
    if (globalOnly) n.erase(0, 1);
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

Korv::ErrorStatus KvEdCommandStack::runCommand(const wchar_t* name) {
    const Entry* e = find(name);
    if (!e) return Korv::eKeyAbsent;
    std::function<void()> handler = e->handler;
    Scope scope(e->global.c_str());
    if (handler) handler();
    return Korv::eOk;
}

KvEdCommandStack::Scope::Scope(const wchar_t* globalName) {
    KvEdCommandStack::instance().mActive.push_back(globalName ? globalName : L"");
}
KvEdCommandStack::Scope::~Scope() { KvEdCommandStack::instance().mActive.pop_back(); }
