#pragma once
/// \file The static service hub of the database side: module registration and
/// demand loading, loaded user-interface modules, versions, display views, the
/// drawing manager, settings objects, notification suppression and the
/// external-reference maps. Every module calls these members directly.
#include <functional>
#include <map>
#include <string>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzVarsVersionData.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvbase/compat.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvrx/KvRxApp.h"
#include "mfcx/CString.h"

class JnDbDwgManager;
class KvDbBlockTableRecord;
class KvDbDatabase;
class QzDbObjectId;
class KvDbDwgFiler;
class KvDbObject;
class KvRxClass;
class QelAppMox;

/// One loaded external-reference block reference reachable from the current
/// drawing's model space (nested ones included).
struct ZEVA_BASEDB_API xref {
    /// The block table record that stands for the attached drawing.
    KvDbObjectId defId;
    /// The external-reference block reference and its handle in the database holding it.
    KvDbObjectId refId;
    KvDbHandle refHandle;
    /// From the attached drawing's model space into the current drawing.
    KvGeMatrix3d mat;
    /// The block reference's own block transformation.
    KvGeMatrix3d ownMat;
    /// Handles of the enclosing external-reference block references, outermost first.
    QzArray<KvDbHandle> path;
    bool operator==(const xref& o) const;
};

/// A temporary copy's origin: the copied object, the reference it is seen
/// through and that reference's path.
struct ZEVA_BASEDB_API xrefIds {
    KvDbObjectId id;
    KvDbObjectId xrefId;
    QzArray<KvDbHandle> path;
};

