#pragma once
#include <cstdint>
#include <utility>
/// \file The per-drawing settings of the priorities module, under "ZEVA_VARS_PRIORITIES" in the
/// drawing's "QEL_VARS" dictionary: the version history of the builds that saved the drawing,
/// the migration record, which pairs of building-object classes do not cut each other, whether
/// plans follow the German drawing rules, whether the host's own representations are hidden and
/// the style catalogue. Its run-time class carries the priorities service (ZevaIfPriorities).
#include <string>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzVarsVersionData.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesRx.h"
#include "mfcx/CString.h"
#include "qelbase/QelDbVars.h"
#include "qelbase/QelRmCString.h"

class ZEVA_PRIORITIESDB_API ZevaDbVarsPriorities : public QelDbVars {
public:
    ZP_DECLARE_MEMBERS(ZevaDbVarsPriorities);
    static void rxInit(KvRxAppNameChangeFuncPtr appNameChange);

    /// Class indices of the relation masks (bit b of mask a: classes a and b do not cut each
    /// other; the stair has no mask, its relation is bit 6 of the other class's mask).
    enum PriorityIndex { kWall = 0, kStructural, kSlab, kRoof, kRoofSlab, kMassElement, kStair };

    static constexpr short kVersion = 102;
    static const wchar_t* key() { return L"ZEVA_VARS_PRIORITIES"; }

    ZevaDbVarsPriorities();
    ~ZevaDbVarsPriorities() override;

    /// The drawing's object (null: the working drawing), created on demand, opened in `mode`;
    /// null when it cannot be had or is not of this class. The caller closes it.
    static ZevaDbVarsPriorities* get(KvDb::OpenMode mode, KvDbDatabase* database = nullptr);
    /// Whether the working drawing's settings are a proxy or come from a newer build.
    static bool getIsAProxy();
    static void migrateFromOldVars(KvDbDatabase* database);
    /// Hands ignore-all, the masks, the German representation and the hide switch to the
    /// migrator, so that the earlier product's settings stay in step; nothing without it.
    static void migrateToOldVars(KvDbDatabase* database);
    /// Migrates a drawing once, before its first object of the module is read; null forgets it.
    static void migrateVars(KvDbDatabase* database);
    /// The serial number of the drawing migrateVars ran for last (0 after a reset).
    static uint64_t lastMigratedSerial();

    // Relation masks and the ignore-all switch: the caller holds the object open in the right
    // mode; no undo is recorded.
    int prioWall() const { return mMasks[kWall]; }
    int prioStructural() const { return mMasks[kStructural]; }
    int prioSlab() const { return mMasks[kSlab]; }
    int prioRoof() const { return mMasks[kRoof]; }
    int prioRoofSlab() const { return mMasks[kRoofSlab]; }
    int prioMasselement() const { return mMasks[kMassElement]; }
    void setPrioWall(int mask) { mMasks[kWall] = mask; }
    void setPrioStructural(int mask) { mMasks[kStructural] = mask; }
    void setPrioSlab(int mask) { mMasks[kSlab] = mask; }
    void setPrioRoof(int mask) { mMasks[kRoof] = mask; }
    void setPrioRoofSlab(int mask) { mMasks[kRoofSlab] = mask; }
    void setPrioMasselement(int mask) { mMasks[kMassElement] = mask; }
    bool prioIgnoreAll() const { return mIgnoreAll; }
    void setPrioIgnoreAll(bool on) { mIgnoreAll = on; }
    /// Whether the relation of classes a and b is switched off: bit b of a's mask (a stair, 6,
    /// reads from the other class's mask). (6, 6) is no question and answers false.
    bool getRelation(int a, int b) const {
        if (a == kStair) std::swap(a, b);
        return a >= 0 && a < 6 && b >= 0 && b < 32 && (mMasks[a] & (1 << b)) != 0;
    }
    /// The mask of class index 0 to 5 (0 outside).
    int mask(int index) const { return index >= 0 && index < 6 ? mMasks[index] : 0; }

    bool IsGermanRepOn() const {
        assertReadEnabled();
        return mGermanRep;
    }
    void setGermanRepOnOff(bool on) {
        assertWriteEnabled();
        mGermanRep = on;
    }
    bool hideQELReps() const {
        assertReadEnabled();
        return mHideQelReps;
    }
    void setHideQELReps(bool on) {
        assertWriteEnabled();
        mHideQelReps = on;
    }
    bool catalogFromDrawing() const {
        assertReadEnabled();
        return mCatalogFromDrawing;
    }
    void setCatalogFromDrawing(bool on) {
        assertWriteEnabled();
        mCatalogFromDrawing = on;
    }
    const std::wstring& styleCatalogName() const {
        assertReadEnabled();
        return mCatalogName;
    }
    void setStyleCatalogName(const std::wstring& name) {
        assertWriteEnabled();
        mCatalogName = name;
    }

    /// The migrated number for settings converted through the 2010 format, else the filed version.
    int getVersion() const;
    short classVersion() const { return mVersion; }
    void getVersionHistory(QzArray<QzVarsVersionData>& out) const;
    void getBuildHistory(QzArray<CString>& out) const;
    void cleanBuildHistory() { mHistory.RemoveAll(); }
    /// Appends this build's entry unless it is the last one already.
    void setBuild();
    const QzVarsMigrationData& migrationData() const {
        assertReadEnabled();
        return mMigration;
    }
    /// Replaces history and migration record (the migrator's and the tests' way in).
    void setMigrationData(const QzVarsMigrationData& data, const QzArray<QzVarsVersionData>& history);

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
    bool mIgnoreAll = false;
    int mMasks[6] = {0, 0, 0, 0, 0, 0};
    bool mGermanRep = true;
    bool mHideQelReps = false;
    std::wstring mCatalogName;
    bool mCatalogFromDrawing = false;
};
