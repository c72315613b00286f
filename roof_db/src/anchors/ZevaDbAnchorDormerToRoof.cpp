/// \file The anchor of a dormer to a host roof: the face under the dormer, the dormer's axes
/// from it, and what the running command means for the dormer's offset on the roof.
#include <cmath>
#include <vector>

#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/ZevaDbDxfFiling.h"
#include "ZevaRoofDb/JnDbDormerGeometry.h"
#include "ZevaRoofDb/ZevaDbAnchorDormer.h"
#include "anchors/ZevaDormerAnchorSupport.h"
#include "core/ZevaRoofShellFiling.h"
#include "kvcore/KvEdEditorServices.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelArchDispReps.h"
#include "qelarch/QelDbRoof.h"
#include "qelbase/QelScaleInfo.h"
#include "qelprofile/QelGeRing.h"

using namespace zr::anchors;

ZR_DEFINE_DB(ZevaDbAnchorDormerToRoof, L"QelDbAnchorToRef")

ZevaDbAnchorDormerToRoof::ZevaDbAnchorDormerToRoof() = default;
ZevaDbAnchorDormerToRoof::~ZevaDbAnchorDormerToRoof() = default;

namespace zr::roof_anchor {
// The roof's current display representation's points (roof coordinates); none when the
// representation cannot be found.
std::vector<KvGePoint3d> displayedPoints(const QelDbRoof* roof) {
    std::vector<KvGePoint3d> points;
    std::wstring name;
    if (roof->currentDispRepName(2, name) != Korv::eOk || name.empty()) return points;
    QzDbDispPropsManager* manager = &QzDbDispPropsManager::instance();
    if (manager == nullptr) return points;
    for (const KvRxClass* repClass : {QelDbDispRepRoofModel::desc(), QelDbDispRepRoof::desc()}) {
        QelDbDispRep* rep = nullptr;
        if (manager->openDispRep(roof->database(), QelDbRoof::desc(), repClass, CString(name.c_str()), rep,
                                 KvDb::kForRead) != Korv::eOk)
            continue;
        // The representation is of the roof class opened for it: a refusal (another class) leaves
        // the list empty, and the anchor has no points to snap to.
        (void)roof->getDispRepPoints(rep, points);
        rep->close();
        break;
    }
    return points;
}
} // namespace zr::roof_anchor
using namespace zr::roof_anchor;

Korv::ErrorStatus ZevaDbAnchorDormerToRoof::initialize(const QelDbGeo* host) {
    if (host == nullptr || host->isA() != QelDbRoof::desc()) return Korv::eNotApplicable;
    assertWriteEnabled();
    faceProfiles(host, mFaceProfiles);
    mState.anchorPoint = host->location();
    return Korv::eOk;
}

void ZevaDbAnchorDormerToRoof::faceProfiles(const QelDbGeo* host, QelGeProfile& profile) {
    profile.removeAllRings();
    const QelDbRoof* roof = QelDbRoof::cast(host);
    if (roof == nullptr) return;
    const KvGeMatrix3d m = roof->getEcs();
    const int count = roof->numRoofFaces();
    for (int i = 0; i < count; ++i) {
        QelRoofFaceGeometry face;
        if (roof->getRoofFace(i, face) != Korv::eOk) continue;
        const QelRoofSection* top = face.section(1);
        if (top == nullptr || top->vertexLoop().empty()) continue;
        KvArray<KvGePoint2d> plan;
        bool sloped = false;
        double firstZ = 0.0;
        for (size_t k = 0; k < top->vertexLoop().size(); ++k) {
            KvGePoint3d p = top->vertexLoop()[k];
            p.transformBy(m);
            if (k == 0) firstZ = p.z;
            else if (p.z != firstZ) sloped = true;
            plan.append(KvGePoint2d(p.x, p.y));
        }
        if (!sloped) continue;
        QelGeRing ring(plan);
        if (!ring.isValid()) continue;
        // The ring keeps the number of its face, so the search finds the face it stands for
        // even where horizontal faces were left out before it.
        ring.setId(i);
        profile.takeRing(ring);
    }
}

double ZevaDbAnchorDormerToRoof::thicknessLift(double thickness, const KvGeVector3d& down) {
    // A horizontal face (sine 0) would divide by zero: it is not raised.
    const double s = std::sin(down.angleTo(KvGeVector3d::kZAxis));
    return std::fabs(s) < 1e-9 ? 0.0 : thickness / s;
}

