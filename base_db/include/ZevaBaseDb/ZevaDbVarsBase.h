#pragma once
/// \file What a module's per-drawing settings object shares with the others: the version history
/// of the builds that saved the drawing, the migration record of a drawing converted from the
/// earlier product and the object's filed version; their filing between the version head and
/// the module's own fields; the typed look-up under the module's key; the newer-build check; and
/// the steps around the exchange with the migrator module. A module's class adds its own fields,
/// files them through dwgOutOwnFields/dwgInOwnFields and keeps its own registration.
#include <functional>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzVarsVersionData.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "mfcx/CString.h"
#include "qelbase/QelDbVars.h"

class ZEVA_BASEDB_API ZevaDbVarsBase : public QelDbVars {
public:
    ~ZevaDbVarsBase() override;

    void getVersionHistory(QzArray<QzVarsVersionData>& out) const;
    /// The build texts (the fourth of each entry's six) in history order.
    void getBuildHistory(QzArray<CString>& out) const;
    void cleanBuildHistory();
    /// Appends this build's entry unless it is the last one already.
    void setBuild();
    const QzVarsMigrationData& migrationData() const {
        assertReadEnabled();
        return mMigration;
    }
    void setMigrationData(const QzVarsMigrationData& data, const QzArray<QzVarsVersionData>& history);

    /// The module's standard values (setToDefaults) after the framework base's.
    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* db) override;
    virtual void setToDefaults() = 0;

    /// After the base's fields: the version head (the class's current version), the history and
    /// the migration record, then the module's own fields.
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    /// Reads what dwgOutFields filed: 301 for a framework version above 80 or an object version
    /// above the class's current one (nothing further is read); the object keeps its values
    /// when the record is damaged.
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    /// No DXF groups of its own: input only into an existing object (52 otherwise).
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;

protected:
    /// `currentVersion`: the object version this build files and the highest one it reads.
    explicit ZevaDbVarsBase(short currentVersion);

    /// Writes the module's own fields after the history and migration record.
    virtual void dwgOutOwnFields(KvDbDwgFiler* filer) const = 0;
    /// Reads the module's own fields into locals and answers what sets them on the object; that
    /// runs only once the whole record has been read without a filer error.
    virtual std::function<void()> dwgInOwnFields(KvDbDwgFiler* filer) = 0;
    /// Reads the version head; a module whose reading has more to do around it overrides this.
    [[nodiscard]] virtual Korv::ErrorStatus readVersionHead(KvDbDwgFiler* filer, short& frameworkVersion,
                                                            short& objectVersion);

    const short mCurrentVersion;
    short mVersion;
    QzArray<QzVarsVersionData> mHistory;
    QzVarsMigrationData mMigration;
};

/// The typed side of the settings class Vars (which derives from ZevaDbVarsOf<Vars>): its
/// look-up, its newer-build check and the steps around its exchange with the migrator module.
template <class Vars>
class ZevaDbVarsOf : public ZevaDbVarsBase {
public:
    /// The settings object of class Vars under Vars::key() of the drawing (null: the working
    /// drawing), created on demand with its standard values, opened in `mode`; null when it
    /// cannot be had or is not of the class (a proxy). The caller closes it.
    static Vars* get(KvDb::OpenMode mode, KvDbDatabase* database = nullptr) {
        KvDbObject* obj = nullptr;
        if (ZevaDbApp::getVarsObject(Vars::key(), database, obj, Vars::desc(), mode) != Korv::eOk || obj == nullptr)
            return nullptr;
        auto* vars = Vars::cast(obj);
        if (vars == nullptr) obj->close();
        return vars;
    }

    /// Whether the working drawing's settings of class Vars are a proxy or were last saved by a
    /// newer build (judged only for an object of this build's version with a history).
    static bool getIsAProxy() {
        KvDbDatabase* db = kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
        return ZevaDbApp::isVarsAProxy(Vars::key(), db, [](KvDbObject* object) -> const QzArray<QzVarsVersionData>* {
            const Vars* vars = Vars::cast(object);
            return vars != nullptr && vars->mVersion == vars->mCurrentVersion && vars->mHistory.GetSize() > 0
                       ? &vars->mHistory
                       : nullptr;
        });
    }

protected:
    using ZevaDbVarsBase::ZevaDbVarsBase;

    /// Takes the migrator's record over into the drawing's settings of class Vars when the
    /// migrator's `testExport` asks for it: `fetch` calls the migrator's `fetchExport` function
    /// for the module's values (false: nothing is taken over), `apply` sets them on the object,
    /// which gets the migrated history and migration record as well. Stops silently at the first
    /// missing piece.
    template <class Fetch, class Apply>
    static void migrateFrom(KvDbDatabase* database, const char* testExport, const char* fetchExport, Fetch fetch,
                            Apply apply) {
        QzArray<QzVarsVersionData> history;
        history.SetSize(0, 8);
        QzVarsMigrationData migration;
        FARPROC fn = nullptr;
        if (!ZevaDbApp::needVarsMigration(database, testExport, fetchExport, history, migration, fn) || fn == nullptr)
            return;
        if (!fetch(fn)) return;
        Vars* vars = Vars::get(KvDb::kForWrite, database);
        if (vars == nullptr) return;
        apply(*vars);
        vars->mHistory = history;
        vars->mMigration = migration;
        vars->close();
    }

    /// Hands the module's values to the migrator's `exportName` function: `read` takes them
    /// from the drawing's settings of class Vars (open for read, closed again before the hand
    /// over), `hand` calls the function. Nothing without the migrator or without the object.
    template <class Read, class Hand>
    static void migrateTo(KvDbDatabase* database, const char* exportName, Read read, Hand hand) {
        FARPROC fn = nullptr;
        if (!ZevaDbApp::getMigrationToOldVarsFunc(exportName, fn) || fn == nullptr) return;
        Vars* vars = Vars::get(KvDb::kForRead, database);
        if (vars == nullptr) return;
        read(*vars);
        vars->close();
        hand(fn);
    }
};
