/// \file The plan index of a drawing's room-bounding objects, kept by a database reactor.
#include "ZevaQuantitiesDb/QzDbSpatialIndex.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeProfile.h"

namespace {

// Every box is grown by this much (and a little more far from the origin), far more than
// the tolerances the contour engine unites and picks with.
constexpr double kIndexMargin = 1e-4;

QzDbSpatialIndex::Box grownForIndex(const QzDbSpatialIndex::Box& b) {
    const double far = std::max({std::fabs(b.x0), std::fabs(b.y0), std::fabs(b.x1), std::fabs(b.y1)});
    return b.grownBy(kIndexMargin + far * 1e-9);
}

void addIndexPoint(QzDbSpatialIndex::Box& b, double x, double y, bool& empty) {
    if (empty) {
        b = {x, y, x, y};
        empty = false;
        return;
    }
    b.x0 = std::min(b.x0, x);
    b.y0 = std::min(b.y0, y);
    b.x1 = std::max(b.x1, x);
    b.y1 = std::max(b.y1, y);
}

// The baseline's box grown by the wall's width and its furthest component edge: what
// the connection test of two straight walls compares, and what holds the wall's plan
// outline wherever its ends are cut square.
QzDbSpatialIndex::Box grownBaselineBox(const QelDbWall* w) {
    double grow = std::fabs(w->width());
    for (const QelWallComponent& c : w->components())
        grow = std::max({grow, std::fabs(c.edgeOffset), std::fabs(c.edgeOffset + c.width)});
    const KvGePoint3d a = w->startPoint(), b = w->endPoint();
    QzDbSpatialIndex::Box box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    return box.grownBy(grow);
}

class SpatialIndexKeeper : public KvDbDatabaseReactor {
public:
    void objectAppended(const KvDbDatabase* db, const KvDbObject* obj) override { note(db, obj); }
    void objectUnAppended(const KvDbDatabase* db, const KvDbObject* obj) override { note(db, obj); }
    void objectReAppended(const KvDbDatabase* db, const KvDbObject* obj) override { note(db, obj); }
    void objectModified(const KvDbDatabase* db, const KvDbObject* obj) override { note(db, obj); }
    void objectErased(const KvDbDatabase* db, const KvDbObject* obj, bool) override { note(db, obj); }
    void goodbye(const KvDbDatabase* db) override;

private:
    static void note(const KvDbDatabase* db, const KvDbObject* obj);
};

// A drawing drops its index when it goes. When the module unloads first, every drawing
// still indexed forgets the reactor, so that none calls into a library that is gone.
struct SpatialIndexRegistry {
    std::map<const KvDbDatabase*, std::pair<QzDbSpatialIndex*, QzDbSpatialIndex::Imp*>> indexes;
    SpatialIndexKeeper keeper;
    SpatialIndexRegistry() = default;
    SpatialIndexRegistry(const SpatialIndexRegistry&) = delete;
    SpatialIndexRegistry& operator=(const SpatialIndexRegistry&) = delete;
    ~SpatialIndexRegistry();
};

SpatialIndexRegistry& spatialIndexes() {
    static SpatialIndexRegistry r;
    return r;
}

} // namespace

struct QzDbSpatialIndex::Imp {
    KvDbDatabase* db = nullptr;
    KvGePlanGrid grid;
    std::unordered_map<KvDbObjectId, std::uint64_t> keys;
    std::unordered_map<std::uint64_t, KvDbObjectId> ids;
    std::uint64_t nextKey = 1;
    std::unordered_set<KvDbObjectId> pending, curved, counted;

    void remove(const KvDbObjectId& id) {
        curved.erase(id);
        counted.erase(id);
        auto k = keys.find(id);
        if (k == keys.end()) return;
        grid.erase(k->second);
        ids.erase(k->second);
        keys.erase(k);
    }
    void put(const KvDbObjectId& id, const Box& box) {
        auto k = keys.find(id);
        std::uint64_t key = 0;
        if (k != keys.end()) {
            key = k->second;
        } else {
            key = nextKey++;
            keys.emplace(id, key);
            ids.emplace(key, id);
        }
        grid.insert(key, box);
    }

