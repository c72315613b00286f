// Visibility of the source and exported objects, the layers that are unlocked during
// the export dialog, and the layers of spaces and zones made like the source layers.
#include <memory>

#include "JnDbExportManagerImp.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbLayerKeyStyle.h"
#include "qelbase/QelDbGeo.h"

namespace {
constexpr int kVisible = 0;
constexpr int kInvisible = 1;

KvDbDatabase* exportDrawing() { return kvdbHostApplicationServices()->workingDatabase(); }

// Sets the visibility (sub-entities too) and remembers the owner block.
void switchVisibility(KvDbObjectId id, int visibility, KvDbObjectIdArray& owners) {
    KvDbEntity* entity = nullptr;
    if (kvdbOpenObject(entity, id, KvDb::kForRead) != Korv::eOk) return;
    if (entity->visibility() != visibility && entity->upgradeOpen() == Korv::eOk)
        (void)entity->setVisibility(visibility, true);
    const KvDbObjectId owner = entity->blockId();
    entity->close();
    if (!owner.isNull() && !owners.contains(owner)) owners.append(owner);
}

std::wstring keyOf(KvRxClass* cls) {
    std::wstring key;
    std::unique_ptr<KvRxObject> made(cls != nullptr ? cls->create() : nullptr);
    if (const ZevaDbRoomGroup* group = ZevaDbRoomGroup::cast(made.get())) {
        QelRmCString text;
        key = group->getLayerKey(text);
    } else if (const QelDbEntity* entity = QelDbEntity::cast(made.get())) (void)entity->layerKey(key);
    return key;
}
} // namespace

void JnDbExportManagerImp::setSourceObjectsVisibility(const int32_t* mode) {
    if (mode == nullptr) return;
    const int source = *mode == 0 ? kInvisible : kVisible;
    const int target = *mode == 1 ? kInvisible : kVisible;
    KvDbObjectIdArray owners;
    for (KvRxClass* cls : {ZevaDbAreaRoom::desc(), ZevaDbRoomGroup::desc(), ZevaDbVB::desc()}) {
        const KvArray<KvDbObjectId> ids = jnexport::objectsOf(cls);
        for (int i = 0; i < ids.length(); ++i) switchVisibility(ids[i], source, owners);
    }
    for (KvRxClass* cls : jnexport::markedClasses()) {
        const KvArray<KvDbObjectId> ids = jnexport::objectsOf(cls);
        for (int i = 0; i < ids.length(); ++i)
            if (isExported(ids[i])) switchVisibility(ids[i], target, owners);
    }
    for (int i = 0; i < owners.length(); ++i) {
        KvDbBlockTableRecord* block = nullptr;
        if (kvdbOpenObject(block, owners[i], KvDb::kForRead) != Korv::eOk) continue;
        KvDbObjectIdArray refs;
        const bool listed = !block->isLayout() && block->getBlockReferenceIds(refs, false) == Korv::eOk;
        block->close();
        if (!listed) continue;
        for (int k = 0; k < refs.length(); ++k) {
            KvDbEntity* ref = nullptr;
            if (kvdbOpenObject(ref, refs[k], KvDb::kForWrite) != Korv::eOk) continue;
            ref->recordGraphicsModified(true);
            ref->close();
        }
    }
}

void JnDbExportManagerImp::unlockLayers(const uint8_t* unlock) {
    if (unlock == nullptr) return;
    KvDbDatabase* db = exportDrawing();
    if (db == nullptr) return;
    if (*unlock == 0) {
        auto found = mRelockLayers.find(db);
        if (found == mRelockLayers.end()) return;
        KvArray<KvDbObjectId>& relock = found->second;
        for (int i = 0; i < relock.length(); ++i) {
            KvDbLayerTableRecord* layer = nullptr;
            if (kvdbOpenObject(layer, relock[i], KvDb::kForWrite) != Korv::eOk) continue;
            layer->setIsLocked(true);
            layer->close();
        }
        relock.setLogicalLength(0);
        return;
    }
    KvArray<KvDbObjectId>& relock = relockList(db);
    KvDbLayerTable* table = nullptr;
    if (db->getLayerTable(table, KvDb::kForRead) != Korv::eOk) return;
    KvDbSymbolTableIterator* it = nullptr;
    const Korv::ErrorStatus es = table->newIterator(it, true, true);
    table->close();
    if (es != Korv::eOk || it == nullptr) return;
    for (; !it->done(); it->step(true, true)) {
        KvDbObjectId id;
        if (it->getRecordId(id) != Korv::eOk) continue;
        KvDbLayerTableRecord* layer = nullptr;
        if (kvdbOpenObject(layer, id, KvDb::kForRead) != Korv::eOk) continue;
        if (layer->isLocked() && layer->upgradeOpen() == Korv::eOk) {
            if (!relock.contains(id)) relock.append(id);
            layer->setIsLocked(false);
        }
        layer->close();
    }
    delete it;
}

// Drops a drawing's layers to lock again when the drawing goes.
class JnDbExportDrawingWatch : public KvDbDatabaseReactor {
public:
    explicit JnDbExportDrawingWatch(JnDbExportManagerImp* owner) : mOwner(owner) {}
    void goodbye(const KvDbDatabase* db) override { mOwner->closeDrawing(db); }

private:
    JnDbExportManagerImp* mOwner;
};

JnDbExportManagerImp::~JnDbExportManagerImp() {
    for (auto& entry : mRelockLayers) entry.first->removeReactor(mDrawingWatch.get());
}

void JnDbExportManagerImp::closeDrawing(const KvDbDatabase* db) { mRelockLayers.erase(const_cast<KvDbDatabase*>(db)); }

KvArray<KvDbObjectId>& JnDbExportManagerImp::relockList(KvDbDatabase* db) {
    if (!mDrawingWatch) mDrawingWatch.reset(new JnDbExportDrawingWatch(this));
    if (mRelockLayers.count(db) == 0) db->addReactor(mDrawingWatch.get());
    return mRelockLayers[db];
}

void JnDbExportManagerImp::mapLayer(KvRxClass* sourceClass, KvRxClass* targetClass, KvDbObjectId& layer) {
    layer = KvDbObjectId();
    KvDbDatabase* db = exportDrawing();
    const std::wstring sourceKey = keyOf(sourceClass), targetKey = keyOf(targetClass);
    KvDbObjectId sourceLayer;
    if (qelarch::layerForKey(db, sourceKey.empty() ? nullptr : sourceKey.c_str(), sourceLayer) != Korv::eOk) return;
    if (qelarch::layerForKey(db, targetKey.empty() ? nullptr : targetKey.c_str(), layer) != Korv::eOk) return;
    if (sourceLayer == layer) return;
    KvArray<KvDbObjectId>& relock = relockList(db);
    if (relock.contains(sourceLayer) && !relock.contains(layer)) relock.append(layer);
    KvDbLayerTableRecord *from = nullptr, *to = nullptr;
    if (kvdbOpenObject(from, sourceLayer, KvDb::kForRead) != Korv::eOk) return;
    if (kvdbOpenObject(to, layer, KvDb::kForWrite) == Korv::eOk) {
        (void)to->setIsFrozen(from->isFrozen());
        to->setIsOff(from->isOff());
        to->setVPDFLT(from->VPDFLT());
        to->setIsLocked(from->isLocked());
        (void)to->setColor(from->color());
        to->setLinetypeObjectId(from->linetypeObjectId());
        (void)to->setIsPlottable(from->isPlottable());
        (void)to->setLineWeight(from->lineWeight());
        (void)to->setPlotStyleName(from->plotStyleName().c_str());
        to->close();
    }
    from->close();
}
