/// \file The object-free copy's plain host objects in place of the system's entities: symbol
/// lines and detail markers as numbered blocks of their parts, field texts as their parts,
/// virtual room boundaries as lines from the areas module.
#include <string>

#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaUtilDb/ZevaDbDetailMarker.h"
#include "ZevaUtilDb/ZevaDbMText.h"
#include "ZevaUtilDb/ZevaDbSymLine.h"
#include "ZevaUtilUi/JnUiObjectFreeJob.h"
#include "ZevaUtilUi/ZevaUiExplodeStream.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvrx/KvRxObject.h"

namespace {

// Deletes the entities of an explode list that nobody took.
void replaceDeleteRest(KvArray<void*>& parts, int from) {
    for (int i = from; i < parts.length(); ++i) delete static_cast<KvDbObject*>(parts[i]);
}

Korv::ErrorStatus replaceOpenForWrite(KvDbObject* object) {
    return object->isWriteEnabled() ? Korv::eOk : object->upgradeOpen();
}

} // namespace

Korv::ErrorStatus JnUiObjectFreeJob::replaceSystemEntity(KvDbBlockTableRecord* owner, KvDbEntity* entity,
                                                         KvDbObjectId& id) {
    id = KvDbObjectId();
    if (owner == nullptr || entity == nullptr) return Korv::eBadInput;
    const KvRxClass* type = entity->isA();
    const KvRxClass* roofWindow = kvrxFindKvRxClass(L"ZevaDbRoofWindow");
    const KvRxClass* dormer = kvrxFindKvRxClass(L"ZevaDbDormer");
    if ((roofWindow != nullptr && type == roofWindow) || (dormer != nullptr && type == dormer)) {
        // Without the roof module they leave the copy without a replacement.
        ZevaIfDormex* roof = queryIfDormex();
        if (roof == nullptr) return Korv::eOk;
        return type == roofWindow ? roof->convertRoofWindowToWindow(owner, entity, id)
                                  : roof->convertDormerToLayoutGrid(owner, entity, id);
    }
    if (type == ZevaDbSymLine::desc() || type == ZevaDbDetailMarker::desc())
        return explodeToNumberedBlock(owner, entity, id);
    if (type == ZevaDbMText::desc()) return explodeIntoOwnerBlock(owner, entity, id);
    if (const KvRxClass* boundary = kvrxFindKvRxClass(L"ZevaDbVB"); boundary != nullptr && type == boundary) {
        ZevaIfAreas* areas = queryIfAreas();
        if (areas == nullptr) return Korv::eOk;
        return areas->convertVBToLine(owner, entity, id);
    }
    // Every other system class leaves the copy without a replacement.
    return Korv::eOk;
}

Korv::ErrorStatus JnUiObjectFreeJob::explodeToNumberedBlock(KvDbBlockTableRecord* owner, KvDbEntity* entity,
                                                            KvDbObjectId& id) {
    id = KvDbObjectId();
    if (owner == nullptr || entity == nullptr) return Korv::eBadInput;
    KvDbDatabase* db = entity->database();
    if (db == nullptr) return Korv::eNoDrawing;
    const KvDbPolyline* path = nullptr;
    std::wstring base;
    if (entity->isA() == ZevaDbSymLine::desc()) {
        path = static_cast<const KvDbPolyline*>(entity);
        base = L"SymLine";
    } else if (entity->isA() == ZevaDbDetailMarker::desc()) {
        path = static_cast<const KvDbPolyline*>(entity);
        base = L"DetailMarker";
    }
    KvArray<void*> parts;
    KvGePoint3d insertion = KvGePoint3d::kOrigin;
    if (path != nullptr) {
        if (entity->explode(parts) != Korv::eOk) {
            replaceDeleteRest(parts, 0);
            return Korv::eOk; // nothing to show: no block either
        }
        if (path->getPointAt(0, insertion) != Korv::eOk) insertion = KvGePoint3d::kOrigin;
    }
    if (parts.length() == 0) return Korv::eOk;

    KvDbBlockTable* table = nullptr;
    if (Korv::ErrorStatus es = db->getBlockTable(table, KvDb::kForWrite); es != Korv::eOk) {
        replaceDeleteRest(parts, 0);
        return es;
    }
    auto* record = new KvDbBlockTableRecord;
    (void)record->setName(QzDbUtils::firstFreeBlockName(table, base).c_str());
    KvDbObjectId recordId;
    if (Korv::ErrorStatus es = table->add(recordId, record); es != Korv::eOk) {
        table->close();
        delete record;
        replaceDeleteRest(parts, 0);
        return es;
    }
    table->close();
    KvGeMatrix3d toOrigin;
    toOrigin.setToTranslation(KvGePoint3d::kOrigin - insertion);
    for (int i = 0; i < parts.length(); ++i) {
        auto* part = KvDbEntity::cast(static_cast<KvDbObject*>(parts[i]));
        if (part == nullptr) {
            delete static_cast<KvDbObject*>(parts[i]);
            continue;
        }
        (void)part->transformBy(toOrigin);
        if (record->appendKvDbEntity(part) != Korv::eOk) delete part;
        else part->close();
    }
    record->close();

    if (Korv::ErrorStatus es = replaceOpenForWrite(owner); es != Korv::eOk) return es;
    auto* reference = new KvDbBlockReference(KvGePoint3d::kOrigin, recordId);
    reference->setDatabaseDefaults(db);
    ZevaUiExplodeStream::takeProperties(reference, entity);
    (void)reference->setPosition(insertion);
    KvDbObjectId made;
    if (Korv::ErrorStatus es = owner->appendKvDbEntity(made, reference); es != Korv::eOk) {
        delete reference;
        return es;
    }
    reference->close();
    id = made;
    return Korv::eOk;
}

Korv::ErrorStatus JnUiObjectFreeJob::explodeIntoOwnerBlock(KvDbBlockTableRecord* owner, KvDbEntity* entity,
                                                           KvDbObjectId& id) {
    id = KvDbObjectId();
    if (owner == nullptr || entity == nullptr) return Korv::eBadInput;
    if (entity->database() == nullptr) return Korv::eNoDrawing;
    if (entity->isA() != ZevaDbMText::desc()) return Korv::eBadInput;
    if (Korv::ErrorStatus es = replaceOpenForWrite(owner); es != Korv::eOk) return es;
    KvArray<void*> parts;
    if (Korv::ErrorStatus es = entity->explode(parts); es != Korv::eOk) {
        replaceDeleteRest(parts, 0);
        return es;
    }
    Korv::ErrorStatus es = Korv::eOk;
    for (int i = 0; i < parts.length(); ++i) {
        auto* part = KvDbEntity::cast(static_cast<KvDbObject*>(parts[i]));
        if (part == nullptr) {
            delete static_cast<KvDbObject*>(parts[i]);
            continue;
        }
        KvDbObjectId made;
        es = owner->appendKvDbEntity(made, part);
        if (es != Korv::eOk) {
            delete part;
            continue;
        }
        part->close();
        id = made;
    }
    return es;
}
