// The drawing utilities' settings of a drawing.
#include "qelarch/ZevaDbVarsUtil.h"

#include "QelArchInternal.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbProxy.h"
#include "kvdb/KvDbXrefObjectId.h"

KV_DEFINE_MEMBERS_CREATABLE(ZevaDbVarsUtil, QelDbVars, 0, 0, 0, nullptr, nullptr)

namespace {

KvDbDatabase* drawingOrWorking(KvDbDatabase* db) {
    if (db != nullptr) return db;
    return kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
}

// The serial number of the drawing migrated last; migrateVars runs once per drawing. A
// drawing made later at the address of a deleted one has a serial of its own.
uint64_t gLastMigrated = 0;

void writeText(KvDbDwgFiler* f, const std::wstring& s) { f->writeString(s.c_str()); }

bool readCount(KvDbDwgFiler* f, Korv::Int16& n) {
    n = 0;
    f->readInt16(&n);
    if (f->filerStatus() != Korv::eOk) return false;
    if (n < 0) {
        f->setFilerStatus(Korv::eFileCorrupt);
        return false;
    }
    return kvdbCheckCount(f, static_cast<uint64_t>(n), 2) == Korv::eOk;
}

} // namespace

bool ZevaVarsUtilVersion::operator==(const ZevaVarsUtilVersion& o) const {
    return productVersion == o.productVersion && majorVersion == o.majorVersion && minorVersion == o.minorVersion &&
           buildNumber == o.buildNumber && patchNumber == o.patchNumber && comment == o.comment;
}

ZevaDbVarsUtil::ZevaDbVarsUtil() = default;
ZevaDbVarsUtil::~ZevaDbVarsUtil() = default;

ZevaVarsUtilVersion ZevaDbVarsUtil::runningBuild() { return {L"2020", L"22", L"0", L"101", L"00", L"VTRN"}; }

ZevaDbVarsUtil* ZevaDbVarsUtil::get(KvDb::OpenMode mode, KvDbDatabase* db) {
    ZevaDbVarsUtil* vars = nullptr;
    if (openVars(drawingOrWorking(db), key(), vars, mode, true) != Korv::eOk) return nullptr;
    return vars;
}

bool ZevaDbVarsUtil::getIsAProxy(KvDbDatabase* db) {
    db = drawingOrWorking(db);
    if (db == nullptr) return false;
    KvDbDictionary* nod = nullptr;
    if (db->getNamedObjectsDictionary(nod, KvDb::kForRead) != Korv::eOk) return false;
    KvDbObjectId varsId, id;
    const bool found = nod->getAt(L"QEL_VARS", varsId) == Korv::eOk;
    nod->close();
    if (!found) return false;
    KvDbDictionary* vars = nullptr;
    if (kvdbOpenObject(vars, varsId, KvDb::kForRead) != Korv::eOk) return false;
    const bool has = vars->getAt(key(), id) == Korv::eOk;
    vars->close();
    if (!has) return false;
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return false;
    const bool proxy = KvDbProxyObject::cast(object) != nullptr;
    object->close();
    return proxy;
}

void ZevaDbVarsUtil::migrateFromOldVars(KvDbDatabase* db) {
    db = drawingOrWorking(db);
    if (db == nullptr || getIsAProxy(db)) return;
    ZevaDbVarsUtil* vars = nullptr;
    if (openVars(db, key(), vars, KvDb::kForRead, false) != Korv::eOk) return;
    if (vars->mVersion < kVersion && vars->upgradeOpen() == Korv::eOk) {
        vars->mMigrated = true;
        vars->mMigratedFrom = vars->mVersion;
        ZevaVarsUtilVersion entry = runningBuild();
        entry.comment = L"MIGRATED";
        vars->mHistory.push_back(entry);
        vars->mVersion = kVersion;
    }
    vars->close();
}

