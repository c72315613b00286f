#pragma once
/// \file The application object of the quantities plug-in: what it registers with
/// the host, the framework and the UI hub, and what it creates and removes.
#include "ZevaBaseUi/QzProgressBar.h"
#include "kvbase/export.h"
#include "qelbase/QelApp.h"

class QzUiQuantitiesReactor;

class KV_EXPORT ZevaUiAppQuantities : public QelAppPvx {
public:
    KV_DECLARE_MEMBERS(ZevaUiAppQuantities);

    ZevaUiAppQuantities();
    ~ZevaUiAppQuantities() override;

    /// The one application object; null before the module is attached and after it is detached.
    static ZevaUiAppQuantities* getApp();

    /// Registers with the dynamic linker and for demand loading, announces the
    /// plug-in to the hub, sets the help file, makes and registers the reactor
    /// and hands the status-bar progress bar to the calculation manager.
    KvRx::AppRetCode initApp() override;
    /// Takes the reactor out of both fan-out lists before deleting it and takes
    /// the progress bar and the detail-component manager back from the calculation manager.
    KvRx::AppRetCode exitApp() override;
    /// Outside proxy drawings: the story manager's drawing name and the detail-component manager.
    KvRx::AppRetCode initDwg() override;
    KvRx::AppRetCode exitDwg() override;
    /// "Trelvo Extensions", load reasons 14.
    void getRegistryInfo(QelRmCString& group, KorvApp::LoadReasons& reasons) override;
    /// Seven modules, eight when the host offers "QelGuiBase80" as a service.
    void getRequiredModules(QelRmCStringArray& names) override;
    void registerClasses() override;
    void unRegisterClasses() override;
    [[nodiscard]] Korv::ErrorStatus registerServices() override;
    void unRegisterServices() override;
    /// Hands the command group JnUiCmdQuantities to the framework.
    [[nodiscard]] Korv::ErrorStatus createCmdObject() override;

    QzUiQuantitiesReactor* reactor() const { return mpReactor; }
    QzProgressBar& progressBar() { return mProgressBar; }

private:
    QzUiQuantitiesReactor* mpReactor = nullptr;
    QzProgressBar mProgressBar;
};

/// The module instance handle of ZevaQuantitiesUi (null before attach and after detach).
KV_EXPORT HINSTANCE zevaQuantitiesUiInstance();
