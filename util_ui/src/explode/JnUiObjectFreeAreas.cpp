/// \file The object-free copy's area objects: each area room, room group and floor area gets a
/// numbered block of what it shows in top view and an invisible reference, made in the working
/// drawing for the copy and undone with the preparation; in the copy the references are shown
/// and the contents take the reference's layer.
#include <string>
#include <vector>

#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaUtilUi/ZevaUtilUiStatus.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbStatus.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaUtilUi/JnUiObjectFreeJob.h"
#include "ZevaUtilUi/ZevaUiExplodeStream.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGePoint2d.h"
#include "kvrx/KvRxObject.h"
#include "qelbase/QelAppServices.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {

enum AreaKind { kAreaNone, kAreaRoom, kAreaFloor, kAreaGroup, kAreaIdentifier };

AreaKind areaKindOf(const KvDbObject* object) {
    const KvRxClass* type = object->isA();
    const auto is = [type](const wchar_t* name) {
        const KvRxClass* cls = kvrxFindKvRxClass(name);
        return cls != nullptr && cls == type;
    };
    if (is(L"ZevaDbAreaRoom")) return kAreaRoom;
    if (is(L"ZevaDbFloorArea")) return kAreaFloor;
    if (is(L"ZevaDbRoomGroup")) return kAreaGroup;
    if (is(L"ZevaDbSurfaceId") || is(L"ZevaDbQuantityId")) return kAreaIdentifier;
    return kAreaNone;
}

// Whether a block name is that of an area-object block of one of the classes (registered ones).
bool areaBlockNamed(const std::wstring& name, std::initializer_list<const wchar_t*> classes) {
    for (const wchar_t* cls : classes)
        if (kvrxFindKvRxClass(cls) != nullptr && name.rfind(cls, 0) == 0) return true;
    return false;
}

// The area-object blocks of the drawing whose names begin with one of the classes.
std::vector<KvDbObjectId> areaBlocks(KvDbDatabase* db, std::initializer_list<const wchar_t*> classes) {
    std::vector<KvDbObjectId> ids;
    KvDbBlockTable* table = nullptr;
    if (db == nullptr || db->getBlockTable(table, KvDb::kForRead) != Korv::eOk) return ids;
    KvDbSymbolTableIterator* it = nullptr;
    if (table->newIterator(it) == Korv::eOk) {
        for (; !it->done(); it->step()) {
            KvDbSymbolTableRecord* record = nullptr;
            if (it->getRecord(record, KvDb::kForRead) != Korv::eOk) continue;
            if (areaBlockNamed(record->name(), classes)) ids.push_back(record->objectId());
            record->close();
        }
        delete it;
    }
    table->close();
    return ids;
}

// The hatching switches set for one kind and back again, with undo recording off, so that the
// drawing's own settings never change: also when the drawing throws in between.
class AreaHatchingScope {
public:
    AreaHatchingScope(KvDbDatabase* db, AreaKind kind) : mDb(db) {
        ZevaIfAreas* areas = queryIfAreas();
        if (areas == nullptr || !areas->getHatching(mRooms, mFloors, mGroups)) return;
        mSet = true;
        apply(kind == kAreaRoom, kind == kAreaFloor, kind != kAreaRoom && kind != kAreaFloor);
    }
    ~AreaHatchingScope() {
        if (mSet) apply(mRooms, mFloors, mGroups);
    }
    AreaHatchingScope(const AreaHatchingScope&) = delete;
    AreaHatchingScope& operator=(const AreaHatchingScope&) = delete;

private:
    void apply(bool rooms, bool floors, bool groups) {
        ZevaIfAreas* areas = queryIfAreas();
        if (areas == nullptr) return;
        const bool undoWas = mDb->undoRecording();
        mDb->disableUndoRecording(true);
        (void)areas->setHatching(rooms, floors, groups);
        mDb->setUndoRecording(undoWas);
    }
    KvDbDatabase* mDb;
    bool mSet = false;
    bool mRooms = false, mFloors = false, mGroups = false;
};

