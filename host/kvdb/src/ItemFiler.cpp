// The tagged-item filer: files, copies, undo and transaction snapshots.
#include <cstring>
#include <utility>

#include "KvDbImp.h"
#include "kvbase/strings.h"
#include "kvge/KvGePoint2d.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeScale3d.h"
#include "kvge/KvGeVector2d.h"
#include "kvge/KvGeVector3d.h"

KV_DEFINE_MEMBERS(KvDbDwgFiler, KvRxObject)
KvDbDwgFiler::~KvDbDwgFiler() = default;

namespace kvdbi {

ItemFiler::ItemFiler(KvDb::FilerType type, Mode mode, KvDbDatabase* db) : mType(type), mMode(mode), mDb(db) {}

void ItemFiler::setInput(const uint8_t* data, size_t size) {
    mIn = data;
    mSize = size;
    mPos = 0;
    resetFilerStatus();
}

// Reads one item of the expected tag. A wrong tag or missing bytes set the
// status and leave the input where it is. The usual case (status good, the
// item there whole) is one test; the failures are told apart after it.
inline __attribute__((always_inline)) bool ItemFiler::take(Tag tag, void* dst, size_t n) {
    if (__builtin_expect(mStatus == Korv::eOk && mPos < mSize && mSize - mPos - 1 >= n && mIn[mPos] == tag, 1)) {
        std::memcpy(dst, mIn + mPos + 1, n);
        mPos += 1 + n;
        return true;
    }
    if (mStatus != Korv::eOk) return false;
    setFilerStatus(mPos < mSize && mIn[mPos] != tag ? Korv::eWrongItemType : Korv::eEndOfFile);
    return false;
}

// Inlined into each item's writer, so the copy of a fixed-size value is a move.
inline __attribute__((always_inline)) void ItemFiler::put(Tag tag, const void* src, size_t n) {
    if (mFileSink) {
        uint8_t* at = mFileSink->grow(1 + n);
        at[0] = tag;
        std::memcpy(at + 1, src, n);
        return;
    }
    uint8_t* at = grow(1 + n);
    at[0] = tag;
    std::memcpy(at + 1, src, n);
}

void ItemFiler::growSlow(size_t n) {
    if (mUsed > mOut.size()) mUsed = mOut.size(); // the bytes were moved out (output())
    mOut.resize(std::max({mOut.size() * 2, mUsed + n, size_t{256}}));
}

void ItemFiler::append(const void* src, size_t n) {
    if (mFileSink) {
        mFileSink->append(src, n);
        return;
    }
    if (n != 0) std::memcpy(grow(n), src, n);
}

#define KV_SIMPLE(NAME, TYPE, TAG)                                                                                     \
    Korv::ErrorStatus ItemFiler::read##NAME(TYPE* v) {                                                                 \
        TYPE t{};                                                                                                      \
        if (!take(TAG, &t, sizeof(TYPE))) return mStatus;                                                              \
        if (v) *v = t;                                                                                                 \
        return Korv::eOk;                                                                                              \
    }                                                                                                                  \
    Korv::ErrorStatus ItemFiler::write##NAME(TYPE v) {                                                                 \
        put(TAG, &v, sizeof(TYPE));                                                                                    \
        return Korv::eOk;                                                                                              \
    }

KV_SIMPLE(Boolean, Korv::Boolean, tBoolean)
KV_SIMPLE(Int8, Korv::Int8, tInt8)
KV_SIMPLE(UInt8, Korv::UInt8, tUInt8)
KV_SIMPLE(Int16, Korv::Int16, tInt16)
KV_SIMPLE(UInt16, Korv::UInt16, tUInt16)
KV_SIMPLE(Int32, Korv::Int32, tInt32)
KV_SIMPLE(UInt32, Korv::UInt32, tUInt32)
KV_SIMPLE(Int64, Korv::Int64, tInt64)
KV_SIMPLE(UInt64, Korv::UInt64, tUInt64)
KV_SIMPLE(Double, double, tDouble)
#undef KV_SIMPLE

Korv::ErrorStatus ItemFiler::readBool(bool* v) {
    uint8_t b = 0;
    if (!take(tBool, &b, 1)) return mStatus;
    if (v) *v = b != 0;
    return Korv::eOk;
}
Korv::ErrorStatus ItemFiler::writeBool(bool v) {
    uint8_t b = v ? 1 : 0;
    put(tBool, &b, 1);
    return Korv::eOk;
}

