#pragma once
/// \file The application object of the areas plug-in: what the plug-in registers
/// with the host, the framework and the UI hub, and what it creates and removes.
#include "ZevaAreasUi/ZevaUiRoofLinesCollector.h"
#include "kvbase/export.h"
#include "qelbase/QelApp.h"

class QzUiAreasReactor;

class KV_EXPORT ZevaUiAppAreas : public QelAppPvx {
public:
    KV_DECLARE_MEMBERS(ZevaUiAppAreas);

    ZevaUiAppAreas();
    ~ZevaUiAppAreas() override;

    /// The one application object; null before the module is attached and after it is detached.
    static ZevaUiAppAreas* getApp();

    /// Registers with the dynamic linker and for demand loading, announces the
    /// plug-in to the hub, sets the help file, makes and registers the areas
    /// reactor and hands the roof-line collector to the room manager.
    KvRx::AppRetCode initApp() override;
    /// Takes the reactor out of the hub and deletes it, and takes the collector
    /// back from the room manager, so that neither is called once the plug-in stops.
    KvRx::AppRetCode exitApp() override;
    KvRx::AppRetCode initDwg() override;
    KvRx::AppRetCode exitDwg() override;
    /// "Trelvo Extensions", load reasons 14.
    void getRegistryInfo(QelRmCString& group, KorvApp::LoadReasons& reasons) override;
    /// The modules the plug-in needs before it starts ("QelGuiBase80" only when the host offers it as a
    /// service).
    void getRequiredModules(QelRmCStringArray& names) override;
    void registerClasses() override;
    void unRegisterClasses() override;
    [[nodiscard]] Korv::ErrorStatus registerServices() override;
    void unRegisterServices() override;
    /// Hands the command group JnUiCmdAreas to the framework.
    [[nodiscard]] Korv::ErrorStatus createCmdObject() override;

    QzUiAreasReactor* reactor() const { return mpReactor; }
    ZevaUiRoofLinesCollector& collector() { return mCollector; }

private:
    QzUiAreasReactor* mpReactor = nullptr;
    ZevaUiRoofLinesCollector mCollector;
    bool mDetectorHandedOver = false;
};

/// The module instance handle of ZevaAreasUi (null before attach and after detach).
KV_EXPORT HINSTANCE zevaAreasUiInstance();
