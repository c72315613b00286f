#pragma once
/// \file The per-drawing settings of the planes module, under "ZEVA_VARS_PLANES" in the
/// drawing's "QEL_VARS" dictionary: the version history of the builds that saved the drawing
/// and the migration record of a drawing converted from the earlier product; no planes
/// settings of their own. Its run-time class carries the planes service (ZevaIfPlanes).
#include "ZevaBaseDb/ZevaDbVarsBase.h"
#include "ZevaPlanesDb/ZevaPlanesRx.h"
#include "kvrx/KvRxAppNameChange.h"
#include "qelbase/QelRmCString.h"

class ZEVA_PLANESDB_API ZevaDbVarsPlanes : public ZevaDbVarsOf<ZevaDbVarsPlanes> {
public:
    ZPL_DECLARE_MEMBERS(ZevaDbVarsPlanes);
    /// rxInit with the host's callback for changes of the registered application name.
    static void rxInit(KvRxAppNameChangeFuncPtr appNameChange);

    /// The object's own filing version, the highest one read.
    static constexpr short kVersion = 101;
    static const wchar_t* key() { return L"ZEVA_VARS_PLANES"; }

    ZevaDbVarsPlanes();
    ~ZevaDbVarsPlanes() override;

    /// Takes history and migration record over from the migrator module; stops silently at
    /// the first missing piece.
    static void migrateFromOldVars(KvDbDatabase* database);
    /// Hands the drawing to the migrator module's older settings format; nothing without the
    /// migrator or without a settings object.
    static void migrateToOldVars(KvDbDatabase* database);
    /// migrateFromOldVars once per drawing, told apart by its serial number (a drawing made
    /// at a deleted one's address is migrated); null forgets the drawing.
    static void migrateVars(KvDbDatabase* database);

    int getVersion() const { return mVersion; }
    void setToDefaults() override;
    void displayName(QelRmCString& out) const;

protected:
    void dwgOutOwnFields(KvDbDwgFiler* filer) const override;
    std::function<void()> dwgInOwnFields(KvDbDwgFiler* filer) override;
};
