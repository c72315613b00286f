// Database objects: the open and close protocol, erasure, extension
// dictionaries, extended data, reactors and notifications.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "KvDbImp.h"
#include "kvdb/KvDbChangeCount.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbTransactionManager.h"

KV_DEFINE_MEMBERS(KvDbObjectReactor, KvRxObject)
KV_DEFINE_MEMBERS(KvDbDatabaseReactor, KvRxObject)
KV_DEFINE_MEMBERS(KvDbObject, KvRxObject)

KvDbObjectReactor::~KvDbObjectReactor() = default;
void KvDbObjectReactor::openedForModify(const KvDbObject*) {}
void KvDbObjectReactor::modified(const KvDbObject*) {}
void KvDbObjectReactor::erased(const KvDbObject*, bool) {}
void KvDbObjectReactor::copied(const KvDbObject*, const KvDbObject*) {}
void KvDbObjectReactor::goodbye(const KvDbObject*) {}

KvDbDatabaseReactor::~KvDbDatabaseReactor() = default;
void KvDbDatabaseReactor::objectAppended(const KvDbDatabase*, const KvDbObject*) {}
void KvDbDatabaseReactor::objectUnAppended(const KvDbDatabase*, const KvDbObject*) {}
void KvDbDatabaseReactor::objectReAppended(const KvDbDatabase*, const KvDbObject*) {}
void KvDbDatabaseReactor::objectOpenedForModify(const KvDbDatabase*, const KvDbObject*) {}
void KvDbDatabaseReactor::objectModified(const KvDbDatabase*, const KvDbObject*) {}
void KvDbDatabaseReactor::objectErased(const KvDbDatabase*, const KvDbObject*, bool) {}
void KvDbDatabaseReactor::headerSysVarWillChange(const KvDbDatabase*, const wchar_t*) {}
void KvDbDatabaseReactor::headerSysVarChanged(const KvDbDatabase*, const wchar_t*, bool) {}
void KvDbDatabaseReactor::proxyResurrectionCompleted(const KvDbDatabase*, const wchar_t*, KvDbObjectIdArray&) {}
void KvDbDatabaseReactor::goodbye(const KvDbDatabase*) {}

