/// \file The anchor of a dormer to a composite roof: the upper face of the roof's body under the
/// dormer, the dormer's axes from that face's lowest edge, and what the running command means
/// for the dormer's offset on the roof.
#include "ZevaBaseDb/ZevaDbDxfFiling.h"
#include "ZevaRoofDb/JnDbCompRoofManager.h"
#include "ZevaRoofDb/ZevaDbAnchorDormer.h"
#include "anchors/ZevaDormerAnchorSupport.h"
#include "core/ZevaRoofShellFiling.h"
#include "comproof/ZevaCompRoofFaces.h"
#include "kvcore/KvEdEditorServices.h"
#include "kvdb/KvDbDwgFiler.h"
#include "qelbase/QelEcsData.h"
#include "qelbase/QelScaleInfo.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"

using namespace zr::anchors;

ZR_DEFINE_DB(ZevaDbAnchorDormerToComplexRoof, L"QelDbAnchorToRef")

ZevaDbAnchorDormerToComplexRoof::ZevaDbAnchorDormerToComplexRoof() = default;
ZevaDbAnchorDormerToComplexRoof::~ZevaDbAnchorDormerToComplexRoof() = default;

void ZevaDbAnchorDormerToComplexRoof::initialize(const QelDbGeo* host) {
    assertWriteEnabled();
    faceProfiles(host, mFaceProfiles);
}

void ZevaDbAnchorDormerToComplexRoof::faceProfiles(const QelDbGeo* host, QelGeProfile& profile) {
    profile.removeAllRings();
    const zr::CompRoofFaces roof(host);
    const Volumod::Plane plan(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(0, 0, 1));
    for (int i = 0; i < roof.faces.length(); ++i) {
        const Volumod::Edge* first = roof.face(i)->edgeLoop();
        if (first == nullptr) continue;
        KvArray<KvGePoint2d> points;
        const Volumod::Edge* e = first;
        do {
            const Volumod::Point3d p = plan.project(e->point());
            points.append(KvGePoint2d(p.x, p.y));
            e = e->next();
        } while (e != nullptr && e != first);
        // Every upper face counts, valid ring or not; the ring keeps the face's number.
        QelGeRing ring(points);
        ring.setId(i);
        profile.takeRing(ring);
    }
}

bool ZevaDbAnchorDormerToComplexRoof::updateParams(const QelDbGeo* host, bool, KvGePoint3d point) {
    const zr::CompRoofFaces roof(host);
    Volumod::Face* face = roof.face(mState.faceIndex);
    if (face == nullptr) return false;
    KvArray<KvGePoint3d> vertices;
    JnDbCompRoofManager::instance().getFaceVertices(face, vertices);
    // A face needs an edge to take the dormer's axes from.
    if (vertices.length() < 2) return false;
    const KvGePoint3d& v0 = vertices[0];
    const KvGePoint3d& v1 = vertices[1];
    mState.edgeDirection = v0 - v1;
    mState.anchorPoint = v0 - mState.edgeDirection / 2.0;
    const Volumod::Vector3d& n = face->plane().normal();
    mState.faceNormal = KvGeVector3d(n.x, n.y, n.z);
    mState.slopeDirection = KvGeVector3d(-n.x, -n.y, 0.0);
    orientEdge(mState);
    if (mState.recomputeOffset) mState.offset = verticalOnPlane(point, v1, mState.faceNormal) - mState.anchorPoint;
    mState.lastOffset = mState.offset;
    return true;
}

bool ZevaDbAnchorDormerToComplexRoof::setParams(const QelDbGeo* host, const KvGePoint3d& requested) {
    return searchFace(
        mState, requested, false, false, mFaceProfiles, [&](QelGeProfile& p) { faceProfiles(host, p); },
        [&](const KvGePoint3d& point) { return updateParams(host, true, point); });
}

