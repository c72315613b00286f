/// \file Anchors of area objects: their coordinate-system updates and filing.
#include "ZevaQuantitiesDb/ZevaDbAnchors.h"

#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbEntity.h"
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

void ZevaDbAnchorEnt::updateEcs(QelEcsData& ecs) {
    if (!ecs.isUpdatePending()) return;
    ecs.beginChange();
    QelDbAnchorToRef::updateEcs(ecs);
    QelDbGeo* reference = nullptr;
    if (kvdbOpenObject(reference, referenceId(), KvDb::kForRead) != Korv::eOk) return;
    // Only the reference's origin counts: its rotation does not turn the offset.
    const KvGePoint3d origin = reference->location() + mOffset;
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
    if (const ZevaDbAreaRoom* room = ZevaDbAreaRoom::cast(object)) {
        KvGePoint2d inner;
        if (room->profile().isValid() && room->profile().centerPoint(inner)) {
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
