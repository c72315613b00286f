// The block references of a block definition, found by walking the drawing's blocks.
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"

Korv::ErrorStatus KvDbBlockTableRecord::getBlockReferenceIds(KvDbObjectIdArray& ids, bool, bool) const {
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
        const KvDbObjectIdArray entities =
            block->isFromExternalReference() ? KvDbObjectIdArray() : block->entityIds();
        block->close();
        for (const KvDbObjectId& id : entities) {
            KvDbBlockReference* ref = nullptr;
            if (kvdbOpenObject(ref, id, KvDb::kForRead) != Korv::eOk) continue;
            if (ref->blockTableRecord() == self) ids.append(id);
            ref->close();
        }
    }
    delete it;
    return Korv::eOk;
}
