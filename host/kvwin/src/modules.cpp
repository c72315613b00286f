// Modules over dlopen with emulated DllMain. See kvwin/modules.h.
#include "kvwin/modules.h"
#include "user_internal.h"

#include <dirent.h>
#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "textutil.h"

namespace {

using kvwin::detail::lowerW;

std::recursive_mutex gModuleMutex;
std::vector<std::unique_ptr<KvModuleRecord>> gRecords;
KvModuleRecord* gExe = nullptr;
std::wstring gLastError;
std::map<int, std::function<void(HMODULE, bool)>> gObservers;
int gNextObserver = 1;

struct Mapped {
    std::string path;
    uintptr_t base = 0;
    uintptr_t mapStart = 0;
    std::vector<std::string> needed; // DT_NEEDED file names
};

std::string lowerA(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string baseName(const std::string& p) {
    size_t i = p.find_last_of('/');
    return i == std::string::npos ? p : p.substr(i + 1);
}

std::string folderOf(const std::string& p) {
    size_t i = p.find_last_of('/');
    return i == std::string::npos ? std::string(".") : (i == 0 ? std::string("/") : p.substr(0, i));
}

bool isProductName(const std::string& file) {
    std::string l = lowerA(file);
    auto ends = [&](const char* e) {
        size_t n = std::strlen(e);
        return l.size() > n && l.compare(l.size() - n, n, e) == 0;
    };
    return ends(".mox") || ends(".pvx") || ends(".dll");
}

std::string exePath() {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::string();
    buf[n] = 0;
    return buf;
}

int collect(dl_phdr_info* info, size_t, void* data) {
    auto* out = static_cast<std::vector<Mapped>*>(data);
    if (!info->dlpi_name || !*info->dlpi_name) return 0;
    std::string path = info->dlpi_name;
    if (!isProductName(baseName(path))) return 0;
    Mapped m;
    m.path = path;
    m.base = info->dlpi_addr;
    uintptr_t lowest = UINTPTR_MAX;
    const ElfW(Dyn)* dyn = nullptr;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& ph = info->dlpi_phdr[i];
        if (ph.p_type == PT_LOAD) lowest = std::min<uintptr_t>(lowest, ph.p_vaddr);
        if (ph.p_type == PT_DYNAMIC) dyn = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + ph.p_vaddr);
    }
    m.mapStart = lowest == UINTPTR_MAX ? m.base : m.base + lowest;
    if (dyn) {
        uintptr_t strtab = 0;
        std::vector<uintptr_t> offsets;
        for (const ElfW(Dyn)* d = dyn; d->d_tag != DT_NULL; ++d) {
            if (d->d_tag == DT_STRTAB) strtab = d->d_un.d_ptr;
            if (d->d_tag == DT_NEEDED) offsets.push_back(d->d_un.d_val);
        }
        // The loader relocates the string table address in place on this
        // platform; an unrelocated one lies below the load address.
        if (strtab && strtab < info->dlpi_addr) strtab += info->dlpi_addr;
        if (strtab)
            for (auto off : offsets) m.needed.push_back(reinterpret_cast<const char*>(strtab + off));
    }
    out->push_back(std::move(m));
    return 0;
}

std::vector<Mapped> mappedProductLibraries() {
    std::vector<Mapped> out;
    dl_iterate_phdr(collect, &out);
    return out;
}

KvModuleRecord* findByNative(const std::string& path) {
    for (auto& r : gRecords)
        if (!r->pseudo && r->nativePath == path) return r.get();
    return nullptr;
}

KvModuleRecord* findByBase(uintptr_t base) {
    for (auto& r : gRecords)
        if (!r->pseudo && r->base == base) return r.get();
    return nullptr;
}

bool isRecord(HMODULE h) {
    for (auto& r : gRecords)
        if (r.get() == h) return true;
    return false;
}

void notify(KvModuleRecord* r, bool attached) {
    auto observers = gObservers;
    for (auto& [id, fn] : observers) fn(r, attached);
}