Korv::ErrorStatus ItemFiler::readString(std::wstring& v) {
    if (mStatus != Korv::eOk) return mStatus;
    uint32_t len = 0;
    size_t start = mPos;
    if (!take(tString, &len, 4)) return mStatus;
    if (mSize - mPos < len) {
        mPos = start;
        setFilerStatus(Korv::eEndOfFile);
        return mStatus;
    }
    v = kv::fromUtf8(std::string(reinterpret_cast<const char*>(mIn + mPos), len));
    mPos += len;
    return Korv::eOk;
}
Korv::ErrorStatus ItemFiler::readString(wchar_t** v) {
    std::wstring s;
    Korv::ErrorStatus es = readString(s);
    if (v) *v = es == Korv::eOk ? kvutNewString(s.c_str()) : nullptr;
    return es;
}
Korv::ErrorStatus ItemFiler::writeString(const wchar_t* v) {
    std::string u = kv::toUtf8(v ? v : L"");
    uint32_t len = static_cast<uint32_t>(u.size());
    put(tString, &len, 4);
    append(u.data(), u.size());
    return Korv::eOk;
}

Korv::ErrorStatus ItemFiler::readBChunk(ads_binary* v) {
    if (mStatus != Korv::eOk) return mStatus;
    uint32_t len = 0;
    size_t start = mPos;
    if (!take(tBChunk, &len, 4)) return mStatus;
    if (mSize - mPos < len || len > 32767) {
        mPos = start;
        setFilerStatus(Korv::eEndOfFile);
        return mStatus;
    }
    if (v) {
        v->clen = static_cast<short>(len);
        v->buf = len ? new char[len] : nullptr;
        if (len) std::memcpy(v->buf, mIn + mPos, len);
    }
    mPos += len;
    return Korv::eOk;
}
Korv::ErrorStatus ItemFiler::writeBChunk(const ads_binary& v) {
    uint32_t len = v.clen > 0 ? static_cast<uint32_t>(v.clen) : 0;
    put(tBChunk, &len, 4);
    if (len) append(v.buf, len);
    return Korv::eOk;
}

Korv::ErrorStatus ItemFiler::readBytes(void* buffer, uint64_t length) {
    if (mStatus != Korv::eOk) return mStatus;
    uint64_t len = 0;
    size_t start = mPos;
    if (!take(tBytes, &len, 8)) return mStatus;
    if (len != length) {
        mPos = start;
        setFilerStatus(Korv::eWrongItemType);
        return mStatus;
    }
    if (mSize - mPos < len) {
        mPos = start;
        setFilerStatus(Korv::eEndOfFile);
        return mStatus;
    }
    if (len) std::memcpy(buffer, mIn + mPos, static_cast<size_t>(len));
    mPos += static_cast<size_t>(len);
    return Korv::eOk;
}
Korv::ErrorStatus ItemFiler::writeBytes(const void* buffer, uint64_t length) {
    put(tBytes, &length, 8);
    if (length) append(buffer, static_cast<size_t>(length));
    return Korv::eOk;
}

Korv::ErrorStatus ItemFiler::readKvDbHandle(KvDbHandle* v) {
    uint64_t h = 0;
    if (!take(tHandle, &h, 8)) return mStatus;
    if (v) *v = KvDbHandle(h);
    return Korv::eOk;
}
Korv::ErrorStatus ItemFiler::writeKvDbHandle(const KvDbHandle& v) {
    uint64_t h = v.value();
    put(tHandle, &h, 8);
    return Korv::eOk;
}

KvDbObjectId ItemFiler::idOfFiled(uint64_t value) {
    KvDbObjectId id;
    if (value == 0) return id;
    if (mMode == kMemory) {
        id.setFromOldId(static_cast<int64_t>(value));
    } else if (mDb) {
        if (value == mLastHandle[0]) {
            id = KvDbObjectId(mLastStub[0]);
            mNewer = 0;
        } else if (value == mLastHandle[1]) {
            id = KvDbObjectId(mLastStub[1]);
            mNewer = 1;
        } else {
            KvDbStub* s = mResolve ? mResolve(mResolveContext, value) : nullptr;
            if (s) id = KvDbObjectId(s);
            else (void)mDb->getKvDbObjectId(id, true, KvDbHandle(value)); // an unknown handle gives the null id
            mNewer ^= 1u;
            mLastHandle[mNewer] = value;
            mLastStub[mNewer] = id.stub();
        }
    }
    return id;
}

uint64_t ItemFiler::filedId(const KvDbObjectId& v) const {
    if (const KvDbStub* s = v.stub()) {
        if (mMode == kMemory) return static_cast<uint64_t>(s->serial);
        if (s->database == mDb && !(s->flags & KvDbStub::kErased)) return s->handle;
    }
    return 0;
}

