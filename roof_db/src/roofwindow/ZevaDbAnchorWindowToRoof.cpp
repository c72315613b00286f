/// \file The anchor of a roof window to its roof: the face frame, the placement of the window and
/// the filing of the face index and offset.
#include "ZevaRoofDb/ZevaDbAnchorWindowToRoof.h"

#include <algorithm>
#include <cmath>

#include "ZevaRoofDb/JnDbRoofWindowManager.h"
#include "ZevaRoofDb/JnDormerErrorStatus.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "ZevaRoofDb/JnDbDormerGeometry.h"
#include "core/ZevaRoofShellFiling.h"
#include "dormer/DormerCommands.h"
#include "kvcore/KvEdEditorServices.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelbase/QelObjRelGraph.h"
#include "roofwindow/ZevaRoofSurfaces.h"

ZR_DEFINE_DB(ZevaDbAnchorWindowToRoof, L"QelDbAnchorToRef")
ZevaDbAnchorWindowToRoof::ZevaDbAnchorWindowToRoof() = default;
ZevaDbAnchorWindowToRoof::~ZevaDbAnchorWindowToRoof() = default;

namespace {
// A mirror that takes the window's roof along: the roof is among the objects the command
// transforms, so the window follows the roof rather than being mirrored by itself, whichever of
// the two the command takes first.
bool roofTransformedAlong(const KvDbObjectId& roofId) {
    const std::vector<KvDbObjectId>& set = kvcore::transformedObjects();
    return std::find(set.begin(), set.end(), roofId) != set.end();
}
bool roofMirroredAlong(const KvDbObjectId& roofId) {
    return zr::isRunningCommand({L"MIRROR"}) && JnDbDormerGeometry::isRoofSelected() && roofTransformedAlong(roofId);
}

const KvGeVector3d kUp(0.0, 0.0, 1.0);

// The plan frame of a roof slab: its location, turned about z by its rotation. The slab's own
// coordinates follow its slope; the window's frame is built in this one.
KvGeMatrix3d slabPlanFrame(const QelDbRoofSlab* slab) {
    return KvGeMatrix3d::translation(slab->location().asVector()) * KvGeMatrix3d::rotation(slab->rotation(), kUp);
}

// The slab's normal (world), pointing up.
KvGeVector3d roofSlabNormal(const QelDbRoofSlab* slab) {
    KvGeVector3d x, y, z;
    slab->getAxes(x, y, z);
    return z.z < 0.0 ? -z : z;
}

// The slab's thickness measured vertically: the distance of its upper and lower plane along the
// normal (the first edge at the top less the same edge at the underside), over the slope's cosine.
bool slabVerticalThickness(const QelDbRoofSlab* slab, double& thickness) {
    KvGePoint3d bottomStart, bottomEnd, topStart, topEnd;
    if (slab->getEdgePoints(1, 0, 1, bottomStart, bottomEnd) != Korv::eOk ||
        slab->getEdgePoints(1, 0, 2, topStart, topEnd) != Korv::eOk)
        return false;
    const double c = std::cos(slab->slope());
    if (std::fabs(c) < 1e-9) return false;
    thickness = (topStart.z - bottomStart.z) / c;
    return true;
}

// The point of the plane (n . p + d = 0) vertically above or below `p`; `p` itself when the
// plane is vertical.
KvGePoint3d onPlaneVertically(const KvGePoint3d& p, const KvGeVector3d& n, double d) {
    if (std::fabs(n.z) < 1e-12) return p;
    return KvGePoint3d(p.x, p.y, -(n.x * p.x + n.y * p.y + d) / n.z);
}

KvGeVector3d projectedOnPlane(const KvGeVector3d& v, const KvGeVector3d& unitNormal) {
    return v - unitNormal * v.dotProduct(unitNormal);
}

// The base edge of a face's underside: its longest edge at the underside's lowest height.
bool baseEdge(const QelRoofSection& under, KvGePoint3d& first, KvGePoint3d& second) {
    const std::vector<KvGePoint3d>& loop = under.vertexLoop();
    const double low = under.baseHeight(), tol = KvGeContext::gTol.equalPoint();
    double longest = 0.0;
    for (size_t k = 0; k < loop.size(); ++k) {
        const KvGePoint3d& a = loop[k];
        const KvGePoint3d& b = loop[(k + 1) % loop.size()];
        if (std::fabs(a.z - low) > tol || std::fabs(b.z - low) > tol) continue;
        const double length = a.distanceTo(b);
        if (length > longest) {
            longest = length;
            first = a;
            second = b;
        }
    }
    return longest > tol;
}

// The roof window behind the anchor, opened to be read (it is usually open for write while its
// anchor places it: then it is read through a notify open).
struct WindowView {
    ZevaDbRoofWindow* window = nullptr;
    explicit WindowView(const KvDbObjectId& id) {
        if (kvdbOpenObject(window, id, KvDb::kForRead) != Korv::eOk &&
            kvdbOpenObject(window, id, KvDb::kForNotify) != Korv::eOk)
            window = nullptr;
    }
    ~WindowView() {
        if (window != nullptr) window->close();
    }
    WindowView(const WindowView&) = delete;
    WindowView& operator=(const WindowView&) = delete;
};

bool isHostRoof(const QelDbGeo* roof) { return roof != nullptr && roof->isA() == QelDbRoof::desc(); }
bool isRoofSlab(const QelDbGeo* roof) { return roof != nullptr && roof->isA() == QelDbRoofSlab::desc(); }
bool isMassElement(const QelDbGeo* roof) { return roof != nullptr && roof->isA() == QelDbMassElem::desc(); }

} // namespace

