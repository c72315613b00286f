#pragma once
// Modules: product libraries (.mox, .pvx, .dll) are shared objects loaded with
// dlopen(RTLD_NOW | RTLD_LOCAL). HMODULE points at the module record kept here.
// For every product library that a load maps, deepest dependency first, the
// library's exported extern "C" DllMain(HINSTANCE, DWORD, LPVOID) runs with
// DLL_PROCESS_ATTACH after its static constructors; DLL_PROCESS_DETACH runs
// before the library is closed, and at process exit (reserved argument
// non-null) for every module still attached, the last attached first. A module
// whose DllMain answers FALSE fails the load, and nothing of that load stays
// loaded.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kvwin/types.h"

// The record behind an HMODULE. Read-only for callers.
struct KvModuleRecord {
    std::wstring fileName;                     // Windows-form full path (for a pseudo module: Bin folder + name)
    std::string nativePath;                    // native path; empty for a pseudo module
    void* dlHandle = nullptr;                  // dlopen handle; null for the executable and pseudo modules
    uintptr_t base = 0;                        // load address (dl_iterate_phdr's dlpi_addr)
    uintptr_t mapStart = 0;                    // lowest mapped address
    int loadCount = 0;                         // LoadLibraryW calls not yet freed
    int dependentCount = 0;                    // loaded modules that need this one
    bool pinned = false;                       // the executable and libraries it links: never unloaded
    bool pseudo = false;                       // a name the host answers itself
    bool attached = false;                     // DllMain(DLL_PROCESS_ATTACH) ran (or there is no DllMain)
    std::vector<KvModuleRecord*> dependencies; // product libraries mapped along with this one
    std::map<std::string, FARPROC> pseudoExports;
};

typedef BOOL (*KvDllMainProc)(HINSTANCE, DWORD, LPVOID);

#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008

KV_EXPORT HMODULE LoadLibraryW(LPCWSTR lpLibFileName);
KV_EXPORT HMODULE LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags);
KV_EXPORT BOOL FreeLibrary(HMODULE hLibModule);
KV_EXPORT FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
// By file name with extension, case-insensitive; a name without extension also
// finds a .mox, .pvx or .dll record. NULL gives the executable.
KV_EXPORT HMODULE GetModuleHandleW(LPCWSTR lpModuleName);
// Windows-form full path; returns the characters copied without the terminator
// (nSize, a cut name and ERROR_INSUFFICIENT_BUFFER when the buffer is too small).
KV_EXPORT DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize);

namespace kvwin {

// LoadLibraryW for the dynamic linker: `callerAddress` (any address inside the
// calling module, or null) selects the first folder searched for a bare name;
// `newlyMapped` receives the records this load mapped, deepest first. On
// failure returns null, sets the last error and `error` to a message.
KV_EXPORT HMODULE loadModule(const wchar_t* nameOrPath, const void* callerAddress = nullptr,
                             std::wstring* error = nullptr, std::vector<HMODULE>* newlyMapped = nullptr);
// FreeLibrary; false for an unknown handle.
KV_EXPORT bool freeModule(HMODULE module);
// Keeps a loaded module mapped for the rest of the process: freeing it changes nothing from
// then on (a database extension whose objects drawings may still hold). False for an unknown
// handle.
KV_EXPORT bool pinModule(HMODULE module);
// The message of the last failed load in this process.
KV_EXPORT std::wstring lastModuleError();

// Registers a name the host answers itself (e.g. L"QelBase80.dll"); GetModuleHandleW,
// GetModuleFileNameW and GetProcAddress (from `exports`) answer it. Registering a
// name again returns the existing record with the exports merged.
KV_EXPORT HMODULE registerPseudoModule(const wchar_t* fileName, const std::map<std::string, FARPROC>& exports = {});

// Product libraries mapped without LoadLibraryW (linked by the executable) get
// records, and their DllMain runs once, in dependency order. GetModuleHandleW
// and moduleRecords do this implicitly.
KV_EXPORT void attachLinkedModules();

// Every module record in load order (for tests and the linker).
KV_EXPORT std::vector<HMODULE> moduleRecords();
// The record of the product library that holds an address; null when none.
KV_EXPORT HMODULE moduleOfAddress(const void* address);
// The product Bin folder, native: $KORVEX_PRODUCT_DIR/Bin, else the folder of the executable.
KV_EXPORT std::string productBinFolder();

// Test hook: the Windows-form full path a record reports from now on (so a test
// can place a module's folder elsewhere). False for an unknown record.
KV_EXPORT bool setModuleFileName(HMODULE module, const wchar_t* windowsPath);

// Observers hear every record that was attached (true) or is being detached (false).
KV_EXPORT int addModuleObserver(std::function<void(HMODULE, bool attached)> observer);
KV_EXPORT void removeModuleObserver(int id);

} // namespace kvwin
