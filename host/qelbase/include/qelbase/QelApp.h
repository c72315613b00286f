#pragma once
// Application classes of the architecture framework and their entry dispatcher.
//
// A module holds exactly one application object, created in its DllMain, and
// exports kvrxEntryPoint, which hands every message to
// QelAppMox::entryDispatcher. The dispatcher drives the object:
//
//   kInitAppMsg    registerClasses -> initApp -> registerServices -> registerViews
//                  -> createCmdObject (plug-ins) -> initDwg for every open drawing
//   kUnloadAppMsg  exitDwg for every open drawing -> unRegisterServices -> exitApp
//                  -> unRegisterViews -> unRegisterClasses
//   kLoadDwgMsg    initDwg      kSaveMsg  saveDwg      kUnloadDwgMsg  exitDwg
//
// Services are attached to classes in initApp and detached in exitApp, so the
// classes exist around both.
#include <memory>
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvbase/compat.h"
#include "kvdb/KvDbObjectId.h"
#include "kvwin/user.h"
#include "kvrx/KvRxApp.h"
#include "kvrx/KvRxService.h"
#include "qelbase/QelRmCString.h"

struct AFX_EXTENSION_MODULE;

// The language an application object is constructed for (the framework's
// system tools make it; it only lives during the constructor).
class KV_EXPORT QelLanguage {
public:
    explicit QelLanguage(const wchar_t* tag = L"de-DE") : mTag(tag && *tag ? tag : L"de-DE") {}
    const wchar_t* tag() const { return mTag.c_str(); }

private:
    std::wstring mTag;
};

class KV_EXPORT QelSystemTools {
public:
    // The language object for `defaultTag`; the resource manager's configured
    // language (KORVEX_LANGUAGE) takes precedence over the default.
    static QelLanguage createLanguage(const wchar_t* defaultTag);
    // Resource-module look-up: whether `folder` (Windows form, the module's
    // folder) holds <language>\<moduleName>.kvr; the full path when asked for.
    // `baseName` is the module that serves texts when the module has none of
    // its own; it becomes the alias of `moduleName` in that case.
    static bool findResourceModule(const wchar_t* moduleName, const wchar_t* folder, const wchar_t* baseName,
                                   const QelLanguage& language, CString* path = nullptr);
};

// Per-application settings under HKCU\Software\Korvex\R24\Qel\<group>\<module>;
// a section is a sub-key, a key a value.
class KV_EXPORT QelAppSettings {
public:
    QelAppSettings(const wchar_t* group, const wchar_t* moduleName);
    const std::wstring& keyPath() const { return mKeyPath; }
    bool writeString(const wchar_t* section, const wchar_t* key, const wchar_t* value);
    bool readString(const wchar_t* section, const wchar_t* key, CString& value) const;
    bool writeInt(const wchar_t* section, const wchar_t* key, int value);
    bool readInt(const wchar_t* section, const wchar_t* key, int& value) const;

private:
    std::wstring mKeyPath;
};

// A command object of a plug-in: the framework owns it after createCmdObject
// handed it over and calls registerCommands / unRegisterCommands around its life.
class CPropertySheet;
class KvRxClass;
class QelUiCmd;

// A command the framework registered with the host for a command object.
struct KV_EXPORT QelCmdEntry {
    QelUiCmd* owner = nullptr;
    std::wstring group; // the host command group: the owning application's module
    std::wstring globalName;
    std::wstring localName; // the text of `id` in the application's resources, else the global name
    int id = 0;
    int flags = 0;
    std::wstring uiContext;
    // Runs the command through the host's command stack (as if typed).
    [[nodiscard]] Korv::ErrorStatus run() const;
};

class KV_EXPORT QelUiCmd {
public:
    QelUiCmd();
    virtual ~QelUiCmd();
    QelUiCmd(const QelUiCmd&) = delete;
    QelUiCmd& operator=(const QelUiCmd&) = delete;
    virtual void registerCommands() {}
    virtual void unRegisterCommands() {}
    // Called while the host builds the property sheet of a style or
    // display-properties object (kvui's QelUiObjectSheet); adds the plug-in's pages.
    virtual void addPropertyPages(CPropertySheet* /*sheet*/) {}

    // The object context menu (a right click on a selection): the host asks
    // every command object for the contexts it serves, then for a menu per
    // context with the selected objects. The menu is handed over (the host
    // destroys it); null offers nothing. A chosen item's command entry comes
    // from getMenuCommand (null: the item does nothing).
    virtual void getContexts(CStringArray& /*contexts*/) {}
    virtual HMENU getContextMenu(const CString& /*context*/, const KvDbObjectIdArray& /*selection*/) { return nullptr; }
    virtual const QelCmdEntry* getMenuCommand(UINT /*menuItem*/) { return nullptr; }
    // Runs a chosen item that getMenuCommand gives no command entry for; true
    // when the object handled it.
    virtual bool onMenuCommand(UINT /*menuItem*/) { return false; }
    // Appends the classes whose objects the command object edits (modifyObjects)
    // and answers the index of the last one appended; -1 for none.
    virtual int getHandledClasses(std::vector<KvRxClass*>& /*classes*/) { return -1; }
    // Edits objects of one class that a framework command hands over; the base
    // edits nothing and answers false.
    virtual bool modifyObjects(KvRxClass* /*objectClass*/, const KvDbObjectIdArray& /*objects*/, bool /*flag*/,
                               int& /*result*/) {
        return false;
    }

