/// \file The conversion job's supporting operations: the block definitions and entities it works
/// on, the frozen and locked layers it thaws and unlocks for a run, and the removal of the system's
/// dictionaries.
#include <algorithm>
#include <cmath>
#include <cwctype>

#include "ZevaBaseDb/ZevaDbStatus.h"
#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "ZevaUtilUi/ZevaUiConversionJob.h"
#include "ZevaUtilUi/ZevaUiExplodeStream.h"
#include "kvdb/KvDbEntities.h"
#include "qelprofile/QelGeProfile.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelAppServices.h"

namespace {

// Blocks the host makes for dimension arrows; they are never converted.
constexpr const wchar_t* kArrowBlocks[] = {L"_Oblique", L"_Origin", L"_ArchTick", L"WQCADD_ZZ"};

// Key prefixes (lower case) of the system's dictionaries.
constexpr const wchar_t* kSystemPrefixes[] = {L"qel", L"qz", L"jn", L"zeva", L"zinta"};

// What a save-format code writes.
struct SaveForm {
    int code;
    bool dxf;
    KvDb::DwgVersion version;
};
constexpr SaveForm kSaveForms[] = {
    {1, true, KvDb::kDHL_1009},   {12, false, KvDb::kDHL_1015}, {13, true, KvDb::kDHL_1015},
    {24, false, KvDb::kDHL_1018}, {25, true, KvDb::kDHL_1018},  {36, false, KvDb::kDHL_1021},
    {37, true, KvDb::kDHL_1021},  {48, false, KvDb::kDHL_1024}, {49, true, KvDb::kDHL_1024},
    {60, false, KvDb::kDHL_1027}, {61, true, KvDb::kDHL_1027},  {64, false, KvDb::kDHL_1032},
    {65, true, KvDb::kDHL_1032},
};

bool isArrowBlock(const std::wstring& name) {
    return std::any_of(std::begin(kArrowBlocks), std::end(kArrowBlocks),
                       [&](const wchar_t* arrow) { return name == arrow; });
}

// Visits every layer of the drawing opened in `mode` (status of the table access).
template <class Visit>
Korv::ErrorStatus forEachLayer(KvDbDatabase* db, KvDb::OpenMode mode, Visit visit) {
    KvDbLayerTable* table = nullptr;
    if (Korv::ErrorStatus es = db->getLayerTable(table, KvDb::kForRead); es != Korv::eOk) return es;
    KvDbSymbolTableIterator* it = nullptr;
    Korv::ErrorStatus es = table->newIterator(it);
    // Every layer is visited; the first that does not open is the result, so that a layer left
    // frozen or locked (or thawed and unlocked) is never passed over in silence.
    Korv::ErrorStatus first = Korv::eOk;
    for (; es == Korv::eOk && !it->done(); it->step()) {
        KvDbSymbolTableRecord* record = nullptr;
        if (Korv::ErrorStatus opened = it->getRecord(record, mode); opened != Korv::eOk) {
            zeva::keepFirstFailure(first, opened);
            continue;
        }
        if (KvDbLayerTableRecord* layer = KvDbLayerTableRecord::cast(record)) visit(layer);
        record->close();
    }
    delete it;
    table->close();
    return es != Korv::eOk ? es : first;
}

std::wstring nameOf(const KvDbSymbolTableRecord* record) {
    std::wstring name;
    (void)record->getName(name); // an open record has a name
    return name;
}

// Takes repeated vertices (closer than 1e-5) out of the polyline loops of a hatch; false when a
// loop cannot be read, rebuilt or gives no valid profile of some area: the hatch is then erased.
bool repairHatch(KvDbHatch* hatch) {
    constexpr double kSame = 1e-5;
    for (int i = 0; i < hatch->numLoops(); ++i) {
        if ((hatch->loopTypeAt(i) & KvDbHatchDefs::kPolyline) == 0) continue; // an edge loop stays
        int type = 0;
        KvArray<KvGePoint2d> vertices;
        KvArray<double> bulges;
        if (hatch->getLoopAt(i, type, vertices, bulges) != Korv::eOk) return false;
        const bool withBulges = bulges.length() == vertices.length();
        bool changed = false;
        for (int k = vertices.length() - 1; k >= 1; --k) {
            if (vertices[k].distanceTo(vertices[k - 1]) < kSame) {
                vertices.removeAt(k);
                if (withBulges) bulges.removeAt(k);
                changed = true;
            }
        }
        if (vertices.length() > 1 && vertices.last().distanceTo(vertices.first()) < kSame) {
            vertices.removeLast();
            if (withBulges) bulges.removeLast();
            changed = true;
        }
        if (changed &&
            (hatch->removeLoopAt(i) != Korv::eOk || hatch->insertLoopAt(i, type, vertices, bulges) != Korv::eOk))
            return false;
        // The profile's ring runs back to its first point.
        KvArray<KvGePoint2d> ring = vertices;
        KvArray<double> ringBulges = withBulges ? bulges : KvArray<double>();
        if (!ring.isEmpty()) ring.append(ring.first());
        if (withBulges) ringBulges.append(0.0);
        QelGeProfile* profile = nullptr;
        const bool valid = QzDbProfileUtils::createProfile(ring, ringBulges, profile) == Korv::eOk &&
                           profile != nullptr && profile->numRings() > 0 && std::fabs(profile->area()) >= kSame &&
                           profile->isValid();
        delete profile;
        if (!valid) return false;
    }
    return true;
}

// Gives the projection of a curve the old entity's place: same properties, same block.
void replaceBy(KvDbEntity* old, KvDbEntity* projected) {
    (void)projected->setLayer(old->layerId());
    projected->setColor(old->color());
    if (!old->linetypeId().isNull()) (void)projected->setLinetype(old->linetypeId());
    projected->setLinetypeScale(old->linetypeScale());
    projected->setLineWeight(old->lineWeight());
    KvDbBlockTableRecord* block = nullptr;
    if (kvdbOpenObject(block, old->blockId(), KvDb::kForWrite) != Korv::eOk) {
        delete projected;
        return;
    }
    if (block->appendKvDbEntity(projected) == Korv::eOk) {
        projected->close();
        (void)old->erase();
    } else {
        delete projected;
    }
    block->close();
}

} // namespace

