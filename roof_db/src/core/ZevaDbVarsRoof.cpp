/// \file The roof settings object: defaults, access, version history and build stamp, filing
/// and the exchange with the migrator module.
#include "ZevaRoofDb/ZevaDbVarsRoof.h"

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaDbDxfFiling.h"
#include "ZevaBaseDb/ZevaDbFiling.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbHostApplicationServices.h"

ZR_DEFINE_CTOR(ZevaDbVarsRoof)
ZEVA_DEFINE_RX(ZevaDbVarsRoof, zr::registerDbKind(L"ZevaDbVarsRoof", L"QelDbVars", &ZevaDbVarsRoof::pseudoConstructor))

void ZevaDbVarsRoof::rxInit(KvRxAppNameChangeFuncPtr appNameChange) {
    if (zeva::alreadyRegistered(className(), gpDesc)) return;
    gpDesc = zr::registerDbKind(className(), L"QelDbVars", &pseudoConstructor, appNameChange);
}

ZevaDbVarsRoof::ZevaDbVarsRoof() { setToDefaults(); }
ZevaDbVarsRoof::~ZevaDbVarsRoof() = default;

ZevaDbVarsRoof* ZevaDbVarsRoof::get(KvDb::OpenMode mode, KvDbDatabase* database) {
    KvDbObject* obj = nullptr;
    if (ZevaDbApp::getVarsObject(key(), database, obj, desc(), mode) != Korv::eOk || obj == nullptr) return nullptr;
    auto* vars = cast(obj);
    if (vars == nullptr) obj->close();
    return vars;
}

bool ZevaDbVarsRoof::getIsAProxy() {
    KvDbDatabase* db = kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
    return ZevaDbApp::isVarsAProxy(key(), db, [](KvDbObject* object) -> const QzArray<QzVarsVersionData>* {
        const auto* vars = cast(object);
        return vars != nullptr && vars->mVersion == kVersion && vars->mHistory.GetSize() > 0 ? &vars->mHistory
                                                                                             : nullptr;
    });
}

void ZevaDbVarsRoof::setToDefaults() {
    mRwBlockId = KvDbObjectId();
    mShowDormerRectangle = true;
}

Korv::ErrorStatus ZevaDbVarsRoof::setToStandard(KvDbDatabase* db) {
    Korv::ErrorStatus es = QelDbVars::setToStandard(db);
    setToDefaults();
    return es;
}

void ZevaDbVarsRoof::displayName(QelRmCString& out) const { out = className(); }

// ---- versions ----

int ZevaDbVarsRoof::getVersion() const { return ZevaDbApp::varsVersion(mHistory, mMigration, mVersion); }

void ZevaDbVarsRoof::getVersionHistory(QzArray<QzVarsVersionData>& out) const {
    assertReadEnabled();
    out = mHistory;
}

void ZevaDbVarsRoof::getBuildHistory(QzArray<CString>& out) const {
    assertReadEnabled();
    out.RemoveAll();
    for (INT_PTR i = 0; i < mHistory.GetSize(); ++i) out.Add(mHistory[i].buildNumber);
}

void ZevaDbVarsRoof::cleanBuildHistory() {
    assertWriteEnabled();
    mHistory.RemoveAll();
}

void ZevaDbVarsRoof::setBuild() {
    if (ZevaDbApp::isCurrentBuildLast(mHistory)) return;
    assertWriteEnabled();
    mHistory.Add(QzVarsVersionData::current());
}

void ZevaDbVarsRoof::setMigrationData(const QzVarsMigrationData& data, const QzArray<QzVarsVersionData>& history) {
    assertWriteEnabled();
    mMigration = data;
    mHistory = history;
}

// ---- filing ----

Korv::ErrorStatus ZevaDbVarsRoof::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbVars::dwgOutFields(filer); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = zeva::writeVersions(filer, kVersion); es != Korv::eOk) return es;
    ZevaDbApp::dwgOutFieldsVars(filer, mHistory, mMigration);
    filer->writeSoftPointerId(KvDbSoftPointerId(mRwBlockId));
    filer->writeBool(mShowDormerRectangle);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbVarsRoof::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbVars::dwgInFields(filer); es != Korv::eOk) return es;
    short framework = 0, version = 0;
    if (Korv::ErrorStatus es = zr::readVersions(filer, this, framework, version, kVersion); es != Korv::eOk) return es;
    // Read into locals first: a damaged record leaves the object as it was.
    QzArray<QzVarsVersionData> history;
    QzVarsMigrationData migration;
    ZevaDbApp::dwgInFieldsVars(filer, history, migration);
    KvDbSoftPointerId block;
    filer->readSoftPointerId(&block);
    bool show = true;
    filer->readBool(&show);
    if (Korv::ErrorStatus es = filer->filerStatus(); es != Korv::eOk) return es;
    mVersion = version;
    mHistory = history;
    mMigration = migration;
    mRwBlockId = block;
    mShowDormerRectangle = show;
    return Korv::eOk;
}

// No DXF groups of its own: the object travels in a DXF file with its filed data.
Korv::ErrorStatus ZevaDbVarsRoof::dxfInFields(KvDbDxfFiler* filer) {
    return zeva::dxfInThroughBase(filer, [&] { return QelDbVars::dxfInFields(filer); });
}

Korv::ErrorStatus ZevaDbVarsRoof::dxfOutFields(KvDbDxfFiler* filer) const {
    return zeva::dxfOutThroughBase(filer, [&] { return QelDbVars::dxfOutFields(filer); });
}

// ---- migration ----

namespace {
KvDbDatabase* gLastMigrated = nullptr;
// The migrator's exchange of the roof settings: drawing, roof-window block, switch (as 0/1).
typedef bool (*RoofVarsFn)(KvDbDatabase*, KvDbObjectId*, int*);
} // namespace

KvDbDatabase* ZevaDbVarsRoof::lastMigratedDrawing() { return gLastMigrated; }

void ZevaDbVarsRoof::migrateVars(KvDbDatabase* database) {
    if (zeva::firstMigrationOf(gLastMigrated, database)) migrateFromOldVars(database);
}

void ZevaDbVarsRoof::migrateFromOldVars(KvDbDatabase* database) {
    QzArray<QzVarsVersionData> history;
    QzVarsMigrationData migration;
    FARPROC fetch = nullptr;
    if (!ZevaDbApp::needVarsMigration(database, "needVarsMigrationToRoof", "getVarsDataRoof", history, migration,
                                      fetch) ||
        fetch == nullptr)
        return;
    KvDbObjectId block;
    int show = 1;
    if (!reinterpret_cast<RoofVarsFn>(reinterpret_cast<void*>(fetch))(database, &block, &show)) return;
    ZevaDbVarsRoof* vars = get(KvDb::kForWrite, database);
    if (vars == nullptr) return;
    vars->mRwBlockId = block;
    vars->mShowDormerRectangle = show != 0;
    vars->mHistory = history;
    vars->mMigration = migration;
    vars->close();
}

void ZevaDbVarsRoof::migrateToOldVars(KvDbDatabase* database) {
    FARPROC fn = nullptr;
    if (!ZevaDbApp::getMigrationToOldVarsFunc("setVarsDataRoof", fn) || fn == nullptr) return;
    ZevaDbVarsRoof* vars = get(KvDb::kForRead, database);
    if (vars == nullptr) return;
    KvDbObjectId block = vars->mRwBlockId;
    int show = vars->mShowDormerRectangle ? 1 : 0;
    vars->close();
    (void)reinterpret_cast<RoofVarsFn>(reinterpret_cast<void*>(fn))(database, &block, &show);
}
