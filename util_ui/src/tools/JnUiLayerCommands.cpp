/// \file The layer and visibility commands. Every table and record opened here is closed on
/// every path; a prompt that does not end normally ends its command without change.
#include "ZevaUtilUi/JnUiLayerCommands.h"

#include <memory>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiSelectionText.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "commands/ZevaUtilUiModule.h"
#include "kvbase/transcript.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdDisplay.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbLayerStateManager.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbViewport.h"
#include "qelbase/QelUiSelection.h"

namespace zeva::utilui::layers {

namespace {

KvDbDatabase* working() { return kvdbHostApplicationServices()->workingDatabase(); }

// The layers one drawing's swap switched off, in that order, each once.
struct OffLayers {
    KvDbDatabase* database = nullptr;
    KvDbObjectIdArray layerIds;
};

// A record goes with its drawing: a later drawing at the same address never finds it.
class OffLayersWatcher : public KvDbDatabaseReactor {
public:
    void goodbye(const KvDbDatabase* db) override;
};

QzArray<OffLayers>& offLayerList() {
    static QzArray<OffLayers> list;
    return list;
}

OffLayersWatcher& watcher() {
    static auto* reactor = new OffLayersWatcher;
    return *reactor;
}

int recordOf(const KvDbDatabase* db) {
    QzArray<OffLayers>& list = offLayerList();
    for (int i = 0; i < list.GetSize(); ++i)
        if (list[i].database == db) return i;
    return -1;
}

void OffLayersWatcher::goodbye(const KvDbDatabase* db) {
    for (int at = recordOf(db); at >= 0; at = recordOf(db)) offLayerList().RemoveAt(at);
}

// The selection prompt 1003; true with the objects when it ends normally.
bool selectObjects(KvDbObjectIdArray& ids) {
    const QzUiSelectionText::InForce selectionTexts;
    QelUiSelectionPrompt prompt(text(1003).GetString(), {});
    if (prompt.run() != QelUiPrompt::kValid) return false;
    ids = prompt.ids();
    return true;
}

// A single object; `allowNone` lets Enter end with `empty` set.
int pickObject(unsigned message, KvDbObjectId& id, bool allowNone = false) {
    QelUiEntityPrompt prompt(text(message).GetString(), {}, allowNone);
    const QzUiSelectionText::InForce selectionTexts;
    const int status = prompt.run();
    if (status == QelUiPrompt::kValid) id = prompt.id();
    return status;
}

template <class F>
void forEachLayer(KvDbDatabase* db, KvDb::OpenMode mode, F f) {
    if (db == nullptr) return;
    KvDbLayerTable* table = nullptr;
    if (db->getLayerTable(table, KvDb::kForRead) != Korv::eOk) return;
    KvDbSymbolTableIterator* raw = nullptr;
    if (table->newIterator(raw) == Korv::eOk) {
        std::unique_ptr<KvDbSymbolTableIterator> it(raw);
        for (; !it->done(); it->step()) {
            KvDbSymbolTableRecord* record = nullptr;
            if (it->getRecord(record, mode) != Korv::eOk) continue;
            if (auto* layer = KvDbLayerTableRecord::cast(record)) f(layer);
            record->close();
        }
    }
    table->close();
}

KvDbObjectId layerOf(const KvDbObjectId& object) {
    KvDbEntity* entity = nullptr;
    if (kvdbOpenObject(entity, object, KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
    const KvDbObjectId layer = entity->layerId();
    entity->close();
    return layer;
}

template <class F>
bool changeLayer(const KvDbObjectId& layerId, F f) {
    KvDbLayerTableRecord* layer = nullptr;
    if (kvdbOpenObject(layer, layerId, KvDb::kForWrite) != Korv::eOk) return false;
    f(layer);
    layer->close();
    return true;
}

} // namespace

void setAllLayersOff(bool off) {
    KvDbDatabase* db = working();
    if (db == nullptr) return;
    const KvDbObjectId current = db->clayer();
    if (current.isNull() || !current.isValid()) return;
    forEachLayer(db, KvDb::kForWrite, [&](KvDbLayerTableRecord* layer) {
        if (!off) layer->setIsOff(false);
        else if (layer->objectId() != current) layer->setIsOff(true);
    });
}

void switchSelectedLayers(bool freeze) {
    KvDbObjectIdArray ids;
    if (!selectObjects(ids)) return;
    KvDbDatabase* db = working();
    if (db == nullptr) return;
    // Without a current layer no layer is exempt.
    const KvDbObjectId current = db->clayer();
    for (int i = 0; i < ids.length(); ++i) {
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, ids[i], KvDb::kForRead) != Korv::eOk) return;
        const KvDbObjectId layer = entity->layerId();
        entity->close();
        if (layer == current) continue;
        (void)changeLayer(layer, [freeze](KvDbLayerTableRecord* l) {
            if (freeze) (void)l->setIsFrozen(true);
            else l->setIsOff(true);
        });
    }
}

void setObjectLayerLocked(const KvDbObjectId& object, bool lock) {
    const KvDbObjectId layer = layerOf(object);
    if (layer.isNull() || !changeLayer(layer, [lock](KvDbLayerTableRecord* l) { l->setIsLocked(lock); })) return;
    KvDbDatabase* db = working();
    if (db == nullptr) return;
    // Saving and restoring every property at once refreshes the layers' display.
    if (KvDbLayerStateManager* states = db->getLayerStateManager()) {
        if (states->saveLayerState(L"TEMP_STATE", KvDbLayerStateManager::kAll) == Korv::eOk) {
            (void)states->restoreLayerState(L"TEMP_STATE");
            (void)states->deleteLayerState(L"TEMP_STATE");
        }
    }
    if (KvApDocManager* docs = kvDocManager())
        (void)docs->sendStringToExecute(docs->curDocument(), L"Regen ", true, false, true);
}

KvDbObjectIdArray getOffLayers(KvDbDatabase* db) {
    if (db == nullptr) db = working();
    const int at = recordOf(db);
    return at >= 0 ? offLayerList()[at].layerIds : KvDbObjectIdArray();
}

void removeOffLayers(KvDbDatabase* db) {
    if (db == nullptr) db = working();
    const int at = recordOf(db);
    if (at < 0) return;
    offLayerList().RemoveAt(at);
    if (db != nullptr && recordOf(db) < 0) db->removeReactor(&watcher());
}

void storeOffLayers(const KvDbObjectIdArray& layers) {
    if (layers.isEmpty()) return;
    KvDbDatabase* db = layers[0].database();
    if (db == nullptr) return;
    const int at = recordOf(db);
    if (at >= 0) {
        offLayerList()[at].layerIds = layers;
        return;
    }
    OffLayers record;
    record.database = db;
    record.layerIds = layers;
    offLayerList().Add(record);
    db->addReactor(&watcher());
}

void clearOffLayers() {
    QzArray<OffLayers>& list = offLayerList();
    while (list.GetSize() > 0) removeOffLayers(list[0].database);
}

void setObjectsVisibility(bool visible, const KvDbObjectIdArray& objects) {
    for (int i = 0; i < objects.length(); ++i) {
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, objects[i], KvDb::kForWrite) != Korv::eOk) continue;
        (void)entity->setVisibility(visible ? 0 : 1, true);
        entity->close();
    }
}

