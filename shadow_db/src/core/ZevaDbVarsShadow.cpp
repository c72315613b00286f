/// \file The shadow settings object: registration, DXF filing and the exchange with the migrator
/// module; history, build stamp and the DWG filing are ZevaDbVarsBase's.
#include "ZevaShadowDb/ZevaDbVarsShadow.h"

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaDbDxfFiling.h"

ZS_DEFINE_CTOR(ZevaDbVarsShadow)
ZEVA_DEFINE_RX(ZevaDbVarsShadow,
               zs::registerDbKind(L"ZevaDbVarsShadow", L"QelDbVars", &ZevaDbVarsShadow::pseudoConstructor))

void ZevaDbVarsShadow::rxInit(KvRxAppNameChangeFuncPtr appNameChange) {
    if (zeva::alreadyRegistered(className(), gpDesc)) return;
    gpDesc = zs::registerDbKind(className(), L"QelDbVars", &pseudoConstructor, appNameChange);
}

ZevaDbVarsShadow::ZevaDbVarsShadow() : ZevaDbVarsOf(kVersion) {}
ZevaDbVarsShadow::~ZevaDbVarsShadow() = default;

// No DXF groups of its own: the object travels in a DXF file with its filed data.
Korv::ErrorStatus ZevaDbVarsShadow::dxfOutFields(KvDbDxfFiler* filer) const {
    return zeva::dxfOutThroughBase(filer, [&] { return QelDbVars::dxfOutFields(filer); });
}

// ---- migration ----

namespace {
uint64_t gLastMigrated = 0;
// The migrator's exchange of the shadow settings: the drawing alone (there are no values).
typedef bool (*ShadowVarsFn)(KvDbDatabase*);
} // namespace

uint64_t ZevaDbVarsShadow::lastMigratedSerial() { return gLastMigrated; }

void ZevaDbVarsShadow::migrateVars(KvDbDatabase* database) {
    if (zeva::firstMigrationOf(gLastMigrated, database)) migrateFromOldVars(database);
}

void ZevaDbVarsShadow::migrateFromOldVars(KvDbDatabase* database) {
    migrateFrom(
        database, "needVarsMigrationToShadow", "getVarsDataShadow",
        [&](FARPROC fetch) { return reinterpret_cast<ShadowVarsFn>(reinterpret_cast<void*>(fetch))(database); },
        [](ZevaDbVarsShadow&) {});
}

void ZevaDbVarsShadow::migrateToOldVars(KvDbDatabase* database) {
    migrateTo(
        database, "setVarsDataShadow", [](const ZevaDbVarsShadow&) {},
        [&](FARPROC fn) { (void)reinterpret_cast<ShadowVarsFn>(reinterpret_cast<void*>(fn))(database); });
}