    // The context key the framework reports for command objects: the menu of
    // selected objects.
    static const wchar_t* objectContextKey();

    // The framework's command registration: registers the command with the host
    // in the group of the owning application, the local name read as text `id`
    // of the application's resource module (the global name when it has none).
    // eDuplicateKey when the group holds the name already; eBadInput for an
    // empty name or handler.
    [[nodiscard]] Korv::ErrorStatus addCommand(const wchar_t* globalName, int id, void (*handler)(), int flags,
                                               const wchar_t* uiContext = L"");
    // The entry registered with that identifier, or null.
    const QelCmdEntry* commandEntry(int id) const;
    const std::vector<std::unique_ptr<QelCmdEntry>>& commandEntries() const { return mCommands; }
    // Runs the group's command with identifier `id` through the host's command
    // stack (as if typed). False, with nothing run, for an identifier the group
    // did not register, or when the host did not run it.
    bool runCommand(int id) const;
    // Takes every command the framework registered for this object out of the host.
    void removeCommands();

    // Set by the application when it takes the object over (QelAppCrx::registerCmdObject).
    const wchar_t* commandGroup() const { return mGroup.c_str(); }
    const wchar_t* resourceModule() const { return mResourceModule.c_str(); }
    void setOwner(const wchar_t* group, const wchar_t* resourceModule);

private:
    std::wstring mGroup;
    std::wstring mResourceModule;
    std::vector<std::unique_ptr<QelCmdEntry>> mCommands;
};

namespace qel {
// The object context menu of the host: every command object of every started
// application is asked (contexts, then menus with `selection`); the items of
// all menus are shown in one popup owned by the host's main window; the chosen
// item's command entry runs with `selection` as the pick-first selection.
// Answers the chosen item (0 when nothing was offered or chosen).
KV_EXPORT UINT runObjectContextMenu(const KvDbObjectIdArray& selection);
// The framework's resource menu: `[menu id]` of the module's resource module
// (in the current language); null when the module has none. The caller owns it.
KV_EXPORT HMENU loadResourceMenu(const wchar_t* moduleName, UINT id);
} // namespace qel

class KV_EXPORT QelAppMox : public KvRxService {
public:
    KV_DECLARE_MEMBERS(QelAppMox);

    // The resource module is the module itself.
    QelAppMox(const wchar_t* moduleName, HINSTANCE instance, AFX_EXTENSION_MODULE* extensionModule,
              const QelLanguage& language);
    // The texts of the module come from `resourceModule`.
    QelAppMox(const wchar_t* moduleName, HINSTANCE instance, AFX_EXTENSION_MODULE* extensionModule,
              const wchar_t* resourceModule);
    ~QelAppMox() override;
    QelAppMox(const QelAppMox&) = delete;
    QelAppMox& operator=(const QelAppMox&) = delete;

    [[nodiscard]] virtual KvRx::AppRetCode initApp();
    [[nodiscard]] virtual KvRx::AppRetCode exitApp();
    [[nodiscard]] virtual KvRx::AppRetCode initDwg();
    [[nodiscard]] virtual KvRx::AppRetCode exitDwg();
    [[nodiscard]] virtual KvRx::AppRetCode saveDwg();
    // Group name of the settings store and demand-load reasons; the base gives
    // the module name and kOnLoadRequest.
    virtual void getRegistryInfo(QelRmCString& group, KorvApp::LoadReasons& reasons);
    // Modules that must be loaded before this one starts; the base adds none.
    virtual void getRequiredModules(QelRmCStringArray& names);
    // Runs the rxInit of every class this module entered into the framework's
    // class list, then rebuilds the class hierarchy.
    virtual void registerClasses();
    // Deletes those classes again, last registered first.
    virtual void unRegisterClasses();
    // Enters the application object into the service dictionary under the
    // module name. eDuplicateKey when another object holds that name.
    [[nodiscard]] virtual Korv::ErrorStatus registerServices();
    virtual void unRegisterServices();
    virtual void registerViews();
    virtual void unRegisterViews();