Korv::ErrorStatus ZevaDbAnchorWindowToRoof::initialize(const QelDbGeo* roof) {
    assertWriteEnabled();
    if (!isHostRoof(roof) && !isRoofSlab(roof) && !isMassElement(roof)) return Korv::eNotApplicable;
    mAnchorPoint = roof->location();
    return Korv::eOk;
}

void ZevaDbAnchorWindowToRoof::faceProfiles(const QelDbGeo* roof, QelGeProfile& profile) {
    profile.removeAllRings();
    if (const QelDbRoofSlab* slab = QelDbRoofSlab::cast(roof)) {
        KvGePlane plane;
        // A slab without outline leaves the profile empty: no face to place the window on.
        (void)JnDbRoofWindowManager::instance().getRoofSlabFaceProfile(slab, profile, plane);
        return;
    }
    std::vector<zr::RoofSurface> surfaces;
    if (!zr::upperSurfaces(roof, surfaces)) return;
    const bool checked = QelDbRoof::cast(roof) != nullptr;
    for (const zr::RoofSurface& s : surfaces) {
        KvArray<KvGePoint2d> plan;
        for (const KvGePoint3d& p : s.corners) plan.append(KvGePoint2d(p.x, p.y));
        QelGeRing ring(plan);
        ring.setId(s.face);
        // A host-roof face whose ring is no valid closed ring is left out (its number with it).
        if (checked && !ring.isValid()) continue;
        profile.takeRing(ring);
    }
}

bool ZevaDbAnchorWindowToRoof::setParams(const QelDbGeo* roof, const KvGePoint3d& location) {
    if (mFaceProfiles.isEmpty()) faceProfiles(roof, mFaceProfiles);
    for (int i = 0; i < mFaceProfiles.numRings(); ++i) {
        const QelGeRing* ring = mFaceProfiles.ringAt(i);
        if (ring->pointLocation(KvGePoint2d(location.x, location.y)) == QelGeRing::kOutside) continue;
        // The ring carries the number of its face, which a dropped face does not shift.
        mFaceIndex = static_cast<short>(ring->id());
        return updateParams(roof, true, location);
    }
    return false;
}

