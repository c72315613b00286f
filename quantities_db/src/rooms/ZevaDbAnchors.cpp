/// \file Anchors of area objects: their coordinate-system updates and filing.
#include "ZevaQuantitiesDb/ZevaDbAnchors.h"

#include "core/ZevaQntObjectKinds.h"
#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbEntity.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelReferencePoints.h"
#include "qelprofile/QelGeRing.h"
#include "qelprofile/QelGeSegment2d.h"

namespace {

/// The framework version each anchor files after its base's data.
Korv::ErrorStatus readFramework(KvDbDwgFiler* filer) {
    short version = 0;
    return zq::readFrameworkVersion(filer, version);
}

/// A room's outline point in world coordinates.
KvGePoint3d inWorld(const ZevaDbAreaRoom* room, const KvGePoint2d& p) {
    KvGePoint3d q(p.x, p.y, 0.0);
    q.transformBy(room->getEcs());
    return q;
}

} // namespace

// ---- entity anchor ----------------------------------------------------------------

ZevaDbAnchorEnt::ZevaDbAnchorEnt() = default;
ZevaDbAnchorEnt::ZevaDbAnchorEnt(const KvGeVector3d& offset) : mOffset(offset) {}
ZevaDbAnchorEnt::~ZevaDbAnchorEnt() = default;

Korv::ErrorStatus ZevaDbAnchorEnt::copyFrom(const KvRxObject* other) {
    const Korv::ErrorStatus es = QelDbAnchorToRef::copyFrom(other);
    const ZevaDbAnchorEnt* anchor = ZevaDbAnchorEnt::cast(other);
    if (anchor == nullptr) return Korv::eBadInput;
    if (es != Korv::eOk) return es;
    mOffset = anchor->mOffset;
    return Korv::eOk;
}

namespace {

// A volume room's mass group keeps its members in the group's coordinate system:
// when the anchored element is the first member and the group turned, every other
// member takes the group's coordinate system and keeps its offset from the first
// one, turned from its own orientation into the group's. The anchored element
// itself always takes the group's coordinate system.
void alignVolumeRoomMembers(const QelDbMassGroup* group, const KvGeMatrix3d& groupEcs, QelEcsData& ecs) {
    QelDbMassElem* first = nullptr;
    if (kvdbOpenObject(first, ecs.entityId(), KvDb::kForRead) != Korv::eOk) return;
    first->close();
    const KvDbObjectIdArray members = group->memberIds();
    const KvGeMatrix3d firstEcs = ecs.ecs();
    if (members.length() > 0 && members[0] == ecs.entityId() && !firstEcs.isEqualTo(groupEcs)) {
        const KvGePoint3d firstAt = ecs.origin();
        const KvGePoint3d groupAt(groupEcs(0, 3), groupEcs(1, 3), groupEcs(2, 3));
        for (int i = 1; i < members.length(); ++i) {
            QelDbMassElem* member = nullptr;
            if (kvdbOpenObject(member, members[i], KvDb::kForWrite) != Korv::eOk) continue;
            KvGeVector3d v = member->location() - firstAt;
            v.transformBy(member->getEcs().inverse());
            v.transformBy(groupEcs);
            KvGeMatrix3d placed = groupEcs;
            const KvGePoint3d at = groupAt + v;
            placed(0, 3) = at.x;
            placed(1, 3) = at.y;
            placed(2, 3) = at.z;
            (void)member->setEcs(placed);
            member->close();
        }
    }
    ecs.setEcs(groupEcs);
}

} // namespace

void ZevaDbAnchorEnt::updateEcs(QelEcsData& ecs) {
    if (!ecs.isUpdatePending()) return;
    ecs.beginChange();
    QelDbAnchorToRef::updateEcs(ecs);
    QelDbGeo* reference = nullptr;
    if (kvdbOpenObject(reference, referenceId(), KvDb::kForRead) != Korv::eOk) return;
    // Only the reference's origin counts: its rotation does not turn the offset.
    const KvGePoint3d origin = reference->location() + mOffset;
    if (const auto* group = QelDbMassGroup::cast(reference); group && zq::isVolumeRoom(group, true))
        alignVolumeRoomMembers(group, reference->getEcs(), ecs);
    reference->close();
    ecs.setOrigin(origin);
    ecs.finishChange();
}

Korv::ErrorStatus ZevaDbAnchorEnt::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbAnchorToRef::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeInt16(zq::kFrameworkVersion);
    filer->writeVector3d(mOffset);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbAnchorEnt::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbAnchorToRef::dwgInFields(filer); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = readFramework(filer); es != Korv::eOk) return es;
    filer->readVector3d(&mOffset);
    return filer->filerStatus();
}

// ---- quantity label on a block reference ------------------------------------------------

ZevaDbAnchorQuantityIdToBlock::ZevaDbAnchorQuantityIdToBlock() = default;
ZevaDbAnchorQuantityIdToBlock::~ZevaDbAnchorQuantityIdToBlock() = default;

