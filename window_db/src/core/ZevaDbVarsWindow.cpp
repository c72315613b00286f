/// \file The window settings object: defaults, access, version history and build stamp, filing
/// and the exchange with the migrator module.
#include "ZevaWindowDb/ZevaDbVarsWindow.h"

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaDbDxfFiling.h"
#include "ZevaBaseDb/ZevaDbFiling.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelFilingScope.h"

KvRxObject* ZevaDbVarsWindow::pseudoConstructor() {
    try {
        return new ZevaDbVarsWindow();
    } catch (...) { return nullptr; }
}

ZEVA_DEFINE_RX(ZevaDbVarsWindow,
               zw::registerDbKind(L"ZevaDbVarsWindow", L"QelDbVars", &ZevaDbVarsWindow::pseudoConstructor))

void ZevaDbVarsWindow::rxInit(KvRxAppNameChangeFuncPtr appNameChange) {
    if (zeva::alreadyRegistered(className(), gpDesc)) return;
    gpDesc = zw::registerDbKind(className(), L"QelDbVars", &pseudoConstructor, appNameChange);
}

ZevaDbVarsWindow::ZevaDbVarsWindow() {
    mHistory.SetSize(0, 8);
    setToDefaults();
}
ZevaDbVarsWindow::~ZevaDbVarsWindow() = default;

ZevaDbVarsWindow* ZevaDbVarsWindow::get(KvDb::OpenMode mode, KvDbDatabase* database) {
    KvDbObject* obj = nullptr;
    if (ZevaDbApp::getVarsObject(key(), database, obj, desc(), mode) != Korv::eOk || obj == nullptr)
        return nullptr;
    auto* vars = cast(obj);
    if (vars == nullptr) obj->close();
    return vars;
}

bool ZevaDbVarsWindow::getIsAProxy() {
    KvDbDatabase* db =
        kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
    return ZevaDbApp::isVarsAProxy(key(), db, [](KvDbObject* object) -> const QzArray<QzVarsVersionData>* {
        const auto* vars = cast(object);
        return vars != nullptr && vars->mVersion == kVersion && vars->mHistory.GetSize() > 0 ? &vars->mHistory
                                                                                             : nullptr;
    });
}

void ZevaDbVarsWindow::setToDefaults() { mProjectionNumber = 1; }

Korv::ErrorStatus ZevaDbVarsWindow::setToStandard(KvDbDatabase* db) {
    Korv::ErrorStatus es = QelDbVars::setToStandard(db);
    setToDefaults();
    return es;
}

void ZevaDbVarsWindow::displayName(QelRmCString& out) const { out = className(); }

// ---- versions ----

void ZevaDbVarsWindow::getVersionHistory(QzArray<QzVarsVersionData>& out) const {
    assertReadEnabled();
    out = mHistory;
}

void ZevaDbVarsWindow::getBuildHistory(QzArray<CString>& out) const {
    assertReadEnabled();
    out.RemoveAll();
    for (INT_PTR i = 0; i < mHistory.GetSize(); ++i) out.Add(mHistory[i].buildNumber);
}

void ZevaDbVarsWindow::cleanBuildHistory() {
    assertWriteEnabled();
    mHistory.RemoveAll();
}

void ZevaDbVarsWindow::setBuild() {
    if (ZevaDbApp::isCurrentBuildLast(mHistory)) return;
    assertWriteEnabled();
    mHistory.Add(QzVarsVersionData::current());
}

void ZevaDbVarsWindow::setMigrationData(const QzVarsMigrationData& data,
                                        const QzArray<QzVarsVersionData>& history) {
    assertWriteEnabled();
    mMigration = data;
    mHistory = history;
}

// ---- filing ----

Korv::ErrorStatus ZevaDbVarsWindow::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbVars::dwgOutFields(filer); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = zeva::writeVersions(filer, kVersion); es != Korv::eOk) return es;
    ZevaDbApp::dwgOutFieldsVars(filer, mHistory, mMigration);
    filer->writeUInt32(mProjectionNumber);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbVarsWindow::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbVars::dwgInFields(filer); es != Korv::eOk) return es;
    short framework = 0, version = 0;
    if (Korv::ErrorStatus es = zeva::readVersions(filer, framework, version, kVersion); es != Korv::eOk)
        return es;
    // Read into locals first: a damaged record leaves the object as it was.
    QzArray<QzVarsVersionData> history;
    QzVarsMigrationData migration;
    ZevaDbApp::dwgInFieldsVars(filer, history, migration);
    Korv::UInt32 number = 1;
    filer->readUInt32(&number);
    if (Korv::ErrorStatus es = filer->filerStatus(); es != Korv::eOk) return es;
    mVersion = version;
    mHistory = history;
    mMigration = migration;
    mProjectionNumber = number;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbVarsWindow::dxfInFields(KvDbDxfFiler* filer) {
    return zeva::dxfInThroughBase(filer, [&] { return QelDbVars::dxfInFields(filer); });
}

// The window settings answer 1 where the other modules' settings answer 2: a DXF file then
// holds no window settings, and a drawing read from it makes new ones with their defaults.
Korv::ErrorStatus ZevaDbVarsWindow::dxfOutFields(KvDbDxfFiler* filer) const {
    if (!qelbase::dxfOutAllowed(filer)) return Korv::eNotImplemented;
    return QelDbVars::dxfOutFields(filer);
}

// ---- migration ----

namespace {
KvDbDatabase* gLastMigrated = nullptr;
// The migrator's exchange of the window settings: drawing and the projection number's address.
typedef bool (*WindowVarsFn)(KvDbDatabase*, unsigned*);
} // namespace

void ZevaDbVarsWindow::migrateVars(KvDbDatabase* database) {
    if (zeva::firstMigrationOf(gLastMigrated, database)) migrateFromOldVars(database);
}

void ZevaDbVarsWindow::migrateFromOldVars(KvDbDatabase* database) {
    QzArray<QzVarsVersionData> history;
    history.SetSize(0, 8);
    QzVarsMigrationData migration;
    FARPROC fetch = nullptr;
    if (!ZevaDbApp::needVarsMigration(database, "needVarsMigrationToWindow", "getVarsDataWindow", history,
                                      migration, fetch) ||
        fetch == nullptr)
        return;
    unsigned number = 1;
    if (!reinterpret_cast<WindowVarsFn>(reinterpret_cast<void*>(fetch))(database, &number)) return;
    ZevaDbVarsWindow* vars = get(KvDb::kForWrite, database);
    if (vars == nullptr) return;
    vars->mProjectionNumber = number;
    vars->mHistory = history;
    vars->mMigration = migration;
    vars->close();
}

void ZevaDbVarsWindow::migrateToOldVars(KvDbDatabase* database) {
    FARPROC fn = nullptr;
    if (!ZevaDbApp::getMigrationToOldVarsFunc("setVarsDataWindow", fn) || fn == nullptr) return;
    ZevaDbVarsWindow* vars = get(KvDb::kForRead, database);
    if (vars == nullptr) return;
    unsigned number = vars->mProjectionNumber;
    vars->close();
    (void)reinterpret_cast<WindowVarsFn>(reinterpret_cast<void*>(fn))(database, &number);
}
