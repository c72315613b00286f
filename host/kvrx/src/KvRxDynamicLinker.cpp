#include "kvrx/KvRxDynamicLinker.h"

#include <algorithm>
#include <filesystem>

#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxService.h"
#include "kvwin/RegistryBatch.h"
#include "kvwin/modules.h"

KV_DEFINE_MEMBERS(KvRxDynamicLinker, KvRxObject)

struct KvRxDynamicLinker::Entry {
    std::wstring name; // file name without folder and extension
    HMODULE module = nullptr;
    KvRxEntryPointFn entryPoint = nullptr;
    bool explicitLoad = false; // loaded by request, not only on behalf of others
    bool registered = false;
    int dependents = 0; // loaded modules that require this one
    std::vector<std::wstring>
    requires; // modules this one holds a dependency on, in load order
};

namespace {

KvRxDynamicLinker::RequiredModulesQuery gRequiredQuery = nullptr;

const wchar_t* const kHostModules[] = {L"QelBase80",     L"QelBaseEx80",   L"QelArchBase80",
                                       L"QelSchedule80", L"QelCore80",     L"QelGuiBase80",
                                       L"QelSpaceExDb",  L"QelRoomBookDb", L"QelRoomBookUi"};

std::wstring baseName(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    std::wstring file = slash == std::wstring::npos ? path : path.substr(slash + 1);
    size_t dot = file.rfind(L'.');
    if (dot != std::wstring::npos && dot > 0) file = file.substr(0, dot);
    return file;
}

bool hasExtension(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    size_t dot = path.rfind(L'.');
    return dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash);
}

// A bare name becomes the file with the first extension that exists in the
// product's Bin folder, then in the extra search folders.
std::wstring resolve(const std::wstring& name, const std::vector<std::string>& extraFolders) {
    if (hasExtension(name) || name.find_first_of(L"\\/") != std::wstring::npos) return name;
    const wchar_t* const exts[] = {L".mox", L".pvx", L".dll"};
    std::string bin = kvwin::productBinFolder();
    for (const wchar_t* ext : exts) {
        std::error_code ec;
        if (std::filesystem::exists(bin + "/" + kv::toUtf8(name + ext), ec)) return name + ext;
    }
    for (const std::string& folder : extraFolders) {
        for (const wchar_t* ext : exts) {
            std::string native = folder + "/" + kv::toUtf8(name + ext);
            std::error_code ec;
            if (std::filesystem::exists(native, ec)) return kv::WinPath::toWindows(native);
        }
    }
    return name + L".mox";
}

bool sameName(const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) == 0; }

// Whether the file of a module is there to load: a bare name in the product's Bin folder
// or a search folder (where resolve finds it), a name with folder or extension as given.
bool moduleFileFound(const std::wstring& nameOrPath, const std::vector<std::string>& extraFolders) {
    const std::wstring file = resolve(nameOrPath, extraFolders);
    const std::string native = file.find_first_of(L"\\/") != std::wstring::npos
                                   ? kv::WinPath::toNative(file)
                                   : kvwin::productBinFolder() + "/" + kv::toUtf8(file);
    std::error_code ec;
    return std::filesystem::exists(native, ec);
}

} // namespace

KvRxDynamicLinker::KvRxDynamicLinker() {
    // The host's own modules answer GetModuleHandleW and count as loaded; the
    // framework's GUI base is also a service, as the UI framework's start expects.
    for (const wchar_t* name : kHostModules) kvwin::registerPseudoModule((std::wstring(name) + L".dll").c_str());
    kvrxRegisterService(L"QelGuiBase80");
}

KvRxDynamicLinker::~KvRxDynamicLinker() {
    for (Entry* e : mEntries) delete e;
}

KvRxDynamicLinker* KvRxDynamicLinker::instance() {
    return KvRxDynamicLinker::cast(kvrxSysRegistry()->at(L"DynamicLinker"));
}

void KvRxDynamicLinker::setRequiredModulesQuery(RequiredModulesQuery query) { gRequiredQuery = query; }

bool KvRxDynamicLinker::isHostModuleName(const wchar_t* name) const {
    if (name == nullptr) return false;
    std::wstring base = baseName(name);
    for (const wchar_t* h : kHostModules)
        if (sameName(base, h)) return true;
    return false;
}

KvRxDynamicLinker::Entry* KvRxDynamicLinker::find(const std::wstring& name) const {
    std::wstring base = baseName(name);
    for (Entry* e : mEntries)
        if (sameName(e->name, base)) return e;
    return nullptr;
}

void KvRxDynamicLinker::fail(const std::wstring& message, bool printit) {
    mLastError = message;
    if (printit) kvutPrintf(L"\n%s\n", message.c_str());
}

