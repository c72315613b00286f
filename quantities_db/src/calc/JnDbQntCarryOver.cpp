/// \file Carrying the user's stored edits (descriptions, free and polyline sub-areas,
/// names, subtraction and VOB flags) into the records of a new take-off.
#include <cmath>
#include <memory>
#include <set>

#include "JnDbQntEntityCalc.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"
#include "ZevaQuantitiesDb/JnDbQuantityIdManager.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesDb/ZevaQntFiledObjects.h"
#include "kvdb/KvDbEntity.h"

namespace zq::calc {

namespace {

// Sets the field to the value at i when the list has one.
void take(double& field, const QzArray<double>& values, INT_PTR i) {
    if (i < values.GetSize()) field = values[i];
}

// The first quantity number a fresh record is matched by (0: none, never matched).
unsigned int firstNumber(const QzQntEntityData& entity) {
    const QzQntEntityType t = entity.type();
    const QzQuantitiesData* record = nullptr;
    if (carriesOwnSubArea(t)) {
        if (entity.subAreaArray().GetSize() == 0) return 0;
        record = entity.subAreaArray()[0].quantities();
    } else if ((t >= QzQntEntityType::kMassElement && t <= QzQntEntityType::kBlock) ||
               (t >= QzQntEntityType::kMassGroup && t <= QzQntEntityType::k2dElement) ||
               t == QzQntEntityType::kRailing || t == QzQntEntityType::kStair) {
        record = entity.quantities();
    }
    return record != nullptr && record->mainIds.GetSize() > 0 ? record->mainIds[0] : 0;
}

// The flags of a stored list copied onto a sub-area's list of the same kind: the list
// takes the stored length (a list never becomes empty), then the flags one by one.
template <class SetLength, class Set>
void copyFlags(const QzArray<bool>& flags, SetLength setLength, Set set) {
    if (flags.GetSize() > 0) (void)setLength(static_cast<int>(flags.GetSize()));
    for (INT_PTR i = 0; i < flags.GetSize(); ++i) set(flags[i], static_cast<int>(i));
}

void takeEdits(QzQntSubAreaData& sub, const ZevaQntSubArea& stored) {
    sub.setSubtract(stored.subtract());
    copyFlags(
        stored.vobArea(), [&sub](int n) { return sub.setVobAreaLength(n); },
        [&sub](bool v, int i) { sub.setVobArea(v, i); });
    copyFlags(
        stored.flags(), [&sub](int n) { return sub.setVobVolumeLength(n); },
        [&sub](bool v, int i) { sub.setVobVolume(v, i); });
    sub.setType(stored.type());
    sub.setName(stored.name());
}

} // namespace

QzQuantitiesData* freeSubAreaQuantities(const QzArray<double>& values, QzQntEntityType type) {
    switch (type) {
    case QzQntEntityType::kWall: {
        auto* w = new QzQntWallData;
        take(w->area, values, 0);
        return w;
    }
    case QzQntEntityType::kColumn: {
        auto* c = new QzQntColumnData;
        take(c->area, values, 0);
        take(c->footingArea, values, 1);
        return c;
    }
    case QzQntEntityType::kBeam: {
        auto* b = new QzQntBeamData;
        take(b->area, values, 0);
        take(b->frontFaces, values, 1);
        take(b->freeSurface, values, 2);
        take(b->upperFace, values, 3);
        return b;
    }
    case QzQntEntityType::kSlab: {
        auto* s = new QzQntSlabData;
        take(s->area, values, 0);
        return s;
    }
    case QzQntEntityType::kRoof: {
        auto* r = new QzQntRoofData;
        take(r->interiorSurface, values, 0);
        take(r->exteriorSurface, values, 1);
        return r;
    }
    case QzQntEntityType::kRoofSlab: {
        auto* r = new QzQntRoofSlabData;
        take(r->area, values, 0);
        take(r->interiorSurface, values, 1);
        take(r->exteriorSurface, values, 2);
        return r;
    }
    default: return nullptr;
    }
}

Korv::ErrorStatus polylineSubAreaQuantities(const QzDbObjectId& polyline, QzQntPLineData*& record) {
    record = nullptr;
    KvDbPolyline* pline = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(pline, polyline.getId(), KvDb::kForRead); es != Korv::eOk) return es;
    auto result = std::make_unique<QzQntPLineData>();
    // Arcs count along their arc; the area only for a closed outline.
    double length = 0.0, area = 0.0;
    if (pline->getLength(length) == Korv::eOk) result->length = length;
    if (pline->isClosed() && pline->getArea(area) == Korv::eOk) result->area = area;
    unsigned int number = 0;
    if (JnDbQuantityIdManager::instance().readQuantityIdXRecord(pline, polyline, number) == Korv::eOk)
        result->mainIds.Add(number);
    pline->close();
    record = result.release();
    return Korv::eOk;
}

