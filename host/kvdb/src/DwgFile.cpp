// The drawing file: writing (atomic) and reading (with proxies for objects
// whose data cannot be read), and the sharing of files between databases.
//
// Layout (little-endian): magic "KVDWG\r\n\x1A", format version (u32), save
// code (i32), writing release (text), then sections: tag (4 bytes), payload
// length (u64), CRC-32 of the payload (u32), flags (u8, 1 = deflated, then the
// inflated length as u64), payload. Sections: HEAD, CLAS, OBJS, XREF, "END ".
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "KvDbImp.h"
#include "kvbase/WinPath.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbBlockNesting.h"
#include "kvdb/KvDbAtomicFile.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbProxy.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KvRxAppNameChange.h"
#include "kvwin/files.h"

namespace {

const char kMagic[8] = {'K', 'V', 'D', 'W', 'G', '\r', '\n', '\x1A'};
const uint32_t kFormatVersion = 1;

// ---- byte streams -------------------------------------------------------------------
struct Writer {
    kvdbi::ByteSink b;
    void raw(const void* p, size_t n) { b.append(p, n); }
    void u8(uint8_t v) { raw(&v, 1); }
    void u32(uint32_t v) { raw(&v, 4); }
    void i32(int32_t v) { raw(&v, 4); }
    void u64(uint64_t v) { raw(&v, 8); }
    void str(const std::wstring& s) {
        std::string u = kv::toUtf8(s);
        u32(static_cast<uint32_t>(u.size()));
        raw(u.data(), u.size());
    }
    void bytes(const std::vector<uint8_t>& v) {
        u64(v.size());
        raw(v.data(), v.size());
    }
    // A length written later: the place of a u64 to patch with patchLength.
    size_t lengthPlaceholder() {
        u64(0);
        return b.size();
    }
    void patchLength(size_t end) {
        uint64_t n = b.size() - end;
        std::memcpy(b.data() + end - 8, &n, 8);
    }
};

struct Reader {
    const uint8_t* p;
    size_t n, pos = 0;
    bool ok = true;
    Reader(const uint8_t* d, size_t s) : p(d), n(s) {}
    bool need(size_t k) {
        if (!ok || n - pos < k) ok = false;
        return ok;
    }
    void raw(void* dst, size_t k) {
        if (!need(k)) return;
        std::memcpy(dst, p + pos, k);
        pos += k;
    }
    uint8_t u8() {
        uint8_t v = 0;
        raw(&v, 1);
        return v;
    }
    uint32_t u32() {
        uint32_t v = 0;
        raw(&v, 4);
        return v;
    }
    int32_t i32() {
        int32_t v = 0;
        raw(&v, 4);
        return v;
    }
    uint64_t u64() {
        uint64_t v = 0;
        raw(&v, 8);
        return v;
    }
    std::wstring str() {
        uint32_t len = u32();
        if (!need(len)) return std::wstring();
        std::string u(reinterpret_cast<const char*>(p + pos), len);
        pos += len;
        return kv::fromUtf8(u);
    }
    // A span of bytes inside the input (not copied).
    bool span(const uint8_t*& d, size_t& len) {
        uint64_t l = u64();
        if (!ok || l > n - pos) {
            ok = false;
            return false;
        }
        d = p + pos;
        len = static_cast<size_t>(l);
        pos += len;
        return true;
    }
};

// ---- files held by databases (sharing modes) -------------------------------------------
struct Holder {
    KvDbDatabase* db;
    int share;
};
std::mutex gShareMutex;
std::map<std::string, std::vector<Holder>>& holders() {
    static auto* h = new std::map<std::string, std::vector<Holder>>();
    return *h;
}
bool deniesRead(int share) { return share == _SH_DENYRD || share == _SH_DENYRW; }
bool deniesWrite(int share) { return share == _SH_DENYWR || share == _SH_DENYRW; }

// A read open of a drawing file in the Windows sharing table, ended when it
// goes unless kept (a database that read the file keeps it until closeInput).
class WindowsShare {
public:
    WindowsShare(const std::string& native, int shareMode) {
        DWORD share = 0;
        if (!deniesRead(shareMode)) share |= FILE_SHARE_READ;
        if (!deniesWrite(shareMode)) share |= FILE_SHARE_WRITE;
        DWORD error = 0;
        const int fd = kvwin::openShared(native, O_RDONLY, true, false, share, mToken, error);
        if (fd >= 0) ::close(fd);
        mGranted = fd >= 0 || error != ERROR_SHARING_VIOLATION; // other failures show when the file is read
    }
    ~WindowsShare() { kvwin::shareClose(mToken); }
    WindowsShare(const WindowsShare&) = delete;
    WindowsShare& operator=(const WindowsShare&) = delete;
    bool granted() const { return mGranted; }
    uint64_t keep() {
        const uint64_t token = mToken;
        mToken = 0;
        return token;
    }

private:
    uint64_t mToken = 0;
    bool mGranted = false;
};

std::string nativeOf(const wchar_t* fileName) {
    std::string p = kv::WinPath::toNative(fileName);
    char buf[4096];
    if (realpath(p.c_str(), buf)) return buf;
    return p;
}

// The checksums of a file's stretches, each taken right after it was read
// (still in the cache): a section's checksum is then made of theirs, not of
// tens of megabytes fetched from memory again.
class StretchChecksums {
public:
    static constexpr size_t kStretch = size_t(256) << 10;
    void read(const uint8_t* stretch) { mCrcs.push_back(kvdbi::crc32Of(0, stretch, kStretch)); }
    // The checksum of the `size` bytes at `from` of the file at `file`.
    uint32_t of(const uint8_t* file, size_t from, size_t size) const {
        size_t first = (from + kStretch - 1) / kStretch, end = (from + size) / kStretch;
        if (end > mCrcs.size()) end = mCrcs.size();
        if (first >= end) return kvdbi::crc32Of(0, file + from, size);
        uint32_t crc = kvdbi::crc32Of(0, file + from, first * kStretch - from);
        for (size_t k = first; k < end; ++k)
            crc = static_cast<uint32_t>(crc32_combine(crc, mCrcs[k], static_cast<z_off_t>(kStretch)));
        return kvdbi::crc32Of(crc, file + end * kStretch, from + size - end * kStretch);
    }

private:
    std::vector<uint32_t> mCrcs; // of the whole stretches, in order
};

// The whole file, read without first zero-filling the buffer, and the
// checksums of its stretches.
bool readWholeFile(const std::string& path, kvdbi::ByteSink& out, StretchChecksums& checksums) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat sb;
    if (fstat(fd, &sb) != 0 || sb.st_size < 0) {
        ::close(fd);
        return false;
    }
    size_t size = static_cast<size_t>(sb.st_size);
    out.clear();
    uint8_t* data = out.grow(size);
    size_t got = 0, hashed = 0;
    while (got < size) {
        ssize_t n =
            ::read(fd, data + got, std::min(size - got, StretchChecksums::kStretch - got % StretchChecksums::kStretch));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
        for (; got - hashed >= StretchChecksums::kStretch; hashed += StretchChecksums::kStretch)
            checksums.read(data + hashed);
    }
    ::close(fd);
    return got == size;
}

struct ClassEntry {
    std::wstring name, dxf, app;
    int32_t proxyFlags = 0;
    bool isEntity = false;
};

} // namespace