KvDllMainProc dllMainOf(KvModuleRecord* r) {
    if (!r->dlHandle) return nullptr;
    void* sym = ::dlsym(r->dlHandle, "DllMain");
    if (!sym) return nullptr;
    Dl_info di;
    // dlsym also searches the dependencies; only the library's own DllMain counts.
    if (!::dladdr(sym, &di) || (reinterpret_cast<uintptr_t>(di.dli_fbase) != r->base &&
                                reinterpret_cast<uintptr_t>(di.dli_fbase) != r->mapStart))
        return nullptr;
    return reinterpret_cast<KvDllMainProc>(sym);
}

} // namespace

namespace {

// Windows-form name used for the record of a native path.
std::wstring windowsName(const std::string& native) { return kv::WinPath::toWindows(native); }

KvModuleRecord* newRecord(const Mapped& m, bool pinned) {
    auto r = std::make_unique<KvModuleRecord>();
    r->nativePath = m.path;
    r->fileName = windowsName(m.path);
    r->base = m.base;
    r->mapStart = m.mapStart;
    r->pinned = pinned;
    // Own one reference of the loader, so GetProcAddress has a handle.
    r->dlHandle = ::dlopen(m.path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    gRecords.push_back(std::move(r));
    return gRecords.back().get();
}

// Direct product dependencies of a mapped library, as records.
std::vector<KvModuleRecord*> dependencyRecords(const Mapped& m) {
    std::vector<KvModuleRecord*> deps;
    for (const auto& n : m.needed) {
        for (auto& r : gRecords) {
            if (r->pseudo || r->nativePath.empty()) continue;
            if (baseName(r->nativePath) == n || lowerA(baseName(r->nativePath)) == lowerA(n)) {
                if (std::find(deps.begin(), deps.end(), r.get()) == deps.end()) deps.push_back(r.get());
                break;
            }
        }
    }
    return deps;
}

// Orders new libraries so that every library comes after the ones it needs.
std::vector<const Mapped*> deepestFirst(const std::vector<const Mapped*>& fresh) {
    std::vector<const Mapped*> order;
    std::set<const Mapped*> done, active;
    std::function<void(const Mapped*)> visit = [&](const Mapped* m) {
        if (done.count(m) || active.count(m)) return;
        active.insert(m);
        for (const auto& n : m->needed)
            for (const Mapped* o : fresh)
                if (lowerA(baseName(o->path)) == lowerA(n)) visit(o);
        active.erase(m);
        done.insert(m);
        order.push_back(m);
    };
    for (const Mapped* m : fresh) visit(m);
    return order;
}

// The attached modules, in the order their DllMain attached them.
std::vector<KvModuleRecord*> gAttachOrder;

void detach(KvModuleRecord* r, LPVOID reserved = nullptr) {
    if (!r->attached) return;
    notify(r, false);
    if (KvDllMainProc fn = dllMainOf(r)) fn(r, DLL_PROCESS_DETACH, reserved);
    r->attached = false;
    gAttachOrder.erase(std::remove(gAttachOrder.begin(), gAttachOrder.end(), r), gAttachOrder.end());
}

// At process exit every module still attached is detached, the last attached
// first, as Windows does; DllMain sees a non-null reserved argument, the mark
// of a process that ends.
void detachAllAtExit() {
    std::lock_guard<std::recursive_mutex> lock(gModuleMutex);
    while (!gAttachOrder.empty()) detach(gAttachOrder.back(), reinterpret_cast<LPVOID>(1));
}

bool attach(KvModuleRecord* r) {
    if (r->attached) return true;
    if (KvDllMainProc fn = dllMainOf(r)) {
        if (!fn(r, DLL_PROCESS_ATTACH, nullptr)) return false;
    }
    r->attached = true;
    gAttachOrder.push_back(r);
    // Registered after every attach: exit runs the last registration first,
    // before the static destructors of this module and of everything loaded
    // before it, so each DllMain still finds its statics alive.
    std::atexit(detachAllAtExit);
    notify(r, true);
    return true;
}

bool held(const KvModuleRecord* r) { return r->pinned || r->loadCount > 0 || r->dependentCount > 0; }

// Detaches a record that is no longer held and releases what it held, collecting
// loader handles to close after every detach ran.
void release(KvModuleRecord* r, std::vector<void*>& handles) {
    if (held(r) || r->pseudo) return;
    detach(r);
    if (r->dlHandle) handles.push_back(r->dlHandle);
    r->dlHandle = nullptr;
    for (auto* d : r->dependencies) {
        if (d->dependentCount > 0) --d->dependentCount;
        release(d, handles);
    }
}

// Gives the loader references of freed libraries back. With KORVEX_KEEP_MODULES=1 they
// are kept: the libraries stay mapped after their detach, so a leak checker running at
// exit still finds the symbols of code that is gone from the module list.
void closeLibraries(const std::vector<void*>& handles) {
    const char* keep = std::getenv("KORVEX_KEEP_MODULES");
    if (keep != nullptr && std::strcmp(keep, "1") == 0) return;
    for (void* h : handles) ::dlclose(h);
}

// Drops records whose library is no longer mapped.
void prune() {
    auto mapped = mappedProductLibraries();
    gRecords.erase(std::remove_if(gRecords.begin(), gRecords.end(),
                                  [&](const std::unique_ptr<KvModuleRecord>& r) {
                                      if (r->pseudo || r.get() == gExe || r->dlHandle) return false;
                                      for (const auto& m : mapped)
                                          if (m.base == r->base) return false;
                                      return true;
                                  }),
                   gRecords.end());
}

void ensureExe() {
    if (gExe) return;
    auto r = std::make_unique<KvModuleRecord>();
    r->nativePath = exePath();
    r->fileName = windowsName(r->nativePath);
    r->pinned = true;
    r->attached = true;
    gExe = r.get();
    gRecords.insert(gRecords.begin(), std::move(r));
    // msimg32.dll is answered by the GDI stand-in.
    kvwin::registerPseudoModule(L"msimg32.dll", kvwin::detail::msimg32Exports());
}

// Records for product libraries mapped behind our back (linked by the
// executable), attached deepest first. Returns false when a DllMain failed.
int countChanges(dl_phdr_info* info, size_t, void* data) {
    *static_cast<unsigned long long*>(data) = info->dlpi_adds * 1000003ull + info->dlpi_subs;
    return 1; // the counters are the same in every entry
}

bool discoverLinked() {
    ensureExe();
    // Nothing to do while no library was mapped or unmapped since the last look.
    static unsigned long long lastCount = ~0ull;
    unsigned long long count = 0;
    dl_iterate_phdr(countChanges, &count);
    if (count == lastCount) return true;
    lastCount = count;
    auto mapped = mappedProductLibraries();
    std::vector<const Mapped*> fresh;
    for (const auto& m : mapped)
        if (!findByBase(m.base)) fresh.push_back(&m);
    if (fresh.empty()) return true;
    std::vector<KvModuleRecord*> made;
    auto order = deepestFirst(fresh);
    for (const Mapped* m : order) made.push_back(newRecord(*m, true));
    bool ok = true;
    for (size_t i = 0; i < made.size(); ++i) {
        made[i]->dependencies = dependencyRecords(*order[i]);
        if (!attach(made[i])) {
            ok = false;
            gLastError = L"DllMain of " + made[i]->fileName + L" failed";
        }
    }
    return ok;
}

// A freed library that the loader kept mapped (a library with unique symbols
// cannot be unloaded) is attached again when it is loaded again.
bool revive(KvModuleRecord* r) {
    for (auto* d : r->dependencies) {
        if (!held(d) && !revive(d)) return false;
        ++d->dependentCount;
    }
    if (!r->dlHandle) r->dlHandle = ::dlopen(r->nativePath.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!attach(r)) {
        gLastError = L"DllMain of " + r->fileName + L" answered FALSE.";
        std::vector<void*> handles;
        release(r, handles);
        closeLibraries(handles);
        return false;
    }
    return true;
}

bool fileExists(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A file in a folder, exact name first, then case-insensitively.
std::string findInFolder(const std::string& folder, const std::string& name) {
    std::string exact = folder + "/" + name;
    if (fileExists(exact)) return exact;
    DIR* d = ::opendir(folder.c_str());
    if (!d) return std::string();
    std::string want = lowerA(name), found;
    while (dirent* e = ::readdir(d)) {
        if (lowerA(e->d_name) == want) {
            found = folder + "/" + e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found.empty() || !fileExists(found) ? std::string() : found;
}

std::vector<std::string> searchFolders(const void* caller) {
    std::vector<std::string> folders;
    Dl_info di;
    if (caller && ::dladdr(caller, &di) && di.dli_fname && *di.dli_fname) {
        std::string f = di.dli_fname;
        if (f.find('/') == std::string::npos) f = exePath();
        folders.push_back(folderOf(f));
    }
    folders.push_back(kvwin::productBinFolder());
    if (const char* mp = std::getenv("KORVEX_MODULE_PATH"); mp && *mp) {
        std::string all = mp;
        size_t pos = 0;
        while (pos <= all.size()) {
            size_t next = all.find_first_of(":;", pos);
            if (next == std::string::npos) next = all.size();
            if (next > pos) folders.push_back(all.substr(pos, next - pos));
            pos = next + 1;
        }
    }
    return folders;
}

HMODULE fail(DWORD code, const std::wstring& msg, std::wstring* error) {
    gLastError = msg;
    if (error) *error = msg;
    SetLastError(code);
    return nullptr;
}

KvModuleRecord* findByName(const std::wstring& nameIn) {
    std::wstring name = lowerW(nameIn);
    bool hasExt = name.find(L'.') != std::wstring::npos;
    for (auto& r : gRecords) {
        if (!r->pseudo && !held(r.get())) continue; // freed, though the loader may keep it mapped
        std::wstring file = lowerW(kv::WinPath::fileNameOf(r->fileName));
        if (file == name) return r.get();
        if (!hasExt) {
            for (const wchar_t* ext : {L".mox", L".pvx", L".dll"})
                if (file == name + ext) return r.get();
        }
    }
    return nullptr;
}

} // namespace

namespace kvwin {

std::string productBinFolder() {
    if (const char* p = std::getenv("KORVEX_PRODUCT_DIR"); p && *p) return std::string(p) + "/Bin";
    return folderOf(exePath());
}

std::wstring lastModuleError() {
    std::lock_guard<std::recursive_mutex> g(gModuleMutex);
    return gLastError;
}

HMODULE loadModule(const wchar_t* nameOrPath, const void* callerAddress, std::wstring* error,
                   std::vector<HMODULE>* newlyMapped) {
    std::lock_guard<std::recursive_mutex> g(gModuleMutex);
    if (newlyMapped) newlyMapped->clear();
    if (!nameOrPath || !*nameOrPath) return fail(ERROR_INVALID_PARAMETER, L"no module name given", error);
    discoverLinked();
    std::wstring name = nameOrPath;
    bool hasFolder = name.find_first_of(L"\\/:") != std::wstring::npos;
    std::wstring file = kv::WinPath::fileNameOf(name);
    if (file.find(L'.') == std::wstring::npos) {
        name += L".dll";
        file += L".dll";
    }
    std::string native;
    if (hasFolder) {
        native = kv::WinPath::toNative(name);
        if (!fileExists(native)) native.clear();
    } else {
        // A bare name of a module already loaded answers that module.
        if (KvModuleRecord* r = findByName(file)) {
            if (r->pseudo) return r;
            ++r->loadCount;
            return r;
        }
        std::string n = kv::toUtf8(file);
        for (const auto& folder : searchFolders(callerAddress)) {
            native = findInFolder(folder, n);
            if (!native.empty()) break;
        }
    }
    if (native.empty())
        return fail(ERROR_MOD_NOT_FOUND, L"The module " + std::wstring(nameOrPath) + L" was not found.", error);
    if (KvModuleRecord* r = findByNative(native)) {
        if (!held(r) && !revive(r)) {
            return fail(ERROR_DLL_INIT_FAILED,
                        L"The module " + std::wstring(nameOrPath) + L" could not be initialised: " + gLastError, error);
        }
        ++r->loadCount;
        return r;
    }

    auto before = mappedProductLibraries();
    void* handle = ::dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        return fail(ERROR_MOD_NOT_FOUND,
                    L"The module " + std::wstring(nameOrPath) + L" could not be loaded: " +
                        kv::fromUtf8(why ? why : ""),
                    error);
    }
    auto after = mappedProductLibraries();
    std::vector<const Mapped*> fresh;
    for (const auto& m : after) {
        bool old = false;
        for (const auto& b : before) old = old || b.base == m.base;
        if (!old && !findByBase(m.base)) fresh.push_back(&m);
    }
    std::vector<KvModuleRecord*> made;
    KvModuleRecord* root = nullptr;
    for (const Mapped* m : deepestFirst(fresh)) {
        KvModuleRecord* r = newRecord(*m, false);
        r->dependencies = dependencyRecords(*m);
        for (auto* d : r->dependencies) ++d->dependentCount;
        made.push_back(r);
        if (m->path == native) root = r;
    }
    if (!root) {
        // Mapped already under another name (a link): answer that record.
        for (const auto& m : after)
            if (m.path == native || baseName(m.path) == baseName(native)) root = findByBase(m.base);
        if (!root) {
            ::dlclose(handle);
            return fail(ERROR_MOD_NOT_FOUND, L"The module " + std::wstring(nameOrPath) + L" has no record.", error);
        }
    }
    ++root->loadCount;
    // The record holds one loader reference of its own (taken when it was made).
    if (root->dlHandle) ::dlclose(handle);
    else root->dlHandle = handle;

    for (size_t i = 0; i < made.size(); ++i) {
        if (!attach(made[i])) {
            std::wstring failed = made[i]->fileName;
            // Undo the whole load: detach what this load attached, newest first.
            for (size_t k = i; k-- > 0;) detach(made[k]);
            std::vector<void*> handles;
            for (auto* r : made) {
                for (auto* d : r->dependencies)
                    if (d->dependentCount > 0) --d->dependentCount;
                r->loadCount = 0;
            }
            for (auto* r : made) {
                if (r->dlHandle) handles.push_back(r->dlHandle);
                r->dlHandle = nullptr;
            }
            closeLibraries(handles);
            // Records of libraries the loader keeps mapped stay as freed records.
            prune();
            return fail(ERROR_DLL_INIT_FAILED,
                        L"The module " + std::wstring(nameOrPath) + L" could not be initialised: DllMain of " + failed +
                            L" answered FALSE.",
                        error);
        }
    }
    if (newlyMapped) newlyMapped->assign(made.begin(), made.end());
    SetLastError(ERROR_SUCCESS);
    return root;
}

bool freeModule(HMODULE module) {
    std::lock_guard<std::recursive_mutex> g(gModuleMutex);
    if (!module || !isRecord(module)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    if (module->pseudo || module->pinned) return true;
    if (module->loadCount > 0) --module->loadCount;
    std::vector<void*> handles;
    release(module, handles);
    closeLibraries(handles);
    if (!handles.empty()) prune();
    return true;
}

bool pinModule(HMODULE module) {
    std::lock_guard<std::recursive_mutex> g(gModuleMutex);
    if (!module || !isRecord(module)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    module->pinned = true;
    return true;
}

HMODULE registerPseudoModule(const wchar_t* fileName, const std::map<std::string, FARPROC>& exports) {
    std::lock_guard<std::recursive_mutex> g(gModuleMutex);
    ensureExe();
    std::wstring name = fileName ? fileName : L"";
    for (auto& r : gRecords) {
        if (r->pseudo && lowerW(kv::WinPath::fileNameOf(r->fileName)) == lowerW(name)) {
            for (const auto& e : exports) r->pseudoExports[e.first] = e.second;
            return r.get();
        }
    }
    auto r = std::make_unique<KvModuleRecord>();
    std::wstring bin = kv::WinPath::toWindows(productBinFolder());
    if (!bin.empty() && bin.back() != L'\\') bin += L'\\';
    r->fileName = bin + name;
    r->pseudo = true;
    r->pinned = true;
    r->attached = true;
    r->pseudoExports = exports;
    gRecords.push_back(std::move(r));
    return gRecords.back().get();
}

void attachLinkedModules() {
    std::lock_guard<std::recursive_mutex> g(gModuleMutex);
    discoverLinked();
}

std::vector<HMODULE> moduleRecords() {
    std::lock_guard<std::recursive_mutex> g(gModuleMutex);
    discoverLinked();
    std::vector<HMODULE> out;
    for (auto& r : gRecords) out.push_back(r.get());
    return out;
}

HMODULE moduleOfAddress(const void* address) {
    std::lock_guard<std::recursive_mutex> g(gModuleMutex);
    Dl_info di;
    if (!address || !::dladdr(address, &di)) return nullptr;
    uintptr_t fb = reinterpret_cast<uintptr_t>(di.dli_fbase);
    auto match = [&]() -> HMODULE {
        for (auto& r : gRecords)
            if (!r->pseudo && r.get() != gExe && (r->base == fb || r->mapStart == fb)) return r.get();
        return nullptr;
    };
    if (HMODULE h = match()) return h;
    discoverLinked();
    return match();
}

bool setModuleFileName(HMODULE module, const wchar_t* windowsPath) {
    std::lock_guard<std::recursive_mutex> g(gModuleMutex);
    if (!module || !isRecord(module) || !windowsPath) return false;
    module->fileName = windowsPath;
    return true;
}

int addModuleObserver(std::function<void(HMODULE, bool)> observer) {
    std::lock_guard<std::recursive_mutex> g(gModuleMutex);
    int id = gNextObserver++;
    gObservers[id] = std::move(observer);
    return id;
}

void removeModuleObserver(int id) {
    std::lock_guard<std::recursive_mutex> g(gModuleMutex);
    gObservers.erase(id);
}

} // namespace kvwin

HMODULE LoadLibraryW(LPCWSTR lpLibFileName) { return kvwin::loadModule(lpLibFileName, __builtin_return_address(0)); }

HMODULE LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE, DWORD) {
    return kvwin::loadModule(lpLibFileName, __builtin_return_address(0));
}

BOOL FreeLibrary(HMODULE hLibModule) { return kvwin::freeModule(hLibModule) ? TRUE : FALSE; }

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
    std::lock_guard<std::recursive_mutex> g(gModuleMutex);
    if (!hModule || !isRecord(hModule) || !lpProcName) {
        SetLastError(hModule ? ERROR_PROC_NOT_FOUND : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (hModule->pseudo) {
        auto it = hModule->pseudoExports.find(lpProcName);
        if (it == hModule->pseudoExports.end()) {
            SetLastError(ERROR_PROC_NOT_FOUND);
            return nullptr;
        }
        return it->second;
    }
    void* handle = hModule->dlHandle;
    void* sym = nullptr;
    if (hModule == gExe) sym = ::dlsym(RTLD_DEFAULT, lpProcName);
    else if (handle) {
        sym = ::dlsym(handle, lpProcName);
        Dl_info di;
        if (sym && (!::dladdr(sym, &di) || (reinterpret_cast<uintptr_t>(di.dli_fbase) != hModule->base &&
                                            reinterpret_cast<uintptr_t>(di.dli_fbase) != hModule->mapStart)))
            sym = nullptr; // exported by a dependency, not by this module
    }
    if (!sym) SetLastError(ERROR_PROC_NOT_FOUND);
    return reinterpret_cast<FARPROC>(sym);
}

HMODULE GetModuleHandleW(LPCWSTR lpModuleName) {
    std::lock_guard<std::recursive_mutex> g(gModuleMutex);
    discoverLinked();
    if (!lpModuleName) return gExe;
    std::wstring name = kv::WinPath::fileNameOf(lpModuleName);
    if (KvModuleRecord* r = findByName(name)) return r;
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
    std::lock_guard<std::recursive_mutex> g(gModuleMutex);
    ensureExe();
    if (!hModule) hModule = gExe;
    if (!isRecord(hModule)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (!lpFilename || nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const std::wstring& f = hModule->fileName;
    if (f.size() + 1 > nSize) {
        std::wmemcpy(lpFilename, f.c_str(), nSize - 1);
        lpFilename[nSize - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    std::wmemcpy(lpFilename, f.c_str(), f.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(f.size());
}
