#pragma once
// Internals of the drawing database shared by its source files.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <new>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <unordered_map>
#include <vector>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/KvDbProxy.h"
#include "kvdb/KvDbSummaryInfo.h"
#include "kvdb/KvDbHostHooks.h"
#include "kvdb/KvDbLayerStateManager.h"
#include "kvge/KvGeMatrix3d.h"

class KvDbBlockTableRecord;
class KvDbEntity;
class KvDbSymbolTable;

namespace kvdbi {
/// Blocks of up to kPooledLargest bytes come from free lists of their
/// size (see ObjectPool.cpp); larger ones from the heap.
constexpr size_t kPooledLargest = 1024;
void* poolAllocate(size_t n);
void poolFree(void* p);
} // namespace kvdbi

struct KvDbStub {
    KvDbStub() : serial(0), flags(0) {}
    KvDbDatabase* database = nullptr;
    uint64_t handle = 0;
    KvDbObject* object = nullptr;
    // The creation serial and the flags share a word: stubs are made by the
    // hundred thousand for a drawing read and live as long as the process, so
    // each byte of a stub is fresh memory the read pays for.
    int64_t serial : 56;
    uint64_t flags : 8;
    enum : uint32_t { kErased = 1, kPendingRead = 2, kDbGone = 4 };
};
static_assert(sizeof(KvDbStub) == 32, "a stub is four words");

/// One typed item of an xrecord or of extended data.
struct KvDbItem {
    short code = 0;
    int64_t i = 0;            // RTSHORT, RTLONG, RTINT64
    double r[3] = {0, 0, 0};  // RTREAL (r[0]), RT3DPOINT
    std::wstring s;           // RTSTR
    KvDbObjectId id;          // RTENAME
    std::vector<uint8_t> bin; // RTBINARY
    bool operator==(const KvDbItem& o) const;
};

struct KvDbItemList {
    std::vector<KvDbItem> items;
};

namespace kvdbi {
/// What a kept state refers to beyond its bytes (a dictionary's state is a
/// position in its change journal, whose later changes stay while it is held).
/// Shared by the copies of the state; the last one deletes it.
struct KeptPart {
    virtual ~KeptPart() = default;
    int holders = 0;
};

class KeptRef {
public:
    KeptRef() = default;
    explicit KeptRef(KeptPart* p) : mPart(p) {
        if (p) ++p->holders;
    }
    KeptRef(const KeptRef& o) : KeptRef(o.mPart) {}
    KeptRef(KeptRef&& o) noexcept : mPart(o.mPart) { o.mPart = nullptr; }
    KeptRef& operator=(KeptRef o) noexcept {
        std::swap(mPart, o.mPart);
        return *this;
    }
    ~KeptRef() { reset(); }
    void reset() {
        if (mPart && --mPart->holders == 0) delete mPart;
        mPart = nullptr;
    }
    KeptPart* get() const { return mPart; }

private:
    KeptPart* mPart = nullptr;
};

/// The state of an object at one moment, for cancel, transactions and undo: its
/// fields filed for undo, and what those bytes refer to.
struct KeptState {
    std::vector<uint8_t> bytes;
    KeptRef part;
    void clear() {
        bytes.clear();
        part.reset();
    }
};
} // namespace kvdbi

namespace kvdbi {
/// The part of an object's state most objects never use: made the first time one
/// of its members is written, and kept for the object's life. A drawing read makes
/// its objects without one, so each of them takes that much less fresh memory.
struct RareState {
    std::vector<KvDbItem> xdata;
    std::vector<KvDbObjectId> persistentReactors;
    std::vector<KvDbObjectReactor*> reactors;
    KeptState cancelSnapshot;
};
} // namespace kvdbi

/// Kept within its object (KvDbObject::kStateBytes).
struct KvDbObjectState : KvDbObjectStateHead {
    KvDbObjectId owner;
    KvDbObjectId xdict;
    std::unique_ptr<kvdbi::RareState> rareState; // null until first written (rare())
    // The rare members to change: the record made when there is none.
    kvdbi::RareState& rare() {
        if (!rareState) rareState = std::make_unique<kvdbi::RareState>();
        return *rareState;
    }
    // The rare members to read: empty when there is no record.
    const std::vector<KvDbItem>& xdata() const { return rareState ? rareState->xdata : noItems(); }
    const std::vector<KvDbObjectId>& persistentReactors() const {
        return rareState ? rareState->persistentReactors : noIds();
    }
    const std::vector<KvDbObjectReactor*>& reactors() const { return rareState ? rareState->reactors : noReactors(); }
    bool hasReactors() const { return rareState && !rareState->reactors.empty(); }
    // Replaces the extended data; none makes no record.
    void setXdata(std::vector<KvDbItem> items) {
        if (!items.empty() || rareState) rare().xdata = std::move(items);
    }
    void clearPersistentReactors() {
        if (rareState) rareState->persistentReactors.clear();
    }
    // Ends the cancel snapshot of a write open (the record, if any, stays).
    void dropCancelSnapshot() {
        hasCancelSnapshot = false;
        if (rareState) rareState->cancelSnapshot.clear();
    }
    int notifiers = 0;
    // A transaction's write open of an object others hold open for read or
    // notify: their opens wait here and come back when the write open ends.
    int heldReaders = 0;
    int heldNotifiers = 0;
    bool writeOverReads = false;
    bool hasCancelSnapshot = false;
    // The write open the object came into its drawing with: what happens in it moves no
    // modification stamp (the owner's moved with the append).
    bool newOpen = false;

private:
    static const std::vector<KvDbItem>& noItems() {
        static const std::vector<KvDbItem> none;
        return none;
    }
    static const std::vector<KvDbObjectId>& noIds() {
        static const std::vector<KvDbObjectId> none;
        return none;
    }
    static const std::vector<KvDbObjectReactor*>& noReactors() {
        static const std::vector<KvDbObjectReactor*> none;
        return none;
    }
};