namespace kvdbi {
// While objects read their fields (files, snapshots) setters may run on objects
// that are not open for write.
thread_local int gFiling KVDB_HOT_TLS = 0;
thread_local int gLayoutDeletion KVDB_HOT_TLS = 0;
thread_local int gHostReads KVDB_HOT_TLS = 0;
struct FilingScope {
    FilingScope() { ++gFiling; }
    ~FilingScope() { --gFiling; }
};

static kvdb::WriteOpenGuard gGuard = nullptr;

bool strictXrefWrites(KvDbDatabase* db);

static kvdb::ObjectWriteOpenGuard gObjectGuard = nullptr;

[[nodiscard]] Korv::ErrorStatus writeOpenGuard(KvDbDatabase* db) {
    if (gFiling == 0 && strictXrefWrites(db)) return Korv::eLockViolation;
    if (!gGuard || gFiling > 0) return Korv::eOk;
    return gGuard(db);
}

[[nodiscard]] Korv::ErrorStatus writeOpenGuard(const KvDbObject* object, KvDbDatabase* db) {
    if (Korv::ErrorStatus es = writeOpenGuard(db); es != Korv::eOk) return es;
    if (!gObjectGuard || gFiling > 0 || object == nullptr) return Korv::eOk;
    return gObjectGuard(object);
}

// The notifications walk copies of the reactor lists (a reactor may add or
// take reactors); most objects have none, and then nothing is copied.
static std::vector<KvDbDatabaseReactor*> dbReactors(KvDbObject* obj) {
    KvDbDatabase* db = obj->database();
    return db && !db->reactors().empty() ? db->reactors() : std::vector<KvDbDatabaseReactor*>();
}

template <class F>
static void forPersistentReactors(KvDbObject* obj, F f) {
    if (obj->state()->persistentReactors().empty()) return;
    std::vector<KvDbObjectId> ids = obj->state()->persistentReactors();
    for (const KvDbObjectId& id : ids) {
        KvDbStub* s = id.stub();
        if (!s || !s->object || (s->flags & KvDbStub::kErased)) continue;
        f(s->object);
    }
}

void noteChange(KvDbDatabase* db) {
    if (db) ++db->imp()->changes;
}

namespace {
// The objects' modification stamps (kvdbModificationStamp), by the stub's serial, its place in
// the stub store: stubs live as long as the process, so a stub's slot never goes to another
// object. The slots come in pages made at the first change within their range of serials, so a
// drawing read makes none, and a change allocates nothing: a map entry per changed object grew
// with every drawing a process ever changed, each entry a heap block of its own among the
// objects' (the write opens of a large drawing paid for the hashing and the allocations).
struct Stamps {
    static constexpr size_t kPage = 4096;
    std::mutex lock;
    uint64_t last = 0;
    std::vector<std::unique_ptr<uint64_t[]>> pages;
    // The slot of a stub's stamp; null where no page holds it and `make` is false.
    uint64_t* slot(const KvDbStub* stub, bool make) {
        const size_t serial = static_cast<size_t>(stub->serial);
        const size_t page = serial / kPage;
        if (page >= pages.size()) {
            if (!make) return nullptr;
            pages.resize(page + 1);
        }
        if (!pages[page]) {
            if (!make) return nullptr;
            pages[page].reset(new uint64_t[kPage]()); // zero: never changed
        }
        return &pages[page][serial % kPage];
    }
};
Stamps& stamps() {
    static Stamps* s = new Stamps; // used by objects deleted at exit: never destroyed
    return *s;
}
} // namespace

std::atomic<int> gOpenRecords{0};

void stampChange(const KvDbStub* stub) {
    if (!stub) return;
    Stamps& s = stamps();
    std::lock_guard<std::mutex> hold(s.lock);
    *s.slot(stub, true) = ++s.last;
}

void setWriteOpen(KvDbObjectState* st, bool on) {
    if (st->writeOpen == on) return;
    st->writeOpen = on;
    if (!on && !st->newOpen) stampChange(st->stub);
    if (!on) st->newOpen = false;
    if (KvDbDatabase* db = st->stub ? st->stub->database : nullptr) db->imp()->writeOpens += on ? 1 : -1;
}

void notifyAppended(KvDbObject* obj) {
    KvDbDatabase* db = obj->database();
    noteChange(db);
    if (db) db->setModified(true);
    for (KvDbDatabaseReactor* r : dbReactors(obj)) r->objectAppended(db, obj);
}

void notifyOpenedForModify(KvDbObject* obj) {
    KvDbDatabase* db = obj->database();
    noteChange(db);
    if (!obj->state()->newOpen) stampChange(obj->state()->stub);
    for (KvDbDatabaseReactor* r : dbReactors(obj)) r->objectOpenedForModify(db, obj);
    if (obj->state()->hasReactors()) {
        std::vector<KvDbObjectReactor*> rs = obj->state()->reactors();
        for (KvDbObjectReactor* r : rs) r->openedForModify(obj);
    }
    forPersistentReactors(obj, [&](KvDbObject* r) { r->openedForModify(obj); });
}

void notifyModified(KvDbObject* obj) {
    KvDbDatabase* db = obj->database();
    noteChange(db);
    if (db) db->setModified(true);
    KvDbObjectState* st = obj->state();
    st->notifying = true;
    for (KvDbDatabaseReactor* r : dbReactors(obj)) r->objectModified(db, obj);
    if (st->hasReactors()) {
        std::vector<KvDbObjectReactor*> rs = st->reactors();
        for (KvDbObjectReactor* r : rs) r->modified(obj);
    }
    forPersistentReactors(obj, [&](KvDbObject* r) { r->modified(obj); });
    st->notifying = false;
}

void notifyErased(KvDbObject* obj, bool erasing) {
    KvDbDatabase* db = obj->database();
    noteChange(db);
    stampChange(obj->state()->stub);
    stampChange(obj->state()->owner.stub()); // what the owner holds changed
    if (db) db->setModified(true);
    for (KvDbDatabaseReactor* r : dbReactors(obj)) r->objectErased(db, obj, erasing);
    if (obj->state()->hasReactors()) {
        std::vector<KvDbObjectReactor*> rs = obj->state()->reactors();
        for (KvDbObjectReactor* r : rs) r->erased(obj, erasing);
    }
    forPersistentReactors(obj, [&](KvDbObject* r) { r->erased(obj, erasing); });
}

// ---- snapshots ------------------------------------------------------------------
KeptState snapshot(const KvDbObject* obj) {
    FilingScope scope;
    ItemFiler f(KvDb::kUndoFiler, ItemFiler::kMemory, obj->database());
    const KvDbObjectState* st = obj->state();
    f.writeSoftPointerId(st->owner);
    f.writeHardOwnershipId(st->xdict);
    f.writeBool(st->erased);
    f.writeUInt32(static_cast<uint32_t>(st->persistentReactors().size()));
    for (const KvDbObjectId& id : st->persistentReactors()) f.writeSoftPointerId(id);
    writeItems(&f, st->xdata());
    (void)obj->dwgOutFields(&f); // writing to memory cannot fail
    KeptState kept;
    kept.bytes = std::move(f.output());
    kept.part = std::move(f.kept);
    return kept;
}

void restore(KvDbObject* obj, const KeptState& state) {
    noteChange(obj->database()); // a cancel, an undo or an aborted transaction puts a state back
    stampChange(obj->state()->stub);
    FilingScope scope;
    ItemFiler f(KvDb::kUndoFiler, ItemFiler::kMemory, obj->database());
    f.setInput(state.bytes.data(), state.bytes.size());
    f.kept = state.part;
    KvDbObjectState* st = obj->state();
    KvDbSoftPointerId owner;
    KvDbHardOwnershipId xdict;
    f.readSoftPointerId(&owner);
    f.readHardOwnershipId(&xdict);
    bool erased = false;
    f.readBool(&erased);
    uint32_t n = 0;
    f.readUInt32(&n);
    st->clearPersistentReactors();
    for (uint32_t i = 0; i < n; ++i) {
        KvDbSoftPointerId id;
        f.readSoftPointerId(&id);
        st->rare().persistentReactors.push_back(id);
    }
    std::vector<KvDbItem> xdata;
    (void)readItems(&f, xdata); // a memory filer of bytes just written: cannot fail
    st->setXdata(std::move(xdata));
    st->owner = owner;
    st->xdict = xdict;
    bool wasErased = st->erased;
    st->erased = erased;
    if (st->stub) {
        if (erased) st->stub->flags |= KvDbStub::kErased;
        else st->stub->flags &= ~KvDbStub::kErased;
        if (erased) kvdbi::classMayBeGone(st->stub);
    }
    (void)obj->dwgInFields(&f); // a memory filer of bytes just written: cannot fail
    if (wasErased != erased) notifyErased(obj, erased);
}

} // namespace kvdbi

