/// \file The priorities settings object: defaults, access, version history and build stamp,
/// filing and the exchange with the migrator module.
#include "ZevaPrioritiesDb/ZevaDbVarsPriorities.h"

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaDbDxfFiling.h"
#include "ZevaBaseDb/ZevaDbFiling.h"
#include "kvdb/KvDbDwgFiler.h"

ZP_DEFINE_CTOR(ZevaDbVarsPriorities)
ZEVA_DEFINE_RX(ZevaDbVarsPriorities,
               zp::registerDbKind(L"ZevaDbVarsPriorities", L"QelDbVars", &ZevaDbVarsPriorities::pseudoConstructor))

void ZevaDbVarsPriorities::rxInit(KvRxAppNameChangeFuncPtr appNameChange) {
    if (zeva::alreadyRegistered(className(), gpDesc)) return;
    gpDesc = zp::registerDbKind(className(), L"QelDbVars", &pseudoConstructor, appNameChange);
}

ZevaDbVarsPriorities::ZevaDbVarsPriorities() { setToDefaults(); }
ZevaDbVarsPriorities::~ZevaDbVarsPriorities() = default;

ZevaDbVarsPriorities* ZevaDbVarsPriorities::get(KvDb::OpenMode mode, KvDbDatabase* database) {
    KvDbObject* obj = nullptr;
    if (ZevaDbApp::getVarsObject(key(), database, obj, desc(), mode) != Korv::eOk || obj == nullptr) return nullptr;
    auto* vars = cast(obj);
    if (vars == nullptr) obj->close();
    return vars;
}

bool ZevaDbVarsPriorities::getIsAProxy() {
    return ZevaDbApp::isVarsAProxy(
        key(), zp::workingDrawing(), [](KvDbObject* object) -> const QzArray<QzVarsVersionData>* {
            const auto* vars = cast(object);
            return vars != nullptr && vars->mVersion == kVersion && vars->mHistory.GetSize() > 0 ? &vars->mHistory
                                                                                                 : nullptr;
        });
}

void ZevaDbVarsPriorities::setToDefaults() {
    mIgnoreAll = false;
    for (int& m : mMasks) m = 0;
    mGermanRep = true;
    mHideQelReps = false;
    mCatalogName.clear();
    mCatalogFromDrawing = false;
}

Korv::ErrorStatus ZevaDbVarsPriorities::setToStandard(KvDbDatabase* db) {
    Korv::ErrorStatus es = QelDbVars::setToStandard(db);
    setToDefaults();
    return es;
}

void ZevaDbVarsPriorities::displayName(QelRmCString& out) const {
    out = zp::moduleText(5036).c_str();
    if (out.IsEmpty()) out = className();
}

// ---- versions ----

int ZevaDbVarsPriorities::getVersion() const { return ZevaDbApp::varsVersion(mHistory, mMigration, mVersion); }

void ZevaDbVarsPriorities::getVersionHistory(QzArray<QzVarsVersionData>& out) const {
    assertReadEnabled();
    out = mHistory;
}

void ZevaDbVarsPriorities::getBuildHistory(QzArray<CString>& out) const {
    assertReadEnabled();
    out.RemoveAll();
    for (INT_PTR i = 0; i < mHistory.GetSize(); ++i) out.Add(mHistory[i].buildNumber);
}

void ZevaDbVarsPriorities::setBuild() {
    if (ZevaDbApp::isCurrentBuildLast(mHistory)) return;
    assertWriteEnabled();
    mHistory.Add(QzVarsVersionData::current());
}

void ZevaDbVarsPriorities::setMigrationData(const QzVarsMigrationData& data,
                                            const QzArray<QzVarsVersionData>& history) {
    assertWriteEnabled();
    mMigration = data;
    mHistory = history;
}

// ---- filing ----