Korv::ErrorStatus ZevaUiConversionJob::collectFrozenLayers(KvDbDatabase* db) {
    if (db == nullptr) return Korv::eBadInput;
    return forEachLayer(db, KvDb::kForRead, [&](KvDbLayerTableRecord* layer) {
        if (layer->isFrozen()) neglectedLayers.insert(nameOf(layer));
    });
}

Korv::ErrorStatus ZevaUiConversionJob::collectBlocks(std::vector<KvDbObjectId>& ids, std::vector<std::wstring>& names,
                                                     KvDbDatabase* db, int kind) {
    if (db == nullptr) db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Korv::eNoDrawing;
    if (Korv::ErrorStatus es = QelAppServices::listBlocks(db, kind, ids, names); es != Korv::eOk) return es;
    for (size_t i = ids.size(); i-- > 0;) {
        bool drop = isArrowBlock(names[i]);
        if (!drop && kind != 2) {
            KvDbBlockTableRecord* block = nullptr;
            if (kvdbOpenObject(block, ids[i], KvDb::kForRead) != Korv::eOk) {
                drop = true;
            } else {
                drop = block->isFromExternalReference() || block->isDependent() || block->xrefStatus() == 1;
                block->close();
            }
        }
        if (drop) {
            ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(i));
            names.erase(names.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaUiConversionJob::collectBlockEntities(KvDbObjectId blockId, std::vector<KvDbObjectId>& ids,
                                                            bool allEntities) {
    if (blockId.isNull()) return Korv::eBadInput;
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, blockId, KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    KvDbBlockTableRecord* block = KvDbBlockTableRecord::cast(object);
    if (block == nullptr) {
        object->close();
        return Korv::eBadInput;
    }
    KvRxClass* camera = kvrxFindKvRxClass(L"KvDbCamera");
    std::vector<KvDbObjectId> cameras;
    for (const KvDbObjectId& id : block->entityIds()) {
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, id, KvDb::kForRead) != Korv::eOk) continue;
        const bool listed = allEntities || entity->isA() == nullptr || !isCopiedClass(entity->isA()->name(), true);
        if (listed) {
            ids.push_back(id);
            if (camera != nullptr && entity->isA() == camera) cameras.push_back(id);
        }
        entity->close();
    }
    block->close();
    for (const KvDbObjectId& id : cameras) {
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, id, KvDb::kForWrite) != Korv::eOk) continue;
        entity->recordGraphicsModified();
        entity->close();
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaUiConversionJob::collectNeglectedEntities(KvDbObjectId blockId, std::vector<KvDbObjectId>& ids) {
    if (blockId.isNull()) return Korv::eBadInput;
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, blockId, KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    KvDbBlockTableRecord* block = KvDbBlockTableRecord::cast(object);
    if (block == nullptr) {
        object->close();
        return Korv::eBadInput;
    }
    for (const KvDbObjectId& id : block->entityIds()) {
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, id, KvDb::kForRead) != Korv::eOk) continue;
        if (entity->isA() != nullptr && isCopiedClass(entity->isA()->name(), false) &&
            neglectedLayers.count(entity->layer()) != 0)
            ids.push_back(id);
        entity->close();
    }
    block->close();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaUiConversionJob::setLayerStates(bool on, KvDbDatabase* db) {
    if (db == nullptr) return Korv::eBadInput;
    if (on) {
        thawedLayers.clear();
        unlockedLayers.clear();
        return forEachLayer(db, KvDb::kForWrite, [&](KvDbLayerTableRecord* layer) {
            if (layer->isFrozen() && layer->setIsFrozen(false) == Korv::eOk) thawedLayers.insert(nameOf(layer));
            if (layer->isLocked()) {
                unlockedLayers.insert(nameOf(layer));
                layer->setIsLocked(false);
            }
        });
    }
    const Korv::ErrorStatus es = forEachLayer(db, KvDb::kForWrite, [&](KvDbLayerTableRecord* layer) {
        const std::wstring name = nameOf(layer);
        if (thawedLayers.count(name) != 0) (void)layer->setIsFrozen(true); // refused only for the current layer
        if (unlockedLayers.count(name) != 0 && name != L"0") layer->setIsLocked(true);
    });
    thawedLayers.clear();
    unlockedLayers.clear();
    return es;
}