namespace kvdbi {
void releaseHeldOpens(KvDbObjectState* st) {
    if (!st->writeOverReads) return;
    st->readers += st->heldReaders;
    st->notifiers += st->heldNotifiers;
    st->heldReaders = st->heldNotifiers = 0;
    st->writeOverReads = false;
}
} // namespace kvdbi

namespace kvdb {
void setWriteOpenGuard(WriteOpenGuard guard) { kvdbi::gGuard = guard; }
void setObjectWriteOpenGuard(ObjectWriteOpenGuard guard) { kvdbi::gObjectGuard = guard; }
} // namespace kvdb

// ---- KvDbObject -------------------------------------------------------------------
static_assert(sizeof(KvDbObjectState) <= KvDbObject::kStateBytes && alignof(KvDbObjectState) <= 8,
              "the object's state fits the room the object keeps for it");

KvDbObject::KvDbObject() : mState(new (mStateRoom) KvDbObjectState) { kvdbi::initClasses(); }

KvDbObject::~KvDbObject() {
    // Transient reactors still listed learn that the object goes (a drawing tells its
    // objects' reactors before it deletes any, and empties their lists).
    if (state()->hasReactors()) {
        std::vector<KvDbObjectReactor*> rs;
        rs.swap(state()->rare().reactors);
        for (KvDbObjectReactor* r : rs) r->goodbye(this);
    }
    if (state()->stub && state()->stub->object == this) {
        kvdbi::classMayBeGone(state()->stub);
        state()->stub->object = nullptr;
    }
    state()->~KvDbObjectState();
}

