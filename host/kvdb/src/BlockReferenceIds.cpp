// The block references of a block definition, found by walking the drawing's blocks.
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"

namespace {
// The references of a block that lie in the blocks that hold references of it, and so
// on outwards (each block walked once, so cycles end).
void appendNestedReferences(KvDbObjectIdArray& ids) {
    KvDbObjectIdArray walked;
    for (int i = 0; i < ids.length(); ++i) {
        KvDbBlockReference* ref = nullptr;
        if (kvdbOpenObject(ref, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        const KvDbObjectId holder = ref->ownerId();
        ref->close();
        if (walked.contains(holder)) continue;
        walked.append(holder);
        KvDbBlockTableRecord* block = nullptr;
        if (kvdbOpenObject(block, holder, KvDb::kForRead) != Korv::eOk) continue;
        KvDbObjectIdArray outer;
        if (!block->isLayout() && block->getBlockReferenceIds(outer, true) == Korv::eOk)
            for (int k = 0; k < outer.length(); ++k)
                if (!ids.contains(outer[k])) ids.append(outer[k]);
        block->close();
    }
}
} // namespace

Korv::ErrorStatus KvDbBlockTableRecord::getBlockReferenceIds(KvDbObjectIdArray& ids, bool directOnly, bool) const {
    assertReadEnabled();
    ids.setLogicalLength(0);
    KvDbDatabase* db = database();
    if (!db) return Korv::eNotInDatabase;
    KvDbBlockTable* table = nullptr;
    if (Korv::ErrorStatus es = db->getBlockTable(table, KvDb::kForRead); es != Korv::eOk) return es;
    KvDbSymbolTableIterator* it = nullptr;
    Korv::ErrorStatus es = table->newIterator(it);
    table->close();
    if (es != Korv::eOk) return es;
    const KvDbObjectId self = objectId();
    for (; !it->done(); it->step()) {
        KvDbObjectId blockId;
        if (it->getRecordId(blockId) != Korv::eOk || blockId == self) continue;
        KvDbBlockTableRecord* block = nullptr;
        if (kvdbOpenObject(block, blockId, KvDb::kForRead) != Korv::eOk) continue;
        // The entities an attached drawing lends its reference are not this drawing's.
        const KvDbObjectIdArray entities = block->isFromExternalReference() ? KvDbObjectIdArray() : block->entityIds();
        block->close();
        for (const KvDbObjectId& id : entities) {
            KvDbBlockReference* ref = nullptr;
            if (kvdbOpenObject(ref, id, KvDb::kForRead) != Korv::eOk) continue;
            if (ref->blockTableRecord() == self) ids.append(id);
            ref->close();
        }
    }
    delete it;
    if (!directOnly) appendNestedReferences(ids);
    return Korv::eOk;
}
