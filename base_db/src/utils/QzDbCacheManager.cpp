// The object cache: class lists per drawing and part, filled lazily while the
// cache is on, a plain drawing walk while it is off, and temporary wall copies.
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "WorkingDrawing.h"

#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "ZevaBaseDb/QzDbEraseOpened.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDbGeo.h"
#include "volumod/Body.h"

std::unique_ptr<QzDbCacheManager> QzDbCacheManager::mInstance;

namespace {

using zevadb::workingDb;

// Only entities (host or framework) are collected.
bool isEntityClass(const KvRxClass* cls) {
    return cls && (cls->isDerivedFrom(KvDbEntity::desc()) || cls->isDerivedFrom(QelDbGeo::desc()));
}

// Appending to the two kinds of output.
void put(KvArray<KvDbObjectId>& out, const KvDbObjectId& id) { out.append(id); }
void put(QzArray<QzDbObjectId>& out, const KvDbObjectId& id) {
    out.Add(QzDbObjectId(id, KvDbHandle(), QzArray<KvDbHandle>()));
}
void putXref(KvArray<KvDbObjectId>& out, const QzDbObjectId& id) { out.append(id.getId()); }
void putXref(QzArray<QzDbObjectId>& out, const QzDbObjectId& id) { out.Add(id); }
void clearOut(KvArray<KvDbObjectId>& out) { out.removeAll(); }
void clearOut(QzArray<QzDbObjectId>& out) { out.RemoveAll(); }
void appendAll(KvArray<KvDbObjectId>& out, const KvArray<KvDbObjectId>& more) { out.append(more); }
void appendAll(QzArray<QzDbObjectId>& out, const QzArray<QzDbObjectId>& more) { out.Append(more); }

// Every entity of a block record, erased ones included unless `skipErased`.
std::vector<KvDbObjectId> entitiesOf(const KvDbBlockTableRecord* block, bool skipErased) {
    KvArray<KvDbObjectId> ids;
    // The listing only reads the record.
    QzDbEntityUtils::getEntitiesFromBlock(const_cast<KvDbBlockTableRecord*>(block), ids, skipErased);
    return std::vector<KvDbObjectId>(ids.begin(), ids.end());
}

// Calls `take(record, isLayout)` for every block record that layouts or blocks
// may be taken from: not model space, not dependent, not anonymous, no reference.
template <class Take>
void walkBlockTable(KvDbDatabase* db, Take take) {
    KvDbBlockTable* table = nullptr;
    if (db->getBlockTable(table, KvDb::kForRead) != Korv::eOk) return;
    KvDbSymbolTableIterator* it = nullptr;
    if (table->newIterator(it, true, true) == Korv::eOk && it) {
        for (; !it->done(); it->step(true, true)) {
            KvDbObjectId recId;
            if (it->getRecordId(recId) != Korv::eOk || recId == db->modelSpaceId()) continue;
            KvDbBlockTableRecord* rec = nullptr;
            if (kvdbOpenObject(rec, recId, KvDb::kForRead) != Korv::eOk) continue;
            if (!rec->isDependent() && !rec->isAnonymous() && !rec->isFromExternalReference())
                take(rec, rec->isLayout());
            rec->close();
        }
        delete it;
    }
    table->close();
}

// The occurrences of an external-reference map entry as identifiers with paths.
void occurrences(const KvDbObjectId& id, const QzArray<xref*>& seen, std::list<QzDbObjectId>& out) {
    for (INT_PTR i = 0; i < seen.GetSize(); ++i) {
        const xref* x = seen.GetAt(i);
        if (x) out.push_back(QzDbObjectId(id, x->refHandle, x->path));
    }
}

} // namespace

// ---- records ------------------------------------------------------------------------

JnCacheData& JnCacheData::operator=(const JnCacheData& other) {
    if (this != &other) {
        mId = other.mId;
        mText = other.mText;
    }
    return *this;
}

bool JnCacheData::operator==(const JnCacheData& other) const {
    if (this == &other) return true;
    return mId == other.mId && mText.Compare(other.mText) == 0;
}

bool JnCacheData::operator<(const JnCacheData& other) const {
    if (this == &other) return false;
    if (mId.asOldId() != other.mId.asOldId()) return mId.asOldId() < other.mId.asOldId();
    return mText.Compare(other.mText) < 0;
}

bool JnCacheData::operator>(const JnCacheData& other) const {
    if (this == &other) return false;
    if (mId.asOldId() != other.mId.asOldId()) return mId.asOldId() > other.mId.asOldId();
    return mText.Compare(other.mText) > 0;
}

