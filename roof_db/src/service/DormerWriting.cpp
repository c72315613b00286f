/// \file What other modules may do to dormers: turn one into a plain layout grid, give a copied
/// dormer its copied elements' ids, mark it dirty and regenerate it when marked.
#include <memory>

#include "ZevaRoofDb/ZevaDbDormer.h"
#include "ZevaRoofDb/ZevaIfDormexImp.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbLayoutGrid.h"

namespace {
// The id the clone made of `id`; `id` itself when it has none.
KvDbObjectId translated(const std::map<KvDbObjectId, KvDbObjectId>& idMap, const KvDbObjectId& id) {
    const auto found = idMap.find(id);
    return found != idMap.end() ? found->second : id;
}
KvArray<KvDbObjectId> translated(const std::map<KvDbObjectId, KvDbObjectId>& idMap,
                                 const KvArray<KvDbObjectId>& ids) {
    KvArray<KvDbObjectId> out;
    for (int i = 0; i < ids.length(); ++i) out.append(translated(idMap, ids[i]));
    return out;
}
} // namespace

Korv::ErrorStatus ZevaIfDormexImp::convertDormerToLayoutGrid(KvDbObject* blockRecord, KvDbObject* object,
                                                               KvDbObjectId& gridId) {
    gridId = KvDbObjectId();
    if (blockRecord == nullptr || object == nullptr) return Korv::eBadInput;
    const ZevaDbDormer* dormer = ZevaDbDormer::cast(object);
    if (dormer == nullptr) return Korv::eWrongClass;
    KvDbBlockTableRecord* block = KvDbBlockTableRecord::cast(blockRecord);
    if (block == nullptr) return Korv::eWrongClass;
    if (dormer->database() == nullptr) return Korv::eNoDrawing;
    auto grid = std::make_unique<QelDbLayoutGrid2d>();
    grid->setDatabaseDefaults(dormer->database());
    QelDbLayoutGrid2d* target = grid.get();
    if (Korv::ErrorStatus es = dormer->copyTo(target); es != Korv::eOk) return es;
    if (!block->isWriteEnabled())
        if (Korv::ErrorStatus es = block->upgradeOpen(); es != Korv::eOk) return es;
    KvDbObjectId id;
    if (Korv::ErrorStatus es = block->appendKvDbEntity(id, grid.get()); es != Korv::eOk) return es;
    grid.release()->close();
    gridId = id;
    return Korv::eOk;
}

Korv::ErrorStatus
ZevaIfDormexImp::remapDormerElementIds(KvDbObject* object,
                                         const std::map<KvDbObjectId, KvDbObjectId>* idMap) {
    if (object == nullptr || idMap == nullptr) return Korv::eNothingThere;
    ZevaDbDormer* dormer = ZevaDbDormer::cast(object);
    if (dormer == nullptr || !dormer->isWriteEnabled()) return Korv::eBadInput;
    const KvArray<KvDbObjectId> walls = translated(*idMap, dormer->wallIds());
    const KvArray<KvDbObjectId> windows = translated(*idMap, dormer->windowIds());
    // A dormer has three walls at most: a list it could not take leaves every id as it was.
    if (Korv::ErrorStatus es = dormer->setWallIds(walls); es != Korv::eOk) return es;
    dormer->setRoofId(translated(*idMap, dormer->roofId()));
    dormer->setWindowIds(windows);
    return dormer->updateDormerElements2();
}

bool ZevaIfDormexImp::updateDormerIfDirty(KvDbObject* object) {
    ZevaDbDormer* dormer = ZevaDbDormer::cast(object);
    if (dormer == nullptr) return false;
    if (dormer->isDirty()) {
        // A failed regeneration has printed its message; the dormer is not asked again.
        (void)dormer->updateDormerElements(false);
        dormer->setIsDirty(false);
    }
    return true;
}

bool ZevaIfDormexImp::markDormerDirty(KvDbObject* object, bool dirty) {
    ZevaDbDormer* dormer = ZevaDbDormer::cast(object);
    if (dormer == nullptr) return false;
    dormer->setIsDirty(dirty);
    return true;
}
