#pragma once
/// \file The per-drawing settings of the tender export, under "ZEVA_VARS_GAEBEXPORT"
/// in the drawing's "QEL_VARS" dictionary: the material selections, the automatic
/// refresh switch, the GAEB and owner information and the version history. Its run-time
/// class carries the tender service.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzVarsVersionData.h"
#include "ZevaGaebExportDb/ZevaGaebExportRx.h"
#include "mfcx/CString.h"
#include "qelbase/QelDbVars.h"

class ZEVA_GAEBDB_API ZevaDbVarsGaebExport : public QelDbVars {
public:
    ZG_DECLARE_MEMBERS(ZevaDbVarsGaebExport);

    static constexpr short kVersion = 101;
    static const wchar_t* key() { return L"ZEVA_VARS_GAEBEXPORT"; }

    ZevaDbVarsGaebExport();
    ~ZevaDbVarsGaebExport() override;

    /// The drawing's object (null: the working drawing), created when missing, opened
    /// in `mode`; null when it cannot be had. The caller closes it.
    static ZevaDbVarsGaebExport* get(KvDb::OpenMode mode, KvDbDatabase* database = nullptr);
    /// Whether the working drawing holds the object only as a proxy (a newer release filed it).
    static bool getIsAProxy();
    /// Copies tender settings from the older areas and quantities settings when the drawing needs it.
    static void migrateFromOldVars(KvDbDatabase* database);

    bool getAutoRefreshSelection() const;
    void setAutoRefreshSelection(bool value);
    void getExtMatSelection(KvDbObjectIdArray& ids) const;
    void setExtMatSelection(const KvDbObjectIdArray& ids);
    void getGAOgaebInfo(QzArray<CString>& texts) const;
    void setGAOgaebInfo(const QzArray<CString>& texts);
    void getGAOownerInfo(QzArray<CString>& texts) const;
    void setGAOownerInfo(const QzArray<CString>& texts);
    int getVersion() const { return mVersion; }
    void getVersionHistory(QzArray<QzVarsVersionData>& out) const;
    void getBuildHistory(QzArray<CString>& out) const;
    void cleanBuildHistory();
    /// Appends the running version to the history unless the last entry equals it.
    void setBuild();

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    int mVersion = kVersion;
    bool mAutoRefreshSelection = false;
    KvDbObjectIdArray mExtMatSelection;
    QzArray<CString> mGaebInfo;
    QzArray<CString> mOwnerInfo;
    QzArray<QzVarsVersionData> mHistory;
};