void ZevaDbVarsUtil::migrateVars(KvDbDatabase* db) {
    if (db == nullptr || db->serialNumber() == gLastMigrated) return;
    gLastMigrated = db->serialNumber();
    migrateFromOldVars(db);
}

bool ZevaDbVarsUtil::migrateToOldVars(KvDbDatabase*) { return false; }

void ZevaDbVarsUtil::setBuild() {
    assertWriteEnabled();
    const ZevaVarsUtilVersion running = runningBuild();
    if (!mHistory.empty() && mHistory.back() == running) return;
    mHistory.push_back(running);
}

void ZevaDbVarsUtil::setVersionHistory(const std::vector<ZevaVarsUtilVersion>& history) {
    assertWriteEnabled();
    mHistory = history;
}

void ZevaDbVarsUtil::cleanBuildHistory() {
    assertWriteEnabled();
    mHistory.clear();
}

void ZevaDbVarsUtil::setTextStyleNo(Korv::UInt16 value) {
    assertWriteEnabled();
    mTextStyleNo = value;
}

void ZevaDbVarsUtil::setLayersDisplayOrder(const std::vector<std::wstring>& layers) {
    assertWriteEnabled();
    mLayers = layers;
}

Korv::ErrorStatus ZevaDbVarsUtil::setToStandard(KvDbDatabase* db) {
    if (Korv::ErrorStatus es = QelDbVars::setToStandard(db); es != Korv::eOk) return es;
    assertWriteEnabled();
    mTextStyleNo = 0;
    mLayers.clear();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbVarsUtil::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbVars::dwgOutFields(f); es != Korv::eOk) return es;
    if (mHistory.size() > 32767 || mLayers.size() > 32767) return Korv::eBadInput;
    f->writeInt16(kVersion);
    f->writeInt16(static_cast<Korv::Int16>(mHistory.size()));
    for (const ZevaVarsUtilVersion& v : mHistory) {
        for (const std::wstring* s :
             {&v.productVersion, &v.majorVersion, &v.minorVersion, &v.buildNumber, &v.patchNumber, &v.comment})
            writeText(f, *s);
    }
    f->writeBool(mMigrated);
    f->writeInt16(mMigratedFrom);
    f->writeUInt16(mTextStyleNo);
    f->writeInt16(static_cast<Korv::Int16>(mLayers.size()));
    for (const std::wstring& layer : mLayers) writeText(f, layer);
    return f->filerStatus();
}

Korv::ErrorStatus ZevaDbVarsUtil::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbVars::dwgInFields(f); es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    if (Korv::ErrorStatus es = qelarch::readVersion(f, kVersion, version); es != Korv::eOk) return es;
    // Read into locals: a damaged record leaves the object as it was.
    std::vector<ZevaVarsUtilVersion> history;
    Korv::Int16 n = 0;
    if (!readCount(f, n)) return f->filerStatus();
    for (Korv::Int16 i = 0; i < n; ++i) {
        ZevaVarsUtilVersion v;
        for (std::wstring* s :
             {&v.productVersion, &v.majorVersion, &v.minorVersion, &v.buildNumber, &v.patchNumber, &v.comment})
            f->readString(*s);
        history.push_back(v);
    }
    bool migrated = false;
    Korv::Int16 from = 0;
    Korv::UInt16 textStyleNo = 0;
    f->readBool(&migrated);
    f->readInt16(&from);
    f->readUInt16(&textStyleNo);
    std::vector<std::wstring> layers;
    if (version >= 2) {
        if (!readCount(f, n)) return f->filerStatus();
        for (Korv::Int16 i = 0; i < n; ++i) {
            std::wstring layer;
            f->readString(layer);
            layers.push_back(layer);
        }
    }
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    mVersion = version;
    mHistory = history;
    mMigrated = migrated;
    mMigratedFrom = from;
    mTextStyleNo = textStyleNo;
    mLayers = layers;
    return Korv::eOk;
}