    // Takes the object's present state in; `renewNear` renews the walls whose joins may
    // follow a changed wall. An object open for write elsewhere is looked at next time.
    void refresh(const KvDbObjectId& id, bool renewNear, std::vector<KvDbObjectId>& renew) {
        if (id.isNull() || id.database() != db || id.isErased()) {
            remove(id);
            return;
        }
        KvDbEntity* ent = nullptr;
        const Korv::ErrorStatus es = kvdbOpenObject(ent, id, KvDb::kForRead);
        if (es == Korv::eWasErased || es == Korv::eWrongClass) {
            remove(id);
            return;
        }
        if (es != Korv::eOk) {
            pending.insert(id);
            return;
        }
        const KvRxClass* cls = ent->isA();
        if (isCountedClass(cls)) {
            counted.insert(id);
        } else {
            Box box;
            if (planBox(ent, box)) {
                put(id, box);
                const QelDbWall* wall = QelDbWall::cast(ent);
                if (wall != nullptr && wall->bulge() != 0.0) curved.insert(id);
                else curved.erase(id);
                if (renewNear && wall != nullptr) {
                    const KvGePoint3d a = wall->startPoint(), b = wall->endPoint();
                    const Box base{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
                    for (std::uint64_t k : grid.query(grownForIndex(base)))
                        if (ids[k] != id) renew.push_back(ids[k]);
                }
            } else {
                remove(id);
            }
        }
        ent->close();
    }

    void build() {
        KvDbBlockTable* table = nullptr;
        if (db->getBlockTable(table, KvDb::kForRead) != Korv::eOk) return;
        std::vector<KvDbObjectId> blocks;
        KvDbSymbolTableIterator* it = nullptr;
        if (table->newIterator(it, true, true) == Korv::eOk && it != nullptr) {
            for (; !it->done(); it->step(true, true)) {
                KvDbObjectId id;
                if (it->getRecordId(id) == Korv::eOk) blocks.push_back(id);
            }
            delete it;
        }
        table->close();
        for (const KvDbObjectId& blockId : blocks) {
            KvDbBlockTableRecord* block = nullptr;
            if (kvdbOpenObject(block, blockId, KvDb::kForRead) != Korv::eOk) continue;
            for (const KvDbObjectId& id : block->ownedEntities())
                if (!id.isErased()) pending.insert(id);
            block->close();
        }
    }

    void takeChangesIn() {
        if (pending.empty()) return;
        std::unordered_set<KvDbObjectId> now;
        now.swap(pending);
        std::vector<KvDbObjectId> renew, none;
        for (const KvDbObjectId& id : now) refresh(id, true, renew);
        for (const KvDbObjectId& id : renew)
            if (!now.count(id)) refresh(id, false, none);
    }
};

void SpatialIndexKeeper::note(const KvDbDatabase* db, const KvDbObject* obj) {
    auto it = spatialIndexes().indexes.find(db);
    if (it == spatialIndexes().indexes.end() || obj == nullptr) return;
    const KvRxClass* cls = obj->isA();
    if (QzDbSpatialIndex::isIndexedClass(cls) || QzDbSpatialIndex::isCountedClass(cls))
        it->second.second->pending.insert(obj->objectId());
}

void SpatialIndexKeeper::goodbye(const KvDbDatabase* db) {
    auto it = spatialIndexes().indexes.find(db);
    if (it == spatialIndexes().indexes.end()) return;
    delete it->second.first;
    spatialIndexes().indexes.erase(it);
}

SpatialIndexRegistry::~SpatialIndexRegistry() {
    for (auto& entry : indexes) {
        entry.first->removeReactor(&keeper);
        delete entry.second.first;
    }
}

QzDbSpatialIndex::QzDbSpatialIndex(KvDbDatabase* db) : mImp(new Imp) { mImp->db = db; }
QzDbSpatialIndex::~QzDbSpatialIndex() = default;

QzDbSpatialIndex* QzDbSpatialIndex::of(KvDbDatabase* db) {
    if (db == nullptr) return nullptr;
    SpatialIndexRegistry& r = spatialIndexes();
    auto it = r.indexes.find(db);
    if (it != r.indexes.end()) return it->second.first;
    auto* index = new QzDbSpatialIndex(db);
    index->mImp->build();
    db->addReactor(&r.keeper);
    r.indexes.emplace(db, std::make_pair(index, index->mImp.get()));
    return index;
}

bool QzDbSpatialIndex::isIndexedClass(const KvRxClass* cls) {
    return cls != nullptr && (cls == QelDbWall::desc() || cls == ZevaDbVB::desc());
}

bool QzDbSpatialIndex::isCountedClass(const KvRxClass* cls) {
    return cls != nullptr && (cls == QelDbCurtainWallLayout::desc() || cls == QelDbCurtainWallUnit::desc() ||
                              cls == QelDbWindowAssembly::desc() || cls == QelsDbMember::desc());
}

bool QzDbSpatialIndex::planBox(const KvDbEntity* entity, Box& box) {
    if (entity == nullptr || !isIndexedClass(entity->isA())) return false;
    if (entity->isA() == ZevaDbVB::desc()) {
        // A virtual boundary bounds rooms by a hairline strip along it.
        const auto* vb = static_cast<const ZevaDbVB*>(entity);
        const KvGePoint3d a = vb->location(), b = vb->endPoint();
        box = grownForIndex({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
        return true;
    }
    const auto* wall = static_cast<const QelDbWall*>(entity);
    Box b = grownBaselineBox(wall);
    bool empty = false;
    QelGeProfile outline;
    if (QzGeContourEng::getWallBaseContour(wall, outline, false) == QzGeContourEng::kContourOk &&
        outline.numRings() > 0) {
        KvGePoint2d lo, hi;
        outline.getExtents(lo, hi);
        addIndexPoint(b, lo.x, lo.y, empty);
        addIndexPoint(b, hi.x, hi.y, empty);
    }
    box = grownForIndex(b);
    return true;
}

std::vector<KvDbObjectId> QzDbSpatialIndex::objectsNear(const Box& box) {
    mImp->takeChangesIn();
    std::vector<KvDbObjectId> out;
    for (std::uint64_t k : mImp->grid.query(box)) {
        const KvDbObjectId id = mImp->ids[k];
        if (!id.isErased()) out.push_back(id);
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool QzDbSpatialIndex::boxOf(const KvDbObjectId& id, Box& box) {
    mImp->takeChangesIn();
    auto k = mImp->keys.find(id);
    if (k == mImp->keys.end()) return false;
    const Box* b = mImp->grid.boxOf(k->second);
    if (b == nullptr) return false;
    box = *b;
    return true;
}

std::vector<KvDbObjectId> QzDbSpatialIndex::curvedWalls() {
    mImp->takeChangesIn();
    std::vector<KvDbObjectId> out(mImp->curved.begin(), mImp->curved.end());
    std::sort(out.begin(), out.end());
    return out;
}

std::size_t QzDbSpatialIndex::countedObjects() {
    mImp->takeChangesIn();
    return mImp->counted.size();
}

std::size_t QzDbSpatialIndex::size() {
    mImp->takeChangesIn();
    return mImp->keys.size();
}
