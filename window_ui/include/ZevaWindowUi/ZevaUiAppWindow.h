#pragma once
/// \file The application object of the window plug-in: what it registers with
/// the host, the framework and the UI hub.
#include "kvbase/export.h"
#include "qelbase/QelApp.h"

class ZevaIfDormex;

class KV_EXPORT ZevaUiAppWindow : public QelAppPvx {
public:
    KV_DECLARE_MEMBERS(ZevaUiAppWindow);

    ZevaUiAppWindow();
    ~ZevaUiAppWindow() override;

    /// The one application object; null before the module is attached and after it is detached.
    static ZevaUiAppWindow* getApp();

    /// Registers with the dynamic linker and for demand loading (reasons 6),
    /// announces the plug-in to the hub and sets the help file.
    KvRx::AppRetCode initApp() override;
    KvRx::AppRetCode exitApp() override;
    KvRx::AppRetCode initDwg() override;
    KvRx::AppRetCode exitDwg() override;
    /// "Trelvo Extensions", load reasons 14.
    void getRegistryInfo(QelRmCString& group, KorvApp::LoadReasons& reasons) override;
    /// Seven modules, eight when the host offers "QelGuiBase80" as a service.
    void getRequiredModules(QelRmCStringArray& names) override;
    [[nodiscard]] Korv::ErrorStatus registerServices() override;
    void unRegisterServices() override;
    /// Hands the command group JnUiCmdWindow to the framework.
    [[nodiscard]] Korv::ErrorStatus createCmdObject() override;
};

/// The module instance handle of ZevaWindowUi (null before attach and after detach).
KV_EXPORT HINSTANCE zevaWindowUiInstance();

namespace zeva::window {
/// The roof service of the roof module; null while that module is not loaded.
/// Asked afresh on every call, so that a roof module unloaded since leaves no
/// stale pointer behind.
KV_EXPORT ZevaIfDormex* getRoofService();
} // namespace zeva::window
