#pragma once
/// \file The application object of the user-interface framework module.
#include "ZevaBaseDb/QzArray.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"
#include "qelbase/QelApp.h"

class JnUiDocMgrReactor;
class JnUiEditorReactor;
class JnUiDwgManager;
class KvDbDatabase;
class QzRegistry_;

class KV_EXPORT ZevaUiAppBase : public QelAppPvx {
public:
    KV_DECLARE_MEMBERS(ZevaUiAppBase);

    ZevaUiAppBase();
    ~ZevaUiAppBase() override;

    /// The one application object; null before the module is attached and after it is detached.
    static ZevaUiAppBase* getApp();

    /// Registers with the dynamic linker and for demand loading, prints the load
    /// banner, stores version and build in the settings store, installs a drawing
    /// manager when none is installed, makes the reactors and registers the help.
    KvRx::AppRetCode initApp() override;
    /// Deletes the reactors and the drawing manager it installed itself (another
    /// installed manager is not its to delete).
    KvRx::AppRetCode exitApp() override;
    /// Keeps the three layer settings, brings in the layer standard, makes sure a
    /// drawing manager is installed and gives a drawing made from a template the
    /// catalogue's styles it lacks.
    KvRx::AppRetCode initDwg() override;
    KvRx::AppRetCode exitDwg() override;
    /// "Trelvo Extensions", load reasons 14.
    void getRegistryInfo(QelRmCString& group, KorvApp::LoadReasons& reasons) override;
    /// "ZevaBaseDb", "QelBase80", "QelCore80", and "QelGuiBase80" when the host offers it as a service.
    void getRequiredModules(QelRmCStringArray& names) override;
    /// Appends what every user-interface module needs first: "ZevaBaseDb", "QelBase80",
    /// "QelCore80", and "QelGuiBase80" when the host offers it as a service.
    static void addFrameworkModules(QelRmCStringArray& names);
    void registerClasses() override;
    void unRegisterClasses() override;
    [[nodiscard]] Korv::ErrorStatus registerServices() override;
    void unRegisterServices() override;
    /// Hands the framework's command object JnUiCmdBase to the architecture framework.
    [[nodiscard]] Korv::ErrorStatus createCmdObject() override;

    /// Hands objects of one class to the command object of the plug-in that
    /// edits the class ("ZevaWindowUi", "ZevaAreasUi", "ZevaRoofUi"), when that
    /// plug-in announced itself; nothing otherwise.
    void dispatchModify(const KvDbObjectIdArray& ids);

    QzArray<QelAppPvx*>& uiApplications() { return mUiApplications; }
    QzArray<CString>& uiModuleNames() { return mUiModuleNames; }
    JnUiDocMgrReactor* docMgrReactor() const { return mpDocMgrReactor; }
    JnUiEditorReactor* editorReactor() const { return mpEditorReactor; }

private:
    void installDwgManager();
    void setUpLayerStandard(KvDbDatabase* working, QzRegistry_& reg);

    QzArray<QelAppPvx*> mUiApplications;
    QzArray<CString> mUiModuleNames;
    JnUiDocMgrReactor* mpDocMgrReactor = nullptr;
    JnUiEditorReactor* mpEditorReactor = nullptr;
    /// The drawing manager this object installed; only this one is deleted again.
    JnUiDwgManager* mpOwnDwgManager = nullptr;
};

/// The module instance handle of ZevaBaseUi (null before attach and after detach).
KV_EXPORT HINSTANCE zevaBaseUiInstance();
