#pragma once
/// \file The application object of the shadow database extension: start-up, the binding of the
/// shadow geometry library, registration of its classes (with the legacy style name) and its
/// service; per drawing the shadow settings and their migration; the build stamp on save.
#include <string>

#include "ZevaShadowDb/ZevaShadowRx.h"
#include "ZevaBaseDb/ZevaDbModuleApp.h"

class ZevaIfShadowImp;

class ZEVA_SHADOWDB_API ZevaDbAppShadow : public ZevaDbModuleApp {
public:
    KV_DECLARE_MEMBERS(ZevaDbAppShadow);
    ZevaDbAppShadow();
    ~ZevaDbAppShadow() override;

    /// The application object; null outside the library's attach and detach.
    static ZevaDbAppShadow* getApp();

    [[nodiscard]] KvRx::AppRetCode initApp() override;
    [[nodiscard]] KvRx::AppRetCode exitApp() override;
    [[nodiscard]] KvRx::AppRetCode initDwg() override;
    [[nodiscard]] KvRx::AppRetCode exitDwg() override;
    [[nodiscard]] KvRx::AppRetCode saveDwg() override;
    void getRequiredModules(QelRmCStringArray& modules) override;
    void registerClasses() override;

    /// The older class name under which shadow styles are still read.
    static const wchar_t* legacyStyleName() { return L"KEMU_JnDbShadowStyle"; }

private:
    void unRegisterModuleClasses() override;
    ZevaIfShadowImp* mService = nullptr;
};