// One closed polyline per ring of the room's contour, with the traits of `like`.
void areaAddContourPolylines(const QelGeProfile& profile, KvDbBlockTableRecord* block, const KvDbEntity* like) {
    for (int r = 0; r < profile.numRings(); ++r) {
        KvArray<KvGePoint2d> points;
        KvArray<double> bulges;
        profile.ringAt(r)->getVertices(points, bulges);
        // A closed ring lists its start again at the end.
        if (points.length() > 1 && points[0].isEqualTo(points[points.length() - 1])) {
            points.removeLast();
            if (bulges.length() > points.length()) bulges.removeLast();
        }
        auto* polyline = new KvDbPolyline;
        for (int i = 0; i < points.length(); ++i)
            (void)polyline->addVertexAt(static_cast<unsigned>(i), points[i], i < bulges.length() ? bulges[i] : 0.0);
        polyline->setClosed(true);
        ZevaUiExplodeStream::takeProperties(polyline, like);
        if (block->appendKvDbEntity(polyline) != Korv::eOk) {
            delete polyline;
            return;
        }
        polyline->close();
    }
}

// The lines and arcs of a room's contour give way to closed polylines of the contour.
void areaReplaceContourCurves(const KvDbEntity* object, ZevaUiOutputMap& outputMap, KvDbBlockTableRecord* block) {
    ZevaIfAreas* areas = queryIfAreas();
    QelGeProfile profile;
    if (areas == nullptr || areas->getAreaProfile(object, profile) != Korv::eOk) return;
    bool added = false;
    for (auto it = outputMap.begin(); it != outputMap.end();) {
        KvDbEntity* entity = it->second;
        const bool curve = entity->isA() == KvDbLine::desc() || entity->isA() == KvDbArc::desc();
        if (!curve || !JnUiObjectFreeJob::isContourCurve(profile, entity)) {
            ++it;
            continue;
        }
        if (!added) areaAddContourPolylines(profile, block, entity);
        added = true;
        delete entity;
        it = outputMap.erase(it);
    }
}

} // namespace

bool JnUiObjectFreeJob::isContourCurve(const QelGeProfile& profile, const KvDbEntity* entity) {
    const KvDbCurve* curve = KvDbCurve::cast(entity);
    if (curve == nullptr) return false;
    KvGePoint3d start, end, middle;
    double param = 0, length = 0;
    if (curve->getStartPoint(start) != Korv::eOk || curve->getEndPoint(end) != Korv::eOk ||
        curve->getEndParam(param) != Korv::eOk || curve->getDistAtParam(param, length) != Korv::eOk ||
        curve->getPointAtDist(length / 2, middle) != Korv::eOk)
        return false;
    for (const KvGePoint3d& p : {start, end, middle})
        if (profile.pointLocation(KvGePoint2d(p.x, p.y)) != QelGeProfile::kOnBoundary) return false;
    return true;
}

bool JnUiObjectFreeJob::isDroppedHatch(const KvDbEntity* object) const {
    ZevaIfAreas* areas = queryIfAreas();
    if (!settings.neglectAreas || areas == nullptr || object == nullptr) return false;
    bool rooms = false, floors = false, groups = false;
    if (!areas->getHatching(rooms, floors, groups)) return false;
    switch (areaKindOf(object)) {
    case kAreaRoom: return !rooms;
    case kAreaFloor: return !floors;
    case kAreaGroup: return !groups;
    default: return false;
    }
}