/// Object map: every object of the attached drawings to the records it is seen through.
typedef std::map<KvDbObjectId, QzArray<xref*>> QzXRefObjMap;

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
    /// The drawing's display sets named after the three views (texts 8238, 8234, 8237) hold
    /// the drawing's representation of every class registered under their view; a missing set
    /// is made as a copy of the drawing's "Plan" (plan view) or "Model" set (registering the
    /// views decides what the sets of every drawing that opens show). A drawing without display
    /// system is left as it is.
    static void fillViewSets(KvDbDatabase* db);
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

    /// Opens the settings object under `key` in the "QEL_VARS" dictionary of the
    /// drawing (the given one when it has a file name, else the working drawing),
    /// creating dictionary and object on demand. 0 with the object open in `mode`
    /// and exactly of `settingsClass`; otherwise the object is null and the
    /// status is 506 (key or class missing), 124 (no drawing), 46 (wrong class,
    /// a proxy included), 15 (no object) or the failing open's status.
    [[nodiscard]] static Korv::ErrorStatus getVarsObject(const wchar_t* key, KvDbDatabase* database,
                                                         KvDbObject*& object, KvRxClass* settingsClass,
                                                         KvDb::OpenMode mode);
    /// True when the drawing's settings data must be treated as foreign (a future
    /// drawing, proxies); otherwise false with the object open for read (or null).
    static bool isVarsAProxy(const wchar_t* key, KvDbDatabase* database, KvDbObject*& object);
    /// The settings object's whole proxy test: foreign data (as above), or a
    /// current-version object whose last history entry names a newer release.
    /// `currentHistory` answers an object's history when it is a settings object
    /// of the current version, else null. Nothing is left open.
    static bool isVarsAProxy(const wchar_t* key, KvDbDatabase* database,
                             const std::function<const QzArray<QzVarsVersionData>*(KvDbObject*)>& currentHistory);
    /// True when the entry names a release newer than this one. Versions compare
    /// as numbers where both texts are numbers, else as texts.
    static bool isProxyByVersion(const QzVarsVersionData& version);
    /// Files the history and the migration record; a null filer does nothing.
    static void dwgOutFieldsVars(KvDbDwgFiler* filer, const QzArray<QzVarsVersionData>& history,
                                 const QzVarsMigrationData& migration);
    /// Reads what dwgOutFieldsVars filed; stops at the first filer error.
    static void dwgInFieldsVars(KvDbDwgFiler* filer, QzArray<QzVarsVersionData>& history,
                                QzVarsMigrationData& migration);
    /// The version a settings object answers: the migrated value when the drawing came from the
    /// earlier product (at least two entries, the last "2010" ... "MIGRATED", the one before of
    /// 2010 or earlier, the migration flag set and a value above 0), else `classVersion`.
    static int varsVersion(const QzArray<QzVarsVersionData>& history, const QzVarsMigrationData& migration,
                           int classVersion);
    /// Whether the history's last entry is this build's (a save then adds none).
    static bool isCurrentBuildLast(const QzArray<QzVarsVersionData>& history);
    /// Asks the migrator module whether the drawing's data must be migrated and
    /// hands back history, migration record and the migrator's fetch function.
    static bool needVarsMigration(KvDbDatabase* database, const char* testExport, const char* fetchExport,
                                  QzArray<QzVarsVersionData>& history, QzVarsMigrationData& migration, FARPROC& fetch);
    /// False when the migrator is not loaded; otherwise true with its export
    /// (null when it has none).
    static bool getMigrationToOldVarsFunc(const char* exportName, FARPROC& function);

    /// Pushes a suppression flag; a set flag also suspends the working drawing's
    /// relation graph; every push reaches the refurbishment service when loaded.
    static void pushSuppressNotification(bool suppress);
    /// Pops the top flag (nothing for an empty stack).
    static void popSuppressNotification();
    /// False for an empty stack, else the top flag.
    static bool isNotificationSuppressed();
    /// Empties the stack and nothing else.
    static void clearSuppressNotificationStack();
    static QzArray<bool> mSupressNotificationStack;

    // ---- external-reference and identifier maps --------------------------------------

    /// The drawing manager's current drawing, else the working drawing's file
    /// name ("" without one).
    static CString getCurDwgPathAndName();
    /// Rebuilds the external-reference list and the object map of the current drawing.
    static void updateXRefsData();
    static const QzArray<xref>& getXRefsMap();
    /// Never null.
    static const QzXRefObjMap* getObjFromXRefsMap();
    /// The first record the object map lists for an object, or null.
    static const xref* firstXRefFor(const KvDbObjectId& id);
    /// The composed transformation of the matching record (identity without one).
    static const KvGeMatrix3d& getMatFor(const KvDbObjectId& id, const KvDbHandle& xrefHandle,
                                         const QzArray<KvDbHandle>& refPath);
    static const KvGeMatrix3d& getMatFor(const QzDbObjectId& id);
    /// The reference / definition identifier of the matching record (null without one).
    static const KvDbObjectId& getXRefIdFor(const KvDbObjectId& id, const KvDbHandle& xrefHandle,
                                            const QzArray<KvDbHandle>& refPath);
    static const KvDbObjectId& getXRefIdFor(const QzDbObjectId& id);
    static const KvDbObjectId& getXRefDefIdFor(const KvDbObjectId& id, const KvDbHandle& xrefHandle,
                                               const QzArray<KvDbHandle>& refPath);
    static const KvDbObjectId& getXRefDefIdFor(const QzDbObjectId& id);
    static void deleteXRefsMap(CString drawingKey);
    static void deleteObjFromXRefsMap(CString drawingKey);
    /// Hands the identifier map over once: the stored map is left empty.
    static std::map<KvDbObjectId, xrefIds> getIdToTempIdMap();
    static void setIdToTempIdMap(std::map<KvDbObjectId, xrefIds> map);

    static std::map<std::wstring, QzArray<xref>> mXRefsMapPerDwg;
    static std::map<std::wstring, QzXRefObjMap> mXRefObjPerDwgMap;
    static QzArray<xref> mEmptyXRefsMap;
    static QzXRefObjMap mEmptyObjFromXRefsMap;
    static std::map<KvDbObjectId, xrefIds> mIdToTempIdMap;

private:
    static void initXRefsMap(QzArray<xref>& out);
    static void setXRefsMap(QzArray<xref> list);
    static void initObjFromXRefsMap(QzXRefObjMap* out);
    static void setObjFromXRefsMap(QzXRefObjMap* map);
    static void getXRefsFromBlkTblRec(KvDbBlockTableRecord* block, const KvGeMatrix3d& transform,
                                      const QzArray<KvDbHandle>& path, QzArray<xref>& out);
    static void getXRefsObjFromBlkTblRec(KvDbBlockTableRecord* block, QzXRefObjMap* out, const QzArray<xref*>& group);
    static const xref* findXRefFor(const KvDbObjectId& id, const KvDbHandle& xrefHandle,
                                   const QzArray<KvDbHandle>& refPath);

    static QzArray<CString> mLoadedUiModules;
    static JnDbDwgManager* mpDwgManager;
};
