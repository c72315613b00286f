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

class KV_EXPORT QelUiCmd {
public:
    virtual ~QelUiCmd();
    virtual void registerCommands() {}
    virtual void unRegisterCommands() {}
    // Called while the host builds the property sheet of a style or
    // display-properties object (kvui's QelUiObjectSheet); adds the plug-in's pages.
    virtual void addPropertyPages(CPropertySheet* /*sheet*/) {}
};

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
};
