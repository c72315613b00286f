// Transactions: objects opened through a transaction stay open until the
// outermost transaction ends; an abort restores what changed inside it.
#include <algorithm>

#include "KvDbImp.h"
#include "kvdb/KvDbTransactionManager.h"

KV_DEFINE_MEMBERS(KvDbTransaction, KvRxObject)
KV_DEFINE_MEMBERS(KvDbTransactionManager, KvRxObject)

struct KvDbTransactionImp {
    KvDbDatabase* db = nullptr;
    std::vector<KvDbObject*> opened;
    std::vector<std::pair<KvDbObject*, kvdbi::KeptState>> snapshots;
    std::unordered_set<KvDbObject*> snapshotted; // the objects of snapshots, asked once per write open
    std::vector<KvDbObjectId> appended;
    kvdbi::UndoPosition undoAt; // the open undo group when the transaction began
    uint64_t handseed = 0;      // the drawing's next handle when the transaction began
    bool hasSnapshot(KvDbObject* o) const { return snapshotted.count(o) != 0; }
    void addSnapshot(KvDbObject* o, kvdbi::KeptState state) {
        snapshotted.insert(o);
        snapshots.emplace_back(o, std::move(state));
    }
};

KvDbTransaction::KvDbTransaction(KvDbDatabase* db) : mImp(new KvDbTransactionImp) { mImp->db = db; }
KvDbTransaction::~KvDbTransaction() = default;

Korv::ErrorStatus KvDbTransaction::getObject(KvDbObject*& obj, KvDbObjectId id, KvDb::OpenMode mode, bool openErased) {
    KvDbTransactionManager* tm = mImp->db ? mImp->db->transactionManager() : nullptr;
    if (!tm) return Korv::eNoDrawing;
    return tm->getObject(obj, id, mode, openErased);
}

KvDbTransactionManager::KvDbTransactionManager(KvDbDatabase* db) : mDb(db) {}
KvDbTransactionManager::~KvDbTransactionManager() = default;

KvDbTransaction* KvDbTransactionManager::startTransaction() {
    mStack.emplace_back(new KvDbTransaction(mDb));
    KvDbTransactionImp* t = mStack.back()->imp();
    t->undoAt = kvdbi::undoPosition(mDb->imp());
    t->handseed = mDb->imp()->handseed;
    return mStack.back().get();
}

int KvDbTransactionManager::numActiveTransactions() const { return static_cast<int>(mStack.size()); }
KvDbTransaction* KvDbTransactionManager::topTransaction() const {
    return mStack.empty() ? nullptr : mStack.back().get();
}