    const wchar_t* moduleName() const { return mModuleName.c_str(); }
    HINSTANCE moduleInstance() const { return mInstance; }
    // The application folder the framework reports: the folder of the module
    // file, Windows form, ending in a backslash; "" without a module instance
    // or when the host knows no file for it.
    std::wstring appFolder() const;
    AFX_EXTENSION_MODULE* extensionModule() const { return mExtensionModule; }
    const wchar_t* resourceModuleName() const { return mResourceModule.c_str(); }
    const wchar_t* languageTag() const { return mLanguage.c_str(); }
    // The application identifier handed over with kInitAppMsg; modules register
    // it with the dynamic linker. Null before start.
    void* appPacket() const { return mPacket; }
    // The settings store; null until the dispatcher starts the application.
    QelAppSettings* settings() const { return mSettings.get(); }
    bool isStarted() const { return mStarted; }

    // Help-file registration of the application: the help file and the file of
    // context help (the framework's help commands open them).
    void setHelpFile(const wchar_t* helpFile, const wchar_t* contextHelpFile) {
        mHelpFile = helpFile ? helpFile : L"";
        mContextHelpFile = contextHelpFile ? contextHelpFile : L"";
    }
    const wchar_t* helpFile() const { return mHelpFile.c_str(); }
    const wchar_t* contextHelpFile() const { return mContextHelpFile.c_str(); }

    // The framework's service registration of an application: afterwards
    // findApp(moduleName) finds it. eDuplicateKey for a second application of
    // the same module name.
    [[nodiscard]] Korv::ErrorStatus registerAppServices();
    void unRegisterAppServices();

    // Runs a message for `app` (see the file comment). kRetError for a null
    // application or when a step fails; a failed start is undone.
    [[nodiscard]] static KvRx::AppRetCode entryDispatcher(QelAppMox* app, KvRx::AppMsgCode msg, void* pkt);

    // Applications by module instance (every constructed one) and by module name
    // (those with the framework's service registration).
    static QelAppMox* findApp(HINSTANCE instance);
    static QelAppMox* findApp(const wchar_t* moduleName);
    // Every application object that exists, in order of construction.
    static std::vector<QelAppMox*> allApps();

protected:
    [[nodiscard]] virtual KvRx::AppRetCode startApp(void* pkt);
    [[nodiscard]] virtual KvRx::AppRetCode stopApp();

private:
    void construct(const wchar_t* moduleName, HINSTANCE instance, AFX_EXTENSION_MODULE* extensionModule,
                   const wchar_t* resourceModule, const wchar_t* language);

    std::wstring mModuleName;
    std::wstring mResourceModule;
    std::wstring mLanguage;
    std::wstring mHelpFile, mContextHelpFile;
    HINSTANCE mInstance = nullptr;
    AFX_EXTENSION_MODULE* mExtensionModule = nullptr;
    void* mPacket = nullptr;
    std::unique_ptr<QelAppSettings> mSettings;
    bool mStarted = false;
    bool mServicesRegistered = false;
};

// Applications with commands.
class KV_EXPORT QelAppCrx : public QelAppMox {
public:
    KV_DECLARE_MEMBERS(QelAppCrx);
    using QelAppMox::QelAppMox;
    ~QelAppCrx() override;

    // Creates the application's command object(s) and hands them to
    // registerCmdObject; the base creates none.
    [[nodiscard]] virtual Korv::ErrorStatus createCmdObject();
    // Takes ownership of `cmd` and registers its commands. eBadInput for null.
    [[nodiscard]] Korv::ErrorStatus registerCmdObject(QelUiCmd* cmd);
    const std::vector<QelUiCmd*>& cmdObjects() const { return mCmdObjects; }
    // Unregisters and deletes every command object, last first.
    void removeCmdObjects();

protected:
    [[nodiscard]] KvRx::AppRetCode startApp(void* pkt) override;
    [[nodiscard]] KvRx::AppRetCode stopApp() override;

private:
    std::vector<QelUiCmd*> mCmdObjects;
};

// User-interface plug-ins.
class KV_EXPORT QelAppPvx : public QelAppCrx {
public:
    KV_DECLARE_MEMBERS(QelAppPvx);
    // `language` is the default resource language; `resourceModule` null means
    // the module's own resource module.
    QelAppPvx(const wchar_t* moduleName, HINSTANCE instance, AFX_EXTENSION_MODULE* extensionModule,
              const wchar_t* language, const wchar_t* resourceModule = nullptr);
    ~QelAppPvx() override;

    // The user-interface level of the service registration (on top of the
    // database level of QelAppMox, which it runs first when not done yet).
    [[nodiscard]] Korv::ErrorStatus registerServices() override;
    void unRegisterServices() override;

    // The wait cursor during a long operation: nested pairs, the outermost
    // shows it (and says so on the host's command line), its end restores the
    // cursor before it. An end without a begin is ignored.
    void BeginWaitCursor();
    void EndWaitCursor();
    bool isWaitCursorShown() const { return mWaitDepth > 0; }

private:
    int mWaitDepth = 0;
    HCURSOR mCursorBeforeWait = nullptr;
};
