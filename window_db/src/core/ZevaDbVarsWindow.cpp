/// \file The window settings object: defaults, its own field's filing and the exchange with the
/// migrator module; history, build stamp and the rest of the filing are ZevaDbVarsBase's.
#include "ZevaWindowDb/ZevaDbVarsWindow.h"

#include "ZevaBaseDb/ZevaDbApp.h"
#include "kvdb/KvDbDwgFiler.h"
#include "qelbase/QelFilingScope.h"

ZEVA_DEFINE_CTOR(ZevaDbVarsWindow)

ZEVA_DEFINE_RX(ZevaDbVarsWindow,
               zw::registerDbKind(L"ZevaDbVarsWindow", L"QelDbVars", &ZevaDbVarsWindow::pseudoConstructor))

void ZevaDbVarsWindow::rxInit(KvRxAppNameChangeFuncPtr appNameChange) {
    if (zeva::alreadyRegistered(className(), gpDesc)) return;
    gpDesc = zw::registerDbKind(className(), L"QelDbVars", &pseudoConstructor, appNameChange);
}

ZevaDbVarsWindow::ZevaDbVarsWindow() : ZevaDbVarsOf(kVersion) { setToDefaults(); }
ZevaDbVarsWindow::~ZevaDbVarsWindow() = default;

void ZevaDbVarsWindow::setToDefaults() { mProjectionNumber = 1; }

void ZevaDbVarsWindow::displayName(QelRmCString& out) const { out = className(); }

// ---- filing ----

void ZevaDbVarsWindow::dwgOutOwnFields(KvDbDwgFiler* filer) const { filer->writeUInt32(mProjectionNumber); }

std::function<void()> ZevaDbVarsWindow::dwgInOwnFields(KvDbDwgFiler* filer) {
    Korv::UInt32 number = 1;
    filer->readUInt32(&number);
    return [this, number] { mProjectionNumber = number; };
}

// The window settings answer 1 where the other modules' settings answer 2: a DXF file then
// holds no window settings, and a drawing read from it makes new ones with their defaults.
Korv::ErrorStatus ZevaDbVarsWindow::dxfOutFields(KvDbDxfFiler* filer) const {
    if (!qelbase::dxfOutAllowed(filer)) return Korv::eNotImplemented;
    return QelDbVars::dxfOutFields(filer);
}

// ---- migration ----

namespace {
uint64_t gLastMigrated = 0;
// The migrator's exchange of the window settings: drawing and the projection number's address.
typedef bool (*WindowVarsFn)(KvDbDatabase*, unsigned*);
} // namespace

void ZevaDbVarsWindow::migrateVars(KvDbDatabase* database) {
    if (zeva::firstMigrationOf(gLastMigrated, database)) migrateFromOldVars(database);
}

void ZevaDbVarsWindow::migrateFromOldVars(KvDbDatabase* database) {
    unsigned number = 1;
    migrateFrom(
        database, "needVarsMigrationToWindow", "getVarsDataWindow",
        [&](FARPROC fetch) {
            return reinterpret_cast<WindowVarsFn>(reinterpret_cast<void*>(fetch))(database, &number);
        },
        [&](ZevaDbVarsWindow& vars) { vars.mProjectionNumber = number; });
}

void ZevaDbVarsWindow::migrateToOldVars(KvDbDatabase* database) {
    unsigned number = 1;
    migrateTo(
        database, "setVarsDataWindow", [&](const ZevaDbVarsWindow& vars) { number = vars.mProjectionNumber; },
        [&](FARPROC fn) { (void)reinterpret_cast<WindowVarsFn>(reinterpret_cast<void*>(fn))(database, &number); });
}
