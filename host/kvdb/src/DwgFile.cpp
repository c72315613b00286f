// The drawing file: writing (atomic) and reading (with proxies for objects
// whose data cannot be read), and the sharing of files between databases.
//
// Layout (little-endian): magic "KVDWG\r\n\x1A", format version (u32), save
// code (i32), writing release (text), then sections: tag (4 bytes), payload
// length (u64), CRC-32 of the payload (u32), flags (u8, 1 = deflated, then the
// inflated length as u64), payload. Sections: HEAD, CLAS, OBJS, XREF, "END ".
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <mutex>

#include "KvDbImp.h"
#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbProxy.h"
#include "kvdb/KvDbSymbolTable.h"

namespace {

const char kMagic[8] = {'K', 'V', 'D', 'W', 'G', '\r', '\n', '\x1A'};
const uint32_t kFormatVersion = 1;

// ---- byte streams -------------------------------------------------------------------
struct Writer {
    std::vector<uint8_t> b;
    void raw(const void* p, size_t n) {
        const uint8_t* c = static_cast<const uint8_t*>(p);
        b.insert(b.end(), c, c + n);
    }
    void u8(uint8_t v) { b.push_back(v); }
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
    uint8_t u8() { uint8_t v = 0; raw(&v, 1); return v; }
    uint32_t u32() { uint32_t v = 0; raw(&v, 4); return v; }
    int32_t i32() { int32_t v = 0; raw(&v, 4); return v; }
    uint64_t u64() { uint64_t v = 0; raw(&v, 8); return v; }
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

std::string nativeOf(const wchar_t* fileName) {
    std::string p = kv::WinPath::toNative(fileName);
    char buf[4096];
    if (realpath(p.c_str(), buf)) return buf;
    return p;
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    if (size < 0) {
        std::fclose(f);
        return false;
    }
    out.resize(static_cast<size_t>(size));
    size_t got = size ? std::fread(out.data(), 1, out.size(), f) : 0;
    std::fclose(f);
    return got == out.size();
}

struct ClassEntry {
    std::wstring name, dxf, app;
    int32_t proxyFlags = 0;
    bool isEntity = false;
};

} // namespace

// One object record of a file being read.
struct KvDbDatabaseImp::PendingRecord {
    uint64_t handle = 0;
    uint32_t classIndex = 0;
    uint64_t owner = 0, xdict = 0;
    std::vector<uint64_t> reactors;
    const uint8_t* xdata = nullptr;
    size_t xdataLen = 0;
    const uint8_t* data = nullptr;
    size_t dataLen = 0;
};

namespace kvdbi {

void loadPending(KvDbStub* stub) {
    if (!stub || !(stub->flags & KvDbStub::kPendingRead) || !stub->database) return;
    KvDbDatabaseImp* imp = stub->database->imp();
    if (imp->loader) imp->loader(stub);
    else stub->flags &= ~KvDbStub::kPendingRead;
}

} // namespace kvdbi

namespace {

struct LoadContext {
    KvDbDatabase* db;
    std::vector<ClassEntry> classes;
    std::vector<KvRxClass*> resolved; // per class index, looked up once
    std::vector<bool> lookedUp;
    std::vector<KvDbDatabaseImp::PendingRecord> records;
    std::unordered_map<uint64_t, KvDbDatabaseImp::PendingRecord*> byHandle;
};

KvDbObjectId idOf(KvDbDatabase* db, uint64_t h) {
    KvDbObjectId id;
    if (h) (void)db->getKvDbObjectId(id, true, KvDbHandle(h));  // an unknown handle gives the null id
    return id;
}

void attach(KvDbDatabase* db, KvDbStub* stub, KvDbObject* obj, const KvDbDatabaseImp::PendingRecord& r) {
    stub->object = obj;
    KvDbObjectState* st = obj->state();
    st->stub = stub;
    st->owner = idOf(db, r.owner);
    st->xdict = idOf(db, r.xdict);
    st->persistentReactors.clear();
    for (uint64_t h : r.reactors) st->persistentReactors.push_back(idOf(db, h));
}

void loadRecord(LoadContext& ctx, KvDbStub* stub) {
    stub->flags &= ~KvDbStub::kPendingRead;
    auto it = ctx.byHandle.find(stub->handle);
    if (it == ctx.byHandle.end()) return;
    const KvDbDatabaseImp::PendingRecord& r = *it->second;
    ctx.byHandle.erase(it);
    KvDbDatabase* db = ctx.db;
    const ClassEntry& ce = ctx.classes[r.classIndex];

    std::vector<KvDbItem> xdata;
    if (r.xdataLen) {
        kvdbi::ItemFiler xf(KvDb::kFileFiler, kvdbi::ItemFiler::kFile, db);
        xf.setInput(r.xdata, r.xdataLen);
        if (kvdbi::readItems(&xf, xdata) != Korv::eOk) xdata.clear();
    }

    int reason = 0;
    KvDbObject* obj = nullptr;
    if (!ctx.lookedUp[r.classIndex]) {
        ctx.resolved[r.classIndex] = kvrxFindKvRxClass(ce.name.c_str());
        ctx.lookedUp[r.classIndex] = true;
    }
    KvRxClass* cls = ctx.resolved[r.classIndex];
    if (cls && cls->constructor() && cls->isDerivedFrom(KvDbObject::desc())) {
        obj = KvDbObject::cast(cls->create());
        if (obj) {
            attach(db, stub, obj, r);
            obj->state()->xdata = xdata;
            Korv::ErrorStatus es = kvdbi::readRecordFields(obj, stub, db, r.data, r.dataLen);
            if (es != Korv::eOk) reason = es;
        }
    }
    if (!obj) {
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
        d->data.assign(r.data, r.data + r.dataLen);
        attach(db, stub, obj, r);
        obj->state()->xdata = xdata;
        db->imp()->proxies++;
    }
}

// Parses the whole file before the database is touched; false for any damage.
[[nodiscard]] Korv::ErrorStatus parse(const std::vector<uint8_t>& file, std::vector<std::vector<uint8_t>>& inflated,
                        std::map<std::string, std::pair<const uint8_t*, size_t>>& sections, int32_t& saveCode,
                        std::wstring& release) {
    if (file.size() < 8 || std::memcmp(file.data(), kMagic, 8) != 0) return Korv::eWrongFileFormat;
    Reader r(file.data(), file.size());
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
        uLong c = crc32(0L, Z_NULL, 0);
        c = crc32(c, payload, static_cast<uInt>(len));
        if (static_cast<uint32_t>(c) != crc) return Korv::eFileCorrupt;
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
    std::optional<std::wstring>* all[] = {&f.title, &f.subject, &f.author, &f.keywords,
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

} // namespace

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
    if (stat(native.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode)) return Korv::eAlreadyOpen; // 76: not found
    {
        std::lock_guard<std::mutex> lock(gShareMutex);
        for (const Holder& h : holders()[native])
            if (h.db != this && deniesRead(h.share))
                return Korv::eAlreadyWriteOpen; // 72: access refused
    }
    std::vector<uint8_t> file;
    if (!readWholeFile(native, file)) return Korv::eAlreadyWriteOpen;

    std::vector<std::vector<uint8_t>> inflated;
    std::map<std::string, std::pair<const uint8_t*, size_t>> sections;
    int32_t saveCode = 0;
    std::wstring release;
    Korv::ErrorStatus es = parse(file, inflated, sections, saveCode, release);
    if (es != Korv::eOk) return es;

    HeadData head;
    if (!readHead(sections["HEAD"].first, sections["HEAD"].second, head)) return Korv::eFileCorrupt;

    LoadContext ctx;
    ctx.db = this;
    {
        Reader r(sections["CLAS"].first, sections["CLAS"].second);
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
        if (!r.ok || r.pos != r.n) return Korv::eFileCorrupt;
        ctx.resolved.assign(ctx.classes.size(), nullptr);
        ctx.lookedUp.assign(ctx.classes.size(), false);
    }
    {
        Reader r(sections["OBJS"].first, sections["OBJS"].second);
        uint32_t no = r.u32();
        if (!r.ok || no > r.n / 20) return Korv::eFileCorrupt;
        ctx.records.reserve(no);
        for (uint32_t i = 0; i < no && r.ok; ++i) {
            KvDbDatabaseImp::PendingRecord rec;
            rec.handle = r.u64();
            rec.classIndex = r.u32();
            rec.owner = r.u64();
            uint32_t nr = r.u32();
            if (!r.ok || nr > (r.n - r.pos) / 8) return Korv::eFileCorrupt;
            for (uint32_t k = 0; k < nr; ++k) rec.reactors.push_back(r.u64());
            rec.xdict = r.u64();
            r.span(rec.xdata, rec.xdataLen);
            r.span(rec.data, rec.dataLen);
            if (!r.ok || rec.handle == 0 || rec.handle >= head.handseed || rec.classIndex >= ctx.classes.size())
                return Korv::eFileCorrupt;
            ctx.records.push_back(std::move(rec));
        }
        if (!r.ok || r.pos != r.n) return Korv::eFileCorrupt;
        for (auto& rec : ctx.records)
            if (!ctx.byHandle.emplace(rec.handle, &rec).second) return Korv::eFileCorrupt;
    }
    for (uint64_t h : head.ids)
        if (h && !ctx.byHandle.count(h)) return Korv::eFileCorrupt;
    if (!head.ids[0] || !head.ids[9]) return Korv::eFileCorrupt; // block table and named objects

    // The file is sound: build the database. Every identifier exists before the
    // first object reads its fields; an object opened before its turn is read then.
    mImp->handseed = head.handseed;
    for (auto& rec : ctx.records) {
        KvDbStub* s = kvdbi::newStub(this, rec.handle);
        s->flags |= KvDbStub::kPendingRead;
        mImp->byHandle[rec.handle] = s;
    }
    mImp->loader = [&ctx](KvDbStub* s) { loadRecord(ctx, s); };
    for (auto& rec : ctx.records) {
        KvDbStub* s = mImp->byHandle[rec.handle];
        if (s->flags & KvDbStub::kPendingRead) loadRecord(ctx, s);
    }
    mImp->loader = nullptr;

    KvDbObjectId* targets[12] = {&mImp->blockTable, &mImp->layerTable, &mImp->linetypeTable, &mImp->textStyleTable,
                                 &mImp->dimStyleTable, &mImp->regAppTable, &mImp->viewTable, &mImp->ucsTable,
                                 &mImp->viewportTable, &mImp->nod, &mImp->clayer, &mImp->textstyle};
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
    }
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
    return Korv::eOk;
}

namespace {

void section(Writer& out, const char* tag, const std::vector<uint8_t>& payload) {
    out.raw(tag, 4);
    out.u64(payload.size());
    uLong c = crc32(0L, Z_NULL, 0);
    c = crc32(c, payload.data(), static_cast<uInt>(payload.size()));
    out.u32(static_cast<uint32_t>(c));
    out.u8(0);
    out.raw(payload.data(), payload.size());
}

bool writeFileSynced(const std::string& path, const std::vector<uint8_t>& data) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
    ok = std::fflush(f) == 0 && ok;
    ok = fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

std::string backupName(const std::string& native) {
    size_t slash = native.find_last_of('/');
    size_t dot = native.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return native + ".bak";
    return native.substr(0, dot) + ".bak";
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

    // Classes and object records.
    std::vector<ClassEntry> classes;
    std::map<std::wstring, uint32_t> classIndex;
    Writer objs;
    std::vector<KvDbStub*> live;
    for (auto& e : mImp->byHandle) {
        KvDbStub* s = e.second;
        if (s->flags & KvDbStub::kPendingRead) kvdbi::loadPending(s);
        if (s->object && !(s->flags & KvDbStub::kErased)) live.push_back(s);
    }
    objs.u32(static_cast<uint32_t>(live.size()));
    ++kvdbi::gFiling;
    Korv::ErrorStatus failed = Korv::eOk;
    for (KvDbStub* s : live) {
        KvDbObject* o = s->object;
        const KvDbProxyData* proxy = kvdbi::proxyDataOf(o);
        std::wstring cname = o->filedClassName();
        auto ci = classIndex.find(cname);
        if (ci == classIndex.end()) {
            ClassEntry ce;
            ce.name = cname;
            if (proxy) {
                ce.dxf = proxy->dxfName;
                ce.app = proxy->appName;
                ce.proxyFlags = proxy->proxyFlags;
                ce.isEntity = proxy->isEntity;
            } else {
                KvRxClass* c = o->isA();
                ce.dxf = c ? c->dxfName() : L"";
                ce.app = c ? c->appName() : L"";
                ce.proxyFlags = c ? c->proxyFlags() : 0;
                ce.isEntity = KvDbEntity::cast(o) != nullptr;
            }
            ci = classIndex.emplace(cname, static_cast<uint32_t>(classes.size())).first;
            classes.push_back(ce);
        }
        KvDbObjectState* st = o->state();
        auto handleOf = [this](const KvDbObjectId& id) -> uint64_t {
            return (!id.isNull() && id.database() == this && !id.isErased()) ? id.handle().value() : 0;
        };
        objs.u64(s->handle);
        objs.u32(ci->second);
        objs.u64(handleOf(st->owner));
        std::vector<uint64_t> rs;
        for (const KvDbObjectId& r : st->persistentReactors)
            if (uint64_t h = handleOf(r)) rs.push_back(h);
        objs.u32(static_cast<uint32_t>(rs.size()));
        for (uint64_t h : rs) objs.u64(h);
        objs.u64(handleOf(st->xdict));
        std::vector<uint8_t> xd;
        if (!st->xdata.empty()) {
            kvdbi::ItemFiler xf(KvDb::kFileFiler, kvdbi::ItemFiler::kFile, this);
            kvdbi::writeItems(&xf, st->xdata);
            xd = std::move(xf.output());
        }
        objs.bytes(xd);
        if (proxy) {
            objs.bytes(proxy->data);
        } else {
            kvdbi::ItemFiler f(KvDb::kFileFiler, kvdbi::ItemFiler::kFile, this);
            Korv::ErrorStatus es = o->dwgOutFields(&f);
            if (es == Korv::eOk) es = f.filerStatus();
            if (es != Korv::eOk) {
                failed = es;
                break;
            }
            objs.bytes(f.output());
        }
    }
    --kvdbi::gFiling;
    if (failed != Korv::eOk) return failed;

    Writer clas;
    clas.u32(static_cast<uint32_t>(classes.size()));
    for (const ClassEntry& c : classes) {
        clas.str(c.name);
        clas.str(c.dxf);
        clas.str(c.app);
        clas.i32(c.proxyFlags);
        clas.u8(c.isEntity ? 1 : 0);
    }

    Writer head;
    head.u64(mImp->handseed);
    const KvDbObjectId* ids[12] = {&mImp->blockTable, &mImp->layerTable, &mImp->linetypeTable, &mImp->textStyleTable,
                                   &mImp->dimStyleTable, &mImp->regAppTable, &mImp->viewTable, &mImp->ucsTable,
                                   &mImp->viewportTable, &mImp->nod, &mImp->clayer, &mImp->textstyle};
    for (const KvDbObjectId* id : ids) head.u64(id->isNull() || id->isErased() ? 0 : id->handle().value());
    head.i32(mImp->measurement);
    head.i32(mImp->insunits);
    head.i32(mImp->lunits);
    head.i32(mImp->luprec);
    head.i32(mImp->codepage);
    head.u32(static_cast<uint32_t>(mImp->headerVars.size()));
    for (const auto& v : mImp->headerVars) {
        head.str(v.first);
        head.str(v.second);
    }
    KvDbDatabaseSummaryInfo::Fields& sf = mImp->summary;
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

    Writer xref;
    std::vector<std::pair<uint64_t, std::wstring>> xrefs;
    for (KvDbStub* s : live)
        if (auto* b = KvDbBlockTableRecord::cast(s->object))
            if (b->isFromExternalReference()) xrefs.emplace_back(s->handle, b->pathName());
    xref.u32(static_cast<uint32_t>(xrefs.size()));
    for (const auto& x : xrefs) {
        xref.u64(x.first);
        xref.str(x.second);
    }

    Writer out;
    out.raw(kMagic, 8);
    out.u32(kFormatVersion);
    out.i32(static_cast<int32_t>(version));
    out.str(kvdbHostApplicationServices()->releaseText());
    section(out, "HEAD", head.b);
    section(out, "CLAS", clas.b);
    section(out, "OBJS", objs.b);
    section(out, "XREF", xref.b);
    section(out, "END ", {});

    std::string tmp = native + ".tmp";
    if (!writeFileSynced(tmp, out.b)) {
        std::remove(tmp.c_str());
        return Korv::eFileAccess;
    }
    struct stat sb;
    if (makeBackup && stat(native.c_str(), &sb) == 0) {
        std::string bak = backupName(native);
        std::remove(bak.c_str());
        if (std::rename(native.c_str(), bak.c_str()) != 0) {
            std::remove(tmp.c_str());
            return Korv::eFileAccess;
        }
    }
    if (std::rename(tmp.c_str(), native.c_str()) != 0) {
        std::remove(tmp.c_str());
        return Korv::eFileAccess;
    }
    mImp->filename = fileName;
    mImp->modified = false;
    return Korv::eOk;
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
