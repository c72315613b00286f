#pragma once
/// \file The per-drawing settings of the window module, under "ZEVA_VARS_WINDOW" in the
/// drawing's "QEL_VARS" dictionary: the version history of the builds that saved the drawing,
/// the migration record of a drawing converted from the earlier product, and the window
/// projection number, a running number the window plug-in hands to the framework's window and
/// reveal geometry for each projection. Its run-time class carries the window service.
#include "ZevaBaseDb/ZevaDbVarsBase.h"
#include "ZevaWindowDb/ZevaWindowRx.h"
#include "kvrx/KvRxAppNameChange.h"
#include "qelbase/QelRmCString.h"

class ZEVA_WINDOWDB_API ZevaDbVarsWindow : public ZevaDbVarsOf<ZevaDbVarsWindow> {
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

    void setToDefaults() override;
    void displayName(QelRmCString& out) const;

    /// No DXF groups of its own (input as every settings object); output answers 1 when the
    /// filer refuses it, which leaves the object out of a DXF file.
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;

protected:
    void dwgOutOwnFields(KvDbDwgFiler* filer) const override;
    std::function<void()> dwgInOwnFields(KvDbDwgFiler* filer) override;

private:
    unsigned mProjectionNumber = 1;
};
