// The framework's application services for side drawings.
#include "qelbase/QelAppServices.h"

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbSymbolTable.h"

namespace QelAppServices {
namespace {
bool gAvailable = true;
} // namespace
bool available() { return gAvailable; }
void setAvailable(bool on) { gAvailable = on; }

bool readDrawing(const wchar_t* path, KvDbDatabase*& db, bool& reject, int shareMode) {
    db = nullptr;
    reject = false;
    if (!gAvailable || !path || !*path) return false;
    const int mode = shareMode == _SH_DENYRW ? _SH_DENYRW : shareMode == _SH_DENYNO ? _SH_DENYNO : _SH_DENYWR;
    auto* side = new KvDbDatabase(false, true);
    if (side->readDwgFile(path, mode) != Korv::eOk) {
        delete side;
        return false;
    }
    db = side;
    return true;
}

Korv::ErrorStatus saveDrawing(KvDbDatabase* db, const wchar_t* path) {
    if (!db || !path || !*path) return Korv::eBadInput;
    if (!gAvailable) return Korv::eDataMissing;
    return db->saveAs(path);
}
} // namespace QelAppServices

namespace QelAppServices {

Korv::ErrorStatus listBlocks(KvDbDatabase* db, int kind, std::vector<KvDbObjectId>& ids,
                             std::vector<std::wstring>& names) {
    ids.clear();
    names.clear();
    if (db == nullptr || kind < 0 || kind > 6 || kind == 5) return Korv::eBadInput;
    KvDbBlockTable* table = nullptr;
    if (Korv::ErrorStatus es = db->getBlockTable(table, KvDb::kForRead); es != Korv::eOk) return es;
    KvDbSymbolTableIterator* it = nullptr;
    if (Korv::ErrorStatus es = table->newIterator(it); es != Korv::eOk) {
        table->close();
        return es;
    }
    for (; !it->done(); it->step()) {
        KvDbObjectId id;
        if (it->getRecordId(id) != Korv::eOk) continue;
        KvDbBlockTableRecord* block = nullptr;
        if (kvdbOpenObject(block, id, KvDb::kForRead) != Korv::eOk) continue;
        const bool layout = block->isLayout() && id != db->modelSpaceId();
        const bool xref = block->isFromExternalReference() || block->isDependent();
        std::wstring name;
        (void)block->getName(name); // an open record has a name
        block->close();
        bool take = false;
        switch (kind) {
        case 0: take = !layout && !xref; break;
        case 1:
        case 3: take = !xref; break;
        case 2: take = xref && !layout; break;
        case 4: take = layout; break;
        case 6: take = !layout && !xref && id != db->modelSpaceId() && !name.empty() && name[0] != L'*'; break;
        default: break;
        }
        if (!take) continue;
        ids.push_back(id);
        names.push_back(name);
    }
    delete it;
    table->close();
    return Korv::eOk;
}

} // namespace QelAppServices
