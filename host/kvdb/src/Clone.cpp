// Deep clone and write-block clone: copies through the filer in memory,
// ownership followed, references translated through the identifier mapping.
#include <cstring>
#include <functional>
#include <map>

#include "KvDbImp.h"
#include "kvdb/KvDbCloneRefusal.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbIdMapping.h"
#include "kvdb/KvDbProxy.h"
#include "kvdb/KvDbSymbolTable.h"

// ---- the mapping -------------------------------------------------------------------------
KvDbIdMapping::KvDbIdMapping() = default;
KvDbIdMapping::~KvDbIdMapping() = default;
Korv::ErrorStatus KvDbIdMapping::assign(const KvDbIdPair& pair) {
    if (pair.key().isNull()) return Korv::eNullId;
    mPairs[pair.key()] = pair;
    return Korv::eOk;
}
bool KvDbIdMapping::compute(KvDbIdPair& pair) const {
    auto it = mPairs.find(pair.key());
    if (it == mPairs.end()) return false;
    pair = it->second;
    return true;
}
bool KvDbIdMapping::change(const KvDbIdPair& pair) {
    auto it = mPairs.find(pair.key());
    if (it == mPairs.end()) return false;
    it->second = pair;
    return true;
}
bool KvDbIdMapping::del(const KvDbObjectId& key) { return mPairs.erase(key) > 0; }
Korv::ErrorStatus KvDbIdMapping::destDb(KvDbDatabase*& db) const {
    db = mDest;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbIdMapping::setDestDb(KvDbDatabase* db) {
    mDest = db;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbIdMapping::origDb(KvDbDatabase*& db) const {
    db = mOrig;
    return Korv::eOk;
}

namespace {

std::function<bool(const KvDbObjectId&)>& cloneRefusal() {
    static std::function<bool(const KvDbObjectId&)> refuse;
    return refuse;
}

bool refused(const KvDbObjectId& id) {
    const auto& refuse = cloneRefusal();
    return refuse && refuse(id);
}

using kvdbi::objectOf;

struct Cloner {
    KvDbDatabase* dest;
    KvDbDatabase* orig;
    KvDbIdMapping& map;
    KvDb::DuplicateRecordCloning drc;
    bool wblock;
    // Source and target whose filed data is translated at the end.
    std::vector<std::pair<KvDbObject*, KvDbObject*>> work;
    Korv::ErrorStatus status = Korv::eOk;
    // Per source dictionary of this clone, the keys of its entries by object, listed on
    // first need: finding each record's key by a walk of its dictionary would make
    // cloning n records of one dictionary grow as n squared.
    std::map<const KvDbDictionary*, std::map<KvDbObjectId, std::wstring>> sourceKeys;

    // The key `id` is filed under in `dict` (what nameAt answers), 22 when none.
    Korv::ErrorStatus sourceKey(const KvDbDictionary* dict, const KvDbObjectId& id, std::wstring& key) {
        auto listed = sourceKeys.find(dict);
        if (listed == sourceKeys.end()) {
            listed = sourceKeys.emplace(dict, std::map<KvDbObjectId, std::wstring>()).first;
            KvDbDictionaryIterator* it = dict->newIterator();
            for (; !it->done(); it->next()) listed->second.emplace(it->objectId(), it->name());
            delete it;
        }
        // The entry must still hold the object (the destination may be the same
        // dictionary); anything else is asked of the dictionary itself.
        auto known = listed->second.find(id);
        KvDbObjectId filed;
        if (known != listed->second.end()) {
            (void)dict->getAt(known->second.c_str(), filed); // an erased entry still names its object
            if (filed == id) {
                key = known->second;
                return Korv::eOk;
            }
        }
        return dict->nameAt(id, key);
    }

    KvDbObjectId mapped(const KvDbObjectId& src) const {
        KvDbIdPair p;
        p.setKey(src);
        return map.compute(p) ? p.value() : KvDbObjectId();
    }

    static std::vector<uint8_t> filed(const KvDbObject* o) {
        ++kvdbi::gFiling;
        kvdbi::ItemFiler f(KvDb::kDeepCloneFiler, kvdbi::ItemFiler::kMemory, o->database());
        (void)o->dwgOutFields(&f); // writing to memory cannot fail
        --kvdbi::gFiling;
        return std::move(f.output());
    }

    // The destination table of a source symbol record (same class of table).
    KvDbObjectId destTableOf(const KvDbSymbolTableRecord* rec) {
        KvDbObject* table = objectOf(rec->ownerId());
        if (!table) return KvDbObjectId();
        KvDbObjectId ids[] = {dest->blockTableId(),     dest->layerTableId(),    dest->linetypeTableId(),
                              dest->textStyleTableId(), dest->dimStyleTableId(), dest->regAppTableId(),
                              dest->viewTableId(),      dest->UCSTableId(),      dest->viewportTableId()};
        for (const KvDbObjectId& id : ids)
            if (KvDbObject* t = objectOf(id))
                if (t->isA() == table->isA()) return id;
        return KvDbObjectId();
    }

    // A symbol record of the source database met through a reference.
    KvDbObjectId record(KvDbSymbolTableRecord* src) {
        KvDbObjectId done = mapped(src->objectId());
        if (!done.isNull()) return done;
        KvDbObjectId tableId = destTableOf(src);
        KvDbSymbolTable* table = KvDbSymbolTable::cast(objectOf(tableId));
        if (!table) return KvDbObjectId();
        std::wstring name;
        (void)src->getName(name); // an open record always has a name
        KvDbObjectId existing;
        bool taken = table->getAt(name.c_str(), existing) == Korv::eOk;
        auto* btr = KvDbBlockTableRecord::cast(src);
        bool layout = btr && btr->isLayout();
        if (taken && (layout || (drc != KvDb::kDrcMangleName && drc != KvDb::kDrcXrefMangleName))) {
            (void)map.assign(
                KvDbIdPair(src->objectId(), existing, false, false, true)); // the key is a live object: never null
            if (drc == KvDb::kDrcReplace && !layout) {
                KvDbObject* target = objectOf(existing);
                work.push_back({src, target});
                // A block replaced is defined again: its entities go, the source block's come along.
                if (auto* block = KvDbBlockTableRecord::cast(target); btr != nullptr && block != nullptr) {
                    const kvdbi::HostReadScope reading;
                    for (const KvDbObjectId& old : block->entityIds())
                        if (KvDbObject* entity = objectOf(old); entity != nullptr && !entity->isErased()) {
                            kvdbi::setWriteOpen(entity->state(), true);
                            (void)entity->erase(); // an entity of a block can always be erased
                            kvdbi::setWriteOpen(entity->state(), false);
                        }
                    follow(src, target);
                }
            }
            // Otherwise the block's entities come along when a block record is copied, not when it
            // is mapped.
            return existing;
        }
        KvRxClass* cls = src->isA();
        auto* copy = cls ? KvDbSymbolTableRecord::cast(cls->create()) : nullptr;
        if (!copy) return KvDbObjectId();
        std::wstring newName = name;
        if (taken) {
            for (int k = 0;; ++k) {
                newName = L"$" + std::to_wstring(k) + L"$" + name;
                if (!table->has(newName.c_str())) break;
            }
        }
        (void)copy->setName(newName.c_str()); // a name taken from a valid record: accepted
        KvDbObjectId id;
        kvdbi::setWriteOpen(table->state(), true);
        Korv::ErrorStatus es = table->add(id, copy);
        kvdbi::setWriteOpen(table->state(), false);
        if (es != Korv::eOk) {
            delete copy;
            return KvDbObjectId();
        }
        kvdbi::setWriteOpen(copy->state(), false);
        copy->state()->modified = false;
        (void)map.assign(KvDbIdPair(src->objectId(), id, true, false, true)); // the key is a live object: never null
        work.push_back({src, copy});
        follow(src, copy);
        return id;
    }

    // Asks the object to copy itself (it may decline); the base comes back to
    // copyDirect. Write-block clones copy directly.
    KvDbObject* copyOne(KvDbObject* src, const KvDbObjectId& owner, bool primary) {
        if (primary && refused(src->objectId())) {
            if (status == Korv::eOk) status = Korv::eNotApplicable;
            return nullptr;
        }
        if (wblock) return copyDirect(src, owner, primary);
        KvDbObject* clone = nullptr;
        Cloner* outer = current();
        current() = this;
        const Korv::ErrorStatus es = src->subDeepClone(objectOf(owner), clone, map, primary);
        current() = outer;
        if (es != Korv::eOk && primary && status == Korv::eOk) status = es;
        return es == Korv::eOk ? clone : nullptr;
    }

    // The clone operation running on this thread (the base subDeepClone uses it).
    static Cloner*& current() {
        static thread_local Cloner* running = nullptr;
        return running;
    }

    // Copies one object under an owner of the destination; `primary` for the
    // caller's objects. The copy is appended and registered; its data comes later.
    KvDbObject* copyDirect(KvDbObject* src, const KvDbObjectId& owner, bool primary) {
        if (KvDbProxyObject::cast(src) || KvDbProxyEntity::cast(src)) return nullptr; // proxies are not cloned
        KvRxClass* cls = src->isA();
        KvDbObject* copy = cls ? KvDbObject::cast(cls->create()) : nullptr;
        if (!copy) return nullptr;
        KvDbObjectId id;
        Korv::ErrorStatus es = Korv::eOk;
        KvDbObject* ownerObj = objectOf(owner);
        // A symbol record cloned into a symbol table joins it by name, as records met through a
        // reference do.
        if (primary && KvDbSymbolTable::cast(ownerObj) && KvDbSymbolTableRecord::cast(src)) {
            delete copy;
            const KvDbObjectId joined = record(KvDbSymbolTableRecord::cast(src));
            return joined.isNull() ? nullptr : objectOf(joined);
        }
        if (primary && KvDbBlockTableRecord::cast(ownerObj)) {
            auto* e = KvDbEntity::cast(copy);
            auto* b = KvDbBlockTableRecord::cast(ownerObj);
            if (!e) es = Korv::eWrongClass;
            else {
                bool wasOpen = b->state()->writeOpen;
                kvdbi::setWriteOpen(b->state(), true);
                es = b->appendKvDbEntity(id, e);
                kvdbi::setWriteOpen(b->state(), wasOpen);
            }
        } else if (primary && KvDbDictionary::cast(ownerObj)) {
            auto* d = KvDbDictionary::cast(ownerObj);
            std::wstring key;
            KvDbDictionary* srcDict = KvDbDictionary::cast(objectOf(src->ownerId()));
            if (!srcDict || sourceKey(srcDict, src->objectId(), key) != Korv::eOk) key = L"*U";
            KvDbObjectId existing;
            if (d->getAt(key.c_str(), existing) == Korv::eOk && key != L"*U") {
                if (drc == KvDb::kDrcIgnore || drc == KvDb::kDrcNotApplicable || drc == KvDb::kDrcUnmangleName) {
                    delete copy;
                    (void)map.assign(KvDbIdPair(src->objectId(), existing, false, true,
                                                true)); // the key is a live object: never null
                    return nullptr;
                }
                if (drc == KvDb::kDrcMangleName || drc == KvDb::kDrcXrefMangleName) {
                    std::wstring base = key;
                    for (int k = 0; d->has(key.c_str()); ++k) key = L"$" + std::to_wstring(k) + L"$" + base;
                }
            }
            bool wasOpen = d->state()->writeOpen;
            kvdbi::setWriteOpen(d->state(), true);
            es = d->setAt(key.c_str(), copy, id);
            kvdbi::setWriteOpen(d->state(), wasOpen);
        } else {
            es = kvdbi::appendObject(dest, copy, owner, id);
        }
        if (es != Korv::eOk) {
            if (copy->isNewObject()) delete copy;
            if (primary) status = es;
            return nullptr;
        }
        kvdbi::setWriteOpen(copy->state(), false);
        copy->state()->modified = false;
        (void)map.assign(KvDbIdPair(src->objectId(), id, true, primary, true)); // the key is a live object: never null
        work.push_back({src, copy});
        follow(src, copy);
        return copy;
    }

    // How deep `follow` goes into what it meets before it lists the rest for later: blocks
    // nested thousands deep (a drawing from outside) would overflow the stack otherwise. A
    // drawing of fewer levels is copied in the same order as ever.
    static constexpr int kFollowDepth = 256;
    int depth = 0;
    std::vector<std::pair<KvDbObject*, KvDbObject*>> deferred;

    // Follows what was listed for later, each again up to the depth above, until nothing is left.
    void followDeferred() {
        while (!deferred.empty()) {
            const auto next = deferred.back();
            deferred.pop_back();
            follow(next.first, next.second);
        }
    }

    // What the object owns comes along; between drawings the records it uses too.
    void follow(KvDbObject* src, KvDbObject* copy) {
        if (depth >= kFollowDepth) {
            deferred.push_back({src, copy});
            return;
        }
        struct Level {
            int& depth;
            explicit Level(int& d) : depth(++d) {}
            ~Level() { --depth; }
        } level(depth);
        std::vector<uint8_t> data = filed(src);
        std::vector<std::pair<uint8_t, uint64_t>> refs;
        kvdbi::ItemFiler::forEachId(data, [&](uint8_t tag, uint64_t& v) {
            if (v) refs.push_back({tag, v});
        });
        for (auto& r : refs) {
            KvDbStub* s = kvdbi::stubBySerial(static_cast<int64_t>(r.second));
            if (!s || s->database != orig || (!s->object && !(s->flags & KvDbStub::kPendingRead))) continue;
            KvDbObjectId id(s);
            if (!mapped(id).isNull()) continue;
            KvDbObject* target = objectOf(id);
            if (!target || (s->flags & KvDbStub::kErased)) continue;
            bool owned = r.first == kvdbi::ItemFiler::tHardOwn || r.first == kvdbi::ItemFiler::tSoftOwn;
            if (owned && target->ownerId() == src->objectId()) {
                copyOne(target, copy->objectId(), false);
            } else if (orig != dest && r.first == kvdbi::ItemFiler::tHardPtr) {
                if (auto* rec = KvDbSymbolTableRecord::cast(target)) record(rec);
            }
        }
        // The extension dictionary.
        KvDbObject* xd = objectOf(src->state()->xdict);
        if (xd && !xd->isErased() && mapped(xd->objectId()).isNull()) {
            if (KvDbObject* xc = copyOne(xd, copy->objectId(), false)) copy->state()->xdict = xc->objectId();
        }
    }

    // Translates the references of every copy and reads its data.
    void translate() {
        for (auto& w : work) {
            KvDbObject* src = w.first;
            KvDbObject* copy = w.second;
            std::vector<uint8_t> data = filed(src);
            kvdbi::ItemFiler::forEachId(data, [&](uint8_t, uint64_t& v) {
                if (!v) return;
                KvDbStub* s = kvdbi::stubBySerial(static_cast<int64_t>(v));
                KvDbObjectId m = s ? mapped(KvDbObjectId(s)) : KvDbObjectId();
                if (!m.isNull()) v = static_cast<uint64_t>(m.asOldId());
                else if (s && s->database == orig && orig != dest) v = 0; // nothing to point at over there
            });
            std::wstring keepName;
            auto* rec = KvDbSymbolTableRecord::cast(copy);
            if (rec) (void)rec->getName(keepName); // an open record always has a name
            KvDbObjectId keepOwner = copy->ownerId();
            KvDbObjectId keepXdict = copy->state()->xdict;
            ++kvdbi::gFiling;
            kvdbi::ItemFiler f(KvDb::kDeepCloneFiler, kvdbi::ItemFiler::kMemory, dest);
            f.setInput(data.data(), data.size());
            (void)copy->dwgInFields(&f);                   // a memory filer of bytes just written: cannot fail
            if (rec) (void)rec->setName(keepName.c_str()); // a name taken from a valid record: accepted
            --kvdbi::gFiling;
            copy->state()->owner = keepOwner;
            copy->state()->xdict = keepXdict;
            // Extended data travels along (applications are registered by name).
            for (const KvDbItem& it : src->state()->xdata())
                if (it.code == 1001 && !kvdbi::isRegisteredApp(dest, it.s)) registerApp(it.s);
            copy->state()->setXdata(src->state()->xdata());
            if (copy->state()->rareState)
                for (KvDbItem& it : copy->state()->rareState->xdata) {
                    if (it.id.isNull()) continue;
                    KvDbObjectId m = mapped(it.id);
                    if (!m.isNull()) it.id = m;
                    else if (orig != dest) it.id.setNull();
                }
            if (KvDbDatabase* d = copy->database())
                for (KvDbDatabaseReactor* r : d->reactors()) r->objectModified(d, copy);
        }
    }

    void registerApp(const std::wstring& name) {
        KvDbRegAppTable* t = KvDbRegAppTable::cast(objectOf(dest->regAppTableId()));
        if (!t) return;
        auto* r = new KvDbRegAppTableRecord();
        (void)r->setName(name.c_str()); // a name taken from a valid record: accepted
        kvdbi::setWriteOpen(t->state(), true);
        if (t->add(r) == Korv::eOk) r->close();
        else delete r;
        kvdbi::setWriteOpen(t->state(), false);
    }
};

// Copies groups of objects of one database, each under its owner, in one pass: references
// among all copies are translated, whichever group they joined.
[[nodiscard]] Korv::ErrorStatus cloneGroups(KvDbDatabase* dest, const std::vector<kvdbi::CloneGroup>& groups,
                                            KvDbIdMapping& map, KvDb::DuplicateRecordCloning drc,
                                            KvDb::DeepCloneType ctx, bool wblock) {
    KvDbDatabase* orig = nullptr;
    for (const kvdbi::CloneGroup& g : groups) {
        if (g.ids.isEmpty()) return Korv::eBadInput;
        if (orig == nullptr) orig = g.ids[0].database();
        for (const KvDbObjectId& id : g.ids)
            if (id.isNull() || id.database() != orig) return Korv::eBadInput;
        if (g.owner.database() != dest || !objectOf(g.owner)) return Korv::eWrongDatabase;
    }
    if (orig == nullptr) return Korv::eBadInput;
    (void)map.setDestDb(dest); // cannot fail
    map.setOrigDb(orig);
    map.setContext(ctx);
    map.setDuplicateRecordCloning(drc);
    Cloner c{dest, orig, map, drc, wblock};
    for (const kvdbi::CloneGroup& g : groups) {
        for (const KvDbObjectId& id : g.ids) {
            KvDbObject* src = objectOf(id);
            if (!src || src->isErased() || !c.mapped(id).isNull()) continue;
            c.copyOne(src, g.owner, true);
            c.followDeferred();
            if (c.status != Korv::eOk) break;
        }
        if (c.status != Korv::eOk) break;
    }
    c.translate();
    // Appends were announced when the copies joined; their data is complete now.
    for (auto& w : c.work) {
        KvDbIdPair pair;
        pair.setKey(w.first->objectId());
        if (map.compute(pair) && pair.isCloned()) w.first->subDeepCloned(w.second, map, pair.isPrimary());
    }
    return c.status;
}

[[nodiscard]] Korv::ErrorStatus cloneObjects(KvDbDatabase* dest, const KvDbObjectIdArray& ids,
                                             const KvDbObjectId& owner, KvDbIdMapping& map,
                                             KvDb::DuplicateRecordCloning drc, KvDb::DeepCloneType ctx, bool wblock) {
    return cloneGroups(dest, {kvdbi::CloneGroup{ids, owner}}, map, drc, ctx, wblock);
}

} // namespace

void kvdb::setCloneRefusal(std::function<bool(const KvDbObjectId& source)> refuse) {
    cloneRefusal() = std::move(refuse);
}

Korv::ErrorStatus KvDbObject::swapReferences(const KvDbIdMapping& map) {
    if (!objectId().isNull() && !isWriteEnabled()) return Korv::eNeedsWriteOpen;
    auto mappedId = [&](const KvDbObjectId& id) {
        KvDbIdPair p;
        p.setKey(id);
        return map.compute(p) ? p.value() : KvDbObjectId();
    };
    std::vector<uint8_t> data = Cloner::filed(this);
    bool changed = false;
    kvdbi::ItemFiler::forEachId(data, [&](uint8_t, uint64_t& v) {
        KvDbStub* s = v ? kvdbi::stubBySerial(static_cast<int64_t>(v)) : nullptr;
        const KvDbObjectId m = s ? mappedId(KvDbObjectId(s)) : KvDbObjectId();
        if (m.isNull()) return;
        v = static_cast<uint64_t>(m.asOldId());
        changed = true;
    });
    if (state()->rareState)
        for (KvDbItem& it : state()->rareState->xdata) {
            const KvDbObjectId m = it.id.isNull() ? KvDbObjectId() : mappedId(it.id);
            if (!m.isNull()) it.id = m;
        }
    if (!changed) return Korv::eOk;
    std::wstring keepName;
    auto* rec = KvDbSymbolTableRecord::cast(this);
    if (rec) (void)rec->getName(keepName);
    const KvDbObjectId keepOwner = ownerId();
    const KvDbObjectId keepXdict = state()->xdict;
    ++kvdbi::gFiling;
    kvdbi::ItemFiler f(KvDb::kDeepCloneFiler, kvdbi::ItemFiler::kMemory, database());
    f.setInput(data.data(), data.size());
    (void)dwgInFields(&f); // the bytes just written, with ids changed: cannot fail
    if (rec) (void)rec->setName(keepName.c_str());
    --kvdbi::gFiling;
    state()->owner = keepOwner;
    state()->xdict = keepXdict;
    return Korv::eOk;
}

Korv::ErrorStatus KvDbObject::subDeepClone(KvDbObject* owner, KvDbObject*& clone, KvDbIdMapping&, bool primary) const {
    clone = nullptr;
    Cloner* cloner = Cloner::current();
    if (cloner == nullptr || owner == nullptr) return Korv::eNotApplicable; // only inside a deep clone
    const Korv::ErrorStatus before = cloner->status;
    clone = cloner->copyDirect(const_cast<KvDbObject*>(this), owner->objectId(), primary);
    if (clone != nullptr) return Korv::eOk;
    return cloner->status != before ? cloner->status : Korv::eOk;
}

// The mapping's context says what the copy is for (copy, explode, object list);
// a new mapping says copy.
Korv::ErrorStatus KvDbDatabase::deepCloneObjects(const KvDbObjectIdArray& ids, const KvDbObjectId& owner,
                                                 KvDbIdMapping& map, bool) {
    return cloneObjects(this, ids, owner, map, KvDb::kDrcIgnore, map.deepCloneContext(), false);
}

Korv::ErrorStatus KvDbDatabase::wblockCloneObjects(const KvDbObjectIdArray& ids, const KvDbObjectId& owner,
                                                   KvDbIdMapping& map, KvDb::DuplicateRecordCloning drc, bool) {
    // A mapping of a write-block keeps its context: what is cloned into it belongs to that write-block.
    const KvDb::DeepCloneType ctx = map.deepCloneContext() == KvDb::kDcWblock ? KvDb::kDcWblock : KvDb::kDcWblkObjects;
    return cloneObjects(this, ids, owner, map, drc, ctx, true);
}

Korv::ErrorStatus kvdbi::wblockCloneGroups(KvDbDatabase* dest, const std::vector<CloneGroup>& groups,
                                           KvDbIdMapping& map, KvDb::DuplicateRecordCloning drc) {
    return cloneGroups(dest, groups, map, drc, KvDb::kDcInsert, true);
}
