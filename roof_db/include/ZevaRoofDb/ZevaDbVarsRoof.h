#pragma once
/// \file The per-drawing settings of the roof module, under "ZEVA_VARS_ROOF" in the drawing's
/// "QEL_VARS" dictionary: the version history of the builds that saved the drawing, the
/// migration record of a drawing converted from the earlier product, the block that holds the
/// host windows of the roof windows, and whether dormers draw their outline rectangle. Its
/// run-time class carries the roof service (ZevaIfDormex).
#include <cstdint>
#include "ZevaBaseDb/ZevaDbVarsBase.h"
#include "ZevaRoofDb/ZevaRoofRx.h"
#include "kvrx/KvRxAppNameChange.h"
#include "qelbase/QelRmCString.h"

class ZEVA_ROOFDB_API ZevaDbVarsRoof : public ZevaDbVarsOf<ZevaDbVarsRoof> {
public:
    ZR_DECLARE_MEMBERS(ZevaDbVarsRoof);
    /// rxInit with the host's callback for changes of the registered application name.
    static void rxInit(KvRxAppNameChangeFuncPtr appNameChange);

    /// The object's own filing version.
    static constexpr short kVersion = 101;
    static const wchar_t* key() { return L"ZEVA_VARS_ROOF"; }

    ZevaDbVarsRoof();
    ~ZevaDbVarsRoof() override;

    static void migrateFromOldVars(KvDbDatabase* database);
    static void migrateToOldVars(KvDbDatabase* database);
    /// Migrates a drawing once, before its first roof object is read; null forgets the drawing.
    static void migrateVars(KvDbDatabase* database);
    /// The serial number of the drawing migrateVars ran for last (0 after a reset).
    static uint64_t lastMigratedSerial();

    /// The migrated value for a drawing of the earlier product, else the class version.
    int getVersion() const;
    short classVersion() const { return mVersion; }

    KvDbObjectId rwBlockId() const {
        assertReadEnabled();
        return mRwBlockId;
    }
    void setRwBlockId(KvDbObjectId id) {
        assertWriteEnabled();
        mRwBlockId = id;
    }
    bool showDormerRectangle() const {
        assertReadEnabled();
        return mShowDormerRectangle;
    }
    void setShowDormerRectangle(bool on) {
        assertWriteEnabled();
        mShowDormerRectangle = on;
    }

    void setToDefaults() override;
    void displayName(QelRmCString& out) const;

    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;

protected:
    void dwgOutOwnFields(KvDbDwgFiler* filer) const override;
    std::function<void()> dwgInOwnFields(KvDbDwgFiler* filer) override;
    /// The version head as the roof objects read theirs: the drawing is migrated once, before
    /// the rest of the record is read.
    [[nodiscard]] Korv::ErrorStatus readVersionHead(KvDbDwgFiler* filer, short& frameworkVersion,
                                                    short& objectVersion) override;

private:
    KvDbObjectId mRwBlockId;
    bool mShowDormerRectangle = true;
};
