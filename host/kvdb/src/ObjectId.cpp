// Identifier stubs, handles and entity names.
#include <sys/mman.h>

#include <cwchar>
#include <mutex>
#include <new>
#include <vector>

#include "KvDbImp.h"

namespace {
// Stubs live as long as the process: identifiers handed out stay comparable.
// Never destroyed: identifiers must stay usable during static destruction too.
// They are kept in chunks of many (a drawing read makes them by the hundred
// thousand); a stub never moves, and its serial is its place plus one.
class StubStore {
public:
    KvDbStub& add() {
        if (mSize % kChunk == 0) mChunks.push_back(newChunk());
        size_t i = mSize++;
        // Made when handed out: a chunk comes zeroed and is touched no sooner.
        return *new (mChunks[i / kChunk] + i % kChunk) KvDbStub();
    }
    size_t size() const { return mSize; }
    KvDbStub& operator[](size_t i) { return mChunks[i / kChunk][i % kChunk]; }

private:
    // A chunk is a large page: touching it clears it in one fault, where
    // ordinary pages take one each and cost several times as much for the same
    // bytes. Stubs are never freed, so every drawing read or made makes its
    // stubs in memory the process never had; in one large chunk the stubs of a
    // drawing of tens of thousands of objects lie in the page the last drawing's
    // stubs already touched. (Under AddressSanitizer the heap, whose blocks the
    // leak check follows.)
    static constexpr size_t kChunkBytes = kvdbi::kLargePage;
    static constexpr size_t kChunk = kChunkBytes / sizeof(KvDbStub);
    KvDbStub* newChunk() {
#if defined(__SANITIZE_ADDRESS__)
        return new KvDbStub[kChunk];
#else
        void* mem = kvdbi::mapLarge(kChunkBytes);
        if (mem == nullptr) {
            // No large page to be had: ordinary pages, mapped in one go.
            mem =
                ::mmap(nullptr, kChunkBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
            if (mem == MAP_FAILED) throw std::bad_alloc();
        }
        return static_cast<KvDbStub*>(mem);
#endif
    }
    std::vector<KvDbStub*> mChunks;
    size_t mSize = 0;
};

StubStore& stubs() {
    static StubStore* s = new StubStore();
    return *s;
}
std::mutex& stubMutex() {
    static std::mutex* m = new std::mutex();
    return *m;
}
// The second word of an entity name marks it as one of ours.
constexpr int64_t kNameMark = 0x4B564442; // "KVDB"
} // namespace

const KvDbObjectId KvDbObjectId::kNull;

namespace kvdbi {
namespace {
// A new stub; the stubs' lock is held.
KvDbStub* addStub(KvDbDatabase* db, uint64_t handle) {
    auto& s = stubs();
    KvDbStub* stub = &s.add();
    stub->database = db;
    stub->handle = handle;
    stub->serial = static_cast<int64_t>(s.size());
    return stub;
}
} // namespace

KvDbStub* newStub(KvDbDatabase* db, uint64_t handle) {
    std::lock_guard<std::mutex> lock(stubMutex());
    return addStub(db, handle);
}

void newStubs(KvDbDatabase* db, KvDbStub** out, size_t n) {
    std::lock_guard<std::mutex> lock(stubMutex());
    for (size_t i = 0; i < n; ++i) out[i] = addStub(db, 0);
}

void dropStubs(KvDbStub* const* stubs, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        stubs[i]->database = nullptr;
        stubs[i]->flags |= KvDbStub::kDbGone;
    }
}

void sayGoodbye(KvDbStub* s) {
    if (!s->object || !s->object->state()->hasReactors()) return;
    std::vector<KvDbObjectReactor*> reactors;
    reactors.swap(s->object->state()->rare().reactors);
    for (KvDbObjectReactor* r : reactors) r->goodbye(s->object);
}

void dropStubObject(KvDbStub* s) {
    KvDbObject* o = s->object;
    s->object = nullptr;
    if (o) {
        o->state()->stub = nullptr;
        delete o;
    }
    s->database = nullptr;
    s->flags |= KvDbStub::kDbGone;
    s->flags &= ~KvDbStub::kPendingRead;
}

StubBatch::StubBatch() { stubMutex().lock(); }
StubBatch::~StubBatch() { stubMutex().unlock(); }
KvDbStub* StubBatch::make(KvDbDatabase* db, uint64_t handle) { return addStub(db, handle); }

KvDbStub* stubBySerial(int64_t serial) {
    std::lock_guard<std::mutex> lock(stubMutex());
    auto& s = stubs();
    if (serial <= 0 || serial > static_cast<int64_t>(s.size())) return nullptr;
    return &s[static_cast<size_t>(serial - 1)];
}
} // namespace kvdbi

