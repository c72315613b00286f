#pragma once
/// \file The per-drawing settings of the window module, under "ZEVA_VARS_WINDOW" in the
/// drawing's "QEL_VARS" dictionary: the version history of the builds that saved the drawing,
/// the migration record of a drawing converted from the earlier product, and the window
/// projection number, a running number the window plug-in hands to the framework's window and
/// reveal geometry for each projection. Its run-time class carries the window service.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzVarsVersionData.h"
#include "ZevaWindowDb/ZevaWindowRx.h"
#include "kvrx/KvRxAppNameChange.h"
#include "mfcx/CString.h"
#include "qelbase/QelDbVars.h"
#include "qelbase/QelRmCString.h"

class ZEVA_WINDOWDB_API ZevaDbVarsWindow : public QelDbVars {
public:
    ZW_DECLARE_MEMBERS(ZevaDbVarsWindow);
    /// rxInit with the host's callback for changes of the registered application name.
    static void rxInit(KvRxAppNameChangeFuncPtr appNameChange);

    /// The object's own filing version, the highest one read.
    static constexpr short kVersion = 101;
    /// Framework-level birth and current versions of the class.
    static constexpr short kBirthVersion = 20;
    static constexpr short kCurrentVersion = 80;
    static const wchar_t* key() { return L"ZEVA_VARS_WINDOW"; }

    ZevaDbVarsWindow();
    ~ZevaDbVarsWindow() override;

    /// The drawing's object (null: the working drawing), created on demand with its defaults,
    /// opened in `mode`; null when it cannot be had or is not of this class (a proxy). The
    /// caller closes it.
    static ZevaDbVarsWindow* get(KvDb::OpenMode mode, KvDbDatabase* database = nullptr);
    /// Whether the working drawing's window settings are a proxy or come from a newer build.
    static bool getIsAProxy();
    /// Takes the projection number, history and migration record over from the migrator
    /// module; stops silently at the first missing piece.
    static void migrateFromOldVars(KvDbDatabase* database);
    /// Hands the projection number to the migrator module's older settings format; nothing
    /// without the migrator or without a settings object.
    static void migrateToOldVars(KvDbDatabase* database);
    /// migrateFromOldVars once per drawing; null forgets the drawing.
    static void migrateVars(KvDbDatabase* database);

    unsigned windowProjectionNumber() const {
        assertReadEnabled();
        return mProjectionNumber;
    }
    void setWindowProjectionNumber(unsigned number) {
        assertWriteEnabled();
        mProjectionNumber = number;
    }

    int getVersion() const { return mVersion; }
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

    void setToDefaults();
    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* db) override;
    void displayName(QelRmCString& out) const;

    /// 301 for a class version above 80 or an object version above 101 (nothing further is
    /// read); the object keeps its values when the record is damaged.
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    /// No DXF groups of its own: input only into an existing object (52 otherwise); output
    /// answers 1 when the filer refuses it, which leaves the object out of a DXF file.
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;

private:
    short mVersion = kVersion;
    QzArray<QzVarsVersionData> mHistory;
    QzVarsMigrationData mMigration;
    unsigned mProjectionNumber = 1;
};