// One object record of a file being read.
struct KvDbDatabaseImp::PendingRecord {
    // Made in place by readRecords, which sets every field (or refuses the
    // file), so a new record's words are not cleared first. Three words: the
    // rest is read from the file's bytes, where readRecords checked it (a
    // file's records are read by the hundred thousand, and every word kept
    // here is fresh memory the read pays for).
    PendingRecord() {}
    uint64_t handle;
    KvDbStub* stub;
    // The record in the file: handle (u64), class (u32), owner (u64), reactor
    // count (u32), the reactors (u64 each), the extension dictionary (u64),
    // then the extended data and the fields, each after its length (u64).
    const uint8_t* at;
    uint32_t classIndex() const { return u32(at + 8); }
    uint64_t owner() const { return word(at + 12); }
    uint32_t reactorCount() const { return u32(at + 20); }
    const uint8_t* reactors() const { return at + 24; }
    uint64_t xdict() const { return word(afterReactors()); }
    size_t xdataLen() const { return static_cast<size_t>(word(afterReactors() + 8)); }
    const uint8_t* xdata() const { return afterReactors() + 16; }
    size_t dataLen() const { return static_cast<size_t>(word(xdata() + xdataLen())); }
    const uint8_t* data() const { return xdata() + xdataLen() + 8; }

private:
    const uint8_t* afterReactors() const { return reactors() + 8 * size_t(reactorCount()); }
    static uint64_t word(const uint8_t* from) {
        uint64_t v;
        std::memcpy(&v, from, 8);
        return v;
    }
    static uint32_t u32(const uint8_t* from) {
        uint32_t v;
        std::memcpy(&v, from, 4);
        return v;
    }
};
static_assert(sizeof(KvDbDatabaseImp::PendingRecord) == 24, "a pending record is three words");

namespace kvdbi {

void loadPending(KvDbStub* stub) {
    if (!stub || !(stub->flags & KvDbStub::kPendingRead) || !stub->database) return;
    KvDbDatabaseImp* imp = stub->database->imp();
    if (imp->loader) imp->loader(stub);
    else stub->flags &= ~KvDbStub::kPendingRead;
}

KvDbObject* objectOf(KvDbObjectId id) {
    KvDbStub* s = id.stub();
    if (!s || (s->flags & KvDbStub::kDbGone)) return nullptr;
    if (s->flags & KvDbStub::kPendingRead) loadPending(s);
    return s->object;
}

} // namespace kvdbi