Korv::ErrorStatus ItemFiler::readId(Tag tag, KvDbObjectId* v) {
    uint64_t value = 0;
    if (!take(tag, &value, 8)) return mStatus;
    KvDbObjectId id = idOfFiled(value);
    if (v) *v = id;
    return Korv::eOk;
}
Korv::ErrorStatus ItemFiler::writeId(Tag tag, const KvDbObjectId& v) {
    const uint64_t value = filedId(v);
    put(tag, &value, 8);
    return Korv::eOk;
}

Korv::ErrorStatus ItemFiler::readSoftPointerId(KvDbSoftPointerId* v) { return readId(tSoftPtr, v); }
Korv::ErrorStatus ItemFiler::writeSoftPointerId(const KvDbSoftPointerId& v) { return writeId(tSoftPtr, v); }
Korv::ErrorStatus ItemFiler::readHardPointerId(KvDbHardPointerId* v) { return readId(tHardPtr, v); }
Korv::ErrorStatus ItemFiler::writeHardPointerId(const KvDbHardPointerId& v) { return writeId(tHardPtr, v); }
Korv::ErrorStatus ItemFiler::readSoftOwnershipId(KvDbSoftOwnershipId* v) { return readId(tSoftOwn, v); }
Korv::ErrorStatus ItemFiler::writeSoftOwnershipId(const KvDbSoftOwnershipId& v) { return writeId(tSoftOwn, v); }
Korv::ErrorStatus ItemFiler::readHardOwnershipId(KvDbHardOwnershipId* v) { return readId(tHardOwn, v); }
Korv::ErrorStatus ItemFiler::writeHardOwnershipId(const KvDbHardOwnershipId& v) { return writeId(tHardOwn, v); }

inline __attribute__((always_inline)) Korv::ErrorStatus ItemFiler::readDoubles(Tag tag, double* v, int n) {
    return take(tag, v, sizeof(double) * static_cast<size_t>(n)) ? Korv::eOk : mStatus;
}

Korv::ErrorStatus ItemFiler::readPoint2d(KvGePoint2d* v) {
    double t[2];
    if (readDoubles(tPoint2d, t, 2) != Korv::eOk) return mStatus;
    if (v) v->set(t[0], t[1]);
    return Korv::eOk;
}
Korv::ErrorStatus ItemFiler::writePoint2d(const KvGePoint2d& v) {
    double t[2] = {v.x, v.y};
    put(tPoint2d, t, sizeof(t));
    return Korv::eOk;
}
Korv::ErrorStatus ItemFiler::readPoint3d(KvGePoint3d* v) {
    double t[3];
    if (readDoubles(tPoint3d, t, 3) != Korv::eOk) return mStatus;
    if (v) v->set(t[0], t[1], t[2]);
    return Korv::eOk;
}
Korv::ErrorStatus ItemFiler::writePoint3d(const KvGePoint3d& v) {
    double t[3] = {v.x, v.y, v.z};
    put(tPoint3d, t, sizeof(t));
    return Korv::eOk;
}
Korv::ErrorStatus ItemFiler::readVector2d(KvGeVector2d* v) {
    double t[2];
    if (readDoubles(tVector2d, t, 2) != Korv::eOk) return mStatus;
    if (v) v->set(t[0], t[1]);
    return Korv::eOk;
}
Korv::ErrorStatus ItemFiler::writeVector2d(const KvGeVector2d& v) {
    double t[2] = {v.x, v.y};
    put(tVector2d, t, sizeof(t));
    return Korv::eOk;
}
Korv::ErrorStatus ItemFiler::readVector3d(KvGeVector3d* v) {
    double t[3];
    if (readDoubles(tVector3d, t, 3) != Korv::eOk) return mStatus;
    if (v) v->set(t[0], t[1], t[2]);
    return Korv::eOk;
}
Korv::ErrorStatus ItemFiler::writeVector3d(const KvGeVector3d& v) {
    double t[3] = {v.x, v.y, v.z};
    put(tVector3d, t, sizeof(t));
    return Korv::eOk;
}
Korv::ErrorStatus ItemFiler::readScale3d(KvGeScale3d* v) {
    double t[3];
    if (readDoubles(tScale3d, t, 3) != Korv::eOk) return mStatus;
    if (v) v->set(t[0], t[1], t[2]);
    return Korv::eOk;
}
Korv::ErrorStatus ItemFiler::writeScale3d(const KvGeScale3d& v) {
    double t[3] = {v.sx, v.sy, v.sz};
    put(tScale3d, t, sizeof(t));
    return Korv::eOk;
}

