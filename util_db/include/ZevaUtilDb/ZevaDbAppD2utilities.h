#pragma once
/// \file The application object of the drawing utilities database: start-up, registration of
/// its classes under their current and legacy names, its style service, the settings of every
/// drawing and the build stamp on save.
#include <string>

#include "ZevaUtilDb/ZevaUtilRx.h"
#include "ZevaBaseDb/ZevaDbModuleApp.h"
#include "qelbase/QelRmCString.h"

class ZevaIfD2UtilitiesImp;

class ZEVA_UTILDB_API ZevaDbAppD2utilities : public ZevaDbModuleApp {
public:
    KV_DECLARE_MEMBERS(ZevaDbAppD2utilities);
    ZevaDbAppD2utilities();
    ~ZevaDbAppD2utilities() override;

    /// The application object; null outside the library's attach and detach.
    static ZevaDbAppD2utilities* getApp();

    [[nodiscard]] KvRx::AppRetCode initApp() override;
    [[nodiscard]] KvRx::AppRetCode exitApp() override;
    [[nodiscard]] KvRx::AppRetCode initDwg() override;
    [[nodiscard]] KvRx::AppRetCode exitDwg() override;
    [[nodiscard]] KvRx::AppRetCode saveDwg() override;
    void getRequiredModules(QelRmCStringArray& modules) override;
    void registerClasses() override;
    [[nodiscard]] Korv::ErrorStatus registerServices() override;

    /// The legacy class names ("KEMU_Jn…") in registration order: detail marker, field text,
    /// symbol line, style record.
    static std::wstring legacyName(int row);
    static constexpr int kLegacyClassCount = 4;

private:
    void unRegisterModuleClasses() override;
    ZevaIfD2UtilitiesImp* mService = nullptr;
};
