// The framework's drawing queries.
#include "qelbase/QelDbQueries.h"

#include <memory>
#include <set>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelStrObjIdList.h"

namespace qelbase {

namespace {
bool isOfClass(const KvDbObjectId& id, const KvRxClass* cls) {
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return false;
    const bool match = object->isKindOf(cls);
    object->close();
    return match;
}
} // namespace

Korv::ErrorStatus getLayoutEntities(KvDbDatabase* db, KvDbObjectIdArray& ids) {
    ids.removeAll();
    if (db == nullptr && kvdbHostApplicationServices()) db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Korv::eNoDrawing;
    std::set<KvDbObjectId> seen;
    KvDbBlockTable* table = nullptr;
    if (db->getBlockTable(table, KvDb::kForRead) == Korv::eOk) {
        KvDbObjectIdArray blocks;
        KvDbSymbolTableIterator* it = nullptr;
        if (table->newIterator(it) == Korv::eOk) {
            std::unique_ptr<KvDbSymbolTableIterator> owner(it);
            for (; !it->done(); it->step()) {
                KvDbObjectId id;
                if (it->getRecordId(id) == Korv::eOk) blocks.append(id);
            }
        }
        table->close();
        for (int b = 0; b < blocks.length(); ++b) {
            KvDbBlockTableRecord* block = nullptr;
            if (kvdbOpenObject(block, blocks[b], KvDb::kForRead) != Korv::eOk) continue;
            // Model space and the layouts: the places where a drawing's objects are.
            const KvDbObjectIdArray entities = block->isLayout() ? block->entityIds() : KvDbObjectIdArray();
            block->close();
            for (int i = 0; i < entities.length(); ++i)
                if (seen.insert(entities[i]).second) ids.append(entities[i]);
        }
    }
    return Korv::eOk;
}

Korv::ErrorStatus getAllObjectsOfClass(const KvRxClass* cls, KvDbObjectIdArray& ids) {
    ids.removeAll();
    if (cls == nullptr) return Korv::eBadInput;
    KvDbDatabase* db = kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
    if (db == nullptr) return Korv::eNoDrawing;
    KvDbObjectIdArray entities;
    if (Korv::ErrorStatus es = getLayoutEntities(db, entities); es != Korv::eOk) return es;
    for (int i = 0; i < entities.length(); ++i)
        if (isOfClass(entities[i], cls)) ids.append(entities[i]);
    return Korv::eOk;
}

Korv::ErrorStatus listBlockDefinitions(KvDbDatabase* db, QelStrObjIdList& list, bool excludeLayouts, bool excludeXrefs,
                                       bool excludeAnonymous) {
    list.removeAll();
    if (db == nullptr && kvdbHostApplicationServices()) db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Korv::eNoDrawing;
    KvDbBlockTable* table = nullptr;
    if (Korv::ErrorStatus es = db->getBlockTable(table, KvDb::kForRead); es != Korv::eOk) return es;
    KvDbSymbolTableIterator* it = nullptr;
    Korv::ErrorStatus es = table->newIterator(it);
    table->close();
    if (es != Korv::eOk) return es;
    std::unique_ptr<KvDbSymbolTableIterator> owner(it);
    for (; !it->done(); it->step()) {
        KvDbObjectId id;
        if (it->getRecordId(id) != Korv::eOk) continue;
        KvDbBlockTableRecord* block = nullptr;
        if (kvdbOpenObject(block, id, KvDb::kForRead) != Korv::eOk) continue;
        std::wstring name;
        const bool skip = (excludeLayouts && block->isLayout()) || (excludeXrefs && block->isFromExternalReference()) ||
                          (excludeAnonymous && block->isAnonymous()) || block->getName(name) != Korv::eOk;
        block->close();
        if (!skip) list.append(name.c_str(), id);
    }
    return Korv::eOk;
}

} // namespace qelbase
