/// \file The tender settings object: access, filing, versions and migration.
#include "ZevaGaebExportDb/ZevaDbVarsGaebExport.h"

#include "ZevaBaseDb/ZevaDbApp.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbHostApplicationServices.h"

ZG_DEFINE_DB(ZevaDbVarsGaebExport, L"QelDbVars")

ZevaDbVarsGaebExport::ZevaDbVarsGaebExport() = default;
ZevaDbVarsGaebExport::~ZevaDbVarsGaebExport() = default;

ZevaDbVarsGaebExport* ZevaDbVarsGaebExport::get(KvDb::OpenMode mode, KvDbDatabase* database) {
    KvDbObject* obj = nullptr;
    if (ZevaDbApp::getVarsObject(key(), database, obj, desc(), mode) != Korv::eOk || obj == nullptr) return nullptr;
    auto* vars = cast(obj);
    if (vars == nullptr) obj->close();
    return vars;
}

bool ZevaDbVarsGaebExport::getIsAProxy() {
    KvDbDatabase* db = kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
    return ZevaDbApp::isVarsAProxy(key(), db, [](KvDbObject* object) -> const QzArray<QzVarsVersionData>* {
        const auto* vars = cast(object);
        return vars != nullptr && vars->mVersion == kVersion ? &vars->mHistory : nullptr;
    });
}

void ZevaDbVarsGaebExport::migrateFromOldVars(KvDbDatabase* database) {
    QzArray<QzVarsVersionData> history;
    QzVarsMigrationData migration;
    FARPROC fetch = nullptr;
    if (!ZevaDbApp::needVarsMigration(database, "needVarsMigrationToGaebExport", "getVarsDataGaebExport", history,
                                      migration, fetch) ||
        fetch == nullptr)
        return;
    // The migrator's exchange: drawing, GAEB and owner information, selections, refresh switch.
    using Fetch = bool (*)(KvDbDatabase*, QzArray<CString>*, QzArray<CString>*, KvDbObjectIdArray*, bool*);
    QzArray<CString> gaeb, owner;
    KvDbObjectIdArray selections;
    bool refresh = false;
    auto f = reinterpret_cast<Fetch>(reinterpret_cast<void*>(fetch));
    if (!f(database, &gaeb, &owner, &selections, &refresh)) return;
    ZevaDbVarsGaebExport* vars = get(KvDb::kForWrite, database);
    if (vars == nullptr) return;
    vars->mGaebInfo = gaeb;
    vars->mOwnerInfo = owner;
    vars->mExtMatSelection = selections;
    vars->mAutoRefreshSelection = refresh;
    vars->mHistory = history;
    vars->close();
}

bool ZevaDbVarsGaebExport::getAutoRefreshSelection() const {
    assertReadEnabled();
    return mAutoRefreshSelection;
}
void ZevaDbVarsGaebExport::setAutoRefreshSelection(bool value) {
    assertWriteEnabled();
    mAutoRefreshSelection = value;
}
void ZevaDbVarsGaebExport::getExtMatSelection(KvDbObjectIdArray& ids) const {
    assertReadEnabled();
    ids = mExtMatSelection;
}
void ZevaDbVarsGaebExport::setExtMatSelection(const KvDbObjectIdArray& ids) {
    assertWriteEnabled();
    mExtMatSelection = ids;
}
void ZevaDbVarsGaebExport::getGAOgaebInfo(QzArray<CString>& texts) const {
    assertReadEnabled();
    texts = mGaebInfo;
}
void ZevaDbVarsGaebExport::setGAOgaebInfo(const QzArray<CString>& texts) {
    assertWriteEnabled();
    mGaebInfo = texts;
}
void ZevaDbVarsGaebExport::getGAOownerInfo(QzArray<CString>& texts) const {
    assertReadEnabled();
    texts = mOwnerInfo;
}
void ZevaDbVarsGaebExport::setGAOownerInfo(const QzArray<CString>& texts) {
    assertWriteEnabled();
    mOwnerInfo = texts;
}
void ZevaDbVarsGaebExport::getVersionHistory(QzArray<QzVarsVersionData>& out) const {
    assertReadEnabled();
    out = mHistory;
}
void ZevaDbVarsGaebExport::getBuildHistory(QzArray<CString>& out) const {
    out.RemoveAll();
    for (INT_PTR i = 0; i < mHistory.GetSize(); ++i) out.Add(mHistory[i].buildNumber);
}
void ZevaDbVarsGaebExport::cleanBuildHistory() {
    assertWriteEnabled();
    mHistory.RemoveAll();
}
void ZevaDbVarsGaebExport::setBuild() {
    const QzVarsVersionData current = QzVarsVersionData::current();
    if (mHistory.GetSize() > 0 && mHistory[mHistory.GetSize() - 1] == current) return;
    assertWriteEnabled();
    mHistory.Add(current);
}