// Size of an item's payload after its tag; 0 with ok=false for a bad tag.
static bool payloadSize(const uint8_t* data, size_t size, size_t pos, size_t& n) {
    uint8_t tag = data[pos];
    size_t rest = size - pos - 1;
    switch (tag) {
    case ItemFiler::tBool:
    case ItemFiler::tInt8:
    case ItemFiler::tUInt8: n = 1; break;
    case ItemFiler::tInt16:
    case ItemFiler::tUInt16: n = 2; break;
    case ItemFiler::tBoolean:
    case ItemFiler::tInt32:
    case ItemFiler::tUInt32: n = 4; break;
    case ItemFiler::tInt64:
    case ItemFiler::tUInt64:
    case ItemFiler::tDouble:
    case ItemFiler::tHandle:
    case ItemFiler::tSoftPtr:
    case ItemFiler::tHardPtr:
    case ItemFiler::tSoftOwn:
    case ItemFiler::tHardOwn: n = 8; break;
    case ItemFiler::tPoint2d:
    case ItemFiler::tVector2d: n = 16; break;
    case ItemFiler::tPoint3d:
    case ItemFiler::tVector3d:
    case ItemFiler::tScale3d: n = 24; break;
    case ItemFiler::tString:
    case ItemFiler::tBChunk: {
        if (rest < 4) return false;
        uint32_t len;
        std::memcpy(&len, data + pos + 1, 4);
        n = 4 + static_cast<size_t>(len);
        break;
    }
    case ItemFiler::tBytes: {
        if (rest < 8) return false;
        uint64_t len;
        std::memcpy(&len, data + pos + 1, 8);
        if (len > rest) return false;
        n = 8 + static_cast<size_t>(len);
        break;
    }
    default: return false;
    }
    return n <= rest;
}

bool ItemFiler::wellFormed(const uint8_t* data, size_t size) {
    size_t pos = 0;
    while (pos < size) {
        size_t n = 0;
        if (!payloadSize(data, size, pos, n)) return false;
        pos += 1 + n;
    }
    return true;
}

void ItemFiler::collectHandles(const uint8_t* data, size_t size, std::vector<uint64_t>& handles) {
    size_t pos = 0;
    while (pos < size) {
        size_t n = 0;
        if (!payloadSize(data, size, pos, n)) return;
        uint8_t tag = data[pos];
        if (tag == tSoftPtr || tag == tHardPtr || tag == tSoftOwn || tag == tHardOwn) {
            uint64_t h;
            std::memcpy(&h, data + pos + 1, 8);
            if (h) handles.push_back(h);
        }
        pos += 1 + n;
    }
}

} // namespace kvdbi

namespace kvdbi {
void ItemFiler::forEachId(std::vector<uint8_t>& data, const std::function<void(uint8_t, uint64_t&)>& f) {
    size_t pos = 0;
    while (pos < data.size()) {
        size_t n = 0;
        if (!payloadSize(data.data(), data.size(), pos, n)) return;
        uint8_t tag = data[pos];
        if (tag == tSoftPtr || tag == tHardPtr || tag == tSoftOwn || tag == tHardOwn) {
            uint64_t v;
            std::memcpy(&v, data.data() + pos + 1, 8);
            f(tag, v);
            std::memcpy(data.data() + pos + 1, &v, 8);
        }
        pos += 1 + n;
    }
}
} // namespace kvdbi

namespace kvdbi {
namespace {
Korv::ErrorStatus readFieldsWith(KvDbObject*& obj, KvDbStub* stub, ItemFiler& f, const uint8_t* data, size_t size) {
    ++gFiling;
    f.setInput(data, size);
    Korv::ErrorStatus es = Korv::eInternalFailure;
    try {
        es = obj->dwgInFields(&f);
        if (es == Korv::eOk) es = f.filerStatus();
    } catch (...) {
        es = Korv::eInternalFailure;
    }
    --gFiling;
    if (es != Korv::eOk) {
        kvdbi::classMayBeGone(stub);
        stub->object = nullptr;
        obj->state()->stub = nullptr;
        delete obj;
        obj = nullptr;
    }
    return es;
}
} // namespace

[[nodiscard]] Korv::ErrorStatus readRecordFields(KvDbObject*& obj, KvDbStub* stub, KvDbDatabase* db,
                                                 const uint8_t* data, size_t size, ItemFiler* reuse) {
    // A filer of its own only when none is lent (a file's records share one);
    // the lent filer's path makes no room for one, which would be cleared for
    // every record.
    if (reuse) return readFieldsWith(obj, stub, *reuse, data, size);
    ItemFiler own(KvDb::kFileFiler, ItemFiler::kFile, db);
    return readFieldsWith(obj, stub, own, data, size);
}
} // namespace kvdbi