namespace {

using PendingRecord = KvDbDatabaseImp::PendingRecord;

struct LoadContext {
    KvDbDatabase* db = nullptr;
    std::vector<ClassEntry> classes;
    // Per class index, looked up once: the registered class, and whether its
    // objects are block references. One row a class, read for every record.
    struct Resolved {
        KvRxClass* cls = nullptr;
        bool lookedUp = false;
        bool reference = false;
    };
    std::vector<Resolved> resolved;
    // Whether a block reference was read: without one no block can contain another.
    bool anyReference = false;
    std::vector<PendingRecord, kvdbi::LargeAllocator<PendingRecord>> records; // ascending handles
    // One filer for the fields of every record, and one for extended data.
    std::unique_ptr<kvdbi::ItemFiler> fields, xdata;
    // The owner last translated: most records share a few owners.
    uint64_t lastOwner = 0;
    KvDbObjectId lastOwnerId;
};

KvDbObjectId idOf(KvDbDatabase* db, uint64_t h) {
    KvDbObjectId id;
    if (h) (void)db->getKvDbObjectId(id, true, KvDbHandle(h)); // an unknown handle gives the null id
    return id;
}

KvDbObjectId ownerIdOf(LoadContext& ctx, uint64_t h) {
    if (h != ctx.lastOwner || h == 0) {
        ctx.lastOwner = h;
        ctx.lastOwnerId = idOf(ctx.db, h);
    }
    return ctx.lastOwnerId;
}

void attach(LoadContext& ctx, KvDbStub* stub, KvDbObject* obj, const PendingRecord& r) {
    stub->object = obj;
    KvDbObjectState* st = obj->state();
    st->stub = stub;
    st->owner = ownerIdOf(ctx, r.owner());
    st->xdict = idOf(ctx.db, r.xdict());
    st->clearPersistentReactors();
    for (uint32_t i = 0, n = r.reactorCount(); i < n; ++i) {
        uint64_t h;
        std::memcpy(&h, r.reactors() + 8 * i, 8);
        st->rare().persistentReactors.push_back(idOf(ctx.db, h));
    }
}

KvDbObject* newProxy(const ClassEntry& ce, const PendingRecord& r, int reason) {
    KvDbObject* obj;
    KvDbProxyData* d;
    if (ce.isEntity) {
        KvDbProxyEntity* p = new KvDbProxyEntity();
        d = &p->proxyData();
        obj = p;
    } else {
        KvDbProxyObject* p = new KvDbProxyObject();
        d = &p->proxyData();
        obj = p;
    }
    d->className = ce.name;
    d->dxfName = ce.dxf;
    d->appName = ce.app;
    d->proxyFlags = ce.proxyFlags;
    d->isEntity = ce.isEntity;
    d->reason = reason;
    d->data.assign(r.data(), r.data() + r.dataLen());
    return obj;
}

// Builds the object of one record: of its class when that is registered and
// its fields read, else a proxy that keeps the record's data.
void loadRecord(LoadContext& ctx, const PendingRecord& r) {
    KvDbStub* stub = r.stub;
    stub->flags &= ~KvDbStub::kPendingRead;
    KvDbDatabase* db = ctx.db;
    const uint32_t classIndex = r.classIndex();
    const ClassEntry& ce = ctx.classes[classIndex];

    std::vector<KvDbItem> xdata;
    if (const size_t xdataLen = r.xdataLen()) {
        ctx.xdata->setInput(r.xdata(), xdataLen);
        if (kvdbi::readItems(ctx.xdata.get(), xdata) != Korv::eOk) xdata.clear();
    }

    int reason = 0;
    KvDbObject* obj = nullptr;
    LoadContext::Resolved& known = ctx.resolved[classIndex];
    if (!known.lookedUp) {
        // Only a registered class that makes database objects is kept: the
        // others' records become proxies.
        KvRxClass* found = kvrxFindKvRxClass(ce.name.c_str());
        if (found && found->constructor() && found->isDerivedFrom(KvDbObject::desc())) {
            known.cls = found;
            known.reference = found->isDerivedFrom(KvDbBlockReference::desc());
        }
        known.lookedUp = true;
    }
    if (KvRxClass* cls = known.cls) {
        // The object is nearly always of the class itself; only another one's
        // kind is asked for.
        KvRxObject* made = cls->create();
        const bool ofTheClass = made && made->isA() == cls;
        obj = ofTheClass ? static_cast<KvDbObject*>(made) : KvDbObject::cast(made);
        if (!obj) delete made;
        if (obj) {
            if (ofTheClass ? known.reference : KvDbBlockReference::cast(obj) != nullptr) ctx.anyReference = true;
            attach(ctx, stub, obj, r);
            if (!xdata.empty()) obj->state()->rare().xdata = xdata;
            Korv::ErrorStatus es = kvdbi::readRecordFields(obj, stub, db, r.data(), r.dataLen(), ctx.fields.get());
            if (es != Korv::eOk) reason = es;
        }
    }
    if (!obj) {
        obj = newProxy(ce, r, reason);
        attach(ctx, stub, obj, r);
        obj->state()->setXdata(xdata);
        db->imp()->proxies++;
    }
}

// The record of a handle; null when the file has none. Handles are mostly
// given out one after the other, so the record's place is tried first.
const PendingRecord* findRecord(const LoadContext& ctx, uint64_t h) {
    const auto& rs = ctx.records;
    if (rs.empty() || h < rs.front().handle) return nullptr;
    uint64_t guess = h - rs.front().handle;
    if (guess < rs.size() && rs[static_cast<size_t>(guess)].handle == h) return &rs[static_cast<size_t>(guess)];
    auto it =
        std::lower_bound(rs.begin(), rs.end(), h, [](const PendingRecord& r, uint64_t v) { return r.handle < v; });
    return it != rs.end() && it->handle == h ? &*it : nullptr;
}

KvDbStub* stubOfRecord(const void* context, uint64_t h) {
    const PendingRecord* r = findRecord(*static_cast<const LoadContext*>(context), h);
    return r ? r->stub : nullptr;
}

// The record of a stub opened before its turn.
void loadOutOfTurn(LoadContext& ctx, KvDbStub* stub) {
    const PendingRecord* r = findRecord(ctx, stub->handle);
    if (!r || r->stub != stub) {
        stub->flags &= ~KvDbStub::kPendingRead;
        return;
    }
    loadRecord(ctx, *r);
}

using Sections = std::map<std::string, std::pair<const uint8_t*, size_t>>;

// Parses the whole file before the database is touched; false for any damage.
[[nodiscard]] Korv::ErrorStatus parse(const uint8_t* file, size_t size, const StretchChecksums& checksums,
                                      std::vector<std::vector<uint8_t>>& inflated, Sections& sections,
                                      int32_t& saveCode, std::wstring& release) {
    if (size < 8 || std::memcmp(file, kMagic, 8) != 0) return Korv::eWrongFileFormat;
    Reader r(file, size);
    r.pos = 8;
    uint32_t version = r.u32();
    if (!r.ok) return Korv::eFileCorrupt;
    if (version != kFormatVersion) return Korv::eWrongFileFormat;
    saveCode = r.i32();
    release = r.str();
    bool ended = false;
    while (r.ok && !ended) {
        char tag[5] = {0, 0, 0, 0, 0};
        r.raw(tag, 4);
        uint64_t len = r.u64();
        uint32_t crc = r.u32();
        uint8_t flags = r.u8();
        uint64_t rawLen = 0;
        if (flags & 1) rawLen = r.u64();
        if (!r.ok || len > r.n - r.pos) return Korv::eFileCorrupt;
        const uint8_t* payload = r.p + r.pos;
        r.pos += static_cast<size_t>(len);
        if (checksums.of(file, static_cast<size_t>(payload - file), static_cast<size_t>(len)) != crc)
            return Korv::eFileCorrupt;
        if (flags & 1) {
            // Deflate expands at most about 1032 to 1; anything beyond is damage.
            if (rawLen > (1ull << 31) || rawLen > len * 1032 + 1024) return Korv::eFileCorrupt;
            inflated.emplace_back(static_cast<size_t>(rawLen));
            uLongf out = static_cast<uLongf>(rawLen);
            if (uncompress(inflated.back().data(), &out, payload, static_cast<uLong>(len)) != Z_OK || out != rawLen)
                return Korv::eFileCorrupt;
            payload = inflated.back().data();
            len = rawLen;
        }
        std::string t(tag, 4);
        if (t == "END ") ended = true;
        else sections[t] = {payload, static_cast<size_t>(len)};
    }
    if (!r.ok || !ended) return Korv::eFileCorrupt;
    if (!sections.count("HEAD") || !sections.count("CLAS") || !sections.count("OBJS")) return Korv::eFileCorrupt;
    return Korv::eOk;
}

struct HeadData {
    uint64_t handseed = 1;
    uint64_t ids[12] = {};
    int32_t measurement = 1, insunits = 4, lunits = 2, luprec = 4, codepage = 1252;
    std::vector<std::pair<std::wstring, std::wstring>> vars;
    KvDbDatabaseSummaryInfo::Fields summary;
};

std::optional<std::wstring>* summaryField(KvDbDatabaseSummaryInfo::Fields& f, int i) {
    std::optional<std::wstring>* all[] = {&f.title,    &f.subject,     &f.author,         &f.keywords,
                                          &f.comments, &f.lastSavedBy, &f.revisionNumber, &f.hyperlinkBase};
    return all[i];
}

bool readHead(const uint8_t* p, size_t n, HeadData& h) {
    Reader r(p, n);
    h.handseed = r.u64();
    for (uint64_t& id : h.ids) id = r.u64();
    h.measurement = r.i32();
    h.insunits = r.i32();
    h.lunits = r.i32();
    h.luprec = r.i32();
    h.codepage = r.i32();
    uint32_t nv = r.u32();
    for (uint32_t i = 0; i < nv && r.ok; ++i) {
        std::wstring a = r.str();
        std::wstring b = r.str();
        h.vars.emplace_back(a, b);
    }
    for (int i = 0; i < 8; ++i) {
        uint8_t present = r.u8();
        std::wstring v = r.str();
        if (present) *summaryField(h.summary, i) = v;
    }
    uint32_t nc = r.u32();
    for (uint32_t i = 0; i < nc && r.ok; ++i) {
        std::wstring a = r.str();
        std::wstring b = r.str();
        h.summary.custom.emplace_back(a, b);
    }
    return r.ok;
}

bool readClasses(const std::pair<const uint8_t*, size_t>& section, LoadContext& ctx) {
    Reader r(section.first, section.second);
    uint32_t nc = r.u32();
    for (uint32_t i = 0; i < nc && r.ok; ++i) {
        ClassEntry c;
        c.name = r.str();
        c.dxf = r.str();
        c.app = r.str();
        c.proxyFlags = r.i32();
        c.isEntity = r.u8() != 0;
        ctx.classes.push_back(c);
    }
    if (!r.ok || r.pos != r.n) return false;
    ctx.resolved.assign(ctx.classes.size(), LoadContext::Resolved());
    return true;
}

// The object records, sorted by handle (a file of ours has them so already);
// false for damage, also for a handle that appears twice.
bool readRecords(const std::pair<const uint8_t*, size_t>& section, uint64_t handseed, LoadContext& ctx) {
    Reader r(section.first, section.second);
    uint32_t no = r.u32();
    if (!r.ok || no > r.n / 20) return false;
    ctx.records.reserve(no);
    bool sorted = true;
    // Each record's fixed words are checked against the end once, not field
    // by field: a record is a dozen words, read for each of a hundred thousand.
    const uint8_t* at = r.p + r.pos;
    const uint8_t* const end = r.p + r.n;
    const auto word = [](const uint8_t* from) {
        uint64_t v;
        std::memcpy(&v, from, 8);
        return v;
    };
    const size_t classes = ctx.classes.size();
    uint64_t before = 0;
    for (uint32_t i = 0; i < no; ++i) {
        // handle (u64), class (u32), owner (u64), reactor count (u32)
        if (size_t(end - at) < 24) return false;
        // Read into its place.
        PendingRecord& rec = ctx.records.emplace_back();
        rec.stub = nullptr;
        rec.at = at;
        rec.handle = word(at);
        uint32_t classIndex, nr;
        std::memcpy(&classIndex, at + 8, 4);
        std::memcpy(&nr, at + 20, 4); // the owner is read from the file when the object is made
        at += 24;
        if (nr > size_t(end - at) / 8) return false;
        at += size_t(nr) * 8;
        // the extension dictionary (read when the object is made), the extended
        // data's length and bytes, the fields' length and bytes
        if (size_t(end - at) < 16) return false;
        const uint64_t xdataLen = word(at + 8);
        at += 16;
        if (xdataLen > uint64_t(end - at)) return false;
        at += xdataLen;
        if (size_t(end - at) < 8) return false;
        const uint64_t dataLen = word(at);
        at += 8;
        if (dataLen > uint64_t(end - at)) return false;
        at += dataLen;
        if (rec.handle == 0 || rec.handle >= handseed || classIndex >= classes) return false;
        if (i > 0 && before >= rec.handle) sorted = false;
        before = rec.handle;
    }
    if (at != end) return false;
    auto byHandle = [](const PendingRecord& a, const PendingRecord& b) { return a.handle < b.handle; };
    if (sorted) return true; // each handle above the one before: none twice
    std::stable_sort(ctx.records.begin(), ctx.records.end(), byHandle);
    for (size_t i = 1; i < ctx.records.size(); ++i)
        if (ctx.records[i - 1].handle == ctx.records[i].handle) return false;
    return true;
}

} // namespace

