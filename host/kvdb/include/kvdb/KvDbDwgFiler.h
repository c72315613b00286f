#pragma once
/// \file Filers: the channel through which objects file their fields
/// (dwgOutFields) and read them back (dwgInFields).
///
/// Every item carries a type tag. Reading an item of another type, or reading
/// past the end, sets the filer's status (50 item of another type, 29 end of
/// data) and leaves the target unchanged; the status stays until reset, so a
/// dwgInFields needs to check it once at its end.
#include <cstdint>
#include <string>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvdb/resbuf.h"
#include "kvrx/KvRxObject.h"

class KvGePoint2d;
class KvGePoint3d;
class KvGeVector2d;
class KvGeVector3d;
class KvGeScale3d;
namespace kvdbi {
class ItemFiler;
}

class KV_EXPORT KvDbDwgFiler : public KvRxObject {
public:
    KV_DECLARE_MEMBERS(KvDbDwgFiler);
    ~KvDbDwgFiler() override;

    virtual KvDb::FilerType filerType() const = 0;
    /// The first failure since the last reset; eOk when none.
    [[nodiscard]] virtual Korv::ErrorStatus filerStatus() const { return mStatus; }
    virtual void resetFilerStatus() { mStatus = Korv::eOk; }
    /// Records a failure unless one is recorded already.
    virtual void setFilerStatus(Korv::ErrorStatus es) {
        if (mStatus == Korv::eOk) mStatus = es;
    }
    /// The database whose objects are filed (handles are that database's).
    virtual KvDbDatabase* database() const { return nullptr; }
    /// Bytes of input not read yet; UINT64_MAX when the filer cannot tell
    /// (writing, or a filer over a stream). Used to refuse counts that run
    /// past the data (kvdbCheckCount).
    virtual uint64_t bytesLeft() const { return UINT64_MAX; }

    // The item reads and writes are not [[nodiscard]]: a failure is kept as the
    // filer's status, so a sequence of items is checked once, by filerStatus().
    virtual Korv::ErrorStatus readBool(bool* v) = 0;
    virtual Korv::ErrorStatus writeBool(bool v) = 0;
    virtual Korv::ErrorStatus readBoolean(Korv::Boolean* v) = 0;
    virtual Korv::ErrorStatus writeBoolean(Korv::Boolean v) = 0;
    virtual Korv::ErrorStatus readInt8(Korv::Int8* v) = 0;
    virtual Korv::ErrorStatus writeInt8(Korv::Int8 v) = 0;
    virtual Korv::ErrorStatus readUInt8(Korv::UInt8* v) = 0;
    virtual Korv::ErrorStatus writeUInt8(Korv::UInt8 v) = 0;
    virtual Korv::ErrorStatus readInt16(Korv::Int16* v) = 0;
    virtual Korv::ErrorStatus writeInt16(Korv::Int16 v) = 0;
    virtual Korv::ErrorStatus readUInt16(Korv::UInt16* v) = 0;
    virtual Korv::ErrorStatus writeUInt16(Korv::UInt16 v) = 0;
    virtual Korv::ErrorStatus readInt32(Korv::Int32* v) = 0;
    virtual Korv::ErrorStatus writeInt32(Korv::Int32 v) = 0;
    virtual Korv::ErrorStatus readUInt32(Korv::UInt32* v) = 0;
    virtual Korv::ErrorStatus writeUInt32(Korv::UInt32 v) = 0;
    virtual Korv::ErrorStatus readInt64(Korv::Int64* v) = 0;
    virtual Korv::ErrorStatus writeInt64(Korv::Int64 v) = 0;
    virtual Korv::ErrorStatus readUInt64(Korv::UInt64* v) = 0;
    virtual Korv::ErrorStatus writeUInt64(Korv::UInt64 v) = 0;
    virtual Korv::ErrorStatus readDouble(double* v) = 0;
    virtual Korv::ErrorStatus writeDouble(double v) = 0;
    /// A new text the caller releases with kvutDelString.
    virtual Korv::ErrorStatus readString(wchar_t** v) = 0;
    virtual Korv::ErrorStatus readString(std::wstring& v) = 0;
    virtual Korv::ErrorStatus writeString(const wchar_t* v) = 0;
    Korv::ErrorStatus writeString(const std::wstring& v) { return writeString(v.c_str()); }
    /// A binary chunk; the caller releases `buf` with delete[].
    virtual Korv::ErrorStatus readBChunk(ads_binary* v) = 0;
    virtual Korv::ErrorStatus writeBChunk(const ads_binary& v) = 0;
    virtual Korv::ErrorStatus readBytes(void* buffer, uint64_t length) = 0;
    virtual Korv::ErrorStatus writeBytes(const void* buffer, uint64_t length) = 0;
    virtual Korv::ErrorStatus readKvDbHandle(KvDbHandle* v) = 0;
    virtual Korv::ErrorStatus writeKvDbHandle(const KvDbHandle& v) = 0;
    virtual Korv::ErrorStatus readSoftPointerId(KvDbSoftPointerId* v) = 0;
    virtual Korv::ErrorStatus writeSoftPointerId(const KvDbSoftPointerId& v) = 0;
    virtual Korv::ErrorStatus readHardPointerId(KvDbHardPointerId* v) = 0;
    virtual Korv::ErrorStatus writeHardPointerId(const KvDbHardPointerId& v) = 0;
    virtual Korv::ErrorStatus readSoftOwnershipId(KvDbSoftOwnershipId* v) = 0;
    virtual Korv::ErrorStatus writeSoftOwnershipId(const KvDbSoftOwnershipId& v) = 0;
    virtual Korv::ErrorStatus readHardOwnershipId(KvDbHardOwnershipId* v) = 0;
    virtual Korv::ErrorStatus writeHardOwnershipId(const KvDbHardOwnershipId& v) = 0;
    virtual Korv::ErrorStatus readPoint2d(KvGePoint2d* v) = 0;
    virtual Korv::ErrorStatus writePoint2d(const KvGePoint2d& v) = 0;
    virtual Korv::ErrorStatus readPoint3d(KvGePoint3d* v) = 0;
    virtual Korv::ErrorStatus writePoint3d(const KvGePoint3d& v) = 0;
    virtual Korv::ErrorStatus readVector2d(KvGeVector2d* v) = 0;
    virtual Korv::ErrorStatus writeVector2d(const KvGeVector2d& v) = 0;
    virtual Korv::ErrorStatus readVector3d(KvGeVector3d* v) = 0;
    virtual Korv::ErrorStatus writeVector3d(const KvGeVector3d& v) = 0;
    virtual Korv::ErrorStatus readScale3d(KvGeScale3d* v) = 0;
    virtual Korv::ErrorStatus writeScale3d(const KvGeScale3d& v) = 0;

    /// The host's own filer of tagged items when this filer is one and files
    /// every item as such (the drawing file's filers); null for any other. The
    /// host's classes then put their usual fields in and out in one piece,
    /// item for item what the calls above would file.
    kvdbi::ItemFiler* plainItemFiler() const { return mPlainItems; }

protected:
    KvDbDwgFiler() = default;
    Korv::ErrorStatus mStatus = Korv::eOk;
    kvdbi::ItemFiler* mPlainItems = nullptr;
};