bool ZevaDbAnchorWindowToRoof::updateParams(const QelDbGeo* roof, bool recomputeOffset, KvGePoint3d location) {
    if (roof == nullptr || mFaceIndex < 0) return false;
    const KvGeMatrix3d toLocal = roof->getEcs().inverse();
    if (isHostRoof(roof)) {
        const QelDbRoof* host = QelDbRoof::cast(roof);
        QelRoofFaceGeometry face;
        if (mFaceIndex >= host->numRoofFaces() || host->getRoofFace(mFaceIndex, face) != Korv::eOk) return false;
        const QelRoofSection* top = face.section(1);
        const QelRoofSection* under = face.section(0);
        KvGePoint3d first, second;
        if (top == nullptr || under == nullptr || !baseEdge(*under, first, second)) return false;
        KvGeVector3d edge = second - first;
        KvGePoint3d anchor = second - edge * 0.5;
        edge.normalize();
        const KvGeVector3d n = top->normal();
        double a, b, c, dTop, dUnder;
        top->getPlane(a, b, c, dTop);
        under->getPlane(a, b, c, dUnder);
        // Lifted vertically from the underside into the top: the planes' distance over the cosine.
        const double cosine = std::fabs(n.dotProduct(kUp));
        if (cosine < 1e-9) return false;
        anchor.z += std::fabs(dUnder - dTop) / cosine;
        KvGeVector3d inward = -n;
        inward.normalize();
        if (edge.crossProduct(inward).z < 0.0) edge = -edge;
        mAnchorPoint = anchor;
        mEdgeDirection = edge;
        mInwardDirection = inward;
        if (recomputeOffset) mOffset = onPlaneVertically(toLocal * location, n, dTop) - anchor;
        mOffset = projectedOnPlane(mOffset, n);
        return true;
    }
    if (isRoofSlab(roof)) {
        const QelDbRoofSlab* slab = QelDbRoofSlab::cast(roof);
        // Any face index the slab's edges allow: the frame always comes from the first edge.
        double thickness = 0.0;
        KvGePoint3d first, second;
        if (mFaceIndex >= slab->numEdges(1) || !slabVerticalThickness(slab, thickness) ||
            slab->getEdgePoints(1, 0, 1, first, second) != Korv::eOk)
            return false;
        const KvGeMatrix3d toPlan = slabPlanFrame(slab).inverse();
        const KvGeMatrix3d slabToPlan = toPlan * roof->getEcs();
        first = slabToPlan * first;
        second = slabToPlan * second;
        KvGeVector3d edge = second - first;
        KvGePoint3d anchor = second - edge * 0.5;
        anchor.z += thickness;
        KvGeVector3d n = toPlan * roofSlabNormal(slab);
        n.normalize();
        // Where the slab's plane meets the horizontal: its direction (the edge's own for a level slab).
        KvGeVector3d along = kUp.crossProduct(n);
        edge = along.length() > 1e-9 ? along.normalize() : edge.normalize();
        mAnchorPoint = anchor;
        mEdgeDirection = edge;
        mInwardDirection = -kUp;
        if (recomputeOffset) {
            // The upper plane passes (0, 0, thickness) in the plan frame.
            const KvGePoint3d onTop(0.0, 0.0, thickness);
            KvGePoint3d p = toPlan * location;
            p = p - n * (p - onTop).dotProduct(n);
            mOffset = onPlaneVertically(p, n, -n.dotProduct(onTop.asVector())) - anchor;
        }
        mOffset = projectedOnPlane(mOffset, n);
        return true;
    }
    if (isMassElement(roof)) {
        std::vector<zr::RoofSurface> surfaces;
        if (!zr::upperSurfaces(roof, surfaces)) return false;
        const zr::RoofSurface* face = nullptr;
        for (const zr::RoofSurface& surface : surfaces)
            if (surface.face == mFaceIndex) face = &surface;
        if (face == nullptr) return false;
        // The face's vertices start at its lowest edge; the normal is its plane's (outward), not
        // one from the vertices, which run against the face's loop.
        const KvGePoint3d second = toLocal * face->corners[0], first = toLocal * face->corners[1];
        KvGeVector3d edge = second - first;
        const KvGePoint3d anchor = second - edge * 0.5;
        KvGeVector3d n = toLocal * face->normal;
        if (n.length() < 1e-12) return false;
        n.normalize();
        mAnchorPoint = anchor;
        mInwardDirection = -n;
        mEdgeDirection = mInwardDirection.perpVector();
        if (recomputeOffset)
            mOffset = onPlaneVertically(toLocal * location, n, -n.dotProduct(first.asVector())) - anchor;
        mOffset = projectedOnPlane(mOffset, n);
        return true;
    }
    return false;
}

void ZevaDbAnchorWindowToRoof::noteFaceCount(const QelDbGeo* roof) {
    if (const QelDbRoof* host = QelDbRoof::cast(roof); host != nullptr && isHostRoof(roof))
        mRoofFaceCount = host->numRoofFaces();
}

Korv::ErrorStatus ZevaDbAnchorWindowToRoof::setLocation(const KvGePoint3d& point, QelEcsData& data) {
    QelDbGeo* roof = nullptr;
    if (kvdbOpenObject(roof, referenceId(), KvDb::kForRead) != Korv::eOk) return zr::eNoFaceAtPoint;
    if (!isWriteEnabled()) (void)upgradeOpen();
    noteFaceCount(roof);
    const bool placed = setParams(roof, point);
    roof->close();
    if (!placed) return zr::eNoFaceAtPoint;
    // The window goes to the point, and is then placed on its face from there.
    (void)QelDbAnchorToRef::setLocation(point, data);
    data.setUpdatePending(true);
    return Korv::eOk;
}

