/// \file The roof settings object: defaults, its own fields' filing and the exchange with the
/// migrator module; history, build stamp and the rest of the filing are ZevaDbVarsBase's.
#include "ZevaRoofDb/ZevaDbVarsRoof.h"

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaDbDxfFiling.h"
#include "kvdb/KvDbDwgFiler.h"

ZR_DEFINE_CTOR(ZevaDbVarsRoof)
ZEVA_DEFINE_RX(ZevaDbVarsRoof, zr::registerDbKind(L"ZevaDbVarsRoof", L"QelDbVars", &ZevaDbVarsRoof::pseudoConstructor))

void ZevaDbVarsRoof::rxInit(KvRxAppNameChangeFuncPtr appNameChange) {
    if (zeva::alreadyRegistered(className(), gpDesc)) return;
    gpDesc = zr::registerDbKind(className(), L"QelDbVars", &pseudoConstructor, appNameChange);
}

ZevaDbVarsRoof::ZevaDbVarsRoof() : ZevaDbVarsOf(kVersion) { setToDefaults(); }
ZevaDbVarsRoof::~ZevaDbVarsRoof() = default;

void ZevaDbVarsRoof::setToDefaults() {
    mRwBlockId = KvDbObjectId();
    mShowDormerRectangle = true;
}

void ZevaDbVarsRoof::displayName(QelRmCString& out) const { out = className(); }

int ZevaDbVarsRoof::getVersion() const { return ZevaDbApp::varsVersion(mHistory, mMigration, mVersion); }

// ---- filing ----

Korv::ErrorStatus ZevaDbVarsRoof::readVersionHead(KvDbDwgFiler* filer, short& frameworkVersion, short& objectVersion) {
    return zr::readVersions(filer, this, frameworkVersion, objectVersion, kVersion);
}

void ZevaDbVarsRoof::dwgOutOwnFields(KvDbDwgFiler* filer) const {
    filer->writeSoftPointerId(KvDbSoftPointerId(mRwBlockId));
    filer->writeBool(mShowDormerRectangle);
}

std::function<void()> ZevaDbVarsRoof::dwgInOwnFields(KvDbDwgFiler* filer) {
    KvDbSoftPointerId block;
    filer->readSoftPointerId(&block);
    bool show = true;
    filer->readBool(&show);
    return [this, block, show] {
        mRwBlockId = block;
        mShowDormerRectangle = show;
    };
}

// No DXF groups of its own: the object travels in a DXF file with its filed data.
Korv::ErrorStatus ZevaDbVarsRoof::dxfOutFields(KvDbDxfFiler* filer) const {
    return zeva::dxfOutThroughBase(filer, [&] { return QelDbVars::dxfOutFields(filer); });
}

// ---- migration ----

namespace {
uint64_t gLastMigrated = 0;
// The migrator's exchange of the roof settings: drawing, roof-window block, switch (as 0/1).
typedef bool (*RoofVarsFn)(KvDbDatabase*, KvDbObjectId*, int*);
} // namespace

uint64_t ZevaDbVarsRoof::lastMigratedSerial() { return gLastMigrated; }

void ZevaDbVarsRoof::migrateVars(KvDbDatabase* database) {
    if (zeva::firstMigrationOf(gLastMigrated, database)) migrateFromOldVars(database);
}

void ZevaDbVarsRoof::migrateFromOldVars(KvDbDatabase* database) {
    KvDbObjectId block;
    int show = 1;
    migrateFrom(
        database, "needVarsMigrationToRoof", "getVarsDataRoof",
        [&](FARPROC fetch) {
            return reinterpret_cast<RoofVarsFn>(reinterpret_cast<void*>(fetch))(database, &block, &show);
        },
        [&](ZevaDbVarsRoof& vars) {
            vars.mRwBlockId = block;
            vars.mShowDormerRectangle = show != 0;
        });
}

void ZevaDbVarsRoof::migrateToOldVars(KvDbDatabase* database) {
    KvDbObjectId block;
    int show = 1;
    migrateTo(
        database, "setVarsDataRoof",
        [&](const ZevaDbVarsRoof& vars) {
            block = vars.mRwBlockId;
            show = vars.mShowDormerRectangle ? 1 : 0;
        },
        [&](FARPROC fn) { (void)reinterpret_cast<RoofVarsFn>(reinterpret_cast<void*>(fn))(database, &block, &show); });
}