bool ZevaDbAnchorDormerToRoof::updateParams(const QelDbGeo* host, const QelEcsData&, bool recompute,
                                            KvGePoint3d point) {
    const QelDbRoof* roof = QelDbRoof::cast(host);
    if (roof == nullptr || mState.faceIndex < 0 || mState.faceIndex >= roof->numRoofFaces()) return false;
    QelRoofFaceGeometry face;
    if (roof->getRoofFace(mState.faceIndex, face) != Korv::eOk || !face.isValid()) return false;
    const QelRoofSection* top = face.section(1);
    const std::vector<KvGePoint2d>& outline = roof->outline();
    const int edge = face.edgeIndex();
    if (top == nullptr || top->vertexLoop().empty() || edge < 0 || edge >= static_cast<int>(outline.size()))
        return false;
    const KvGeMatrix3d m = roof->getEcs();
    // The face's eave edge and its middle.
    const KvGePoint2d& a2 = outline[edge];
    const KvGePoint2d& b2 = outline[(edge + 1) % outline.size()];
    const KvGePoint3d a(a2.x, a2.y, roof->plateHeight()), b(b2.x, b2.y, roof->plateHeight());
    mState.edgeDirection = b - a;
    mState.anchorPoint = b - mState.edgeDirection / 2.0;
    mState.edgeDirection.transformBy(m);
    // The roof vertex nearest that middle, as the roof is drawn now.
    const std::vector<KvGePoint3d> points = displayedPoints(roof);
    double nearest = 100000.0;
    KvGePoint3d best = mState.anchorPoint;
    for (const KvGePoint3d& p : points) {
        const double d = p.distanceTo(mState.anchorPoint);
        if (d < nearest) {
            nearest = d;
            best = p;
        }
    }
    mState.anchorPoint = best;
    mState.anchorPoint.transformBy(m);
    mState.faceNormal = top->normal();
    KvGeVector3d n = mState.faceNormal;
    n.transformBy(m);
    n = -n;
    mState.slopeDirection = KvGeVector3d(n.x, n.y, 0.0);
    mState.anchorPoint.z += thicknessLift(roof->thickness(), n);
    orientEdge(mState);
    if (recompute && mState.recomputeOffset) {
        KvGePoint3d on = top->vertexLoop()[0];
        on.transformBy(m);
        KvGeVector3d worldNormal = mState.faceNormal;
        worldNormal.transformBy(m);
        mState.offset = verticalOnPlane(point, on, worldNormal) - mState.anchorPoint;
    }
    mState.lastOffset = mState.offset;
    return true;
}

bool ZevaDbAnchorDormerToRoof::setParams(const QelDbGeo* host, const KvGePoint3d& requested, const QelEcsData& ecs) {
    return searchFace(
        mState, requested, true, true, mFaceProfiles, [&](QelGeProfile& p) { faceProfiles(host, p); },
        [&](const KvGePoint3d& point) { return updateParams(host, ecs, true, point); });
}

void ZevaDbAnchorDormerToRoof::updateEcs(QelEcsData& ecs) {
    noteGripStretch();
    std::wstring command;
    if (commandName(command) != Korv::eOk) return;
    const bool gripDrag = kvcore::isGripDragInProgress();
    if (!ecs.isUpdatePending()) return;
    // The command's intent is kept on the anchor: one that cannot be written keeps the placement.
    if (!makeWritable(this)) return;
    if (!followMirror(mState, command)) return;
    ecs.beginChange();
    KvDbObject* hostObj = nullptr;
    if (kvdbOpenObject(hostObj, referenceId(), KvDb::kForRead) != Korv::eOk) return;
    if (const QelDbGeo* host = QelDbGeo::cast(hostObj)) {
        bool rotation = false;
        mState.keepOffset = false;
        mState.copiedAlone = false;
        const QelDbRoof* roof = QelDbRoof::cast(host);
        const int mode = roof != nullptr ? roof->mode() : mRoofMode;
        if (mode != mRoofMode || mModeChangeCount == 1) {
            // A changed roof mode is followed by two recomputations of the offset.
            mModeChangeCount = mModeChangeCount == 1 ? 0 : mModeChangeCount + 1;
            mRoofMode = mode;
            mState.recomputeOffset = true;
        } else if (isCommand(command, {L"DROPGEOM", L"MOVE", L"SCALE", L"PASTECLIP", L"-ARRAY", L"EXPLODE"}) ||
                   (isCommand(command, {L"ZEVA_MODIFY"}) && JnDbDormerGeometry::isRoofSelected())) {
            mState.keepOffset = true;
            mState.recomputeOffset = false;
        } else if (gripDrag || (isCommand(command, {L"COPY"}) && !mState.movedAlone)) {
            mState.recomputeOffset = false;
        } else if (isCommand(command, {L"COPY", L"MIRROR"}) && mState.movedAlone) {
            mState.recomputeOffset = true;
            mState.copiedAlone = true;
        } else if (isCommand(command, {L"ROTATE"})) {
            rotation = true;
            mState.recomputeOffset = false;
        } else {
            mState.recomputeOffset = true;
        }
        const bool placed =
            rotation ? updateParams(host, ecs, false, KvGePoint3d::kOrigin) : setParams(host, ecs.origin(), ecs);
        if (placed) {
            placeOnFace(host, mState, rotation, ecs, database() != nullptr);
        } else if (!rotation) {
            offsetFromWhereItStands(mState, [&] { return updateParams(host, ecs, true, ecs.origin()); });
        }
    }
    mState.recomputeOffset = true;
    hostObj->close();
    QelDbAnchorToRef::updateEcs(ecs);
}