Korv::ErrorStatus JnUiObjectFreeJob::drawAreaObject(KvDbBlockTableRecord* block, KvDbEntity* object) {
    KvDbDatabase* db = object->database();
    if (db == nullptr) return Korv::eNoDrawing;
    ZevaUiOutputMap outputMap;
    ZevaUiConversionJob::resetClassSets();
    QelDbDispRepConfig* config = ZevaUiConversionJob::openDisplayConfiguration(db);
    if (config == nullptr) return Korv::eNothingThere;
    // The set of the top view; a configuration without one draws with no set.
    const KvDbObjectId topSet = config->getDisplayRepSet(KvGeVector3d::kZAxis, KvGeVector3d::kZAxis);
    config->close();
    // Whatever drops a hatch is decided by the drawing's own switches, before they are forced.
    const bool dropHatches = isDroppedHatch(object);
    try {
        AreaHatchingScope hatching(db, areaKindOf(object));
        ZevaUiExplodeStream stream(db, nullptr, &outputMap, true, false, true, false);
        stream.pushTransform(KvGeMatrix3d::kIdentity);
        stream.pushDisplaySet(topSet);
        stream.stream(object, true);
    } catch (...) {
        for (auto& entry : outputMap) delete entry.second;
        throw;
    }
    if (outputMap.empty()) return Korv::eOk;
    if (areaKindOf(object) == kAreaRoom) areaReplaceContourCurves(object, outputMap, block);
    for (auto& [key, entity] : outputMap) {
        if (dropHatches && KvDbHatch::cast(entity) != nullptr) {
            delete entity;
            continue;
        }
        if (block->appendKvDbEntity(entity) != Korv::eOk) delete entity;
        else entity->close();
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnUiObjectFreeJob::makeAreaObjectBlock(KvDbEntity* object, KvDbBlockTableRecord* owner) {
    KvDbDatabase* db = object->database();
    if (db == nullptr) return Korv::eNoDrawing;
    KvDbBlockTable* table = nullptr;
    if (Korv::ErrorStatus es = db->getBlockTable(table, KvDb::kForWrite); es != Korv::eOk) return es;
    auto* record = new KvDbBlockTableRecord;
    (void)record->setName(QzDbUtils::firstFreeBlockName(table, object->isA()->name()).c_str());
    KvDbObjectId recordId;
    if (Korv::ErrorStatus es = table->add(recordId, record); es != Korv::eOk) {
        table->close();
        delete record;
        return es;
    }
    table->close();
    // Nothing may stay open when drawing fails: the preparation's undo refuses to run then.
    try {
        (void)drawAreaObject(record, object);
    } catch (...) {
        record->close();
        throw;
    }
    if (!owner->isWriteEnabled())
        if (Korv::ErrorStatus es = owner->upgradeOpen(); es != Korv::eOk) {
            record->close();
            return es;
        }
    auto* reference = new KvDbBlockReference(KvGePoint3d::kOrigin, recordId);
    reference->setDatabaseDefaults(db);
    ZevaUiExplodeStream::takeProperties(reference, object);
    (void)reference->setVisibility(1, true);
    Korv::ErrorStatus es = owner->appendKvDbEntity(reference);
    if (es != Korv::eOk) delete reference;
    else reference->close();
    record->close();
    return es;
}

Korv::ErrorStatus JnUiObjectFreeJob::convertAreaObjects(KvDbDatabase* db) {
    if (db == nullptr) return Korv::eBadInput;
    std::vector<KvDbObjectId> blocks;
    std::vector<std::wstring> names;
    if (Korv::ErrorStatus es = QelAppServices::listBlocks(db, 1, blocks, names); es != Korv::eOk) return es;
    Korv::ErrorStatus result = Korv::eOk;
    for (KvDbObjectId blockId : blocks) {
        KvDbBlockTableRecord* block = nullptr;
        std::vector<KvDbObjectId> entities;
        if (Korv::ErrorStatus es = openBlockForWalk(blockId, block, entities); es != Korv::eOk) return es;
        for (KvDbObjectId id : entities) {
            KvDbEntity* entity = nullptr;
            if (kvdbOpenObject(entity, id, KvDb::kForRead) != Korv::eOk) {
                block->close();
                return ZevaUtilUi::eBlockEntityNotOpened;
            }
            const AreaKind kind = areaKindOf(entity);
            if (kind == kAreaRoom || kind == kAreaFloor || kind == kAreaGroup) {
                try {
                    zeva::keepFirstFailure(result, makeAreaObjectBlock(entity, block));
                } catch (...) {
                    entity->close();
                    block->close();
                    throw;
                }
            }
            if (kind == kAreaIdentifier)
                if (ZevaIfAreas* areas = queryIfAreas()) {
                    KvDbObjectId replacement;
                    zeva::keepFirstFailure(result, areas->createIdentifierReplacement(block, entity, replacement));
                }
            entity->close();
        }
        block->close();
    }
    return result;
}

Korv::ErrorStatus JnUiObjectFreeJob::showAreaObjectBlocks(KvDbDatabase* db) {
    // Every block is tried; the first failure is the result, so that a reference left hidden
    // (its area object would be missing from the file) is never hidden by a later success.
    Korv::ErrorStatus result = Korv::eOk;
    for (KvDbObjectId blockId : areaBlocks(db, {L"ZevaDbAreaRoom", L"ZevaDbFloorArea", L"ZevaDbRoomGroup",
                                                L"ZevaDbQuantityId", L"ZevaDbSurfaceId"})) {
        KvDbBlockTableRecord* block = nullptr;
        Korv::ErrorStatus es = kvdbOpenObject(block, blockId, KvDb::kForRead);
        if (es != Korv::eOk) {
            zeva::keepFirstFailure(result, es);
            continue;
        }
        KvDbObjectIdArray references;
        es = block->getBlockReferenceIds(references);
        block->close();
        if (es == Korv::eOk && references.length() > 0) {
            KvDbEntity* reference = nullptr;
            es = kvdbOpenObject(reference, references[0], KvDb::kForWrite);
            if (es == Korv::eOk) {
                es = reference->setVisibility(0, true);
                reference->close();
            }
        }
        zeva::keepFirstFailure(result, es);
    }
    return result;
}

Korv::ErrorStatus JnUiObjectFreeJob::assignAreaBlockLayers(KvDbDatabase* db) {
    Korv::ErrorStatus result = Korv::eOk;
    for (KvDbObjectId blockId : areaBlocks(db, {L"ZevaDbAreaRoom", L"ZevaDbFloorArea", L"ZevaDbRoomGroup"})) {
        KvDbBlockTableRecord* block = nullptr;
        Korv::ErrorStatus es = kvdbOpenObject(block, blockId, KvDb::kForRead);
        if (es == Korv::eOk) {
            es = assignBlockLayer(block);
            block->close();
        }
        zeva::keepFirstFailure(result, es);
    }
    return result;
}

Korv::ErrorStatus JnUiObjectFreeJob::assignBlockLayer(KvDbBlockTableRecord* block) {
    if (block == nullptr) return Korv::eBadInput;
    KvDbObjectIdArray references;
    if (Korv::ErrorStatus es = block->getBlockReferenceIds(references); es != Korv::eOk) return es;
    if (references.length() == 0) return Korv::eOk;
    KvDbObjectId layer;
    {
        KvDbEntity* reference = nullptr;
        if (Korv::ErrorStatus es = kvdbOpenObject(reference, references[0], KvDb::kForRead); es != Korv::eOk) return es;
        if (KvDbBlockReference::cast(reference) != nullptr) layer = reference->layerId();
        reference->close();
    }
    if (layer.isNull()) return Korv::eOk;
    std::vector<KvDbObjectId> entities;
    KvDbBlockTableRecordIterator* it = nullptr;
    if (block->newIterator(it) == Korv::eOk) {
        for (; !it->done(); it->step()) {
            KvDbObjectId id;
            if (it->getEntityId(id) == Korv::eOk) entities.push_back(id);
        }
        delete it;
    }
    Korv::ErrorStatus result = Korv::eOk;
    for (KvDbObjectId id : entities) {
        KvDbEntity* entity = nullptr;
        Korv::ErrorStatus es = kvdbOpenObject(entity, id, KvDb::kForRead);
        if (es == Korv::eOk) {
            if (entity->layer() == L"0") {
                es = entity->upgradeOpen();
                if (es == Korv::eOk) es = entity->setLayer(layer, true);
                if (es == Korv::eOk && KvDbHatch::cast(entity) != nullptr) es = moveToSuffixLayer(entity);
            }
            entity->close();
        }
        zeva::keepFirstFailure(result, es);
    }
    return result;
}
