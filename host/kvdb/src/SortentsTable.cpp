// The draw order of a block's entities.
#include "kvdb/KvDbSortentsTable.h"

#include <algorithm>
#include <unordered_set>

#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbSymbolTable.h"

KV_DEFINE_MEMBERS_CREATABLE(KvDbSortentsTable, KvDbObject, 0, 0, 0, L"SORTENTSTABLE", nullptr)

KvDbSortentsTable::KvDbSortentsTable() = default;
KvDbSortentsTable::~KvDbSortentsTable() = default;

void KvDbSortentsTable::setBlockId(const KvDbObjectId& block) {
    assertWriteEnabled();
    mBlock = block;
}

namespace {
// Looked up once per entity: a drawing holds thousands of them, and every room placed
// moves itself in the order, so a scan per lookup would grow with the square of the block.
std::unordered_set<KvDbObjectId> idSet(const KvDbObjectIdArray& ids) {
    std::unordered_set<KvDbObjectId> set;
    set.reserve(static_cast<size_t>(ids.length()));
    for (int i = 0; i < ids.length(); ++i) set.insert(ids[i]);
    return set;
}
} // namespace

Korv::ErrorStatus KvDbSortentsTable::getFullDrawOrder(KvDbObjectIdArray& order) const {
    assertReadEnabled();
    order.setLogicalLength(0);
    KvDbBlockTableRecord* block = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(block, mBlock, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    const KvDbObjectIdArray entities = block->entityIds();
    block->close();
    // Listed entities still in the block first, in the table's order.
    const std::unordered_set<KvDbObjectId> inBlock = idSet(entities);
    std::unordered_set<KvDbObjectId> placed;
    placed.reserve(inBlock.size());
    for (int i = 0; i < mOrder.length(); ++i)
        if (inBlock.count(mOrder[i]) && placed.insert(mOrder[i]).second) order.append(mOrder[i]);
    for (int i = 0; i < entities.length(); ++i)
        if (placed.insert(entities[i]).second) order.append(entities[i]);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbSortentsTable::moveAbove(const KvDbObjectIdArray& ids, const KvDbObjectId& target) {
    assertWriteEnabled();
    KvDbObjectIdArray order;
    Korv::ErrorStatus es = getFullDrawOrder(order);
    if (es != Korv::eOk) return es;
    const std::unordered_set<KvDbObjectId> toMove = idSet(ids);
    if (!idSet(order).count(target) || toMove.count(target)) return Korv::eBadInput;
    KvDbObjectIdArray moved, rest;
    for (int i = 0; i < order.length(); ++i) (toMove.count(order[i]) ? moved : rest).append(order[i]);
    KvDbObjectIdArray result;
    for (int i = 0; i < rest.length(); ++i) {
        result.append(rest[i]);
        if (rest[i] == target) result.append(moved);
    }
    mOrder = result;
    return Korv::eOk;
}

Korv::ErrorStatus KvDbSortentsTable::setRelativeDrawOrder(const KvDbObjectIdArray& ids) {
    assertWriteEnabled();
    KvDbBlockTableRecord* block = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(block, mBlock, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    const std::unordered_set<KvDbObjectId> inBlock = idSet(block->entityIds());
    block->close();
    std::unordered_set<KvDbObjectId> listed;
    listed.reserve(static_cast<size_t>(ids.length()));
    for (int i = 0; i < ids.length(); ++i)
        if (!inBlock.count(ids[i]) || !listed.insert(ids[i]).second) return Korv::eBadInput;
    mOrder = ids;
    return Korv::eOk;
}

Korv::ErrorStatus KvDbSortentsTable::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvDbObject::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeSoftPointerId(mBlock);
    filer->writeInt32(mOrder.length());
    for (int i = 0; i < mOrder.length(); ++i) filer->writeSoftPointerId(mOrder[i]);
    return filer->filerStatus();
}

Korv::ErrorStatus KvDbSortentsTable::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = KvDbObject::dwgInFields(filer); es != Korv::eOk) return es;
    KvDbSoftPointerId block;
    filer->readSoftPointerId(&block);
    Korv::Int32 count = 0;
    filer->readInt32(&count);
    mBlock = block;
    mOrder.setLogicalLength(0);
    for (Korv::Int32 i = 0; i < count && filer->filerStatus() == Korv::eOk; ++i) {
        KvDbSoftPointerId id;
        filer->readSoftPointerId(&id);
        mOrder.append(id);
    }
    return filer->filerStatus();
}
