#pragma once
/// \file Filling a benchmark's drawing: one entity appended to model space and closed.
#include "BenchSetup.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"

/// The entity's id in the drawing's model space; a refused step stops the benchmark.
inline KvDbObjectId appendToModelSpace(KvDbDatabase& db, KvDbEntity* e) {
    KvDbBlockTableRecord* ms = nullptr;
    need(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite));
    KvDbObjectId id;
    need(ms->appendKvDbEntity(id, e));
    e->close();
    ms->close();
    return id;
}
