#pragma once
/// \file The application object of the priorities plug-in. It has no commands of its own: it
/// lends the framework its detail-component and keynote managers, adds its entries to the
/// property palette and its pages to the style and display-properties sheets, drives the
/// priorities database's relation and elevation engines from its reactor in place of their
/// timers, and hooks the keyboard.
#include "kvbase/export.h"
#include "qelbase/QelApp.h"

class QzUiPrioritiesReactor;
class QzProgressBar;
class JnUiDtlCompManagerImp;
class JnUiRcpManagerImp;

class KV_EXPORT ZevaUiAppPriorities : public QelAppPvx {
public:
    KV_DECLARE_MEMBERS(ZevaUiAppPriorities);

    ZevaUiAppPriorities();
    ~ZevaUiAppPriorities() override;

    /// The one application object; null before the module is attached and after it is detached.
    static ZevaUiAppPriorities* getApp();

    KvRx::AppRetCode initApp() override;
    KvRx::AppRetCode exitApp() override;
    KvRx::AppRetCode initDwg() override;
    KvRx::AppRetCode exitDwg() override;
    /// "Trelvo Extensions", load reasons 14.
    void getRegistryInfo(QelRmCString& group, KorvApp::LoadReasons& reasons) override;
    /// "ZevaBaseDb", "QelBase80", "QelCore80", "QelGuiBase80" (only while the host offers that
    /// service), "ZevaPrioritiesDb", "ZevaBaseUi".
    void getRequiredModules(QelRmCStringArray& names) override;
    [[nodiscard]] Korv::ErrorStatus registerServices() override;
    void unRegisterServices() override;
    /// Hands the command group JnUiCmdPriorities to the framework.
    [[nodiscard]] Korv::ErrorStatus createCmdObject() override;

    QzUiPrioritiesReactor* reactor() const { return mpReactor; }

private:
    QzUiPrioritiesReactor* mpReactor = nullptr;
    QzProgressBar* mpProgress = nullptr;
    JnUiDtlCompManagerImp* mpDtlComp = nullptr;
    JnUiRcpManagerImp* mpRcp = nullptr;
};

/// The module instance handle of ZevaPrioritiesUi (null before attach and after detach).
KV_EXPORT HINSTANCE zevaPrioritiesUiInstance();

namespace zeva::priorities {
/// String `id` of the resource module "ZevaPrioritiesUi" (empty when it has none).
KV_EXPORT CString text(unsigned id);
} // namespace zeva::priorities
