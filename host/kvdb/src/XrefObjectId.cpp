// Identifiers of objects in attached drawings, the count check of filers and
// the reference-resolve events.
#include <map>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXref.h"
#include "kvdb/KvDbXrefObjectId.h"

Korv::ErrorStatus KvDbXrefObjectId::setXrefId(KvDbObjectId xrefBlockId, const KvDbHandle& handle) {
    if (xrefBlockId.isNull() || handle.isNull()) return Korv::eNullId;
    KvDbBlockTableRecord* block = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(block, xrefBlockId, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    const bool isRef = block->isFromExternalReference();
    block->close();
    if (!isRef) return Korv::eNotApplicable;
    mBlock = xrefBlockId;
    mHandle = handle;
    return Korv::eOk;
}

Korv::ErrorStatus KvDbXrefObjectId::resolveObjectId(KvDbObjectId& id) const {
    id = KvDbObjectId();
    if (isNull()) return Korv::eNullId;
    KvDbBlockTableRecord* block = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(block, mBlock, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    KvDbDatabase* attached = block->xrefStatus() == KvDb::kXrfResolved ? block->xrefDatabase() : nullptr;
    block->close();
    if (attached == nullptr) return Korv::eNotApplicable;
    if (attached->getKvDbObjectId(id, false, mHandle) != Korv::eOk || id.isNull()) {
        id = KvDbObjectId();
        return Korv::eNotFound;
    }
    return Korv::eOk;
}

void KvDbXrefObjectId::setNull() {
    mBlock = KvDbObjectId();
    mHandle = KvDbHandle();
}

Korv::ErrorStatus kvdbCheckCount(KvDbDwgFiler* filer, uint64_t count, uint64_t minBytesPerElement) {
    if (filer == nullptr) return Korv::eNullPointer;
    const uint64_t left = filer->bytesLeft();
    if (left == UINT64_MAX || count == 0) return Korv::eOk;
    if (minBytesPerElement == 0) minBytesPerElement = 1;
    if (count > left / minBytesPerElement) {
        filer->setFilerStatus(Korv::eFileCorrupt);
        return Korv::eFileCorrupt;
    }
    return Korv::eOk;
}

namespace {
std::map<int, std::function<void(KvDbDatabase*)>>& resolveHandlers() {
    static std::map<int, std::function<void(KvDbDatabase*)>> handlers;
    return handlers;
}
} // namespace

int kvdbAddXrefResolveHandler(std::function<void(KvDbDatabase*)> handler) {
    static int next = 0;
    resolveHandlers()[++next] = std::move(handler);
    return next;
}

void kvdbRemoveXrefResolveHandler(int key) { resolveHandlers().erase(key); }

void kvdbNotifyXrefsResolved(KvDbDatabase* db) {
    // A copy: a handler may remove itself.
    auto handlers = resolveHandlers();
    for (auto& h : handlers)
        if (h.second) h.second(db);
}