bool KvRxDynamicLinker::loadModule(const wchar_t* fileName, bool printit, bool asCmd) {
    (void)asCmd;
    if (fileName == nullptr || *fileName == 0) {
        fail(L"No module name given.", printit);
        return false;
    }
    mLastError.clear();
    // A module writes its demand-load record, its commands and its settings while it starts:
    // the registry hive is written once when it has started, not once per value.
    const kvwin::RegistryBatch registryBatch;
    std::vector<std::wstring> loading;
    return load(fileName, true, printit, loading);
}

bool KvRxDynamicLinker::load(const std::wstring& nameOrPath, bool explicitLoad, bool printit,
                             std::vector<std::wstring>& loading) {
    std::wstring name = baseName(nameOrPath);
    if (isHostModuleName(name.c_str())) return true;
    if (Entry* e = find(name)) {
        e->explicitLoad = e->explicitLoad || explicitLoad;
        return true;
    }
    // A module that requires itself through others is being loaded already.
    for (const auto& l : loading)
        if (sameName(l, name)) return true;
    loading.push_back(name);
    struct Pop {
        std::vector<std::wstring>& l;
        ~Pop() { l.pop_back(); }
    } pop{loading};

    std::wstring file = resolve(nameOrPath, mSearchFolders);
    std::wstring error;
    std::vector<HMODULE> mapped;
    HMODULE h = kvwin::loadModule(file.c_str(), nullptr, &error, &mapped);
    if (h == nullptr) {
        fail(L"Cannot load module " + name + L": " + (error.empty() ? std::wstring(L"not found") : error), printit);
        return false;
    }

    auto* entry = new Entry();
    entry->name = name;
    entry->module = h;
    entry->explicitLoad = explicitLoad;
    entry->entryPoint =
        reinterpret_cast<KvRxEntryPointFn>(reinterpret_cast<void*>(GetProcAddress(h, "kvrxEntryPoint")));
    if (entry->entryPoint == nullptr) {
        delete entry;
        FreeLibrary(h);
        fail(L"Module " + name + L" has no entry point kvrxEntryPoint; it was not loaded.", printit);
        return false;
    }

    // Undo of everything this attempt started, for the failure paths below.
    std::vector<Entry*> taken; // dependencies this module now holds
    auto rollback = [&]() {
        for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
            Entry* d = *it;
            if (--d->dependents == 0 && !d->explicitLoad) unload(d, true);
        }
        FreeLibrary(h);
        delete entry;
    };
    auto take = [&](Entry* d) {
        ++d->dependents;
        taken.push_back(d);
        entry->requires.push_back(d->name);
    };

    // Applications that came in as link dependencies start first, deepest first.
    for (HMODULE dep : mapped) {
        if (dep == h || dep == nullptr || GetProcAddress(dep, "kvrxEntryPoint") == nullptr) continue;
        std::wstring depName = baseName(dep->fileName);
        if (!load(dep->fileName, false, printit, loading)) {
            std::wstring why = mLastError;
            rollback();
            fail(L"Cannot load module " + name + L": " + why, printit);
            return false;
        }
        if (Entry* d = find(depName)) take(d);
    }

    // Required modules of the application object.
    std::vector<std::wstring> required = gRequiredQuery ? gRequiredQuery(h) : std::vector<std::wstring>();
    for (const std::wstring& req : required) {
        if (req.empty() || isHostModuleName(req.c_str()) || sameName(baseName(req), name)) continue;
        Entry* d = find(req);
        if (d == nullptr) {
            bool inProgress = false;
            for (const auto& l : loading) inProgress = inProgress || sameName(l, baseName(req));
            if (inProgress) continue;
            // An absent module is reported here, once per process, not as a failed load each time;
            // one that is there but does not load says why itself.
            const bool installed = moduleFileFound(req, mSearchFolders);
            if (!load(req, false, printit && installed, loading)) {
                std::wstring why = mLastError;
                if (mStrict) {
                    rollback();
                    fail(L"Cannot load module " + name + L": required module " + req + L" is missing (" + why + L")",
                         printit);
                    return false;
                }
                if (installed) {
                    kvutPrintf(L"\nWarning: module %s requires %s, which could not be loaded; skipped.\n", name.c_str(),
                               req.c_str());
                } else if (std::none_of(mAbsentReported.begin(), mAbsentReported.end(),
                                        [&](const std::wstring& r) { return sameName(r, baseName(req)); })) {
                    mAbsentReported.push_back(baseName(req));
                    kvutPrintf(L"\nModule %s is not installed; %s goes on without it.\n", baseName(req).c_str(),
                               name.c_str());
                }
                mLastError.clear();
                continue;
            }
            d = find(req);
        }
        if (d && std::find(taken.begin(), taken.end(), d) == taken.end()) take(d);
    }

    mEntries.push_back(entry);
    KvRx::AppRetCode rc = KvRx::kRetError;
    // What the module registers while it starts (its commands) is its own.
    struct Starting {
        std::vector<std::wstring>& names;
        Starting(std::vector<std::wstring>& n, const std::wstring& name) : names(n) { names.push_back(name); }
        ~Starting() { names.pop_back(); }
    } starting(mStarting, name);
    try {
        rc = entry->entryPoint(KvRx::kInitAppMsg, h);
    } catch (...) {
        // A host abort in a test process: leave nothing of the attempt behind.
        mEntries.erase(std::remove(mEntries.begin(), mEntries.end(), entry), mEntries.end());
        rollback();
        throw;
    }
    if (rc != KvRx::kRetOK) {
        mEntries.erase(std::remove(mEntries.begin(), mEntries.end(), entry), mEntries.end());
        rollback();
        fail(L"Module " + name + L" failed to start; it was unloaded.", printit);
        return false;
    }
    return true;
}

