/// \file The tender settings object: access, defaults, filing, versions and migration.
#include "ZevaGaebExportDb/ZevaDbVarsGaebExport.h"

#include "ZevaBaseDb/ZevaDbSettingsSupport.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaDbDxfFiling.h"
#include "ZevaBaseDb/ZevaDbFiling.h"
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

ZevaDbVarsGaebExport::ZevaDbVarsGaebExport() : ZevaDbVarsOf(kVersion) { setToDefaults(); }
ZevaDbVarsGaebExport::~ZevaDbVarsGaebExport() = default;

Korv::ErrorStatus ZevaDbVarsGaebExport::open(ZevaDbVarsGaebExport*& out, const KvDbObjectId& id, KvDb::OpenMode mode,
                                             bool openErased) {
    return zg::openTyped(out, id, mode, openErased);
}

Korv::ErrorStatus ZevaDbVarsGaebExport::openTrans(ZevaDbVarsGaebExport*& out, const KvDbObjectId& id,
                                                  KvDb::OpenMode mode, bool openErased) {
    return zg::openTypedTrans(out, id, mode, openErased);
}

ZevaDbVarsGaebExport* ZevaDbVarsGaebExport::getInDatabase(KvDb::OpenMode mode, KvDbDatabase* database) {
    ZevaDbVarsGaebExport* vars = nullptr;
    if (openVars(database, key(), vars, mode, true) != Korv::eOk) return nullptr;
    return vars;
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
    CStringArray gaeb, owner;
    KvDbObjectIdArray selection;
    bool refresh = true;
    migrateFrom(
        database, "needVarsMigrationToGaebExport", "getVarsDataGaebExport",
        [&](FARPROC fetch) {
            return reinterpret_cast<VarsExchange>(reinterpret_cast<void*>(fetch))(database, &gaeb, &owner, &selection,
                                                                                  &refresh);
        },
        [&](ZevaDbVarsGaebExport& vars) {
            toArray(gaeb, vars.mGaebInfo);
            toArray(owner, vars.mOwnerInfo);
            vars.mExtMatSelection = selection;
            vars.mAutoRefreshSelection = refresh;
        });
}

void ZevaDbVarsGaebExport::migrateToOldVars(KvDbDatabase* database) {
    CStringArray gaeb, owner;
    KvDbObjectIdArray selection;
    bool refresh = true;
    migrateTo(
        database, "setVarsDataGaebExport",
        [&](const ZevaDbVarsGaebExport& vars) {
            fromArray(vars.mGaebInfo, gaeb);
            fromArray(vars.mOwnerInfo, owner);
            selection = vars.mExtMatSelection;
            refresh = vars.mAutoRefreshSelection;
        },
        [&](FARPROC store) {
            (void)reinterpret_cast<VarsExchange>(reinterpret_cast<void*>(store))(database, &gaeb, &owner, &selection,
                                                                                 &refresh);
        });
}

void ZevaDbVarsGaebExport::migrateVars(KvDbDatabase* database) {
    if (zeva::firstMigrationOf(gMigratedDrawing, database)) migrateFromOldVars(database);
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

void ZevaDbVarsGaebExport::displayName(QelRmCString& name) const { name = className(); }
short ZevaDbVarsGaebExport::QelBirthVersion() const { return zg::kBirthVersion; }
short ZevaDbVarsGaebExport::QelCurrentVersion() const { return zg::kClassVersion; }

void ZevaDbVarsGaebExport::dwgOutOwnFields(KvDbDwgFiler* f) const {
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

Korv::ErrorStatus ZevaDbVarsGaebExport::readVersionHead(KvDbDwgFiler* f, short& frameworkVersion,
                                                        short& objectVersion) {
    const Korv::ErrorStatus es = zeva::readVersions(f, frameworkVersion, objectVersion, kVersion);
    if (frameworkVersion != 0) mQelVersion = frameworkVersion;
    return es;
}

Korv::ErrorStatus ZevaDbVarsGaebExport::dwgInFields(KvDbDwgFiler* f) {
    Korv::ErrorStatus result = Korv::eOk;
    QelFilingScope scope(f, this, desc(), result);
    return result = ZevaDbVarsOf::dwgInFields(f);
}

// Every data version up to the current one has this layout. The lists are read into their own
// copies and taken over only when the stream held them whole.
std::function<void()> ZevaDbVarsGaebExport::dwgInOwnFields(KvDbDwgFiler* f) {
    const std::function<void()> nothing = [] {};
    QzArray<CString> texts[2];
    for (QzArray<CString>& list : texts) {
        Korv::UInt16 n = 0;
        if (f->filerStatus() != Korv::eOk || !readCount16(f, n)) return nothing;
        std::wstring text;
        for (Korv::UInt16 i = 0; i < n; ++i) {
            if (f->readString(text) != Korv::eOk) return nothing;
            list.Add(CString(text.c_str()));
        }
    }
    Korv::UInt16 n = 0;
    if (!readCount16(f, n)) return nothing;
    KvDbObjectIdArray ids;
    for (Korv::UInt16 i = 0; i < n; ++i) {
        KvDbSoftPointerId id;
        if (f->readSoftPointerId(&id) == Korv::eOk) ids.append(id);
        if (f->filerStatus() != Korv::eOk) return nothing;
    }
    bool refresh = true;
    if (f->readBool(&refresh) != Korv::eOk) return nothing;
    return [this, gaeb = texts[0], owner = texts[1], ids, refresh] {
        mGaebInfo = gaeb;
        mOwnerInfo = owner;
        mExtMatSelection = ids;
        mAutoRefreshSelection = refresh;
    };
}

// No DXF groups of its own: the object travels in a DXF file with its filed data.
Korv::ErrorStatus ZevaDbVarsGaebExport::dxfOutFields(KvDbDxfFiler* filer) const {
    return zeva::dxfOutThroughBase(filer, [&] { return QelDbVars::dxfOutFields(filer); });
}

Korv::ErrorStatus ZevaDbVarsGaebExport::audit(KvDbAuditInfo* info) { return kvdbAuditObject(this, info); }
