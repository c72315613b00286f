#pragma once
/// \file Identity of drawing objects: handles, object identifiers, entity names.
///
/// An identifier points at a process-wide stub {database, handle, object, flags,
/// serial}. Stubs are never freed while the process runs, so an identifier stays
/// comparable after its database is gone (it then answers "no object").
/// Identifiers order by the stub's creation serial, so maps keyed by identifiers
/// iterate the same way in every run.
#include <cstdint>
#include <functional>
#include <string>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvge/KvArray.h"

class KvDbDatabase;
class KvDbObject;
struct KvDbStub;

namespace Korv {
typedef bool Bool;
typedef int32_t Boolean;
typedef int8_t Int8;
typedef uint8_t UInt8;
typedef int16_t Int16;
typedef uint16_t UInt16;
typedef int32_t Int32;
typedef uint32_t UInt32;
typedef int64_t Int64;
typedef uint64_t UInt64;
} // namespace Korv

namespace KvDb {
enum OpenMode { kForRead = 0, kForWrite = 1, kForNotify = 2 };

/// Object snap modes (KvDbEntity::getOsnapPoints, kvedOsnap).
enum OsnapMode { kOsModeNear = 9 };

/// Kinds of deep clone; module code files and compares these numbers.
enum DeepCloneType {
    kDcCopy = 0,
    kDcExplode = 1,
    kDcBlock = 2,
    kDcXrefBind = 3,
    kDcSymTableMerge = 4,
    kDcInsert = 6,
    kDcWblock = 7,
    kDcObjects = 8,
    kDcXrefInsert = 9,
    kDcInsertCopy = 10,
    kDcWblkObjects = 11
};

enum DuplicateRecordCloning {
    kDrcNotApplicable = 0,
    kDrcIgnore = 1,
    kDrcReplace = 2,
    kDrcXrefMangleName = 3,
    kDrcMangleName = 4,
    kDrcUnmangleName = 5
};

/// Kinds of filer an object meets in dwgInFields / dwgOutFields.
enum FilerType {
    kFileFiler = 0,
    kCopyFiler = 1,
    kUndoFiler = 2,
    kBagFiler = 3,
    kIdXlateFiler = 4,
    kPageFiler = 5,
    kDeepCloneFiler = 6,
    kIdFiler = 7,
    kPurgeFiler = 8,
    kWblockCloneFiler = 9
};

/// Save-format codes. Codes 23 to 33 label the stand-in's own file format;
/// kDHL_Current is what this release writes. A drawing whose file carries a
/// higher code was written by a newer release (a "future drawing").
enum DwgVersion : int {
    kDHL_Unknown = -1,
    /// The oldest DXF form (no CLASSES or OBJECTS sections, old-style polylines).
    kDHL_1009 = 16,
    kDHL_1015 = 23,
    kDHL_1018 = 25,
    kDHL_1021 = 27,
    kDHL_1024 = 29,
    kDHL_1027 = 31,
    kDHL_1032 = 33,
    kDHL_Current = 33,
    kDHL_Newest = 33
};

enum MeasurementValue { kEnglish = 0, kMetric = 1 };
/// Line weights in hundredths of a millimetre, and three special values.
enum LineWeight : int {
    kLnWtByLayer = -1,
    kLnWtByBlock = -2,
    kLnWtByLwDefault = -3,
    kLnWt000 = 0,
    kLnWt005 = 5,
    kLnWt009 = 9,
    kLnWt013 = 13,
    kLnWt015 = 15,
    kLnWt018 = 18,
    kLnWt020 = 20,
    kLnWt025 = 25,
    kLnWt030 = 30,
    kLnWt035 = 35,
    kLnWt040 = 40,
    kLnWt050 = 50,
    kLnWt053 = 53,
    kLnWt060 = 60,
    kLnWt070 = 70,
    kLnWt080 = 80,
    kLnWt090 = 90,
    kLnWt100 = 100,
    kLnWt106 = 106,
    kLnWt120 = 120,
    kLnWt140 = 140,
    kLnWt158 = 158,
    kLnWt200 = 200,
    kLnWt211 = 211
};
/// How wide polylines end and meet (header variables ENDCAPS and JOINSTYLE).
enum EndCaps : int { kEndCapNone = 0, kEndCapRound = 1, kEndCapAngle = 2, kEndCapSquare = 3 };
enum JoinStyle : int { kJnStylNone = 0, kJnStylRound = 1, kJnStylAngle = 2, kJnStylFlat = 3 };
/// What an intersection extends: neither operand, the entity asked, the argument, or both.
enum Intersect { kOnBothOperands = 0, kExtendThis = 1, kExtendArg = 2, kExtendBoth = 3 };
} // namespace KvDb

/// The host's entity name: two machine words. The first word carries the
/// identifier's 64-bit value (its creation serial), the second a check mark.
typedef int64_t ads_name[2];

