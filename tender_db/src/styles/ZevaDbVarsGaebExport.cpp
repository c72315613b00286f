/// \file The tender settings object: access, defaults, filing, versions and migration.
#include "ZevaGaebExportDb/ZevaDbVarsGaebExport.h"

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaDbDxfFiling.h"
#include "ZevaGaebExportDb/ZgPersistent.h"
#include "kvdb/KvDbAuditInfo.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbDxfFiler.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbXrefObjectId.h"
#include "mfcx/collections.h"
#include "qelbase/QelFilingScope.h"
#include "qelbase/QelRmCString.h"

ZG_DEFINE_DB(ZevaDbVarsGaebExport, L"QelDbVars")

namespace {
/// The drawing migrateVars ran for last, by its serial number (0: none).
uint64_t gMigratedDrawing = 0;
constexpr int kOwnerTexts = 12;
} // namespace

ZevaDbVarsGaebExport::ZevaDbVarsGaebExport() { setToDefaults(); }
ZevaDbVarsGaebExport::~ZevaDbVarsGaebExport() = default;

Korv::ErrorStatus ZevaDbVarsGaebExport::open(ZevaDbVarsGaebExport*& out, const KvDbObjectId& id, KvDb::OpenMode mode,
                                             bool openErased) {
    return zg::openTyped(out, id, mode, openErased);
}

Korv::ErrorStatus ZevaDbVarsGaebExport::openTrans(ZevaDbVarsGaebExport*& out, const KvDbObjectId& id,
                                                  KvDb::OpenMode mode, bool openErased) {
    return zg::openTypedTrans(out, id, mode, openErased);
}

ZevaDbVarsGaebExport* ZevaDbVarsGaebExport::get(KvDb::OpenMode mode, KvDbDatabase* database) {
    KvDbObject* obj = nullptr;
    if (ZevaDbApp::getVarsObject(key(), database, obj, desc(), mode) != Korv::eOk || obj == nullptr) return nullptr;
    auto* vars = cast(obj);
    if (vars == nullptr) obj->close();
    return vars;
}

ZevaDbVarsGaebExport* ZevaDbVarsGaebExport::getInDatabase(KvDb::OpenMode mode, KvDbDatabase* database) {
    ZevaDbVarsGaebExport* vars = nullptr;
    if (openVars(database, key(), vars, mode, true) != Korv::eOk) return nullptr;
    return vars;
}

bool ZevaDbVarsGaebExport::getIsAProxy() {
    KvDbDatabase* db = kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
    // Objects read with an older data version skip the history test.
    return ZevaDbApp::isVarsAProxy(key(), db, [](KvDbObject* object) -> const QzArray<QzVarsVersionData>* {
        const auto* vars = cast(object);
        return vars != nullptr && vars->mVersion == kVersion ? &vars->mHistory : nullptr;
    });
}

namespace {
// The migrator's exchange: drawing, output settings, client texts, manual selection, refresh switch.
using VarsExchange = bool (*)(KvDbDatabase*, CStringArray*, CStringArray*, KvDbObjectIdArray*, bool*);

void toArray(const CStringArray& in, QzArray<CString>& out) {
    out.RemoveAll();
    for (INT_PTR i = 0; i < in.GetSize(); ++i) out.Add(in[i]);
}
void fromArray(const QzArray<CString>& in, CStringArray& out) {
    out.RemoveAll();
    for (INT_PTR i = 0; i < in.GetSize(); ++i) out.Add(in[i]);
}
} // namespace

void ZevaDbVarsGaebExport::migrateFromOldVars(KvDbDatabase* database) {
    QzArray<QzVarsVersionData> history;
    QzVarsMigrationData migration;
    FARPROC fetch = nullptr;
    if (!ZevaDbApp::needVarsMigration(database, "needVarsMigrationToGaebExport", "getVarsDataGaebExport", history,
                                      migration, fetch) ||
        fetch == nullptr)
        return;
    CStringArray gaeb, owner;
    KvDbObjectIdArray selection;
    bool refresh = true;
    auto f = reinterpret_cast<VarsExchange>(reinterpret_cast<void*>(fetch));
    if (!f(database, &gaeb, &owner, &selection, &refresh)) return;
    ZevaDbVarsGaebExport* vars = get(KvDb::kForWrite, database);
    if (vars == nullptr) return;
    toArray(gaeb, vars->mGaebInfo);
    toArray(owner, vars->mOwnerInfo);
    vars->mExtMatSelection = selection;
    vars->mAutoRefreshSelection = refresh;
    vars->mHistory = history;
    vars->mMigration = migration;
    vars->close();
}