namespace kvdbi {

void initClasses();
// As kvdb::repairBlockNesting, for a drawing whose block references are all in `references` (each
// block's in the order it holds them, as a read appended them): the walk reads only these and the
// blocks, not every entity of every block. None: no block can contain another, nothing to walk.
int repairBlockNesting(KvDbDatabase* db, const std::vector<KvDbObjectId>& references,
                       std::vector<std::wstring>& messages);
// Gives back the read and notify opens a transaction's write open held (nothing otherwise).
void releaseHeldOpens(KvDbObjectState* st);

// ---- stubs -------------------------------------------------------------------
KvDbStub* newStub(KvDbDatabase* db, uint64_t handle);
/// Stubs made one after the other under one hold of the stubs' lock: a file's
/// hundred thousand records take it once, not once each. No other stub call
/// may be made while a batch lives.
class StubBatch {
public:
    StubBatch();
    ~StubBatch();
    StubBatch(const StubBatch&) = delete;
    StubBatch& operator=(const StubBatch&) = delete;
    KvDbStub* make(KvDbDatabase* db, uint64_t handle);
};
/// `n` new stubs of a drawing under one hold of the stubs' lock, their handles still to be given.
void newStubs(KvDbDatabase* db, KvDbStub** out, size_t n);
/// Stubs of a run that were not used: they answer "no object", as those of a drawing that is gone.
void dropStubs(KvDbStub* const* stubs, size_t n);
/// Tells the object's reactors that it goes (each once: they are taken off it first).
void sayGoodbye(KvDbStub* s);
/// Deletes the stub's object; the stub stays and answers "no object", as one of a drawing gone.
void dropStubObject(KvDbStub* s);
KvDbStub* stubBySerial(int64_t serial);

// ---- items -------------------------------------------------------------------
/// Converts a chain to items; eOk, or 50 for an unknown code / unresolvable name.
[[nodiscard]] Korv::ErrorStatus itemsFromChain(const resbuf* chain, std::vector<KvDbItem>& out);
resbuf* chainFromItems(const std::vector<KvDbItem>& items, size_t from = 0, size_t to = SIZE_MAX);
void writeItems(KvDbDwgFiler* filer, const std::vector<KvDbItem>& items);
[[nodiscard]] Korv::ErrorStatus readItems(KvDbDwgFiler* filer, std::vector<KvDbItem>& items);

// ---- filers ------------------------------------------------------------------
/// The CRC-32 of zlib's crc32 (start with 0; pass the last value to go on),
/// computed by carry-less multiplication where the processor has it.
uint32_t crc32Of(uint32_t crc, const uint8_t* data, size_t size);
/// The same by each way the processor offers for `size` bytes (by table
/// always; by folding in 128-, 256- and 512-bit registers where it has them):
/// crc32Of takes the fastest, the others must give the same value.
std::vector<uint32_t> crc32ByEveryPath(uint32_t crc, const uint8_t* data, size_t size);

/// Memory of `bytes` (a multiple of kLargePage) on large-page boundaries, which
/// the system is asked to back with large pages: a fresh process touching tens
/// of megabytes then takes a page fault per 2 MB, not per 4 KB. Null when the
/// system gives none. (Under AddressSanitizer plain heap memory.)
constexpr size_t kLargePage = size_t(2) << 20;
// (Exported: the handle index, whose array lives here, is also made by the tests.)
KV_EXPORT void* mapLarge(size_t bytes);
KV_EXPORT void unmapLarge(void* p, size_t bytes);

/// From this size on, a buffer or array is cheaper to take as a whole large
/// page than from the heap: the faults of 256 KB of fresh 4 KB pages take
/// about as long as clearing a large page in one fault, and each further
/// 4 KB page costs more than a microsecond.
constexpr size_t kLargeFrom = kLargePage / 8;

/// Below kLargeFrom and from this size on, an array is mapped with its
/// ordinary pages faulted in one call: cheaper than the heap's fresh memory,
/// which takes a fault per 4 KB page as it is first touched.
constexpr size_t kPopulatedFrom = size_t(64) << 10;
// (Exported for the same reason as mapLarge below.)
KV_EXPORT void* mapPopulated(size_t bytes);

/// A standard allocator that takes arrays of kLargeFrom bytes and more from
/// mapLarge, rounded up to whole large pages (the records of a drawing being
/// read, a drawing's handle index): one fault clears a large page, where the
/// heap's fresh memory takes one per 4 KB. Arrays of kPopulatedFrom bytes and
/// more come from mapPopulated, smaller ones from the heap.
template <class T>
struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <class U>
    LargeAllocator(const LargeAllocator<U>&) {}
    static size_t mapped(size_t n) {
#if defined(__SANITIZE_ADDRESS__)
        (void)n;
        return 0;
#else
        const size_t bytes = n * sizeof(T);
        if (bytes < kPopulatedFrom) return 0;
        const size_t page = bytes < kLargeFrom ? size_t(4096) : kLargePage;
        return (bytes + page - 1) / page * page;
#endif
    }
    T* allocate(size_t n) {
        if (const size_t bytes = mapped(n)) {
            void* p = bytes < kLargeFrom ? mapPopulated(bytes) : mapLarge(bytes);
            if (!p) throw std::bad_alloc();
            return static_cast<T*>(p);
        }
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) {
        if (const size_t bytes = mapped(n)) unmapLarge(p, bytes);
        else ::operator delete(p);
    }
    template <class U>
    bool operator==(const LargeAllocator<U>&) const {
        return true;
    }
    template <class U>
    bool operator!=(const LargeAllocator<U>&) const {
        return false;
    }
};

