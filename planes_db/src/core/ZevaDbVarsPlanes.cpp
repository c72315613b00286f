/// \file The planes settings object: registration, the (empty) own fields and the exchange with
/// the migrator module; history, build stamp and the rest of the filing are ZevaDbVarsBase's.
#include "ZevaPlanesDb/ZevaDbVarsPlanes.h"

#include "ZevaBaseDb/ZevaDbApp.h"

ZEVA_DEFINE_CTOR(ZevaDbVarsPlanes)

ZEVA_DEFINE_RX(ZevaDbVarsPlanes,
               zpl::registerDbKind(L"ZevaDbVarsPlanes", L"QelDbVars", &ZevaDbVarsPlanes::pseudoConstructor))

void ZevaDbVarsPlanes::rxInit(KvRxAppNameChangeFuncPtr appNameChange) {
    if (zeva::alreadyRegistered(className(), gpDesc)) return;
    gpDesc = zpl::registerDbKind(className(), L"QelDbVars", &pseudoConstructor, appNameChange);
}

ZevaDbVarsPlanes::ZevaDbVarsPlanes() : ZevaDbVarsOf(kVersion) { setToDefaults(); }
ZevaDbVarsPlanes::~ZevaDbVarsPlanes() = default;

void ZevaDbVarsPlanes::setToDefaults() {}

void ZevaDbVarsPlanes::displayName(QelRmCString& out) const { out = className(); }

void ZevaDbVarsPlanes::dwgOutOwnFields(KvDbDwgFiler*) const {}

std::function<void()> ZevaDbVarsPlanes::dwgInOwnFields(KvDbDwgFiler*) {
    return [] {};
}

namespace {
uint64_t gLastMigrated = 0;
typedef bool (*PlanesVarsFn)(KvDbDatabase*);
} // namespace

void ZevaDbVarsPlanes::migrateVars(KvDbDatabase* database) {
    if (zeva::firstMigrationOf(gLastMigrated, database)) migrateFromOldVars(database);
}

void ZevaDbVarsPlanes::migrateFromOldVars(KvDbDatabase* database) {
    migrateFrom(
        database, "needVarsMigrationToPlanes", "getVarsDataPlanes",
        [&](FARPROC fetch) { return reinterpret_cast<PlanesVarsFn>(reinterpret_cast<void*>(fetch))(database); },
        [](ZevaDbVarsPlanes&) {});
}

void ZevaDbVarsPlanes::migrateToOldVars(KvDbDatabase* database) {
    migrateTo(
        database, "setVarsDataPlanes", [](const ZevaDbVarsPlanes&) {},
        [&](FARPROC fn) { (void)reinterpret_cast<PlanesVarsFn>(reinterpret_cast<void*>(fn))(database); });
}