void ZevaDbVarsGaebExport::migrateToOldVars(KvDbDatabase* database) {
    FARPROC store = nullptr;
    if (!ZevaDbApp::getMigrationToOldVarsFunc("setVarsDataGaebExport", store) || store == nullptr) return;
    ZevaDbVarsGaebExport* vars = get(KvDb::kForRead, database);
    if (vars == nullptr) return;
    CStringArray gaeb, owner;
    fromArray(vars->mGaebInfo, gaeb);
    fromArray(vars->mOwnerInfo, owner);
    KvDbObjectIdArray selection = vars->mExtMatSelection;
    bool refresh = vars->mAutoRefreshSelection;
    vars->close();
    (void)reinterpret_cast<VarsExchange>(reinterpret_cast<void*>(store))(database, &gaeb, &owner, &selection, &refresh);
}

void ZevaDbVarsGaebExport::migrateVars(KvDbDatabase* database) {
    // A drawing made at the address of a closed one is another drawing: compare serials.
    const uint64_t serial = database != nullptr ? database->serialNumber() : 0;
    if (serial != 0 && serial == gMigratedDrawing) return;
    gMigratedDrawing = serial;
    if (database != nullptr) migrateFromOldVars(database);
}

const QzArray<CString>& ZevaDbVarsGaebExport::getGAOgaebInfo() const {
    assertReadEnabled();
    return mGaebInfo;
}
void ZevaDbVarsGaebExport::setGAOgaebInfo(const QzArray<CString>& texts) {
    assertWriteEnabled();
    mGaebInfo = texts;
}
const QzArray<CString>& ZevaDbVarsGaebExport::getGAOownerInfo() const {
    assertReadEnabled();
    return mOwnerInfo;
}
void ZevaDbVarsGaebExport::setGAOownerInfo(const QzArray<CString>& texts) {
    assertWriteEnabled();
    mOwnerInfo = texts;
}
const KvDbObjectIdArray& ZevaDbVarsGaebExport::getExtMatSelection() const {
    assertReadEnabled();
    return mExtMatSelection;
}
void ZevaDbVarsGaebExport::setExtMatSelection(const KvDbObjectIdArray& ids) {
    assertWriteEnabled();
    mExtMatSelection = ids;
}
bool ZevaDbVarsGaebExport::getAutoRefreshSelection() const {
    assertReadEnabled();
    return mAutoRefreshSelection;
}
void ZevaDbVarsGaebExport::setAutoRefreshSelection(bool value) {
    assertWriteEnabled();
    mAutoRefreshSelection = value;
}
void ZevaDbVarsGaebExport::getVersionHistory(QzArray<QzVarsVersionData>& out) const {
    assertReadEnabled();
    out = mHistory;
}
void ZevaDbVarsGaebExport::getBuildHistory(QzArray<CString>& out) const {
    assertReadEnabled();
    out.RemoveAll();
    for (INT_PTR i = 0; i < mHistory.GetSize(); ++i) out.Add(mHistory[i].buildNumber);
}
void ZevaDbVarsGaebExport::cleanBuildHistory() { mHistory.RemoveAll(); }

void ZevaDbVarsGaebExport::setBuild() {
    const QzVarsVersionData current = QzVarsVersionData::current();
    if (mHistory.GetSize() > 0 && mHistory[mHistory.GetSize() - 1] == current) return;
    assertWriteEnabled();
    mHistory.Add(current);
}

void ZevaDbVarsGaebExport::setToDefaults() {
    mGaebInfo.RemoveAll();
    for (const wchar_t* text : {L"D82", L"", L"EUR Euro", L"0", L"XML", L"0"}) mGaebInfo.Add(CString(text));
    while (mOwnerInfo.GetSize() > kOwnerTexts) mOwnerInfo.RemoveAt(mOwnerInfo.GetSize() - 1);
    while (mOwnerInfo.GetSize() < kOwnerTexts) mOwnerInfo.Add(CString());
    mOwnerInfo[0] = L"__";
    mOwnerInfo[5] = L"__";
    mExtMatSelection.removeAll();
    mAutoRefreshSelection = true;
}

Korv::ErrorStatus ZevaDbVarsGaebExport::setToStandard(KvDbDatabase* db) {
    const Korv::ErrorStatus es = QelDbVars::setToStandard(db);
    setToDefaults();
    return es;
}

