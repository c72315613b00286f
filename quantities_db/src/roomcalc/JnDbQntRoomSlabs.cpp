/// \file Floor and ceiling slabs at a room: the slab's surface towards the room (a ceiling's
/// face cut by the roof slabs, a floor's outline clipped to the room) and the holes of its
/// outline inside the room, each a subtracting sub-area under the floor rule.
#include <cmath>
#include <memory>

#include "core/ZevaQntSupportFiles.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfMembers.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaQuantitiesDb/ZevaIfStructure.h"
#include "qelarch/QelDbMembers.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaIfSlab.h"
#include "kvge/KvGeTol.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "qelbase/QelDbGeo.h"

namespace {
constexpr unsigned kSlabText = 8028, kHoleText = 8150;

unsigned short priorityOf(const KvDbObject* object) {
    ZevaIfPriorities* priorities = zevaQueryService<ZevaIfPriorities>(L"ZevaDbVarsPriorities");
    return priorities != nullptr && object != nullptr ? priorities->objPriority(object) : 0;
}
} // namespace

Korv::ErrorStatus JnDbQntRoomCalculationManager::getColumnSectionInRoom(const KvDbEntity* slab,
                                                                       const QelGeProfile& outline,
                                                                       const KvDbObjectId& columnId,
                                                                       QzQntSubAreaData& sub, double& added) {
    // Nothing is added unless the column gives way to the slab.
    added = 0.0;
    if (outline.numRings() == 0) return Korv::eNothingThere;
    ZevaIfStructure* structure = ZevaIfStructure::instance();
    const QzQuantitiesData* made = sub.quantities();
    if (made == nullptr) return Korv::eOk;
    QzQuantitiesData* raw = nullptr;
    made->clone(raw);
    std::unique_ptr<QzQuantitiesData> clone(raw);
    auto* column = dynamic_cast<QzQntColumnData*>(clone.get());
    if (column == nullptr) return Korv::eOk;
    QelsDbMember* member = nullptr;
    if (structure == nullptr || kvdbOpenObject(member, columnId, KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    structure->setObject(member);
    const unsigned short columnPriority = priorityOf(member);
    QelGeProfile* raw2 = nullptr;
    const Korv::ErrorStatus es = structure->getProfile(static_cast<const QelsDbMember*>(member), raw2);
    member->close();
    std::unique_ptr<QelGeProfile> section(raw2);
    if (es != Korv::eOk || section == nullptr || section->numRings() == 0) return Korv::eNotApplicable;
    section->transformBy(ZevaDbApp::getMatFor(QzDbObjectId(columnId, sub.entityId().getXRefHandle(),
                                                           sub.entityId().getRefPath())));
    QelGeProfile first;
    (void)first.appendRing(section->ringAt(0)->clone());
    std::unique_ptr<QelGeProfile> inside;
    try {
        inside.reset(first.intersect(outline, KvGeTol(1e-5, 1e-6)));
    } catch (...) {
        inside.reset();
    }
    if (inside == nullptr || inside->numRings() == 0) return Korv::eNotApplicable;
    const double area = std::fabs(inside->area());
    if (columnPriority < priorityOf(slab)) added = column->footingArea;
    column->footingArea = area;
    sub.setQuantities(column);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::filterIdsByInterference(const KvDbEntity* object,
                                                                        const QzDbObjectId& id,
                                                                        QzArray<QzDbObjectId>& ids, bool keep) {
    QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    if (object == nullptr) return Korv::eNothingThere;
    Volumod::Body body;
    if (getUnitedComponentBody(object, false, false, body) != Korv::eOk) body = Volumod::Body();
    body.transform(Volumod::Transf3d(ZevaDbApp::getMatFor(id)));
    for (INT_PTR i = ids.GetSize() - 1; i >= 0; --i) {
        KvDbEntity* other = nullptr;
        if (kvdbOpenObject(other, ids[i].getId(), KvDb::kForRead) != Korv::eOk) continue;
        Volumod::Body otherBody;
        if (getUnitedComponentBody(other, false, false, otherBody) != Korv::eOk) otherBody = Volumod::Body();
        other->close();
        otherBody.transform(Volumod::Transf3d(ZevaDbApp::getMatFor(ids[i])));
        int kind = 0;
        try {
            kind = body.copy().interfere(otherBody.copy());
        } catch (...) {
            kind = 2;  // a failing test counts as touching
        }
        const bool meets = kind == 1 || kind == 2;
        if (meets != keep) ids.RemoveAt(i);
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::calculateSlabSurface(QzQntSubEntityData& record, bool initialise,
                                                                     const QzDbObjectId& roomId, const bool* clip) {
    ZevaIfSlab* adapter = ZevaIfSlab::instance();
    if (adapter == nullptr) return Korv::eNothingThere;
    const bool clipped = clip != nullptr && *clip;
    const QzDbObjectId slabId = record.entityId();
    bool isFloor = true;
    JnBodyRecord* body = getBoundingBodyRecord(slabId, true);
    if (body == nullptr) return Korv::eNotApplicable;
    if (!clipped) {
        // Nearer the ceiling than the floor: measured on its lower faces.
        const Volumod::Interval3d box = body->body.interval(10.0 * Volumod::gEpsAbs);
        const double z = box.isEmpty() ? 0.0 : box.mid().z;
        const double dFloor = std::fabs(mContext.baseElevation - z);
        const double dCeiling = std::fabs(mContext.baseElevation + mContext.lowestWallTop - z);
        if (!(dCeiling - dFloor > 1e-6) && record.roomObjType() == 3) isFloor = false;
    }
    QelDbGeo* slab = nullptr;
    if (kvdbOpenObject(slab, slabId.getId(), KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    adapter->setObject(slab);
    for (INT_PTR i = 0; i < mSlabAreas.GetSize(); ++i)
        if (mSlabAreas[i].slab == slabId) isFloor = !mSlabAreas[i].ceiling;
    ZevaDbAreaRoom* room = nullptr;
    if (ZevaDbAreaRoom::open(room, roomId.getId(), KvDb::kForRead) != Korv::eOk) {
        slab->close();
        return Korv::eNothingThere;
    }
    QzQntSlabData slabRecord;
    QzArray<QzDbObjectId> columns;
    double columnSum = 0.0;
    const KvGeMatrix3d xref = ZevaDbApp::getMatFor(slabId);
    const short kind = record.roomObjType();
    if (kind == 3) {
        QzArray<Volumod::Plane> planes;
        for (INT_PTR i = mContext.roofSlabs.GetSize() - 1; i >= 0; --i)
            if (JnBodyRecord* roofSlab = getBoundingBodyRecord(mContext.roofSlabs[i], true))
                planes.Add(roofSlab->bottomPlane);
        double area = 0.0;
        if (adapter->getAreaRoom(slab, &mContext.roomOutline, isFloor, planes, area, true, false, xref, clipped) ==
            Korv::eOk)
            slabRecord.area = area;
        // The columns through the ceiling: those at the room whose bodies meet the slab's.
        (void)collectColumnsAtRoom(room, columns, false, false);
        (void)filterIdsByInterference(slab, slabId, columns, true);
    }
    QelGeProfile roomProfile;
    room->getProfile(roomProfile, true);
    roomProfile.transformBy(ZevaDbApp::getMatFor(roomId));
    room->close();
    QelRmCString style;
    if (adapter->getStyleName(style, slabId.getId()) == Korv::eOk) slabRecord.styleName = style.GetString();
    if (initialise) record.setDescription(qnt::moduleCString(kSlabText));

    QzArray<QzQntSubAreaData> subs;
    for (INT_PTR i = 0; i < columns.GetSize(); ++i) {
        QzQntSubAreaData sub;
        sub.setEntityId(columns[i]);
        (void)calculateSubArea(sub, record.surface(), initialise, false);
        double added = 0.0;
        (void)getColumnSectionInRoom(slab, mContext.roomOutline, columns[i].getId(), sub, added);
        const auto* column = dynamic_cast<const QzQntColumnData*>(sub.quantities());
        const double footing = column != nullptr ? column->footingArea : 0.0;
        sub.setVobArea(!(mRoomFloorSlabArea && mRoomMinFloorSlabArea > footing), 0);
        if (refurbishService != nullptr)
            sub.setRefType(static_cast<short>(refurbishService->getRefurbishState(columns[i].getId(), 0)));
        subs.Add(sub);
        columnSum += added;
    }

    // The holes of the slab's outline inside the room.
    QelGeProfile* outline = new QelGeProfile();
    std::unique_ptr<QelGeProfile> owned(outline);
    const bool haveOutline = adapter->getProfile(slab, outline) == Korv::eOk;
    if (outline != owned.get()) owned.reset(outline);
    if (haveOutline && outline != nullptr) outline->transformBy(xref);
    const KvGeTol tol(1e-5, 1e-6);
    QelGeProfile roomRing;
    if (const QelGeRing* first = mContext.roomOutline.ringAt(0)) {
        (void)roomRing.appendRing(first->clone());
        roomRing.transformBy(mContext.roomMatrix);
    }
    for (int j = 0; haveOutline && outline != nullptr && j < outline->numRings(); ++j) {
        const QelGeRing* ring = outline->ringAt(j);
        if (ring == nullptr || !(ring->area() < 0.0)) continue;
        QelGeProfile hole;
        QelGeRing* copy = ring->clone();
        copy->reverse();
        (void)hole.appendRing(copy);
        double area = std::fabs(hole.area());
        if (clipped) {
            std::unique_ptr<QelGeProfile> inside;
            try {
                inside.reset(hole.intersect(roomRing, tol));
            } catch (...) {
                inside.reset();
            }
            if (inside == nullptr || inside->numRings() == 0) continue;
            area = std::fabs(inside->ringAt(0)->area());
        }
        QzQnt2dElementsData holeRecord;
        holeRecord.kind = 6;
        holeRecord.area = area;
        QzQntSubAreaData sub;
        sub.setEntityId(slabId);
        sub.setPly(static_cast<short>(j));
        sub.setSubEntity(4);
        sub.setType(1);
        sub.setName(qnt::moduleCString(kHoleText));
        sub.setSurface(mDefaultMaterial);
        sub.setSubtract(true);
        sub.setVobVolume(false, 0);
        sub.setVobArea(!(mRoomFloorSlabArea && isLessTol(area, mRoomMinFloorSlabArea)), 0);
        sub.setQuantities(&holeRecord);
        slabRecord.area += area;
        if (refurbishService != nullptr) {
            const int state = refurbishService->getObjectRefurbishState(slab, 0);
            if (state == 0) sub.setRefType(0);
            else if (state == 2) sub.setRefType(2);
            else if (state == 1) sub.setRefType(1);
            if (sub.refType() == 2 && mConsiderRFBToRMM && !mIgnoreDemolishedToRMM) continue;
        }
        subs.Add(sub);
    }

    // A floor: the outline's outer ring inside the room.
    if (kind == 2 && haveOutline && outline != nullptr && outline->numRings() > 0) {
        QelGeProfile outer;
        (void)outer.appendRing(outline->ringAt(0)->clone());
        slabRecord.area = std::fabs(outer.area());
        if (clipped) {
            std::unique_ptr<QelGeProfile> inside;
            try {
                inside.reset(outer.intersect(roomProfile, tol));
            } catch (...) {
                inside.reset();
            }
            if (inside != nullptr && inside->numRings() > 0) slabRecord.area = std::fabs(inside->area());
        }
    }

    record.setSubAreaArray(subs);
    slabRecord.area += columnSum;
    (void)setQuantityNumber(slab, slabId, &slabRecord);
    slab->close();
    record.setQuantities(&slabRecord);
    // The holes carry the slab's numbers.
    QzArray<QzQntSubAreaData> withNumbers = record.subAreaArray();
    for (INT_PTR i = 0; i < withNumbers.GetSize(); ++i)
        if (withNumbers[i].entityId() == slabId && isSlabRingRecord(withNumbers[i]))
            for (INT_PTR n = 0; n < slabRecord.mainIds.GetSize(); ++n)
                withNumbers[i].quantities()->mainIds.Add(slabRecord.mainIds[n]);
    record.setSubAreaArray(withNumbers);
    if (record.subAreaArray().GetSize() > 1) (void)mergeEqualSubAreas(record);
    (void)insertWholeSlabSubArea(record);
    (void)sumSubAreaVobAreas(record);
    return Korv::eOk;
}