void ZevaUiConversionJob::purgeSystemDictionaries(KvDbDictionary* dictionary) {
    if (dictionary == nullptr) return;
    std::vector<KvDbObjectId> collected;
    KvDbDictionaryIterator* it = dictionary->newIterator();
    for (; it != nullptr && !it->done(); it->next()) {
        std::wstring key = it->name() != nullptr ? it->name() : L"";
        for (wchar_t& c : key) c = static_cast<wchar_t>(std::towlower(c));
        const bool system = !key.empty() && std::any_of(std::begin(kSystemPrefixes), std::end(kSystemPrefixes),
                                                        [&](const wchar_t* p) { return key.rfind(p, 0) == 0; });
        if (system) collected.push_back(it->objectId());
    }
    delete it;
    for (const KvDbObjectId& id : collected) {
        KvDbObject* entry = nullptr;
        if (kvdbOpenObject(entry, id, KvDb::kForWrite) != Korv::eOk) continue;
        if (KvDbDictionary* sub = KvDbDictionary::cast(entry)) {
            (void)clearDictionary(sub); // entries that do not open stay
            (void)sub->erase();
        }
        entry->close();
    }
}

Korv::ErrorStatus ZevaUiConversionJob::clearDictionary(KvDbDictionary* dictionary) {
    if (dictionary == nullptr) return Korv::eBadInput;
    if (!dictionary->isWriteEnabled()) (void)dictionary->upgradeOpen(); // a read open can be upgraded
    std::vector<KvDbObjectId> entries;
    KvDbDictionaryIterator* it = dictionary->newIterator();
    for (; it != nullptr && !it->done(); it->next()) entries.push_back(it->objectId());
    delete it;
    for (const KvDbObjectId& id : entries) {
        KvDbObject* entry = nullptr;
        if (kvdbOpenObject(entry, id, KvDb::kForWrite) != Korv::eOk) continue;
        if (KvDbDictionary* sub = KvDbDictionary::cast(entry)) (void)clearDictionary(sub);
        (void)entry->erase();
        entry->close();
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaUiConversionJob::saveOutput(KvDbDatabase* db) {
    if (db == nullptr) return Korv::eBadInput;
    const SaveForm* form = nullptr;
    for (const SaveForm& f : kSaveForms)
        if (f.code == settings.saveFormat) form = &f;
    if (form == nullptr) return Korv::eFileNotFound;
    try {
        const wchar_t* path = settings.fileName.GetString();
        if (form->dxf) return db->dxfOut(path, 16, form->version);
        return db->saveAs(path, form->code == 64, form->version);
    } catch (...) {
        return Korv::eInvalidContext;
    }
}

Korv::ErrorStatus ZevaUiConversionJob::transferSymbolTable(KvDbDatabase* source, KvDbDatabase* target,
                                                           KvDbObjectId tableId, KvDb::DuplicateRecordCloning cloning,
                                                           bool translateNow) {
    if (source == nullptr || target == nullptr || tableId.isNull()) return Korv::eBadInput;
    const std::pair<KvDbObjectId, KvDbObjectId> tables[] = {
        {source->blockTableId(), target->blockTableId()},
        {source->layerTableId(), target->layerTableId()},
        {source->textStyleTableId(), target->textStyleTableId()},
        {source->dimStyleTableId(), target->dimStyleTableId()},
        {source->linetypeTableId(), target->linetypeTableId()},
        {source->regAppTableId(), target->regAppTableId()},
        {source->viewportTableId(), target->viewportTableId()},
        {source->viewTableId(), target->viewTableId()},
        {source->UCSTableId(), target->UCSTableId()},
    };
    KvDbObjectId targetTable;
    for (const auto& pair : tables)
        if (pair.first == tableId) targetTable = pair.second;
    if (targetTable.isNull()) return Korv::eBadInput;
    KvDbSymbolTable* table = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(table, tableId, KvDb::kForRead); es != Korv::eOk) return es;
    KvDbObjectIdArray ids;
    KvDbSymbolTableIterator* it = nullptr;
    if (table->newIterator(it) == Korv::eOk) {
        for (; !it->done(); it->step()) {
            KvDbSymbolTableRecord* record = nullptr;
            if (it->getRecord(record, KvDb::kForRead) != Korv::eOk) continue;
            bool skip = false;
            if (const KvDbBlockTableRecord* block = KvDbBlockTableRecord::cast(record))
                skip = block->isLayout() || block->isFromExternalReference() || block->isDependent() ||
                       block->xrefStatus() == 1;
            if (const KvDbLayerTableRecord* layer = KvDbLayerTableRecord::cast(record))
                skip = settings.neglectFrozenLayers && layer->isFrozen();
            if (!skip) ids.append(record->objectId());
            record->close();
        }
    }
    delete it;
    table->close();
    if (ids.isEmpty()) return Korv::eOk;
    return target->wblockCloneObjects(ids, targetTable, idMapping, cloning, !translateNow);
}

Korv::ErrorStatus ZevaUiConversionJob::flattenBlockDefinitions(KvDbDatabase* db, bool project, bool repairHatches) {
    std::vector<KvDbObjectId> blocks;
    std::vector<std::wstring> names;
    if (Korv::ErrorStatus es = collectBlocks(blocks, names, db, 3); es != Korv::eOk) return es;
    const KvGeMatrix3d plan = ZevaUiExplodeStream::planProjection();
    for (const KvDbObjectId& blockId : blocks) {
        std::vector<KvDbObjectId> ids;
        if (collectBlockEntities(blockId, ids, true) != Korv::eOk) continue;
        for (const KvDbObjectId& id : ids) {
            KvDbEntity* entity = nullptr;
            if (kvdbOpenObject(entity, id, KvDb::kForWrite) != Korv::eOk) continue;
            if (project && entity->isA() != nullptr && isCopiedClass(entity->isA()->name(), false) &&
                entity->isA() != KvDbPoint::desc()) {
                KvDbEntity* flat = entity;
                ZevaUiExplodeStream::flattenEntity(flat, plan, true);
                if (flat != entity) replaceBy(entity, flat);
            }
            if (repairHatches && !entity->isErased()) {
                if (KvDbHatch* hatch = KvDbHatch::cast(entity); hatch != nullptr && !repairHatch(hatch))
                    (void)hatch->erase();
            }
            entity->close();
        }
    }
    return Korv::eOk;
}