KvDbObjectId KvDbObject::objectId() const { return KvDbObjectId(state()->stub); }
KvDbObjectId KvDbObject::ownerId() const { return state()->owner; }
KvDbDatabase* KvDbObject::database() const { return state()->stub ? state()->stub->database : nullptr; }
void KvDbObject::getKvDbHandle(KvDbHandle& h) const { h = handle(); }
KvDbHandle KvDbObject::handle() const { return state()->stub ? KvDbHandle(state()->stub->handle) : KvDbHandle(); }

Korv::ErrorStatus KvDbObject::setOwnerId(KvDbObjectId owner) {
    if (state()->stub && !state()->writeOpen && kvdbi::gFiling == 0) return Korv::eNeedsWriteOpen;
    state()->owner = owner;
    return Korv::eOk;
}

bool KvDbObject::isReadEnabled() const {
    return !state()->stub || state()->readers > 0 || state()->writeOpen || state()->notifiers > 0;
}
bool KvDbObject::isWriteEnabled() const { return !state()->stub || state()->writeOpen; }
bool KvDbObject::isNotifyEnabled() const { return state()->notifiers > 0 || state()->writeOpen; }
bool KvDbObject::isNotifying() const { return state()->notifying; }
bool KvDbObject::isNewObject() const { return state()->stub == nullptr; }
bool KvDbObject::isModified() const { return state()->modified; }
bool KvDbObject::isErased() const { return state()->erased; }
namespace {
// A misuse of the open protocol: thrown in test processes, ignored elsewhere
// (the object is still in memory, as the host keeps it across close).
void openProtocolMisuse(const char* check, const KvDbStub* stub, const char* access) {
    if (std::getenv("KORVEX_TEST"))
        throw kv::HostAssertion(std::string(check) + ": object " + std::to_string(stub->handle) + " is not open for " +
                                access);
}
} // namespace

void KvDbObject::assertReadEnabled() const {
    if (state()->stub && kvdbi::gFiling == 0 && kvdbi::gHostReads == 0 && !isReadEnabled())
        openProtocolMisuse("assertReadEnabled", state()->stub, "read");
}

void KvDbObject::assertNotifyEnabled() const {
    if (state()->stub && kvdbi::gFiling == 0 && kvdbi::gHostReads == 0 && !isNotifyEnabled())
        openProtocolMisuse("assertNotifyEnabled", state()->stub, "notify");
}

void KvDbObject::assertWriteEnabledSlow(bool, bool recordModified) {
    if (state()->stub && state()->writeOpen && state()->modified) return;
    if (!state()->stub) { // a new object: no checks, only its own modified flag
        if (recordModified && !state()->modified && kvdbi::gFiling == 0) state()->modified = true;
        return;
    }
    if (kvdbi::gFiling > 0) return;
    if (!state()->writeOpen) {
        openProtocolMisuse("assertWriteEnabled", state()->stub, "write");
        return;
    }
    if (!state()->modified) kvdbi::notifyOpenedForModify(this);
    if (recordModified) state()->modified = true;
}

Korv::ErrorStatus KvDbObject::close() {
    KvDbObjectState* st = state();
    if (!st->stub) return Korv::eOk;
    // Opens end last first: a notify open taken while the object is open for
    // write ends before the write open does.
    if (st->writeOpen && st->notifiers > 0) {
        --st->notifiers;
        return Korv::eOk;
    }
    if (st->writeOpen) {
        kvdbi::setWriteOpen(st, false);
        st->dropCancelSnapshot();
        kvdbi::releaseHeldOpens(st);
        (void)subClose(); // a class's closing hook cannot refuse the close
        if (st->modified) {
            st->modified = false;
            kvdbi::notifyModified(this);
        }
        return Korv::eOk;
    }
    if (st->notifiers > 0) {
        --st->notifiers;
        return Korv::eOk;
    }
    if (st->readers > 0) {
        --st->readers;
        return Korv::eOk;
    }
    return Korv::eNotOpen;
}