Korv::ErrorStatus ZevaDbAnchorDormerToRoof::transformBy(const KvGeMatrix3d& m, QelEcsData& ecs) {
    return transformWithRoof(this, mState, referenceId(), m, ecs,
                             [&] { return QelDbAnchorToRef::transformBy(m, ecs); });
}

Korv::ErrorStatus ZevaDbAnchorDormerToRoof::setLocation(const KvGePoint3d& p, QelEcsData& ecs) {
    return moveLocation(this, referenceId(), p, ecs, [&](const QelDbGeo* host) { return setParams(host, p, ecs); });
}

Korv::ErrorStatus ZevaDbAnchorDormerToRoof::scaleBy(const QelScaleInfo& info) {
    assertWriteEnabled();
    return scaleOffset(info, mState.offset, isSelected(referenceId()), [&] { return QelDbAnchorToRef::scaleBy(info); });
}

Korv::ErrorStatus ZevaDbAnchorDormerToRoof::setEcs(const KvGeMatrix3d& m, QelEcsData& ecs) {
    const Korv::ErrorStatus es = QelDbAnchorToRef::setEcs(m, ecs);
    if (es == Korv::eOk && makeWritable(this)) mState.movedAlone = false;
    return es;
}

Korv::ErrorStatus ZevaDbAnchorDormerToRoof::setRotation(double angle, QelEcsData& ecs) {
    const Korv::ErrorStatus es = QelDbAnchorToRef::setRotation(angle, ecs);
    if (es != Korv::eOk || !makeWritable(this)) return es;
    mState.offset.rotateBy(angle, KvGeVector3d::kZAxis);
    mState.lastOffset.rotateBy(angle, KvGeVector3d::kZAxis);
    return es;
}

Korv::ErrorStatus ZevaDbAnchorDormerToRoof::getReferencedObjects(KvDbObjectIdArray& ids) const {
    if (Korv::ErrorStatus es = QelDbAnchorToRef::getReferencedObjects(ids); es != Korv::eOk) return es;
    appendReference(ids, referenceId());
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbAnchorDormerToRoof::copyFrom(const KvRxObject* other) {
    const ZevaDbAnchorDormerToRoof* source = ZevaDbAnchorDormerToRoof::cast(other);
    if (source == nullptr) return Korv::eBadInput;
    assertWriteEnabled();
    mState.faceIndex = source->mState.faceIndex;
    mState.offset = source->mState.offset;
    mRoofMode = source->mRoofMode;
    return KvDbObject::copyFrom(other);
}

Korv::ErrorStatus ZevaDbAnchorDormerToRoof::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbAnchorToRef::dwgOutFields(filer); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = writeHead(filer, kVersion); es != Korv::eOk) return es;
    filer->writeInt16(mState.faceIndex);
    filer->writeVector3d(mState.offset);
    filer->writeInt32(mRoofMode);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbAnchorDormerToRoof::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbAnchorToRef::dwgInFields(filer); es != Korv::eOk) return es;
    short version = 0;
    if (Korv::ErrorStatus es = readHead(filer, this, kVersion, version); es != Korv::eOk) return es;
    Korv::Int16 face = -1;
    KvGeVector3d offset;
    Korv::Int32 mode = 0;
    filer->readInt16(&face);
    filer->readVector3d(&offset);
    if (version >= 2) filer->readInt32(&mode);
    if (filer->filerStatus() != Korv::eOk) return filer->filerStatus();
    mState.faceIndex = face;
    mState.offset = offset;
    mRoofMode = mode;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbAnchorDormerToRoof::dxfInFields(KvDbDxfFiler* filer) {
    return zeva::dxfInThroughBase(filer, [&] { return QelDbAnchorToRef::dxfInFields(filer); });
}

Korv::ErrorStatus ZevaDbAnchorDormerToRoof::dxfOutFields(KvDbDxfFiler* filer) const {
    return zeva::dxfOutThroughBase(filer, [&] { return QelDbAnchorToRef::dxfOutFields(filer); });
}