/// Bytes of a file being written: grows without zero-filling what it is about
/// to overwrite (a drawing's object section is written item by item). From
/// kLargeFrom bytes on it lives in mapLarge memory.
class KV_EXPORT ByteSink {
public:
    ByteSink() = default;
    ~ByteSink() { release(); }
    ByteSink(const ByteSink&) = delete;
    ByteSink& operator=(const ByteSink&) = delete;
    const uint8_t* data() const { return mData; }
    uint8_t* data() { return mData; }
    size_t size() const { return mSize; }
    void reserve(size_t capacity) {
        if (capacity <= mCapacity) return;
        if (capacity >= kLargeFrom || mMapped) {
            reserveLarge(capacity);
            return;
        }
        void* p = std::realloc(mData, capacity);
        if (!p) throw std::bad_alloc();
        mData = static_cast<uint8_t*>(p);
        mCapacity = capacity;
    }
    /// Room for `n` more bytes, counted as written; the caller fills them.
    /// Inlined by force: a save calls it several times for every record, and
    /// at -O1 the call and its saved registers cost more than the growing.
    __attribute__((always_inline)) uint8_t* grow(size_t n) {
        if (__builtin_expect(mCapacity - mSize < n, 0)) growFor(n);
        uint8_t* at = mData + mSize;
        mSize += n;
        return at;
    }
    void append(const void* p, size_t n) {
        if (n) std::memcpy(grow(n), p, n);
    }
    size_t capacity() const { return mCapacity; }
    /// Empty, keeping the memory.
    void clear() { mSize = 0; }
    void swap(ByteSink& other) {
        std::swap(mData, other.mData);
        std::swap(mSize, other.mSize);
        std::swap(mCapacity, other.mCapacity);
        std::swap(mMapped, other.mMapped);
    }

private:
    __attribute__((noinline)) void growFor(size_t n) { reserve(std::max(mCapacity * 2, mSize + n)); }
    void reserveLarge(size_t capacity);
    void release();
    uint8_t* mData = nullptr;
    size_t mSize = 0, mCapacity = 0;
    bool mMapped = false; // mData is mapLarge memory
};

// Memory a thread's previous file (a save or a read) or object copy used, lent
// to the next one: fresh memory for every file costs the faults of its first
// touch, which take longer than copying the bytes (a drawing saved and read
// again uses the memory once), and a large block taken and given back for
// every copy makes the allocator sweep its small free blocks each time. A
// nested use (a reference read while its host drawing is read, a copy inside
// a copy) finds the loan taken and uses fresh memory.
class KeptBuffer {
public:
    enum Use { kFile, kCopy };
    KeptBuffer(ByteSink& b, Use use) : mIn(b), mUse(use) { mIn.swap(kept(mUse)); }
    ~KeptBuffer() {
        mIn.clear();
        if (mIn.capacity() <= (size_t(256) << 20)) mIn.swap(kept(mUse)); // a huge one goes
    }
    KeptBuffer(const KeptBuffer&) = delete;
    KeptBuffer& operator=(const KeptBuffer&) = delete;

private:
    static ByteSink& kept(Use use) {
        static thread_local ByteSink buffers[2];
        return buffers[use];
    }
    ByteSink& mIn;
    Use mUse;
};

/// An array of a thread's reads (the records of a drawing file, the groups of a
/// DXF file) lent like KeptBuffer's bytes: the next read of the thread fills
/// memory already touched. Emptied when the read ends; one that grew beyond
/// 256 MB goes.
template <class Vector>
class KeptArray {
public:
    explicit KeptArray(Vector& v) : mIn(v) { mIn.swap(kept()); }
    ~KeptArray() {
        mIn.clear();
        if (mIn.capacity() * sizeof(typename Vector::value_type) <= (size_t(256) << 20)) mIn.swap(kept());
    }
    KeptArray(const KeptArray&) = delete;
    KeptArray& operator=(const KeptArray&) = delete;

private:
    static Vector& kept() {
        static thread_local Vector array;
        return array;
    }
    Vector& mIn;
};

/// A filer over tagged items in memory. File mode files identifiers as handles
/// of its database (another database's identifier, or an erased object's, as
/// null); memory mode files them as serials.
class ItemFiler : public KvDbDwgFiler {
public:
    enum Mode { kFile, kMemory };
    ItemFiler(KvDb::FilerType type, Mode mode, KvDbDatabase* db);
    // Reading over external bytes (not copied); also starts a new record of a
    // filer used for many (the status is reset).
    void setInput(const uint8_t* data, size_t size);
    // Writing appends to `sink` (a file's section) instead of the filer's own
    // buffer (output()); null returns to the own buffer.
    void setSink(ByteSink* sink) { mFileSink = sink; }
    // The bytes written to the own buffer; moving them out leaves the filer empty.
    std::vector<uint8_t>& output() {
        mOut.resize(mUsed);
        return mOut;
    }
    // While a file is read: the stubs of its records by handle, asked before
    // the database's index (null: the handle is not one of the file's records).
    using StubResolver = KvDbStub* (*)(const void* context, uint64_t handle);
    void setResolver(StubResolver resolve, const void* context) {
        mResolve = resolve;
        mResolveContext = context;
    }
    bool atEnd() const { return mPos >= mSize; }
    /// Marks the filer plain (see plainItemFiler): only for a filer of this
    /// class itself, whose items no override changes.
    void setPlain() { mPlainItems = this; }
    /// Room for `n` bytes of items at the end of the output, counted as
    /// written; the caller fills every byte.
    uint8_t* room(size_t n) {
        if (mFileSink) return mFileSink->grow(n);
        return grow(n);
    }
    /// The next `n` bytes of input while the status is good; null when fewer are left.
    const uint8_t* ahead(size_t n) const {
        return mStatus == Korv::eOk && mIn != nullptr && mSize - mPos >= n ? mIn + mPos : nullptr;
    }
    void skip(size_t n) { mPos += n; }
    /// An identifier as writeId files it, and the identifier readId makes of a filed value.
    uint64_t filedId(const KvDbObjectId& v) const;
    KvDbObjectId idOfFiled(uint64_t value);
    uint64_t bytesLeft() const override { return mIn != nullptr ? mSize - mPos : UINT64_MAX; }

    KvDb::FilerType filerType() const override { return mType; }
    KvDbDatabase* database() const override { return mDb; }