void restoreStoredSubAreas(const QzArray<ZevaQntSubArea>& stored, QzQntEntityType type,
                           QzArray<QzQntSubAreaData>& subAreas) {
    INT_PTR from = 0;
    for (INT_PTR s = 0; s < stored.GetSize(); ++s) {
        const ZevaQntSubArea& P = stored[s];
        if (P.type() == 3 || P.type() == 4) {
            // Each stored row gets a fresh sub-area: nothing of the previous row carries over.
            QzQntSubAreaData W;
            std::unique_ptr<QzQuantitiesData> record;
            if (P.type() == 4) {
                const QzDbObjectId id(P.entityId(), P.entityXRefHandle(), P.entityXRefPath());
                QzQntPLineData* built = nullptr;
                (void)polylineSubAreaQuantities(id, built); // a polyline that cannot be opened: no record
                record.reset(built);
                W.setEntityId(id);
            } else {
                record.reset(freeSubAreaQuantities(P.values(), type));
                if (auto* w = dynamic_cast<QzQntWallData*>(record.get())) w->volume = P.volume();
                else if (auto* st = dynamic_cast<QzQntStructureData*>(record.get())) st->volume = P.volume();
                else if (auto* r = dynamic_cast<QzQntRoofData*>(record.get())) r->volume = P.volume();
                W.setSubEntity(zeva::kSubAreaNone);
            }
            if (record) W.setQuantities(record.get());
            takeEdits(W, P);
            W.setSurface(P.surface());
            W.setPly(P.ply());
            subAreas.Add(W);
            continue;
        }
        // Rows without numbers are matched in their order; a numbered row is looked for in
        // the whole list, so an earlier row without numbers cannot hide its counterpart.
        const bool numbered = P.mainIds().GetSize() > 0;
        for (INT_PTR q = numbered ? 0 : from; q < subAreas.GetSize(); ++q) {
            QzQntSubAreaData& Q = subAreas[q];
            if (!sameSubArea(Q, P)) continue;
            if (!numbered) from = q + 1;
            takeEdits(Q, P);
            break;
        }
    }
}

void applyStoredEntityData(const QzArray<ZevaQntEntity>& stored, QzArray<QzQntEntityData>& entities) {
    std::set<INT_PTR> fed;
    for (INT_PTR s = 0; s < stored.GetSize(); ++s) {
        const ZevaQntEntity& S = stored[s];
        if (S.mainIds().GetSize() == 0 || S.mainIds()[0] == 0) continue;
        const unsigned int number = S.mainIds()[0];
        for (INT_PTR r = 0; r < entities.GetSize(); ++r) {
            QzQntEntityData& R = entities[r];
            if (firstNumber(R) != number) continue;
            // The first fresh record with the number takes the first stored entity's edits only.
            if (fed.insert(r).second) {
                if (!(R.type() == QzQntEntityType::kRoof && !R.description().IsEmpty())) R.setDescription(S.name());
                if (carriesOwnSubArea(R.type())) {
                    QzArray<QzQntSubAreaData> subs = R.subAreaArray();
                    restoreStoredSubAreas(S.subAreaArray(), R.type(), subs);
                    R.setSubAreaArray(subs);
                }
            }
            break;
        }
    }
}

} // namespace zq::calc

// ---- the manager's operations ----------------------------------------------------------

Korv::ErrorStatus JnDbQntCalculationManagerImp::applyStoredEntityData(const QzArray<ZevaQntEntity>& stored,
                                                                      QzArray<QzQntEntityData>& records) {
    zq::calc::applyStoredEntityData(stored, records);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::restoreStoredSubAreas(const QzArray<ZevaQntSubArea>& stored,
                                                                      QzQntEntityType typeCode,
                                                                      QzArray<QzQntSubAreaData>& subAreas) {
    zq::calc::restoreStoredSubAreas(stored, typeCode, subAreas);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::createFreeSubAreaQuantities(const QzArray<double>& values,
                                                                            QzQntEntityType typeCode,
                                                                            QzQuantitiesData*& record) {
    record = zq::calc::freeSubAreaQuantities(values, typeCode);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::calculatePolylineSubAreaQuantities(const QzDbObjectId& polylineId,
                                                                                   QzQntPLineData*& record) {
    return zq::calc::polylineSubAreaQuantities(polylineId, record);
}
