/// \file The anchor of a dormer to a host roof slab: the slab's first edge gives the dormer's
/// axes and the anchor point; the slab's rotation turns the offset on "ROTATE".
#include <cmath>

#include "ZevaBaseDb/ZevaDbDxfFiling.h"
#include "ZevaRoofDb/JnDbDormerGeometry.h"
#include "ZevaRoofDb/ZevaDbAnchorDormer.h"
#include "anchors/ZevaDormerAnchorSupport.h"
#include "core/ZevaRoofShellFiling.h"
#include "kvcore/KvEdEditorServices.h"
#include "kvdb/KvDbDwgFiler.h"
#include "qelarch/QelDbSlab.h"
#include "qelbase/QelScaleInfo.h"
#include "qelprofile/QelGeRing.h"

using namespace zr::anchors;

ZR_DEFINE_DB(ZevaDbAnchorDormerToRoofSlab, L"QelDbAnchorToRef")

ZevaDbAnchorDormerToRoofSlab::ZevaDbAnchorDormerToRoofSlab() { mState.recomputeOffset = false; }
ZevaDbAnchorDormerToRoofSlab::~ZevaDbAnchorDormerToRoofSlab() = default;

namespace zr::slab_anchor {
constexpr double kUnknownRotation = -1.0;
bool rotationUnknown(double rotation) { return std::fabs(rotation - kUnknownRotation) <= 1e-6; }

// Edge `index` of the slab's list in world coordinates (points at the top).
bool edgeOf(const QelDbRoofSlab* slab, int list, int index, KvGePoint3d& start, KvGePoint3d& end) {
    if (slab->getEdgePoints(list, index, 2, start, end) != Korv::eOk) return false;
    start.transformBy(slab->getEcs());
    end.transformBy(slab->getEcs());
    return true;
}

KvGeVector3d slabNormal(const QelDbRoofSlab* slab) {
    KvGeVector3d x, y, z;
    slab->getAxes(x, y, z);
    return z;
}

// The axes of the slab's first edge: edge direction, normal and the direction up the slope.
void takeEdgeAxes(const QelDbRoofSlab* slab, const KvGePoint3d& a, const KvGePoint3d& b, ZevaDormerAnchorState& s) {
    s.edgeDirection = b - a;
    s.faceNormal = slabNormal(slab);
    s.slopeDirection = KvGeVector3d(-s.faceNormal.x, -s.faceNormal.y, 0.0);
    orientEdge(s);
}
} // namespace zr::slab_anchor
using namespace zr::slab_anchor;

void ZevaDbAnchorDormerToRoofSlab::setRotation() {
    if (!rotationUnknown(mSlabRotation)) return;
    QelDbRoofSlab* slab = nullptr;
    if (kvdbOpenObject(slab, referenceId(), KvDb::kForRead) != Korv::eOk) return;
    const double rotation = slab->rotation();
    slab->close();
    if (!makeWritable(this)) return;
    mSlabRotation = rotation;
}

bool ZevaDbAnchorDormerToRoofSlab::setParams(const QelDbGeo* host, const KvGePoint3d& point, const QelEcsData&,
                                             bool firstEdgeList) {
    const QelDbRoofSlab* slab = QelDbRoofSlab::cast(host);
    if (slab == nullptr) return false;
    const int list = firstEdgeList ? 1 : 2;
    QelGeRing::PointLocation where = QelGeRing::kOutside;
    if (const QelGeRing* outline = list == 1 ? slab->outline().ringAt(0) : nullptr) {
        // The slab's outline in its own plane, its arcs as arcs (a round slab has two corners).
        KvGePoint3d own = point;
        own.transformBy(slab->getEcs().inverse());
        where = outline->pointLocation(KvGePoint2d(own.x, own.y));
    } else {
        // The eaves: the plan of the moved-out edges' corners.
        const int count = slab->numEdges(list);
        KvArray<KvGePoint2d> plan;
        for (int i = 0; i < count; ++i) {
            KvGePoint3d s, e;
            if (!edgeOf(slab, list, i, s, e)) return false;
            plan.append(KvGePoint2d(s.x, s.y));
        }
        if (plan.length() < 3) return false;
        where = QelGeRing(plan).pointLocation(KvGePoint2d(point.x, point.y));
    }
    if (where != QelGeRing::kInside && where != QelGeRing::kOnVertex && !mState.mirrored) return false;
    KvGePoint3d a, b;
    if (!edgeOf(slab, list, 0, a, b)) return false;
    takeEdgeAxes(slab, a, b, mState);
    mState.anchorPoint = KvGePoint3d(a.x, a.y, b.z);
    mState.offset = verticalOnPlane(point, a, mState.faceNormal) - mState.anchorPoint;
    mSlabRotation = slab->rotation();
    return true;
}