void ZevaDbAnchorDormerToComplexRoof::updateEcs(QelEcsData& ecs) {
    noteGripStretch();
    std::wstring command;
    if (commandName(command) != Korv::eOk) return;
    const bool gripDrag = kvcore::isGripDragInProgress();
    // The command is looked at on every call; its intent is kept on the anchor: one that
    // cannot be written keeps the placement.
    if (!makeWritable(this)) return;
    if (!followMirror(mState, command)) return;
    if (!ecs.isUpdatePending()) return;
    ecs.beginChange();
    KvDbObject* hostObj = nullptr;
    if (kvdbOpenObject(hostObj, referenceId(), KvDb::kForRead) != Korv::eOk) return;
    if (const QelDbGeo* host = QelDbGeo::cast(hostObj)) {
        bool rotation = false;
        mState.copiedAlone = false;
        if (gripDrag || isCommand(command, {L"DROPGEOM", L"MOVE", L"SCALE", L"PASTECLIP", L"-ARRAY", L"EXPLODE"})) {
            mState.keepOffset = true;
            mState.recomputeOffset = false;
        } else if (isCommand(command, {L"ROTATE"})) {
            rotation = true;
            mState.recomputeOffset = false;
        } else if (isCommand(command, {L"COPY"}) && !mState.movedAlone) {
            mState.recomputeOffset = false;
        } else if (isCommand(command, {L"COPY", L"MIRROR"}) && mState.movedAlone) {
            mState.recomputeOffset = true;
            mState.copiedAlone = true;
        } else {
            mState.recomputeOffset = true;
        }
        const bool placed = rotation ? updateParams(host, false, KvGePoint3d::kOrigin) : setParams(host, ecs.origin());
        if (placed) {
            const bool turn = rotation || mState.keepOffset;
            mState.keepOffset = false;
            placeOnFace(host, mState, turn, ecs, database() != nullptr);
        } else if (!rotation) {
            offsetFromWhereItStands(mState, [&] { return updateParams(host, true, ecs.origin()); });
        }
    }
    mState.recomputeOffset = true;
    hostObj->close();
    QelDbAnchorToRef::updateEcs(ecs);
}

Korv::ErrorStatus ZevaDbAnchorDormerToComplexRoof::transformBy(const KvGeMatrix3d& m, QelEcsData& ecs) {
    return transformWithRoof(this, mState, referenceId(), m, ecs,
                             [&] { return QelDbAnchorToRef::transformBy(m, ecs); });
}

Korv::ErrorStatus ZevaDbAnchorDormerToComplexRoof::setLocation(const KvGePoint3d& p, QelEcsData& ecs) {
    return moveLocation(this, referenceId(), p, ecs, [&](const QelDbGeo* host) { return setParams(host, p); });
}

Korv::ErrorStatus ZevaDbAnchorDormerToComplexRoof::scaleBy(const QelScaleInfo& info) {
    assertWriteEnabled();
    return scaleOffset(info, mState.offset, isSelected(referenceId()), [&] { return QelDbAnchorToRef::scaleBy(info); });
}

Korv::ErrorStatus ZevaDbAnchorDormerToComplexRoof::getReferencedObjects(KvDbObjectIdArray& ids) const {
    if (Korv::ErrorStatus es = QelDbAnchorToRef::getReferencedObjects(ids); es != Korv::eOk) return es;
    appendReference(ids, referenceId());
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbAnchorDormerToComplexRoof::copyFrom(const KvRxObject* other) {
    const ZevaDbAnchorDormerToComplexRoof* source = ZevaDbAnchorDormerToComplexRoof::cast(other);
    if (source == nullptr) return Korv::eBadInput;
    assertWriteEnabled();
    mState.faceIndex = source->mState.faceIndex;
    mState.offset = source->mState.offset;
    return KvDbObject::copyFrom(other);
}

Korv::ErrorStatus ZevaDbAnchorDormerToComplexRoof::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbAnchorToRef::dwgOutFields(filer); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = writeHead(filer, kVersion); es != Korv::eOk) return es;
    filer->writeInt16(mState.faceIndex);
    filer->writeVector3d(mState.offset);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbAnchorDormerToComplexRoof::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbAnchorToRef::dwgInFields(filer); es != Korv::eOk) return es;
    short version = 0;
    if (Korv::ErrorStatus es = readHead(filer, this, kVersion, version); es != Korv::eOk) return es;
    Korv::Int16 face = -1;
    KvGeVector3d offset;
    filer->readInt16(&face);
    filer->readVector3d(&offset);
    if (filer->filerStatus() != Korv::eOk) return filer->filerStatus();
    mState.faceIndex = face;
    mState.offset = offset;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbAnchorDormerToComplexRoof::dxfInFields(KvDbDxfFiler* filer) {
    return zeva::dxfInThroughBase(filer, [&] { return QelDbAnchorToRef::dxfInFields(filer); });
}

Korv::ErrorStatus ZevaDbAnchorDormerToComplexRoof::dxfOutFields(KvDbDxfFiler* filer) const {
    return zeva::dxfOutThroughBase(filer, [&] { return QelDbAnchorToRef::dxfOutFields(filer); });
}
