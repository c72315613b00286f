/// \file The external-reference keeper. Host calls inside the loops may fail: the entry is
/// skipped and the walk goes on; only a missing drawing or block table ends an operation.
#include "ZevaUtilUi/JnUiXRefKeeper.h"

#include <algorithm>
#include <memory>
#include <set>

#include "kvcore/KvEdXref.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelAppServices.h"

namespace {

KvDbDatabase* keeperDb(KvDbDatabase* db) {
    return db != nullptr ? db : kvdbHostApplicationServices()->workingDatabase();
}

// Each recorded name once, in the order of the record.
std::vector<std::wstring> keeperDistinct(const std::vector<std::wstring>& names) {
    std::vector<std::wstring> out;
    for (const std::wstring& n : names)
        if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    return out;
}

} // namespace

JnUiXRefKeeper& JnUiXRefKeeper::instance() {
    static JnUiXRefKeeper keeper;
    return keeper;
}

void JnUiXRefKeeper::clear() {
    names.clear();
    paths.clear();
    insertionPoints.clear();
    scales.clear();
    rotations.clear();
    owners.clear();
}

Korv::ErrorStatus JnUiXRefKeeper::listXRefBlocks(std::vector<KvDbObjectId>& ids, std::vector<std::wstring>& blockNames,
                                                 KvDbDatabase* db) {
    ids.clear();
    blockNames.clear();
    db = keeperDb(db);
    if (db == nullptr) return Korv::eNoDrawing;
    return QelAppServices::listBlocks(db, 2, ids, blockNames);
}

Korv::ErrorStatus JnUiXRefKeeper::collect(KvDbDatabase* db) {
    db = keeperDb(db);
    if (db == nullptr) return Korv::eNoDrawing;
    std::vector<KvDbObjectId> ids;
    std::vector<std::wstring> blockNames;
    (void)listXRefBlocks(ids, blockNames, db); // no listing: nothing to keep
    clear();
    KvDbBlockTable* table = nullptr;
    if (Korv::ErrorStatus es = db->getBlockTable(table, KvDb::kForRead); es != Korv::eOk) return es;
    // References that lie inside the definition of another external reference.
    std::set<KvDbObjectId> nested;
    for (const std::wstring& name : blockNames) {
        KvDbSymbolTableRecord* raw = nullptr;
        if (table->getAt(name.c_str(), raw, KvDb::kForRead) != Korv::eOk) continue;
        if (auto* block = KvDbBlockTableRecord::cast(raw)) {
            KvDbBlockTableRecordIterator* it = nullptr;
            if (block->newIterator(it) == Korv::eOk) {
                std::unique_ptr<KvDbBlockTableRecordIterator> owned(it);
                for (; !it->done(); it->step()) {
                    KvDbEntity* e = nullptr;
                    if (it->getEntity(e, KvDb::kForRead) != Korv::eOk) continue;
                    if (e->isA() == KvDbBlockReference::desc()) nested.insert(e->objectId());
                    e->close();
                }
            }
        }
        raw->close();
    }
    for (const std::wstring& name : blockNames) {
        KvDbSymbolTableRecord* raw = nullptr;
        if (table->getAt(name.c_str(), raw, KvDb::kForRead) != Korv::eOk) continue;
        auto* block = KvDbBlockTableRecord::cast(raw);
        // An unloaded or unread reference could not be attached again: it is left alone.
        const int status = block != nullptr ? block->xrefStatus() : 0;
        KvDbObjectIdArray refs;
        const bool keep =
            block != nullptr && status == 1 && block->getBlockReferenceIds(refs, true, false) == Korv::eOk;
        const std::wstring path = block != nullptr ? block->pathName() : std::wstring();
        raw->close();
        if (!keep) continue;
        for (int i = 0; i < refs.length(); ++i) {
            if (nested.count(refs[i]) != 0) {
                names.push_back(name);
                paths.emplace_back();
                insertionPoints.emplace_back();
                scales.emplace_back();
                rotations.push_back(0.0);
                owners.emplace_back();
                continue;
            }
            KvDbBlockReference* ref = nullptr;
            if (kvdbOpenObject(ref, refs[i], KvDb::kForRead) != Korv::eOk) continue;
            names.push_back(name);
            paths.push_back(path);
            insertionPoints.push_back(ref->position());
            scales.push_back(ref->scaleFactors());
            rotations.push_back(ref->rotation());
            owners.push_back(ref->ownerId());
            ref->close();
        }
    }
    table->close();
    return Korv::eOk;
}