    Korv::ErrorStatus readBool(bool* v) override;
    Korv::ErrorStatus writeBool(bool v) override;
    Korv::ErrorStatus readBoolean(Korv::Boolean* v) override;
    Korv::ErrorStatus writeBoolean(Korv::Boolean v) override;
    Korv::ErrorStatus readInt8(Korv::Int8* v) override;
    Korv::ErrorStatus writeInt8(Korv::Int8 v) override;
    Korv::ErrorStatus readUInt8(Korv::UInt8* v) override;
    Korv::ErrorStatus writeUInt8(Korv::UInt8 v) override;
    Korv::ErrorStatus readInt16(Korv::Int16* v) override;
    Korv::ErrorStatus writeInt16(Korv::Int16 v) override;
    Korv::ErrorStatus readUInt16(Korv::UInt16* v) override;
    Korv::ErrorStatus writeUInt16(Korv::UInt16 v) override;
    Korv::ErrorStatus readInt32(Korv::Int32* v) override;
    Korv::ErrorStatus writeInt32(Korv::Int32 v) override;
    Korv::ErrorStatus readUInt32(Korv::UInt32* v) override;
    Korv::ErrorStatus writeUInt32(Korv::UInt32 v) override;
    Korv::ErrorStatus readInt64(Korv::Int64* v) override;
    Korv::ErrorStatus writeInt64(Korv::Int64 v) override;
    Korv::ErrorStatus readUInt64(Korv::UInt64* v) override;
    Korv::ErrorStatus writeUInt64(Korv::UInt64 v) override;
    Korv::ErrorStatus readDouble(double* v) override;
    Korv::ErrorStatus writeDouble(double v) override;
    Korv::ErrorStatus readString(wchar_t** v) override;
    Korv::ErrorStatus readString(std::wstring& v) override;
    Korv::ErrorStatus writeString(const wchar_t* v) override;
    using KvDbDwgFiler::writeString;
    Korv::ErrorStatus readBChunk(ads_binary* v) override;
    Korv::ErrorStatus writeBChunk(const ads_binary& v) override;
    Korv::ErrorStatus readBytes(void* buffer, uint64_t length) override;
    Korv::ErrorStatus writeBytes(const void* buffer, uint64_t length) override;
    Korv::ErrorStatus readKvDbHandle(KvDbHandle* v) override;
    Korv::ErrorStatus writeKvDbHandle(const KvDbHandle& v) override;
    Korv::ErrorStatus readSoftPointerId(KvDbSoftPointerId* v) override;
    Korv::ErrorStatus writeSoftPointerId(const KvDbSoftPointerId& v) override;
    Korv::ErrorStatus readHardPointerId(KvDbHardPointerId* v) override;
    Korv::ErrorStatus writeHardPointerId(const KvDbHardPointerId& v) override;
    Korv::ErrorStatus readSoftOwnershipId(KvDbSoftOwnershipId* v) override;
    Korv::ErrorStatus writeSoftOwnershipId(const KvDbSoftOwnershipId& v) override;
    Korv::ErrorStatus readHardOwnershipId(KvDbHardOwnershipId* v) override;
    Korv::ErrorStatus writeHardOwnershipId(const KvDbHardOwnershipId& v) override;
    Korv::ErrorStatus readPoint2d(KvGePoint2d* v) override;
    Korv::ErrorStatus writePoint2d(const KvGePoint2d& v) override;
    Korv::ErrorStatus readPoint3d(KvGePoint3d* v) override;
    Korv::ErrorStatus writePoint3d(const KvGePoint3d& v) override;
    Korv::ErrorStatus readVector2d(KvGeVector2d* v) override;
    Korv::ErrorStatus writeVector2d(const KvGeVector2d& v) override;
    Korv::ErrorStatus readVector3d(KvGeVector3d* v) override;
    Korv::ErrorStatus writeVector3d(const KvGeVector3d& v) override;
    Korv::ErrorStatus readScale3d(KvGeScale3d* v) override;
    Korv::ErrorStatus writeScale3d(const KvGeScale3d& v) override;

    // Item tags.
    enum Tag : uint8_t {
        tBool = 1,
        tBoolean,
        tInt8,
        tUInt8,
        tInt16,
        tUInt16,
        tInt32,
        tUInt32,
        tInt64,
        tUInt64,
        tDouble,
        tString,
        tBChunk,
        tBytes,
        tHandle,
        tSoftPtr,
        tHardPtr,
        tSoftOwn,
        tHardOwn,
        tPoint2d,
        tPoint3d,
        tVector2d,
        tVector3d,
        tScale3d,
        tLast = tScale3d
    };
    /// Items laid out by hand at `at`, as put would file them.
    template <class T>
    static uint8_t* item(uint8_t* at, Tag tag, const T& value) {
        at[0] = tag;
        std::memcpy(at + 1, &value, sizeof(T));
        return at + 1 + sizeof(T);
    }
    // The three values go straight to their places: gathered in an array on
    // the stack first, they were read back as a whole before the stores that
    // put them there had finished, which stalls the processor each time.
    static uint8_t* item3(uint8_t* at, Tag tag, double x, double y, double z) {
        at[0] = tag;
        std::memcpy(at + 1, &x, sizeof x);
        std::memcpy(at + 1 + sizeof x, &y, sizeof y);
        std::memcpy(at + 1 + 2 * sizeof x, &z, sizeof z);
        return at + 1 + 3 * sizeof x;
    }
    /// Whether the item at `at` has the tag; reading it then gives its value.
    static bool isItem(const uint8_t* at, Tag tag) { return at[0] == tag; }
    template <class T>
    static const uint8_t* value(const uint8_t* at, T& v) {
        std::memcpy(&v, at + 1, sizeof(T));
        return at + 1 + sizeof(T);
    }
    /// Checks that the input is a well-formed sequence of items (tags and lengths).
    static bool wellFormed(const uint8_t* data, size_t size);
    /// Handles of every identifier item of a well-formed sequence.
    static void collectHandles(const uint8_t* data, size_t size, std::vector<uint64_t>& handles);
    /// Calls `f` with the tag and value of every identifier item; `f` may change the value.
    static void forEachId(std::vector<uint8_t>& data, const std::function<void(uint8_t, uint64_t&)>& f);

    /// An undo filer's part of the state beyond its bytes: set by the object
    /// while its state is written, handed to it while the state is read back.
    KeptRef kept;

private:
    bool take(Tag tag, void* dst, size_t n);
    void put(Tag tag, const void* src, size_t n);
    Korv::ErrorStatus readId(Tag tag, KvDbObjectId* v);
    Korv::ErrorStatus writeId(Tag tag, const KvDbObjectId& v);
    Korv::ErrorStatus readDoubles(Tag tag, double* v, int n);

