/// \file Surface numbers of area rooms: the room's record, numbering and
/// labelling its edges, keeping the label flags in step with the labels, fresh
/// numbers for copied rooms, and reading one edge's number.
#include <algorithm>
#include <set>
#include <vector>

#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbQuantityIdManager.h"
#include "ZevaQuantitiesDb/ZevaDbAnchors.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbQuantityId.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelEcsData.h"
#include "qelprofile/QelGeRing.h"
#include "qntids/QntIdSupport.h"
#include "roomcalc/JnDbQntRoomBoundary.h"

namespace {

// The host's status for "already there" (number 26).
constexpr Korv::ErrorStatus kRecordExists = Korv::eNullPointer;

const QzArray<KvDbHandle>& noPath() {
    static const QzArray<KvDbHandle> empty;
    return empty;
}

} // namespace

Korv::ErrorStatus JnDbQuantityIdManagerImp::getSurfaceIdXRecord(KvDbObject* object, ZevaDbSurfaceIdRecord*& record,
                                                                KvDb::OpenMode mode) {
    record = nullptr;
    if (object == nullptr) return Korv::eBadInput;
    if (!object->isReadEnabled() && !object->isWriteEnabled()) return Korv::eNeedsReadOpen;
    KvDbDictionary* dict = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(dict, object->extensionDictionary(), KvDb::kForRead); es != Korv::eOk)
        return es;
    KvDbObject* entry = nullptr;
    Korv::ErrorStatus es = dict->getAt(surfaceIdStyleName(), entry, mode);
    dict->close();
    if (es != Korv::eOk) return es;
    if (auto* found = ZevaDbSurfaceIdRecord::cast(entry)) {
        record = found;
        return Korv::eOk;
    }
    entry->close();
    return Korv::eWrongClass;
}

Korv::ErrorStatus JnDbQuantityIdManagerImp::getSurfaceIdXRecordById(const KvDbObjectId& id,
                                                                    ZevaDbSurfaceIdRecord*& record,
                                                                    KvDb::OpenMode mode) {
    record = nullptr;
    KvDbObject* object = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(object, id, KvDb::kForRead); es != Korv::eOk) return es;
    const Korv::ErrorStatus es = getSurfaceIdXRecord(object, record, mode);
    object->close();
    return es;
}

Korv::ErrorStatus JnDbQuantityIdManagerImp::ensureSurfaceIdRecord(KvDbObject* object) {
    if (object == nullptr) return Korv::eBadInput;
    if (!object->isWriteEnabled()) return Korv::eNeedsWriteOpen;
    if (object->extensionDictionary().isNull())
        if (Korv::ErrorStatus es = object->createExtensionDictionary(); es != Korv::eOk) return es;
    KvDbDictionary* dict = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(dict, object->extensionDictionary(), KvDb::kForRead); es != Korv::eOk)
        return es;
    if (dict->has(surfaceIdStyleName())) {
        dict->close();
        return kRecordExists;
    }
    Korv::ErrorStatus es = dict->upgradeOpen();
    if (es == Korv::eOk) {
        auto* record = new ZevaDbSurfaceIdRecord;
        KvDbObjectId id;
        es = dict->setAt(surfaceIdStyleName(), record, id);
        if (es != Korv::eOk) delete record;
        else record->close();
    }
    dict->close();
    return es;
}

bool JnDbQuantityIdManagerImp::isNumberedSurface(const KvDbObjectId& creator) {
    // Grid assemblies stand in a room's outline without a surface of their own.
    KvRxClass* excluded = kvrxFindKvRxClass(L"QelDbGridAssembly");
    if (excluded == nullptr || creator.isNull()) return true;
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, creator, KvDb::kForRead) != Korv::eOk) return true;
    const bool isExcluded = object->isKindOf(excluded);
    object->close();
    return !isExcluded;
}

