#pragma once
/// \file The per-drawing settings of the shadow module, under "ZEVA_VARS_SHADOW" in the
/// drawing's "QEL_VARS" dictionary. It carries no shadow settings of its own: the version history
/// of the builds that saved the drawing and the migration record; its run-time class carries the
/// shadow service (ZevaIfShadow).
#include <cstdint>
#include "ZevaBaseDb/ZevaDbVarsBase.h"
#include "ZevaShadowDb/ZevaShadowRx.h"
#include "qelbase/QelRmCString.h"

class ZEVA_SHADOWDB_API ZevaDbVarsShadow : public ZevaDbVarsOf<ZevaDbVarsShadow> {
public:
    ZS_DECLARE_MEMBERS(ZevaDbVarsShadow);
    /// rxInit with the host's callback for changes of the registered application name.
    static void rxInit(KvRxAppNameChangeFuncPtr appNameChange);

    /// The object's own filing version.
    static constexpr short kVersion = 101;
    static const wchar_t* key() { return L"ZEVA_VARS_SHADOW"; }

    ZevaDbVarsShadow();
    ~ZevaDbVarsShadow() override;

    static void migrateFromOldVars(KvDbDatabase* database);
    static void migrateToOldVars(KvDbDatabase* database);
    /// Migrates a drawing once, before its first shadow style is read; null forgets the drawing.
    static void migrateVars(KvDbDatabase* database);
    /// The serial number of the drawing migrateVars ran for last (0 after a reset).
    static uint64_t lastMigratedSerial();

    short getVersion() const { return mVersion; }

    /// Nothing to set: the object has no settings of its own.
    void setToDefaults() override {}
    /// "ZevaDbVarsShadow".
    void displayName(QelRmCString& out) const { out = className(); }

    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;

protected:
    void dwgOutOwnFields(KvDbDwgFiler*) const override {}
    std::function<void()> dwgInOwnFields(KvDbDwgFiler*) override {
        return [] {};
    }
};
