#pragma once
/// \file A filer over one named xrecord of an object's extension dictionary:
/// values are written one after another and stored behind a version item
/// (170), or loaded and read back in the same order.
///
/// The first failure is kept (the sticky status): later reads and writes of
/// single values, and successful pointer reads, do not clear it, and loading
/// and storing refuse to run while one is kept, so one look at filerStatus at
/// the end of a sequence tells whether all of it worked.
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "kvdb/resbuf.h"
#include "mfcx/CString.h"

class KvDbObject;

class ZEVA_BASEDB_API QelVoDRecordFiller {
public:
    /// A filer for the xrecord `name`; a filer for writing starts its chain with
    /// the version item (506 when it cannot be built). An empty name gives 335.
    QelVoDRecordFiller(const CString& name, const bool& forWriting, const int& version);
    virtual ~QelVoDRecordFiller();
    QelVoDRecordFiller(const QelVoDRecordFiller&) = delete;
    QelVoDRecordFiller& operator=(const QelVoDRecordFiller&) = delete;

    [[nodiscard]] Korv::ErrorStatus filerStatus() const { return mStatus; }

    // The single values' reads and writes are not [[nodiscard]]: their failure
    // is the sticky status above, checked once at the end of a sequence.
    Korv::ErrorStatus writeBool(const bool& v);
    Korv::ErrorStatus writeDouble(const double& v);
    Korv::ErrorStatus writeInt16(const short& v);
    Korv::ErrorStatus writeInt32(const int& v);
    Korv::ErrorStatus writeString(const CString& v);
    /// A validity flag (290), then the object's entity name (340) when the flag is true.
    Korv::ErrorStatus writeHardPointerId(const KvDbObjectId& id);
    /// A validity flag (290), then the object's entity name (330) when the flag is true.
    Korv::ErrorStatus writeSoftPointerId(const KvDbObjectId& id);
    /// Stores the chain as the object's xrecord (object open for write).
    [[nodiscard]] Korv::ErrorStatus writeDataToObj(KvDbObject* object);

    /// Loads the object's xrecord (object open for read); 50 when it does not
    /// begin with the version item.
    [[nodiscard]] Korv::ErrorStatus readDataFromObj(const KvDbObject* object);
    Korv::ErrorStatus readBool(bool& v);
    Korv::ErrorStatus readDouble(double& v);
    Korv::ErrorStatus readInt16(short& v);
    Korv::ErrorStatus readInt32(int& v);
    Korv::ErrorStatus readString(CString& v);
    Korv::ErrorStatus readHardPointerId(KvDbObjectId& id);
    Korv::ErrorStatus readSoftPointerId(KvDbObjectId& id);
    /// The version read with the xrecord (the first item).
    int version() const { return mVersion; }

private:
    [[nodiscard]] Korv::ErrorStatus getData(const KvDbObjectId& extensionDictionary);
    [[nodiscard]] Korv::ErrorStatus setData(const KvDbObjectId& extensionDictionary);
    [[nodiscard]] Korv::ErrorStatus link(resbuf* item);
    Korv::ErrorStatus readItem(int code, resbuf*& item);
    Korv::ErrorStatus writePointer(const KvDbObjectId& id, int code);
    Korv::ErrorStatus readPointer(KvDbObjectId& id, int code);
    void fail(Korv::ErrorStatus es) {
        if (mStatus == Korv::eOk) mStatus = es;
    }

    Korv::ErrorStatus mStatus = Korv::eOk;
    CString mName;
    int mVersion = 0;
    resbuf* mHead = nullptr;
    resbuf* mCursor = nullptr;
};