Korv::ErrorStatus KvDbTransactionManager::getObject(KvDbObject*& obj, KvDbObjectId id, KvDb::OpenMode mode,
                                                    bool openErased) {
    obj = nullptr;
    if (mStack.empty()) return Korv::eNotOpen;
    KvDbStub* s = id.stub();
    if (s && s->object) {
        for (auto& t : mStack) {
            auto& op = t->imp()->opened;
            if (std::find(op.begin(), op.end(), s->object) == op.end()) continue;
            KvDbObject* o = s->object;
            if ((s->flags & KvDbStub::kErased) && !openErased) return Korv::eWasErased;
            if (mode == KvDb::kForWrite && !o->isWriteEnabled()) {
                Korv::ErrorStatus es = o->upgradeOpen();
                if (es != Korv::eOk) return es;
            }
            obj = o;
            return Korv::eOk;
        }
    }
    // A write open of an object the caller holds open for read or notify: those
    // opens wait until the transaction's write open ends (close, end or abort).
    KvDbObjectState* held = nullptr;
    if (mode == KvDb::kForWrite && s && s->object) {
        KvDbObjectState* st = s->object->state();
        if (!st->writeOpen && (st->readers > 0 || st->notifiers > 0)) {
            held = st;
            st->heldReaders = st->readers;
            st->heldNotifiers = st->notifiers;
            st->readers = st->notifiers = 0;
            st->writeOverReads = true;
        }
    }
    Korv::ErrorStatus es = kvdbOpenObject(obj, id, mode, openErased);
    if (es != Korv::eOk) {
        if (held) kvdbi::releaseHeldOpens(held);
        return es;
    }
    mStack.back()->imp()->opened.push_back(obj);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbTransactionManager::addNewlyCreatedDBRObject(KvDbObject* obj, bool add) {
    if (mStack.empty()) return Korv::eNotOpen;
    if (!obj || obj->isNewObject()) return Korv::eBadInput;
    auto& op = mStack.back()->imp()->opened;
    auto it = std::find(op.begin(), op.end(), obj);
    if (add && it == op.end()) op.push_back(obj);
    if (!add && it != op.end()) op.erase(it);
    return Korv::eOk;
}

void KvDbTransactionManager::noteAppended(KvDbObject* obj) {
    if (!mStack.empty() && !mAborting) mStack.back()->imp()->appended.push_back(obj->objectId());
}

void KvDbTransactionManager::noteWriteOpen(KvDbObject* obj) {
    if (mStack.empty() || mAborting) return;
    KvDbTransactionImp* t = mStack.back()->imp();
    if (!t->hasSnapshot(obj)) t->addSnapshot(obj, obj->state()->rare().cancelSnapshot);
}

void KvDbTransactionManager::noteErased(KvDbObject* obj, bool erasing) {
    if (mStack.empty() || mAborting) return;
    KvDbTransactionImp* t = mStack.back()->imp();
    if (t->hasSnapshot(obj)) return;
    // Owned objects erased with their owner were never opened: record their
    // state before the erasure (the flag follows owner and extension dictionary).
    kvdbi::KeptState snap = kvdbi::snapshot(obj);
    const size_t erasedByte = 1 + 8 + 1 + 8 + 1;
    if (snap.bytes.size() > erasedByte) snap.bytes[erasedByte] = erasing ? 0 : 1;
    t->addSnapshot(obj, std::move(snap));
}

static void closeQuietly(KvDbObject* o) {
    KvDbObjectState* st = o->state();
    if (st->writeOpen) {
        kvdbi::setWriteOpen(st, false);
        st->modified = false;
        st->dropCancelSnapshot();
        kvdbi::releaseHeldOpens(st);
    } else if (st->notifiers > 0) {
        --st->notifiers;
    } else if (st->readers > 0) {
        --st->readers;
    }
}

Korv::ErrorStatus KvDbTransactionManager::endTransaction() {
    if (mStack.empty()) return Korv::eNotOpen;
    std::unique_ptr<KvDbTransaction> t = std::move(mStack.back());
    mStack.pop_back();
    KvDbTransactionImp* imp = t->imp();
    if (mStack.empty()) {
        for (KvDbObject* o : imp->opened) o->close();
        return Korv::eOk;
    }
    KvDbTransactionImp* outer = mStack.back()->imp();
    for (KvDbObject* o : imp->opened) outer->opened.push_back(o);
    for (auto& s : imp->snapshots)
        if (!outer->hasSnapshot(s.first)) outer->addSnapshot(s.first, std::move(s.second));
    for (const KvDbObjectId& id : imp->appended) outer->appended.push_back(id);
    return Korv::eOk;
}

// Objects appended inside an aborted transaction never were, for the drawing: where they hold
// every handle made since it began and nothing holds them open any more, they leave the drawing
// (their stubs answer "no object", as those of a closed drawing do) and the drawing's next handle
// goes back to what it was, so the drawing saves byte for byte as it would have without the
// transaction. Where another object took a handle meanwhile, they stay erased, their handles used.
static void giveBackHandles(KvDbDatabase* db, uint64_t seed, const std::vector<KvDbObjectId>& appended) {
    KvDbDatabaseImp* m = db->imp();
    if (m->handseed <= seed) return;
    std::vector<KvDbStub*> stubs;
    if (!m->byHandle.stubsFrom(seed, stubs)) return;
    std::unordered_set<KvDbStub*> ours;
    for (const KvDbObjectId& id : appended) ours.insert(id.stub());
    for (KvDbStub* s : stubs) {
        if (ours.count(s) == 0 || !(s->flags & KvDbStub::kErased) || m->xrefs.count(s) != 0) return;
        const KvDbObjectState* st = s->object ? s->object->state() : nullptr;
        if (st && (st->writeOpen || st->readers > 0 || st->notifiers > 0)) return;
    }
    for (KvDbStub* s : stubs) kvdbi::sayGoodbye(s);
    m->byHandle.dropFrom(seed);
    for (KvDbStub* s : stubs) kvdbi::dropStubObject(s);
    m->classesMet.lost();
    m->handseed = seed;
}

Korv::ErrorStatus KvDbTransactionManager::abortTransaction() {
    if (mStack.empty()) return Korv::eNotOpen;
    std::unique_ptr<KvDbTransaction> t = std::move(mStack.back());
    mStack.pop_back();
    KvDbTransactionImp* imp = t->imp();
    // What the abort itself changes is noted by no transaction: an outer one that kept the
    // erasure of an object appended here would bring that object back when it is aborted too.
    mAborting = true;
    // An object erased here may read its own fields while it is erased (as under undo), though
    // the abort has closed it.
    kvdbi::HostReadScope reads;
    for (KvDbObject* o : imp->opened) closeQuietly(o);
    for (auto it = imp->snapshots.rbegin(); it != imp->snapshots.rend(); ++it) {
        KvDbObjectState* st = it->first->state();
        if (st->writeOpen) {
            kvdbi::setWriteOpen(st, false);
            st->modified = false;
        }
        kvdbi::restore(it->first, it->second);
    }
    for (auto it = imp->appended.rbegin(); it != imp->appended.rend(); ++it) {
        if (KvDbStub* s = it->stub())
            if (s->object) closeQuietly(s->object);
        (void)kvdbi::eraseOwned(*it, true); // an owned object already erased needs nothing more
    }
    mAborting = false;
    // What the drawing's open undo group recorded inside the transaction is back as it was: the
    // group forgets it, so an abort leaves no undo step of its own.
    kvdbi::undoForgetSince(mDb->imp(), imp->undoAt);
    giveBackHandles(mDb, imp->handseed, imp->appended);
    return Korv::eOk;
}