void ZevaDbAnchorQuantityIdToBlock::updateEcs(QelEcsData& ecs) {
    if (!ecs.isUpdatePending()) return;
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, referenceId(), KvDb::kForRead) == Korv::eOk) {
        // Exactly a block reference: derived kinds place their labels themselves.
        const bool block = object->isA() == KvDbBlockReference::desc();
        const KvGePoint3d insertion = block ? static_cast<KvDbBlockReference*>(object)->position() : KvGePoint3d();
        object->close();
        if (block && !insertion.isEqualTo(ecs.origin())) {
            ecs.beginChange();
            ecs.setOrigin(insertion);
            ecs.finishChange();
        }
    }
    QelDbAnchorToRef::updateEcs(ecs);
}

Korv::ErrorStatus ZevaDbAnchorQuantityIdToBlock::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbAnchorToRef::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeInt16(zq::kFrameworkVersion);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbAnchorQuantityIdToBlock::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbAnchorToRef::dwgInFields(filer); es != Korv::eOk) return es;
    return readFramework(filer);
}

// ---- quantity label on an object ---------------------------------------------------------

ZevaDbAnchorQuantityIdToGeo::ZevaDbAnchorQuantityIdToGeo() = default;
ZevaDbAnchorQuantityIdToGeo::~ZevaDbAnchorQuantityIdToGeo() = default;

void ZevaDbAnchorQuantityIdToGeo::updateEcs(QelEcsData& ecs) {
    if (!ecs.isUpdatePending()) return;
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, curveId(), KvDb::kForRead) != Korv::eOk) {
        QelDbAnchorEntToCurve::updateEcs(ecs);
        return;
    }
    bool placed = false;
    KvGePoint3d origin = ecs.origin();
    if (object->isA() == QelsDbMember::desc()) {
        origin = qelarch::referencePoint(static_cast<const QelsDbMember*>(object));
        placed = true;
    } else if (object->isA() == QelDbSlab::desc()) {
        placed = qelarch::referencePoint(static_cast<const QelDbSlab*>(object), origin) == Korv::eOk;
    } else if (const ZevaDbAreaRoom* room = ZevaDbAreaRoom::cast(object)) {
        KvGePoint2d inner;
        if (room->profile().isValid() && QzDbProfileUtils::centerPoint(room->profile(), inner)) {
            origin = inWorld(room, inner);
            placed = true;
        }
    } else if (const ZevaDbVB* boundary = ZevaDbVB::cast(object)) {
        const KvGePoint3d s = boundary->location(), e = boundary->endPoint();
        origin = KvGePoint3d((s.x + e.x) * 0.5, (s.y + e.y) * 0.5, (s.z + e.z) * 0.5);
        placed = true;
    }
    object->close();
    if (placed) {
        ecs.beginChange();
        ecs.setOrigin(origin);
        ecs.finishChange();
    }
    QelDbAnchorEntToCurve::updateEcs(ecs);
}

Korv::ErrorStatus ZevaDbAnchorQuantityIdToGeo::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbAnchorEntToCurve::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeInt16(zq::kFrameworkVersion);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbAnchorQuantityIdToGeo::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbAnchorEntToCurve::dwgInFields(filer); es != Korv::eOk) return es;
    return readFramework(filer);
}

// ---- surface label on a room edge ---------------------------------------------------------

ZevaDbAnchorSurfaceIdToRoom::ZevaDbAnchorSurfaceIdToRoom() = default;
ZevaDbAnchorSurfaceIdToRoom::~ZevaDbAnchorSurfaceIdToRoom() = default;

void ZevaDbAnchorSurfaceIdToRoom::updateEcs(QelEcsData& ecs) {
    if (!ecs.isUpdatePending()) return;
    ZevaDbAreaRoom* room = nullptr;
    if (ZevaDbAreaRoom::open(room, curveId(), KvDb::kForRead) != Korv::eOk) {
        QelDbAnchorEntToCurve::updateEcs(ecs);
        return;
    }
    const QelGeProfile& outline = room->profile();
    const QelGeRing* ring = outline.isValid() ? outline.ringAt(0) : nullptr;
    if (ring != nullptr && mSegmentIndex >= 0 && mSegmentIndex < ring->numSegments()) {
        const QelGeSegment2d* segment = ring->segmentAt(mSegmentIndex);
        KvGePoint2d q;
        if (segment->isLine() || segment->isArc()) q = segment->midPoint();
        ecs.beginChange();
        ecs.setOrigin(inWorld(room, q));
        ecs.finishChange();
    }
    room->close();
    QelDbAnchorEntToCurve::updateEcs(ecs);
}

Korv::ErrorStatus ZevaDbAnchorSurfaceIdToRoom::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbAnchorEntToCurve::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeInt16(zq::kFrameworkVersion);
    filer->writeInt16(kFormatVersion);
    filer->writeInt32(mSegmentIndex);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbAnchorSurfaceIdToRoom::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbAnchorEntToCurve::dwgInFields(filer); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = readFramework(filer); es != Korv::eOk) return es;
    short version = 0;
    if (Korv::ErrorStatus es = filer->readInt16(&version); es != Korv::eOk) return es;
    if (version >= 2) return Korv::eNewerVersion;
    Korv::Int32 index = -1;
    filer->readInt32(&index);
    mSegmentIndex = index;
    return filer->filerStatus();
}
