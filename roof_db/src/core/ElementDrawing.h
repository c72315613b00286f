#pragma once
// Appending the objects the element managers make to the working drawing's model space.
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"

namespace zr {
/// Appends the new entity to the working drawing's model space (left open for write); the caller
/// keeps an entity that was refused.
inline Korv::ErrorStatus appendToModelSpace(KvDbEntity* entity, KvDbObjectId& id) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Korv::eNoDrawing;
    KvDbBlockTableRecord* ms = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite); es != Korv::eOk) return es;
    const Korv::ErrorStatus es = ms->appendKvDbEntity(id, entity);
    ms->close();
    return es;
}
} // namespace zr
