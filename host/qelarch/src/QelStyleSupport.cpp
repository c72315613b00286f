// The standard style's name, the block lists of a drawing and their filter.
#include "qelarch/QelStyleSupport.h"

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbSymbolTable.h"

namespace qelarch {

const wchar_t* standardStyleName() { return L"Standard"; }

Korv::ErrorStatus listBlocks(KvDbDatabase* db, BlockListKind kind, KvDbObjectIdArray& ids,
                             std::vector<std::wstring>& names) {
    ids.setLogicalLength(0);
    names.clear();
    if (!db) return Korv::eNoDrawing;
    if (kind != BlockListKind::kUserBlocks) return Korv::eNotImplemented;
    KvDbBlockTable* table = nullptr;
    if (Korv::ErrorStatus es = db->getBlockTable(table, KvDb::kForRead); es != Korv::eOk) return es;
    KvDbSymbolTableIterator* it = nullptr;
    if (Korv::ErrorStatus es = table->newIterator(it); es != Korv::eOk) {
        table->close();
        return es;
    }
    for (; !it->done(); it->step()) {
        KvDbSymbolTableRecord* record = nullptr;
        if (it->getRecord(record, KvDb::kForRead) != Korv::eOk) continue;
        auto* block = KvDbBlockTableRecord::cast(record);
        if (block && !block->isLayout() && !block->isAnonymous()) {
            std::wstring name;
            if (block->getName(name) == Korv::eOk) {
                ids.append(block->objectId());
                names.push_back(name);
            }
        }
        record->close();
    }
    delete it;
    table->close();
    return Korv::eOk;
}

bool acceptsBlockRecord(const KvDbBlockTableRecord* record) {
    return record && !record->isFromExternalReference() && !record->isDependent();
}

} // namespace qelarch
