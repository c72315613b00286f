/// \file Carrying the user's settings of a stored room calculation over to a fresh run:
/// which pieces may be combined or grouped, the merge of stored sub-areas and room
/// objects into the fresh ones, the ring rotation and the object cache reset.
#include "JnDbQntRoomBoundary.h"
#include "core/ZevaQntSupportFiles.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbMassElem.h"

namespace {

/// The resource text put in front of the numbers of slab-hole sub-areas.
constexpr unsigned kReconcileHoleWord = 8150;

bool reconcileNear(double a, double b) { return JnDbQntRoomCalculationManager::isEqualTol(a, b); }

/// A flag of a list; false beyond it (lists of stored records may be shorter than their count says).
bool reconcileFlag(const QzArray<bool>& list, INT_PTR i) { return i >= 0 && i < list.GetSize() && list[i]; }

/// A building part that still exists in its drawing.
bool reconcilePartExists(const QzDbObjectId& id) { return id.isValid() && !id.getId().isErased(); }

/// Whether the object is a mass element or a solid (their pieces differ by ply).
bool reconcileIsMassOrSolid(const QzDbObjectId& id) {
    if (!reconcilePartExists(id)) return false;
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id.getId(), KvDb::kForRead) != Korv::eOk) return false;
    const bool result = QelDbMassElem::cast(object) != nullptr || object->isKindOf(KvDb3dSolid::desc());
    object->close();
    return result;
}

/// The first measure of a record; what the main area of doors, polylines and area rooms is.
double reconcileFirstMeasure(const QzQuantitiesData* q) {
    if (const auto* p = dynamic_cast<const QzQntPLineData*>(q)) return p->area;
    if (const auto* f = dynamic_cast<const QzQntFilingData*>(q)) return f->width;
    if (const auto* s = dynamic_cast<const QzQntStructureData*>(q)) return s->thickness;
    if (const auto* w = dynamic_cast<const QzQntWallData*>(q)) return w->area;
    if (const auto* r = dynamic_cast<const QzQntRoofData*>(q)) return r->exteriorSurface;
    if (const auto* m = dynamic_cast<const QzQnt3dSolidData*>(q)) return m->surface;
    if (const auto* a = dynamic_cast<const QzQntAssemblyData*>(q)) return a->width;
    return 0.0;
}

/// The main area of a sub-area's record by the kind of object it stands for.
double reconcileMainArea(const QzQntSubAreaData& sub) {
    const QzQuantitiesData* q = sub.quantities();
    if (q == nullptr) return 0.0;
    switch (sub.subEntity()) {
    case zeva::kSubAreaDoor:
    case zeva::kSubAreaPolyline:
    case zeva::kSubAreaRoom: return reconcileFirstMeasure(q);
    case zeva::kSubAreaOpening:
    case zeva::kSubAreaWindow:
    case zeva::kSubAreaWindowAssembly: {
        const auto* f = dynamic_cast<const QzQntFilingData*>(q);
        return f != nullptr ? f->area : 0.0;
    }
    case zeva::kSubAreaBeam: {
        const auto* b = dynamic_cast<const QzQntBeamData*>(q);
        return b != nullptr ? b->area : 0.0;
    }
    case zeva::kSubAreaColumn: {
        const auto* c = dynamic_cast<const QzQntColumnData*>(q);
        return c != nullptr ? c->footingArea : 0.0;
    }
    default: return 0.0;
    }
}

unsigned long reconcileIntQntId(const QzQuantitiesData* q) { return q != nullptr ? q->intQntId : 0; }

/// Counts one more room object of kind 4 (counter 1) or another kind (counter 2).
void reconcileCount(QzArray<int>& counters, int index) {
    if (index < counters.GetSize()) ++counters[index];
}

} // namespace

// ---- object cache ----------------------------------------------------------------------------

void JnDbQntRoomCalculationManager::resetObjectCache() {
    if (!mKeepObjectCache) mObjectCache.clear();
}

// ---- per-kind comparisons ----------------------------------------------------------------------