    KvDb::FilerType mType;
    Mode mMode;
    KvDbDatabase* mDb;
    // The own buffer grows by doubling ahead of what is written (mUsed of its bytes): an
    // item's bytes are then one copy, where growing the vector by each item zeroed and
    // checked it item by item (a record of many thousand items, snapshotted at every write
    // open, spent most of its time there).
    std::vector<uint8_t> mOut;
    size_t mUsed = 0;
    uint8_t* grow(size_t n) {
        if (__builtin_expect(mOut.size() - mUsed < n || mUsed > mOut.size(), 0)) growSlow(n);
        uint8_t* at = mOut.data() + mUsed;
        mUsed += n;
        return at;
    }
    void growSlow(size_t n);
    ByteSink* mFileSink = nullptr;
    void append(const void* src, size_t n);
    const uint8_t* mIn = nullptr;
    size_t mSize = 0, mPos = 0;
    // The identifiers last read in file mode: records of a file refer to few
    // layers, linetypes and owners, and a handle's stub never changes.
    StubResolver mResolve = nullptr;
    const void* mResolveContext = nullptr;
    // Two identifiers kept; a hit leaves them in place (an entity reads its
    // layer and its linetype in turn, each found where it was), a new one
    // takes the place of the one used less recently.
    uint64_t mLastHandle[2] = {0, 0};
    KvDbStub* mLastStub[2] = {nullptr, nullptr};
    unsigned mNewer = 0; // the place used last
};

// ---- snapshots (cancel, transactions) -------------------------------------------
KeptState snapshot(const KvDbObject* obj);
void restore(KvDbObject* obj, const KeptState& state);
// Counts a change of the drawing for kvdbChangeCount (nothing for a null drawing).
void noteChange(KvDbDatabase* db);
// Gives the object of a stub a new modification stamp (kvdbModificationStamp; nothing for null).
void stampChange(const KvDbStub* stub);
// How many open records live on any thread: opens look for one only while this is not 0.
extern std::atomic<int> gOpenRecords;
// Opens or ends the write open of an object, counting the drawing's objects open for write.
void setWriteOpen(KvDbObjectState* st, bool on);

// ---- notifications -------------------------------------------------------------
void notifyAppended(KvDbObject* obj);
void notifyModified(KvDbObject* obj);
void notifyErased(KvDbObject* obj, bool erasing);
void notifyOpenedForModify(KvDbObject* obj);

// ---- undo recording ------------------------------------------------------------
/// Called after a write open took its cancel snapshot.
void undoNoteWriteOpen(KvDbObject* obj);
/// Called right after an object was added to a database.
void undoNoteAppended(KvDbObject* obj);
/// Called before an object's erased state changes.
void undoNoteErase(KvDbObject* obj);
/// Where the open undo group stands: its serial (0 when no group is open) and its entry count.
struct UndoPosition {
    uint64_t group = 0;
    size_t entries = 0;
};
UndoPosition undoPosition(const KvDbDatabaseImp* m);
/// Forgets what the open group recorded after `at`, when that group is still the open one: the
/// states a transaction's abort has just put back.
void undoForgetSince(KvDbDatabaseImp* m, const UndoPosition& at);

// ---- database internals --------------------------------------------------------
/// Adds an object to a database under an owner; the object stays open for write.
[[nodiscard]] Korv::ErrorStatus appendObject(KvDbDatabase* db, KvDbObject* obj, KvDbObjectId owner, KvDbObjectId& id);
/// Entities appended to their blocks while a drawing is being read from a file.
/// Nothing can listen to a database that is still being read and no undo is
/// recorded, so each entity is filed into its block's list directly, its stub
/// comes from a run made under one hold of the stubs' lock, and the drawing
/// counts the appends as changes once, when the reading ends. A drawing with
/// reactors, an open transaction or undo recording takes the general way
/// (appendKvDbEntity) instead. Other stub calls may be made meanwhile.
class ReadAppends {
public:
    explicit ReadAppends(KvDbDatabase* db);
    ~ReadAppends();
    ReadAppends(const ReadAppends&) = delete;
    ReadAppends& operator=(const ReadAppends&) = delete;
    /// As block->appendKvDbEntity(id, e): the entity stays open for write.
    [[nodiscard]] Korv::ErrorStatus append(KvDbBlockTableRecord* block, KvDbEntity* e, KvDbObjectId& id);
    /// Whether entities are filed straight into their blocks (nobody is told of them one by one).
    bool direct() const { return mDirect; }
    /// The block references appended so far, in the order they joined their blocks.
    std::vector<KvDbObjectId> takeReferences() { return std::move(mReferences); }

private:
    // What an appended entity's class is to the appends: whether it brings sub-entities made in
    // memory (vertices, attributes) that join the drawing with it, whether it is a block
    // reference; the last classes asked.
    struct Kind {
        bool joins = false;
        bool reference = false;
    };
    Kind kindOf(KvDbObject* o);
    std::vector<KvDbObjectId> mReferences;
    KvDbDatabase* mDb;
    bool mDirect;
    size_t mAppended = 0;
    static constexpr size_t kRun = 256;
    KvDbStub* mStubs[kRun] = {};
    size_t mNext = kRun;
    const KvRxClass* mClasses[4] = {};
    Kind mKinds[4] = {};
    size_t mNextClass = 0;
};
/// Reads an object whose record was not read yet (identifiers opened during a load).
void loadPending(KvDbStub* stub);
/// The object of an identifier, its record read first if it was pending; null
/// when its drawing is gone or it has none.
KvDbObject* objectOf(KvDbObjectId id);
/// The name of the symbol-table record an identifier refers to, read as the host
/// (the record need not be open); empty when there is none.
const std::wstring& tableRecordName(KvDbObjectId id);
/// Erases or un-erases an owned object without looking at its open state.
[[nodiscard]] Korv::ErrorStatus eraseOwned(KvDbObjectId id, bool erasing);
// The flags every object read and write open looks at: the initial-exec model
// reads them straight off the thread pointer, not through a call per use (the
// library is loaded with the program, never opened later on its own).
#define KVDB_HOT_TLS __attribute__((tls_model("initial-exec")))
/// True while objects read their fields (no write-open checks).
extern thread_local int gFiling KVDB_HOT_TLS;
/// Above zero while the layout manager deletes a layout: its block record may then be erased.
extern thread_local int gLayoutDeletion KVDB_HOT_TLS;
/// While the host itself reads objects it holds (tables it walks, the layer of
/// an entity being opened), the read checks of the open protocol stay quiet;
/// writes are still checked.
extern thread_local int gHostReads KVDB_HOT_TLS;
struct HostReadScope {
    HostReadScope() { ++gHostReads; }
    ~HostReadScope() { --gHostReads; }
    HostReadScope(const HostReadScope&) = delete;
    HostReadScope& operator=(const HostReadScope&) = delete;
};
/// While a drawing is read without a working drawing, the drawing being read
/// stands in as the working one (objects made for its records may ask for a
/// drawing); the working drawing is null again afterwards.
struct ReadingAsWorking {
    explicit ReadingAsWorking(KvDbDatabase* db);
    ~ReadingAsWorking();
    ReadingAsWorking(const ReadingAsWorking&) = delete;
    ReadingAsWorking& operator=(const ReadingAsWorking&) = delete;

private:
    KvDbDatabase* mDb = nullptr;
};
/// Reads the fields of an object just created for a stored record and attached to
/// its stub. When reading fails or throws, the object is taken off the stub and
/// deleted (obj becomes null); the status is returned.
/// `reuse`, when given, is a file filer of `db` used for many records.
[[nodiscard]] Korv::ErrorStatus readRecordFields(KvDbObject*& obj, KvDbStub* stub, KvDbDatabase* db,
                                                 const uint8_t* data, size_t size, ItemFiler* reuse = nullptr);