void showHiddenModelSpaceObjects(bool collect, KvDbObjectIdArray& shown) {
    KvDbDatabase* db = working();
    if (db == nullptr) return;
    KvDbBlockTableRecord* model = nullptr;
    if (kvdbOpenObject(model, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return;
    KvDbBlockTableRecordIterator* raw = nullptr;
    if (model->newIterator(raw) == Korv::eOk) {
        std::unique_ptr<KvDbBlockTableRecordIterator> it(raw);
        for (; !it->done(); it->step()) {
            KvDbEntity* entity = nullptr;
            if (it->getEntity(entity, KvDb::kForRead) != Korv::eOk) continue;
            if (entity->visibility() != 0 && entity->upgradeOpen() == Korv::eOk) {
                (void)entity->setVisibility(0, true);
                if (collect) shown.append(entity->objectId());
            }
            entity->close();
        }
    }
    model->close();
}

void setLayerZero() {
    KvDbDatabase* db = working();
    if (db == nullptr) return;
    KvDbLayerTable* table = nullptr;
    if (db->getLayerTable(table, KvDb::kForRead) != Korv::eOk) return;
    KvDbObjectId zero;
    const Korv::ErrorStatus es = table->getAt(L"0", zero);
    table->close();
    if (es == Korv::eOk) (void)db->setClayer(zero);
}

void setLayerCurrent() {
    KvDbObjectId picked;
    if (pickObject(1002, picked) != QelUiPrompt::kValid) return;
    const KvDbObjectId layer = layerOf(picked);
    if (KvDbDatabase* db = working(); db != nullptr && !layer.isNull()) (void)db->setClayer(layer);
}

void freezeOffLayers() {
    forEachLayer(working(), KvDb::kForWrite, [](KvDbLayerTableRecord* layer) {
        if (layer->isOff()) (void)layer->setIsFrozen(true);
    });
}

void changeLayers() {
    KvDbObjectIdArray ids;
    if (!selectObjects(ids)) return;
    KvDbObjectId target;
    if (pickObject(1004, target) != QelUiPrompt::kValid) return;
    const KvDbObjectId layer = layerOf(target);
    if (layer.isNull()) return;
    for (int i = 0; i < ids.length(); ++i) {
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, ids[i], KvDb::kForWrite) != Korv::eOk) continue;
        (void)entity->setLayer(layer, true);
        entity->close();
    }
}

void lockLayer() {
    KvDbObjectId picked;
    if (pickObject(1005, picked) == QelUiPrompt::kValid) setObjectLayerLocked(picked, true);
}

void unlockLayer() {
    KvDbObjectId picked;
    const int status = pickObject(1006, picked, true);
    if (status == QelUiPrompt::kEmpty)
        forEachLayer(working(), KvDb::kForWrite, [](KvDbLayerTableRecord* layer) { layer->setIsLocked(false); });
    else if (status == QelUiPrompt::kValid) setObjectLayerLocked(picked, false);
}

