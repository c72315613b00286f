#pragma once
/// \file The application object every database module's own derives from: what all of them
/// do alike at start-up, in the host's registry and when their classes go.
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "qelbase/QelApp.h"

class ZEVA_BASEDB_API ZevaDbModuleApp : public QelAppMox {
public:
    /// "Trelvo Extensions"; loaded on proxy detection and on request. The base is not called.
    void getRegistryInfo(QelRmCString& group, KorvApp::LoadReasons& reasons) override;
    /// The module's own classes go (unRegisterModuleClasses), then their nodes leave the
    /// display-properties tree, which outlives the module, then the host removes the classes
    /// the framework's registrars entered. Final, so that no module skips the tree.
    void unRegisterClasses() final;
    /// The base's service entry, then on success the framework's service registration.
    [[nodiscard]] Korv::ErrorStatus registerServices() override;
    /// The base's service entry out, then the framework's service registration.
    void unRegisterServices() override;

protected:
    /// Texts from the framework's resource module (ZevaDbApp::resourceDllName).
    ZevaDbModuleApp(const wchar_t* moduleName, HINSTANCE instance, AFX_EXTENSION_MODULE* extensionModule);
    /// Texts from the module itself, in `language`.
    ZevaDbModuleApp(const wchar_t* moduleName, HINSTANCE instance, AFX_EXTENSION_MODULE* extensionModule,
                    const QelLanguage& language);

    /// Removes the classes the module entered itself (class tables, settings, service and
    /// legacy classes); the framework's registrars' classes are the host's to remove.
    virtual void unRegisterModuleClasses() = 0;

    /// Registers the module with the dynamic linker and for demand loading (on proxy detection).
    void registerWithHost();
    /// registerWithHost, and the module enters the framework application's list of database
    /// modules.
    void registerDbModule();

    /// Attaches `service` to the settings class under `serviceClass`; nothing without a
    /// settings class. What the attachment replaces belongs to whoever attached it.
    static void attachService(KvRxClass* settingsClass, KvRxClass* serviceClass, KvRxObject* service);
    /// Takes `service` off the settings class, only while it is the one attached there.
    static void detachService(KvRxClass* settingsClass, KvRxClass* serviceClass, const KvRxObject* service);
};
