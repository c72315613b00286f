/// \file The detail detach's output in the current drawing: the detail block with its reference,
/// the label text, and the erasure of what a run made for a moment.
#include <set>
#include <string>

#include <sys/stat.h>

#include "ZevaUtilUi/QzUi2DUtils.h"
#include "ZevaUtilUi/QzUiDetachManager.h"
#include "ZevaUtilUi/ZevaUiConversionJob.h"
#include "kvbase/WinPath.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"

namespace {

// The blocks the detach made in this session: only these may go again with their reference.
std::set<KvDbObjectId>& detachMadeBlocks() {
    static std::set<KvDbObjectId> made;
    return made;
}

bool detachBlockHasLiveReference(const KvDbBlockTableRecord* block) {
    KvDbObjectIdArray refs;
    if (block->getBlockReferenceIds(refs) != Korv::eOk) return true; // unknown: keep it
    for (const KvDbObjectId& ref : refs)
        if (!ref.isErased()) return true;
    return false;
}

} // namespace

Korv::ErrorStatus appendToSpace(KvDbDatabase* db, KvDbEntity* entity, KvDbObjectId& id) {
    if (db == nullptr) return Korv::eNoDrawing;
    const KvDbObjectId spaceId = QzUi2DUtils::instance()->isPaperSpace() ? db->paperSpaceId() : db->modelSpaceId();
    KvDbBlockTableRecord* space = nullptr;
    if (const Korv::ErrorStatus es = kvdbOpenObject(space, spaceId, KvDb::kForWrite); es != Korv::eOk) return es;
    const Korv::ErrorStatus es = space->appendKvDbEntity(id, entity);
    space->close();
    if (es == Korv::eOk) entity->close();
    return es;
}

std::wstring uniqueDrawingPath(const std::wstring& path) {
    auto exists = [](const std::wstring& candidate) {
        struct stat info {};
        return ::stat(kv::WinPath::toNative(candidate).c_str(), &info) == 0;
    };
    std::wstring candidate = path + L".dwg";
    for (int n = 1; exists(candidate); ++n) candidate = path + L"_" + std::to_wstring(n) + L".dwg";
    return candidate;
}

Korv::ErrorStatus eraseDeep(const KvDbObjectId& id) {
    KvDbObject* object = nullptr;
    if (const Korv::ErrorStatus es = kvdbOpenObject(object, id, KvDb::kForWrite); es != Korv::eOk) return es;
    if (auto* reference = KvDbBlockReference::cast(object)) {
        const KvDbObjectId blockId = reference->blockTableRecord();
        (void)reference->erase();
        reference->close();
        // The block follows only when this detach made it and nothing else still shows it.
        KvDbBlockTableRecord* block = nullptr;
        if (detachMadeBlocks().count(blockId) == 0 || kvdbOpenObject(block, blockId, KvDb::kForRead) != Korv::eOk)
            return Korv::eOk;
        const bool used = detachBlockHasLiveReference(block);
        block->close();
        return used ? Korv::eOk : eraseDeep(blockId);
    }
    if (auto* block = KvDbBlockTableRecord::cast(object)) {
        std::vector<KvDbObjectId> inside;
        KvDbBlockTableRecordIterator* raw = nullptr;
        if (block->newIterator(raw) == Korv::eOk) {
            for (; !raw->done(); raw->step()) {
                KvDbObjectId each;
                if (raw->getEntityId(each) == Korv::eOk) inside.push_back(each);
            }
            delete raw;
        }
        block->close();
        for (const KvDbObjectId& each : inside) (void)eraseDeep(each);
        if (kvdbOpenObject(object, id, KvDb::kForWrite) != Korv::eOk) return Korv::eOk;
        detachMadeBlocks().erase(id);
    }
    (void)object->erase();
    object->close();
    return Korv::eOk;
}

Korv::ErrorStatus QzUiDetachManager::buildBlock(KvDbObjectId& referenceId) {
    referenceId = KvDbObjectId();
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Korv::eNoDrawing;
    ZevaUiOutputMap moved;
    for (const auto& entry : entities) {
        auto* copy = static_cast<KvDbEntity*>(entry.second->clone());
        // Every entity of the detail, hatches and texts too, moves by the same offset.
        (void)copy->transformBy(transform); // a class that cannot move stays as it is
        moved.emplace(entry.first, copy);
    }
    auto dropMoved = [&]() {
        for (auto& entry : moved) delete entry.second;
        moved.clear();
    };
    ZevaUiConversionJob job(3);
    job.settings.buildingPartsToBlocks = convertToVmrBlocks;

    auto* record = new KvDbBlockTableRecord;
    KvDbBlockTable* table = nullptr;
    if (const Korv::ErrorStatus es = db->getBlockTable(table, KvDb::kForWrite); es != Korv::eOk) {
        delete record;
        dropMoved();
        return es;
    }
    CString name = label;
    for (int n = 1; table->has(name.GetString()); ++n) name.Format(L"%s_%d", label.GetString(), n);
    label = name;
    KvDbObjectId blockId;
    Korv::ErrorStatus es = record->setName(name.GetString());
    if (es == Korv::eOk) es = table->add(blockId, record);
    if (es != Korv::eOk) delete record;
    else record->close();
    table->close();
    if (es != Korv::eOk || blockId.isNull()) {
        dropMoved();
        return es;
    }
    detachMadeBlocks().insert(blockId);

    KvDbBlockTableRecord* block = nullptr;
    if ((es = kvdbOpenObject(block, blockId, KvDb::kForWrite)) != Korv::eOk) {
        dropMoved();
        return es;
    }
    ZevaUiObjectBlockMap objectBlocks;
    if (convertToVmrBlocks) {
        (void)job.createObjectBlocks(db, moved, objectBlocks);
        for (const auto& made : objectBlocks)
            if (made.second.block != nullptr) detachMadeBlocks().insert(made.second.block->objectId());
    }
    es = job.postObjectBlocks(block, moved, objectBlocks);
    dropMoved();

    auto* reference = new KvDbBlockReference(KvGePoint3d::kOrigin, blockId);
    (void)reference->setPosition(basePoint);
    KvGeMatrix3d scaling;
    scaling.setToScaling(scale, basePoint);
    (void)reference->transformBy(scaling);
    es = appendToSpace(db, reference, referenceId);
    if (es != Korv::eOk) {
        referenceId = KvDbObjectId();
        delete reference;
    }
    block->close();
    return es;
}

void QzUiDetachManager::createLabelText(const CString& styleName, const KvCmColor& color) {
    if (styleName.IsEmpty()) return;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return;
    KvDbTextStyleTable* styles = nullptr;
    if (db->getTextStyleTable(styles, KvDb::kForWrite) != Korv::eOk) return;
    double height = 0.2;
    KvDbObjectId styleId;
    KvDbTextStyleTableRecord* style = nullptr;
    if (styles->getAt(styleName.GetString(), style, KvDb::kForRead) == Korv::eOk) {
        // A style without a fixed size would give a text nobody sees.
        if (style->textSize() > 0) height = style->textSize();
        styleId = style->objectId();
        style->close();
    }
    styles->close();
    clearLabelText();
    labelText = new KvDbText(KvGePoint3d(0.1, 0.1, 0), label.GetString(), styleId, height);
    labelText->setDatabaseDefaults(db);
    labelText->setColor(color);
}

Korv::ErrorStatus QzUiDetachManager::outputToCurrentDrawing() {
    fileName = L"";
    KvDbObjectId reference;
    return buildBlock(reference);
}
