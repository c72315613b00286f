#pragma once
// The dynamic linker: loads and unloads applications (.mox, .pvx) and keeps the
// list of loaded ones. It is the "DynamicLinker" entry of kvrxSysRegistry().
//
// Loading a module, in this order:
//   1. resolve the file: a bare name ("ZevaQuantitiesDb") becomes the file of
//      that name with .mox, .pvx or .dll in the product's Bin folder;
//   2. load it (kvwin maps it and its product dependencies and runs their
//      DllMain, deepest first, after their static constructors);
//   3. start the applications that came in as link dependencies;
//   4. ask the application object for its required modules and load those; the
//      host's own names (QelBase80, QelBaseEx80, QelArchBase80, QelSchedule80,
//      QelCore80, QelGuiBase80, QelSpaceExDb, QelRoomBookDb, QelRoomBookUi)
//      count as loaded. A required module that is not installed is skipped with
//      a warning on the transcript, or fails the load when strict;
//   5. send kInitAppMsg to the module's kvrxEntryPoint.
// Unloading mirrors it: kUnloadAppMsg, then the modules loaded only on its
// behalf (last first), then the library is freed (DllMain detach).
#include <string>
#include <vector>

#include "kvbase/compat.h"
#include "kvrx/KvRxApp.h"
#include "kvrx/KvRxObject.h"

class KV_EXPORT KvRxDynamicLinker : public KvRxObject {
public:
    KV_DECLARE_MEMBERS(KvRxDynamicLinker);
    KvRxDynamicLinker();
    ~KvRxDynamicLinker() override;

    // The linker of the system registry.
    static KvRxDynamicLinker* instance();

    // Loads and starts a module (see the file comment). True when it is loaded
    // afterwards, also when it was loaded already. False with lastError() set
    // when the file is missing, cannot be loaded, has no kvrxEntryPoint, refuses
    // kInitAppMsg or (strict) misses a required module; nothing of the attempt
    // stays loaded then. With `printit` failures are also printed on the transcript.
    bool loadModule(const wchar_t* fileName, bool printit, bool asCmd = false);
    // Stops and unloads a module. False when it is not loaded, when a loaded
    // module still requires it, or when it refuses kUnloadAppMsg.
    bool unloadModule(const wchar_t* fileName, bool asCmd = false);
    // Registers the module named by an application packet (handed over with
    // kInitAppMsg). False for an unknown packet.
    bool registerModule(void* appPacket);
    bool isModuleLoaded(const wchar_t* name) const;
    bool isModuleRegistered(const wchar_t* name) const;
    // Names (without extension) of the loaded applications in load order.
    std::vector<std::wstring> loadedModules() const;
    // The handle of a loaded application; null when it is not loaded.
    HMODULE moduleHandle(const wchar_t* name) const;

    // Sends a message to one loaded application; kRetError when it is not loaded.
    [[nodiscard]] KvRx::AppRetCode sendMessage(const wchar_t* name, KvRx::AppMsgCode msg, void* pkt);
    // Sends a message to every loaded application in load order.
    void sendToAll(KvRx::AppMsgCode msg, void* pkt);
    // Unloads every application, last loaded first.
    void unloadAll();

    // A missing required module fails the load instead of being skipped.
    void setStrictRequiredModules(bool strict) { mStrict = strict; }
    bool strictRequiredModules() const { return mStrict; }
    // Names the host provides itself and which therefore count as loaded.
    bool isHostModuleName(const wchar_t* name) const;
    const std::wstring& lastError() const { return mLastError; }
    // The module whose kInitAppMsg runs now (the innermost while one loads another), "" when none.
    std::wstring startingModule() const { return mStarting.empty() ? std::wstring() : mStarting.back(); }
    // Further native folders searched, after the product's Bin folder, for a
    // module given by bare name (test modules live outside the product tree).
    void addSearchFolder(const std::string& nativeFolder);
    void clearSearchFolders() { mSearchFolders.clear(); }

    // Installed by the application framework: the required modules that the
    // application object of a freshly loaded module asks for.
    typedef std::vector<std::wstring> (*RequiredModulesQuery)(HMODULE module);
    static void setRequiredModulesQuery(RequiredModulesQuery query);

    struct Entry;

private:
    bool load(const std::wstring& nameOrPath, bool explicitLoad, bool printit, std::vector<std::wstring>& loading);
    bool unload(Entry* e, bool force);
    Entry* find(const std::wstring& name) const;
    void fail(const std::wstring& message, bool printit);

    std::vector<Entry*> mEntries;
    std::wstring mLastError;
    bool mStrict = false;
    std::vector<std::wstring> mAbsentReported; // absent required modules reported so far
    std::vector<std::string> mSearchFolders;
    std::vector<std::wstring> mStarting; // modules in their kInitAppMsg, outermost first
};
