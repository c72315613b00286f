// The reverse reference index of the object relation graph: which objects refer
// to which, kept from the drawing's notices so that a question costs the few
// objects changed since the last one, not a filing of every object.
#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/KvDbTransactionManager.h"
#include "kvrx/KvRxObject.h"
#include "qelbase/QelObjRelGraph.h"

struct QelObjRelGraph::ReferenceIndex {
    bool built = false;
    // Handles below it were looked at; a higher one is an object the index has not seen.
    uint64_t seed = 0;
    // The references each live object filed when it was last filed out.
    std::unordered_map<KvDbObjectId, std::vector<KvDbObjectId>> refersTo;
    // The other way round, the referrers ordered by handle (the drawing's creation order).
    std::unordered_map<KvDbObjectId, std::map<uint64_t, KvDbObjectId>> referredBy;
    // Objects to file out again at the next question.
    std::unordered_set<KvDbObjectId> dirty;
    // Objects to file out again whose class the questions since did not ask about, by
    // class: a question about the listeners of a change files only the objects of the
    // listening classes, so that a change to a big object of another class (a block that
    // gets an entity) costs nothing until a question about every referrer.
    std::unordered_map<KvRxClass*, std::unordered_set<KvDbObjectId>> parked;
    // Objects filed out while a transaction was active, and the depth then seen.
    std::unordered_set<KvDbObjectId> inTransaction;
    int depth = 0;

    void drop(const KvDbObjectId& object) {
        auto it = refersTo.find(object);
        if (it == refersTo.end()) return;
        const uint64_t handle = object.handle().value();
        for (const KvDbObjectId& ref : it->second) {
            auto by = referredBy.find(ref);
            if (by == referredBy.end()) continue;
            by->second.erase(handle);
            if (by->second.empty()) referredBy.erase(by);
        }
        refersTo.erase(it);
    }

    // Files the object out again; an erased or missing object refers to nothing.
    void file(KvDbDatabase* db, const KvDbObjectId& object) {
        drop(object);
        KvDbObjectIdArray refs;
        if (db->storedReferences(object, refs) != Korv::eOk || refs.isEmpty()) return;
        std::vector<KvDbObjectId>& mine = refersTo[object];
        mine.reserve(static_cast<size_t>(refs.length()));
        const uint64_t handle = object.handle().value();
        for (int i = 0; i < refs.length(); ++i) {
            mine.push_back(refs[i]);
            referredBy[refs[i]].emplace(handle, object);
        }
    }

    void build(KvDbDatabase* db) {
        refersTo.clear();
        referredBy.clear();
        dirty.clear();
        parked.clear();
        inTransaction.clear();
        const KvDbObjectIdArray all = db->allObjectIds();
        for (int i = 0; i < all.length(); ++i) file(db, all[i]);
        seed = db->handseed().value();
        built = true;
    }

    static bool isWriteOpen(const KvDbObjectId& object) {
        KvDbObject* obj = nullptr;
        const Korv::ErrorStatus es = kvdbOpenObject(obj, object, KvDb::kForRead, true);
        if (es == Korv::eOk) obj->close();
        return es == Korv::eNeedsReadOpen;
    }

    static KvRxClass* classOf(const KvDbObjectId& id) {
        KvDbObject* obj = nullptr;
        if (kvdbOpenObject(obj, id, KvDb::kForRead) != Korv::eOk) return nullptr;
        KvRxClass* cls = obj->isA();
        obj->close();
        return cls;
    }
    static bool asked(const std::vector<KvRxClass*>& listening, const KvRxClass* cls) {
        return std::any_of(listening.begin(), listening.end(), [cls](KvRxClass* l) { return cls->isDerivedFrom(l); });
    }

    // Brings the index up to date: for every object, or (with `listening`) for the
    // objects of the listening classes.
    void sync(KvDbDatabase* db, const std::vector<KvRxClass*>* listening) {
        if (!built) {
            build(db);
            return;
        }
        // Objects that came in without a notice (a drawing read, stubs of named handles).
        const uint64_t now = db->handseed().value();
        if (now > seed) {
            if (now - seed > refersTo.size() + 4096) {
                build(db); // a far jump of handles: one walk costs less than looking each up
                return;
            }
            for (uint64_t h = seed; h < now; ++h) {
                KvDbObjectId id;
                if (db->getKvDbObjectId(id, false, KvDbHandle(h)) == Korv::eOk) dirty.insert(id);
            }
            seed = now;
        }
        // An abort gives the objects changed in the transaction back without a notice.
        KvDbTransactionManager* tm = db->transactionManager();
        const int active = tm != nullptr ? tm->numActiveTransactions() : 0;
        if (active < depth) {
            dirty.insert(inTransaction.begin(), inTransaction.end());
            if (active == 0) inTransaction.clear();
        }
        depth = active;
        std::unordered_set<KvDbObjectId> filing;
        if (listening == nullptr) {
            filing.swap(dirty);
            for (const auto& entry : parked) filing.insert(entry.second.begin(), entry.second.end());
            parked.clear();
        } else {
            // An object that does not open for reading (erased, open for write) is filed now.
            for (const KvDbObjectId& id : dirty) {
                KvRxClass* cls = classOf(id);
                if (cls == nullptr || asked(*listening, cls)) filing.insert(id);
                else parked[cls].insert(id);
            }
            dirty.clear();
            for (auto it = parked.begin(); it != parked.end();) {
                if (!asked(*listening, it->first)) {
                    ++it;
                    continue;
                }
                filing.insert(it->second.begin(), it->second.end());
                it = parked.erase(it);
            }
        }
        if (filing.empty()) return;
        for (const KvDbObjectId& id : filing) {
            file(db, id);
            // A cancel brings back the state before the write open without a notice.
            if (isWriteOpen(id)) dirty.insert(id);
            if (active > 0) inTransaction.insert(id);
        }
    }
};

QelObjRelGraph::QelObjRelGraph(KvDbDatabase* db) : mIndex(std::make_unique<ReferenceIndex>()), mDb(db) {}

QelObjRelGraph::~QelObjRelGraph() = default;

void QelObjRelGraph::noteChanged(const KvDbObjectId& object) {
    if (mIndex->built && !object.isNull() && object.database() == mDb) mIndex->dirty.insert(object);
}

void QelObjRelGraph::indexedReferrers(const KvDbObjectId& object, KvDbObjectIdArray& referrers,
                                      const std::vector<KvRxClass*>* listening) const {
    referrers.setLogicalLength(0);
    mIndex->sync(mDb, listening);
    auto it = mIndex->referredBy.find(object);
    if (it == mIndex->referredBy.end()) return;
    for (const auto& entry : it->second)
        if (entry.second != object) referrers.append(entry.second);
}
