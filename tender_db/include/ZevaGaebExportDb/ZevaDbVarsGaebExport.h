#pragma once
/// \file The per-drawing settings of the tender export, under "ZEVA_VARS_GAEBEXPORT"
/// in the drawing's "QEL_VARS" dictionary: the material selections, the automatic
/// refresh switch, the GAEB and owner information and the version history. Its run-time
/// class carries the tender service.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaDbVarsBase.h"
#include "ZevaGaebExportDb/ZevaGaebExportRx.h"
#include "mfcx/CString.h"

class KvDbAuditInfo;
class KvDbDxfFiler;
class QelRmCString;

class ZEVA_GAEBDB_API ZevaDbVarsGaebExport : public ZevaDbVarsOf<ZevaDbVarsGaebExport> {
public:
    ZG_DECLARE_DB_MEMBERS(ZevaDbVarsGaebExport);

    /// The data version this class files.
    static constexpr short kVersion = 101;
    static const wchar_t* key() { return L"ZEVA_VARS_GAEBEXPORT"; }

    ZevaDbVarsGaebExport();
    ~ZevaDbVarsGaebExport() override;

    /// 16 null id, 46 another class (a proxy too; nothing stays open).
    [[nodiscard]] static Korv::ErrorStatus open(ZevaDbVarsGaebExport*& out, const KvDbObjectId& id, KvDb::OpenMode mode,
                                                bool openErased = false);
    /// Through the drawing's top transaction; 3 without a transaction manager.
    [[nodiscard]] static Korv::ErrorStatus openTrans(ZevaDbVarsGaebExport*& out, const KvDbObjectId& id,
                                                     KvDb::OpenMode mode, bool openErased = false);

    /// The object of exactly `database`, also of one without a file name (a side
    /// drawing just made), created when missing; null when it cannot be had.
    static ZevaDbVarsGaebExport* getInDatabase(KvDb::OpenMode mode, KvDbDatabase* database);
    /// Takes the tender settings over from the older settings form when the drawing needs it.
    static void migrateFromOldVars(KvDbDatabase* database);
    /// Hands the settings back to the older form (nothing without the migrator module).
    static void migrateToOldVars(KvDbDatabase* database);
    /// migrateFromOldVars once per drawing: a drawing is told apart from an earlier one
    /// at the same address by its serial number; null forgets the drawing.
    static void migrateVars(KvDbDatabase* database);

    /// The tender output settings: phase, project, currency, client block, format,
    /// automatic currency conversion.
    const QzArray<CString>& getGAOgaebInfo() const;
    void setGAOgaebInfo(const QzArray<CString>& texts);
    /// The client's address: four name lines, street, postcode, town, country,
    /// contact, telephone, fax, e-mail.
    const QzArray<CString>& getGAOownerInfo() const;
    void setGAOownerInfo(const QzArray<CString>& texts);
    const KvDbObjectIdArray& getExtMatSelection() const;
    void setExtMatSelection(const KvDbObjectIdArray& ids);
    bool getAutoRefreshSelection() const;
    void setAutoRefreshSelection(bool value);

    /// The data version the object was read with.
    int getVersion() const { return mVersion; }
    /// The standard output settings and client texts, an empty selection, refresh on;
    /// version, history and migration record stay.
    void setToDefaults() override;

    /// The host's audit of the record (its own data needs none); its status.
    [[nodiscard]] Korv::ErrorStatus audit(KvDbAuditInfo* info);
    void displayName(QelRmCString& name) const;
    short QelBirthVersion() const;
    short QelCurrentVersion() const;
    /// The framework class version read last.
    short qelVersion() const { return mQelVersion; }

    /// The shared reading inside the framework's filing guard.
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;

protected:
    void dwgOutOwnFields(KvDbDwgFiler* filer) const override;
    std::function<void()> dwgInOwnFields(KvDbDwgFiler* filer) override;
    /// Keeps the framework version it read, also when the rest is refused.
    [[nodiscard]] Korv::ErrorStatus readVersionHead(KvDbDwgFiler* filer, short& frameworkVersion,
                                                    short& objectVersion) override;

private:
    QzArray<CString> mGaebInfo;
    QzArray<CString> mOwnerInfo;
    KvDbObjectIdArray mExtMatSelection;
    bool mAutoRefreshSelection = true;
    short mQelVersion = 0;
};