Korv::ErrorStatus ZevaDbVarsPriorities::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbVars::dwgOutFields(filer); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = zeva::writeVersions(filer, kVersion); es != Korv::eOk) return es;
    ZevaDbApp::dwgOutFieldsVars(filer, mHistory, mMigration);
    filer->writeBool(mIgnoreAll);
    // The wall mask stands twice, as the format has always had it.
    filer->writeInt32(mMasks[kWall]);
    for (int m : mMasks) filer->writeInt32(m);
    filer->writeBool(mGermanRep);
    filer->writeBool(mHideQelReps);
    filer->writeString(mCatalogName);
    filer->writeBoolean(mCatalogFromDrawing ? 1 : 0);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbVarsPriorities::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbVars::dwgInFields(filer); es != Korv::eOk) return es;
    short framework = 0, version = 0;
    if (Korv::ErrorStatus es = zp::readVersions(filer, this, framework, version, kVersion); es != Korv::eOk) return es;
    // Read into locals first: a damaged record leaves the object as it was.
    QzArray<QzVarsVersionData> history;
    QzVarsMigrationData migration;
    ZevaDbApp::dwgInFieldsVars(filer, history, migration);
    bool ignoreAll = false, german = true, hide = false, fromDrawing = false;
    Korv::Int32 masks[6] = {0, 0, 0, 0, 0, 0};
    filer->readBool(&ignoreAll);
    filer->readInt32(&masks[kWall]);
    for (Korv::Int32& m : masks) filer->readInt32(&m);
    filer->readBool(&german);
    filer->readBool(&hide);
    std::wstring catalog;
    if (version > 101) {
        filer->readString(catalog);
        Korv::Boolean b = 0;
        filer->readBoolean(&b);
        fromDrawing = b != 0;
    }
    if (Korv::ErrorStatus es = filer->filerStatus(); es != Korv::eOk) return es;
    mVersion = version;
    mHistory = history;
    mMigration = migration;
    mIgnoreAll = ignoreAll;
    for (int i = 0; i < 6; ++i) mMasks[i] = masks[i];
    mGermanRep = german;
    mHideQelReps = hide;
    mCatalogName = catalog;
    mCatalogFromDrawing = fromDrawing;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbVarsPriorities::dxfInFields(KvDbDxfFiler* filer) {
    return zeva::dxfInThroughBase(filer, [&] { return QelDbVars::dxfInFields(filer); });
}

Korv::ErrorStatus ZevaDbVarsPriorities::dxfOutFields(KvDbDxfFiler* filer) const {
    return zeva::dxfOutThroughBase(filer, [&] { return QelDbVars::dxfOutFields(filer); });
}

// ---- migration ----

namespace {
uint64_t gLastMigrated = 0;
// The migrator's exchange of the priorities settings: drawing, ignore-all, the six masks, the
// German representation and the hide switch.
typedef bool (*PrioritiesVarsFn)(KvDbDatabase*, bool*, int*, bool*, bool*);
} // namespace

uint64_t ZevaDbVarsPriorities::lastMigratedSerial() { return gLastMigrated; }

void ZevaDbVarsPriorities::migrateVars(KvDbDatabase* database) {
    if (zeva::firstMigrationOf(gLastMigrated, database)) migrateFromOldVars(database);
}

void ZevaDbVarsPriorities::migrateFromOldVars(KvDbDatabase* database) {
    QzArray<QzVarsVersionData> history;
    QzVarsMigrationData migration;
    FARPROC fetch = nullptr;
    if (!ZevaDbApp::needVarsMigration(database, "needVarsMigrationToPriorities", "getVarsDataPriorities", history,
                                      migration, fetch) ||
        fetch == nullptr)
        return;
    bool ignoreAll = false, german = true, hide = false;
    int masks[6] = {0, 0, 0, 0, 0, 0};
    if (!reinterpret_cast<PrioritiesVarsFn>(reinterpret_cast<void*>(fetch))(database, &ignoreAll, masks, &german,
                                                                            &hide))
        return;
    ZevaDbVarsPriorities* vars = get(KvDb::kForWrite, database);
    if (vars == nullptr) return;
    vars->mIgnoreAll = ignoreAll;
    for (int i = 0; i < 6; ++i) vars->mMasks[i] = masks[i];
    vars->mGermanRep = german;
    vars->mHideQelReps = hide;
    vars->mHistory = history;
    vars->mMigration = migration;
    vars->close();
}

void ZevaDbVarsPriorities::migrateToOldVars(KvDbDatabase* database) {
    FARPROC hand = nullptr;
    if (!ZevaDbApp::getMigrationToOldVarsFunc("setVarsDataPriorities", hand) || hand == nullptr) return;
    ZevaDbVarsPriorities* vars = get(KvDb::kForRead, database);
    if (vars == nullptr) return;
    bool ignoreAll = vars->mIgnoreAll, german = vars->mGermanRep, hide = vars->mHideQelReps;
    int masks[6];
    for (int i = 0; i < 6; ++i) masks[i] = vars->mMasks[i];
    vars->close();
    (void)reinterpret_cast<PrioritiesVarsFn>(reinterpret_cast<void*>(hand))(database, &ignoreAll, masks, &german,
                                                                            &hide);
}
