/// \file Floor and ceiling slabs at a room: the slab's surface towards the room (a ceiling's
/// face cut by the roof slabs, a floor's outline clipped to the room) and the holes of its
/// outline inside the room, each a subtracting sub-area under the floor rule.
#include <cmath>
#include <memory>

#include "calc/RingMarkers.h"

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
#include "qelarch/QelDbWall.h"
#include "qelarch/QelArchGeometry.h"
#include "qelarch/QelDbSlab.h"
#include "JnDbQntRoomBoundary.h"
#include "ZevaQuantitiesDb/JnRoomOpeningHelper.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"

namespace {
constexpr unsigned kSlabText = 8028, kHoleText = 8150, kRoofAreaText = 8072;

// The creating object `c` of a room sub-area, seen through its reference.
QzDbObjectId creatingObjectOf(const JnDbAreaRoomData::SubAreaData& sub, INT_PTR c) {
    return QzDbObjectId(sub.ids[static_cast<int>(c)], c < sub.xRefHandles.GetSize() ? sub.xRefHandles[c] : KvDbHandle(),
                        c < sub.refPathArray.GetSize() ? sub.refPathArray[c] : QzArray<KvDbHandle>());
}

// Walls, grid assemblies and virtual boundaries outline a floor sub-area; they are not
// measured as objects of their own there.
bool outlinesFloorSubArea(const QzDbObjectId& id) {
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id.getId(), KvDb::kForRead) != Korv::eOk) return false;
    KvRxClass* cls = object->isA();
    const bool grid = object->isKindOf(QelDbGridAssembly::desc());
    object->close();
    return cls == QelDbWall::desc() || grid || cls == ZevaDbVB::desc();
}

unsigned short priorityOf(const KvDbObject* object) {
    ZevaIfPriorities* priorities = zevaQueryService<ZevaIfPriorities>(L"ZevaDbVarsPriorities");
    return priorities != nullptr && object != nullptr ? priorities->objPriority(object) : 0;
}
} // namespace

namespace {
// The number of the outline ring at the position (-1 for other objects or outside the range).
int slabRingNumber(const KvDbObject* object, int index) {
    if (const QelDbSlab* slab = QelDbSlab::cast(object)) return slab->ringNumber(index);
    if (const QelDbRoofSlab* roofSlab = QelDbRoofSlab::cast(object)) return roofSlab->ringNumber(index);
    return -1;
}
} // namespace

void JnDbQntRoomCalculationManager::collectRefurbishedSlabRings(const QzDbObjectId& slab, QzArray<int>& rings) {
    rings.RemoveAll();
    const auto markers = qntcalc::ringMarkers(refurbishService);
    if (const auto it = markers.find(slab); it != markers.end())
        for (int ring : it->second) rings.Add(ring);
}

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
    if (structure == nullptr || kvdbOpenObject(member, columnId, KvDb::kForRead) != Korv::eOk)
        return Korv::eNothingThere;
    structure->setObject(member);
    const unsigned short columnPriority = priorityOf(member);
    QelGeProfile* raw2 = nullptr;
    const Korv::ErrorStatus es = structure->getProfile(static_cast<const QelsDbMember*>(member), raw2);
    member->close();
    std::unique_ptr<QelGeProfile> section(raw2);
    if (es != Korv::eOk || section == nullptr || section->numRings() == 0) return Korv::eNotApplicable;
    section->transformBy(
        ZevaDbApp::getMatFor(QzDbObjectId(columnId, sub.entityId().getXRefHandle(), sub.entityId().getRefPath())));
    QelGeProfile first;
    first.takeRing(section->ringAt(0)->clone());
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

namespace {
// The sum of the areas of the body's faces that lie in the plane.
double areaInPlane(const Volumod::Body& body, const Volumod::Plane& plane) {
    double area = 0.0;
    for (Volumod::Face* f = body.faceList(); f != nullptr; f = f->next())
        if (f->edgeLoop() != nullptr && Volumod::findFace(body, plane, f->edgeLoop()->point()) == f) area += f->area();
    return area;
}
} // namespace