bool ZevaDbAnchorDormerToRoofSlab::updateParams(const QelDbGeo* host, const QelEcsData& ecs) {
    const QelDbRoofSlab* slab = QelDbRoofSlab::cast(host);
    KvGePoint3d a, b;
    if (slab == nullptr || !edgeOf(slab, 1, 0, a, b)) return false;
    takeEdgeAxes(slab, a, b, mState);
    mState.anchorPoint = a;
    if (mState.movedAlone && !mState.mirrored) {
        mState.movedAlone = false;
        const KvGePoint3d p = mState.anchorPoint + (mState.offset + mState.lastTranslation);
        if (!setParams(host, p, ecs, true) && !setParams(host, p, ecs, false)) return false;
    }
    if (mState.recomputeOffset) {
        mState.recomputeOffset = false;
        mState.offset = verticalOnPlane(ecs.origin(), b, mState.faceNormal) - mState.anchorPoint;
    }
    mState.lastOffset = mState.offset;
    return true;
}

void ZevaDbAnchorDormerToRoofSlab::updateEcs(QelEcsData& ecs) {
    noteGripStretch();
    std::wstring command;
    if (commandName(command) != Korv::eOk) return;
    if (!ecs.isUpdatePending()) return;
    // The command's intent is kept on the anchor: one that cannot be written keeps the placement.
    if (!makeWritable(this)) return;
    if (isCommand(command, {L"MIRROR"})) {
        mState.mirrored = true;
        if (JnDbDormerGeometry::isRoofSelected()) return;
    } else {
        if (mState.mirrored) mState.recomputeOffset = true;
        mState.mirrored = false;
    }
    // As on a roof, the dormer stands where its own commands (placing it, changing it) put it: its
    // offset is taken from there. The edits that move, copy, turn or drag it, with the slab or
    // alone, keep the offset they worked out.
    const bool edit = kvcore::isGripDragInProgress() ||
                      isCommand(command, {L"MOVE", L"GRIP_MOVE", L"SCALE", L"COPY", L"MIRROR", L"ROTATE", L"DROPGEOM",
                                          L"PASTECLIP", L"-ARRAY", L"EXPLODE"}) ||
                      (isCommand(command, {L"ZEVA_MODIFY"}) && JnDbDormerGeometry::isRoofSelected());
    if (!edit && !mState.movedAlone) mState.recomputeOffset = true;
    ecs.beginChange();
    KvDbObject* hostObj = nullptr;
    if (kvdbOpenObject(hostObj, referenceId(), KvDb::kForRead) != Korv::eOk) return;
    const QelDbGeo* host = QelDbGeo::cast(hostObj);
    if (host != nullptr && updateParams(host, ecs)) {
        const KvGeVector3d x = mState.edgeDirection.normalize();
        const KvGeVector3d y = mState.slopeDirection.normalize();
        if (isCommand(command, {L"ROTATE"})) {
            const QelDbRoofSlab* slab = QelDbRoofSlab::cast(host);
            const double rotation = slab != nullptr ? slab->rotation() : 0.0;
            const double turn = rotationUnknown(mSlabRotation) ? rotation : rotation - mSlabRotation;
            mState.offset.transformBy(KvGeMatrix3d::rotation(turn, KvGeVector3d::kZAxis, host->location()));
            mSlabRotation = rotation;
            mState.lastOffset = mState.offset;
        }
        // The slab keeps the dormer's insertion height, but for a drag of its start point.
        const bool gripMove = ZevaDbDormer::dormerContext() == ZevaDbDormer::kContextGripMove;
        const bool keepHeight = ((ownerIsDormer(ecs) && !gripMove) || mState.mirrored) && !mState.scaledAlone;
        mState.scaledAlone = false;
        mState.standsOnNoFace = false;
        placeDormer(host, mState, keepHeight, mState.anchorPoint + mState.lastOffset, x, y, KvGeVector3d::kZAxis, ecs,
                    database() != nullptr);
    } else if (host != nullptr) {
        // Moved alone off the slab, the dormer stays where the command put it.
        offsetFromWhereItStands(mState, [&] { return updateParams(host, ecs); });
    }
    hostObj->close();
    QelDbAnchorToRef::updateEcs(ecs);
}