void swapLayers() {
    KvDbDatabase* db = working();
    if (db == nullptr) return;
    const KvDbObjectIdArray remembered = getOffLayers(db);
    if (!remembered.isEmpty()) {
        for (int i = 0; i < remembered.length(); ++i)
            (void)changeLayer(remembered[i], [](KvDbLayerTableRecord* l) { l->setIsOff(false); });
        removeOffLayers(db);
        return;
    }
    KvDbObjectIdArray ids;
    if (!selectObjects(ids)) return;
    const KvDbObjectId current = db->clayer();
    if (current.isNull() || !current.isValid()) return;
    KvDbObjectIdArray switched;
    for (int i = 0; i < ids.length(); ++i) {
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, ids[i], KvDb::kForRead) != Korv::eOk) return;
        const KvDbObjectId layer = entity->layerId();
        entity->close();
        if (layer == current || switched.find(layer) >= 0) continue;
        switched.append(layer);
        (void)changeLayer(layer, [](KvDbLayerTableRecord* l) { l->setIsOff(true); });
        storeOffLayers(switched);
    }
}

void layerOffCurrentViewport() {
    KvDbObjectIdArray ids;
    if (!selectObjects(ids)) return;
    KvDbDatabase* db = working();
    if (db == nullptr) return;
    const KvDbObjectId current = kvedGetCurViewportObjectId();
    if (current.isNull()) {
        QzUiUtils::printFailure(text(1073) + L"\n");
        return;
    }
    KvDbViewport* viewport = nullptr;
    if (kvdbOpenObject(viewport, current, KvDb::kForRead) != Korv::eOk) return;
    const int number = viewport->number();
    viewport->close();
    if (number == 1) {
        QzUiUtils::printFailure(text(1073) + L"\n");
        return;
    }
    KvDbObjectIdArray frozen;
    for (int i = 0; i < ids.length(); ++i) {
        const KvDbObjectId layer = layerOf(ids[i]);
        if (!layer.isNull()) frozen.append(layer);
    }
    if (frozen.isEmpty()) return;
    KvDbBlockTable* blocks = nullptr;
    if (db->getBlockTable(blocks, KvDb::kForRead) != Korv::eOk) return;
    std::vector<KvDbObjectId> viewports;
    KvDbSymbolTableIterator* rawBlocks = nullptr;
    if (blocks->newIterator(rawBlocks) == Korv::eOk) {
        std::unique_ptr<KvDbSymbolTableIterator> bit(rawBlocks);
        for (; !bit->done(); bit->step()) {
            KvDbSymbolTableRecord* record = nullptr;
            if (bit->getRecord(record, KvDb::kForRead) != Korv::eOk) continue;
            auto* block = KvDbBlockTableRecord::cast(record);
            if (block != nullptr && block->isLayout()) {
                KvDbBlockTableRecordIterator* raw = nullptr;
                if (block->newIterator(raw) == Korv::eOk) {
                    std::unique_ptr<KvDbBlockTableRecordIterator> it(raw);
                    for (; !it->done(); it->step()) {
                        KvDbEntity* entity = nullptr;
                        if (it->getEntity(entity, KvDb::kForRead) != Korv::eOk) continue;
                        if (auto* vp = KvDbViewport::cast(entity); vp != nullptr && vp->number() == number)
                            viewports.push_back(entity->objectId());
                        entity->close();
                    }
                }
            }
            record->close();
        }
    }
    blocks->close();
    for (const KvDbObjectId& id : viewports) {
        // The viewport's own layer is opened up for the change and gets its flags back.
        const KvDbObjectId ownLayer = layerOf(id);
        bool wasFrozen = false, wasLocked = false;
        const bool opened = changeLayer(ownLayer, [&](KvDbLayerTableRecord* l) {
            wasFrozen = l->isFrozen();
            wasLocked = l->isLocked();
            (void)l->setIsFrozen(false);
            l->setIsLocked(false);
        });
        KvDbViewport* vp = nullptr;
        if (kvdbOpenObject(vp, id, KvDb::kForWrite) == Korv::eOk) {
            (void)vp->freezeLayersInViewport(frozen);
            vp->close();
        }
        if (opened)
            (void)changeLayer(ownLayer, [&](KvDbLayerTableRecord* l) {
                (void)l->setIsFrozen(wasFrozen);
                l->setIsLocked(wasLocked);
            });
    }
}

void switchOff() {
    KvDbObjectIdArray ids;
    if (selectObjects(ids)) setObjectsVisibility(false, ids);
}

void switchOn() {
    KvDbObjectIdArray hidden;
    showHiddenModelSpaceObjects(true, hidden);
    if (hidden.isEmpty()) return;
    KvDbObjectIdArray chosen;
    if (!selectObjects(chosen)) return;
    for (int i = 0; i < chosen.length(); ++i) (void)hidden.remove(chosen[i]);
    setObjectsVisibility(true, chosen);
    setObjectsVisibility(false, hidden);
}

void switchAllOn() {
    KvDbObjectIdArray ignored;
    showHiddenModelSpaceObjects(false, ignored);
}

} // namespace zeva::utilui::layers