KvDbHandle::KvDbHandle(const wchar_t* hex) {
    if (!hex || !*hex) return;
    uint64_t v = 0;
    for (const wchar_t* p = hex; *p; ++p) {
        int d;
        if (*p >= L'0' && *p <= L'9') d = *p - L'0';
        else if (*p >= L'a' && *p <= L'f') d = *p - L'a' + 10;
        else if (*p >= L'A' && *p <= L'F') d = *p - L'A' + 10;
        else return;
        if (p - hex >= 16) return;
        v = (v << 4) | static_cast<uint64_t>(d);
    }
    mValue = v;
}

std::wstring KvDbHandle::ascii() const {
    wchar_t buf[17];
    getIntoAsciiBuffer(buf, 17);
    return buf;
}

bool KvDbHandle::getIntoAsciiBuffer(wchar_t* buffer, size_t size) const {
    if (!buffer || size == 0) return false;
    wchar_t tmp[17];
    int n = 0;
    uint64_t v = mValue;
    do {
        int d = static_cast<int>(v & 0xF);
        tmp[n++] = static_cast<wchar_t>(d < 10 ? L'0' + d : L'A' + d - 10);
        v >>= 4;
    } while (v != 0);
    if (static_cast<size_t>(n) + 1 > size) {
        buffer[0] = 0;
        return false;
    }
    for (int i = 0; i < n; ++i) buffer[i] = tmp[n - 1 - i];
    buffer[n] = 0;
    return true;
}

bool KvDbObjectId::isValid() const {
    return mStub != nullptr && mStub->database != nullptr && !(mStub->flags & KvDbStub::kDbGone);
}
bool KvDbObjectId::isErased() const { return mStub != nullptr && (mStub->flags & KvDbStub::kErased); }
bool KvDbObjectId::isResident() const {
    return isValid() && (mStub->object != nullptr || (mStub->flags & KvDbStub::kPendingRead));
}
KvDbDatabase* KvDbObjectId::database() const { return mStub ? mStub->database : nullptr; }
KvDbHandle KvDbObjectId::handle() const { return mStub ? KvDbHandle(mStub->handle) : KvDbHandle(); }
int64_t KvDbObjectId::asOldId() const { return mStub ? mStub->serial : 0; }
KvDbObjectId& KvDbObjectId::setFromOldId(int64_t value) {
    mStub = kvdbi::stubBySerial(value);
    return *this;
}

[[nodiscard]] Korv::ErrorStatus kvdbGetAdsName(ads_name& name, const KvDbObjectId& id) {
    name[0] = 0;
    name[1] = 0;
    if (id.isNull()) return Korv::eNullId;
    if (!id.isValid()) return Korv::eNotInDatabase;
    name[0] = id.asOldId();
    name[1] = kNameMark;
    return Korv::eOk;
}

[[nodiscard]] Korv::ErrorStatus kvdbGetObjectId(KvDbObjectId& id, const ads_name name) {
    id.setNull();
    if (name[0] == 0 && name[1] == 0) return Korv::eNullId;
    if (name[1] != kNameMark) return Korv::eBadInput;
    KvDbStub* stub = kvdbi::stubBySerial(name[0]);
    if (!stub) return Korv::eBadInput;
    id = KvDbObjectId(stub);
    return Korv::eOk;
}