Korv::ErrorStatus JnDbQuantityIdManagerImp::refreshSurfaceIdFlags(KvDbObject* room, const QzDbObjectId& identity) {
    if (room == nullptr) return Korv::eBadInput;
    KvArray<KvDbObjectId> labels;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbSurfaceId::desc(), true, true, true, true, false, labels);
    std::set<int> labelled;
    for (int i = 0; i < labels.length(); ++i) {
        ZevaDbSurfaceId* label = nullptr;
        if (ZevaDbSurfaceId::open(label, labels[i], KvDb::kForRead) != Korv::eOk) continue;
        if (label->entityId() == room->objectId() &&
            qntids::sameReference(label->xrefHandle(), label->refPath(), identity)) {
            const int index = label->edgeIndex();
            if (index >= 0) labelled.insert(index);
        }
        label->close();
    }
    ZevaDbSurfaceIdRecord* record = nullptr;
    if (Korv::ErrorStatus es = getSurfaceIdXRecord(room, record, KvDb::kForRead); es != Korv::eOk) return es;
    QzDbSurfIdData data;
    if (!record->getSurfaceIdRec(data, identity.getXRefHandle(), identity.getRefPath())) {
        record->close();
        return Korv::eBadInput;
    }
    record->close();
    bool changed = false;
    for (INT_PTR i = 0; i < data.ownerArray.GetSize(); ++i) {
        const bool flag = labelled.count(static_cast<int>(i)) != 0;
        if (data.ownerArray[i] != flag) changed = true;
        data.ownerArray[i] = flag;
    }
    if (!changed) return Korv::eOk;
    if (Korv::ErrorStatus es = getSurfaceIdXRecord(room, record, KvDb::kForWrite); es != Korv::eOk) return es;
    record->setSurfaceIdRec(data, identity.getXRefHandle(), identity.getRefPath());
    record->close();
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQuantityIdManagerImp::createSurfaceIds(const QzDbObjectId& room) {
    ZevaDbAreaRoom* areaRoom = nullptr;
    if (Korv::ErrorStatus es = ZevaDbAreaRoom::open(areaRoom, room.getId(), KvDb::kForWrite); es != Korv::eOk)
        return es;
    (void)ensureSurfaceIdRecord(areaRoom);
    areaRoom->close();
    if (Korv::ErrorStatus es = ZevaDbAreaRoom::open(areaRoom, room.getId(), KvDb::kForRead); es != Korv::eOk) return es;
    const QelGeRing* first = areaRoom->profile().isValid() ? areaRoom->profile().ringAt(0) : nullptr;
    QelGeRing ring;
    if (first != nullptr) ring = *first;
    const int edgeCount = first != nullptr ? ring.numSegments() : 0;
    (void)refreshSurfaceIdFlags(areaRoom, room);
    ZevaDbSurfaceIdRecord* record = nullptr;
    if (Korv::ErrorStatus es = getSurfaceIdXRecord(areaRoom, record, KvDb::kForWrite); es != Korv::eOk) {
        areaRoom->close();
        return es;
    }
    QzDbSurfIdData data;
    const bool found = record->getSurfaceIdRec(data, room.getXRefHandle(), room.getRefPath());
    // Lists of unequal length (a damaged record) are evened out, unflagged.
    while (data.ownerArray.GetSize() < data.idArray.GetSize()) data.ownerArray.Add(false);
    while (data.ownerArray.GetSize() > data.idArray.GetSize()) data.ownerArray.RemoveAt(data.ownerArray.GetSize() - 1);
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    auto numbered = [&](int j) {
        const ZevaGeSegment2d* segment = dynamic_cast<const ZevaGeSegment2d*>(ring.segmentAt(j));
        return segment == nullptr || isNumberedSurface(segment->crtId());
    };
    // The edges without a number get theirs round the room in the order its faces are named in
    // ("Wand1", "Wand2" ...): from the lowest corner anticlockwise, seen as the take-off sees it.
    const int numberedBefore = static_cast<int>(data.idArray.GetSize());
    if (numberedBefore < edgeCount) {
        QelGeProfile seen;
        seen.takeRing(ring);
        seen.transformBy(ZevaDbApp::getMatFor(room));
        std::vector<unsigned> numbers(static_cast<size_t>(edgeCount), 0);
        const std::vector<int> round =
            seen.ringAt(0) != nullptr ? qntroom::segmentsRoundTheRoom(*seen.ringAt(0)) : std::vector<int>();
        for (const int j : round)
            if (j >= numberedBefore && numbered(j) &&
                allocateQuantityId(working, numbers[static_cast<size_t>(j)]) != Korv::eOk)
                break;
        // The record keeps the edges up to the first one that should have a number and got none.
        for (int j = numberedBefore; j < edgeCount; ++j) {
            if (numbered(j) && numbers[static_cast<size_t>(j)] == 0) break;
            data.idArray.Add(numbers[static_cast<size_t>(j)]);
            data.ownerArray.Add(false);
        }
    }
    if (found) {
        record->setSurfaceIdRec(data, room.getXRefHandle(), room.getRefPath());
    } else {
        data.xrefHandle = room.getXRefHandle();
        data.refPath = room.getRefPath();
        record->appendSurfaceIdRec(data);
    }
    record->close();

    const std::wstring layer = [] {
        ZevaDbSurfaceId probe;
        QelRmCString key;
        return QzDbLayerName(probe.getLayerKey(key), false, true).layerName();
    }();
    KvDbObjectId layerId;
    if (!layer.empty() && QzDbLayerManager_::instance().getLayerId(layerId, layer.c_str()) != Korv::eOk) {
        ZevaDbSurfaceId probe;
        (void)QzDbLayerManager_::instance().createStandardLayer(layer.c_str(), &probe);
    }
    const KvDbObjectId xrefDef = ZevaDbApp::getXRefDefIdFor(room);
    const KvDbHandle roomHandle = room.getId().handle();
    const double scale = labelScale();
    KvArray<KvDbObjectId> made;
    Korv::ErrorStatus es = Korv::eOk;
    for (int j = 0; j < edgeCount && es == Korv::eOk; ++j) {
        if (j >= data.idArray.GetSize() || data.ownerArray[j] || !numbered(j) || data.idArray[j] == 0) continue;
        auto* label = new ZevaDbSurfaceId;
        label->setEntityId(room.getId());
        label->setXRefHandle(room.getXRefHandle());
        label->setRefPath(room.getRefPath());
        label->setHandle(roomHandle);
        label->setXRefId(xrefDef);
        label->setDatabaseDefaults(working);
        if (!layer.empty()) (void)label->setLayer(layer.c_str(), true);
        const QelGeSegment2d* segment = ring.segmentAt(j);
        KvGeVector2d d = segment->endPoint() - segment->startPoint();
        if (d.length() > 1e-12) d.normalize();
        label->setLabelOffset(KvGeVector2d(-d.y * scale, d.x * scale));
        auto* anchor = new ZevaDbAnchorSurfaceIdToRoom;
        anchor->setSegmentIndex(j);
        if (anchor->setCurveId(room.getId()) != Korv::eOk) {
            delete anchor;
            delete label;
            continue;
        }
        KvDbObjectId labelId;
        es = qntids::appendEntity(working, KvDbObjectId(), label, labelId);
        if (es != Korv::eOk) {
            delete anchor;
            delete label;
            break;
        }
        if (label->setAnchor(anchor) != Korv::eOk) {
            delete anchor;
            (void)label->erase();
            label->close();
            continue;
        }
        anchor->close();
        label->close();
        (void)qel::updateAnchoredEcs(labelId);
        made.append(labelId);
        if (QzDbCacheManager::instance().isActive()) QzDbCacheManager::instance().addObjectIdToCache(labelId);
        ZevaDbSurfaceIdRecord* flags = nullptr;
        if (getSurfaceIdXRecord(areaRoom, flags, KvDb::kForWrite) == Korv::eOk) {
            QzDbSurfIdData now;
            if (flags->getSurfaceIdRec(now, room.getXRefHandle(), room.getRefPath()) && j < now.ownerArray.GetSize()) {
                now.ownerArray[j] = true;
                flags->setSurfaceIdRec(now, room.getXRefHandle(), room.getRefPath());
            }
            flags->close();
        }
    }
    areaRoom->close();
    // The labels follow the room (their offset turns with the edge).
    if (made.length() > 0 && kvdbOpenObject(areaRoom, room.getId(), KvDb::kForWrite) == Korv::eOk) {
        for (int i = 0; i < made.length(); ++i) areaRoom->addPersistentReactor(made[i]);
        areaRoom->close();
    }
    for (int i = 0; i < made.length() && es == Korv::eOk; ++i) {
        ZevaDbSurfaceId* label = nullptr;
        es = ZevaDbSurfaceId::open(label, made[i], KvDb::kForWrite);
        if (es != Korv::eOk) break;
        const Korv::ErrorStatus updated = label->updateLabel();
        label->close();
        if (updated != Korv::eDataMissing) es = updated;
    }
    return es;
}

