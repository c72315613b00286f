#pragma once
/// \file The application object of the tender-export plug-in: what it registers with
/// the host, the framework, the tender database and the property palette.
#include "kvbase/export.h"
#include "qelbase/QelApp.h"

class QzUiGaebExportReactor;
class ZevaIfAreas;
class ZevaIfGaebExport;

class KV_EXPORT ZevaUiAppGaebExport : public QelAppPvx {
public:
    KV_DECLARE_MEMBERS(ZevaUiAppGaebExport);

    ZevaUiAppGaebExport();
    ~ZevaUiAppGaebExport() override;

    /// The one application object; null before the module is attached and after it is detached.
    static ZevaUiAppGaebExport* getApp();

    /// Registers with the dynamic linker and for demand loading, announces the plug-in,
    /// sets the help file, hands the user-interface services to the tender database,
    /// registers the palette entry on eight classes and installs the reactor.
    KvRx::AppRetCode initApp() override;
    /// Removes the reactor, the palette entry and the user-interface services again.
    KvRx::AppRetCode exitApp() override;
    KvRx::AppRetCode initDwg() override;
    KvRx::AppRetCode exitDwg() override;
    /// "Trelvo Extensions", load reasons 14.
    void getRegistryInfo(QelRmCString& group, KorvApp::LoadReasons& reasons) override;
    /// Seven modules, eight when the host offers "QelGuiBase80" as a service (fourth).
    void getRequiredModules(QelRmCStringArray& names) override;
    [[nodiscard]] Korv::ErrorStatus registerServices() override;
    void unRegisterServices() override;
    /// Hands the command group JnUiCmdGaebExport to the framework.
    [[nodiscard]] Korv::ErrorStatus createCmdObject() override;

    QzUiGaebExportReactor* reactor() const { return mpReactor; }

private:
    QzUiGaebExportReactor* mpReactor = nullptr;
};

/// The module instance handle of ZevaGaebExportUi (null before attach and after detach).
KV_EXPORT HINSTANCE zevaGaebExportUiInstance();

/// The tender database's service, looked up through the class dictionary on every call
/// (a kept pointer would outlive the service when its module stops); null while
/// ZevaGaebExportDb is not loaded.
KV_EXPORT ZevaIfGaebExport* queryIfGaebExport();
/// The areas service; null while ZevaQuantitiesDb is not loaded.
KV_EXPORT ZevaIfAreas* queryIfAreas();
