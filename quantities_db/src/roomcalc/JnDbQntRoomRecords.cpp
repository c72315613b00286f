/// \file The room take-off's records: the steps every bounding-object branch ends with
/// (quantity numbers, merging equal sub-areas, the whole-surface sub-area), the VOB sum,
/// the wall area above a band at its foot, the records made on request and read back
/// from a stored calculation, the merging of equal room objects, and the numbered
/// names of room objects and their sub-areas.
#include <algorithm>

#include "core/ZevaQntSupportFiles.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQuantityIdManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaQntFiledObjects.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"

namespace {

constexpr unsigned kWholeSurfaceText = 2004;

CString roomText(unsigned id) { return qnt::moduleCString(id); }

void sortAscending(QzArray<unsigned int>& numbers) {
    std::vector<unsigned int> v(numbers.GetData(), numbers.GetData() + numbers.GetSize());
    std::sort(v.begin(), v.end());
    numbers.RemoveAll();
    for (unsigned int n : v) numbers.Add(n);
}

// The value a sub-area adds to a VOB sum by its kind (false: none).
bool vobValue(const QzQntSubAreaData& sub, double& value) {
    const QzQuantitiesData* q = sub.quantities();
    switch (sub.subEntity()) {
    case zeva::kSubAreaDoor:
    case zeva::kSubAreaOpening:
    case zeva::kSubAreaWindow:
    case zeva::kSubAreaWindowAssembly:
        if (const auto* f = dynamic_cast<const QzQntFilingData*>(q)) {
            value = f->area;
            return true;
        }
        return false;
    case zeva::kSubAreaPolyline:
    case zeva::kSubAreaRoom:
        if (const auto* p = dynamic_cast<const QzQntPLineData*>(q)) {
            value = p->area;
            return true;
        }
        return false;
    case zeva::kSubAreaBeam:
        if (const auto* b = dynamic_cast<const QzQntBeamData*>(q)) {
            value = b->area;
            return true;
        }
        return false;
    case zeva::kSubAreaColumn:
        if (const auto* c = dynamic_cast<const QzQntColumnData*>(q)) {
            value = c->footingArea;
            return true;
        }
        return false;
    default: return false;
    }
}

bool vobOn(const QzQntSubAreaData& sub) { return sub.vobAreaArray().GetSize() > 0 && sub.vobArea(0); }

} // namespace

// ---- record finishing -------------------------------------------------------------------

