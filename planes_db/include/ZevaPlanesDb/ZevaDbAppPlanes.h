#pragma once
/// \file The application object of the planes database extension: start-up, registration of
/// its settings, planes-manager and service classes (with the planes manager's earlier class
/// name), and per drawing the settings (created, migrated, stamped with the build on save)
/// and the preparation of the drawing's planes manager.
#include "ZevaPlanesDb/ZevaPlanesRx.h"
#include "ZevaBaseDb/ZevaDbModuleApp.h"

class ZevaIfPlanesImp;

class ZEVA_PLANESDB_API ZevaDbAppPlanes : public ZevaDbModuleApp {
public:
    KV_DECLARE_MEMBERS(ZevaDbAppPlanes);
    ZevaDbAppPlanes();
    ~ZevaDbAppPlanes() override;

    /// The application object; null outside the library's attach and detach.
    static ZevaDbAppPlanes* getApp();
    /// The planes manager's earlier class name: its creation function builds a current manager.
    static KvRxClass* legacyManagerClass();

    [[nodiscard]] KvRx::AppRetCode initApp() override;
    [[nodiscard]] KvRx::AppRetCode exitApp() override;
    [[nodiscard]] KvRx::AppRetCode initDwg() override;
    /// Stops the monitoring of the drawing's planes manager (not for a proxy settings object).
    [[nodiscard]] KvRx::AppRetCode exitDwg() override;
    [[nodiscard]] KvRx::AppRetCode saveDwg() override;
    void getRequiredModules(QelRmCStringArray& modules) override;
    void registerClasses() override;

private:
    void unRegisterModuleClasses() override;
    /// The planes service this application made; it stays ours whatever happens to the
    /// settings class it is attached to.
    ZevaIfPlanesImp* mService = nullptr;
};