Korv::ErrorStatus KvDbObject::cancel() {
    KvDbObjectState* st = state();
    if (!st->writeOpen) return close();
    if (st->hasCancelSnapshot) kvdbi::restore(this, st->rare().cancelSnapshot);
    if (st->writeOverReads) {
        // A transaction's write open over other opens: the changes go, the open
        // stays with the transaction, which ends it.
        st->modified = false;
        return Korv::eOk;
    }
    kvdbi::setWriteOpen(st, false);
    st->modified = false;
    st->dropCancelSnapshot();
    return Korv::eOk;
}

Korv::ErrorStatus KvDbObject::upgradeOpen() {
    KvDbObjectState* st = state();
    if (!st->stub || st->writeOpen) return Korv::eOk;
    int opens = st->readers + st->notifiers;
    if (opens == 0) return Korv::eNotOpen;
    if (opens > 1) return Korv::eCannotRead;
    Korv::ErrorStatus es = kvdbi::writeOpenGuard(this, database());
    if (es != Korv::eOk) return es;
    es = subOpen(KvDb::kForWrite);
    if (es != Korv::eOk) return es;
    st->readers = 0;
    st->notifiers = 0;
    kvdbi::setWriteOpen(st, true);
    st->rare().cancelSnapshot = kvdbi::snapshot(this);
    st->hasCancelSnapshot = true;
    if (KvDbTransactionManager* tm = database()->transactionManager()) tm->noteWriteOpen(this);
    kvdbi::undoNoteWriteOpen(this);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbObject::downgradeOpen() {
    KvDbObjectState* st = state();
    if (!st->stub) return Korv::eOk;
    if (!st->writeOpen) return Korv::eNotOpen;
    kvdbi::setWriteOpen(st, false);
    st->readers = 1;
    kvdbi::releaseHeldOpens(st);
    st->dropCancelSnapshot();
    if (st->modified) {
        st->modified = false;
        kvdbi::notifyModified(this);
    }
    return Korv::eOk;
}

Korv::ErrorStatus KvDbObject::upgradeFromNotify(Korv::Boolean& wasWritable) {
    wasWritable = state()->writeOpen ? 1 : 0;
    if (state()->writeOpen) return Korv::eOk;
    return upgradeOpen();
}

Korv::ErrorStatus KvDbObject::downgradeToNotify(Korv::Boolean wasWritable) {
    if (wasWritable) return Korv::eOk;
    Korv::ErrorStatus es = downgradeOpen();
    if (es == Korv::eOk && state()->readers > 0) {
        --state()->readers;
        ++state()->notifiers;
    }
    return es;
}

// Erases or un-erases without looking at the open state (cascades and undo).
[[nodiscard]] static Korv::ErrorStatus eraseInternal(KvDbObject* obj, bool erasing) {
    KvDbObjectState* st = obj->state();
    if (st->erased == erasing) return Korv::eOk;
    Korv::ErrorStatus es = obj->subErase(erasing);
    if (es != Korv::eOk) return es;
    kvdbi::undoNoteErase(obj);
    st->erased = erasing;
    if (st->stub) {
        if (erasing) st->stub->flags |= KvDbStub::kErased;
        else st->stub->flags &= ~KvDbStub::kErased;
        if (erasing) kvdbi::classMayBeGone(st->stub);
    }
    if (!st->xdict.isNull() && st->xdict.stub() && st->xdict.stub()->object)
        (void)eraseInternal(st->xdict.stub()->object,
                            erasing); // the owner's change stands even if its dictionary refuses
    kvdbi::notifyErased(obj, erasing);
    if (KvDbDatabase* db = obj->database())
        if (KvDbTransactionManager* tm = db->transactionManager()) tm->noteErased(obj, erasing);
    return Korv::eOk;
}

namespace kvdbi {
[[nodiscard]] Korv::ErrorStatus eraseOwned(KvDbObjectId id, bool erasing) {
    KvDbStub* s = id.stub();
    if (!s) return Korv::eOk;
    if (s->flags & KvDbStub::kPendingRead) loadPending(s);
    if (!s->object) return Korv::eOk;
    return eraseInternal(s->object, erasing);
}
} // namespace kvdbi

Korv::ErrorStatus KvDbObject::erase(bool erasing) {
    if (!state()->stub) return Korv::eNotInDatabase;
    if (!state()->writeOpen) return Korv::eNeedsWriteOpen;
    if (erasing && state()->erased) return Korv::eWasErased;
    return eraseInternal(this, erasing);
}

Korv::ErrorStatus KvDbObject::subErase(bool) { return Korv::eOk; }
void KvDbObject::subDeepCloned(KvDbObject*, const KvDbIdMapping&, bool) const {}
Korv::ErrorStatus KvDbObject::subOpen(KvDb::OpenMode) { return Korv::eOk; }
Korv::ErrorStatus KvDbObject::subClose() { return Korv::eOk; }
void KvDbObject::joinedDatabase() {}

const wchar_t* KvDbObject::filedClassName() const {
    KvRxClass* c = isA();
    return c ? c->name() : L"KvDbObject";
}

// ---- extension dictionary ----------------------------------------------------------
KvDbObjectId KvDbObject::extensionDictionary() const {
    assertReadEnabled();
    const KvDbObjectId& x = state()->xdict;
    if (x.isNull() || x.isErased()) return KvDbObjectId();
    return x;
}

Korv::ErrorStatus KvDbObject::createExtensionDictionary() {
    if (!state()->stub) return Korv::eNotInDatabase;
    if (!state()->writeOpen) return Korv::eNeedsWriteOpen;
    if (!extensionDictionary().isNull()) return Korv::eOk;
    KvDbDictionary* dict = new KvDbDictionary();
    KvDbObjectId id;
    Korv::ErrorStatus es = kvdbi::appendObject(database(), dict, objectId(), id);
    if (es != Korv::eOk) {
        delete dict;
        return es;
    }
    dict->close();
    state()->xdict = id;
    assertWriteEnabled();
    return Korv::eOk;
}

Korv::ErrorStatus KvDbObject::releaseExtensionDictionary() {
    if (!state()->writeOpen && state()->stub) return Korv::eNeedsWriteOpen;
    KvDbObjectId x = extensionDictionary();
    if (x.isNull()) return Korv::eOk;
    KvDbStub* s = x.stub();
    if (s->object) {
        KvDbDictionary* d = KvDbDictionary::cast(s->object);
        if (d && d->numEntries() > 0) return Korv::eNotApplicable;
        if (Korv::ErrorStatus es = eraseInternal(s->object, true); es != Korv::eOk) return es;
    }
    state()->xdict.setNull();
    assertWriteEnabled();
    return Korv::eOk;
}

// ---- extended data -------------------------------------------------------------------
resbuf* KvDbObject::xData(const wchar_t* regappName) const {
    assertReadEnabled();
    const std::vector<KvDbItem>& items = state()->xdata();
    if (!regappName) return kvdbi::chainFromItems(items);
    std::wstring app(regappName);
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].code != 1001 || kvdbi::compareNoCase(items[i].s, app) != 0) continue;
        size_t j = i + 1;
        while (j < items.size() && items[j].code != 1001) ++j;
        return kvdbi::chainFromItems(items, i, j);
    }
    return nullptr;
}

