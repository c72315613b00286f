// The plan index of every drawing's walls: the baseline box of each wall, per block, in
// the order of the block. A drawing gets its index at its first wall scan; from then on a
// database reactor notes the objects appended, modified and erased, and the next scan
// takes them in before it looks. Every entity of a block carries a sequence number in
// block order (entities are only ever appended at the end); the numbers are the index's
// keys, so that sorting the keys found gives the block's order.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "QelWallSectionCuts.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGePlanGrid.h"
#include "qelarch/QelDbWall.h"

namespace {

struct PlacedEntity {
    std::uint64_t seq = 0;
    KvDbObjectId owner;
};

struct BlockWallIndex {
    KvGePlanGrid grid; // keyed by sequence number
    std::size_t entities = 0;
    KvDbObjectId lastEntity;
};

struct DrawingWallIndex {
    bool built = false;
    std::uint64_t nextSeq = 1;
    std::unordered_map<KvDbObjectId, PlacedEntity> placed;
    std::unordered_map<std::uint64_t, KvDbObjectId> bySeq;
    std::map<KvDbObjectId, BlockWallIndex> blocks;
    std::unordered_set<KvDbObjectId> pending; // to be looked at again before the next scan

    void place(const KvDbObjectId& id, const KvDbObjectId& owner) {
        const std::uint64_t seq = nextSeq++;
        placed[id] = PlacedEntity{seq, owner};
        bySeq[seq] = id;
        BlockWallIndex& b = blocks[owner];
        ++b.entities;
        b.lastEntity = id;
    }
};

class WallIndexKeeper : public KvDbDatabaseReactor {
public:
    void objectAppended(const KvDbDatabase* db, const KvDbObject* obj) override;
    void objectUnAppended(const KvDbDatabase* db, const KvDbObject* obj) override;
    void objectReAppended(const KvDbDatabase* db, const KvDbObject* obj) override;
    void objectModified(const KvDbDatabase* db, const KvDbObject* obj) override;
    void objectErased(const KvDbDatabase* db, const KvDbObject* obj, bool erased) override;
    void goodbye(const KvDbDatabase* db) override;
};

struct WallIndexRegistry {
    std::map<const KvDbDatabase*, DrawingWallIndex> drawings;
    WallIndexKeeper keeper;
};

WallIndexRegistry& wallIndexes() {
    static WallIndexRegistry* r = [] {
        auto* made = new WallIndexRegistry; // outlives every drawing, never destroyed
#if defined(__SANITIZE_ADDRESS__)
        // The library may be unmapped before the leak check at exit, taking the
        // only pointer with it; the registry is meant to live that long.
        __lsan_ignore_object(made);
#endif
        return made;
    }();
    return *r;
}

DrawingWallIndex* wallIndexOf(const KvDbDatabase* db) {
    auto it = wallIndexes().drawings.find(db);
    return it == wallIndexes().drawings.end() || !it->second.built ? nullptr : &it->second;
}

void WallIndexKeeper::objectAppended(const KvDbDatabase* db, const KvDbObject* obj) {
    DrawingWallIndex* d = wallIndexOf(db);
    if (d == nullptr || obj == nullptr || KvDbEntity::cast(obj) == nullptr) return;
    // The entity goes to the end of its owner's list once the reactor returns.
    d->place(obj->objectId(), obj->ownerId());
    d->pending.insert(obj->objectId());
}
void WallIndexKeeper::objectUnAppended(const KvDbDatabase* db, const KvDbObject*) {
    if (DrawingWallIndex* d = wallIndexOf(db)) d->built = false;
}
void WallIndexKeeper::objectReAppended(const KvDbDatabase* db, const KvDbObject*) {
    if (DrawingWallIndex* d = wallIndexOf(db)) d->built = false;
}
void WallIndexKeeper::objectModified(const KvDbDatabase* db, const KvDbObject* obj) {
    DrawingWallIndex* d = wallIndexOf(db);
    if (d != nullptr && obj != nullptr && QelDbWall::cast(obj) != nullptr) d->pending.insert(obj->objectId());
}
void WallIndexKeeper::objectErased(const KvDbDatabase* db, const KvDbObject* obj, bool) {
    DrawingWallIndex* d = wallIndexOf(db);
    if (d != nullptr && obj != nullptr && QelDbWall::cast(obj) != nullptr) d->pending.insert(obj->objectId());
}
void WallIndexKeeper::goodbye(const KvDbDatabase* db) { wallIndexes().drawings.erase(db); }

// The box of the wall's baseline: of its two end points, for a curved wall grown to hold its arc
// (by the arc's rise over its chord, or to the whole circle's box for more than a half circle), so
// that a wall meeting a curved wall's face finds it.
KvGePlanGrid::Box wallBaselineBox(const QelDbWall* w) {
    const KvGePoint3d a = w->startPoint(), b = w->endPoint();
    const KvGePlanGrid::Box chord{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    const double bulge = std::fabs(w->bulge()), length = std::hypot(b.x - a.x, b.y - a.y);
    if (bulge == 0.0) return chord;
    if (bulge <= 1.0) return chord.grownBy(bulge * length / 2.0);
    const double r = length * (1.0 + bulge * bulge) / (4.0 * bulge);
    return chord.grownBy(2.0 * r);
}

// Takes a wall's present state in: its box where it can be read, out of the index
// where it is erased, and looked at again next time where it is open for write.
void refreshWall(DrawingWallIndex& d, const KvDbObjectId& id) {
    auto at = d.placed.find(id);
    if (at == d.placed.end()) return;
    const PlacedEntity& p = at->second;
    BlockWallIndex& block = d.blocks[p.owner];
    QelDbWall* w = nullptr;
    const Korv::ErrorStatus es = id.isErased() ? Korv::eWasErased : kvdbOpenObject(w, id, KvDb::kForRead);
    if (es == Korv::eOk) {
        block.grid.insert(p.seq, wallBaselineBox(w));
        w->close();
        return;
    }
    block.grid.erase(p.seq);
    if (es != Korv::eWasErased && es != Korv::eWrongClass) d.pending.insert(id);
}

void buildWallIndex(KvDbDatabase* db, DrawingWallIndex& d) {
    d = DrawingWallIndex();
    d.built = true;
    KvDbBlockTable* table = nullptr;
    if (db->getBlockTable(table, KvDb::kForRead) != Korv::eOk) return;
    KvDbSymbolTableIterator* it = nullptr;
    std::vector<KvDbObjectId> blocks;
    if (table->newIterator(it, true, false) == Korv::eOk && it != nullptr) {
        for (; !it->done(); it->step(true, false)) {
            KvDbObjectId id;
            if (it->getRecordId(id) == Korv::eOk) blocks.push_back(id);
        }
        delete it;
    }
    table->close();
    std::vector<KvDbObjectId> walls;
    for (const KvDbObjectId& blockId : blocks) {
        KvDbBlockTableRecord* block = nullptr;
        if (kvdbOpenObject(block, blockId, KvDb::kForRead) != Korv::eOk) continue;
        for (const KvDbObjectId& id : block->ownedEntities()) {
            d.place(id, blockId);
            if (!id.isErased()) walls.push_back(id);
        }
        block->close();
    }
    for (const KvDbObjectId& id : walls) refreshWall(d, id);
}

// The drawing's index with every change taken in; null when the block of the wall is
// not as the index knows it and cannot be read.
DrawingWallIndex* wallIndexUpToDate(KvDbDatabase* db, const KvDbObjectId& blockId) {
    WallIndexRegistry& r = wallIndexes();
    auto found = r.drawings.find(db);
    if (found == r.drawings.end()) {
        db->addReactor(&r.keeper);
        found = r.drawings.emplace(db, DrawingWallIndex()).first;
    }
    DrawingWallIndex& d = found->second;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!d.built) buildWallIndex(db, d);
        std::unordered_set<KvDbObjectId> pending;
        pending.swap(d.pending);
        for (const KvDbObjectId& id : pending) refreshWall(d, id);
        // The block's list must be the one the numbers were given for (an undo or a
        // read can replace it); otherwise the index is made again.
        KvDbBlockTableRecord* block = nullptr;
        if (kvdbOpenObject(block, blockId, KvDb::kForRead) != Korv::eOk) return nullptr;
        const std::vector<KvDbObjectId>& ids = block->ownedEntities();
        const BlockWallIndex& known = d.blocks[blockId];
        const bool same = ids.size() == known.entities && (ids.empty() || ids.back() == known.lastEntity);
        block->close();
        if (same) return &d;
        d.built = false;
    }
    return nullptr;
}

} // namespace

namespace qelarch {

std::vector<KvDbObjectId> wallsNear(const QelDbWall* wall, double margin, bool onlyBefore) {
    std::vector<KvDbObjectId> out;
    KvDbDatabase* db = wall != nullptr ? wall->database() : nullptr;
    if (db == nullptr) return out;
    const KvDbObjectId self = wall->objectId(), blockId = wall->ownerId();
    DrawingWallIndex* d = wallIndexUpToDate(db, blockId);
    if (d == nullptr) return out;
    auto own = d->placed.find(self);
    // An erased wall is in no list of its block: every wall stands before it.
    const std::uint64_t selfSeq = own != d->placed.end() && !wall->isErased() ? own->second.seq : 0;
    std::vector<std::uint64_t> keys = d->blocks[blockId].grid.query(wallBaselineBox(wall).grownBy(margin));
    std::sort(keys.begin(), keys.end());
    for (std::uint64_t k : keys) {
        if (onlyBefore && selfSeq != 0 && k >= selfSeq) break;
        const KvDbObjectId id = d->bySeq[k];
        if (id != self) out.push_back(id);
    }
    return out;
}

} // namespace qelarch