Korv::ErrorStatus ZevaDbAnchorDormerToRoofSlab::transformBy(const KvGeMatrix3d& m, QelEcsData& ecs) {
    std::wstring command;
    if (Korv::ErrorStatus es = commandName(command); es != Korv::eOk) return es;
    // Where the transformation takes the dormer's own point (see transformWithRoof).
    const KvGePoint3d before = ecs.origin();
    if (Korv::ErrorStatus es = QelDbAnchorToRef::transformBy(m, ecs); es != Korv::eOk) return es;
    if (!makeWritable(this)) return Korv::eNeedsWriteOpen;
    const bool hostInSelection = isSelected(referenceId());
    const bool slabInSelection = isClassSelected(QelDbRoofSlab::desc());
    if (isCommand(command, {L"MOVE", L"GRIP_MOVE", L"SCALE", L"EXPLODE", L"DROPGEOM"})) {
        mState.movedAlone = !hostInSelection;
        mState.scaledAlone = isCommand(command, {L"SCALE"}) && !hostInSelection;
    } else if (isCommand(command, {L"COPY"})) {
        mState.movedAlone = !slabInSelection;
    } else if (isCommand(command, {L"MIRROR"})) {
        mState.movedAlone = !slabInSelection;
        if (slabInSelection) mState.mirrored = true;
    }
    mState.lastTranslation = KvGePoint3d(before).transformBy(m) - before;
    ecs.setUpdatePending(true);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbAnchorDormerToRoofSlab::setLocation(const KvGePoint3d& p, QelEcsData& ecs) {
    return moveLocation(this, referenceId(), p, ecs, [&](const QelDbGeo* host) {
        return setParams(host, p, ecs, true) || setParams(host, p, ecs, false);
    });
}

Korv::ErrorStatus ZevaDbAnchorDormerToRoofSlab::scaleBy(const QelScaleInfo& info) {
    assertWriteEnabled();
    return scaleOffset(info, mState.offset, isSelected(referenceId()), [&] { return QelDbAnchorToRef::scaleBy(info); });
}

Korv::ErrorStatus ZevaDbAnchorDormerToRoofSlab::getReferencedObjects(KvDbObjectIdArray& ids) const {
    if (Korv::ErrorStatus es = QelDbAnchorToRef::getReferencedObjects(ids); es != Korv::eOk) return es;
    appendReference(ids, referenceId());
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbAnchorDormerToRoofSlab::copyFrom(const KvRxObject* other) {
    const ZevaDbAnchorDormerToRoofSlab* source = ZevaDbAnchorDormerToRoofSlab::cast(other);
    if (source == nullptr) return Korv::eBadInput;
    assertWriteEnabled();
    mState.offset = source->mState.offset;
    return KvDbObject::copyFrom(other);
}

Korv::ErrorStatus ZevaDbAnchorDormerToRoofSlab::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbAnchorToRef::dwgOutFields(filer); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = writeHead(filer, kVersion); es != Korv::eOk) return es;
    filer->writeVector3d(mState.offset);
    filer->writeDouble(mSlabRotation);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbAnchorDormerToRoofSlab::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbAnchorToRef::dwgInFields(filer); es != Korv::eOk) return es;
    short version = 0;
    if (Korv::ErrorStatus es = readHead(filer, this, kVersion, version); es != Korv::eOk) return es;
    KvGeVector3d offset;
    double rotation = kUnknownRotation;
    filer->readVector3d(&offset);
    if (version >= 2) filer->readDouble(&rotation);
    if (filer->filerStatus() != Korv::eOk) return filer->filerStatus();
    mState.offset = offset;
    mSlabRotation = rotation;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbAnchorDormerToRoofSlab::dxfInFields(KvDbDxfFiler* filer) {
    return zeva::dxfInThroughBase(filer, [&] { return QelDbAnchorToRef::dxfInFields(filer); });
}

Korv::ErrorStatus ZevaDbAnchorDormerToRoofSlab::dxfOutFields(KvDbDxfFiler* filer) const {
    return zeva::dxfOutThroughBase(filer, [&] { return QelDbAnchorToRef::dxfOutFields(filer); });
}