namespace {
void writeTexts(KvDbDwgFiler* f, const QzArray<CString>& texts) {
    f->writeUInt32(static_cast<Korv::UInt32>(texts.GetSize()));
    for (const CString& t : texts) f->writeString(t);
}
Korv::ErrorStatus readTexts(KvDbDwgFiler* f, QzArray<CString>& texts) {
    texts.RemoveAll();
    Korv::UInt32 n = 0;
    if (Korv::ErrorStatus es = f->readUInt32(&n); es != Korv::eOk) return es;
    if (n > f->bytesLeft()) return Korv::eInvalidFormat;
    std::wstring text;
    for (Korv::UInt32 i = 0; i < n; ++i) {
        if (Korv::ErrorStatus es = f->readString(text); es != Korv::eOk) return es;
        texts.Add(CString(text.c_str()));
    }
    return Korv::eOk;
}
} // namespace

Korv::ErrorStatus ZevaDbVarsGaebExport::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbVars::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kVersion);
    ZevaDbApp::dwgOutFieldsVars(f, mHistory, QzVarsMigrationData());
    f->writeBool(mAutoRefreshSelection);
    f->writeUInt32(static_cast<Korv::UInt32>(mExtMatSelection.length()));
    for (int i = 0; i < mExtMatSelection.length(); ++i) f->writeSoftPointerId(mExtMatSelection[i]);
    writeTexts(f, mGaebInfo);
    writeTexts(f, mOwnerInfo);
    return f->filerStatus();
}

Korv::ErrorStatus ZevaDbVarsGaebExport::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbVars::dwgInFields(f); es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    if (Korv::ErrorStatus es = f->readInt16(&version); es != Korv::eOk) return es;
    if (version > kVersion) return Korv::eNewerVersion;
    QzArray<QzVarsVersionData> history;
    QzVarsMigrationData migration;
    ZevaDbApp::dwgInFieldsVars(f, history, migration);
    bool refresh = false;
    f->readBool(&refresh);
    Korv::UInt32 n = 0;
    if (Korv::ErrorStatus es = f->readUInt32(&n); es != Korv::eOk) return es;
    if (n > f->bytesLeft()) return Korv::eInvalidFormat;
    KvDbObjectIdArray ids;
    for (Korv::UInt32 i = 0; i < n; ++i) {
        KvDbSoftPointerId id;
        if (Korv::ErrorStatus es = f->readSoftPointerId(&id); es != Korv::eOk) return es;
        ids.append(id);
    }
    QzArray<CString> gaeb, owner;
    if (Korv::ErrorStatus es = readTexts(f, gaeb); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = readTexts(f, owner); es != Korv::eOk) return es;
    mVersion = version;
    mHistory = history;
    mAutoRefreshSelection = refresh;
    mExtMatSelection = ids;
    mGaebInfo = gaeb;
    mOwnerInfo = owner;
    return f->filerStatus();
}