Korv::ErrorStatus JnDbQuantityIdManagerImp::updateSurfaceIds(KvDbObject* room) {
    if (room == nullptr) return Korv::eNothingThere;
    if (room->extensionDictionary().isNull()) return Korv::eCannotAdd;
    KvDbDictionary* dict = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(dict, room->extensionDictionary(), KvDb::kForRead); es != Korv::eOk)
        return es;
    Korv::ErrorStatus es = Korv::eOk;
    if (dict->has(surfaceIdStyleName())) {
        KvDbObject* entry = nullptr;
        es = dict->getAt(surfaceIdStyleName(), entry, KvDb::kForWrite);
        ZevaDbSurfaceIdRecord* record = es == Korv::eOk ? ZevaDbSurfaceIdRecord::cast(entry) : nullptr;
        if (es == Korv::eOk && record == nullptr) {
            entry->close();
            es = Korv::eWrongClass;
        }
        if (record != nullptr) {
            QzDbSurfIdData data;
            if (record->getSurfaceIdRec(data, KvDbHandle(), noPath())) {
                // The numbers take the counter's rules (0 counts as 1, the wrap
                // after the highest) and are stored only once the counter is.
                KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
                QzArray<unsigned> renumbered = data.idArray;
                bool stored = true;
                for (INT_PTR i = 0; i < renumbered.GetSize() && stored; ++i)
                    if (renumbered[i] != 0) stored = allocateQuantityId(working, renumbered[i]) == Korv::eOk;
                if (stored) {
                    data.idArray = renumbered;
                    record->setSurfaceIdRec(data, KvDbHandle(), noPath());
                } else {
                    es = Korv::eNothingThere;
                }
            }
            record->close();
        }
    }
    dict->close();
    return es;
}

