/// \file The roof service of the roof module: what other modules may do to dormers.
#include "ZevaRoofDb/ZevaIfDormexRwImp.h"

#include <memory>

#include "ZevaRoofDb/ZevaDbDormer.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbLayoutGrid.h"

ZevaIfDormexRwImp::ZevaIfDormexRwImp() = default;
ZevaIfDormexRwImp::~ZevaIfDormexRwImp() = default;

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

Korv::ErrorStatus ZevaIfDormexRwImp::convertDormerToLayoutGrid(KvDbObject* blockRecord, KvDbObject* object,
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
ZevaIfDormexRwImp::remapDormerElementIds(KvDbObject* object,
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

bool ZevaIfDormexRwImp::updateDormerIfDirty(KvDbObject* object) {
    ZevaDbDormer* dormer = ZevaDbDormer::cast(object);
    if (dormer == nullptr) return false;
    if (dormer->isDirty()) {
        // A failed regeneration has printed its message; the dormer is not asked again.
        (void)dormer->updateDormerElements(false);
        dormer->setIsDirty(false);
    }
    return true;
}

bool ZevaIfDormexRwImp::getBodyTopFaces(const Volumod::Body& body, QzArray<Volumod::Face*>& faces) {
    faces.RemoveAll();
    // Every face that looks up, in face order: also one that touches no other upper face.
    for (Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        const Volumod::Vector3d& n = f->plane().normal();
        const double length = n.length();
        if (length > 0.0 && n.z / length >= 1e-5) faces.Add(f);
    }
    return true;
}
