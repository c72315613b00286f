// A filer over one named xrecord of an extension dictionary.
#include "ZevaBaseDb/QelVoDRecordFiller.h"

#include "kvcore/KvApDocManager.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbXrecord.h"

using Korv::ErrorStatus;

QelVoDRecordFiller::QelVoDRecordFiller(const CString& name, const bool& forWriting, const int& version)
    : mName(name), mVersion(version) {
    if (forWriting) {
        mHead = kvutBuildList(170, version, 0);
        mCursor = mHead;
        if (!mHead) mStatus = Korv::eKeyOrClassMissing;
    }
    if (mName.IsEmpty()) mStatus = Korv::eDataMissing;
}

QelVoDRecordFiller::~QelVoDRecordFiller() {
    if (mHead) kvutRelRb(mHead);
}

// ---- writing --------------------------------------------------------------------------
ErrorStatus QelVoDRecordFiller::link(resbuf* item) {
    if (!item) return Korv::eNothingThere;
    mCursor->rbnext = item;
    mCursor = item;
    return mStatus;
}

ErrorStatus QelVoDRecordFiller::writeBool(const bool& v) {
    if (!mCursor) return Korv::eNothingThere;
    return link(kvutBuildList(290, v ? 1 : 0, 0));
}
ErrorStatus QelVoDRecordFiller::writeDouble(const double& v) {
    if (!mCursor) return Korv::eNothingThere;
    return link(kvutBuildList(40, v, 0));
}
ErrorStatus QelVoDRecordFiller::writeInt16(const short& v) {
    if (!mCursor) return Korv::eNothingThere;
    return link(kvutBuildList(70, static_cast<int>(v), 0));
}
ErrorStatus QelVoDRecordFiller::writeInt32(const int& v) {
    if (!mCursor) return Korv::eNothingThere;
    return link(kvutBuildList(90, v, 0));
}
ErrorStatus QelVoDRecordFiller::writeString(const CString& v) {
    if (!mCursor) return Korv::eNothingThere;
    return link(kvutBuildList(1, static_cast<const wchar_t*>(v), 0));
}

ErrorStatus QelVoDRecordFiller::writePointer(const KvDbObjectId& id, int code) {
    if (!mCursor) return Korv::eNothingThere;
    ads_name name;
    bool valid = kvdbGetAdsName(name, id) == Korv::eOk;
    writeBool(valid);
    if (valid) {
        resbuf* item = kvutBuildList(code, name, 0);
        if (!item) return Korv::eNothingThere;
        return link(item);
    }
    return mStatus;
}
ErrorStatus QelVoDRecordFiller::writeHardPointerId(const KvDbObjectId& id) { return writePointer(id, 340); }
ErrorStatus QelVoDRecordFiller::writeSoftPointerId(const KvDbObjectId& id) { return writePointer(id, 330); }

ErrorStatus QelVoDRecordFiller::writeDataToObj(KvDbObject* object) {
    if (mStatus != Korv::eOk) return mStatus;
    if (!mHead) {
        // A filer made for reading has nothing to store.
        fail(Korv::eNothingThere);
        return mStatus;
    }
    if (!object || !object->isWriteEnabled() || object->isNewObject()) {
        fail(Korv::eDataMissing);
        return mStatus;
    }
    if (object->extensionDictionary().isNull())
        (void)object->createExtensionDictionary(); // open for write here; a missing dictionary shows below
    if (object->extensionDictionary().isNull()) {
        fail(Korv::eNullId);
        return mStatus;
    }
    fail(setData(object->extensionDictionary()));
    return mStatus;
}

