#pragma once
/// \file The application object of the shadow plug-in: what it registers with the host and the
/// framework when it starts, and the drawing's shadow settings check per drawing.
#include "kvbase/export.h"
#include "qelbase/QelApp.h"

class KV_EXPORT ZevaUiAppShadow : public QelAppPvx {
public:
    KV_DECLARE_MEMBERS(ZevaUiAppShadow);

    ZevaUiAppShadow();
    ~ZevaUiAppShadow() override;

    /// The one application object; null before the module is attached and after it is detached.
    static ZevaUiAppShadow* getApp();

    /// Registers with the dynamic linker and for demand loading, announces the plug-in and sets
    /// the help file.
    KvRx::AppRetCode initApp() override;
    KvRx::AppRetCode exitApp() override;
    /// Both run the shadow settings' proxy check.
    KvRx::AppRetCode initDwg() override;
    KvRx::AppRetCode exitDwg() override;
    /// "Trelvo Extensions", load reasons 14.
    void getRegistryInfo(QelRmCString& group, KorvApp::LoadReasons& reasons) override;
    void getRequiredModules(QelRmCStringArray& names) override;
    [[nodiscard]] Korv::ErrorStatus registerServices() override;
    void unRegisterServices() override;
    /// The command group JnUiCmdShadow.
    [[nodiscard]] Korv::ErrorStatus createCmdObject() override;
};

/// The module instance handle of ZevaShadowUi (null before attach and after detach).
KV_EXPORT HINSTANCE zevaShadowUiInstance();
