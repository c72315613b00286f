// The database insert forms: another drawing's model space as a block or straight into model
// space, and one of its blocks (a layout's too) as a block of this drawing.
#include "KvDbImp.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbIdMapping.h"
#include "kvdb/KvDbLayout.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGeMatrix3d.h"

namespace kvinsert {

// The live records of a table, layout blocks left out.
KvDbObjectIdArray recordsOf(const KvDbObjectId& tableId) {
    KvDbObjectIdArray ids;
    KvDbSymbolTable* table = nullptr;
    if (kvdbOpenObject(table, tableId, KvDb::kForRead) != Korv::eOk) return ids;
    KvDbSymbolTableIterator* it = nullptr;
    if (table->newIterator(it) == Korv::eOk) {
        for (; !it->done(); it->step()) {
            KvDbObjectId id;
            if (it->getRecordId(id) != Korv::eOk || id.isErased()) continue;
            KvDbBlockTableRecord* block = nullptr;
            if (kvdbOpenObject(block, id, KvDb::kForRead) == Korv::eOk) {
                const bool layout = block->isLayout();
                block->close();
                if (layout) continue;
            }
            ids.append(id);
        }
        delete it;
    }
    table->close();
    return ids;
}

// The live entities of a block.
KvDbObjectIdArray entitiesOf(const KvDbObjectId& blockId) {
    KvDbObjectIdArray ids;
    KvDbBlockTableRecord* block = nullptr;
    if (kvdbOpenObject(block, blockId, KvDb::kForRead) != Korv::eOk) return ids;
    const KvDbObjectIdArray all = block->entityIds();
    block->close();
    for (int i = 0; i < all.length(); ++i)
        if (!all[i].isErased()) ids.append(all[i]);
    return ids;
}

// The entries of the source dictionary that the destination lacks go into `groups` under the
// destination dictionary; a dictionary both hold is filled the same way, and maps onto this one.
void mergeDictionary(const KvDbObjectId& srcId, const KvDbObjectId& destId, bool top, KvDbIdMapping& map,
                     std::vector<kvdbi::CloneGroup>& groups) {
    KvDbDictionary* src = nullptr;
    if (kvdbOpenObject(src, srcId, KvDb::kForRead) != Korv::eOk) return;
    KvDbDictionary* dest = nullptr;
    if (kvdbOpenObject(dest, destId, KvDb::kForRead) != Korv::eOk) {
        src->close();
        return;
    }
    kvdbi::CloneGroup missing{KvDbObjectIdArray(), destId};
    std::vector<std::pair<KvDbObjectId, KvDbObjectId>> both;
    KvDbDictionaryIterator* it = src->newIterator();
    for (; it != nullptr && !it->done(); it->next()) {
        const std::wstring key = it->name();
        // The layouts are the drawing's own: an insert adds none through the dictionary.
        if (top && key == KVDB_LAYOUT_DICTIONARY) continue;
        if (it->objectId().isErased()) continue;
        KvDbObjectId existing;
        if (dest->getAt(key.c_str(), existing) != Korv::eOk || existing.isErased()) {
            missing.ids.append(it->objectId());
            continue;
        }
        KvDbObject* a = nullptr;
        KvDbObject* b = nullptr;
        bool dictionaries = false;
        if (kvdbOpenObject(a, it->objectId(), KvDb::kForRead) == Korv::eOk) {
            if (kvdbOpenObject(b, existing, KvDb::kForRead) == Korv::eOk) {
                dictionaries = KvDbDictionary::cast(a) != nullptr && KvDbDictionary::cast(b) != nullptr;
                b->close();
            }
            a->close();
        }
        // The source's entry stands for this drawing's one in the copies' references.
        (void)map.assign(KvDbIdPair(it->objectId(), existing, false, false, true)); // a live key: never null
        if (dictionaries) both.push_back({it->objectId(), existing});
    }
    delete it;
    dest->close();
    src->close();
    if (!missing.ids.isEmpty()) groups.push_back(missing);
    for (const auto& pair : both) mergeDictionary(pair.first, pair.second, false, map, groups);
}

// What every model-space form brings besides the entities.
void drawingRecords(KvDbDatabase* dest, KvDbDatabase* source, KvDbIdMapping& map,
                    std::vector<kvdbi::CloneGroup>& groups) {
    const std::pair<KvDbObjectId, KvDbObjectId> tables[] = {
        {source->linetypeTableId(), dest->linetypeTableId()}, {source->textStyleTableId(), dest->textStyleTableId()},
        {source->layerTableId(), dest->layerTableId()},       {source->dimStyleTableId(), dest->dimStyleTableId()},
        {source->regAppTableId(), dest->regAppTableId()},     {source->viewTableId(), dest->viewTableId()},
        {source->UCSTableId(), dest->UCSTableId()},           {source->blockTableId(), dest->blockTableId()}};
    for (const auto& t : tables) {
        kvdbi::CloneGroup g{recordsOf(t.first), t.second};
        if (!g.ids.isEmpty() && !t.second.isNull()) groups.push_back(g);
    }
    mergeDictionary(source->namedObjectsDictionaryId(), dest->namedObjectsDictionaryId(), true, map, groups);
}

// A new, empty block definition of that name.
Korv::ErrorStatus newBlock(KvDbDatabase* db, const wchar_t* name, const KvGePoint3d& origin, KvDbObjectId& id) {
    id.setNull();
    auto* block = new KvDbBlockTableRecord();
    Korv::ErrorStatus es = block->setName(name != nullptr ? name : L"");
    if (es != Korv::eOk) {
        delete block;
        return es;
    }
    block->setOriginXYZ(origin.x, origin.y, origin.z);
    KvDbBlockTable* table = nullptr;
    if ((es = db->getBlockTable(table, KvDb::kForWrite)) != Korv::eOk) {
        delete block;
        return es;
    }
    es = table->has(name) ? Korv::eDuplicateKey : table->add(id, block);
    table->close();
    if (es != Korv::eOk) {
        delete block;
        id.setNull();
        return es;
    }
    block->close();
    return Korv::eOk;
}

// Erases a block made for an insert that failed.
void dropBlock(const KvDbObjectId& id, bool layout) {
    if (id.isNull()) return;
    if (layout) {
        const KvDbObjectId layoutId = kvdbLayoutOfBlock(id);
        KvDbObject* object = nullptr;
        if (!layoutId.isNull() && kvdbOpenObject(object, layoutId, KvDb::kForWrite) == Korv::eOk) {
            (void)object->erase(); // open for write: cannot fail
            object->close();
        }
    }
    (void)kvdbi::eraseBlockRecord(id); // a block this insert made: nothing else holds it
}

Korv::ErrorStatus cloneInto(KvDbDatabase* dest, std::vector<kvdbi::CloneGroup>& groups, KvDbIdMapping& map) {
    if (groups.empty()) return Korv::eOk;
    return kvdbi::wblockCloneGroups(dest, groups, map, KvDb::kDrcIgnore);
}

} // namespace kvinsert
using namespace kvinsert;