JnDbComponentsBody::JnDbComponentsBody() : mComponents(0, 8) {}

JnDbComponentsBody::JnDbComponentsBody(const Volumod::Body& body) : mComponents(0, 8) {
    mBodies.Add(new Volumod::Body(body));
    mComponents.append(0);
}

JnDbComponentsBody::JnDbComponentsBody(const KvArray<Volumod::Body*>& bodies) : mComponents(0, 8) {
    for (int i = 0; i < bodies.length(); ++i) {
        mBodies.Add(bodies[i] ? new Volumod::Body(*bodies[i]) : new Volumod::Body());
        mComponents.append(i);
    }
}

JnDbComponentsBody::JnDbComponentsBody(const KvArray<void*>& bodies) : mComponents(0, 8) {
    for (int i = 0; i < bodies.length(); ++i) {
        const auto* b = static_cast<const Volumod::Body*>(bodies[i]);
        mBodies.Add(b ? new Volumod::Body(*b) : new Volumod::Body());
        mComponents.append(i);
    }
}

JnDbComponentsBody::JnDbComponentsBody(const QzArray<Volumod::Body*>& bodies, const KvArray<int>& components)
    : mComponents(components) {
    for (INT_PTR i = 0; i < bodies.GetSize(); ++i)
        mBodies.Add(bodies[i] ? new Volumod::Body(*bodies[i]) : new Volumod::Body());
}

JnDbComponentsBody::JnDbComponentsBody(const JnDbComponentsBody& other)
    : mBodies(other.mBodies), mComponents(other.mComponents) {}

JnDbComponentsBody& JnDbComponentsBody::operator=(const JnDbComponentsBody& other) {
    if (this != &other) {
        mBodies.Copy(other.mBodies);
        mComponents = other.mComponents;
    }
    return *this;
}

// The bodies belong to whoever keeps the records.
JnDbComponentsBody::~JnDbComponentsBody() {
    mBodies.RemoveAll();
    mComponents.removeAll();
}

// ---- manager ------------------------------------------------------------------------

QzDbCacheManager& QzDbCacheManager::instance() {
    if (!mInstance) mInstance.reset(new QzDbCacheManager());
    return *mInstance;
}

QzDbCacheManager::QzDbCacheManager() = default;

// The temporary blocks stay: a drawing may be gone when the module unloads.
QzDbCacheManager::~QzDbCacheManager() { mDrawings.clear(); }

void QzDbCacheManager::setActive(bool active, bool clear) {
    mActive = active;
    if (clear) clearCache();
}

void QzDbCacheManager::clearCache() {
    for (auto& entry : mDrawings) {
        entry.second.classes.clear();
        deleteTmpBTRec(entry.second);
    }
    mDrawings.clear();
}

QzDbCacheManager::DrawingCache* QzDbCacheManager::currentCache() {
    KvDbDatabase* db = workingDb();
    if (!db) return nullptr;
    return &mDrawings[db->blockTableId()];
}

void QzDbCacheManager::addObjectIdToCache(const KvDbObjectId& id) {
    if (!mActive) return;
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, id, KvDb::kForRead, true) != Korv::eOk) return;
    KvRxClass* cls = obj->isA();
    KvDbObjectId owner = obj->ownerId();
    obj->close();
    KvDbDatabase* db = workingDb();
    if (!isEntityClass(cls) || !db || id.database() != db) return;
    DrawingCache* cache = currentCache();
    JnDbObjIdListData& data = cache->classes[cls];
    KvDbBlockTableRecord* block = nullptr;
    if (kvdbOpenObject(block, owner, KvDb::kForRead) != Korv::eOk) return;
    bool plain = !block->isFromExternalReference() && !block->isDependent();
    if (block->name() == KVDB_MODEL_SPACE) data.modelSpace.push_back(id);
    else if (block->isLayout() && plain) data.layouts.push_back(id);
    else if (!block->isLayout() && plain && !block->isAnonymous()) data.blocks.push_back(id);
    block->close();
}