void ZevaDbAnchorWindowToRoof::updateEcs(QelEcsData& data) {
    if (!data.isUpdatePending()) return;
    const KvGeMatrix3d before = data.ecs();
    data.beginChange();
    QelDbAnchorToRef::updateEcs(data);
    QelDbGeo* roof = nullptr;
    if (kvdbOpenObject(roof, referenceId(), KvDb::kForRead) != Korv::eOk) return;
    JnDbRoofWindowManager& manager = JnDbRoofWindowManager::instance();
    bool regenerate = false;
    const bool hostRoof = isHostRoof(roof), slab = isRoofSlab(roof);
    if (!isWriteEnabled()) (void)upgradeOpen();
    // A host roof whose faces were split or joined keeps the window on the matching face.
    if (hostRoof && mRoofFaceCount > 0) {
        const int count = QelDbRoof::cast(roof)->numRoofFaces();
        if (count == mRoofFaceCount / 2) mFaceIndex = static_cast<short>(mFaceIndex / 2);
        else if (count == 2 * mRoofFaceCount) mFaceIndex = static_cast<short>(mFaceIndex * 2);
    }
    faceProfiles(roof, mFaceProfiles);

    // The wanted elevation of the window's head or parapet, kept inside the roof.
    WindowView view(data.entityId());
    const ZevaDbRoofWindow* window = view.window;
    double wanted = 0.0;
    if (window != nullptr)
        wanted = manager.getEaveElevation(roof, window->fromParapet() ? window->parapetDist() : window->headDist());
    KvGePoint3d candidate = data.origin();
    double lower = 0.0, upper = 100000.0;
    if (manager.getRoofHeightRange(roof, lower, upper) == Korv::eOk) {
        lower = manager.getEaveElevation(roof, lower);
        upper = manager.getEaveElevation(roof, upper);
        bool corrected = false;
        if (wanted < lower) {
            wanted = lower + 0.001;
            corrected = true;
        }
        if (wanted > upper) {
            wanted = upper - 0.001;
            corrected = true;
        }
        if (corrected && manager.getNearestRoofEdgePoint(roof, wanted, candidate) != Korv::eOk)
            candidate = data.origin();

        const bool fromLocation = !zr::hasRunningCommand() || zr::isRunningCommand({L"QELROOFEDITEDGES"});
        const bool mirroring = zr::isRunningCommand({L"MIRROR"});
        const bool roofSelected = mirroring && JnDbDormerGeometry::isRoofSelected();
        const bool followsMirroredRoof = roofSelected && roofMirroredAlong(roof->objectId());
        if (followsMirroredRoof && mMirrorPlaced && data.ecs().isEqualTo(mMirrorWindowEcs) &&
            roof->getEcs().isEqualTo(mMirrorRoofEcs)) {
            // Placed by this mirror already (the roof tells again after its regeneration).
            roof->close();
            QelDbAnchorToRef::updateEcs(data);
            return;
        }
        if (hostRoof || isMassElement(roof)) {
            if (followsMirroredRoof) {
                // Its place on the face, kept in the roof's own coordinates, is mirrored with the roof.
                (void)updateParams(roof, false, data.origin());
            } else if (roofSelected) {
                KvGeMatrix3d placement;
                manager.placementMatrix(placement);
                (void)setParams(roof, placement * data.origin());
            } else if (fromLocation) {
                (void)setParams(roof, candidate);
            } else {
                (void)updateParams(roof, false, data.origin());
            }
        }
        KvGeVector3d offset = mOffset;
        const KvGeMatrix3d roofEcs = roof->getEcs();
        if (slab) {
            if (fromLocation) (void)setParams(roof, candidate);
            else (void)updateParams(roof, false, data.origin());
            offset = mOffset;
            if (roofSelected) {
                KvGeVector3d e = mEdgeDirection;
                e.normalize();
                offset = offset - e * (2.0 * offset.dotProduct(e));
            }
        }
        KvGeVector3d x, y;
        KvGePoint3d position = mAnchorPoint + offset;
        if (slab) {
            const QelDbRoofSlab* s = QelDbRoofSlab::cast(roof);
            const KvGeMatrix3d plan = slabPlanFrame(s);
            position = plan * position;
            x = plan * mEdgeDirection;
            // Into the roof across the slab's slope (its own z negated, in the world): the plan
            // frame's -z would lay the window and its cut level on a pitched slab.
            y = -roofSlabNormal(s);
        } else {
            position = roofEcs * position;
            x = roofEcs * mEdgeDirection;
            y = roofEcs * mInwardDirection;
        }
        x.normalize();
        y.normalize();
        KvGeVector3d z = x.crossProduct(y);
        if (z.z < 0.0) {
            x = -x;
            z = -z;
        }
        if (window != nullptr) {
            const double w = window->width();
            const short justify = window->justify();
            if (roofSelected) {
                if (justify == 0) position = position - x * w;
                else if (justify == 2) position = position + x * w;
            } else if (mirroring) {
                if (justify == 1) position = position + x * (w / 2.0);
                else if (justify == 2) position = position + x * w;
            }
            // A miss keeps the position: the query then answers the plan origin.
            KvGePoint3d onRoof = position;
            if (!window->free() && manager.getNearestRoofEdgePoint(roof, wanted, onRoof) == Korv::eOk)
                position = onRoof;
        }
        data.setOrigin(position);
        if (followsMirroredRoof) {
            // The offset is taken anew where the mirror left the window, so that later updates keep it.
            noteFaceCount(roof);
            (void)setParams(roof, position);
        }
        if (database() != nullptr) {
            data.setAxes(x, y, z);
            data.finishChange();
            if (followsMirroredRoof) {
                mMirrorPlaced = true;
                mMirrorWindowEcs = data.ecs();
                mMirrorRoofEcs = roof->getEcs();
            }
            // The roof's followers hear of its regeneration: a window that stays tells nobody.
            regenerate = !data.ecs().isEqualTo(before);
        }
    }
    const KvDbObjectId roofId = roof->objectId();
    roof->close();
    QelDbAnchorToRef::updateEcs(data);
    if (!regenerate) return;
    // The roof is told of the window's new place; a suspended graph keeps the request for its resume.
    QelObjRelGraph* graph = QelObjRelGraph::graphOf(database());
    const bool suspend = graph != nullptr && !graph->isSuspended();
    if (suspend) graph->suspend();
    (void)qel::requestRegen(roofId);
    if (suspend) graph->resume();
}