Korv::ErrorStatus KvDbObject::setXData(const resbuf* xdata) {
    std::vector<KvDbItem> in;
    Korv::ErrorStatus es = kvdbi::itemsFromChain(xdata, in);
    if (es != Korv::eOk) return es;
    if (in.empty()) return Korv::eOk;
    if (in.front().code != 1001) return Korv::eBadInput;
    for (const KvDbItem& it : in) {
        if (it.code < 1000) return Korv::eBadInput;
        if (it.code == 1001) {
            if (it.s.empty()) return Korv::eInvalidKey;
            if (KvDbDatabase* db = database())
                if (!kvdbi::isRegisteredApp(db, it.s)) return Korv::eInvalidKey;
        }
    }
    if (state()->stub && !state()->writeOpen && kvdbi::gFiling == 0) return Korv::eNeedsWriteOpen;
    std::vector<KvDbItem>& cur = state()->rare().xdata;
    size_t i = 0;
    while (i < in.size()) {
        size_t j = i + 1;
        while (j < in.size() && in[j].code != 1001) ++j;
        // Remove the application's current group.
        for (size_t k = 0; k < cur.size(); ++k) {
            if (cur[k].code == 1001 && kvdbi::compareNoCase(cur[k].s, in[i].s) == 0) {
                size_t e = k + 1;
                while (e < cur.size() && cur[e].code != 1001) ++e;
                cur.erase(cur.begin() + static_cast<long>(k), cur.begin() + static_cast<long>(e));
                break;
            }
        }
        if (j - i > 1) cur.insert(cur.end(), in.begin() + static_cast<long>(i), in.begin() + static_cast<long>(j));
        i = j;
    }
    assertWriteEnabled();
    return Korv::eOk;
}

