#pragma once
/// \file Small helpers of the numbering service and its labels.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"

namespace qntids {

/// Appends the entity to the block (the model space of `db` for a null block);
/// the entity stays open for write. The block's or the append's status.
inline Korv::ErrorStatus appendEntity(KvDbDatabase* db, KvDbObjectId block, KvDbEntity* entity, KvDbObjectId& id) {
    if (block.isNull()) {
        if (db == nullptr) return Korv::eNoDrawing;
        block = db->modelSpaceId();
    }
    KvDbBlockTableRecord* record = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(record, block, KvDb::kForWrite);
    if (es != Korv::eOk) return es;
    es = record->appendKvDbEntity(id, entity);
    record->close();
    return es;
}

/// The identity (handle and path) of `id` equals the one given.
inline bool sameReference(const KvDbHandle& handle, const QzArray<KvDbHandle>& path, const QzDbObjectId& id) {
    return handle == id.getXRefHandle() && path == id.getRefPath();
}

} // namespace qntids