bool isRegisteredApp(KvDbDatabase* db, const std::wstring& app);
int compareNoCase(std::wstring_view a, std::wstring_view b);
// Looks names up as they are given (a name asked for is not copied first).
struct NoCaseLess {
    using is_transparent = void;
    bool operator()(std::wstring_view a, std::wstring_view b) const { return compareNoCase(a, b) < 0; }
};
[[nodiscard]] Korv::ErrorStatus writeOpenGuard(KvDbDatabase* db);
// The drawing's guard, then the object guard.
[[nodiscard]] Korv::ErrorStatus writeOpenGuard(const KvDbObject* object, KvDbDatabase* db);
/// Builds the tables, layouts and standard records of a new drawing.
void buildDefaultDrawing(KvDbDatabase* db);
/// Files the layouts "Model", "Layout1" and "Layout2" of a new drawing on model space and
/// the two given paper-space blocks.
/// Objects copied under one owner in a clone of several groups.
struct CloneGroup {
    KvDbObjectIdArray ids;
    KvDbObjectId owner;
};
/// wblockCloneObjects over several groups in one pass (context kDcInsert): references among all
/// copies are translated, whichever group they joined.
[[nodiscard]] Korv::ErrorStatus wblockCloneGroups(KvDbDatabase* dest, const std::vector<CloneGroup>& groups,
                                                  KvDbIdMapping& map, KvDb::DuplicateRecordCloning drc);
/// Erases a block record with its entities, a layout's block too (its layout stays).
[[nodiscard]] Korv::ErrorStatus eraseBlockRecord(const KvDbObjectId& id);
[[nodiscard]] Korv::ErrorStatus addDefaultLayouts(KvDbDatabase* db, const KvDbObjectId& paper,
                                                  const KvDbObjectId& paper0);
/// A layout as a file lists it.
struct FileLayout {
    std::wstring name;
    int tab = 0;
    KvDbObjectId block;
};
/// The layouts of a file read in place of the drawing's: the drawing's layouts go, except the
/// model space's when the file gives it none; a block that only a layout gone used, is empty and
/// is not the drawing's paper space goes with it.
[[nodiscard]] Korv::ErrorStatus takeFileLayouts(KvDbDatabase* db, const std::vector<FileLayout>& layouts);
/// Adds what a new drawing has and `db` lacks: tables, the named-objects
/// dictionary, the layouts and standard records (what is there stays); names
/// each addition in `made` when given. Records no table lists go into the
/// drawing's table of their kind first (see adoptUnlistedRecords).
void completeDrawing(KvDbDatabase* db, std::vector<std::wstring>* made, std::vector<std::wstring>* moved = nullptr);
/// The symbol records of the drawing that no table lists (a damaged file lacked
/// their table, or their table did not list them).
std::vector<KvDbObjectId> unlistedRecords(KvDbDatabase* db);
/// Puts each of them into the drawing's table of its kind; one whose name that
/// table has already stays out. Names each ("layer Wand") in `moved` when given.
void adoptUnlistedRecords(KvDbDatabase* db, std::vector<std::wstring>* moved);
/// Takes the entries that name no object (records a damaged file lacked) off a
/// table; answers how many.
int dropMissingRecords(KvDbSymbolTable* table);
/// Takes the objects that are no records of its kind (a damaged file's) off a
/// table; answers how many.
int dropForeignRecords(KvDbSymbolTable* table);
/// Resolves the references of a database just read (nested reads included).
void resolveAfterRead(KvDbDatabase* db);

/// Gives a new entity (a piece of `from`'s explode) `from`'s layer, linetype,
/// colour, linetype scale and lineweight.
void takeProperties(KvDbEntity* to, const KvDbEntity* from);

/// Puts pieces made in a plane's own axes (those of `normal`, the arbitrary-axis rule) from index
/// `first` on into that plane, in place: nothing for a normal up; arcs in an upright plane keep
/// their figures with that normal (new pieces take `from`'s properties).
void putPiecesInPlane(KvArray<void*>& pieces, int first, const KvGeVector3d& normal, const KvDbEntity* from);

// The kept data of a proxy object or proxy entity; null for any other object.
const KvDbProxyData* proxyDataOf(const KvDbObject* o);

/// True when the matrix mirrors the plan: seen from above, what turned counter-clockwise
/// turns clockwise after it. Curves in plan keep their normal through such a matrix and turn
/// their sense instead (a bulge changes sign, an arc swaps its start and end).
inline bool mirrorsPlan(const KvGeMatrix3d& m) { return m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0) < 0; }

