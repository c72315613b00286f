#pragma once
/// \file Appending test entities to a drawing's model space.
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

} // namespace testkit
