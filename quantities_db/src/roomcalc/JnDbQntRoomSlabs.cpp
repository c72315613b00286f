/// \file Floor and ceiling slabs at a room: the slab's surface towards the room (a ceiling's
/// face cut by the roof slabs, a floor's outline clipped to the room) and the holes of its
/// outline inside the room, each a subtracting sub-area under the floor rule.
#include <cmath>
#include <memory>

#include "core/ZevaQntSupportFiles.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaIfSlab.h"
#include "kvge/KvGeTol.h"
#include "qelbase/QelDbGeo.h"

namespace {
constexpr unsigned kSlabText = 8028, kHoleText = 8150;
} // namespace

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
    }
    QelGeProfile roomProfile;
    room->getProfile(roomProfile, true);
    roomProfile.transformBy(ZevaDbApp::getMatFor(roomId));
    room->close();
    QelRmCString style;
    if (adapter->getStyleName(style, slabId.getId()) == Korv::eOk) slabRecord.styleName = style.GetString();
    if (initialise) record.setDescription(qnt::moduleCString(kSlabText));

    // The holes of the slab's outline inside the room.
    QzArray<QzQntSubAreaData> subs;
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