Korv::ErrorStatus JnUiXRefKeeper::detachAll(KvDbDatabase* db) {
    db = keeperDb(db);
    if (db == nullptr) return Korv::eNoDrawing;
    for (const std::wstring& name : keeperDistinct(names))
        (void)kvedXrefDetach(name.c_str(), true, db); // gone already: fine
    return Korv::eOk;
}

Korv::ErrorStatus JnUiXRefKeeper::bindAll(bool insert, KvDbDatabase* db) {
    db = keeperDb(db);
    if (db == nullptr) return Korv::eNoDrawing;
    for (const std::wstring& name : keeperDistinct(names))
        (void)kvedXrefBind(name.c_str(), insert, true, db); // as detach
    return Korv::eOk;
}

Korv::ErrorStatus JnUiXRefKeeper::reattach(KvDbDatabase* db) {
    db = keeperDb(db);
    if (db == nullptr) return Korv::eNoDrawing;
    KvDbBlockTable* table = nullptr;
    if (Korv::ErrorStatus es = db->getBlockTable(table, KvDb::kForRead); es != Korv::eOk) return es;
    // What binding left of each block goes, with its references.
    for (const std::wstring& name : keeperDistinct(names)) {
        KvDbSymbolTableRecord* raw = nullptr;
        if (table->getAt(name.c_str(), raw, KvDb::kForWrite) != Korv::eOk) continue;
        if (auto* block = KvDbBlockTableRecord::cast(raw)) {
            KvDbObjectIdArray refs;
            if (block->getBlockReferenceIds(refs, true, false) == Korv::eOk)
                for (int i = 0; i < refs.length(); ++i) {
                    KvDbEntity* ref = nullptr;
                    if (kvdbOpenObject(ref, refs[i], KvDb::kForWrite) != Korv::eOk) continue;
                    (void)ref->erase();
                    ref->close();
                }
        }
        (void)raw->erase();
        raw->close();
    }
    table->close();
    // One attach per file, then each reference back into the block that held it.
    const size_t count =
        std::min({names.size(), paths.size(), insertionPoints.size(), scales.size(), rotations.size(), owners.size()});
    for (const std::wstring& name : keeperDistinct(names)) {
        KvDbObjectId blockId;
        for (size_t i = 0; i < count; ++i) {
            if (names[i] != name || paths[i].empty()) continue;
            if (blockId.isNull() && kvedXrefAttach(paths[i].c_str(), name.c_str(), &blockId, nullptr, nullptr, nullptr,
                                                   nullptr, true, db, nullptr) != Korv::eOk)
                break;
            auto* ref = new KvDbBlockReference(insertionPoints[i], blockId);
            (void)ref->setScaleFactors(scales[i]); // recorded from a valid reference
            (void)ref->setRotation(rotations[i]);
            KvDbBlockTableRecord* owner = nullptr;
            if (kvdbOpenObject(owner, owners[i], KvDb::kForWrite) != Korv::eOk &&
                kvdbOpenObject(owner, db->modelSpaceId(), KvDb::kForWrite) != Korv::eOk) {
                delete ref;
                continue;
            }
            KvDbObjectId made;
            if (owner->appendKvDbEntity(made, ref) == Korv::eOk) ref->close();
            else delete ref;
            owner->close();
        }
    }
    return Korv::eOk;
}
