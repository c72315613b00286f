#pragma once
/// \file The static service hub of the database side: module registration and
/// demand loading, loaded user-interface modules, versions, display views, the
/// drawing manager, settings objects, notification suppression and the
/// external-reference maps. Every module calls these members directly.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvbase/compat.h"
#include "kvrx/KvRxApp.h"
#include "mfcx/CString.h"

class JnDbDwgManager;
class KvDbDatabase;
class KvRxClass;
class QelAppMox;

class ZEVA_BASEDB_API ZevaDbApp {
public:
    ZevaDbApp() = default;
    ZevaDbApp(const ZevaDbApp&) = default;
    ZevaDbApp& operator=(const ZevaDbApp&) = default;
    virtual ~ZevaDbApp() = default;

    // ---- modules ------------------------------------------------------------

    /// Appends a feature database extension's application object and module name
    /// to the framework application's two lists; nothing when the framework
    /// application does not exist. Nothing is ever removed.
    static void addDbApplicationInstance(QelAppMox* app, const CString& moduleName);
    /// Writes the demand-load registration of a module: application name and
    /// description `name`, the module's file name (when it can be found), the
    /// load reasons with kOnLoadRequest (8) added. A failed write is not reported.
    static void registerAppLoader(HINSTANCE module, const wchar_t* name, KorvApp::LoadReasons reasons);
    /// Replaces the list of loaded user-interface modules.
    static void setLoadedUiModules(const QzArray<CString>& names);
    static const QzArray<CString>& loadedUiModules() { return mLoadedUiModules; }
    /// Exact, case-sensitive tests of the list of loaded user-interface modules.
    static bool isLoadedAreasUi();
    static bool isLoadedD2UtilitiesUi();
    static bool isLoadedGaebExportUi();
    static bool isLoadedPlanesUi();
    static bool isLoadedPrioritiesUi();
    static bool isLoadedQuantitiesUi();
    static bool isLoadedDormexUi();
    static bool isLoadedShadowUi();
    static bool isLoadedWindowUi();
    /// The help folder: the parent of the framework module's folder + "Help\",
    /// computed on the first call that finds it empty. Falls back to the host
    /// program's file when the framework module cannot be found by name.
    static const CString& helpPath();
    /// Runs the framework's resource-module look-up for `moduleName` and returns
    /// "ZevaBaseDb", the resource module every database extension uses.
    static const wchar_t* resourceDllName(const wchar_t* moduleName, HINSTANCE module);

    // ---- drawing manager and drawings -------------------------------------------

    static JnDbDwgManager* getDwgManager() { return mpDwgManager; }
    static void setDwgManager(JnDbDwgManager* manager) { mpDwgManager = manager; }
    /// False for null; otherwise whether the drawing was written by a newer release.
    static bool isFutureDrawing(KvDbDatabase* database);

    // ---- display views ------------------------------------------------------------

    /// Adds the host's display-representation classes of each view to the three
    /// lists (each only when it exists and is not in the list yet) and registers
    /// every class of a list under its view name (texts 8238, 8234, 8237).
    static void registerViews(QzArray<KvRxClass*>& modelList, QzArray<KvRxClass*>& planList,
                              QzArray<KvRxClass*>& elevationList);
    /// Removes the registration of every class of the three lists.
    static void unRegisterViews(QzArray<KvRxClass*>& modelList, QzArray<KvRxClass*>& planList,
                                QzArray<KvRxClass*>& elevationList);
    /// Makes each class name an empty sub-key of the host's schedule-service
    /// exclusion key (HKLM); silent when the key does not open.
    static void unregisterFromScheduleServices(const QzArray<CString>& classNames);

    // ---- versions -------------------------------------------------------------------

    static int get_QZ_PRODUCT_VERSION() { return 2020; }
    static int get_QZ_MAJOR_VERSION() { return 22; }
    static int get_QZ_MINOR_VERSION() { return 0; }
    static int get_QZ_PATCH_NUMBER() { return 0; }
    static const wchar_t* get_QZ_BUILD_NUMBER() { return L"101"; }
    static const wchar_t* get_QZ_COMMENT() { return L"VTRN"; }
    static const wchar_t* get_QZ_REG_VERSION() { return L"2020"; }
    static const wchar_t* get_QZ_SYMBOLIC_VERSION() { return L"2020"; }
    static const wchar_t* get_QZ_VERSION() { return L""; }

    // ---- settings objects, suppression and xref maps (storage) ----

private:
    static QzArray<CString> mLoadedUiModules;
    static JnDbDwgManager* mpDwgManager;
};