Korv::ErrorStatus KvDbDatabase::insert(KvDbObjectId& blockId, const wchar_t* blockName, KvDbDatabase* source, bool) {
    blockId.setNull();
    if (source == nullptr || source == this) return Korv::eBadInput;
    if (Korv::ErrorStatus es = newBlock(this, blockName, source->insbase(), blockId); es != Korv::eOk) return es;
    KvDbIdMapping map;
    std::vector<kvdbi::CloneGroup> groups;
    drawingRecords(this, source, map, groups);
    kvdbi::CloneGroup entities{entitiesOf(source->modelSpaceId()), blockId};
    if (!entities.ids.isEmpty()) groups.push_back(entities);
    const Korv::ErrorStatus es = cloneInto(this, groups, map);
    if (es != Korv::eOk) {
        dropBlock(blockId, false);
        blockId.setNull();
    }
    return es;
}

Korv::ErrorStatus KvDbDatabase::insert(KvDbObjectId& blockId, const wchar_t* sourceBlockName,
                                       const wchar_t* destinationBlockName, KvDbDatabase* source, bool) {
    blockId.setNull();
    if (source == nullptr || source == this || sourceBlockName == nullptr) return Korv::eBadInput;
    KvDbBlockTable* table = nullptr;
    if (Korv::ErrorStatus es = source->getBlockTable(table, KvDb::kForRead); es != Korv::eOk) return es;
    KvDbObjectId sourceId;
    Korv::ErrorStatus es = table->getAt(sourceBlockName, sourceId);
    table->close();
    if (es != Korv::eOk) return Korv::eKeyAbsent;
    if (sourceId == source->modelSpaceId()) return Korv::eNotApplicable;
    KvDbBlockTableRecord* block = nullptr;
    if ((es = kvdbOpenObject(block, sourceId, KvDb::kForRead)) != Korv::eOk) return es;
    const bool layout = block->isLayout();
    const double* o = block->originXYZ();
    const KvGePoint3d origin(o[0], o[1], o[2]);
    block->close();
    if (layout) {
        KvDbLayoutManager manager;
        std::wstring name;
        if (KvDbLayout* l = nullptr; kvdbOpenObject(l, kvdbLayoutOfBlock(sourceId), KvDb::kForRead) == Korv::eOk) {
            name = l->getLayoutName();
            l->close();
        }
        KvDbObjectId found;
        for (int n = 1; name.empty() || manager.findLayoutNamed(name.c_str(), found, this) == Korv::eOk; ++n)
            name = L"Layout" + std::to_wstring(n);
        KvDbObjectId layoutId;
        if ((es = manager.createLayout(name.c_str(), layoutId, blockId, this)) != Korv::eOk) return es;
        KvDbBlockTableRecord* made = nullptr;
        if (kvdbOpenObject(made, blockId, KvDb::kForWrite) == Korv::eOk) {
            made->setOriginXYZ(origin.x, origin.y, origin.z);
            made->close();
        }
    } else if ((es = newBlock(this, destinationBlockName, origin, blockId)) != Korv::eOk) {
        return es;
    }
    KvDbIdMapping map;
    std::vector<kvdbi::CloneGroup> groups;
    kvdbi::CloneGroup entities{entitiesOf(sourceId), blockId};
    if (!entities.ids.isEmpty()) groups.push_back(entities);
    es = cloneInto(this, groups, map);
    if (es != Korv::eOk) {
        dropBlock(blockId, layout);
        blockId.setNull();
    }
    return es;
}

Korv::ErrorStatus KvDbDatabase::insert(const KvGeMatrix3d& xform, KvDbDatabase* source, bool) {
    if (source == nullptr || source == this) return Korv::eBadInput;
    KvDbIdMapping map;
    std::vector<kvdbi::CloneGroup> groups;
    drawingRecords(this, source, map, groups);
    const KvDbObjectIdArray entities = entitiesOf(source->modelSpaceId());
    if (!entities.isEmpty()) groups.push_back({entities, modelSpaceId()});
    if (Korv::ErrorStatus es = cloneInto(this, groups, map); es != Korv::eOk) return es;
    if (xform == KvGeMatrix3d::kIdentity) return Korv::eOk;
    for (int i = 0; i < entities.length(); ++i) {
        KvDbIdPair pair;
        pair.setKey(entities[i]);
        if (!map.compute(pair) || !pair.isCloned()) continue;
        KvDbEntity* copy = nullptr;
        if (kvdbOpenObject(copy, pair.value(), KvDb::kForWrite) != Korv::eOk) continue;
        (void)copy->transformBy(xform); // an entity that cannot take the transform stays where it was
        copy->close();
    }
    return Korv::eOk;
}