Korv::ErrorStatus JnDbQntRoomCalculationManager::roomPrismUpTo(double top, Volumod::Body& prism) const {
    const QelGeRing* ring = mContext.workingOutline.ringAt(0);
    if (ring == nullptr) return Korv::eModelerFailed;
    if (qntroom::extrudeRoomRing(*ring, KvGeVector3d::kZAxis, top - mContext.baseElevation + 100.0, prism) !=
            Korv::eOk ||
        prism.isNull())
        return Korv::eModelerFailed;
    prism.transform(Volumod::Transf3d(mContext.roomMatrix));
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::getMemberSlabContactArea(const QzDbObjectId& memberId,
                                                                          const KvDbEntity* slab,
                                                                          const QzDbObjectId& slabId,
                                                                          QzQntSubAreaData& sub) {
    QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    const QelDbSlabBase* base = QelDbSlabBase::cast(slab);
    if (base == nullptr) return Korv::eNothingThere;
    JnBodyRecord* member = getBoundingBodyRecord(memberId, true);
    if (member == nullptr) return Korv::eNotApplicable;
    KvGePlane slabPlane = base->plane();
    slabPlane.transformBy(ZevaDbApp::getMatFor(slabId));
    const Volumod::Plane q(slabPlane);
    double contact = 0.0;
    try {
        if (slabPlane.isOn(member->lowerCorner)) {
            // Standing on the slab: its faces in the slab's plane, turned round.
            contact = areaInPlane(member->body, -q);
        } else {
            Volumod::Body r1;
            if (roomPrismUpTo(member->upperCorner.z, r1) != Korv::eOk) return Korv::eModelerFailed;
            Volumod::Body m = member->body.copy().boolOper(r1, Volumod::kBoolOperIntersect);
            if (m.isNull()) return Korv::eModelerFailed;
            m.section(q);
            JnBodyRecord* slabBody = getBoundingBodyRecord(slabId, true);
            if (slabBody == nullptr) return Korv::eNotApplicable;
            Volumod::Body r2;
            if (roomPrismUpTo(slabBody->upperCorner.z, r2) != Korv::eOk) return Korv::eModelerFailed;
            r2.section(q);
            Volumod::Body cut = m.copy();
            r2 = r2.boolOper(cut, Volumod::kBoolOperSubtract);
            double hidden = 0.0;
            for (Volumod::Face* f = m.faceList(); f != nullptr; f = f->next()) {
                if (f->edgeLoop() == nullptr) continue;
                const Volumod::Point3d p = f->edgeLoop()->point();
                if (Volumod::findFace(r2, -f->plane(), p) != nullptr) contact += f->area();
                else if (Volumod::findFace(m, q, p) == f) hidden += f->area();
            }
            contact -= hidden;
        }
    } catch (...) {
        return Korv::eModelerFailed;
    }
    // Touching along an edge only is no contact.
    if (contact < 1e-5) return Korv::eInternalFailure;
    if (auto* beam = dynamic_cast<QzQntBeamData*>(sub.quantities())) {
        QzQntBeamData changed(*beam);
        changed.area = contact;
        sub.setQuantities(&changed);
    }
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
            kind = 2; // a failing test counts as touching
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
        if (!(dCeiling - dFloor > 1e-6) && record.roomObjType() == zeva::kRoomCeilingSide) isFloor = false;
    }
    QelDbGeo* slab = nullptr;
    if (kvdbOpenObject(slab, slabId.getId(), KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    adapter->setObject(slab);
    bool listed = false;
    for (INT_PTR i = 0; i < mSlabAreas.GetSize(); ++i)
        if (mSlabAreas[i].slab == slabId) {
            isFloor = !mSlabAreas[i].ceiling;
            listed = true;
        }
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
    if (kind == zeva::kRoomCeilingSide) {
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
        (void)getColumnSectionInRoom(slab, mContext.roomOutline, columns[i].getId(), sub,
                                     added); // a column outside the room adds nothing
        const auto* column = dynamic_cast<const QzQntColumnData*>(sub.quantities());
        const double footing = column != nullptr ? column->footingArea : 0.0;
        sub.setVobArea(!(mRoomFloorSlabArea && mRoomMinFloorSlabArea > footing), 0);
        if (refurbishService != nullptr)
            sub.setRefType(static_cast<short>(refurbishService->getRefurbishState(columns[i].getId(), 0)));
        subs.Add(sub);
        columnSum += added;
    }

    // The members against the slab: those not wholly on the far side of the room's top plane
    // whose bodies meet the slab's.
    {
        const KvGePlane top(mContext.topPlane);
        const KvGeTol onTop(1e-5, 1e-6);
        for (INT_PTR m = 0; m < mContext.members.GetSize(); ++m) {
            const QzDbObjectId& memberId = mContext.members[m];
            JnBodyRecord* member = getBoundingBodyRecord(memberId, true);
            if (member == nullptr) continue;
            const KvGePoint3d u = member->upperCorner, l = member->lowerCorner;
            if (!top.isOn(u, onTop) && !qelarch::isOnNormalSide(top, u) && !top.isOn(l, onTop) &&
                qelarch::isOnNormalSide(top, l))
                continue;
            bool meets = true;
            try {
                meets = member->body.interfere(body->body) != 0;
            } catch (...) {
                meets = true; // a failing test counts as touching
            }
            if (!meets) continue;
            QzQntSubAreaData sub;
            sub.setEntityId(memberId);
            (void)calculateSubArea(sub, record.surface(), initialise, false);
            if (getMemberSlabContactArea(memberId, slab, slabId, sub) != Korv::eOk) continue;
            const auto* beam = dynamic_cast<const QzQntBeamData*>(sub.quantities());
            const double contact = beam != nullptr ? beam->area : 0.0;
            sub.setVobArea(!(mRoomFloorSlabArea && mRoomMinFloorSlabArea > contact), 0);
            sub.setSubtract(false);
            sub.setType(1);
            if (refurbishService != nullptr)
                sub.setRefType(static_cast<short>(refurbishService->getRefurbishState(memberId.getId(), 0)));
            subs.Add(sub);
        }
    }

    // The roofs whose faces lie in the slab's plane inside the room: their area there, each
    // with the roof's own quantity number.
    for (INT_PTR r = 0; r < mContext.roofs.GetSize(); ++r) {
        const QzDbObjectId& roofId = mContext.roofs[r];
        QzQntSubAreaData sub;
        sub.setEntityId(roofId);
        sub.setType(1);
        sub.setSubEntity(zeva::kSubAreaPolyline);
        sub.setVobArea(true, 0);
        sub.setVobVolume(true, 0);
        sub.setName(qnt::moduleCString(kRoofAreaText));
        sub.setSurface(mDefaultMaterial);
        sub.setSubtract(false);
        if (refurbishService != nullptr)
            sub.setRefType(static_cast<short>(refurbishService->getRefurbishState(roofId.getId(), 0)));
        QzQntPLineData roofRecord;
        (void)setQuantityNumberById(roofId, &roofRecord);
        double area = 0.0;
        if (getRoofAreaInSlabPlane(slab, slabId, roofId, area) != Korv::eOk || !(std::fabs(area) > 1e-6)) continue;
        roofRecord.area = area;
        sub.setVobArea(!(mRoomFloorSlabArea && isLessTol(area, mRoomMinFloorSlabArea)), 0);
        sub.setQuantities(&roofRecord);
        subs.Add(sub);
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
        roomRing.takeRing(first->clone());
        roomRing.transformBy(mContext.roomMatrix);
    }
    QzArray<int> refurbishedRings;
    if (haveOutline && outline != nullptr && outline->numRings() > 1)
        collectRefurbishedSlabRings(slabId, refurbishedRings);
    for (int j = 0; haveOutline && outline != nullptr && j < outline->numRings(); ++j) {
        const QelGeRing* ring = outline->ringAt(j);
        if (ring == nullptr || !(ring->area() < 0.0)) continue;
        QelGeProfile hole;
        QelGeRing* copy = ring->clone();
        copy->reverse();
        hole.takeRing(copy);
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
        sub.setSubEntity(zeva::kSubAreaPolyline);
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
            // A hole of a slab that stays is new when a ring marker marks it refurbished.
            if (state == 0) sub.setRefType(0);
            else if (state == 2) sub.setRefType(2);
            else if (state == 1) sub.setRefType(refurbishedRings.contains(slabRingNumber(slab, j)) ? 2 : 1);
            if (sub.refType() == 2 && mConsiderRFBToRMM && !mIgnoreDemolishedToRMM) continue;
        }
        subs.Add(sub);
    }

    // A floor: the room's own sub-areas on a slab classed at the room (floor finishes and
    // their deductions), then the outline's outer ring inside the room.
    if (kind == zeva::kRoomFloorSide) {
        ZevaDbAreaRoom* floorRoom = nullptr;
        if (ZevaDbAreaRoom::open(floorRoom, roomId.getId(), KvDb::kForRead) == Korv::eOk) {
            if (listed) {
                appendFloorSubAreas(floorRoom, roomId, slabId, initialise, subs);
                // The door passages of the room lie on its floor slab.
                slabRecord.thresholdArea = JnRoomOpeningHelper().thresholdArea(floorRoom, roomId);
            }
            floorRoom->close();
        }
    }
    if (kind == zeva::kRoomFloorSide && haveOutline && outline != nullptr && outline->numRings() > 0) {
        QelGeProfile outer;
        outer.takeRing(outline->ringAt(0)->clone());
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

void JnDbQntRoomCalculationManager::appendFloorSubAreas(const ZevaDbAreaRoom* room, const QzDbObjectId& roomId,
                                                        const QzDbObjectId& slabId, bool initialise,
                                                        QzArray<QzQntSubAreaData>& subs) {
    const CString finish = room->floorFinish().GetString();
    const QzArray<JnDbAreaRoomData::SubAreaData>& roomSubs = room->subAreas();
    auto floorRule = [this](double area, bool tolerant) {
        return !(mRoomFloorSlabArea &&
                 (tolerant ? isLessTol(area, mRoomMinFloorSlabArea) : mRoomMinFloorSlabArea > area));
    };
    for (INT_PTR i = 0; i < roomSubs.GetSize(); ++i) {
        const JnDbAreaRoomData::SubAreaData& roomSub = roomSubs[i];
        // A deduction counts only in full, and a zone of low clear height under the roof takes
        // nothing off the floor: the floor runs on under the roof.
        if (roomSub.sign == '-' && !roomSub.lowersFloorArea()) continue;
        if (mConsiderRFBToRMM && refurbishService != nullptr &&
            roomSub.refurbishClassification == (mIgnoreDemolishedToRMM ? 1 : 2))
            continue;
        if (roomSub.index != -1) {
            // Made from a ring of a slab outline: only this slab's, and only when that ring
            // is not recorded as a hole already.
            if (roomSub.ids.length() == 0 || !(creatingObjectOf(roomSub, 0) == slabId)) continue;
            bool recorded = false;
            for (INT_PTR k = 0; k < subs.GetSize() && !recorded; ++k)
                recorded = subs[k].entityId() == slabId && subs[k].ply() == roomSub.index && isSlabRingRecord(subs[k]);
            if (recorded) continue;
        }
        const double area = roomSub.unfinishedArea();
        const bool subtract = roomSub.sign != '+';
        if (roomSub.ids.length() == 0) {
            QzQntPLineData pline;
            pline.area = area;
            (void)setQuantityNumberById(roomId, &pline);
            QzQntSubAreaData sub;
            sub.setEntityId(roomId);
            sub.setType(1);
            sub.setSubEntity(zeva::kSubAreaPolyline);
            sub.setName(roomSub.name);
            sub.setSurface(finish);
            sub.setSubtract(subtract);
            sub.setVobArea(floorRule(area, false), 0);
            sub.setVobVolume(true, 0);
            sub.setQuantities(&pline);
            subs.Add(sub);
            continue;
        }
        for (int c = 0; c < roomSub.ids.length(); ++c) {
            const QzDbObjectId object = creatingObjectOf(roomSub, c);
            QzQntSubAreaData sub;
            sub.setEntityId(object);
            if (outlinesFloorSubArea(object)) {
                if (initialise) initDeductionSubArea(sub, CString());
                QzQntPLineData pline;
                if (const QelGeRing* first = roomSub.profile.ringAt(0)) {
                    pline.area = std::fabs(first->area());
                    pline.length = first->length();
                }
                (void)setQuantityNumberById(roomId, &pline);
                sub.setType(1);
                sub.setSubEntity(zeva::kSubAreaRoom);
                sub.setName(roomSub.name);
                sub.setSubtract(roomSub.sign == '-');
                sub.setVobArea(floorRule(pline.area, true), 0);
                sub.setQuantities(&pline);
                subs.Add(sub);
                break;
            }
            (void)calculateSubArea(sub, finish, initialise, false);
            if (sub.subEntity() == zeva::kSubAreaPolyline) {
                if (auto* pline = dynamic_cast<QzQntPLineData*>(sub.quantities())) pline->area = area;
            } else if (sub.subEntity() == zeva::kSubAreaColumn) {
                if (auto* column = dynamic_cast<QzQntColumnData*>(sub.quantities())) column->footingArea = area;
            } else if (sub.subEntity() == zeva::kSubAreaRoof) {
                // A roof or mass element under the floor finish counts as a plain area of its own number.
                QzQntPLineData pline;
                pline.area = area;
                (void)setQuantityNumberById(object, &pline);
                sub.setQuantities(&pline);
                sub.setType(1);
                sub.setSubEntity(zeva::kSubAreaPolyline);
                sub.setVobVolume(true, 0);
                sub.setSurface(finish);
            }
            sub.setSubtract(subtract);
            sub.setVobArea(floorRule(area, false), 0);
            sub.setName(roomSub.name);
            subs.Add(sub);
        }
    }
}
