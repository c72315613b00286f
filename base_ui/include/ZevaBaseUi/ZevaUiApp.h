#pragma once
/// \file The static service hub of the user-interface side: plug-ins announce
/// themselves, register their commands for demand loading and hand over their
/// reactors; two manager pointers one plug-in sets and others read. The lists
/// live in the framework's application object and its reactors.
#include "kvbase/export.h"
#include "mfcx/CString.h"

class QelAppPvx;
class QzUiReactor;
class JnDbDtlCompManager;
class JnUiRcpManager;

class KV_EXPORT ZevaUiApp {
public:
    ZevaUiApp() = default;
    ZevaUiApp(const ZevaUiApp&) = default;
    ZevaUiApp& operator=(const ZevaUiApp&) = default;
    virtual ~ZevaUiApp() = default;

    /// Appends the plug-in to the framework application's lists, hands the module
    /// names to ZevaDbApp::setLoadedUiModules and lets the framework's command
    /// object request "ZEVA_MODIFY" once. Nothing before the framework started.
    static void addUiApplicationInstance(QelAppPvx* app, const CString& moduleName);
    /// Takes every entry of the plug-in out (a plug-in that stops) and hands the
    /// remaining module names to ZevaDbApp::setLoadedUiModules.
    static void removeUiApplicationInstance(QelAppPvx* app);
    /// Adds the command under both names to the module's demand-load registration,
    /// keeping its module path, description and load reasons. Host failures are ignored.
    static void registerCommand(const wchar_t* moduleName, const wchar_t* globalName, const wchar_t* localName);
    /// Lists the reactor with the framework's document-manager / editor reactor;
    /// nothing for null or before the framework started.
    static void registerDocumentReactor(QzUiReactor* reactor);
    static void registerEditorReactor(QzUiReactor* reactor);
    /// Takes the reactor out again (a plug-in does so before it deletes it).
    static void unregisterDocumentReactor(QzUiReactor* reactor);
    static void unregisterEditorReactor(QzUiReactor* reactor);

    /// Not owned; a plug-in that stops sets null again.
    static JnDbDtlCompManager* getDtlCompManager() { return mpDtlCompManager; }
    static void setDtlCompManager(JnDbDtlCompManager* manager) { mpDtlCompManager = manager; }
    static JnUiRcpManager* getRcpManager() { return mpRcpManager; }
    static void setRcpManager(JnUiRcpManager* manager) { mpRcpManager = manager; }

private:
    static JnDbDtlCompManager* mpDtlCompManager;
    static JnUiRcpManager* mpRcpManager;
};
