#pragma once
/// \file The drawing utilities' settings of a drawing, a class of the architecture library:
/// filed as "ZEVA_VARS_UTIL" in the "QEL_VARS" dictionary, made on first `get`. It keeps the
/// version history of the builds that saved the drawing, the migration record, the text-style
/// counter of the utilities plug-in and its layer display order. The utilities database only
/// attaches its service to the run-time class and stamps the running build on save.
#include <string>
#include <vector>

#include "kvdb/KvDbObjectId.h"
#include "qelbase/QelDbVars.h"

/// One entry of the version history: product version, major, minor, build, patch, comment.
struct KV_EXPORT ZevaVarsUtilVersion {
    std::wstring productVersion, majorVersion, minorVersion, buildNumber, patchNumber, comment;
    bool operator==(const ZevaVarsUtilVersion& o) const;
    bool operator!=(const ZevaVarsUtilVersion& o) const { return !(*this == o); }
};

class KV_EXPORT ZevaDbVarsUtil : public QelDbVars {
public:
    KV_DECLARE_MEMBERS(ZevaDbVarsUtil);
    /// The filed record version; version 1 had no layer display order.
    static constexpr Korv::Int16 kVersion = 2;
    static const wchar_t* key() { return L"ZEVA_VARS_UTIL"; }

    ZevaDbVarsUtil();
    ~ZevaDbVarsUtil() override;

    /// The settings object of `db` (null: the working drawing), made when missing, opened in
    /// `mode`; null when there is no drawing, the open fails or the object is a proxy. The
    /// caller closes it.
    static ZevaDbVarsUtil* get(KvDb::OpenMode mode, KvDbDatabase* db = nullptr);
    /// Whether the drawing (null: the working drawing) holds its settings only as a proxy.
    static bool getIsAProxy(KvDbDatabase* db = nullptr);
    /// Raises settings filed in an older record version to the current one and records the
    /// conversion in the migration record and the history (comment "MIGRATED"); nothing for
    /// current settings, a proxy or a drawing without settings.
    static void migrateFromOldVars(KvDbDatabase* db);
    /// migrateFromOldVars once per drawing: again only after another drawing was migrated.
    static void migrateVars(KvDbDatabase* db);
    /// Hands changed values to the form older releases read. The stand-in keeps no such form:
    /// it answers false and changes nothing.
    static bool migrateToOldVars(KvDbDatabase* db);
    /// The entry of the running build (product 2020, 22, 0, build 101, patch 00, "VTRN").
    static ZevaVarsUtilVersion runningBuild();

    /// Appends the running build to the history unless it is the last entry (write open).
    void setBuild();
    /// The filed record version (the current one for new objects).
    int getVersion() const {
        assertReadEnabled();
        return mVersion;
    }
    const std::vector<ZevaVarsUtilVersion>& versionHistory() const {
        assertReadEnabled();
        return mHistory;
    }
    void setVersionHistory(const std::vector<ZevaVarsUtilVersion>& history);
    void cleanBuildHistory();
    /// Whether and from which record version the object was migrated.
    bool migrated() const {
        assertReadEnabled();
        return mMigrated;
    }
    Korv::Int16 migratedFromVersion() const {
        assertReadEnabled();
        return mMigratedFrom;
    }

    Korv::UInt16 textStyleNo() const {
        assertReadEnabled();
        return mTextStyleNo;
    }
    void setTextStyleNo(Korv::UInt16 value);
    const std::vector<std::wstring>& layersDisplayOrder() const {
        assertReadEnabled();
        return mLayers;
    }
    void setLayersDisplayOrder(const std::vector<std::wstring>& layers);

    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* db) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    Korv::Int16 mVersion = kVersion;
    std::vector<ZevaVarsUtilVersion> mHistory;
    bool mMigrated = false;
    Korv::Int16 mMigratedFrom = 0;
    Korv::UInt16 mTextStyleNo = 0;
    std::vector<std::wstring> mLayers;
};