/// A 64-bit handle, unique per database. Printed as upper-case hexadecimal.
class KV_EXPORT KvDbHandle {
public:
    KvDbHandle() = default;
    KvDbHandle(uint64_t v) : mValue(v) {}
    /// From hexadecimal text ("2A3"); invalid text gives the null handle.
    explicit KvDbHandle(const wchar_t* hex);

    bool isNull() const { return mValue == 0; }
    void setNull() { mValue = 0; }
    uint64_t value() const { return mValue; }
    operator uint64_t() const { return mValue; }
    KvDbHandle& operator=(uint64_t v) {
        mValue = v;
        return *this;
    }
    KvDbHandle& operator++() {
        ++mValue;
        return *this;
    }
    KvDbHandle operator+(const KvDbHandle& o) const { return KvDbHandle(mValue + o.mValue); }
    bool operator==(const KvDbHandle& o) const { return mValue == o.mValue; }
    bool operator!=(const KvDbHandle& o) const { return mValue != o.mValue; }
    bool operator<(const KvDbHandle& o) const { return mValue < o.mValue; }
    bool operator>(const KvDbHandle& o) const { return mValue > o.mValue; }
    /// Upper-case hexadecimal without leading zeros ("0" for the null handle).
    std::wstring ascii() const;
    /// Writes the hexadecimal text into a buffer of `size` characters (at least 17).
    bool getIntoAsciiBuffer(wchar_t* buffer, size_t size = 17) const;
    uint32_t low() const { return static_cast<uint32_t>(mValue); }
    uint32_t high() const { return static_cast<uint32_t>(mValue >> 32); }

private:
    uint64_t mValue = 0;
};

class KV_EXPORT KvDbObjectId {
public:
    KvDbObjectId() = default;
    static const KvDbObjectId kNull;

    bool isNull() const { return mStub == nullptr; }
    void setNull() { mStub = nullptr; }
    /// Not null, and its database still exists.
    bool isValid() const;
    /// The object is erased (or was erased when its database went away).
    bool isErased() const;
    /// The object is in memory (always true for a valid identifier of this host).
    bool isResident() const;
    bool objectLeftOnDisk() const { return false; }
    /// The database that holds the object; null for a null identifier and after
    /// the database was deleted.
    KvDbDatabase* database() const;
    KvDbDatabase* originalDatabase() const { return database(); }
    KvDbHandle handle() const;

    /// The identifier's 64-bit value: its creation serial, unique in the process.
    int64_t asOldId() const;
    /// The identifier of a 64-bit value; null for a value no identifier has.
    KvDbObjectId& setFromOldId(int64_t value);
    static KvDbObjectId fromOldId(int64_t value) {
        KvDbObjectId id;
        id.setFromOldId(value);
        return id;
    }

    bool operator==(const KvDbObjectId& o) const { return mStub == o.mStub; }
    bool operator!=(const KvDbObjectId& o) const { return mStub != o.mStub; }
    bool operator<(const KvDbObjectId& o) const { return asOldId() < o.asOldId(); }
    bool operator>(const KvDbObjectId& o) const { return asOldId() > o.asOldId(); }
    bool operator<=(const KvDbObjectId& o) const { return !(o < *this); }
    bool operator>=(const KvDbObjectId& o) const { return !(*this < o); }

    // Host internals.
    explicit KvDbObjectId(KvDbStub* s) : mStub(s) {}
    KvDbStub* stub() const { return mStub; }

private:
    KvDbStub* mStub = nullptr;
};

/// Identifier flavours a filer tells apart (ownership and pointer kinds).
class KvDbSoftPointerId : public KvDbObjectId {
public:
    KvDbSoftPointerId() = default;
    KvDbSoftPointerId(const KvDbObjectId& id) : KvDbObjectId(id) {}
};
class KvDbHardPointerId : public KvDbObjectId {
public:
    KvDbHardPointerId() = default;
    KvDbHardPointerId(const KvDbObjectId& id) : KvDbObjectId(id) {}
};
class KvDbSoftOwnershipId : public KvDbObjectId {
public:
    KvDbSoftOwnershipId() = default;
    KvDbSoftOwnershipId(const KvDbObjectId& id) : KvDbObjectId(id) {}
};
class KvDbHardOwnershipId : public KvDbObjectId {
public:
    KvDbHardOwnershipId() = default;
    KvDbHardOwnershipId(const KvDbObjectId& id) : KvDbObjectId(id) {}
};

typedef KvArray<KvDbObjectId> KvDbObjectIdArray;

namespace std {
template <>
struct hash<KvDbObjectId> {
    size_t operator()(const KvDbObjectId& id) const noexcept { return std::hash<const void*>()(id.stub()); }
};
} // namespace std

/// Entity name of an identifier. 16 (null identifier) for a null identifier,
/// 34 (not in a database) when the identifier's database is gone.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus kvdbGetAdsName(ads_name& name, const KvDbObjectId& id);
/// Identifier of an entity name. 16 for a zero name, 3 for a name that names no
/// identifier of this process.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus kvdbGetObjectId(KvDbObjectId& id, const ads_name name);