// ---- reactors --------------------------------------------------------------------------
void KvDbObject::addReactor(KvDbObjectReactor* reactor) const {
    if (!reactor) return;
    auto& rs = state()->rare().reactors;
    if (std::find(rs.begin(), rs.end(), reactor) == rs.end()) rs.push_back(reactor);
}
void KvDbObject::removeReactor(KvDbObjectReactor* reactor) const {
    if (!state()->hasReactors()) return;
    auto& rs = state()->rare().reactors;
    rs.erase(std::remove(rs.begin(), rs.end(), reactor), rs.end());
}
void KvDbObject::addPersistentReactor(KvDbObjectId id) {
    if (id.isNull()) return;
    auto& rs = state()->rare().persistentReactors;
    if (std::find(rs.begin(), rs.end(), id) == rs.end()) {
        rs.push_back(id);
        assertWriteEnabled();
    }
}
Korv::ErrorStatus KvDbObject::removePersistentReactor(KvDbObjectId id) {
    if (!state()->rareState) return Korv::eKeyAbsent;
    auto& rs = state()->rareState->persistentReactors;
    auto it = std::find(rs.begin(), rs.end(), id);
    if (it == rs.end()) return Korv::eKeyAbsent;
    rs.erase(it);
    assertWriteEnabled();
    return Korv::eOk;
}
bool KvDbObject::hasPersistentReactor(KvDbObjectId id) const {
    const auto& rs = state()->persistentReactors();
    return std::find(rs.begin(), rs.end(), id) != rs.end();
}
KvDbObjectIdArray KvDbObject::getPersistentReactors() const {
    assertReadEnabled();
    KvDbObjectIdArray a;
    for (const KvDbObjectId& id : state()->persistentReactors()) a.append(id);
    return a;
}
void KvDbObject::modified(const KvDbObject*) {}
void KvDbObject::erased(const KvDbObject*, bool) {}
void KvDbObject::goodbye(const KvDbObject*) {}
void KvDbObject::openedForModify(const KvDbObject*) {}

Korv::ErrorStatus KvDbObject::dwgInFields(KvDbDwgFiler* filer) { return filer->filerStatus(); }
Korv::ErrorStatus KvDbObject::dwgOutFields(KvDbDwgFiler* filer) const { return filer->filerStatus(); }

Korv::ErrorStatus KvDbObject::copyFrom(const KvRxObject* other) {
    const KvDbObject* o = KvDbObject::cast(other);
    if (!o || o->isA() != isA()) return Korv::eWrongClass;
    kvdbi::FilingScope scope;
    kvdbi::ByteSink bytes;
    kvdbi::KeptBuffer kept(bytes, kvdbi::KeptBuffer::kCopy);
    kvdbi::ItemFiler out(KvDb::kCopyFiler, kvdbi::ItemFiler::kMemory, o->database());
    out.setSink(&bytes);
    if (Korv::ErrorStatus written = o->dwgOutFields(&out); written != Korv::eOk) return written;
    kvdbi::ItemFiler in(KvDb::kCopyFiler, kvdbi::ItemFiler::kMemory, database());
    in.setInput(bytes.data(), bytes.size());
    Korv::ErrorStatus es = dwgInFields(&in);
    return es != Korv::eOk ? es : in.filerStatus();
}

KvRxObject* KvDbObject::clone() const {
    KvRxObject* o = isA() ? isA()->create() : nullptr;
    auto* copy = KvDbObject::cast(o);
    if (!copy || copy->copyFrom(this) != Korv::eOk) {
        delete o;
        return nullptr;
    }
    return copy;
}

// ---- opening ---------------------------------------------------------------------------
namespace {
std::map<KvDbStub*, Korv::ErrorStatus>& pendingOpenAnswers() {
    static std::map<KvDbStub*, Korv::ErrorStatus> answers;
    return answers;
}
} // namespace