void JnDbQntRoomCalculationManager::initDeductionSubArea(QzQntSubAreaData& sub, const CString& surface) {
    sub.setSubtract(true);
    sub.setType(1);
    sub.setVobArea(true, 0);
    sub.setVobAreaUC(false, 0);
    sub.setVobVolume(true, 0);
    sub.setSurface(surface);
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::setQuantityNumber(KvDbEntity* object, const QzDbObjectId& id,
                                                                   QzQuantitiesData* record) {
    if (object == nullptr || record == nullptr) return Korv::eBadInput;
    JnDbQuantityIdManager& ids = JnDbQuantityIdManager::instance();
    const Korv::ErrorStatus made = ids.createQuantityId(object, id, false);
    // A label that exists already carries the number as well as a new one.
    if (made != Korv::eOk && made != Korv::eNullPointer) return made;
    unsigned number = 0;
    const Korv::ErrorStatus es = ids.readQuantityIdXRecord(object, id, number);
    if (es != Korv::eOk) return es;
    if (record->mainIds.GetSize() > 0) record->mainIds[0] = number;
    else record->mainIds.Add(number);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::setQuantityNumberById(const QzDbObjectId& id,
                                                                       QzQuantitiesData* record) {
    KvDbEntity* object = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(object, id.getId(), KvDb::kForRead); es != Korv::eOk) return es;
    const Korv::ErrorStatus es = setQuantityNumber(object, id, record);
    object->close();
    return es;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::addSurfaceNumbers(const QzDbObjectId& room, const QzDbObjectId& object,
                                                                   QzQuantitiesData* record) {
    if (record == nullptr) return Korv::eBadInput;
    QzArray<unsigned> numbers;
    const Korv::ErrorStatus es = JnDbQuantityIdManager::instance().getSurfaceIdsAlongObject(room, object, numbers);
    if (es == Korv::eOk)
        for (INT_PTR i = 0; i < numbers.GetSize(); ++i) record->mainIds.Add(numbers[i]);
    return es;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::addSubAreaQuantityNumber(unsigned int number, QzQntSubAreaData& sub,
                                                                          bool replace) {
    QzQuantitiesData* q = sub.quantities();
    if (sub.subEntity() == zeva::kSubAreaNone) return Korv::eNotApplicable;
    if (!zeva::carriesQuantityNumbers(sub.subEntity())) return Korv::eOk;
    if (q == nullptr) return Korv::eNothingThere;
    if (replace) q->mainIds.RemoveAll();
    q->mainIds.Add(number);
    sortAscending(q->mainIds);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::mergeEqualSubAreas(QzQntSubEntityData& record) {
    const QzArray<QzQntSubAreaData>& subs = record.subAreaArray();
    QzArray<QzQntSubAreaData> merged;
    auto remember = [this](unsigned int number, const QzDbObjectId& object) {
        mSubAreaNumbers.emplace(number, object.getId());
    };
    for (INT_PTR i = 0; i < subs.GetSize(); ++i) {
        const QzQntSubAreaData& s = subs[i];
        bool absorbed = false;
        if (s.type() != 3) {
            for (INT_PTR j = 0; j < merged.GetSize(); ++j) {
                QzQntSubAreaData& e = merged[j];
                if (e.type() != s.type() || e.quantities() == nullptr || s.quantities() == nullptr ||
                    e.quantities()->mainIds.GetSize() == 0 || s.quantities()->mainIds.GetSize() == 0 ||
                    !isSameQntSubArea(e, s))
                    continue;
                // Polyline pieces without a ply of their own stay apart.
                if (s.subEntity() == zeva::kSubAreaPolyline && e.subEntity() == zeva::kSubAreaPolyline &&
                    (s.ply() == -1 || e.ply() == -1))
                    break;
                const unsigned int number = s.quantities()->mainIds[0];
                (void)addSubAreaQuantityNumber(number, e, false);
                remember(number, s.entityId());
                absorbed = true;
                break;
            }
        }
        if (absorbed) continue;
        merged.Add(s);
        // Sub-areas copy their records without exceptions: a copy that found no memory
        // lost its record, and the merged list would bill the face short.
        if ((merged[merged.GetSize() - 1].quantities() == nullptr) != (s.quantities() == nullptr))
            return Korv::eNotCreated;
        if (s.quantities() != nullptr && s.quantities()->mainIds.GetSize() > 0)
            remember(s.quantities()->mainIds[0], s.entityId());
    }
    if (merged.GetSize() == 0) return Korv::eOk;
    int held = record.quantities() != nullptr ? 1 : 0;
    for (const QzQntSubAreaData& s : merged) held += s.quantities() != nullptr ? 1 : 0;
    record.setSubAreaArray(merged);
    return record.heldRecords() == held ? Korv::eOk : Korv::eNotCreated;
}

namespace {
// The whole-surface sub-area in front of the deductions: a filing record of the surface.
QzQntSubAreaData wholeSurface(const QzQntSubEntityData& record, double width, double height, double area,
                              const QzArray<unsigned int>& numbers) {
    QzQntFilingData filing;
    filing.width = width;
    filing.height = height;
    filing.area = area;
    if (numbers.GetSize() > 0) filing.mainIds.Add(numbers[0]);
    QzQntSubAreaData sub;
    sub.setSubtract(record.subtract());
    sub.setSurface(record.surface());
    sub.setName(roomText(kWholeSurfaceText));
    sub.setVobArea(true, 0);
    sub.setType(1);
    // The whole surface is filed with the door's kind: both carry a filling record.
    sub.setSubEntity(zeva::kSubAreaDoor);
    sub.setQuantities(&filing);
    return sub;
}
} // namespace

// Walls, slabs and polylines often carry no quantity number, so the number alone cannot
// tell a whole surface made before; a second one would count the surface twice on every
// later run.
bool JnDbQntRoomCalculationManager::isWholeSurfaceSubArea(const QzQntSubAreaData& sub) {
    return sub.type() == 1 && sub.subEntity() == zeva::kSubAreaDoor && sub.entityId().getId().isNull() &&
           dynamic_cast<const QzQntFilingData*>(sub.quantities()) != nullptr;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::insertWholeWallSubArea(QzQntSubEntityData& record) {
    const auto* wall = dynamic_cast<const QzQntWallData*>(record.quantities());
    if (wall == nullptr) return Korv::eNothingThere;
    const QzArray<QzQntSubAreaData>& subs = record.subAreaArray();
    if (wall->mainIds.GetSize() > 0) {
        for (INT_PTR i = 0; i < subs.GetSize(); ++i) {
            const QzQuantitiesData* q = subs[i].quantities();
            if (q != nullptr && q->mainIds.GetSize() > 0 && q->mainIds[0] == wall->mainIds[0]) return Korv::eOk;
        }
    } else if (subs.GetSize() > 0 && isWholeSurfaceSubArea(subs[0])) {
        return Korv::eOk;
    }
    QzArray<QzQntSubAreaData> list = subs;
    list.InsertAt(0, wholeSurface(record, wall->length, wall->height, wall->area, wall->mainIds));
    record.setSubAreaArray(list);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::insertWholeSlabSubArea(QzQntSubEntityData& record) {
    const auto* slab = dynamic_cast<const QzQntSlabData*>(record.quantities());
    if (slab == nullptr) return Korv::eNothingThere;
    const QzArray<QzQntSubAreaData>& subs = record.subAreaArray();
    if (subs.GetSize() > 0 && slab->mainIds.GetSize() > 0 && !isSlabRingRecord(subs[0])) {
        const QzQuantitiesData* q = subs[0].quantities();
        if (q != nullptr && q->mainIds.GetSize() > 0 && q->mainIds[0] == slab->mainIds[0]) return Korv::eOk;
    } else if (subs.GetSize() > 0 && slab->mainIds.GetSize() == 0 && isWholeSurfaceSubArea(subs[0])) {
        return Korv::eOk;
    }
    QzArray<QzQntSubAreaData> list = subs;
    list.InsertAt(0, wholeSurface(record, 0.0, 0.0, slab->area, slab->mainIds));
    record.setSubAreaArray(list);
    return Korv::eOk;
}

bool JnDbQntRoomCalculationManager::isSlabRingRecord(const QzQntSubAreaData& sub) {
    const auto* ring = dynamic_cast<const QzQnt2dElementsData*>(sub.quantities());
    return ring != nullptr && ring->kind == 6;
}

// ---- VOB sums and the wall above a band ---------------------------------------------------------

Korv::ErrorStatus JnDbQntRoomCalculationManager::sumSubAreaVobAreas(QzQntEntityData& record) {
    double* target = nullptr;
    QzQuantitiesData* q = record.quantities();
    switch (record.type()) {
    case QzQntEntityType::kWall:
    case QzQntEntityType::kCurtainWall:
    case QzQntEntityType::kWindowAssembly:
    case QzQntEntityType::kVirtualBoundary:
        if (auto* wall = dynamic_cast<QzQntWallData*>(q)) target = &wall->area;
        break;
    case QzQntEntityType::kSlab:
    case QzQntEntityType::kFloorSlab:
    case QzQntEntityType::kRoofSlab:
        if (auto* slab = dynamic_cast<QzQntSlabData*>(q)) target = &slab->area;
        break;
    case QzQntEntityType::kPolyline:
        if (auto* pline = dynamic_cast<QzQntPLineData*>(q)) target = &pline->area;
        break;
    case QzQntEntityType::kMvBlock:
    case QzQntEntityType::kBlock: return Korv::eNotApplicable;
    default: return Korv::eOk;
    }
    if (target == nullptr) return Korv::eNothingThere;
    double sum = 0.0;
    const QzArray<QzQntSubAreaData>& subs = record.subAreaArray();
    for (INT_PTR i = 0; i < subs.GetSize(); ++i) {
        double value = 0.0;
        if (!vobOn(subs[i]) || !vobValue(subs[i], value)) continue;
        value *= qntPieces(subs[i].quantities());
        sum += subs[i].subtract() ? -value : value;
    }
    *target = sum;
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::getWallAreaAboveHeight(const QzQntEntityData& record, double x,
                                                                        double& area) {
    area = 0.0;
    const QzQntEntityType type = record.type();
    if (type != QzQntEntityType::kWall && type != QzQntEntityType::kCurtainWall &&
        type != QzQntEntityType::kWindowAssembly)
        return Korv::eNotApplicable;
    const auto* wall = dynamic_cast<const QzQntWallData*>(record.quantities());
    if (wall == nullptr) return Korv::eNothingThere;
    if (x < 1e-6) {
        area = wall->area;
        return Korv::eOk;
    }
    // A wall without height has no share above any band.
    if (wall->height < 1e-6) return Korv::eNotApplicable;
    const double b = x / wall->height;
    area = wall->area * (1.0 - b);
    const QzArray<QzQntSubAreaData>& subs = record.subAreaArray();
    for (INT_PTR i = 0; i < subs.GetSize(); ++i) {
        const QzQntSubAreaData& sub = subs[i];
        const int kind = sub.subEntity();
        // The whole-wall sub-area is the wall itself.
        if (i == 0 && (kind == zeva::kSubAreaDoor || kind == zeva::kSubAreaOpening || kind == zeva::kSubAreaWindow ||
                       kind == zeva::kSubAreaWindowAssembly))
            continue;
        double value = 0.0;
        if (!vobOn(sub) || !vobValue(sub, value)) continue;
        const double share = b * value * qntPieces(sub.quantities());
        area += sub.subtract() ? -share : share;
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::getWallAreaBelowHeight(const QzQntEntityData& record, double x,
                                                                        double& area) {
    return getWallAreaAboveHeight(record, x, area);
}

// ---- records on request and from stored calculations ------------------------------------------------

Korv::ErrorStatus JnDbQntRoomCalculationManager::createRoomSubEntityData(const QzDbObjectId& room,
                                                                         QzQntSubEntityData& record,
                                                                         QzArray<int> naming) {
    clearBodyMapUnlessCached();
    (void)prepareRoomContext(room);
    record.setSubAreaArray(QzArray<QzQntSubAreaData>());
    ZevaDbAreaRoom* areaRoom = nullptr;
    if (ZevaDbAreaRoom::open(areaRoom, room.getId(), KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    const CString style = areaRoom->surfMaterialStyle();
    areaRoom->close();
    CString texts[4];
    if (JnDbAreaRoomManager::instance().getMaterial(style, texts[0], texts[1], texts[2], texts[3])) {
        switch (record.roomObjType()) {
        case zeva::kRoomWalls: record.setSurface(texts[0]); break;
        case zeva::kRoomFloorSide:
            record.setType(QzQntEntityType::kFloorSlab);
            record.setSurface(texts[1]);
            break;
        case zeva::kRoomCeilingSide:
            record.setType(QzQntEntityType::kSlab);
            record.setSurface(texts[2]);
            break;
        case zeva::kRoomOutline: record.setSurface(texts[3]); break;
        default: break;
        }
    } else {
        record.setSurface(mDefaultMaterial);
    }
    (void)calculateBoundingObject(record, true, QelGeProfile(), room, false, false, nullptr);
    record.setCalculationType(2);
    if (record.quantities() != nullptr) {
        unsigned number = 0;
        if (JnDbQuantityIdManager::instance().allocateInternalQuantityId(
                kvdbHostApplicationServices()->workingDatabase(), number) == Korv::eOk)
            record.setIntQntId(number);
    }
    QzArray<QzQntSubEntityData> one;
    one.Add(record);
    (void)numberRoomEntityDescriptions(one, naming, true);
    record = one[0];
    record.setSubtract(false);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::createRoomSubAreaData(QzQntSubAreaData& record, QzArray<int> naming,
                                                                       bool withInternalId) {
    unsigned number = 0;
    const bool numbered = JnDbQuantityIdManager::instance().allocateInternalQuantityId(
                              kvdbHostApplicationServices()->workingDatabase(), number) == Korv::eOk;
    if (record.type() == 3) {
        QzQntPLineData blank;
        blank.mainIds.Add(0);
        if (withInternalId && numbered) blank.intQntId = number;
        record.setSubtract(true);
        record.setVobArea(true, 0);
        record.setQuantities(&blank);
        return Korv::eOk;
    }
    (void)calculateSubArea(record, mDefaultMaterial, true, false);
    if (withInternalId && numbered) record.setIntQntId(number);
    record.setType(2);
    QzArray<QzQntSubAreaData> one;
    one.Add(record);
    (void)numberRoomSubAreaNames(one, naming, true);
    record = one[0];
    return Korv::eOk;
}

int JnDbQntRoomCalculationManager::getSubEntityKindById(const QzDbObjectId& object) {
    KvDbObject* open = nullptr;
    if (kvdbOpenObject(open, object.getId(), KvDb::kForRead) != Korv::eOk) return 0;
    const int kind = getSubEntityKind(open);
    open->close();
    return kind;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::readSubAreaData(const ZevaQntSubArea* stored, QzQntSubAreaData& sub) {
    if (stored == nullptr) return Korv::eNothingThere;
    sub.setEntityId(QzDbObjectId(stored->entityId(), stored->entityXRefHandle(), stored->entityXRefPath()));
    sub.setSubtract(stored->subtract());
    for (INT_PTR i = 0; i < stored->vobArea().GetSize(); ++i) sub.setVobArea(stored->vobArea()[i], static_cast<int>(i));
    for (INT_PTR i = 0; i < stored->vobAreaUC().GetSize(); ++i)
        sub.setVobAreaUC(stored->vobAreaUC()[i], static_cast<int>(i));
    for (INT_PTR i = 0; i < stored->flags().GetSize(); ++i) sub.setVobVolume(stored->flags()[i], static_cast<int>(i));
    sub.setType(stored->type());
    sub.setSurface(stored->surface());
    if (stored->type() == 3) {
        sub.setSubEntity(zeva::kSubAreaPolyline);
    } else {
        const int kind = getSubEntityKindById(sub.entityId());
        // Slab rings are polyline pieces on the room side.
        sub.setSubEntity(kind == zeva::kSubAreaSlab ? zeva::kSubAreaPolyline : kind);
    }
    sub.setName(stored->name());
    sub.setPly(stored->ply());
    sub.setRefType(stored->refType());
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::readBlankSubAreaQuantities(const ZevaQntSubArea* stored,
                                                                            QzQntSubAreaData& sub) {
    if (stored == nullptr) return Korv::eNothingThere;
    QzQntPLineData blank;
    if (stored->values().GetSize() > 0) blank.area = stored->values()[0];
    blank.mainIds.Add(0);
    blank.intQntId = stored->intQntId();
    sub.setQuantities(&blank);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::readSubEntityData(const ZevaQntSubEntity& stored,
                                                                   QzQntSubEntityData& record) {
    record.setEntityId(QzDbObjectId(stored.entityId(), stored.entityXRefHandle(), stored.entityXRefPath()));
    if (stored.type() == 2) record.setIntQntId(stored.intQntId());
    record.setSurface(stored.surface());
    record.setDescription(stored.name());
    record.setCalculationType(stored.type());
    record.setSubtract(stored.subtract());
    record.setType(stored.entityType());
    record.setRoomObjType(stored.roomObjType());
    record.setDescriptionState(stored.descriptionState());
    record.setRefType(stored.refType());
    QzArray<QzQntSubAreaData> subs;
    const QzArray<ZevaQntSubArea>& filed = stored.subAreaArray();
    for (INT_PTR i = 0; i < filed.GetSize(); ++i) {
        // A fresh record per sub-area: nothing of the one before carries over.
        QzQntSubAreaData sub;
        if (readSubAreaData(&filed[i], sub) != Korv::eOk) continue;
        if (sub.type() == 3) (void)readBlankSubAreaQuantities(&filed[i], sub);
        else if (sub.type() == 2) sub.setIntQntId(filed[i].intQntId());
        subs.Add(sub);
    }
    record.setSubAreaArray(subs);
    return Korv::eOk;
}

// ---- one record per output group ------------------------------------------------------------------

Korv::ErrorStatus JnDbQntRoomCalculationManager::addQuantityId(unsigned int id, QzQntEntityData& record, bool clear) {
    switch (record.type()) {
    case QzQntEntityType::kSlab:
    case QzQntEntityType::kFloorSlab:
    case QzQntEntityType::kRoofSlab: return Korv::eNotApplicable;
    case QzQntEntityType::kWall:
    case QzQntEntityType::kMvBlock:
    case QzQntEntityType::kBlock:
    case QzQntEntityType::kPolyline:
        if (QzQuantitiesData* q = record.quantities()) {
            if (clear) q->mainIds.RemoveAll();
            q->mainIds.Add(id);
            sortAscending(q->mainIds);
        }
        return Korv::eOk;
    default: return Korv::eOk;
    }
}

bool JnDbQntRoomCalculationManager::mergeRoomSubEntities(const QzArray<QzQntSubEntityData>& in,
                                                         QzArray<QzQntSubEntityData>& out) {
    for (INT_PTR i = 0; i < in.GetSize(); ++i) {
        const QzQntSubEntityData& e = in[i];
        const QzQuantitiesData* eq = e.quantities();
        const QzQntEntityType type = e.type();
        // Only the types whose number list grows can stand for several objects; the
        // others (curtain walls, assemblies, boundaries) stay entries of their own.
        const bool mergeable =
            type == QzQntEntityType::kMvBlock || type == QzQntEntityType::kBlock || type == QzQntEntityType::kPolyline;
        bool absorbed = false;
        if (mergeable && eq != nullptr && eq->mainIds.GetSize() > 0) {
            for (INT_PTR j = 0; j < out.GetSize() && !absorbed; ++j) {
                QzQntSubEntityData& o = out[j];
                const QzQuantitiesData* oq = o.quantities();
                if (o.type() != type || oq == nullptr || oq->mainIds.GetSize() == 0 ||
                    oq->mainIds[0] == eq->mainIds[0] || !isSameQntSubEntityGroup(o, e))
                    continue;
                (void)addQuantityId(eq->mainIds[0], o, false);
                mSubEntityNumbers[eq->mainIds[0]] = e.entityId().getId();
                absorbed = true;
            }
        }
        if (absorbed) continue;
        out.Add(e);
        if (type != QzQntEntityType::kWall && type != QzQntEntityType::kSlab && type != QzQntEntityType::kFloorSlab &&
            eq != nullptr && eq->mainIds.GetSize() > 0)
            mSubEntityNumbers[eq->mainIds[0]] = e.entityId().getId();
    }
    return false;
}

// ---- what the merge of stored rooms calls ----------------------------------------------------------

Korv::ErrorStatus JnDbQntRoomCalculationManager::prepareSubEntitySubAreas(QzQntSubEntityData&) { return Korv::eOk; }

Korv::ErrorStatus JnDbQntRoomCalculationManager::combineEqualSubAreas(QzQntSubEntityData& record) {
    return mergeEqualSubAreas(record);
}

void JnDbQntRoomCalculationManager::completeSubEntity(QzQntSubEntityData& record) {
    switch (record.type()) {
    case QzQntEntityType::kWall:
    case QzQntEntityType::kCurtainWall:
    case QzQntEntityType::kWindowAssembly:
    case QzQntEntityType::kVirtualBoundary: (void)insertWholeWallSubArea(record); break;
    case QzQntEntityType::kSlab:
    case QzQntEntityType::kFloorSlab:
    case QzQntEntityType::kRoofSlab: (void)insertWholeSlabSubArea(record); break;
    case QzQntEntityType::kPolyline: (void)addPolylineMainSubArea(record); break;
    default: break;
    }
    (void)sumSubAreaVobAreas(record);
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::completePolylineSubEntity(QzQntSubEntityData& record) {
    const Korv::ErrorStatus es = addPolylineMainSubArea(record);
    (void)sumSubAreaVobAreas(record);
    return es;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::groupSubEntities(const QzArray<QzQntSubEntityData>& records,
                                                                  QzArray<QzQntSubEntityData>& groups) {
    groups.RemoveAll();
    (void)mergeRoomSubEntities(records, groups);
    return Korv::eOk;
}

// ---- names ------------------------------------------------------------------------------------------

namespace {
struct RoomLabels {
    bool present = false;
    bool front[3] = {false, false, false};
    CString prefix[3], suffix[3];
    explicit RoomLabels(ZevaIfRefurbish* service) {
        if (service == nullptr) return;
        present = true;
        service->getRefurbishLabels(front[0], front[1], front[2], prefix[0], prefix[1], prefix[2], suffix[0], suffix[1],
                                    suffix[2], nullptr);
    }
    // States 1, 0 and 2 have labels 0, 1 and 2.
    void decorate(int state, CString& name) const {
        if (!present) return;
        const int i = state == 1 ? 0 : state == 0 ? 1 : state == 2 ? 2 : -1;
        if (i < 0) return;
        name = front[i] ? prefix[i] + name : name + suffix[i];
    }
};

// The counter of a rule: the start value when given, else 1; a list too short for
// the index starts that rule at 1.
int startOf(const QzArray<int>& start, bool useStart, int index) {
    return useStart && index < start.GetSize() ? start[index] : 1;
}

// "Tür1_Drehtür"; without a style the name ends at its number ("Tür1"), as the building-part
// take-off names the same object, never in a bare "_".
CString numbered(const CString& base, int n, const CString* style) {
    CString out;
    if (style != nullptr && !style->IsEmpty()) out.Format(L"%s%d_%s", base.GetString(), n, style->GetString());
    else out.Format(L"%s%d", base.GetString(), n);
    return out;
}
} // namespace

Korv::ErrorStatus JnDbQntRoomCalculationManager::numberRoomSubAreaNames(QzArray<QzQntSubAreaData>& subs,
                                                                        QzArray<int> start, bool useStart) {
    const RoomLabels labels(refurbishService);
    int counters[9];
    for (int i = 0; i < 9; ++i) counters[i] = startOf(start, useStart, i);
    auto stateOf = [this](const QzDbObjectId& id) {
        return refurbishService != nullptr ? refurbishService->getRefurbishState(id.getId(), 0) : -1;
    };
    for (INT_PTR i = 0; i < subs.GetSize(); ++i) {
        QzQntSubAreaData& sub = subs[i];
        const CString style = sub.quantities() != nullptr ? sub.quantities()->styleName : CString();
        struct Rule {
            unsigned text;
            int counter;
            bool withStyle;
            int label; // 0 none, 1 by state, 2 by reference type
        };
        Rule rules[2];
        int count = 0;
        switch (sub.subEntity()) {
        case zeva::kSubAreaDoor: rules[count++] = {8056, 0, true, 0}; break;
        case zeva::kSubAreaOpening: rules[count++] = {8057, 1, true, 1}; break;
        case zeva::kSubAreaWindow: rules[count++] = {8055, 2, true, 0}; break;
        case zeva::kSubAreaPolyline:
            rules[count++] = {8150, 7, false, 2};
            rules[count++] = {8144, 8, false, 1};
            break;
        case zeva::kSubAreaBeam: rules[count++] = {8027, 3, true, 0}; break;
        case zeva::kSubAreaColumn: rules[count++] = {8026, 4, true, 0}; break;
        case zeva::kSubAreaSlab: rules[count++] = {8059, 5, true, 1}; break;
        case zeva::kSubAreaWindowAssembly: rules[count++] = {8143, 6, true, 0}; break;
        default: break;
        }
        for (int r = 0; r < count; ++r) {
            const CString base = roomText(rules[r].text);
            if (sub.name() != base) continue;
            CString name = numbered(base, counters[rules[r].counter]++, rules[r].withStyle ? &style : nullptr);
            if (rules[r].label == 1) labels.decorate(stateOf(sub.entityId()), name);
            else if (rules[r].label == 2) labels.decorate(sub.refType(), name);
            sub.setName(name);
        }
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::numberRoomEntityDescriptions(QzArray<QzQntSubEntityData>& records,
                                                                              QzArray<int> start, bool useStart) {
    const RoomLabels labels(refurbishService);
    int counters[10];
    for (int i = 0; i < 10; ++i) counters[i] = startOf(start, useStart, i);
    if (!useStart && mRunningNumbers.GetSize() > 2) {
        counters[1] = mRunningNumbers[1];
        counters[2] = mRunningNumbers[2];
    }
    int roofCounter = 1;
    auto stateOf = [this](const QzDbObjectId& id) {
        return refurbishService != nullptr ? refurbishService->getRefurbishState(id.getId(), 0) : -1;
    };
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        QzQntSubEntityData& record = records[i];
        const CString style = record.quantities() != nullptr ? record.quantities()->styleName : CString();
        auto rule = [&](unsigned text, int& counter, bool withStyle, bool label) {
            const CString base = roomText(text);
            if (record.description() != base) return;
            CString name = numbered(base, counter++, withStyle ? &style : nullptr);
            if (label) labels.decorate(stateOf(record.entityId()), name);
            record.setDescription(name);
        };
        bool subAreas = true;
        switch (record.type()) {
        case QzQntEntityType::kWall: rule(8054, counters[0], true, false); break;
        case QzQntEntityType::kSlab:
            rule(8028, counters[1], true, false);
            rule(8058, roofCounter, true, true);
            break;
        case QzQntEntityType::kFloorSlab: rule(8028, counters[2], true, false); break;
        case QzQntEntityType::kMvBlock:
            rule(8060, counters[3], true, false);
            subAreas = false;
            break;
        case QzQntEntityType::kBlock:
            rule(8061, counters[4], true, false);
            subAreas = false;
            break;
        case QzQntEntityType::kPolyline:
            rule(8144, counters[6], false, true);
            subAreas = false;
            break;
        case QzQntEntityType::kCurtainWall: rule(8142, counters[5], true, false); break;
        case QzQntEntityType::kWindowAssembly: rule(8143, counters[8], true, false); break;
        case QzQntEntityType::kVirtualBoundary: rule(8137, counters[7], false, false); break;
        case QzQntEntityType::kRoofSlab: rule(8141, counters[9], true, false); break;
        default: subAreas = false; break;
        }
        if (!subAreas) continue;
        QzArray<QzQntSubAreaData> subs = record.subAreaArray();
        (void)numberRoomSubAreaNames(subs, QzArray<int>(), false);
        record.setSubAreaArray(subs);
    }
    return Korv::eOk;
}
