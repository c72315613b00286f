#pragma once
/// \file The application object of the roof plug-in: what it registers with the
/// host, the framework and the UI hub, and what it resets per drawing.
#include "kvbase/export.h"
#include "qelbase/QelApp.h"

class QzUiDormexReactor;

class KV_EXPORT ZevaUiAppDormex : public QelAppPvx {
public:
    KV_DECLARE_MEMBERS(ZevaUiAppDormex);

    ZevaUiAppDormex();
    ~ZevaUiAppDormex() override;

    /// The one application object; null before the module is attached and after it is detached.
    static ZevaUiAppDormex* getApp();

    /// Registers with the dynamic linker and for demand loading, announces the
    /// plug-in to the hub, sets the help file, adds the ridge-height palette
    /// property to roofs and makes and registers the command reactor.
    KvRx::AppRetCode initApp() override;
    /// Takes the reactor out of the hub before deleting it and the palette property off roofs.
    KvRx::AppRetCode exitApp() override;
    /// Outside proxy drawings: switches the roof service's body cache on and
    /// empties it; then the surface tabulation from the settings.
    KvRx::AppRetCode initDwg() override;
    /// Outside proxy drawings: empties the roof service's body caches.
    KvRx::AppRetCode exitDwg() override;
    /// "Trelvo Extensions", load reasons 14.
    void getRegistryInfo(QelRmCString& group, KorvApp::LoadReasons& reasons) override;
    /// Seven modules, eight when the host offers "QelGuiBase80" as a service.
    void getRequiredModules(QelRmCStringArray& names) override;
    /// The four roof-window grip classes under "QelGrip".
    void registerClasses() override;
    void unRegisterClasses() override;
    /// The roof-window grip factory, then the base registration.
    [[nodiscard]] Korv::ErrorStatus registerServices() override;
    /// Removes this module's grip factories, then the base.
    void unRegisterServices() override;
    /// Hands the command group JnUiCmdDormex to the framework.
    [[nodiscard]] Korv::ErrorStatus createCmdObject() override;

    QzUiDormexReactor* reactor() const { return mpReactor; }

private:
    QzUiDormexReactor* mpReactor = nullptr;
};

/// The module instance handle of ZevaRoofUi (null before attach and after detach).
KV_EXPORT HINSTANCE zevaRoofUiInstance();

namespace zeva::roofui {
/// The stored surface resolutions for "surftab1" and "surftab2": the settings'
/// values, or 18 and 24 for values that do not fit the variables (below 2 or above 32767).
KV_EXPORT void surftabsFromSettings(short& surftab1, short& surftab2);
/// Writes the two values into the 16-bit variables "surftab1" and "surftab2".
KV_EXPORT void setSurftabs(short surftab1, short surftab2);
} // namespace zeva::roofui