/// True when the matrix scales every direction of the plane of `normal` alike (a move, turn,
/// mirror or even scale, with or without a lift along the normal): circles and arcs keep their
/// shape only through such a matrix, an uneven scale or a shear makes them ellipses.
inline bool similarInPlane(const KvGeMatrix3d& m, const KvGeVector3d& normal) {
    const KvGeVector3d n = normal.isZeroLength() ? KvGeVector3d::kZAxis : normal.normal();
    const KvGeVector3d x = n.perpVector(), y = n.crossProduct(x);
    const KvGeVector3d a = m * x, b = m * y;
    const double aa = a.dotProduct(a), bb = b.dotProduct(b), tolerance = 1e-9 * (aa + bb);
    return std::fabs(aa - bb) <= tolerance && std::fabs(a.dotProduct(b)) <= tolerance;
}

/// True for a normal along Z (or none): the circle lies in plan, its angles counted from X, a
/// downward normal mirroring x as files keep it.
inline bool circleInPlan(const KvGeVector3d& normal) { return normal.x == 0.0 && normal.y == 0.0; }

/// The axes of a circle's or arc's plane, those of the arbitrary-axis rule of its normal; in plan
/// (1, 0, 0) and (0, 1, 0), x mirrored for a downward normal.
inline void circleAxes(const KvGeVector3d& normal, KvGeVector3d& x, KvGeVector3d& y) {
    if (circleInPlan(normal)) {
        x = KvGeVector3d(normal.z < 0 ? -1.0 : 1.0, 0, 0);
        y = KvGeVector3d(0, 1, 0);
        return;
    }
    const KvGeVector3d n = normal.normal();
    x = n.perpVector();
    y = n.crossProduct(x);
}

/// The point at angle `a` of a circle of the given centre, normal and radius.
inline KvGePoint3d circlePoint(const KvGePoint3d& c, const KvGeVector3d& normal, double r, double a) {
    if (circleInPlan(normal)) {
        const double s = normal.z < 0 ? -1.0 : 1.0;
        return KvGePoint3d(c.x + s * r * std::cos(a), c.y + r * std::sin(a), c.z);
    }
    KvGeVector3d x, y;
    circleAxes(normal, x, y);
    return c + x * (r * std::cos(a)) + y * (r * std::sin(a));
}

/// The angle of a point about a circle's centre, counted in the circle's plane (a point off the
/// plane by its projection), in (-pi, pi].
inline double circleAngle(const KvGePoint3d& c, const KvGeVector3d& normal, const KvGePoint3d& p) {
    if (circleInPlan(normal)) {
        const double s = normal.z < 0 ? -1.0 : 1.0;
        return std::atan2(p.y - c.y, s * (p.x - c.x));
    }
    KvGeVector3d x, y;
    circleAxes(normal, x, y);
    const KvGeVector3d v = p - c;
    return std::atan2(v.dotProduct(y), v.dotProduct(x));
}

} // namespace kvdbi

namespace kvdbi {
/// A drawing's stubs by handle, in handle order. A new object's handle is above
/// every other: it is appended to one sorted array (no allocation per entry).
/// A handle below the last (a file's record pointing at a handle the file
/// lacks) goes into a tree of such late handles, so that many of them cost
/// no more than a tree of all would. Entries are never taken out.
///
/// Walking it stays sound when entries are added on the way (reading a
/// pending record may add the stubs of handles it names): each step goes to
/// the next handle above the one last visited, and an entry is handed out by
/// value.
class HandleIndex {
public:
    using Entry = std::pair<uint64_t, KvDbStub*>;
    /// The stub of a handle; null when the drawing has none.
    KvDbStub* find(uint64_t handle) const {
        if (!mEntries.empty() && mEntries.back().first == handle) return mEntries.back().second;
        auto it = std::lower_bound(mEntries.begin(), mEntries.end(), handle,
                                   [](const Entry& e, uint64_t h) { return e.first < h; });
        if (it != mEntries.end() && it->first == handle) return it->second;
        if (mLate.empty()) return nullptr;
        auto late = mLate.find(handle);
        return late != mLate.end() ? late->second : nullptr;
    }
    /// Adds a handle's stub, or replaces the one the handle has.
    void insert(uint64_t handle, KvDbStub* stub) {
        if (mEntries.empty() || mEntries.back().first < handle) {
            mEntries.emplace_back(handle, stub);
            return;
        }
        auto it = std::lower_bound(mEntries.begin(), mEntries.end(), handle,
                                   [](const Entry& e, uint64_t h) { return e.first < h; });
        if (it != mEntries.end() && it->first == handle) it->second = stub;
        else mLate[handle] = stub;
    }
    void reserve(size_t n) { mEntries.reserve(n); }
    /// The stubs of the handles from `handle` on, lowest first, and true; false (nothing given)
    /// when one of them came in late.
    bool stubsFrom(uint64_t handle, std::vector<KvDbStub*>& stubs) const {
        stubs.clear();
        if (!mLate.empty() && mLate.lower_bound(handle) != mLate.end()) return false;
        auto it = std::lower_bound(mEntries.begin(), mEntries.end(), handle,
                                   [](const Entry& e, uint64_t h) { return e.first < h; });
        for (; it != mEntries.end(); ++it) stubs.push_back(it->second);
        return true;
    }
    /// Drops the handles from `handle` on (none of which came in late: stubsFrom said so).
    void dropFrom(uint64_t handle) {
        auto it = std::lower_bound(mEntries.begin(), mEntries.end(), handle,
                                   [](const Entry& e, uint64_t h) { return e.first < h; });
        mEntries.erase(it, mEntries.end());
    }
    size_t size() const { return mEntries.size() + mLate.size(); }
    bool empty() const { return mEntries.empty() && mLate.empty(); }

    class Iterator {
    public:
        explicit Iterator(const HandleIndex* index) : mIndex(index) { step(); }
        Iterator() = default; // the end
        Entry operator*() const { return mEntry; }
        Iterator& operator++() {
            step();
            return *this;
        }
        bool operator!=(const Iterator& o) const { return (mIndex == nullptr) != (o.mIndex == nullptr); }
        /// The stub `k` entries of the array further on, or null: a hint of
        /// what the walk visits soon (handles that came in late are not in it).
        KvDbStub* ahead(size_t k) const {
            const auto& v = mIndex->mEntries;
            return mAt + k - 1 < v.size() ? v[mAt + k - 1].second : nullptr;
        }