void QzDbCacheManager::getObjectsFromDb(KvRxClass* cls, bool modelSpace, bool layouts, bool blocks, bool xrefs,
                                        JnDbObjIdListData& data) {
    KvDbDatabase* db = workingDb();
    if (!db) return;
    auto collect = [cls](const KvDbBlockTableRecord* block, std::list<KvDbObjectId>& out) {
        for (const KvDbObjectId& id : entitiesOf(block, false))
            if (QzDbUtils::getClass(id, true) == cls) out.push_back(id);
    };
    if (modelSpace && !data.modelSpaceFilled) {
        KvDbBlockTableRecord* ms = nullptr;
        if (kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) == Korv::eOk) {
            data.modelSpace.clear();
            collect(ms, data.modelSpace);
            ms->close();
            data.modelSpaceFilled = true;
        }
    }
    bool fillLayouts = layouts && !data.layoutsFilled;
    bool fillBlocks = blocks && !data.blocksFilled;
    if (fillLayouts || fillBlocks) {
        if (fillLayouts) data.layouts.clear();
        if (fillBlocks) data.blocks.clear();
        walkBlockTable(db, [&](const KvDbBlockTableRecord* rec, bool isLayout) {
            if (fillLayouts && isLayout) collect(rec, data.layouts);
            if (fillBlocks && !isLayout) collect(rec, data.blocks);
        });
        if (fillLayouts) data.layoutsFilled = true;
        if (fillBlocks) data.blocksFilled = true;
    }
    if (xrefs && !data.xrefsFilled) {
        data.xrefs.clear();
        for (const auto& entry : *ZevaDbApp::getObjFromXRefsMap())
            if (QzDbUtils::getClass(entry.first, true) == cls) occurrences(entry.first, entry.second, data.xrefs);
        data.xrefsFilled = true;
    }
}

template <class Out>
void QzDbCacheManager::singleClass(KvRxClass* cls, bool modelSpace, bool layouts, bool blocks, bool xrefs, bool erased,
                                   Out& ids) {
    clearOut(ids);
    if (!isEntityClass(cls)) return;
    DrawingCache* cache = mActive ? currentCache() : nullptr;
    if (!cache) {
        QzArray<KvRxClass*> one;
        one.Add(cls);
        Out* outs[] = {&ids};
        walkDrawing(one, modelSpace, layouts, blocks, xrefs, erased, outs, true);
        return;
    }
    JnDbObjIdListData& data = cache->classes[cls];
    if ((modelSpace && !data.modelSpaceFilled) || (layouts && !data.layoutsFilled) || (blocks && !data.blocksFilled) ||
        (xrefs && !data.xrefsFilled))
        getObjectsFromDb(cls, modelSpace, layouts, blocks, xrefs, data);
    auto from = [&](const std::list<KvDbObjectId>& list) {
        for (const KvDbObjectId& id : list)
            if (erased || !id.isErased()) put(ids, id);
    };
    if (modelSpace) from(data.modelSpace);
    if (layouts) from(data.layouts);
    if (blocks) from(data.blocks);
    if (xrefs)
        for (const QzDbObjectId& id : data.xrefs)
            if (erased || !id.getId().isErased()) putXref(ids, id);
}

// The walk without cache. `merged`: every class into perClass[0]; otherwise
// each found object into the output of its class's index.
template <class Out>
void QzDbCacheManager::walkDrawing(const QzArray<KvRxClass*>& classes, bool modelSpace, bool layouts, bool blocks,
                                   bool xrefs, bool erased, Out** perClass, bool merged) {
    KvDbDatabase* db = workingDb();
    if (!db || classes.GetSize() == 0) return;
    auto target = [&](KvRxClass* cls) -> Out* {
        INT_PTR i = classes.find(cls);
        if (i < 0) return nullptr;
        return merged ? perClass[0] : perClass[i];
    };
    auto collect = [&](const KvDbBlockTableRecord* block) {
        for (const KvDbObjectId& id : entitiesOf(block, !erased))
            if (Out* out = target(QzDbUtils::getClass(id, erased))) put(*out, id);
    };
    if (modelSpace) {
        KvDbBlockTableRecord* ms = nullptr;
        if (kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) == Korv::eOk) {
            collect(ms);
            ms->close();
        }
    }
    if (layouts || blocks)
        walkBlockTable(db, [&](const KvDbBlockTableRecord* rec, bool isLayout) {
            if ((layouts && isLayout) || (blocks && !isLayout)) collect(rec);
        });
    if (xrefs)
        for (const auto& entry : *ZevaDbApp::getObjFromXRefsMap()) {
            Out* out = target(QzDbUtils::getClass(entry.first, true));
            if (!out || (!erased && entry.first.isErased())) continue;
            std::list<QzDbObjectId> seen;
            occurrences(entry.first, entry.second, seen);
            if (seen.empty()) continue;
            // A plain identifier list names an object once, a path list once per occurrence.
            if (std::is_same<Out, KvArray<KvDbObjectId>>::value) putXref(*out, seen.front());
            else
                for (const QzDbObjectId& q : seen) putXref(*out, q);
        }
}