bool JnDbQntRoomCalculationManager::isSameBeamGroup(const QzQntBeamData* a, const QzQntBeamData* b) {
    if (a == nullptr || b == nullptr) return false;
    return reconcileNear(a->width, b->width) && reconcileNear(a->depth, b->depth) &&
           reconcileNear(a->thickness, b->thickness) && reconcileNear(a->area, b->area) &&
           a->description == b->description && a->material == b->material && a->styleName == b->styleName;
}

bool JnDbQntRoomCalculationManager::isSameColumnGroup(const QzQntColumnData* a, const QzQntColumnData* b) {
    if (a == nullptr || b == nullptr) return false;
    return reconcileNear(a->width, b->width) && reconcileNear(a->depth, b->depth) &&
           reconcileNear(a->footingArea, b->footingArea) && a->description == b->description &&
           a->material == b->material && a->styleName == b->styleName;
}

bool JnDbQntRoomCalculationManager::isSameFilingGroup(const QzQntFilingData* a, const QzQntFilingData* b) {
    if (a == nullptr || b == nullptr) return false;
    return reconcileNear(a->area, b->area) && reconcileNear(a->width, b->width) &&
           reconcileNear(a->height, b->height) && reconcileNear(a->rise, b->rise) &&
           reconcileNear(a->roomRevealArea, b->roomRevealArea) && a->description == b->description &&
           a->styleName == b->styleName && a->roomQntId == b->roomQntId;
}

bool JnDbQntRoomCalculationManager::isSamePLineGroup(const QzQntPLineData* a, const QzQntPLineData* b) {
    if (a == nullptr || b == nullptr) return false;
    return reconcileNear(a->area, b->area) && reconcileNear(a->length, b->length) && a->description == b->description &&
           a->styleName == b->styleName;
}

bool JnDbQntRoomCalculationManager::isSameSlabGroup(const QzQntSlabData* a, const QzQntSlabData* b) {
    if (a == nullptr || b == nullptr) return false;
    return reconcileNear(a->thickness, b->thickness) && reconcileNear(a->circumference, b->circumference) &&
           reconcileNear(a->sideArea, b->sideArea) && reconcileNear(a->thresholdArea, b->thresholdArea) &&
           reconcileNear(a->area, b->area) && a->description == b->description && a->styleName == b->styleName &&
           a->material == b->material;
}

bool JnDbQntRoomCalculationManager::isSameWallGroup(const QzQntWallData* a, const QzQntWallData* b) {
    if (a == nullptr || b == nullptr) return false;
    return reconcileNear(a->area, b->area) && reconcileNear(a->height, b->height) &&
           reconcileNear(a->innerReveals, b->innerReveals) && reconcileNear(a->length, b->length) &&
           reconcileNear(a->outerReveals, b->outerReveals) && reconcileNear(a->width, b->width) &&
           a->description == b->description && a->styleName == b->styleName && a->material == b->material;
}

// ---- refurbishment -----------------------------------------------------------------------------

int JnDbQntRoomCalculationManager::refurbishKeyOf(const QzDbObjectId& part) const {
    if (refurbishService == nullptr) return -1;
    return refurbishService->getRefurbishState(part.getId(), 0);
}

bool JnDbQntRoomCalculationManager::refurbishFilterExcludes(short refType) const {
    if (!mConsiderRFBToRMM || refurbishService == nullptr) return false;
    return refType == (mIgnoreDemolishedToRMM ? 0 : 2);
}

// ---- combining and grouping ----------------------------------------------------------------------