void kvdbTestAnswerNextOpen(KvDbObjectId id, Korv::ErrorStatus status) {
    if (id.stub() == nullptr) return;
    if (status == Korv::eOk) pendingOpenAnswers().erase(id.stub());
    else pendingOpenAnswers()[id.stub()] = status;
}

[[nodiscard]] Korv::ErrorStatus kvdbOpenObject(KvDbObject*& obj, KvDbObjectId id, KvDb::OpenMode mode,
                                               bool openErased) {
    obj = nullptr;
    KvDbStub* s = id.stub();
    if (!s) return Korv::eNullId;
    if (auto& pending = pendingOpenAnswers(); !pending.empty()) {
        if (auto it = pending.find(s); it != pending.end()) {
            const Korv::ErrorStatus answer = it->second;
            pending.erase(it);
            return answer;
        }
    }
    if (!s->database || (s->flags & KvDbStub::kDbGone)) return Korv::eNotInDatabase;
    if (s->flags & KvDbStub::kPendingRead) kvdbi::loadPending(s);
    KvDbObject* o = s->object;
    if (!o) return Korv::eNotInDatabase;
    if ((s->flags & KvDbStub::kErased) && !openErased) return Korv::eWasErased;
    KvDbObjectState* st = o->state();
    switch (mode) {
    case KvDb::kForRead:
        if (st->writeOpen) return Korv::eNeedsReadOpen;
        ++st->readers;
        break;
    case KvDb::kForNotify: ++st->notifiers; break;
    case KvDb::kForWrite: {
        if (st->writeOpen) return Korv::eAlreadyWriteOpen;
        if (st->readers > 0 || st->notifiers > 0) return Korv::eCannotRead;
        Korv::ErrorStatus es = kvdbi::writeOpenGuard(o, s->database);
        if (es != Korv::eOk) return es;
        kvdbi::setWriteOpen(st, true);
        st->rare().cancelSnapshot = kvdbi::snapshot(o);
        st->hasCancelSnapshot = true;
        if (KvDbTransactionManager* tm = s->database->transactionManager()) tm->noteWriteOpen(o);
        break;
    }
    }
    Korv::ErrorStatus es = o->subOpen(mode);
    if (es != Korv::eOk) {
        if (mode == KvDb::kForWrite) {
            kvdbi::setWriteOpen(st, false);
            st->dropCancelSnapshot();
        } else if (mode == KvDb::kForRead) {
            --st->readers;
        } else {
            --st->notifiers;
        }
        return es;
    }
    if (mode == KvDb::kForWrite) kvdbi::undoNoteWriteOpen(o);
    if (kvdbi::gOpenRecords.load(std::memory_order_relaxed) != 0) KvDbOpenRecord::note(id);
    obj = o;
    return Korv::eOk;
}

uint64_t kvdbModificationStamp(KvDbObjectId id) {
    if (id.stub() == nullptr) return 0;
    kvdbi::Stamps& s = kvdbi::stamps();
    std::lock_guard<std::mutex> hold(s.lock);
    const uint64_t* stamp = s.slot(id.stub(), false);
    return stamp != nullptr ? *stamp : 0;
}

namespace {
thread_local KvDbOpenRecord* tRecord = nullptr;
} // namespace

KvDbOpenRecord::KvDbOpenRecord() : mOuter(tRecord) {
    tRecord = this;
    kvdbi::gOpenRecords.fetch_add(1, std::memory_order_relaxed);
}

KvDbOpenRecord::~KvDbOpenRecord() {
    kvdbi::gOpenRecords.fetch_sub(1, std::memory_order_relaxed);
    tRecord = mOuter;
    if (mOuter != nullptr) mOuter->mOpened.insert(mOuter->mOpened.end(), mOpened.begin(), mOpened.end());
}

void KvDbOpenRecord::note(KvDbObjectId id) {
    if (tRecord != nullptr) tRecord->mOpened.push_back(id);
}

std::vector<KvDbObjectId> KvDbOpenRecord::opened() const {
    std::vector<KvDbObjectId> ids = mOpened;
    std::sort(ids.begin(), ids.end(), [](const KvDbObjectId& a, const KvDbObjectId& b) { return a.stub() < b.stub(); });
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}