void QzDbCacheManager::getObjectsOfType(KvRxClass* cls, bool modelSpace, bool layouts, bool blocks, bool xrefs,
                                        bool erased, KvArray<KvDbObjectId>& ids) {
    singleClass(cls, modelSpace, layouts, blocks, xrefs, erased, ids);
}

void QzDbCacheManager::getObjectsOfType(KvRxClass* cls, bool modelSpace, bool layouts, bool blocks, bool xrefs,
                                        bool erased, QzArray<QzDbObjectId>& ids) {
    singleClass(cls, modelSpace, layouts, blocks, xrefs, erased, ids);
}

namespace {
template <class Out>
void mergedQuery(QzDbCacheManager& cache, const QzArray<KvRxClass*>& classes, bool ms, bool lo, bool bl, bool xr,
                 bool er, Out& ids) {
    clearOut(ids);
    for (INT_PTR i = 0; i < classes.GetSize(); ++i) {
        Out one;
        cache.getObjectsOfType(classes[i], ms, lo, bl, xr, er, one);
        appendAll(ids, one);
    }
}
} // namespace

void QzDbCacheManager::getObjectsOfType(const QzArray<KvRxClass*>& classes, bool modelSpace, bool layouts, bool blocks,
                                        bool xrefs, bool erased, KvArray<KvDbObjectId>& ids) {
    if (mActive && classes.GetSize() > 0) {
        mergedQuery(*this, classes, modelSpace, layouts, blocks, xrefs, erased, ids);
        return;
    }
    clearOut(ids);
    KvArray<KvDbObjectId>* outs[] = {&ids};
    walkDrawing(classes, modelSpace, layouts, blocks, xrefs, erased, outs, true);
}

void QzDbCacheManager::getObjectsOfType(const QzArray<KvRxClass*>& classes, bool modelSpace, bool layouts, bool blocks,
                                        bool xrefs, bool erased, QzArray<QzDbObjectId>& ids) {
    if (mActive && classes.GetSize() > 0) {
        mergedQuery(*this, classes, modelSpace, layouts, blocks, xrefs, erased, ids);
        return;
    }
    clearOut(ids);
    QzArray<QzDbObjectId>* outs[] = {&ids};
    walkDrawing(classes, modelSpace, layouts, blocks, xrefs, erased, outs, true);
}

namespace {
template <class Out>
bool perClassQuery(QzDbCacheManager& cache, bool active, const QzArray<KvRxClass*>& classes, bool ms, bool lo, bool bl,
                   bool xr, bool er, QzArray<Out*>& perClass) {
    if (perClass.GetSize() != classes.GetSize()) return true;
    for (INT_PTR i = 0; i < perClass.GetSize(); ++i)
        if (!perClass[i]) return true;
    if (!active) return false;
    for (INT_PTR i = 0; i < classes.GetSize(); ++i)
        cache.getObjectsOfType(classes[i], ms, lo, bl, xr, er, *perClass[i]);
    return true;
}
} // namespace

void QzDbCacheManager::getObjectsOfType(const QzArray<KvRxClass*>& classes, bool modelSpace, bool layouts, bool blocks,
                                        bool xrefs, bool erased, QzArray<KvArray<KvDbObjectId>*>& perClass) {
    if (perClassQuery(*this, mActive, classes, modelSpace, layouts, blocks, xrefs, erased, perClass)) return;
    walkDrawing(classes, modelSpace, layouts, blocks, xrefs, erased, perClass.GetData(), false);
}

void QzDbCacheManager::getObjectsOfType(const QzArray<KvRxClass*>& classes, bool modelSpace, bool layouts, bool blocks,
                                        bool xrefs, bool erased, QzArray<QzArray<QzDbObjectId>*>& perClass) {
    if (perClassQuery(*this, mActive, classes, modelSpace, layouts, blocks, xrefs, erased, perClass)) return;
    walkDrawing(classes, modelSpace, layouts, blocks, xrefs, erased, perClass.GetData(), false);
}

// ---- temporary block and copies -----------------------------------------------------

