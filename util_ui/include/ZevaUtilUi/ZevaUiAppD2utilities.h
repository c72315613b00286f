#pragma once
/// \file The application object of the drawing-utilities plug-in: what it registers with the
/// host and the framework when it starts, the support files it keeps in the host's support
/// folder and the linetypes it loads into every drawing.
#include <string>

#include "kvbase/export.h"
#include "qelbase/QelApp.h"

class KV_EXPORT ZevaUiAppD2utilities : public QelAppPvx {
public:
    KV_DECLARE_MEMBERS(ZevaUiAppD2utilities);

    ZevaUiAppD2utilities();
    ~ZevaUiAppD2utilities() override;

    /// The one application object; null before the module is attached and after it is detached.
    static ZevaUiAppD2utilities* getApp();

    /// Registers with the dynamic linker and for demand loading, announces the plug-in, sets the
    /// help file, registers the symbol line's palette properties and writes the support files.
    KvRx::AppRetCode initApp() override;
    /// Takes the palette properties off again (and the field texts' provider when it is ours).
    KvRx::AppRetCode exitApp() override;
    /// Loads the linetypes INSULATION and BARRIER into the working drawing: eBadInput (an application
    /// error) without a working drawing or when either does not load.
    KvRx::AppRetCode initDwg() override;
    KvRx::AppRetCode exitDwg() override;
    /// "Trelvo Extensions", load reasons 14.
    void getRegistryInfo(QelRmCString& group, KorvApp::LoadReasons& reasons) override;
    void getRequiredModules(QelRmCStringArray& names) override;
    void registerClasses() override;
    void unRegisterClasses() override;
    [[nodiscard]] Korv::ErrorStatus registerServices() override;
    void unRegisterServices() override;
    /// The command group JnUiCmdD2utilities.
    [[nodiscard]] Korv::ErrorStatus createCmdObject() override;

    /// Writes "TrelvoLines.lin" and "TrelvoInsulation.pat" into the first folder of the support
    /// search path ("KORVPREFIX") unless each is current already (its first line carries its
    /// version tag). A file that cannot be written stays as it is; nothing is reported.
    static void writeSupportFiles();
};

/// The module instance handle of ZevaUtilUi (null before attach and after detach).
KV_EXPORT HINSTANCE zevaUtilUiInstance();
/// The instance handle of the resources of "ZevaUtilUi".
KV_EXPORT HINSTANCE getModuleResourceInstance();
