#pragma once
/// \file The application object of the window database extension: start-up, registration of
/// its settings and service classes, the window service, and per drawing the window settings
/// (created, migrated, stamped with the build on save).
#include "ZevaWindowDb/ZevaWindowRx.h"
#include "ZevaBaseDb/ZevaDbModuleApp.h"

class ZevaIfWindowImp;

class ZEVA_WINDOWDB_API ZevaDbAppWindow : public ZevaDbModuleApp {
public:
    KV_DECLARE_MEMBERS(ZevaDbAppWindow);
    ZevaDbAppWindow();
    ~ZevaDbAppWindow() override;

    /// The application object; null outside the library's attach and detach.
    static ZevaDbAppWindow* getApp();

    [[nodiscard]] KvRx::AppRetCode initApp() override;
    [[nodiscard]] KvRx::AppRetCode exitApp() override;
    [[nodiscard]] KvRx::AppRetCode initDwg() override;
    [[nodiscard]] KvRx::AppRetCode exitDwg() override;
    [[nodiscard]] KvRx::AppRetCode saveDwg() override;
    void getRequiredModules(QelRmCStringArray& modules) override;
    void registerClasses() override;

private:
    void unRegisterModuleClasses() override;
    /// The window service this application made; it stays ours whatever happens to the
    /// settings class it is attached to.
    ZevaIfWindowImp* mService = nullptr;
};