    private:
        // To the first entry above the one visited. The array only grows at
        // its end, so its next entry stays at mAt whatever comes in.
        void step() {
            const auto& v = mIndex->mEntries;
            const auto& late = mIndex->mLate;
            auto l = late.empty() ? late.end() : mStarted ? late.upper_bound(mEntry.first) : late.begin();
            const bool fromArray = mAt < v.size() && (l == late.end() || v[mAt].first < l->first);
            if (!fromArray && l == late.end()) {
                mIndex = nullptr;
                return;
            }
            mEntry = fromArray ? v[mAt++] : Entry(l->first, l->second);
            mStarted = true;
        }
        const HandleIndex* mIndex = nullptr;
        size_t mAt = 0;           // the array's next entry
        Entry mEntry{0, nullptr}; // the entry visited
        bool mStarted = false;
    };
    Iterator begin() const { return empty() ? Iterator() : Iterator(this); }
    Iterator end() const { return Iterator(); }

private:
    std::vector<Entry, LargeAllocator<Entry>> mEntries;
    std::map<uint64_t, KvDbStub*> mLate;
};

/// The classes of the objects a drawing took in, in the order first met. As
/// long as no object left the drawing, was erased or gave its place to another,
/// they are the classes its first save files: the save knows from them where
/// its records go in the file without a walk over the objects to number the
/// classes first. The save takes them as a guess that it checks; no file's
/// bytes depend on them.
class ClassesMet {
public:
    /// An object of `cls` joined the drawing.
    void met(const KvRxClass* cls) {
        if (cls != mLast || !cls) add(cls);
    }
    /// The classes may no longer be those of the drawing's objects.
    void lost() {
        mWhole = false;
        mLast = nullptr;
    }
    /// The classes met, or null when they are no guess: something was lost, a
    /// proxy was met, or a class met is no longer registered.
    const std::vector<const KvRxClass*>* classes();

private:
    void add(const KvRxClass* cls);
    std::vector<const KvRxClass*> mClasses;
    const KvRxClass* mLast = nullptr;
    unsigned long mRevision = 0; // of the class registry when every class met was last seen in it
    bool mWhole = true;
};

/// The drawing of `stub` may have lost the last object of a class: the object
/// left it, was erased or gave its place to another.
void classMayBeGone(const KvDbStub* stub);
} // namespace kvdbi

struct KvDbDatabaseImp {
    KvDbDatabase* self = nullptr;
    uint64_t serial = 0;
    kvdbi::HandleIndex byHandle;
    kvdbi::ClassesMet classesMet;
    uint64_t handseed = 1;
    KvDbObjectId blockTable, layerTable, linetypeTable, textStyleTable, dimStyleTable, regAppTable, viewTable, ucsTable,
        viewportTable, nod, clayer, textstyle;
    int measurement = 1;
    int insunits = 4;
    int lunits = 2;
    int luprec = 4;
    int codepage = 1252;
    std::vector<std::pair<std::wstring, std::wstring>> headerVars;
    KvDbDatabaseSummaryInfo::Fields summary;
    std::vector<KvDbDatabaseReactor*> reactors;
    std::unique_ptr<KvDbTransactionManager> tm;
    std::wstring filename;
    std::string heldNative;
    int heldShare = 0;
    uint64_t heldWindowsShare = 0; // the read open in the Windows sharing table
    KvDb::DwgVersion originalVersion = KvDb::kDHL_Current;
    std::wstring savedByRelease;
    bool modified = false;
    bool noDocument = false;
    int proxies = 0;
    // Size of the object section last saved or read: the next save reserves as
    // much (memory, or disk for the records it sends ahead).
    size_t lastObjsBytes = 0;
    // Where the object section's payload began in the file last saved or read
    // (0: none yet): the next save writes its records there while it files them.
    uint64_t lastObjsAt = 0;
    // While a file is read: the records not yet read, by handle.
    struct PendingRecord;
    std::unordered_map<uint64_t, PendingRecord*>* pending = nullptr;
    std::function<void(KvDbStub*)> loader;
    // Undo: closed groups (oldest first), the open group, marks.
    struct UndoEntry {
        KvDbStub* stub = nullptr;
        bool appended = false;
        kvdbi::KeptState state;
    };
    struct UndoGroup {
        std::wstring name;
        std::vector<UndoEntry> entries;
        // The objects the group holds an entry of: asking costs the same however
        // long the group is.
        std::unordered_set<KvDbStub*> recorded;
        // Tells an open group from the one that was open before it (0: none).
        uint64_t serial = 0;
        bool mark = false;
        bool has(KvDbStub* s) const { return recorded.count(s) != 0; }
        void add(UndoEntry e) {
            recorded.insert(e.stub);
            entries.push_back(std::move(e));
        }
    };
    // External references: the attached databases by block record, and for an
    // attached database its host and the file it was read from.
    struct XrefState {
        int status = 5;
        std::unique_ptr<KvDbDatabase> db;
    };
    std::map<KvDbStub*, XrefState> xrefs;
    KvDbDatabase* xrefHost = nullptr;
    std::wstring xrefFullPath;
    std::vector<std::wstring> dxfMessages;
    bool undoRecording = true;
    // Layouts of the session: the active one and the custom print scales by name.
    std::wstring activeLayout = L"Model";
    std::map<std::wstring, std::pair<double, double>> layoutScales;
    // The named layer states and the viewport a layout tab works in (session only).
    std::unique_ptr<KvDbLayerStateManager> layerStates;
    KvDbObjectId currentViewport;
    int undoDepth = 0;
    bool undoing = false;
    UndoGroup undoOpen;
    uint64_t undoSerial = 0; // the serial of the last group opened
    std::vector<UndoGroup> undoGroups;
    // Grows with every change of the drawing's objects and header (kvdbChangeCount).
    uint64_t changes = 0;
    // The drawing's objects open for write (kvdbObjectsOpenForWrite).
    long writeOpens = 0;
};

// Setter body for entity classes: marks the entity modified, stores the value
// and returns eOk.
#define KV_SET(member, value)                                                                                          \
    do {                                                                                                               \
        assertWriteEnabled();                                                                                          \
        member = value;                                                                                                \
    } while (0);                                                                                                       \
    return Korv::eOk