kvdbi::ReadingAsWorking::ReadingAsWorking(KvDbDatabase* db) {
    KvDbHostApplicationServices* services = kvdbHostApplicationServices();
    if (services->workingDatabase() != nullptr) return;
    mDb = db;
    services->setWorkingDatabase(db);
}

kvdbi::ReadingAsWorking::~ReadingAsWorking() {
    KvDbHostApplicationServices* services = kvdbHostApplicationServices();
    if (mDb != nullptr && services->workingDatabase() == mDb) services->setWorkingDatabase(nullptr);
}

Korv::ErrorStatus KvDbDatabase::readDwgFile(const wchar_t* fileName, KvDb::OpenFileMode mode, bool cp,
                                            const wchar_t* password) {
    int share = _SH_DENYWR;
    if (mode == KvDb::kForReadAndWriteNoShare) share = _SH_DENYRW;
    else if (mode == KvDb::kForReadAndAllShare) share = _SH_DENYNO;
    return readDwgFile(fileName, share, cp, password);
}

Korv::ErrorStatus KvDbDatabase::readDwgFile(const wchar_t* fileName, int shareMode, bool, const wchar_t*) {
    if (!fileName || !*fileName) return Korv::eBadInput;
    if (!mImp->byHandle.empty()) return Korv::eInvalidDrawing;
    std::string native = nativeOf(fileName);
    struct stat sb;
    if (stat(native.c_str(), &sb) != 0) return Korv::eAlreadyOpen; // 76: not found
    if (S_ISDIR(sb.st_mode)) return Korv::eIsDirectory;
    if (!S_ISREG(sb.st_mode)) return Korv::eAlreadyOpen;
    {
        std::lock_guard<std::mutex> lock(gShareMutex);
        for (const Holder& h : holders()[native])
            if (h.db != this && deniesRead(h.share)) return Korv::eAlreadyWriteOpen; // 72: access refused
    }
    // The read open counts in the process's Windows sharing table as well, so
    // that a file open for writing refuses a reader that denies writing, and a
    // reader holding the file refuses writers it denies.
    WindowsShare windowsShare(native, shareMode);
    if (!windowsShare.granted()) return Korv::eAlreadyWriteOpen; // 72: sharing violation
    kvdbi::ByteSink file;
    kvdbi::KeptBuffer keptFile(file, kvdbi::KeptBuffer::kFile);
    StretchChecksums checksums;
    if (!readWholeFile(native, file, checksums)) return Korv::eAlreadyWriteOpen;
    // A temporary file beside it is what a killed save of this drawing left.
    (void)kvdb::removeStaleTemporary(native);

    std::vector<std::vector<uint8_t>> inflated;
    Sections sections;
    int32_t saveCode = 0;
    std::wstring release;
    Korv::ErrorStatus es = parse(file.data(), file.size(), checksums, inflated, sections, saveCode, release);
    if (es != Korv::eOk) return es;
    // The next save expects its records where this file has them.
    const uintptr_t objsAt =
        reinterpret_cast<uintptr_t>(sections["OBJS"].first) - reinterpret_cast<uintptr_t>(file.data());
    mImp->lastObjsAt = objsAt < file.size() ? objsAt : 0; // not of a deflated section
    mImp->lastObjsBytes = sections["OBJS"].second;

    HeadData head;
    if (!readHead(sections["HEAD"].first, sections["HEAD"].second, head)) return Korv::eFileCorrupt;
    kvdbi::ReadingAsWorking reading(this);
    LoadContext ctx;
    ctx.db = this;
    // The records' array is lent like the file's bytes (fresh memory costs its
    // first touch); a nested read finds it taken and makes its own.
    kvdbi::KeptArray<decltype(LoadContext::records)> keptRecords(ctx.records);
    if (!readClasses(sections["CLAS"], ctx) || !readRecords(sections["OBJS"], head.handseed, ctx))
        return Korv::eFileCorrupt;
    for (uint64_t h : head.ids)
        if (h && !findRecord(ctx, h)) return Korv::eFileCorrupt;
    if (!head.ids[0] || !head.ids[9]) return Korv::eFileCorrupt; // block table and named objects

    // The file is sound: build the database. Every identifier exists before the
    // first object reads its fields; an object opened before its turn is read then.
    // Its classes are those of the file, not those met while it was built.
    mImp->classesMet.lost();
    mImp->handseed = head.handseed;
    mImp->byHandle.reserve(ctx.records.size());
    {
        kvdbi::StubBatch stubs;
        for (PendingRecord& rec : ctx.records) {
            rec.stub = stubs.make(this, rec.handle);
            rec.stub->flags |= KvDbStub::kPendingRead;
            mImp->byHandle.insert(rec.handle, rec.stub);
        }
    }
    ctx.fields.reset(new kvdbi::ItemFiler(KvDb::kFileFiler, kvdbi::ItemFiler::kFile, this));
    ctx.xdata.reset(new kvdbi::ItemFiler(KvDb::kFileFiler, kvdbi::ItemFiler::kFile, this));
    ctx.fields->setResolver(stubOfRecord, &ctx);
    ctx.xdata->setResolver(stubOfRecord, &ctx);
    ctx.fields->setPlain();
    mImp->loader = [&ctx](KvDbStub* s) {
        // A record read out of turn uses filers of its own: the running one is busy.
        std::unique_ptr<kvdbi::ItemFiler> fields(
            new kvdbi::ItemFiler(KvDb::kFileFiler, kvdbi::ItemFiler::kFile, ctx.db));
        std::unique_ptr<kvdbi::ItemFiler> xdata(
            new kvdbi::ItemFiler(KvDb::kFileFiler, kvdbi::ItemFiler::kFile, ctx.db));
        fields->setResolver(stubOfRecord, &ctx);
        xdata->setResolver(stubOfRecord, &ctx);
        fields->setPlain();
        std::swap(fields, ctx.fields);
        std::swap(xdata, ctx.xdata);
        loadOutOfTurn(ctx, s);
        std::swap(fields, ctx.fields);
        std::swap(xdata, ctx.xdata);
    };
    for (const PendingRecord& rec : ctx.records)
        if (rec.stub->flags & KvDbStub::kPendingRead) loadRecord(ctx, rec);
    mImp->loader = nullptr;

    KvDbObjectId* targets[12] = {&mImp->blockTable,    &mImp->layerTable,  &mImp->linetypeTable, &mImp->textStyleTable,
                                 &mImp->dimStyleTable, &mImp->regAppTable, &mImp->viewTable,     &mImp->ucsTable,
                                 &mImp->viewportTable, &mImp->nod,         &mImp->clayer,        &mImp->textstyle};
    for (int i = 0; i < 12; ++i) *targets[i] = idOf(this, head.ids[i]);
    mImp->measurement = head.measurement;
    mImp->insunits = head.insunits;
    mImp->lunits = head.lunits;
    mImp->luprec = head.luprec;
    mImp->codepage = head.codepage;
    mImp->headerVars = head.vars;
    mImp->summary = head.summary;
    mImp->originalVersion = static_cast<KvDb::DwgVersion>(saveCode);
    mImp->savedByRelease = release;
    mImp->filename = fileName;
    {
        std::lock_guard<std::mutex> lock(gShareMutex);
        holders()[native].push_back({this, shareMode});
        mImp->heldNative = native;
        mImp->heldShare = shareMode;
        mImp->heldWindowsShare = windowsShare.keep();
    }
    // The report of this read: a block that contains itself is repaired as a DXF read repairs it.
    // A drawing without block references has nothing to repair, and its hundred thousand
    // entities are not walked for none.
    mImp->dxfMessages.clear();
    if (ctx.anyReference) (void)kvdb::repairBlockNesting(this, mImp->dxfMessages);
    mImp->modified = false;
    mImp->undoGroups.clear();
    kvdbi::resolveAfterRead(this);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbDatabase::closeInput(bool) {
    std::lock_guard<std::mutex> lock(gShareMutex);
    if (mImp->heldNative.empty()) return Korv::eOk;
    auto& hs = holders()[mImp->heldNative];
    for (auto it = hs.begin(); it != hs.end(); ++it)
        if (it->db == this) {
            hs.erase(it);
            break;
        }
    mImp->heldNative.clear();
    kvwin::shareClose(mImp->heldWindowsShare);
    mImp->heldWindowsShare = 0;
    return Korv::eOk;
}

namespace {

// The sections of a file being written; the file is their pieces in order,
// written without copying the payloads together.
struct FileImage {
    Writer start; // magic, version, save code, release
    Writer head, clas, objs, xref;
    Writer headers[5]; // each section's tag, length, CRC and flags
    // What lies in front of the object section's payload, and what follows it.
    std::vector<kvdb::FilePiece> front() const {
        return {{start.b.data(), start.b.size()}, {headers[0].b.data(), headers[0].b.size()},
                {head.b.data(), head.b.size()},   {headers[1].b.data(), headers[1].b.size()},
                {clas.b.data(), clas.b.size()},   {headers[2].b.data(), headers[2].b.size()}};
    }
    std::vector<kvdb::FilePiece> back() const {
        return {{headers[3].b.data(), headers[3].b.size()},
                {xref.b.data(), xref.b.size()},
                {headers[4].b.data(), headers[4].b.size()}};
    }
};

void sectionHeader(Writer& out, const char* tag, size_t length, uint32_t crc) {
    out.raw(tag, 4);
    out.u64(length);
    out.u32(crc);
    out.u8(0);
}
void sectionHeader(Writer& out, const char* tag, const kvdbi::ByteSink& payload) {
    sectionHeader(out, tag, payload.size(), kvdbi::crc32Of(0, payload.data(), payload.size()));
}

// The checksum of the object section, taken while it is written: a stretch
// of records is hashed while it is still in the cache, not tens of megabytes
// again from memory at the end. The record count in front is known last and
// joins the checksum then. The section may leave the memory in parts (see
// ObjectsOut): what is hashed is then what went before plus what the sink holds.
class ObjectsChecksum {
public:
    explicit ObjectsChecksum(const kvdbi::ByteSink& objs) : mObjs(objs) {}
    void recordWritten() {
        if (mObjs.size() - mHashed >= kStretch) hashUpToEnd();
    }
    // Everything in the sink is hashed; it is about to be emptied.
    void sinkEmptied() {
        hashUpToEnd();
        mBefore += mObjs.size();
        mHashed = 0;
    }
    uint32_t value(uint32_t recordCount) {
        hashUpToEnd();
        const uint32_t count = kvdbi::crc32Of(0, reinterpret_cast<const uint8_t*>(&recordCount), kCountBytes);
        const uint64_t rest = mBefore + mObjs.size() - kCountBytes;
        return static_cast<uint32_t>(crc32_combine(count, mRest, static_cast<z_off_t>(rest)));
    }

private:
    static constexpr size_t kCountBytes = 4, kStretch = size_t(64) << 10;
    void hashUpToEnd() {
        mRest = kvdbi::crc32Of(mRest, mObjs.data() + mHashed, mObjs.size() - mHashed);
        mHashed = mObjs.size();
    }
    const kvdbi::ByteSink& mObjs;
    size_t mHashed = kCountBytes;
    uint64_t mBefore = 0; // bytes of the section that left the sink
    uint32_t mRest = 0;
};

// The object section on its way to the file. Where the last file of the
// drawing had its records is where this one most likely has them (the same
// head and classes in front): the records then go to the temporary file in
// parts while they are filed, each part still in the cache, instead of the
// whole section being held in memory and copied to the file at the end; the
// system starts writing each part to the disk while the next is filed, so the
// sync at the end waits for little more than the last. The file's bytes are
// the same either way: what lies in front is written last, and a guess that
// proves wrong moves the parts to their place.
class ObjectsOut {
public:
    static constexpr size_t kPart = size_t(1) << 20;
    // `guessAt` and `guessBytes`: where the payload began in the last file and how long it was
    // (0 for a first save, whose length is not known).
    ObjectsOut(kvdb::FileReplacement& file, kvdbi::ByteSink& objs, ObjectsChecksum& checksum, uint64_t guessAt,
               uint64_t guessBytes)
        : mFile(file), mObjs(objs), mChecksum(checksum), mAt(guessAt), mGuessBytes(guessBytes) {}
    // After each record: a full part goes to the file. Inlined in the save's
    // walk, which calls it for every record; sending a part is not.
    [[nodiscard]] Korv::ErrorStatus recordWritten() {
        mChecksum.recordWritten();
        if (mAt == 0 || mObjs.size() < kPart) return Korv::eOk;
        return sendPart();
    }
    uint64_t size() const { return mSent + mObjs.size(); }
    // Writes the whole file: `front` (everything before the section's payload),
    // the payload with `count` in its first bytes, then `back`.
    [[nodiscard]] Korv::ErrorStatus finish(uint32_t count, const std::vector<kvdb::FilePiece>& front,
                                           const std::vector<kvdb::FilePiece>& back) {
        uint64_t frontBytes = 0, backBytes = 0;
        for (const kvdb::FilePiece& p : front) frontBytes += p.size;
        for (const kvdb::FilePiece& p : back) backBytes += p.size;
        if (mSent == 0) {
            // Nothing went ahead: the file in one go.
            std::memcpy(mObjs.data(), &count, 4);
            std::vector<kvdb::FilePiece> all = front;
            all.push_back({mObjs.data(), mObjs.size()});
            all.insert(all.end(), back.begin(), back.end());
            if (Korv::ErrorStatus es = mFile.begin(); es != Korv::eOk) return es;
            if (mObjs.size() >= kPart) mFile.reserve(frontBytes + mObjs.size() + backBytes);
            return mFile.writeAt(0, all);
        }
        if (frontBytes == mAt) {
            // The parts are in their place: the rest of the section and what
            // follows it, the count, and what lies in front.
            std::vector<kvdb::FilePiece> tail = {{mObjs.data(), mObjs.size()}};
            tail.insert(tail.end(), back.begin(), back.end());
            // The count follows what lies in front: both in one write.
            std::vector<kvdb::FilePiece> head = front;
            head.push_back({&count, 4});
            reserveThrough(frontBytes + size() + backBytes);
            if (mFile.writeAt(mAt + mSent, tail) != Korv::eOk || mFile.writeAt(0, head) != Korv::eOk ||
                mFile.truncate(frontBytes + size() + backBytes) != Korv::eOk)
                return Korv::eFileAccess;
            return Korv::eOk;
        }
        // The guess was wrong: the parts sent are read back and the file written anew.
        kvdbi::ByteSink sent;
        uint8_t* at = sent.grow(static_cast<size_t>(mSent));
        if (mFile.readAt(mAt, at, static_cast<size_t>(mSent)) != Korv::eOk) return Korv::eFileAccess;
        std::memcpy(at, &count, 4);
        std::vector<kvdb::FilePiece> all = front;
        all.push_back({sent.data(), sent.size()});
        all.push_back({mObjs.data(), mObjs.size()});
        all.insert(all.end(), back.begin(), back.end());
        if (mFile.writeAt(0, all) != Korv::eOk || mFile.truncate(frontBytes + size() + backBytes) != Korv::eOk)
            return Korv::eFileAccess;
        return Korv::eOk;
    }

private:
    [[nodiscard]] __attribute__((noinline)) Korv::ErrorStatus sendPart() {
        mChecksum.sinkEmptied();
        if (!mFile.begun()) {
            if (Korv::ErrorStatus es = mFile.begin(); es != Korv::eOk) return es;
        }
        // The file most likely gets as long as the last; a first save gets
        // its disk part by part, so that it never has more to give back.
        reserveThrough(mAt + std::max(mGuessBytes, mSent + mObjs.size()));
        if (mFile.writeAt(mAt + mSent, {{mObjs.data(), mObjs.size()}}) != Korv::eOk) return Korv::eFileAccess;
        mFile.startWriteOut(mAt + mSent, mObjs.size());
        mSent += mObjs.size();
        mObjs.clear();
        return Korv::eOk;
    }

    void reserveThrough(uint64_t end) {
        if (end <= mReserved) return;
        mFile.reserve(end);
        mReserved = end;
    }

    kvdb::FileReplacement& mFile;
    kvdbi::ByteSink& mObjs;
    ObjectsChecksum& mChecksum;
    const uint64_t mAt; // where the payload is thought to begin; 0: kept whole in memory
    const uint64_t mGuessBytes;
    uint64_t mSent = 0;     // bytes of the payload already in the file
    uint64_t mReserved = 0; // the file's length of disk asked for so far
};

// The class table of a file being written: an index per filed class name.
struct ClassTable {
    std::vector<ClassEntry> classes;
    std::map<std::wstring, uint32_t> byName;
    // Registered classes met so far: their index and whether they are block records.
    struct Known {
        const KvRxClass* cls;
        uint32_t index;
        bool isBlock;
    };
    std::vector<Known> byClass;
    // The format version being written: classes may name their application differently in it.
    int saveVersion = 0;

    // The index of a registered class met before (never a proxy's class).
    // Records mostly come in runs of one class: the last one found is tried first.
    const Known* known(const KvRxClass* cls) const {
        if (lastKnown < byClass.size() && byClass[lastKnown].cls == cls) return &byClass[lastKnown];
        for (size_t i = 0; i < byClass.size(); ++i)
            if (byClass[i].cls == cls) {
                lastKnown = i;
                return &byClass[i];
            }
        return nullptr;
    }
    mutable size_t lastKnown = 0;

    uint32_t indexOf(const KvDbObject* o, const KvDbProxyData* proxy) {
        const KvRxClass* cls = proxy ? nullptr : o->isA();
        if (const Known* k = cls ? known(cls) : nullptr) return k->index;
        std::wstring name = o->filedClassName();
        auto it = byName.find(name);
        if (it == byName.end()) {
            ClassEntry ce;
            ce.name = name;
            if (proxy) {
                ce.dxf = proxy->dxfName;
                ce.app = proxy->appName;
                ce.proxyFlags = proxy->proxyFlags;
                ce.isEntity = proxy->isEntity;
            } else {
                KvRxClass* c = o->isA();
                ce.dxf = c ? c->dxfName() : L"";
                ce.app = c ? kvrxAppNameForSave(c, saveVersion) : L"";
                ce.proxyFlags = c ? c->proxyFlags() : 0;
                ce.isEntity = KvDbEntity::cast(o) != nullptr;
            }
            it = byName.emplace(name, static_cast<uint32_t>(classes.size())).first;
            classes.push_back(ce);
        }
        if (cls) byClass.push_back({cls, it->second, KvDbBlockTableRecord::cast(o) != nullptr});
        return it->second;
    }

    // The index of an object's class, numbering it when it is new; `k` is the
    // registered class met (null for a proxy), `proxy` a proxy's data.
    uint32_t classOf(const KvDbObject* o, const Known*& k, const KvDbProxyData*& proxy) {
        k = known(o->isA());
        proxy = nullptr;
        if (k) return k->index;
        proxy = kvdbi::proxyDataOf(o);
        const uint32_t index = indexOf(o, proxy);
        k = proxy ? nullptr : known(o->isA());
        return index;
    }

    void write(Writer& clas) const {
        clas.u32(static_cast<uint32_t>(classes.size()));
        for (const ClassEntry& c : classes) {
            clas.str(c.name);
            clas.str(c.dxf);
            clas.str(c.app);
            clas.i32(c.proxyFlags);
            clas.u8(c.isEntity ? 1 : 0);
        }
    }
};

uint64_t handleIn(const KvDbDatabase* db, const KvDbObjectId& id) {
    const KvDbStub* s = id.stub();
    return (s && s->database == db && !(s->flags & KvDbStub::kErased)) ? s->handle : 0;
}

using XrefPaths = std::vector<std::pair<uint64_t, std::wstring>>;

// One object's record into the OBJS section (and an external reference's
// path into `xrefs`); the status of its dwgOutFields.
[[nodiscard]] Korv::ErrorStatus writeRecord(KvDbDatabase* db, KvDbStub* s, ClassTable& classes, Writer& objs,
                                            kvdbi::ItemFiler& fields, XrefPaths& xrefs) {
    KvDbObject* o = s->object;
    const KvDbProxyData* proxy = nullptr;
    const ClassTable::Known* k = nullptr;
    const uint32_t classIndex = classes.classOf(o, k, proxy);
    if (k && k->isBlock) {
        auto* b = static_cast<KvDbBlockTableRecord*>(o);
        if (b->isFromExternalReference()) xrefs.emplace_back(s->handle, b->pathName());
    }
    KvDbObjectState* st = o->state();
    uint32_t reactors = 0;
    for (const KvDbObjectId& r : st->persistentReactors())
        if (handleIn(db, r)) ++reactors;
    // The record's head in one piece: handle, class, owner, the reactors, the
    // extension dictionary and the length of the extended data (set after it);
    // for the usual record, without extended data and filed by its class, also
    // the length of its fields (set after them).
    const bool plain = st->xdata().empty() && !proxy;
    uint8_t* head = objs.b.grow(8 + 4 + 8 + 4 + 8 * size_t(reactors) + 8 + 8 + (plain ? 8 : 0));
    const auto put = [&head](const auto& v) {
        std::memcpy(head, &v, sizeof v);
        head += sizeof v;
    };
    put(s->handle);
    put(classIndex);
    put(handleIn(db, st->owner));
    put(reactors);
    for (const KvDbObjectId& r : st->persistentReactors())
        if (const uint64_t h = handleIn(db, r)) put(h);
    put(handleIn(db, st->xdict));
    put(uint64_t(0));
    size_t at = objs.b.size();
    if (plain) {
        put(uint64_t(0));
    } else {
        if (!st->xdata().empty()) {
            kvdbi::ItemFiler xf(KvDb::kFileFiler, kvdbi::ItemFiler::kFile, db);
            xf.setSink(&objs.b);
            kvdbi::writeItems(&xf, st->xdata());
        }
        objs.patchLength(at);
        if (proxy) {
            objs.bytes(proxy->data);
            return Korv::eOk;
        }
        at = objs.lengthPlaceholder();
    }
    fields.resetFilerStatus();
    Korv::ErrorStatus es = o->dwgOutFields(&fields);
    if (es == Korv::eOk) es = fields.filerStatus();
    objs.patchLength(at);
    return es;
}

// The objects a save's walk comes to soon are fetched while it files the
// current one: a drawing's objects and their states lie far apart in memory,
// and waiting for each in turn takes longer than filing it. Only hints: an
// object is asked for its state once it has been fetched. Inlined by force: a
// function that only fetches has no effect the compiler knows of, and a call
// of it was dropped whole, the fetches with it.
inline __attribute__((always_inline)) void fetchAhead(const kvdbi::HandleIndex::Iterator& it) {
    constexpr size_t kObjectAhead = 8, kStateAhead = 4, kLines = 6;
    if (const KvDbStub* far = it.ahead(kObjectAhead); far && far->object) {
        const char* o = reinterpret_cast<const char*>(far->object);
        for (size_t line = 0; line < kLines; ++line) __builtin_prefetch(o + 64 * line);
    }
    if (const KvDbStub* near = it.ahead(kStateAhead); near && near->object) {
        const char* st = reinterpret_cast<const char*>(near->object->state());
        __builtin_prefetch(st);
        __builtin_prefetch(st + 64);
    }
}

void writeHead(KvDbDatabaseImp* imp, Writer& head) {
    head.u64(imp->handseed);
    const KvDbObjectId* ids[12] = {&imp->blockTable,    &imp->layerTable,  &imp->linetypeTable, &imp->textStyleTable,
                                   &imp->dimStyleTable, &imp->regAppTable, &imp->viewTable,     &imp->ucsTable,
                                   &imp->viewportTable, &imp->nod,         &imp->clayer,        &imp->textstyle};
    for (const KvDbObjectId* id : ids) head.u64(id->isNull() || id->isErased() ? 0 : id->handle().value());
    head.i32(imp->measurement);
    head.i32(imp->insunits);
    head.i32(imp->lunits);
    head.i32(imp->luprec);
    head.i32(imp->codepage);
    head.u32(static_cast<uint32_t>(imp->headerVars.size()));
    for (const auto& v : imp->headerVars) {
        head.str(v.first);
        head.str(v.second);
    }
    KvDbDatabaseSummaryInfo::Fields& sf = imp->summary;
    for (int i = 0; i < 8; ++i) {
        std::optional<std::wstring>* f = summaryField(sf, i);
        head.u8(f->has_value() ? 1 : 0);
        head.str(f->has_value() ? **f : std::wstring());
    }
    head.u32(static_cast<uint32_t>(sf.custom.size()));
    for (const auto& c : sf.custom) {
        head.str(c.first);
        head.str(c.second);
    }
}

// Magic, format version, save code and release: what the file starts with.
void writeStart(Writer& start, KvDb::DwgVersion version) {
    start.raw(kMagic, 8);
    start.u32(kFormatVersion);
    start.i32(static_cast<int32_t>(version));
    start.str(kvdbHostApplicationServices()->releaseText());
}

// A section's tag, length, checksum and flags.
constexpr uint64_t kSectionHeaderBytes = 4 + 8 + 4 + 1;

// A drawing of at least this many objects saved for the first time needs to
// know its classes before it files its records, so that they can go to the
// file while they are filed, as on a later save (about 180 bytes a record:
// smaller drawings fit in one part anyway).
constexpr size_t kClassesFirstFrom = 8192;

// Where the object section's payload begins in the file a save writes with
// the classes `classes` in front.
uint64_t payloadAt(KvDbDatabaseImp* imp, const ClassTable& classes, KvDb::DwgVersion version) {
    Writer start, head, clas;
    writeStart(start, version);
    writeHead(imp, head);
    classes.write(clas);
    return start.b.size() + head.b.size() + clas.b.size() + 3 * kSectionHeaderBytes;
}

// The same with the classes the drawing met in front (0 when they are no
// guess): the classes of a drawing that lost no object since it was made.
// Their order does not change where the payload begins.
uint64_t payloadAtOfClassesMet(KvDbDatabaseImp* imp, KvDb::DwgVersion version) {
    const std::vector<const KvRxClass*>* met = imp->classesMet.classes();
    if (met == nullptr) return 0;
    ClassTable guess;
    for (const KvRxClass* c : *met) {
        ClassEntry ce;
        ce.name = c->name();
        ce.dxf = c->dxfName();
        ce.app = kvrxAppNameForSave(c, static_cast<int>(version));
        ce.proxyFlags = c->proxyFlags();
        guess.classes.push_back(ce);
    }
    return payloadAt(imp, guess, version);
}

// Where the object section's payload begins in the file a save writes, its
// classes numbered in `classes` by a walk in the save's own order (the walk
// that files the records then finds each class numbered as it would have).
uint64_t objectsPayloadAt(KvDbDatabaseImp* imp, ClassTable& classes, KvDb::DwgVersion version) {
    ++kvdbi::gFiling;
    for (auto it = imp->byHandle.begin(), end = imp->byHandle.end(); it != end; ++it) {
        KvDbStub* s = (*it).second;
        // Only the object's first word is read, so the walk waits for memory
        // alone: objects are fetched far ahead.
        if (const KvDbStub* far = it.ahead(64); far && far->object) __builtin_prefetch(far->object);
        if (s->flags & KvDbStub::kPendingRead) kvdbi::loadPending(s);
        if (!s->object || (s->flags & KvDbStub::kErased)) continue;
        const ClassTable::Known* k = nullptr;
        const KvDbProxyData* proxy = nullptr;
        (void)classes.classOf(s->object, k, proxy);
    }
    --kvdbi::gFiling;
    return payloadAt(imp, classes, version);
}

void writeXrefs(const XrefPaths& xrefs, Writer& xref) {
    xref.u32(static_cast<uint32_t>(xrefs.size()));
    for (const auto& x : xrefs) {
        xref.u64(x.first);
        xref.str(x.second);
    }
}

} // namespace

Korv::ErrorStatus KvDbDatabase::saveAs(const wchar_t* fileName, bool makeBackup, KvDb::DwgVersion version) {
    if (!fileName || !*fileName) return Korv::eBadInput;
    if (version < KvDb::kDHL_1015) return Korv::eNotApplicable;
    std::string native = nativeOf(fileName);
    {
        std::lock_guard<std::mutex> lock(gShareMutex);
        for (const Holder& h : holders()[native])
            if (h.db != this && deniesWrite(h.share)) return Korv::eAlreadyWriteOpen;
    }
    struct stat sb;
    if (stat(native.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode)) return Korv::eIsDirectory;

    FileImage image;
    kvdbi::KeptBuffer keptObjects(image.objs.b, kvdbi::KeptBuffer::kFile);
    ClassTable classes;
    classes.saveVersion = static_cast<int>(version);
    XrefPaths xrefs;
    kvdb::FileReplacement file(native);
    // A small drawing's records take about 180 bytes each; sent to the file in
    // parts, the section needs a part's room.
    uint64_t guessAt = mImp->lastObjsAt, guessBytes = mImp->lastObjsBytes;
    if (guessAt == 0 && mImp->byHandle.size() >= kClassesFirstFrom) {
        // The classes the drawing met save the walk that numbers them; a guess
        // that proves wrong only costs moving the records sent ahead.
        guessAt = payloadAtOfClassesMet(mImp.get(), version);
        if (guessAt == 0) guessAt = objectsPayloadAt(mImp.get(), classes, version);
        guessBytes = 0;
    }
    image.objs.b.reserve(guessAt ? ObjectsOut::kPart + (size_t(64) << 10)
                                 : std::max<size_t>(mImp->lastObjsBytes, mImp->byHandle.size() * 192 + 64));
    image.objs.u32(0); // the number of records, known at the end
    ObjectsChecksum objsChecksum(image.objs.b);
    ObjectsOut objsOut(file, image.objs.b, objsChecksum, guessAt, guessBytes);
    uint32_t count = 0;
    {
        // One pass over the objects: every object read or made and not erased,
        // filed whatever its open state.
        kvdbi::ItemFiler fields(KvDb::kFileFiler, kvdbi::ItemFiler::kFile, this);
        fields.setSink(&image.objs.b);
        fields.setPlain();
        ++kvdbi::gFiling;
        Korv::ErrorStatus failed = Korv::eOk;
        for (auto it = mImp->byHandle.begin(), end = mImp->byHandle.end(); it != end; ++it) {
            KvDbStub* s = (*it).second;
            fetchAhead(it);
            if (s->flags & KvDbStub::kPendingRead) kvdbi::loadPending(s);
            if (!s->object || (s->flags & KvDbStub::kErased)) continue;
            if ((failed = writeRecord(this, s, classes, image.objs, fields, xrefs)) != Korv::eOk) break;
            ++count;
            if ((failed = objsOut.recordWritten()) != Korv::eOk) break;
        }
        --kvdbi::gFiling;
        if (failed != Korv::eOk) return failed;
    }
    writeXrefs(xrefs, image.xref);
    mImp->lastObjsBytes = static_cast<size_t>(objsOut.size());
    classes.write(image.clas);
    writeHead(mImp.get(), image.head);

    writeStart(image.start, version);
    sectionHeader(image.headers[0], "HEAD", image.head.b);
    sectionHeader(image.headers[1], "CLAS", image.clas.b);
    sectionHeader(image.headers[2], "OBJS", static_cast<size_t>(objsOut.size()), objsChecksum.value(count));
    sectionHeader(image.headers[3], "XREF", image.xref.b);
    sectionHeader(image.headers[4], "END ", kvdbi::ByteSink());

    const std::vector<kvdb::FilePiece> front = image.front();
    if (Korv::ErrorStatus es = objsOut.finish(count, front, image.back()); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = file.commit(makeBackup); es != Korv::eOk) return es;
    uint64_t objsAt = 0;
    for (const kvdb::FilePiece& p : front) objsAt += p.size;
    mImp->lastObjsAt = objsAt;
    mImp->filename = fileName;
    mImp->modified = false;
    return Korv::eOk;
}

const wchar_t* kvdbFileStatusText(Korv::ErrorStatus es) {
    switch (es) {
    case Korv::eAlreadyOpen: return L"drawing file not found";
    case Korv::eAlreadyWriteOpen: return L"drawing file in use or not readable";
    default: return Korv::korvErrorStatusText(es);
    }
}

Korv::ErrorStatus KvDbHostApplicationServices::findFile(std::wstring& found, const wchar_t* fileName,
                                                        KvDbDatabase* db) const {
    found.clear();
    if (!fileName || !*fileName) return Korv::eBadInput;
    struct stat sb;
    std::vector<std::wstring> candidates = {fileName};
    std::wstring name = kv::WinPath::fileNameOf(fileName);
    if (!db) db = workingDatabase();
    if (db && !db->filename().empty()) candidates.push_back(kv::WinPath::folderOf(db->filename()) + name);
    const std::wstring support = kvdbSupportPath();
    for (size_t start = 0; start <= support.size();) {
        size_t end = support.find(L';', start);
        if (end == std::wstring::npos) end = support.size();
        std::wstring folder = support.substr(start, end - start);
        if (!folder.empty()) {
            if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
            candidates.push_back(folder + name);
        }
        start = end + 1;
    }
    if (const char* product = std::getenv("KORVEX_PRODUCT_DIR"))
        candidates.push_back(kv::WinPath::toWindows(std::string(product) + "/Support/") + name);
    for (const std::wstring& c : candidates) {
        std::string n = kv::WinPath::toNative(c);
        if (stat(n.c_str(), &sb) == 0 && S_ISREG(sb.st_mode)) {
            found = kv::WinPath::toWindows(n);
            return Korv::eOk;
        }
    }
    return Korv::eFileNotFound;
}

Korv::ErrorStatus KvDbDatabase::wblock(KvDbDatabase*& copy) {
    copy = nullptr;
    // The copy goes through a private file image: what a save writes is what a copy holds. A
    // failed image is recorded as a scratch write (kv::noteScratchWriteError), so the command
    // reporting it names the temporary folder's file and the reason.
    std::string folder = "/tmp";
    if (const char* dir = std::getenv("TMPDIR"); dir != nullptr && *dir != '\0') folder = dir;
    std::string pattern = folder + "/kvdb-wblock-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        kv::noteScratchWriteError(errno, folder);
        return Korv::eFileAccess;
    }
    ::close(fd);
    const std::wstring image = kv::WinPath::toWindows(pattern);
    const std::wstring keptName = mImp->filename;
    const bool keptModified = mImp->modified;
    Korv::ErrorStatus es = saveAs(image.c_str(), false, KvDb::kDHL_Current);
    mImp->filename = keptName;
    mImp->modified = keptModified;
    if (es != Korv::eOk) kv::noteScratchWriteError(kv::lastWriteError(), pattern);
    if (es == Korv::eOk) {
        auto* made = new KvDbDatabase(false, true);
        es = made->readDwgFile(image.c_str(), _SH_DENYNO);
        if (es == Korv::eOk) (void)made->closeInput(true);
        if (es == Korv::eOk) {
            made->mImp->filename.clear();
            made->mImp->modified = false;
            copy = made;
        } else {
            delete made;
        }
    }
    std::remove(pattern.c_str());
    return es;
}