ErrorStatus QelVoDRecordFiller::setData(const KvDbObjectId& xdictId) {
    KvAxDocLock lock(kvdbHostApplicationServices()->workingDatabase());
    if (lock.lockStatus() != Korv::eOk && lock.lockStatus() != Korv::eNotApplicable) return lock.lockStatus();
    KvDbDictionary* dict = nullptr;
    ErrorStatus es = kvdbOpenObject(dict, xdictId, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    KvDbObjectId xid;
    if (dict->getAt(mName, xid) != Korv::eOk) {
        es = dict->upgradeOpen();
        if (es != Korv::eOk) {
            dict->close();
            return es;
        }
        KvDbXrecord* created = new KvDbXrecord();
        es = dict->setAt(mName, created, xid);
        if (es != Korv::eOk) {
            delete created;
            dict->close();
            return es;
        }
        created->close();
    }
    dict->close();
    KvDbXrecord* xr = nullptr;
    es = kvdbOpenObject(xr, xid, KvDb::kForWrite);
    if (es != Korv::eOk) return es;
    es = xr->setFromRbChain(mHead);
    xr->close();
    return es;
}

// ---- reading --------------------------------------------------------------------------
ErrorStatus QelVoDRecordFiller::readDataFromObj(const KvDbObject* object) {
    if (mStatus != Korv::eOk) return mStatus;
    if (!object || !object->isReadEnabled() || object->extensionDictionary().isNull()) {
        fail(Korv::eDataMissing);
        return mStatus;
    }
    ErrorStatus es = getData(object->extensionDictionary());
    if (es != Korv::eOk) return es;
    // An xrecord without the version item (or without items) is not ours.
    if (!mHead || mHead->restype != 170) {
        fail(Korv::eWrongItemType);
        return mStatus;
    }
    mVersion = mHead->resval.rint;
    mCursor = mHead->rbnext;
    return mStatus;
}

ErrorStatus QelVoDRecordFiller::getData(const KvDbObjectId& xdictId) {
    if (mHead) kvutRelRb(mHead);
    mHead = mCursor = nullptr;
    KvDbDictionary* dict = nullptr;
    ErrorStatus es = kvdbOpenObject(dict, xdictId, KvDb::kForRead);
    if (es != Korv::eOk) {
        fail(es);
        return es;
    }
    KvDbObjectId xid;
    es = dict->getAt(mName, xid);
    dict->close();
    if (es != Korv::eOk) {
        fail(es);
        return es;
    }
    KvDbXrecord* xr = nullptr;
    es = kvdbOpenObject(xr, xid, KvDb::kForRead);
    if (es != Korv::eOk) {
        fail(es);
        return es;
    }
    es = xr->rbChain(mHead);
    xr->close();
    fail(es);
    return es;
}

ErrorStatus QelVoDRecordFiller::readItem(int code, resbuf*& item) {
    item = nullptr;
    if (!mCursor) return Korv::eNothingThere;
    if (mCursor->restype != code) {
        fail(Korv::eWrongItemType);
        return Korv::eWrongItemType;
    }
    item = mCursor;
    mCursor = mCursor->rbnext;
    return Korv::eOk;
}

namespace {
// What the typed readers share: a missing or mistyped item clears the value and is returned;
// a present one is converted and the filer's standing status returned.
template <typename T, typename Convert>
[[nodiscard]] ErrorStatus deliver(ErrorStatus read, const resbuf* item, ErrorStatus standing, T& v, Convert convert) {
    if (read != Korv::eOk) {
        v = T();
        return read;
    }
    v = convert(item->resval);
    return standing;
}
} // namespace

ErrorStatus QelVoDRecordFiller::readBool(bool& v) {
    resbuf* item = nullptr;
    ErrorStatus es = readItem(290, item);
    return deliver(es, item, mStatus, v, [](const auto& r) { return r.rint != 0; });
}
ErrorStatus QelVoDRecordFiller::readDouble(double& v) {
    resbuf* item = nullptr;
    ErrorStatus es = readItem(40, item);
    return deliver(es, item, mStatus, v, [](const auto& r) { return r.rreal; });
}
ErrorStatus QelVoDRecordFiller::readInt16(short& v) {
    resbuf* item = nullptr;
    ErrorStatus es = readItem(70, item);
    return deliver(es, item, mStatus, v, [](const auto& r) { return static_cast<short>(r.rint); });
}
ErrorStatus QelVoDRecordFiller::readInt32(int& v) {
    resbuf* item = nullptr;
    ErrorStatus es = readItem(90, item);
    return deliver(es, item, mStatus, v, [](const auto& r) { return static_cast<int>(r.rlong); });
}
ErrorStatus QelVoDRecordFiller::readString(CString& v) {
    resbuf* item = nullptr;
    ErrorStatus es = readItem(1, item);
    return deliver(es, item, mStatus, v, [](const auto& r) { return CString(r.rstring ? r.rstring : L""); });
}

// A pointer that no longer resolves reads as null without error; a failure
// recorded before is never cleared by a successful pointer read.
ErrorStatus QelVoDRecordFiller::readPointer(KvDbObjectId& id, int code) {
    id.setNull();
    resbuf* flag = nullptr;
    ErrorStatus es = readItem(290, flag);
    fail(es);
    if (es != Korv::eOk || flag->resval.rint == 0) return mStatus;
    resbuf* item = nullptr;
    es = readItem(code, item);
    if (es == Korv::eNothingThere) return es;
    if (es != Korv::eOk) return mStatus;
    KvDbObjectId got;
    if (kvdbGetObjectId(got, item->resval.rlname) == Korv::eOk) id = got;
    return mStatus;
}
ErrorStatus QelVoDRecordFiller::readHardPointerId(KvDbObjectId& id) { return readPointer(id, 340); }
ErrorStatus QelVoDRecordFiller::readSoftPointerId(KvDbObjectId& id) { return readPointer(id, 330); }
