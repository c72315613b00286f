#pragma once
/// \file Appending test entities to a drawing's model space, test blocks and test layers.
#include <gtest/gtest.h>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"

namespace testkit {

/// Appends the entity to the drawing's model space and closes it; the null id
/// (the entity left open and not appended) when model space does not open or
/// refuses it.
inline KvDbObjectId appendToModelSpace(KvDbDatabase& db, KvDbEntity* entity) {
    KvDbBlockTableRecord* ms = nullptr;
    if (kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite) != Korv::eOk) return KvDbObjectId();
    KvDbObjectId id;
    const Korv::ErrorStatus es = ms->appendKvDbEntity(id, entity);
    ms->close();
    if (es != Korv::eOk) return KvDbObjectId();
    entity->close();
    return id;
}

/// Appends the entity to the model space (or to the given block) and closes it;
/// a failure to open the block or to append is a test failure. Returns the id.
inline KvDbObjectId addEntity(KvDbDatabase* db, KvDbEntity* e, KvDbObjectId block = KvDbObjectId()) {
    KvDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(kvdbOpenObject(ms, block.isNull() ? db->modelSpaceId() : block, KvDb::kForWrite), Korv::eOk);
    KvDbObjectId id;
    EXPECT_EQ(ms->appendKvDbEntity(id, e), Korv::eOk);
    e->close();
    ms->close();
    return id;
}

/// A new layer of the drawing, locked or not; a refusal is a test failure.
inline KvDbObjectId addLayer(KvDbDatabase& db, const wchar_t* name, bool locked) {
    KvDbLayerTable* layers = nullptr;
    EXPECT_EQ(db.getLayerTable(layers, KvDb::kForWrite), Korv::eOk);
    if (!layers) return KvDbObjectId();
    auto* layer = new KvDbLayerTableRecord;
    EXPECT_EQ(layer->setName(name), Korv::eOk);
    layer->setIsLocked(locked);
    KvDbObjectId id;
    EXPECT_EQ(layers->add(id, layer), Korv::eOk);
    layer->close();
    layers->close();
    return id;
}

/// A new, empty block definition of the drawing under the name; a refusal is a test failure.
inline KvDbObjectId addBlock(KvDbDatabase& db, const wchar_t* name) {
    KvDbBlockTable* table = nullptr;
    EXPECT_EQ(db.getBlockTable(table, KvDb::kForWrite), Korv::eOk);
    if (!table) return KvDbObjectId();
    auto* record = new KvDbBlockTableRecord;
    EXPECT_EQ(record->setName(name), Korv::eOk);
    KvDbObjectId id;
    EXPECT_EQ(table->add(id, record), Korv::eOk);
    record->close();
    table->close();
    return id;
}

/// Whether the layer is locked (false, and a test failure, when it does not open).
inline bool isLayerLocked(const KvDbObjectId& id) {
    KvDbLayerTableRecord* layer = nullptr;
    EXPECT_EQ(kvdbOpenObject(layer, id, KvDb::kForRead), Korv::eOk);
    const bool locked = layer && layer->isLocked();
    if (layer) layer->close();
    return locked;
}

} // namespace testkit
