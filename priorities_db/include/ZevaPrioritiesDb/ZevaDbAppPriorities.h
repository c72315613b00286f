#pragma once
/// \file The application object of the priorities database extension: start-up, registration of
/// its classes, the legacy class names of the earlier product, its service and views; per
/// drawing the settings, engines and relations, the conversion of earlier drawings, the display
/// system for plans after German drawing rules and the correction of material file names; the
/// build stamp on save.
#include "ZevaPrioritiesDb/ZevaPrioritiesRx.h"
#include <string>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "mfcx/collections.h"
#include "ZevaBaseDb/ZevaDbModuleApp.h"
#include "qelbase/QelRmCString.h"

class KvDbDatabase;
class ZevaIfPriorities;
class ZevaIfPrioritiesImp;

class ZEVA_PRIORITIESDB_API ZevaDbAppPriorities : public ZevaDbModuleApp {
public:
    KV_DECLARE_MEMBERS(ZevaDbAppPriorities);
    ZevaDbAppPriorities();
    ~ZevaDbAppPriorities() override;

    /// The application object; null outside the library's attach and detach.
    static ZevaDbAppPriorities* getApp();

    [[nodiscard]] KvRx::AppRetCode initApp() override;
    [[nodiscard]] KvRx::AppRetCode exitApp() override;
    [[nodiscard]] KvRx::AppRetCode initDwg() override;
    [[nodiscard]] KvRx::AppRetCode exitDwg() override;
    [[nodiscard]] KvRx::AppRetCode saveDwg() override;
    void getRequiredModules(QelRmCStringArray& modules) override;
    void registerClasses() override;
    void registerViews() override;
    void unRegisterViews() override;

    /// The three view lists handed to the framework: model, plan, side view.
    static void viewLists(QzArray<KvRxClass*>& model, QzArray<KvRxClass*>& plan, QzArray<KvRxClass*>& side);

    // ---- display system of the working drawing ----
    /// The 1:50 configuration and sets, the scale copies of the module's representations in
    /// every scale set, handed to the areas module.
    void updateDisplaySystem();
    /// In drawings of early builds: the module's plan representation in place of the older one.
    void adjustRepsAndProps();
    void duplicateDispRep(KvRxClass* entityClass, const QelRmCString& name);
    void activatePlanReps(KvRxClass* entityClass, const QelRmCString& oldName, const QelRmCString& newName);
    /// The wall plan switch of the module's wall plan representations.
    void updateWallPlanDispProps();
    /// Stored names of dictionary records back to their keys (drawings up to 37/114).
    void checkStyles();

    // ---- conversion of drawings of the earlier product ----
    void renameDictEntries(KvDbDatabase* db);
    void renameConfigurationDictEntries(KvDbDatabase* db, const CStringArray& keys);
    void renameSetDictEntries(KvDbDatabase* db, const CStringArray& keys);
    void renameRepresentationDictEntries(KvDbDatabase* db, const CStringArray& keys);
    void renameRepresentations(KvDbDatabase* db, bool earlyBuild);
    void renameOthers(KvDbDatabase* db);
    /// What the build history of the database's settings says: whether they opened, whether the
    /// drawing is of an early build (version 25 or less and the largest build of the history
    /// between 1 and 148; a build that is no number counts 0) and whether it has no history.
    struct BuildHistory {
        bool opened = false;
        bool earlyBuild = false;
        bool noHistory = false;
    };
    static BuildHistory buildHistory(KvDbDatabase* db);
    static bool isEarlyBuild(KvDbDatabase* db) { return buildHistory(db).earlyBuild; }

    // ---- material file names ----
    void correctKorvMaterialsFileNames();
    /// The texture file names whose "&" became "-".
    static const std::vector<std::wstring>& textureFileNames();

    /// The legacy class names ("KEMU_Jn…") in registration order.
    static std::wstring legacyName(int row);
    static constexpr int kLegacyClassCount = 22;

private:
    void unRegisterModuleClasses() override;
    ZevaIfPrioritiesImp* mService = nullptr;
};