bool JnDbQntRoomCalculationManager::isSameQntSubArea(const QzQntSubAreaData& a, const QzQntSubAreaData& b) const {
    const CString holeWord = qnt::moduleCString(kReconcileHoleWord);
    auto keyOf = [&](const QzQntSubAreaData& sub) {
        const bool hole = !holeWord.IsEmpty() && sub.name().Find(holeWord) >= 0;
        return hole ? static_cast<int>(sub.refType()) : refurbishKeyOf(sub.entityId());
    };
    if (a.subtract() != b.subtract() || reconcileFlag(a.vobAreaArray(), 0) != reconcileFlag(b.vobAreaArray(), 0) ||
        a.type() != b.type() || a.subEntity() != b.subEntity() || a.surface() != b.surface() || keyOf(a) != keyOf(b))
        return false;
    switch (a.subEntity()) {
    case zeva::kSubAreaDoor:
    case zeva::kSubAreaOpening:
    case zeva::kSubAreaWindow:
    case zeva::kSubAreaWindowAssembly:
        return isSameFilingGroup(dynamic_cast<const QzQntFilingData*>(a.quantities()),
                                 dynamic_cast<const QzQntFilingData*>(b.quantities()));
    case zeva::kSubAreaPolyline:
        return isSamePLineGroup(dynamic_cast<const QzQntPLineData*>(a.quantities()),
                                dynamic_cast<const QzQntPLineData*>(b.quantities()));
    case zeva::kSubAreaBeam:
        return isSameBeamGroup(dynamic_cast<const QzQntBeamData*>(a.quantities()),
                               dynamic_cast<const QzQntBeamData*>(b.quantities()));
    case zeva::kSubAreaColumn:
        return isSameColumnGroup(dynamic_cast<const QzQntColumnData*>(a.quantities()),
                                 dynamic_cast<const QzQntColumnData*>(b.quantities()));
    case zeva::kSubAreaRoom: return false;
    default: return true;
    }
}

bool JnDbQntRoomCalculationManager::isSameQntSubEntityGroup(const QzQntSubEntityData& a,
                                                            const QzQntSubEntityData& b) const {
    const QzArray<QzQntSubAreaData>& subsA = a.subAreaArray();
    const QzArray<QzQntSubAreaData>& subsB = b.subAreaArray();
    if (a.type() != b.type() || a.subtract() != b.subtract() || a.description() != b.description() ||
        subsA.GetSize() != subsB.GetSize() || a.calculationType() != b.calculationType() ||
        a.surface() != b.surface() || refurbishKeyOf(a.entityId()) != refurbishKeyOf(b.entityId()))
        return false;
    switch (a.type()) {
    case QzQntEntityType::kWall:
        if (!isSameWallGroup(dynamic_cast<const QzQntWallData*>(a.quantities()),
                             dynamic_cast<const QzQntWallData*>(b.quantities())))
            return false;
        break;
    case QzQntEntityType::kSlab:
    case QzQntEntityType::kFloorSlab:
    case QzQntEntityType::kRoofSlab:
        if (!isSameSlabGroup(dynamic_cast<const QzQntSlabData*>(a.quantities()),
                             dynamic_cast<const QzQntSlabData*>(b.quantities())))
            return false;
        break;
    case QzQntEntityType::kMvBlock:
    case QzQntEntityType::kBlock: return true;
    case QzQntEntityType::kPolyline:
        if (!isSamePLineGroup(dynamic_cast<const QzQntPLineData*>(a.quantities()),
                              dynamic_cast<const QzQntPLineData*>(b.quantities())))
            return false;
        break;
    default: break;
    }
    // Every pair: a window and a door on each side do not make one group.
    for (INT_PTR i = 0; i < subsA.GetSize(); ++i)
        for (INT_PTR j = 0; j < subsB.GetSize(); ++j)
            if (!isSameQntSubArea(subsA[i], subsB[j])) return false;
    return true;
}

// ---- merging stored settings -----------------------------------------------------------------------