bool KvRxDynamicLinker::unloadModule(const wchar_t* fileName, bool asCmd) {
    (void)asCmd;
    mLastError.clear();
    const kvwin::RegistryBatch registryBatch;
    Entry* e = fileName ? find(fileName) : nullptr;
    if (e == nullptr) {
        mLastError = std::wstring(L"Module ") + (fileName ? baseName(fileName) : L"") + L" is not loaded.";
        return false;
    }
    if (e->dependents > 0) {
        std::wstring users;
        for (Entry* o : mEntries)
            for (const auto& r : o->requires)
                if (sameName(r, e->name)) users += (users.empty() ? L"" : L", ") + o->name;
        mLastError = L"Module " + e->name + L" is required by " + users + L"; it stays loaded.";
        return false;
    }
    return unload(e, false);
}

bool KvRxDynamicLinker::unload(Entry* e, bool force) {
    KvRx::AppRetCode rc = e->entryPoint(KvRx::kUnloadAppMsg, e->module);
    if (rc != KvRx::kRetOK && !force) {
        mLastError = L"Module " + e->name + L" refused to unload.";
        return false;
    }
    mEntries.erase(std::remove(mEntries.begin(), mEntries.end(), e), mEntries.end());
    for (auto it = e->requires.rbegin(); it != e->requires.rend(); ++it) {
        Entry* d = find(*it);
        if (d && --d->dependents == 0 && !d->explicitLoad) unload(d, true);
    }
    FreeLibrary(e->module);
    delete e;
    return true;
}

void KvRxDynamicLinker::addSearchFolder(const std::string& nativeFolder) {
    if (!nativeFolder.empty() &&
        std::find(mSearchFolders.begin(), mSearchFolders.end(), nativeFolder) == mSearchFolders.end())
        mSearchFolders.push_back(nativeFolder);
}

bool KvRxDynamicLinker::registerModule(void* appPacket) {
    if (appPacket == nullptr) return false;
    for (Entry* e : mEntries) {
        if (e->module == static_cast<HMODULE>(appPacket)) {
            e->registered = true;
            return true;
        }
    }
    return false;
}

bool KvRxDynamicLinker::isModuleLoaded(const wchar_t* name) const {
    if (name == nullptr) return false;
    return isHostModuleName(name) || find(name) != nullptr;
}

bool KvRxDynamicLinker::isModuleRegistered(const wchar_t* name) const {
    Entry* e = name ? find(name) : nullptr;
    return e != nullptr && e->registered;
}

std::vector<std::wstring> KvRxDynamicLinker::loadedModules() const {
    std::vector<std::wstring> out;
    for (Entry* e : mEntries) out.push_back(e->name);
    return out;
}

HMODULE KvRxDynamicLinker::moduleHandle(const wchar_t* name) const {
    Entry* e = name ? find(name) : nullptr;
    return e ? e->module : nullptr;
}

KvRx::AppRetCode KvRxDynamicLinker::sendMessage(const wchar_t* name, KvRx::AppMsgCode msg, void* pkt) {
    Entry* e = name ? find(name) : nullptr;
    return e ? e->entryPoint(msg, pkt) : KvRx::kRetError;
}

void KvRxDynamicLinker::sendToAll(KvRx::AppMsgCode msg, void* pkt) {
    std::vector<Entry*> entries = mEntries; // a handler may load or unload modules
    for (Entry* e : entries)
        if (std::find(mEntries.begin(), mEntries.end(), e) != mEntries.end()) e->entryPoint(msg, pkt);
}

void KvRxDynamicLinker::unloadAll() {
    const kvwin::RegistryBatch registryBatch;
    while (!mEntries.empty()) {
        // Last loaded first; a module that others still require waits for them.
        Entry* victim = nullptr;
        for (auto it = mEntries.rbegin(); it != mEntries.rend(); ++it)
            if ((*it)->dependents == 0) {
                victim = *it;
                break;
            }
        if (victim == nullptr) victim = mEntries.back();
        victim->dependents = 0;
        unload(victim, true);
    }
}
