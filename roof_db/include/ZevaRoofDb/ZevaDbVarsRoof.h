#pragma once
/// \file The per-drawing settings of the roof module, under "ZEVA_VARS_ROOF" in the drawing's
/// "QEL_VARS" dictionary: the version history of the builds that saved the drawing, the
/// migration record of a drawing converted from the earlier product, the block that holds the
/// host windows of the roof windows, and whether dormers draw their outline rectangle. Its
/// run-time class carries the roof service (ZevaIfDormex).
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzVarsVersionData.h"
#include "ZevaRoofDb/ZevaRoofRx.h"
#include "kvrx/KvRxAppNameChange.h"
#include "mfcx/CString.h"
#include "qelbase/QelDbVars.h"
#include "qelbase/QelRmCString.h"

class ZEVA_ROOFDB_API ZevaDbVarsRoof : public QelDbVars {
public:
    ZR_DECLARE_MEMBERS(ZevaDbVarsRoof);
    /// rxInit with the host's callback for changes of the registered application name.
    static void rxInit(KvRxAppNameChangeFuncPtr appNameChange);

    /// The object's own filing version.
    static constexpr short kVersion = 101;
    static const wchar_t* key() { return L"ZEVA_VARS_ROOF"; }

    ZevaDbVarsRoof();
    ~ZevaDbVarsRoof() override;

    /// The drawing's object (null: the working drawing), created on demand, opened in `mode`;
    /// null when it cannot be had or is not of this class (a proxy). The caller closes it.
    static ZevaDbVarsRoof* get(KvDb::OpenMode mode, KvDbDatabase* database = nullptr);
    /// Whether the working drawing's roof settings are a proxy or come from a newer build.
    static bool getIsAProxy();
    static void migrateFromOldVars(KvDbDatabase* database);
    static void migrateToOldVars(KvDbDatabase* database);
    /// Migrates a drawing once, before its first roof object is read; null forgets the drawing.
    static void migrateVars(KvDbDatabase* database);
    /// The drawing migrateVars ran for last (null after a reset).
    static KvDbDatabase* lastMigratedDrawing();

    /// The migrated value for a drawing of the earlier product, else the class version.
    int getVersion() const;
    short classVersion() const { return mVersion; }
    void getVersionHistory(QzArray<QzVarsVersionData>& out) const;
    void getBuildHistory(QzArray<CString>& out) const;
    void cleanBuildHistory();
    /// Appends this build's entry unless it is the last one already.
    void setBuild();
    const QzVarsMigrationData& migrationData() const { assertReadEnabled(); return mMigration; }
    void setMigrationData(const QzVarsMigrationData& data, const QzArray<QzVarsVersionData>& history);

    KvDbObjectId rwBlockId() const { assertReadEnabled(); return mRwBlockId; }
    void setRwBlockId(KvDbObjectId id) { assertWriteEnabled(); mRwBlockId = id; }
    bool showDormerRectangle() const { assertReadEnabled(); return mShowDormerRectangle; }
    void setShowDormerRectangle(bool on) { assertWriteEnabled(); mShowDormerRectangle = on; }

    void setToDefaults();
    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* db) override;
    void displayName(QelRmCString& out) const;

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;

private:
    QzArray<QzVarsVersionData> mHistory;
    short mVersion = kVersion;
    QzVarsMigrationData mMigration;
    KvDbObjectId mRwBlockId;
    bool mShowDormerRectangle = true;
};