Korv::ErrorStatus JnDbQntRoomCalculationManager::mergeStoredSubAreas(const QzArray<QzQntSubAreaData>& stored,
                                                                     QzArray<QzQntSubAreaData>& fresh,
                                                                     bool keepVobArea) {
    // Sub-areas the user fixed come only from the stored list.
    for (INT_PTR i = fresh.GetSize() - 1; i >= 0; --i)
        if (fresh[i].type() == 3) fresh.RemoveAt(i);
    const INT_PTR insertAt = fresh.GetSize();

    for (INT_PTR si = stored.GetSize() - 1; si >= 0; --si) {
        const QzQntSubAreaData& s = stored[si];
        if (!reconcilePartExists(s.entityId()) && s.type() != 3) continue;
        const bool byPly = reconcileIsMassOrSolid(s.entityId());
        INT_PTR found = -1;
        if (s.type() != 3) {
            for (INT_PTR di = fresh.GetSize() - 1; di >= 0 && found < 0; --di) {
                const QzQntSubAreaData& d = fresh[di];
                if (d.entityId() == s.entityId() && d.refType() == s.refType() && (!byPly || d.ply() == s.ply()))
                    found = di;
            }
        }
        if (found >= 0) {
            QzQntSubAreaData& d = fresh[found];
            if (s.type() != 1 && s.quantities() != nullptr) d.setIntQntId(s.quantities()->intQntId);
            d.setName(s.name());
            d.setSubtract(s.subtract());
            if (d.vobVolumeArray().GetSize() > 0) d.setVobVolume(reconcileFlag(s.vobVolumeArray(), 0), 0);
            d.setType(s.type());
            d.setSurface(s.surface());
            const QzArray<bool>& changed = s.vobAreaUCArray();
            if (changed.GetSize() > 0 && d.setVobAreaUCLength(static_cast<int>(changed.GetSize()))) {
                for (INT_PTR k = 0; k < changed.GetSize(); ++k) {
                    d.setVobAreaUC(changed[k], static_cast<int>(k));
                    // A flag the user changed beyond the fresh piece's list has nothing to land on.
                    if (changed[k] && k < d.vobAreaArray().GetSize())
                        d.setVobArea(reconcileFlag(s.vobAreaArray(), k), static_cast<int>(k));
                }
            }
            const double storedArea = reconcileMainArea(s);
            const double freshArea = reconcileMainArea(d);
            if (!isEqualTol(storedArea, freshArea) && !isEqualTol(freshArea, 0.0)) keepVobArea = false;
            if (keepVobArea && d.vobAreaArray().GetSize() > 0) d.setVobArea(reconcileFlag(s.vobAreaArray(), 0), 0);
            continue;
        }
        if (s.type() == 1 || refurbishFilterExcludes(s.refType())) continue;
        QzQntSubAreaData copy(s);
        if (copy.type() != 3) {
            copy.setState(QzDbData::kNothingMod);
            copy.setType(2);
            if (calculateSubArea(copy, CString(), false, false) != Korv::eOk) continue;
            copy.setIntQntId(reconcileIntQntId(s.quantities()));
        }
        fresh.InsertAt(insertAt, copy);
    }

    for (INT_PTR i = fresh.GetSize() - 1; i >= 0; --i)
        if (fresh[i].quantities() == nullptr) (void)calculateSubArea(fresh[i], CString(), false, false);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::mergeStoredSubEntities(const QzArray<QzQntSubEntityData>& stored,
                                                                        QzArray<QzQntSubEntityData>& fresh,
                                                                        const QelGeProfile& profile,
                                                                        const QzDbObjectId& room) {
    const INT_PTR insertAt = fresh.GetSize();
    auto leftOut = [&](const QzDbObjectId& part) {
        for (INT_PTR i = 0; i < mPartsLeftOut.GetSize(); ++i)
            if (mPartsLeftOut[i] == part) return true;
        return false;
    };
    auto finish = [&](QzQntSubEntityData& record) {
        if (record.subAreaArray().GetSize() >= 2) (void)combineEqualSubAreas(record);
        completeSubEntity(record);
    };

    for (INT_PTR si = stored.GetSize() - 1; si >= 0; --si) {
        const QzQntSubEntityData& s = stored[si];
        if (!reconcilePartExists(s.entityId())) continue;
        INT_PTR found = -1;
        for (INT_PTR di = fresh.GetSize() - 1; di >= 0; --di) {
            fresh[di].setState(QzDbData::kNothingMod);
            if (fresh[di].entityId() == s.entityId() && fresh[di].refType() == s.refType()) {
                found = di;
                break;
            }
        }
        if (found >= 0) {
            QzQntSubEntityData& d = fresh[found];
            d.setSurface(s.surface());
            if (s.calculationType() == 2 && s.quantities() != nullptr) d.setIntQntId(s.quantities()->intQntId);
            if (d.type() == QzQntEntityType::kSlab || d.type() == QzQntEntityType::kFloorSlab) {
                d.setType(s.type());
                reconcileCount(mRunningNumbers, s.type() == QzQntEntityType::kSlab ? 1 : 2);
            }
            d.setSubtract(s.subtract());
            if (d.type() == s.type() && s.descriptionState() == 1) d.setDescription(s.description());
            d.setDescriptionState(s.descriptionState());
            (void)prepareSubEntitySubAreas(d);
            QzArray<QzQntSubAreaData> subs = d.subAreaArray();
            for (INT_PTR k = 0; k < subs.GetSize(); ++k) subs[k].setSurface(s.surface());
            const int kind = s.roomObjType();
            const bool keepVobArea =
                !((mRoomVobWalls && kind == zeva::kRoomWalls) ||
                  (mRoomVobSlabs && (kind == zeva::kRoomFloorSide || kind == zeva::kRoomCeilingSide)));
            (void)mergeStoredSubAreas(s.subAreaArray(), subs, keepVobArea);
            d.setSubAreaArray(subs);
            finish(d);
            continue;
        }
        if (leftOut(s.entityId()) || s.calculationType() == 1 || refurbishFilterExcludes(s.refType())) continue;
        QzQntSubEntityData copy(s);
        copy.setState(QzDbData::kNothingMod);
        // Wall-side objects are measured against the room outline as in the run itself.
        if (calculateBoundingObject(copy, profile, room, s.roomObjType() == zeva::kRoomWalls) != Korv::eOk) continue;
        QzArray<QzQntSubAreaData> subs = copy.subAreaArray();
        if (copy.type() != QzQntEntityType::kPolyline) {
            const QzArray<QzQntSubAreaData> snapshot = subs;
            (void)mergeStoredSubAreas(snapshot, subs, true);
            copy.setSubAreaArray(subs);
        } else {
            for (INT_PTR k = 0; k < subs.GetSize(); ++k) (void)calculateSubArea(subs[k], CString(), false, false);
            copy.setSubAreaArray(subs);
            (void)completePolylineSubEntity(copy);
        }
        copy.setCalculationType(2);
        finish(copy);
        copy.setIntQntId(reconcileIntQntId(s.quantities()));
        fresh.InsertAt(insertAt, copy);
        if (copy.type() == QzQntEntityType::kSlab) reconcileCount(mRunningNumbers, 1);
        else if (copy.type() == QzQntEntityType::kFloorSlab) reconcileCount(mRunningNumbers, 2);
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::updateRoomFromStored(const QzQntRoomData& stored,
                                                                      QzQntRoomData& fresh) {
    fresh.reduction = stored.reduction;
    ZevaDbAreaRoom* room = nullptr;
    if (ZevaDbAreaRoom::open(room, stored.room.getId(), KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    const Korv::ErrorStatus status =
        mergeStoredSubEntities(stored.faces, fresh.faces, mContext.roomOutline, stored.room);
    QzArray<QzQntSubEntityData> groups;
    // Without a grouping the merged list stays as it is rather than going empty.
    if (groupSubEntities(fresh.faces, groups) == Korv::eOk) fresh.faces = groups;
    room->close();
    return status;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::mergeStoredRoom(const QzQntRoomData& stored,
                                                                 QzQntRoomData& recalculated) {
    return updateRoomFromStored(stored, recalculated);
}

// ---- ring rotation ---------------------------------------------------------------------------------

void JnDbQntRoomCalculationManager::rotateRingToPartBoundary(QelGeProfile& profile) {
    qntroom::rotateRingToObjectBoundary(profile);
}
