// The shared part of the modules' settings objects: history, build stamp, migration record and
// their filing around the module's own fields.
#include "ZevaBaseDb/ZevaDbVarsBase.h"

#include "ZevaBaseDb/ZevaDbDxfFiling.h"
#include "ZevaBaseDb/ZevaDbFiling.h"
#include "kvdb/KvDbDwgFiler.h"

ZevaDbVarsBase::ZevaDbVarsBase(short currentVersion) : mCurrentVersion(currentVersion), mVersion(currentVersion) {
    mHistory.SetSize(0, 8);
}
ZevaDbVarsBase::~ZevaDbVarsBase() = default;

Korv::ErrorStatus ZevaDbVarsBase::setToStandard(KvDbDatabase* db) {
    Korv::ErrorStatus es = QelDbVars::setToStandard(db);
    setToDefaults();
    return es;
}

// ---- versions ----

void ZevaDbVarsBase::getVersionHistory(QzArray<QzVarsVersionData>& out) const {
    assertReadEnabled();
    out = mHistory;
}

void ZevaDbVarsBase::getBuildHistory(QzArray<CString>& out) const {
    assertReadEnabled();
    out.RemoveAll();
    for (INT_PTR i = 0; i < mHistory.GetSize(); ++i) out.Add(mHistory[i].buildNumber);
}

void ZevaDbVarsBase::cleanBuildHistory() {
    assertWriteEnabled();
    mHistory.RemoveAll();
}

void ZevaDbVarsBase::setBuild() {
    if (ZevaDbApp::isCurrentBuildLast(mHistory)) return;
    assertWriteEnabled();
    mHistory.Add(QzVarsVersionData::current());
}

void ZevaDbVarsBase::setMigrationData(const QzVarsMigrationData& data, const QzArray<QzVarsVersionData>& history) {
    assertWriteEnabled();
    mMigration = data;
    mHistory = history;
}

// ---- filing ----

Korv::ErrorStatus ZevaDbVarsBase::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbVars::dwgOutFields(filer); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = zeva::writeVersions(filer, mCurrentVersion); es != Korv::eOk) return es;
    ZevaDbApp::dwgOutFieldsVars(filer, mHistory, mMigration);
    dwgOutOwnFields(filer);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbVarsBase::readVersionHead(KvDbDwgFiler* filer, short& frameworkVersion, short& objectVersion) {
    return zeva::readVersions(filer, frameworkVersion, objectVersion, mCurrentVersion);
}

Korv::ErrorStatus ZevaDbVarsBase::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbVars::dwgInFields(filer); es != Korv::eOk) return es;
    short framework = 0, version = 0;
    if (Korv::ErrorStatus es = readVersionHead(filer, framework, version); es != Korv::eOk) return es;
    // Read into locals first: a damaged record leaves the object as it was.
    QzArray<QzVarsVersionData> history;
    QzVarsMigrationData migration;
    ZevaDbApp::dwgInFieldsVars(filer, history, migration);
    const std::function<void()> takeOwnFields = dwgInOwnFields(filer);
    if (Korv::ErrorStatus es = filer->filerStatus(); es != Korv::eOk) return es;
    mVersion = version;
    mHistory = history;
    mMigration = migration;
    takeOwnFields();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbVarsBase::dxfInFields(KvDbDxfFiler* filer) {
    return zeva::dxfInThroughBase(filer, [&] { return QelDbVars::dxfInFields(filer); });
}