void ZevaDbVarsGaebExport::displayName(QelRmCString& name) const { name = className(); }
short ZevaDbVarsGaebExport::QelBirthVersion() const { return zg::kBirthVersion; }
short ZevaDbVarsGaebExport::QelCurrentVersion() const { return zg::kClassVersion; }

Korv::ErrorStatus ZevaDbVarsGaebExport::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbVars::dwgOutFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = zg::writeFrame(f, kVersion); es != Korv::eOk) return es;
    ZevaDbApp::dwgOutFieldsVars(f, mHistory, mMigration);
    // The file form counts each list in 16 bits: longer lists are filed cut at 65535
    // entries, so that the count always matches what follows.
    auto writeTexts = [f](const QzArray<CString>& texts) {
        const INT_PTR n = texts.GetSize() > 0xFFFF ? 0xFFFF : texts.GetSize();
        f->writeUInt16(static_cast<Korv::UInt16>(n));
        for (INT_PTR i = 0; i < n; ++i) f->writeString(texts[i]);
    };
    writeTexts(mGaebInfo);
    writeTexts(mOwnerInfo);
    const int ids = mExtMatSelection.length() > 0xFFFF ? 0xFFFF : mExtMatSelection.length();
    f->writeUInt16(static_cast<Korv::UInt16>(ids));
    for (int i = 0; i < ids; ++i) f->writeSoftPointerId(mExtMatSelection[i]);
    f->writeBool(mAutoRefreshSelection);
    return f->filerStatus();
}

namespace {
/// Reads a 16-bit count that the stream can hold (each entry takes at least one
/// byte); false, the filer status set, when it cannot.
bool readCount16(KvDbDwgFiler* f, Korv::UInt16& n) {
    n = 0;
    if (f->readUInt16(&n) != Korv::eOk) return false;
    return kvdbCheckCount(f, n, 1) == Korv::eOk;
}
} // namespace

Korv::ErrorStatus ZevaDbVarsGaebExport::dwgInFields(KvDbDwgFiler* f) {
    Korv::ErrorStatus result = Korv::eOk;
    QelFilingScope scope(f, this, desc(), result);
    if ((result = QelDbVars::dwgInFields(f)) != Korv::eOk) return result;
    short classVersion = 0, version = 0;
    result = zg::readFrame(f, classVersion, version, kVersion);
    if (classVersion != 0) mQelVersion = classVersion;
    if (result != Korv::eOk) return result;
    // Every data version up to the current one has this layout. Lists are read into
    // their own copies and taken over only when the stream held them whole.
    QzArray<QzVarsVersionData> history;
    QzVarsMigrationData migration;
    ZevaDbApp::dwgInFieldsVars(f, history, migration);
    QzArray<CString> texts[2];
    for (QzArray<CString>& list : texts) {
        Korv::UInt16 n = 0;
        if (f->filerStatus() != Korv::eOk || !readCount16(f, n)) return result = f->filerStatus();
        std::wstring text;
        for (Korv::UInt16 i = 0; i < n; ++i) {
            if (f->readString(text) != Korv::eOk) return result = f->filerStatus();
            list.Add(CString(text.c_str()));
        }
    }
    Korv::UInt16 n = 0;
    if (!readCount16(f, n)) return result = f->filerStatus();
    KvDbObjectIdArray ids;
    for (Korv::UInt16 i = 0; i < n; ++i) {
        KvDbSoftPointerId id;
        if (f->readSoftPointerId(&id) == Korv::eOk) ids.append(id);
        if (f->filerStatus() != Korv::eOk) return result = f->filerStatus();
    }
    bool refresh = true;
    if (f->readBool(&refresh) != Korv::eOk) return result = f->filerStatus();
    mVersion = version;
    mHistory = history;
    mMigration = migration;
    mGaebInfo = texts[0];
    mOwnerInfo = texts[1];
    mExtMatSelection = ids;
    mAutoRefreshSelection = refresh;
    return result = f->filerStatus();
}

// No DXF groups of its own: the object travels in a DXF file with its filed data.
Korv::ErrorStatus ZevaDbVarsGaebExport::dxfInFields(KvDbDxfFiler* filer) {
    return zeva::dxfInThroughBase(filer, [&] { return QelDbVars::dxfInFields(filer); });
}

Korv::ErrorStatus ZevaDbVarsGaebExport::dxfOutFields(KvDbDxfFiler* filer) const {
    return zeva::dxfOutThroughBase(filer, [&] { return QelDbVars::dxfOutFields(filer); });
}

Korv::ErrorStatus ZevaDbVarsGaebExport::audit(KvDbAuditInfo* info) { return kvdbAuditObject(this, info); }
