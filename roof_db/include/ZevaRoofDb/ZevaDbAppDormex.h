#pragma once
/// \file The application object of the roof database extension: start-up and registration of
/// its classes, legacy class names, service and views; per drawing the roof settings, the
/// activation of its representations in the display sets; the build stamp on save.
#include "ZevaRoofDb/ZevaRoofRx.h"
#include "ZevaBaseDb/ZevaDbModuleApp.h"

class ZevaIfDormexRwImp;

class ZEVA_ROOFDB_API ZevaDbAppDormex : public ZevaDbModuleApp {
public:
    KV_DECLARE_MEMBERS(ZevaDbAppDormex);
    ZevaDbAppDormex();
    ~ZevaDbAppDormex() override;

    /// The application object; null outside the library's attach and detach.
    static ZevaDbAppDormex* getApp();

    [[nodiscard]] KvRx::AppRetCode initApp() override;
    [[nodiscard]] KvRx::AppRetCode exitApp() override;
    [[nodiscard]] KvRx::AppRetCode initDwg() override;
    [[nodiscard]] KvRx::AppRetCode exitDwg() override;
    [[nodiscard]] KvRx::AppRetCode saveDwg() override;
    void getRequiredModules(QelRmCStringArray& modules) override;
    void registerClasses() override;
    [[nodiscard]] Korv::ErrorStatus registerServices() override;
    void registerViews() override;
    void unRegisterViews() override;

    /// The representations of roof windows, then of dormers, in the working drawing's display sets.
    void activateReps();
    void activateRWReps();
    void activateDormerReps();

    /// Asks the framework to regenerate the roof and the first wall of every dormer of the working
    /// drawing, together when the drawing's relation graph resumes.
    void recordForRegen();
    /// Walls of dormers in drawings whose roof settings are older than version 50 get the cleanup
    /// radius (0.1 m) and the cleanup group named in "DORMER_WALL"/"CleanupGroup".
    void adjustDormerWallCleanupRadius();

    /// The legacy class names ("KEMU_Jn…") in registration order.
    static std::wstring legacyName(int row);
    static constexpr int kLegacyClassCount = 16;

private:
    void unRegisterModuleClasses() override;
    ZevaIfDormexRwImp* mService = nullptr;
};