void QzDbCacheManager::createTmpBTRec() {
    DrawingCache* cache = currentCache();
    if (!cache) return;
    if (!cache->tmpBlock.isNull()) deleteTmpBTRec(*cache);
    KvDbDatabase* db = workingDb();
    ZevaDbApp::pushSuppressNotification(true);
    KvDbBlockTable* table = nullptr;
    if (db->getBlockTable(table, KvDb::kForWrite) == Korv::eOk) {
        auto* rec = new KvDbBlockTableRecord();
        rec->setOriginXYZ(0, 0, 0);
        KvDbObjectId id;
        if (rec->setName(L"*U") == Korv::eOk && table->add(id, rec) == Korv::eOk) {
            cache->tmpBlock = id;
            rec->close();
        } else {
            cache->tmpBlock = KvDbObjectId();
            delete rec;
        }
        table->close();
    }
    ZevaDbApp::popSuppressNotification();
}

void QzDbCacheManager::deleteTmpBTRec(DrawingCache& cache) {
    ZevaDbApp::pushSuppressNotification(true);
    KvDbBlockTableRecord* block = nullptr;
    if (!cache.tmpBlock.isNull() && kvdbOpenObject(block, cache.tmpBlock, KvDb::kForWrite) == Korv::eOk) {
        for (const KvDbObjectId& id : entitiesOf(block, true)) {
            KvDbEntity* ent = nullptr;
            if (kvdbOpenObject(ent, id, KvDb::kForWrite) != Korv::eOk) continue;
            // An entity that refuses the erasure stays in the block, which then stays too.
            zeva::eraseOpened(ent);
            ent->close();
        }
        zeva::eraseOpened(block);
        block->close();
    }
    ZevaDbApp::popSuppressNotification();
    // The copies are forgotten even when their block was gone: none of them can be handed out again.
    cache.tmpBlock = KvDbObjectId();
    cache.tmpCopies.clear();
}

Korv::ErrorStatus QzDbCacheManager::getTmpBTRec(KvDbObjectId& id) {
    DrawingCache* cache = currentCache();
    if (cache && cache->tmpBlock.isNull()) createTmpBTRec();
    id = cache ? cache->tmpBlock : KvDbObjectId();
    return id.isNull() ? Korv::eNullId : Korv::eOk;
}

Korv::ErrorStatus QzDbCacheManager::getTmpObjectFor(const KvDbObjectId& source, KvDbObjectId& copy) {
    copy = KvDbObjectId();
    if (!mActive) return Korv::eDataMissing;
    KvDbDatabase* db = workingDb();
    if (source.isNull() || !db || source.database() != db) return Korv::eNullId;
    DrawingCache* cache = currentCache();
    auto found = cache->tmpCopies.find(source);
    if (found != cache->tmpCopies.end()) {
        copy = found->second;
        return Korv::eOk;
    }
    if (cache->tmpBlock.isNull()) createTmpBTRec();
    if (cache->tmpBlock.isNull()) return Korv::eNullId;
    return createTmpObjectFor(*cache, source, copy);
}

Korv::ErrorStatus QzDbCacheManager::createTmpObjectFor(DrawingCache& cache, const KvDbObjectId& source,
                                                       KvDbObjectId& copy) {
    ZevaDbApp::pushSuppressNotification(true);
    KvDbBlockTableRecord* block = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(block, cache.tmpBlock, KvDb::kForWrite);
    if (es != Korv::eOk) {
        ZevaDbApp::popSuppressNotification();
        return es;
    }
    QelDbWall* wall = nullptr;
    es = kvdbOpenObject(wall, source, KvDb::kForRead);
    QelDbWall* dup = nullptr;
    if (es == Korv::eOk) {
        dup = new QelDbWall();
        es = dup->copyFrom(wall);
        // The copy stands free: it must not move with, or act on, the source's anchor.
        if (es == Korv::eOk && !dup->anchorId().isNull()) es = dup->setAnchorId(KvDbObjectId());
        if (es == Korv::eOk) dup->setTemporaryCopy(true);
        wall->close();
    }
    if (es == Korv::eOk) {
        es = block->appendKvDbEntity(copy, dup);
        if (es == Korv::eOk) dup->close();
        else {
            delete dup;
            copy = KvDbObjectId();
        }
    } else {
        delete dup;
    }
    block->close();
    ZevaDbApp::popSuppressNotification();
    if (es == Korv::eOk && !copy.isNull()) {
        cache.tmpCopies[source] = copy;
        return Korv::eOk;
    }
    copy = KvDbObjectId();
    return es != Korv::eOk ? es : Korv::eNullId;
}