Korv::ErrorStatus JnDbQuantityIdManagerImp::updateSurfaceIdsOfRoom(const KvDbObjectId& room) {
    ZevaDbAreaRoom* areaRoom = nullptr;
    if (Korv::ErrorStatus es = ZevaDbAreaRoom::open(areaRoom, room, KvDb::kForRead); es != Korv::eOk) return es;
    const Korv::ErrorStatus es = updateSurfaceIds(areaRoom);
    areaRoom->close();
    return es;
}

Korv::ErrorStatus JnDbQuantityIdManagerImp::getSurfaceIdData(const QzDbObjectId& room, const int& edgeIndex,
                                                             unsigned& number) {
    number = 0;
    if (edgeIndex < 0) return Korv::eBadInput;
    ZevaDbSurfaceIdRecord* record = nullptr;
    if (Korv::ErrorStatus es = getSurfaceIdXRecordById(room.getId(), record, KvDb::kForRead); es != Korv::eOk)
        return es;
    QzDbSurfIdData data;
    const bool found = record->getSurfaceIdRec(data, room.getXRefHandle(), room.getRefPath());
    record->close();
    if (!found || edgeIndex >= data.idArray.GetSize()) return Korv::eBadInput;
    number = data.idArray[edgeIndex];
    return number != 0 ? Korv::eOk : Korv::eNotApplicable;
}