Korv::ErrorStatus ZevaDbAnchorWindowToRoof::transformBy(const KvGeMatrix3d& matrix, QelEcsData& data) {
    // Transformed together with a roof it follows (a copy of both included), the window is placed
    // when the roof tells of its change; moved by itself as well, it would go twice the way.
    if (roofMirroredAlong(referenceId()) ||
        (referenceKind() == kFollowReference && roofTransformedAlong(referenceId())))
        return Korv::eOk;
    (void)QelDbAnchorToRef::transformBy(matrix, data);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbAnchorWindowToRoof::getReferencedObjects(KvDbObjectIdArray& ids) const {
    if (Korv::ErrorStatus es = QelDbAnchorToRef::getReferencedObjects(ids); es != Korv::eOk) return es;
    const KvDbObjectId roof = referenceId();
    if (!roof.isNull() && !ids.contains(roof)) ids.append(roof);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbAnchorWindowToRoof::copyFrom(const KvRxObject* other) {
    const auto* source = ZevaDbAnchorWindowToRoof::cast(other);
    if (source == nullptr) return Korv::eBadInput;
    mFaceIndex = source->mFaceIndex;
    mOffset = source->mOffset;
    return QelDbAnchorToRef::copyFrom(other);
}

Korv::ErrorStatus ZevaDbAnchorWindowToRoof::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbAnchorToRef::dwgOutFields(filer); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = zeva::writeVersions(filer, kVersion); es != Korv::eOk) return es;
    filer->writeInt16(mFaceIndex);
    filer->writeVector3d(mOffset);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbAnchorWindowToRoof::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbAnchorToRef::dwgInFields(filer); es != Korv::eOk) return es;
    short framework = 0, version = 0;
    if (Korv::ErrorStatus es = zr::readVersions(filer, this, framework, version, kVersion); es != Korv::eOk) return es;
    short face = -1;
    KvGeVector3d offset;
    filer->readInt16(&face);
    filer->readVector3d(&offset);
    if (Korv::ErrorStatus es = filer->filerStatus(); es != Korv::eOk) return es;
    mFaceIndex = face;
    mOffset = offset;
    QelDbGeo* roof = nullptr;
    if (kvdbOpenObject(roof, referenceId(), KvDb::kForRead) == Korv::eOk) {
        noteFaceCount(roof);
        roof->close();
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbAnchorWindowToRoof::dxfInFields(KvDbDxfFiler* filer) {
    return zeva::dxfInThroughBase(filer, [&] { return QelDbAnchorToRef::dxfInFields(filer); });
}

Korv::ErrorStatus ZevaDbAnchorWindowToRoof::dxfOutFields(KvDbDxfFiler* filer) const {
    return zeva::dxfOutThroughBase(filer, [&] { return QelDbAnchorToRef::dxfOutFields(filer); });
}
