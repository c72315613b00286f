#pragma once
/// \file The application object of the planes plug-in: start and stop, the planes manager and
/// its two default planes for every drawing, the command reactor and the point monitors of the
/// beam and brace commands.
#include <map>

#include "kvbase/export.h"
#include "qelbase/QelApp.h"

class KvDbDatabase;
class QzUiPlanesReactor;
class JnUiPlanesPointMonitor;

class KV_EXPORT ZevaUiAppPlanes : public QelAppPvx {
public:
    KV_DECLARE_MEMBERS(ZevaUiAppPlanes);

    ZevaUiAppPlanes();
    ~ZevaUiAppPlanes() override;

    /// The one application object; null before the module is attached and after it is detached.
    static ZevaUiAppPlanes* getApp();

    /// Registers with the dynamic linker and for demand loading, announces the plug-in to the
    /// hub, sets the help file and lists the command reactor.
    KvRx::AppRetCode initApp() override;
    /// Unlists and deletes the reactor and detaches the point monitors still attached.
    KvRx::AppRetCode exitApp() override;
    /// Unless the planes settings are a proxy: the drawing's planes manager, with a bottom and a
    /// top plane from "Ref_Planes\Dialog" when it has none.
    KvRx::AppRetCode initDwg() override;
    KvRx::AppRetCode exitDwg() override;
    /// "Trelvo Extensions", load reasons 14.
    void getRegistryInfo(QelRmCString& group, KorvApp::LoadReasons& reasons) override;
    /// The framework's modules, then "ZevaPlanesDb" and "ZevaBaseUi".
    void getRequiredModules(QelRmCStringArray& names) override;
    [[nodiscard]] Korv::ErrorStatus registerServices() override;
    void unRegisterServices() override;
    /// Hands the command group JnUiCmdPlanes to the framework.
    [[nodiscard]] Korv::ErrorStatus createCmdObject() override;

    /// Attaches a point monitor to the current document for the working drawing unless one is
    /// recorded for it; a monitor the host refuses is dropped.
    void attachPointMonitor();
    /// Detaches and deletes the monitor recorded for the working drawing, if any.
    void detachPointMonitor();
    /// How many point monitors are recorded (all drawings).
    size_t pointMonitorCount() const { return mMonitors.size(); }
    QzUiPlanesReactor* reactor() const { return mpReactor; }

private:
    QzUiPlanesReactor* mpReactor = nullptr;
    std::map<KvDbDatabase*, JnUiPlanesPointMonitor*> mMonitors;
};

/// The module instance handle of ZevaPlanesUi (null before attach and after detach).
KV_EXPORT HINSTANCE zevaPlanesUiInstance();
